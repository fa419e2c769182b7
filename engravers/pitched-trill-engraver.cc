/*
 * Waits for the start of a trill spanner whose event carries a pitch, then builds a head, a group
 * around it and, if needed, an accidental. Heads, dots, stems and flags of the same step are
 * gathered in supports_ as they are announced. Only stop_translation_timestep hands them to the
 * group, so it does not matter whether they come before or after the trill. Everything is dropped
 * at the end of the step.
 */
#include "axis-group-interface.hh"
#include "context.hh"
#include "engraver.hh"
#include "international.hh"
#include "item.hh"
#include "pitch.hh"
#include "side-position-interface.hh"
#include "stream-event.hh"
#include "warn.hh"

#include <cmath>
#include <vector>

// The auxiliary pitch of a trill: a small bracketed head beside the note,
// with an accidental when the bar does not already show it.
class Pitched_trill_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Pitched_trill_engraver);

public:
  void acknowledge_note_head (Grob_info info) { add_support (info); }
  void acknowledge_dots (Grob_info info) { add_support (info); }
  void acknowledge_stem (Grob_info info) { add_support (info); }
  void acknowledge_flag (Grob_info info) { add_support (info); }
  void acknowledge_trill_spanner (Grob_info info);
  void stop_translation_timestep ();

private:
  // Collects without asking whether there is a trill, since the spanner may be announced later in
  // the step.
  void add_support (Grob_info info) { supports_.push_back (info.grob ()); }
  void make_trill (Stream_event *ev, Pitch const &p);
  bool prints_accidental (Stream_event *ev, Pitch const &p) const;

  Item *trill_head_ = nullptr;
  Item *trill_group_ = nullptr;
  Item *trill_accidental_ = nullptr;
  // Kept between steps, emptied each step: no allocation per note.
  std::vector<Grob *> supports_;
};

Pitched_trill_engraver::Pitched_trill_engraver (Context *c) : Engraver (c) {}

void
Pitched_trill_engraver::boot ()
{
  VO_ADD_ACKNOWLEDGER (Pitched_trill_engraver, note_head);
  VO_ADD_ACKNOWLEDGER (Pitched_trill_engraver, dots);
  VO_ADD_ACKNOWLEDGER (Pitched_trill_engraver, stem);
  VO_ADD_ACKNOWLEDGER (Pitched_trill_engraver, flag);
  VO_ADD_ACKNOWLEDGER (Pitched_trill_engraver, trill_spanner);
}

void
Pitched_trill_engraver::acknowledge_trill_spanner (Grob_info info)
{
  Stream_event *ev = info.grob ()->event_cause ();
  if (!ev || !in_event_class (ev, "trill-span-event"))
    return;
  SCM const dir = get_property (ev, "span-direction");
  // The range is checked before scm_to_int, which raises an error for a value that does not fit.
  // Only -1, the start of the span, goes on.
  if (!scm_is_exact_integer (dir) || !scm_is_signed_integer (dir, -1, 1)
      || scm_to_int (dir) != -1)
    return;
  // A trill without a pitch is an ordinary one and gets no auxiliary head.
  if (Pitch const *p = unsmob<Pitch> (get_property (ev, "pitch")))
    make_trill (ev, *p);
}

