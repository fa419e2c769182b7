#!/usr/bin/env python3
"""Small fonts for the font tests.

usage: make-fixtures.py OUTDIR

Writes OUTDIR/NAME.otf for each fixture below (the TrueType one too, so
that the font cache finds it by name) and OUTDIR/fixture-full.paths.
"""

import io
import os
import struct
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.t2CharStringPen import T2CharStringPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTCollection, TTFont, newTable

# Name, outline box in font units (None: no outline), code points.
GLYPHS = [
    (".notdef", None, []),
    ("aMbMc", (0, 0, 100, 100), [0x61]),
    ("boxed", (0, -50, 100, 150), [0x62]),
    ("plain", (10, -50, 110, 200), [0x70]),
    ("unmapped", (0, 0, 50, 50), []),
    ("five", (0, 0, 500, 700), [0x41, 0xC1]),
    ("bad", (0, 0, 10, 10), [0x78]),
]

VORC = ("(aMbMc (bbox 0 0 1 1) (attachment 0.5 . 0.25))\n"
        "(boxed (bbox 0 -1 2 3) (attachment 1 . 2))\n"
        "(five (bbox 0 0 10 14))\n"
        "(bad (bbox 1 2) (attachment 1))\n")
VORA = "(design_size . 20)\n(staff_line_thickness . 0.13)\n"
VORF = '"fixture-sub"\n'


def rect(pen, box):
    x0, y0, x1, y1 = box
    pen.moveTo((x0, y0))
    pen.lineTo((x0, y1))
    pen.lineTo((x1, y1))
    pen.lineTo((x1, y0))
    pen.closePath()


# A glyph whose outline has no width: a stroke up at x = 50.
THIN_GLYPHS = [(".notdef", None, []), ("thin", (50, 0, 50, 100), [0x74])]
THIN_VORC = "(thin (bbox 0 0 1 2))\n"


def build(ps, tables, cff=True, cff_name=None, clockwise=False,
          glyphs=None):
    glyphs_in = glyphs or GLYPHS
    fb = FontBuilder(1000, isTTF=not cff)
    order = [g[0] for g in glyphs_in]
    fb.setupGlyphOrder(order)
    cmap = {}
    for name, _, codes in glyphs_in:
        for c in codes:
            cmap[c] = name
    fb.setupCharacterMap(cmap)
    metrics = {}
    if cff:
        charstrings = {}
        for name, box, _ in glyphs_in:
            adv = box[2] if box else 0
            pen = T2CharStringPen(adv, None)
            if box and clockwise:
                # The wrong way round for PostScript outlines.
                rect(pen, box)
            elif box:
                # Counter-clockwise, as PostScript outlines run.
                x0, y0, x1, y1 = box
                pen.moveTo((x0, y0))
                pen.lineTo((x1, y0))
                pen.lineTo((x1, y1))
                pen.lineTo((x0, y1))
                pen.closePath()
            charstrings[name] = pen.getCharString()
            metrics[name] = (adv, box[0] if box else 0)
        fb.setupCFF(cff_name or ps, {"FullName": ps, "FamilyName": ps},
                    charstrings, {})
    else:
        glyphs = {}
        for name, box, _ in glyphs_in:
            pen = TTGlyphPen(None)
            if box:
                rect(pen, box)
            glyphs[name] = pen.glyph()
            metrics[name] = (box[2] if box else 0, box[0] if box else 0)
        fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable(dict(familyName=ps, styleName="Regular", psName=ps),
                      mac=False)
    fb.setupOS2()
    fb.setupPost()
    fb.setupHead(created=0, modified=0)
    fb.font.recalcTimestamp = False
    for tag, text in tables.items():
        t = newTable(tag)
        t.data = text.encode("latin-1")
        fb.font[tag] = t
    out = io.BytesIO()
    fb.font.save(out)
    return out.getvalue()


def make_cid_keyed(font):
    """The CFF table of FONT as a CID-keyed font: one font dict, glyphs by
    CID, so that FreeType reports no glyph names."""
    from fontTools.cffLib import FDArrayIndex, FDSelect, FontDict
    top = font["CFF "].cff.topDictIndex[0]
    top.ROS = ("Adobe", "Identity", 0)
    fd = FontDict()
    fd.Private = top.Private
    fd.FontName = font["CFF "].cff.fontNames[0] + "-0"
    fdarray = FDArrayIndex()
    fdarray.append(fd)
    top.FDArray = fdarray
    select = FDSelect()
    select.format = 3
    select.gidArray = [0] * len(font.getGlyphOrder())
    top.FDSelect = select
    top.CIDCount = len(font.getGlyphOrder())
    top.rawDict.pop("Private", None)
    del top.Private


