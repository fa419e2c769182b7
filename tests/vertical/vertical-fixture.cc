/*
 * Builds the staves, alignments and boxes that the vertical tests measure, on top of the columns
 * and the root system of the breaking fixture. Staves and alignments come from the program's own
 * grob definitions and span all columns, while boxes get fixed extents. Each grob is put into its
 * parents first and typeset by the root last. The free functions at the end make boxes and print
 * intervals for comparison.
 */
#include "vertical-fixture.hh"

#include "align-interface.hh"
#include "axis-group-interface.hh"
#include "lookup.hh"
#include "skyline-pair.hh"
#include "stencil.hh"

#include <cmath>
#include <cstdio>

Vertical_fixture::Vertical_fixture (std::vector<bool> const &breakable)
  : Breaking_fixture (breakable)
{
}

SCM
Vertical_fixture::grob_def (char const *name)
{
  // NAME is pasted in behind a quote and so becomes a symbol; an unknown name yields #f instead of
  // a definition.
  return scm_c_eval_string (
    (std::string ("(assq-ref all-grob-descriptions '") + name + ")").c_str ());
}

Spanner *
Vertical_fixture::spanning (char const *name)
{
  Spanner *s = new Spanner (grob_def (name));
  s->set_bound (LEFT, columns.front ());
  s->set_bound (RIGHT, columns.back ());
  return s;
}

Spanner *
Vertical_fixture::staff (Spanner *align)
{
  Spanner *s = spanning ("VerticalAxisGroup");
  if (align)
    Align_interface::add_element (align, s);
  Axis_group_interface::add_element (root, s);
  root->typeset_grob (s);
  return s;
}

Spanner *
Vertical_fixture::alignment ()
{
  Spanner *a = spanning ("VerticalAlignment");
  // These tests place staves at their minimum distances; the page layout
  // replaces this callback with its ideal distances.
  set_property (a, "positioning-done",
                scm_c_eval_string ("vo:align-interface::align-to-minimum-distances"));
  Axis_group_interface::add_element (root, a);
  set_object (root, "vertical-alignment", a->self_cell ());
  root->typeset_grob (a);
  return a;
}

Item *
Vertical_fixture::box_item (Grob *group, Grob *col, Box const &b,
                            std::string const &extra,
                            std::string const &ifaces)
{
  Item *i = new Item (definition ("VertBox", "Item", extra, ifaces));
  // Every item needs a column; without one it goes to the first.
  Axis_group_interface::add_element (col ? col : columns.front (), i);
  if (group)
    Axis_group_interface::add_element (group, i);
  // Extents, stencil and skylines all come from the same box, so whichever of them a calculation
  // uses, it sees the same shape.
  set_property (i, "X-extent", interval_to_scm (b[X]));
  set_property (i, "Y-extent", interval_to_scm (b[Y]));
  set_property (i, "stencil", Lookup::round_filled_box (b, 0).smobbed_copy ());
  set_property (i, "vertical-skylines", Skyline_pair ({b}, X).smobbed_copy ());
  root->typeset_grob (i);
  return i;
}

double
Vertical_fixture::y_of (Grob *item, Grob *g)
{
  return item->relative_coordinate (g, Y);
}

Box
box (double x0, double x1, double y0, double y1)
{
  return Box (Interval (x0, x1), Interval (y0, y1));
}

std::string
iv_text (Interval const &i)
{
  if (i.is_empty ())
    return "empty";
  // Values below 1e-9 in size print as 0, so that neither rounding residue nor a negative zero
  // makes equal intervals differ in text.
  auto r = [] (double x) {
    char buf[64];
    snprintf (buf, sizeof buf, "%.9g", std::fabs (x) < 1e-9 ? 0.0 : x);
    return std::string (buf);
  };
  return "[" + r (i[LEFT]) + ", " + r (i[RIGHT]) + "]";
}
