/*
 * A part-combine event is kept until its text can be printed, which may be several steps later.
 * process_music checks the context's settings and has create_item make the text, and the note
 * heads and stems announced after that become its support. The end of the step drops the text and
 * the step's flags but not the waiting event.
 */
#include "context.hh"
#include "engraver.hh"
#include "item.hh"
#include "side-position-interface.hh"
#include "stream-event.hh"
#include "text-interface.hh"

// Prints the solo and unison texts of two parts on one staff.
class Part_combine_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Part_combine_engraver);

public:
  void listen_part_combine (Stream_event *ev);
  void listen_note (Stream_event *ev);
  void process_music ();
  void acknowledge_note_head (Grob_info info);
  void acknowledge_stem (Grob_info info);
  void stop_translation_timestep ();

private:
  void create_item (Stream_event *ev);

  Item *combine_text_ = nullptr;
  // Protected for its step by the listener.
  Stream_event *step_event_ = nullptr;
  // Whether this step has had a note; read when texts have to wait for one.
  bool note_found_ = false;
  // Scanned member: the event whose text is still to be printed outlives
  // its step.
  SCM waiting_event_ = SCM_EOL;
};

Part_combine_engraver::Part_combine_engraver (Context *c) : Engraver (c) {}

void
Part_combine_engraver::boot ()
{
  VO_ADD_LISTENER (Part_combine_engraver, part_combine);
  VO_ADD_LISTENER (Part_combine_engraver, note);
  VO_ADD_ACKNOWLEDGER (Part_combine_engraver, note_head);
  VO_ADD_ACKNOWLEDGER (Part_combine_engraver, stem);
}

// The first event of a step wins: a second one causes a warning, and the first is put back as the
// waiting one. An event still waiting from an earlier step is replaced.
void
Part_combine_engraver::listen_part_combine (Stream_event *ev)
{
  if (step_event_)
    {
      warn_reassign_event_ptr (*step_event_, ev);
      waiting_event_ = step_event_->self_cell ();
    }
  else
    {
      step_event_ = ev;
      waiting_event_ = ev->self_cell ();
    }
}

void
Part_combine_engraver::listen_note (Stream_event *)
{
  note_found_ = true;
}

// Picks the context property with the text by the event's first class, so a solo-two-event prints
// soloIIText. An unknown class, or a property that holds no markup, makes no item.
void
Part_combine_engraver::create_item (Stream_event *ev)
{
  SCM const classes = get_property (ev, "class");
  SCM const what = scm_is_pair (classes) ? SCM_CAR (classes) : SCM_EOL;
  SCM prop = SCM_EOL;
  if (scm_is_eq (what, vo_symbol2scm ("solo-one-event")))
    prop = vo_symbol2scm ("soloText");
  else if (scm_is_eq (what, vo_symbol2scm ("solo-two-event")))
    prop = vo_symbol2scm ("soloIIText");
  else if (scm_is_eq (what, vo_symbol2scm ("unisono-event")))
    prop = vo_symbol2scm ("aDueText");
  if (!scm_is_symbol (prop))
    return;
  SCM const text = context ()->internal_get_property (prop);
  if (!Text_interface::is_markup (text))
    return;
  combine_text_ = make_item ("CombineTextScript", ev->self_cell ());
  set_property (combine_text_, "text", text);
}

void
Part_combine_engraver::process_music ()
{
  Stream_event *ev = unsmob<Stream_event> (waiting_event_);
  if (!ev)
    return;
  // With printing off the event goes on waiting, and appears once the property is turned on unless
  // a newer event has replaced it.
  if (!scm_is_eq (get_property (context (), "printPartCombineTexts"),
                  SCM_BOOL_T))
    return;
  // An event on a rest waits here if the texts belong on notes: given at beat 1 with the first
  // note at beat 3, it is printed at beat 3.
  if (!note_found_
      && scm_is_eq (get_property (context (), "partCombineTextsOnNote"),
                    SCM_BOOL_T))
    return;
  create_item (ev);
  // Cleared even if create_item made nothing, so an event without a usable text isn't tried again
  // in each step.
  waiting_event_ = SCM_EOL;
}

void
Part_combine_engraver::acknowledge_note_head (Grob_info info)
{
  if (!combine_text_)
    return;
  Grob *head = info.grob ();
  Side_position_interface::add_support (combine_text_, head);
  // A text set to the side of the notes needs a head for its height; the first one announced
  // serves, and later heads are just support.
  if (Side_position_interface::get_axis (combine_text_) == X
      && !combine_text_->get_parent (Y))
    combine_text_->set_parent (head, Y);
}

void
Part_combine_engraver::acknowledge_stem (Grob_info info)
{
  if (combine_text_)
    Side_position_interface::add_support (combine_text_, info.grob ());
}

void
Part_combine_engraver::stop_translation_timestep ()
{
  combine_text_ = nullptr;
  step_event_ = nullptr;
  note_found_ = false;
}

VO_ADD_TRANSLATOR (
  Part_combine_engraver,
  /* create */ "CombineTextScript ",
  /* doc */
  "Part combine engraver for orchestral scores: Print markings @q{a2},"
  " @q{Solo}, @q{Solo II}, and @q{unisono}.",
  /* read */
  "printPartCombineTexts partCombineTextsOnNote soloText soloIIText aDueText ",
  /* write */ "");
