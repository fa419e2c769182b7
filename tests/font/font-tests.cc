/*
 * Starts the library for the font tests and wraps loading, evaluating and engraving in calls with
 * simple results. engrave, eval and load_font run start_fonts first, so a test may begin with
 * whichever it needs; repeated starts return at once.
 */
#include "font-tests.hh"

#include "apis.hh"
#include "all-font-metrics.hh"
#include "file-path.hh"
#include "guile-init.hh"
#include "vora-guile.hh"
#include "warn.hh"

#include <cstdlib>

namespace
{
SCM
eval_body (void *expr)
{
  return scm_c_eval_string (static_cast<std::string const *> (expr)->c_str ());
}

SCM
eval_handler (void *threw, SCM key, SCM args)
{
  *static_cast<bool *> (threw) = true;
  return vo_string2scm ("error: " + vo_error_message (key, args));
}
} // namespace

void
start_fonts ()
{
  static bool started = false;
  if (started)
    return;
  started = true;
  // The last argument overwrites inherited values, so the caller's environment does not decide the
  // data directory or the locale.
  setenv ("VORANTEL_DATADIR", VO_TEST_DATADIR, 1);
  setenv ("LANG", "C.UTF-8", 1);
  unsetenv ("VORANTEL_LOGLEVEL");
  // Being set is enough: an empty value turns this on too.
  gc_torture_global = getenv ("VORANTEL_GC_TORTURE") != nullptr;
  VoraEx::initialize ("/no/such/dir/bin/vorantel");
  global_path.append (VO_FONT_FIXTURES);
  vo_reset_all_fonts ();
}

std::string
fixture (std::string const &name)
{
  return std::string (VO_FONT_FIXTURES) + "/" + name + ".otf";
}

std::string
written (SCM x)
{
  return vo_scm_write_string (x);
}

Request
engrave (std::string const &source)
{
  start_fonts ();
  Request r;
  VoraEx::EngraveOptions options;
  // Assigns and does not append, so the log holds the text of the last call.
  options.log_callback = [&r] (std::string const &text) { r.log = text; };
  r.level = VoraEx::engrave (source, options);
  return r;
}

Evaluated
eval (std::string const &expr)
{
  start_fonts ();
  Evaluated e;
  bool threw = false;
  Log_capture capture;
  // SCM_BOOL_T catches every key. The handler's result takes the place of the body's, so only the
  // flag tells an error, returned bare, from a string value, which is written with quotes.
  SCM v = scm_internal_catch (SCM_BOOL_T, eval_body,
                              const_cast<std::string *> (&expr), eval_handler,
                              &threw);
  e.value = threw ? vo_scm2string (v) : written (v);
  vo_safe_point ();
  e.log = capture.text ();
  return e;
}

Open_type_font *
load_font (std::string const &path, std::string *log)
{
  start_fonts ();
  Log_capture capture;
  SCM f = Open_type_font::make_otf (path);
  if (log)
    *log = capture.text ();
  return unsmob<Open_type_font> (f);
}