bool
Pitched_trill_engraver::prints_accidental (Stream_event *ev,
                                           Pitch const &p) const
{
  // Entries are looked up by octave and note name, and the first match decides. An alteration in
  // one octave therefore has no effect on another.
  SCM const key = scm_cons (scm_from_int (p.get_octave ()),
                            scm_from_int (p.get_notename ()));
  SCM entry = SCM_BOOL_F;
  for (SCM s = get_property (context (), "localAlterations"); scm_is_pair (s);
       s = scm_cdr (s))
    if (scm_is_pair (scm_car (s))
        && scm_is_true (scm_equal_p (scm_caar (s), key)))
      {
        entry = scm_car (s);
        break;
      }
  // An entry of another shape (one copied from the key signature) is no
  // record of this bar.
  if (!scm_is_pair (entry) || !scm_is_pair (scm_cdr (entry))
      || !scm_is_pair (scm_cddr (entry)))
    return true;
  SCM const alt_scm = scm_cadr (entry);
  SCM const bar_scm = scm_caddr (entry);
  int const bar = scm_is_exact_integer (bar_scm)
                      && scm_is_signed_integer (bar_scm, INT32_MIN, INT32_MAX)
                    ? scm_to_int (bar_scm)
                    : 0;
  Rational const alt
    = scm_is_rational (alt_scm) && scm_is_true (scm_exact_p (alt_scm))
          && is_scm<Rational> (alt_scm)
        ? from_scm<Rational> (alt_scm)
        : Rational (0);
  // With an entry ((0 . 3) 1/2 5), the same pitch raised by 1/2 in bar 5 needs no accidental
  // unless force-accidental is #t; in bar 6 it gets one. An alteration of 0 has sign 0 and fails
  // the test, so a natural is printed each time.
  if (bar == measure_number (context ()) && alt == p.get_alteration ()
      && alt.sign ())
    return scm_is_eq (get_property (ev, "force-accidental"), SCM_BOOL_T);
  return true;
}

void
Pitched_trill_engraver::make_trill (Stream_event *ev, Pitch const &p)
{
  bool const print = prints_accidental (ev, p);
  // With a second pitched trill in one step, the fields move on to the new grobs, and only the
  // last group receives the supports.
  if (trill_head_)
    {
      programming_error (_ ("already have a trill head."));
      trill_head_ = nullptr;
    }

  SCM const c0 = get_property (context (), "middleCPosition");
  long middle_c = 0;
  if (scm_is_real (c0))
    {
      double const d = std::nearbyint (scm_to_double (c0));
      // The limit keeps the cast to long defined. NaN and infinity fail the comparison as well and
      // leave middle_c at 0.
      if (std::abs (d) <= 1e6)
        middle_c = static_cast<long> (d);
    }
  trill_head_ = make_item ("TrillPitchHead", ev->self_cell ());
  // For the E above middle C, steps is 2; with middle C at -6 the head lands on -4.
  set_property (trill_head_, "staff-position",
                scm_from_long (p.steps () + middle_c));

  trill_group_ = make_item ("TrillPitchGroup", ev->self_cell ());
  // The group takes its vertical reference from the head, so it follows the head's staff position.
  trill_group_->set_parent (trill_head_, Y);
  Axis_group_interface::add_element (trill_group_, trill_head_);

  if (print)
    {
      trill_accidental_ = make_item ("TrillPitchAccidental", ev->self_cell ());
      set_property (trill_accidental_, "alteration",
                    to_scm (p.get_alteration ()));
      // The head is the accidental's support, which keeps the accidental beside it, while the Y
      // parent set below keeps both at one height.
      Side_position_interface::add_support (trill_accidental_, trill_head_);
      set_object (trill_head_, "accidental-grob",
                  trill_accidental_->self_cell ());
      trill_accidental_->set_parent (trill_head_, Y);
      Axis_group_interface::add_element (trill_group_, trill_accidental_);
    }
}

void
Pitched_trill_engraver::stop_translation_timestep ()
{
  if (trill_group_)
    for (Grob *g : supports_)
      Side_position_interface::add_support (trill_group_, g);
  // Emptied even without a trill, or the next trill would make room for grobs of earlier steps.
  supports_.clear ();
  trill_head_ = nullptr;
  trill_group_ = nullptr;
  trill_accidental_ = nullptr;
}

VO_ADD_TRANSLATOR (Pitched_trill_engraver,
                   /* create */
                   "TrillPitchHead TrillPitchAccidental TrillPitchGroup ",
                   /* doc */
                   "Print the bracketed note head after a note head with"
                   " trill.",
                   /* read */ "",
                   /* write */ "");
