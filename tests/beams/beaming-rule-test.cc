// The data layer's beaming rule and the time-signature settings it reads.
#include "beams-fixture.hh"

TEST (Beaming_rule, ends)
{
  check_beams ({
    {"(define (ends sig len)"
     "  (let* ((s default-time-signature-settings)"
     "         (base (base-length sig s))"
     "         (beats (beat-structure base sig s))"
     "         (exc (beam-exceptions sig s))"
     "         (measure (/ (car sig) (cdr sig))))"
     "    (filter (lambda (m) (beam-end-allowed? exc base measure beats m len))"
     "            (map (lambda (i) (* i 1/16)) (iota (+ 1 (* 16 measure)))))))",
     "#<unspecified>"},
    // 4/4: eighths in fours, sixteenths on the beats.
    {"(list (ends '(4 . 4) 1/8) (ends '(4 . 4) 1/16))",
     "((0 1/2 1) (0 1/4 1/2 3/4 1))"},
    // 3/4: six eighths in one group; 2/4 on its beats.
    {"(list (ends '(3 . 4) 1/8) (ends '(2 . 4) 1/8))", "((0 3/4) (0 1/4 1/2))"},
    // 6/8 and 9/8 in dotted quarters, 5/4 in three and two.
    {"(list (ends '(6 . 8) 1/8) (ends '(9 . 8) 1/16) (ends '(5 . 4) 1/8))",
     "((0 3/8 3/4) (0 3/8 3/4 9/8) (0 3/4 5/4))"},
    // Beats that the structure does not cover go on one by one.
    {"(filter (lambda (m) (beam-end-allowed? '() 1/4 1 '(3) m 1/8))"
     "        '(1/4 3/4 7/8 1))",
     "(3/4 1)"},
  });
}

TEST (Beaming_rule, settings)
{
  check_beams ({
    {"(map (lambda (sig)"
     "       (let* ((s default-time-signature-settings) (b (base-length sig s)))"
     "         (list b (beat-structure b sig s))))"
     "     '((2 . 2) (3 . 2) (3 . 4) (5 . 4) (6 . 4) (3 . 8) (12 . 8) (7 . 8) (15 . 16) (6 . 16)))",
     "((1/2 (1 1)) (1/2 (1 1 1)) (1/4 (1 1 1)) (1/4 (3 2)) (1/4 (3 3))"
     " (1/8 (3)) (1/8 (3 3 3 3)) (1/8 (1 1 1 1 1 1 1)) (1/16 (3 3 3 3 3))"
     " (1/16 (3 3)))"},
    {"(map (lambda (sig) (beam-exceptions sig default-time-signature-settings))"
     "     '((3 . 4) (4 . 4) (2 . 4)))",
     "(((end ((1 . 8) 6))) ((end ((1 . 8) 4 4))) ())"},
  });
}
