// Stems meeting the beam line, beamed-stem shortening, rests moved clear
// of a beam.
#include "beams-fixture.hh"

TEST (Beam, stem_lengths)
{
  check_beams ({
    // The beam line between the ends, one translation (0.81 with three
    // levels) per inner level of an up stem, french beaming for the levels
    // shared on both sides.
    {"(let* ((s (stem (list (note 0)) '(direction . 1) '(beaming . ((1 2) . (1 2)))))"
     "       (b (abeam (list s))))"
     "  (map round3 (list (stem-y b s 0 2 0 1 3 0) (stem-y b s -2 0 0 1 3 0)"
     "                    (stem-y b s 0 2 1 1 3 0) (stem-y b s -2 0 1 1 3 0)"
     "                    (stem-y b s 0 2 -1 1 3 0) (stem-y b s -2 0 -1 1 3 0)"
     "                    (stem-y b s 0 0 0 1 3 2))))",
     // At the left end, at the right end; feathered to the right, then to
     // the left; french beaming.
     "((2.62 0.0) (4.62 0.0) (1.0 0.0) (4.62 0.0) (2.62 0.0) (3.0 0.0) (2.62 1.62))"},
    // No stems: the positions come back and nothing is set.
    {"(vo:beam::set-stem-lengths (abeam '() '(positions . (1 . 2))))", "(1 . 2)"},
    // Every stem ends on the beam line, 3 (6 half spaces) and half a beam
    // (its drawn end); with gap-count the visible ones half a beam further.
    {"(map (lambda (gaps)"
     "       (let* ((ss (list (stem (list (note 0)) '(direction . 1))"
     "                        (stem (list (note 1)) '(direction . 1))))"
     "              (b (abeam ss '(positions . (3 . 3)) '(X-positions . (0 . 0))"
     "                        (cons 'gap-count gaps))))"
     "         (beam-set-beaming! b '(1 1))"
     "         (vo:beam::set-stem-lengths b)"
     "         (map (lambda (s) (round3 (+ (prop s 'stem-begin-position) (prop s 'length)))) ss)))"
     "     '(0 2))",
     "((6.48 6.48) (6.96 6.96))"},
    // Positions that are not numbers count as (0 . 0), said at the beam
    // and stored for its print.
    {"(let* ((s (stem (list (note -6)) '(direction . 1))) (b (abeam (list s) '(positions . x))))"
     "  (vo:beam::set-stem-lengths b)"
     "  (list (round3 (+ (prop s 'stem-begin-position) (prop s 'length))) (prop b 'positions)))",
     "(0.48 (0.0 . 0.0))",
     "warning: beam positions x are not a pair of numbers; using (0 . 0)\n"},
    // Shortening: none for a knee or an empty list, 0.0 without forced
    // stems, exact 0 without normal stems.
    {"(list (vo:beam::calc-stem-shorten"
     "        (abeam (list (stem (list (note 0)) '(direction . 1))"
     "                     (stem (list (note 0)) '(direction . -1)))))"
     "      (vo:beam::calc-stem-shorten"
     "        (abeam (list (stem (list (note 0)))) '(beamed-stem-shorten . ())))"
     "      (vo:beam::calc-stem-shorten (abeam (list (stem (list (note 4))))))"
     "      (vo:beam::calc-stem-shorten (abeam (list (stem '() '(direction . 1))))))",
     "(0 0 0.0 0)"},
    // A stem forced against its default counts fully: 1.0 of one level.
    {"(vo:beam::calc-stem-shorten (abeam (list (stem (list (note 4)) '(direction . 1)))))",
     "1.0"},
  });
}

TEST (Beam, rests_under_beams)
{
  check_beams ({
    {"(define (rest-under positions . props)"
     "  (let* ((rs (stem '() '(direction . 1)))"
     "         (ss (list (stem (list (note 0)) '(direction . 1)) rs"
     "                   (stem (list (note 2)) '(direction . 1))))"
     "         (b (abeam ss (cons 'positions positions) '(X-positions . (0 . 0))"
     "                   '(direction . 1)))"
     "         (r (on five (item 'Rest (append props '((Y-extent . (-0.5 . 0.5))"
     "                                                  (minimum-distance . 0)))))))"
     "    (beam-set-beaming! b '(1 1 1))"
     "    (vo:grob-set-object! r 'stem rs)"
     "    (link rs 'rests (list r))"
     "    r))",
     "#<unspecified>"},
    // 1.3 too near: 2 down inside the staff, 1.5 outside it.
    {"(list (vo:beam::rest-collision-callback (rest-under '(-0.56 . -0.56)))"
     "      (vo:beam::rest-collision-callback (rest-under '(4.44 . 4.44)) 5))",
     "(-2.0 3.5)"},
    // Far enough, a fixed staff position, no stem: left as it was.
    {"(list (vo:beam::rest-collision-callback (rest-under '(3 . 3)))"
     "      (vo:beam::rest-collision-callback (rest-under '(-0.56 . -0.56) '(staff-position . 0)) 0.5)"
     "      (vo:beam::rest-collision-callback (on five (item 'Rest '())) 'x))",
     "(0.0 0.5 0)"},
    // The estimate: two spaces beyond the neighbours' mean outer head,
    // whole spaces only.
    {"(list (vo:beam::pure-rest-collision-callback (rest-under '(0 . 0)) 0 100)"
     "      (vo:beam::pure-rest-collision-callback (rest-under '(0 . 0)) 0 100 2.6))",
     "(0.0 1.6)"},
  });
}
