/*
 * Computes the vertical range of a chord's heads and draws a wave, bracket or slur over it.
 * calc_positions measures the heads of all stems against the sign itself and gives the range in
 * staff spaces; the drawing callbacks read it back through `positions' and scale it to layout
 * units. The width comes from the squiggle glyph whichever shape is drawn, and the bracket is
 * aligned to it.
 */
#include "arpeggio.hh"

#include "bezier.hh"
#include "font-interface.hh"
#include "font-metric.hh"
#include "grob-array.hh"
#include "grob-interface.hh"
#include "grob.hh"
#include "international.hh"
#include "lookup.hh"
#include "staff-symbol-referencer.hh"
#include "stem.hh"
#include "stencil.hh"

#include <cmath>
#include <string>

namespace
{
Stencil
glyph (Grob *me, std::string const &name)
{
  Font_metric *fm = Font_interface::get_default_font (me);
  return fm ? fm->find_by_name (name) : Stencil ();
}

Stencil
get_squiggle (Grob *me)
{
  return glyph (me, "scripts.arpeggio");
}

// An unset or foreign `stems' value gives an empty list, so callers need no check of their own.
std::vector<Grob *>
stems_of (Grob *me)
{
  std::vector<Grob *> stems;
  if (Grob_array *a = unsmob<Grob_array> (get_object (me, "stems")))
    for (std::size_t i = 0; i < a->size (); i++)
      stems.push_back (a->grob (i));
  return stems;
}

// `positions' in layout units, or empty when it is not a pair of reals.
Interval
heads_range (Grob *me, double ss)
{
  SCM const p = get_property (me, "positions");
  Interval heads;
  if (scm_is_pair (p) && scm_is_real (scm_car (p)) && scm_is_real (scm_cdr (p)))
    heads = Interval (scm_to_double (scm_car (p)), scm_to_double (scm_cdr (p)));
  // Only a range with content is scaled. With a staff space of 0.8, positions (-2 . 1) become -1.6
  // to 0.8.
  if (!heads.is_empty ())
    heads = Interval (heads[DOWN] * ss, heads[UP] * ss);
  return heads;
}

double
real_or (Grob *me, char const *name, double fallback)
{
  SCM const v = me->internal_get_property (scm_from_utf8_symbol (name));
  return scm_is_real (v) ? scm_to_double (v) : fallback;
}

// The most squiggles one sign draws; past it the squiggle is too small.
constexpr double max_squiggles = 1000;
} // namespace

// The reference is built from the staff symbols, not the stems, because calc_positions places head
// positions relative to their staff. Stems without a staff symbol do not widen it.
Grob *
Arpeggio::get_common_y (Grob *me)
{
  Grob *common = me;
  for (Grob *stem : stems_of (me))
    if (Grob *staff = Staff_symbol_referencer::get_staff_symbol (stem))
      common = common->common_refpoint (staff, Y);
  return common;
}

VO_MAKE_SCHEME_CALLBACK (Arpeggio, calc_cross_staff, 1);
SCM
Arpeggio::calc_cross_staff (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Arpeggio::calc_cross_staff");
  std::vector<Grob *> const stems = stems_of (me);
  if (stems.empty ())
    return SCM_BOOL_F;
  // One stem in a vertical group other than the first stem's is enough to make the sign
  // cross-staff.
  Grob *first = Grob::get_vertical_axis_group (stems[0]);
  for (std::size_t i = 1; i < stems.size (); i++)
    if (Grob::get_vertical_axis_group (stems[i]) != first)
      return SCM_BOOL_T;
  return SCM_BOOL_F;
}

VO_MAKE_SCHEME_CALLBACK (Arpeggio, calc_positions, 1);
SCM
Arpeggio::calc_positions (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Arpeggio::calc_positions");
  Grob *common = get_common_y (me);
  double const own = me->relative_coordinate (common, Y);
  double const ss = Staff_symbol_referencer::staff_space (me);
  Interval heads;
  for (Grob *stem : stems_of (me))
    {
      Interval iv = Stem::head_positions (stem);
      if (iv.is_empty ())
        continue;
      // Head positions count half staff spaces. With a staff space of 1, heads from -4 to 2 span
      // -2 to 1; if their staff lies 10 below the sign, they are added as -12 to -9.
      double const f = ss / 2;
      iv = f < 0 ? Interval (iv[UP] * f, iv[DOWN] * f)
                 : Interval (iv[DOWN] * f, iv[UP] * f);
      Grob *staff = Staff_symbol_referencer::get_staff_symbol (stem);
      iv += (staff ? staff->relative_coordinate (common, Y) : 0.0) - own;
      heads.unite (iv);
    }
  if (!heads.is_empty ())
    heads = Interval (heads[DOWN] / ss, heads[UP] / ss);
  // Without any heads the bounds of the empty interval are stored, and heads_range turns them back
  // into an empty range.
  return scm_cons (vo_from_double (heads[DOWN]), vo_from_double (heads[UP]));
}

