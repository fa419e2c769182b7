#include "stems-fixture.hh"

namespace
{
void
define_placement ()
{
  start_stems ();
  eval_text (R"((begin
    ;; How far each head of a chord moved across the stem: 0, or by the
    ;; head width less half (half), 1.1 (unison) or 2 (whole) stem
    ;; thicknesses, else the amount.
    (define (moves dir positions . props)
      (let* ((head-props (or (assq-ref props 'head) '()))
             (hs (map (lambda (p) (apply note p head-props)) positions))
             (s (apply stem hs (cons 'direction dir)
                       (filter (lambda (p) (not (eq? (car p) 'head))) props)))
             (t (* 1.2 0.1)))
        (prop s 'positioning-done)
        (map (lambda (h)
               (let* ((x (x-offset h))
                      (e (vo:grob-extent h h 0))
                      (w (- (cdr e) (car e))))
                 (cond ((near? x 0) 0)
                       ((near? x (* dir (- w (* 0.5 t)))) 'half)
                       ((near? x (* dir (- w (* 1.1 t)))) 'unison)
                       ((near? x (* dir (- w (* 2 t)))) 'whole)
                       (else (round3 x)))))
             hs)))))");
}
} // namespace

TEST (Stem, chord_head_placement)
{
  define_placement ();
  check_heads ({
    {"(moves 1 '(-6 -5))", "(0 half)"},
    {"(moves 1 '(-6 -5 -4))", "(0 half 0)"},
    {"(moves 1 '(0 1 3 4))", "(0 half 0 half)"},
    // Heads are taken from the stem's start: down, 4 first.
    {"(moves -1 '(3 4))", "(half 0)"},
    {"(moves 1 '(2 2))", "(0 unison)"},
    {"(moves 1 '(0 2 2))", "(0 0 half)"},
    {"(moves 1 '(-1 0) '(duration-log . 0) '(head (duration-log . 0)))",
     "(0 whole)"},
    {"(moves 1 '(0 2) '(note-collision-threshold . 2))", "(0 half)"},
    {"(moves 1 '(0 2))", "(0 0)"},
    // A centre stem is no direction given: it points as by default.
    {"(moves 0 '(-6 -5))", "(0 1.12)"},
    {"(prop (stem '()) 'positioning-done)", "#t"},
  });
}

TEST (Stem, harmonic_centring)
{
  define_placement ();
  check_heads ({
    // A diamond whole note and a plain one on an invisible stem: centred
    // on the support head rather than edge to edge.
    {"(let* ((a (note -6 '(duration-log . 0)))"
     "       (b (note 0 '(duration-log . 0) '(style . harmonic)"
     "                '(glyph-name . \"0harmonic\")))"
     "       (s (stem (list a b) '(direction . 1) '(duration-log . 0))))"
     "  (prop s 'positioning-done)"
     "  (let ((ea (vo:grob-extent a a 0)) (eb (vo:grob-extent b b 0)))"
     "    (near? (x-offset b) (- (/ (+ (car ea) (cdr ea)) 2)"
     "                           (/ (+ (car eb) (cdr eb)) 2)))))",
     "#t"},
    {"(let* ((a (note -6 '(duration-log . 0)))"
     "       (b (note 0 '(duration-log . 0) '(style . harmonic)"
     "                '(glyph-name . \"0harmonic\")))"
     "       (s (stem (list a b) '(direction . 1) '(duration-log . 1))))"
     "  (prop s 'positioning-done)"
     "  (near? (x-offset b) (- (cdr (vo:grob-extent a a 0))"
     "                         (cdr (vo:grob-extent b b 0)))))",
     "#t"},
  });
}

TEST (Stem, offset_and_stencil)
{
  define_placement ();
  check_heads ({
    // An up stem's right edge on the head's right edge; a down stem's
    // left edge on its left edge.
    {"(let* ((h (note 0)) (e (vo:grob-extent h h 0)))"
     " (list (near? (vo:stem::offset-callback (stem (list h) '(direction . 1)))"
     "              (- (cdr e) 0.06))"
     "       (near? (vo:stem::offset-callback (stem (list (note 0))"
     "                                              '(direction . -1)))"
     "              (+ (car e) 0.06))))",
     "(#t #t)"},
    // A stem whose direction callback gives none, asked before its heads
    // are placed, takes its default direction (down, for a middle head).
    {"(let* ((h (note 0)) (e (vo:grob-extent h h 0))"
     "       (s (stem (list h) (cons 'direction (lambda (g) 0)))))"
     " (list (near? (vo:stem::offset-callback s) (+ (car e) 0.06))"
     "       (prop s 'direction)))",
     "(#t -1)"},
    // A mensural head centres the stem on its attachment point.
    {"(let* ((h (note 0 '(style . mensural) '(glyph-name . \"2\"))) (e (vo:grob-extent h h 0)))"
     " (near? (vo:stem::offset-callback (stem (list h) '(direction . 1)))"
     "        (cdr e)))",
     "#t"},
    // An invisible stem sits in the middle of its head.
    {"(let* ((h (note 0 '(duration-log . 0))) (e (vo:grob-extent h h 0)))"
     " (near? (vo:stem::offset-callback (stem (list h) '(direction . 1)"
     "                                        '(duration-log . 0)))"
     "        (/ (+ (car e) (cdr e)) 2)))",
     "#t"},
    // A stem under a beam over rests stands on the last rest.
    {"(let* ((r1 (on five (item 'Rest '((duration-log . 3)))))"
     "       (r2 (on five (item 'Rest '((duration-log . 1)))))"
     "       (s (stem (list r1 r2))) (e (vo:grob-extent r2 r2 0)))"
     " (near? (vo:stem::offset-callback s) (/ (+ (car e) (cdr e)) 2)))",
     "#t"},
    {"(vo:stem::offset-callback (stem '()))", "0.0",
     "programming error: Weird stem.\ncontinuing, cross fingers\n"},
    // The stencil: the begin position to the length, in half spaces.
    {"(let ((st (vo:stem::print (stem (list (note 0)) '(direction . 1)"
     "             '(stem-begin-position . 1) '(length . 6)))))"
     " (round3 (list (vo:stencil-extent st 0) (vo:stencil-extent st 1))))",
     "((-0.06 . 0.06) (0.5 . 3.5))"},
    {"(let ((st (vo:stem::print (stem (list (note 0)) '(direction . -1)"
     "             '(stem-begin-position . 1) '(length . 6)"
     "             '(french-beaming-stem-adjustment . 1.5)))))"
     " (round3 (vo:stencil-extent st 1)))",
     "(-1.75 . 0.5)"},
    // A beamed stem's line stops at the beam's position.
    {"(let* ((s (stem (list (note 0)) '(direction . 1)"
     "           '(stem-begin-position . 0) '(length . 6)))"
     "        (b (beam (list s) '(beam-thickness . 0.48))))"
     " (round3 (vo:stencil-extent (vo:stem::print s) 1)))",
     "(0.0 . 2.76)"},
    {"(map (lambda (log) (vo:stem::print (stem (list (note 0))"
     "                     (cons 'duration-log log))))"
     " '(0 -1))",
     "(() ())"},
    {"(vo:stem::print (stem '()))", "()"},
  });
}
