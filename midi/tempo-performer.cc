/*
 * Announces a tempo item, in quarters a minute, whenever the property holds a moment unlike the
 * last one used. process_music () compares and converts, and last_tempo_ carries the value between
 * steps, so an unchanged tempo yields no second item. derived_mark () keeps that value from being
 * garbage collected.
 */
#include "audio-item.hh"
#include "context.hh"
#include "performer.hh"

#include <climits>

// Turns tempoWholesPerMinute into tempo items.
class Tempo_performer : public Performer
{
  VO_TRANSLATOR_DECLARATIONS (Tempo_performer);

public:
  void derived_mark () const override;
  void process_music ();
  void stop_translation_timestep ();

private:
  Audio_tempo *audio_ = nullptr;
  SCM last_tempo_ = SCM_EOL;
};

Tempo_performer::Tempo_performer (Context *c) : Performer (c) {}

void
Tempo_performer::boot ()
{
}

void
Tempo_performer::derived_mark () const
{
  scm_gc_mark (last_tempo_);
}

void
Tempo_performer::process_music ()
{
  SCM const w = get_property (this, "tempoWholesPerMinute");
  Moment const *m = unsmob<Moment> (w);
  if (!m || scm_is_true (scm_equal_p (w, last_tempo_)))
    return;
  // Quarters a minute, saturated at the int range.
  Rational const q = (m->main_part_ * Rational (4)).trunc_rat ();
  // A value of 25 1/8 wholes gives 100.5 quarters, cut to 100. Testing the bounds before
  // converting keeps the cast within int.
  int quarters;
  if (q >= Rational (INT_MAX))
    quarters = INT_MAX;
  else if (q <= Rational (INT_MIN))
    quarters = INT_MIN;
  else
    quarters = int (q.trunc_int ());
  audio_ = new Audio_tempo (quarters);
  announce_element (Audio_element_info (audio_, nullptr));
  last_tempo_ = w;
}

void
Tempo_performer::stop_translation_timestep ()
{
  audio_ = nullptr;
}

VO_ADD_TRANSLATOR (Tempo_performer,
                   /* grobs */ "",
                   /* desc */ "",
                   /* read */ "tempoWholesPerMinute ",
                   /* write */ "");
