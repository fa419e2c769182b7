/*
 * Aligns the transposition number on its clef by looking up the clef's glyph in the
 * `clef-alignments' alist. An entry holds a pair with one value for each side; a missing clef,
 * glyph or entry gives 0.
 */
#include "clef.hh"

#include "grob-interface.hh"
#include "grob.hh"

#include <string>

VO_MAKE_SCHEME_CALLBACK (Clef_modifier, calc_parent_alignment, 1);
SCM
Clef_modifier::calc_parent_alignment (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Clef_modifier::calc_parent_alignment");
  Grob *clef = me->get_parent (X);
  SCM glyph = clef ? get_property (clef, "glyph") : SCM_EOL;
  if (!scm_is_string (glyph))
    return scm_from_int (0);
  // The clef's own name: its glyph without "clefs.".
  std::string name = vo_scm2string (glyph);
  std::string const prefix = "clefs.";
  for (size_t at; (at = name.find (prefix)) != std::string::npos;)
    name.erase (at, prefix.size ());
  // The keys are symbols without the prefix, so "clefs.G" is looked up as G.
  SCM entry = robust_assq (scm_from_utf8_symbol (name.c_str ()),
                           get_property (me, "clef-alignments"));
  if (!scm_is_pair (entry) || !scm_is_pair (scm_cdr (entry)))
    return scm_from_int (0);
  SCM value = scm_cdr (entry);
  // The car serves a modifier below the clef, the cdr one above. Direction 0 also takes the cdr,
  // while an unset or invalid direction takes the car.
  SCM dir = get_property (me, "direction");
  if (scm_is_exact_integer (dir) && scm_is_signed_integer (dir, -1, 1)
      && scm_to_int (dir) >= 0)
    return scm_cdr (value);
  return scm_car (value);
}

ADD_INTERFACE (Clef_modifier,
               "The number describing transposition of the clef, placed below\n"
               "or above clef sign. Usually this is 8 (octave transposition)\n"
               "or 15 (two octaves), but Vorantel allows any integer here.",
               "clef-alignments ");
