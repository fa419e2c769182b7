/*
 * Moves all heads of a ligature into the column of the first one and sets them side by side.
 * fold_up_primitives keeps a running position in min_length, at which each head is placed before
 * the position is advanced by its width and the gap that follows. The final position is the length
 * of the whole row, and build_ligature uses it to raise the minimum-length of the spanner.
 */
#include "font-interface.hh"
#include "font-metric.hh"
#include "item.hh"
#include "ligature-engraver.hh"
#include "paper-column.hh"
#include "rhythmic-head.hh"
#include "spanner.hh"
#include "stencil.hh"
#include "stream-event.hh"
#include "vora-guile.hh"

namespace
{
double
real_or_zero (SCM v)
{
  return scm_is_real (v) ? scm_to_double (v) : 0.0;
}

double
width (Grob *g)
{
  Interval const x = g->extent (g, X);
  // A grob without extent takes up no room, so it adds 0 to the running sums.
  return x.is_empty () ? 0.0 : x.length ();
}

Grob *
accidental_of (Grob *head)
{
  return unsmob<Grob> (get_object (head, "accidental-grob"));
}
} // namespace

// Kievan heads keep their own glyphs; a ligature only sets them in a
// row, with room for accidentals and dots.
class Kievan_ligature_engraver : public Coherent_ligature_engraver
{
  VO_TRANSLATOR_DECLARATIONS (Kievan_ligature_engraver);

protected:
  Spanner *create_ligature_spanner () override;
  void build_ligature (Spanner *ligature,
                       std::vector<Grob_info> const &heads) override;

private:
  void fold_up_primitives (std::vector<Grob_info> const &heads,
                           double padding, double &min_length);
};

Kievan_ligature_engraver::Kievan_ligature_engraver (Context *c)
  : Coherent_ligature_engraver (c)
{
}

void
Kievan_ligature_engraver::boot ()
{
  VO_ADD_LISTENER (Kievan_ligature_engraver, ligature);
  VO_ADD_ACKNOWLEDGER (Kievan_ligature_engraver, rest);
  VO_ADD_ACKNOWLEDGER (Kievan_ligature_engraver, ligature_head);
}

Spanner *
Kievan_ligature_engraver::create_ligature_spanner ()
{
  return make_spanner ("KievanLigature", SCM_EOL);
}

void
Kievan_ligature_engraver::fold_up_primitives (
  std::vector<Grob_info> const &heads, double padding, double &min_length)
{
  Item *first = nullptr;
  for (Grob_info const &h : heads)
    if ((first = to_item (h.grob ())))
      break;
  // Without an item there is no column to move to; min_length keeps the 0 of the caller and the
  // spanner is left unchanged.
  if (!first)
    return;
  Paper_column *column = first->get_column ();
  min_length = padding;
  double room = padding;
  double accidentals = 0.0;
  // room adds up the padding and the accidentals up to the next head, accidentals those up to this
  // one, so their difference is the padding plus the next accidental. With padding 0.2, two heads
  // 1.0 wide and an accidental 0.5 wide on the second, the heads stand at 0.2 and 1.9, and
  // min_length ends at 3.1.
  for (vsize i = 0; i < heads.size (); i++)
    {
      Item *head = to_item (heads[i].grob ());
      if (!head)
        continue;
      double w = width (head);
      // The accidental of the first head is left out of both sums, as it stands before the row and
      // not in a gap.
      if (i > 0)
        if (Grob *acc = accidental_of (head))
          accidentals += width (acc);
      // Has to be read before the move, which changes the column of the head; the placement is
      // tested against the old one. A placement that was already moved fails that test and so is
      // not shifted twice.
      Paper_column *old = head->get_column ();
      move_related_items_to_column (head, column, min_length);
      // An accidental stands in its placement, which the column lists
      // apart from its elements: it moves with its head.
      if (Grob *acc = accidental_of (head))
        if (Grob *placement = acc->get_parent (X))
          if (old && old != column && placement->get_parent (X) == old)
            {
              placement->set_parent (column, X);
              placement->translate_axis (min_length, X);
            }
      if (Item *dots = Rhythmic_head::get_dots (head))
        {
          Font_metric *fm = Font_interface::get_default_font (head);
          double d = 0.0;
          if (fm)
            {
              Interval const x = fm->find_by_name ("dots.dotkievan").extent (X);
              d = x.is_empty () ? 0.0 : x.length ();
            }
          // Half the gap after the head goes before the dot. With a gap of 0.2 and a dot 0.3 wide,
          // shift is 0.1, the head counts as 0.2 wider and the dots get an extra offset of -0.2.
          double const shift = (room - accidentals) / 2;
          w += d - shift;
          // The dot column places its dots afresh, a dot's width right of
          // the head; the shift survives as an extra offset, which also
          // takes that space back.
          set_property (dots, "extra-offset",
                        scm_cons (vo_from_double (shift - d),
                                  vo_from_double (0.0)));
        }
      if (i + 1 < heads.size ())
        if (Grob *next = heads[i + 1].grob ())
          if (Grob *acc = accidental_of (next))
            room += width (acc);
      min_length += w + room - accidentals;
    }
}

void
Kievan_ligature_engraver::build_ligature (Spanner *ligature,
                                          std::vector<Grob_info> const &heads)
{
  double min_length = 0.0;
  fold_up_primitives (heads, real_or_zero (get_property (ligature, "padding")), min_length);
  // The length is only ever raised, so a larger minimum-length set by the user stays in force.
  if (min_length > real_or_zero (get_property (ligature, "minimum-length")))
    set_property (ligature, "minimum-length", vo_from_double (min_length));
}

VO_ADD_TRANSLATOR (Kievan_ligature_engraver,
                   /* create */ "KievanLigature ",
                   /* doc */
                   "Handle @code{Kievan_ligature_events} by glueing Kievan"
                   " heads together.",
                   /* read */ "",
                   /* write */ "");
