// Spacing specs between lines, staff groups and the removal of empty
// staves.

#include "vertical-fixture.hh"

#include "axis-group-interface.hh"
#include "hara-kiri-group-spanner.hh"
#include "page-layout-problem.hh"
#include "paper-column.hh"
#include "pointer-group-interface.hh"
#include "spring.hh"
#include "staff-grouper-interface.hh"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// TEXT is evaluated, not just read, so a list has to bring its own quote, as in "'((padding .
// 1))", while numbers and "#(1 4 9)" stand for themselves.
SCM
scm_of (char const *text)
{
  return scm_c_eval_string (text);
}

// A line NAME with one spec per key, each naming the line and the key;
// AFFINITY as Scheme text, "" for a spaceable line.
Spanner *
line (Vertical_fixture &f, char const *name, char const *affinity)
{
  // Every spec is a one-entry alist of the form (id . NAME:key). The spec that a query returns
  // thus tells by itself which line and which property it came from, such as
  // b:staff-staff-spacing.
  Spanner *s = f.staff ();
  for (char const *key :
       {"staff-staff-spacing", "nonstaff-relatedstaff-spacing",
        "nonstaff-unrelatedstaff-spacing", "nonstaff-nonstaff-spacing"})
    s->internal_set_property (scm_from_utf8_symbol (key),
                  scm_list_1 (scm_cons (scm_from_utf8_symbol ("id"),
                                        scm_from_utf8_symbol (
                                          (std::string (name) + ":" + key)
                                            .c_str ()))));
  if (*affinity)
    set_property (s, "staff-affinity", scm_of (affinity));
  return s;
}
} // namespace

// Each row builds a new pair of lines, asks for the spec between them and compares its printed
// form. The text shows both the line whose property was chosen and any stretchability put in
// front. The whole table runs three times, first pure and then twice unpure, so that the answers
// are seen to agree and the warning can be counted.
TEST (Spacing_specs, choice_table)
{
  Vertical_fixture f ({false});
  struct Row
  {
    char const *before; // affinity, "" spaceable, "null" for no line
    char const *after;
    char const *want;
  };
  // A loose line next to something on the side it does not lean to: its own spec with a large
  // stretchability put before it. With affinity 1 (up) on the line before, or -1 (down) on the
  // line after, the line leans away from its neighbour.
  std::string const unrel_b = "((stretchability . 1000000.0) (id . b:nonstaff-unrelatedstaff-spacing))";
  std::string const unrel_a = "((stretchability . 1000000.0) (id . a:nonstaff-unrelatedstaff-spacing))";
  // Between a staff and a loose line the spec is the loose line's; between two loose lines it is
  // that of the one before. Affinities -0.5 and 1.0 are no exact directions and are expected to
  // act like 0: "1" before a staff gives the unrelated spec, "1.0" the related one.
  std::vector<Row> const rows {
    {"null", "", "((stretchability . 1.0e8))"},
    {"", "null", "((stretchability . 1.0e8))"},
    {"", "", "((id . b:staff-staff-spacing))"},
    {"", "-1", unrel_a.c_str ()},
    {"", "0", "((id . a:nonstaff-relatedstaff-spacing))"},
    {"", "1", "((id . a:nonstaff-relatedstaff-spacing))"},
    {"", "-0.5", "((id . a:nonstaff-relatedstaff-spacing))"},
    {"1", "", unrel_b.c_str ()},
    {"0", "", "((id . b:nonstaff-relatedstaff-spacing))"},
    {"-1", "", "((id . b:nonstaff-relatedstaff-spacing))"},
    {"1.0", "", "((id . b:nonstaff-relatedstaff-spacing))"},
    {"1", "-1", unrel_b.c_str ()},
    {"1", "1", "((id . b:nonstaff-nonstaff-spacing))"},
    {"-1", "-1", "((id . b:nonstaff-nonstaff-spacing))"},
    {"1", "0", "((id . b:nonstaff-nonstaff-spacing))"},
    {"0", "1", "((id . b:nonstaff-nonstaff-spacing))"},
    {"-1", "1", "((id . b:nonstaff-nonstaff-spacing))"},
  };
  std::string const warning = "staff-affinities should only decrease";
  // The log grows over all three passes, so the final count covers every request and not just the
  // last one.
  std::string log;
  // Pure requests never warn; the first unpure one with rising affinities
  // warns, once in the process.
  for (bool pure : {true, false, false})
    for (Row const &r : rows)
      {
        // "null" stands for no line at all, as at either end of the alignment; the empty string
        // still makes a line, one without an affinity.
        Spanner *b = std::string (r.before) == "null" ? nullptr
                                                      : line (f, "b", r.before);
        Spanner *a = std::string (r.after) == "null" ? nullptr
                                                     : line (f, "a", r.after);
        SCM spec = SCM_EOL;
        log += logged_at_debug ([&] {
          spec = Page_layout_problem::get_spacing_spec (b, a, pure, 0, 4);
        });
        EXPECT_EQ (vo_scm_write_string (spec), r.want)
          << r.before << " / " << r.after;
        // This holds only because the pure pass comes first: in the later passes the same log may
        // already contain the warning.
        if (pure)
          {
            EXPECT_EQ (count_in (log, warning), 0);
          }
      }
  // Two rows rise, 0 to 1 and -1 to 1, and they are asked unpure twice, yet one warning is
  // expected. As it is given once per process, no earlier test in the same process may draw it.
  EXPECT_EQ (count_in (log, warning), 1) << log;

  // A stretchability of its own stays.
  Spanner *s = f.staff ();
  // With affinity -1 and a staff before it, this line takes the unrelated spec, the case in which
  // a stretchability would otherwise be added.
  Spanner *loose = line (f, "l", "-1");
  set_property (loose, "nonstaff-unrelatedstaff-spacing",
                scm_of ("'((stretchability . 3) (padding . 1))"));
  EXPECT_EQ (vo_scm_write_string (
               Page_layout_problem::get_spacing_spec (s, loose, false, 0, 0)),
             "((stretchability . 3) (padding . 1))");
}

