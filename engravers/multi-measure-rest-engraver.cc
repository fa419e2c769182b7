/*
 * Engraves rests that run from bar to bar. The listeners gather events; at a bar line,
 * process_music closes the running rest with its measure count and right bound, then opens a new
 * one if the rest event has not lapsed. The same command column can therefore end one spanner and
 * begin the next. Number, scripts and texts are kept in attached_grobs_ and share the bounds and
 * parents of the rest. A rest with no closing bar is removed in finalize.
 */
#include "context.hh"
#include "directional-element-interface.hh"
#include "engraver.hh"
#include "item.hh"
#include "moment.hh"
#include "pointer-group-interface.hh"
#include "script-engraver.hh"
#include "side-position-interface.hh"
#include "spanner.hh"
#include "stream-event.hh"

#include <algorithm>
#include <climits>

// Makes the rests that fill whole measures: one spanner from bar line to
// bar line, with its measure count, texts and scripts above or below.
class Multi_measure_rest_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Multi_measure_rest_engraver);

public:
  void listen_multi_measure_rest (Stream_event *ev);
  void listen_multi_measure_text (Stream_event *ev);
  void listen_multi_measure_articulation (Stream_event *ev);
  void start_translation_timestep ();
  void process_music ();
  void finalize () override;

private:
  void clear_lapsed_events (Moment const &m);
  void initialize_grobs ();
  void add_bound_item_to_grobs (Item *item);
  void set_measure_count (int n);
  void reset_grobs ();

  // Scheme lists in plain members, which the collector scans: the events
  // in the order heard (newest first) and the objects of the running rest
  // in the order made.
  SCM text_events_ = SCM_EOL;
  SCM articulation_events_ = SCM_EOL;
  // The number must stay first in this list: set_measure_count takes the first element for it.
  SCM attached_grobs_ = SCM_EOL;
  // The rest event's cell, #f when none: kept across steps.
  SCM rest_event_ = SCM_BOOL_F;
  Spanner *mmrest_ = nullptr;
  Moment stop_moment_;
  int start_measure_ = 0;
  Item *last_command_item_ = nullptr;
  bool first_time_ = true;
  int number_threshold_ = 1;
};

Multi_measure_rest_engraver::Multi_measure_rest_engraver (Context *c)
  : Engraver (c)
{
}

void
Multi_measure_rest_engraver::boot ()
{
  VO_ADD_LISTENER (Multi_measure_rest_engraver, multi_measure_rest);
  VO_ADD_LISTENER (Multi_measure_rest_engraver, multi_measure_text);
  VO_ADD_LISTENER (Multi_measure_rest_engraver, multi_measure_articulation);
}

namespace
{
// An internalBarNumber as a 32-bit value; anything else counts as 0.
int
bar_number (SCM n)
{
  return is_scm<int> (n) ? from_scm<int> (n) : 0;
}

// Zero passes as well, but the stacking loop in initialize_grobs looks at DOWN and UP alone, so
// centred objects are left out there.
bool
is_direction (SCM d)
{
  return scm_is_exact_integer (d) && scm_is_signed_integer (d, -1, 1);
}
} // namespace

// Compares main parts alone: for a rest that stops at 2, a moment with main part 2 and a negative
// grace part already drops the events. The spanner itself is untouched and runs on until
// process_music meets a bar line.
void
Multi_measure_rest_engraver::clear_lapsed_events (Moment const &m)
{
  if (m.main_part_ >= stop_moment_.main_part_)
    {
      rest_event_ = SCM_BOOL_F;
      text_events_ = SCM_EOL;
      articulation_events_ = SCM_EOL;
    }
}

void
Multi_measure_rest_engraver::listen_multi_measure_rest (Stream_event *ev)
{
  rest_event_ = ev->self_cell ();
  Moment const now = now_mom ();
  // The stop moment has to be set before the clearing test, which would otherwise compare with the
  // end of an earlier rest and could drop the event just stored. A rest of zero length lapses at
  // once.
  stop_moment_ = now + get_event_length (ev, now);
  clear_lapsed_events (now);
}

void
Multi_measure_rest_engraver::listen_multi_measure_text (Stream_event *ev)
{
  text_events_ = scm_cons (ev->self_cell (), text_events_);
}

void
Multi_measure_rest_engraver::listen_multi_measure_articulation (
  Stream_event *ev)
{
  articulation_events_ = scm_cons (ev->self_cell (), articulation_events_);
}

void
Multi_measure_rest_engraver::start_translation_timestep ()
{
  clear_lapsed_events (now_mom ());
}

void
Multi_measure_rest_engraver::add_bound_item_to_grobs (Item *item)
{
  add_bound_item (mmrest_, item);
  for (SCM s = attached_grobs_; scm_is_pair (s); s = scm_cdr (s))
    if (Spanner *g = to_spanner (unsmob<Grob> (scm_car (s))))
      add_bound_item (g, item);
}

// Needs a running rest. A text already set on the number is left alone. With a threshold of 1, a
// count of 1 removes the number and a count of 3 prints it as 3.
void
Multi_measure_rest_engraver::set_measure_count (int n)
{
  set_property (mmrest_, "measure-count", scm_from_int (n));
  if (!scm_is_pair (attached_grobs_))
    return;
  Grob *number = unsmob<Grob> (scm_car (attached_grobs_));
  if (!number || !scm_is_null (get_property (number, "text")))
    return;
  if (number_threshold_ >= n)
    number->suicide ();
  else
    set_property (number, "text",
                  scm_number_to_string (scm_from_int (n), scm_from_int (10)));
}

void
Multi_measure_rest_engraver::reset_grobs ()
{
  mmrest_ = nullptr;
  attached_grobs_ = SCM_EOL;
}

