// Pure heights of staves, the vertical alignment of staves and the
// system's estimates built on them.

#include "vertical-fixture.hh"

#include "align-interface.hh"
#include "axis-group-interface.hh"
#include "paper-column.hh"
#include "pointer-group-interface.hh"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace
{
// Breaks at the columns of ranks 0, 2 and 4; three staves in one
// alignment, each with items of outline [-2, 2] in columns 1 and 3.
struct Three_staves
{
  Vertical_fixture f {{true, false, true, false, true}};
  Spanner *align = nullptr;
  std::vector<Spanner *> staves;

  explicit Three_staves (std::string const &staff_extra = "",
                         bool with_system = true)
  {
    align = f.alignment ();
    for (int k = 0; k < 3; k++)
      {
        staves.push_back (f.staff (align));
        for (int c : {1, 3})
          f.box_item (staves.back (), f.columns[c], box (0, 1, -2, 2));
      }
    if (!staff_extra.empty ())
      for (Spanner *s : staves)
        set_property (s, "default-staff-staff-spacing",
                      scm_c_eval_string (staff_extra.c_str ()));
    f.process ();
    // As if the line were broken: the columns know their line.
    if (with_system)
      for (Paper_column *c : f.columns)
        c->set_system (f.root);
  }

  std::vector<double> pure (vsize start, vsize end)
  {
    return Align_interface::get_pure_minimum_translations (
      align, extract_grob_array (align, "elements"), Y, start, end);
  }
  std::vector<double> offsets ()
  {
    std::vector<double> ret;
    for (Spanner *s : staves)
      ret.push_back (s->relative_coordinate (align, Y));
    return ret;
  }
};

std::string
numbers (std::vector<double> const &v)
{
  std::string s;
  for (double x : v)
    {
      char buf[32];
      snprintf (buf, sizeof buf, "%s%.9g", s.empty () ? "" : " ",
                std::fabs (x) < 1e-12 ? 0.0 : x);
      s += buf;
    }
  return s;
}
} // namespace

TEST (Vertical_alignment, translations_table)
{
  struct Row
  {
    char const *what;
    char const *spec; // the staves' default spec, "" for the definition's
    bool pure;
    vsize start, end;
    char const *want;
  };
  std::vector<Row> const rows {
    {"minimum distance 7, padding 1", "", false, 0, 0, "-2 -9 -16"},
    {"padding 4 beats the minimum",
     "'((basic-distance . 9) (minimum-distance . 7) (padding . 4))", false, 0,
     0, "-2 -10 -18"},
    {"pure, part of the score", "", true, 0, 4, "-2 -9 -16"},
    {"pure, padding 4",
     "'((basic-distance . 9) (minimum-distance . 7) (padding . 4))", true, 2,
     4, "-2 -10 -18"},
    {"pure, the whole score keeps the basic distance", "", true, 0,
     PURE_END_OF_SCORE, "-2 -11 -20"},
    {"pure, a range up to the end of the score", "", true, 2,
     PURE_END_OF_SCORE, "-2 -9 -16"},
  };
  for (Row const &r : rows)
    {
      Three_staves t (r.spec);
      std::string log = logged_at_debug ([&] {
        EXPECT_EQ (numbers (r.pure ? t.pure (r.start, r.end) : t.offsets ()),
                   r.want)
          << r.what;
      });
      EXPECT_EQ (log, "") << r.what;
    }
}

TEST (Vertical_alignment, pure_cache_removed_staves_and_messages)
{
  Three_staves t;
  EXPECT_EQ (numbers (t.pure (0, 4)), "-2 -9 -16");
  // The second request reads the cache: a changed spec changes nothing,
  // and the alist keeps its one entry.
  for (Spanner *s : t.staves)
    set_property (s, "default-staff-staff-spacing",
                  scm_c_eval_string ("'((minimum-distance . 20))"));
  EXPECT_EQ (numbers (t.pure (0, 4)), "-2 -9 -16");
  SCM alist = get_property (t.align, "minimum-translations-alist");
  EXPECT_EQ (vo_scm_write_string (alist), "(((0 . 4) -2.0 -9.0 -16.0))");
  EXPECT_EQ (numbers (t.pure (2, 4)), "-2 -22 -42");
  EXPECT_EQ (scm_ilength (get_property (t.align, "minimum-translations-alist")),
             2);
  EXPECT_DOUBLE_EQ (
    Align_interface::get_pure_child_y_translation (t.align, t.staves[1], 0, 4),
    -9);

  // A staff empty in the line takes the translation of the one above.
  Three_staves r;
  set_property (r.staves[1], "remove-empty", SCM_BOOL_T);
  EXPECT_EQ (numbers (r.pure (2, 4)), "-2 -2 -9");
  // Not in the first line, unless remove-first.
  EXPECT_EQ (numbers (r.pure (0, 4)), "-2 -9 -16");

  std::string log = logged_at_debug ([&] {
    EXPECT_EQ (Align_interface::get_pure_child_y_translation (r.align, r.f.root,
                                                              0, 4),
               0.0);
  });
  EXPECT_EQ (count_in (log, "tried to get a translation for something that is"
                            " no child of mine"),
             1);

  Three_staves early ("", false);
  log = logged_at_debug ([&] {
    Align_interface::get_minimum_translations (
      early.align, extract_grob_array (early.align, "elements"), Y);
  });
  EXPECT_EQ (count_in (log, "vertical alignment called before line-breaking"),
             1);
}

