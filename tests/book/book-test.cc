/*
 * Replaces the real score interpretation with a recording one while each test runs. SetUp installs
 * recording_run and keeps the function it displaced; each run it is asked for is appended to
 * runs_, and TearDown puts the old function back and releases what was recorded. The evaluation
 * helper folds a value or a thrown error into one string, so tests can compare both against a
 * plain literal.
 */
#include "book-test.hh"

#include "music-output.hh"
#include "output-def.hh"
#include "paper-score.hh"
#include "performance.hh"
#include "score.hh"
#include "scheme-test.hh"
#include "vora-guile.hh"
#include "vora-imports.hh"
#include "warn.hh"

namespace
{
SCM
eval_body (void *expr)
{
  return scm_c_eval_string (static_cast<std::string const *> (expr)->c_str ());
}

SCM
error_handler (void *, SCM key, SCM args)
{
  std::string subr = scm_is_pair (args) && scm_is_string (scm_car (args))
                       ? vo_scm2string (scm_car (args))
                       : "#f";
  return vo_string2scm ("error " + vo_symbol2string (key) + " " + subr + ": "
                        + vo_error_message (key, args));
}

SCM
load_layer (void *)
{
  for (char const *file :
       {"program-options.scm", "book.scm", "markup.scm", "output-road.scm"})
    scm_c_primitive_load_path (file);
  return SCM_UNSPECIFIED;
}

SCM
recording_run (SCM music, SCM def)
{
  Output_def *od = unsmob<Output_def> (def);
  SCM output = SCM_BOOL_F;
  if (is_true (od->c_variable ("is-layout")))
    output = (new Paper_score (od))->unprotect_self ();
  else if (is_true (od->c_variable ("is-midi")))
    {
      Performance *p = new Performance;
      p->midi_ = od;
      // Skipping this leaves the start moment infinite, the state a new Performance is in.
      if (!is_true (od->c_variable ("silent")))
        p->start_moment_ = Moment (0);
      output = p->unprotect_self ();
    }
  // The collector does not scan the storage of runs_, so the definition and the output are
  // protected here until TearDown makes the matching unprotect calls.
  scm_gc_protect_object (def);
  scm_gc_protect_object (output);
  Book_test::runs_.push_back ({music, od, output});
  return output;
}
} // namespace

std::vector<Book_test::Run> Book_test::runs_;
Score_run Book_test::previous_run_;

std::string
eval_text (std::string const &expr, std::string *log)
{
  Log_capture capture;
  SCM result = scm_internal_catch (SCM_BOOL_T, eval_body,
                                   const_cast<std::string *> (&expr),
                                   error_handler, nullptr);
  if (log)
    *log = capture.text ();
  if (scm_is_string (result))
    {
      // Only error texts leave here bare. Another string falls through and is written with its
      // quotes, so the value abc comes back as "abc" in double quotes.
      std::string s = vo_scm2string (result);
      if (s.starts_with ("error "))
        return s;
    }
  return vo_scm_write_string (result);
}

SCM
define (char const *name, SCM value)
{
  scm_c_define (name, value);
  return value;
}

Output_def *
make_def (char const *name)
{
  Output_def *def = new Output_def;
  define (name, def->unprotect_self ());
  return def;
}

void
set (Output_def *def, char const *name, SCM value)
{
  def->set_variable (scm_from_utf8_symbol (name), value);
}

void
Book_test::SetUpTestSuite ()
{
  // Each suite built on this fixture calls this method again; the static initialiser makes the
  // load happen at the first call only.
  static bool const loaded = [] {
    scm_c_call_with_current_module (Vora::module, load_layer, nullptr);
    return true;
  }();
  (void) loaded;
}

void
Book_test::SetUp ()
{
  ASSERT_TRUE (boot_ok) << boot_log;
  previous_run_ = set_score_run (recording_run);
}

void
Book_test::TearDown ()
{
  set_score_run (previous_run_);
  for (Run const &r : runs_)
    {
      scm_gc_unprotect_object (r.def->self_cell ());
      scm_gc_unprotect_object (r.output);
    }
  runs_.clear ();
}
