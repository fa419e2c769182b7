// The spring from the prefatory items of one staff (clef, key, time
// signature, bar line) to what follows them.

#include "staff-spacing.hh"

#include "directional-element-interface.hh"
#include "grob-interface.hh"
#include "item.hh"
#include "note-column.hh"
#include "paper-column.hh"
#include "spacing-interface.hh"
#include "staff-symbol-referencer.hh"
#include "stem.hh"
#include "warn.hh"

#include <algorithm>
#include <climits>
#include <cmath>

namespace
{
// The fixed and the ideal distance of one space-alist entry (TYPE .
// AMOUNT) after an item of extent EXT.
void
prefatory_distances (SCM type, double amount, Interval const &ext,
                     double *fixed, double *ideal)
{
  // For an extent of (0, 2), an amount of 3 gives a widest of 3, while an amount of 1 gives 2, the
  // item's own right edge.
  double const l = ext[LEFT];
  double const r = ext[RIGHT];
  double const widest = l + std::max (ext.length (), amount);
  // The gap between fixed and ideal later becomes the stretch of the spring, so the two types that
  // set both alike give none. With extent (0, 2) and amount 3, extra-space gives 2 and 5,
  // semi-fixed-space 3.5 and 5. An unknown type gets one unit of space after the item.
  if (scm_is_eq (type, vo_symbol2scm ("fixed-space")))
    *fixed = *ideal = r + amount;
  else if (scm_is_eq (type, vo_symbol2scm ("extra-space")))
    {
      *fixed = r;
      *ideal = r + amount;
    }
  else if (scm_is_eq (type, vo_symbol2scm ("semi-fixed-space")))
    {
      *fixed = r + amount / 2;
      *ideal = r + amount;
    }
  else if (scm_is_eq (type, vo_symbol2scm ("minimum-space")))
    {
      *fixed = r;
      *ideal = widest;
    }
  else if (scm_is_eq (type, vo_symbol2scm ("minimum-fixed-space")))
    *fixed = *ideal = widest;
  else
    {
      *fixed = r;
      *ideal = r + 1.0;
    }
}
} // namespace

Interval
Staff_spacing::bar_y_positions (Grob *bar)
{
  Interval bar_size;
  if (!bar || !bar->internal_has_interface (vo_symbol2scm ("bar-line-interface")))
    return bar_size;
  SCM const glyph = get_property (bar, "glyph-name");
  std::string const name = scm_is_string (glyph) ? vo_scm2string (glyph) : "";
  if (name.empty () || (name[0] != '|' && name[0] != '.'))
    return bar_size;
  Grob *staff = Staff_symbol_referencer::get_staff_symbol (bar);
  // Without a staff symbol or a common reference point, the bar is measured against itself.
  Grob *common = staff ? bar->common_refpoint (staff, Y) : bar;
  if (!common)
    common = bar;
  bar_size = bar->extent (common, Y);
  double const space = Staff_symbol_referencer::staff_space (bar);
  if (space != 0.0 && !bar_size.is_empty ())
    {
      // An extent of (-2, 2) with a staff space of 0.5 becomes (-4, 4). Taking min and max keeps
      // the ends in order if the staff space is negative.
      double const lo = bar_size[LEFT] / space;
      double const hi = bar_size[RIGHT] / space;
      bar_size = Interval (std::min (lo, hi), std::max (lo, hi));
    }
  return bar_size;
}

// Extra room for a down stem standing right after a bar line. It grows with the height the two
// share, and is 0 for other grobs, other stem directions and an empty BAR_HEIGHT.
double
Staff_spacing::optical_correction (Grob *me, Grob *g, Interval bar_height)
{
  if (!g || !g->internal_has_interface (vo_symbol2scm ("note-column-interface"))
      || bar_height.is_empty ())
    return 0.0;
  Grob *stem = Note_column::get_stem (g);
  if (!stem || get_grob_direction (stem) != DOWN
      || !Stem::is_normal_stem (stem))
    return 0.0;
  Interval o = stem->maybe_pure_extent (stem, Y, true, 0, INT_MAX);
  o.intersect (bar_height);
  // A shared height of 3.5 gives 0.5; from 7 upwards the result stays at 1, before the property
  // scales it.
  double const r = std::min (o.is_empty () ? 0.0 : std::fabs (o.length ()) / 7.0,
                             1.0);
  SCM const correction = get_property (me, "stem-spacing-correction");
  return scm_is_real (correction) ? r * scm_to_double (correction) : r;
}

