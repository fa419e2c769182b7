/*
 * Chooses the glyphs of a square-notation ligature from the prefix and context bits of its heads,
 * then packs the heads into one paper column. transform_heads drives the work: its own loop sets
 * glyph names and strokes, align_heads turns glyph widths into x positions, and add_mora_column
 * adds the dots. The order matters, as align_heads reads the glyph-name and the STACKED bit that
 * the loop wrote on the heads. The loop also fills dotted_heads_, from which the dots are made; it
 * is emptied at the start of each ligature.
 */
#include "dot-column.hh"
#include "font-interface.hh"
#include "font-metric.hh"
#include "gregorian-ligature-engraver.hh"
#include "gregorian-ligature.hh"
#include "international.hh"
#include "item.hh"
#include "paper-column.hh"
#include "rhythmic-head.hh"
#include "grob-array.hh"
#include "pointer-group-interface.hh"
#include "separation-item.hh"
#include "staff-symbol-referencer.hh"
#include "spanner.hh"
#include "stream-event.hh"
#include "stencil.hh"
#include "vaticana-ligature.hh"
#include "vora-guile.hh"
#include "warn.hh"

#include <set>
#include <string>

namespace
{
using G = Gregorian_ligature;

// Gives the fallback for anything but a real number, such as an unset property.
double
real_or (Grob *me, SCM sym, double fallback)
{
  SCM const v = me->internal_get_property (sym);
  return scm_is_real (v) ? scm_to_double (v) : fallback;
}

int
prefix_set_of (Grob *g)
{
  return ligature_int_property (g, vo_symbol2scm ("prefix-set"));
}

int
context_info_of (Grob *g)
{
  return ligature_int_property (g, vo_symbol2scm ("context-info"));
}
} // namespace

// Square notation: the glyph of each head, the strokes between heads and
// the heads' places in the column of the neume's first head.
class Vaticana_ligature_engraver : public Gregorian_ligature_engraver
{
  VO_TRANSLATOR_DECLARATIONS (Vaticana_ligature_engraver);

public:
  static bool is_stacked_head (int prefix_set, int context_info);
  static bool need_extra_horizontal_space (int prev_prefix_set,
                                           int prefix_set, int context_info,
                                           int delta_pitch);

protected:
  Spanner *create_ligature_spanner () override;
  void transform_heads (Spanner *ligature,
                        std::vector<Grob_info> const &heads) override;
  bool moves_with_column (Grob *e, Paper_column *old) const override;
  void moved_to_column (Item *item, Paper_column *column) override;

private:
  void check_for_prefix_loss (Grob *head);
  void check_for_ambiguous_dot_pitch (Grob_info const &info);
  void align_heads (std::vector<Grob_info> const &heads, double flexa_width,
                    double thickness);
  void add_mora_column (Paper_column *column);

  // In the order of the heads; add_mora_column makes one Dots grob for each.
  std::vector<Grob_info> dotted_heads_;
  // The staff steps of dotted_heads_.
  std::set<int> dotted_steps_;
};

Vaticana_ligature_engraver::Vaticana_ligature_engraver (Context *c)
  : Gregorian_ligature_engraver (c)
{
  head_stencil_callback_ = Vaticana_ligature::brew_ligature_primitive_proc;
}

void
Vaticana_ligature_engraver::boot ()
{
  VO_ADD_LISTENER (Vaticana_ligature_engraver, pes_or_flexa);
  VO_ADD_LISTENER (Vaticana_ligature_engraver, ligature);
  VO_ADD_ACKNOWLEDGER (Vaticana_ligature_engraver, rest);
  VO_ADD_ACKNOWLEDGER (Vaticana_ligature_engraver, ligature_head);
}

Spanner *
Vaticana_ligature_engraver::create_ligature_spanner ()
{
  return make_spanner ("VaticanaLigature", SCM_EOL);
}

