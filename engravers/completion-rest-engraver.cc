/*
 * Engraves a long rest as a row of shorter ones, one for each part that Completion_split hands
 * out. It follows the scheme of the completion heads but needs no ties, so no grobs are remembered
 * between steps.
 */
#include "completion-split.hh"
#include "context.hh"
#include "engraver.hh"
#include "item.hh"
#include "pitch.hh"
#include "stream-event.hh"

#include <cmath>

// Rests that split at bar lines into consecutive rests.
class Completion_rest_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Completion_rest_engraver);

public:
  void derived_mark () const override { split_.mark (); }
  void listen_rest (Stream_event *ev) { split_.listen (this, ev); }
  void start_translation_timestep ();
  void process_music ();

private:
  Completion_split split_{true};
  Completion_split::Part part_;
};

Completion_rest_engraver::Completion_rest_engraver (Context *c) : Engraver (c)
{
}

void
Completion_rest_engraver::boot ()
{
  VO_ADD_LISTENER (Completion_rest_engraver, rest);
}

void
Completion_rest_engraver::start_translation_timestep ()
{
  // start_step also drops the ended rests, so it has to run in every step, before process_music.
  set_property (context (), "restCompletionBusy",
                scm_from_bool (split_.start_step (this)));
}

void
Completion_rest_engraver::process_music ()
{
  if (!split_.process (this, &part_))
    return;
  SCM c0 = get_property (context (), "middleCPosition");
  long middle_c = 0;
  if (scm_is_real (c0))
    {
      // An offset beyond a million either way, or a NaN, is taken as 0.
      double const d = std::nearbyint (scm_to_double (c0));
      if (std::abs (d) <= 1e6)
        middle_c = static_cast<long> (d);
    }
  for (std::size_t i = 0; i < part_.events.size (); i++)
    {
      Stream_event *ev = part_.events[i];
      Item *rest = make_item ("Rest", ev->self_cell ());
      // Released after make_item, since until then nothing but this protection is sure to keep the
      // copy alive.
      if (part_.cloned[i])
        ev->unprotect_self ();
      // A rest without a pitch gets no staff-position here and stays where its definition puts it.
      if (Pitch const *p = unsmob<Pitch> (get_property (ev, "pitch")))
        set_property (rest, "staff-position",
                      scm_from_long (p->steps () + middle_c));
    }
}

VO_ADD_TRANSLATOR (
  Completion_rest_engraver,
  /* create */ "Rest ",
  /* doc */
  "This engraver replaces @code{Rest_engraver}.  It plays some trickery to"
  " break long rests into the next measure.",
  /* read */
  "completionFactor completionUnit middleCPosition measurePosition"
  " measureLength ",
  /* write */ "restCompletionBusy ");
