/*
 * Turns a group of note heads into one white mensural ligature. build_ligature runs three passes
 * over the same head list: the first chooses a shape and stores it in the primitive property, the
 * second derives thickness and widths from it, and the third moves the heads into a single column
 * and shifts their dots. The passes hand their results on through grob properties and a running
 * min_length, so their order is fixed. A head rejected by the first pass gets no primitive, which
 * the second takes as the sign to let it draw itself.
 */
#include "diagnostics.hh"
#include "font-interface.hh"
#include "font-metric.hh"
#include "international.hh"
#include "item.hh"
#include "ligature-engraver.hh"
#include "mensural-ligature.hh"
#include "paper-column.hh"
#include "rhythmic-head.hh"
#include "spanner.hh"
#include "staff-symbol-referencer.hh"
#include "stencil.hh"
#include "stream-event.hh"
#include "vora-guile.hh"
#include "warn.hh"

namespace
{
// An unset primitive reads as 0, so bit tests on the result fail and a head that was left out is
// not taken for a shape.
int
primitive_of (Grob *g)
{
  SCM const p = get_property (g, "primitive");
  return is_scm<int> (p) ? from_scm<int> (p) : 0;
}

void
warn_at (Stream_event *ev, std::string const &text)
{
  if (ev)
    ev->warning (text);
  else
    warning (text);
}

double
glyph_width (Font_metric *fm, char const *name)
{
  if (!fm)
    return 0.0;
  Interval const x = fm->find_by_name (name).extent (X);
  return x.is_empty () ? 0.0 : x.length ();
}
} // namespace

// White mensural ligatures: squares, obliques, stems and joins.
class Mensural_ligature_engraver : public Coherent_ligature_engraver
{
  VO_TRANSLATOR_DECLARATIONS (Mensural_ligature_engraver);

protected:
  Spanner *create_ligature_spanner () override;
  void build_ligature (Spanner *ligature,
                       std::vector<Grob_info> const &heads) override;

private:
  void transform_heads (std::vector<Grob_info> const &heads);
  void propagate_properties (Spanner *ligature,
                             std::vector<Grob_info> const &heads,
                             double &min_length);
  void fold_up_primitives (std::vector<Grob_info> const &heads,
                           double &min_length);
};

Mensural_ligature_engraver::Mensural_ligature_engraver (Context *c)
  : Coherent_ligature_engraver (c)
{
  head_stencil_callback_
    = Mensural_ligature::brew_ligature_primitive_proc;
}

void
Mensural_ligature_engraver::boot ()
{
  VO_ADD_LISTENER (Mensural_ligature_engraver, ligature);
  VO_ADD_ACKNOWLEDGER (Mensural_ligature_engraver, rest);
  VO_ADD_ACKNOWLEDGER (Mensural_ligature_engraver, ligature_head);
}

Spanner *
Mensural_ligature_engraver::create_ligature_spanner ()
{
  return make_spanner ("MensuralLigature", SCM_EOL);
}

