/*
 * Evaluates a Scheme expression under a catch for every key and turns its value or its error into
 * comparable text. The body and the handler both write to one Evaluation passed as the data
 * pointer, so a throw simply replaces the result.
 */
#include "music-test.hh"

#include "vora-guile.hh"
#include "warn.hh"

#include <libguile.h>

namespace
{
struct Evaluation
{
  std::string const *expr;
  std::string result;
};

SCM
eval_body (void *data)
{
  Evaluation *e = static_cast<Evaluation *> (data);
  // The value is written to text inside the catch, so an error while printing is reported like any
  // other.
  e->result = vo_scm_write_string (scm_c_eval_string (e->expr->c_str ()));
  return SCM_UNSPECIFIED;
}

SCM
error_handler (void *data, SCM key, SCM args)
{
  std::string subr;
  if (scm_is_pair (args) && scm_is_true (scm_car (args)))
    subr = " " + vo_scm_display_string (scm_car (args)) + ":";
  static_cast<Evaluation *> (data)->result
    = "error " + vo_scm_display_string (key) + subr + " "
      + vo_error_message (key, args);
  return SCM_UNSPECIFIED;
}
} // namespace

std::string
eval_text (std::string const &expr, std::string *log)
{
  Evaluation e { &expr, "" };
  Log_capture capture;
  scm_internal_catch (SCM_BOOL_T, eval_body, &e, error_handler, &e);
  if (log)
    *log = capture.text ();
  return e.result;
}