def text_font(family, glyph_count, cmap, fea, post_names=True, cff=False,
              cid=False):
    """A text face of FAMILY: glyph 0 .notdef, then g1 ... as small boxes,
    CMAP from code points to glyph indices, FEA the OpenType features."""
    from fontTools.feaLib.builder import addOpenTypeFeaturesFromString
    fb = FontBuilder(1000, isTTF=not cff)
    name = "cid%05d" if cid else "g%d"
    order = [".notdef"] + [name % i for i in range(1, glyph_count)]
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap({c: order[i] for c, i in cmap.items()})
    metrics = {name: (500, 50) for name in order}
    if cff:
        charstrings = {}
        for name in order:
            pen = T2CharStringPen(500, None)
            pen.moveTo((50, 0))
            pen.lineTo((450, 0))
            pen.lineTo((450, 600))
            pen.lineTo((50, 600))
            pen.closePath()
            charstrings[name] = pen.getCharString()
        fb.setupCFF(family.replace(" ", ""), {"FullName": family,
                                             "FamilyName": family},
                    charstrings, {})
    else:
        glyphs = {}
        for name in order:
            pen = TTGlyphPen(None)
            rect(pen, (50, 0, 450, 600))
            glyphs[name] = pen.glyph()
        fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable(dict(familyName=family, styleName="Regular",
                           psName=family.replace(" ", "")), mac=False)
    fb.setupOS2()
    fb.setupPost(keepGlyphNames=post_names)
    fb.setupHead(created=0, modified=0)
    fb.font.recalcTimestamp = False
    if fea:
        addOpenTypeFeaturesFromString(fb.font, fea)
    if family == "Vorantel No PS Name":
        fb.font["name"].removeNames(nameID=6)
    if cid:
        make_cid_keyed(fb.font)
    out = io.BytesIO()
    fb.font.save(out)
    return out.getvalue()


