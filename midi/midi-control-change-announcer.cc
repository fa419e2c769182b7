/*
 * Walks a fixed table of MIDI properties, asks the subclass for the value of each and hands it the
 * resulting control changes. The subclass decides where values come from and where the items go;
 * the origin serves only to place warnings.
 */
#include "midi-control-change-announcer.hh"

#include "audio-item.hh"
#include "input.hh"
#include "interval.hh"
#include "international.hh"
#include "warn.hh"

// A negative last number marks a control sent as a single 7-bit value. The row with the null name
// ends the loop, so new rows go before it.
Midi_control_change_announcer::Control_spec const
  Midi_control_change_announcer::controls_[] = {
    {"midiBalance", -1.0, 1.0, 8, 40},
    {"midiPanPosition", -1.0, 1.0, 10, 42},
    {"midiExpression", 0.0, 1.0, 11, 43},
    {"midiReverbLevel", 0.0, 1.0, 91, -1},
    {"midiChorusLevel", 0.0, 1.0, 93, -1},
    {nullptr, 0.0, 0.0, 0, 0},
};

Midi_control_change_announcer::Midi_control_change_announcer (
  Input const *origin)
  : origin_ (origin)
{
}

void
Midi_control_change_announcer::warn (std::string const &message) const
{
  if (origin_)
    origin_->warning (message);
  else
    warning (message);
}

void
Midi_control_change_announcer::announce_control_changes ()
{
  for (Control_spec const *spec = controls_; spec->context_property_name;
       spec++)
    {
      SCM const value = get_property_value (spec->context_property_name);
      // Real numbers only (a complex number has no double).
      if (!scm_is_real (value))
        continue;
      double const x = scm_to_double (value);
      // Written as a negated range test so that NaN, which fails both comparisons, is rejected
      // too.
      if (!(x >= spec->range_min && x <= spec->range_max))
        {
          warn (_f ("ignoring out-of-range value change for MIDI property `%s'",
                    spec->context_property_name));
          continue;
        }
      double const t = (x - spec->range_min) / (spec->range_max - spec->range_min);
      if (spec->lsb_control_number < 0)
        {
          int const v = int (round_halfway_up (t * 127));
          do_announce (new Audio_control_change (spec->msb_control_number, v));
        }
      else
        {
          // Scales to 14 bits and sends the upper seven first. A midiPanPosition of 0 gives t =
          // 0.5, so 8191.5 rounds up to 8192, sent as 64 and then 0.
          int const w = int (round_halfway_up (t * 16383));
          do_announce (new Audio_control_change (spec->msb_control_number,
                                                 w >> 7));
          do_announce (new Audio_control_change (spec->lsb_control_number,
                                                 w & 127));
        }
    }
}
