/*
 * Counts musical time in measures. initialize copies the timing properties from a Timing context
 * into its own, filling gaps with defaults or with values from data-file procedures. At the start
 * of a step the elapsed time moves measurePosition on and raises the bar numbers by the bar lines
 * crossed; at the end the translator asks the global context for a step at the next bar line.
 * Position, length and bar numbers are read back from context properties, so a change made between
 * steps takes effect, while requested_ and requesting_ remember the last request.
 */
#include "timing-translator.hh"

#include "context.hh"
#include "entry-internal.hh"
#include "global-context.hh"
#include "international.hh"
#include "music.hh"
#include "vora-imports.hh"
#include "warn.hh"

#include <cstdint>
#include <limits>

// Defined by the data files.
namespace Vora
{
Scm_variable vo_context_find (module, "vo:context-find");
Scm_variable beam_exceptions (module, "beam-exceptions");
Scm_variable base_length (module, "base-length");
Scm_variable beat_structure (module, "beat-structure");
Scm_variable default_time_signature_settings (
  module, "default-time-signature-settings");
} // namespace Vora

namespace
{
bool
is_fraction (SCM f)
{
  if (!scm_is_pair (f))
    return false;
  SCM const n = SCM_CAR (f);
  SCM const d = SCM_CDR (f);
  // The int64 bounds let initialize convert both parts without overflow. Only the denominator has
  // to be positive: (3 . 4) and (0 . 4) pass, (3 . 0) does not.
  return scm_is_exact_integer (n) && scm_is_exact_integer (d)
         && scm_is_true (scm_positive_p (d))
         && scm_is_signed_integer (n, INT64_MIN + 1, INT64_MAX)
         && scm_is_signed_integer (d, 1, INT64_MAX);
}

int32_t
int32_property (SCM v)
{
  // An unset, non-integer or out-of-range value counts as 0.
  return scm_is_signed_integer (v, INT32_MIN, INT32_MAX) ? scm_to_int32 (v)
                                                          : 0;
}

// A data-file procedure; a result that PRED refuses is unset.
SCM
checked_call (Context *c, SCM proc, SCM args, bool (*pred) (SCM),
              char const *what)
{
  SCM const r = call_user_procedure (nullptr, proc, args);
  if (SCM_UNBNDP (r))
    return SCM_UNDEFINED;
  if (!pred (r))
    {
      // The wording knows two cases, vo_is_list and otherwise a rational, so a new predicate needs
      // its own text here.
      programming_error (std::string (what) + " should give "
                         + (pred == vo_is_list ? "a list" : "a rational")
                         + ": " + vo_scm_write_string (r));
      return SCM_UNDEFINED;
    }
  (void) c;
  return r;
}

bool
is_exact_rational (SCM x)
{
  return scm_is_true (scm_exact_p (x)) && scm_is_rational (x)
         && scm_is_signed_integer (scm_numerator (x), INT64_MIN + 1, INT64_MAX)
         && scm_is_signed_integer (scm_denominator (x), 1, INT64_MAX);
}

Rational
to_rational (SCM x)
{
  return Rational (scm_to_int64 (scm_numerator (x)),
                   scm_to_int64 (scm_denominator (x)));
}

void
set_or_unset (Context *c, SCM sym, SCM value)
{
  // SCM_UNDEFINED marks a value that could not be worked out; it must not be stored as a property
  // value.
  if (SCM_UNBNDP (value))
    c->unset_property (sym);
  else
    c->internal_set_property (sym, value);
}

// The interpretation warned about its measure length; kept alive so that
// no later one is taken for it, forgotten between requests.
Protected_scm warned_length_for;

void
forget_warning ()
{
  warned_length_for = SCM_BOOL_F;
}

Request_reset_adder const reset_adder (forget_warning);
} // namespace

Timing_translator::Timing_translator (Context *c) : Translator (c) {}

void
Timing_translator::boot ()
{
}

Rational
Timing_translator::measure_length () const
{
  // Without a usable measureLength a measure lasts one whole note.
  if (Moment const *m = unsmob<Moment> (get_property (context (), "measureLength")))
    return m->main_part_;
  return Rational (1);
}

