/*
 * Collects the note heads of a time step, asks the user's rule lists which of them need a sign,
 * makes the signs and remembers the alterations for later notes. Acknowledgers fill the per-step
 * lists, process_acknowledged turns entries into grobs, and stop_translation_timestep writes
 * localAlterations and empties the lists. process_music resets localAlterations when
 * keyAlterations becomes another object. Signs are made through the engraver that made the head,
 * so settings at its level apply, while the placement that arranges them belongs to this engraver.
 */
#include "accidental-placement.hh"
#include "context.hh"
#include "duration.hh"
#include "engraver.hh"
#include "international.hh"
#include "item.hh"
#include "music.hh"
#include "pitch.hh"
#include "separation-item.hh"
#include "side-position-interface.hh"
#include "spanner.hh"
#include "stream-event.hh"
#include "tie.hh"
#include "warn.hh"

#include <utility>
#include <vector>

namespace
{
// What a rule list decides for one note.
struct Accidental_result
{
  bool need_restore = false;
  bool need_acc = false;
  // From 0 to 2; process_acknowledged compares the results of the two rule lists by it.
  int score () const { return int (need_restore) + int (need_acc); }
};

bool
is_true (SCM x)
{
  // Just #t counts. create_accidental relies on this to tell suggestAccidentals at #t from the
  // symbol cautionary, which Scheme would also take as true.
  return scm_is_eq (x, SCM_BOOL_T);
}


// Walks RULES with a moving ORIGIN: a symbol moves it outward to the named context, a procedure is
// called with the context reached so far, and the answers are or-ed, so a later rule cannot
// withdraw a request. With (Staff p GrandStaff q), p gets the Staff and q the GrandStaff above it.
// Empty RULES ask for nothing.
Accidental_result
check_pitch_against_rules (Stream_event *note, Pitch const &pitch,
                           Context *origin, SCM rules, int bar_number,
                           SCM measurepos)
{
  Accidental_result result;
  SCM const pitch_scm = pitch.smobbed_copy ();
  SCM const barnum_scm = scm_from_int (bar_number);
  if (scm_is_pair (rules) && !scm_is_symbol (SCM_CAR (rules)))
    note->warning (
      _f ("accidental typesetting list must begin with context-name: %s",
          print_scm_val (SCM_CAR (rules)).c_str ()));

  bool reported = false;
  for (; scm_is_pair (rules) && origin; rules = SCM_CDR (rules))
    {
      SCM const rule = SCM_CAR (rules);
      if (vo_is_procedure (rule))
        {
          SCM const r = call_user_procedure_warning (
            note, rule,
            scm_list_4 (origin->self_cell (), pitch_scm, barnum_scm,
                        measurepos));
          if (scm_is_pair (r))
            {
              result.need_restore |= is_true (SCM_CAR (r));
              result.need_acc |= is_true (SCM_CDR (r));
            }
          else if (!SCM_UNBNDP (r) && !reported)
            {
              reported = true;
              programming_error (
                "accidental rule should give a pair, not "
                + vo_scm_write_string (r));
            }
        }
      else if (scm_is_symbol (rule))
        {
          // A name that is not found leaves origin where it was, and the procedures after it run
          // against the previous context. The search goes up from the current origin, so inner
          // contexts have to be named before outer ones.
          if (Context *dad = origin->find_context (UP, rule, ""))
            origin = dad;
        }
      else
        note->warning (
          _f ("procedure or context-name expected for accidental rule,"
              " found %s",
              print_scm_val (rule).c_str ()));
    }
  return result;
}

// The entry (KEY . VAL) in front of the entries of ALIST that are not
// under an equal key.  The cells of ALIST are never changed (other
// contexts may share them): those before its last entry under KEY are
// copied, those after it shared.
SCM
record_in_front (SCM alist, SCM key, SCM val)
{
  // The engraver's keys are pairs of small integers, which equal? compares
  // as eq? parts; the general test for anything else.
  bool const small_pair = scm_is_pair (key) && SCM_I_INUMP (SCM_CAR (key))
                          && SCM_I_INUMP (SCM_CDR (key));
  auto const same_key = [&] (SCM k) {
    if (small_pair)
      return scm_is_pair (k) && scm_is_eq (SCM_CAR (k), SCM_CAR (key))
             && scm_is_eq (SCM_CDR (k), SCM_CDR (key));
    return scm_is_true (scm_equal_p (k, key));
  };
  // An improper list is copied whole, without its tail.
  bool const proper = scm_ilength (alist) >= 0;
  // The last match marks where copying can stop. For key K and (A K B K C), last is the second K:
  // A and B are copied, C is shared, and the result is (K A B C) with the new value in front.
  SCM last = SCM_EOL;
  for (SCM s = alist; proper && scm_is_pair (s); s = SCM_CDR (s))
    {
      SCM const e = SCM_CAR (s);
      if (scm_is_pair (e) && same_key (SCM_CAR (e)))
        last = s;
    }
  if (proper && scm_is_null (last))
    return scm_acons (key, val, alist);
  // #f is identical to no cell, so the copy loop below does not stop early.
  if (!proper)
    last = SCM_BOOL_F;
  SCM kept = SCM_EOL;
  for (SCM s = alist; scm_is_pair (s) && !scm_is_eq (s, last);
       s = SCM_CDR (s))
    {
      SCM const e = SCM_CAR (s);
      if (!(scm_is_pair (e) && same_key (SCM_CAR (e))))
        kept = scm_cons (e, kept);
    }
  // Reversing in place touches just the fresh cells of kept and restores the order that consing
  // turned round.
  return scm_acons (key, val,
                    scm_reverse_x (kept, proper ? SCM_CDR (last) : SCM_EOL));
}
} // namespace

