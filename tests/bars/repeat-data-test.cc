// The data of repeats: segno bar types, the volta bracket's end-hook rule
// and its text, and the bracket's drawing on test grobs.

#include "bars-test.hh"

#include <gtest/gtest.h>

namespace
{
class Repeat_data : public testing::Test
{
protected:
  void SetUp () override { define_bars_helpers (); }
};

struct Case
{
  char const *expr;
  char const *value;
  char const *log = "";
};

template <size_t N>
void
check (Case const (&cases)[N])
{
  for (Case const &c : cases)
    {
      Evaluated e = eval (c.expr);
      EXPECT_EQ (e.value, c.value) << c.expr << "\n" << e.log;
      EXPECT_EQ (e.log, c.log) << c.expr;
    }
}

TEST_F (Repeat_data, segno_bar_types_break_and_draw)
{
  Case const cases[] = {
    // End of line, unbroken, start of line.
    {"(in-three (grob 'BarLine '(glyph . \"S\")) 'glyph-name)",
     "(\"|\" \"S\" \"S\")"},
    {"(in-three (grob 'BarLine '(glyph . \"S.|:\")) 'glyph-name)",
     "(\"|\" \"S.|:\" \"S.|:\")"},
    {"(in-three (grob 'BarLine '(glyph . \":|.S\")) 'glyph-name)",
     "(\":|.\" \":|.S\" \"S\")"},
    {"(in-three (grob 'BarLine '(glyph . \":|.S.|:\")) 'glyph-name)",
     "(\":|.\" \":|.S.|:\" \"S.|:\")"},
    // The segno glyph, centred on the staff.
    {"(let* ((l (leaves (vo:grob-property (grob 'BarLine '(glyph . \"S\"))"
     "                                     'stencil))))"
     "  (map cadr l))",
     "(\"scripts.segno\")"},
    {"(let* ((s (vo:grob-property (grob 'BarLine '(glyph . \"S\")) 'stencil))"
     "       (y (vo:stencil-extent s 1)))"
     "  (round3 (+ (car y) (cdr y))))",
     "0.0"},
    // Kern apart from what follows: thick bar at the segno's width + 0.3.
    {"(let* ((s (vo:grob-property (grob 'BarLine '(glyph . \"S.|:\"))"
     "                             'stencil))"
     "       (l (leaves s))"
     "       (w (let ((e (vo:stencil-extent (vo:font-get-glyph"
     "                     (vo:grob-default-font (grob 'BarLine))"
     "                     \"scripts.segno\") 0)))"
     "            (- (cdr e) (car e)))))"
     "  (list (car (list-ref l 0)) (car (list-ref l 1))"
     "        (round3 (- (cadr (list-ref l 1)) w))))",
     "(glyph box 0.3)"},
    // Every bar type that repeat commands make is known to \bar.
    {"(map (lambda (t) (and (bar-type-known? t) #t))"
     " '(\":..:\" \".|:\" \":|.\" \":|.S.|:\" \"S.|:\" \":|.S\" \"S\" \"\"))",
     "(#t #t #t #t #t #t #t #t)"},
  };
  check (cases);
}

TEST_F (Repeat_data, hook_visibility_and_text)
{
  Case const cases[] = {
    // #t: no end hook.
    {"(map volta-bracket::calc-hook-visibility"
     " '(\"|\" \"\" \".|:\" \"S\" \"S.|:\" \":|.\" \":..:\" \":|.S.|:\""
     " \":|.S\" \"|.\"))",
     "(#t #t #t #t #t #f #f #f #f #f)"},
    // "--" becomes an en dash; other texts stay.
    {"(let ((g (grob 'VoltaBracket '(text . \"1.--2.\"))))"
     " (vo:grob-property g 'before-line-breaking)"
     " (map char->integer (string->list (vo:grob-property g 'text))))",
     "(49 46 8211 50 46)"},
    {"(let ((g (grob 'VoltaBracket '(text . \"1.--2.--3.\"))))"
     " (vo:grob-property g 'before-line-breaking)"
     " (string-length (vo:grob-property g 'text)))",
     "8"},
    {"(let ((g (grob 'VoltaBracket '(text . \"1.-2.\"))))"
     " (vo:grob-property g 'before-line-breaking)"
     " (vo:grob-property g 'text))",
     "\"1.-2.\""},
    {"(let ((g (grob 'VoltaBracket '(text . 5))))"
     " (vo:grob-property g 'before-line-breaking)"
     " (vo:grob-property g 'text))",
     "5"},
  };
  check (cases);
}
} // namespace
