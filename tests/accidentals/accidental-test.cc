// The accidental sign: glyph by alteration, restored natural, parentheses,
// height, outline and the removal of tied signs.
#include "accidentals-fixture.hh"

// The glyph lists follow the stencil expression depth first, so the order is part of what is
// checked: the parentheses come before the natural, and the natural before the sharp it precedes
// on the page.
TEST (Accidental_interface, glyphs)
{
  // A row holds an expression, its printed value and, where there is a third string, the warning
  // it causes. The alteration lookup tells exact from inexact numbers: 1/2 finds the sharp, while
  // 0.5 gets the cross. The gap of the natural is found by subtraction: if the natural is w wide,
  // the left end moves out by w + 0.1, and taking w away leaves 0.1. The width row compares what
  // parentheses add around natural and sharp with what they add around the sharp alone; 0.0 means
  // no extra gap.
  check_accidentals ({
    {"(glyphs (prop (item 'Accidental '((alteration . 1/2))) 'stencil))",
     "(\"accidentals.sharp\")"},
    {"(glyphs (prop (item 'Accidental '((alteration . -1))) 'stencil))",
     "(\"accidentals.flatflat\")"},
    // A key missing from the alist: the cross, and the key as written.
    {"(glyphs (prop (item 'Accidental '((alteration . 3/4))) 'stencil))",
     "(\"noteheads.s1cross\")",
     "warning: Could not find glyph-name for alteration 3/4\n"},
    {"(glyphs (prop (item 'Accidental '((alteration . 0.5))) 'stencil))",
     "(\"noteheads.s1cross\")",
     "warning: Could not find glyph-name for alteration 0.5\n"},
    // The natural 0.1 left of the sharp; the parentheses enclose both
    // without a gap.
    {"(let* ((s (x-ext (item 'Accidental '((alteration . 1/2)))))"
     "       (n (x-ext (item 'Accidental '((alteration . 0)))))"
     "       (r (x-ext (item 'Accidental '((alteration . 1/2) (restore-first . #t))))))"
     "  (list (round3 (- (car s) (car r) (- (cdr n) (car n)))) (= (cdr s) (cdr r))))",
     "(0.1 #t)"},
    {"(glyphs (prop (item 'Accidental '((alteration . 1/2) (restore-first . #t)"
     "                                  (parenthesized . #t))) 'stencil))",
     "(\"accidentals.rightparen\" \"accidentals.leftparen\" \"accidentals.natural\""
     " \"accidentals.sharp\")"},
    {"(let* ((w (lambda (e) (- (cdr e) (car e))))"
     "       (r (x-ext (item 'Accidental '((alteration . 1/2) (restore-first . #t)))))"
     "       (b (x-ext (item 'Accidental '((alteration . 1/2) (restore-first . #t)"
     "                                     (parenthesized . #t)))))"
     "       (p (x-ext (item 'Accidental '((alteration . 1/2) (parenthesized . #t)))))"
     "       (s (x-ext (item 'Accidental '((alteration . 1/2))))))"
     "  (round3 (- (w b) (w r) (- (w p) (w s)))))",
     "0.0"},
    {"(glyphs (prop (item 'AccidentalCautionary '((alteration . -1/2))) 'stencil))",
     "(\"accidentals.rightparen\" \"accidentals.leftparen\" \"accidentals.flat\")"},
    // A font without the natural.
    {"(let ((a (item 'Accidental `((alteration . 1/2) (restore-first . #t)"
     "                             (font . ,(fixture-font))))))"
     "  (vo:stencil-empty? (prop a 'stencil)))",
     "#t", "warning: natural alteration glyph not found\n"},
  });
}

// broken-tie returns the tie itself for 0 pieces and otherwise the last copy, so the counts 0, 1
// and 2 give an unbroken tie, a lone piece and a piece of a tie over two lines. Only the last
// keeps its sign when the hide property is unset. The let there reads the height before the
// callback runs, so it shows the value from before any removal. With the property set, the height
// is already empty for an unbroken tie.
TEST (Accidental_interface, tied_signs)
{
  // Each case: the height, then whether the sign lives after the
  // after-line-breaking callback.
  check_accidentals ({
    {"(let* ((t (broken-tie (item 'NoteHead '()) (item 'NoteHead '()) 0))"
     "       (a (item 'Accidental '((alteration . 1/2)"
     "                              (hide-tied-accidental-after-break . #t)))))"
     "  (vo:grob-set-object! a 'tie t)"
     "  (list (prop a 'Y-extent) (begin (prop a 'after-line-breaking) (vo:grob-property a 'stencil))))",
     "((+inf.0 . -inf.0) ())"},
    // Unset: removed unless the tie is a piece of a tie over two lines.
    {"(map (lambda (pieces)"
     "       (let ((t (broken-tie (item 'NoteHead '()) (item 'NoteHead '()) pieces))"
     "             (a (item 'Accidental '((alteration . 1/2)))))"
     "         (vo:grob-set-object! a 'tie t)"
     "         (let ((h (round3 (prop a 'Y-extent))))"
     "           (prop a 'after-line-breaking)"
     "           (list pieces h (vo:stencil? (prop a 'stencil))))))"
     "     '(0 1 2))",
     "((0 (-1.392 . 1.4) #f) (1 (-1.392 . 1.4) #f) (2 (-1.392 . 1.4) #t))"},
    // Forced: kept with its height, whatever the break.
    {"(let ((t (broken-tie (item 'NoteHead '()) (item 'NoteHead '()) 0))"
     "      (a (item 'Accidental '((alteration . 1/2) (forced . #t)"
     "                             (hide-tied-accidental-after-break . #t)))))"
     "  (vo:grob-set-object! a 'tie t)"
     "  (prop a 'after-line-breaking)"
     "  (list (round3 (prop a 'Y-extent)) (vo:stencil? (prop a 'stencil))))",
     "((-1.392 . 1.4) #t)"},
  });
}