// Walks the heads from left to right, remembering the pitch and shape of the one before. A skipped
// head sets at_beginning, so the next one starts a new figure. Take two brevises at steps 4 and 2:
// the first gets BREVIS with STEM_DOWN because the next is lower; the second is last and lower, so
// the pair becomes FLEXA_BEGIN, with STEM_DOWN kept, and FLEXA_END, both with interval -2.
void
Mensural_ligature_engraver::transform_heads (std::vector<Grob_info> const &heads)
{
  if (heads.size () < 2)
    {
      // Said at the one head there is.
      located_at (heads.empty () ? nullptr : heads[0].grob ())
        .warning (_ ("ligature with less than 2 heads -> skipping"));
      return;
    }
  vsize const n = heads.size ();
  Grob *prev = nullptr;
  int prev_pitch = 0;
  bool at_beginning = true;
  bool prev_brevis_shaped = false;
  bool prev_semibrevis = false;
  // Indexed by duration log plus 3: -3 gives MAXIMA, -2 LONGA and -1 BREVIS. There is no entry for
  // 0, so the branches below must settle or skip semibreves before the table is read.
  static int const shape[] = {Mensural_ligature::MAXIMA,
                              Mensural_ligature::LONGA,
                              Mensural_ligature::BREVIS};
  for (vsize i = 0; i < n; i++)
    {
      Grob *head = heads[i].grob ();
      Stream_event *ev = head ? head->event_cause () : nullptr;
      if (!head || !ev || !in_event_class (ev, "note-event"))
        {
          warn_at (ev, _ ("cannot determine pitch of ligature primitive"
                          " -> skipping"));
          at_beginning = true;
          continue;
        }
      int const pitch = ligature_head_steps (head);
      if (at_beginning)
        {
          // A figure needs a second head. If the second of three heads repeats the pitch of the
          // first, it is skipped and the third ends the walk at this test. The return also ensures
          // that heads[i + 1] exists where a descending start is tested below.
          if (i == n - 1)
            {
              ev->warning (_ ("single note ligature - skipping"));
              return;
            }
          prev_semibrevis = prev_brevis_shaped = false;
          prev = nullptr;
        }
      else if (pitch == prev_pitch)
        {
          ev->warning (_ ("prime interval within ligature -> skipping"));
          at_beginning = true;
          continue;
        }
      int const log = Rhythmic_head::duration_log (head);
      if (log < -3 || log > 0)
        {
          ev->warning (_ ("mensural ligature: duration none of Mx, L, B, S"
                          " -> skipping"));
          at_beginning = true;
          continue;
        }

      // When general stays true, the plain shape for the duration is used; a branch that picks its
      // own shape clears it. allow_flexa lets a branch forbid the oblique whatever the
      // ligature-flexa property says.
      bool general = true;
      bool make_flexa = false;
      bool allow_flexa = true;
      int primitive = 0;
      if (at_beginning)
        {
          // An opening semibreve is a brevis square with an upward stem. That stem bit sets
          // prev_semibrevis at the end of the loop, which obliges the next head to be a semibreve
          // too.
          if (log == 0)
            {
              primitive = Mensural_ligature::STEM_UP | Mensural_ligature::BREVIS;
              general = false;
            }
          else if ((log == -2 || log == -1) && heads[i + 1].grob ()
                   && ligature_head_steps (heads[i + 1].grob ()) < pitch)
            {
              // Before a lower note the stem, not the square, tells the two values apart: a brevis
              // gets a stem down, a longa none. A start that does not descend keeps the general
              // shape.
              primitive = Mensural_ligature::BREVIS
                          | (log == -1 ? Mensural_ligature::STEM_DOWN : 0);
              general = false;
            }
        }
      else if (prev_semibrevis)
        {
          prev_semibrevis = false;
          if (log == 0)
            {
              primitive = Mensural_ligature::BREVIS;
              general = false;
            }
          else
            {
              ev->warning (_ ("semibrevis must be followed by another one"
                              " -> skipping"));
              at_beginning = true;
              continue;
            }
        }
      else if (log == 0)
        {
          ev->warning (_ ("semibreves can only appear at the beginning of a"
                          " ligature,\nand there may be only zero or two of"
                          " them"));
          at_beginning = true;
          continue;
        }
      else if (i == n - 1 && pitch < prev_pitch)
        {
          if (log == -1)
            {
              // The final brevis becomes the lower half of an oblique, so the head before it must
              // be a square that can turn into the upper half. On failure the last head gets no
              // primitive, while earlier ones keep theirs.
              if (!prev_brevis_shaped)
                {
                  ev->warning (
                    _ ("invalid ligatura ending:\nwhen the last note is a"
                       " descending brevis,\nthe penultimate note must be"
                       " another one,\nor the ligatura must be LB or SSB"));
                  return;
                }
              make_flexa = true;
              general = false;
            }
          else if (log == -2)
            {
              // A final longa below its neighbour is a bare square, since the oblique is what
              // marks a final brevis.
              primitive = Mensural_ligature::BREVIS;
              allow_flexa = false;
              general = false;
            }
        }

      if (allow_flexa && !make_flexa
          && scm_is_eq (get_property (head, "ligature-flexa"), SCM_BOOL_T))
        {
          make_flexa = !at_beginning && prev_brevis_shaped && log >= -1;
          // The last brevis, lower, needs this head for its own flexa.
          if (make_flexa && i == n - 2)
            if (Grob *last = heads[n - 1].grob ())
              if (Rhythmic_head::duration_log (last) == -1
                  && ligature_head_steps (last) < pitch)
                make_flexa = false;
        }

      if (general)
        primitive = shape[log + 3];
      if (make_flexa)
        {
          // The previous head already has its shape, so its stem bits are carried over; a plain
          // overwrite would lose the stem of an opening note.
          int const stems = primitive_of (prev) & Mensural_ligature::STEMS;
          set_property (prev, "primitive",
                        scm_from_int (Mensural_ligature::FLEXA_BEGIN | stems));
          SCM const interval = scm_from_int (pitch - prev_pitch);
          set_property (prev, "flexa-interval", interval);
          set_property (head, "flexa-interval", interval);
          primitive = Mensural_ligature::FLEXA_END;
        }
      // The two halves of a flexa need no join between them; other neighbours in a figure get one,
      // marked on the left head.
      if (!at_beginning && !make_flexa && prev)
        set_property (prev, "add-join", SCM_BOOL_T);
      set_property (head, "primitive", scm_from_int (primitive));
      at_beginning = false;
      prev = head;
      prev_pitch = pitch;
      // Taken from the chosen primitive, not the duration: a longa that opens a descending pair is
      // drawn as a square, so it can be the upper half of a final oblique.
      prev_brevis_shaped = primitive & Mensural_ligature::BREVIS;
      prev_semibrevis = primitive & Mensural_ligature::STEM_UP;
    }
}