bool
Vaticana_ligature_engraver::is_stacked_head (int prefix_set, int context_info)
{
  // The top of a pes sits on the head before it, unless it also begins a flexa or another pes,
  // follows a deminutum, or is itself an auctum, virga or oriscus.
  bool const pes_top
    = (context_info & G::PES_TOP)
      && !(context_info
           & (G::FLEXA_FIRST | G::PES_BOTTOM | G::AFTER_DEMINUTUM))
      && !(prefix_set & (G::AUCTUM | G::VIRGA | G::ORISCUS));
  // A deminutum that ends a flexa is stacked as well, unless it is also an inclinatum.
  bool const deminutum = (prefix_set & G::DEMINUTUM)
                         && !(prefix_set & G::INCLINATUM)
                         && (context_info & G::FLEXA_SECOND);
  return pes_top || deminutum;
}

bool
Vaticana_ligature_engraver::need_extra_horizontal_space (int prev_prefix_set,
                                                         int prefix_set,
                                                         int context_info,
                                                         int delta_pitch)
{
  // Looks at the previous head and this one together, so a run of inclinata at changing pitches
  // gets the space once, before the first of them. A delta_pitch of 0 is a repeated pitch, whose
  // heads would otherwise touch.
  if (prev_prefix_set & G::VIRGA)
    return true;
  if ((prefix_set & G::INCLINATUM) && !(prev_prefix_set & G::INCLINATUM))
    return true;
  if ((context_info & G::FLEXA_FIRST) && !(context_info & G::PES_TOP))
    return true;
  return delta_pitch == 0;
}

void
Vaticana_ligature_engraver::check_for_prefix_loss (Grob *head)
{
  // PES_OR_FLEXA is masked out because the flexa band itself shows that link; other prefixes have
  // no sign there and are reported.
  if (prefix_set_of (head) & ~G::PES_OR_FLEXA)
    head->warning (_f ("ignored prefix(es) `%s' of this head according to"
                       " restrictions of the selected ligature style",
                       G::prefixes_to_str (head).c_str ()));
}

void
Vaticana_ligature_engraver::check_for_ambiguous_dot_pitch (
  Grob_info const &info)
{
  Grob *head = info.grob ();
  // insert gives false in second if the step is already in the set, so the first dotted head at a
  // pitch passes and each later one at that pitch warns.
  if (!dotted_steps_.insert (ligature_head_steps (head)).second)
    head->warning (_ ("Ambiguous use of dots in ligature: there are multiple"
                      " dotted notes with the same pitch.  The ligature"
                      " should be split."));
}