TEST (Spacing_specs, reading_springs_and_fixed_distances)
{
  double d = -1;
  // A list that goes wrong step by step: a good number, a distance that is a string, and a tail of
  // 5 instead of the empty list. The search for stretchability has to get past all of it to the
  // tail and still answer false.
  SCM const improper = scm_of ("'((padding . 2) (basic-distance . \"x\") . 5)");
  EXPECT_TRUE (Page_layout_problem::read_spacing_spec (
    improper, &d, vo_symbol2scm ("padding")));
  EXPECT_EQ (d, 2);
  EXPECT_FALSE (Page_layout_problem::read_spacing_spec (
    improper, &d, vo_symbol2scm ("basic-distance")));
  EXPECT_FALSE (Page_layout_problem::read_spacing_spec (
    improper, &d, vo_symbol2scm ("stretchability")));
  // Here one element is no pair at all, and the entry for the key has the empty list as its value,
  // which is no number.
  EXPECT_FALSE (Page_layout_problem::read_spacing_spec (
    scm_of ("'(padding (minimum-distance))"), &d,
    vo_symbol2scm ("minimum-distance")));
  // Failed reads leave the target as it was: the 2 comes from the padding read above, and three
  // failures since then have not touched it.
  EXPECT_EQ (d, 2);

  // Distance, minimum, the default strengths, then the stretchability.
  struct Row
  {
    char const *spec;
    double distance, min, stretch, compress;
  };
  // Compressing defaults to distance less minimum, 5 - 3 = 2, and stretching to the distance, 5.
  // In the first row the stretchability of 2 replaces that 5 although it is listed first, so the
  // order of the entries does not matter. Padding has no part in a spring: those rows keep the
  // spring's initial 1 and 1, hence 1 - 1 = 0 for compressing.
  std::vector<Row> const rows {
    {"'((stretchability . 2) (minimum-distance . 3) (basic-distance . 5))", 5,
     3, 2, 2},
    {"'((basic-distance . 5) (minimum-distance . 3))", 5, 3, 5, 2},
    {"'((padding . 9))", 1, 1, 1, 0},
    {"'()", 1, 1, 1, 0},
  };
  for (Row const &r : rows)
    {
      Spring s;
      Page_layout_problem::alter_spring_from_spacing_spec (scm_of (r.spec), &s);
      EXPECT_DOUBLE_EQ (s.distance (), r.distance) << r.spec;
      EXPECT_DOUBLE_EQ (s.min_distance (), r.min) << r.spec;
      EXPECT_DOUBLE_EQ (s.inverse_stretch_strength (), r.stretch) << r.spec;
      EXPECT_DOUBLE_EQ (s.inverse_compress_strength (), r.compress) << r.spec;
    }

  // Distances fixed by the line's first column.
  Vertical_fixture f ({true, false, true});
  f.process ();
  for (Paper_column *c : f.columns)
    c->set_system (f.root);
  // The first distance belongs to index 1 and the second to index 2. An entry that is not a number
  // counts as no fixed distance, which the query reports as an infinite value.
  set_property (f.columns[0], "line-break-system-details",
                scm_of ("'((alignment-distances . (5 +nan.0)))"));
  Spanner *s1 = f.staff ();
  Spanner *s2 = f.staff ();
  Spanner *loose = f.staff ();
  set_property (loose, "staff-affinity", scm_from_int (1));
  EXPECT_EQ (Page_layout_problem::get_fixed_spacing (s1, s2, 1, false, 0, 0), 5);
  EXPECT_TRUE (std::isinf (
    Page_layout_problem::get_fixed_spacing (s1, s2, 2, false, 0, 0)));
  // Index 1 has a distance of 5, but it is for spaceable lines only; the affinity of the second
  // line rules it out.
  EXPECT_TRUE (std::isinf (
    Page_layout_problem::get_fixed_spacing (s1, loose, 1, false, 0, 0)));
  EXPECT_EQ (Page_layout_problem::get_fixed_spacing (s1, s2, 1, true, 0, 2), 5);
  // The pure answer is kept per start.
  set_property (f.columns[0], "line-break-system-details", SCM_EOL);
  // The details are gone, yet the pure query repeats its 5 from the first call, while the unpure
  // one below reads the column again and finds nothing.
  EXPECT_EQ (Page_layout_problem::get_fixed_spacing (s1, s2, 1, true, 0, 2), 5);
  EXPECT_TRUE (std::isinf (
    Page_layout_problem::get_fixed_spacing (s1, s2, 1, false, 0, 0)));

  // Undoes the affinity of 1 set above, which had made this line a loose one.
  Page_layout_problem::mark_as_spaceable (loose);
  EXPECT_TRUE (Page_layout_problem::is_spaceable (loose));
}

