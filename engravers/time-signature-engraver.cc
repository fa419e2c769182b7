/*
 * Makes a TimeSignature item, at most one a step, when timeSignatureFraction is another pair than
 * the one last printed. An event heard in the step becomes the cause of the item, and only then
 * does the end of the step check for a change in mid-measure. An odd fraction still gets its item,
 * along with a warning.
 */
#include "context.hh"
#include "engraver.hh"
#include "international.hh"
#include "item.hh"
#include "misc.hh"
#include "moment.hh"
#include "stream-event.hh"

#include <cstdint>

namespace
{
// A member of a fraction beyond 32 bits, as written.
std::string
fraction_text (SCM x)
{
  return vo_scm_write_string (x);
}

bool
is_positive_int32 (SCM x)
{
  return scm_is_exact_integer (x) && scm_is_signed_integer (x, 1, INT32_MAX);
}
} // namespace

// Prints a TimeSignature whenever timeSignatureFraction changes.
class Time_signature_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Time_signature_engraver);

public:
  void listen_time_signature (Stream_event *ev);
  void process_music ();
  void stop_translation_timestep ();

private:
  Item *current_signature_ = nullptr;
  // Scanned members.
  SCM printed_fraction_ = SCM_BOOL_F;
  // The empty list means that no event was heard in this step; the fraction can also change
  // without one.
  SCM signature_event_ = SCM_EOL;
};

Time_signature_engraver::Time_signature_engraver (Context *c) : Engraver (c)
{
}

void
Time_signature_engraver::boot ()
{
  VO_ADD_LISTENER (Time_signature_engraver, time_signature);
}

void
Time_signature_engraver::listen_time_signature (Stream_event *ev)
{
  signature_event_ = ev->self_cell ();
}

void
Time_signature_engraver::process_music ()
{
  if (current_signature_)
    return;
  SCM fraction = get_property (this, "timeSignatureFraction");
  // Compared by identity, so a newly built pair counts as a change even with the same numbers. A
  // value that is no pair prints nothing and leaves the remembered fraction alone.
  if (scm_is_eq (fraction, printed_fraction_) || !scm_is_pair (fraction))
    return;
  Item *ts = make_item ("TimeSignature", signature_event_);
  current_signature_ = ts;
  set_property (ts, "fraction", fraction);
  // False only until the first signature is made, which alone takes the initial visibility.
  if (scm_is_false (printed_fraction_))
    set_property (ts, "break-visibility",
                  get_property (this, "initialTimeSignatureVisibility"));
  SCM const num = scm_car (fraction);
  SCM const den = scm_cdr (fraction);
  // Only a positive denominator reaches the logarithm.
  bool strange = !is_positive_int32 (num) || !is_positive_int32 (den);
  if (!strange)
    {
      int32_t const d = scm_to_int32 (den);
      // True unless the denominator is a power of two: 6 has the logarithm 2, and 1 << 2 is 4, so
      // it is strange; 8 has 3, and 1 << 3 is 8, so it is not.
      strange = (int64_t (1) << intlog2 (d)) != d;
    }
  if (strange)
    {
      auto is_int32 = [] (SCM x) {
        return scm_is_exact_integer (x)
               && scm_is_signed_integer (x, INT32_MIN, INT32_MAX);
      };
      // The %d form needs two numbers that fit an int, negative ones and zero included; anything
      // else is written out as Scheme text.
      if (is_int32 (num) && is_int32 (den))
        ts->warning (_f ("strange time signature found: %d/%d",
                         scm_to_int32 (num), scm_to_int32 (den)));
      else
        ts->warning (_ ("strange time signature found: ") + fraction_text (num)
                     + "/" + fraction_text (den));
    }
  printed_fraction_ = fraction;
}

void
Time_signature_engraver::stop_translation_timestep ()
{
  if (current_signature_ && !scm_is_null (signature_event_))
    {
      Moment const *mp = unsmob<Moment> (get_property (this, "measurePosition"));
      // Only a position past the start of the measure warns; zero and negative positions do not.
      if (mp && mp->main_part_ > Rational (0)
          && !scm_is_eq (get_property (this, "partialBusy"), SCM_BOOL_T))
        current_signature_->warning ("mid-measure time signature without \\partial");
    }
  current_signature_ = nullptr;
  signature_event_ = SCM_EOL;
}

VO_ADD_TRANSLATOR (Time_signature_engraver,
                   /* create */ "TimeSignature ",
                   /* desc */
                   "Create a @ref{TimeSignature} whenever"
                   " @code{timeSignatureFraction} changes.",
                   /* read */
                   "initialTimeSignatureVisibility partialBusy"
                   " timeSignatureFraction ",
                   /* write */ "");
