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

TEST (Hairpin, meeting_and_circled_tips)
{
  define_hairpin_helpers ();
  eval_text (R"((begin
    (define col-c (column 3))
    (vo:grob-set-property! col-c 'X-offset 20)
    ;; Two hairpins meeting at one note column of col-b; the first and
    ;; the second drawn.
    (define (pair g1 g2 . more)
      (let* ((mid (bound 'NoteColumn col-b 2 1.2))
             (h1 (hairpin `((grow-direction . ,g1) ,@more)
                          (bound 'NoteColumn col-a 1 1.2) mid))
             (h2 (hairpin `((grow-direction . ,g2) ,@more)
                          mid (bound 'NoteColumn col-c 2 1.2))))
        (link h1 'adjacent-spanners (list h2))
        (link h2 'adjacent-spanners (list h1))
        (list (drawn h1) (drawn h2))))
    (define (circles h)
      (let count ((e (vo:stencil-expr (vo:hairpin::print h))))
        (cond ((and (pair? e) (eq? (car e) 'circle)) 1)
              ((pair? e) (+ (count (car e)) (count (cdr e))))
              (else 0))))))");
  check_heads ({
    // Back to back: each a third of the padding from the column's
    // centre (12.6), whatever their shortening there.
    {"(pair 1 -1)",
     "(((-0.05 . 11.45) (-0.717 . 0.717)) ((0.75 . 11.25) (-0.717 . 0.717)))"},
    // Tip to tip, circled: the circles r - t/2 from the centre, the tips'
    // shortening ignored; each wedge leaves 2r for its circle.
    {"(pair -1 1 '(circled-tip . #t) '(shorten-pair . (0.5 . 0.5)))",
     "(((0.45 . 11.95) (-0.717 . 0.717)) ((0.25 . 10.75) (-0.717 . 0.717)))"},
    // Circled but open ends meeting: as without circles.
    {"(pair 1 -1 '(circled-tip . #t))",
     "(((-0.05 . 11.45) (-0.717 . 0.717)) ((0.75 . 11.25) (-0.717 . 0.717)))"},
    // One circle each; none without a growth direction.
    {"(map (lambda (g) (circles (hairpin `((grow-direction . ,g) (circled-tip . #t))"
     " (bound 'NoteColumn col-a 1 1) (bound 'NoteColumn col-b 2 1)))) '(1 -1 0))",
     "(1 1 0)"},
    // A dynamic spanner after it that is no hairpin: padding before the
    // column.
    {"(let* ((mid (bound 'NoteColumn col-b 2 1.2))"
     "       (h (hairpin '((grow-direction . 1)) (bound 'NoteColumn col-a 1 1.2) mid))"
     "       (t (spanner 'DynamicTextSpanner '())))"
     "  (vo:spanner-set-bound! t -1 mid)"
     "  (link h 'adjacent-spanners (list t))"
     "  (drawn h))",
     "((-0.05 . 10.45) (-0.717 . 0.717))"},
  });
}

TEST (Hairpin, rests_and_non_musical_ends)
{
  define_hairpin_helpers ();
  eval_text (R"((begin
    (define col-bar (column 4))
    (vo:grob-set-property! col-bar 'X-offset 10)
    (vo:grob-set-property! col-bar 'non-musical #t)))");
  check_heads ({
    // Ending on a rest: at the rest's left edge.
    {"(let ((r (bound 'NoteColumn col-b 2 1.2)))"
     "  (vo:grob-set-object! r 'rest (item 'Rest '()))"
     "  (drawn (hairpin '((grow-direction . 1)) (bound 'NoteColumn col-a 1 1.2) r)))",
     "((-0.05 . 11.05) (-0.717 . 0.717))"},
    // Ending at a bar line: the padding before it.
    {"(drawn (hairpin '((grow-direction . -1)) (bound 'NoteColumn col-a 1 1.2)"
     " (bound 'BarLine col-bar 2 0.5)))",
     "((-0.05 . 10.95) (-0.717 . 0.717))"},
  });
}