// The groups carry two specs that differ in their id, so each answer shows whether another staff
// of the same group follows. Membership is looked at from both ends: the group's list of elements
// gives the order, and each staff's own grouper tells whose staff it is.
TEST (Staff_groups, spacing_within_and_after)
{
  Vertical_fixture f ({true, false, true});
  f.process ();
  // Sets both links between staff and group. They are independent of each other, which the nested
  // staff below makes use of.
  auto staff_in = [&] (Grob *group) {
    Spanner *s = f.staff ();
    if (group)
      {
        Pointer_group_interface::add_grob (group, vo_symbol2scm ("elements"), s);
        set_object (s, "staff-grouper", group->self_cell ());
      }
    return s;
  };
  auto grouper = [&] () {
    Spanner *g = new Spanner (Vertical_fixture::grob_def ("StaffGrouper"));
    set_property (g, "staff-staff-spacing", scm_of ("'((id . within))"));
    set_property (g, "staffgroup-staff-spacing", scm_of ("'((id . after))"));
    f.root->typeset_grob (g);
    return g;
  };
  // The pure form asks for a line that starts at rank 2, where empty staves may go; the unpure
  // form looks at the staves that are alive now.
  auto spacing = [] (Grob *s, bool pure) {
    return vo_scm_write_string (
      pure ? Axis_group_interface::calc_pure_staff_staff_spacing (
               s->self_cell (), scm_from_int (2), scm_from_int (2))
           : Axis_group_interface::calc_maybe_pure_staff_staff_spacing (
               s, false, 0, PURE_END_OF_SCORE));
  };

  // Without a grouper neither id can come back; the answer is a default that nothing in this test
  // sets.
  Spanner *alone = staff_in (nullptr);
  EXPECT_EQ (spacing (alone, false),
             "((basic-distance . 9) (minimum-distance . 7) (padding . 1)"
             " (stretchability . 5))");

  // a, a loose line, b (empty, removed in lines after the first), c; then
  // a staff of a nested group.
  Spanner *g = grouper ();
  Spanner *a = staff_in (g);
  Spanner *lyrics = staff_in (g);
  set_property (lyrics, "staff-affinity", scm_from_int (1));
  Spanner *b = staff_in (g);
  // No remove-first here, so b stays in a line starting at rank 0 and goes only in later ones. The
  // unpure rows still find it alive.
  set_property (b, "remove-empty", SCM_BOOL_T);
  Spanner *c = staff_in (g);
  Spanner *inner = grouper ();
  Spanner *d = staff_in (inner);
  // Now d is among the elements of g, right after c, but its own grouper remains the inner one.
  Pointer_group_interface::add_grob (g, vo_symbol2scm ("elements"), d);
  struct Row
  {
    Spanner *staff;
    bool pure;
    char const *want;
  };
  std::vector<Row> const rows {
    {a, false, "((id . within))"},  // past the loose line to b
    {a, true, "((id . within))"},   // past the removed b to c
    {b, false, "((id . within))"},
    {c, false, "((id . after))"},   // the next staff is another group's
    {d, false, "((id . after))"},   // the last of its group
  };
  for (Row const &r : rows)
    EXPECT_EQ (spacing (r.staff, r.pure), r.want);
  // With c removed too, nothing of the group follows a in the line.
  set_property (c, "remove-empty", SCM_BOOL_T);
  // For a moment d belongs to g, so a still has a follower beyond the removed b and c, and d as
  // the last has none. Once d points back to its inner group, the same search from a ends without
  // a staff of g, although d is still in the list.
  set_object (d, "staff-grouper", g->self_cell ());
  EXPECT_TRUE (Staff_grouper_interface::maybe_pure_within_group (g, a, true, 2, 2));
  EXPECT_FALSE (Staff_grouper_interface::maybe_pure_within_group (g, d, true, 2, 2));
  set_object (d, "staff-grouper", inner->self_cell ());
  EXPECT_FALSE (Staff_grouper_interface::maybe_pure_within_group (g, a, true, 2, 2));
  EXPECT_FALSE (Staff_grouper_interface::maybe_pure_within_group (g, alone, false, 0, 0));
}

