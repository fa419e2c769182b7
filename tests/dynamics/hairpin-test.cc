#include "heads-fixture.hh"

#include "vora-guile.hh"

namespace
{
void
define_hairpin_helpers ()
{
  start_heads ();
  eval_text (R"((begin
    (define col-a (column 1))
    (define col-b (column 2))
    (vo:grob-set-property! col-b 'X-offset 10)
    ;; A bound item of width W at X in column COL.
    (define (bound name col x w . more)
      (in col (item name `((X-offset . ,x) (X-extent . (0 . ,w)) ,@more))))
    (define (hairpin props left right)
      (let ((h (spanner 'Hairpin props)))
        (vo:spanner-set-bound! h -1 left)
        (vo:spanner-set-bound! h 1 right)
        h))
    (define (drawn h)
      (let ((s (vo:hairpin::print h)))
        (if (vo:stencil? s)
            (list (round3 (vo:stencil-extent s 0))
                  (round3 (vo:stencil-extent s 1)))
            s)))))");
}
} // namespace

TEST (Hairpin, ends)
{
  define_hairpin_helpers ();
  check_heads ({
    // Note column to note column: from the left edge of the first to the
    // right edge of the last (from the left bound), opening to the height.
    {"(drawn (hairpin '((grow-direction . 1)) (bound 'NoteColumn col-a 1 1.2)"
     " (bound 'NoteColumn col-b 2 1.2)))",
     "((-0.05 . 12.25) (-0.717 . 0.717))"},
    // Dynamic texts: bound-padding away from each; less shortened.
    {"(drawn (hairpin '((grow-direction . 1)) (bound 'DynamicText col-a 1 2)"
     " (bound 'DynamicText col-b 2 2)))",
     "((2.55 . 10.45) (-0.717 . 0.717))"},
    {"(drawn (hairpin '((grow-direction . -1) (shorten-pair . (1 . 2)))"
     " (bound 'NoteColumn col-a 1 1.2) (bound 'NoteColumn col-b 2 1.2)))",
     "((0.95 . 10.25) (-0.717 . 0.717))"},
    // Without a height the default 0.2.
    {"(drawn (hairpin '((grow-direction . 1) (height . ())) (bound 'NoteColumn col-a 1 1.2)"
     " (bound 'NoteColumn col-b 2 1.2)))",
     "((-0.05 . 12.25) (-0.25 . 0.25))"},
  });
}

TEST (Hairpin, failures)
{
  define_hairpin_helpers ();
  check_heads ({
    // No growth: nothing, silently, and the hairpin is gone.
    {"(let ((h (hairpin '((grow-direction . 2)) (bound 'NoteColumn col-a 1 1)"
     " (bound 'NoteColumn col-b 2 1))))"
     " (list (drawn h) (pair? (vo:grob-basic-properties h))))",
     "(() #f)"},
    // Ends that cross: a wedge of no width, at the left end, after the
    // warning.
    {"(drawn (hairpin '((grow-direction . 1) (shorten-pair . (7 . 7)))"
     " (bound 'NoteColumn col-a 1 1) (bound 'NoteColumn col-b 2 1)))",
     "((6.95 . 7.05) (-0.717 . 0.717))",
     "warning: crescendo too small\n"},
    {"(drawn (hairpin '((grow-direction . -1) (shorten-pair . (7 . 7)))"
     " (bound 'NoteColumn col-a 1 1) (bound 'NoteColumn col-b 2 1)))",
     "((6.95 . 7.05) (-0.717 . 0.717))",
     "warning: decrescendo too small\n"},
    {"(vo:hairpin::broken-bound-padding (hairpin '((grow-direction . 1))"
     " (bound 'NoteColumn col-a 1 1) (bound 'NoteColumn col-b 2 1)))",
     "0.0",
     "warning: Asking for broken bound padding at a non-broken bound.\n"},
  });
}

TEST (Hairpin, pure_height)
{
  define_hairpin_helpers ();
  check_heads ({
    // Height plus half the line; only half the line without a height.
    {"(round3 (vo:hairpin::pure-height (spanner 'Hairpin '()) 0 5))",
     "(-0.717 . 0.717)"},
    {"(round3 (vo:hairpin::pure-height (spanner 'Hairpin '((height . ()) (thickness . 2))) 0 5))",
     "(-0.1 . 0.1)"},
  });
}
