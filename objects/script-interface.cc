/*
 * Gives a script its glyph, its side and its horizontal parent. The side is worked out from
 * another grob by calc_direction, which then reads positioning-done so that the script is hung on
 * a note head; print picks the glyph that fits the side. The cross-staff callback tells whether
 * the script depends on a stem or slur that is itself cross-staff.
 */
#include "script-interface.hh"

#include "directional-element-interface.hh"
#include "font-interface.hh"
#include "font-metric.hh"
#include "grob-interface.hh"
#include "item.hh"
#include "note-column.hh"
#include "stem.hh"
#include "stencil.hh"

namespace
{
// A side from -1 to 1, FALLBACK for anything else.
int
small_direction (SCM x, int fallback)
{
  // An inexact 1.0 takes the fallback, and so does 2.
  return scm_is_signed_integer (x, -1, 1) && scm_is_exact_integer (x)
           ? scm_to_int (x)
           : fallback;
}
} // namespace

Stencil
Script_interface::get_stencil (Grob *me, Direction d)
{
  SCM const s = get_property (me, "script-stencil");
  // Nothing to draw for a script that its table never described.
  if (!scm_is_pair (s))
    return Stencil ();
  if (!scm_is_eq (SCM_CAR (s), vo_symbol2scm ("zint")))
    return Stencil ();
  SCM name = SCM_CDR (s);
  // A pair names one glyph for each side; CENTER gets the UP one.
  if (scm_is_pair (name))
    name = d == DOWN ? SCM_CAR (name) : SCM_CDR (name);
  if (!scm_is_string (name))
    {
      // A setting of the input's: said where the script comes from.
      me->warning ("script-stencil must be (zint . NAME)"
                   " or (zint . (DOWN . UP))");
      return Stencil ();
    }
  // Without a font the script draws nothing, and no warning is given.
  Font_metric *fm = Font_interface::get_default_font (me);
  return fm ? fm->find_by_name ("scripts." + vo_scm2string (name)) : Stencil ();
}

Direction
Script_interface::get_direction (Grob *me)
{
  // A value of 1 puts the script on the source's side and -1 opposite it: a source pointing up
  // with -1 gives DOWN. Without a source the answer is CENTER, which calc_direction has to deal
  // with.
  int const relative
    = small_direction (get_property (me, "side-relative-direction"), 1);
  if (Grob *source = unsmob<Grob> (get_object (me, "direction-source")))
    return static_cast<Direction> (relative * get_grob_direction (source));
  return CENTER;
}

VO_MAKE_SCHEME_CALLBACK (Script_interface, calc_positioning_done, 1);
SCM
Script_interface::calc_positioning_done (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1,
                                "Script_interface::calc_positioning_done");
  if (Grob *parent = me->get_parent (X))
    {
      // The X parent changes to the stem's first head, so that the script is placed relative to
      // the head; without a stem or a head the parent stays as it was.
      Item *stem = Note_column::get_stem (parent);
      if (Grob *head = stem ? Stem::first_head (stem) : nullptr)
        me->set_parent (head, X);
    }
  return SCM_BOOL_T;
}

VO_MAKE_SCHEME_CALLBACK (Script_interface, calc_direction, 1);
SCM
Script_interface::calc_direction (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Script_interface::calc_direction");
  Direction d = get_direction (me);
  // The stencil's print reads the direction being worked out here: only
  // whether there is one counts.
  if (d == CENTER && !scm_is_false (get_property_data (me, "stencil")))
    {
      me->programming_error ("script direction not yet known");
      // A script with a stencil can't be left at CENTER, so it goes below; one without a stencil
      // keeps CENTER.
      d = DOWN;
    }
  (void) get_property (me, "positioning-done");
  return scm_from_int (d);
}

VO_MAKE_SCHEME_CALLBACK (Script_interface, calc_cross_staff, 1);
SCM
Script_interface::calc_cross_staff (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Script_interface::calc_cross_staff");
  Grob *parent = me->get_parent (X);
  Item *stem = parent ? Note_column::get_stem (parent) : nullptr;
  if (stem && scm_is_eq (get_property (stem, "cross-staff"), SCM_BOOL_T))
    return SCM_BOOL_T;
  // A cross-staff slur matters only if the script has to clear it, with avoid-slur set to outside
  // or around; for other values the stem alone decides.
  Grob *slur = unsmob<Grob> (get_object (me, "slur"));
  SCM const avoid = get_property (me, "avoid-slur");
  if (slur && scm_is_eq (get_property (slur, "cross-staff"), SCM_BOOL_T)
      && (scm_is_eq (avoid, vo_symbol2scm ("outside"))
          || scm_is_eq (avoid, vo_symbol2scm ("around"))))
    return SCM_BOOL_T;
  return SCM_BOOL_F;
}

VO_MAKE_SCHEME_CALLBACK (Script_interface, print, 1);
SCM
Script_interface::print (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Script_interface::print");
  return get_stencil (me, get_grob_direction (me)).smobbed_copy ();
}

ADD_INTERFACE (Text_script, "An object that is put above or below a note.",
               "avoid-slur script-priority slur ");

ADD_INTERFACE (Script_interface, "An object that is put above or below a note.",
               "avoid-slur direction-source positioning-done script-column"
               " script-priority script-stencil side-relative-direction slur"
               " slur-padding toward-stem-shift toward-stem-shift-in-column ");
