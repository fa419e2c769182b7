/*
 * Keeps the variables of a definition in a Guile module and looks them up along the chain of
 * parents. normalize reads margins and line width through that chain, works out the missing ones
 * and binds the results in this definition's own scope. line_dimension_interval reads the same
 * line width for a given line, and puts a fallback in place of a value that is no number.
 */
#include "output-def.hh"

#include "book-scm.hh"
#include "international.hh"
#include "vo-module.hh"
#include "vora-guile.hh"
#include "warn.hh"

#include <cmath>

char const *const Output_def::type_p_name_ = "vo:output-def?";

Output_def::Output_def ()
{
  smobify_self ();
  scope_ = vo_make_module (false);
  mark_scope (scope_);
}

Output_def::Output_def (Output_def const &src) : Smob<Output_def> (src)
{
  smobify_self ();
  origin_ = src.origin_;
  scope_ = vo_make_module (false);
  vo_module_copy (scope_, src.scope_);
  // The mark is a property of the module object, not a variable in it, so the copied bindings do
  // not bring it along.
  mark_scope (scope_);
}

namespace
{
SCM
scope_key ()
{
  static SCM const key = vo_symbol2scm ("output-def-scope");
  return key;
}
} // namespace

void
Output_def::mark_scope (SCM module)
{
  scm_set_object_property_x (module, scope_key (), SCM_BOOL_T);
}

bool
Output_def::is_scope (SCM module)
{
  return scm_is_true (scm_object_property (module, scope_key ()));
}

Output_def::~Output_def () = default;

int
Output_def::print_smob (SCM port, scm_print_state *) const
{
  scm_puts ("#< ", port);
  scm_puts (class_name (), port);
  scm_puts (">", port);
  return 1;
}

SCM
Output_def::lookup_variable (SCM sym) const
{
  for (Output_def const *d = this; d; d = d->parent_)
    {
      // The nearest binding wins, and a variable that exists without a value counts as missing, so
      // the parent is asked.
      SCM var = scm_module_variable (d->scope_, sym);
      if (SCM_VARIABLEP (var) && scm_is_true (scm_variable_bound_p (var)))
        return scm_variable_ref (var);
    }
  return SCM_UNDEFINED;
}

SCM
Output_def::c_variable (std::string const &name) const
{
  return lookup_variable (scm_from_utf8_symbol (name.c_str ()));
}

double
Output_def::get_dimension (SCM sym, char const *subr) const
{
  SCM value = lookup_variable (sym);
  // An unbound variable has no value to show, so the error then carries the symbol.
  if (!scm_is_real (value))
    scm_wrong_type_arg_msg (subr, 0, SCM_UNBNDP (value) ? sym : value,
                            "real number");
  return scm_to_double (value);
}

void
Output_def::set_variable (SCM sym, SCM value)
{
  scm_module_define (scope_, sym, value);
}

namespace
{
// A real bound to NAME, else nothing: user text in a \paper block must
// not reach a conversion error here.
bool
real_variable (Output_def const *def, char const *name, double *value)
{
  SCM v = def->c_variable (name);
  // On failure the caller's variable keeps its value, so binding in normalize stays 0 when
  // binding-offset is unset.
  if (!scm_is_real (v))
    return false;
  *value = scm_to_double (v);
  return true;
}
} // namespace

void
Output_def::normalize ()
{
  // For two-sided paper the outer margin is worked out as the left one and the inner as the right;
  // the results are bound as left-margin and right-margin all the same.
  bool const two_sided = is_true (c_variable ("two-sided"));
  char const *default_left_name = two_sided ? "outer-margin-default-scaled"
                                            : "left-margin-default-scaled";
  char const *left_name = two_sided ? "outer-margin" : "left-margin";
  char const *default_right_name = two_sided ? "inner-margin-default-scaled"
                                             : "right-margin-default-scaled";
  char const *right_name = two_sided ? "inner-margin" : "right-margin";

  double paper_width, default_left, default_right;
  if (!real_variable (this, "paper-width", &paper_width)
      || !real_variable (this, default_left_name, &default_left)
      || !real_variable (this, default_right_name, &default_right))
    {
      programming_error ("called normalize () on paper with missing settings");
      return;
    }

  double const default_width = paper_width - default_left - default_right;
  double binding = 0;
  if (two_sided)
    real_variable (this, "binding-offset", &binding);

  double left = 0, right = 0, width = 0;
  bool const has_left = real_variable (this, left_name, &left);
  bool const has_right = real_variable (this, right_name, &right);
  if (!real_variable (this, "line-width", &width))
    {
      if (!has_left)
        left = default_left;
      right = (has_right ? right : default_right) + binding;
      // The line takes what the margins leave: paper 210, left 15 and a default right of 10,
      // without binding, give 185.
      width = paper_width - left - right;
    }
  else if (has_left && has_right)
    right += binding;
  else if (has_left)
    right = paper_width - width - left + binding;
  else if (has_right)
    {
      right += binding;
      left = paper_width - width - right;
    }
  else
    left = right = 0.5 * (paper_width - width);

  if (is_true (c_variable ("check-consistency")))
    {
      bool reset = true;
      if (std::fabs (paper_width - width - left - right) > 1e-6)
        warning (_ ("margins do not fit with line-width, setting default values"));
      else if (left < 0 || right < 0)
        warning (_ ("systems run off the page due to improper paper settings, "
                    "setting default values"));
      else
        reset = false;
      if (reset)
        {
          width = default_width;
          right = default_right;
          left = default_left;
        }
    }

  set_variable (scm_from_utf8_symbol ("left-margin"), vo_from_double (left));
  set_variable (scm_from_utf8_symbol ("right-margin"), vo_from_double (right));
  set_variable (scm_from_utf8_symbol ("line-width"), vo_from_double (width));
}

namespace
{
// The real bound to NAME in LAYOUT.  Anything else that the score bound
// there is reported at the block once and replaced by FALLBACK; unbound, it
// gives FALLBACK silently.
double
checked_dimension (Output_def *layout, char const *name, double fallback)
{
  SCM const sym = scm_from_utf8_symbol (name);
  SCM const value = layout->lookup_variable (sym);
  if (scm_is_real (value))
    return scm_to_double (value);
  if (!SCM_UNBNDP (value))
    {
      layout->origin ().warning (
        _f ("`%s' must be a real number, not %s; using %g", name,
            vo_scm_write_string (value).c_str (), fallback));
      // The next lookup finds this number, so the warning does not come again.
      layout->set_variable (sym, vo_from_double (fallback));
    }
  return fallback;
}
} // namespace

Interval
line_dimension_interval (Output_def *layout, unsigned long line)
{
  // Without a line width, the paper's width, as the book output takes it.
  double const paper_width = checked_dimension (layout, "paper-width", 0);
  double const width = checked_dimension (layout, "line-width", paper_width);
  double const indent
    = checked_dimension (layout, line ? "short-indent" : "indent", 0);
  return Interval (indent, width);
}
