/*
 * Checks the walk that turns a stencil expression into a pair of skylines, from single segments up
 * to whole nested drawings. The lower tests call the add_* helpers, which fill a Lazy_skyline_pair
 * with segments or boxes until merge works them into its skylines. The upper ones hand a complete
 * expression to skylines_from_stencil and compare heights and ends. Malformed, cyclic and very
 * deep expressions are covered too, some expected to draw nothing and others to raise an error.
 * The glyph hooks are global, so the test that sets them saves and restores them.
 */
#include "stencil-integral.hh"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>

#include "fake-line-properties.hh"
#include "lookup.hh"
#include "test-scm.hh"
#include "warn.hh"

namespace
{
double const inf = std::numeric_limits<double>::infinity ();
using Segment = Lazy_skyline_pair::Segment;

// Writes the ends in the order they are stored, LEFT first, so the tests also see which way a
// segment runs.
std::string
segments_text (std::vector<Segment> const &v)
{
  std::string t;
  for (Segment const &s : v)
    t += (t.empty () ? "" : " ") + s[LEFT].to_string () + "-"
         + s[RIGHT].to_string ();
  std::erase (t, ' ');
  return t;
}

// The text is read as data and not evaluated, so an expression stands here as it would inside a
// stencil. By default the box is empty, there is no rotation and the horizon is X.
Skyline_pair
skylines_of (char const *expr, Box b = Box (), SCM rotation = SCM_BOOL_F,
             Axis a = X)
{
  return skylines_from_stencil (Stencil (b, scm_of (expr)).smobbed_copy (),
                                rotation, a);
}

TEST (Lazy_skyline_pair, SegmentsAndBoxes)
{
  Transform const &id = Transform::identity;
  Lazy_skyline_pair thin (X);
  // Without thickness the upper and lower edge are one line, so the segment is stored once in
  // shared_segments_ and feeds both skylines on merge.
  thin.add_segment (id, Offset (0, 0), Offset (4, 0), 0);
  EXPECT_EQ (thin.shared_segments_.size (), 1u);
  EXPECT_TRUE (thin.directed_segments_[UP].empty ());
  thin.merge ();
  EXPECT_EQ (thin.skylines_[UP].height (2), 0);
  EXPECT_EQ (thin.skylines_[DOWN].height (2), 0);
  EXPECT_EQ (thin.skylines_[UP].left (), 0);
  EXPECT_EQ (thin.skylines_[UP].right (), 4);
  // merge uses up the collected segments, so that a later merge adds just what came after.
  EXPECT_TRUE (thin.shared_segments_.empty ());

  struct Case
  {
    // Half the thickness, 0.1, moves the first end left and the second right, and both ends down
    // or up depending on the side. The vertical line from (0, 0) to (0, 2) thereby gains a width
    // of 0.2, without which a skyline would drop it.
    Offset p1, p2;
    char const *down, *up;
  } const cases[] = {
    {Offset (0, 0), Offset (4, 0), "(-0.100000,-0.100000)-(4.100000,-0.100000)",
     "(-0.100000,0.100000)-(4.100000,0.100000)"},
    {Offset (0, 0), Offset (0, 2), "(-0.100000,-0.100000)-(0.100000,1.900000)",
     "(-0.100000,0.100000)-(0.100000,2.100000)"},
  };
  for (auto const &c : cases)
    {
      Lazy_skyline_pair acc (X);
      acc.add_segment (id, c.p1, c.p2, 0.2);
      EXPECT_EQ (segments_text (acc.directed_segments_[DOWN]), c.down);
      EXPECT_EQ (segments_text (acc.directed_segments_[UP]), c.up);
    }

  Lazy_skyline_pair boxes (X);
  // An unrotated box gives one edge per side, and the lower edge runs from right to left.
  boxes.add_box (id, Box (Interval (0, 2), Interval (0, 1)));
  EXPECT_EQ (segments_text (boxes.directed_segments_[DOWN]),
             "(2.000000,0.000000)-(0.000000,0.000000)");
  boxes.merge ();
  EXPECT_EQ (boxes.skylines_[UP].height (1), 1);
  EXPECT_EQ (boxes.skylines_[DOWN].height (1), 0);
  // A second merge adds to the first.
  boxes.add_box (id, Box (Interval (3, 4), Interval (-1, 2)));
  boxes.merge ();
  EXPECT_EQ (boxes.skylines_[UP].height (1), 1);
  EXPECT_EQ (boxes.skylines_[UP].height (3.5), 2);
  EXPECT_EQ (boxes.skylines_[DOWN].height (3.5), -1);

  Lazy_skyline_pair sideways (Y);
  sideways.add_box (id, Box (Interval (0, 2), Interval (0, 1)));
  sideways.merge ();
  // With Y as horizon the heights are x values: the right edge at 2 and the left at 0.
  EXPECT_EQ (sideways.skylines_[UP].height (0.5), 2);
  EXPECT_EQ (sideways.skylines_[DOWN].height (0.5), 0);
}

TEST (Skylines_from_stencil, NothingDrawn)
{
  // Empty, unknown, too short or wrongly typed expressions all draw nothing and log nothing. The
  // line of no length and no thickness also falls away.
  for (char const *e : {"()", "\"\"", "\"text\"", "(draw-line 0.1 0 0)",
                        "(unknown 1 2)", "(translate-stencil (1 . 2))",
                        "(path 0.1)", "(polygon (0 0 1 0 1 1))",
                        "(delay-stencil-evaluation 1)"})
    {
      Log_capture capture;
      Skyline_pair const p = skylines_of (e);
      EXPECT_TRUE (p.is_empty ()) << e;
      EXPECT_EQ (capture.text (), "") << e;
    }
  // An argument that is not a stencil at all gives an empty pair too and raises nothing.
  EXPECT_TRUE (
    skylines_from_stencil (scm_from_int (1), SCM_BOOL_F, X).is_empty ());
}

TEST (Skylines_from_stencil, Ellipses)
{
  Transform const &id = Transform::identity;
  struct Case
  {
    double r, start, end;
    bool connect, fill;
    // The full unit circle takes 31 arc pieces, and connect or fill adds one closing chord, hence
    // 32. The radius of 0.05 is small enough for a single arc piece plus its chord. Equal start
    // and end angles still give 31 pieces.
    size_t segments;
  } const cases[] = {
    {1, 0, 360, false, true, 32},
    {0.05, 0, 360, false, true, 2},
    {1, 0, 180, false, false, 31},
    {1, 0, 180, true, false, 32},
    {1, 30, 30, false, false, 31},
  };
  for (auto const &c : cases)
    {
      Lazy_skyline_pair acc (X);
      // The thickness of 0 sends every piece to shared_segments_, where the pieces can be counted
      // once instead of per side.
      add_partial_ellipse_segments (&acc, id, Offset (c.r, c.r), c.start,
                                    c.end, 0, c.connect, c.fill);
      EXPECT_EQ (acc.shared_segments_.size (), c.segments) << c.r << c.end;
    }
  // The closing chord of a full circle runs from 360 degrees to 0.
  Lazy_skyline_pair acc (X);
  add_partial_ellipse_segments (&acc, id, Offset (1, 1), 0, 360, 0, false,
                                true);
  Segment const chord = acc.shared_segments_.back ();
  EXPECT_EQ (chord[LEFT][X], 1);
  EXPECT_EQ (chord[LEFT][Y], 0);
  EXPECT_EQ (chord[RIGHT][X], 1);
  EXPECT_EQ (chord[RIGHT][Y], 0);
  // Pieces 0 to 30 are arcs and 31 is the chord. The last arc must end on exactly (1, 0), with no
  // rounding error left over from a sine of 360 degrees.
  Segment const last_arc = acc.shared_segments_[30];
  EXPECT_EQ (last_arc[RIGHT][X], 1);
  EXPECT_EQ (last_arc[RIGHT][Y], 0);

  // A connect flag of 1 is not the boolean true.
  Lazy_skyline_pair one (X);
  // The list holds both radii, the start and end angle, the thickness, connect and fill. The 1 in
  // place of connect adds no chord, so the count stays at 31.
  add_partial_ellipse_segments_scm (&one, id, scm_of ("(1 1 0 180 0 1 #f)"));
  EXPECT_EQ (one.shared_segments_.size (), 31u);

  // A tiny circle drawn thick gives flat pieces t long at +-t/2.
  Skyline_pair const tiny = skylines_of ("(circle 0.05 0.1 #t)");
  EXPECT_DOUBLE_EQ (tiny[UP].max_height (), 0.05);
  EXPECT_DOUBLE_EQ (tiny[DOWN].max_height (), -0.05);
  // The pieces start and end at (0.05, 0), as the circle is too small to be split. Half the
  // thickness, 0.05, widens them to 0..0.1 and lifts or lowers them to +-0.05.
  EXPECT_DOUBLE_EQ (tiny[UP].left (), 0.0);
  EXPECT_DOUBLE_EQ (tiny[UP].right (), 0.1);
  // With no thickness such a piece has no width at all, so nothing remains.
  EXPECT_TRUE (skylines_of ("(circle 0.05 0 #t)").is_empty ());

  // Sizes that no page has are only drawn coarser.
  Transform huge (1e300, 0, 0, 1e300, 0, 0);
  Lazy_skyline_pair big (X);
  // 1e300 times 1e10 exceeds the largest double and overflows to infinity, and no piece is added.
  add_partial_ellipse_segments (&big, huge, Offset (1e10, 1e10), 0, 360, 0,
                                false, false);
  EXPECT_EQ (big.shared_segments_.size (), 0u);
  Lazy_skyline_pair capped (X);
  add_partial_ellipse_segments (&capped, id, Offset (1e9, 1e9), 0, 360, 0,
                                false, false);
  // The piece count is capped at 100000, which bounds time and memory for a huge radius.
  EXPECT_EQ (capped.shared_segments_.size (), 100000u);
}

TEST (Skylines_from_stencil, RoundedBoxes)
{
  Transform const &id = Transform::identity;
  Lazy_skyline_pair plain (X);
  // The list gives left, right, bottom, top and the blot diameter. A small diameter of 0.2 without
  // rotation is treated as a plain box, so no corner pieces appear.
  add_round_filled_box_segments (&plain, id, scm_of ("(0 2 0 1 0.2)"));
  EXPECT_TRUE (plain.shared_segments_.empty ());
  plain.merge ();
  EXPECT_EQ (plain.skylines_[UP].height (1), 1);
  EXPECT_EQ (plain.skylines_[DOWN].height (1), 0);
  EXPECT_EQ (plain.skylines_[UP].left (), 0);
  EXPECT_EQ (plain.skylines_[UP].right (), 2);

  Lazy_skyline_pair round (X);
  add_round_filled_box_segments (&round, id, scm_of ("(0 2 0 1 1)"));
  // Four corners of three pieces each. The ASSERT guards the indexing below. The diameter of 1
  // means a radius of 0.5, so the point at 30 degrees is (0.5 - 0.5 cos 30, 0.5 - 0.5 sin 30) =
  // (0.066987, 0.25).
  ASSERT_EQ (round.shared_segments_.size (), 12u);
  // Bottom-left corner, centre (0.5, 0.5): points at 0, 30, 60, 90 degrees.
  EXPECT_EQ (segments_text ({round.shared_segments_[0]}),
             "(0.000000,0.500000)-(0.066987,0.250000)");
  // The corner has to end exactly where the straight bottom edge begins, so this is compared
  // without tolerance.
  EXPECT_EQ (round.shared_segments_[2][RIGHT][X], 0.5);
  EXPECT_EQ (round.shared_segments_[2][RIGHT][Y], 0);
  round.merge ();
  EXPECT_DOUBLE_EQ (round.skylines_[UP].max_height (), 1);

  Lazy_skyline_pair turned (X);
  add_round_filled_box_segments (&turned, Transform (45, Offset (0, 0)),
                                 scm_of ("(0 2 0 1 0.2)"));
  // Turned by 45 degrees the small corners are still not drawn as arcs. The four sides become
  // directed segments, shared out between the two skylines.
  EXPECT_TRUE (turned.shared_segments_.empty ());
  EXPECT_EQ (turned.directed_segments_[UP].size ()
               + turned.directed_segments_[DOWN].size (),
             4u);
  // The right edge lies left of the left one, so the box is inverted and draws nothing.
  EXPECT_TRUE (skylines_of ("(round-filled-box 0 -1 0 1 0)").is_empty ());
}

TEST (Skylines_from_stencil, Bezier)
{
  Transform const &id = Transform::identity;
  struct Case
  {
    double length;
    // The counts equal the length divided by 0.2 and rounded down: 0.39 gives 1, 0.7 gives 3 and
    // 1.0 gives 5.
    size_t pieces;
  } const cases[] = {{1.0, 5}, {0.3, 1}, {0.39, 1}, {0.7, 3}};
  for (auto const &c : cases)
    {
      // Evenly spaced control points on a line make the curve a straight stretch, so its length is
      // simply the x of the last point.
      double const l = c.length / 3;
      Offset const ctl[4] = {Offset (0, 0), Offset (l, 0), Offset (2 * l, 0),
                             Offset (3 * l, 0)};
      Lazy_skyline_pair acc (X);
      add_draw_bezier_segments (&acc, id, 0, ctl);
      EXPECT_EQ (acc.shared_segments_.size (), c.pieces) << c.length;
      // The end must be the control point itself, with no rounding from evaluating the curve.
      EXPECT_EQ (acc.shared_segments_.back ()[RIGHT][X], 3 * l);
    }
  // The distance between the two middle points is 2e308, which overflows a double. The curve then
  // falls back to one straight piece from its first to its last point.
  Offset const far[4] = {Offset (0, 0), Offset (1e308, 0), Offset (-1e308, 0),
                         Offset (1, 0)};
  Lazy_skyline_pair acc (X);
  add_draw_bezier_segments (&acc, id, 0, far);
  EXPECT_EQ (segments_text (acc.shared_segments_),
             "(0.000000,0.000000)-(1.000000,0.000000)");
}

// Prints each group as its start point followed by the points of its command: four numbers for a
// line and eight for a curve. Coordinates are cut to integers, so the paths in the table use whole
// numbers.
std::string
groups_text (char const *path)
{
  std::string t;
  for (auto const &g : all_commands_to_absolute_and_group (scm_of (path)))
    {
      t += t.empty () ? "(" : " (";
      for (size_t i = 0; i < g.size (); i++)
        t += (i ? " " : "") + std::to_string (static_cast<int> (g[i]));
      t += ")";
    }
  return t;
}

TEST (Skylines_from_stencil, PathGroups)
{
  std::string const malformed = "warning: Malformed path for path stencil.\n";
  struct Case
  {
    // closepath draws back to the last move point and adds nothing when the path is already there.
    // An offset in rcurveto counts from the current point: from (1, 1), the offsets (1, 0), (2, 0)
    // and (3, 1) give (2, 1), (3, 1) and (4, 2). An unknown command or a second absolute moveto
    // ends the walk with a warning, while a non-number in a coordinate's place reads as 0.
    char const *path, *groups;
    bool warns;
  } const cases[] = {
    {"(moveto 0 0 lineto 1 0 lineto 1 1 closepath)", "(0 0 1 0) (1 0 1 1) (1 1 0 0)",
     false},
    {"(rmoveto 1 1 lineto 2 1)", "(1 1 2 1)", false},
    {"(moveto 0 0 rlineto 1 0 rmoveto 1 1 closepath)", "(0 0 1 0)", false},
    {"(moveto 0 0 lineto 1 0 foo 3)", "(0 0 1 0)", true},
    {"(moveto 0 0 moveto 1 1)", "", true},
    {"(moveto 0 0)", "", false},
    {"(moveto 1 1 rcurveto 1 0 2 0 3 1)", "(1 1 2 1 3 1 4 2)", false},
    {"(moveto 0 0 curveto 1 0 2 0 3 1 closepath)", "(0 0 1 0 2 0 3 1) (3 1 0 0)",
     false},
    // Numbers running out are a malformed path; the groups before stay.
    {"(moveto 0 0 lineto 1 1 lineto 2)", "(0 0 1 1)", true},
    {"(moveto 0 0 lineto x 1)", "(0 0 0 1)", false},
    {"(1 2 3)", "", true},
  };
  for (auto const &c : cases)
    {
      Log_capture capture;
      EXPECT_EQ (groups_text (c.path), c.groups) << c.path;
      EXPECT_EQ (capture.text (), c.warns ? malformed : "") << c.path;
    }

  // The path list may be quoted or bare, and the quote is taken off. Loose numbers in its place,
  // as in the next check, give #f.
  EXPECT_EQ (scm_text (get_path_list (scm_of ("(0.1 (quote (lineto 1 1)))"))),
             "(lineto 1 1)");
  EXPECT_EQ (scm_text (get_path_list (scm_of ("(0.1 1 2)"))), "#f");
  Skyline_pair const quoted
    = skylines_of ("(path 0.1 (quote (moveto 0 0 lineto 1 1)) round round #t)");
  // The highest point is 1, and half the thickness of 0.1 is added.
  EXPECT_DOUBLE_EQ (quoted[UP].max_height (), 1.05);
  Log_capture capture;
  Skyline_pair const half
    = skylines_of ("(path 0 (moveto 0 0 lineto 1 0 foo 3))");
  EXPECT_EQ (capture.text (), malformed);
  // The line drawn before the unknown command survives, so a malformed path still yields the
  // skyline of its good part.
  EXPECT_EQ (half[UP].right (), 1);
}

TEST (Skylines_from_stencil, Polygons)
{
  Lazy_skyline_pair acc (X);
  // The arguments are the coordinates, the thickness and the fill flag. As the thickness is not
  // zero, each of the three sides goes to the directed segments and not to the shared ones.
  add_polygon_segments (&acc, Transform::identity,
                        scm_of ("((0 0 1 0 1 1) 0.1 #t)"));
  EXPECT_EQ (acc.directed_segments_[UP].size (), 3u);
  acc.merge ();
  // The closing side from (1, 1) to (0, 0) bounds the bottom.
  EXPECT_NEAR (acc.skylines_[DOWN].height (0.5), -0.05, 1e-12);
  // The diagonal passes through (0.5, 0.5), and half the thickness puts the top at 0.55.
  EXPECT_NEAR (acc.skylines_[UP].height (0.5), 0.55, 1e-12);

  Lazy_skyline_pair quoted (X);
  // A quoted coordinate list works like a bare one. The seventh number has no partner and is
  // dropped, which leaves three points and three sides. With no thickness these are shared
  // segments.
  add_polygon_segments (&quoted, Transform::identity,
                        scm_of ("((quote (0 0 2 0 2 2 7)) 0 #t)"));
  EXPECT_EQ (quoted.shared_segments_.size (), 3u);
  EXPECT_TRUE (skylines_of ("(polygon () 0.1 #t)").is_empty ());
}

TEST (Skylines_from_stencil, Cycles)
{
  // A cycle has no plain textual form, so these lists are built by evaluating code that joins the
  // last pair to the first, or puts a list inside itself.
  scm_c_eval_string (
    "(define circular-path (list 'moveto 0 0 'lineto 1 1))"
    "(set-cdr! (last-pair circular-path) circular-path)"
    "(define circular-coords (list 0 0 1 0 1 1))"
    "(set-cdr! (last-pair circular-coords) circular-coords)"
    "(define circular-nest (list 'a))"
    "(set-car! circular-nest circular-nest)");
  for (char const *e : {"(list 'path 0.1 circular-path)",
                        "(list 'polygon circular-coords 0.1 #t)",
                        "(list 'polygon circular-nest 0.1 #t)",
                        "(list 'path 0.1 circular-nest)"})
    {
      // Evaluated rather than read, because the expressions refer to the variables defined above.
      SCM const expr = scm_c_eval_string (e);
      Log_capture capture;
      Skyline_pair const p = skylines_from_stencil (
        Stencil (Box (), expr).smobbed_copy (), SCM_BOOL_F, X);
      // Paths and polygons made of circular lists must end the walk at once, with nothing drawn
      // and nothing logged. Following the tail without a check would run for ever.
      EXPECT_TRUE (p.is_empty ()) << e;
      EXPECT_EQ (capture.text (), "") << e;
    }

  // Wraps a line in 6000 color heads, beyond the limit of 5000 levels. The loop works from the
  // inside out with a tail call, so building the expression needs no deep recursion itself.
  char const *const deep
    = "(let loop ((n 6000) (e '(draw-line 0.1 0 0 1 1)))"
      "  (if (= n 0) e (loop (- n 1) (list 'color '(1 0 0) e))))";
  EXPECT_EQ (scm_error_of ([&] {
               skylines_from_stencil (
                 Stencil (Box (), scm_c_eval_string (deep)).smobbed_copy (),
                 SCM_BOOL_F, X);
             }),
             "misc-error skylines-from-stencil: Stencil expression nested too "
             "deeply or cyclic (more than 5000 levels).");
  // The argument list of combine-stencil runs back into itself, so its children never end. Unlike
  // a circular path this has to raise an error, and the check accepts any text that is not empty.
  scm_c_eval_string ("(define circular-combine (list 'combine-stencil '()))"
                     "(set-cdr! (cdr circular-combine) (cdr circular-combine))");
  EXPECT_NE (scm_error_of ([&] {
               skylines_from_stencil (
                 Stencil (Box (), scm_c_eval_string ("circular-combine"))
                   .smobbed_copy (),
                 SCM_BOOL_F, X);
             }),
             "");
}

// Nesting just under the limit, of every wrapper, on a thread with a
// small stack: the skylines are those of the shallow equivalent.
TEST (Skylines_from_stencil, DeepestWalkFitsASmallStack)
{
  // A third of the 4998 wrappers move the line right by 1, which adds up to 1666. The other two
  // kinds leave the drawing where it is.
  Skyline_pair const shallow
    = skylines_of ("(translate-stencil (1666 . 0) (draw-line 0.1 0 0 1 1))");
  // 4998 stays below the limit of 5000 and must succeed, while 5200 exceeds it and must fail with
  // an error instead of running out of stack.
  for (int depth : {4998, 5200})
    {
      SCM expr = scm_of ("(draw-line 0.1 0 0 1 1)");
      char const *const heads[]
        = {"(color (1 0 0) x)", "(combine-stencil x)",
           "(translate-stencil (1 . 0) x)"};
      for (int i = 0; i < depth; i++)
        {
          // scm_of is called afresh for each level, since the next line changes the wrapper. It
          // replaces the final x with the expression built so far, so the innermost node is the
          // line.
          SCM const wrapper = scm_of (heads[i % 3]);
          scm_set_car_x (scm_last_pair (wrapper), expr);
          expr = wrapper;
        }
      // Keeps the whole expression alive for the garbage collector while another stack walks it.
      // The matching unprotect follows once the walk has returned.
      scm_gc_protect_object (expr);
      Skyline_pair result;
      // The helper hands back just the error text, empty on success, so the skylines come out
      // through the captured result. The stack is 256 KiB.
      std::string const error = scm_error_on_small_stack (256 * 1024, [&] {
        result = skylines_from_stencil (
          Stencil (Box (), expr).smobbed_copy (), SCM_BOOL_F, X);
      });
      scm_gc_unprotect_object (expr);
      if (depth < 5000)
        {
          EXPECT_EQ (error, "");
          for (Direction d : {DOWN, UP})
            {
              EXPECT_EQ (result[d].left (), shallow[d].left ());
              EXPECT_EQ (result[d].right (), shallow[d].right ());
              // 1666.5 is the middle of the line, which now runs from x = 1666 to 1667.
              EXPECT_EQ (result[d].height (1666.5),
                         shallow[d].height (1666.5));
            }
        }
      else
        EXPECT_NE (error.find ("more than 5000 levels"), std::string::npos)
          << error;
    }
}

TEST (Skylines_from_stencil, NestingHeads)
{
  struct Case
  {
    char const *expr;
    // up and down are the extreme heights of the two sides, left and right the ends along X.
    // Scaling by (2 3) takes (1, 1) to (2, 3), and a turn by 90 degrees takes it to (-1, 1). An
    // offset that is no pair moves nothing, and with-outline measures its first argument and not
    // the drawing.
    double up, down, left, right;
    // Rows that leave this out are held to rounding error. The ellipse sets 0.01, because its
    // pieces do not pass exactly through the top.
    double within = 1e-12;
  } const cases[] = {
    {"(translate-stencil (1 . 2) (draw-line 0 0 0 1 0))", 2, 2, 1, 2},
    {"(translate-stencil x (draw-line 0 0 0 1 0))", 0, 0, 0, 1},
    {"(scale-stencil (2 3) (draw-line 0 0 1 1 1))", 3, 3, 0, 2},
    {"(rotate-stencil (90 (0 . 0)) (draw-line 0 0 0 1 1))", 1, 0, -1, 0},
    {"(combine-stencil (draw-line 0 0 0 1 0) (draw-line 0 2 1 3 1))", 1, 0, 0,
     3},
    {"(color (1 0 0) (draw-line 0 0 0 1 0))", 0, 0, 0, 1},
    {"(grob-cause #f (draw-line 0 0 0 1 0))", 0, 0, 0, 1},
    {"(output-attributes () (draw-line 0 0 0 1 0))", 0, 0, 0, 1},
    {"(utf-8-string f \"x\" (draw-line 0 0 0 1 0))", 0, 0, 0, 1},
    {"(with-outline (draw-line 0 0 0 1 0) (draw-line 0 0 5 1 5))", 0, 0, 0, 1},
    {"(dashed-line 0 0.4 0.6 2 1 0.0)", 1, 0, 0, 2},
    // 47 pieces, none of them ending at 90 degrees.
    {"(ellipse 2 1 0)", 1, -1, -2, 2, 0.01},
  };
  for (auto const &c : cases)
    {
      Skyline_pair const p = skylines_of (c.expr);
      EXPECT_NEAR (p[UP].max_height (), c.up, c.within) << c.expr;
      EXPECT_NEAR (p[DOWN].max_height (), c.down, c.within) << c.expr;
      EXPECT_NEAR (p.left (), c.left, c.within) << c.expr;
      EXPECT_NEAR (p.right (), c.right, c.within) << c.expr;
    }

  // Turned about the middle of the box [0, 2] x [0, 1].
  Box const b (Interval (0, 2), Interval (0, 1));
  // In the rotation list the angle comes first, then the centre, where 0 0 stands for the middle
  // of the box, here (1, 0.5). A quarter turn makes the 2 x 1 box 1 wide and 2 high, which gives x
  // 0.5..1.5 and y -0.5..1.5.
  Skyline_pair const turned
    = skylines_of ("(round-filled-box 0 2 0 1 0)", b, scm_of ("(90 0 0)"));
  EXPECT_DOUBLE_EQ (turned[UP].max_height (), 1.5);
  EXPECT_DOUBLE_EQ (turned[DOWN].max_height (), -0.5);
  EXPECT_DOUBLE_EQ (turned.left (), 0.5);
  EXPECT_DOUBLE_EQ (turned.right (), 1.5);
  // Centre values missing from the list count as 0, so this turns about the middle as well.
  Skyline_pair const short_rotation
    = skylines_of ("(round-filled-box 0 2 0 1 0)", b, scm_of ("(90)"));
  EXPECT_DOUBLE_EQ (short_rotation[UP].max_height (), 1.5);
  // An empty list means no rotation, just as #f does. With Y as horizon the upper skyline measures
  // the right edge, 2.
  Skyline_pair const sideways
    = skylines_of ("(round-filled-box 0 2 0 1 0)", b, SCM_EOL, Y);
  EXPECT_DOUBLE_EQ (sideways[UP].max_height (), 2);
}

// Stand-ins for the font code's outline readers.
bool
is_music_font (SCM font)
{
  // Comparing by identity is enough, as Scheme symbols of the same name are the same object.
  return scm_is_eq (font, scm_from_utf8_symbol ("music-font"));
}
// Each glyph of the music font a unit square at the origin.
void
unit_glyph (Lazy_skyline_pair *acc, Transform const &tr, SCM,
            std::string const &)
{
  // The font and the glyph name are ignored. The transform must be passed on, or the translated
  // glyph below would not start at 2.
  acc->add_box (tr, Box (Interval (0, 1), Interval (0, 1)));
}
bool
is_text_font (SCM font)
{
  return scm_is_eq (font, scm_from_utf8_symbol ("text-font"));
}

TEST (Skylines_from_stencil, Glyphs)
{
  // Without the font code a glyph of a string adds its box.
  Skyline_pair const boxes = skylines_of (
    "(glyph-string font \"Name\" 1 #f ((1.5 (-0.5 . 2) 0 0 \"a\")"
    " (0.5 (0 . 0) 0 0 \"space\") (2 (0 . 1) 0.5 1 7) (1 (0 . 1))))");
  EXPECT_DOUBLE_EQ (boxes[UP].max_height (), 2);
  EXPECT_DOUBLE_EQ (boxes[DOWN].max_height (), -0.5);
  // Each glyph starts where the widths before it end. The third starts at 1.5 + 0.5 = 2, is moved
  // 0.5 right and is 2 wide, so it ends at 4.5. The fourth entry is too short and is left out, as
  // its box would have reached 5.
  EXPECT_DOUBLE_EQ (boxes.right (), 4.5);
  // The third glyph's box is 1 high and raised by 1, so its top is at 2. That its name is a number
  // does not matter here.
  EXPECT_DOUBLE_EQ (boxes[UP].height (3), 2);
  EXPECT_TRUE (skylines_of ("(named-glyph font \"noteheads.s2\")").is_empty ());

  Glyph_outliners hooks;
  hooks.is_music_font = is_music_font;
  hooks.named_glyph = unit_glyph;
  hooks.is_text_font = is_text_font;
  // Taken before the hooks change and put back at the end of the test, since later tests share
  // them.
  Glyph_outliners const saved = glyph_outliners ();
  set_glyph_outliners (hooks);
  // With the font checks set, a font they reject raises an error that gives the function and the
  // argument's position.
  EXPECT_EQ (scm_error_of ([] { skylines_of ("(named-glyph 1 \"a\")"); }),
             "wrong-type-arg add_named_glyph_segments: Wrong type argument in "
             "position 1 (expecting OpenType font): 1");
  EXPECT_EQ (
    scm_error_of ([] { skylines_of ("(glyph-string 1 \"N\" 1 #f ())"); }),
    "wrong-type-arg add_glyph_string_segments: Wrong type argument in "
    "position 1 (expecting Pango font): 1");
  EXPECT_TRUE (
    skylines_of ("(glyph-string text-font \"N\" 1 #f ())").is_empty ());
  Skyline_pair const glyph = skylines_of (
    "(translate-stencil (2 . 0) (named-glyph music-font \"noteheads.s2\"))");
  EXPECT_EQ (glyph[UP].max_height (), 1);
  EXPECT_EQ (glyph.left (), 2);
  EXPECT_EQ (scm_error_of ([] { skylines_of ("(named-glyph music-font x)"); }),
             "wrong-type-arg add_named_glyph_segments: Wrong type argument in "
             "position 2 (expecting string): x");
  replace_glyph_outliners (Glyph_outliners ());
  // Without hooks the font is no longer checked, but the glyph name must still be a string.
  EXPECT_EQ (scm_error_of ([] { skylines_of ("(named-glyph font 5)"); }),
             "wrong-type-arg add_named_glyph_segments: Wrong type argument in "
             "position 2 (expecting string): 5");
  replace_glyph_outliners (saved);
}

// A builder's stencil, named with its arguments for the report.
struct Shape
{
  char const *name;
  // Makes a new stencil at each call, which matters because the sweep rotates and scales its copy
  // in place.
  std::function<Stencil ()> make;
  // Whether the drawing reaches all four sides of its box.
  bool fills;
  // Half the line thickness that the box leaves out (of a circle, of
  // the ends of a horizontal line).
  double outside = 0;
};

// A symmetric arch from (0, 0) to (w, 0). Both middle control points lie at h, so the curve itself
// peaks at three quarters of h: bow (3, 1) reaches 0.75. A negative h bends it downwards.
Bezier
bow (double w, double h)
{
  Bezier b;
  b.control_[0] = Offset (0, 0);
  b.control_[1] = Offset (w / 3, h);
  b.control_[2] = Offset (2 * w / 3, h);
  b.control_[3] = Offset (w, 0);
  return b;
}

// The properties are given as Scheme text under their names. The end points stay the same, so the
// results differ by style alone.
Stencil
styled_line (char const *style)
{
  Fake_line_properties props;
  props.props["style"] = style;
  props.props["thickness"] = "2";
  return Line_interface::line (props, Offset (0, 0), Offset (5, 2));
}

// The margin absorbs rounding. A pair that draws nothing passes, as it cannot stick out of the
// box.
void
check_inside (Skyline_pair const &p, Axis horizon, Box b, std::string const &c)
{
  Axis const other = other_axis (horizon);
  double const eps = 1e-9;
  if (p.is_empty ())
    return;
  EXPECT_LE (p[UP].max_height (), b[other][UP] + eps) << c;
  EXPECT_GE (p[DOWN].max_height (), b[other][DOWN] - eps) << c;
  EXPECT_GE (p.left (), b[horizon][LEFT] - eps) << c;
  EXPECT_LE (p.right (), b[horizon][RIGHT] + eps) << c;
}

// The counterpart of check_inside: each side must come within one quantization unit of the box,
// the slack a curve loses by being cut into straight pieces. An empty pair fails here.
void
check_reach (Skyline_pair const &p, Axis horizon, Box b, std::string const &c)
{
  Axis const other = other_axis (horizon);
  double const q = QUANTIZATION_UNIT;
  EXPECT_GE (p[UP].max_height (), b[other][UP] - q) << c;
  EXPECT_LE (p[DOWN].max_height (), b[other][DOWN] + q) << c;
  EXPECT_LE (p.left (), b[horizon][LEFT] + q) << c;
  EXPECT_GE (p.right (), b[horizon][RIGHT] - q) << c;
}

// The skylines of every shape lie inside its box, and those that fill
// their box reach it.
TEST (Skylines_from_stencil, SweepOfShapes)
{
  Box const b (Interval (-1, 2), Interval (0.5, 3));
  std::vector<Offset> const zigzag_points
    = {Offset (0, 0), Offset (1, 2), Offset (2, 0.5), Offset (3, 3)};
  std::vector<Offset> const square
    = {Offset (0, 0), Offset (1, 0), Offset (1, 1), Offset (0, 1)};
  Shape const shapes[] = {
    {"beam (0.3, 4, 0.5, 0.1)", [] { return Lookup::beam (0.3, 4, 0.5, 0.1); }, true},
    {"beam (-0.5, 3, 0.4, 0)", [] { return Lookup::beam (-0.5, 3, 0.4, 0); }, true},
    {"horizontal_line ([1, 3], 0.1)",
     [] { return Lookup::horizontal_line (Interval (1, 3), 0.1); }, true, 0.05},
    {"blank (b)", [&] { return Lookup::blank (b); }, false},
    {"circle (1, 0.1, #t)", [] { return Lookup::circle (1, 0.1, true); }, true, 0.05},
    {"circle (0.5, 0.2, #f)", [] { return Lookup::circle (0.5, 0.2, false); }, true, 0.1},
    {"round_filled_box (b, 0.4)", [&] { return Lookup::round_filled_box (b, 0.4); }, true},
    {"round_filled_box (b, 2)", [&] { return Lookup::round_filled_box (b, 2); }, true},
    {"filled_box (b)", [&] { return Lookup::filled_box (b); }, true},
    {"frame (b, 0.2, 0.1)", [&] { return Lookup::frame (b, 0.2, 0.1); }, true},
    {"bracket (Y, [0, 4], 0.2, 0.5, 0.1)",
     [] { return Lookup::bracket (Y, Interval (0, 4), 0.2, 0.5, 0.1); }, true},
    {"bracket (X, [0, 4], 0.2, -0.5, 0.1)",
     [] { return Lookup::bracket (X, Interval (0, 4), 0.2, -0.5, 0.1); }, true},
    {"points_to_line_stencil (0.2, zigzag)",
     [&] { return Lookup::points_to_line_stencil (0.2, zigzag_points); }, false},
    {"triangle ([0, 2], 0.1, 1)",
     [] { return Lookup::triangle (Interval (0, 2), 0.1, 1); }, false},
    {"round_filled_polygon (square, 0.2, -1)",
     [&] { return Lookup::round_filled_polygon (square, 0.2, -1); }, false},
    {"round_filled_polygon (square, 0.2, 1)",
     [&] { return Lookup::round_filled_polygon (square, 0.2, 1); }, false},
    {"rotated_box (0.5, 3, 0.4, 0.1)",
     [] { return Lookup::rotated_box (0.5, 3, 0.4, 0.1); }, false},
    {"bezier_sandwich (bow (3, 1), bow (3, 0.8), 0.1)",
     [] { return Lookup::bezier_sandwich (bow (3, 1), bow (3, 0.8), 0.1); }, true},
    {"slur (bow (3, 1), 0.2, 0.1, '())",
     [] { return Lookup::slur (bow (3, 1), 0.2, 0.1, SCM_EOL); }, true},
    {"slur (bow (3, -1), 0.2, 0.1, ((0 1 0.5 0.75)))",
     [] { return Lookup::slur (bow (3, -1), 0.2, 0.1, scm_of ("((0 1 0.5 0.75))")); },
     false},
    {"repeat_slash (2, 0.5, 0.3)", [] { return Lookup::repeat_slash (2, 0.5, 0.3); }, false},
    {"make_line (0.2, (0, 0), (3, 1))",
     [] { return Line_interface::make_line (0.2, Offset (0, 0), Offset (3, 1)); }, true},
    {"make_dashed_line (0.2, (1, 1), (4, -1), 1, 0.4)",
     [] {
       return Line_interface::make_dashed_line (0.2, Offset (1, 1),
                                                Offset (4, -1), 1, 0.4);
     },
     true},
    {"make_arrow ((0, 0), (3, 1), 0.1, 1.3, 0.5)",
     [] {
       return Line_interface::make_arrow (Offset (0, 0), Offset (3, 1), 0.1,
                                          1.3, 0.5);
     },
     false},
    {"line style line", [] { return styled_line ("line"); }, true},
    {"line style dashed-line", [] { return styled_line ("dashed-line"); }, true},
    {"line style dotted-line", [] { return styled_line ("dotted-line"); }, true},
    {"line style zigzag", [] { return styled_line ("zigzag"); }, false},
    {"line style none", [] { return styled_line ("none"); }, false},
  };
  for (Shape const &s : shapes)
    for (int variant = 0; variant < 3; variant++)
      {
        // Variant 0 is the shape as built, 1 turns it by 90 degrees and 2 scales it by 2.5.
        Stencil st = s.make ();
        double outside = s.outside;
        if (variant == 1)
          st.rotate_degrees (90, Offset (0, 0));
        if (variant == 2)
          {
            st.scale (2.5, 2.5);
            // The line thickness grows with the drawing, so the part outside the box must grow by
            // the same factor.
            outside *= 2.5;
          }
        Box ext = st.extent_box ();
        // Widening by the half thickness gives the box that the ink really fills. For most shapes
        // it is 0 and changes nothing.
        ext.widen (outside, outside);
        std::string const what
          = std::string (s.name)
            + (variant == 1 ? " rotated 90" : variant == 2 ? " scaled 2.5" : "");
        SCM const cell = st.smobbed_copy ();
        for (Axis a : {X, Y})
          {
            Skyline_pair const p = skylines_from_stencil (cell, SCM_BOOL_F, a);
            check_inside (p, a, ext, what + (a == X ? " along X" : " along Y"));
            // The turned variant is checked for staying inside its box and not for reaching it.
            if (s.fills && variant != 1)
              check_reach (p, a, ext, what + (a == X ? " along X" : " along Y"));
          }
      }
}
} // namespace

