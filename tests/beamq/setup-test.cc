// The set-up of a quanting run over beams and stems made from literal
// properties: parameters, per-stem data, quant ranges, obstacles and the
// first unquantised line.
//
// The beams here read their segments from a literal `beam-segments'.

#include "beamq-fixture.hh"

#include "beam-quanting.hh"

namespace
{
char const *const defs = R"((begin
  (define (setup b . keys)
    (let ((p (quant-problem b '(+inf.0 . -inf.0) #f)))
      (map (lambda (k) (round3 (assq-ref p k))) keys)))
  #t))";
} // namespace

TEST (Beam_quanting, parameters)
{
  check_beamq ({
    {defs, "#t"},
    {"(quant-parameters (qbeam '()))",
     "(10.0 5.0 2.0 0.001 5000.0 800.0 400.0 20.0 10.0 0.02 500.0 0.5 500.0 "
     "0.1)"},
    {"(quant-parameters (qbeam '() '(details . ((region-size . x)"
     " (beam-eps . \"1\") (collision-penalty . 7) (stem-collision-factor . 1/4)"
     " (horizontal-inter-quant . 3.5)))))",
     "(10.0 5.0 2.0 0.001 5000.0 800.0 400.0 20.0 10.0 0.02 7.0 0.5 3.5 "
     "0.25)"},
    // A malformed details list is no list of keys.
    {"(quant-parameters (qbeam '() '(details . 3)))",
     "(10.0 5.0 2.0 0.001 5000.0 800.0 400.0 20.0 10.0 0.02 500.0 0.5 500.0 "
     "0.1)"},
    {"(map (lambda (f) (round3 (list-ref (quant-parameters"
     "   (qbeam '() (cons 'length-fraction f))) 0)))"
     " '(1.0 0.5))",
     "(10.0 0.183)"},
    {"(map (lambda (f) (list-ref (quant-parameters"
     "   (qbeam '() (cons 'length-fraction f))) 11))"
     " '(1.0 0.5 x))",
     "(0.5 0.125 0.5)"},
    // The region is truncated and bounded: the grid's size is the square
    // of 8 values per region step.
    {"(map (lambda (r) (list-ref (quant-parameters"
     "   (qbeam '() (cons 'details (list (cons 'region-size r))))) 2))"
     " '(2.9 -3 +nan.0 32.5))",
     "(2.0 0.0 0.0 32.0)"},
    {"(list-ref (quant-parameters (qbeam '() '(details . ((region-size . 1e6))))) 2)",
     "32.0", "warning: beam quanting region reduced to 32\n"},
  });
}

TEST (Beam_quanting, first_line)
{
  check_beamq ({
    {defs, "#t"},
    // Ideal ends 3.5 and 4.5 four apart: the least-squares rise of 1,
    // damped to 0.6 tanh (1/4) * 4 about the middle, feasible as it is.
    {"(setup (two 3.5 4.5) 'unquanted 'musical-dy 'x-span 'stem-x)",
     "((3.706 . 4.294) 1.0 4.0 (0.0 4.0))"},
    {"(let ((b (two 3.5 4.5))) (setup b 'grid) (round3 (prop b 'least-squares-dy)))",
     "1.0"},
    // Without damping the line is the least-squares one; a rise below the
    // smallest quantum (the sit, 0.19) is raised to it, keeping its sign.
    {"(setup (two 3.5 4.5 '(damping . 0)) 'unquanted)", "((3.5 . 4.5))"},
    {"(setup (two 3.5 3.55 '(damping . 0)) 'unquanted 'musical-dy)",
     "((3.5 . 3.69) 0.19)"},
    {"(setup (two 3.55 3.5 '(damping . 0)) 'unquanted 'musical-dy)",
     "((3.55 . 3.36) -0.19)"},
    // Concaveness or damping of 10000 and more: flat at the right end.
    {"(setup (two 3.5 4.5 '(concaveness . 10000)) 'unquanted 'musical-dy)",
     "((4.5 . 4.5) 0.0)"},
    {"(setup (two 3.5 4.5 '(damping . 10000)) 'unquanted 'musical-dy)",
     "((4.5 . 4.5) 0.0)"},
    {"(setup (two 3.5 4.5 '(damping . \"x\")) 'unquanted)",
     "((3.706 . 4.294))"},
    // A middle note sticking out toward the beam: flat at the right end.
    {"(setup (qbeam (list (qstem 0 0 3.5 2.5) (qstem 4 2 5.5 4.5)"
     "                    (qstem 2 4 4.5 3.5)))"
     " 'unquanted)",
     "((5.0 . 5.0))"},
    // Without normal stems: above the heads by a translation per level.
    {"(map (lambda (dir)"
     "       (car (setup (qbeam (list (qstem 0 0 3.5 2.5 '(duration-log . 0))"
     "                                (qstem 2 4 3.5 2.5 '(duration-log . 0)))"
     "                          (cons 'direction dir))"
     "                   'unquanted)))"
     "     '(1 -1 0))",
     "((1.81 . 1.81) (-0.81 . -0.81) (0.5 . 0.5))",
     "programming error: The beam should have a direction by now.\n"
     "continuing, cross fingers\n"},
    // Normal stems counted where the stems are no normal ones.
    {"(let* ((s (qstem 0 0 3.5 2.5 '(duration-log . 0)))"
     "       (b (qbeam (list s))))"
     "  (link b 'normal-stems (list s))"
     "  (setup b 'unquanted))",
     "((3.5 . 3.5))",
     "programming error: No normal stems, but asking for first normal stem "
     "index.\ncontinuing, cross fingers\n"
     "programming error: No normal stems, but asking for last normal stem "
     "index.\ncontinuing, cross fingers\n"},
    // Ideal ends at 0 on two stems: half a beam thickness either way, by
    // the sense of the chord starts.
    {"(map (lambda (ps)"
     "  (car (setup (qbeam (list (qstem (car ps) 0 0 -10) (qstem (cadr ps) 4 0 -10))"
     "                     '(damping . 0))"
     "              'unquanted)))"
     " '((-2 2) (2 -2) (1 1)))",
     "((-0.24 . 0.24) (0.24 . -0.24) (0.0 . 0.0))"},
    // A finite proposal is taken as it is; the slope of the melody then
    // comes from least-squares-dy.
    {"(let ((p (quant-problem (two 3.5 4.5 '(least-squares-dy . 0.25))"
     "                        '(1.3 . 2.7) #f)))"
     "  (list (assq-ref p 'unquanted) (assq-ref p 'musical-dy)))",
     "((1.3 . 2.7) 0.25)"},
    // Stems whose shortest ends lie above the line: two spaces beyond the
    // lowest left end they allow; stems that cannot all be served keep
    // the line, with a warning.
    {"(setup (qbeam (list (qstem 0 0 3.5 5) (qstem 0 4 3.5 5))) 'unquanted)",
     "((7.0 . 7.0))"},
    {"(setup (qbeam (list (qstem 0 0 3.5 5)"
     "                    (qstem 0 4 -3.5 -5 '(direction . -1)))"
     "             '(damping . 0))"
     " 'unquanted 'knee)",
     "((3.5 . -3.5) #t)",
     "warning: no viable initial configuration found: may not find good beam "
     "slope\n"},
  });
}

TEST (Beam_quanting, concaveness)
{
  struct Case
  {
    std::vector<int> p;
    Direction dir;
    bool single;
    double concaveness;
  };
  std::vector<Case> const cases = {
    {{0, 2, -2, 0}, UP, true, 0.5},
    // One inner note toward the beam beyond both ends.
    {{0, 1, 0}, UP, true, 1.0 / 3},
    {{0, 1, 0}, DOWN, false, 0},
    {{0, -1, 0}, UP, false, 0},
    {{0, 2, 4, 6}, UP, false, 0},
    {{0, 4, 3, 6}, UP, false, 0.5 / 6},
    // Rising ends, an inner pair falling at the height of the higher end.
    {{0, 6, 5, 2}, UP, true, 9.0 / 4 / 2},
    {{3, 1, 3, 3}, UP, true, 0},
    {{0, 3, 2}, UP, true, 2.0 / 3 / 2},
    {{0, 5}, UP, false, 0},
  };
  for (Case const &c : cases)
    {
      EXPECT_EQ (is_concave_single_notes (c.p, c.dir), c.single)
        << ::testing::PrintToString (c.p) << " " << c.dir;
      EXPECT_NEAR (calc_positions_concaveness (c.p, c.dir), c.concaveness,
                   1e-12)
        << ::testing::PrintToString (c.p) << " " << c.dir;
    }
}

TEST (Beam_quanting, edges_and_obstacles)
{
  check_beamq ({
    {defs, "#t"},
    // Up stems on heads at 0 and 2: the left end must clear the head by
    // half a space and half a beam; the right one likewise from 1.
    {"(setup (qbeam (list (qstem 0 0 3.5 2.5) (qstem 2 4 3.5 2.5)))"
     " 'quant-ranges 'edge-dirs 'edge-counts 'radius 'translation 'normal-count)",
     "(((0.74 . +inf.0) 1.74 . +inf.0) (1 . 1) (1 . 1) 2.0 0.81 2)"},
    {"(setup (qbeam (list (qstem 0 0 -3.5 -2.5 '(direction . -1))"
     "                    (qstem 2 4 -3.5 -2.5 '(direction . -1)))"
     "             '(direction . -1))"
     " 'quant-ranges 'edge-dirs)",
     "(((-inf.0 . -0.74) -inf.0 . 0.26) (-1 . -1))"},
    // Two levels on the edge stems widen the room by a translation.
    {"(setup (qbeam (list (qstem 0 0 3.5 2.5 '(beaming . ((0 1) . (0 1))))"
     "                    (qstem 0 4 3.5 2.5 '(beaming . ((0 1) . (0 1)))))"
     "             '(beam-segments . (((vertical-count . 0) (horizontal . (0 . 4)))"
     "                                ((vertical-count . -1) (horizontal . (0 . 4))))))"
     " 'quant-ranges 'edge-counts)",
     "(((1.55 . +inf.0) 1.55 . +inf.0) (2 . 2))"},
    // Without a stem at all: full ranges, counts of 1, no candidate lost.
    {"(setup (qbeam '()) 'quant-ranges 'edge-counts 'edge-dirs 'unquanted 'grid)",
     "(((-inf.0 . +inf.0) -inf.0 . +inf.0) (1 . 1) (0 . 0) (0.0 . 0.0) 256)"},
    // A covered head under the beam: its two edges, scaled by the square
    // root of its width, each with the beam's extent there; its stem,
    // beamed, once more from its chord start up, with factor 0.1.  The
    // stem's obstacle reaches up without end, so the first line goes two
    // spaces above the shortest ends (4.5) and the grid, 32 values an end
    // with the obstacles, loses the three below the head's room (0.74).
    {"(let* ((s (qstem -6 2 3.5 2.5))"
     "        (h (car (vo:grob-array->list (vo:grob-object s 'note-heads))))"
     "        (b (two 3.5 3.5)))"
     "  (vo:grob-set-object! h 'stem s)"
     "  (vo:grob-set-object! s 'beam b)"
     "  (vo:grob-set-property! h 'X-extent '(1.5 . 2.5))"
     "  (link b 'covered-grobs (list h h))"
     "  (setup b 'collisions 'grid))",
     "(((1.5 (-3.5 . -2.5) 1.0 (-0.24 . 0.24))"
     " (2.5 (-3.5 . -2.5) 1.0 (-0.24 . 0.24))"
     " (1.5 (-3.5 . -2.5) 1.0 (-0.24 . 0.24))"
     " (2.5 (-3.5 . -2.5) 1.0 (-0.24 . 0.24))"
     " (2.0 (-3.0 . +inf.0) 0.1 (-0.24 . 0.24))) 841)"},
    // A tall obstacle across the first line: it moves to the nearest
    // free left end that the shortest ends allow, above the obstacle.
    {"(let ((h (note 0)) (b (two 3.5 3.5)))"
     "  (vo:grob-set-property! h 'X-extent '(1.5 . 2.5))"
     "  (vo:grob-set-property! h 'Y-extent '(2.5 . 5.0))"
     "  (link b 'covered-grobs (list h))"
     "  (setup b 'unquanted))",
     "((5.0 . 5.0))"},
    {"(let ((h (note 0)) (b (two 3.5 3.5)))"
     "  (vo:grob-set-property! h 'X-extent '(1.5 . 2.5))"
     "  (vo:grob-set-property! h 'Y-extent '(3.0 . 4.9))"
     "  (link b 'covered-grobs (list h))"
     "  (setup b 'unquanted))",
     "((3.5 . 3.5))"},
    // Dead grobs and cross-staff beams are no obstacles; an unbeamed
    // covered stem counts in full; a head beside the beam adds nothing.
    {"(let* ((s (qstem -6 2 3.5 2.5))"
     "        (h (car (vo:grob-array->list (vo:grob-object s 'note-heads))))"
     "        (dead (note 0)) (far (note 0))"
     "        (other (qbeam (list (on (staff '()) (qstem 0 0 3.5 2.5)))))"
     "        (b (two 3.5 3.5)))"
     "  (vo:grob-set-object! h 'stem s)"
     "  (vo:grob-set-property! h 'X-extent '(1.5 . 2.5))"
     "  (vo:grob-set-property! far 'X-extent '(5 . 6))"
     "  (vo:grob-suicide! dead)"
     "  (link b 'covered-grobs (list dead other far h))"
     "  (map (lambda (c) (list (car c) (caddr c))) (car (setup b 'collisions))))",
     "((1.5 1.0) (2.5 1.0) (2.0 1.0))"},
  });
}
