#ifndef REQUEST_LIMITS_HH
#define REQUEST_LIMITS_HH

#include <libguile.h>

#include <cstddef>

// Safe mode bounds the whole request: a deadline and the heap growth
// since the request began.  C++ work is never interrupted: the collector
// only sets a flag (when the heap grows), and check_request_limits, called
// at safe points (each time step, the grobs of pre-processing, each line
// start of the line breaker, each system drawn), throws limit-exceeded
// there with "Time limit exceeded" or "Allocation limit exceeded".
void begin_request_limits (double seconds, std::size_t bytes);
void end_request_limits ();
void check_request_limits ();
// Whether the request runs under the limits.
bool request_limits_armed ();

// Whether the error KEY ARGS caught inside the request must be passed on:
// a limit has ended the request, or the error is a limit met in safe
// Scheme code (which ends the request too).
bool request_limits_pass (SCM key, SCM args);

#endif // REQUEST_LIMITS_HH
