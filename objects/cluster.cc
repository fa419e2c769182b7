/*
 * Draws a cluster spanner as stairs or as a ramp through the vertical extents of its columns.
 * Cluster::print gathers a bottom and a top point for each column, may add a pair at the right end
 * when the cluster goes on in the next line, and passes both lists to brew_cluster_piece, which
 * picks the shape by `style'. Cluster_beacon::height turns staff positions into a vertical extent.
 */
#include "cluster.hh"

#include "grob-interface.hh"
#include "grob.hh"
#include "international.hh"
#include "item.hh"
#include "lookup.hh"
#include "pointer-group-interface.hh"
#include "spanner.hh"
#include "staff-symbol-referencer.hh"
#include "stencil.hh"
#include "warn.hh"

#include <utility>

// BOTTOM and TOP run in parallel, one pair per column from left to right; surplus points in the
// longer list are ignored. A missing style removes the grob, while missing points only report an
// error.
Stencil
brew_cluster_piece (Grob *me, std::vector<Offset> const &bottom,
                    std::vector<Offset> const &top)
{
  double const ss = Staff_symbol_referencer::staff_space (me);
  double const blot = ss / 2;
  double const inset = ss / 4;
  double const overhang = ss / 8;
  SCM const padding_scm = get_property (me, "padding");
  double const padding = scm_is_real (padding_scm) ? scm_to_double (padding_scm) : 0.0;

  SCM const style = get_property (me, "style");
  if (!scm_is_symbol (style))
    {
      programming_error ("ClusterSpanner.style should be defined as a symbol.");
      me->suicide ();
      return Stencil ();
    }
  size_t const n = std::min (bottom.size (), top.size ());
  if (!n)
    {
      programming_error ("no points provided");
      return Stencil ();
    }

  // PADDING grows a box only vertically; the callers add the overhang in X. Neighbouring boxes
  // thus overlap by twice the overhang, a quarter of a staff space, which keeps their rounded
  // corners from leaving a notch at the full width of the join.
  auto box = [&] (double x0, double x1, double y0, double y1) {
    return Lookup::round_filled_box (
      Box (Interval (x0, x1), Interval (y0 - padding, y1 + padding)), blot,
      me);
  };
  Stencil out;
  // The one-sided stairs differ in the column that sets the height of a step. With columns 0, 1, 2
  // at x = 0, 4, 10, the left-sided steps take their heights from columns 0 and 1, the right-sided
  // ones from 1 and 2; the remaining column lends only its x.
  std::string const name = vo_symbol2string (style);
  if (name == "leftsided-stairs")
    for (size_t i = 0; i + 1 < n; i++)
      out.add_stencil (box (bottom[i][X] - overhang, top[i + 1][X] + overhang,
                            bottom[i][Y], top[i][Y]));
  else if (name == "rightsided-stairs")
    for (size_t i = 1; i < n; i++)
      out.add_stencil (box (bottom[i - 1][X] - overhang, top[i][X] + overhang,
                            bottom[i][Y], top[i][Y]));
  else if (name == "centered-stairs")
    {
      // Here a step reaches halfway to the neighbouring columns: for x = 0, 4, 10 the steps run 0
      // to 2, 2 to 7 and 7 to 10, before the overhang.
      double left = bottom[0][X];
      for (size_t i = 0; i + 1 < n; i++)
        {
          double const mid = (bottom[i][X] + bottom[i + 1][X]) / 2;
          out.add_stencil (box (left - overhang, mid + overhang, bottom[i][Y],
                                top[i][Y]));
          left = mid;
        }
      // The last column has no right neighbour, so its step ends at its own x. For a single column
      // this is the only box.
      out.add_stencil (box (left - overhang, bottom[n - 1][X] + overhang,
                            bottom[n - 1][Y], top[n - 1][Y]));
    }
  else if (name == "ramp")
    {
      // One closed contour: along the bottom to the right, then back along the top. Only the end
      // points are pulled in by the inset; the inner ones keep the x of their column.
      std::vector<Offset> points;
      points.push_back (Offset (bottom[0][X] + inset, bottom[0][Y] - padding));
      for (size_t i = 1; i + 1 < n; i++)
        points.push_back (Offset (bottom[i][X], bottom[i][Y] - padding));
      points.push_back (
        Offset (bottom[n - 1][X] - inset, bottom[n - 1][Y] - padding));
      points.push_back (Offset (top[n - 1][X] - inset, top[n - 1][Y] + padding));
      // The test reads i before the decrement, so n = 4 visits 2 and then 1, leaving out both end
      // columns, which are added separately.
      for (size_t i = n - 1; i-- > 1;)
        points.push_back (Offset (top[i][X], top[i][Y] + padding));
      points.push_back (Offset (top[0][X] + inset, top[0][Y] + padding));
      out = Lookup::round_filled_polygon (points, blot, -1.0);
    }
  else
    me->warning (_f ("unknown cluster style `%s'", name.c_str ()));
  return out;
}

