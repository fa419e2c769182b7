#ifndef PANGO_SELECT_HH
#define PANGO_SELECT_HH

#include <libguile.h>
#include <pango/pango.h>

PangoStyle symbol_to_pango_style (SCM style);
PangoVariant symbol_to_pango_variant (SCM variant);
PangoWeight symbol_to_pango_weight (SCM weight);
PangoStretch symbol_to_pango_stretch (SCM stretch);
// A new description (the caller frees it) of the family (symbol, string,
// else "roman") and the four enumerations.
PangoFontDescription *symbols_to_pango_font_description (SCM family,
                                                         SCM style,
                                                         SCM variant,
                                                         SCM weight,
                                                         SCM stretch);
// A new description (the caller frees it) of the font properties of
// CHAIN at the base size BASE_SIZE in points.
PangoFontDescription *properties_to_pango_description (SCM chain,
                                                       double base_size);
// SIZE (Pango units) as a size Pango and FreeType take: non-finite sizes
// and sizes beyond the bound are clamped with a warning.
int pango_size_in_range (double size);

#endif // PANGO_SELECT_HH
