// Side positioning over box items: a victim placed beside its supports,
// clear of the staff or snapped to staff positions.

#include "placement-fixture.hh"

#include "axis-group-interface.hh"
#include "grob-array.hh"
#include "guile-init.hh"
#include "pointer-group-interface.hh"
#include "side-position-interface.hh"
#include "stencil.hh"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct Support
{
  Box b;
  char const *extra = "";
  char const *ifaces = "";
};

struct Side_case
{
  char const *what;
  bool staff;
  Box victim;
  char const *extra;
  std::vector<Support> supports;
  double want;
  // Pure mode over the whole score, else unpure.
  bool pure = false;
  double current = NAN;
  char const *log = "";
};

double
place (Side_case const &c, std::string *log)
{
  Placement_fixture p (c.staff);
  Item *v = p.victim (c.victim, c.extra);
  for (Support const &s : c.supports)
    p.support (v, s.b, s.extra, s.ifaces);
  double current = c.current;
  SCM ret = SCM_BOOL_F;
  *log = logged_at_debug ([&] {
    ret = Side_position_interface::aligned_side (
      v, Y, c.pure, 0, int (PURE_END_OF_SCORE),
      std::isnan (current) ? nullptr : &current);
  });
  return scm_to_double (ret);
}
} // namespace

