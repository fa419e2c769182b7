#include "heads-fixture.hh"

#include "grob.hh"
#include "note-head.hh"
#include "vora-guile.hh"

namespace
{
void
define_head_helpers ()
{
  start_heads ();
  eval_text (R"((begin
    ;; The glyph names a stencil draws.
    (define (glyphs st)
      (let walk ((x (vo:stencil-expr st)))
        (cond ((string? x) (list x))
              ((pair? x) (append (walk (car x)) (walk (cdr x))))
              (else '()))))
    (define (head . props) (item 'NoteHead props))
    (define (head-glyphs . props) (glyphs (vo:note-head::print (apply head props))))
    (define five (staff '()))
    (define (staffed-head pos)
      (on five (head (cons 'staff-position pos))))))");
}
} // namespace

TEST (Note_head, glyphs)
{
  define_head_helpers ();
  check_heads ({
    {"(head-glyphs '(duration-log . 3))", "(\"noteheads.s2\")"},
    {"(head-glyphs '(duration-log . 2))", "(\"noteheads.s2\")"},
    // The definition's duration-log gives 2 without an event.
    {"(head-glyphs)", "(\"noteheads.s2\")"},
    {"(head-glyphs '(duration-log . 0.5))", "(\"noteheads.s2\")"},
    {"(head-glyphs '(duration-log . 1))", "(\"noteheads.s1\")"},
    {"(head-glyphs '(duration-log . 0))", "(\"noteheads.s0\")"},
    // noteheads.s-1 is found as noteheads.sM1.
    {"(head-glyphs '(duration-log . -1))", "(\"noteheads.sM1\")"},
    {"(head-glyphs '(style . cross) '(glyph-name . \"2cross\"))",
     "(\"noteheads.s2cross\")"},
    // Without a glyph for either form: the programming error for the
    // missing stem direction, then the warning; an empty point.
    {"(let ((s (vo:note-head::print"
     "           (head '(style . cross) '(glyph-name . \"7bogus\")))))"
     " (list (glyphs s) (vo:stencil-extent s 0) (vo:stencil-expr s)))",
     "(() (0.0 . 0.0) ())",
     "programming error: must have stem dir for note head\n"
     "continuing, cross fingers\n"
     "warning: none of note heads `noteheads.s' or `noteheads.d' found\n"},
    // An up stem asks for the u form.
    {"(let ((h (head '(style . cross) '(glyph-name . \"7bogus\"))))"
     " (vo:grob-set-object! h 'stem (item 'Stem '((direction . 1))))"
     " (glyphs (vo:note-head::print h)))",
     "()",
     "warning: none of note heads `noteheads.s' or `noteheads.u' found\n"},
    {"(let ((h (head '(style . cross) '(glyph-name . \"7bogus\"))))"
     " (vo:grob-set-object! h 'stem (item 'Stem '((direction . -1))))"
     " (vo:note-head::calc-stem-attachment h))",
     "(0.0 . 0.0)",
     "warning: none of note heads `noteheads.s' or `noteheads.d' found\n"},
    {"(vo:note-head::print 'x)",
     "error wrong-type-arg vo:note-head::print: Wrong type argument in position 1"
     " (expecting Grob): x"},
  });
}

TEST (Note_head, stem_attachment)
{
  define_head_helpers ();
  check_heads ({
    // The font's attachment point of noteheads.s2: its right edge, 0.168
    // staff spaces above the centre of a glyph one space high.
    {"(round3 (vo:note-head::calc-stem-attachment (head)))", "(1.0 . 0.336)"},
    {"(round3 (prop (head) 'stem-attachment))", "(1.0 . 0.336)"},
    {"(let ((f (vo:grob-default-font (head))))"
     " (list (round3 (vo:note-head::stem-attachment f \"noteheads.s2\"))"
     "       (vo:note-head::stem-attachment f \"no-such-glyph\")))",
     "((1.0 . 0.336) (0.0 . 0.0))"},
    {"(vo:note-head::stem-attachment 'font \"noteheads.s2\")",
     "error wrong-type-arg vo:note-head::stem-attachment: Wrong type argument"
     " in position 1 (expecting Font_metric): font"},
    {"(vo:note-head::stem-attachment (vo:grob-default-font (head)) 'name)",
     "error wrong-type-arg vo:note-head::stem-attachment: Wrong type argument"
     " in position 2 (expecting string): name"},
    {"(vo:note-head::stem-x-shift (head))", "0"},
  });
  // A stem-attachment that is no pair of reals reads as 0.
  struct Row
  {
    char const *value;
    double x, y;
  };
  for (Row const &r : std::vector<Row>{{"'(0.5 . -1)", 0.5, -1},
                                       {"'foo", 0, 0},
                                       {"'(1 . x)", 0, 0},
                                       {"'(#t . 1)", 0, 0}})
    {
      SCM h = scm_c_eval_string (
        (std::string ("(head (cons 'stem-attachment ") + r.value + "))").c_str ());
      Grob *g = unsmob<Grob> (h);
      EXPECT_EQ (Note_head::stem_attachment_coordinate (g, X), r.x) << r.value;
      EXPECT_EQ (Note_head::stem_attachment_coordinate (g, Y), r.y) << r.value;
    }
}

TEST (Note_head, ledger_line_height)
{
  define_head_helpers ();
  check_heads ({
    {"(vo:note-head::include-ledger-line-height (staffed-head 0))",
     "(0.0 . 0.0)"},
    {"(vo:note-head::include-ledger-line-height (head))", "(0.0 . 0.0)"},
    // At 9 the head's lower edge is 2.0 above the top line: the extent
    // reaches down to 1.0 above it.
    {"(vo:note-head::include-ledger-line-height (staffed-head 9))",
     "(-1.0 . 0.0)"},
    {"(vo:note-head::include-ledger-line-height (staffed-head -10))",
     "(0.0 . 1.5)"},
    // A staff without lines, or a head that draws nothing: nothing.
    {"(vo:note-head::include-ledger-line-height"
     " (on (staff '((line-count . 0))) (head '(staff-position . 9))))",
     "(0.0 . 0.0)"},
    {"(vo:note-head::include-ledger-line-height"
     " (on five (head '(staff-position . 9) '(Y-extent . (1 . -1)))))",
     "(0.0 . 0.0)"},
    // A head that already reaches 1.0 beyond the line gets nothing.
    {"(vo:note-head::include-ledger-line-height (staffed-head 6))",
     "(0.0 . 0.0)"},
  });
}
