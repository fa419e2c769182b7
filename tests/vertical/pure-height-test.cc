// The pure heights of one staff: the table per gap between breaks and
// the queries over ranges.

#include "vertical-fixture.hh"

#include "align-interface.hh"
#include "axis-group-interface.hh"
#include "paper-column.hh"
#include "pointer-group-interface.hh"

#include <gtest/gtest.h>

#include <functional>

namespace
{
Interval
entry (SCM table, bool begin, vsize j)
{
  SCM v = begin ? scm_car (table) : scm_cdr (table);
  SCM e = scm_c_vector_ref (v, j);
  return Interval (scm_to_double (scm_car (e)), scm_to_double (scm_cdr (e)));
}
} // namespace

TEST (Pure_heights, table_per_gap)
{
  // Breaks at ranks 0, 2 and 4.
  Vertical_fixture f ({true, false, true, false, true});
  Spanner *align = f.alignment ();
  Spanner *s = f.staff (align);
  // Inside the staff: [-2, 2] in the musical columns.
  for (int c : {1, 3})
    f.box_item (s, f.columns[c], box (0, 1, -2, 2));
  // Clefs visible except at a line's end, at ranks 0 and 2.
  std::vector<Item *> clefs;
  for (int c : {0, 2})
    clefs.push_back (f.box_item (s, f.columns[c], box (0, 1, -3, 3),
                                 "(break-visibility . #(#f #t #t))"));
  // A spanner over the break at rank 2, low.
  Spanner *low = new Spanner (Breaking_fixture::definition ("Low", "Spanner"));
  low->set_bound (LEFT, f.columns[1]);
  low->set_bound (RIGHT, f.columns[3]);
  set_property (low, "Y-extent", interval_to_scm (Interval (-5, -4)));
  Axis_group_interface::add_element (s, low);
  f.root->typeset_grob (low);
  // Outside the staff above (column 1) and below (column 3); a cross-staff
  // grob would reach 100.
  f.box_item (s, f.columns[1], box (0, 1, 0, 1),
              "(direction . 1) (outside-staff-priority . 100)");
  f.box_item (s, f.columns[3], box (0, 1, -1, 0),
              "(direction . -1) (outside-staff-priority . 100)"
              " (outside-staff-padding . 1)");
  f.box_item (s, f.columns[1], box (0, 1, 0, 100), "(cross-staff . #t)");
  f.process ();
  // The piece that begins a line is taller than the clef inside one.
  Item *starting = clefs[1]->find_prebroken_piece (RIGHT);
  ASSERT_TRUE (starting);
  set_property (starting, "Y-extent", interval_to_scm (Interval (-6, 3)));

  SCM table = get_property (s, "adjacent-pure-heights");
  ASSERT_TRUE (scm_is_pair (table));
  EXPECT_EQ (scm_c_vector_length (scm_car (table)), 2u);
  EXPECT_EQ (scm_c_vector_length (scm_cdr (table)), 2u);
  // Line starts: the clef's piece that begins the line; from rank 2 the
  // spanner too.
  EXPECT_IV (entry (table, true, 0), -3, 3);
  EXPECT_IV (entry (table, true, 1), -6, 3);
  // Along the line: the unbroken clef at rank 2, the spanner before its
  // end, the outside grobs moved clear of the staff by their padding.
  // Above: bottom 0.46 over the staff's top of 3; below: top 1 under the
  // staff's bottom of -5.
  EXPECT_IV (entry (table, false, 0), -5, 4.46);
  EXPECT_IV (entry (table, false, 1), -7, 2);

  // Queries unite the entries of the breaks from START up to END; a start
  // that is no break rank begins at the next break, so a line beginning
  // there has no beginning of its own.
  EXPECT_TRUE (Axis_group_interface::begin_of_line_pure_height (s, 1).is_empty ());
  EXPECT_IV (Axis_group_interface::begin_of_line_pure_height (s, 2), -6, 3);
  EXPECT_IV (Axis_group_interface::rest_of_line_pure_height (s, 1, 4), -7, 2);
  EXPECT_IV (Axis_group_interface::rest_of_line_pure_height (s, 0, 4), -7, 4.46);
  EXPECT_IV (Axis_group_interface::rest_of_line_pure_height (s, 2, 4), -7, 2);
  EXPECT_IV (Axis_group_interface::sum_partial_pure_heights (s, 2, 4), -7, 3);
  // In an alignment the group's pure height is the sum of both parts.
  EXPECT_IV (Axis_group_interface::pure_group_height (s, 2, 4), -7, 3);
  EXPECT_IV (Axis_group_interface::pure_group_height (s, 0, 2), -5, 4.46);

  // A second query for a range reads no table.
  SCM other = scm_cons (scm_c_make_vector (2, interval_to_scm (Interval (7, 8))),
                        scm_c_make_vector (2, interval_to_scm (Interval (7, 8))));
  set_property (s, "adjacent-pure-heights", other);
  EXPECT_IV (Axis_group_interface::rest_of_line_pure_height (s, 2, 4), -7, 2);
  EXPECT_IV (Axis_group_interface::rest_of_line_pure_height (s, 0, 3), 7, 8);

  // Only spanners have these heights.
  EXPECT_IV (Axis_group_interface::part_of_line_pure_height (f.columns[1], true,
                                                             0, 2),
             0, 0);
}

