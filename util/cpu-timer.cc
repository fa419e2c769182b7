/*
 * Takes the difference of two clock () readings and scales it by CLOCKS_PER_SEC.
 */
#include "cpu-timer.hh"

Cpu_timer::Cpu_timer ()
{
  restart ();
}

void
Cpu_timer::restart ()
{
  start_ticks_ = clock ();
}

double
Cpu_timer::read () const
{
  return static_cast<double> (clock () - start_ticks_) / CLOCKS_PER_SEC;
}
