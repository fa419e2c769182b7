#ifndef CPU_TIMER_HH
#define CPU_TIMER_HH

#include <ctime>

// Measures processor time, not wall-clock time.
class Cpu_timer
{
public:
  Cpu_timer ();
  void restart ();
  // Seconds of processor time since construction or the last restart.
  double read () const;

private:
  clock_t start_ticks_;
};

#endif // CPU_TIMER_HH