TEST (Vertical_alignment, edge_cases)
{
  Vertical_fixture f ({true, false, true});
  for (Paper_column *c : f.columns)
    c->set_system (f.root);
  // No elements: no translations.
  Spanner *none = f.alignment ();
  EXPECT_TRUE (Align_interface::get_minimum_translations (none, {}, Y).empty ());

  // Grobs without outline take the translation of the one above, the
  // leading ones that of the first outline.
  Spanner *align = f.alignment ();
  std::vector<Spanner *> s;
  for (int k = 0; k < 5; k++)
    s.push_back (f.staff (align));
  f.box_item (s[1], f.columns[1], box (0, 1, -2, 2));
  f.box_item (s[3], f.columns[1], box (0, 1, -2, 2));
  std::vector<Grob *> const elts = extract_grob_array (align, "elements");
  EXPECT_EQ (numbers (Align_interface::get_minimum_translations (align, elts, Y)),
             "-2 -2 -2 -9 -9");

  // Outlines side by side need no clearance: the spec alone, at least 0.
  Spanner *side = f.alignment ();
  Spanner *a = f.staff (side);
  Spanner *b = f.staff (side);
  f.box_item (a, f.columns[1], box (0, 1, -2, 2));
  f.box_item (b, f.columns[1], box (5, 6, -2, 2));
  set_property (a, "staff-staff-spacing", SCM_EOL);
  std::vector<Grob *> const pair = extract_grob_array (side, "elements");
  EXPECT_EQ (numbers (Align_interface::get_minimum_translations (side, pair, Y)),
             "-2 -2");
  set_property (a, "staff-staff-spacing",
                scm_c_eval_string ("'((minimum-distance . 3))"));
  EXPECT_EQ (numbers (Align_interface::get_minimum_translations (side, pair, Y)),
             "-2 -5");

  // Stacking up; stacking 0 counts as down.
  set_property (side, "stacking-dir", scm_from_int (1));
  EXPECT_EQ (numbers (Align_interface::get_minimum_translations (side, pair, Y)),
             "2 5");
  set_property (side, "stacking-dir", scm_from_int (0));
  EXPECT_EQ (numbers (Align_interface::get_minimum_translations (side, pair, Y)),
             "-2 -5");
}

TEST (Vertical_alignment, fixed_distances_and_positioning)
{
  // The line's first column fixes the distances between spaceable staves;
  // an alignment that is not the system's own does not ask.
  Three_staves t;
  set_property (t.f.columns[0], "line-break-system-details",
                scm_c_eval_string ("'((alignment-distances . (20)))"));
  std::vector<Grob *> const elts = extract_grob_array (t.align, "elements");
  EXPECT_EQ (numbers (Align_interface::get_minimum_translations (t.align, elts, Y)),
             "-2 -22 -42");
  EXPECT_EQ (numbers (Align_interface::get_minimum_translations_without_min_dist (
               t.align, elts, Y)),
             "-2 -9 -16");
  Spanner *outer = t.f.alignment ();
  t.align->set_parent (outer, Y);
  EXPECT_EQ (numbers (Align_interface::get_minimum_translations (t.align, elts, Y)),
             "-2 -9 -16");

  // Positioning runs once, through positioning-done, on the first offset
  // read.
  Three_staves p;
  EXPECT_EQ (numbers (p.offsets ()), "-2 -9 -16");
  EXPECT_TRUE (scm_is_eq (get_property (p.align, "positioning-done"), SCM_BOOL_T));
  EXPECT_EQ (numbers (p.offsets ()), "-2 -9 -16");
}

TEST (System_vertical_queries, estimates_from_the_alignment)
{
  Three_staves t;
  EXPECT_IV (t.f.root->pure_refpoint_extent (2, 4), -16, -2);
  EXPECT_IV (t.f.root->rest_of_line_pure_height (2, 4), -18, 0);
  // No staff has a line beginning: the root's own [0, 0] is all.
  EXPECT_IV (t.f.root->begin_of_line_pure_height (2, 4), 0, 0);
  // Loose lines bound nothing; an end that is no exact integer is the
  // end of the score.
  Three_staves u;
  set_property (u.staves[2], "staff-affinity", scm_from_int (1));
  EXPECT_IV (u.f.root->pure_refpoint_extent (2, 4), -9, -2);
  EXPECT_EQ (vo_scm_write_string (System::calc_pure_height (
               u.f.root->self_cell (), scm_from_int (2), scm_from_double (4.0))),
             "(-15.5 . 0.0)");
}

TEST (Vertical_alignment, line_beginnings_meet_only_line_beginnings)
{
  // A clef at the break of rank 2, taller than the notes: it starts the
  // line from 2 to 4.
  struct Row
  {
    bool clef_above, notes_below, clef_below;
    char const *want;
  };
  std::vector<Row> const rows {
    {true, true, false, "-3 -10"},  // notes below the clef: 7 apart
    {true, true, true, "-3 -13"},   // clef below clef: 9 plus padding
    {true, false, true, "-3 -13"},  // a staff with a clef alone
    {false, true, false, "-2 -9"},
  };
  for (Row const &r : rows)
    {
      Vertical_fixture f ({true, false, true, false, true});
      Spanner *align = f.alignment ();
      Spanner *above = f.staff (align);
      Spanner *below = f.staff (align);
      f.box_item (above, f.columns[3], box (0, 1, -2, 2));
      if (r.notes_below)
        f.box_item (below, f.columns[3], box (0, 1, -2, 2));
      for (Spanner *s : {above, below})
        if (s == above ? r.clef_above : r.clef_below)
          f.box_item (s, f.columns[2], box (0, 1, -6, 3),
                      "(break-visibility . #(#f #t #t))");
      f.process ();
      EXPECT_EQ (numbers (Align_interface::get_pure_minimum_translations (
                   align, extract_grob_array (align, "elements"), Y, 2, 4)),
                 r.want);
    }
}
