#ifndef REQUEST_LIMITS_HH
#define REQUEST_LIMITS_HH

#include <libguile.h>

#include <cstddef>
#include <functional>
#include <string>

// Safe mode bounds the whole request: a deadline and the heap growth
// since the request began.  C++ work is never interrupted: the collector
// only sets a flag (when the heap grows), and check_request_limits, called
// at safe points (each time step, the grobs of pre-processing, columns in
// spacing, each line start of the line breaker, each page, each system
// drawn, output written), throws Request_ended there.  The exception
// unwinds the native frames normally; the primitive that called them
// (Vo_subr) goes on with the Scheme error limit-exceeded, "Time limit
// exceeded" or "Allocation limit exceeded", and each catch inside the
// request passes it on.
void begin_request_limits (double seconds, std::size_t bytes);
void end_request_limits ();

struct Request_ended
{
};

inline bool request_limits_armed_ = false;

// Whether the request runs under the limits.
inline bool
request_limits_armed ()
{
  return request_limits_armed_;
}

void check_request_limits_armed ();

inline void
check_request_limits ()
{
  if (request_limits_armed_)
    check_request_limits_armed ();
}

// The limit that ends the request, if one has been reached (the check of
// check_request_limits without the throw), or null.
char const *request_limit_reached ();

// Whether the error KEY ARGS caught inside the request must be passed on:
// a limit has ended the request, or the error is a limit met in safe
// Scheme code (which ends the request too).
bool request_limits_pass (SCM key, SCM args);

// After a catch whose handler passed a limit on: throws Request_ended.
void rethrow_request_ended ();

// The Scheme error of an ended request, thrown from a frame that owns no
// native object.
[[noreturn]] void throw_request_ended ();

// BODY (), native code entered from Scheme: a request ended by its limits
// unwinds BODY's frames as a C++ exception and goes on from this frame,
// which owns nothing, as the Scheme error.
template <class F>
SCM
ending_request_as_scheme_error (F &&body)
{
  try
    {
      return body ();
    }
  catch (Request_ended const &)
    {
    }
  throw_request_ended ();
}

// The innermost place that knows where the request was when a limit ended
// it reports the error there: REPORT prints a message at that place.  The
// first place noted wins.
void note_request_place (std::function<void (std::string const &)> report);

// Reports the error of an ended request once, at the noted place, else by
// FALLBACK.  False when no limit ended the request.
bool report_request_ended (
  std::function<void (std::string const &)> const &fallback);

// Applies PROC to ARGS under the limits of safe Scheme code: those of the
// request when it is bounded, else SECONDS and BYTES of heap growth from
// the outermost such call.  An exceeded limit throws limit-exceeded from
// this call's own frame; Scheme code is ended only where no native frame
// lies between it and this call.
SCM call_with_limits (SCM proc, SCM args, double seconds, std::size_t bytes);

#endif // REQUEST_LIMITS_HH
