/*
 * The pairing of starts and ends is inherited; the overrides here tell the base class which event,
 * grob and name to use, and the two forwarding methods feed it events and inner slurs. boot
 * registers what reaches it.
 */
#include "slur-engraver.hh"

#include "stream-event.hh"
#include "vora-guile.hh"

// Phrasing slurs: the slur engraver's pairing and bounds, with PhrasingSlur
// grobs that also keep clear of the slurs inside them.
class Phrasing_slur_engraver : public Slur_engraver
{
  VO_TRANSLATOR_DECLARATIONS (Phrasing_slur_engraver);

public:
  void listen_phrasing_slur (Stream_event *ev) { listen_slur (ev); }
  // Inner slurs are passed on like scripts or dots, as objects for the phrasing slur to avoid.
  void acknowledge_slur (Grob_info info) { acknowledge_extra_object (info); }

protected:
  SCM event_symbol () const override
  {
    return vo_symbol2scm ("phrasing-slur-event");
  }
  bool double_property () const override { return false; }
  SCM grob_symbol () const override { return vo_symbol2scm ("PhrasingSlur"); }
  char const *object_name () const override { return "phrasing slur"; }
  // Left empty on purpose: a phrasing slur spans separate syllables and must not start a melisma.
  void set_melisma (bool) override {}
};

Phrasing_slur_engraver::Phrasing_slur_engraver (Context *c) : Slur_engraver (c)
{
}

void
Phrasing_slur_engraver::boot ()
{
  // This class has handlers of its own for phrasing_slur and slur; the other names registered here
  // rely on those of Slur_engraver.
  VO_ADD_LISTENER (Phrasing_slur_engraver, phrasing_slur);
  VO_ADD_LISTENER (Phrasing_slur_engraver, note);
  VO_ADD_ACKNOWLEDGER (Phrasing_slur_engraver, inline_accidental);
  VO_ADD_ACKNOWLEDGER (Phrasing_slur_engraver, fingering);
  VO_ADD_ACKNOWLEDGER (Phrasing_slur_engraver, note_column);
  VO_ADD_ACKNOWLEDGER (Phrasing_slur_engraver, slur);
  VO_ADD_ACKNOWLEDGER (Phrasing_slur_engraver, script);
  VO_ADD_ACKNOWLEDGER (Phrasing_slur_engraver, text_script);
  VO_ADD_ACKNOWLEDGER (Phrasing_slur_engraver, dots);
  VO_ADD_ACKNOWLEDGER (Phrasing_slur_engraver, tuplet_number);
  // Ties are taken at their end, unlike the grobs above.
  VO_ADD_END_ACKNOWLEDGER (Phrasing_slur_engraver, tie);
}

VO_ADD_TRANSLATOR (Phrasing_slur_engraver,
                   /* create */ "PhrasingSlur ",
                   /* doc */ "Print phrasing slurs.  Similar to"
                   " @ref{Slur_engraver}.",
                   /* read */ "",
                   /* write */ "");
