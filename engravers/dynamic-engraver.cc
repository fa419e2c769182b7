/*
 * Turns dynamic events into grobs in three stages of a step. Listeners store at most one absolute
 * dynamic, one start and one stop; process_music ends the running spanner, starts a new one and
 * makes the text, in that order; note columns and finally the end of the step fill in bounds that
 * are still open. A spanner and its start event live on from step to step in running_spanner_ and
 * running_span_event_, which are set and cleared together, while the other fields hold for one
 * step. A dynamic text is the preferred bound, then a note column, then the current musical
 * column.
 */
#include "context.hh"
#include "engraver.hh"
#include "grob-array.hh"
#include "international.hh"
#include "item.hh"
#include "pointer-group-interface.hh"
#include "spanner.hh"
#include "stream-event.hh"
#include "text-interface.hh"
#include "warn.hh"

#include <string>

// Absolute dynamics, and the hairpins and text spanners of crescendi
// and decrescendi.
class Dynamic_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Dynamic_engraver);

public:
  void listen_absolute_dynamic (Stream_event *ev);
  void listen_span_dynamic (Stream_event *ev);
  void listen_break_span (Stream_event *ev);
  void acknowledge_note_column (Grob_info info);
  void process_music ();
  void stop_translation_timestep ();
  void finalize () override;

private:
  std::string get_spanner_type (Stream_event *ev);
  SCM get_property_setting (Stream_event *ev, char const *event_property,
                            std::string const &context_property);
  void set_bound_to_column (Spanner *s, Direction d);

  // Events live through the group's protection, grobs through their
  // system: only pointers here.
  Drul_array<Stream_event *> accepted_spanevents_drul_;
  Spanner *running_spanner_ = nullptr;
  Spanner *ended_spanner_ = nullptr;
  Item *dynamic_text_ = nullptr;
  Stream_event *dynamic_event_ = nullptr;
  Stream_event *running_span_event_ = nullptr;
  bool break_new_spanner_ = false;
};

Dynamic_engraver::Dynamic_engraver (Context *c) : Engraver (c)
{
  // The listeners take a null slot as free, so both have to be null before the first event
  // arrives.
  accepted_spanevents_drul_ = Drul_array<Stream_event *> (nullptr, nullptr);
}

void
Dynamic_engraver::boot ()
{
  VO_ADD_LISTENER (Dynamic_engraver, absolute_dynamic);
  VO_ADD_LISTENER (Dynamic_engraver, span_dynamic);
  VO_ADD_LISTENER (Dynamic_engraver, break_span);
  VO_ADD_ACKNOWLEDGER (Dynamic_engraver, note_column);
}

void
Dynamic_engraver::listen_absolute_dynamic (Stream_event *ev)
{
  if (!dynamic_event_)
    dynamic_event_ = ev;
  else
    warn_reassign_event_ptr (*dynamic_event_, ev);
}

void
Dynamic_engraver::listen_span_dynamic (Stream_event *ev)
{
  SCM const sd = get_property (ev, "span-direction");
  // Only the exact integer 1 is a stop and goes to the right slot; -1, an unset value or anything
  // else counts as a start.
  Direction const d
    = scm_is_exact_integer (sd) && scm_is_eq (sd, scm_from_int (1)) ? RIGHT
                                                                    : LEFT;
  Stream_event *&slot = accepted_spanevents_drul_[d];
  if (!slot)
    slot = ev;
  else
    warn_reassign_event_ptr (*slot, ev);
}

void
Dynamic_engraver::listen_break_span (Stream_event *ev)
{
  if (!in_event_class (ev, "break-dynamic-span-event"))
    return;
  // The outcome depends on the order of events: after a start in the same step the break applies
  // to the spanner about to be made, otherwise to the one already running. With neither, it has no
  // effect.
  if (accepted_spanevents_drul_[LEFT])
    break_new_spanner_ = true;
  else if (running_spanner_)
    set_property (running_spanner_, "spanner-broken", SCM_BOOL_T);
}

std::string
Dynamic_engraver::get_spanner_type (Stream_event *ev)
{
  SCM const classes = get_property (ev, "class");
  // Only the first class is examined, so the specific event class has to lead the list.
  SCM const first = scm_is_pair (classes) ? SCM_CAR (classes) : SCM_EOL;
  if (scm_is_eq (first, vo_symbol2scm ("decrescendo-event")))
    return "decrescendo";
  if (scm_is_eq (first, vo_symbol2scm ("crescendo-event")))
    return "crescendo";
  programming_error ("unknown dynamic spanner type");
  return "";
}

// The event's own setting wins, and the context property serves as the default. For a crescendo,
// span-type falls back to crescendoSpanner and span-text to crescendoText.
SCM
Dynamic_engraver::get_property_setting (Stream_event *ev,
                                        char const *event_property,
                                        std::string const &context_property)
{
  SCM const v = ev->internal_get_property (scm_from_utf8_symbol (event_property));
  if (!scm_is_null (v))
    return v;
  return context ()->internal_get_property (
    scm_from_utf8_symbol (context_property.c_str ()));
}

