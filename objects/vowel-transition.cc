/*
 * Turns the minimum lengths of a vowel transition into rods, which keep columns a least distance
 * apart. set_spacing_rods covers each way the line may fall: both ends on one line, the part
 * before the first possible break, and the part after the last one. Padding comes from
 * bound-details, with the broken entries used at the ends that lie at a break.
 */
#include "vowel-transition.hh"

#include "item.hh"
#include "lyric-extender.hh"
#include "moment.hh"
#include "rod.hh"
#include "spanner.hh"
#include "system.hh"

namespace
{
// The padding of the sub-alist WHICH of bound-details, 0 without one.
double
bound_padding (Grob *me, char const *which)
{
  SCM const details = get_property (me, "bound-details");
  SCM const sub = robust_assq_ref (scm_from_utf8_symbol (which), details, SCM_BOOL_F);
  return lyric_finite_real (
    robust_assq_ref (vo_symbol2scm ("padding"), sub, SCM_BOOL_F), 0.0);
}

void
add_rod (Item *left, Item *right, double length)
{
  Rod rod;
  rod.item_drul_[LEFT] = left;
  rod.item_drul_[RIGHT] = right;
  // Both items must be set before this line, since the protrusion is worked out from the rod's
  // bounds.
  rod.distance_ = length + rod.bounds_protrusion ();
  rod.add_to_cols ();
}
} // namespace

VO_MAKE_SCHEME_CALLBACK (Vowel_transition, set_spacing_rods, 1);
SCM
Vowel_transition::set_spacing_rods (SCM smob)
{
  Spanner *me = to_spanner (
    vo_smob_arg<Grob> (smob, 1, "Vowel_transition::set_spacing_rods"));
  if (!me)
    return SCM_UNSPECIFIED;
  SCM const ml_scm = get_property (me, "minimum-length");
  SCM const mlab_scm = get_property (me, "minimum-length-after-break");
  // One of the two lengths is enough to go on; if only the length after a break is set, ml becomes
  // 0 and the other rods consist of padding and protrusion.
  if (!scm_is_number (ml_scm) && !scm_is_number (mlab_scm))
    return SCM_UNSPECIFIED;
  double const ml = lyric_finite_real (ml_scm, 0.0);

  Item *left = me->get_bound (LEFT);
  Item *right = me->get_bound (RIGHT);
  System *root = get_root_system (me);
  if (!left || !right || !root)
    return SCM_UNSPECIFIED;
  std::vector<Item *> const cols
    = root->broken_col_range (left, right);

  double const pad_left = bound_padding (me, "left");
  double const pad_right = bound_padding (me, "right");
  double const padb_left = bound_padding (me, "left-broken");
  double const padb_right = bound_padding (me, "right-broken");

  if (!cols.empty ())
    {
      // The piece of the first break column that ends a line. With length 4, left padding 1 and
      // right-broken padding 0.5 the rod asks for 5.5 before the protrusion.
      if (Item *end = cols.front ()->find_prebroken_piece (LEFT))
        add_rod (left, end, ml + pad_left + padb_right);
      if (Item *start = cols.back ()->find_prebroken_piece (RIGHT))
        {
          bool const after_break
            = scm_is_eq (get_property (me, "after-line-breaking"), SCM_BOOL_T);
          // If no time passes between the last break and the right bound, nothing is left to sing
          // after that break, so room is reserved there only when after-line-breaking is #t.
          if (spanned_time_interval (start, right).length ().to_bool ()
              || after_break)
            {
              // A missing length after the break falls back to the ordinary minimum; one that is a
              // number but not a finite real counts as 0.
              double const v = scm_is_number (mlab_scm)
                                 ? lyric_finite_real (mlab_scm, 0.0)
                                 : ml;
              add_rod (start, right, v + padb_left + pad_right);
            }
        }
    }

  double const length = ml + pad_left + pad_right;
  Rod rod;
  rod.item_drul_[LEFT] = left;
  rod.item_drul_[RIGHT] = right;
  rod.distance_ = length + rod.bounds_protrusion ();
  double const distance = rod.distance_;
  rod.add_to_cols ();
  // When a break can fall at the right bound itself, its line-ending piece stands in a column of
  // its own and needs a rod too. It reuses the distance computed for the unbroken bound,
  // protrusion included.
  if (Item *piece = right->find_prebroken_piece (LEFT))
    {
      Rod again;
      again.item_drul_[LEFT] = left;
      again.item_drul_[RIGHT] = piece;
      again.distance_ = distance;
      again.add_to_cols ();
    }
  return SCM_UNSPECIFIED;
}