def sfnt(tables, version=b"\0\1\0\0", pad_last=True):
    """A font file of the raw TABLES (tag -> bytes), in tag order; without
    PAD_LAST the file ends with the last table's last byte."""
    tags = sorted(tables)
    n = len(tags)
    power = 1
    while power * 2 <= n:
        power *= 2
    out = struct.pack(">4sHHHH", version, n, 16 * power,
                      power.bit_length() - 1, 16 * n - 16 * power)
    offset = 12 + 16 * n
    body = b""
    for tag in tags:
        data = tables[tag]
        padded = data + b"\0" * (-len(data) % 4)
        checksum = sum(struct.unpack(">%dI" % (len(padded) // 4), padded))
        out += struct.pack(">4sIII", tag.encode("latin-1"),
                           checksum & 0xFFFFFFFF, offset + len(body),
                           len(data))
        body += padded
    if not pad_last:
        body = body[:len(body) - (-len(tables[tags[-1]]) % 4)]
    return out + body


def raw_tables(data):
    font = TTFont(io.BytesIO(data))
    return {tag: font.reader[tag] for tag in font.reader.keys()}


def type42_font(names):
    """TrueType fonts for the Type 42 converter: with glyph names (2048
    units, glyph 0 named "first", glyph 5 named .notdef in post, a
    maxMemType42), or without (1000 units, 33 glyphs, codes above
    U+FFFF and two codes for one glyph)."""
    if names:
        upem = 2048
        order = ["first", "a", "b", "c", "d", "dup", "g"]
        boxes = {"a": (-1024, 0, 500, 700)}
        cmap = {0x61: "a", 0x62: "b"}
    else:
        upem = 1000
        order = [".notdef", "A", "clef", "B"] + ["g%d" % i
                                                for i in range(4, 33)]
        boxes = {"A": (0, -86, 400, 700)}
        cmap = {0x41: "A", 0x61: "A", 0x1D11E: "clef", 0x42: "B"}
    fb = FontBuilder(upem, isTTF=True)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap(cmap)
    glyphs, metrics = {}, {}
    for name in order:
        pen = TTGlyphPen(None)
        box = boxes.get(name, (0, 0, 100, 100))
        rect(pen, box)
        glyphs[name] = pen.glyph()
        metrics[name] = (box[2], box[0])
    fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    ps = "TypeFortyTwoNames" if names else "TypeFortyTwoPlain"
    fb.setupNameTable(dict(familyName=ps, styleName="Regular", psName=ps),
                      mac=False)
    fb.setupOS2()
    fb.setupPost(keepGlyphNames=names)
    post = fb.font["post"]
    post.underlinePosition = -256 if names else -86
    post.underlineThickness = 100 if names else 50
    post.isFixedPitch = 1 if names else 0
    post.maxMemType42 = 1 if names else 0
    fb.setupHead(unitsPerEm=upem, created=0, modified=0, fontRevision=1.0)
    fb.font.recalcTimestamp = False
    out = io.BytesIO()
    fb.font.save(out)
    tables = raw_tables(out.getvalue())
    if names:
        # post format 2: glyph 5 takes the standard name .notdef.
        p = bytearray(tables["post"])
        struct.pack_into(">H", p, 34 + 2 * 5, 0)
        tables["post"] = bytes(p)
    return sfnt(tables)


def big_glyf_font():
    """Two glyphs of 40000 and 30000 bytes, long loca offsets."""
    data = build("FixtureBigGlyf", {}, cff=False,
                 glyphs=[(".notdef", None, []), ("big", (0, 0, 10, 10), [])])
    tables = raw_tables(data)
    tables["glyf"] = b"\0" * 70000
    tables["loca"] = struct.pack(">3I", 0, 40000, 70000)
    head = bytearray(tables["head"])
    struct.pack_into(">h", head, 50, 1)
    tables["head"] = bytes(head)
    return sfnt(tables)


def collection(fonts):
    c = TTCollection()
    c.fonts = [TTFont(io.BytesIO(f)) for f in fonts]
    out = io.BytesIO()
    c.save(out)
    return out.getvalue()


def file_fixtures():
    """Font files by name for the font-file primitives."""
    full = {"VORC": VORC, "VORA": VORA, "VORF": VORF}
    ttc = collection([build("CollTTA", full, cff=False),
                      build("CollTTB", {}, cff=False, glyphs=THIN_GLYPHS)])
    otc = collection([build("CollCFFA", full),
                      build("CollCFFB", {}, glyphs=THIN_GLYPHS)])
    v3 = bytearray(ttc)
    v3[4:8] = b"\0\3\0\0"
    return {
        "fixture-ttc.ttc": ttc,
        "fixture-otc.otc": otc,
        "fixture-ttc-v3.ttc": bytes(v3),
        "fixture-ttcf-only.ttc": b"ttcf",
        "fixture-t42-names.ttf": type42_font(True),
        "fixture-t42-nonames.ttf": type42_font(False),
        "fixture-bigglyf.ttf": big_glyf_font(),
        # A last table of 5 bytes, the file ending right after it.
        "fixture-t42-unpadded.ttf": sfnt(
            dict(raw_tables(type42_font(False)), zzzz=b"\1\2\3\4\5"),
            pad_last=False),
    }


def paths():
    lines = ["(units-per-em . 1000)\n"]
    for name, box, _ in GLYPHS:
        if box and name != "bad":
            x0, y0, x1, y1 = box
            lines.append('("%s" . "M%d %dL%d %dL%d %dL%d %dZ")\n'
                         % (name, x0, y0, x1, y0, x1, y1, x0, y1))
    return "".join(lines)


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    out = argv[1]
    os.makedirs(out, exist_ok=True)
    full = {"VORC": VORC, "VORA": VORA, "VORF": VORF}
    fixtures = {
        "fixture-full": build("FixtureFull", full),
        "fixture-twin": build("FixtureFull", full),
        "fixture-nova": build("FixtureNoVORA", {"VORC": VORC, "VORF": VORF}),
        "fixture-novorf": build("FixtureNoVORF", {"VORC": VORC, "VORA": VORA}),
        # FreeType takes a table of no bytes for a missing one.
        "fixture-emptyvorf": build("FixtureEmptyVORF", dict(full, VORF="\n")),
        "fixture-same": build("FixtureSame", full),
        "fixture-tt": build("FixtureTT", full, cff=False),
        "fixture-cffcw": build("FixtureCFFClockwise", full, clockwise=True),
        "fixture-thin": build("FixtureThin", dict(full, VORC=THIN_VORC),
                              glyphs=THIN_GLYPHS),
        "fixture-subst": build("FixtureSubst", full, cff_name="FixtureCFFName"),
        "fixture-unreadable": build("FixtureUnreadable",
                                    dict(full, VORA="(design_size . 20")),
        "fixture-readeval": build("FixtureReadEval",
                                  dict(full, VORA="#.(error \"evaluated\")")),
        "fixture-latin1": build("FixtureLatin1",
                                dict(full, VORA="(name . \"caf\xe9\")\n")),
    }
    for name, data in fixtures.items():
        with open(os.path.join(out, name + ".otf"), "wb") as f:
            f.write(data)
    # Text faces for Pango: each naming case of glyph strings.
    text = {
        # Glyph names: z becomes .notdef through a ligature.
        "text-names.ttf": text_font("Vorantel Names", 3, {0x61: 1, 0x7A: 2},
                                    "feature liga { sub g2 by .notdef; } liga;"),
        # No glyph names: e-acute, U+1D11E, and glyph 0x1A2B that no
        # character maps to, reached from a through a ligature.
        "text-nonames.ttf": text_font(
            "Vorantel No Names", 0x1A2C, {0xE9: 1, 0x1D11E: 2, 0x61: 3},
            "feature liga { sub g3 by g6699; } liga;", post_names=False),
        "my-font.otf": text_font("Vorantel No PS Name", 2, {0x61: 1}, "",
                                 cff=True),
        # CID-keyed CFF: glyphs have no names.
        "text-cid.otf": text_font("Vorantel CID", 3, {0x61: 1, 0x62: 2}, "",
                                  cff=True, cid=True),
    }
    for name, data in text.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
    for name, data in file_fixtures().items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
    with open(os.path.join(out, "fixture-full.paths"), "w") as f:
        f.write(paths())
    with open(os.path.join(out, "not-a-font.otf"), "w") as f:
        f.write("plain text\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
