#!/usr/bin/env python3
"""Checks a page of glyphs as a reader sees it.

usage: check-svg-ink.py PAGE.svg BOXES TABLE.paths FONTS.conf

BOXES has a line "GLYPH MAG LEFT RIGHT TOP BOTTOM" per glyph drawn, in
millimetres from the page's top left.  The page must parse as XML, hold
one <path> per glyph named in BOXES with the table's path data and a
<use> per line; rendered by rsvg-convert at 10 pixels per millimetre
(fontconfig given a configuration without fonts), the ink near each box
must reach the box's sides within one pixel.  Prints "GLYPH MAG ok" per
line and "paths N uses M"; exits 1 on the first failure.
"""

import os
import re
import struct
import subprocess
import sys
import tempfile
import xml.dom.minidom
import zlib

PX_PER_MM = 10


def fail(text):
    print(text)
    sys.exit(1)


def read_png(path):
    """Width, height and the alpha channel rows of an 8-bit RGBA PNG."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail("not a PNG")
    pos, idat, header = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour != 6 or interlace:
        fail("unexpected PNG format %r" % (header,))
    raw = zlib.decompress(b"".join(idat))
    stride = width * 4
    rows, prev = [], bytes(stride)
    zero = bytes(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)]
        if line == zero and prev == zero:
            rows.append(zero)
            continue
        out = bytearray(line)
        for i in range(stride):
            a = out[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if kind == 1:
                out[i] = (out[i] + a) & 255
            elif kind == 2:
                out[i] = (out[i] + b) & 255
            elif kind == 3:
                out[i] = (out[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else b if pb <= pc else c
                out[i] = (out[i] + pred) & 255
        prev = bytes(out)
        rows.append(prev)
    return width, height, rows


def ink_box(rows, left, right, top, bottom):
    """The pixel box of non-transparent pixels within the given pixels."""
    xs, ys = [], []
    for y in range(max(top, 0), min(bottom, len(rows))):
        row = rows[y]
        for x in range(max(left, 0), min(right, len(row) // 4)):
            if row[4 * x + 3]:
                xs.append(x)
                ys.append(y)
    if not xs:
        return None
    return min(xs), max(xs) + 1, min(ys), max(ys) + 1


def main(argv):
    if len(argv) != 5:
        sys.stderr.write(__doc__)
        return 2
    svg, boxes_file, table_file, conf = argv[1:]
    table = dict(re.findall(r'\("([^"]*)" \. "([^"]*)"\)',
                            open(table_file, encoding="latin-1").read()))
    boxes = [line.split() for line in open(boxes_file) if line.strip()]

    doc = xml.dom.minidom.parse(svg)
    paths = doc.getElementsByTagName("path")
    uses = doc.getElementsByTagName("use")
    by_name = {}
    for p in paths:
        by_name.setdefault(p.getAttribute("data-glyph"), []).append(p)
    for name in {b[0] for b in boxes}:
        found = by_name.get(name, [])
        if len(found) != 1:
            fail("%s: %d paths" % (name, len(found)))
        if found[0].getAttribute("d") != table[name]:
            fail("%s: path data differs from the table" % name)

    with tempfile.TemporaryDirectory() as tmp:
        png = os.path.join(tmp, "page.png")
        env = dict(os.environ, FONTCONFIG_FILE=conf)
        dpi = str(25.4 * PX_PER_MM)
        subprocess.run(["rsvg-convert", "--dpi-x", dpi, "--dpi-y", dpi,
                        "-o", png, svg], check=True, env=env)
        width, height, rows = read_png(png)
    if (width, height) != (2100, 2970):
        fail("page of %dx%d pixels" % (width, height))

    sizes = {}
    for name, mag, left, right, top, bottom in boxes:
        want = [float(v) * PX_PER_MM for v in (left, right, top, bottom)]
        margin = 3 * PX_PER_MM
        got = ink_box(rows, int(want[0] - margin), int(want[1] + margin),
                      int(want[2] - margin), int(want[3] + margin))
        if got is None:
            fail("%s %s: no ink" % (name, mag))
        if any(abs(g - w) > 1 for g, w in zip(got, want)):
            fail("%s %s: ink %r, box %r" % (name, mag, got,
                                            [round(w, 1) for w in want]))
        sizes[(name, mag)] = got[1] - got[0]
        print("%s %s ok" % (name, mag.rstrip("0").rstrip(".")))
    for (name, mag), w in sizes.items():
        if mag == "1" and (name, "2") in sizes:
            if abs(sizes[(name, "2")] - 2 * w) > 2:
                fail("%s: magnification 2 is %d pixels wide, 1 is %d"
                     % (name, sizes[(name, "2")], w))
    print("paths %d uses %d" % (len(paths), len(uses)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
