#include "stems-fixture.hh"

TEST (Beam, measurements)
{
  check_stems ({
    // Up to three levels two translations and a beam fill two spaces and
    // a line; from four on, three translations fill three.
    {"(map (lambda (ranks) (round3 (beam-translation"
     "   (beam (list (stem (list (note 0)) '(direction . 1)"
     "                     (cons 'beaming (cons ranks ranks))))"
     "         '(beam-thickness . 0.48)))))"
     " '((0 1 2) (0 1 2 3)))",
     "(0.81 0.873)"},
    {"(round3 (beam-translation (beam (list (stem (list (note 0))))"
     "  '(beam-thickness . 0.48) '(length-fraction . 0.5))))",
     "0.285"},
    {"(list (beam-count (beam '())) (beam-count (beam (list (stem '()))))"
     "      (beam-thickness (beam '())) (beam-thickness (beam '() '(beam-thickness . x))))",
     "(0 1 0.48 0.0)"},
    {"(let* ((u (stem (list (note 0)) '(direction . 1) '(beaming . ((0 1) . (0)))))"
     "        (d (stem (list (note 0)) '(direction . -1) '(beaming . ((0) . (0 1 2)))))"
     "        (b (beam (list u d))))"
     "  (list (beam-count b) (direction-beam-count b 1)"
     "        (direction-beam-count b -1) (direction-beam-count b 0)))",
     "(3 2 3 0)"},
    // UP, 0, UP: the middle stem differs from the last; stored and kept.
    {"(let ((b (beam (map (lambda (d) (stem (list (note 0)) (cons 'direction d)))"
     "                   '(1 0 1)))))"
     "  (list (knee? b) (prop b 'knee)"
     "        (begin (vo:grob-set-property! b 'knee #f) (knee? b))))",
     "(#t #t #f)"},
    {"(knee? (beam (map (lambda (d) (stem (list (note 0)) (cons 'direction d)))"
     "              '(1 1))))",
     "#f"},
    {"(let ((b (beam (list (stem '()) (stem (list (note 0)) '(duration-log . 0))))))"
     "  (list (normal-stem-count b) (first-and-last-normal-stem b)"
     "        (vo:grob-array->list (calc-normal-stems b))))",
     "(0 (#f #f) ())"},
    {"(let* ((a (stem (list (note 0)))) (b (stem (list (note 0))))"
     "        (bm (beam (list (stem '()) a b))))"
     "  (list (equal? (first-and-last-normal-stem bm) (list a b))"
     "        (equal? (vo:grob-array->list (calc-normal-stems bm)) (list a b))))",
     "(#t #t)"},
    // A stem on another staff than its beam's makes it cross-staff.
    {"(let* ((s (stem (list (note 0)))) (b (beam (list s))))"
     "  (list (vo:stem::calc-cross-staff s)"
     "        (begin (vo:grob-set-object! s 'staff-symbol (staff '()))"
     "               (vo:stem::calc-cross-staff s))))",
     "(#f #t)"},
  });
}