// Sums the widths into min_length while setting them on the heads. The thickness is line-thickness
// times the ligature's own factor: 0.1 and 1.3 give 0.13.
void
Mensural_ligature_engraver::propagate_properties (
  Spanner *ligature, std::vector<Grob_info> const &heads, double &min_length)
{
  SCM const factor = get_property (ligature, "thickness");
  double const thickness
    = grob_layout_dimension (ligature, vo_symbol2scm ("line-thickness"), 0.1)
      * (scm_is_real (factor) ? scm_to_double (factor) : 1.3);
  Font_metric *fm = Font_interface::get_default_font (ligature);
  double const head_width = glyph_width (fm, "noteheads.sM1mensural");
  double const maxima_width = glyph_width (fm, "noteheads.sM3ligmensural");

  min_length = 0.0;
  Grob *prev = nullptr;
  for (Grob_info const &h : heads)
    {
      Grob *head = h.grob ();
      if (!head)
        continue;
      set_property (head, "thickness", vo_from_double (thickness));
      SCM const prim = get_property (head, "primitive");
      if (scm_is_null (prim))
        {
          // Left out of the figure: the head draws itself and takes its
          // own room.
          head->internal_del_property (vo_symbol2scm ("stencil"));
          double w = 0.0;
          if (Stencil *s = head->get_stencil ())
            if (!s->extent (X).is_empty ())
              w = s->extent (X).length ();
          set_property (head, "head-width", vo_from_double (w));
          min_length += w;
          prev = head;
          continue;
        }
      switch (primitive_of (head) & Mensural_ligature::SHAPE)
        {
        case Mensural_ligature::BREVIS:
        case Mensural_ligature::LONGA:
          set_property (head, "head-width", vo_from_double (head_width));
          min_length += head_width;
          break;
        case Mensural_ligature::MAXIMA:
          set_property (head, "head-width", vo_from_double (maxima_width));
          min_length += maxima_width;
          break;
        // The width is not known yet; the FLEXA_END that follows computes it and writes it back to
        // this head.
        case Mensural_ligature::FLEXA_BEGIN:
          break;
        case Mensural_ligature::FLEXA_END:
          {
            // The oblique is one shape over two heads, so its width plus one thickness is counted
            // once and split evenly: 2.0 and 0.13 give 1.065 to both halves.
            double const w = flexa_width (head);
            min_length += w + thickness;
            SCM const half = vo_from_double ((w + thickness) / 2);
            set_property (head, "head-width", half);
            if (prev)
              {
                set_property (prev, "head-width", half);
                set_property (prev, "flexa-width",
                              get_property (head, "flexa-width"));
              }
            break;
          }
        default:
          programming_error ("unexpected case fall-through");
          break;
        }
      prev = head;
    }
}

