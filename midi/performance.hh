#ifndef PERFORMANCE_HH
#define PERFORMANCE_HH

#include "moment.hh"
#include "music-output.hh"

#include <string>
#include <vector>

class Audio_element;
class Audio_staff;
class Midi_stream;
class Output_def;

// The MIDI result of interpreting a score under one MIDI definition.
class Performance : public Music_output
{
public:
  explicit Performance (bool ports = false);
  ~Performance () override;
  char const *class_name () const override { return "Performance"; }
  void derived_mark () const override;
  // The start becomes the earliest moment of an item placed in time.
  void process () override;

  // Takes ownership of ELEMENT.
  void add_element (Audio_element *element);
  // Prepends a header module.
  void push_header (SCM module) { headers_ = scm_cons (module, headers_); }
  SCM get_headers () const { return headers_; }

  // The header chunk and a track per staff, the control track named NAME.
  void output (Midi_stream &stream, std::string const &name) const;
  // Writes the file and hands it to the host.
  void write_output (std::string file_name, std::string const &name);

  // Tracks, in the order they were announced; owned as elements.
  std::vector<Audio_staff *> audio_staffs_;
  std::vector<Audio_element *> audio_elements_;
  // Infinite until process () finds an audio item placed in time.
  Moment start_moment_;
  Output_def *midi_ = nullptr;
  bool ports_;

private:
  SCM headers_ = SCM_EOL;
};

#endif // PERFORMANCE_HH
