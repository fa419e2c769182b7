/*
 * Gives stems without a direction of their own the direction of their neighbours in a melodic
 * line. add_stem links spanner and stem both ways and installs the callback. The callback then
 * walks the whole list and also writes the answers for the other neutral stems, so one walk
 * settles the line.
 */
#include "melody-spanner.hh"

#include "grob-interface.hh"
#include "grob.hh"
#include "pointer-group-interface.hh"

#include <vector>

namespace
{
// -1, 0 or 1 when X is such an exact integer, else 0.
int
direction_value (SCM x)
{
  return is_scm<Direction> (x) ? from_scm<Direction> (x) : 0;
}
} // namespace

void
Melody_spanner::add_stem (Grob *me, Grob *stem)
{
  Pointer_group_interface::add_grob (me, vo_symbol2scm ("stems"), stem);
  set_object (stem, "melody-spanner", me->self_cell ());
  set_property (stem, "neutral-direction", calc_neutral_stem_direction_proc);
}

VO_MAKE_SCHEME_CALLBACK (Melody_spanner, calc_neutral_stem_direction, 1);
SCM
Melody_spanner::calc_neutral_stem_direction (SCM smob)
{
  Grob *stem = vo_smob_arg<Grob> (
    smob, 1, "Melody_spanner::calc_neutral_stem_direction");
  Grob *me = unsmob<Grob> (get_object (stem, "melody-spanner"));
  if (!me || !me->is_live ())
    return scm_from_int (DOWN);

  std::vector<Grob *> const stems = extract_grob_array (me, "stems");
  // Nothing to walk: as for a missing spanner.
  if (stems.empty ())
    return scm_from_int (DOWN);

  std::vector<int> dirs;
  dirs.reserve (stems.size ());
  for (Grob *s : stems)
    dirs.push_back (direction_value (get_property (s, "default-direction")));

  vsize const n = dirs.size ();
  SCM result = SCM_EOL;
  vsize next = 0;
  // The stems from last up to next form one neutral run. For directions 1, 0, 0, 1 the first pass
  // sees an empty run and the second gives stems 1 and 2 the value 1.
  while (next < n && !dirs[next])
    next++;
  // last is one past the index of the last non-neutral stem before a run.
  vsize last = 0;
  bool have_last = false;
  for (;;)
    {
      // Agreeing neighbours decide, or a single one at an end of the line. For 1, 0, -1, or with
      // no directed stem at all, the spanner's own neutral-direction does.
      int const d1 = have_last ? dirs[last - 1] : 0;
      int const d2 = next < n ? dirs[next] : 0;
      int t;
      if (d1 && (!d2 || d2 == d1))
        t = d1;
      else if (!d1 && d2)
        t = d2;
      else
        t = direction_value (get_property (me, "neutral-direction"));
      for (vsize i = last; i < next; i++)
        {
          // The asking stem gets its value by return, the others by property. The result stays the
          // empty list if that stem is in no neutral run.
          if (stems[i] == stem)
            result = scm_from_int (t);
          else
            set_property (stems[i], "neutral-direction", scm_from_int (t));
        }
      // The next run starts at the first neutral stem after NEXT.
      vsize j = next;
      while (j < n && dirs[j])
        j++;
      if (j >= n)
        break;
      last = j;
      have_last = j > 0;
      next = j;
      while (next < n && !dirs[next])
        next++;
    }
  return result;
}

ADD_INTERFACE (Melody_spanner, "Context dependent typesetting decisions.",
               "stems neutral-direction ");
