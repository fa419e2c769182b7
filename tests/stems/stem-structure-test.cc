#include "stems-fixture.hh"

TEST (Stem, direction)
{
  check_stems ({
    // Single heads: the top line points down, the lowest space up, the
    // middle line takes neutral-direction.
    {"(map (lambda (p) (prop (stem (list (note p))) 'direction)) '(4 -3 0))",
     "(-1 1 -1)"},
    {"(prop (stem (list (note 0)) '(neutral-direction . 1)) 'direction)", "1"},
    // Chords: two below and four above point down; -4..4 and -3.5..3 tie.
    {"(prop (stem (list (note -2) (note 4))) 'direction)", "-1"},
    {"(map (lambda (ps) (let ((s (stem (map note ps))))"
     "  (list (prop s 'default-direction) (prop s 'direction))))"
     " '((-4 4) (-3.5 3)))",
     "((0 -1) (0 -1))"},
    {"(prop (stem '()) 'default-direction)", "0"},
    // Only -1 and 1 count; neutral-direction comes back as it is.
    {"(map (lambda (dd) (prop (stem (list (note 4)) (cons 'default-direction dd)"
     "                              '(neutral-direction . keep)) 'direction))"
     " '(0 2 x 1))",
     "(keep keep keep 1)"},
    // A beamed stem takes what its beam stored on it.
    {"(let* ((s (stem (list (note 4))))"
     "       (b (beam (list s) (cons 'direction (lambda (b)"
     "            (vo:grob-set-property! s 'direction 1) 1)))))"
     "  (prop s 'direction))",
     "1"},
    // Two heads at one position: the first is the lowest, the last the
    // highest.
    {"(let* ((a (note 2)) (b (note 2)) (e (extremal (stem (list a b)))))"
     "  (list (eq? (car e) a) (eq? (cadr e) b)))",
     "(#t #t)"},
    // A lone head is both ends; a chord's ends are its lowest and highest
    // heads whatever their order; no heads, no ends.
    {"(let* ((a (note 3)) (e (extremal (stem (list a)))))"
     "  (list (eq? (car e) a) (eq? (cadr e) a)))",
     "(#t #t)"},
    {"(let* ((a (note 1)) (b (note -3)) (c (note 5))"
     "       (e (extremal (stem (list a b c)))))"
     "  (list (eq? (car e) b) (eq? (cadr e) c)))",
     "(#t #t)"},
    {"(extremal (stem '()))", "(#f #f)"},
    {"(map (lambda (ps) (head-positions (stem (map note ps))))"
     " '((3) (1 -3 5) ()))",
     "((3.0 . 3.0) (-3.0 . 5.0) ())"},
    {"(vo:stem::calc-direction 'x)",
     "error wrong-type-arg vo:stem::calc-direction: Wrong type argument in"
     " position 1 (expecting Grob): x"},
  });
}

TEST (Stem, beam_counts_and_validity)
{
  check_stems ({
    {"(let ((s (stem (list (note 0)))))"
     "  (set-beaming! s 3 -1) (let ((a (car (prop s 'beaming))))"
     "  (set-beaming! s 1 -1) (let ((b (car (prop s 'beaming))))"
     "  (set-beaming! s 0 -1)"
     "  (list a b (prop s 'beaming) (get-beaming s -1) (get-beaming s 1)))))",
     "((2 1 0) (0 2 1 0) (#f) 0 0)"},
    // Ranks of both sides; no ranks at all give the empty interval.
    {"(map (lambda (b) (multiplicity (stem '() (cons 'beaming b))))"
     " '(((0 1) . (-1 2)) (#f . (3)) (() . #f)))",
     "((-1 . 2) (3 . 3) ())"},
    // A side that is not a list counts as no beams.
    {"(list (get-beaming (stem '() '(beaming . ((1 . 2) . (0)))) -1)"
     "      (get-beaming (stem '() '(beaming . ((1 . 2) . (0)))) 1))",
     "(0 1)"},
    // A headless stem under a beam lives on its stemlet.
    {"(map (lambda (props) (let ((s (apply stem '() '(direction . 1) props)))"
     "   (beam (list s)) (list (valid? s) (invisible? s))))"
     " '(((stemlet-length . 0.75)) ((stemlet-length . 0)) ()))",
     "((#t #f) (#f #t) (#f #t))"},
    {"(map (lambda (log) (let ((s (stem (list (note 0))"
     "                              (cons 'duration-log log))))"
     "   (list (normal? s) (invisible? s) (valid? s))))"
     " '(0 1 -1))",
     "((#f #t #f) (#t #f #t) (#f #t #f))"},
    // Settable values that are not of their type end nothing.
    {"(map (lambda (log) (normal? (stem (list (note 0))"
     "                               (cons 'duration-log log))))"
     " '(2.5 x 0.5))",
     "(#t #t #f)"},
  });
}