void
Vaticana_ligature_engraver::transform_heads (
  Spanner *ligature, std::vector<Grob_info> const &heads)
{
  double const flexa_width
    = real_or (ligature, vo_symbol2scm ("flexa-width"), 2.0);
  double const thickness = real_or (ligature, vo_symbol2scm ("thickness"), 1.0);
  SCM const thickness_scm = vo_from_double (thickness);
  SCM const flexa_width_scm = vo_from_double (flexa_width);
  dotted_heads_.clear ();
  dotted_steps_.clear ();

  Grob *prev = nullptr;
  bool prev_is_first = false;
  // prev_delta is the step from the previous head to this one, as a head stores the distance to
  // its successor: 2 is two steps up, -1 is one step down.
  int prev_set = 0, prev_info = 0, prev_delta = 0;
  // Held back for one round: the name is written to the previous head after the present one has
  // had its chance to change it.
  std::string prev_glyph;
  Item *last = nullptr;
  for (Grob_info const &info : heads)
    {
      Item *head = to_item (info.grob ());
      if (!head)
        continue;
      SCM const dp = get_property (head, "delta-position");
      if (!is_scm<int> (dp))
        {
          head->programming_error (
            "Vaticana_ligature: delta-position undefined -> ignoring grob");
          continue;
        }
      int const delta = from_scm<int> (dp);
      int const set = prefix_set_of (head);
      int info_bits = context_info_of (head);

      if (Rhythmic_head::dot_count (head) > 0)
        {
          // The ligature draws mora dots in its own column instead.
          set_property (Rhythmic_head::get_dots (head), "dot-count",
                        scm_from_int (0));
          check_for_ambiguous_dot_pitch (info);
          dotted_heads_.push_back (info);
        }
      else if (!dotted_heads_.empty ())
        head->warning (_ ("This ligature has a dotted head followed by a"
                          " non-dotted head.  The ligature should be split"
                          " after the last dotted head before this head."));

      // The bit is written back to the head because align_heads reads the property again;
      // info_bits serves the glyph choice below.
      if (is_stacked_head (set, info_bits))
        {
          info_bits |= G::STACKED;
          set_property (head, "context-info", scm_from_int (info_bits));
        }

      std::string glyph;
      // The first match wins, so a virga beats the other signs, and pairs such as STROPHA with
      // AUCTUM stand before STROPHA alone.
      if (set & G::VIRGA)
        {
          glyph = "vaticana.punctum";
          set_property (head, "add-stem", SCM_BOOL_T);
        }
      else if (set & G::QUILISMA)
        glyph = "vaticana.quilisma";
      else if (set & G::ORISCUS)
        glyph = "solesmes.oriscus";
      else if ((set & G::STROPHA) && (set & G::AUCTUM))
        glyph = "solesmes.stropha.aucta";
      else if (set & G::STROPHA)
        glyph = "solesmes.stropha";
      else if ((set & G::INCLINATUM) && (set & G::AUCTUM))
        glyph = "solesmes.incl.auctum";
      else if ((set & G::INCLINATUM) && (set & G::DEMINUTUM))
        glyph = "solesmes.incl.parvum";
      else if (set & G::INCLINATUM)
        glyph = "vaticana.inclinatum";
      else if ((set & G::DEMINUTUM) && !prev)
        glyph = "vaticana.reverse.plica";
      else if ((set & G::DEMINUTUM) && prev_delta > 0)
        {
          // A step of 1 takes the v form, a larger one the plain form. The previous head changes
          // to match, unless it already ends a flexa.
          glyph = prev_delta == 1 ? "vaticana.vplica" : "vaticana.plica";
          if (!(prev_info & G::FLEXA_SECOND))
            prev_glyph = prev_delta == 1 ? "vaticana.vepiphonus"
                                         : "vaticana.epiphonus";
        }
      else if ((set & G::DEMINUTUM) && prev_delta == 0)
        {
          head->programming_error ("Vaticana_ligature: deminutum head must"
                                   " have different pitch -> ignoring grob");
          // Still drawn, so that the note stays on the page.
          glyph = "vaticana.punctum";
        }
      else if (set & G::DEMINUTUM)
        {
          glyph = prev_delta == -1 ? "vaticana.reverse.vplica"
                                   : "vaticana.reverse.plica";
          if (!(prev_info & G::FLEXA_SECOND))
            {
              prev_glyph = prev_is_first ? "vaticana.cephalicus"
                                         : "vaticana.inner.cephalicus";
              // The previous head may have been given a cauda in its own round, as the start of
              // this flexa; it is withdrawn together with the glyph it was meant for.
              set_property (prev, "add-cauda", SCM_BOOL_F);
            }
        }
      else if ((set & G::CAVUM) && (set & G::LINEA))
        glyph = "vaticana.linea.punctum.cavum";
      else if (set & G::CAVUM)
        glyph = "vaticana.punctum.cavum";
      else if (set & G::LINEA)
        glyph = "vaticana.linea.punctum";
      else if ((set & G::AUCTUM) && (set & G::ASCENDENS))
        glyph = "solesmes.auct.asc";
      else if (set & G::AUCTUM)
        glyph = "solesmes.auct.desc";
      else if ((info_bits & G::PES_TOP) && (info_bits & G::STACKED))
        glyph = prev_delta > 1 ? "vaticana.upes" : "vaticana.vupes";
      else
        glyph = "vaticana.punctum";

      // Tests the glyph as well as the bits, so a head drawn with a special sign gets no cauda
      // here. A virga passes, since it uses the punctum glyph too.
      if ((info_bits & G::FLEXA_FIRST) && !(info_bits & G::PES_TOP)
          && glyph == "vaticana.punctum")
        set_property (head, "add-cauda", SCM_BOOL_T);

      if ((info_bits & G::PES_BOTTOM) && (info_bits & G::FLEXA_SECOND) && prev)
        {
          // The previous head and this one make one flexa band.
          check_for_prefix_loss (prev);
          prev_glyph = "flexa";
          // The height is the signed step between the two heads, so a fall of two steps gives -2.
          set_property (prev, "flexa-height", scm_from_int (prev_delta));
          set_property (prev, "flexa-width", flexa_width_scm);
          // Replaces a cauda set in the round before: the band has one unless the previous head
          // carries PES_OR_FLEXA in its own prefix set.
          set_property (prev, "add-cauda",
                        scm_from_bool (!(prev_set & G::PES_OR_FLEXA)));
          check_for_prefix_loss (head);
          glyph = "";
          set_property (head, "flexa-width", flexa_width_scm);
        }

      // Gives the lower head a shape that fits the one stacked on it. A plain pes of two steps
      // ends as vaticana.lpes under vaticana.upes, one of a single step as vaticana.vlpes under
      // vaticana.vupes.
      if ((set & G::PES_OR_FLEXA) && (info_bits & G::PES_TOP)
          && (info_bits & G::STACKED) && prev_glyph == "vaticana.punctum")
        prev_glyph = prev_delta > 1 ? "vaticana.lpes" : "vaticana.vlpes";

      if (prev)
        set_property (prev, "glyph-name", vo_string2scm (prev_glyph));
      set_property (head, "thickness", thickness_scm);
      prev_glyph = glyph;
      prev_is_first = !prev;
      prev = head;
      prev_set = set;
      prev_info = info_bits;
      prev_delta = delta;
      last = head;
    }
  // The last head has no successor to change its name, so the name is written here.
  if (prev)
    set_property (prev, "glyph-name", vo_string2scm (prev_glyph));

  align_heads (heads, flexa_width, thickness);
  // The column is asked for after align_heads has moved the heads, so the dots go where the heads
  // now are.
  add_mora_column (last ? last->get_column () : nullptr);
}