// The record of one note head of the step.
struct Accidental_entry
{
  bool done_ = false;
  Stream_event *melodic_ = nullptr;
  // Stays null when no sign is made; the tie loop and the test for "forced" depend on that.
  Grob *accidental_ = nullptr;
  Context *origin_ = nullptr;
  Engraver *origin_engraver_ = nullptr;
  Grob *head_ = nullptr;
  bool tied_ = false;
};

// Decides for every note of a staff whether it shows an accidental, by
// the rules of autoAccidentals and autoCautionaries, and keeps
// localAlterations.
class Accidental_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Accidental_engraver);

public:
  void process_music ();
  void acknowledge_arpeggio (Grob_info info);
  void acknowledge_finger (Grob_info info);
  void acknowledge_rhythmic_head (Grob_info info);
  void acknowledge_note_column (Grob_info info);
  void acknowledge_end_tie (Grob_info info);
  void process_acknowledged ();
  void stop_translation_timestep ();
  void finalize () override;

private:
  void update_local_key_signature (SCM new_sig);
  void create_accidental (Accidental_entry *entry, bool restore_natural,
                          bool cautionary);
  Grob *make_standard_accidental (Stream_event *note, Grob *note_head,
                                  Engraver *trans, bool cautionary);
  Grob *make_suggested_accidental (Stream_event *note, Grob *note_head,
                                   Engraver *trans);
  unsigned long voice_serial (Engraver *e);

  // Scanned: the engraver lives in collector memory.
  SCM last_keysig_ = SCM_EOL;
  // Grobs and events held for the step only; the system or the step's
  // protection keeps them.
  std::vector<Accidental_entry> accidentals_;
  std::vector<Grob *> left_objects_;
  std::vector<Grob *> note_columns_;
  std::vector<Spanner *> ties_;
  // Made with the first standard accidental of the step and shared by all voices; null while there
  // is none.
  Item *accidental_placement_ = nullptr;
  // The voices' engravers in the order first met: the grouping keys of
  // the placement, the same in every run.
  std::vector<std::pair<Engraver *, unsigned long>> voices_;
};

Accidental_engraver::Accidental_engraver (Context *c) : Engraver (c) {}

void
Accidental_engraver::boot ()
{
  VO_ADD_ACKNOWLEDGER (Accidental_engraver, arpeggio);
  VO_ADD_ACKNOWLEDGER (Accidental_engraver, finger);
  VO_ADD_ACKNOWLEDGER (Accidental_engraver, rhythmic_head);
  VO_ADD_ACKNOWLEDGER (Accidental_engraver, note_column);
  // Goes to the second table, so a tie is heard at its end, in the step that holds the entry of
  // its right head.
  VO_ADD_END_ACKNOWLEDGER (Accidental_engraver, tie);
}

