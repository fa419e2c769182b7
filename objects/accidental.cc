/*
 * Draws a single accidental and supplies its outline and height, and removes it when a tie makes
 * it redundant. The glyph is looked up by alteration in the grob's alist, and both the drawing and
 * the outline use that lookup. A tied sign that is not forced is a candidate for removal; height
 * and remove_tied judge it by the same properties, so a change to one must be matched in the
 * other.
 */
#include "accidental.hh"

#include "font-interface.hh"
#include "font-metric.hh"
#include "grob-interface.hh"
#include "grob.hh"
#include "international.hh"
#include "skyline-pair.hh"
#include "spanner.hh"
#include "stencil-integral.hh"
#include "stencil.hh"

namespace
{
bool
is_true (SCM x)
{
  return scm_is_eq (x, SCM_BOOL_T);
}

// A tie copied at line breaking from a tie that runs over more than one
// line.
bool
is_broken_tie (Grob *tie)
{
  // The cast gives null when the tie has no original or the original is no Spanner, and the tie
  // then counts as unbroken.
  Spanner const *orig = dynamic_cast<Spanner const *> (tie->original ());
  return orig && orig->broken_intos ().size () > 1;
}

Stencil
parenthesize (Grob *me, Stencil m)
{
  Font_metric *fm = Font_interface::get_default_font (me);
  Stencil const open = fm ? fm->find_by_name ("accidentals.leftparen")
                          : Stencil ();
  Stencil const close = fm ? fm->find_by_name ("accidentals.rightparen")
                           : Stencil ();
  m.add_at_edge (X, LEFT, open, 0);
  m.add_at_edge (X, RIGHT, close, 0);
  return m;
}
} // namespace

// The first entry with an equal key decides: if its value is no string the result is #f, even when
// a later entry would match. Keys are compared with equal? because alterations may be fractions
// such as 1/2, which need not be the same object.
SCM
Accidental_interface::glyph_name (Grob *me)
{
  SCM const alist = get_property (me, "glyph-name-alist");
  SCM const alt = get_property (me, "alteration");
  // A user's alist may be dotted or circular.
  if (scm_ilength (alist) < 0)
    return SCM_BOOL_F;
  for (SCM s = alist; scm_is_pair (s); s = SCM_CDR (s))
    {
      SCM entry = SCM_CAR (s);
      if (scm_is_pair (entry) && scm_is_true (scm_equal_p (SCM_CAR (entry), alt)))
        return scm_is_string (SCM_CDR (entry)) ? SCM_CDR (entry) : SCM_BOOL_F;
    }
  return SCM_BOOL_F;
}

VO_MAKE_SCHEME_CALLBACK (Accidental_interface, horizontal_skylines, 1);
SCM
Accidental_interface::horizontal_skylines (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1,
                                "Accidental_interface::horizontal_skylines");
  if (!me->is_live ())
    return Skyline_pair ().smobbed_copy ();
  SCM const rotation = get_property (me, "rotation");
  SCM const stencil = get_property (me, "stencil");
  Stencil const *s = unsmob<Stencil> (stencil);
  if (!s)
    return Skyline_pair ().smobbed_copy ();
  // The outlines run along Y, so pair[UP] is the right side and pair[DOWN] the left.
  Skyline_pair pair = skylines_from_stencil (stencil, rotation, Y);

  SCM const name = glyph_name (me);
  std::string const n = scm_is_string (name) ? vo_scm2string (name) : "";
  // The flat's bowl leaves a notch on the right that a neighbour must
  // not fill.
  if (n == "accidentals.flat" || n == "accidentals.flatflat")
    {
      Interval const x = s->extent (X);
      Interval const y = s->extent (Y);
      if (!x.is_empty () && !y.is_empty ())
        {
          // A box of full height is merged into the right outline, which then reaches at least
          // 0.375 of the right edge at every height of the glyph. A flat spanning 0 to 0.8 gets a
          // box from 0 to 0.3.
          std::vector<Box> boxes (
            1, Box (Interval (x[LEFT], 0.375 * x[RIGHT]), y));
          pair[UP].merge (Skyline (boxes, Y, UP));
        }
    }
  return pair.smobbed_copy ();
}

VO_MAKE_SCHEME_CALLBACK (Accidental_interface, height, 1);
SCM
Accidental_interface::height (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Accidental_interface::height");
  // remove_tied deletes a sign that meets these three conditions whether or not its tie is broken,
  // so it takes up no height beforehand.
  if (unsmob<Grob> (get_object (me, "tie")) && !is_true (get_property (me, "forced"))
      && is_true (get_property (me, "hide-tied-accidental-after-break")))
    return interval_to_scm (Interval ());
  return Grob::stencil_height (smob);
}

VO_MAKE_SCHEME_CALLBACK (Accidental_interface, remove_tied, 1);
SCM
Accidental_interface::remove_tied (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Accidental_interface::remove_tied");
  Grob *tie = unsmob<Grob> (get_object (me, "tie"));
  if (!tie || is_true (get_property (me, "forced")))
    return SCM_UNSPECIFIED;
  // A tie running over a line break keeps its sign unless the hiding property is set. The test
  // depends on the tie's broken pieces, so before line breaking it would find none and the sign
  // would be removed.
  if (!is_true (get_property (me, "hide-tied-accidental-after-break")) && is_broken_tie (tie))
    return SCM_UNSPECIFIED;
  me->suicide ();
  return SCM_UNSPECIFIED;
}

VO_MAKE_SCHEME_CALLBACK (Accidental_interface, print, 1);
SCM
Accidental_interface::print (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Accidental_interface::print");
  Font_metric *fm = Font_interface::get_default_font (me);
  SCM const name = glyph_name (me);
  Stencil mol;
  if (scm_is_string (name))
    mol = fm ? fm->find_by_name (vo_scm2string (name)) : Stencil ();
  else
    {
      me->warning (_f ("Could not find glyph-name for alteration %s",
                       vo_scm_write_string (get_property (me, "alteration"))
                         .c_str ()));
      // An alteration without a glyph is shown as a cross, which keeps the mistake visible on the
      // page.
      mol = fm ? fm->find_by_name ("noteheads.s1cross") : Stencil ();
    }

  // The natural goes on before the parentheses, so that they enclose both signs.
  if (is_true (get_property (me, "restore-first")))
    {
      Stencil const natural
        = fm ? fm->find_by_name ("accidentals.natural") : Stencil ();
      if (natural.is_empty ())
        me->warning (_ ("natural alteration glyph not found"));
      else
        mol.add_at_edge (X, LEFT, natural, 0.1);
    }

  if (is_true (get_property (me, "parenthesized")))
    mol = parenthesize (me, mol);
  return mol.smobbed_copy ();
}

ADD_INTERFACE (Accidental_interface, "A single accidental.",
               "alteration avoid-slur forced glyph-name-alist glyph-name"
               " hide-tied-accidental-after-break parenthesized restore-first"
               " tie ");
