/*
 * Turns a property chain into a font. select_encoded_font takes a font name from the chain or asks
 * the Scheme function lookup-font; a string leads to a Pango font, an instance to its vector of
 * design sizes. get_font_by_mag_step turns the font-size step into a wanted size, and
 * get_font_by_design_size picks the entry and the magnification that remains.
 */
#include "font-select.hh"

#include "diagnostics.hh"
#include "font-metric.hh"
#include "general-scheme.hh"
#include "international.hh"
#include "modified-font-metric.hh"
#include "output-def.hh"
#include "pango-select.hh"
#include "vora-guile.hh"
#include "vora-imports.hh"
#include "warn.hh"

#include <cmath>
#include <string>

namespace Vora
{
Scm_variable lookup_font (module, "lookup-font");
} // namespace Vora

namespace
{
SCM
chain_get (SCM chain, SCM key)
{
  return vo_chain_assoc_get (key, chain, SCM_BOOL_F,
                             SCM_BOOL_F);
}

double
real_or (SCM x, double fallback)
{
  return scm_is_real (x) ? scm_to_double (x) : fallback;
}
} // namespace

SCM
properties_to_font_size_family (SCM fonts, SCM chain)
{
  return Vora::lookup_font (fonts, chain);
}

// Expects sizes in ascending order: the walk stops at the first one above REQUESTED and compares
// it with the one before.
Font_metric *
get_font_by_design_size (Output_def *paper, double requested, SCM size_vector)
{
  if (!scm_is_vector (size_vector))
    return nullptr;
  size_t const n = scm_c_vector_length (size_vector);
  if (n == 0)
    return nullptr;
  double size = 1000000.0;
  SCM description = SCM_EOL;
  double previous_size = size;
  SCM previous_description = description;
  // Stays in force when no size exceeds the request: the last entry is then enlarged, so 30 from a
  // largest size of 20 gives 1.5.
  size_t chosen = n - 1;
  bool stopped = false;
  for (size_t i = 0; i < n; i++)
    {
      SCM entry = scm_c_vector_ref (size_vector, i);
      previous_size = size;
      previous_description = description;
      // Forcing a promise may load its font, so entries past the stopping point stay unforced. A
      // pair of size and description gives its size without loading anything.
      if (scm_is_true (scm_promise_p (entry)))
        {
          if (Font_metric *f = unsmob<Font_metric> (scm_force (entry)))
            size = f->design_size ();
        }
      else if (scm_is_pair (entry) && scm_is_real (scm_car (entry))
               && scm_is_string (scm_cdr (entry)))
        {
          size = scm_to_double (scm_car (entry));
          description = scm_cdr (entry);
        }
      if (size > requested)
        {
          stopped = true;
          // Nearness is judged by ratio, not difference. Between 10 and 20, a request of 14 takes
          // 10 (20/14 is above 14/10) at magnification 1.4, while 15 takes 20 at 0.75. The first
          // entry has no predecessor to compare.
          if (i > 0 && size / requested > requested / previous_size)
            {
              chosen = i - 1;
              size = previous_size;
              description = previous_description;
            }
          else
            chosen = i;
          break;
        }
    }
  (void) stopped;
  double const m = requested / size;
  if (scm_is_string (description))
    return find_pango_font (paper, description, m);
  Font_metric *font
    = unsmob<Font_metric> (scm_force (scm_c_vector_ref (size_vector, chosen)));
  if (!font)
    return nullptr;
  return find_scaled_font (paper, font, m);
}

Font_metric *
get_font_by_mag_step (Output_def *paper, double step, SCM size_vector,
                      double default_size)
{
  // Six steps double the size: with a default of 20, step 6 asks for 40 and step -6 for 10.
  double requested = std::pow (2.0, step / 6.0) * default_size;
  // Sizes beyond these bounds would overflow the conversions below.
  double const low = default_size / 1e6;
  double const high = default_size * 1e6;
  // Written as a negation so that a not-a-number size enters the branch too; it is then clamped to
  // the low bound.
  if (!(requested >= low && requested <= high))
    {
      double const clamped = requested > high ? high : low;
      // Said where the text is set (its grob, its markup).
      located_at (running_callback_place)
        .warning (_f ("font size %g out of range, using %g", requested, clamped));
      requested = clamped;
    }
  return get_font_by_design_size (paper, requested, size_vector);
}

Font_metric *
select_pango_font (Output_def *paper, SCM chain)
{
  SCM size = paper->lookup_variable (vo_symbol2scm ("text-font-size"));
  double const base = real_or (size, 11.0) * point_constant;
  PangoFontDescription *d = properties_to_pango_description (chain, base);
  char *text = pango_font_description_to_string (d);
  pango_font_description_free (d);
  SCM description = scm_from_utf8_string (text);
  g_free (text);
  // The description already contains the size, hence magnification 1. Without text-font-size the
  // base is 11 points, about 3.87 mm.
  return find_pango_font (paper, description, 1.0);
}

Font_metric *
select_encoded_font (Output_def *paper, SCM chain)
{
  SCM name = chain_get (chain, vo_symbol2scm ("font-name"));
  if (!scm_is_string (name))
    {
      SCM fonts = paper->lookup_variable (vo_symbol2scm ("fonts"));
      // An unbound tree reaches Scheme as #f.
      name = properties_to_font_size_family (SCM_UNBNDP (fonts) ? SCM_BOOL_F
                                                                : fonts,
                                             chain);
    }
  if (scm_is_string (name))
    return select_pango_font (paper, chain);
  // scm_slot_ref would raise an error on anything but an instance, so a failed look-up ends here
  // with null.
  if (scm_is_false (scm_instance_p (name)))
    return nullptr;
  SCM default_size = scm_slot_ref (name, vo_symbol2scm ("default-size"));
  SCM size_vector = scm_slot_ref (name, vo_symbol2scm ("size-vector"));
  // A missing font-size counts as step 0, which asks for exactly the default size.
  double const step
    = real_or (chain_get (chain, vo_symbol2scm ("font-size")), 0.0);
  return get_font_by_mag_step (paper, step, size_vector,
                               real_or (default_size, 1.0));
}

Font_metric *
select_font (Output_def *paper, SCM chain)
{
  return select_encoded_font (paper, chain);
}
