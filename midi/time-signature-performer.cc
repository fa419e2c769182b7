/*
 * Announces a time-signature item whenever timeSignatureFraction holds a pair that differs from
 * the last one seen. process_music () checks both halves before building the item, and warns at
 * the place of the setting when they cannot be used. last_fraction_ is kept between steps and
 * marked for the garbage collector.
 */
#include "audio-item.hh"
#include "international.hh"
#include "context.hh"
#include "diagnostics.hh"
#include "performer.hh"
#include "vora-guile.hh"
#include "warn.hh"

#include <cstdint>
#include <cstdlib>

// Turns timeSignatureFraction into time-signature items.
class Time_signature_performer : public Performer
{
  VO_TRANSLATOR_DECLARATIONS (Time_signature_performer);

public:
  void derived_mark () const override;
  void process_music ();
  void stop_translation_timestep ();

private:
  SCM last_fraction_ = SCM_BOOL_F;
  Audio_time_signature *audio_ = nullptr;
};

Time_signature_performer::Time_signature_performer (Context *c)
  : Performer (c)
{
}

void
Time_signature_performer::boot ()
{
}

void
Time_signature_performer::derived_mark () const
{
  scm_gc_mark (last_fraction_);
}

namespace
{
// Tests type and range together, so that scm_to_int32 () cannot fail on a value accepted here.
bool
is_int32 (SCM x)
{
  return scm_is_exact_integer (x)
         && scm_is_signed_integer (x, INT32_MIN, INT32_MAX);
}
} // namespace

void
Time_signature_performer::process_music ()
{
  SCM const f = get_property (this, "timeSignatureFraction");
  if (!scm_is_pair (f) || scm_is_true (scm_equal_p (f, last_fraction_)))
    return;
  // Stored before the checks, so that an unusable fraction is warned about once and not at each
  // step.
  last_fraction_ = f;
  SCM const beats = scm_car (f);
  SCM const unit = scm_cdr (f);
  // Said where the signature was set.
  Origin_diagnostics const where (
    context ()->setting_origin (vo_symbol2scm ("timeSignatureFraction")));
  // Checked first: a failed conversion would throw past native frames.
  if (!is_int32 (beats) || !is_int32 (unit) || scm_to_int32 (unit) <= 0)
    {
      where.warning (_f ("time signature not usable for MIDI: %s",
                         vo_scm2string (scm_object_to_string (f, SCM_UNDEFINED))
                           .c_str ()));
      return;
    }
  // One byte in the file.
  int n = scm_to_int32 (beats);
  // A count of 300 becomes 255 with a warning, while 255 itself passes unchanged.
  if (std::abs (n) > 255)
    {
      where.warning (_ ("Time signature with more than 255 beats.  Truncating"));
      n = 255;
    }
  audio_ = new Audio_time_signature (n, scm_to_int32 (unit));
  announce_element (Audio_element_info (audio_, nullptr));
}

void
Time_signature_performer::stop_translation_timestep ()
{
  // Only the pointer is dropped; the announced item is not deleted here.
  audio_ = nullptr;
}

VO_ADD_TRANSLATOR (Time_signature_performer,
                   /* grobs */ "",
                   /* desc */ "",
                   /* read */ "",
                   /* write */ "");