unsigned long
Accidental_engraver::voice_serial (Engraver *e)
{
  for (auto const &v : voices_)
    if (v.first == e)
      return v.second;
  // Serials start at 1, and an engraver keeps its own from step to step, since voices_ is not
  // emptied with the other lists.
  voices_.emplace_back (e, voices_.size () + 1);
  return voices_.back ().second;
}

void
Accidental_engraver::update_local_key_signature (SCM new_sig)
{
  last_keysig_ = new_sig;
  SCM const sym = vo_symbol2scm ("localAlterations");
  set_context_property_on_children (context (), sym, new_sig);
  SCM val;
  // Going up, the reset covers parents that have their own localAlterations; the first one without
  // ends the walk. Each gets a deep copy, so their lists share no cells.
  for (Context *c = context ()->get_parent_context ();
       c && c->here_defined (sym, &val); c = c->get_parent_context ())
    c->internal_set_property (sym, vo_deep_copy (new_sig));
}

void
Accidental_engraver::process_music ()
{
  // Compared by identity: a new list with equal contents also discards the alterations remembered
  // so far.
  SCM const sig = get_property (context (), "keyAlterations");
  if (!scm_is_eq (last_keysig_, sig))
    update_local_key_signature (sig);
}

void
Accidental_engraver::acknowledge_rhythmic_head (Grob_info info)
{
  Stream_event *note = info.event_cause ();
  if (!note)
    return;
  // Trill notes are recorded too: process_acknowledged makes no sign for them, but their pitch
  // enters localAlterations.
  if (!in_event_class (note, "note-event")
      && !in_event_class (note, "trill-span-event"))
    return;
  if (!is_true (get_property (context (), "harmonicAccidentals"))
      && scm_is_eq (get_property (info.grob (), "style"),
                    vo_symbol2scm ("harmonic")))
    return;
  Context *origin = info.context ();
  Engraver *trans = dynamic_cast<Engraver *> (info.origin_translator ());
  if (!origin || !trans)
    return;
  // Read where the note was made, so one voice can opt out. A head dropped here also leaves no
  // trace in localAlterations, which is written from accidentals_.
  if (is_true (get_property (origin, "nullAccidentals")))
    return;
  Accidental_entry entry;
  entry.head_ = info.grob ();
  entry.origin_engraver_ = trans;
  entry.origin_ = origin;
  entry.melodic_ = note;
  accidentals_.push_back (entry);
}

void
Accidental_engraver::acknowledge_arpeggio (Grob_info info)
{
  left_objects_.push_back (info.grob ());
}

void
Accidental_engraver::acknowledge_finger (Grob_info info)
{
  left_objects_.push_back (info.grob ());
}

void
Accidental_engraver::acknowledge_note_column (Grob_info info)
{
  note_columns_.push_back (info.grob ());
}

void
Accidental_engraver::acknowledge_end_tie (Grob_info info)
{
  if (Spanner *tie = dynamic_cast<Spanner *> (info.grob ()))
    ties_.push_back (tie);
}

