/*
 * Collects the text script events of a step, makes a TextScript item for each in process_music,
 * and hangs these items on a note column announced afterwards. Two Scheme lists carry the state
 * between the calls and are dropped when the step ends.
 */
#include "directional-element-interface.hh"
#include "engraver.hh"
#include "grob-array.hh"
#include "item.hh"
#include "stream-event.hh"

// Makes the texts that the events of a voice attach to its notes.
class Text_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Text_engraver);

public:
  void derived_mark () const override;
  void listen_text_script (Stream_event *ev);
  void process_music ();
  void acknowledge_note_column (Grob_info info);
  void stop_translation_timestep ();

private:
  // Scheme lists, oldest first once reversed: the events heard in this
  // step and the items made from them.
  SCM events_ = SCM_EOL;
  SCM texts_ = SCM_EOL;
};

Text_engraver::Text_engraver (Context *c) : Engraver (c) {}

void
Text_engraver::boot ()
{
  VO_ADD_LISTENER (Text_engraver, text_script);
  VO_ADD_ACKNOWLEDGER (Text_engraver, note_column);
}

// Keeps the cells of both lists alive; another SCM member would have to be marked here too.
void
Text_engraver::derived_mark () const
{
  scm_gc_mark (events_);
  scm_gc_mark (texts_);
}

void
Text_engraver::listen_text_script (Stream_event *ev)
{
  events_ = scm_cons (ev->self_cell (), events_);
}

void
Text_engraver::process_music ()
{
  if (scm_is_null (events_))
    return;
  // The reversal works in place, so the old first cell no longer leads the list and the result
  // must be stored back.
  events_ = scm_reverse_x (events_, SCM_EOL);
  long i = 0;
  for (SCM s = events_; scm_is_pair (s); s = scm_cdr (s), i++)
    {
      Stream_event *ev = unsmob<Stream_event> (scm_car (s));
      Item *text = make_item ("TextScript", ev->self_cell ());
      texts_ = scm_cons (text->self_cell (), texts_);

      SCM priority = get_property (text, "script-priority");
      if (!scm_is_number (priority))
        priority = scm_from_int (200);
      // Adding the index keeps the texts in the order of their events: three texts without a
      // priority get 200, 201 and 202.
      set_property (text, "script-priority",
                    scm_sum (priority, scm_from_long (i)));

      SCM const d = get_property (ev, "direction");
      // The range is tested before scm_to_int, which raises an error for a number beyond int. A
      // direction of 0 is passed over and leaves the item's own setting.
      if (scm_is_exact_integer (d) && scm_is_signed_integer (d, -1, 1)
          && scm_to_int (d))
        set_grob_direction (text, Direction (scm_to_int (d)));

      set_property (text, "text", get_property (ev, "text"));
    }
  texts_ = scm_reverse_x (texts_, SCM_EOL);
}

void
Text_engraver::acknowledge_note_column (Grob_info info)
{
  Grob *column = info.grob ();
  Grob_array *heads = unsmob<Grob_array> (get_object (column, "note-heads"));
  // A column without note heads offers its rest instead; if it has neither, the texts keep waiting
  // for another column.
  Grob *target = heads && !heads->empty ()
                   ? column
                   : unsmob<Grob> (get_object (column, "rest"));
  if (!target)
    return;
  for (SCM s = texts_; scm_is_pair (s); s = scm_cdr (s))
    {
      Grob *text = unsmob<Grob> (scm_car (s));
      // The first column wins, and a later one does not take the text over.
      if (!text->get_parent (X))
        text->set_parent (target, X);
    }
}

void
Text_engraver::stop_translation_timestep ()
{
  events_ = SCM_EOL;
  texts_ = SCM_EOL;
}

VO_ADD_TRANSLATOR (Text_engraver,
                   /* create */ "TextScript ",
                   /* doc */ "Create text scripts.",
                   /* read */ "",
                   /* write */ "");
