#!/usr/bin/python3
"""Builds the Quenfeld music and brace fonts and their outline tables.

Usage: make-fonts.py TARBALL GLYPHS.TSV DATADIR

TARBALL is the pinned @vexflow-fonts/bravura 1.0.2 package; its outlines
and SMuFL metadata are the only input.  Writes into DATADIR:
  fonts/otf/quenfeld-20.otf, fonts/otf/quenfeld-brace.otf, fonts/otf/OFL.txt,
  fonts/svg/quenfeld-20.paths, fonts/svg/quenfeld-brace.paths.
The output depends on nothing but the inputs: two runs give the same bytes.
"""

import base64
import hashlib
import io
import json
import math
import os
import re
import sys
import tarfile

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.areaPen import AreaPen
from fontTools.pens.boundsPen import BoundsPen
from fontTools.pens.recordingPen import RecordingPen
from fontTools.pens.reverseContourPen import ReverseContourPen
from fontTools.pens.roundingPen import RoundingPen
from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.t2CharStringPen import T2CharStringPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont, newTable

INTEGRITY = ("sha512-n3KC5hpv1CEoZCbMJ43WeUq71cIIycOUlWe2RU5OOIIKrQ9V8n0KV8v/"
             "oX/MDHokTXvUyTo4vJ2dsoMyMBeg4w==")

UPEM = 1000
SP = 250                    # font units per staff space: 1 em = 4 spaces
DESIGN_SIZE = 20.0          # points per em
PT = DESIGN_SIZE / UPEM     # points per font unit
FIRST_COPY = 0xF700         # code points of further copies of a source
TIMESTAMP = 2082844800 + 1704067200   # head created/modified: 2024-01-01 UTC
VENDOR = "VRNT"
VERSION = "1.000"

# Brace font: heights in staff spaces and the SMuFL source by height.
BRACE_MIN, BRACE_MAX, BRACE_STEP, BRACE_SPARES = 2.0, 120.0, 1.01, 2
# brace is a recommended glyph, the others are optional ones.
BRACE_SOURCES = ("braceSmall", "brace", "braceLarge", "braceLarger")
BRACE_CODE_POINTS = {"brace": 0xE000}


class Error(Exception):
    pass


# ---------------------------------------------------------------- input

def read_package(path):
    """The outline font and metadata of the tarball, after its checksum."""
    with open(path, "rb") as f:
        data = f.read()
    got = "sha512-" + base64.b64encode(hashlib.sha512(data).digest()).decode()
    if got != INTEGRITY:
        raise Error("%s: integrity %s, expected %s; remove it and run tools/setup"
                    % (path, got, INTEGRITY))
    with tarfile.open(fileobj=io.BytesIO(data), mode="r:gz") as tar:
        def member(name):
            f = tar.extractfile("package/" + name)
            if f is None:
                raise Error("%s: no package/%s" % (path, name))
            return f.read()
        otf = TTFont(io.BytesIO(member("bravura.otf")))
        meta = json.loads(member("metadata.json").decode("utf-8"))
        licence = member("LICENSE.txt")
    return otf, meta, licence


def read_table(path):
    """Rows (name, source, code point or None, recipe tokens) of glyphs.tsv."""
    rows = []
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            line = line.split("#", 1)[0].rstrip()
            if not line:
                continue
            cols = line.split("\t")
            if len(cols) < 3 or len(cols) > 4:
                raise Error("%s:%d: expected 3 or 4 tab-separated columns" % (path, n))
            name, source, cp = cols[:3]
            recipe = cols[3].split() if len(cols) == 4 else []
            if cp == "optional":
                cp = None
            elif re.fullmatch(r"U\+[0-9A-F]{4,5}", cp):
                cp = int(cp[2:], 16)
            else:
                raise Error("%s:%d: bad code point %r" % (path, n, cp))
            rows.append((name, source, cp, recipe))
    return rows


# ---------------------------------------------------------------- geometry
# An affine map is (a, b, c, d, e, f): (x, y) -> (ax + cy + e, bx + dy + f).

IDENTITY = (1, 0, 0, 1, 0, 0)


def then(t, u):
    """The map that applies t, then u."""
    a, b, c, d, e, f = t
    A, B, C, D, E, F = u
    return (A * a + C * b, B * a + D * b, A * c + C * d, B * c + D * d,
            A * e + C * f + E, B * e + D * f + F)


def move(dx, dy):
    return (1, 0, 0, 1, dx, dy)


def scale(sx, sy=None):
    return (sx, 0, 0, sx if sy is None else sy, 0, 0)


def apply(t, p):
    a, b, c, d, e, f = t
    return (a * p[0] + c * p[1] + e, b * p[0] + d * p[1] + f)


