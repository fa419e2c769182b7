// C++ exceptions inside the beam callbacks: an allocation made to fail in
// one becomes a programming error and the callback's fallback, and never
// reaches the interpreter.

#include "beamq-fixture.hh"

#include "vora-guile.hh"

#include <cstdlib>
#include <new>
#include <string>

namespace
{
// Set: the next C++ allocation of the process fails, once.
bool fail_next_allocation = false;

// (failing thunk): THUNK called with the next allocation failing, as
// (failed? . result); a thunk that never allocates leaves nothing armed.
SCM
failing (SCM thunk)
{
  fail_next_allocation = true;
  SCM const result = scm_call_0 (thunk);
  bool const failed = !fail_next_allocation;
  fail_next_allocation = false;
  return scm_cons (scm_from_bool (failed), result);
}
} // namespace

void *
operator new (std::size_t size)
{
  if (fail_next_allocation)
    {
      fail_next_allocation = false;
      throw std::bad_alloc ();
    }
  if (void *p = std::malloc (size ? size : 1))
    return p;
  throw std::bad_alloc ();
}

void *
operator new (std::size_t size, std::nothrow_t const &) noexcept
{
  if (fail_next_allocation)
    {
      fail_next_allocation = false;
      return nullptr;
    }
  return std::malloc (size ? size : 1);
}

// Paired with the replacements above: memory from malloc goes back to free
// (which the compiler, seeing only operator new, takes for a mismatch).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void
operator delete (void *p) noexcept
{
  std::free (p);
}

void
operator delete (void *p, std::size_t) noexcept
{
  std::free (p);
}

void
operator delete (void *p, std::nothrow_t const &) noexcept
{
  std::free (p);
}
#pragma GCC diagnostic pop

namespace
{
char const *const defs = R"((begin
  ;; A quanted beam whose every property the callbacks read is known.
  (define b (two 3.5 4.5))
  (define quanted (vo:beam::quanting b '(+inf.0 . -inf.0) #f))
  (vo:beam::print b)
  #t))";
} // namespace

TEST (Beam_callbacks, exceptions_become_fallbacks)
{
  start_stems ();
  scm_c_define_gsubr ("failing", 1, 0, 0,
                      reinterpret_cast<scm_t_subr> (failing));
  auto const error = [] (char const *name) {
    return "programming error: Beam::" + std::string (name)
           + " failed: std::bad_alloc\ncontinuing, cross fingers\n";
  };
  check_beamq ({
    {defs, "#t"},
    // Quanting gives a finite proposal, else a flat beam on the middle
    // line.
    {"(failing (lambda () (vo:beam::quanting b '(1 . 2) #f)))",
     "(#t 1.0 . 2.0)", error ("quanting")},
    {"(failing (lambda () (vo:beam::quanting b '(+inf.0 . -inf.0) #f)))",
     "(#t 0.0 . 0.0)", error ("quanting")},
    // The next run is whole again.
    {"(equal? (vo:beam::quanting b '(+inf.0 . -inf.0) #f) quanted)", "#t"},
    // The others give neutral values: no drawing, flat positions, the
    // neutral direction.
    {"(failing (lambda () (vo:beam::print b)))", "(#t)", error ("print")},
    {"(failing (lambda () (vo:beam::set-stem-lengths b)))", "(#t 0.0 . 0.0)",
     error ("set_stem_lengths")},
    {"(failing (lambda () (vo:beam::calc-direction b)))", "(#t . -1)",
     error ("calc_direction")},
  });
}