TEST (Side_position, y_placement_table)
{
  std::vector<Side_case> const cases {
    // Nothing beside and no staff: a floor at the parent's reference line.
    {"floor up", false, box (0, 1, -1, 1), "(direction . 1) (padding . 0.5)",
     {}, 1.5},
    {"floor down", false, box (0, 1, -1, 1), "(direction . -1) (padding . 0.5)",
     {}, -1.5},
    {"support below", false, box (0, 1, -0.5, 0.5),
     "(direction . 1) (padding . 0.2)", {{box (0, 1, 0, 3)}}, 3.7},
    {"support not under the victim", false, box (5, 6, 0, 1),
     "(direction . 1) (padding . 0.2)", {{box (0, 1, 0, 3)}}, 0.2},
    {"horizon padding reaches it", false, box (1.5, 2, 0, 1),
     "(direction . 1) (horizon-padding . 1)", {{box (0, 1, 0, 3)}}, 3},
    // minimum-space 0 keeps the victim on its side of the reference line.
    {"minimum-space 0", false, box (0, 1, 0, 1),
     "(direction . 1) (minimum-space . 0)", {{box (0, 1, -5, -4)}}, 0},
    {"minimum-space 2", false, box (0, 1, 0, 1),
     "(direction . 1) (minimum-space . 2)", {{box (0, 1, -5, -4)}}, 2},
    {"no minimum-space", false, box (0, 1, 0, 1), "(direction . 1)",
     {{box (0, 1, -5, -4)}}, -4},
    // An earlier offset further out wins; one closer in does not.
    {"current further out", false, box (0, 1, -0.5, 0.5),
     "(direction . 1) (padding . 0.2)", {{box (0, 1, 0, 3)}}, 5, false, 5},
    {"current closer", false, box (0, 1, -0.5, 0.5),
     "(direction . 1) (padding . 0.2)", {{box (0, 1, 0, 3)}}, 3.7, false, 1},
    // Stems: away from the victim they do not count; towards it they
    // count by their outline, or whole with add-stem-support.
    {"stem away", false, box (0, 1, 0, 1), "(direction . 1)",
     {{box (0, 1, 0, 3), "(direction . -1)", "stem-interface"}}, 0},
    {"stem towards", false, box (2, 3, 0, 1), "(direction . 1)",
     {{box (0, 0.1, 0, 3), "(direction . 1)", "stem-interface"}}, 0},
    {"stem towards, whole", false, box (2, 3, 0, 1),
     "(direction . 1) (add-stem-support . #t)",
     {{box (0, 0.1, 0, 3), "(direction . 1)", "stem-interface"}}, 3},
    {"whole only for stems", false, box (2, 3, 0, 1),
     "(direction . 1) (add-stem-support . #t)", {{box (0, 0.1, 0, 3)}}, 0},
    // A pure estimate skips a stem whose stored direction is no
    // direction yet; the unpure placement computes it.
    {"pure stem, computed direction", false, box (0, 1, 0, 1),
     "(direction . 1)",
     {{box (0, 1, 0, 3), "(direction . ,(lambda (g) 1))", "stem-interface"}},
     0, true},
    {"unpure stem, computed direction", false, box (0, 1, 0, 1),
     "(direction . 1)",
     {{box (0, 1, 0, 3), "(direction . ,(lambda (g) 1))", "stem-interface"}},
     3},
    {"pure stem, 0.5", false, box (0, 1, 0, 1), "(direction . 1)",
     {{box (0, 1, 0, 3), "(direction . 0.5)", "stem-interface"}}, 0, true},
    // Cross-staff supports count only for a cross-staff victim.
    {"cross-staff support", false, box (0, 1, 0, 1), "(direction . 1)",
     {{box (0, 1, 0, 1)}, {box (0, 1, 0, 6), "(cross-staff . #t)"}}, 1},
    {"cross-staff victim", false, box (0, 1, 0, 1),
     "(direction . 1) (cross-staff . #t)",
     {{box (0, 1, 0, 1)}, {box (0, 1, 0, 6), "(cross-staff . #t)"}}, 6},
    // The staff: a floor under everything with staff-padding, which also
    // keeps the reference point that far beyond the outer edge (the
    // fixture's layout draws lines without thickness: the staff's extent
    // is [-2, 2]).
    {"staff ignored", true, box (0, 1, 0, 1), "(direction . 1)", {}, 0},
    {"staff-padding, floor and reference point", true, box (0, 1, 0, 1),
     "(direction . 1) (staff-padding . 0.5)", {}, 2.5},
    {"staff-padding, outline further out", true, box (0, 1, -1, 1),
     "(direction . 1) (staff-padding . 0.5)", {}, 3},
    {"staff-padding below", true, box (0, 1, -1, 1),
     "(direction . -1) (staff-padding . 0.5)", {}, -3},
    {"staff-padding, support higher", true, box (0, 1, 0, 1),
     "(direction . 1) (staff-padding . 0.5)", {{box (0, 1, 0, 4)}}, 4},
    // quantize-position: the staff is no floor; only quantisation.
    {"quantize, space", true, box (0, 1, 0, 0.4),
     "(direction . 1) (staff-padding . 3) (quantize-position . #t)",
     {{box (0, 1, 0, 1.2)}}, 1.5},
    {"quantize, onto a line", true, box (0, 1, 0, 0.4),
     "(direction . 1) (quantize-position . #t)", {{box (0, 1, 0, 1.6)}}, 2.5},
    {"quantize down", true, box (0, 1, -0.4, 0),
     "(direction . -1) (quantize-position . #t)", {{box (0, 1, -1.2, 0)}},
     -1.5},
    // A suggested accidental's settings over its head, inside the staff
    // and above it: 0.2 clear of the top line, or of the head.
    {"suggestion, head in the staff", true, box (0, 1, -0.5, 0.5),
     "(direction . 1) (padding . 0.2) (staff-padding . 0.25)",
     {{box (0, 1, 0.5, 1.5)}}, 2.7},
    {"suggestion, head above", true, box (0, 1, -0.5, 0.5),
     "(direction . 1) (padding . 0.2) (staff-padding . 0.25)",
     {{box (0, 1, 3, 4)}}, 4.7},
    {"quantize beyond the span", true, box (0, 1, 0, 0.4),
     "(direction . 1) (quantize-position . #t)", {{box (0, 1, 0, 3.3)}}, 3.3},
  };
  for (Side_case const &c : cases)
    {
      std::string log;
      double const got = place (c, &log);
      EXPECT_NEAR (got, c.want, 1e-9) << c.what;
      EXPECT_EQ (log, c.log) << c.what;
      vo_safe_point ();
    }
}