// The largest correction among the note columns to the right, so that the neediest one gets its
// room. If LAST_GROB is no bar line the span is empty and the result is 0.
double
Staff_spacing::next_notes_correction (Grob *me, Grob *last_grob)
{
  Interval const bar = bar_y_positions (last_grob);
  // The note columns are looked up on the original, as ME may be a broken copy of it.
  Grob *unbroken = me->original () ? me->original () : me;
  double max_corr = 0.0;
  for (Item *column : Spacing_interface::right_note_columns (unbroken))
    max_corr = std::max (max_corr, optical_correction (me, column, bar));
  return max_corr;
}

// Takes the outermost break-aligned item of ME, reads its "space-alist" entry for notes, and turns
// that into a spring no tighter than the columns allow. Where an input is missing, the result is
// the default spring.
Spring
Staff_spacing::get_spacing (Grob *me, Grob *right_col,
                            double situational_space)
{
  Item *me_item = dynamic_cast<Item *> (me);
  Item *left_col = me_item ? me_item->get_column () : nullptr;
  if (!me_item || !left_col || !right_col)
    return Spring ();
  Interval ext;
  Item *last = Spacing_interface::extremal_break_aligned_grob (
    me, LEFT, me_item->break_status_dir (), &ext);
  if (!last)
    return Spring ();

  SCM const alist = get_property (last, "space-alist");
  // scm_ilength is negative for anything but a proper list, which scm_assq below needs.
  if (scm_ilength (alist) < 0)
    return Spring ();
  SCM def = scm_assq (vo_symbol2scm ("first-note"), alist);
  // An item that is not at a line break prefers "next-note" and keeps "first-note" as its
  // fallback.
  if (me_item->break_status_dir () == CENTER)
    {
      SCM const next = scm_assq (vo_symbol2scm ("next-note"), alist);
      if (scm_is_pair (next))
        def = next;
    }
  if (!scm_is_pair (def) || !scm_is_pair (scm_cdr (def)))
    {
      programming_error ("unknown prefatory spacing");
      return Spring ();
    }
  // An entry reads (first-note extra-space . 2.0), so the amount is the cddr, not the caddr.
  SCM const type = scm_cadr (def);
  SCM const amount_scm = scm_cddr (def);
  double const amount = scm_is_real (amount_scm) ? scm_to_double (amount_scm) : 0.0;

  double fixed = 0.0;
  double ideal = 0.0;
  prefatory_distances (type, amount, ext, &fixed, &ideal);
  // Taken before the situational space and the correction are added: these move the note away but
  // make the spring no more elastic.
  double const stretch = ideal - fixed;
  ideal += situational_space;

  double const correction = next_notes_correction (me, last);
  fixed += correction;
  ideal += correction;

  double const min = Paper_column::minimum_distance (left_col, right_col);
  // Keeps the fixed distance at least 0.3 above the minimum. With fixed 1, ideal 3 and a minimum
  // of 1.5, fixed becomes 1.8 and ideal stays 3; a minimum of 4 lifts both to 4.3.
  fixed += std::max (0.0, 0.3 + min - fixed);
  ideal = std::max (ideal, fixed);

  Spring spring (ideal, min);
  // Replaces the default strengths set by the constructor. Ideal 3 and fixed 1.8 give compress
  // 1.2, so the spring shrinks to the fixed distance at force -1 and to its minimum of 1.5 at
  // -1.25.
  spring.set_inverse_stretch_strength (std::max (stretch, 0.0));
  spring.set_inverse_compress_strength (std::max (ideal - fixed, 0.0));
  return spring;
}

ADD_INTERFACE (Staff_spacing,
               "This object calculates spacing details from a breakable"
               " symbol (left) to another object.  For example, it takes"
               " care of optical spacing from a bar line to a note.",
               "stem-spacing-correction ");
