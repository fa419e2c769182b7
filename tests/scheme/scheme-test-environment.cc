#include "scheme-test.hh"

#include "guile-init.hh"
#include "vora-config.hh"
#include "vora-guile.hh"
#include "warn.hh"

#include <gtest/gtest.h>

#include <cstdlib>

std::string boot_log;
bool boot_ok = false;

namespace
{
// Boots the Scheme side once per test binary, on the main thread.
class Scheme_environment : public testing::Environment
{
public:
  void SetUp () override
  {
    // The collector has threads of its own.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    gc_torture_global = getenv ("VORANTEL_GC_TORTURE");
    Log_capture capture;
    boot_ok = vo_boot_guile (VORA_SOURCE_DATADIR, VORA_BUILD_DATADIR);
    boot_log = capture.text ();
  }
};

testing::Environment *const environment
  = testing::AddGlobalTestEnvironment (new Scheme_environment);

SCM
eval_body (void *text)
{
  return scm_eval_string (vo_string2scm (*static_cast<std::string *> (text)));
}

SCM
key_handler (void *thrown, SCM key, SCM)
{
  *static_cast<SCM *> (thrown) = key;
  return SCM_UNSPECIFIED;
}

// Keeps the stack free of stale pointers to the objects just dropped.
[[gnu::noinline]] void
clear_stack ()
{
  volatile char junk[16384];
  for (char volatile &c : junk)
    c = 0;
}
} // namespace

SCM
eval_string (std::string const &text)
{
  return scm_eval_string (vo_string2scm (text));
}

SCM
scm (char const *text)
{
  return eval_string (text);
}

std::string
written (SCM x)
{
  return vo_scm_write_string (x);
}

SCM
eval_throw_key (std::string const &text)
{
  std::string copy = text;
  SCM thrown = SCM_BOOL_F;
  scm_internal_catch (SCM_BOOL_T, eval_body, &copy, key_handler, &thrown);
  return thrown;
}

void
collect_garbage ()
{
  clear_stack ();
  for (int i = 0; i < 4; i++)
    {
      scm_gc ();
      vo_safe_point ();
    }
}
