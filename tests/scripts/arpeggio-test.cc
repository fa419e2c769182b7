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
    (define (live? g) (pair? (vo:grob-basic-properties g)))
    ;; A staff in an axis group of ALIGN, Y units down from it.
    (define (stave align y)
      (let ((group (item 'TestStaff
                         `((Y-offset . ,(- y))
                           (meta . ((interfaces . (grob-interface item-interface
                                                   axis-group-interface))))))))
        (vo:grob-set-parent! group 1 align)
        (let ((s (staff '((Y-offset . 0)))))
          (vo:grob-set-parent! s 1 group)
          s)))
    (define (new-align)
      (item 'TestStaff
            '((Y-offset . 0)
              (meta . ((interfaces . (grob-interface item-interface
                                      align-interface)))))))
    ;; A stem on STAFF with heads at POSITIONS.
    (define (stem-on s . positions)
      (let ((st (on s (item 'Stem '((direction . 1)))))
            (hs (map (lambda (p) (on s (item 'NoteHead `((staff-position . ,p)))))
                     positions)))
        (link st 'note-heads hs)
        st))
    ;; An arpeggio on the first staff over STEMS.
    (define (over stems)
      (let ((a (on (vo:grob-object (car stems) 'staff-symbol) (arp))))
        (link a 'stems stems)
        a))))");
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
    // So is a range of more than a thousand squiggles.
    {"(let* ((a (arp '(positions . (0 . 2000))))"
     "        (st (vo:arpeggio::print a)))"
     " (list (vo:stencil-empty? st) (live? a)))",
     "(#t #t)", "warning: arpeggio squiggle too small to draw\n"},
    {"(squiggles (vo:arpeggio::print (arp '(positions . (0 . 900)))))",
     "883"},
  });
}

TEST (Arpeggio, heads_of_one_or_two_staves)
{
  define_arpeggio_helpers ();
  check_heads ({
    // Heads at 0 to 4 cover two staff spaces; one staff.
    {"(let* ((al (new-align)) (a (over (list (stem-on (stave al 0) 0 2 4)))))"
     " (list (vo:arpeggio::calc-positions a)"
     "       (vo:arpeggio::calc-cross-staff a)))",
     "((0.0 . 2.0) #f)"},
    // Two stems of one staff join their ranges.
    {"(let* ((al (new-align)) (s (stave al 0))"
     "        (a (over (list (stem-on s -3 -1) (stem-on s 2 5)))))"
     " (list (vo:arpeggio::calc-positions a)"
     "       (vo:arpeggio::calc-cross-staff a)))",
     "((-1.5 . 2.5) #f)"},
    // Over two staves: the range runs down to the lower one, and the
    // height is unknown before the staves are placed.
    {"(let* ((al (new-align))"
     "        (a (over (list (stem-on (stave al 0) 0 4)"
     "                       (stem-on (stave al 10) -2 2)))))"
     " (list (vo:arpeggio::calc-positions a)"
     "       (vo:arpeggio::calc-cross-staff a)"
     "       (vo:arpeggio::pure-height a 0 0)))",
     "((-11.0 . 2.0) #t (+inf.0 . -inf.0))"},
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
    {"(glyph-count (vo:arpeggio::print (arp '(positions . (0 . 4))"
     "                                    '(arpeggio-direction . up)))"
     "             \"scripts.arpeggio.arrow.1\")",
     "0"},
    // A range the arrow uses up: no squiggle, the arrow where it stands.
    {"(let* ((up (vo:arpeggio::print (arp '(positions . (0 . 0.6))"
     "                                    '(arpeggio-direction . 1))))"
     "        (down (vo:arpeggio::print (arp '(positions . (0 . 0.6))"
     "                                      '(arpeggio-direction . -1)))))"
     " (list (squiggles up) (y-of up) (squiggles down) (y-of down)))",
     "(0 (0.0 . 2.064) 0 (-2.06 . 0.0))"},
    // Bracket: 0.75 staff space past each end of the heads, the line
    // 0.1 thick, the ends 0.4 long, all within the squiggle's width
    // (-0.476 . 0), which the placement keeps clear of the heads.
    {"(let ((st (vo:arpeggio::brew-chord-bracket"
     "            (arp '(positions . (-2 . 2)) '(thickness . 1)))))"
     " (list (y-of st) (round3 (vo:stencil-extent st 0))))",
     "((-2.75 . 2.75) (-0.5 . 0.0))"},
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
    // The limit carries over a fingering that overlaps no neighbour: the
    // third, clear of the second, still ends where the second does.
    {"(fingerings-in -1 '(0 0) '(0 0) '(3 0))",
     "((0.0 -0.6) (0.0 0.6) (3.0 0.6))"},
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
