#ifndef GUARDED_CALLBACK_HH
#define GUARDED_CALLBACK_HH

#include "request-limits.hh"
#include "vora-guile-macros.hh"

#include <exception>

// Logs what a guarded callback NAME threw: a programming error at the
// grob ME when it is one.  Throws nothing.
void report_callback_exception (SCM me, char const *name,
                                char const *what) noexcept;

// A callback's native body that keeps C++ exceptions on this side of the
// interpreter: what FUNC throws is logged and the callback gives FALLBACK
// of the same arguments instead.
template <auto Func, auto Fallback, char const *Name>
struct Guarded_callback;

template <class... A, SCM (*Func) (SCM, A...), SCM (*Fallback) (SCM, A...),
          char const *Name>
struct Guarded_callback<Func, Fallback, Name>
{
  static SCM call (SCM me, A... args)
  {
    try
      {
        return Func (me, args...);
      }
    catch (Request_ended const &)
      {
        // The request's limits end it, not this callback.
        throw;
      }
    catch (std::exception const &e)
      {
        report_callback_exception (me, Name, e.what ());
      }
    catch (...)
      {
        report_callback_exception (me, Name, "unknown exception");
      }
    return Fallback (me, args...);
  }
};

// VO_MAKE_SCHEME_CALLBACK_WITH_OPTARGS through the guard, FALLBACK a
// function of TYPE::FUNC's arguments that throws nothing.
#define VO_MAKE_GUARDED_SCHEME_CALLBACK_WITH_OPTARGS(TYPE, FUNC, REQ, OPT,   \
                                                     FALLBACK)               \
  static constexpr char TYPE##_##FUNC##_guard_name[] = #TYPE "::" #FUNC;     \
  VO_PUBLISH_SCHEME_CALLBACK (                                               \
    TYPE, FUNC, REQ, OPT,                                                    \
    (Guarded_callback<&TYPE::FUNC, &FALLBACK,                                \
                      TYPE##_##FUNC##_guard_name>::call))

#define VO_MAKE_GUARDED_SCHEME_CALLBACK(TYPE, FUNC, REQ, FALLBACK)           \
  VO_MAKE_GUARDED_SCHEME_CALLBACK_WITH_OPTARGS (TYPE, FUNC, REQ, 0, FALLBACK)

#endif // GUARDED_CALLBACK_HH
