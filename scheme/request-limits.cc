#include "request-limits.hh"

#include <libguile.h>

#include <gc/gc.h>

#include <chrono>

namespace
{
using Clock = std::chrono::steady_clock;

bool armed = false;
// The limit that ended the request, or null.
char const *tripped = nullptr;
Clock::time_point deadline;
GC_word heap_start = 0;
GC_word heap_room = 0;
// Set by the collector, which holds its lock: nothing more is done there.
bool volatile over_heap = false;
GC_on_heap_resize_proc previous_resize = nullptr;

void GC_CALLBACK
on_heap_resize (GC_word size)
{
  if (armed && size > heap_start && size - heap_start > heap_room)
    over_heap = true;
  if (previous_resize)
    previous_resize (size);
}
} // namespace

void
begin_request_limits (double seconds, std::size_t bytes)
{
  static bool const hooked = [] {
    previous_resize = GC_get_on_heap_resize ();
    GC_set_on_heap_resize (on_heap_resize);
    return true;
  }();
  (void) hooked;
  over_heap = false;
  tripped = nullptr;
  heap_start = GC_get_heap_size ();
  heap_room = bytes;
  deadline = Clock::now ()
             + std::chrono::duration_cast<Clock::duration> (
               std::chrono::duration<double> (seconds));
  armed = true;
}

bool
request_limits_armed ()
{
  return armed;
}

void
end_request_limits ()
{
  armed = false;
  over_heap = false;
  tripped = nullptr;
}

bool
request_limits_pass (SCM key, SCM args)
{
  if (!armed)
    return false;
  if (!tripped && scm_is_eq (key, scm_from_utf8_symbol ("limit-exceeded")))
    {
      // The limits of safe Scheme code are the request's own.
      SCM const message = scm_is_pair (args) && scm_is_pair (scm_cdr (args))
                            ? scm_cadr (args)
                            : SCM_BOOL_F;
      tripped = scm_is_string (message)
                    && scm_is_true (scm_string_eq (
                      message, scm_from_utf8_string ("Time limit exceeded"),
                      SCM_UNDEFINED, SCM_UNDEFINED, SCM_UNDEFINED,
                      SCM_UNDEFINED))
                  ? "Time limit exceeded"
                  : "Allocation limit exceeded";
    }
  return tripped;
}


void
trip_request_limits (char const *message)
{
  if (armed && !tripped)
    tripped = message;
}

void
check_request_limits ()
{
  if (!armed)
    return;
  if (!tripped)
    {
      if (over_heap)
        tripped = "Allocation limit exceeded";
      else if (Clock::now () > deadline)
        tripped = "Time limit exceeded";
      else
        return;
    }
  // Every later safe point throws again, and the catches on the way out
  // pass the error on (request_limits_pass): the request's own catch
  // reports it once.
  scm_error (scm_from_utf8_symbol ("limit-exceeded"), "with-resource-limits",
             tripped, SCM_EOL, SCM_BOOL_F);
}
