#!/usr/bin/env python3
"""Checks engraved pages as a reader sees them.

usage: check-page-ink.py ENGRAVE SCORE.vo...

Engraves each score with report-line-boxes.ily (a score that does not
include it is engraved through a file of its name that includes both), so
that the log holds every page's printable area and the box of each of
its lines, its head and its foot (footnotes included) as page layout
placed them.  Every page is rendered by rsvg-convert at
10 pixels per millimetre; every inked pixel must lie inside the
printable area and inside the union of the page's line boxes, within one
pixel, and every box must hold ink.  The foot is a line box too, and its
ink may lie outside the printable area: the numbers of footnotes hang
into the left margin.
"""

import importlib.util
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location(
    "ink", os.path.join(HERE, "..", "font", "check-svg-ink.py"))
ink = importlib.util.module_from_spec(spec)
spec.loader.exec_module(ink)

PX = 10  # pixels per millimetre
SLACK = 1  # pixels


def fail(text):
    print("FAIL: " + text)
    sys.exit(1)


def inside(x, y, box):
    left, right, top, bottom = box
    return (left * PX - SLACK <= x + 0.5 <= right * PX + SLACK
            and top * PX - SLACK <= y + 0.5 <= bottom * PX + SLACK)


def check_page(png, area, boxes, feet, name):
    width, height, rows = ink.read_png(png)
    inked = 0
    held = [0] * len(boxes)
    for y in range(height):
        row = rows[y]
        alpha = row[3::4]
        if not any(alpha):
            continue
        # The boxes that this row crosses, and where ink may be on it.
        near = [i for i, b in enumerate(boxes)
                if inside(b[0] * PX, y, b)]
        for x in range(width):
            if not alpha[x]:
                continue
            inked += 1
            if not inside(x, y, area) and not any(inside(x, y, f)
                                                  for f in feet):
                fail("%s: ink at (%d, %d) px outside the printable area %r"
                     % (name, x, y, area))
            hits = [i for i in near if inside(x, y, boxes[i])]
            if not hits:
                fail("%s: ink at (%d, %d) px outside every line box"
                     % (name, x, y))
            for i in hits:
                held[i] += 1
    for i, n in enumerate(held):
        if not n:
            fail("%s: no ink in line box %r" % (name, boxes[i]))
    return inked


def main(argv):
    if len(argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    if not shutil.which("rsvg-convert"):
        fail("rsvg-convert is missing: run tools/setup (librsvg2-bin)")
    engrave = argv[1]
    for argv_score in argv[2:]:
        score = argv_score
        base = os.path.splitext(os.path.basename(score))[0]
        with tempfile.TemporaryDirectory() as tmp:
            with open(score, encoding="utf-8") as f:
                reports = "report-line-boxes.ily" in f.read()
            if not reports:
                wrapper = os.path.join(tmp, "in", base + ".vo")
                os.mkdir(os.path.dirname(wrapper))
                with open(wrapper, "w", encoding="utf-8") as f:
                    f.write('\\include "%s"\n\\include "%s"\n'
                            % (os.path.join(HERE, "scores",
                                            "report-line-boxes.ily"),
                               os.path.abspath(score)))
                score = wrapper
            run = subprocess.run([engrave, "-o", tmp, "-I",
                                  os.path.dirname(os.path.abspath(argv_score)),
                                  score],
                                 stdout=subprocess.PIPE,
                                 stderr=subprocess.STDOUT, text=True)
            if run.returncode:
                fail("%s: status %d\n%s" % (score, run.returncode, run.stdout))
            # The pages in the order reported: each "book" line starts a
            # book, each "area" line a page (two pages may carry the same
            # number).
            pages = []
            book = -1
            for m in re.finditer(
                    r"^(?:book|page (\d+) (area|box|foot) (\S+) (\S+) (\S+) (\S+))$",
                    run.stdout, re.M):
                if m.group(1) is None:
                    book += 1
                    continue
                n, kind = int(m.group(1)), m.group(2)
                box = tuple(float(m.group(i)) for i in range(3, 7))
                if kind == "area":
                    pages.append({"n": n, "area": box, "boxes": [], "feet": [],
                                  "book": max(book, 0)})
                    continue
                if not pages:
                    continue
                pages[-1]["boxes"].append(box)
                if kind == "foot":
                    pages[-1]["feet"].append(box)
            if not pages:
                fail("%s: no page reported\n%s" % (score, run.stdout))
            # A book's files: BASE.svg for one page, else BASE-N.svg; the
            # books after the first are named BASE-K.
            files = []
            for book in sorted(set(p["book"] for p in pages)):
                prefix = base if book == 0 else "%s-%d" % (base, book)
                count = sum(1 for p in pages if p["book"] == book)
                files += ([prefix + ".svg"] if count == 1 else
                          ["%s-%d.svg" % (prefix, i + 1) for i in range(count)])
            conf = os.path.join(tmp, "fonts.conf")
            with open(conf, "w") as f:
                f.write('<?xml version="1.0"?>\n<fontconfig></fontconfig>\n')
            for page, svg in zip(pages, files):
                path = os.path.join(tmp, svg)
                if not os.path.exists(path):
                    fail("%s: no %s among %r" % (score, svg, os.listdir(tmp)))
                png = os.path.join(tmp, "page.png")
                dpi = str(25.4 * PX)
                subprocess.run(["rsvg-convert", "--dpi-x", dpi, "--dpi-y", dpi,
                                "-o", png, path], check=True,
                               env=dict(os.environ, FONTCONFIG_FILE=conf))
                inked = check_page(png, page["area"], page["boxes"],
                                   page["feet"], svg)
                print("ok: %s page %d, %d lines, %d inked pixels"
                      % (svg, page["n"], len(page["boxes"]), inked))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
