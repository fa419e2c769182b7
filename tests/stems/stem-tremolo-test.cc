// Stem tremolos over literal grobs on the stems fixture's staff: the
// slashes' shape, slope, direction, drawing and place on the stem, and
// the room a stem leaves for them.
#include "stems-fixture.hh"

namespace
{
void
define_tremolos ()
{
  start_stems ();
  eval_text (R"((begin
    ;; A stem of DIR and LOG on a head at POS, 7 half spaces long.
    (define (plain-stem dir log . pos)
      (stem (list (note (if (pair? pos) (car pos) 0))) (cons 'direction dir)
            (cons 'duration-log log) '(stem-begin-position . 0)
            '(length . 7)))
    (define (tremolo s . props)
      (let ((t (on five (item 'StemTremolo props))))
        (if s
            (begin
              (vo:grob-set-object! t 'stem s)
              (vo:grob-set-parent! t 0 s)
              (vo:grob-set-object! s 'tremolo-flag t)))
        t))
    (define (looks t)
      (list (prop t 'shape) (prop t 'beam-width) (prop t 'slope)))
    (define (y-extent t) (vo:stencil-extent (prop t 'stencil) 1))
    (define (top-of s) (cdr (vo:grob-extent s s 1)))))");
}
} // namespace

TEST (Stem_tremolo, shape_width_and_slope)
{
  define_tremolos ();
  check_stems ({
    // An unbeamed up eighth: a rotated box; down: a piece of beam.
    {"(looks (tremolo (plain-stem 1 3) '(flag-count . 3)))",
     "(rectangle 1.0 0.25)"},
    {"(looks (tremolo (plain-stem -1 3) '(flag-count . 3)))",
     "(beam-like 1.5 0.4)"},
    {"(map (lambda (d) (looks (tremolo (plain-stem d 2) '(flag-count . 1))))"
     " '(1 -1))",
     "((beam-like 1.5 0.25) (beam-like 1.5 0.25))"},
    // On a beamed stem the slashes follow the beam, unless constant.
    {"(define (beamed-pair . props)"
     "  (let* ((c (column 0)) (s1 (in c (plain-stem 1 3)))"
     "         (s2 (in c (plain-stem 1 3)))"
     "         (b (beam (list s1 s2) '(quantized-positions . (0 . 1)))))"
     "    (vo:grob-set-property! s2 'X-offset 4)"
     "    (vo:grob-set-property! s1 'X-offset 0)"
     "    (looks (apply tremolo s1 '(flag-count . 1) props))))",
     "#<unspecified>"},
    {"(beamed-pair)", "(rectangle 1.0 0.25)"},
    {"(beamed-pair '(style . constant))", "(beam-like 1.0 0.25)"},
    // First and last normal stems at one X: no slope.
    {"(let* ((s1 (plain-stem 1 3)) (s2 (plain-stem 1 3))"
     "       (b (beam (list s1 s2) '(quantized-positions . (0 . 1)))))"
     "  (prop (tremolo s1 '(flag-count . 1)) 'slope))",
     "0.0"},
  });
}

TEST (Stem_tremolo, slashes)
{
  define_tremolos ();
  check_stems ({
    // Three slashes 0.81 apart go down from the first on an up stem...
    {"(let ((one (y-extent (tremolo (plain-stem 1 2) '(flag-count . 1))))"
     "      (three (y-extent (tremolo (plain-stem 1 2) '(flag-count . 3)))))"
     "  (round3 (list (- (car one) (car three)) (- (cdr three) (cdr one)))))",
     "(1.62 0.0)"},
    // ... and up on a whole note.
    {"(let ((one (y-extent (tremolo (plain-stem 1 0) '(flag-count . 1))))"
     "      (three (y-extent (tremolo (plain-stem 1 0) '(flag-count . 3)))))"
     "  (round3 (list (- (car one) (car three)) (- (cdr three) (cdr one)))))",
     "(0.0 1.62)"},
    {"(round3 (y-extent (tremolo (plain-stem 1 2) '(flag-count . 1)"
     " '(length-fraction . 0.5) '(beam-thickness . 0.5) '(slope . 0))))",
     "(-0.25 . 0.25)"},
    // A negative count draws nothing, silently; 0 and a non-integer kill
    // the tremolo.
    {"(vo:stencil-empty? (prop (tremolo (plain-stem 1 2) '(flag-count . -2))"
     " 'stencil))",
     "#t"},
    {"(map (lambda (n) (let ((t (tremolo (plain-stem 1 2) (cons 'flag-count n))))"
     "   (list (vo:stencil-empty? (prop t 'stencil)) (prop t 'flag-count))))"
     " '(0 1.5))",
     "((#t ()) (#t ()))",
     "programming error: no tremolo flags\ncontinuing, cross fingers\n"
     "programming error: no tremolo flags\ncontinuing, cross fingers\n"},
    // At most 100 slashes.
    {"(let ((one (y-extent (tremolo (plain-stem 1 2) '(flag-count . 1))))"
     "      (many (y-extent (tremolo (plain-stem 1 2) '(flag-count . 150)))))"
     "  (round3 (/ (- (car one) (car many)) 0.81)))",
     "99.0",
     "programming error: too many tremolo slashes\ncontinuing, cross fingers\n"},
    {"(vo:stencil-empty? (vo:stem-tremolo::print (tremolo #f '(flag-count . 1))))",
     "#t",
     "programming error: no stem for stem-tremolo\ncontinuing, cross fingers\n"},
    // A dead beam no longer sets the distance.
    {"(let* ((s1 (plain-stem 1 3)) (s2 (plain-stem 1 3))"
     "       (b (beam (list s1 s2) '(quantized-positions . (0 . 0))))"
     "       (t (tremolo s1 '(flag-count . 2) '(slope . 0) '(shape . beam-like))))"
     "  (vo:grob-suicide! b)"
     "  (round3 (- (cdr (y-extent t)) (car (y-extent t)) 0.48)))",
     "0.81"},
    {"(vo:stem-tremolo::print 'x)",
     "error wrong-type-arg vo:stem-tremolo::print: Wrong type argument in"
     " position 1 (expecting Grob): x"},
  });
}

TEST (Stem_tremolo, direction_and_offset)
{
  define_tremolos ();
  check_stems ({
    // The up eighth's slashes sit 2.5 slash distances below the stem's
    // end: one, one more for the flag, a half for the up stem.
    {"(let* ((s (plain-stem 1 3)) (t (tremolo s '(flag-count . 3))))"
     "  (round3 (- (top-of s) (prop t 'Y-offset))))",
     "2.025"},
    // A whole note: 1.5 beyond its highest head at position 4.
    {"(prop (tremolo (plain-stem 1 0 4) '(flag-count . 1)) 'Y-offset)", "3.5"},
    {"(let ((t (tremolo (stem '() '(direction . 1) '(duration-log . 0))"
     " '(flag-count . 1))))"
     "  (prop t 'Y-offset))",
     "0.0", "warning: stem tremolo has no note heads\n"},
    {"(list (prop (tremolo #f) 'direction) (prop (tremolo #f) 'Y-offset))",
     "(0 0.0)"},
  });
}

TEST (Stem_tremolo, whole_notes_in_a_collision)
{
  define_tremolos ();
  check_stems ({
    // NOTES above and below hold the other voice's heads.
    {"(define (in-collision own others)"
     "  (let* ((coll (item 'NoteCollision '()))"
     "         (col (item 'NoteColumn '())) (ocol (item 'NoteColumn '()))"
     "         (s (stem (map note own) '(direction . 1) '(duration-log . 0)))"
     "         (o (stem (map note others) '(direction . -1))))"
     "    (vo:grob-set-parent! s 0 col) (vo:grob-set-object! col 'stem s)"
     "    (vo:grob-set-parent! o 0 ocol) (vo:grob-set-object! ocol 'stem o)"
     "    (vo:grob-set-parent! col 0 coll) (vo:grob-set-parent! ocol 0 coll)"
     "    (link coll 'elements (list col ocol))"
     "    (prop (tremolo s '(flag-count . 1)) 'direction)))",
     "#<unspecified>"},
    {"(list (in-collision '(0) '(4)) (in-collision '(0) '(-4))"
     " (in-collision '(0) '()))",
     "(-1 1 1)"},
    {"(in-collision '(0) '(4 -4))", "1",
     "warning: Whole-note tremolo may collide with simultaneous notes.\n"},
    // A stem without heads keeps its direction.
    {"(in-collision '() '(4))", "1"},
  });
}

TEST (Stem_tremolo, stem_lengths)
{
  define_tremolos ();
  check_stems ({
    // An up sixteenth whose slash group is 1.5 high: 2 × 1.5 + 1, the
    // flags' 2.5 × 2 × 0.81 and 0.81 more for the up stem give 8.86; the
    // stem is one half space longer.
    {"(let* ((s (stem (list (note 0)) '(direction . 1) '(duration-log . 4)))"
     "       (t (tremolo s '(flag-count . 1) '(shape . beam-like)"
     "                   '(beam-width . 1.5) '(beam-thickness . 0.975))))"
     "  (list (round3 (vo:stem::calc-stem-end-position s))"
     "        (round3 (vo:stem::calc-stem-end-position"
     "                 (stem (list (note 0)) '(direction . 1) '(duration-log . 4))))))",
     "(9.86 7.75)"},
    {"(let* ((s (stem (list (note 0)) '(direction . 1) '(duration-log . 2)"
     "                '(length-fraction . 0.5)))"
     "       (t (tremolo s '(flag-count . 1))))"
     "  (round3 (vo:stem::calc-stem-end-position s)))",
     // 6.667 halved, then the quarter's minimum: 2 × 1.005 + 1, plus 1.
     "4.01"},
    // A beamed stem leaves the slashes and one beam distance more room:
    // the group is 0.5 + 0.35 high, the beam distance 0.81, the beam
    // 0.48 thick, a head at 0 and one beam: 1.75 + 0.48 + 1.66 - 0.24
    // ideal, 1.66 + 0.48 - 0.24 shortest.
    {"(map (lambda (with)"
     "  (let* ((s1 (plain-stem 1 3)) (s2 (plain-stem 1 3))"
     "         (b (beam (list s1 s2))))"
     "    (set-beaming! s1 1 1) (set-beaming! s2 1 -1)"
     "    (if with (tremolo s1 '(flag-count . 1) '(shape . beam-like)"
     "                      '(beam-width . 1) '(beam-thickness . 0.5)))"
     "    (list (round3 (beam-translation b)) (round3 (beam-thickness b))"
     "          (round3 (vo:stem::calc-stem-info s1)))))"
     " '(#f #t))",
     "((0.81 0.48 (3.01 1.74)) (0.81 0.48 (3.65 1.9)))"},
  });
}
