/*
 * Maps font properties to a Pango font description. A font-name string is parsed by Pango as a
 * whole; without one, family, shape and series are looked up in the chain and translated symbol by
 * symbol, unknown style, variant and weight symbols becoming the normal ones. Either way the size
 * is computed last, from the base size and the font-size step, and passes a range check before it
 * becomes an integer.
 */
#include "pango-select.hh"

#include "diagnostics.hh"
#include "general-scheme.hh"
#include "international.hh"
#include "interval.hh"
#include "vora-guile.hh"
#include "warn.hh"

#include <cmath>
#include <string>

namespace
{
// Far beyond any printed size, well inside what FreeType scales.
constexpr double max_pango_size = 10000.0 * PANGO_SCALE;

SCM
chain_get (SCM chain, SCM key)
{
  return vo_chain_assoc_get (key, chain, SCM_BOOL_F,
                             SCM_BOOL_F);
}
} // namespace

PangoStyle
symbol_to_pango_style (SCM style)
{
  // Symbols compare by identity, so the string "italic", like #f, ends up as the normal style.
  if (scm_is_eq (style, vo_symbol2scm ("italic")))
    return PANGO_STYLE_ITALIC;
  if (scm_is_eq (style, vo_symbol2scm ("oblique"))
      || scm_is_eq (style, vo_symbol2scm ("slanted")))
    return PANGO_STYLE_OBLIQUE;
  return PANGO_STYLE_NORMAL;
}

PangoVariant
symbol_to_pango_variant (SCM variant)
{
  if (scm_is_eq (variant, vo_symbol2scm ("caps")))
    return PANGO_VARIANT_SMALL_CAPS;
  return PANGO_VARIANT_NORMAL;
}

PangoWeight
symbol_to_pango_weight (SCM weight)
{
  if (scm_is_eq (weight, vo_symbol2scm ("ultralight")))
    return PANGO_WEIGHT_ULTRALIGHT;
  if (scm_is_eq (weight, vo_symbol2scm ("light")))
    return PANGO_WEIGHT_LIGHT;
  if (scm_is_eq (weight, vo_symbol2scm ("bold")))
    return PANGO_WEIGHT_BOLD;
  if (scm_is_eq (weight, vo_symbol2scm ("ultrabold")))
    return PANGO_WEIGHT_ULTRABOLD;
  if (scm_is_eq (weight, vo_symbol2scm ("heavy")))
    return PANGO_WEIGHT_HEAVY;
  return PANGO_WEIGHT_NORMAL;
}

PangoStretch
symbol_to_pango_stretch (SCM)
{
  return PANGO_STRETCH_NORMAL;
}

PangoFontDescription *
symbols_to_pango_font_description (SCM family, SCM style, SCM variant,
                                   SCM weight, SCM stretch)
{
  std::string family_name = "roman";
  if (scm_is_symbol (family))
    family_name = vo_symbol2string (family);
  else if (scm_is_string (family))
    family_name = vo_scm2string (family);
  PangoFontDescription *d = pango_font_description_new ();
  pango_font_description_set_family (d, family_name.c_str ());
  pango_font_description_set_style (d, symbol_to_pango_style (style));
  pango_font_description_set_variant (d, symbol_to_pango_variant (variant));
  pango_font_description_set_weight (d, symbol_to_pango_weight (weight));
  pango_font_description_set_stretch (d, symbol_to_pango_stretch (stretch));
  return d;
}

int
pango_size_in_range (double size)
{
  // The cast to int is defined only for values that fit, hence the test first; the bound, 10240000
  // units, does fit. Positive infinity becomes the bound; NaN compares false and becomes 0, as
  // negative sizes do.
  if (std::isfinite (size) && size >= 0.0 && size <= max_pango_size)
    return static_cast<int> (size);
  double const clamped = size > max_pango_size ? max_pango_size : 0.0;
  // Said where the text is set (its grob, its markup).
  located_at (running_callback_place)
    .warning (_f ("font size %g out of range, using %g", size / PANGO_SCALE,
                  clamped / PANGO_SCALE));
  return static_cast<int> (clamped);
}

PangoFontDescription *
properties_to_pango_description (SCM chain, double base_size)
{
  SCM name = chain_get (chain, vo_symbol2scm ("font-name"));
  PangoFontDescription *d;
  if (scm_is_string (name))
    d = pango_font_description_from_string (vo_scm2string (name).c_str ());
  else
    {
      SCM shape = chain_get (chain, vo_symbol2scm ("font-shape"));
      SCM family = chain_get (chain, vo_symbol2scm ("font-family"));
      SCM series = chain_get (chain, vo_symbol2scm ("font-series"));
      // The shape serves as style and as variant, and each translator ignores the other's symbols:
      // italic gives an italic with normal variant, caps an upright face in small capitals.
      d = symbols_to_pango_font_description (family, shape, shape, series,
                                             SCM_BOOL_F);
    }
  SCM step_scm = chain_get (chain, vo_symbol2scm ("font-size"));
  double const step = scm_is_real (step_scm) ? scm_to_double (step_scm) : 0.0;
  // Six steps double the size: base 10 at step 6 gives 20 points, 20480 Pango units; step -6 gives
  // 5 points.
  double const size
    = round_halfway_up (std::pow (2.0, step / 6.0) * base_size * PANGO_SCALE);
  // Set after the description is built, so it replaces a size given inside font-name.
  pango_font_description_set_size (d, pango_size_in_range (size));
  return d;
}
