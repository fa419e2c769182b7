/*
 * Stacks scripts around a note by editing their properties before line breaking, without placing
 * them itself. The scripts list is filled by add_side_positioned; the two callbacks pick grobs
 * from it and pass them to order_grobs, which splits them by direction and lets order_side link or
 * reprioritise each side. The column callback leaves out grobs placed beside the note, the row
 * callback those placed above or below.
 */
#include "script-column.hh"

#include "directional-element-interface.hh"
#include "grob-interface.hh"
#include "pointer-group-interface.hh"
#include "rhythmic-head.hh"
#include "side-position-interface.hh"

#include <algorithm>
#include <cmath>
#include <utility>

VO_DEFINE (vo_grob_script_priority_less, "vo:grob-script-priority-less", 2, 0,
           0, (SCM a, SCM b),
           "Compare two grobs by script priority.  For internal use.")
{
  VO_ASSERT_SMOB (Grob, a, 1);
  VO_ASSERT_SMOB (Grob, b, 2);
  SCM const pa = get_property (unsmob<Grob> (a), "script-priority");
  SCM const pb = get_property (unsmob<Grob> (b), "script-priority");
  // Both priorities must be ints; otherwise a type error is raised rather than an order made up.
  if (!is_scm<int> (pa))
    vo_wrong_type_arg (__func__, 1, pa, "integer");
  if (!is_scm<int> (pb))
    vo_wrong_type_arg (__func__, 2, pb, "integer");
  return scm_from_bool (from_scm<int> (pa) < from_scm<int> (pb));
}

void
Script_column::add_side_positioned (Grob *me, Grob *grob)
{
  if (!scm_is_number (get_property (grob, "script-priority")))
    return;
  Pointer_group_interface::add_grob (me, vo_symbol2scm ("scripts"), grob);
  // The link back lets a script find the column it was filed with.
  set_object (grob, "script-column", me->self_cell ());
}

namespace
{
double
real_or_zero (SCM x)
{
  return scm_is_real (x) ? scm_to_double (x) : 0.0;
}

void
order_side (std::vector<Grob *> const &side)
{
  // Priorities read once; the sort keeps the given order of equals.
  std::vector<std::pair<double, Grob *>> keyed;
  keyed.reserve (side.size ());
  for (Grob *g : side)
    keyed.emplace_back (real_or_zero (get_property (g, "script-priority")), g);
  std::stable_sort (keyed.begin (), keyed.end (),
                    [] (auto const &x, auto const &y) {
                      return x.first < y.first;
                    });

  Grob *last = nullptr;
  SCM last_initial = SCM_EOL;
  for (size_t i = 0; i < keyed.size (); i++)
    {
      Grob *g = keyed[i].second;
      // The priority is kept as it was before raising, while last_now below is read afresh to see
      // the raise. Three scripts at 500 thus become 500, 500.1 and 500.2; comparing with the
      // raised 500.1 would leave the third at 500. Priorities that already differ are left alone.
      SCM const initial = get_property (g, "outside-staff-priority");
      if (last)
        {
          SCM const last_now = get_property (last, "outside-staff-priority");
          // When the previous grob has no outside-staff priority, g gets all earlier grobs as
          // support, so that it is placed beyond them.
          if (!scm_is_number (last_now))
            for (size_t j = 0; j < i; j++)
              Side_position_interface::add_support (g, keyed[j].second);
          else if (!scm_is_number (initial)
                   || std::fabs (real_or_zero (initial)
                                 - real_or_zero (last_initial))
                        < 0.001)
            set_property (g, "outside-staff-priority",
                          vo_from_double (real_or_zero (last_now) + 0.1));
        }
      last = g;
      last_initial = initial;
    }
}
} // namespace

void
Script_column::order_grobs (std::vector<Grob *> grobs)
{
  // A grob with no direction goes with the lower side.
  std::vector<Grob *> down, up;
  for (Grob *g : grobs)
    (get_grob_direction (g) == UP ? up : down).push_back (g);
  order_side (down);
  order_side (up);
}

VO_MAKE_SCHEME_CALLBACK (Script_column, before_line_breaking, 1);
SCM
Script_column::before_line_breaking (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Script_column::before_line_breaking");
  // Compared with the stored offset itself: a grob that uses this procedure sits beside the note
  // and takes no part in the vertical stack.
  SCM const beside = Side_position_interface::x_aligned_side_proc;
  std::vector<Grob *> staffed;
  for (Grob *g : extract_grob_array (me, "scripts"))
    if (!scm_is_eq (get_property_data (g, "X-offset"), beside))
      staffed.push_back (g);
  order_grobs (staffed);
  return SCM_UNSPECIFIED;
}

VO_MAKE_SCHEME_CALLBACK (Script_column, row_before_line_breaking, 1);
SCM
Script_column::row_before_line_breaking (SCM smob)
{
  Grob *me
    = vo_smob_arg<Grob> (smob, 1, "Script_column::row_before_line_breaking");
  SCM const above_below = Side_position_interface::y_aligned_side_proc;
  // Accidentals and arpeggios are tied to no single parent here: they join each group, and with no
  // group they are not ordered at all.
  std::vector<Grob *> shared;
  // Groups in the order their parents first appear: no address decides.
  std::vector<std::pair<Grob *, std::vector<Grob *>>> groups;
  for (Grob *g : extract_grob_array (me, "scripts"))
    {
      if (has_named_interface (g, "accidental-placement-interface")
          || has_named_interface (g, "arpeggio-interface"))
        shared.push_back (g);
      else if (!scm_is_eq (get_property_data (g, "Y-offset"), above_below))
        {
          Grob *parent = g->get_parent (Y);
          auto it = std::find_if (groups.begin (), groups.end (),
                                  [parent] (auto const &e) {
                                    return e.first == parent;
                                  });
          if (it == groups.end ())
            {
              groups.emplace_back (parent, std::vector<Grob *> ());
              // Growing the vector may move its storage, so the old iterator can't be used.
              it = groups.end () - 1;
            }
          it->second.push_back (g);
        }
    }
  for (auto &group : groups)
    {
      std::vector<Grob *> members = group.second;
      // Appended last, the shared grobs come after members of equal priority, since the sort is
      // stable.
      members.insert (members.end (), shared.begin (), shared.end ());
      order_grobs (members);
    }
  return SCM_UNSPECIFIED;
}

ADD_INTERFACE (Script_column,
               "An interface that sorts scripts according to their"
               " @code{script-priority} and @code{outside-staff-priority}.",
               "scripts ");
