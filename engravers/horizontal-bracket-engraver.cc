/*
 * Opens and closes nested brackets over groups of notes, working step by step. Listeners count the
 * stops and collect the starts; process_music then turns the starts into bracket and text pairs,
 * pushed on two parallel lists. Note columns acknowledged in the step are added to each pair still
 * on the lists. Popping waits for the end of the step, so a bracket that stops at a step still
 * covers the columns of that step.
 */
#include "engraver.hh"
#include "international.hh"
#include "pointer-group-interface.hh"
#include "side-position-interface.hh"
#include "spanner.hh"
#include "stream-event.hh"

// Analysis brackets over groups of notes, nested: each start opens a
// bracket with its text, each stop closes the latest one.
class Horizontal_bracket_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Horizontal_bracket_engraver);

public:
  void derived_mark () const override;
  void listen_note_grouping (Stream_event *ev);
  void acknowledge_note_column (Grob_info info);
  void process_music ();
  void stop_translation_timestep ();

private:
  // Scheme lists, innermost (latest) first, index for index: the open
  // brackets and their texts; and this step's start events, latest first.
  SCM open_brackets_ = SCM_EOL;
  SCM open_texts_ = SCM_EOL;
  SCM start_events_ = SCM_EOL;
  // Equals the length of both lists: it goes up with each push in process_music and down with each
  // pop at the end of the step.
  size_t open_count_ = 0;
  size_t stops_heard_ = 0;
  size_t starts_heard_ = 0;
};

Horizontal_bracket_engraver::Horizontal_bracket_engraver (Context *c)
  : Engraver (c)
{
}

void
Horizontal_bracket_engraver::boot ()
{
  VO_ADD_LISTENER (Horizontal_bracket_engraver, note_grouping);
  VO_ADD_ACKNOWLEDGER (Horizontal_bracket_engraver, note_column);
}

void
Horizontal_bracket_engraver::derived_mark () const
{
  // The lists hang from a C++ object, so the collector learns of them here; an unmarked list could
  // be freed while its brackets are still open.
  scm_gc_mark (open_brackets_);
  scm_gc_mark (open_texts_);
  scm_gc_mark (start_events_);
}

void
Horizontal_bracket_engraver::listen_note_grouping (Stream_event *ev)
{
  SCM const sd = get_property (ev, "span-direction");
  if (scm_is_exact_integer (sd) && scm_is_eq (sd, scm_from_int (1)))
    {
      stops_heard_++;
      // The count is of brackets opened in earlier steps, as starts are pushed only in
      // process_music. With one bracket open, the second stop of a step warns.
      if (stops_heard_ > open_count_)
        ev->warning (_ ("do not have that many brackets"));
    }
  else
    {
      starts_heard_++;
      start_events_ = scm_cons (ev->self_cell (), start_events_);
    }
  if (stops_heard_ && starts_heard_)
    ev->warning (_ ("conflicting note group events"));
}

void
Horizontal_bracket_engraver::process_music ()
{
  // The events were consed latest first. Reversing them makes the brackets in the order heard, so
  // that the last one heard ends at the head of the lists, as the innermost.
  for (SCM s = scm_reverse (start_events_); scm_is_pair (s); s = scm_cdr (s))
    {
      Spanner *bracket = make_spanner ("HorizontalBracket", scm_car (s));
      Spanner *text = make_spanner ("HorizontalBracketText",
                                    bracket->self_cell ());
      set_object (bracket, "bracket-text", text->self_cell ());
      Side_position_interface::add_support (text, bracket);
      text->set_parent (bracket, X);
      text->set_parent (bracket, Y);
      set_object (text, "bracket", bracket->self_cell ());
      // Runs before the new pair is pushed, so a bracket is never its own support. If A and then B
      // start together, A gets B and the text of B as support, and so is placed clear of both.
      for (SCM b = open_brackets_; scm_is_pair (b); b = scm_cdr (b))
        {
          Grob *open = unsmob<Grob> (scm_car (b));
          Side_position_interface::add_support (open, bracket);
          Side_position_interface::add_support (open, text);
        }
      open_brackets_ = scm_cons (bracket->self_cell (), open_brackets_);
      open_texts_ = scm_cons (text->self_cell (), open_texts_);
      open_count_++;
    }
}

void
Horizontal_bracket_engraver::acknowledge_note_column (Grob_info info)
{
  Grob *col = info.grob ();
  for (SCM b = open_brackets_, t = open_texts_; scm_is_pair (b);
       b = scm_cdr (b), t = scm_cdr (t))
    {
      Spanner *bracket = unsmob<Spanner> (scm_car (b));
      Spanner *text = unsmob<Spanner> (scm_car (t));
      Side_position_interface::add_support (bracket, col);
      Pointer_group_interface::add_grob (bracket, vo_symbol2scm ("columns"),
                                         col);
      // Text and bracket get the same columns as bounds, which keeps the text as wide as its
      // bracket.
      add_bound_item (bracket, col);
      add_bound_item (text, col);
    }
}

void
Horizontal_bracket_engraver::stop_translation_timestep ()
{
  // The test of open_count_ ends the loop when there are more stops than brackets: three stops
  // with two open pop two. Without it, scm_cdr would be called on an empty list.
  for (size_t i = 0; i < stops_heard_ && open_count_; i++)
    {
      open_brackets_ = scm_cdr (open_brackets_);
      open_texts_ = scm_cdr (open_texts_);
      open_count_--;
    }
  stops_heard_ = 0;
  starts_heard_ = 0;
  start_events_ = SCM_EOL;
}

VO_ADD_TRANSLATOR (Horizontal_bracket_engraver,
                   /* create */ "HorizontalBracket HorizontalBracketText ",
                   /* doc */ "Create horizontal brackets over notes for"
                   " musical analysis purposes.",
                   /* read */ "",
                   /* write */ "");
