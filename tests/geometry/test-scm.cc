/*
 * Boots Guile once for the test program and offers helpers that turn Scheme values, boxes and
 * errors into plain strings. The global environment object registers itself during static
 * initialisation, so gtest runs its SetUp before any test. Errors pass through one route:
 * scm_error_of() runs a C++ callable under a catch-all, and handler() formats what was thrown. The
 * small-stack variant and scm_eval_text() both build on it.
 */
#include "test-scm.hh"

#include <gtest/gtest.h>

#include <cstdlib>

#include <pthread.h>

#include "guile-init.hh"
#include "vora-config.hh"
#include "warn.hh"

namespace
{
// Boots the system's module with the source tree's data directory, once,
// on the main thread.
class Guile_environment : public ::testing::Environment
{
public:
  void
  SetUp () override
  {
    // Set ahead of the boot, so that it is already in force while the boot runs.
    gc_torture_global = getenv ("VORANTEL_GC_TORTURE") != nullptr;
    Log_capture capture;
    ASSERT_TRUE (vo_boot_guile (VORA_SOURCE_DATADIR, VORA_BUILD_DATADIR))
        << capture.text ();
  }
};

::testing::Environment *const guile_env
    = ::testing::AddGlobalTestEnvironment (new Guile_environment);

SCM
body_trampoline (void *data)
{
  (*static_cast<std::function<void ()> const *> (data)) ();
  // Not a string, which is how scm_error_of() tells a normal return from a caught error: handler()
  // returns a string.
  return SCM_BOOL_F;
}

SCM
handler (void *, SCM key, SCM args)
{
  std::string text = scm_text (key);
  // Standard error arguments: (subr message format-args data).
  if (scm_ilength (args) >= 3 && scm_is_string (scm_cadr (args)))
    {
      SCM const subr = scm_car (args);
      SCM const msg = scm_simple_format (
          SCM_BOOL_F, scm_cadr (args),
          scm_is_pair (scm_caddr (args)) ? scm_caddr (args) : SCM_EOL);
      text += " ";
      // An error raised without a procedure name has #f here, and then the text goes straight from
      // the key to the message.
      if (scm_is_true (subr))
        text += scm_to_utf8_stdstring (scm_simple_format (
            SCM_BOOL_F, scm_from_utf8_string ("~a: "), scm_list_1 (subr)));
      text += scm_to_utf8_stdstring (msg);
    }
  else
    text += " " + scm_text (args);
  // The text goes back as a Scheme string because the handler's value becomes the value of the
  // catch.
  return scm_from_utf8_string (text.c_str ());
}
} // namespace

std::string
scm_to_utf8_stdstring (SCM s)
{
  char *c = scm_to_utf8_string (s);
  std::string r (c);
  // Guile allocates the C string with malloc and leaves it to the caller, hence free() after the
  // copy.
  free (c);
  return r;
}

SCM
scm_of (char const *text)
{
  return scm_c_eval_string ((std::string ("(quote ") + text + ")").c_str ());
}

std::string
scm_text (SCM x)
{
  return scm_to_utf8_stdstring (scm_object_to_string (x, SCM_UNDEFINED));
}

std::string
scm_error_of (std::function<void ()> const &body)
{
  SCM const r = scm_c_catch (SCM_BOOL_T, body_trampoline,
                             const_cast<std::function<void ()> *> (&body),
                             handler, nullptr, nullptr, nullptr);
  return scm_is_string (r) ? scm_to_utf8_stdstring (r) : "";
}

namespace
{
struct Small_stack_call
{
  std::function<void ()> const *body;
  std::string error;
};

void *
small_stack_in_guile (void *data)
{
  auto *c = static_cast<Small_stack_call *> (data);
  c->error = scm_error_of (*c->body);
  return nullptr;
}

void *
small_stack_thread (void *data)
{
  // A fresh thread has to enter Guile mode before it may touch Scheme values.
  return scm_with_guile (small_stack_in_guile, data);
}
} // namespace

std::string
scm_error_on_small_stack (std::size_t stack_bytes,
                          std::function<void ()> const &body)
{
  // The record lives on this stack frame and the new thread writes to it, so the join below has to
  // come before the return.
  Small_stack_call call {&body, ""};
  pthread_attr_t attr;
  pthread_attr_init (&attr);
  pthread_attr_setstacksize (&attr, stack_bytes);
  pthread_t thread;
  bool const started
    = pthread_create (&thread, &attr, small_stack_thread, &call) == 0;
  if (started)
    pthread_join (thread, nullptr);
  pthread_attr_destroy (&attr);
  return started ? call.error : "no thread";
}

std::string
box_text (Box const &b)
{
  char buf[200];
  snprintf (buf, sizeof buf, "X [%g, %g] Y [%g, %g]", b[X][LEFT], b[X][RIGHT],
            b[Y][LEFT], b[Y][RIGHT]);
  return buf;
}

Stencil
leaf (char const *text, double x0, double x1, double y0, double y1)
{
  return Stencil (Box (Interval (x0, x1), Interval (y0, y1)), scm_of (text));
}

std::string
scm_eval_text (char const *code)
{
  // Filled from inside the callable, and read only when no error was caught.
  SCM result = SCM_UNDEFINED;
  std::string const err
      = scm_error_of ([&] { result = scm_c_eval_string (code); });
  return err.empty () ? scm_text (result) : "ERROR: " + err;
}
