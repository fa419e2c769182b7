/*
 * Gives Scheme two procedures on a performance, one that writes it as MIDI under a given name and
 * one that returns its headers.
 */
#include "performance.hh"

#include "passing-throw.hh"
#include "smobs.hh"
#include "vora-guile-macros.hh"
#include "vora-guile.hh"

VO_DEFINE (vo_performance_write, "vo:performance-write", 3, 0, 0,
           (SCM performance, SCM filename, SCM name),
           "Write @var{performance} to @var{filename} storing @var{name} as"
           " the name of the performance in the file metadata.")
{
  // All arguments are checked before any std::string is built, because a Scheme error can leave a
  // C++ frame without running its destructors.
  Performance *perf = vo_smob_arg<Performance> (performance, 1, __func__);
  VO_ASSERT_TYPE (scm_is_string, filename, 2);
  VO_ASSERT_TYPE (scm_is_string, name, 3);
  // A fatal error in the callbacks leaves only once the writer's frames
  // are gone.
  with_passing_throws (
    [&] { perf->write_output (vo_scm2string (filename), vo_scm2string (name)); });
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_performance_headers, "vo:performance-headers", 1, 0, 0,
           (SCM performance),
           "Return the list of headers with the innermost first.")
{
  return vo_smob_arg<Performance> (performance, 1, __func__)->get_headers ();
}