void
Vaticana_ligature_engraver::align_heads (std::vector<Grob_info> const &heads,
                                         double flexa_width, double thickness)
{
  if (heads.empty ())
    {
      programming_error ("Vaticana_ligature: empty ligature [ignored]");
      return;
    }
  Item *first = to_item (heads[0].grob ());
  Paper_column *column = first ? first->get_column () : nullptr;
  // With a line thickness of 0.1 and a factor of 1.0, joined heads overlap by 0.1 and the extra
  // space is 0.4.
  double const join_thickness
    = grob_layout_dimension (first, vo_symbol2scm ("line-thickness"), 0.1)
      * thickness;
  double const extra_space = 4 * join_thickness;
  double x = 0.0;
  Grob *prev = nullptr;
  int prev_set = 0;
  for (Grob_info const &info : heads)
    {
      Item *head = to_item (info.grob ());
      if (!head)
        continue;
      int const set = prefix_set_of (head);
      int const info_bits = context_info_of (head);
      SCM const glyph = get_property (head, "glyph-name");
      if (!scm_is_string (glyph))
        {
          head->programming_error (
            "Vaticana_ligature: undefined glyph-name -> ignoring grob");
          continue;
        }
      // Stays 0 for the first head, for which need_extra_horizontal_space then returns true: with
      // the numbers above, that head is placed at 0.4.
      int delta = 0;
      if (prev)
        {
          SCM const dp = get_property (prev, "delta-position");
          if (!is_scm<int> (dp))
            {
              head->programming_error (
                "Vaticana_ligature: delta-position undefined -> ignoring grob");
              continue;
            }
          delta = from_scm<int> (dp);
        }
      std::string const name = vo_scm2string (glyph);
      double width = 0.0;
      double x_offset = 0.0;
      auto glyph_width = [head] (std::string const &n) {
        Font_metric *fm = Font_interface::get_default_font (head);
        if (!fm)
          return 0.0;
        // An empty extent has no usable length, so it counts as 0 and leaves x unchanged.
        Interval const e = fm->find_by_name ("noteheads.s" + n).extent (X);
        return e.is_empty () ? 0.0 : e.length ();
      };
      // A stacked head adds no width and is drawn back over the one before it. With a
      // join_thickness of 0.1 and glyphs 1.0 wide, a head at 0.4 moves x to 1.4, the join takes it
      // to 1.3, and the offset of -0.9 brings the stacked glyph to 0.4 again.
      if (info_bits & G::STACKED)
        x_offset = join_thickness - glyph_width (name);
      else if (name == "flexa" || name.empty ())
        width = 0.5 * flexa_width;
      else
        width = glyph_width (name);
      set_property (head, "x-offset", vo_from_double (x_offset));

      // Pulls the head back by one line thickness so that it overlaps the previous one where they
      // join. The second head of a flexa band is left out, as the band already connects it.
      if ((info_bits & G::PES_TOP)
          || ((info_bits & G::FLEXA_SECOND) && !(info_bits & G::PES_BOTTOM)))
        {
          if (prev)
            {
              set_property (prev, "add-join", SCM_BOOL_T);
              x -= join_thickness;
            }
          else
            head->programming_error (
              "Vaticana ligature: add-join: missing previous primitive");
        }
      if (need_extra_horizontal_space (prev_set, set, info_bits, delta))
        x += extra_space;
      // Comes after the overlap and the extra space are counted in, and before the head's own
      // width is added for the next one.
      move_related_items_to_column (head, column, x);
      x += width;
      prev = head;
      prev_set = set;
    }
}

