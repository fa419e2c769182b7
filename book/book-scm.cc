/*
 * Runs Scheme tests, lookups and whole callbacks on behalf of the book code. In protected_run the
 * two ways to fail are kept apart: a Scheme error ends in run_handler, which reports it, while the
 * C++ exception Request_ended is held back in run_body and goes on only after scm_internal_catch
 * has returned.
 */
#include "book-scm.hh"
#include "request-limits.hh"

#include "input.hh"
#include "vora-guile.hh"
#include "vora-imports.hh"
#include "warn.hh"

namespace Book_scm
{
bool
is_module (SCM x)
{
  return SCM_MODULEP (x);
}

bool
is_markup_list (SCM x)
{
  // False rather than an error when markup-list? is absent, unbound or not a procedure.
  SCM var = scm_module_variable (Vora::module, vo_symbol2scm ("markup-list?"));
  return SCM_VARIABLEP (var) && scm_is_true (scm_variable_bound_p (var))
         && vo_is_procedure (scm_variable_ref (var))
         && scm_is_true (scm_call_1 (scm_variable_ref (var), x));
}

SCM
vora_ref (char const *name)
{
  return scm_variable_ref (scm_c_module_lookup (Vora::module, name));
}

namespace
{
struct Run
{
  Input const *origin;
  SCM (*body) (void *);
  void *data;
  Input const *limit_origin;
};

// A limit that ends the request: noted at ORIGIN, and passed on after
// the catch.
void
note_origin (Run const *run)
{
  Input const *origin = run->limit_origin ? run->limit_origin : run->origin;
  if (origin && origin->get_source_file ())
    note_request_place ([where = *origin] (std::string const &m) {
      where.non_fatal_error (m);
    });
}

SCM
run_body (void *data)
{
  Run *run = static_cast<Run *> (data);
  // A C++ exception must not travel through the C frames of scm_internal_catch, so it stops here.
  try
    {
      return run->body (run->data);
    }
  catch (Request_ended const &)
    {
    }
  note_origin (run);
  return SCM_UNDEFINED;
}

SCM
run_handler (void *data, SCM key, SCM args)
{
  if (scm_is_eq (key, vo_symbol2scm ("vo-fatal")))
    scm_throw (key, args);
  Input const *origin = static_cast<Run *> (data)->origin;
  if (request_limits_pass (key, args))
    {
      note_origin (static_cast<Run *> (data));
      return SCM_UNDEFINED;
    }
  std::string const text = vo_error_message (key, args);
  if (origin)
    origin->non_fatal_error (text);
  else
    non_fatal_error (text);
  return SCM_UNDEFINED;
}
} // namespace

SCM
protected_run (Input const *origin, SCM (*body) (void *), void *data,
               Input const *limit_origin)
{
  Run run {origin, body, data, limit_origin};
  SCM const result
    = scm_internal_catch (SCM_BOOL_T, run_body, &run, run_handler, &run);
  // Covers a limit caught in run_body as well as one that came to run_handler as a Scheme throw.
  rethrow_request_ended ();
  return result;
}
} // namespace Book_scm