// Heights are read from the skyline of direction 1, the right side: a position along y gives how
// far right the outline reaches there.
TEST (Accidental_interface, outlines)
{
  // For a flat whose right end is at 0.8, each of the five samples must reach 0.375 * 0.8 = 0.3;
  // 1e-9 absorbs rounding. The samples stay off the exact ends of the extent. The sharp must
  // instead equal the plain stencil outline at five heights. The row with the removed grob calls
  // the callback directly rather than through the property. With stencil #f both directions must
  // be empty.
  check_accidentals ({
    // The flat's right side reaches 0.375 of its right end all up its
    // height; a sharp's outline is its drawing's.
    {"(let* ((a (item 'Accidental '((alteration . -1/2))))"
     "       (e (vo:grob-extent a a 0)) (y (vo:grob-extent a a 1))"
     "       (up (vo:skyline-pair::skyline (prop a 'horizontal-skylines) 1)))"
     "  (map (lambda (f)"
     "         (>= (vo:skyline::get-height up (+ (car y) (* f (- (cdr y) (car y)))))"
     "             (- (* 0.375 (cdr e)) 1e-9)))"
     "       '(0.01 0.25 0.5 0.75 0.99)))",
     "(#t #t #t #t #t)"},
    {"(let* ((a (item 'Accidental '((alteration . 1/2))))"
     "       (mine (prop a 'horizontal-skylines))"
     "       (plain (vo:grob::horizontal-skylines-from-stencil a)))"
     "  (map (lambda (y) (= (vo:skyline::get-height (vo:skyline-pair::skyline mine 1) y)"
     "                      (vo:skyline::get-height (vo:skyline-pair::skyline plain 1) y)))"
     "       '(-0.6 -0.3 0 0.3 0.6)))",
     "(#t #t #t #t #t)"},
    // Rotated a quarter turn: the box comes from the unrotated extents.
    {"(let* ((a (item 'Accidental '((alteration . -1/2) (rotation . (90 0 0)))))"
     "       (s (prop a 'stencil))"
     "       (e (vo:stencil-extent s 0)) (y (vo:stencil-extent s 1))"
     "       (up (vo:skyline-pair::skyline (prop a 'horizontal-skylines) 1)))"
     "  (>= (vo:skyline::get-height up (/ (+ (car y) (cdr y)) 2))"
     "      (- (* 0.375 (cdr e)) 1e-9)))",
     "#t"},
    {"(let ((a (item 'Accidental '((alteration . 1/2)))))"
     "  (vo:grob-suicide! a)"
     "  (vo:skyline-empty? (vo:skyline-pair::skyline"
     "                      (vo:accidental-interface::horizontal-skylines a) 1)))",
     "#t"},
    {"(let ((a (item 'Accidental '((alteration . 1/2) (stencil . #f)))))"
     "  (map (lambda (d) (vo:skyline-empty? (vo:skyline-pair::skyline"
     "                                       (prop a 'horizontal-skylines) d)))"
     "       '(-1 1)))",
     "(#t #t)"},
  });
}

// Checks how the callbacks refuse a wrong argument and that they can be reached from the module
// made by make-safe-vorantel-module.
TEST (Accidental_interface, arguments)
{
  // The handler's arguments after the key are the procedure name, the message and a list that
  // begins with the argument position, so caaddr picks out the 1 expected here. In the last row,
  // eval in that module would throw on a name it does not provide.
  check_accidentals ({
    {"(catch #t (lambda () (vo:accidental-interface::print 1))"
     "  (lambda (k . a) (list k (car a) (caaddr a))))",
     "(wrong-type-arg \"vo:accidental-interface::print\" 1)"},
    {"(catch #t (lambda () (vo:accidental-placement::calc-positioning-done 'x))"
     "  (lambda (k . a) (list k (car a) (caaddr a))))",
     "(wrong-type-arg \"vo:accidental-placement::calc-positioning-done\" 1)"},
    {"(let ((m (make-safe-vorantel-module)))"
     "  (map (lambda (s) (procedure? (eval s m)))"
     "       '(vo:accidental-interface::print vo:accidental-interface::height"
     "         vo:accidental-interface::horizontal-skylines"
     "         vo:accidental-interface::remove-tied"
     "         vo:accidental-placement::calc-positioning-done)))",
     "(#t #t #t #t #t)"},
  });
}
