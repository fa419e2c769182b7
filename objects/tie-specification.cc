/*
 * Gathers what a tie or semi-tie grob fixes in advance: its position from the heads and the
 * overrides that were set on it.
 */
#include "tie-specification.hh"

#include "grob.hh"
#include "item.hh"
#include "semi-tie.hh"
#include "spanner.hh"
#include "tie.hh"
#include "vora-guile.hh"

#include <cmath>

bool
is_manual_tie_position (SCM v)
{
  if (!scm_is_real (v))
    return false;
  double const d = scm_to_double (v);
  return std::isfinite (d) && std::fabs (d) <= 10000.0;
}

void
Tie_specification::from_grob (Grob *me)
{
  tie_ = me;
  // The raw data is tested first, so a direction still held as a callback does not count as
  // forced.
  if (scm_is_number (get_property_data (me, "direction")))
    {
      SCM const d = get_property (me, "direction");
      has_manual_dir_ = true;
      manual_dir_ = (scm_is_exact_integer (d) && scm_is_signed_integer (d, -1, 1))
                      ? Direction (scm_to_int (d))
                      : CENTER;
    }

  if (Spanner *s = dynamic_cast<Spanner *> (me))
    position_ = Tie::get_position (s);
  else if (Item *i = dynamic_cast<Item *> (me))
    position_ = Semi_tie::get_position (i);
  else
    {
      me->programming_error ("grob is neither a tie nor a semi-tie");
      position_ = 0;
    }

  SCM const pos = get_property (me, "staff-position");
  if (is_manual_tie_position (pos))
    {
      // Exactness carries meaning: 3 leaves has_manual_delta_y_ false, while 3.0 or 2.5 sets it.
      has_manual_delta_y_ = !scm_is_true (scm_exact_p (pos));
      has_manual_position_ = true;
      manual_position_ = scm_to_double (pos);
    }
}