void
Accidental_engraver::process_acknowledged ()
{
  // Heads are appended and handled front to back, so a finished last entry means that all are
  // finished.
  if (accidentals_.empty () || accidentals_.back ().done_)
    return;
  SCM const accidentals = get_property (context (), "autoAccidentals");
  SCM const cautionaries = get_property (context (), "autoCautionaries");
  SCM const measurepos = get_property (context (), "measurePosition");
  int const barnum = measure_number (context ());

  // By index: making an accidental does not add entries, but keep the
  // walk safe against it.
  for (vsize i = 0; i < accidentals_.size (); i++)
    {
      if (accidentals_[i].done_)
        continue;
      // Set before the pitch test, so a note without a pitch is not looked at again.
      accidentals_[i].done_ = true;
      Stream_event *note = accidentals_[i].melodic_;
      Pitch const *pitch = unsmob<Pitch> (get_property (note, "pitch"));
      if (!pitch)
        continue;
      Context *origin = accidentals_[i].origin_;
      Accidental_result acc = check_pitch_against_rules (
        note, *pitch, origin, accidentals, barnum, measurepos);
      Accidental_result const caut = check_pitch_against_rules (
        note, *pitch, origin, cautionaries, barnum, measurepos);

      bool cautionary = is_true (get_property (note, "cautionary"));
      // The cautionary rules count only when they ask for more. Scores of 1 against 0 mark the
      // note as cautionary; 1 against 1 leaves that to the note's own property.
      if (caut.score () > acc.score ())
        {
          acc.need_acc |= caut.need_acc;
          acc.need_restore |= caut.need_restore;
          cautionary = true;
        }
      bool const forced = is_true (get_property (note, "force-accidental"));
      if (in_event_class (note, "trill-span-event"))
        continue;
      // need_acc decides, not the score: need_restore alone, or a cautionary mark without need_acc
      // or force, makes no sign. create_accidental writes through the pointer, so accidentals_
      // must not grow during the call.
      if (acc.need_acc || forced)
        create_accidental (&accidentals_[i], acc.need_restore, cautionary);
      // stop_translation_timestep reads this back: a forced sign after a tie is recorded with its
      // real alteration, not as tied.
      if ((forced || cautionary) && accidentals_[i].accidental_)
        set_property (accidentals_[i].accidental_, "forced", SCM_BOOL_T);
    }
}

void
Accidental_engraver::create_accidental (Accidental_entry *entry,
                                        bool restore_natural, bool cautionary)
{
  Stream_event *note = entry->melodic_;
  Grob *head = entry->head_;
  SCM const suggest = get_property (entry->origin_, "suggestAccidentals");
  // suggestAccidentals at #t turns all signs into suggestions, the symbol cautionary just the
  // cautionary ones; with other values the sign is a standard one. It is read in the note's
  // context, extraNatural below in this engraver's.
  Grob *a
    = is_true (suggest)
          || (cautionary && scm_is_eq (suggest, vo_symbol2scm ("cautionary")))
        ? make_suggested_accidental (note, head, entry->origin_engraver_)
        : make_standard_accidental (note, head, entry->origin_engraver_,
                                    cautionary);
  if (restore_natural && is_true (get_property (context (), "extraNatural")))
    set_property (a, "restore-first", SCM_BOOL_T);
  entry->accidental_ = a;
}

Grob *
Accidental_engraver::make_standard_accidental (Stream_event *, Grob *note_head,
                                               Engraver *trans,
                                               bool cautionary)
{
  Item *a = cautionary
              ? trans->make_item ("AccidentalCautionary", note_head->self_cell ())
              : trans->make_item ("Accidental", note_head->self_cell ());
  // Arpeggios and fingerings keep clear of the signs made after them.
  for (Grob *left : left_objects_)
    if (scm_is_eq (get_property (left, "side-axis"), scm_from_int (X)))
      Side_position_interface::add_support (left, a);

  a->set_parent (note_head, Y);
  // Made by this engraver, not by trans, because the signs of several voices share one placement.
  // The first sign becomes its cause.
  if (!accidental_placement_)
    accidental_placement_ = make_item ("AccidentalPlacement", a->self_cell ());
  Accidental_placement::add_accidental (
    accidental_placement_, a,
    scm_is_eq (get_property (context (), "accidentalGrouping"),
               vo_symbol2scm ("voice")),
    voice_serial (trans));
  set_object (note_head, "accidental-grob", a->self_cell ());
  return a;
}

// A suggestion follows the head along X and does not enter the placement, so a step with
// suggestions alone leaves accidental_placement_ null.
Grob *
Accidental_engraver::make_suggested_accidental (Stream_event *,
                                                Grob *note_head,
                                                Engraver *trans)
{
  Grob *a = trans->make_item ("AccidentalSuggestion", note_head->self_cell ());
  Side_position_interface::add_support (a, note_head);
  if (Grob *stem = unsmob<Grob> (get_object (a, "stem")))
    Side_position_interface::add_support (a, stem);
  a->set_parent (note_head, X);
  return a;
}

