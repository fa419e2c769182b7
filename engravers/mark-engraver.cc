/*
 * Makes a rehearsal mark from a mark event, works out its text, and at the end of the step gives
 * it the staves found so far as side support. The text comes from the event's label or from a
 * formatter fed with a running number kept in the context. A finished mark stays in final_text_
 * until another step starts, so finalize finds one only if it belongs to the last step. A mark
 * that gets no text is killed and takes no further part.
 */
#include "context.hh"
#include "engraver.hh"
#include "grob-array.hh"
#include "international.hh"
#include "item.hh"
#include "music.hh"
#include "stream-event.hh"
#include "text-interface.hh"

// Makes the rehearsal marks, above all staves of the score.
class Mark_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Mark_engraver);

public:
  void start_translation_timestep ();
  void listen_mark (Stream_event *ev);
  void process_music ();
  void acknowledge_break_alignment (Grob_info info);
  void stop_translation_timestep ();
  void finalize () override;

private:
  Item *text_ = nullptr;
  // The mark of the previous step: visible everywhere when that step was
  // the last one.
  Item *final_text_ = nullptr;
  // Held for the step; the group protects the event.
  Stream_event *mark_ev_ = nullptr;
};

Mark_engraver::Mark_engraver (Context *c) : Engraver (c) {}

void
Mark_engraver::boot ()
{
  VO_ADD_LISTENER (Mark_engraver, mark);
  VO_ADD_ACKNOWLEDGER (Mark_engraver, break_alignment);
}

void
Mark_engraver::start_translation_timestep ()
{
  final_text_ = nullptr;
}

void
Mark_engraver::listen_mark (Stream_event *ev)
{
  if (!mark_ev_)
    mark_ev_ = ev;
  else
    warn_reassign_event_ptr (*mark_ev_, ev);
}

void
Mark_engraver::process_music ()
{
  if (!mark_ev_)
    return;
  if (!text_)
    text_ = make_item ("RehearsalMark", mark_ev_->self_cell ());

  SCM m = get_property (mark_ev_, "label");
  SCM const formatter = get_property (this, "markFormatter");
  // A markup label is used as it stands and leaves the running number alone.
  if (!Text_interface::is_markup (m) && vo_is_procedure (formatter))
    {
      // A numeric label restarts the count: label 5 is formatted as 5 and stores 6, and the next
      // mark without a number or markup is formatted as 6 and stores 7.
      if (!scm_is_number (m))
        m = get_property (this, "rehearsalMark");
      if (scm_is_number (m))
        {
          // The next number, refused at this mark when out of range.
          context ()->internal_set_property (vo_symbol2scm ("rehearsalMark"),
                                             scm_sum (m, scm_from_int (1)),
                                             mark_ev_);
          m = call_user_procedure_warning (
            mark_ev_, formatter, scm_list_2 (m, context ()->self_cell ()));
        }
      else
        mark_ev_->warning (_ ("rehearsalMark must have integer value"));
    }

  if (Text_interface::is_markup (m))
    set_property (text_, "text", m);
  else
    {
      // Reached with a label that is not markup when there is no formatter, no number to format,
      // or no markup in the formatter's result.
      mark_ev_->warning (_ ("mark label must be a markup object"));
      // Made without text: nothing to draw or place.
      text_->suicide ();
    }
}

void
Mark_engraver::acknowledge_break_alignment (Grob_info info)
{
  if (text_ && dynamic_cast<Item *> (info.grob ()))
    text_->set_parent (info.grob (), X);
}

void
Mark_engraver::stop_translation_timestep ()
{
  // process_music may have killed the item, and a dead one must not become final_text_.
  if (text_ && text_->is_live ())
    {
      SCM staves = get_property (this, "stavesFound");
      // scm_ilength is negative for anything but a proper list, which is replaced by the empty
      // list before the conversion to a grob array.
      if (scm_ilength (staves) < 0)
        staves = SCM_EOL;
      set_object (text_, "side-support-elements",
                  grob_list_to_grob_array (staves));
      final_text_ = text_;
    }
  text_ = nullptr;
  mark_ev_ = nullptr;
}

void
Mark_engraver::finalize ()
{
  if (final_text_)
    set_property (final_text_, "break-visibility",
                  scm_c_make_vector (3, SCM_BOOL_T));
  final_text_ = nullptr;
}

VO_ADD_TRANSLATOR (Mark_engraver,
                   /* create */ "RehearsalMark ",
                   /* doc */
                   "Create @code{RehearsalMark} objects.  It puts them on"
                   " top of all staves (which is taken from the property"
                   " @code{stavesFound}).  If moving this engraver to a"
                   " different context, @ref{Staff_collecting_engraver} must"
                   " move along, otherwise all marks end up on the same"
                   " Y@tie{}location.",
                   /* read */ "markFormatter rehearsalMark stavesFound ",
                   /* write */ "");
