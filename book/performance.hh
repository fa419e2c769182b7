#ifndef PERFORMANCE_HH
#define PERFORMANCE_HH

#include "moment.hh"
#include "music-output.hh"

class Output_def;

// The MIDI result of interpreting a score under one MIDI definition.
class Performance : public Music_output
{
public:
  explicit Performance (bool ports = false);
  char const *class_name () const override { return "Performance"; }
  void derived_mark () const override;

  // Prepends a header module.
  void push_header (SCM module) { headers_ = scm_cons (module, headers_); }
  SCM get_headers () const { return headers_; }

  // Infinite until process () finds an audio item placed in time.
  Moment start_moment_;
  Output_def *midi_ = nullptr;
  bool ports_;

private:
  SCM headers_ = SCM_EOL;
};

#endif // PERFORMANCE_HH
