/*
 * Gathers the ties of a chord under one spanner and has them laid out together. As ties are added,
 * add_tie makes the column their Y parent and gives it first bounds; before_line_breaking then
 * widens these to cover the whole set. Later calc_positioning_done sorts the ties and passes them
 * to a Tie_formatting_problem, which sets their shapes and directions.
 */
#include "tie-column.hh"

#include "directional-element-interface.hh"
#include "grob-interface.hh"
#include "rhythmic-head.hh"
#include "guarded-callback.hh"
#include "item.hh"
#include "paper-column.hh"
#include "pointer-group-interface.hh"
#include "spanner.hh"
#include "tie-formatting-problem.hh"
#include "tie.hh"

#include <algorithm>

namespace
{
int
bound_rank (Spanner *s, Direction d)
{
  Item *b = s->get_bound (d);
  Paper_column *c = b ? b->get_column () : nullptr;
  return c ? c->get_rank () : 0;
}

// Ignores its argument and gives the same answer as calc_positioning_done does.
SCM
positioned (SCM)
{
  return SCM_BOOL_T;
}

SCM
nothing (SCM)
{
  return SCM_UNSPECIFIED;
}
} // namespace

void
Tie_column::add_tie (Grob *column, Spanner *tie)
{
  Spanner *me = dynamic_cast<Spanner *> (column);
  if (!me || !tie)
    return;
  // A tie that already hangs from a column is left there, so that it is not laid out twice.
  if (has_named_interface (tie->get_parent (Y), "tie-column-interface"))
    return;

  // Only existing heads become bounds.
  if (tie->get_bound (LEFT)
      && (!me->get_bound (LEFT)
          || bound_rank (me, LEFT) > bound_rank (tie, LEFT)))
    for (Direction d : {LEFT, RIGHT})
      if (Grob *h = Tie::head (tie, d))
        me->set_bound (d, h);

  tie->set_parent (me, Y);
  Pointer_group_interface::add_grob (me, vo_symbol2scm ("ties"), tie);
}

VO_MAKE_GUARDED_SCHEME_CALLBACK (Tie_column, before_line_breaking, 1, nothing);
SCM
Tie_column::before_line_breaking (SCM smob)
{
  Spanner *me = dynamic_cast<Spanner *> (
    vo_smob_arg<Grob> (smob, 1, "Tie_column::before_line_breaking"));
  if (!me)
    return SCM_UNSPECIFIED;
  for (Grob *g : extract_grob_array (me, "ties"))
    {
      Spanner *tie = dynamic_cast<Spanner *> (g);
      if (!tie)
        continue;
      for (Direction d : {LEFT, RIGHT})
        {
          Grob *h = Tie::head (tie, d);
          if (!h)
            continue;
          // Multiplying by d lets one test serve both ends. With the left bound at rank 5 and a
          // tie starting at 3, -3 > -5 moves it to the earlier head; on the right, 9 > 8 moves it
          // to the later one.
          if (!me->get_bound (d)
              || d * bound_rank (tie, d) > d * bound_rank (me, d))
            me->set_bound (d, h);
        }
    }
  return SCM_UNSPECIFIED;
}

VO_MAKE_GUARDED_SCHEME_CALLBACK (Tie_column, calc_positioning_done, 1,
                                 positioned);
SCM
Tie_column::calc_positioning_done (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Tie_column::calc_positioning_done");
  std::vector<Grob *> ties;
  // A tie without both ends is never placed.
  for (Grob *g : extract_grob_array (me, "ties"))
    if (Spanner *s = dynamic_cast<Spanner *> (g))
      if (s->get_bound (LEFT) && s->get_bound (RIGHT))
        ties.push_back (g);
  if (ties.empty ())
    return SCM_BOOL_T;

  // Set before the work starts, so that reading the property during the layout finds a value.
  set_property (me, "positioning-done", SCM_BOOL_T);
  std::stable_sort (ties.begin (), ties.end (), Tie::less);

  Tie_formatting_problem problem;
  // The problem matches ties to results by index, so from_ties and place_ties must get the same
  // vector in the same order. The manual configuration has to come after from_ties, since it is
  // written into the specifications made there.
  problem.from_ties (ties);
  problem.set_manual_tie_configuration (get_property (me, "tie-configuration"));
  problem.place_ties (ties);
  return SCM_BOOL_T;
}

ADD_INTERFACE (Tie_column,
               "Object that sets directions of multiple ties in a tied chord.",
               "positioning-done tie-configuration ties");
