#ifndef MIDI_TEST_HH
#define MIDI_TEST_HH

#include "warn.hh"

#include <string>

// BYTES in upper-case hexadecimal, one space between bytes: "90 3C 5A".
std::string hex (std::string const &bytes);

// What the log wrote while F ran.
template <class F>
std::string
logged (F f)
{
  Log_capture capture;
  f ();
  return capture.text ();
}

#endif // MIDI_TEST_HH
