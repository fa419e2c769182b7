#include "stem.hh"

#include "directional-element-interface.hh"
#include "grob.hh"
#include "pointer-group-interface.hh"
#include "staff-symbol-referencer.hh"

#include <climits>

Drul_array<Grob *>
Stem::extremal_heads (Grob *me)
{
  Drul_array<int> extpos (INT_MAX, INT_MIN);
  Drul_array<Grob *> exthead (nullptr, nullptr);
  for (Grob *n : extract_grob_array (me, "note-heads"))
    {
      int const p = Staff_symbol_referencer::get_rounded_position (n);
      if (p < extpos[DOWN])
        {
          extpos[DOWN] = p;
          exthead[DOWN] = n;
        }
      if (p >= extpos[UP])
        {
          extpos[UP] = p;
          exthead[UP] = n;
        }
    }
  return exthead;
}

Grob *
Stem::first_head (Grob *me)
{
  Direction const d = get_grob_direction (me);
  return d ? extremal_heads (me)[-d] : nullptr;
}

Grob *
Stem::last_head (Grob *me)
{
  Direction const d = get_grob_direction (me);
  return d ? extremal_heads (me)[d] : nullptr;
}

Interval
Stem::head_positions (Grob *me)
{
  Drul_array<Grob *> e = extremal_heads (me);
  if (!e[DOWN])
    return Interval ();
  return Interval (Staff_symbol_referencer::get_position (e[DOWN]),
                   Staff_symbol_referencer::get_position (e[UP]));
}

Grob *
Stem::flag (Grob *me)
{
  return unsmob<Grob> (get_object (me, "flag"));
}
