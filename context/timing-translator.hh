#ifndef TIMING_TRANSLATOR_HH
#define TIMING_TRANSLATOR_HH

#include "moment.hh"
#include "translator.hh"

// Keeps musical time in measures in the context it makes the Timing
// context, and asks for a time step at every bar line.
class Timing_translator : public Translator
{
  VO_TRANSLATOR_DECLARATIONS (Timing_translator);

public:
  void initialize () override;
  void start_translation_timestep ();
  void stop_translation_timestep ();
  Rational measure_length () const;

private:
  // The bar line this translator asked a step for, while one is asked.
  Moment requested_;
  bool requesting_ = false;
};

#endif // TIMING_TRANSLATOR_HH