void
Dynamic_engraver::process_music ()
{
  Stream_event *const start = accepted_spanevents_drul_[LEFT];
  Stream_event *const stop = accepted_spanevents_drul_[RIGHT];
  // Any of the three ends the running spanner: a stop, an absolute dynamic or a new start. A stop
  // with nothing running is dropped silently.
  if (running_spanner_ && (stop || dynamic_event_ || start))
    {
      Stream_event *const cause
        = stop ? stop : dynamic_event_ ? dynamic_event_ : start;
      // Moved aside before the start is handled, because running_spanner_ is about to be
      // overwritten. The ended spanner is kept through the step for its right bound and for its
      // link to the new one.
      ended_spanner_ = running_spanner_;
      announce_end_grob (ended_spanner_, cause->self_cell ());
      running_spanner_ = nullptr;
      running_span_event_ = nullptr;
    }

  if (start)
    {
      running_span_event_ = start;
      std::string const type = get_spanner_type (start);
      SCM const style = get_property_setting (start, "span-type",
                                              type + "Spanner");
      if (scm_is_eq (style, vo_symbol2scm ("text")))
        {
          running_spanner_
            = make_spanner ("DynamicTextSpanner", start->self_cell ());
          SCM const text
            = get_property_setting (start, "span-text", type + "Text");
          if (Text_interface::is_markup (text))
            set_property (running_spanner_, "text", text);
          // A spanner whose line is not drawn counts as broken, the same mark that a break event
          // leaves.
          if (scm_is_eq (get_property (running_spanner_, "style"),
                         vo_symbol2scm ("none")))
            set_property (running_spanner_, "spanner-broken", SCM_BOOL_T);
        }
      else
        {
          // Every style other than text ends up as a hairpin; one that is not the symbol hairpin
          // is reported first.
          if (!scm_is_eq (style, vo_symbol2scm ("hairpin")))
            start->warning (_f ("unknown crescendo style: %s\ndefaulting to "
                                "hairpin.",
                                vo_scm_write_string (style).c_str ()));
          running_spanner_ = make_spanner ("Hairpin", start->self_cell ());
        }
      if (break_new_spanner_)
        {
          set_property (running_spanner_, "spanner-broken", SCM_BOOL_T);
          break_new_spanner_ = false;
        }
      // Two spanners that meet in this step are made known to each other, but only a hairpin
      // receives the list. A hairpin followed by a text spanner records it, while the text spanner
      // records nothing.
      if (ended_spanner_)
        {
          SCM const hairpin = vo_symbol2scm ("hairpin-interface");
          if (ended_spanner_->internal_has_interface (hairpin))
            Pointer_group_interface::add_grob (
              ended_spanner_, vo_symbol2scm ("adjacent-spanners"),
              running_spanner_);
          if (running_spanner_->internal_has_interface (hairpin))
            Pointer_group_interface::add_grob (
              running_spanner_, vo_symbol2scm ("adjacent-spanners"),
              ended_spanner_);
        }
    }

  if (dynamic_event_)
    {
      dynamic_text_ = make_item ("DynamicText", dynamic_event_->self_cell ());
      set_property (dynamic_text_, "text", get_property (dynamic_event_, "text"));
      // In a step with a stop, a start and a dynamic, both spanners meet at the text. These bounds
      // are set before note columns are acknowledged, and the later steps fill only empty ones.
      if (ended_spanner_)
        ended_spanner_->set_bound (RIGHT, dynamic_text_);
      if (running_spanner_)
        running_spanner_->set_bound (LEFT, dynamic_text_);
    }
}

void
Dynamic_engraver::acknowledge_note_column (Grob_info info)
{
  Grob *col = info.grob ();
  // The first column with heads or a rest becomes the horizontal parent. A column with neither
  // leaves the text free for the next one.
  if (dynamic_text_ && !dynamic_text_->get_parent (X))
    {
      Grob_array *heads = unsmob<Grob_array> (get_object (col, "note-heads"));
      if (heads && !heads->empty ())
        dynamic_text_->set_parent (col, X);
      else if (Grob *rest = unsmob<Grob> (get_object (col, "rest")))
        dynamic_text_->set_parent (rest, X);
    }
  // Checked apart from the text above, so a column can bound a spanner in a step that has no
  // dynamic text.
  if (running_spanner_ && !running_spanner_->get_bound (LEFT))
    running_spanner_->set_bound (LEFT, col);
  if (ended_spanner_ && !ended_spanner_->get_bound (RIGHT))
    ended_spanner_->set_bound (RIGHT, col);
}

// Last resort for a step in which neither a text nor a note column gave the bound. A null spanner
// is accepted, so the caller need not test for one.
void
Dynamic_engraver::set_bound_to_column (Spanner *s, Direction d)
{
  if (!s || s->get_bound (d))
    return;
  // A step without a musical column leaves the bound open.
  if (Grob *col = unsmob<Grob> (get_property (context (), "currentMusicalColumn")))
    s->set_bound (d, col);
}

void
Dynamic_engraver::stop_translation_timestep ()
{
  // Has to run before ended_spanner_ is cleared below. The running spanner stays for later steps
  // and gets only its left bound now.
  set_bound_to_column (ended_spanner_, RIGHT);
  set_bound_to_column (running_spanner_, LEFT);
  dynamic_text_ = nullptr;
  dynamic_event_ = nullptr;
  accepted_spanevents_drul_ = Drul_array<Stream_event *> (nullptr, nullptr);
  ended_spanner_ = nullptr;
  break_new_spanner_ = false;
}

void
Dynamic_engraver::finalize ()
{
  // The event is needed for the message and is set whenever a spanner is running. A spanner that
  // was already removed is not reported.
  if (running_spanner_ && running_spanner_->is_live ())
    {
      running_span_event_->warning (
        _f ("unterminated %s", get_spanner_type (running_span_event_).c_str ()));
      running_spanner_->suicide ();
    }
  running_spanner_ = nullptr;
  running_span_event_ = nullptr;
}

VO_ADD_TRANSLATOR (Dynamic_engraver,
                   /* create */ "DynamicTextSpanner DynamicText Hairpin ",
                   /* doc */ "Create hairpins, dynamic texts and dynamic text"
                   " spanners.",
                   /* read */ "crescendoSpanner crescendoText"
                   " currentMusicalColumn decrescendoSpanner decrescendoText ",
                   /* write */ "");
