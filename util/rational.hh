/*
 * Provides exact fractions that work with ordinary operators. The integer constructors go through
 * set_wide and the explicit double one through set_double. The free binary operators apply the
 * compound assignments to a copy, and the six relations all rest on the static compare, so they
 * follow a single ordering. Negation and the test for infinity need sign_ alone.
 */
#ifndef RATIONAL_HH
#define RATIONAL_HH

#include <concepts>
#include <cstdint>
#include <string>

// An exact fraction with a separate sign, extended by plus and minus
// infinity (sign 2 and -2).  Magnitudes stay below 2^63; intermediate
// results are formed in 128 bits, so nothing ever overflows silently.
class Rational
{
  int sign_;
  uint64_t num_;
  uint64_t den_;

  // The constructors that call these two leave the fields uninitialised, so both must assign
  // sign_, num_ and den_.
  void set_wide (int sign, unsigned __int128 num, unsigned __int128 den);
  void set_double (double x);

public:
  // Zero is told by sign_, not by num_: here num_ is 1, yet num () gives 0 * 1 = 0.
  Rational () : sign_ (0), num_ (1), den_ (1) {}
  template <std::signed_integral T>
  Rational (T n)
  {
    set_wide (n > 0 ? 1 : n < 0 ? -1 : 0, magnitude (n), 1);
  }
  template <std::unsigned_integral T>
  Rational (T n)
  {
    set_wide (n ? 1 : 0, n, 1);
  }
  Rational (long long n, long long d);
  explicit Rational (double x) { set_double (x); }

  void normalize ();
  // Folds the infinities in: sign_ 2 gives 1 and -2 gives -1, so this result can't tell them from
  // finite values.
  int sign () const { return sign_ > 0 ? 1 : sign_ < 0 ? -1 : 0; }
  bool is_infinity () const { return sign_ == 2 || sign_ == -2; }
  static int compare (Rational const &a, Rational const &b);

  void negate () { sign_ = -sign_; }
  void invert ();
  Rational abs () const;
  int64_t trunc_int () const;
  Rational trunc_rat () const;
  Rational div_rat (Rational r) const;
  Rational mod_rat (Rational r) const;

  // Signed numerator and denominator of a finite value.
  int64_t num () const { return sign () * static_cast<int64_t> (num_); }
  int64_t den () const { return static_cast<int64_t> (den_); }

  // The operand comes by value, so in x -= x it stays intact while *this changes.
  Rational &operator+= (Rational r);
  Rational &operator-= (Rational r);
  Rational &operator*= (Rational r);
  // Whether A * B is exact, needing no approximation.
  static bool product_fits (Rational const &a, Rational const &b);
  Rational &operator/= (Rational r);
  Rational &operator%= (Rational r);
  Rational operator- () const
  {
    Rational r (*this);
    r.negate ();
    return r;
  }

  // Were this implicit, r + 1 would be ambiguous between built-in double addition and the
  // operator+ below.
  explicit operator double () const;
  std::string to_string () const;

private:
  template <std::signed_integral T>
  static unsigned __int128 magnitude (T n)
  {
    // Through the wide type, so that the smallest value negates safely.
    __int128 w = n;
    return static_cast<unsigned __int128> (w < 0 ? -w : w);
  }
};

inline int
sign (Rational const &r)
{
  return r.sign ();
}

inline int
compare (Rational const &a, Rational const &b)
{
  return Rational::compare (a, b);
}

inline bool operator== (Rational const &a, Rational const &b) { return !Rational::compare (a, b); }
inline bool operator!= (Rational const &a, Rational const &b) { return Rational::compare (a, b); }
inline bool operator< (Rational const &a, Rational const &b) { return Rational::compare (a, b) < 0; }
inline bool operator<= (Rational const &a, Rational const &b) { return Rational::compare (a, b) <= 0; }
inline bool operator> (Rational const &a, Rational const &b) { return Rational::compare (a, b) > 0; }
inline bool operator>= (Rational const &a, Rational const &b) { return Rational::compare (a, b) >= 0; }

// The left operand is a copy that takes the result, so the caller's value is unchanged.
inline Rational operator+ (Rational a, Rational const &b) { return a += b; }
inline Rational operator- (Rational a, Rational const &b) { return a -= b; }
inline Rational operator* (Rational a, Rational const &b) { return a *= b; }
inline Rational operator/ (Rational a, Rational const &b) { return a /= b; }
inline Rational operator% (Rational a, Rational const &b) { return a %= b; }

#endif // RATIONAL_HH
