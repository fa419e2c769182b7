#!/usr/bin/env python3
"""Checks engraved pages as a reader sees them.

usage: check-page-ink.py ENGRAVE SCORE.vo...

Engraves each score, which includes report-line-boxes.ily, so that the
log holds every page's printable area and the box of each of its lines
as page layout placed them.  Every page is rendered by rsvg-convert at
10 pixels per millimetre; every inked pixel must lie inside the
printable area and inside the union of the page's line boxes, within one
pixel, and every box must hold ink.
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


def check_page(png, area, boxes, name):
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
            if not inside(x, y, area):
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
    for score in argv[2:]:
        base = os.path.splitext(os.path.basename(score))[0]
        with tempfile.TemporaryDirectory() as tmp:
            run = subprocess.run([engrave, "-o", tmp, score],
                                 stdout=subprocess.PIPE,
                                 stderr=subprocess.STDOUT, text=True)
            if run.returncode:
                fail("%s: status %d\n%s" % (score, run.returncode, run.stdout))
            # Pages in the order reported: each area line starts one (two
            # pages may carry the same number).
            areas, boxes = {}, {}
            for m in re.finditer(r"^page (\d+) (area|box) (\S+) (\S+) (\S+) (\S+)$",
                                 run.stdout, re.M):
                kind = m.group(2)
                box = tuple(float(m.group(i)) for i in range(3, 7))
                if kind == "area":
                    areas[len(areas) + 1] = box
                elif areas:
                    boxes.setdefault(len(areas), []).append(box)
            numbers = sorted(areas)
            if not numbers:
                fail("%s: no page reported\n%s" % (score, run.stdout))
            files = ([base + ".svg"] if len(numbers) == 1 else
                     ["%s-%d.svg" % (base, i + 1) for i in range(len(numbers))])
            conf = os.path.join(tmp, "fonts.conf")
            with open(conf, "w") as f:
                f.write('<?xml version="1.0"?>\n<fontconfig></fontconfig>\n')
            for n, svg in zip(numbers, files):
                path = os.path.join(tmp, svg)
                if not os.path.exists(path):
                    fail("%s: no %s among %r" % (score, svg, os.listdir(tmp)))
                png = os.path.join(tmp, "page.png")
                dpi = str(25.4 * PX)
                subprocess.run(["rsvg-convert", "--dpi-x", dpi, "--dpi-y", dpi,
                                "-o", png, path], check=True,
                               env=dict(os.environ, FONTCONFIG_FILE=conf))
                inked = check_page(png, areas[n], boxes.get(n, []), svg)
                print("ok: %s page %d, %d lines, %d inked pixels"
                      % (svg, n, len(boxes.get(n, [])), inked))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
