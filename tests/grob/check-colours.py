#!/usr/bin/env python3
"""Renders an SVG file with rsvg-convert and prints, for the pure red and
the pure green pixels, "COLOUR COUNT LEFT TOP RIGHT BOTTOM" in pixels
(the box is "- - - -" when there are none)."""

import importlib.util
import os
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location(
    "svg_ink", os.path.join(here, "..", "font", "check-svg-ink.py"))
svg_ink = importlib.util.module_from_spec(spec)
spec.loader.exec_module(svg_ink)

with tempfile.TemporaryDirectory() as tmp:
    png = os.path.join(tmp, "page.png")
    subprocess.run(["rsvg-convert", "-o", png, sys.argv[1]], check=True)
    width, height, rows = svg_ink.read_png(png)

tests = {"red": lambda r, g, b: r > 200 and g < 60 and b < 60,
         "green": lambda r, g, b: g > 200 and r < 60 and b < 60}
for name, test in tests.items():
    xs, ys = [], []
    for y, row in enumerate(rows):
        for x in range(width):
            r, g, b, a = row[4 * x:4 * x + 4]
            if a > 200 and test(r, g, b):
                xs.append(x)
                ys.append(y)
    if xs:
        print(name, len(xs), min(xs), min(ys), max(xs), max(ys))
    else:
        print(name, 0, "- - - -")
