/*
 * Bounds how long a piece of Scheme code may run and how far it may grow the heap. The outermost
 * evaluation marks the heap size, and the checked primitives measure the remaining room from that
 * mark before they allocate. The limits, the mark and the nesting depth are shared by all
 * evaluations, so each entry must be matched by one exit.
 */
#include "safe-limits.hh"

#include "protected-scm.hh"
#include "request-limits.hh"
#include "vora-guile.hh"

#include <gc/gc.h>

namespace
{
Safe_limits limits_;
// The heap size when the outermost safe evaluation began; nested ones
// (#{ #} inside safe code) share its budget.
size_t heap_start_ = 0;
// Evaluations in progress, one inside the other; at 0 the heap mark is out of date.
int depth_ = 0;

// Bytes the running safe evaluation may still add to the heap.
SCM
room ()
{
  // No evaluation has set a mark, so the whole budget is free.
  if (!depth_)
    return scm_from_size_t (limits_.bytes);
  size_t const used = GC_get_heap_size () - heap_start_;
  // The test keeps the unsigned difference from wrapping. With a limit of 1024 MB and 200 MB of
  // growth, 824 MB are left; at or above the limit nothing is.
  return scm_from_size_t (used < limits_.bytes ? limits_.bytes - used : 0);
}

// Evaluates CODE on the first call only; CACHE must outlive the calls and belong to this one CODE.
SCM
root_procedure (Protected_scm *cache, char const *code)
{
  if (!cache->is_bound ())
    *cache = vo_eval_string (code, scm_the_root_module ());
  return *cache;
}

void
leave (void *)
{
  depth_--;
}
} // namespace

Safe_limits
safe_limits ()
{
  return limits_;
}

Safe_limits
set_safe_limits (Safe_limits limits)
{
  Safe_limits const old = limits_;
  limits_ = limits;
  return old;
}

SCM
call_with_safe_limits (SCM thunk)
{
  scm_dynwind_begin (scm_t_dynwind_flags (0));
  // Only the step from 0 to 1 sets the mark. A nested evaluation finds 1 and leaves it alone, so
  // it cannot renew its budget.
  if (!depth_++)
    heap_start_ = GC_get_heap_size ();
  // Runs leave at scm_dynwind_end and also when the thunk throws; without it one error would leave
  // the depth above 0 and the mark would never be set again.
  scm_dynwind_unwind_handler (leave, nullptr, SCM_F_WIND_EXPLICITLY);
  SCM const result
    = call_with_limits (thunk, SCM_EOL, limits_.seconds, limits_.bytes);
  scm_dynwind_end ();
  return result;
}

void
add_checked_primitives (SCM module)
{
  // Each checked form estimates the bytes of its result from its
  // arguments (nothing when they are not what the primitive takes: the
  // primitive itself reports that) and refuses what the budget cannot
  // hold.
  static Protected_scm proc;
  // Each wrapper keeps the procedure that its name had in the module, so every name listed must be
  // bound there. The definitions go into that module alone; the estimates still compute with the
  // root module's arithmetic. Examples: (make-string 1000) counts 4000 bytes, (expt 3 800) counts
  // 800 times 2 bits or 200 bytes, and a product of a 100-bit and a 60-bit number counts 20.
  SCM const install = root_procedure (&proc, R"((lambda (module room)
  (define (need bytes)
    (when (> bytes (room))
      (scm-error 'limit-exceeded "with-resource-limits"
                 "Allocation limit exceeded" '() #f)))
  (define (count n per) (if (and (exact-integer? n) (> n 0)) (* n per) 0))
  (define (bits x)
    (cond ((exact-integer? x) (integer-length x))
          ((and (exact? x) (rational? x))
           (+ (integer-length (numerator x)) (integer-length (denominator x))))
          (else 0)))
  (define (lengths strings)
    (let loop ((l strings) (n 0))
      (if (and (pair? l) (string? (car l)))
          (loop (cdr l) (+ n (string-length (car l))))
          n)))
  (define (list-lengths lists)
    (let loop ((l lists) (n 0))
      (if (pair? l)
          (loop (cdr l) (+ n (or (false-if-exception (length (car l))) 0)))
          n)))
  (define (checked name cost)
    (let ((proc (module-ref module name)))
      (module-define! module name
                      (lambda args (need (apply cost args)) (apply proc args)))))
  ;; Characters count four bytes: a wide string takes that many.
  (checked 'make-string (lambda (n . _) (count n 4)))
  (checked 'make-list (lambda (n . _) (count n 16)))
  (checked 'make-vector (lambda (n . _) (count n 8)))
  (checked 'make-u8vector (lambda (n . _) (count n 1)))
  (checked 'iota (lambda (n . _) (count n 16)))
  (checked 'string-tabulate (lambda (proc n . _) (count n 4)))
  (checked 'string-pad (lambda (s n . _) (count n 4)))
  (checked 'string-pad-right (lambda (s n . _) (count n 4)))
  (checked 'xsubstring
           (lambda (s from . to)
             (if (and (pair? to) (exact-integer? (car to)) (exact-integer? from))
                 (count (- (car to) from) 4)
                 0)))
  (checked 'expt
           (lambda (base e)
             (if (and (exact-integer? e) (exact? base) (> (bits base) 1))
                 (quotient (* (abs e) (bits base)) 8)
                 0)))
  (checked 'ash
           (lambda (n k)
             (if (and (exact-integer? n) (exact-integer? k) (> k 0))
                 (quotient (+ (integer-length n) k) 8)
                 0)))
  (checked '* (lambda args (quotient (apply + (map bits args)) 8)))
  (checked 'number->string (lambda (n . _) (bits n)))
  (checked 'string-append (lambda strings (* 4 (lengths strings))))
  (checked 'string-concatenate (lambda (strings) (* 4 (lengths strings))))
  (checked 'string-join
           (lambda (strings . _)
             (* 4 (+ (lengths strings) (list-lengths (list strings))))))
  (checked 'string->list
           (lambda (s . _) (if (string? s) (* 16 (string-length s)) 0)))
  (checked 'vector->list
           (lambda (v . _) (if (vector? v) (* 16 (vector-length v)) 0)))
  (checked 'append (lambda lists (* 16 (list-lengths lists))))))");
  // The room is passed as a procedure, not a number, because the heap changes between checks.
  scm_call_2 (install, module,
              scm_c_make_gsubr ("safe-room", 0, 0, 0,
                                reinterpret_cast<scm_t_subr> (room)));
}
