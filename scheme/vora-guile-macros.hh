#ifndef VORA_GUILE_MACROS_HH
#define VORA_GUILE_MACROS_HH

#include "native-callback.hh"
#include "request-limits.hh"
#include "scm-init.hh"
#include "vora-guile.hh"

#include <string>

// The native body of a primitive runs inside this frame, which turns a
// request ended by its limits into the Scheme error.
template <auto F> struct Vo_subr;

template <typename... A, SCM (*F) (A...)> struct Vo_subr<F>
{
  static SCM call (A... args)
  {
    return ending_request_as_scheme_error ([&] { return F (args...); });
  }
};

#define VO_SUBR(F) reinterpret_cast<scm_t_subr> (&Vo_subr<F>::call)

// Publishes a primitive: declares FNAME and its FNAME_proc, and queues its
// registration function FNAMEinit, which defines PRIMNAME in the system's
// module with REQ required and OPT optional arguments (VAR 1 for a rest
// list), checks the name, records the documentation and exports it.  The
// function body follows the macro.
#define VO_DEFINE(FNAME, PRIMNAME, REQ, OPT, VAR, ARGLIST, DOCSTRING)         \
  SCM FNAME ARGLIST;                                                           \
  SCM FNAME##_proc;                                                            \
  static void FNAME##init ()                                                   \
  {                                                                            \
    FNAME##_proc                                                               \
      = scm_c_define_gsubr (PRIMNAME, REQ, OPT, VAR, VO_SUBR (FNAME));         \
    if (!(VAR))                                                                \
      vo_note_native_callback (FNAME##_proc, VO_SUBR (FNAME), REQ, OPT);       \
    vo_check_name (#FNAME, PRIMNAME);                                          \
    vo_add_function_documentation (FNAME##_proc, PRIMNAME, #ARGLIST,          \
                                   DOCSTRING);                                 \
    scm_c_export (PRIMNAME, nullptr);                                          \
  }                                                                            \
  static Scm_init_func_adder const FNAME##_init_adder (FNAME##init);          \
  SCM FNAME ARGLIST

// In a class body: a static method published as a Scheme callback.
#define VO_DECLARE_SCHEME_CALLBACK(NAME, ARGS)                                 \
  static SCM NAME ARGS;                                                        \
  static SCM NAME##_proc

// Beside the method's definition: publishes TYPE::FUNC as
// vo:type::func with REQ required and OPT optional arguments.
#define VO_MAKE_SCHEME_CALLBACK_WITH_OPTARGS(TYPE, FUNC, REQ, OPT)             \
  VO_PUBLISH_SCHEME_CALLBACK (TYPE, FUNC, REQ, OPT, TYPE::FUNC)

// The same, with SUBR as the procedure's native body (a trampoline
// around TYPE::FUNC, in parentheses when it holds commas).
#define VO_PUBLISH_SCHEME_CALLBACK(TYPE, FUNC, REQ, OPT, SUBR)                 \
  SCM TYPE::FUNC##_proc;                                                       \
  static void TYPE##_##FUNC##_init_functions ()                                \
  {                                                                            \
    std::string const name = mangle_cxx_identifier (#TYPE "::" #FUNC);        \
    TYPE::FUNC##_proc                                                          \
      = scm_c_define_gsubr (name.c_str (), REQ, OPT, 0, VO_SUBR (SUBR));       \
    vo_note_native_callback (TYPE::FUNC##_proc, VO_SUBR (SUBR), REQ, OPT);     \
    vo_add_function_documentation (TYPE::FUNC##_proc, name, "", "");          \
    scm_c_export (name.c_str (), nullptr);                                     \
  }                                                                            \
  static Scm_init_func_adder const TYPE##_##FUNC##_init_adder (                \
    TYPE##_##FUNC##_init_functions)

#define VO_MAKE_SCHEME_CALLBACK(TYPE, FUNC, REQ)                               \
  VO_MAKE_SCHEME_CALLBACK_WITH_OPTARGS (TYPE, FUNC, REQ, 0)

// Argument checks, in order of position, before anything is built: the
// interpreter's wrong-type error names the enclosing function in its
// Scheme form, the position and the type name of PRED.
#define VO_ASSERT_TYPE(pred, var, pos)                                         \
  do                                                                           \
    {                                                                          \
      if (!pred (var))                                                         \
        vo_wrong_type_pred (pred, var, pos, __func__);                         \
    }                                                                          \
  while (0)

// The same for an argument holding an object of class KLASS.
#define VO_ASSERT_SMOB(klass, var, pos)                                        \
  do                                                                           \
    {                                                                          \
      if (!unsmob<klass> (var))                                                \
        vo_wrong_smob_arg (klass::is_smob, var, pos, __func__);                \
    }                                                                          \
  while (0)

#endif // VORA_GUILE_MACROS_HH
