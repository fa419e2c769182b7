/*
 * Measures how short the notes at each musical column are and keeps the SpacingSpanner that the
 * columns and spacing wishes belong to. New notes gather in now_durations_; at the end of the step
 * they yield the shortest starting length and move into playing_durations_, a heap ordered by end
 * time, from which start_translation_timestep removes what has ended. A spacing-section event
 * closes the current spanner and begins another at the same command column.
 */
#include "context.hh"
#include "engraver.hh"
#include "paper-column.hh"
#include "pointer-group-interface.hh"
#include "spanner.hh"
#include "stream-event.hh"
#include "vora-guile.hh"

#include <algorithm>
#include <vector>

namespace
{
// A note or rest still to be tracked, with the moment it stops sounding.
struct Rhythmic_tuple
{
  Grob_info info_;
  Moment end_;

  static int time_compare (Rhythmic_tuple const &a, Rhythmic_tuple const &b)
  {
    // Looks at the main part only; grace parts do not affect the heap's order.
    return Rational::compare (a.end_.main_part_, b.end_.main_part_);
  }
};

// The heap's order: the tuple that ends first at the front.
bool
ends_later (Rhythmic_tuple const &a, Rhythmic_tuple const &b)
{
  // The standard heap functions put the greatest element in front, so the comparison is reversed:
  // of two notes ending at 1/4 and 1/2, the one ending at 1/4 comes first.
  return Rhythmic_tuple::time_compare (a, b) > 0;
}
} // namespace

// Makes the spacing spanners and records on every musical column the
// shortest notes starting and sounding there.
class Spacing_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Spacing_engraver);

public:
  void initialize () override;
  void finalize () override;
  void start_translation_timestep ();
  void process_music ();
  void stop_translation_timestep ();

  void listen_spacing_section (Stream_event *ev);
  void acknowledge_note_spacing (Grob_info info);
  void acknowledge_staff_spacing (Grob_info info);
  void acknowledge_rhythmic_head (Grob_info info) { add_starter_duration (info); }
  void acknowledge_rhythmic_grob (Grob_info info) { add_starter_duration (info); }

private:
  void add_starter_duration (Grob_info info);
  void add_wish (Grob_info info);
  void start_spanner ();
  void stop_spanner ();

  // Kept as a heap under ends_later; change it only through push_heap and pop_heap, or the front
  // is no longer the earliest end.
  std::vector<Rhythmic_tuple> playing_durations_;
  // Notes that began in the current step, in order of arrival.
  std::vector<Rhythmic_tuple> now_durations_;
  Moment now_;
  // Null before the first start_spanner and after each stop_spanner.
  Spanner *spacing_ = nullptr;
  Stream_event *start_section_ = nullptr;
};

Spacing_engraver::Spacing_engraver (Context *c) : Engraver (c) {}

void
Spacing_engraver::boot ()
{
  VO_ADD_LISTENER (Spacing_engraver, spacing_section);
  VO_ADD_ACKNOWLEDGER (Spacing_engraver, staff_spacing);
  VO_ADD_ACKNOWLEDGER (Spacing_engraver, note_spacing);
  VO_ADD_ACKNOWLEDGER (Spacing_engraver, rhythmic_head);
  VO_ADD_ACKNOWLEDGER (Spacing_engraver, rhythmic_grob);
}

void
Spacing_engraver::initialize ()
{
  now_ = now_mom ();
}

void
Spacing_engraver::listen_spacing_section (Stream_event *ev)
{
  // The first section event of a step stays in force; a second one is only reported.
  if (start_section_)
    warn_reassign_event_ptr (*start_section_, ev);
  else
    start_section_ = ev;
}

void
Spacing_engraver::add_wish (Grob_info info)
{
  // Unordered: a spanner over the whole score then splits its wishes
  // between the lines by rank instead of filtering all of them per line.
  if (spacing_)
    Pointer_group_interface::add_unordered_grob (
      spacing_, vo_symbol2scm ("wishes"), info.grob ());
}

void
Spacing_engraver::acknowledge_note_spacing (Grob_info info)
{
  add_wish (info);
}

void
Spacing_engraver::acknowledge_staff_spacing (Grob_info info)
{
  add_wish (info);
}

// Queues a newly begun note or rest with its end. Lyric syllables, multi-measure objects and
// everything at a grace moment are left out, so they do not influence the shortest durations.
void
Spacing_engraver::add_starter_duration (Grob_info info)
{
  Grob *g = info.grob ();
  if (g->internal_has_interface (vo_symbol2scm ("lyric-syllable-interface"))
      || g->internal_has_interface (vo_symbol2scm ("multi-measure-interface"))
      || now_.grace_part_.sign ())
    return;
  Stream_event *ev = info.event_cause ();
  if (!ev || !in_event_class (ev, "rhythmic-event"))
    return;
  Moment const len = get_event_length (ev, now_);
  // The end is the present moment plus the length: an eighth that starts at 3/4 ends at 7/8.
  now_durations_.push_back (Rhythmic_tuple{info, now_mom () + len});
}