void
Timing_translator::initialize ()
{
  Context *own = context ();
  // The search runs before the alias is added, so the new alias cannot make this context the one
  // found. If nothing is found, the context reads its own values.
  SCM const found = call_user_procedure (
    nullptr, Vora::vo_context_find, scm_list_2 (own->self_cell (),
                                                vo_symbol2scm ("Timing")));
  Context *timing = unsmob<Context> (found);
  if (timing != own)
    own->add_alias (vo_symbol2scm ("Timing"));
  if (!timing)
    {
      programming_error ("Can't find Timing context template");
      timing = own;
    }

  SCM bar = get_property (timing, "currentBarNumber");
  if (!scm_is_signed_integer (bar, INT32_MIN, INT32_MAX))
    bar = scm_from_int (1);
  set_property (own, "currentBarNumber", bar);
  set_property (own, "internalBarNumber", bar);

  SCM fraction = get_property (timing, "timeSignatureFraction");
  if (!is_fraction (fraction))
    {
      programming_error ("missing timeSignatureFraction");
      fraction = scm_cons (scm_from_int (4), scm_from_int (4));
    }
  set_property (own, "timeSignatureFraction", fraction);

  SCM length = get_property (timing, "measureLength");
  // The fraction is valid by now, so (3 . 4) gives a length of 3/4.
  if (!unsmob<Moment> (length))
    length = Moment (Rational (scm_to_int64 (SCM_CAR (fraction)),
                               scm_to_int64 (SCM_CDR (fraction))))
               .smobbed_copy ();
  set_property (own, "measureLength", length);

  set_property (own, "measurePosition", now_mom ().smobbed_copy ());

  SCM settings = get_property (timing, "timeSignatureSettings");
  if (!scm_is_pair (settings))
    {
      programming_error ("missing timeSignatureSettings");
      settings = Vora::default_time_signature_settings;
    }
  set_property (own, "timeSignatureSettings", settings);

  SCM exceptions = get_property (timing, "beamExceptions");
  // Only a non-empty list is inherited; an unset or empty one is worked out from the fraction and
  // the settings.
  if (!scm_is_pair (exceptions))
    exceptions = checked_call (own, Vora::beam_exceptions,
                               scm_list_2 (fraction, settings), vo_is_list,
                               "beam-exceptions");
  set_or_unset (own, vo_symbol2scm ("beamExceptions"), exceptions);

  SCM base = get_property (timing, "baseMoment");
  if (!unsmob<Moment> (base))
    {
      SCM const len = checked_call (own, Vora::base_length,
                                    scm_list_2 (fraction, settings),
                                    is_exact_rational, "base-length");
      base = SCM_UNBNDP (len) ? len
                              : Moment (to_rational (len)).smobbed_copy ();
    }
  set_or_unset (own, vo_symbol2scm ("baseMoment"), base);

  SCM beats = get_property (timing, "beatStructure");
  if (!scm_is_pair (beats))
    {
      // The beats depend on the base, so base is settled first. If base-length gave nothing
      // usable, 1/4 stands in for this call while baseMoment itself stays unset.
      Moment const *b = unsmob<Moment> (base);
      Rational const r = b ? b->main_part_ : Rational (1, 4);
      SCM const rs = scm_divide (scm_from_int64 (r.num ()),
                                 scm_from_int64 (r.den ()));
      beats = checked_call (own, Vora::beat_structure,
                            scm_list_3 (rs, fraction, settings), vo_is_list,
                            "beat-structure");
    }
  set_or_unset (own, vo_symbol2scm ("beatStructure"), beats);

  set_property (own, "beamHalfMeasure", get_property (timing, "beamHalfMeasure"));
  set_property (own, "autoBeaming", get_property (timing, "autoBeaming"));
}

