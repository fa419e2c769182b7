// Beam membership, beaming, renumbering, direction and automatic knees.
#include "beams-fixture.hh"

TEST (Beam, membership_and_beaming)
{
  check_beams ({
    // The first stem becomes the left bound, the last the right one; a
    // stem of another beam is refused.
    {"(let* ((a (stem (list (note 0)))) (b (stem (list (note 1))))"
     "       (bm (abeam (list a b))))"
     "  (beam-add-stem! (abeam '()) a)"
     "  (list (eq? (vo:spanner-bound bm -1) a) (eq? (vo:spanner-bound bm 1) b)"
     "        (eq? (vo:grob-object a 'beam) bm)"
     "        (vo:grob-array-length (vo:grob-object bm 'stems))))",
     "(#t #t #t 2)",
     "programming error: Stem already has beam\ncontinuing, cross fingers\n"},
    // clip-edges: one stem keeps both sides, longer beams lose the outer
    // ones; without it nothing is clipped.
    {"(let ((s (stem (list (note 0)))))"
     "  (beam-set-beaming! (abeam (list s)) '(2)) (beaming s))",
     "((1 0) 1 0)"},
    {"(let ((ss (map (lambda (p) (stem (list (note p)))) '(0 1 2))))"
     "  (beam-set-beaming! (abeam ss) '(1 2 1)) (map beaming ss))",
     "((#f 0) ((1 0) 1 0) ((0) . #f))"},
    {"(let ((ss (map (lambda (p) (stem (list (note p)))) '(0 1))))"
     "  (beam-set-beaming! (abeam ss '(clip-edges . #f)) '(1 1)) (map beaming ss))",
     "(((0) 0) ((0) 0))"},
    // A side the user set stays.
    {"(let ((ss (list (stem (list (note 0)) '(beaming . (() . (7))))"
     "                (stem (list (note 1))))))"
     "  (beam-set-beaming! (abeam ss) '(1 1)) (map beaming ss))",
     "((#f 7) ((0) . #f))"},
  });
}

TEST (Beam, renumbering)
{
  check_beams ({
    // An eighth and two sixteenths: up stems count down from the end of
    // the stem, down stems up; shared beams carry one number.
    {"(let ((ss (map (lambda (b) (stem (list (note 0)) '(direction . -1)"
     "                                  (cons 'beaming b)))"
     "                '((#f 0) ((0) 1 0) ((1 0) . #f)))))"
     "  (vo:beam::calc-beaming (abeam ss)) (map beaming ss))",
     "((#f 0) ((0) 1 0) ((1 0) . #f))"},
    {"(let ((ss (map (lambda (b) (stem (list (note 0)) '(direction . 1)"
     "                                  (cons 'beaming b)))"
     "                '((#f 0) ((0) 1 0) ((1 0) . #f)))))"
     "  (list (vo:beam::calc-beaming (abeam ss)) (map beaming ss)))",
     "(() ((#f 0) ((0) -1 0) ((-1 0) . #f)))"},
    // Without right beams on the first stem the next one starts from the
    // initial level as well.
    {"(let ((ss (map (lambda (b) (stem (list (note 0)) '(direction . 1)"
     "                                  (cons 'beaming b)))"
     "                '(((0) . #f) ((1 0) 0)))))"
     "  (vo:beam::calc-beaming (abeam ss)) (map beaming ss))",
     "(((0) . #f) ((-1 0) 0))"},
    // A stem whose beaming is not a pair is skipped; direction 0 stems
    // all fall on one level and the search ends.
    {"(let ((ss (list (stem (list (note 0)) '(direction . 0) '(beaming . ((0) 0 1)))"
     "                (stem (list (note 0)) '(direction . 0) '(beaming . 3))"
     "                (stem (list (note 0)) '(direction . 0) '(beaming . ((1 0) . #f))))))"
     "  (vo:beam::calc-beaming (abeam ss)) (map beaming ss))",
     "(((0) 0 0) 3 ((0 0) . #f))"},
  });
}