void
Accidental_engraver::stop_translation_timestep ()
{
  // Ties come first, because the loop that writes localAlterations reads tied_.
  for (vsize j = ties_.size (); j--;)
    {
      Grob *r = Tie::head (ties_[j], RIGHT);
      Grob *l = Tie::head (ties_[j], LEFT);
      if (l && r)
        {
          Stream_event *le = l->event_cause ();
          Stream_event *re = r->event_cause ();
          // An enharmonic tie hides nothing.
          if (le && re
              && !scm_is_true (scm_equal_p (get_property (le, "pitch"),
                                            get_property (re, "pitch"))))
            continue;
        }
      for (vsize i = accidentals_.size (); i--;)
        if (accidentals_[i].head_ == r)
          {
            if (Grob *g = accidentals_[i].accidental_)
              {
                set_object (g, "tie", ties_[j]->self_cell ());
                accidentals_[i].tied_ = true;
              }
            break;
          }
    }
  // A tie ends in the step of its right head: one that matched nothing
  // now never will.
  ties_.clear ();

  SCM const sym = vo_symbol2scm ("localAlterations");
  SCM const tied = vo_symbol2scm ("tied");
  // Last entry first: of two heads with the same octave and note name, the earlier one is written
  // last and replaces the other. With a sharp recorded before a natural, the sharp stays.
  for (vsize i = accidentals_.size (); i--;)
    {
      Accidental_entry const &entry = accidentals_[i];
      Stream_event *note = entry.melodic_;
      Pitch const *pitch = unsmob<Pitch> (get_property (note, "pitch"));
      if (!pitch)
        continue;
      // Octave first, then note name: octave 0 and note name 3 give (0 . 3), small integers that
      // record_in_front compares part by part.
      SCM const key = scm_cons (scm_from_int (pitch->get_octave ()),
                                scm_from_int (pitch->get_notename ()));
      Duration const *dur = unsmob<Duration> (get_property (note, "duration"));
      Moment const end_mp = measure_position (context (), dur);
      SCM const position = scm_cons (scm_from_int (measure_number (entry.origin_)),
                                     end_mp.smobbed_copy ());
      bool const as_tied
        = entry.tied_ && entry.accidental_
          && !is_true (get_property (entry.accidental_, "forced"));
      // The value is (alteration . (bar . end)). A sharp in bar 5 gives (1/2 5 . end_mp); after a
      // tie, unless forced, the symbol tied takes the place of 1/2.
      SCM const val = scm_cons (
        as_tied ? tied : to_scm (pitch->get_alteration ()), position);
      SCM localsig = SCM_EOL;
      // Goes outward from the note's context, so that rules looking at the voice and rules looking
      // at the staff both find the note; a context for which where_defined gives nothing ends the
      // walk.
      for (Context *origin = entry.origin_;
           origin && origin->where_defined (sym, &localsig);
           origin = origin->get_parent_context ())
        origin->internal_set_property (sym,
                                       record_in_front (localsig, key, val));
    }

  // Linked at the end of the step, when its columns and signs have all been collected, and before
  // the resets below.
  if (accidental_placement_)
    for (Grob *col : note_columns_)
      Separation_item::add_conditional_item (col, accidental_placement_);

  accidental_placement_ = nullptr;
  accidentals_.clear ();
  left_objects_.clear ();
  note_columns_.clear ();
}

void
Accidental_engraver::finalize ()
{
  last_keysig_ = SCM_EOL;
}

// boot runs before the class is registered, so the acknowledgers are in place when an instance is
// first made. start_translation_timestep is not declared in the class, so its binding stays
// undefined and the time-step loop does not call it.
VO_ADD_TRANSLATOR (Accidental_engraver,
                   /* create */
                   "Accidental AccidentalCautionary AccidentalPlacement"
                   " AccidentalSuggestion ",
                   /* doc */
                   "Make accidentals.  Catch note heads, ties and notices"
                   " key-change events.  This engraver usually lives at Staff"
                   " level, but reads the settings for Accidental at"
                   " @code{Voice} level, so you can @code{\\override} them at"
                   " @code{Voice}.",
                   /* read */
                   "autoAccidentals autoCautionaries internalBarNumber"
                   " extraNatural harmonicAccidentals accidentalGrouping"
                   " keyAlterations localAlterations ",
                   /* write */ "localAlterations ");
