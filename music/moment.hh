#ifndef MOMENT_HH
#define MOMENT_HH

#include "interval.hh"
#include "rational.hh"
#include "smobs.hh"

#include <string>

// A point or span of musical time in whole notes: the main part for the
// main notes and the grace part for grace notes, which take no main time.
class Moment : public Simple_smob<Moment>
{
public:
  static char const *const type_p_name_;
  static SCM equal_p (SCM a, SCM b);
  int print_smob (SCM port, scm_print_state *) const;

  Rational main_part_;
  Rational grace_part_;

  Moment () = default;
  Moment (int m) : main_part_ (m) {}
  Moment (Rational m) : main_part_ (m) {}
  Moment (Rational m, Rational g) : main_part_ (m), grace_part_ (g) {}

  static int compare (Moment const &a, Moment const &b);

  Moment &operator+= (Moment const &m);
  Moment &operator-= (Moment const &m);
  Moment &operator*= (Rational const &r);
  Moment &operator/= (Rational const &r);
  Moment &operator%= (Rational const &r);
  Moment operator- () const { return Moment (-main_part_, -grace_part_); }

  int64_t num () const { return main_part_.num (); }
  int64_t den () const { return main_part_.den (); }
  bool to_bool () const { return main_part_.sign () || grace_part_.sign (); }
  std::string to_string () const;
};

inline int
compare (Moment const &a, Moment const &b)
{
  return Moment::compare (a, b);
}

inline bool operator== (Moment const &a, Moment const &b) { return !Moment::compare (a, b); }
inline bool operator!= (Moment const &a, Moment const &b) { return Moment::compare (a, b); }
inline bool operator< (Moment const &a, Moment const &b) { return Moment::compare (a, b) < 0; }
inline bool operator<= (Moment const &a, Moment const &b) { return Moment::compare (a, b) <= 0; }
inline bool operator> (Moment const &a, Moment const &b) { return Moment::compare (a, b) > 0; }
inline bool operator>= (Moment const &a, Moment const &b) { return Moment::compare (a, b) >= 0; }

inline Moment operator+ (Moment a, Moment const &b) { return a += b; }
inline Moment operator- (Moment a, Moment const &b) { return a -= b; }
inline Moment operator* (Moment a, Rational const &r) { return a *= r; }
inline Moment operator/ (Moment a, Rational const &r) { return a /= r; }
inline Moment operator% (Moment a, Rational const &r) { return a %= r; }

// The moment in V, or FALLBACK when V holds none.
Moment robust_scm2moment (SCM v, Moment const &fallback);
// The order of searches over sorted vectors of moment smobs.
bool moment_less (SCM a, SCM b);

// Spans of musical time; the infinite moment never comes.
template <> Moment Interval_t<Moment>::infinity ();
template <> Moment Interval_t<Moment>::center () const;
template <> std::string Interval_t<Moment>::T_to_string (Moment const &x);

#endif // MOMENT_HH
