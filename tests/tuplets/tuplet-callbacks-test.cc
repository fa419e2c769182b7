// The tuplet bracket's and number's callbacks on grobs without the
// objects they normally have: neutral values, no crash, no message.
#include "heads-fixture.hh"

TEST (Tuplet_bracket, without_columns)
{
  check_heads ({
    // Nothing to count: up; nothing to follow: a level bracket at 0.
    {"(vo:tuplet-bracket::calc-direction (spanner 'TupletBracket '()))", "1"},
    {"(vo:tuplet-bracket::calc-positions (spanner 'TupletBracket '()))",
     "(0.0 . 0.0)"},
    {"(vo:tuplet-bracket::calc-connect-to-neighbors"
     "  (spanner 'TupletBracket '()))", "()"},
    {"(vo:tuplet-bracket::calc-cross-staff (spanner 'TupletBracket '()))",
     "#f"},
    // Without X-positions the bracket removes itself.
    {"(let ((b (spanner 'TupletBracket '((X-positions . #f)))))"
     "  (list (vo:tuplet-bracket::print b) (pair? (vo:grob-basic-properties b))))",
     "(() #f)"},
  });
}

TEST (Tuplet_number, without_bracket)
{
  check_heads ({
    {"(let ((n (spanner 'TupletNumber '())))"
     "  (list (vo:tuplet-number::calc-x-offset n)"
     "        (vo:tuplet-number::calc-y-offset n)"
     "        (vo:tuplet-number::calc-cross-staff n)"
     "        (vo:tuplet-number::print n) (pair? (vo:grob-basic-properties n))))",
     "(0.0 0.0 #f () #f)"},
    // The text is the denominator of the cause, "" without one.
    {"(tuplet-number::calc-denominator-text (spanner 'TupletNumber '()))",
     "\"\""},
  });
}

namespace
{
void
define_placement_helpers ()
{
  start_heads ();
  eval_text (R"((begin
    (define five (staff '()))
    (define root (item 'TestRoot '((meta . ((interfaces . (grob-interface)))))))
    (define (col-at rank x)
      (let ((c (column rank)))
        (vo:grob-set-parent! c 0 root)
        (vo:grob-translate-axis! c x 0)
        c))
    (define (bound-at rank x)
      (in (col-at rank x)
          (item 'TestBound '((X-extent . (0 . 1)) (X-offset . 0)))))
    ;; A level bracket of direction DIR over an inner bracket whose middle
    ;; is at Y: where the placement puts its line.
    (define (placed y dir . props)
      (let ((b (on five (spanner 'TupletBracket
                                 (append props
                                         `((direction . ,dir) (padding . 0)
                                           (staff-padding . -1)
                                           (Y-offset . 0))))))
            (t (on five (spanner 'TestInner
                                 `((X-extent . (0 . 1)) (X-offset . 0)
                                   (Y-extent . (,(- y 0.1) . ,(+ y 0.1)))
                                   (Y-offset . 0) (positions . (0 . 0)))))))
        (vo:grob-set-parent! t 0 root)
        (vo:spanner-set-bound! b -1 (bound-at 0 0))
        (vo:spanner-set-bound! b 1 (bound-at 1 4))
        (link b 'tuplets (list t))
        (round3 (vo:tuplet-bracket::calc-positions b))))))");
}
} // namespace

TEST (Tuplet_bracket, level_placement_snaps)
{
  define_placement_helpers ();
  check_heads ({
    // On the top line (4.0 staff positions): to the space beyond it.
    {"(placed 2.0 1)", "(2.5 . 2.5)"},
    {"(placed 2.0 -1)", "(1.5 . 1.5)"},
    // 2.5 rounds to the line 2 (halves to even), then moves off it.
    {"(placed 1.25 1)", "(1.5 . 1.5)"},
    {"(placed 1.25 -1)", "(0.5 . 0.5)"},
    // 3.2 rounds to the space 3 and stays; 4.6 is outside the staff.
    {"(placed 1.6 1)", "(1.5 . 1.5)"},
    {"(placed 2.3 1)", "(2.3 . 2.3)"},
    // Direction 0 counts as up; a padding that is not a number as 0.
    {"(placed 2.0 0)", "(2.5 . 2.5)"},
    {"(placed 2.3 1 '(padding . x))", "(2.3 . 2.3)"},
    // The padding moves the line on its side before the snap.
    {"(placed 1.0 1 '(padding . 1.1))", "(2.1 . 2.1)"},
  });
}
