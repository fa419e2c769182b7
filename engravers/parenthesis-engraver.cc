/*
 * Each announced grob whose event has parenthesize set to #t gets a ParenthesesItem, which takes
 * the grob as its element and vertical parent. Spanners get a warning instead.
 */
#include "engraver.hh"
#include "international.hh"
#include "item.hh"
#include "pointer-group-interface.hh"
#include "stream-event.hh"

// Puts parentheses around the grobs of events that ask for them.
class Parenthesis_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Parenthesis_engraver);

public:
  void acknowledge_grob (Grob_info info) override;
};

Parenthesis_engraver::Parenthesis_engraver (Context *c) : Engraver (c) {}

void
Parenthesis_engraver::boot ()
{
  VO_ADD_ACKNOWLEDGER (Parenthesis_engraver, grob);
}

namespace
{
double
font_size_of (Grob *g)
{
  SCM const s = get_property (g, "font-size");
  return scm_is_real (s) ? scm_to_double (s) : 0.0;
}
} // namespace

void
Parenthesis_engraver::acknowledge_grob (Grob_info info)
{
  Stream_event *const ev = info.event_cause ();
  // A grob without an event of its own can't ask for parentheses and is passed over.
  if (!ev || !scm_is_eq (get_property (ev, "parenthesize"), SCM_BOOL_T))
    return;
  Grob *const g = info.grob ();
  if (!dynamic_cast<Item *> (g))
    {
      g->warning (_ ("Don't know how to parenthesize spanners."));
      return;
    }
  // The engraver that made the grob also makes the parentheses, so they belong to the same context
  // as the grob; this engraver steps in when there is none.
  Engraver *const maker = Engraver::smob_cast (info.origin_translator ());
  Item *const paren
    = (maker ? maker : this)->make_item ("ParenthesesItem", g->self_cell ());
  Pointer_group_interface::add_grob (paren, vo_symbol2scm ("elements"), g);
  paren->set_parent (g, Y);
  // The sizes add up: parentheses at -1 around a grob at -3 get -4. A missing size counts as 0.
  set_property (paren, "font-size",
                vo_from_double (font_size_of (paren) + font_size_of (g)));
}

VO_ADD_TRANSLATOR (Parenthesis_engraver,
                   /* create */ "ParenthesesItem ",
                   /* doc */ "Parenthesize objects whose music cause has the"
                             " @code{parenthesize} property.",
                   /* read */ "",
                   /* write */ "");
