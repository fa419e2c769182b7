/*
 * Builds the drawing of a pedal mark by cutting its text into glyph names and setting the glyphs
 * side by side from left to right, with no gap. A text property that is not a string, or a font
 * that cannot be had, ends in an empty drawing.
 */
#include "font-interface.hh"
#include "font-metric.hh"
#include "grob.hh"
#include "stencil.hh"
#include "vora-guile-macros.hh"

#include <string>

// The text of a piano pedal mark, drawn from the pedal glyphs of the music
// font.
class Sustain_pedal
{
public:
  VO_DECLARE_SCHEME_CALLBACK (print, (SCM smob));
};

VO_MAKE_SCHEME_CALLBACK (Sustain_pedal, print, 1);
SCM
Sustain_pedal::print (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Sustain_pedal::print");
  Stencil mol;
  SCM const text = get_property (me, "text");
  if (!scm_is_string (text))
    return mol.smobbed_copy ();
  std::string const s = vo_scm2string (text);
  Font_metric *font = nullptr;
  for (size_t i = 0; i < s.size ();)
    {
      size_t n = 1;
      if (s.compare (i, 3, "Ped") == 0)
        n = 3;
      else
        {
          // One character: its lead byte and continuation bytes.
          unsigned char const c = static_cast<unsigned char> (s[i]);
          // A lead byte of 0xe2 asks for 3 bytes; if only 2 are left, n drops to 2, so that i
          // never passes the end of the text.
          n = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc0 ? 2 : 1;
          while (i + n > s.size ())
            --n;
        }
      if (!font)
        font = Font_interface::get_default_font (me);
      if (!font)
        break;
      Stencil const g = font->find_by_name ("pedal." + s.substr (i, n));
      if (!g.is_empty ())
        mol.add_at_edge (X, RIGHT, g, 0.0);
      i += n;
    }
  return mol.smobbed_copy ();
}
