#ifndef OUTPUT_DEF_HH
#define OUTPUT_DEF_HH

#include "input.hh"
#include "interval.hh"
#include "smobs.hh"

#include <string>

// The run-time form of a \paper, \layout or \midi block: a scope module of
// named variables and a parent definition asked for the names this one
// does not bind.
class Output_def : public Smob<Output_def>
{
public:
  static char const *const type_p_name_;
  int print_smob (SCM port, scm_print_state *) const;

  Output_def ();
  Output_def (Output_def const &);
  Output_def &operator= (Output_def const &) = delete;
  virtual ~Output_def ();
  virtual char const *class_name () const { return "Output_def"; }
  virtual Output_def *clone () const { return new Output_def (*this); }

  // The value bound to SYM here or along the parents, else SCM_UNDEFINED.
  SCM lookup_variable (SCM sym) const;
  SCM c_variable (std::string const &name) const;
  // LOOKUP_VARIABLE as a real; the wrong-type error (of the primitive
  // SUBR, when given) naming SYM when it is none.
  double get_dimension (SCM sym, char const *subr = nullptr) const;
  // Binds SYM in this definition's own scope.
  void set_variable (SCM sym, SCM value);

  // Completes and checks the page margins and the line width.
  void normalize ();

  SCM scope () const { return scope_; }
  // Whether MODULE is the scope of an output definition, whose numbers
  // the parser checks as they are assigned.
  static bool is_scope (SCM module);
  Input &origin () { return origin_; }
  Input const &origin () const { return origin_; }

  Output_def *parent_ = nullptr;

private:
  static void mark_scope (SCM module);

  SCM scope_ = SCM_EOL;
  Input origin_;
};

// [indent, line-width] for line 0, [short-indent, line-width] after.
Interval line_dimension_interval (Output_def *layout, unsigned long line);
// The paper's output-scale.
double output_scale (Output_def *paper, char const *subr = nullptr);
// The data files' scale-layout of DEF; the result is protected once for
// the caller.  A result that is no output definition is the wrong-type
// error naming scale-layout.
Output_def *scale_output_def (Output_def *def, double scale);

// Whether VALUE is exactly #t.
inline bool
is_true (SCM value)
{
  return scm_is_eq (value, SCM_BOOL_T);
}

#endif // OUTPUT_DEF_HH
