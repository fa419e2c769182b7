// The slur grob's callbacks and the relation of other grobs to slurs,
// over fixture columns.
#include "slurs-fixture.hh"

TEST (Slur, callbacks)
{
  check_slurs ({
    // Stems up give a slur below; one stem down among them, above.
    {"(vo:slur::calc-direction (aslur (list (ncol 80 0 -4 1) (ncol 81 3 -3 1))))",
     "-1"},
    {"(vo:slur::calc-direction (aslur (list (ncol 82 0 -4 1) (ncol 83 3 3 -1))))",
     "1"},
    {"(vo:slur::calc-direction (aslur '()))", "#f"},
    // Four samples give three segments: the skyline spans the first
    // three quarters of the curve.
    {"(let ((s (aslur (list (ncol 84 0 -4 1)) '(skyline-quantizing . 4)"
     " '(control-points . ((0 . 0) (1 . 1) (3 . 1) (4 . 0))))))"
     " (vo:skyline-pair? (vo:slur::vertical-skylines s)))",
     "#t"},
    {"(vo:slur::vertical-skylines 'not-a-grob)", "#<Skyline_pair>"},
    // The estimate of an upward slur over column tops 2, 4 and 3.
    {"(let ((s (aslur (list (ncol 85 0 -4 -1 '(Y-extent . (0 . 2)))"
     " (ncol 86 3 -4 -1 '(Y-extent . (0 . 4))) (ncol 87 6 -4 -1"
     " '(Y-extent . (0 . 3)))) '(direction . 1))))"
     " (vo:slur::pure-height s 0 100))",
     "(2.5 . 4.5)"},
    // Across staves: no estimate, and cross-staff.
    {"(let* ((other (staff '())) (c (ncol 110 6 -2 1))"
     "       (s (aslur (list (ncol 111 0 -4 1) c) '(direction . -1))))"
     " (vo:grob-set-parent! c 1 other)"
     " (list (vo:slur::pure-height s 0 100) (vo:slur::calc-cross-staff s)))",
     "((+inf.0 . -inf.0) #t)"},
    {"(vo:slur::calc-cross-staff (aslur (list (ncol 112 0 -4 1)"
     " (ncol 113 6 -2 1))))",
     "#f"},
    // A stencil from the chosen curve, with dashes.
    {"(let ((s (aslur (list (ncol 88 0 -4 1) (ncol 89 6 -2 1))"
     " '(dash-definition . ((0 1 0.4 0.75))))))"
     " (vo:stencil? (vo:slur::print s)))",
     "#t"},
    {"(vo:slur::print (aslur '()))", "()"},
    // The card is printed small unless the slur has a font size.
    {"(let ((h (lambda more"
     "           (let ((s (apply aslur (list (ncol 114 0 -4 1) (ncol 115 6 -2 1))"
     "                          '(annotation . \"TOTAL=1.00 idx=0\") more)))"
     "             (let ((e (vo:stencil-extent (vo:slur::print s) 1)))"
     "               (- (cdr e) (car e)))))))"
     " (< (h) (h '(font-size . 0))))",
     "#t"},
  });
}

TEST (Slur, extra_objects)
{
  check_slurs ({
    // A grob without avoid-slur is not related, with a warning.
    {"(let ((s (aslur (list (ncol 90 0 -4 1)))) (x (item 'TestObject '())))"
     " (acknowledge-extra x (list s) '()) (vo:grob-object x 'slur))",
     "()", "warning: Ignoring grob for slur: Item.  avoid-slur not set?\n"},
    // Inside objects join every open and ending slur; the first open one
    // is theirs.
    {"(let ((a (aslur '())) (b (aslur '())) (c (aslur '()))"
     "      (x (item 'TestObject '((avoid-slur . inside)))))"
     " (acknowledge-extra x (list a b) (list c))"
     " (list (eq? (vo:grob-object x 'slur) a)"
     "       (map (lambda (s) (vo:grob-array-length (vo:grob-object s 'encompass-objects)))"
     "            (list a b c))))",
     "(#t (1 1 1))"},
    // Outside objects get the offset callback; outside the slur's width
    // they keep their offset.
    {"(let* ((s (aslur (list (ncol 91 0 -4 1))"
     " '(control-points . ((0 . 0) (1 . 1) (3 . 1) (4 . 0)))))"
     "        (x (on five (in root (item 'TestObject"
     " '((avoid-slur . outside) (direction . 1)))))))"
     " (vo:grob-set-property! x 'X-extent '(10 . 11))"
     " (vo:grob-set-property! x 'Y-extent '(0 . 1))"
     " (acknowledge-extra x (list s) '())"
     " (vo:slur::outside-slur-callback x 0.5))",
     "0.5"},
    // Inside the width and below the curve's top: its offset moves it
    // above the curve.
    {"(let* ((s (aslur (list (ncol 92 0 -4 1))"
     " '(control-points . ((0 . 0) (1 . 1) (3 . 1) (4 . 0)))))"
     "        (x (on five (in root (item 'TestObject"
     " '((avoid-slur . outside) (direction . 1)))))))"
     " (vo:grob-set-property! x 'X-extent '(1.5 . 2.5))"
     " (vo:grob-set-property! x 'Y-extent '(0 . 1))"
     " (acknowledge-extra x (list s) '())"
     " (> (vo:grob-relative-coordinate x five 1) 0.7))",
     "#t"},
    // Before line breaking: a quarter of the slur's estimated height in
    // the grob's direction; the cross-staff flag follows the slur's.
    {"(let* ((s (aslur (list (ncol 93 0 -4 -1 '(Y-extent . (0 . 2)))"
     " (ncol 94 3 -4 -1 '(Y-extent . (0 . 4))) (ncol 95 6 -4 -1"
     " '(Y-extent . (0 . 3)))) '(direction . 1)))"
     "        (x (on five (in root (item 'TestObject"
     " '((avoid-slur . outside) (direction . 1)))))))"
     " (acknowledge-extra x (list s) '())"
     " (list (vo:slur::pure-outside-slur-callback x 0 100 0.5)"
     "       (vo:slur::outside-slur-cross-staff x #f)"
     "       (vo:slur::outside-slur-cross-staff x #t)))",
     "(1.0 #f #t)"},
    // Without a slur of its own an object keeps its offset.
    {"(let ((x (item 'TestObject '((avoid-slur . outside) (direction . 1)))))"
     " (list (vo:slur::outside-slur-callback x 0.25)"
     "       (vo:slur::pure-outside-slur-callback x 0 1 0.25)))",
     "(0.25 0.25)"},
  });
}
