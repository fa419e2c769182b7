#!/usr/bin/python3
"""Write the outline tables of the text faces that the fontconfig file
binds to the generic families: OUT/fonts/svg/NAME.paths for each face,
NAME being its lower-cased PostScript name.  Keys are the glyph names the
engraver writes in glyph strings; a TrueType .notdef is glyphIndex0.
Glyphs without an outline (spaces) have empty path data.

Usage: make-text-paths.py OUT
       make-text-paths.py --check   (only that every face is installed)
"""

import os
import sys

from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.ttLib import TTFont

TEXGYRE = "/usr/share/texmf/fonts/opentype/public/tex-gyre"
DEJAVU = "/usr/share/fonts/truetype/dejavu"

FACES = (
    [("fonts-texgyre", "%s/texgyre%s-%s.otf" % (TEXGYRE, family, style))
     for family in ("schola", "heros", "cursor")
     for style in ("regular", "bold", "italic", "bolditalic")]
    + [("fonts-dejavu-core", "%s/DejaVu%s.ttf" % (DEJAVU, name))
       for name in ("Serif", "Serif-Bold", "Sans", "Sans-Bold", "SansMono",
                    "SansMono-Bold")])


class Error(Exception):
    pass


def postscript_name(font):
    """The name FreeType gives: the CFF FontName of a CFF font, else the
    name table's PostScript name."""
    if "CFF " in font:
        return font["CFF "].cff.fontNames[0]
    name = font["name"].getDebugName(6)
    if not name:
        raise Error("no PostScript name")
    return name


def table(font):
    truetype = "glyf" in font
    glyphs = font.getGlyphSet()
    lines = ["(units-per-em . %d)\n" % font["head"].unitsPerEm]
    for index, name in enumerate(font.getGlyphOrder()):
        pen = SVGPathPen(glyphs)
        glyphs[name].draw(pen)
        commands = pen.getCommands()
        key = name
        if truetype and name == ".notdef":
            key = "glyphIndex%X" % index
        lines.append('("%s" . "%s")\n' % (key.replace("\\", "\\\\")
                                          .replace('"', '\\"'), commands))
    return "".join(lines)


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    for package, path in FACES:
        if not os.path.isfile(path):
            sys.stderr.write("%s is missing: install %s\n" % (path, package))
            return 1
    if argv[1] == "--check":
        return 0
    out = os.path.join(argv[1], "fonts", "svg")
    os.makedirs(out, exist_ok=True)
    for package, path in FACES:
        font = TTFont(path, lazy=True)
        name = postscript_name(font).lower()
        data = table(font).encode("ascii")
        target = os.path.join(out, name + ".paths")
        with open(target + ".tmp", "wb") as f:
            f.write(data)
        os.replace(target + ".tmp", target)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