// The staves are asked for by direction and by a horizontal range; a staff counts only if it is
// alive and its extent meets the range.
TEST (Staff_groups, extremal_staff)
{
  Vertical_fixture f ({true, false, true});
  Spanner *g = new Spanner (Vertical_fixture::grob_def ("StaffGrouper"));
  f.root->typeset_grob (g);
  std::vector<Spanner *> s;
  for (int k = 0; k < 3; k++)
    {
      s.push_back (f.staff ());
      Pointer_group_interface::add_grob (g, vo_symbol2scm ("elements"), s.back ());
      // The boxes are staggered: staff 0 covers 0 to 2, staff 1 covers 1 to 3 and staff 2 covers 2
      // to 4.
      f.box_item (s.back (), f.columns[1], box (k, k + 2, -1, 1));
    }
  Hara_kiri_group_spanner::add_interesting_item (s[1], s[1]);
  // Both properties are needed, since the only line starts at rank 0, where remove-empty alone
  // would keep the staff.
  set_property (s[2], "remove-empty", SCM_BOOL_T);
  set_property (s[2], "remove-first", SCM_BOOL_T);
  f.process ();
  EXPECT_EQ (Staff_grouper_interface::get_extremal_staff (g, f.root, UP,
                                                          Interval (0, 10)),
             s[0]);
  // The last staff goes as empty: the one above it is the lowest.
  EXPECT_EQ (Staff_grouper_interface::get_extremal_staff (g, f.root, DOWN,
                                                          Interval (0, 10)),
             s[1]);
  EXPECT_FALSE (s[2]->is_live ());
  // From 2.5 on, staff 0 is already over, as it ends at 2; staff 1 reaches to 3 and is the first
  // to match.
  EXPECT_EQ (Staff_grouper_interface::get_extremal_staff (g, f.root, UP,
                                                          Interval (2.5, 10)),
             s[1]);
  EXPECT_EQ (Staff_grouper_interface::get_extremal_staff (g, f.root, UP,
                                                          Interval (20, 30)),
             nullptr);
}