def map_box(t, box):
    """The bounds of box (x0, y0, x1, y1) mapped through t."""
    x0, y0, x1, y1 = box
    pts = [apply(t, (x, y)) for x in (x0, x1) for y in (y0, y1)]
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    return (min(xs), min(ys), max(xs), max(ys))


class Smufl:
    """SMuFL metadata in font units."""

    def __init__(self, meta):
        self.meta = meta

    def box(self, name):
        bb = self.meta["glyphBBoxes"].get(name)
        if bb is None:
            raise Error("no bounding box for SMuFL glyph %s" % name)
        (x0, y0), (x1, y1) = bb["bBoxSW"], bb["bBoxNE"]
        return (x0 * SP, y0 * SP, x1 * SP, y1 * SP)

    def anchor(self, name, anchor):
        a = self.meta["glyphsWithAnchors"].get(name, {}).get(anchor)
        return None if a is None else (a[0] * SP, a[1] * SP)

    def need_anchor(self, name, anchor):
        a = self.anchor(name, anchor)
        if a is None:
            raise Error("SMuFL glyph %s has no anchor %s" % (name, anchor))
        return a

    def default(self, key):
        return self.meta["engravingDefaults"][key] * SP

    def optional_code_point(self, name):
        g = self.meta["optionalGlyphs"].get(name)
        if g is None:
            raise Error("%s is not an optional SMuFL glyph" % name)
        return int(g["codepoint"][2:], 16)


def flag_move(smufl, flag):
    """Stem's right edge at its end to the origin (SMuFL: stem's left edge)."""
    up = smufl.anchor(flag, "stemUpNW")
    y = up[1] if up is not None else smufl.need_anchor(flag, "stemDownSW")[1]
    return move(-smufl.default("stemThickness"), -y)


def recipe(smufl, source, tokens):
    """The map of a recipe (steps as glyphs.tsv describes them) and its box
    overrides {axis: (lo, hi)}, where lo and hi are font units or "top" or
    "bottom" of the final outline box."""
    t = IDENTITY
    overrides = {}
    period = lambda: smufl.need_anchor(source, "repeatOffset")[0]
    for tok in tokens:
        op, _, arg = tok.partition(":")
        box = map_box(t, smufl.box(source))
        if op == "flag":
            t = then(t, flag_move(smufl, source))
        elif op == "slash":
            # Scale into the box between the flag's slash anchors.
            pts = [smufl.anchor(arg, a) for a in ("graceNoteSlashSW", "graceNoteSlashNE",
                                                  "graceNoteSlashNW", "graceNoteSlashSE")]
            pts = [p for p in pts if p is not None]
            if len(pts) != 2:
                raise Error("%s: no slash anchors on %s" % (source, arg))
            tx0, tx1 = sorted(p[0] for p in pts)
            ty0, ty1 = sorted(p[1] for p in pts)
            x0, y0, x1, y1 = box
            t = then(t, move(-x0, -y0))
            t = then(t, scale((tx1 - tx0) / (x1 - x0), (ty1 - ty0) / (y1 - y0)))
            t = then(t, move(tx0, ty0))
            t = then(t, flag_move(smufl, arg))
        elif op == "scale":
            # Uniform, about the origin, by the ratio of two glyphs' heights.
            num, den = (smufl.box(n) for n in arg.split("/"))
            t = then(t, scale((num[3] - num[1]) / (den[3] - den[1])))
        elif op == "turn":
            t = then(t, (0, 1, -1, 0, 0, 0))        # quarter turn anticlockwise
        elif op == "down":
            t = then(t, move(0, -period()))
        elif op == "left0":
            if box[0] < 0:
                t = then(t, move(-box[0], 0))
        elif op == "move":
            dx, dy = (float(v) * SP for v in arg.split(","))
            t = then(t, move(dx, dy))
        elif op == "attach-top":
            pass                # the stem attachment, set in music_glyphs
        elif op == "tip":
            t = then(t, move(-box[2], -(box[1] + box[3]) / 2))
        elif op in ("box-x", "box-y"):
            ends = []
            for v in arg.split(","):
                ends.append(period() if v == "period" else
                            v if v in ("top", "bottom") else float(v) * SP)
            overrides["xy".index(op[-1])] = tuple(ends)
        else:
            raise Error("%s: unknown recipe step %r" % (source, tok))
    return t, overrides


def final_box(box, overrides):
    box = list(box)
    for axis, (lo, hi) in overrides.items():
        ends = {"top": box[3], "bottom": box[1]}
        box[axis], box[axis + 2] = ends.get(lo, lo), ends.get(hi, hi)
    return tuple(box)


