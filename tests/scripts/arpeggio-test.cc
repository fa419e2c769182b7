#include "heads-fixture.hh"

namespace
{
void
define_arpeggio_helpers ()
{
  start_heads ();
  eval_text (R"((begin
    (define (glyph-count st name)
      (let walk ((x (vo:stencil-expr st)))
        (cond ((equal? x name) 1)
              ((pair? x) (+ (walk (car x)) (walk (cdr x))))
              (else 0))))
    (define (arp . props) (item 'Arpeggio props))
    (define (y-of st) (round3 (vo:stencil-extent st 1)))
    (define (height st)
      (let ((y (vo:stencil-extent st 1))) (- (cdr y) (car y))))
    (define (squiggles st) (glyph-count st "scripts.arpeggio"))
    ;; A wave over POSITIONS: whether it has the least number of
    ;; squiggles that reach the range's length.
    (define (least-wave? lo hi)
      (let* ((st (vo:arpeggio::print (arp `(positions . (,lo . ,hi)))))
             (n (squiggles st))
             (h (/ (height st) n))
             (len (- hi lo)))
        (and (>= (* n h) (- len 0.001)) (< (* (- n 1) h) (- len 0.001)))))
    (define (live? g) (pair? (vo:grob-basic-properties g)))))");
}

// Fingerings of height 1 in a column; each (X-OFFSET Y-PARENT-OFFSET).
void
define_column_helpers ()
{
  start_heads ();
  eval_text (R"((begin
    (define raw #f)
    (define (fingerings-in side . places)
      (let* ((base (item 'TestStaff '((Y-offset . 0))))
             (col (item 'FingeringColumn '()))
             (fs (map (lambda (p)
                        (let ((anchor (item 'TestStaff
                                            `((Y-offset . ,(cadr p))))))
                          (vo:grob-set-parent! anchor 1 base)
                          (let ((f (item 'Fingering
                                         `((X-extent . (0 . 1))
                                           (Y-extent . (-0.5 . 0.5))
                                           (X-offset . ,(car p))
                                           (direction . ,side)))))
                            (vo:grob-set-parent! f 0 col)
                            (vo:grob-set-parent! f 1 anchor)
                            f)))
                      places)))
        (link col 'fingerings fs)
        (vo:fingering-column::calc-positioning-done col)
        (map (lambda (f)
               (list ((if raw identity round3)
                      (vo:grob-relative-coordinate f col 0))
                     (round3 (+ (vo:grob-relative-coordinate f base 1)))))
             fs)))))");
}
} // namespace

TEST (Arpeggio, wave_range_and_removal)
{
  define_arpeggio_helpers ();
  check_heads ({
    // Heads at positions 0 to 4: two staff spaces of least waves.
    {"(let ((a (arp)))"
     " (link a 'stems '())"
     " (vo:arpeggio::calc-positions a))",
     "(+inf.0 . -inf.0)"},
    {"(list (least-wave? 0 2) (least-wave? -3 4) (least-wave? 0.5 1.2))",
     "(#t #t #t)"},
    // Too short a range removes the sign, unless it is transparent.
    {"(let ((a (arp '(positions . (0 . 0.4)))))"
     " (list (vo:arpeggio::print a) (live? a)))",
     "(() #f)", "warning: no heads for arpeggio found?\n"},
    {"(let ((a (arp '(positions . (0 . 0.4)) '(transparent . #t))))"
     " (>= (squiggles (vo:arpeggio::print a)) 1))",
     "#t"},
    {"(let ((a (arp '(positions . foo))))"
     " (list (vo:arpeggio::print a) (live? a)))",
     "(() #f)", "warning: no heads for arpeggio found?\n"},
    // A squiggle too small to draw: an empty sign, the grob stays.
    {"(let* ((a (arp '(positions . (0 . 2)) '(font-size . -1000)))"
     "        (st (vo:arpeggio::print a)))"
     " (list (vo:stencil-empty? st) (live? a)))",
     "(#t #t)",
     "warning: font size 4.73412e-50 out of range, using 7.0292e-06\n"
     "warning: arpeggio squiggle too small to draw\n"},
  });
}

TEST (Arpeggio, arrows_and_other_shapes)
{
  define_arpeggio_helpers ();
  check_heads ({
    // The arrow takes its height off the range at its end.
    {"(let* ((up (vo:arpeggio::print (arp '(positions . (0 . 4))"
     "                                    '(arpeggio-direction . 1))))"
     "        (down (vo:arpeggio::print (arp '(positions . (0 . 4))"
     "                                      '(arpeggio-direction . -1))))"
     "        (none (vo:arpeggio::print (arp '(positions . (0 . 4))"
     "                                      '(arpeggio-direction . 2)))))"
     " (list (glyph-count up \"scripts.arpeggio.arrow.1\")"
     "       (glyph-count down \"scripts.arpeggio.arrow.M1\")"
     "       (glyph-count none \"scripts.arpeggio.arrow.1\")"
     "       (< (car (vo:stencil-extent up 1)) 0.01)"
     "       (> (cdr (vo:stencil-extent down 1)) 3.99)))",
     "(1 1 0 #t #t)"},
    // Bracket: 0.75 staff space past each end of the heads.
    {"(y-of (vo:arpeggio::brew-chord-bracket"
     "       (arp '(positions . (-2 . 2)) '(thickness . 1))))",
     "(-2.75 . 2.75)"},
    {"(let ((st (vo:arpeggio::brew-chord-slur (arp '(positions . (-2 . 2))))))"
     " (and (<= (car (vo:stencil-extent st 1)) -1.9)"
     "      (>= (cdr (vo:stencil-extent st 1)) 1.9)))",
     "#t"},
    // No stems: one staff, and a height from the drawing.
    {"(let ((a (arp '(positions . (0 . 2)))))"
     " (list (vo:arpeggio::calc-cross-staff a)"
     "       (> (cdr (vo:arpeggio::pure-height a 0 0)) 1.9)))",
     "(#f #t)"},
  });
}

TEST (Fingering_column, spread_and_lined_up)
{
  define_column_helpers ();
  check_heads ({
    // Two that overlap at one height end 1.2 apart around it.
    {"(fingerings-in -1 '(0 0) '(0 0))", "((0.0 -0.6) (0.0 0.6))"},
    // Apart horizontally: each stays centred on its own height.
    {"(fingerings-in -1 '(0 0) '(3 0.2))", "((0.0 0.0) (3.0 0.2))"},
    // Within the snap radius, hop by hop, left column to the left.
    {"(map car (fingerings-in -1 '(0 0) '(0.2 2) '(0.4 4)))", "(0.0 0.0 0.4)"},
    {"(begin (set! raw #t)"
     " (let ((xs (map car (fingerings-in -1 '(0 0) '(0.00001 2)))))"
     "   (set! raw #f)"
     "   (map positive? xs)))",
     "(#f #t)"},
    // A right column lines up on its rightmost.
    {"(map car (fingerings-in 1 '(0.4 0) '(0.2 2)))", "(0.4 0.4)"},
    // A lone one is an error and is not moved vertically.
    {"(fingerings-in -1 '(0 0))", "((0.0 0.0))",
     "programming error: This FingeringColumn should have never been"
     " created.\ncontinuing, cross fingers\n"},
  });
}
