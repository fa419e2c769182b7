#ifndef MIDI_CONTROL_CHANGE_ANNOUNCER_HH
#define MIDI_CONTROL_CHANGE_ANNOUNCER_HH

#include "vora-guile.hh"

#include <string>

class Audio_control_change;
class Input;

// Turns the values of the MIDI control properties (balance, pan,
// expression, reverb, chorus) into control changes for a subclass.
class Midi_control_change_announcer
{
public:
  explicit Midi_control_change_announcer (Input const *origin);
  virtual ~Midi_control_change_announcer () = default;

  // One or two control changes for every property of the table whose
  // value is a number in range.
  void announce_control_changes ();

protected:
  // The value to use for the property NAME; a non-number skips it.
  virtual SCM get_property_value (char const *property_name) = 0;
  // Takes over ITEM.
  virtual void do_announce (Audio_control_change *item) = 0;
  void warn (std::string const &message) const;

private:
  struct Control_spec
  {
    char const *context_property_name;
    double range_min;
    double range_max;
    int msb_control_number;
    int lsb_control_number;
  };
  static Control_spec const controls_[];

  Input const *origin_;
};

#endif // MIDI_CONTROL_CHANGE_ANNOUNCER_HH
