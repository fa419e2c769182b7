// Beam segments from the stems' beaming, their span and their drawing.
#include "beams-fixture.hh"

namespace
{
// X of a stem and the stem width (thickness 1.2 of lines 0.1).
char const *const helpers
  = "(define (sx s) (vo:grob-relative-coordinate s (vo:grob-parent s 0) 0))"
    "(define w 0.12)"
    "(define (segs b) (vo:beam::calc-beam-segments b))"
    "(define (levels b) (map (lambda (s) (cdr (assq 'vertical-count s))) (segs b)))"
    "(define (spans b) (map (lambda (s) (cdr (assq 'horizontal s))) (segs b)))"
    "(define (up x pos beaming . props)"
    "  (apply cstem x pos '(direction . 1) (cons 'beaming beaming) props))";
} // namespace

TEST (Beam, segments)
{
  check_beams ({
    {std::string ("(begin ") + helpers + " #t)", "#t"},
    // Two eighths: one segment from the first stem's left edge to the
    // second's right edge.
    {"(let* ((a (up 0 0 '(#f 0))) (b (up 3 0 '((0) . #f))) (bm (abeam (list a b))))"
     "  (list (levels bm)"
     "        (map (lambda (i) (and (near? (car i) (- (sx a) (/ w 2)))"
     "                              (near? (cdr i) (+ 3 (sx b) (/ w 2)))))"
     "             (spans bm))))",
     "((0) (#t))"},
    // A dotted eighth and a sixteenth one space apart: the sixteenth's
    // beamlet takes 0.75 of the distance, plus half the stem.
    {"(let* ((a (up 0 0 '(#f 0))) (b (up 1 0 '((1 0) . #f))) (bm (abeam (list a b))))"
     "  (list (levels bm)"
     "        (round3 (let ((i (car (spans bm)))) (- (cdr i) (car i))))))",
     "((-1 0) 0.81)"},
    // Three spaces apart the beamlet keeps its default length 1.1.
    {"(let* ((a (up 0 0 '(#f 0))) (b (up 3 0 '((1 0) . #f))) (bm (abeam (list a b))))"
     "  (round3 (let ((i (car (spans bm)))) (- (cdr i) (car i)))))",
     "1.16"},
    // A beamlet on the first stem pointing left has no neighbour there.
    {"(let* ((a (up 0 0 '((0) 0))) (b (up 1 0 '((0) . #f))) (bm (abeam (list a b))))"
     "  (near? (caar (spans bm)) (- (sx a) 1.1)))",
     "#t"},
    // max-beam-connect 1 in the middle: the sixteenth level breaks into
    // four beamlets around it, the eighth level runs through.
    {"(let* ((ss (list (up 0 0 '(#f 1 0)) (up 2 0 '((1 0) 1 0) '(max-beam-connect . 1))"
     "                 (up 4 0 '((1 0) . #f))))"
     "       (bm (abeam ss)))"
     "  (levels bm))",
     "(-1 -1 -1 -1 0)"},
    // Stems without beams: nothing to draw; the span is the beam's own X.
    {"(let ((bm (abeam (list (up 0 0 '(#f . #f)) (up 1 0 '(#f . #f))))))"
     "  (list (segs bm) (round3 (vo:beam::calc-x-positions bm)) (vo:beam::print bm)"
     "        (round3 (sx (car (vo:grob-array->list (vo:grob-object bm 'stems)))))))",
     "(() (1.12 . 1.12) () 1.12)"},
  });
}

TEST (Beam, gapped_segments)
{
  // A tremolo beam of two whole notes, the level next to the heads gapped
  // by 0.5 and kept 0.25 clear of the heads; the other level runs from
  // edge to edge.
  check_beams ({
    {std::string ("(begin ") + helpers
       + "(let* ((a (up 0 0 '(#f 0 1) '(duration-log . 0)))"
         "       (b (up 4 0 '((0 1) . #f) '(duration-log . 0)))"
         "       (bm (abeam (list a b) '(gap-count . 1) '(gap . 0.5)))"
         "       (head (lambda (s) (car (vo:grob-array->list (vo:grob-object s 'note-heads)))))"
         "       (hx (lambda (s) (vo:grob-extent (head s) (vo:grob-parent s 0) 0)))"
         "       (sp (spans bm)))"
         "  (list (levels bm)"
         "        (near? (car (car sp)) (max (+ (sx a) (- (/ w 2)) 0.5) (+ (cdr (hx a)) 0.25)))"
         "        (near? (cdr (car sp)) (+ 4 (min (- (+ (sx b) (/ w 2)) 0.5) (- (car (hx b)) 0.25))))"
         "        (near? (car (cadr sp)) (- (sx a) (/ w 2)))"
         "        (near? (cdr (cadr sp)) (+ 4 (sx b) (/ w 2))))))",
     "((-1 0) #t #t #t #t)"},
  });
}

TEST (Beam, drawing)
{
  check_beams ({
    {std::string ("(begin ") + helpers
       + "(define (drawn . props)"
         "  (let* ((a (up 0 0 '(#f 0))) (b (up 3 0 '((1 0) . #f))))"
         "    (apply abeam (list a b) props)))"
         "(define (height b) (round3 (vo:stencil-extent (vo:beam::print b) 1)))"
         "#t)",
     "#t"},
    // Flat at 1, and sloped from 0 to 1: the band's half thickness 0.24
    // around the lines of both levels (translation 0.81); the sixteenth's
    // beamlet sits 1.1 left of the last stem.
    {"(list (height (drawn '(quantized-positions . (1 . 1))))"
     "      (height (drawn '(quantized-positions . (0 . 1)))))",
     "((-0.05 . 1.24) (-0.422 . 1.24))"},
    // Without end positions the beam is drawn at 0.
    {"(height (drawn '(quantized-positions . x)))", "(-1.05 . 0.24)",
     "programming error: no beam positions?\ncontinuing, cross fingers\n"},
    // Without feathering the broken-piece fractions change nothing.
    {"(equal? (height (drawn '(quantized-positions . (0 . 1))))"
     "        (height (drawn '(quantized-positions . (0 . 1))"
     "                       '(normalized-endpoints . (0.3 . 0.6)))))",
     "#t"},
    // A segment list that calc-beam-segments could not have made (the
    // walk stops at the first entry that is not a pair): each segment at
    // its own level, and fed from the first segment, as the last level
    // names no segment, when feathered.
    {"(map (lambda (fd)"
     "       (height (drawn '(quantized-positions . (0 . 0))"
     "                      (cons 'grow-direction fd) '(normalized-endpoints . (0 . 1))"
     "                      '(beam-segments . (((vertical-count . 1) (horizontal . (0 . 1)))"
     "                                         ((vertical-count . 7) (horizontal . (1 . 2)))"
     "                                         junk"
     "                                         ((horizontal . x)))))))"
     "     '(0 1))",
     "((0.57 . 5.91) (0.57 . 3.885))"},
    // A card beside the beam, above an up stem.
    {"(let ((b (drawn '(quantized-positions . (0 . 0)) '(annotation . \"c1/1\"))))"
     "  (> (cdr (vo:stencil-extent (vo:beam::print b) 1)) 1.5))",
     "#t"},
  });
}
