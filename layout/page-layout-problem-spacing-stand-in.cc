// Stands in for the spacing specs between lines until they exist: specs
// read into springs, the choice of spec between two lines without its
// warning, and fixed distances read without a cache.

#include "page-layout-problem.hh"

#include "system.hh"

// Turns spacing alists into numbers for springs and picks which grob's alist governs two
// neighbouring lines. get_spacing_spec chooses by whether the lines are spaceable and by the
// affinity of loose ones; alter_spring_from_spacing_spec reads the entries of a spec through
// read_spacing_spec. That reader writes dest only when it returns true, so callers test the result
// before using the number. get_fixed_spacing stands apart: it looks up a distance set at a line
// break and gives -infinity for none.
bool
Page_layout_problem::read_spacing_spec (SCM spec, double *dest, SCM sym)
{
  for (SCM s = spec; scm_is_pair (s); s = scm_cdr (s))
    {
      SCM entry = scm_car (s);
      if (scm_is_pair (entry) && scm_is_eq (scm_car (entry), sym))
        {
          if (!scm_is_number (scm_cdr (entry)))
            return false;
          *dest = scm_to_double (scm_cdr (entry));
          return true;
        }
    }
  return false;
}

void
Page_layout_problem::alter_spring_from_spacing_spec (SCM spec, Spring *spring)
{
  double space;
  if (read_spacing_spec (spec, &space, vo_symbol2scm ("basic-distance")))
    spring->set_distance (space);
  if (read_spacing_spec (spec, &space, vo_symbol2scm ("minimum-distance")))
    spring->set_min_distance (space);
  // The defaults go in before stretchability is read, so that a value in the spec has the last
  // word.
  spring->set_default_strength ();
  if (read_spacing_spec (spec, &space, vo_symbol2scm ("stretchability")))
    spring->set_inverse_stretch_strength (space);
}

namespace
{
// An entry already in the spec wins, whatever its value; otherwise the new pair goes in front and
// the grob's own alist stays unchanged.
SCM
add_stretchability (SCM spec, double stretch)
{
  SCM const key = vo_symbol2scm ("stretchability");
  for (SCM s = spec; scm_is_pair (s); s = scm_cdr (s))
    if (scm_is_pair (scm_car (s)) && scm_is_eq (scm_caar (s), key))
      return spec;
  return scm_cons (scm_cons (key, scm_from_double (stretch)), spec);
}

int
affinity (Grob *g)
{
  SCM a = get_property (g, "staff-affinity");
  if (scm_is_exact_integer (a))
    {
      // Clamping first keeps a huge integer from overflowing scm_to_int. The bounds lie one step
      // outside the valid range, so 7 becomes 2 and ends as 0 instead of passing for 1.
      int v = scm_to_int (scm_max (scm_from_int (-2),
                                   scm_min (a, scm_from_int (2))));
      if (v >= -1 && v <= 1)
        return v;
    }
  return 0;
}
} // namespace

SCM
Page_layout_problem::get_spacing_spec (Grob *before, Grob *after, bool pure,
                                       vsize start, vsize end)
{
  // With a neighbour missing there is no property to read, so the spec holds nothing but a very
  // large stretchability.
  if (!before || !after)
    return add_stretchability (SCM_EOL, 1e8);
  auto prop = [&] (Grob *g, char const *name) {
    return g->internal_get_maybe_pure_property (scm_from_utf8_symbol (name), pure,
                                                start, end);
  };
  if (is_spaceable (before))
    {
      if (is_spaceable (after))
        return prop (before, "staff-staff-spacing");
      if (affinity (after) == DOWN)
        return add_stretchability (
          prop (after, "nonstaff-unrelatedstaff-spacing"), 1e6);
      return prop (after, "nonstaff-relatedstaff-spacing");
    }
  if (is_spaceable (after))
    {
      if (affinity (before) == UP)
        return add_stretchability (
          prop (before, "nonstaff-unrelatedstaff-spacing"), 1e6);
      return prop (before, "nonstaff-relatedstaff-spacing");
    }
  if (affinity (before) == UP && affinity (after) == DOWN)
    return add_stretchability (prop (before, "nonstaff-unrelatedstaff-spacing"),
                               1e6);
  return prop (before, "nonstaff-nonstaff-spacing");
}

double
Page_layout_problem::get_fixed_spacing (Grob *before, Grob *after,
                                        int spaceable_index, bool pure,
                                        vsize start, vsize end)
{
  System *sys = pure ? Grob::get_system (before) : before->get_system ();
  Grob *bound = sys ? sys->get_maybe_pure_bound (LEFT, pure, start, end)
                    : nullptr;
  if (!bound || !is_spaceable (before) || !is_spaceable (after))
    return -std::numeric_limits<double>::infinity ();
  SCM details = get_property (bound, "line-break-system-details");
  SCM list = robust_assq_ref (vo_symbol2scm ("alignment-distances"), details,
                              SCM_EOL);
  if (scm_is_pair (list))
    {
      // spaceable_index counts from 1: with distances (10 12), index 2 reads element 1, which is
      // 12. The comparison turns away -infinity and NaN.
      SCM d = robust_list_ref (spaceable_index - 1, list);
      if (scm_is_real (d) && scm_to_double (d) >= -DBL_MAX)
        return scm_to_double (d);
    }
  return -std::numeric_limits<double>::infinity ();
}

void
Page_layout_problem::mark_as_spaceable (Grob *g)
{
  // As #f is no integer, affinity reads a marked grob as 0.
  set_property (g, "staff-affinity", SCM_BOOL_F);
}