# ---------------------------------------------------------------- glyphs

class Glyph:
    def __init__(self, name, outline, code_point, attachment=(0.0, 0.0),
                 overrides=None):
        self.name, self.outline, self.code_point = name, outline, code_point
        self.attachment = attachment
        b = BoundsPen(None)
        outline.replay(b)
        self.outline_box = b.bounds or (0, 0, 0, 0)
        self.box = final_box(self.outline_box, overrides or {})


def draw(src_glyphs, glyph_name, t):
    """The source glyph through t, rounded to whole units, outer contours
    counter-clockwise."""
    rec = RecordingPen()
    src_glyphs[glyph_name].draw(TransformPen(RoundingPen(rec), t))
    area = AreaPen()
    rec.replay(area)
    if area.value < 0:
        rev = RecordingPen()
        rec.replay(ReverseContourPen(rev))
        rec = rev
    return rec


def source_glyph(otf, code_point, source):
    name = otf.getBestCmap().get(code_point)
    if name is None:
        raise Error("%s: U+%04X is not in the source font" % (source, code_point))
    return name


def music_glyphs(otf, smufl, rows):
    src = otf.getGlyphSet()
    glyphs, seen, next_copy = [], set(), FIRST_COPY
    for name, source, cp, tokens in rows:
        if cp is None:
            cp = smufl.optional_code_point(source)
        t, overrides = recipe(smufl, source, tokens)
        outline = draw(src, source_glyph(otf, cp, source), t)
        if source in seen:
            mapped, next_copy = next_copy, next_copy + 1
        else:
            mapped = cp
            seen.add(source)
        g = Glyph(name, outline, mapped, overrides=overrides)
        if "attach-top" in tokens:
            g.attachment = ((g.box[0] + g.box[2]) / 2, g.box[3])
        elif name.startswith("noteheads."):
            a = smufl.anchor(source, "stemUpSE")
            g.attachment = (g.box[2], 0.0) if a is None else apply(t, a)
        glyphs.append(g)
    return glyphs


def brace_source(height):
    """The SMuFL brace for a height in staff spaces."""
    if height < 12:
        return "braceSmall"
    return "brace" if height <= 24 else "braceLarge" if height <= 40 else "braceLarger"


def brace_transform(smufl, source, height):
    """The source scaled uniformly to height units, centred on the origin."""
    x0, y0, x1, y1 = smufl.box(source)
    t = scale(height / (y1 - y0))
    x0, y0, x1, y1 = map_box(t, (x0, y0, x1, y1))
    return then(t, move(-(x0 + x1) / 2, -(y0 + y1) / 2))


def brace_glyphs(otf, smufl):
    """brace1 ... braceN, strictly rising by at most BRACE_STEP up to
    BRACE_MAX, then BRACE_SPARES more; last brace0, an unmapped copy of
    brace1."""
    src = otf.getGlyphSet()
    names = {s: source_glyph(otf, BRACE_CODE_POINTS.get(s) or smufl.optional_code_point(s), s)
             for s in BRACE_SOURCES}

    def make(target):
        source = brace_source(target / SP)
        return draw(src, names[source], brace_transform(smufl, source, target))

    def height(outline):
        b = BoundsPen(None)
        outline.replay(b)
        return b.bounds[3] - b.bounds[1]

    def grow(outlines):
        prev = height(outlines[-1])
        target = math.floor(prev * BRACE_STEP)
        while target > prev:
            o = make(target)
            if prev < height(o) <= prev * BRACE_STEP:
                outlines.append(o)
                return
            target -= 1
        raise Error("cannot make a brace taller than %g units" % prev)

    outlines = [make(BRACE_MIN * SP)]
    while height(outlines[-1]) < BRACE_MAX * SP:
        grow(outlines)
    for _ in range(BRACE_SPARES):
        grow(outlines)
    glyphs = [Glyph("brace%d" % i, o, FIRST_COPY + i)
              for i, o in enumerate(outlines, 1)]
    glyphs.append(Glyph("brace0", outlines[0], None))
    return glyphs


# ---------------------------------------------------------------- tables

def real(v):
    """A real with a decimal point, locale-free."""
    s = ("%.6f" % v).rstrip("0")
    s = s + "0" if s.endswith(".") else s
    return "0.0" if s == "-0.0" else s


def vorc(glyphs):
    lines = []
    for g in glyphs:
        box = " ".join(real(v * PT) for v in g.box)
        ax, ay = (real(v * PT) for v in g.attachment)
        lines.append("(%s (bbox %s) (attachment %s . %s))\n" % (g.name, box, ax, ay))
    return "".join(lines)


