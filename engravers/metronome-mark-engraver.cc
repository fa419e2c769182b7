/*
 * Places one tempo mark for a time step. The listener keeps the event, process_music makes the
 * item and fills in its text, and the acknowledgers then look for objects that the mark can hang
 * on. stop_translation_timestep settles the horizontal parent, hands the staves to side
 * positioning and clears the state for the next step. While text_ is null, the methods that follow
 * process_music do nothing, so a step without a tempo event costs little.
 */
#include "context.hh"
#include "engraver.hh"
#include "grob-array.hh"
#include "international.hh"
#include "item.hh"
#include "music.hh"
#include "stream-event.hh"
#include "text-interface.hh"

// Makes the tempo indications, above all staves of the score, and decides
// what each one hangs on.
class Metronome_mark_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Metronome_mark_engraver);

public:
  void listen_tempo_change (Stream_event *ev);
  void process_music ();
  void acknowledge_break_aligned (Grob_info info);
  void acknowledge_break_alignment (Grob_info info);
  void acknowledge_grob (Grob_info info) override;
  void stop_translation_timestep ();

private:
  Item *text_ = nullptr;
  Grob *support_ = nullptr;
  Grob *bar_ = nullptr;
  // Held for the step; the group protects the event.
  Stream_event *tempo_ev_ = nullptr;
};

Metronome_mark_engraver::Metronome_mark_engraver (Context *c) : Engraver (c)
{
}

void
Metronome_mark_engraver::boot ()
{
  VO_ADD_LISTENER (Metronome_mark_engraver, tempo_change);
  VO_ADD_ACKNOWLEDGER (Metronome_mark_engraver, break_aligned);
  VO_ADD_ACKNOWLEDGER (Metronome_mark_engraver, break_alignment);
  VO_ADD_ACKNOWLEDGER (Metronome_mark_engraver, grob);
}

void
Metronome_mark_engraver::listen_tempo_change (Stream_event *ev)
{
  // The first tempo event of the step is kept; a later one just leads to the warning.
  if (!tempo_ev_)
    tempo_ev_ = ev;
  else
    warn_reassign_event_ptr (*tempo_ev_, ev);
}

void
Metronome_mark_engraver::process_music ()
{
  if (!tempo_ev_)
    return;
  text_ = make_item ("MetronomeMark", tempo_ev_->self_cell ());

  // A formatter that fails leaves the mark without text: nothing to draw
  // or place.
  SCM const formatter = get_property (this, "metronomeMarkFormatter");
  SCM text = SCM_UNDEFINED;
  if (!vo_is_procedure (formatter))
    tempo_ev_->warning (_ ("metronomeMarkFormatter must be a procedure"));
  else
    {
      text = call_user_procedure_warning (
        tempo_ev_, formatter,
        scm_list_2 (tempo_ev_->self_cell (), context ()->self_cell ()));
      if (!SCM_UNBNDP (text) && !Text_interface::is_markup (text))
        tempo_ev_->warning (
          _ ("metronome mark text must be a markup object"));
    }
  if (Text_interface::is_markup (text))
    set_property (text_, "text", text);
  else
    text_->suicide ();
}

void
Metronome_mark_engraver::acknowledge_break_aligned (Grob_info info)
{
  if (!text_)
    return;
  Grob *g = info.grob ();
  SCM const symbol = get_property (g, "break-align-symbol");
  // The bar line is kept apart from support_, even if the mark's own list names staff-bar. For
  // other symbols the first match wins.
  if (scm_is_eq (symbol, vo_symbol2scm ("staff-bar")))
    bar_ = g;
  else if (!support_)
    {
      SCM const wanted = get_property (text_, "break-align-symbols");
      if (scm_ilength (wanted) >= 0
          && scm_is_true (scm_member (symbol, wanted)))
        {
          support_ = g;
          text_->set_parent (g, X);
        }
    }
  if (bar_ || support_)
    set_property (text_, "non-musical", SCM_BOOL_T);
}

void
Metronome_mark_engraver::acknowledge_break_alignment (Grob_info info)
{
  // Once a support is chosen, the mark moves from that one object to the alignment as a whole, so
  // this takes effect only after acknowledge_break_aligned has found a support in the same step.
  if (text_ && support_ && dynamic_cast<Item *> (info.grob ()))
    text_->set_parent (info.grob (), X);
}

void
Metronome_mark_engraver::acknowledge_grob (Grob_info info)
{
  // Every grob passes here: steps without a mark cost one test.
  if (!text_)
    return;
  Grob *g = info.grob ();
  SCM const names = get_property (text_, "non-break-align-symbols");
  // scm_ilength gives -1 for something that is not a proper list, and the loop then does not run.
  // With several matches, the last grob acknowledged becomes the parent.
  long const n = scm_ilength (names);
  SCM s = names;
  for (long i = 0; i < n; i++, s = scm_cdr (s))
    if (scm_is_symbol (scm_car (s)) && g->internal_has_interface (scm_car (s)))
      text_->set_parent (g, X);
}

void
Metronome_mark_engraver::stop_translation_timestep ()
{
  if (!text_)
    return;
  // A mark hung on a multi-measure rest goes to the bar line when there is one. Otherwise, without
  // a support, the current column replaces the parent that acknowledge_grob may have set: the
  // musical column first, the command column if that is missing.
  Grob *parent = text_->get_parent (X);
  if (parent && bar_
      && parent->internal_has_interface (
        vo_symbol2scm ("multi-measure-rest-interface")))
    text_->set_parent (bar_, X);
  else if (!support_)
    {
      Grob *column
        = unsmob<Grob> (get_property (this, "currentMusicalColumn"));
      if (!column)
        column = unsmob<Grob> (get_property (this, "currentCommandColumn"));
      if (column)
        text_->set_parent (column, X);
    }

  // The mark may have been killed in process_music while text_ still points to it; a dead mark is
  // given no supports.
  if (text_->is_live ())
    {
      SCM staves = get_property (this, "stavesFound");
      // Anything but a proper list counts as no staves.
      if (scm_ilength (staves) < 0)
        staves = SCM_EOL;
      set_object (text_, "side-support-elements",
                  grob_list_to_grob_array (staves));
    }

  text_ = nullptr;
  support_ = nullptr;
  bar_ = nullptr;
  tempo_ev_ = nullptr;
}

VO_ADD_TRANSLATOR (Metronome_mark_engraver,
                   /* create */ "MetronomeMark ",
                   /* doc */
                   "Engrave metronome marking.  This delegates the"
                   " formatting work to the function in the"
                   " @code{metronomeMarkFormatter} property.  The mark is"
                   " put over all staves.  The staves are taken from the"
                   " @code{stavesFound} property, which is maintained by"
                   " @ref{Staff_collecting_engraver}.",
                   /* read */
                   "currentCommandColumn currentMusicalColumn"
                   " metronomeMarkFormatter stavesFound tempoHideNote ",
                   /* write */ "");