TEST (Side_position, quantize_below_a_head_parent)
{
  // A victim pointing up whose position lies below the staff's middle:
  // snapped although beyond the span, when its X parent is a note head.
  for (bool head : {false, true})
    {
      Placement_fixture p (true);
      Item *v = p.victim (box (0, 1, 0, 0.4),
                          "(direction . 1) (quantize-position . #t)");
      p.support (v, box (0, 1, -4, -3.3));
      if (head)
        {
          Item *h = p.f.box_item (p.group, nullptr, box (0, 1, 0, 1), "",
                                  "note-head-interface");
          v->set_parent (h, X);
        }
      double const got = scm_to_double (
        Side_position_interface::aligned_side (v, Y, false, 0, 0, nullptr));
      // -3.3 is position -6.6; up to -6, a ledger line, then a half space.
      EXPECT_NEAR (got, head ? -2.5 : -3.3, 1e-9) << head;
    }
}

TEST (Side_position, supports)
{
  Placement_fixture p (false);
  Item *v = p.victim (box (0, 1, 0, 1), "(direction . 1)");
  Item *a = p.support (v, box (0, 1, 0, 2));
  // An accidental placement stands for its accidentals.
  Item *placement = p.support (v, box (0, 1, 0, 10), "",
                               "accidental-placement-interface");
  Item *acc1 = p.f.box_item (p.group, nullptr, box (0, 1, 0, 3));
  Item *acc2 = p.f.box_item (p.group, nullptr, box (0, 1, 0, 4));
  set_object (placement, "accidental-grobs",
              scm_list_2 (scm_cons (vo_symbol2scm ("c"),
                                    scm_list_2 (acc2->self_cell (),
                                                acc1->self_cell ())),
                          scm_cons (vo_symbol2scm ("d"),
                                    scm_list_2 (acc1->self_cell (),
                                                scm_from_int (3)))));
  std::vector<Grob *> const want {nullptr, a, acc1, acc2};
  EXPECT_EQ (Side_position_interface::get_support_set (v), want);
  EXPECT_NEAR (scm_to_double (Side_position_interface::aligned_side (
                 v, Y, false, 0, 0, nullptr)),
               4, 1e-9);
}

TEST (Side_position, x_placement)
{
  // An item is measured with its pure values, a spanner with its real
  // ones; both beside a box that ends at 2.
  Placement_fixture p (false);
  std::string const extra
    = "(direction . 1) (padding . 0.25) (side-axis . 0)";
  Item *v = p.victim (box (0, 1, 0, 1), extra);
  Item *s = p.support (v, box (0, 2, 0, 1));
  for (Grob *g : {static_cast<Grob *> (v), static_cast<Grob *> (s)})
    set_property (g, "horizontal-skylines",
                  Skyline_pair ({box (0, g == v ? 1 : 2, 0, 1)}, Y)
                    .smobbed_copy ());
  EXPECT_NEAR (scm_to_double (Side_position_interface::x_aligned_side (
                 v->self_cell (), SCM_UNDEFINED)),
               2.25, 1e-9);

  Spanner *sv = p.f.spanning ("VerticalAxisGroup");
  set_property (sv, "direction", scm_from_int (-1));
  set_property (sv, "horizontal-skylines",
                Skyline_pair ({box (0, 1, 0, 1)}, Y).smobbed_copy ());
  sv->set_parent (p.f.columns.front (), X);
  sv->set_parent (p.group, Y);
  Side_position_interface::add_support (sv, s);
  // Left of the support, which begins at 0: the victim's right end there.
  EXPECT_NEAR (scm_to_double (Side_position_interface::x_aligned_side (
                 sv->self_cell (), scm_from_double (-0.5))),
               -1, 1e-9);
}