void
Spacing_engraver::start_spanner ()
{
  spacing_ = make_spanner ("SpacingSpanner", SCM_EOL);
  if (!spacing_)
    return;
  if (Grob *col = unsmob<Grob> (get_property (context (), "currentCommandColumn")))
    spacing_->set_bound (LEFT, col);
}

void
Spacing_engraver::stop_spanner ()
{
  if (!spacing_)
    return;
  if (Grob *col = unsmob<Grob> (get_property (context (), "currentCommandColumn")))
    spacing_->set_bound (RIGHT, col);
  // With the pointer cleared, process_music starts a new spanner in the same step.
  spacing_ = nullptr;
}

void
Spacing_engraver::start_translation_timestep ()
{
  // A section event counts for one step only; left in place it would split the spanner at every
  // step.
  start_section_ = nullptr;
  now_ = now_mom ();
  // Ordered by main parts; the ends are compared whole.
  while (!playing_durations_.empty ()
         && playing_durations_.front ().end_ < now_)
    {
      // pop_heap moves the front element to the back, where pop_back can remove it and leave a
      // valid heap.
      std::pop_heap (playing_durations_.begin (), playing_durations_.end (),
                     ends_later);
      playing_durations_.pop_back ();
    }
  // Notes that end exactly now do not sound in this step and must not count as playing.
  while (!playing_durations_.empty ()
         && playing_durations_.front ().end_ == now_)
    {
      std::pop_heap (playing_durations_.begin (), playing_durations_.end (),
                     ends_later);
      playing_durations_.pop_back ();
    }
}

void
Spacing_engraver::process_music ()
{
  // Both spanners meet at the current command column: it becomes the right bound of the old one
  // and the left bound of the new.
  if (start_section_ && spacing_)
    stop_spanner ();
  if (!spacing_)
    start_spanner ();
}

void
Spacing_engraver::stop_translation_timestep ()
{
  // A skipped step keeps the queue but leaves the last typeset column as
  // it is: its durations would become the queue's.
  bool const skipping
    = scm_is_eq (get_property (context (), "skipTypesetting"), SCM_BOOL_T);
  Paper_column *musical = nullptr;
  if (!skipping)
    {
      musical = unsmob<Paper_column> (
        get_property (context (), "currentMusicalColumn"));
      if (!spacing_)
        start_spanner ();
      if (spacing_)
        {
          // Both columns of the step point back to the spanner that covers them.
          SCM const sp = spacing_->self_cell ();
          if (musical)
            set_object (musical, "spacing", sp);
          if (Grob *command = unsmob<Grob> (
                get_property (context (), "currentCommandColumn")))
            set_object (command, "spacing", sp);
        }
      SCM const proportional
        = get_property (context (), "proportionalNotationDuration");
      // A fixed duration takes the place of the measured ones: both properties receive it, and the
      // measuring below is not reached.
      if (unsmob<Moment> (proportional))
        {
          if (musical)
            {
              set_property (musical, "shortest-playing-duration", proportional);
              set_property (musical, "shortest-starter-duration", proportional);
              set_property (musical, "used", SCM_BOOL_T);
            }
          return;
        }
    }

  // One over zero stands for infinity, so the first real length replaces it. If nothing sounds, it
  // is what the column receives.
  Moment shortest_playing = Moment (Rational (1, 0));
  // Covers notes from earlier steps only; those that start now are added to the heap further down.
  for (Rhythmic_tuple const &t : playing_durations_)
    if (Stream_event *ev = t.info_.event_cause ())
      shortest_playing = std::min (shortest_playing, get_event_length (ev));

  Moment starter = Moment (Rational (1, 0));
  for (Rhythmic_tuple const &t : now_durations_)
    {
      Stream_event *ev = t.info_.event_cause ();
      Moment const len = ev ? get_event_length (ev) : Moment ();
      // A note without length neither counts as the shortest nor enters the heap.
      if (!len.to_bool ())
        continue;
      starter = std::min (starter, len);
      playing_durations_.push_back (t);
      // push_back alone would break the heap's order; push_heap moves the new element to its
      // place.
      std::push_heap (playing_durations_.begin (), playing_durations_.end (),
                      ends_later);
    }
  now_durations_.clear ();
  // Starting notes sound too. If a half note starts while an eighth is still sounding, the starter
  // is 1/2 and the playing value 1/8; if an eighth starts over a half note, both are 1/8.
  shortest_playing = std::min (shortest_playing, starter);

  // Null while typesetting is skipped; the heap has still been brought up to date by then.
  if (musical)
    {
      set_property (musical, "shortest-playing-duration",
                    shortest_playing.smobbed_copy ());
      set_property (musical, "shortest-starter-duration",
                    starter.smobbed_copy ());
    }
}

void
Spacing_engraver::finalize ()
{
  // The last spanner gets its right bound here, as no further section event will close it.
  stop_spanner ();
}

VO_ADD_TRANSLATOR (Spacing_engraver,
                   /* grobs */ "SpacingSpanner ",
                   /* desc */
                   "Make a @code{SpacingSpanner} and do bookkeeping of shortest"
                   " starting and playing notes.",
                   /* read */
                   "currentMusicalColumn currentCommandColumn"
                   " proportionalNotationDuration ",
                   /* write */ "");
