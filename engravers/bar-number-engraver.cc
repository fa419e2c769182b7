/*
 * Prints a bar number at a step with a bar line when the context's visibility procedure agrees,
 * and resets currentBarNumber inside repeat alternatives. listen_alternative comes before
 * process_music and corrects the number that the latter reads. The BarNumber item gets its
 * horizontal parent from the break alignment and its supporting staves when the step stops. The
 * alternative counters carry over from step to step; the item and the event do not.
 */
#include "context.hh"
#include "engraver.hh"
#include "grob-array.hh"
#include "item.hh"
#include "moment.hh"
#include "music.hh"
#include "stream-event.hh"

#include <algorithm>
#include <cstdint>

namespace
{
// Gives the fallback for a value that is missing, no integer or too large for 32 bits.
int32_t
int32_or (SCM x, int32_t fallback)
{
  return is_scm<int32_t> (x) ? from_scm<int32_t> (x) : fallback;
}

// alternative-dir when it is an integer from -1 to 1, else 0 (or
// FALLBACK).
int
alternative_dir (Stream_event const *ev, int fallback)
{
  SCM const d = get_property (ev, "alternative-dir");
  // A value such as 5 is treated like a missing one.
  return scm_is_signed_integer (d, -1, 1) ? scm_to_int (d) : fallback;
}
} // namespace

// Makes the bar numbers at bar lines, and renumbers the bars of repeat
// alternatives.
class Bar_number_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Bar_number_engraver);

public:
  void listen_alternative (Stream_event *ev);
  void process_music ();
  void acknowledge_break_alignment (Grob_info info);
  void stop_translation_timestep ();

private:
  Item *text_ = nullptr;
  int32_t alternative_starting_bar_number_ = 0;
  int32_t alternative_number_ = INT32_MIN;
  int32_t alternative_number_increment_ = 0;
  // Held for the step; the group protects the event.
  Stream_event *alternative_event_ = nullptr;
};

Bar_number_engraver::Bar_number_engraver (Context *c) : Engraver (c) {}

void
Bar_number_engraver::boot ()
{
  VO_ADD_LISTENER (Bar_number_engraver, alternative);
  VO_ADD_ACKNOWLEDGER (Bar_number_engraver, break_alignment);
}

void
Bar_number_engraver::listen_alternative (Stream_event *ev)
{
  if (alternative_event_)
    return;
  alternative_event_ = ev;
  int32_t bar = int32_or (get_property (this, "currentBarNumber"), 0);
  int const dir = alternative_dir (ev, 0);
  SCM const style = get_property (this, "alternativeNumberingStyle");
  if (!scm_is_eq (style, vo_symbol2scm ("numbers"))
      && !scm_is_eq (style, vo_symbol2scm ("numbers-with-letters")))
    return;
  // Direction -1 stores the number, 0 goes back to it, and 1 leaves the count running. If the
  // first alternative starts at bar 5 and fills bars 5 and 6, the next one with direction 0 starts
  // at 5 again.
  if (dir < 0)
    alternative_starting_bar_number_ = bar;
  else if (dir == 0)
    bar = alternative_starting_bar_number_;
  set_property (context (), "currentBarNumber", scm_from_int32 (bar));
}

void
Bar_number_engraver::process_music ()
{
  if (!scm_is_string (get_property (this, "whichBar")))
    return;
  SCM position = get_property (this, "measurePosition");
  // The procedures below get a moment in either case, zero if the property holds none.
  if (!unsmob<Moment> (position))
    position = Moment ().smobbed_copy ();
  SCM const number = get_property (this, "currentBarNumber");
  SCM const visible = get_property (this, "barNumberVisibility");
  if (!scm_is_number (number) || !vo_is_procedure (visible))
    return;
  // An error of the procedure is located at the \set that gave it.
  Origin_diagnostics const where (
    context ()->setting_origin (vo_symbol2scm ("barNumberVisibility")));
  // Only a plain true shows the number; another Scheme value that counts as true does not.
  if (!scm_is_eq (call_user_procedure (&where, visible,
                                       scm_list_2 (number, position)),
                  SCM_BOOL_T))
    return;

  if (!text_)
    text_ = make_item ("BarNumber", SCM_EOL);

  if (scm_is_eq (get_property (this, "alternativeNumberingStyle"),
                 vo_symbol2scm ("numbers-with-letters"))
      && alternative_event_)
    {
      // The fallback 2 matches neither test below, so it takes the INT32_MIN base just as 1 does.
      int const dir = alternative_dir (alternative_event_, 2);
      // The increment of one event counts at the next. From the initial state, direction -1 gives
      // 0 + 0 = 0 and stores an increment of, say, 2; a following direction 0 then gives 0 + 2 =
      // 2. INT32_MIN with an increment of -3 is held at INT32_MIN.
      int64_t const base = dir == -1  ? 0
                           : dir == 0 ? int64_t (alternative_number_)
                                      : int64_t (INT32_MIN);
      // The increment comes from the event: the sum may leave 32 bits.
      int64_t const sum = std::clamp<int64_t> (
        base + alternative_number_increment_, INT32_MIN, INT32_MAX);
      alternative_number_ = static_cast<int32_t> (sum);
      alternative_number_increment_ = int32_or (
        get_property (alternative_event_, "alternative-increment"), 1);
    }

  SCM const formatter = get_property (this, "barNumberFormatter");
  if (vo_is_procedure (formatter))
    {
      SCM const text = call_user_procedure (
        text_, formatter,
        scm_list_4 (number, position, scm_from_int32 (alternative_number_),
                    context ()->self_cell ()));
      // An undefined result leaves the item's text as it was.
      if (!SCM_UNBNDP (text))
        set_property (text_, "text", text);
    }
}

void
Bar_number_engraver::acknowledge_break_alignment (Grob_info info)
{
  if (text_ && dynamic_cast<Item *> (info.grob ()))
    text_->set_parent (info.grob (), X);
}

void
Bar_number_engraver::stop_translation_timestep ()
{
  alternative_event_ = nullptr;
  if (text_)
    {
      SCM staves = get_property (this, "stavesFound");
      // A negative length marks a value that is no proper list; an empty list takes its place.
      if (scm_ilength (staves) < 0)
        staves = SCM_EOL;
      set_object (text_, "side-support-elements",
                  grob_list_to_grob_array (staves));
      text_ = nullptr;
    }
}

VO_ADD_TRANSLATOR (Bar_number_engraver,
                   /* create */ "BarNumber ",
                   /* desc */
                   "A bar number is created whenever @code{measurePosition}"
                   " is zero and when there is a bar line (i.e., when"
                   " @code{whichBar} is set).  It is put on top of all"
                   " staves, and appears only at the left side of the"
                   " staff.  The staves are taken from @code{stavesFound},"
                   " which is maintained by @ref{Staff_collecting_engraver}.",
                   /* read */
                   "currentBarNumber whichBar stavesFound barNumberFormatter"
                   " barNumberVisibility alternativeNumberingStyle ",
                   /* write */ "currentBarNumber ");
