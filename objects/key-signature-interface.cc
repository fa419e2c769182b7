/*
 * Builds the stencil of a key signature or cancellation from alteration-alist. For an entry, print
 * looks up a glyph, gets the staff positions from a procedure of the data files, stacks the glyph
 * at them into one column and adds that column at the left edge of the stencil so far. The glyph
 * name and height range of a column are carried into the next round, where they help to decide the
 * padding. An entry whose glyph cannot be found is skipped with a warning.
 */
#include "key-signature-interface.hh"

#include "font-interface.hh"
#include "font-metric.hh"
#include "grob-interface.hh"
#include "international.hh"
#include "item.hh"
#include "music.hh"
#include "nested-property.hh"
#include "staff-symbol-referencer.hh"
#include "stencil.hh"
#include "vora-modules.hh"

#include <climits>

namespace Vora
{
extern Scm_module module;
// Defined by the data files: the staff positions of one entry.
Scm_variable alteration_positions (module,
                                   "key-signature-interface::alteration-positions",
                                   SCM_BOOL_F);
} // namespace Vora

namespace
{
double
real_or_zero (SCM x)
{
  return scm_is_real (x) ? scm_to_double (x) : 0.0;
}

// The positions the data files give for ENTRY; an error or a result
// that is no proper list gives none.
SCM
positions_of (Grob *me, SCM entry, SCM c0)
{
  // Until the variable holds a procedure, an entry has no positions and print gets an empty column
  // for it.
  SCM proc = Vora::alteration_positions.is_bound ()
               ? SCM (Vora::alteration_positions)
               : SCM_BOOL_F;
  if (!vo_is_procedure (proc))
    return SCM_EOL;
  SCM result = call_user_procedure (me, proc, scm_list_3 (entry, c0,
                                                          me->self_cell ()));
  return scm_ilength (result) >= 0 ? result : SCM_EOL;
}
} // namespace

VO_MAKE_SCHEME_CALLBACK (Key_signature_interface, print, 1);
SCM
Key_signature_interface::print (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Key_signature_interface::print");
  SCM const glyphs = get_property (me, "glyph-name-alist");
  // The association lookup would raise this below, with stencils held.
  if (scm_ilength (glyphs) < 0)
    scm_wrong_type_arg_msg ("Key_signature_interface::print", 0, glyphs,
                            "list");

  double const inter = Staff_symbol_referencer::staff_space (me) / 2.0;
  SCM const c0 = get_property (me, "c0-position");
  SCM const pairs = get_property (me, "padding-pairs");
  SCM const padding_pairs = scm_ilength (pairs) >= 0 ? pairs : SCM_EOL;
  Font_metric *fm = Font_interface::get_default_font (me);
  bool const cancellation
    = me->internal_has_interface (vo_symbol2scm ("key-cancellation-interface"));

  Stencil mol;
  SCM last_glyph = SCM_BOOL_F;
  Interval_t<int> prev_range;
  SCM alist = get_property (me, "alteration-alist");
  if (scm_ilength (alist) < 0)
    alist = SCM_EOL;
  for (SCM s = alist; scm_is_pair (s); s = scm_cdr (s))
    {
      SCM const entry = scm_car (s);
      // A cancellation looks up alteration 0 whatever the entry says; the entry still goes to the
      // procedure for its positions.
      SCM const alteration
        = cancellation ? scm_from_int (0)
                       : (scm_is_pair (entry) ? scm_cdr (entry) : SCM_BOOL_F);
      SCM const found = assoc_tail (alteration, glyphs, SCM_EOL);
      SCM const name = scm_is_true (found) ? scm_cdar (found) : SCM_BOOL_F;
      if (!scm_is_string (name))
        {
          me->warning (_f ("No glyph found for alteration: %s",
                           vo_scm_write_string (alteration).c_str ()));
          continue;
        }
      Stencil const acc = fm ? fm->find_by_name (vo_scm2string (name))
                             : Stencil ();
      if (acc.is_empty ())
        {
          me->warning (_ ("alteration not found"));
          continue;
        }

      Stencil column;
      Interval_t<int> range;
      SCM const positions = positions_of (me, entry, c0);
      for (SCM p = positions; scm_is_pair (p); p = scm_cdr (p))
        {
          SCM const pos = scm_car (p);
          // The limits keep 2 * q + 3 and the later shift by 3 within an int; an element that is
          // no integer in this range is passed over.
          if (!scm_is_signed_integer (pos, INT_MIN / 4, INT_MAX / 4))
            continue;
          int const q = scm_to_int (pos);
          // Twice the position, so the unit is a quarter of a staff space: a glyph at position 0
          // covers -6 to 3.
          range.unite (Interval_t<int> (2 * q - 6, 2 * q + 3));
          Stencil a (acc);
          a.translate_axis (q * inter, Y);
          column.add_stencil (a);
        }

      double padding = real_or_zero (get_property (me, "padding"));
      // An entry in padding-pairs for this glyph and its right neighbour replaces the padding; the
      // extra for naturals applies only without one.
      SCM const handle
        = assoc_tail (scm_cons (name, last_glyph), padding_pairs, SCM_EOL);
      if (scm_is_true (handle))
        padding = real_or_zero (scm_cdar (handle));
      else if (vo_scm2string (name) == "accidentals.natural")
        {
          // With the right neighbour at position 0, prev_range is -3 to 6. A natural at 3 covers 0
          // to 9 and overlaps it by 6, which adds 0.3; at -3 it covers -12 to -3 and touches in
          // one point, which adds 0.15; at -4 it adds nothing.
          Interval_t<int> meet = range;
          meet.intersect (prev_range);
          if (!meet.is_empty ())
            padding += meet.length () > 0 ? 0.3 : 0.15;
        }
      mol.add_at_edge (X, LEFT, column, padding);

      last_glyph = name;
      prev_range = range;
      // An empty range has no real ends to shift and must stay empty, so that it meets nothing in
      // the next round.
      if (!prev_range.is_empty ())
        prev_range = Interval_t<int> (prev_range[LEFT] + 3,
                                      prev_range[RIGHT] + 3);
    }
  mol.align_to (X, LEFT);
  return mol.smobbed_copy ();
}

ADD_INTERFACE (Key_signature_interface,
               "A group of accidentals, to be printed as signature sign.",
               "alteration-alist c0-position glyph-name-alist flat-positions"
               " sharp-positions padding padding-pairs non-default ");
