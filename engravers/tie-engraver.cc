/*
 * Opens a Tie at each head that carries a tie request and closes it on a later head of fitting
 * pitch. Open ties wait as tuples in waiting_heads_, which lasts over steps. In a step,
 * start_translation_timestep drops tuples whose time has passed, acknowledge_note_head closes ties
 * on the arriving heads, and process_acknowledged typesets the closed ties before it opens new
 * ones from the same heads, so a middle note can end one tie and start the next.
 */
#include "context.hh"
#include "directional-element-interface.hh"
#include "engraver.hh"
#include "international.hh"
#include "item.hh"
#include "pitch-wait-list.hh"
#include "spanner.hh"
#include "stream-event.hh"
#include "tie-column.hh"
#include "tie.hh"
#include "warn.hh"

#include <vector>

namespace
{
// A note head waiting for the end of its tie.
struct Head_event_tuple
{
  Grob *head_ = nullptr;
  // The moment at which the head's note ends. Chord notes of equal length share it, and
  // tie_notehead finds a tied note's partners by it.
  Moment end_moment_;
  // Just one of these two is set: the event that holds for the whole step, or the tie found among
  // the note's own articulations.
  Stream_event *tie_event_ = nullptr;
  Stream_event *tie_articulation_ = nullptr;
  // Created together with the tuple, before the right head is known.
  Spanner *tie_ = nullptr;
  // Set once another head ending at the same moment got its tie; this one is then not reported as
  // unterminated.
  bool chord_tie_made_ = false;
};

bool
has_autosplit_end (Stream_event *ev)
{
  return ev && scm_is_eq (get_property (ev, "autosplit-end"), SCM_BOOL_T);
}

// The pitch of a head's event when it is a pitch object.
Pitch const *
event_pitch (Stream_event *ev)
{
  return ev ? unsmob<Pitch> (get_property (ev, "pitch")) : nullptr;
}
} // namespace

// Joins a head that carries a tie with the next head of its pitch.
class Tie_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Tie_engraver);

public:
  void listen_tie (Stream_event *ev);
  void acknowledge_note_head (Grob_info info);
  void start_translation_timestep ();
  void process_music ();
  void process_acknowledged ();
  void stop_translation_timestep ();

private:
  using Waiting = Pitch_wait_list<Head_event_tuple>;

  bool tie_notehead (Grob *head, bool enharmonic);
  void typeset_tie (Spanner *tie);
  void report_unterminated_tie (Head_event_tuple const &tuple);
  void report_all_waiting ();
  void set_busy (bool busy);

  // Puts off the release of tie_event_ to the end of the step, so that one event can serve every
  // head of a chord.
  bool tie_event_used_ = false;
  // Kept over steps until a head takes it: a cell the collector sees.
  SCM tie_event_ = SCM_BOOL_F;
  std::vector<Grob *> step_heads_;
  // The ties' causes and heads keep the events here alive.
  Waiting waiting_heads_;
  std::vector<Spanner *> completed_ties_;
  // Gathers the ties closed since the last process_acknowledged, which resets it along with their
  // list.
  Spanner *tie_column_ = nullptr;
};

Tie_engraver::Tie_engraver (Context *c) : Engraver (c) {}

void
Tie_engraver::boot ()
{
  VO_ADD_LISTENER (Tie_engraver, tie);
  VO_ADD_ACKNOWLEDGER (Tie_engraver, note_head);
}

void
Tie_engraver::set_busy (bool busy)
{
  // Most steps of most scores: nothing waits, nothing changes.
  SCM const value = scm_from_bool (busy);
  if (!scm_is_eq (get_property (context (), "tieMelismaBusy"), value))
    set_property (context (), "tieMelismaBusy", value);
}

void
Tie_engraver::listen_tie (Stream_event *ev)
{
  // A tie heard while typesetting is skipped is dropped, so it cannot attach itself to the first
  // head that comes after.
  if (scm_is_eq (get_property (context (), "skipTypesetting"), SCM_BOOL_T))
    return;
  if (Stream_event *held = unsmob<Stream_event> (tie_event_))
    warn_reassign_event_ptr (*held, ev);
  else
    tie_event_ = ev->self_cell ();
}

