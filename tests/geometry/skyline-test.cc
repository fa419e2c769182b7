/*
 * Pins down how Skyline and Skyline_pair are built, merged, measured, padded and printed, first in
 * C++ and then through their Scheme procedures. Many tests turn a skyline into text with
 * buildings_text and compare the string, so gaps, heights and slopes are checked together.
 * Randomised rounds set the build and the merge against a plain point-by-point outline, and a
 * staircase of boxes puts a time limit on the build. Tests that expect messages open a Log_capture
 * before the call that logs. The debug-print test changes the global loglevel and must put it
 * back.
 */
#include "skyline.hh"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <random>

#include "skyline-pair.hh"
#include "test-scm.hh"
#include "warn.hh"

namespace
{
double const inf = std::numeric_limits<double>::infinity ();

// "start..end:intercept+slope" per building.
std::string
buildings_text (Skyline const &s)
{
  // The + flag in the format gives the slope a sign, which also parts it from the intercept:
  // "0..1:0+5" rises from 0 to 5, and "0..2:3+0" is flat at 3. A gap prints as -inf+0.
  std::string t;
  char buf[120];
  for (Building const &b : s.buildings ())
    {
      std::snprintf (buf, sizeof buf, "%s%g..%g:%g%+g", t.empty () ? "" : " ",
                     b.start (), b.end (), b.intercept_, b.slope_);
      t += buf;
    }
  return t;
}

Box
box (double x0, double x1, double y0, double y1)
{
  return Box (Interval (x0, x1), Interval (y0, y1));
}

TEST (Skyline, FromBoxes)
{
  struct Case
  {
    std::vector<Box> boxes;
    Direction sky;
    // Buildings hold their heights multiplied by the sky direction, so for DOWN the box from 1 to
    // 3 is stored as -1, its lower edge negated. Gaps are -inf for both directions.
    char const *buildings;
  } const cases[] = {
    {{box (0, 2, 1, 3)}, UP, "-inf..0:-inf+0 0..2:3+0 2..inf:-inf+0"},
    {{box (0, 2, 1, 3)}, DOWN, "-inf..0:-inf+0 0..2:-1+0 2..inf:-inf+0"},
    // The second of two equal boxes hides under the first.
    {{box (0, 2, 1, 3), box (0, 2, 1, 3)}, UP,
     "-inf..0:-inf+0 0..2:3+0 2..inf:-inf+0"},
    {{box (0, 4, 0, 1), box (2, 6, 0, 2)}, UP,
     "-inf..0:-inf+0 0..2:1+0 2..6:2+0 6..inf:-inf+0"},
    {{}, UP, "-inf..inf:-inf+0"},
    {{Box (), box (0, 1, 0, 1)}, UP, "-inf..0:-inf+0 0..1:1+0 1..inf:-inf+0"},
    // A NaN end makes a box empty.
    {{box (0, NAN, 0, 1)}, UP, "-inf..inf:-inf+0"},
  };
  for (auto const &c : cases)
    {
      Skyline const s (c.boxes, X, c.sky);
      EXPECT_EQ (buildings_text (s), c.buildings);
      // The single-box constructor must agree with the list constructor except for an empty box.
      // There the list still gives one gap from -inf to inf, while the single box gives no
      // buildings at all.
      if (c.boxes.size () == 1)
        {
          // Looking at the right end is enough, because the table has its NaN there.
          bool const none = std::isnan (c.boxes[0][X][RIGHT]);
          EXPECT_EQ (buildings_text (Skyline (c.boxes[0], X, c.sky)),
                     none ? "" : c.buildings);
        }
    }

  // height and max_height undo the stored sign: the building holds -1 and the caller gets 1 back.
  Skyline const down (box (0, 2, 1, 3), X, DOWN);
  EXPECT_EQ (down.height (1), 1);
  EXPECT_EQ (down.max_height (), 1);
  Skyline const overlap ({box (0, 4, 0, 1), box (2, 6, 0, 2)}, X, UP);
  EXPECT_EQ (overlap.height (3), 2);
  EXPECT_EQ (overlap.height (1), 1);
  // With Y as horizon the box's y range 1..3 becomes the ground, and the height is its right edge,
  // 2.
  Skyline const vertical (box (0, 2, 1, 3), Y, UP);
  EXPECT_EQ (buildings_text (vertical), "-inf..1:-inf+0 1..3:2+0 3..inf:-inf+0");
}

TEST (Skyline, WithoutBuildings)
{
  // A skyline without buildings differs from a cleared one, which holds a single gap. Both count
  // as empty, but touching_point gives -inf here and +inf for two skylines made of one gap each.
  Skyline const none (Box (), X, UP);
  EXPECT_TRUE (none.buildings ().empty ());
  EXPECT_TRUE (none.is_empty ());
  Skyline other (box (0, 1, 0, 1), X, DOWN);
  EXPECT_EQ (none.distance (other), -inf);
  EXPECT_EQ (none.touching_point (other), -inf);
  EXPECT_EQ (none.max_height_position (), -inf);
  Skyline up (box (0, 1, 0, 1), X, UP);
  std::string const before = buildings_text (up);
  // Merging in a skyline that has no buildings must leave the receiver as it was.
  up.merge (none);
  EXPECT_EQ (buildings_text (up), before);

  Log_capture capture;
  // Padding a skyline without buildings logs a programming error, yet still returns a usable
  // result: one gap over the whole horizon.
  Skyline const padded = none.padded (1);
  EXPECT_EQ (capture.text (),
             "programming error: tried to merge an empty skyline\n"
             "continuing, cross fingers\n");
  EXPECT_EQ (buildings_text (padded), "-inf..inf:-inf+0");
  EXPECT_TRUE (Skyline (std::vector<Skyline_pair> (), UP).buildings ().empty ());
}

TEST (Skyline, FromSegments)
{
  using Seg = Drul_array<Offset>;
  struct Case
  {
    // The ends may come in either order: (1, 5) to (0, 0) gives the same slope of 5 as the reverse
    // would. A vertical segment covers no width and leaves just the gap, and a NaN in either
    // coordinate drops the segment.
    std::vector<Seg> segments;
    char const *buildings;
  } const cases[] = {
    // Too steep: flat at the higher end.
    {{Seg (Offset (0, 0), Offset (0.000001, 5))},
     "-inf..0:-inf+0 0..1e-06:5+0 1e-06..inf:-inf+0"},
    {{Seg (Offset (1, 5), Offset (0, 0))},
     "-inf..0:-inf+0 0..1:0+5 1..inf:-inf+0"},
    {{Seg (Offset (0, 0), Offset (0, 5))}, "-inf..inf:-inf+0"},
    {{Seg (Offset (0, NAN), Offset (1, 0)), Seg (Offset (NAN, 0), Offset (1, 0))},
     "-inf..inf:-inf+0"},
    {{}, "-inf..inf:-inf+0"},
  };
  for (auto const &c : cases)
    EXPECT_EQ (buildings_text (Skyline (c.segments, X, UP)), c.buildings);
}

TEST (Skyline, DistanceAndTouchingPoint)
{
  Skyline const low (box (0, 2, 0, 3), X, UP);
  struct Case
  {
    Box upper;
    double padding;
    // The distance is the largest overlap of low's top with high's bottom: 3 - 5 = -2 in the first
    // row. In the others the boxes lie side by side, 2 and 3 apart, so without padding nothing
    // meets. A padding of 1 bridges the gap and gives 3 - 2 = 1, touching at 3.
    double distance, touch;
  } const cases[] = {
    {box (0, 2, 5, 7), 0, -2, 2},
    {box (3, 5, 2, 6), 0, -inf, inf},
    {box (3, 5, 2, 6), 1, 1, 3},
  };
  for (auto const &c : cases)
    {
      // The upper shape has to face DOWN, as the distance is taken between skylines that look at
      // each other.
      Skyline const high (c.upper, X, DOWN);
      EXPECT_EQ (low.distance (high, c.padding), c.distance);
      EXPECT_EQ (low.touching_point (high, c.padding), c.touch);
    }
  EXPECT_EQ (Skyline (UP).distance (Skyline (DOWN)), -inf);
  EXPECT_EQ (Skyline (UP).touching_point (Skyline (DOWN)), inf);
}

TEST (Skyline, Heights)
{
  Skyline flat (box (0, 10, 0, 1), X, UP);
  // For a flat top the position reported is its right end. The same rule gives inf for a lone gap
  // in the next line.
  EXPECT_EQ (flat.max_height_position (), 10);
  EXPECT_EQ (Skyline (UP).max_height_position (), inf);
  EXPECT_EQ (Skyline (UP).max_height (), -inf);
  // The stored height is -inf, and undoing the DOWN sign turns it into +inf.
  EXPECT_EQ (Skyline (DOWN).max_height (), inf);

  Skyline const two (box (0, 2, 0, 1), X, UP);
  EXPECT_EQ (two.left (), 0);
  EXPECT_EQ (two.right (), 2);
  // With nothing but a gap the ends come out reversed, left at inf and right at -inf, like those
  // of an empty interval.
  EXPECT_EQ (Skyline (UP).left (), inf);
  EXPECT_EQ (Skyline (UP).right (), -inf);

  Skyline moved (box (0, 2, 0, 1), X, DOWN);
  // raise takes a real height, not one along the sky: the DOWN skyline's edge goes from 0 up to 1.
  // After the shift the box covers 3..5, so height is asked at 4.
  moved.raise (1);
  moved.shift (3);
  EXPECT_EQ (moved.height (4), 1);
  EXPECT_EQ (moved.left (), 3);
  // For a DOWN skyline the minimum counts downwards. The gap at 100 comes to -5, and so does the
  // box, since -5 lies further down than its edge at 1.
  moved.set_minimum_height (-5);
  EXPECT_EQ (moved.height (100), -5);
  EXPECT_EQ (moved.height (4), -5);
  moved.clear ();
  // clear leaves the skyline empty but keeps the direction, which the next check relies on.
  EXPECT_TRUE (moved.is_empty ());
  EXPECT_EQ (moved.direction (), DOWN);

  Skyline const sloped (std::vector<Drul_array<Offset>> {Drul_array<Offset> (
                          Offset (0, 1), Offset (2, 3))},
                        Y, UP);
  std::vector<Offset> const points = sloped.to_points (Y);
  // Three buildings (gap, slope, gap) give two points each, so the slope's ends are points 2 and
  // 3. The ASSERT ends the test before a shorter vector could be indexed.
  ASSERT_EQ (points.size (), 6u);
  // Always (x, y): the height runs along x here.
  EXPECT_EQ (points[2][X], 0);
  EXPECT_EQ (points[2][Y], 1);
  EXPECT_EQ (points[3][X], 2);
  EXPECT_EQ (points[3][Y], 3);
}

TEST (Skyline, NegativePadding)
{
  struct Case
  {
    double padding;
    int warnings;
  } const cases[] = {{-1, 1}, {0, 0}, {1, 0}};
  std::string const warn
    = "warning: Cannot have negative horizon padding.  Junking.\n";
  for (auto const &c : cases)
    {
      Skyline const s (box (0, 2, 0, 1), X, UP);
      Log_capture capture;
      Skyline const p = s.padded (c.padding);
      EXPECT_EQ (capture.text (), c.warnings ? warn : "") << c.padding;
      // Zero and negative padding hand back an unchanged skyline. With a padding of 1 the box
      // reaches out to -1, so -0.5 now lies under its roof of 1.
      if (c.padding <= 0)
        EXPECT_EQ (buildings_text (p), buildings_text (s));
      else
        EXPECT_EQ (p.height (-0.5), 1);

      Skyline_pair pair (box (0, 2, 0, 1), X);
      Log_capture pair_capture;
      // pad changes the pair in place and pads both sides, so a negative value is reported twice,
      // once per side.
      pair.pad (c.padding);
      EXPECT_EQ (pair_capture.text (), c.warnings ? warn + warn : "");
    }
  Skyline const s (box (0, 2, 0, 1), X, UP);
  // NaN passes through padded without changing the buildings. They are compared as text, as in the
  // cases above.
  EXPECT_EQ (buildings_text (s.padded (NAN)), buildings_text (s));
}

TEST (Skyline, PrintsToTheDebugLog)
{
  Skyline_pair const p (box (0, 2, 0, 1), X);
  // loglevel is global, so it is saved and restored by hand. A return or ASSERT between the two
  // assignments would leave debug output on for the tests that follow.
  int const saved = loglevel;
  loglevel = MASK_DEBUG;
  std::string text;
  {
    // The capture lives in its own block, and the text is copied out before the block ends.
    Log_capture capture;
    p.print ();
    p.print_points ();
    text = capture.text ();
  }
  loglevel = saved;
  // Each building prints as slope, intercept and range, so the flat roof at 1 reads "0 x + 1".
  EXPECT_NE (text.find ("0.000000 x + 1.000000 from 0.000000 to 2.000000\n"),
             std::string::npos)
    << text;
  EXPECT_NE (text.find ("(0.000000,1.000000) (2.000000,1.000000)\n"),
             std::string::npos)
    << text;
  // Back at the saved level, print must write nothing. This holds as long as the level the tests
  // run at leaves debug messages out.
  Log_capture quiet;
  p.print ();
  EXPECT_EQ (quiet.text (), "");
}

TEST (Skyline_pair, Sides)
{
  Skyline_pair const empty;
  EXPECT_TRUE (empty.is_empty ());
  EXPECT_EQ (empty.left (), inf);
  EXPECT_EQ (empty.right (), -inf);
  // Indexing a pair with CENTER yields the DOWN side.
  EXPECT_EQ (empty[CENTER].direction (), DOWN);

  Skyline_pair p (box (0, 2, 1, 3), X);
  EXPECT_EQ (p[UP].height (1), 3);
  EXPECT_EQ (p[DOWN].height (1), 1);
  EXPECT_EQ (p.left (), 0);
  EXPECT_EQ (p.right (), 2);
  // Both sides move the same way, 3 to 4 and 1 to 2. Raising shifts the shape and does not thicken
  // it.
  p.raise (1);
  EXPECT_EQ (p[UP].height (1), 4);
  EXPECT_EQ (p[DOWN].height (1), 2);

  Skyline_pair const q (std::vector<Box> {box (5, 6, -1, 0)}, X);
  Skyline_pair const both (std::vector<Skyline_pair> {p, q});
  EXPECT_EQ (both.left (), 0);
  EXPECT_EQ (both.right (), 6);
  EXPECT_EQ (both[DOWN].height (5.5), -1);
  p.merge (q);
  // p was raised by 1 earlier but q was not, so above 5.5, where q stands alone, the top is still
  // q's 0.
  EXPECT_EQ (p[UP].height (5.5), 0);
}

// The outline of boxes and segments, taken point by point.
struct Brute_outline
{
  std::vector<Box> boxes;
  std::vector<Drul_array<Offset>> segments;

