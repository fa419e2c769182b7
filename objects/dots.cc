/*
 * Draws a row of augmentation dots by repeating one font glyph to the right, dot-count times. A
 * dot-count that is not a number yields an empty stencil, and a missing glyph a warning and an
 * empty list.
 */
#include "dots.hh"

#include "font-interface.hh"
#include "font-metric.hh"
#include "grob-interface.hh"
#include "grob.hh"
#include "international.hh"
#include "lookup.hh"
#include "stencil.hh"

#include <algorithm>

VO_MAKE_SCHEME_CALLBACK (Dots, print, 1);
SCM
Dots::print (SCM smob)
{
  Grob *sc = vo_smob_arg<Grob> (smob, 1, "Dots::print");
  Stencil mol;
  SCM c = get_property (sc, "dot-count");
  if (scm_is_number (c))
    {
      SCM st = get_property (sc, "style");
      // Without a style symbol the name is plain dots.dot; vaticana gives dots.dotvaticana.
      std::string const name
        = "dots.dot" + (scm_is_symbol (st) ? vo_symbol2string (st) : "");
      Font_metric *fm = Font_interface::get_default_font (sc);
      Stencil d = fm ? fm->find_by_name (name) : Stencil ();
      if (d.is_empty ())
        {
          sc->warning (_f ("dot `%s' not found", name.c_str ()));
          return SCM_EOL;
        }
      double const dw = d.extent (X).length ();
      // The zero-size blank gives the first dot an edge to attach to, so it too stands one dot
      // width away.
      mol = Lookup::blank (Box (Interval (0, 0), Interval (0, 0)));
      // A negative count draws none; a huge one is cut with a warning.
      double const v = scm_is_real (c) ? scm_to_double (c) : 0.0;
      // Fractions are cut, so 2.7 draws 2. The bound of 1e9 keeps the conversion to int in range;
      // NaN fails the comparison and draws none.
      int count = v > 0 ? static_cast<int> (std::min (v, 1e9)) : 0;
      if (v > max_dot_count)
        {
          sc->warning (_f ("dot count %s reduced to 100",
                           vo_scm_write_string (c).c_str ()));
          count = max_dot_count;
        }
      for (int i = 0; i < count; i++)
        mol.add_at_edge (X, RIGHT, d, dw);
    }
  return mol.smobbed_copy ();
}

ADD_INTERFACE (Dots,
               "The dots to go with a notehead or rest.  @code{direction}"
               " sets the preferred direction to move in case of staff line"
               " collisions.  @code{style} defaults to undefined, which is"
               " normal 19th/20th century traditional style.  Set"
               " @code{style} to @code{vaticana} for ancient type dots.",
               "direction dot-count style ");