namespace
{
// Random expressions of every head with arguments of every kind, short
// lists and improper tails: the walk reads nothing past a list's end and
// raises nothing.
TEST (Skylines_from_stencil, MalformedExpressionsAreHarmless)
{
  // Path commands such as moveto are mixed in with the stencil heads, so they turn up both inside
  // paths and where a drawing is expected.
  char const *const heads[]
    = {"combine-stencil", "translate-stencil", "scale-stencil",
       "rotate-stencil",  "grob-cause",        "color",
       "output-attributes", "utf-8-string",    "with-outline",
       "draw-line",       "dashed-line",       "circle",
       "ellipse",         "partial-ellipse",   "round-filled-box",
       "polygon",         "path",              "glyph-string",
       "moveto",          "lineto",            "closepath",
       "curveto",         "rmoveto"};
  std::mt19937 rng (7);
  // Held in a std::function so that the lambda can call itself through the captured reference.
  std::function<SCM (int)> value = [&] (int depth) -> SCM {
    // Beyond depth 3 the choice narrows to the six leaf kinds, which is what ends the recursion.
    // Above that, the lists of the default branch take two of the nine numbers, 7 and 8.
    switch (rng () % (depth > 3 ? 6 : 9))
      {
      case 0:
        // Gives numbers from -10 to 9.9 in steps of 0.1.
        return scm_from_double (static_cast<double> (rng () % 200) / 10 - 10);
      case 1:
        return scm_from_int (static_cast<int> (rng () % 5));
      case 2:
        return scm_from_utf8_symbol (heads[rng () % std::size (heads)]);
      case 3:
        return scm_from_utf8_string ("s");
      case 4:
        return SCM_EOL;
      case 5:
        return scm_from_double (rng () % 2 ? INFINITY : NAN);
      case 6:
        return scm_cons (value (depth + 1), value (depth + 1));
      default:
        {
          // One list in four gets a random value as its tail, which may be an atom and so make the
          // list improper. The rest end properly.
          SCM l = rng () % 4 ? SCM_EOL : value (depth + 1);
          // Puts up to eight arguments in front of the tail, so lists too short and too long for
          // their head both occur.
          for (unsigned n = rng () % 9; n > 0; n--)
            l = scm_cons (value (depth + 1), l);
          return scm_cons (scm_from_utf8_symbol (heads[rng () % std::size (heads)]),
                           l);
        }
      }
  };
  for (int i = 0; i < 3000; i++)
    {
      SCM const expr = value (0);
      // Malformed paths may warn, so the log is caught but not compared. What is checked is that
      // no error is raised.
      Log_capture capture;
      std::string const err = scm_error_of ([&] {
        // The rotation is random as well. It starts at depth 2, which keeps it shallower than the
        // expression.
        skylines_from_stencil (Stencil (Box (), expr).smobbed_copy (),
                               value (2), rng () % 2 ? X : Y);
      });
      EXPECT_EQ (err, "") << scm_text (expr);
    }
}
} // namespace
