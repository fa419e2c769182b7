#include "paper-column.hh"

#include "bar-line.hh"
#include "grob-array.hh"
#include "grob-interface.hh"
#include "moment.hh"
#include "pointer-group-interface.hh"
#include "spanner.hh"
#include "system.hh"

void
Paper_column::derived_mark () const
{
  Item::derived_mark ();
  // Scheme code may hold a column longer than its score holds the line.
  if (system_)
    scm_gc_mark (system_->self_cell ());
}

bool
Paper_column::internal_set_as_bound_of_spanner (Spanner *s, Direction)
{
  bool const ok = s->accepts_as_bound_paper_column (this);
  if (ok)
    Pointer_group_interface::add_grob (this, vo_symbol2scm ("bounded-by-me"),
                                       s);
  return ok;
}

Moment
Paper_column::when_mom (Grob *me)
{
  return robust_scm2moment (get_property (me, "when"), Moment (0));
}

bool
Paper_column::is_musical (Grob *me)
{
  Moment const *m = unsmob<Moment> (get_property (me, "shortest-starter-duration"));
  return m && m->to_bool ();
}

bool
Paper_column::is_breakable (Grob *me)
{
  return scm_is_symbol (get_property (me, "line-break-permission"));
}

namespace
{
bool
has_grobs (Grob *me, SCM sym)
{
  Grob_array *a = unsmob<Grob_array> (me->internal_get_object (sym));
  return a && !a->empty ();
}
} // namespace

bool
Paper_column::is_used (Grob *me)
{
  if (has_grobs (me, vo_symbol2scm ("elements"))
      || has_grobs (me, vo_symbol2scm ("bounded-by-me"))
      || is_breakable (me))
    return true;
  if (scm_is_eq (get_property (me, "used"), SCM_BOOL_T))
    return true;
  SCM labels = get_property (me, "labels");
  return scm_is_pair (labels);
}

bool
Paper_column::is_extraneous_column_from_ligature (Grob *me)
{
  if (!is_musical (me))
    return false;
  bool seen = false;
  for (Grob *g : extract_grob_array (me, "elements"))
    {
      if (!g || !g->internal_has_interface (vo_symbol2scm ("rhythmic-head-interface")))
        continue;
      Item *it = dynamic_cast<Item *> (g);
      if (it && it->get_column () == me)
        return false;
      seen = true;
    }
  return seen;
}

Interval
Paper_column::get_interface_extent (Grob *me, SCM iface, Axis a)
{
  Interval ext (0, 0);
  for (Grob *g : extract_grob_array (me, "elements"))
    if (g && g->internal_has_interface (iface))
      ext.unite (robust_relative_extent (g, g, a));
  return ext;
}

namespace
{
bool
is_break_alignment (Grob *g)
{
  return g && g->internal_has_interface (vo_symbol2scm ("break-alignment-interface"));
}

bool
is_bar_line (Grob *g)
{
  return g && Bar_line::non_empty_barline (g);
}
} // namespace

Interval
Paper_column::break_align_width (Grob *me, SCM align_syms)
{
  Grob *p = me->get_parent (X);
  if (scm_is_symbol (align_syms))
    align_syms = scm_list_1 (align_syms);
  double const c = me->relative_coordinate (p, X);
  if (is_musical (me))
    {
      me->programming_error ("tried to get break-align-width of a musical column");
      return Interval (c, c);
    }
  SCM const elts = vo_symbol2scm ("elements");
  for (SCM s = align_syms; scm_is_pair (s); s = scm_cdr (s))
    {
      SCM sym = scm_car (s);
      Grob *found = nullptr;
      if (scm_is_eq (sym, vo_symbol2scm ("staff-bar")))
        found = Pointer_group_interface::find_grob (me, elts, is_bar_line);
      else if (scm_is_eq (sym, vo_symbol2scm ("break-alignment")))
        found = Pointer_group_interface::find_grob (me, elts, is_break_alignment);
      else
        for (Grob *g : extract_grob_array (me, "elements"))
          if (g && scm_is_eq (get_property (g, "break-align-symbol"), sym)
              && !g->extent (g, X).is_empty ())
            {
              found = g;
              break;
            }
      if (found)
        return found->extent (p, X);
    }
  return Interval (c, c);
}

VO_MAKE_SCHEME_CALLBACK (Paper_column, before_line_breaking, 1);
SCM
Paper_column::before_line_breaking (SCM grob)
{
  Paper_column *me = unsmob<Paper_column> (grob);
  if (!me)
    vo_wrong_smob_arg (Grob::is_smob, grob, 1,
                       "Paper_column::before_line_breaking");
  if (Grob_array *ga = unsmob<Grob_array> (get_object (me, "bounded-by-me")))
    ga->filter ([] (Grob const *g) { return g && g->is_live (); });
  return SCM_UNSPECIFIED;
}

ADD_INTERFACE (Paper_column,
               "@code{Paper_column} objects form the top-most X@tie{}parents"
               " for items.  There are two types of columns: musical and"
               " non-musical, to which musical and non-musical objects are"
               " attached respectively.  The spacing engine determines the"
               " X@tie{}positions of these objects.\n"
               "\n"
               "They are numbered, the first (leftmost) is column@tie{}0."
               "  Numbering happens before line breaking, and columns are not"
               " renumbered after line breaking.  Since many columns go"
               " unused, you should only use the rank field to get ordering"
               " information.  Two adjacent columns may have non-adjacent"
               " numbers.",
               "between-cols bounded-by-me full-measure-extra-space"
               " grace-spacing labels line-break-system-details"
               " line-break-penalty line-break-permission maybe-loose"
               " page-break-penalty page-break-permission page-turn-penalty"
               " page-turn-permission rhythmic-location"
               " shortest-playing-duration shortest-starter-duration spacing"
               " used when ");