// The mora dots of an earlier neume, filed in this column when they were
// announced, stay where that neume put them.
bool
Vaticana_ligature_engraver::moves_with_column (Grob *e,
                                               Paper_column *old) const
{
  // An item moves if it has no X parent, or one that is neither a DotColumn nor a paper column
  // other than old.
  Grob *p = e->get_parent (X);
  return !p
         || !(has_interface<Dot_column> (p)
              || (p != old && to_item (p) && to_item (p)->as_column ()));
}

// The column holds the whole figure: its extent keeps the next note's
// accidental off the figure's last head.
void
Vaticana_ligature_engraver::moved_to_column (Item *item, Paper_column *column)
{
  Separation_item::add_item (column, item);
}

void
Vaticana_ligature_engraver::add_mora_column (Paper_column *column)
{
  if (dotted_heads_.empty ())
    return;
  if (!column)
    {
      dotted_heads_[0].grob ()->programming_error (
        "no paper column to add dot");
      return;
    }
  // The dots share one DotColumn in the ligature's column, while each takes its height from its
  // own head.
  Item *dot_column = make_item ("DotColumn", SCM_EOL);
  dot_column->set_parent (column, X);
  for (Grob_info const &info : dotted_heads_)
    {
      Grob *head = info.grob ();
      Item *dots = make_item ("Dots", head->self_cell ());
      // One dot for each head, even if the note had more; the note's own dots were set to 0 in
      // transform_heads.
      set_property (dots, "dot-count", scm_from_int (1));
      dots->set_parent (head, Y);
      // A ligature closed at the last step has no later acknowledgement
      // to give its dots their staff.
      set_object (dots, "staff-symbol", get_object (head, "staff-symbol"));
      // Points the head at the new dots in place of the emptied ones.
      set_object (head, "dot", dots->self_cell ());
      Dot_column::add_head (dot_column, head);
      Separation_item::add_item (column, dots);
    }
}

VO_ADD_TRANSLATOR (Vaticana_ligature_engraver,
                   /* create */ "VaticanaLigature DotColumn ",
                   /* doc */
                   "Handle ligatures by glueing special ligature heads"
                   " together.",
                   /* read */ "",
                   /* write */ "");
