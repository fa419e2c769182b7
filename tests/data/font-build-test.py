#!/usr/bin/python3
"""The font build: reproducible, checks its input, and draws each glyph from
the right source.  Usage: font-build-test.py TARBALL GLYPHS.TSV DATADIR
(DATADIR: the build's data directory with the fonts made)."""

import importlib.util
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from fontTools.pens.boundsPen import BoundsPen
from fontTools.ttLib import TTFont

TARBALL, TABLE, DATADIR = sys.argv[1:4]
SCRIPT = os.path.join(os.path.dirname(os.path.abspath(TABLE)), "make-fonts.py")
OUTPUTS = ["fonts/otf/quenfeld-20.otf", "fonts/otf/quenfeld-brace.otf",
           "fonts/otf/OFL.txt", "fonts/svg/quenfeld-20.paths",
           "fonts/svg/quenfeld-brace.paths"]

spec = importlib.util.spec_from_file_location("make_fonts", SCRIPT)
mf = importlib.util.module_from_spec(spec)
spec.loader.exec_module(mf)


def run(tarball, out):
    return subprocess.run([sys.executable, SCRIPT, tarball, TABLE, out],
                          capture_output=True, text=True)


def files(root):
    return sorted(os.path.relpath(os.path.join(d, f), root)
                  for d, _, fs in os.walk(root) for f in fs)


class Build(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp()

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def test_two_runs_give_identical_bytes(self):
        outs = [os.path.join(self.tmp, d) for d in ("a", "b")]
        for out in outs:
            r = run(TARBALL, out)
            self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(files(outs[0]), sorted(OUTPUTS))
        self.assertEqual(files(outs[1]), sorted(OUTPUTS))
        for rel in OUTPUTS:
            with open(os.path.join(outs[0], rel), "rb") as a, \
                 open(os.path.join(outs[1], rel), "rb") as b:
                self.assertEqual(a.read(), b.read(), rel)

    def test_bad_tarball_is_refused(self):
        with open(TARBALL, "rb") as f:
            good = f.read()
        cases = {
            "flipped byte": good[:100] + bytes([good[100] ^ 1]) + good[101:],
            "truncated": good[:-1],
            "empty": b"",
        }
        for what, data in cases.items():
            with self.subTest(what):
                bad = os.path.join(self.tmp, "bad.tgz")
                with open(bad, "wb") as f:
                    f.write(data)
                out = os.path.join(self.tmp, "out")
                r = run(bad, out)
                self.assertEqual(r.returncode, 1)
                self.assertIn("integrity", r.stderr)
                self.assertFalse(os.path.exists(out))
        r = run(os.path.join(self.tmp, "missing.tgz"), os.path.join(self.tmp, "out"))
        self.assertEqual(r.returncode, 1)
        self.assertIn("make-fonts:", r.stderr)


def bounds(font, name):
    pen = BoundsPen(font.getGlyphSet())
    font.getGlyphSet()[name].draw(pen)
    return pen.bounds


class Glyphs(unittest.TestCase):
    """Each glyph's outline box is its source's SMuFL box through the recipe:
    a wrong code point in the table draws another glyph with another box."""

    @classmethod
    def setUpClass(cls):
        _, meta, _ = mf.read_package(TARBALL)
        cls.smufl = mf.Smufl(meta)
        cls.rows = mf.read_table(TABLE)

    def check(self, font, name, source, t):
        want = mf.map_box(t, self.smufl.box(source))
        got = bounds(font, name)
        for w, g, side in zip(want, got, ("x0", "y0", "x1", "y1")):
            self.assertAlmostEqual(w, g, delta=3, msg="%s (%s) %s" % (name, source, side))

    def test_music_glyphs(self):
        font = TTFont(os.path.join(DATADIR, "fonts/otf/quenfeld-20.otf"))
        self.assertEqual(font.getGlyphOrder(), [".notdef"] + [r[0] for r in self.rows])
        for name, source, _, tokens in self.rows:
            with self.subTest(name):
                self.check(font, name, source, mf.recipe(self.smufl, source, tokens)[0])

    def test_music_code_points(self):
        font = TTFont(os.path.join(DATADIR, "fonts/otf/quenfeld-20.otf"))
        cmap = {v: k for k, v in font.getBestCmap().items()}
        seen, copy = {}, mf.FIRST_COPY
        for name, source, cp, _ in self.rows:
            if cp is None:
                cp = self.smufl.optional_code_point(source)
            if source in seen:
                self.assertEqual(seen[source], cp, source)
                self.assertEqual(cmap[name], copy, name)
                copy += 1
            else:
                seen[source] = cp
                self.assertEqual(cmap[name], cp, name)

    def test_braces(self):
        font = TTFont(os.path.join(DATADIR, "fonts/otf/quenfeld-brace.otf"))
        for name in font.getGlyphOrder()[1:]:
            x0, y0, x1, y1 = bounds(font, name)
            source = mf.brace_source((y1 - y0) / mf.SP)
            with self.subTest(name):
                self.check(font, name, source, mf.brace_transform(self.smufl, source, y1 - y0))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
