#!/usr/bin/env python3
"""Checks titles and markup lines through ./engrave as a reader sees them.

usage: check-titles.py ENGRAVE SCORES-DIR

Engraves SCORES-DIR/titles.vo after a score that sets max-markup-depth
to 0, in one run, and a score of "é" with LANG unset.  The title page
must hold the glyph paths of Title twice in TeXGyreSchola-Bold groups and
clefs.G; rendered by rsvg-convert at 10 pixels per millimetre without
fonts, the title's ink starts at the top margin and its padding, centred on
the line, the clef's at the left margin, and the three inks follow one
another, markup spacing apart.
"""

import importlib.util
import os
import subprocess
import sys
import tempfile
import xml.dom.minidom

HERE = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location(
    "ink", os.path.join(HERE, "check-svg-ink.py"))
ink = importlib.util.module_from_spec(spec)
spec.loader.exec_module(ink)

PX = 10          # pixels per millimetre
TOP, LEFT, WIDTH = 10, 15, 180   # the default paper's margins and line
STAFF_SPACE = 7.029196070291961 / 4   # millimetres
# The padding of top-markup-spacing, and the most that the markup
# spacings put between two lines.
TOP_PADDING = 1 * STAFF_SPACE
GAP = 2 * STAFF_SPACE


def fail(text):
    print("FAIL: " + text)
    sys.exit(1)


def engrave(engrave_cmd, out, scores, env):
    run = subprocess.run([engrave_cmd, "-o", out] + scores, env=env,
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                         text=True)
    return run.returncode, run.stdout


def glyph_groups(svg):
    doc = xml.dom.minidom.parse(svg)
    ids = {p.getAttribute("id"): p.getAttribute("data-glyph")
           for p in doc.getElementsByTagName("path")}
    groups = []
    for g in doc.getElementsByTagName("g"):
        if g.hasAttribute("data-font"):
            names = [ids.get(u.getAttribute("href")[1:], "?")
                     for u in g.getElementsByTagName("use")]
            groups.append((g.getAttribute("data-font"), "".join(names)))
    return doc, groups


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    engrave_cmd, scores = argv[1:]
    boxes = []
    with tempfile.TemporaryDirectory() as tmp:
        conf = os.path.join(tmp, "fonts.conf")
        with open(conf, "w") as f:
            f.write('<?xml version="1.0"?>\n<fontconfig></fontconfig>\n')
        depth = os.path.join(tmp, "depth.vo")
        with open(depth, "w") as f:
            f.write("#(vo:set-option 'max-markup-depth 0)\n"
                    "\\markup \\bold \"x\"\n")
        status, log = engrave(engrave_cmd, tmp,
                              [depth, os.path.join(scores, "titles.vo")],
                              dict(os.environ))
        if log.count("Markup depth exceeds maximal value of 0") != 1:
            fail("the depth limit of the first score: " + log)
        errors = [l for l in log.splitlines()
                  if "error:" in l or "warning:" in l]
        if len(errors) != 1:
            fail("log not clean: " + log)
        svg = os.path.join(tmp, "titles.svg")
        doc, groups = glyph_groups(svg)
        if groups != [("TeXGyreSchola-Bold", "Title")] * 2:
            fail("glyph groups %r" % groups)
        names = [p.getAttribute("data-glyph")
                 for p in doc.getElementsByTagName("path")]
        if "clefs.G" not in names:
            fail("no clefs.G among %r" % names)

        # Each line of the page rendered alone: its ink box in pixels.
        lines = [n for n in doc.documentElement.childNodes
                 if n.nodeType == n.ELEMENT_NODE and n.tagName == "g"]
        boxes[:] = []
        for keep in lines:
            for n in lines:
                if n is not keep:
                    n.setAttribute("display", "none")
                else:
                    n.setAttribute("display", "inline")
            part = os.path.join(tmp, "line.svg")
            with open(part, "w", encoding="utf-8") as f:
                doc.writexml(f)
            png = os.path.join(tmp, "line.png")
            env = dict(os.environ, FONTCONFIG_FILE=conf)
            dpi = str(25.4 * PX)
            subprocess.run(["rsvg-convert", "--dpi-x", dpi, "--dpi-y", dpi,
                            "-o", png, part], check=True, env=env)
            width, height, rows = ink.read_png(png)
            box = ink.ink_box(rows, 0, width, 0, height)
            if box:
                boxes.append(box)
        if len(boxes) != 3:
            fail("ink of %d lines" % len(boxes))
        title, line, clef = boxes[0], boxes[1], boxes[-1]
        if abs(title[2] - (TOP + TOP_PADDING) * PX) > 2:
            fail("title ink starts at row %d" % title[2])
        centre = (title[0] + title[1]) / 2
        if abs(centre - (LEFT + WIDTH / 2) * PX) > 0.5 * PX:
            fail("title centred at %.1f px" % centre)
        if abs(clef[0] - LEFT * PX) > 2:
            fail("clef ink starts at column %d" % clef[0])
        for a, b in ((title, line), (line, clef)):
            if not -2 <= b[2] - a[3] <= GAP * PX:
                fail("inks %r and %r do not follow" % (a, b))

        # "é" with LANG unset: the glyph eacute.
        e_score = os.path.join(tmp, "e.vo")
        with open(e_score, "w", encoding="utf-8") as f:
            f.write("\\markup \"\u00e9\"\n")
        env = {k: v for k, v in os.environ.items()
               if k not in ("LANG", "LC_ALL", "LC_CTYPE")}
        status, log = engrave(engrave_cmd, tmp, [e_score], env)
        _, groups = glyph_groups(os.path.join(tmp, "e.svg"))
        if status != 0 or groups != [("TeXGyreSchola-Regular", "eacute")]:
            fail("é: %r %s" % (groups, log))
    print("ok: title, line and clef ink %r" % boxes)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