VO_MAKE_SCHEME_CALLBACK (Arpeggio, print, 1);
SCM
Arpeggio::print (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Arpeggio::print");
  double const ss = Staff_symbol_referencer::staff_space (me);
  Interval heads = heads_range (me, ss);
  Stencil const squiggle = get_squiggle (me);
  // A range shorter than 0.5 is treated like a missing one. A visible sign is reported and
  // removed, while a transparent one stays and takes at least the height of one squiggle.
  if (heads.is_empty () || heads.length () < 0.5)
    {
      if (!scm_is_eq (get_property (me, "transparent"), SCM_BOOL_T))
        {
          me->warning (_ ("no heads for arpeggio found?"));
          me->suicide ();
          return SCM_EOL;
        }
      heads.unite (squiggle.extent (Y));
    }

  // The range test comes before the conversion because scm_to_int raises an error on a number that
  // does not fit. Anything but -1, 0 or 1 means no arrow.
  SCM const ad = get_property (me, "arpeggio-direction");
  int const dir = scm_is_exact_integer (ad) && scm_is_signed_integer (ad, -1, 1)
                    ? scm_to_int (ad)
                    : 0;
  Stencil arrow;
  if (dir)
    {
      arrow = glyph (me, "scripts.arpeggio.arrow." + std::to_string (dir));
      // The arrow takes its length out of the range at its own end. With an arrow 0.8 long, heads
      // from -2 to 3 leave -2 to 2.2 for an upward arrow and -1.2 to 3 for a downward one.
      heads.at (Direction (dir)) -= dir * arrow.extent (Y).length ();
    }

  double const step = squiggle.extent (Y).length ();
  double const needed = heads.length ();
  // The loop below ends only if each squiggle adds height, so a flat or tiny glyph is refused
  // first. The negated comparison also catches a step that is not a number.
  if (needed > 0.001
      && (!(step > 1e-6) || needed / step > max_squiggles))
    {
      me->warning (_ ("arpeggio squiggle too small to draw"));
      return Stencil ().smobbed_copy ();
    }
  Stencil wave;
  // Whole squiggles are stacked until they cover the range, so the wave may run past it: a length
  // of 2.5 with a step of 1 takes three. The tolerance of 0.001 keeps rounding from adding one
  // more.
  while (heads.length () > wave.extent (Y).length () + 0.001)
    wave.add_at_edge (Y, UP, squiggle, 0.0);
  wave.translate_axis (heads[DOWN], Y);
  if (dir)
    wave.add_at_edge (Y, Direction (dir), arrow, 0.0);
  return wave.smobbed_copy ();
}

VO_MAKE_SCHEME_CALLBACK (Arpeggio, brew_chord_bracket, 1);
SCM
Arpeggio::brew_chord_bracket (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Arpeggio::brew_chord_bracket");
  double const ss = Staff_symbol_referencer::staff_space (me);
  Interval const heads = heads_range (me, ss);
  double const lt
    = grob_layout_dimension (me, vo_symbol2scm ("line-thickness"), 0.1);
  double const th = lt * real_or (me, "thickness", 1.0);
  // The bracket reaches 0.75 staff spaces beyond the heads at each end. With a staff space of 1,
  // heads from -2 to 1 give a length of 4.5, from -2.75 to 1.75.
  double const sp = 1.5 * ss;
  double const dy = heads.length () + sp;
  double const protrusion = real_or (me, "protrusion", 0.4);
  Stencil mol = Lookup::bracket (Y, Interval (0, dy), th, protrusion, th);
  mol.translate_axis ((heads.is_empty () ? 0.0 : heads[DOWN]) - sp / 2, Y);
  // The width is the squiggle's, which the placement keeps clear of the
  // heads: the ends stop where the squiggle would.
  Interval const box = get_squiggle (me).extent (X);
  if (!box.is_empty () && !mol.extent (X).is_empty ())
    mol.translate_axis (box[RIGHT] - mol.extent (X)[RIGHT], X);
  return mol.smobbed_copy ();
}

VO_MAKE_SCHEME_CALLBACK (Arpeggio, brew_chord_slur, 1);
SCM
Arpeggio::brew_chord_slur (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Arpeggio::brew_chord_slur");
  SCM const dash = get_property (me, "dash-definition");
  double const ss = Staff_symbol_referencer::staff_space (me);
  Interval const heads = heads_range (me, ss);
  double const lt
    = grob_layout_dimension (me, vo_symbol2scm ("line-thickness"), 0.1);
  // lt is the layout's line thickness; the grob's own `line-thickness' and `thickness' are factors
  // on it, for the outline and the middle of the slur.
  double const outline = lt * real_or (me, "line-thickness", 1.0);
  double const middle = lt * real_or (me, "thickness", 1.0);
  Bezier curve = slur_shape (heads.length (), 1.5, 0.33);
  // The curve is made lying along X with the length of the range, so it has to be turned upright
  // before it is moved to the lowest head.
  curve.rotate (90.0);
  Stencil mol = Lookup::slur (curve, middle, outline, dash);
  mol.translate_axis (heads.is_empty () ? 0.0 : heads[DOWN], Y);
  return mol.smobbed_copy ();
}

VO_MAKE_SCHEME_CALLBACK (Arpeggio, width, 1);
SCM
Arpeggio::width (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Arpeggio::width");
  // This needs the font alone, so horizontal spacing can ask for the width without the head
  // positions being computed.
  return interval_to_scm (get_squiggle (me).extent (X));
}

VO_MAKE_SCHEME_CALLBACK (Arpeggio, pure_height, 3);
SCM
Arpeggio::pure_height (SCM smob, SCM, SCM)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Arpeggio::pure_height");
  // The height of a cross-staff sign depends on the distance between staves, so none is claimed in
  // the estimate.
  if (scm_is_eq (get_property (me, "cross-staff"), SCM_BOOL_T))
    return interval_to_scm (Interval ());
  return Grob::stencil_height (smob);
}

ADD_INTERFACE (Arpeggio, "Functions and settings for drawing an arpeggio symbol.",
               "arpeggio-direction dash-definition line-thickness positions"
               " protrusion script-priority stems thickness ");