// Each row asks whether a group would go from a line between two ranks. The answer depends on the
// group's properties, the ranks its notes cover, and the groups that keep it alive or make it go.
TEST (Empty_staves, removal_table)
{
  // Ranks 0 to 8, breaks at the even ones.
  Vertical_fixture f ({true, false, true, false, true, false, true, false, true});
  f.process ();
  auto group = [&] (char const *props) {
    Spanner *s = f.staff ();
    for (SCM e = scm_of (props); scm_is_pair (e); e = scm_cdr (e))
      s->internal_set_property (scm_caar (e), scm_cdar (e));
    return s;
  };
  // The notes cover all ranks between their two columns, both ends included; equal columns give a
  // single rank.
  auto with_notes = [&] (Spanner *s, int from, int to) {
    Spanner *n = new Spanner (Breaking_fixture::definition ("Notes", "Spanner"));
    n->set_bound (LEFT, f.columns[from]);
    n->set_bound (RIGHT, f.columns[to]);
    f.root->typeset_grob (n);
    Hara_kiri_group_spanner::add_interesting_item (s, n);
  };
  char const *removable = "'((remove-empty . #t))";
  char const *all = "'((remove-empty . #t) (remove-first . #t))";
  Spanner *keeps = group ("'()");
  Spanner *first_kept = group (removable);
  Spanner *notes = group (all);
  with_notes (notes, 3, 5);
  Spanner *friend_of_notes = group (all);
  Spanner *killer = group (all);
  with_notes (killer, 6, 6);
  Spanner *victim = group (all);
  with_notes (victim, 6, 6);
  // The two groups name each other, so a search that simply followed the lists from group to group
  // would never end.
  Pointer_group_interface::add_grob (friend_of_notes,
                                     vo_symbol2scm ("keep-alive-with"), notes);
  Pointer_group_interface::add_grob (notes, vo_symbol2scm ("keep-alive-with"),
                                     friend_of_notes);
  // Both have notes at rank 6. There the victim goes because the killer stays, not because it is
  // empty.
  Pointer_group_interface::add_grob (victim, vo_symbol2scm ("make-dead-when"),
                                     killer);

  struct Row
  {
    Spanner *g;
    vsize start, end;
    bool goes;
  };
  // The notes cover ranks 3, 4 and 5, and both ends of a line count: 0 to 3 and 5 to 8 each touch
  // one note rank, and 4 to 4 hits the inside of the spanner, while 6 to 8 touches none.
  std::vector<Row> const rows {
    {keeps, 2, 4, false},       {first_kept, 0, 2, false},
    {first_kept, 2, 4, true},   {notes, 0, 2, true},
    {notes, 0, 3, false},       {notes, 4, 4, false},
    {notes, 5, 8, false},       {notes, 6, 8, true},
    {friend_of_notes, 2, 4, false}, {friend_of_notes, 6, 8, true},
    {killer, 6, 8, false},      {victim, 6, 8, true},
    {victim, 0, 2, true},
  };
  for (Row const &r : rows)
    EXPECT_EQ (Hara_kiri_group_spanner::request_suicide (r.g, r.start, r.end),
               r.goes)
      << r.start << ".." << r.end;
  EXPECT_EQ (vo_scm_write_string (get_property (notes, "important-column-ranks")),
             "#(3 4 5)");

  // Pure heights: empty where the group goes.
  f.box_item (notes, f.columns[1], box (0, 1, -2, 2));
  // No note rank lies in 6 to 8, so the height is the empty interval even though the group has a
  // box; 0 to 4 contains ranks 3 and 4 and gives the box's height.
  EXPECT_EQ (vo_scm_write_string (Hara_kiri_group_spanner::pure_height (
               notes->self_cell (), scm_from_int (6), scm_from_int (8))),
             "(+inf.0 . -inf.0)");
  EXPECT_EQ (vo_scm_write_string (Hara_kiri_group_spanner::pure_height (
               notes->self_cell (), scm_from_int (0), scm_from_int (4))),
             "(-2.0 . 2.0)");

  // Dead groups in the lists count not.
  killer->suicide ();
  // The table had this very request answered with true. With the killer dead, the victim's own
  // notes at rank 6 keep it.
  EXPECT_FALSE (Hara_kiri_group_spanner::request_suicide (victim, 6, 8));
}

