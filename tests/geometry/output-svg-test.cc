/*
 * Renders stencils to SVG and compares what an XML parser reads back, so the tests depend on the
 * elements and attributes and not on how the text is laid out. The parsed form has a line for each
 * element, starting with its nesting depth, with the attributes in alphabetical order. Drawing
 * coordinates point up and SVG ones point down, which is why y values and angles appear negated
 * throughout. An empty parse result means that Python is not available, and such a test is skipped
 * instead of failing.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "line-interface.hh"
#include "lookup.hh"
#include "svg-parse.hh"
#include "test-scm.hh"

TEST (Output_svg, DrawsBoxesLinesAndPolygons)
{
  Stencil page = Lookup::round_filled_box (
      Box (Interval (-1, 2), Interval (-3, 4)), 0.2);
  page.add_stencil (
      Line_interface::make_line (0.1, Offset (0, 0), Offset (3, 1))
          .translated (Offset (1, 2)));
  page.add_stencil (Lookup::round_filled_polygon (
      { Offset (0, 0), Offset (1, 0), Offset (1, 1), Offset (0, 1) }, 0.2,
      -1));
  // The scale ends up outside the translation, so the offset is written in scaled units: 6 / 2 = 3
  // and 8 / 4 = 2, the latter negated.
  Stencil red = Lookup::circle (1, 0.1, false).in_color (1, 0, 0.5);
  red.scale (2, 4);
  red.translate (Offset (6, 8));
  page.add_stencil (red);
  Stencil turned = Lookup::beam (0, 2, 0.5, 0);
  turned.rotate_degrees_absolute (90, Offset (1, 0));
  page.add_stencil (turned);

  std::string const parsed = parse_svg (render (page));
  if (parsed.empty ())
    GTEST_SKIP () << "python3 with xml.etree is missing";
  // The stencil added last is written first, so the list runs backwards from the beam to the box.
  // For the box, the inset of 0.1 gives x = -1 + 0.1 and a width of 3 - 0.2; y is the top edge,
  // -(4 - 0.1) = -3.9.
  EXPECT_EQ (
      parsed,
      "0 svg version=1.1\n"
      // The rotated beam: the centre's y and the angle negated.
      "1 g transform=rotate(-90, 1, 0)\n"
      "2 g transform=translate(0, 0)\n"
      "3 polygon fill=currentColor points=2,-0.25 2,0.25 0,0.25 0,-0.25 "
      "stroke=currentColor stroke-linecap=round stroke-linejoin=round "
      "stroke-width=0\n"
      // The circle: scaled, so the position is divided by the factors.
      "1 g transform=scale(2, 4)\n"
      "2 g color=rgb(100%, 0%, 50%)\n"
      "3 g transform=translate(3, -2)\n"
      "4 circle cx=0 cy=0 fill=none r=1 stroke=currentColor stroke-width=0.1\n"
      "1 g transform=translate(0, 0)\n"
      "2 polygon fill=currentColor points=0.1,-0.9 0.9,-0.9 0.9,-0.1 0.1,-0.1 "
      "stroke=currentColor stroke-linecap=round stroke-linejoin=round "
      "stroke-width=0.2\n"
      "1 g transform=translate(1, -2)\n"
      "2 line stroke=currentColor stroke-linecap=round stroke-linejoin=round "
      "stroke-width=0.1 x1=0 x2=3 y1=0 y2=-1\n"
      // The box X [-1, 2] Y [-3, 4], inset by half the blot.
      "1 g transform=translate(0, 0)\n"
      "2 rect fill=currentColor height=6.8 stroke=currentColor "
      "stroke-linejoin=round stroke-width=0.2 width=2.8 x=-0.9 y=-3.9\n");
}

// Viewers draw no rectangle without area: a box as thin as its rounding (a
// ledger line rounded by its own thickness) is drawn whole, filled, with
// rounded corners.
TEST (Output_svg, BoxesAsThinAsTheirRounding)
{
  // Insetting this box by half the blot would leave a height of 0.2 - 0.2 = 0. It is therefore
  // written at full size with corner radius 0.1 and no stroke, while the box with blot 0 keeps the
  // usual stroked form.
  Stencil page = Lookup::round_filled_box (
      Box (Interval (0, 2), Interval (-0.1, 0.1)), 0.2);
  page.add_stencil (Lookup::round_filled_box (
      Box (Interval (5, 5.1), Interval (0, 3)), 0.2));
  page.add_stencil (
      Lookup::round_filled_box (Box (Interval (7, 8), Interval (0, 1)), 0));

  std::string const parsed = parse_svg (render (page));
  if (parsed.empty ())
    GTEST_SKIP () << "python3 with xml.etree is missing";
  EXPECT_EQ (
      parsed,
      "0 svg version=1.1\n"
      // Without rounding the box is its own rectangle.
      "1 g transform=translate(0, 0)\n"
      "2 rect fill=currentColor height=1 stroke=currentColor "
      "stroke-linejoin=round stroke-width=0 width=1 x=7 y=-1\n"
      // The blot is limited to the width.
      "1 g transform=translate(0, 0)\n"
      "2 rect fill=currentColor height=3 rx=0.05 ry=0.05 width=0.1 x=5 "
      "y=-3\n"
      "1 g transform=translate(0, 0)\n"
      "2 rect fill=currentColor height=0.2 rx=0.1 ry=0.1 width=2 x=0 "
      "y=-0.1\n");
}

TEST (Output_svg, EscapesTextAndDrawsTheOtherLeaves)
{
  // Registers these expression heads before stencils made of them are rendered; the expressions
  // below are written by hand and do not come from the drawing functions.
  scm_c_eval_string ("(for-each vo:register-stencil-expression "
                     "'(dashed-line ellipse partial-ellipse path))");
  Stencil page;
  // The colour string and the id contain characters that XML reserves, and they must survive the
  // round trip unchanged. The attribute named "no good" is dropped, since a name with a space
  // would make the output malformed, while id and class are kept.
  for (char const *e :
       { "(dashed-line 0.1 0.4 0.6 3 4 0.0)", "(ellipse 2 1 0.1 #t)",
         "(partial-ellipse 2 1 0 90 0.1 #t #f)",
         "(path 0.1 (moveto 0 0 rlineto 1 1 curveto 1 2 3 4 5 6 closepath) "
         "round round #t)",
         "(color \"<&\\\"'>\" (output-attributes ((id . \"a&b\") "
         "(\"no good\" . 1) (class . x)) (draw-line 0 0 0 1 1)))",
         "(rotate-stencil (30 (0 . 0)) (color (0 0 0 0.5) (circle 1 0 #t)))" })
    page.add_stencil (
        Stencil (Box (Interval (0, 1), Interval (0, 1)), scm_of (e)));
  std::string const parsed = parse_svg (render (page));
  if (parsed.empty ())
    GTEST_SKIP () << "python3 with xml.etree is missing";
  // Unescaped text would show up here as a parse error, before the search for single elements
  // gives a less clear failure.
  EXPECT_EQ (parsed.find ("PARSE ERROR"), std::string::npos) << parsed;
  // These are searched for as substrings, so their order and the surrounding output are free. In
  // paths, relative and absolute commands both have y negated: rlineto 1 1 becomes l 1 -1. The
  // partial ellipse runs from (2, 0) at 0 degrees to (0, 1) at 90, written as 0 -1. The fourth
  // colour component becomes opacity.
  for (char const *line :
       { "1 g color=<&\"'>\n2 g class=x id=a&b\n",
         "2 g color=rgb(0%, 0%, 0%) opacity=0.5\n",
         "path d=M 0 0 l 1 -1 C 1 -2 3 -4 5 -6 Z fill=currentColor",
         "path d=M2 0A2 1 0 0 0 0 -1Z fill=none",
         "ellipse cx=0 cy=0 fill=currentColor rx=2 ry=1",
         "line stroke=currentColor stroke-dasharray=0.4,0.6 "
         "stroke-dashoffset=0 stroke-linecap=round stroke-linejoin=round "
         "stroke-width=0.1 x1=0 x2=3 y1=0 y2=-4",
         "1 g transform=rotate(-30, 0, 0)\n" })
    EXPECT_NE (parsed.find (line), std::string::npos) << line << "\n"
                                                      << parsed;
}

TEST (Output_svg, BadPathCommandsRaise)
{
  // The error is raised while rendering and nothing is parsed, so this test needs no Python and
  // has no skip. Both an unknown command and one with too few numbers must stop the output instead
  // of writing a broken path.
  Stencil s (Box (), scm_of ("(path 0.1 (moveto 0 0 jumpto 1 1))"));
  std::string err = scm_error_of ([&] { render (s); });
  EXPECT_EQ (err, "wrong-type-arg path: Unknown path command: jumpto");
  Stencil short_path (Box (), scm_of ("(path 0.1 (moveto 0))"));
  err = scm_error_of ([&] { render (short_path); });
  EXPECT_EQ (err, "wrong-type-arg path: Path command moveto needs 2 numbers");
}

namespace
{
TEST (Output_svg, DrawsCurveBuilders)
{
  // Registered again here, so that this test also works when it is run alone.
  scm_c_eval_string ("(vo:register-stencil-expression 'path)");
  // The first control point is left at its default of (0, 0), which is where the expected path
  // starts.
  Bezier bow;
  bow.control_[1] = Offset (1, 1);
  bow.control_[2] = Offset (2, 1);
  bow.control_[3] = Offset (3, 0);
  Stencil page = Lookup::slur (bow, 0.2, 0.1, SCM_EOL);
  page.add_stencil (Lookup::repeat_slash (2, 0.5, 0.3));
  std::string const parsed = parse_svg (render (page));
  if (parsed.empty ())
    GTEST_SKIP () << "python3 with xml.etree is missing";
  EXPECT_EQ (parsed.find ("PARSE ERROR"), std::string::npos) << parsed;
  // Numbers are written with at most four decimals here: the slash width hypot (0.3, 0.6) appears
  // as 0.6708. The slur's control heights 1.1 and 0.9 are negated, and its second curve runs back
  // to the start.
  for (char const *line :
       {"path d=M 0 0 C 1 -1.1 2 -1.1 3 0 L 3 0 C 2 -0.9 1 -0.9 0 0 Z "
        "fill=currentColor stroke=currentColor stroke-linecap=round "
        "stroke-linejoin=round stroke-width=0.1",
        "path d=M 0 0 l 0.6708 0 l 2 -1 l -0.6708 0 Z fill=currentColor "
        "stroke=currentColor stroke-linecap=round stroke-linejoin=round "
        "stroke-width=0"})
    EXPECT_NE (parsed.find (line), std::string::npos) << line << "\n"
                                                      << parsed;
}
} // namespace