TEST (Beam, direction)
{
  check_beams ({
    // The note farthest from the middle line decides, unless a stem's
    // direction was set: then the counts vote.
    {"(map (lambda (ps) (default-dir (abeam (map (lambda (p) (stem (list (note p)))) ps))))"
     "     '((0 4) (-4 0) (-3 3)))",
     "(-1 1 -1)"},
    {"(default-dir (abeam (list (stem (list (note 4)) '(direction . 1))"
     "                          (stem (list (note 4)) '(direction . 1))"
     "                          (stem (list (note 4))))))",
     "1"},
    // Equal votes: the beam's neutral direction, or none.
    {"(map (lambda (nd)"
     "       (default-dir (abeam (list (stem (list (note 0)) '(direction . 0)"
     "                                      '(neutral-direction . 0))"
     "                                (stem (list (note 0)) '(direction . 0)"
     "                                      '(neutral-direction . 0)))"
     "                          (cons 'neutral-direction nd))))"
     "     '(-1 1 x))",
     "(-1 1 0)"},
    // calc-direction gives every stem without a direction its own.
    {"(let* ((ss (list (stem (list (note 4))) (stem (list (note 5)))))"
     "       (d (vo:beam::calc-direction (abeam ss))))"
     "  (list d (map (lambda (s) (vo:grob-property-data s 'direction)) ss)))",
     "(-1 (-1 -1))"},
    // One normal stem and a stem without heads: the normal stem's own
    // direction.
    {"(vo:beam::calc-direction (abeam (list (stem (list (note -3))) (stem '()))))",
     "1"},
    // No normal stems (whole notes): the first stem's own direction; on
    // the middle line the stems vote.
    {"(map (lambda (ps)"
     "       (vo:beam::calc-direction"
     "        (abeam (map (lambda (p) (stem (list (note p)) '(duration-log . 0)))"
     "                    ps))))"
     "     '((-6 -4) (0 2) (0 -2)))",
     "(1 -1 1)"},
    // A Kievan first head without a direction goes down.
    {"(vo:beam::calc-direction (abeam (list (stem (list (note 0 '(style . kievan)))))))",
     "-1"},
    {"(let ((b (abeam '())))"
     "  (list (unspecified? (vo:beam::calc-direction b)) (vo:grob-property b 'stems)))",
     "(#t ())", "warning: removing beam with no stems\n"},
  });
}

TEST (Beam, automatic_knees)
{
  check_beams ({
    // Room of 9 spaces between the groups is more than the gap of 5 plus
    // half a beam: a knee.  Room of 5 is not.
    {"(map (lambda (ps)"
     "       (let ((ss (map (lambda (p) (stem (list (note p)))) ps)))"
     "         (vo:beam::calc-direction (abeam ss))"
     "         (map (lambda (s) (vo:grob-property-data s 'direction)) ss)))"
     "     '((-10 10) (-6 6) (-10 -9 10)))",
     "((1 -1) (-1 -1) (1 1 -1))"},
    // A stem whose direction was set blocks its whole head side.
    {"(let ((ss (list (stem (list (note -10)) '(direction . -1)) (stem (list (note 10))))))"
     "  (vo:beam::calc-direction (abeam ss))"
     "  (map (lambda (s) (vo:grob-property-data s 'direction)) ss))",
     "(-1 -1)"},
    {"(let ((ss (list (stem (list (note -10)) '(direction . 1)) (stem (list (note 10))))))"
     "  (vo:beam::calc-direction (abeam ss))"
     "  (map (lambda (s) (vo:grob-property-data s 'direction)) ss))",
     "(1 -1)"},
    // No gap property: no knees.
    {"(let ((ss (map (lambda (p) (stem (list (note p)))) '(-10 10))))"
     "  (vo:beam::calc-direction (abeam ss '(auto-knee-gap . #f)))"
     "  (map (lambda (s) (vo:grob-property-data s 'direction)) ss))",
     "(-1 -1)"},
  });
}

TEST (Beam, argument_types)
{
  // Callbacks given no grob raise the wrong-type error for argument 1.
  check_beams ({
    {"(map (lambda (f) (catch 'wrong-type-arg (lambda () (f 1)) (lambda (k . a) k)))"
     "     (list vo:beam::print vo:beam::calc-direction vo:beam::calc-beaming"
     "           vo:beam::set-stem-lengths vo:beam::rest-collision-callback))",
     "(wrong-type-arg wrong-type-arg wrong-type-arg wrong-type-arg wrong-type-arg)"},
  });
}