def snake(key):
    return re.sub(r"([A-Z])", lambda m: "_" + m.group(1).lower(), key)


def vora(smufl, with_defaults):
    lines = ["(design_size . %s)\n" % real(DESIGN_SIZE)]
    if with_defaults:
        for key, v in smufl.meta["engravingDefaults"].items():
            if isinstance(v, (int, float)) and not isinstance(v, bool):
                lines.append("(%s . %s)\n" % (snake(key), real(v * SP * PT)))
    return "".join(lines)


def paths(glyphs):
    lines = ["(units-per-em . %d)\n" % UPEM]
    for g in glyphs:
        pen = SVGPathPen(None)
        g.outline.replay(pen)
        lines.append('("%s" . "%s")\n' % (g.name, pen.getCommands()))
    return "".join(lines)


# ---------------------------------------------------------------- fonts

def carried_names(otf):
    """Copyright and licence records of the source (Windows, English)."""
    out = {}
    for rec_id, key in ((0, "copyright"), (13, "licenseDescription"),
                        (14, "licenseInfoURL")):
        rec = otf["name"].getName(rec_id, 3, 1, 0x409)
        if rec is None:
            raise Error("source font lacks name record %d" % rec_id)
        out[key] = rec.toUnicode()
    return out


def build_font(otf, glyphs, family, full, ps, tables):
    fb = FontBuilder(UPEM, isTTF=False)
    order = [".notdef"] + [g.name for g in glyphs]
    if len(set(order)) != len(order):
        raise Error("%s: duplicate glyph names" % ps)
    for n in order:
        if not re.fullmatch(r"[A-Za-z0-9._*]+", n) or n.startswith("-"):
            raise Error("%s: bad glyph name %r" % (ps, n))
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap({g.code_point: g.name for g in glyphs
                          if g.code_point is not None})
    charstrings, metrics = {}, {}
    notdef = T2CharStringPen(0, None)
    charstrings[".notdef"] = notdef.getCharString()
    metrics[".notdef"] = (0, 0)
    for g in glyphs:
        adv = max(0, math.ceil(g.outline_box[2]))
        pen = T2CharStringPen(adv, None)
        g.outline.replay(pen)
        charstrings[g.name] = pen.getCharString()
        metrics[g.name] = (adv, math.floor(g.outline_box[0]))
    fb.setupCFF(ps, {"FullName": full, "FamilyName": family, "Weight": "Regular",
                     "version": VERSION}, charstrings, {})
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable(dict(familyName=family, styleName="Regular",
                           uniqueFontIdentifier="%s;%s;%s" % (VERSION, VENDOR, ps),
                           fullName=full, psName=ps, version="Version " + VERSION,
                           **carried_names(otf)), mac=False)
    fb.setupOS2(achVendID=VENDOR, sTypoAscender=800, sTypoDescender=-200,
                sTypoLineGap=0, usWinAscent=1000, usWinDescent=1000, fsType=0)
    fb.setupPost()
    fb.setupHead(created=TIMESTAMP, modified=TIMESTAMP, fontRevision=1.0)
    fb.font.recalcTimestamp = False
    for tag, text in tables.items():
        t = newTable(tag)
        t.data = text.encode("ascii")
        fb.font[tag] = t
    out = io.BytesIO()
    fb.font.save(out)
    return out.getvalue()


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def main(argv):
    if len(argv) != 4:
        sys.stderr.write(__doc__)
        return 2
    tarball, table, datadir = argv[1:]
    try:
        otf, meta, licence = read_package(tarball)
        smufl = Smufl(meta)
        music = music_glyphs(otf, smufl, read_table(table))
        braces = brace_glyphs(otf, smufl)
        outputs = {}
        for file, glyphs, family, full, ps, defaults in (
                ("quenfeld-20", music, "Quenfeld", "Quenfeld 20", "Quenfeld-20", True),
                ("quenfeld-brace", braces, "Quenfeld Brace", "Quenfeld Brace",
                 "Quenfeld-Brace", False)):
            tables = {"VORC": vorc(glyphs), "VORA": vora(smufl, defaults),
                      "VORF": '"%s"\n' % file}
            outputs["fonts/otf/%s.otf" % file] = build_font(
                otf, glyphs, family, full, ps, tables)
            outputs["fonts/svg/%s.paths" % file] = paths(glyphs).encode("ascii")
        outputs["fonts/otf/OFL.txt"] = licence
    except (Error, OSError, KeyError, ValueError, tarfile.TarError) as e:
        sys.stderr.write("make-fonts: %s\n" % e)
        return 1
    for rel, data in outputs.items():
        write(os.path.join(datadir, rel), data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
