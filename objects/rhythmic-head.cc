/*
 * Reads and links the data that note heads and rests have in common, with robust_int turning
 * unusable property values into a fallback.
 */
#include "rhythmic-head.hh"

#include "grob-interface.hh"
#include "item.hh"

#include <climits>
#include <cmath>

int
robust_int (SCM x, int fallback)
{
  if (is_scm<int> (x))
    return from_scm<int> (x);
  if (scm_is_real (x))
    {
      double const d = std::trunc (scm_to_double (x));
      // NaN fails both comparisons and yields FALLBACK, as does 1e12; 2.7 gives 2.
      if (d >= INT_MIN && d <= INT_MAX)
        return static_cast<int> (d);
    }
  return fallback;
}

Item *
Rhythmic_head::get_dots (Grob *me)
{
  return to_item (unsmob<Grob> (get_object (me, "dot")));
}

Item *
Rhythmic_head::get_stem (Grob *me)
{
  return to_item (unsmob<Grob> (get_object (me, "stem")));
}

int
Rhythmic_head::dot_count (Grob *me)
{
  Item *dots = get_dots (me);
  if (!dots)
    return 0;
  SCM c = get_property (dots, "dot-count");
  // Anything that isn't an int counts as no dots.
  return is_scm<int> (c) ? from_scm<int> (c) : 0;
}

void
Rhythmic_head::set_dots (Grob *me, Item *dots)
{
  set_object (me, "dot", dots->self_cell ());
}

int
Rhythmic_head::duration_log (Grob *me)
{
  // An unusable log reads as 0 here, whereas the rest code falls back to 2.
  return robust_int (get_property (me, "duration-log"), 0);
}

ADD_INTERFACE (Rhythmic_head, "Note head or rest.",
               "dot duration-log glissando-skip stem ");