void
Multi_measure_rest_engraver::initialize_grobs ()
{
  mmrest_ = make_spanner ("MultiMeasureRest", rest_event_);
  SCM grobs = SCM_EOL;
  Spanner *number
    = make_spanner ("MultiMeasureRestNumber", mmrest_->self_cell ());
  grobs = scm_cons (number->self_cell (), grobs);

  SCM const arts = scm_reverse (articulation_events_);
  std::size_t i = 0;
  for (SCM s = arts; scm_is_pair (s); s = scm_cdr (s), i++)
    {
      Stream_event *ev = unsmob<Stream_event> (scm_car (s));
      Spanner *sc = make_spanner ("MultiMeasureRestScript", ev->self_cell ());
      make_script_from_event (sc, context (),
                              get_property (ev, "articulation-type"), i);
      SCM const d = get_property (ev, "direction");
      if (is_direction (d))
        set_property (sc, "direction", d);
      grobs = scm_cons (sc->self_cell (), grobs);
    }

  for (SCM s = scm_reverse (text_events_); scm_is_pair (s); s = scm_cdr (s))
    {
      Stream_event *ev = unsmob<Stream_event> (scm_car (s));
      Spanner *t = make_spanner ("MultiMeasureRestText", ev->self_cell ());
      set_property (t, "text", get_property (ev, "text"));
      SCM const d = get_property (ev, "direction");
      if (is_direction (d))
        set_property (t, "direction", d);
      grobs = scm_cons (t->self_cell (), grobs);
    }
  // The list was built newest first. Turning it round gives the number, then the scripts, then the
  // texts, the latter two in the order heard.
  attached_grobs_ = scm_reverse_x (grobs, SCM_EOL);

  // Objects on one side rest on the one made before them there.
  for (Direction dir : {DOWN, UP})
    {
      // With two texts above the rest, the second gets the first as support. The number takes part
      // too when its direction matches.
      Grob *last = nullptr;
      for (SCM s = attached_grobs_; scm_is_pair (s); s = scm_cdr (s))
        {
          Grob *g = unsmob<Grob> (scm_car (s));
          SCM const d = get_property (g, "direction");
          if (!is_direction (d) || from_scm<int> (d) != dir)
            continue;
          if (last)
            Side_position_interface::add_support (g, last);
          last = g;
        }
    }

  for (SCM s = attached_grobs_; scm_is_pair (s); s = scm_cdr (s))
    {
      Grob *g = unsmob<Grob> (scm_car (s));
      Side_position_interface::add_support (g, mmrest_);
      g->set_parent (mmrest_, X);
      g->set_parent (mmrest_, Y);
    }
}

void
Multi_measure_rest_engraver::process_music ()
{
  SCM const pos = get_property (this, "measurePosition");
  Moment const *mp = unsmob<Moment> (pos);
  // The very first step counts as a bar without further tests. Later, whichBar must be a string
  // and the measure position zero, so a bar line in mid-measure does not end a rest. A missing
  // position counts as zero.
  bool const at_bar = first_time_
                      || (scm_is_string (get_property (this, "whichBar"))
                          && !(mp && mp->main_part_.sign ()));
  if (at_bar)
    {
      last_command_item_
        = unsmob<Item> (get_property (this, "currentCommandColumn"));
      if (mmrest_)
        {
          // Subtracted in 64 bits because two int bar numbers can lie further apart than an int
          // can hold. A rest begun in bar 5 and closed on reaching bar 9 counts 4.
          int64_t const n
            = int64_t (bar_number (get_property (this, "internalBarNumber")))
              - start_measure_;
          set_measure_count (static_cast<int> (
            std::clamp<int64_t> (n, INT_MIN, INT_MAX)));
          if (last_command_item_)
            add_bound_item_to_grobs (last_command_item_);
          announce_end_grob (mmrest_, SCM_EOL);
          // This drops the pointers, so the count and the right bound have to be set before it.
          reset_grobs ();
        }
    }

  if (!mmrest_ && scm_is_true (rest_event_))
    {
      initialize_grobs ();
      // Texts and scripts are used once: when the rest event outlasts a bar line, the next spanner
      // is made from the same event but without them.
      text_events_ = SCM_EOL;
      articulation_events_ = SCM_EOL;
      if (last_command_item_)
        {
          add_bound_item_to_grobs (last_command_item_);
          // The column is now spent as a left bound; process_music sets it again at the next bar.
          last_command_item_ = nullptr;
        }
      start_measure_ = bar_number (get_property (this, "internalBarNumber"));
      SCM const t = get_property (this, "restNumberThreshold");
      number_threshold_ = is_scm<int> (t) ? from_scm<int> (t) : 1;
    }
  first_time_ = false;
}

// A rest still running at the end has no bar line to end at: it and its
// objects are not drawn, and ask nothing of the layout.
void
Multi_measure_rest_engraver::finalize ()
{
  if (!mmrest_)
    return;
  for (SCM s = attached_grobs_; scm_is_pair (s); s = scm_cdr (s))
    unsmob<Grob> (scm_car (s))->suicide ();
  mmrest_->suicide ();
  reset_grobs ();
}

VO_ADD_TRANSLATOR (Multi_measure_rest_engraver,
                   /* create */
                   "MultiMeasureRest MultiMeasureRestNumber"
                   " MultiMeasureRestText MultiMeasureRestScript ",
                   /* doc */
                   "Engrave multi-measure rests that are produced with"
                   " @samp{R}.  It reads @code{measurePosition} and"
                   " @code{internalBarNumber} to determine what number to"
                   " print over the @ref{MultiMeasureRest}.",
                   /* read */
                   "internalBarNumber restNumberThreshold"
                   " currentCommandColumn measurePosition whichBar ",
                   /* write */ "");
