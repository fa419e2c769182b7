#include "request-limits.hh"

#include "protected-scm.hh"
#include "vora-guile.hh"

#include <libguile.h>

#include <gc/gc.h>

#include <chrono>

#include <malloc.h>

namespace
{
using Clock = std::chrono::steady_clock;

// The limit that ended the request, or null.
char const *tripped = nullptr;
Clock::time_point deadline;
GC_word heap_start = 0;
GC_word heap_room = 0;
// Set by the collector, which holds its lock: nothing more is done there.
bool volatile over_heap = false;
GC_on_heap_resize_proc previous_resize = nullptr;
std::function<void (std::string const &)> place;
bool reported = false;
// Native memory counts against the limit too: the bytes in use from
// malloc when the request began, and a countdown to the next look.
std::size_t native_start = 0;
unsigned native_countdown = 0;

std::size_t
native_in_use ()
{
  struct mallinfo2 const m = mallinfo2 ();
  return m.uordblks + m.hblkhd;
}

// Whether the heap's growth and the native memory's together pass the
// limit.  The look costs a walk of malloc's bins: it is taken at every
// 64th safe point.
bool
over_memory ()
{
  if (native_countdown--)
    return false;
  native_countdown = 63;
  GC_word const heap = GC_get_heap_size ();
  std::size_t const native = native_in_use ();
  std::size_t const grown = (heap > heap_start ? heap - heap_start : 0)
                            + (native > native_start ? native - native_start : 0);
  return grown > heap_room;
}

// The limits of Scheme code called outside a request bounded by them: from
// the start of the outermost limited call.
Clock::time_point limited_deadline;
GC_word limited_heap_start = 0;
GC_word limited_room = 0;

SCM
limited_start (SCM seconds, SCM bytes)
{
  limited_deadline = Clock::now ()
                     + std::chrono::duration_cast<Clock::duration> (
                       std::chrono::duration<double> (scm_to_double (seconds)));
  limited_heap_start = GC_get_heap_size ();
  limited_room = scm_to_size_t (bytes);
  return SCM_UNSPECIFIED;
}

SCM
limited_message ()
{
  char const *message = request_limit_reached ();
  if (!message && !request_limits_armed_)
    {
      GC_word const heap = GC_get_heap_size ();
      if (heap > limited_heap_start && heap - limited_heap_start > limited_room)
        message = "Allocation limit exceeded";
      else if (Clock::now () > limited_deadline)
        message = "Time limit exceeded";
    }
  return message ? scm_from_utf8_string (message) : SCM_BOOL_F;
}

// A periodic alarm and each collection queue CHECK, an async.  It ends
// the call only when the continuation up to the call's prompt crosses no
// native frame (an async run from C code cannot abort through it): then
// the Scheme error is raised at the prompt, in the frame of the call.
// Elsewhere it waits for the next alarm, and native code meets the limit
// at its safe points.
SCM
limited_caller ()
{
  static Protected_scm proc;
  if (!proc.is_bound ())
    proc = scm_call_2 (vo_eval_string (R"((lambda (start message)
  (let ((tag (make-prompt-tag "limits"))
        (depth 0)
        (previous-handler #f)
        (previous-timer #f))
    (define (check)
      (let ((m (message)))
        (when (and m (suspendable-continuation? tag))
          (abort-to-prompt tag m))))
    (define (on-alarm signal) (check))
    (define (after-gc) (system-async-mark check))
    (define (arm seconds bytes)
      (set! depth (1+ depth))
      (when (= depth 1)
        (start seconds bytes)
        (set! previous-handler (sigaction SIGALRM on-alarm SA_RESTART))
        (set! previous-timer (setitimer ITIMER_REAL 0 10000 0 10000))
        (add-hook! after-gc-hook after-gc)))
    (define (disarm)
      (set! depth (1- depth))
      (when (= depth 0)
        (remove-hook! after-gc-hook after-gc)
        (let ((interval (car previous-timer))
              (value (cadr previous-timer)))
          (setitimer ITIMER_REAL (car interval) (cdr interval)
                     (car value) (cdr value)))
        (sigaction SIGALRM (car previous-handler) (cdr previous-handler))))
    (lambda (proc args seconds bytes)
      (call-with-prompt tag
        (lambda ()
          (dynamic-wind
            (lambda () (arm seconds bytes))
            (lambda () (apply proc args))
            disarm))
        (lambda (k m)
          (scm-error 'limit-exceeded "with-resource-limits" m '() #f)))))))",
                                       scm_the_root_module ()),
                       scm_c_make_gsubr ("limited-start", 2, 0, 0,
                                         reinterpret_cast<scm_t_subr> (limited_start)),
                       scm_c_make_gsubr ("limited-message", 0, 0, 0,
                                         reinterpret_cast<scm_t_subr> (limited_message)));
  return proc;
}

void GC_CALLBACK
on_heap_resize (GC_word size)
{
  if (request_limits_armed_ && size > heap_start && size - heap_start > heap_room)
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
  place = nullptr;
  reported = false;
  heap_start = GC_get_heap_size ();
  heap_room = bytes;
  native_start = native_in_use ();
  native_countdown = 0;
  deadline = Clock::now ()
             + std::chrono::duration_cast<Clock::duration> (
               std::chrono::duration<double> (seconds));
  request_limits_armed_ = true;
}

void
end_request_limits ()
{
  request_limits_armed_ = false;
  over_heap = false;
  tripped = nullptr;
  place = nullptr;
}

bool
request_limits_pass (SCM key, SCM args)
{
  if (!request_limits_armed_)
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

char const *
request_limit_reached ()
{
  if (!request_limits_armed_)
    return nullptr;
  if (!tripped)
    {
      if (over_heap || over_memory ())
        tripped = "Allocation limit exceeded";
      else if (Clock::now () > deadline)
        tripped = "Time limit exceeded";
    }
  return tripped;
}

void
check_request_limits_armed ()
{
  // Every later safe point throws again, and the catches on the way out
  // pass the error on (request_limits_pass): the request's own catch
  // reports it once.
  if (request_limit_reached ())
    throw Request_ended ();
}

void
rethrow_request_ended ()
{
  if (request_limits_armed_ && tripped)
    throw Request_ended ();
}

void
throw_request_ended ()
{
  scm_error (scm_from_utf8_symbol ("limit-exceeded"), "with-resource-limits",
             tripped ? tripped : "Time limit exceeded", SCM_EOL, SCM_BOOL_F);
}

void
note_request_place (std::function<void (std::string const &)> report)
{
  if (request_limits_armed_ && tripped && !place)
    place = std::move (report);
}

bool
report_request_ended (
  std::function<void (std::string const &)> const &fallback)
{
  if (!request_limits_armed_ || !tripped)
    return false;
  if (!reported)
    {
      reported = true;
      if (place)
        place (tripped);
      else
        fallback (tripped);
    }
  return true;
}

SCM
call_with_limits (SCM proc, SCM args, double seconds, std::size_t bytes)
{
  return scm_call_4 (limited_caller (), proc, args, vo_from_double (seconds),
                     scm_from_size_t (bytes));
}