TEST (Side_position, messages)
{
  Placement_fixture p (false);
  Item *v = p.victim (box (0, 1, 0, 1), "(direction . 0) (padding . 1)");
  std::string log = logged_at_debug ([&] {
    EXPECT_EQ (scm_to_double (Side_position_interface::y_aligned_side (
                 v->self_cell (), scm_from_double (3))),
               3);
    EXPECT_EQ (scm_to_double (Side_position_interface::y_aligned_side (
                 v->self_cell (), SCM_UNDEFINED)),
               0);
    EXPECT_EQ (scm_to_double (Side_position_interface::pure_y_aligned_side (
                 v->self_cell (), scm_from_int (0), scm_from_int (1),
                 SCM_UNDEFINED)),
               0);
  });
  EXPECT_EQ (count_in (log, "warning: VertBox needs a direction for side"
                            " alignment\n"),
             3)
    << log;

  // No outline: the paddings still apply.
  Item *w = p.victim (box (0, 1, 0, 1), "(direction . 1) (padding . 1)");
  set_property (w, "vertical-skylines", SCM_BOOL_F);
  log = logged_at_debug ([&] {
    EXPECT_EQ (scm_to_double (Side_position_interface::y_aligned_side (
                 w->self_cell (), SCM_UNDEFINED)),
               1);
  });
  EXPECT_EQ (log, "warning: cannot find skylines - strange alignment will"
                  " follow\n");

  // The axis.
  Item *x = p.victim (box (0, 1, 0, 1), "(direction . 1)");
  log = logged_at_debug (
    [&] { EXPECT_EQ (Side_position_interface::get_axis (x), 2); });
  EXPECT_EQ (count_in (log, "programming error: no side-axis setting found"
                            " for grob VertBox.\n"),
             1)
    << log;
  set_property (x, "stencil", SCM_BOOL_F);
  log = logged_at_debug (
    [&] { EXPECT_EQ (Side_position_interface::get_axis (x), 2); });
  EXPECT_EQ (log, "");
  set_property (x, "side-axis", scm_from_int (0));
  EXPECT_EQ (Side_position_interface::get_axis (x), 0);

  // Far away: improbable, and under strict checking an error at the
  // callback's boundary.
  Item *far = p.victim (box (0, 1, 0, 1), "(direction . 1) (padding . 1500)");
  log = logged_at_debug ([&] {
    EXPECT_EQ (scm_to_double (Side_position_interface::y_aligned_side (
                 far->self_cell (), SCM_UNDEFINED)),
               1500);
  });
  EXPECT_EQ (count_in (log, "programming error: Improbable offset for grob"
                            " VertBox: 1500.000000\n"),
             1)
    << log;
  strict_infinity_checking = true;
  std::string err;
  log = logged_at_debug ([&] {
    err = scm_error_of ([&] {
      Side_position_interface::y_aligned_side (far->self_cell (),
                                               SCM_UNDEFINED);
    });
  });
  strict_infinity_checking = false;
  EXPECT_EQ (count_in (log, "Improbable offset for grob"), 1) << log;
  // Read as an offset, the error is one located error of the callback.
  Item *far2 = p.victim (box (0, 1, 0, 1), "(direction . 1) (padding . 1500)");
  Side_position_interface::set_axis (far2, Y);
  strict_infinity_checking = true;
  log = logged_at_debug ([&] { far2->get_offset (Y); });
  strict_infinity_checking = false;
  EXPECT_EQ (count_in (log, "Improbable offset."), 1) << log;
  EXPECT_EQ (count_in (log, "error: "), 2) << log;

  // Without a parent on its axis: the current offset or 0.
  Item *orphan = new Item (Breaking_fixture::definition (
    "Orphan", "Item", "(direction . 1)", "side-position-interface"));
  scm_permanent_object (orphan->unprotect_self ());
  log = logged_at_debug ([&] {
    EXPECT_EQ (scm_to_double (Side_position_interface::y_aligned_side (
                 orphan->self_cell (), scm_from_int (2))),
               2);
    EXPECT_EQ (scm_to_double (Side_position_interface::y_aligned_side (
                 orphan->self_cell (), SCM_UNDEFINED)),
               0);
  });
  EXPECT_EQ (count_in (log, "programming error: Orphan has no parent to be"
                            " placed beside\n"),
             2)
    << log;
  EXPECT_NE (err.find ("Improbable offset."), std::string::npos) << err;
}

