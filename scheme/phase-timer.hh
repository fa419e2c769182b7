#ifndef PHASE_TIMER_HH
#define PHASE_TIMER_HH

// Where a request spends its time: with VORANTEL_PHASE_TIMES set, each
// phase's wall time, collections and collection time, processor time and
// bytes allocated go to standard error when the request ends.  The last
// two do not depend on the load of a shared machine.  Costs one test per
// mark otherwise.
namespace Phase_timer
{
// Ends the running phase and starts NAME (a literal).
void mark (char const *name);
// Ends the running phase and writes the table; starts afresh.
void report ();
} // namespace Phase_timer

#endif // PHASE_TIMER_HH