  // Returns the highest edge over x for UP and the lowest for DOWN, with the ends of a shape
  // counted as covered. Where nothing covers x it gives -inf for UP and +inf for DOWN, as
  // Skyline::height does.
  double height (double x, Direction dir) const
  {
    // Multiplying by the direction lets one maximum serve both cases. For DOWN, bottoms at 1 and
    // -2 become -1 and 2, the maximum is 2, and the return turns it back into -2.
    double const sky = dir;
    double h = -inf;
    for (Box const &b : boxes)
      if (b[X].contains (x))
        h = std::max (h, sky * b[Y][dir]);
    for (auto const &s : segments)
      {
        Offset a = s[LEFT], c = s[RIGHT];
        if (a[X] > c[X])
          std::swap (a, c);
        if (a[X] <= x && x <= c[X])
          {
            // Linear interpolation between the ends. It needs a segment of some width, which
            // random_outline grants with lengths of at least 0.05.
            double const y = a[Y] + (c[Y] - a[Y]) * (x - a[X]) / (c[X] - a[X]);
            h = std::max (h, sky * y);
          }
      }
    return sky * h;
  }
};

Brute_outline
random_outline (std::mt19937 &rng, int n)
{
  std::uniform_real_distribution<double> pos (-10, 10);
  std::uniform_real_distribution<double> len (0.05, 4);
  Brute_outline o;
  for (int i = 0; i < n; i++)
    {
      double const x = pos (rng), y = pos (rng);
      if (rng () % 2)
        o.boxes.push_back (box (x, x + len (rng), y, y + len (rng)));
      else
        o.segments.push_back (Drul_array<Offset> (
          Offset (x, y), Offset (x + len (rng), pos (rng))));
    }
  return o;
}

// Boxes and segments have separate constructors, so a mixed outline takes two builds joined by a
// merge.
Skyline
skyline_of (Brute_outline const &o, Direction sky)
{
  Skyline s (o.boxes, X, sky);
  s.merge (Skyline (o.segments, X, sky));
  return s;
}

// Build and merge against the outline taken on a fine grid: the cases
// above miss faults of the merge that random outlines find.
TEST (Skyline, RandomisedAgainstBruteForce)
{
  // The fixed seed makes a failing round come up again on the next run.
  std::mt19937 rng (26);
  // Shapes start within -10..10 and are at most 4 long, so they stay inside -10..14. The wider
  // probe range also reaches the gaps on both sides.
  std::uniform_real_distribution<double> probe (-12, 16);
  for (int round = 0; round < 200; round++)
    for (Direction sky : {DOWN, UP})
      {
        Brute_outline a = random_outline (rng, 1 + round % 17);
        Brute_outline const b = random_outline (rng, 1 + round % 5);
        // The same shapes reach the skyline in two ways: here a and b are built apart and merged,
        // and below they are built together. a must not be extended before this point, or b would
        // be counted twice.
        Skyline merged = skyline_of (a, sky);
        merged.merge (skyline_of (b, sky));
        a.boxes.insert (a.boxes.end (), b.boxes.begin (), b.boxes.end ());
        a.segments.insert (a.segments.end (), b.segments.begin (),
                           b.segments.end ());
        Skyline const built = skyline_of (a, sky);
        for (int i = 0; i < 400; i++)
          {
            double const x = probe (rng);
            double const want = a.height (x, sky);
            for (Skyline const *s : {static_cast<Skyline const *> (&merged), &built})
              {
                double const got = s->height (x);
                // The difference of two equal infinities is NaN, which EXPECT_NEAR would reject,
                // so gaps are compared exactly.
                if (std::isinf (want))
                  EXPECT_EQ (got, want) << round << " at " << x;
                else
                  EXPECT_NEAR (got, want, 1e-9) << round << " at " << x;
              }
          }
      }
}

// Each box overlaps every other and stands higher than the one before, so
// that no two share a layer: peeled one by one, the build is quadratic.
TEST (Skyline, StaircaseOfOverlappingBoxesIsBuiltFast)
{
  // The small size checks the shape and the large one the time as well.
  for (int n : {40, 60000})
    {
      std::vector<Box> boxes;
      for (int i = 0; i < n; i++)
        boxes.push_back (box (i, i + n, 0, 1 + i));
      auto const start = std::chrono::steady_clock::now ();
      Skyline const s (boxes, X, UP);
      double const seconds = std::chrono::duration<double> (
                               std::chrono::steady_clock::now () - start)
                               .count ();
      if (n > 1000)
        {
          EXPECT_LT (seconds, 3.0) << n << " boxes";
        }
      // The highest box that covers x, the last one starting at or before it.
      for (double x : {-1.0, 0.5, n / 3 + 0.5, n - 0.5, n + 0.5, 2.0 * n - 1.5,
                       2.0 * n + 1})
        {
          // Worked for n = 40: at 13.5 the last box to start is number 13, so 14. At 40.5 the
          // index is held at 39, so 40. The last box ends at 79, which makes 81 a gap.
          double want = -inf;
          if (x >= 0 && x <= 2 * n - 1)
            want = 1 + std::min (std::floor (x), n - 1.0);
          EXPECT_EQ (s.height (x), want) << n << " boxes at " << x;
        }
      // Its pieces: one per box, the gaps outside.
      EXPECT_EQ (s.buildings ().size (), size_t (n + 2)) << n;
    }
}

class Skyline_scheme : public ::testing::Test
{
protected:
  // Runs once before the first test of the suite and binds the skylines to global Scheme names, by
  // which the table's expressions refer to them.
  static void SetUpTestSuite ()
  {
    scm_c_define ("low-sky", Skyline (box (0, 2, 0, 3), X, UP).smobbed_copy ());
    scm_c_define ("high-sky",
                  Skyline (box (3, 5, 2, 6), X, DOWN).smobbed_copy ());
    scm_c_define ("empty-sky", Skyline (Box (), X, UP).smobbed_copy ());
    scm_c_define ("pair",
                  Skyline_pair (box (0, 2, 1, 3), X).smobbed_copy ());
  }
};

TEST_F (Skyline_scheme, Procedures)
{
  struct Case
  {
    // result is the printed value, or a line starting with "ERROR:" when the call throws. Errors
    // name procedures without the middle part of the Scheme name: vo:skyline::get-height reports
    // itself as vo:get-height. For the side of a pair, 0.5 counts as up, and 0 warns and falls
    // back to up.
    char const *code, *result, *log;
  } const cases[] = {
    {"(list (vo:skyline? low-sky) (vo:skyline? pair) (vo:skyline-pair? pair))",
     "(#t #f #t)", ""},
    {"(object->string low-sky)", "\"#<Skyline>\"", ""},
    {"(object->string pair)", "\"#<Skyline_pair>\"", ""},
    {"(list (vo:skyline-empty? low-sky) (vo:skyline-empty? empty-sky))",
     "(#f #t)", ""},
    {"(vo:skyline::get-height low-sky 1)", "3.0", ""},
    // At 0, where the gap before the box ends.
    {"(vo:skyline::get-height low-sky 'x)", "-inf.0", ""},
    {"(vo:skyline::get-height low-sky 0.001)", "3.0", ""},
    {"(vo:skyline::get-max-height low-sky)", "3.0", ""},
    {"(vo:skyline::get-max-height-position low-sky)", "2.0", ""},
    {"(vo:skyline::get-distance low-sky high-sky)", "-inf.0", ""},
    {"(vo:skyline::get-distance low-sky high-sky 1)", "1.0", ""},
    {"(vo:skyline::get-touching-point low-sky high-sky 1)", "3.0", ""},
    {"(vo:skyline::get-touching-point low-sky high-sky)", "+inf.0", ""},
    {"(vo:skyline::get-max-height (vo:skyline-pair::skyline pair -1))", "1.0",
     ""},
    {"(vo:skyline::get-max-height (vo:skyline-pair::skyline pair 1))", "3.0",
     ""},
    {"(vo:skyline::get-max-height (vo:skyline-pair::skyline pair 0.5))",
     "3.0", ""},
    {"(vo:skyline::get-max-height (vo:skyline-pair::skyline pair 0))", "3.0",
     "warning: direction must not be CENTER in vo:skyline-pair::skyline\n"},
    {"(vo:skyline-empty? pair)",
     "ERROR: wrong-type-arg vo:skyline-empty?: Wrong type argument in "
     "position 1 (expecting Skyline): #<Skyline_pair>",
     ""},
    {"(vo:skyline::get-height 1 1)",
     "ERROR: wrong-type-arg vo:get-height: Wrong type argument in position 1 "
     "(expecting Skyline): 1",
     ""},
    {"(vo:skyline::get-distance low-sky pair)",
     "ERROR: wrong-type-arg vo:get-distance: Wrong type argument in position "
     "2 (expecting Skyline): #<Skyline_pair>",
     ""},
    {"(vo:skyline::get-touching-point low-sky high-sky \"1\")",
     "ERROR: wrong-type-arg vo:get-touching-point: Wrong type argument in "
     "position 3 (expecting number): \"1\"",
     ""},
    {"(vo:skyline-pair::skyline low-sky 1)",
     "ERROR: wrong-type-arg vo:skyline: Wrong type argument in position 1 "
     "(expecting Skyline_pair): #<Skyline>",
     ""},
    {"(procedure-property vo:skyline::get-height 'documentation)", "#f", ""},
    {"(hashq-ref (vo:get-all-function-documentation) 'vo:skyline-empty?)",
     "(\"(SCM sky)\" . \"Return whether @var{sky} is empty.\")", ""},
  };
  for (auto const &c : cases)
    {
      Log_capture capture;
      EXPECT_EQ (scm_eval_text (c.code), c.result) << c.code;
      EXPECT_EQ (capture.text (), c.log) << c.code;
    }
}
} // namespace
