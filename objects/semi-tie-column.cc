/*
 * Places the ties of one chord that hang on a single head, and finds the side their heads stand
 * on. calc_positioning_done drops ties without a head from `ties`, sorts the rest by staff
 * position and hands them to Tie_formatting_problem. Semi_tie::calc_control_points starts that
 * work by reading the column's `positioning-done`, then returns the points stored on its own tie.
 */
#include "semi-tie-column.hh"

#include "directional-element-interface.hh"
#include "grob-array.hh"
#include "grob-interface.hh"
#include "guarded-callback.hh"
#include "item.hh"
#include "pointer-group-interface.hh"
#include "semi-tie.hh"
#include "tie-formatting-problem.hh"
#include "tie.hh"

#include <algorithm>

namespace
{
// Values other than the exact integers -1, 0 and 1 become CENTER, so 2, 0.5 or a symbol cannot
// reach the cast.
Direction
direction_of (SCM d)
{
  return scm_is_exact_integer (d) && scm_is_signed_integer (d, -1, 1)
           ? Direction (scm_to_int (d))
           : CENTER;
}

SCM
positioned (SCM)
{
  return SCM_BOOL_T;
}

SCM
left (SCM)
{
  return scm_from_int (LEFT);
}
} // namespace

VO_MAKE_GUARDED_SCHEME_CALLBACK (Semi_tie_column, calc_head_direction, 1, left);
SCM
Semi_tie_column::calc_head_direction (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Semi_tie_column::calc_head_direction");
  Direction d = LEFT;
  bool first = true;
  for (Grob *s : extract_grob_array (me, "ties"))
    {
      Direction const this_dir = direction_of (get_property (s, "head-direction"));
      if (!first && this_dir != d)
        {
          // The side found so far wins: LEFT, LEFT, RIGHT reports the error and gives LEFT. A
          // column without ties gives LEFT too.
          me->programming_error ("all semi-ties in a semi-tie-column should"
                                 " have the same head-direction");
          return scm_from_int (d);
        }
      d = this_dir;
      first = false;
    }
  return scm_from_int (d);
}

VO_MAKE_GUARDED_SCHEME_CALLBACK (Semi_tie_column, calc_positioning_done, 1,
                                 positioned);
SCM
Semi_tie_column::calc_positioning_done (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1,
                                "Semi_tie_column::calc_positioning_done");
  // Set before the work, so a read of the property during the placing below finds a value.
  set_property (me, "positioning-done", SCM_BOOL_T);

  // A semi-tie without head has no place: it leaves the column.
  std::vector<Grob *> ties;
  bool lost = false;
  for (Grob *g : extract_grob_array (me, "ties"))
    {
      Item *i = dynamic_cast<Item *> (g);
      if (i && Semi_tie::head (i))
        ties.push_back (g);
      else if (g->is_live ())
        {
          if (!lost)
            g->programming_error ("LV tie without head?!");
          lost = true;
          g->suicide ();
        }
    }
  // The array is rewritten after the loop over it has ended, and only when a live tie was dropped.
  if (lost)
    if (Grob_array *ga = unsmob<Grob_array> (get_object (me, "ties")))
      {
        ga->clear ();
        for (Grob *g : ties)
          ga->add (g);
      }
  if (ties.empty ())
    return SCM_BOOL_T;

  // Stable, so ties at equal staff positions keep their order from `ties`.
  std::stable_sort (ties.begin (), ties.end (), Semi_tie::less);

  Tie_formatting_problem problem;
  problem.from_semi_ties (ties, direction_of (get_property (me, "head-direction")));
  problem.set_manual_tie_configuration (get_property (me, "tie-configuration"));
  problem.place_ties (ties);
  return SCM_BOOL_T;
}

ADD_INTERFACE (Semi_tie_column,
               "The interface for a column of l.v. (laissez vibrer) ties.",
               "positioning-done head-direction tie-configuration ties");