namespace
{
Grob *
common_y (Grob *me, std::vector<Grob *> const &columns)
{
  return common_refpoint_of_array (columns, me, Y);
}
} // namespace

VO_MAKE_SCHEME_CALLBACK (Cluster, calc_cross_staff, 1);
SCM
Cluster::calc_cross_staff (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Cluster::calc_cross_staff");
  std::vector<Grob *> const &columns = extract_grob_array (me, "columns");
  Grob *const common = common_y (me, columns);
  // The cluster is cross-staff when taking in its columns leads to a refpoint other than its own Y
  // parent.
  return scm_from_bool (common != me->get_parent (Y));
}

VO_MAKE_SCHEME_CALLBACK (Cluster, print, 1);
SCM
Cluster::print (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Cluster::print");
  Spanner *const spanner = dynamic_cast<Spanner *> (me);
  if (!spanner)
    {
      programming_error ("Cluster::print (): not a spanner");
      return SCM_EOL;
    }
  std::vector<Grob *> const columns = extract_grob_array (me, "columns");
  if (columns.empty ())
    {
      me->warning (_ ("junking empty cluster"));
      me->suicide ();
      return SCM_EOL;
    }
  Item *const left = spanner->get_bound (LEFT);
  Item *const right = spanner->get_bound (RIGHT);
  if (!left || !right)
    {
      me->suicide ();
      return SCM_EOL;
    }
  // The X refpoint has to cover both bounds and the columns, since their coordinates are
  // subtracted from one another below.
  Grob *commonx = left->common_refpoint (right, X);
  commonx = common_refpoint_of_array (columns, commonx, X);
  Grob *const commony = common_y (me, columns);

  double const x0 = left->relative_coordinate (commonx, X);
  std::vector<Offset> bottom, top;
  for (Grob *c : columns)
    {
      Interval const y = c->extent (commony, Y);
      double const x = c->relative_coordinate (commonx, X) - x0;
      bottom.push_back (Offset (x, y[DOWN]));
      top.push_back (Offset (x, y[UP]));
    }
  // At a line break the shape leads on to the pitch that follows: the first column of the next
  // piece gives the height, but the point sits at the right bound of this line.
  if (Spanner *next = spanner->broken_neighbor (RIGHT))
    {
      std::vector<Grob *> const next_columns = extract_grob_array (next, "columns");
      if (!next_columns.empty ())
        {
          // That column is measured in the frame of its own piece, not from COMMONY, which belongs
          // to this line.
          Grob *const next_common = common_y (next, next_columns);
          Interval const y = next_columns[0]->extent (next_common, Y);
          double const x = right->relative_coordinate (commonx, X) - x0;
          bottom.push_back (Offset (x, y[DOWN]));
          top.push_back (Offset (x, y[UP]));
        }
    }
  Stencil out = brew_cluster_piece (me, bottom, top);
  // The heights were measured from COMMONY, so the spanner's own offset is taken out: extents of 3
  // to 5 with the spanner at 2 are drawn at 1 to 3.
  out.translate_axis (-me->relative_coordinate (commony, Y), Y);
  return out.smobbed_copy ();
}

VO_MAKE_SCHEME_CALLBACK (Cluster_beacon, height, 1);
SCM
Cluster_beacon::height (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Cluster_beacon::height");
  SCM const p = get_property (me, "positions");
  if (scm_is_pair (p) && scm_is_real (scm_car (p)) && scm_is_real (scm_cdr (p)))
    {
      double const lo = scm_to_double (scm_car (p));
      double const hi = scm_to_double (scm_cdr (p));
      if (lo > hi)
        return interval_to_scm (Interval (lo, hi));
      // `positions' counts in half staff spaces: (-2 . 4) at staff space 1 gives an extent of -1
      // to 2.
      double const half = Staff_symbol_referencer::staff_space (me) / 2;
      double a = lo * half, b = hi * half;
      if (a > b)
        std::swap (a, b);
      return interval_to_scm (Interval (a, b));
    }
  // Without a pair of reals the extent is the single point 0, not an empty interval.
  return interval_to_scm (Interval (0, 0));
}

ADD_INTERFACE (Cluster,
               "A graphically drawn musical cluster.\n\n"
               "@code{padding} adds to the vertical extent of the shape (top"
               " and bottom).\n\n"
               "The property @code{style} controls the shape of cluster"
               " segments.  Valid values include @code{leftsided-stairs},"
               " @code{rightsided-stairs}, @code{centered-stairs}, and"
               " @code{ramp}.\n",
               "style padding columns ");

ADD_INTERFACE (Cluster_beacon,
               "A place holder for the cluster spanner to determine the"
               " vertical extents of a cluster spanner at this X@tie{}position.",
               "positions ");
