#include "stems-fixture.hh"

TEST (Stem, lengths)
{
  check_stems ({
    // Up stems below the middle line: quarter, eighth, sixteenth and
    // shorter, half; a list of three lengths.
    {"(map (lambda (log) (- (vo:stem::calc-stem-end-position"
     "                        (stem (list (note -3)) (cons 'duration-log log)"
     "                              '(details . ((lengths . (3 4 5)))))) -3))"
     " '(2 3 4 6 1))",
     "(6.0 8.0 10.0 10.0 6.0)"},
    {"(- (vo:stem::calc-stem-end-position (stem (list (note -3))"
     " '(details . ()))) -3)",
     "7.0"},
    // An up stem whose highest head is below the middle: not shortened.
    {"(vo:stem::calc-stem-end-position (stem (list (note -4) (note -2))))",
     "5.0"},
    // A down stem on the middle line is shortened by a third.
    {"(round3 (vo:stem::calc-stem-end-position (stem (list (note 0))"
     " '(details . ((lengths . (3.5)) (stem-shorten . (1.0)))))))",
     "-6.667"},
    // Far below the staff the stem reaches the middle line, unless
    // no-stem-extend.
    {"(map (lambda (p) (vo:stem::calc-stem-end-position (stem (list (note -8))"
     "   p '(details . ((lengths . (3.5)))))))"
     " '((no-stem-extend . #f) (no-stem-extend . #t)))",
     "(0.0 -1.0)"},
    {"(vo:stem::calc-stem-end-position (stem (list (note -3))"
     " '(length-fraction . 0.5) '(details . ((lengths . (4))))))",
     "1.0"},
    {"(vo:stem::calc-stem-end-position (stem (list (note -3) (note 3))"
     " '(direction . 0)))",
     "0.0"},
    {"(vo:stem::calc-stem-end-position (stem '()))", "0.0"},
    // The length of a free stem runs from its begin position.
    {"(let ((s (stem (list (note -3)))))"
     " (near? (prop s 'length)"
     "        (- (vo:stem::calc-stem-end-position s)"
     "           (prop s 'stem-begin-position))))",
     "#t"},
    // An up stem starts at its head's attachment point.
    {"(round3 (prop (stem (list (note -3))) 'stem-begin-position))",
     "-2.664"},
    {"(round3 (prop (stem (list (note -3)) '(direction . -1))"
     " 'stem-begin-position))",
     "-3.336"},
    {"(let ((s (stem (list (note 0)))))"
     " (beam (list s)) (vo:stem::calc-length s))",
     "0.0",
     "programming error: vo:stem::calc-length called but will not be used for"
     " beamed stem.\ncontinuing, cross fingers\n"},
  });
}

TEST (Stem, extents)
{
  check_stems ({
    {"(vo:stem::pure-height (stem (list (note 0)) '(duration-log . 0)) 0 0)",
     "(0.0 . 0.0)"},
    {"(vo:stem::height (stem (list (note 0)) '(duration-log . 0)))",
     "(+inf.0 . -inf.0)"},
    {"(let ((s (stem (list (note -3)))))"
     " (near? (- (cdr (vo:stem::height s)) (car (vo:stem::height s)))"
     "        (/ (prop s 'length) 2)))",
     "#t"},
    {"(round3 (vo:stem::width (stem (list (note 0)))))", "(-0.06 . 0.06)"},
    {"(vo:stem::width (stem (list (note 0)) '(duration-log . 0)))",
     "(+inf.0 . -inf.0)"},
    // A thickness that is not a number counts as 1.
    {"(round3 (vo:stem::width (stem (list (note 0)) '(thickness . \"x\"))))",
     "(-0.05 . 0.05)"},
    // Two up stems of one beam, 3 apart: both estimates reach the higher.
    {"(let* ((props '((stem-begin-position . 0) (length . 7) (direction . 1)))"
     "        (a (apply stem (list (note 0)) props))"
     "        (b (apply stem (list (note 0)) '(Y-offset . 3) props)))"
     "  (beam (list a b))"
     "  (list (vo:stem::pure-height a 0 0) (pure-height b)))",
     "((0.0 . 6.5) (0.0 . 6.5))"},
  });
}

TEST (Stem, beamed_positions)
{
  check_stems ({
    // An end inside the chord warns once and writes both properties.
    {"(let ((s (stem (list (note -2) (note 2)) '(direction . 1))))"
     "  (set-stem-positions! s 1 0)"
     "  (round3 (list (prop s 'stem-begin-position) (prop s 'length)"
     "                (prop s 'french-beaming-stem-adjustment))))",
     "(-1.664 2.664 ())",
     "warning: weird stem size, check for narrow beams\n"},
    // A rest under a beam: the stemlet back from the beam end, or
    // nothing.
    {"(map (lambda (props)"
     "  (let* ((s (apply stem '() '(direction . 1) '(beaming . ((0) . (0)))"
     "                   props))"
     "         (b (beam (list s) '(beam-thickness . 0.48))))"
     "    (set-stem-positions! s 4 1.5)"
     "    (round3 (list (prop s 'stem-begin-position) (prop s 'length)"
     "                  (prop s 'french-beaming-stem-adjustment)))))"
     " '(((stemlet-length . 0.75)) ()))",
     "((2.5 1.98 1.5) (4.48 0.0 1.5))"},
    {"(let ((s (stem '() '(direction . 1) '(stemlet-length . 0.75))))"
     "  (set-stem-positions! s 4 0)"
     "  (round3 (list (prop s 'stem-begin-position) (prop s 'length))))",
     "(0.0 4.0)",
     "programming error: Can't have a stemlet without a beam.\n"
     "continuing, cross fingers\n"},
    // The stem info of one beam over heads at -2: ideal
    // -1 + 3.25 - 0.24, shortest -1 + 1.5 + 0.48 - 0.24.
    {"(let* ((s (stem (list (note -2)) '(direction . 1)"
     "                '(beaming . ((0) . (0)))))"
     "        (t (stem (list (note -2)) '(direction . 1)"
     "                '(beaming . ((0) . (0)))))"
     "        (b (beam (list s t) '(beam-thickness . 0.48) '(beaming . ()))))"
     "  (round3 (prop s 'stem-info)))",
     "(2.01 0.74)"},
    // Down, two beams: the middle-line rule lifts the ideal end.
    {"(let* ((s (stem (list (note 7)) '(direction . -1)"
     "                '(beaming . ((0 1) . (0 1)))))"
     "        (b (beam (list s) '(beam-thickness . 0.48) '(beaming . ()))))"
     "  (round3 (prop s 'stem-info)))",
     "(-0.0 1.2)"},
    {"(let* ((s (stem (list (note 0)) '(direction . 0)))"
     "        (b (beam (list s) '(beam-thickness . 0.48))))"
     "  (round3 (prop s 'stem-info)))",
     // Counted as up, with no beams of that direction.
     "(3.01 0.93)",
     "programming error: no stem dir set\ncontinuing, cross fingers\n"},
    {"(let* ((s (stem (list (note 0)) '(direction . 0)"
     "                '(stem-begin-position . 0) '(length . 4)))"
     "        (b (beam (list s) '(beam-thickness . 0.48))))"
     "  (round3 (vo:stencil-extent (vo:stem::print s) 1)))",
     // Counted as up: half a beam below its zero length.
     "(-0.24 . 0.0)",
     "programming error: no stem direction\ncontinuing, cross fingers\n"},
  });
}