void
Tie_engraver::report_unterminated_tie (Head_event_tuple const &t)
{
  // In <c e g>~ g, with notes of equal length, the g is tied, and c and e are let go without a
  // warning.
  if (t.chord_tie_made_)
    return;
  if (t.tie_)
    {
      t.tie_->warning (_ ("unterminated tie"));
      t.tie_->suicide ();
    }
}

void
Tie_engraver::report_all_waiting ()
{
  for (Waiting::Key k : waiting_heads_.keys ())
    report_unterminated_tie (waiting_heads_.get (k));
  waiting_heads_.clear ();
}

void
Tie_engraver::start_translation_timestep ()
{
  if (waiting_heads_.empty ())
    {
      set_busy (false);
      return;
    }
  if (!scm_is_eq (get_property (context (), "tieWaitForNote"), SCM_BOOL_T))
    {
      // The keys are a separate copy, so tuples can be removed inside the loop. With
      // tieWaitForNote set, late tuples are not looked for and stay for later steps.
      std::vector<Waiting::Key> const late
        = waiting_heads_.ending_before (now_mom (), false);
      for (auto it = late.rbegin (); it != late.rend (); ++it)
        {
          report_unterminated_tie (waiting_heads_.get (*it));
          waiting_heads_.remove (*it);
        }
    }
  set_busy (!waiting_heads_.empty ());
}

// Only raises the flag; lowering it is left to start_translation_timestep.
void
Tie_engraver::process_music ()
{
  // Every waiting tuple holds its request.
  if (unsmob<Stream_event> (tie_event_) || !waiting_heads_.empty ())
    set_busy (true);
}

// Tries to end one waiting tie on h and returns whether it did. The exact pass compares the pitch
// properties with scm_equal_p; the enharmonic pass goes without that test but needs a pitch
// object. One call uses up at most one tuple, so two equal heads need two waiting tuples.
bool
Tie_engraver::tie_notehead (Grob *h, bool enharmonic)
{
  if (waiting_heads_.empty ())
    return false;
  Stream_event *right_ev = h->event_cause ();
  if (!right_ev)
    return false;
  Pitch const *p = event_pitch (right_ev);
  SCM const right_pitch = get_property (right_ev, "pitch");
  if (enharmonic && !p)
    return false;

  for (Waiting::Key k : waiting_heads_.candidates (p, !enharmonic))
    {
      Head_event_tuple &t = waiting_heads_.get (k);
      Stream_event *left_ev = t.head_->event_cause ();
      if (!left_ev || has_autosplit_end (left_ev))
        continue;
      if (!enharmonic
          && !scm_is_true (scm_equal_p (get_property (left_ev, "pitch"),
                                        right_pitch)))
        continue;

      Stream_event *def = t.tie_articulation_ ? t.tie_articulation_ : t.tie_event_;
      Spanner *tie = t.tie_;
      announce_end_grob (tie, def ? def->self_cell () : SCM_EOL);
      Tie::set_head (tie, LEFT, t.head_);
      Tie::set_head (tie, RIGHT, h);
      if (def)
        {
          SCM const d = get_property (def, "direction");
          if (scm_is_exact_integer (d) && scm_is_signed_integer (d, -1, 1))
            set_grob_direction (tie, Direction (scm_to_int (d)));
        }
      completed_ties_.push_back (tie);

      // Copied because the tuple that t refers to is gone after the removal.
      Moment const end = t.end_moment_;
      waiting_heads_.remove (k);
      for (Waiting::Key other : waiting_heads_.ending_at (end))
        waiting_heads_.get (other).chord_tie_made_ = true;
      return true;
    }
  return false;
}

void
Tie_engraver::acknowledge_note_head (Grob_info i)
{
  Grob *h = i.grob ();
  step_heads_.push_back (h);
  // The exact pass goes first: if c sharp and d flat both wait, an arriving d flat takes its own
  // spelling.
  if (!tie_notehead (h, false))
    tie_notehead (h, true);

  if (!completed_ties_.empty () && !tie_column_)
    tie_column_ = make_spanner ("TieColumn", completed_ties_[0]->self_cell ());
  if (tie_column_)
    for (Spanner *t : completed_ties_)
      Tie_column::add_tie (tie_column_, t);
}