void
Timing_translator::start_translation_timestep ()
{
  Global_context *global = find_global_context ();
  if (!global)
    return;
  Moment const now = global->now_mom ();
  Moment dt = now - global->previous_moment ();
  // A step back or an infinite one is reported and then treated as no time passed, so the return
  // below leaves position and bar numbers alone.
  if (dt < Moment ())
    {
      programming_error ("moving backwards in time");
      dt = Moment ();
    }
  else if (dt.main_part_.is_infinity ())
    {
      programming_error ("moving infinitely to future");
      dt = Moment ();
    }
  if (!dt.to_bool ())
    return;

  Context *own = context ();
  Moment const *mp = unsmob<Moment> (get_property (own, "measurePosition"));
  Moment pos = mp ? *mp : now;
  int64_t bar = int32_property (get_property (own, "currentBarNumber"));
  int64_t internal = int32_property (get_property (own, "internalBarNumber"));

  // With timing off, the main part of the position and the bar numbers stand still.
  if (scm_is_eq (get_property (own, "timing"), SCM_BOOL_T))
    {
      Rational const len = measure_length ();
      pos += dt;
      if (len.sign () > 0 && !len.is_infinity ())
        {
          // A negative position, as in an upbeat, is below the length and so crosses no bar line:
          // -1/4 plus 1/4 gives 0 and the same bar number.
          if (pos.main_part_ >= len && !pos.main_part_.is_infinity ())
            {
              // Every bar line crossed counts, in one division.
              Rational const q = pos.main_part_ / len;
              // With a length of 3/4, a position of 1/2 and a step of 3/2, pos is 2 and q is 8/3;
              // n is 2, pos drops to 1/2 and both bar numbers rise by 2.
              int64_t const n = q.trunc_int ();
              pos.main_part_ -= len * Rational (n);
              while (pos.main_part_ >= len)
                pos.main_part_ -= len;
              // Both numbers stop at 2147483647. One more would fall outside the range of
              // int32_property and be read as 0 at the next step.
              int64_t const lim = std::numeric_limits<int32_t>::max ();
              bar = std::min (lim, bar + std::min (n, lim));
              internal = std::min (lim, internal + std::min (n, lim));
            }
        }
      else if (!scm_is_eq (warned_length_for, global->self_cell ()))
        {
          warned_length_for = global->self_cell ();
          warning (_ ("measure length should be positive; bar lines are"
                      " not counted"));
        }
    }
  // The grace part follows the current moment and is not summed up from the steps.
  pos.grace_part_ = now.grace_part_;
  set_property (own, "currentBarNumber", scm_from_int64 (bar));
  set_property (own, "internalBarNumber", scm_from_int64 (internal));
  set_property (own, "measurePosition", pos.smobbed_copy ());
}

void
Timing_translator::stop_translation_timestep ()
{
  Context *own = context ();
  Moment next;
  bool want = false;
  if (scm_is_eq (get_property (own, "timing"), SCM_BOOL_T)
      && !scm_is_eq (get_property (own, "skipBars"), SCM_BOOL_T))
    {
      Rational const len = measure_length ();
      if (len.sign () > 0 && !len.is_infinity ())
        {
          // With length 3/4 and position 1/2, 1/4 is left; at moment 5/4 the bar line falls at
          // 3/2. Its grace part is cleared so that the step asked for lies on main time.
          Moment const left = Moment (len) - measure_position (own);
          if (left.main_part_.sign () > 0)
            {
              next = now_mom () + left;
              next.grace_part_ = Rational (0);
              want = true;
            }
        }
    }
  // An unchanged bar line is not asked for again, however many steps fall inside the measure.
  if (want && requesting_ && next == requested_)
    return;
  Global_context *global = find_global_context ();
  if (!global)
    return;
  // A bar line moved by a change of the measure (a mid-measure \time,
  // a new position, timing switched off) takes its old step back, which
  // would otherwise be an empty step inside a note.
  if (requesting_)
    global->withdraw_moment_to_process (requested_);
  // requested_ has a meaning only while requesting_ is true; with nothing wanted it is just a
  // default Moment.
  requesting_ = want;
  requested_ = next;
  if (want)
    global->add_moment_to_process (next);
}

VO_ADD_TRANSLATOR (
  Timing_translator, "",
  "This engraver adds the alias @code{Timing} to its containing context."
  "  Responsible for synchronizing timing information from staves."
  "  Normally in @code{Score}.  In order to create polyrhythmic music,"
  " this engraver should be removed from @code{Score} and placed in"
  " @code{Staff}.",
  "baseMoment currentBarNumber internalBarNumber measureLength"
  " measurePosition timeSignatureFraction ",
  "baseMoment currentBarNumber internalBarNumber measureLength"
  " measurePosition timeSignatureFraction ");