// Removal follows the lists of elements downwards, from the group through the nested one to its
// item. A grob that is tied on only by its Y parent is not reached.
TEST (Empty_staves, suicide_kills_the_group_and_its_children)
{
  Vertical_fixture f ({true, false, true});
  f.process ();
  Spanner *s = f.staff ();
  set_property (s, "remove-empty", SCM_BOOL_T);
  set_property (s, "remove-first", SCM_BOOL_T);
  Spanner *nested = f.staff ();
  Pointer_group_interface::add_grob (s, vo_symbol2scm ("elements"), nested);
  Item *i = f.box_item (nested, f.columns[1], box (0, 1, 0, 1));
  Item *rider = f.box_item (nullptr, f.columns[1], box (0, 1, 0, 1));
  rider->set_parent (i, Y);
  // The callback considers the parent, here the nested staff, to which this test gives no remove
  // properties. It answers 0 as the offset and leaves the staff alive.
  EXPECT_EQ (vo_scm_write_string (
               Hara_kiri_group_spanner::force_hara_kiri_in_y_parent_callback (
                 i->self_cell ())),
             "0.0");
  // The nested group is no hara-kiri group: its item's Y parent is.
  EXPECT_TRUE (nested->is_live ());
  Hara_kiri_group_spanner::force_hara_kiri_callback (s->self_cell ());
  for (Grob *g : std::vector<Grob *> {s, nested, i})
    EXPECT_FALSE (g->is_live ());
  // Its Y parent has died, but the rider is in no group's list of elements.
  EXPECT_TRUE (rider->is_live ());
  // A dead group answers false and changes nothing.
  EXPECT_FALSE (Hara_kiri_group_spanner::request_suicide (s, 0, 2));
  Hara_kiri_group_spanner::consider_suicide (s);
  EXPECT_EQ (vo_scm_write_string (
               Hara_kiri_group_spanner::y_extent (s->self_cell ())),
             "(+inf.0 . -inf.0)");

  // What score code can reach: no Y parent, no spanner.
  Item *top = f.box_item (nullptr, f.columns[1], box (0, 1, 0, 1));
  // Each call should log one programming error and return: the first grob has no Y parent, and the
  // second call gets an item where a spanner is needed.
  std::string log = logged_at_debug ([&] {
    Hara_kiri_group_spanner::force_hara_kiri_in_y_parent_callback (
      top->self_cell ());
    Hara_kiri_group_spanner::consider_suicide (top);
  });
  EXPECT_EQ (count_in (log, "programming error"), 2) << log;
  EXPECT_TRUE (top->is_live ());
}

TEST (Empty_staves, find_in_range)
{
  SCM const v = scm_of ("#(1 4 9)");
  struct Row
  {
    SCM vec;
    vsize lo, hi, min, max;
    bool found;
  };
  // LO and HI are indices with HI left out, MIN and MAX are values with both included. In #(1 4 9)
  // the range 2 to 3 falls between two entries. Indices 1 to 3 leave out the 1, and indices 0 to 2
  // leave out the 9, so those values are not found.
  std::vector<Row> const rows {
    {scm_of ("#()"), 0, 0, 0, 100, false},
    {scm_of ("#(5)"), 0, 1, 5, 5, true},
    {scm_of ("#(5)"), 0, 1, 6, 9, false},
    {scm_of ("#(5)"), 0, 1, 0, 4, false},
    {v, 0, 3, 2, 3, false},
    {v, 0, 3, 2, 4, true},
    {v, 0, 3, 9, 9, true},
    {v, 0, 3, 10, 2147483647, false},
    {v, 0, 3, 0, 1, true},
    {v, 1, 3, 0, 1, false},
    {v, 0, 2, 9, 9, false},
  };
  for (Row const &r : rows)
    EXPECT_EQ (find_in_range (r.vec, r.lo, r.hi, r.min, r.max), r.found)
      << r.min << ".." << r.max;
}
