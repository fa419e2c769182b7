/*
 * Fixes how lines are drawn from a set of properties, and how the solver for forbidden intervals
 * places a body among them. A test fills the property map and dimensions of a fake object before
 * the drawing call; a name left out reads as the empty list, which brings in the default. Results
 * are compared as Scheme text, extents or captured messages. The trill test also flips a global
 * switch and has to put it back.
 */
#include "line-interface.hh"

#include <gtest/gtest.h>

#include <cmath>

#include "fake-line-properties.hh"
#include "interval-minefield.hh"
#include "lookup.hh"
#include "test-scm.hh"
#include "warn.hh"

namespace
{
// The dash pattern (on off) of a dashed line's expression.
std::string
dashes (Stencil const &s)
{
  // A drawn dashed line is wrapped as (translate-stencil offset (dashed-line thickness on off
  // ...)), so the third element is the line and its items 2 and 3 are the pattern. A line that
  // draws nothing has a null expression and comes back as "()".
  SCM e = s.expr ();
  if (!scm_is_pair (e))
    return scm_text (e);
  SCM const line = scm_caddr (e);
  char buf[100];
  std::snprintf (buf, sizeof buf, "%.12g %.12g",
                 scm_to_double (scm_list_ref (line, scm_from_int (2))),
                 scm_to_double (scm_list_ref (line, scm_from_int (3))));
  return buf;
}

TEST (Line_interface, DashedAndDotted)
{
  // Fractions are limited to 0..1, so -2 acts as 0 and 7 as 1, and values that are not numbers
  // fall back to 0.4 and 1. Dotted lines ignore the fraction and use 0. A line of 0.3 is too short
  // to fit the period to, so the period stays 1.
  struct Case
  {
    char const *style;
    char const *fraction, *period;
    double length;
    std::string pattern;
  } const cases[] = {
    {"dashed-line", "0.4", "1", 10, std::to_string (0)},
    {"dashed-line", "0.4", "1", 0.3, "0.4 0.6"},
    {"dashed-line", "-2", "1", 0.3, "0 1"},
    {"dashed-line", "7", "1", 0.3, "1 0"},
    {"dashed-line", "x", "x", 0.3, "0.4 0.6"},
    {"dotted-line", "0.4", "1", 0.3, "0 1"},
    {"dashed-line", "0.4", "-1", 10, "()"},
    {"dotted-line", "0.4", "-1", 10, "()"},
  };
  for (auto const &c : cases)
    {
      Fake_line_properties props;
      props.props["style"] = c.style;
      props.props["dash-fraction"] = c.fraction;
      props.props["dash-period"] = c.period;
      Stencil const s
        = Line_interface::line (props, Offset (1, 1), Offset (1 + c.length, 1));
      // The lines of length 10 that draw are compared with computed numbers, because the period is
      // adjusted until the line ends in a dash: ten periods and a dash of 0.4 p make 10.4 p = 10,
      // so p is about 0.9615.
      if (c.length == 10 && c.pattern != "()")
        {
          // k = round (9.6) = 10 periods of 10 / 10.4.
          double const p = 10 / 10.4;
          char buf[100];
          std::snprintf (buf, sizeof buf, "%.12g %.12g", 0.4 * p, 0.6 * p);
          EXPECT_EQ (dashes (s), buf);
        }
      else
        {
          EXPECT_EQ (dashes (s), c.pattern) << c.style << c.fraction;
        }
    }

  // Called directly, the pattern is used as given: the line is 5 long, yet the period stays 1 with
  // 0.4 on and 0.6 off.
  Stencil const d
    = Line_interface::make_dashed_line (0.2, Offset (1, 1), Offset (4, 5), 1, 0.4);
  EXPECT_EQ (scm_text (d.expr ()),
             "(translate-stencil (1.0 . 1.0) (dashed-line 0.2 0.4 0.6 3.0 4.0 "
             "0.0))");
  EXPECT_EQ (box_text (d.extent_box ()), "X [0.9, 4.1] Y [0.9, 5.1]");
}

TEST (Line_interface, Styles)
{
  // The string "zigzag" is not the symbol zigzag, so it gives a plain line, as an unknown symbol
  // does.
  struct Case
  {
    char const *style;
    char const *head;
  } const cases[] = {
    {"line", "draw-line"},     {"unknown", "draw-line"}, {"\"zigzag\"", "draw-line"},
    {"none", "()"},            {"zigzag", "combine-stencil"},
  };
  for (auto const &c : cases)
    {
      Fake_line_properties props;
      props.props["style"] = c.style;
      props.props["thickness"] = "2";
      Stencil const s = Line_interface::line (props, Offset (0, 0), Offset (3, 0));
      SCM const e = s.expr ();
      EXPECT_EQ (scm_is_pair (e) ? scm_text (scm_car (e)) : scm_text (e), c.head)
        << c.style;
      if (std::string (c.head) == "draw-line")
        {
          // The thickness property counts in units of the line thickness: 2 * 0.1 = 0.2.
          EXPECT_EQ (scm_text (e), "(draw-line 0.2 0.0 0.0 3.0 0.0)");
        }
    }
}

TEST (Line_interface, Zigzag)
{
  // The width of 1 is adjusted to 3.5 / 4 = 0.875 so that four whole periods, eight strokes, fill
  // the line. By default a stroke is as long as the period, and the height is the other leg of a
  // triangle over half a period, 0.4375. A length of 0.4 cannot span that half, so the height
  // becomes 0 instead of the root of a negative number.
  struct Case
  {
    char const *length;
    size_t strokes;
    double height;
  } const cases[] = {
    {"x", 8, std::sqrt (0.875 * 0.875 - 0.875 * 0.875 / 4)},
    {"0.4", 8, 0},
  };
  for (auto const &c : cases)
    {
      Fake_line_properties props;
      props.props["zigzag-width"] = "1";
      props.props["zigzag-length"] = c.length;
      Stencil const z
        = Line_interface::make_zigzag_line (props, Offset (0, 0), Offset (3.5, 0));
      // After its head the list has one entry for two strokes, so eight strokes count as 4.
      EXPECT_EQ (scm_ilength (z.expr ()) - 1, static_cast<long> (c.strokes / 2));
      EXPECT_NEAR (z.extent (Y).length (), c.height + 0.1, 1e-12) << c.length;
    }
  Fake_line_properties props;
  EXPECT_TRUE (Line_interface::make_zigzag_line (props, Offset (1, 1),
                                                 Offset (1, 1))
                 .is_empty ());
  props.props["zigzag-width"] = "1e-300";
  Log_capture capture;
  EXPECT_TRUE (Line_interface::make_zigzag_line (props, Offset (0, 0),
                                                 Offset (1, 0))
                 .is_empty ());
  EXPECT_EQ (capture.text (), "warning: Not drawing a line of more than "
                              "100000 zigzag periods or trill elements.\n");
}

TEST (Line_interface, Arrows)
{
  Fake_line_properties props;
  EXPECT_TRUE (
    Line_interface::arrows (props, Offset (0, 0), Offset (3, 0), false, false)
      .is_empty ());
  // With no arrow wanted, the call returns without looking up a single property.
  EXPECT_EQ (props.reads, 0);

  Stencil const both
    = Line_interface::arrows (props, Offset (0, 0), Offset (3, 0), true, true);
  EXPECT_EQ (box_text (both.extent_box ()), "X [0, 3] Y [-0.5, 0.5]");
  props.props["arrow-length"] = "2";
  props.space = 4;
  // The head reaches back 2 from its tip at x = 3, hence 1; the default width of 0.5 times the
  // staff space of 4 gives 2 on either side.
  Stencil const head
    = Line_interface::arrows (props, Offset (0, 0), Offset (3, 0), false, true);
  // Set: 2 whatever the staff space; the width still follows it.
  EXPECT_EQ (box_text (head.extent_box ()), "X [1, 3] Y [-2, 2]");

  // The head sits at the second point and points away from the first; its thickness of 0.1 does
  // not widen the extent.
  Stencil const a = Line_interface::make_arrow (Offset (0, 0), Offset (0, 2),
                                                0.1, 1, 0.5);
  EXPECT_EQ (box_text (a.extent_box ()), "X [-0.5, 0.5] Y [1, 2]");
}

TEST (Line_interface, Trill)
{
  Fake_line_properties props;
  props.element = Lookup::filled_box (Box (Interval (0, 1), Interval (0, 0.6)));
  // At least one element is drawn, and another is added while the total stays strictly below the
  // length: 3 holds two elements of width 1, 3.01 holds three. Elements are centred on the line,
  // so the bottom is 1 - 0.6 / 2 = 0.7.
  struct Case
  {
    double length;
    double width;
  } const cases[] = {{2.5, 2}, {0.5, 1}, {3, 2}, {3.01, 3}};
  for (auto const &c : cases)
    {
      Stencil const t
        = Line_interface::make_trill_line (props, Offset (1, 1),
                                           Offset (1 + c.length, 1));
      EXPECT_DOUBLE_EQ (t.extent (X).length (), c.width) << c.length;
      EXPECT_DOUBLE_EQ (t.extent (Y)[DOWN], 0.7) << c.length;
    }
  Stencil const up
    = Line_interface::make_trill_line (props, Offset (0, 0), Offset (0, 2.5));
  EXPECT_NEAR (up.extent (Y).length (), 2, 1e-12);
  EXPECT_NEAR (up.extent (X).length (), 0.6, 1e-12);

  Fake_line_properties none;
  Log_capture capture;
  EXPECT_TRUE (
    Line_interface::make_trill_line (none, Offset (0, 0), Offset (2, 0))
      .is_empty ());
  EXPECT_EQ (capture.text (), "programming error: can't find "
                              "scripts.trill_element\ncontinuing, cross "
                              "fingers\n");

  // This capture takes the messages from here on although the earlier one still exists. The
  // expected text has no warning about more than 100000 elements, since the offset is set to zero
  // first.
  Log_capture improbable;
  Line_interface::make_trill_line (props, Offset (0, 0), Offset (2e6, 0));
  EXPECT_EQ (improbable.text (),
             "programming error: Improbable offset for stencil: 2000000.000000 "
             "staff space\nSetting to zero.\ncontinuing, cross fingers\n");
  // With this global set, the same offset raises an error instead of logging. It must go back to
  // false, or later tests in the same process would run strictly; scm_error_of hands the error
  // back as text, so the reset is reached.
  strict_infinity_checking = true;
  std::string const err = scm_error_of ([&] {
    Line_interface::make_trill_line (props, Offset (0, 0), Offset (2e6, 0));
  });
  strict_infinity_checking = false;
  EXPECT_EQ (err, "misc-error make_trill_line: Improbable offset.");
}

TEST (Interval_minefield, Solve)
{
  // A body of width bulk, centred on the start, must keep clear of the forbidden intervals by
  // 1e-10; the result holds the nearest free centres on the left and right. For bulk 2 and [-0.5,
  // 0.5] the right one is 0.5 + 1 + 1e-10. In the second row the gap from 0.2 to 1 is narrower
  // than the body, so both intervals are passed: -3 - 0.5 and 2 + 0.5.
  struct Case
  {
    Interval start;
    double bulk;
    std::vector<Interval> forbidden;
    char const *result;
  } const cases[] = {
    {Interval (0, 0), 2, {Interval (-0.5, 0.5)}, "-1.5000000001 1.5000000001"},
    {Interval (0.5, 0.5),
     1,
     {Interval (1, 2), Interval (-3, 0.2)},
     "-3.5000000001 2.5000000001"},
    {Interval (0, 0), 0, {Interval (0, 1)}, "-1e-10 1.0000000001"},
    {Interval (5, 5), 0, {Interval (-INFINITY, 1)}, "-inf 5"},
    {Interval (0, 0), 0, {Interval (2, 3)}, "0 0"},
    {Interval (0.25, 1.5), 0, {}, "0.25 1.5"},
    // Far from zero the margin rounds away; the passes still end.
    {Interval (1e20, 1e20), 0, {Interval (1e20, 1e20)}, "1e+20 1e+20"},
  };
  for (auto const &c : cases)
    {
      Interval_minefield m (c.start, c.bulk);
      for (Interval const &f : c.forbidden)
        m.add_forbidden_interval (f);
      m.solve ();
      char buf[100];
      // 17 significant digits tell any two doubles apart, so comparing this text is an exact
      // comparison, and it covers infinities too.
      std::snprintf (buf, sizeof buf, "%.17g %.17g",
                     m.feasible_placements ()[LEFT],
                     m.feasible_placements ()[RIGHT]);
      // To the last digit: the shortest text that reads back the same.
      char want[100];
      double a, b;
      std::sscanf (c.result, "%lf %lf", &a, &b);
      std::snprintf (want, sizeof want, "%.17g %.17g", a, b);
      EXPECT_STREQ (buf, want) << c.result;
    }
}
} // namespace