void
Tie_engraver::typeset_tie (Spanner *tie)
{
  Drul_array<Grob *> heads (Tie::head (tie, LEFT), Tie::head (tie, RIGHT));
  // A tie with a single head gets it at both ends, so that it still has two bounds.
  if (!heads[LEFT] || !heads[RIGHT])
    {
      ::warning (_ ("lonely tie"));
      Grob *present = heads[LEFT] ? heads[LEFT] : heads[RIGHT];
      heads = Drul_array<Grob *> (present, present);
    }
  for (Direction d : {LEFT, RIGHT})
    if (heads[d])
      tie->set_bound (d, heads[d]);
}

void
Tie_engraver::process_acknowledged ()
{
  bool const wait
    = scm_is_eq (get_property (context (), "tieWaitForNote"), SCM_BOOL_T);
  if (!completed_ties_.empty ())
    {
      // Once a tie has been closed, the tuples left over are given up, unless tieWaitForNote lets
      // them wait for a later note.
      if (!wait)
        report_all_waiting ();
      for (Spanner *t : completed_ties_)
        typeset_tie (t);
      completed_ties_.clear ();
      tie_column_ = nullptr;
    }

  struct New_tuple
  {
    Head_event_tuple tuple;
    Pitch const *pitch;
  };
  // New tuples are gathered apart, since report_all_waiting clears the whole waiting list and
  // would take them along with the old ones.
  std::vector<New_tuple> fresh;
  Stream_event *const step_event = unsmob<Stream_event> (tie_event_);
  Moment const now = now_mom ();
  for (Grob *head : step_heads_)
    {
      Stream_event *left_ev = head->event_cause ();
      if (!left_ev || !in_event_class (left_ev, "note-event"))
        continue;

      Stream_event *tie_art = nullptr;
      // An event for the whole step covers every head. Only without one are the note's
      // articulations searched, and the first tie among them counts.
      if (!step_event)
        {
          for (SCM s = get_property (left_ev, "articulations"); scm_is_pair (s);
               s = scm_cdr (s))
            {
              Stream_event *ev = unsmob<Stream_event> (scm_car (s));
              if (ev && in_event_class (ev, "tie-event"))
                {
                  tie_art = ev;
                  break;
                }
            }
          if (!tie_art)
            continue;
        }
      // Such a head opens no tie. Testing before make_spanner avoids a spare Tie, and the step's
      // event is not marked as used on its account.
      if (has_autosplit_end (left_ev))
        continue;

      tie_event_used_ = true;
      Spanner *p = make_spanner ("Tie", tie_art ? tie_art->self_cell ()
                                                : step_event->self_cell ());
      Moment const len = get_event_length (left_ev);
      Moment end = now;
      // In grace time the length counts in the grace part: a grace note of 1/8 starting at grace
      // -1/8 ends at grace 0, where the main note begins. In normal time, 1/4 starting at 3/4 ends
      // at 1.
      if (now.grace_part_.sign ())
        end.grace_part_ = end.grace_part_ + len.main_part_;
      else
        end = end + len;

      New_tuple n;
      n.tuple.head_ = head;
      n.tuple.end_moment_ = end;
      n.tuple.tie_event_ = tie_art ? nullptr : step_event;
      n.tuple.tie_articulation_ = tie_art;
      n.tuple.tie_ = p;
      n.pitch = event_pitch (left_ev);
      fresh.push_back (n);
    }

  if (!fresh.empty ())
    {
      if (!wait)
        report_all_waiting ();
      for (New_tuple const &n : fresh)
        waiting_heads_.add (n.tuple, n.pitch, n.tuple.end_moment_);
    }
  // Emptied at once, because a head left here would open a second tie if this method ran again.
  step_heads_.clear ();
}

void
Tie_engraver::stop_translation_timestep ()
{
  if (tie_event_used_)
    tie_event_ = SCM_BOOL_F;
  tie_event_used_ = false;
}

VO_ADD_TRANSLATOR (Tie_engraver,
                   /* create */ "Tie TieColumn ",
                   /* doc */ "Generate ties between note heads of equal pitch.",
                   /* read */ "skipTypesetting tieWaitForNote ",
                   /* write */ "tieMelismaBusy ");