TEST (Pure_heights, outside_the_alignment_and_messages)
{
  Vertical_fixture f ({true, false, true});
  Spanner *s = f.staff ();
  f.box_item (s, f.columns[1], box (0, 1, -2, 2));
  f.process ();
  // Not in an alignment: measured from the relevant grobs directly.
  EXPECT_IV (Axis_group_interface::pure_group_height (s, 0, 2), -2, 2);
  EXPECT_EQ (vo_scm_write_string (Axis_group_interface::pure_height (
               s->self_cell (), scm_from_double (0.5), SCM_BOOL_F)),
             "(-2.0 . 2.0)");

  // A System whose line starts with a fixed extent.
  set_property (f.columns[0], "line-break-system-details",
                scm_c_eval_string ("'((system-Y-extent . (-7 . 3)))"));
  EXPECT_EQ (vo_scm_write_string (Axis_group_interface::pure_height (
               f.root->self_cell (), scm_from_int (0), scm_from_int (2))),
             "(-7 . 3)");

  struct Row
  {
    char const *text;
    std::function<void (Vertical_fixture &)> run;
  };
  std::vector<Row> const rows {
    {"no pure Y common refpoint",
     [] (Vertical_fixture &g) {
       Spanner *t = g.staff ();
       set_object (t, "pure-Y-common", SCM_EOL);
       EXPECT_TRUE (Axis_group_interface::pure_group_height (t, 0, 2).is_empty ());
     }},
    {"My pure_y_common is a VerticalAlignment, which might contain several"
     " staves.",
     [] (Vertical_fixture &g) {
       Spanner *align = g.alignment ();
       Spanner *t = g.staff (align);
       Item *i = g.box_item (nullptr, g.columns[1], box (0, 1, 0, 1));
       i->set_parent (align, Y);
       Pointer_group_interface::add_grob (t, vo_symbol2scm ("elements"), i);
       EXPECT_EQ (unsmob<Grob> (get_object (t, "pure-Y-common")), t);
     }},
    {"No common parent found in calc_pure_y_common.",
     [] (Vertical_fixture &g) {
       Spanner *t = g.staff ();
       Item *i = g.box_item (nullptr, g.columns[1], box (0, 1, 0, 1));
       Pointer_group_interface::add_grob (t, vo_symbol2scm ("elements"), i);
       EXPECT_TRUE (scm_is_null (get_object (t, "pure-Y-common")));
     }},
  };
  for (Row const &r : rows)
    {
      std::string log = logged_at_debug ([&] { r.run (f); });
      EXPECT_EQ (count_in (log, r.text), 1) << log;
    }
}
