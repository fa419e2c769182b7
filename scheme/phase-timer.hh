#ifndef PHASE_TIMER_HH
#define PHASE_TIMER_HH

// Where a request spends its time: with VORANTEL_PHASE_TIMES set, each
// phase's wall time, collections and collection time go to standard
// error when the request ends.  Costs one test per mark otherwise.
namespace Phase_timer
{
// Ends the running phase and starts NAME (a literal).
void mark (char const *name);
// Ends the running phase and writes the table; starts afresh.
void report ();
} // namespace Phase_timer

#endif // PHASE_TIMER_HH