TEST (Side_position, improbable_is_far_from_the_supports)
{
  // A support far from the parent (a low staff of a tall system) places
  // the grob far from the parent: that is no improbable offset.  Padding
  // that far from the support is.
  struct Row
  {
    char const *extra;
    double want;
    int reports;
  } const rows[] = {
    {"(direction . 1) (padding . 0.5)", -1498.5, 0},
    {"(direction . -1) (padding . 0.5)", -1501.5, 0},
    {"(direction . 1) (padding . 1500)", 1, 1},
  };
  for (Row const &r : rows)
    {
      Placement_fixture p (false);
      Item *v = p.victim (box (0, 1, 0, 1), r.extra);
      p.support (v, box (0, 1, -1500, -1499));
      double got = 0;
      std::string const log = logged_at_debug ([&] {
        got = scm_to_double (Side_position_interface::y_aligned_side (
          v->self_cell (), SCM_UNDEFINED));
      });
      EXPECT_DOUBLE_EQ (got, r.want) << r.extra;
      EXPECT_EQ (count_in (log, "Improbable offset"), r.reports)
        << r.extra << log;
    }
}

TEST (Side_position, set_axis_once)
{
  Placement_fixture p (false);
  Item *v = p.victim (box (0, 1, -1, 1), "(direction . 1) (padding . 0.5)");
  SCM before = get_property_data (v, "Y-offset");
  EXPECT_TRUE (scm_is_null (before));
  Side_position_interface::set_axis (v, Y);
  SCM chained = get_property_data (v, "Y-offset");
  Side_position_interface::set_axis (v, X);
  EXPECT_EQ (Side_position_interface::get_axis (v), 1);
  EXPECT_TRUE (scm_is_eq (get_property_data (v, "Y-offset"), chained));
  EXPECT_TRUE (scm_is_null (get_property_data (v, "X-offset")));
  EXPECT_NEAR (v->relative_coordinate (p.group, Y), 1.5, 1e-9);
  EXPECT_NEAR (v->pure_relative_y_coordinate (p.group, 0, 1), 1.5, 1e-9);
}

TEST (Side_position, huge_totals)
{
  // The staff rules need a position that an int holds; the offset itself
  // stands, reported when it is improbable before those rules.  A NaN
  // is the default.
  struct Row
  {
    char const *extra;
    double want;
    int reports;
  } const rows[] = {
    {"(padding . +inf.0) (quantize-position . #t)", INFINITY, 1},
    {"(padding . 1e300) (quantize-position . #t)", 1e300, 1},
    {"(minimum-space . 1e300) (staff-padding . 1)", 1e300, 1},
    {"(staff-padding . +inf.0)", INFINITY, 0},
    {"(padding . +nan.0) (minimum-space . +nan.0) (staff-padding . +nan.0)",
     0, 0},
  };
  for (Row const &r : rows)
    {
      Placement_fixture p (true);
      Item *v = p.victim (box (0, 1, 0, 1),
                          std::string ("(direction . 1) ") + r.extra);
      double got = 0;
      std::string const log = logged_at_debug ([&] {
        got = scm_to_double (Side_position_interface::aligned_side (
          v, Y, false, 0, 0, nullptr));
      });
      EXPECT_EQ (got, r.want) << r.extra;
      EXPECT_EQ (count_in (log, "Improbable offset"), r.reports)
        << r.extra << log;
    }
  // The grob core ignores an infinite offset where it measures.
  Placement_fixture p (false);
  Item *v = p.victim (box (0, 1, 0, 1), "(direction . 1) (padding . +inf.0)");
  Side_position_interface::set_axis (v, Y);
  std::string const log = logged_at_debug (
    [&] { EXPECT_IV (v->extent (p.group, Y), 0, 1); });
  EXPECT_EQ (count_in (log, "warning: ignored infinite Y-offset"), 1) << log;
}
