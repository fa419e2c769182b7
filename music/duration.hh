#ifndef DURATION_HH
#define DURATION_HH

#include "rational.hh"
#include "smobs.hh"
#include "vora-guile-macros.hh"

#include <string>

// A written note value: a power of two, augmentation dots and a factor
// that scales the length.
class Duration : public Simple_smob<Duration>
{
public:
  static char const *const type_p_name_;
  static SCM equal_p (SCM a, SCM b);
  int print_smob (SCM port, scm_print_state *) const;
  VO_DECLARE_SCHEME_CALLBACK (less_p, (SCM a, SCM b));

  Duration () = default;
  Duration (int log, int dots) : duration_log_ (log), dot_count_ (dots) {}
  // The duration that best represents LENGTH; with SCALE the factor makes
  // up the rest, so that the length is exact.
  Duration (Rational length, bool scale);

  Duration compressed (Rational const &m) const;
  Rational get_length () const;
  static int compare (Duration const &a, Duration const &b);
  int duration_log () const { return duration_log_; }
  int dot_count () const { return dot_count_; }
  Rational factor () const { return factor_; }
  std::string to_string () const;

private:
  int duration_log_ = 0;
  int dot_count_ = 0;
  Rational factor_ = Rational (1);
};

#endif // DURATION_HH