// Puts the heads into the column of the first one, advancing by the width less one thickness so
// that neighbouring outlines overlap by a line. Heads 1.2 wide with a thickness of 0.13 stand at
// 0, 1.07 and 2.14.
void
Mensural_ligature_engraver::fold_up_primitives (
  std::vector<Grob_info> const &heads, double &min_length)
{
  Item *first = nullptr;
  for (Grob_info const &h : heads)
    if ((first = to_item (h.grob ())))
      break;
  if (!first)
    return;
  Paper_column *column = first->get_column ();
  double const ss = Staff_symbol_referencer::staff_space (first);
  SCM const t = get_property (first, "thickness");
  double const thickness = scm_is_real (t) ? scm_to_double (t) : 0.0;
  double distance = 0.0;
  for (vsize i = 0; i < heads.size (); i++)
    {
      Item *head = to_item (heads[i].grob ());
      if (!head)
        continue;
      move_related_items_to_column (head, column, distance);
      SCM const hw = get_property (head, "head-width");
      double const w = scm_is_real (hw) ? scm_to_double (hw) : 0.0;
      distance += w - thickness;

      Item *dots = Rhythmic_head::get_dots (head);
      if (!dots)
        continue;
      int const primitive = primitive_of (head);
      SCM const p = get_property (head, "staff-position");
      int const pos = is_scm<int> (p) ? from_scm<int> (p) : 0;
      // Dots start half a space up for a head on a line and level for one in a space, then move
      // away from the connection to the next head. In staff spaces, on a line, a falling flexa
      // gives 1.5, a rising one -1.5, and a plain rise of 1 or 2 steps gives -0.5. In a space, a
      // plain step of one position moves the dots a whole space the opposite way.
      bool const on_line = Staff_symbol_referencer::on_line (head, pos);
      double y = on_line ? ss / 2 : 0.0;
      double x = w;
      if (i + 1 < heads.size ())
        {
          SCM const dp = get_property (head, "delta-position");
          int const delta = is_scm<int> (dp) ? from_scm<int> (dp) : 0;
          if (primitive & Mensural_ligature::FLEXA_BEGIN)
            {
              y += delta < 0 ? ss : on_line ? -2 * ss : -ss;
              x = 0.6 * ss;
            }
          else if (on_line && (delta == 1 || delta == 2))
            y -= ss;
          else if (!on_line && (delta == 1 || delta == -1))
            y -= delta * ss;
          dots->translate_axis (y, Y);
        }
      else
        {
          // No head follows to share its room with these dots, so the length grows by one head
          // width for each dot.
          min_length += Rhythmic_head::dot_count (head) * w;
          dots->translate_axis (y, Y);
          if (primitive & Mensural_ligature::FLEXA_BEGIN)
            x = 0.6 * ss;
        }
      dots->translate_axis (x - 2 * thickness, X);
    }
}

void
Mensural_ligature_engraver::build_ligature (Spanner *ligature,
                                            std::vector<Grob_info> const &heads)
{
  double min_length = 0.0;
  transform_heads (heads);
  propagate_properties (ligature, heads, min_length);
  fold_up_primitives (heads, min_length);
  // The computed length can raise a minimum-length already set on the spanner but does not lower
  // it.
  SCM const m = get_property (ligature, "minimum-length");
  if (min_length > (scm_is_real (m) ? scm_to_double (m) : 0.0))
    set_property (ligature, "minimum-length", vo_from_double (min_length));
}

VO_ADD_TRANSLATOR (Mensural_ligature_engraver,
                   /* create */ "MensuralLigature ",
                   /* doc */
                   "Handle @code{Mensural_ligature_events} by glueing special"
                   " ligature heads together.",
                   /* read */ "",
                   /* write */ "");
