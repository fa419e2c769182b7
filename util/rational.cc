/*
 * Implements fractions with 64-bit magnitudes and a separate sign that runs from -2 to 2, where
 * the outer values mean infinity and 0 means zero. The arithmetic forms its results in 128 bits
 * and hands them to set_wide, which reduces and stores them. A result still too large after
 * reduction goes on to set_double, which picks an approximation that set_wide can store.
 */
#include "rational.hh"

#include "international.hh"
#include "warn.hh"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <utility>

using u128 = unsigned __int128;
using i128 = __int128;

namespace
{
// Stored magnitudes stay below this, so a product of two is below 2^126 and a sum of two products
// still fits a signed 128-bit integer.
constexpr uint64_t limit = uint64_t (1) << 63;

int
ctz (uint64_t x)
{
  return std::countr_zero (x);
}

int
ctz (u128 x)
{
  uint64_t lo = static_cast<uint64_t> (x);
  return lo ? std::countr_zero (lo)
            : 64 + std::countr_zero (static_cast<uint64_t> (x >> 64));
}

// Stein's algorithm: shifts and subtraction only.  Both arguments are
// non-zero.
template <class U>
U
binary_gcd (U a, U b)
{
  // The shared factors of two are put back at the end: 12 and 18 give shift 1, odd part 3 and
  // result 6.
  int shift = ctz (a | b);
  a >>= ctz (a);
  do
    {
      b >>= ctz (b);
      // Keeping a the smaller stops the subtraction from wrapping. Odd minus odd is even, so the
      // next pass can shift again.
      if (a > b)
        std::swap (a, b);
      b -= a;
    }
  while (b);
  return a << shift;
}
} // namespace

// The normal form of sign * num / den, sign being -1, 0 or 1.  A result
// whose magnitudes do not fit below 2^63 goes through the double
// conversion.
void
Rational::set_wide (int sign, u128 num, u128 den)
{
  // Tested first, so 0/0 with sign 0 is zero, while n/0 with a sign becomes an infinity below.
  if (!sign || (!num && den))
    {
      sign_ = 0, num_ = 0, den_ = 1;
      return;
    }
  if (!den)
    {
      sign_ = sign < 0 ? -2 : 2, num_ = den_ = 1;
      return;
    }
  if (!((num | den) >> 64))
    {
      // The common case, in 64 bits.
      uint64_t n = static_cast<uint64_t> (num), d = static_cast<uint64_t> (den);
      uint64_t g = binary_gcd (n, d);
      num = n / g;
      den = d / g;
    }
  else
    {
      u128 g = binary_gcd (num, den);
      num /= g;
      den /= g;
    }
  if (num >= limit || den >= limit)
    {
      programming_error (_ ("rational number out of range, result approximated"), "");
      // The recursion ends after one round: set_double passes back a numerator below 2^63 and a
      // denominator of at most 2^62.
      set_double (sign * (static_cast<double> (num) / static_cast<double> (den)));
      return;
    }
  sign_ = sign, num_ = static_cast<uint64_t> (num), den_ = static_cast<uint64_t> (den);
}

// Twenty significant bits of x.  NaN gives zero, magnitudes from 2^63 up
// an infinity; values too small for a denominator below 2^63 are rounded
// to the nearest multiple of 2^-62.
void
Rational::set_double (double x)
{
  if (std::isnan (x) || x == 0)
    {
      sign_ = 0, num_ = 0, den_ = 1;
      return;
    }
  int sign = x < 0 ? -1 : 1;
  double a = std::fabs (x);
  if (a >= 0x1p63)
    {
      sign_ = 2 * sign, num_ = den_ = 1;
      return;
    }
  int e;
  // frexp gives a fraction in [0.5, 1), so mant has twenty bits. For 0.75, mant is 3 * 2^18 and k
  // is -20; the shift by z = 18 below leaves 3 / 2^2.
  uint64_t mant = static_cast<uint64_t> (std::frexp (a, &e) * 1048576.0);
  int k = e - 20; // a is mant * 2^k, up to the dropped bits
  if (k >= 0)
    {
      set_wide (sign, u128 (mant) << k, 1);
      return;
    }
  int z = std::min (std::countr_zero (mant), -k);
  mant >>= z;
  k += z;
  if (-k > 62)
    {
      int s = -k - 62;
      if (s > 21)
        mant = 0;
      else
        {
          uint64_t q = mant >> s;
          uint64_t rem = mant - (q << s);
          uint64_t half = uint64_t (1) << (s - 1);
          // Halves go to the even multiple: mant = 3 with s = 1 gives 2.
          mant = q + (rem > half || (rem == half && (q & 1)));
        }
      k = -62;
    }
  set_wide (sign, mant, u128 (1) << -k);
}

Rational::Rational (long long n, long long d)
{
  int sign = n > 0 ? 1 : n < 0 ? -1 : 0;
  set_wide (d < 0 ? -sign : sign, magnitude (n), magnitude (d));
}

void
Rational::normalize ()
{
  if (!sign_)
    num_ = 0, den_ = 1;
  else if (!den_)
    sign_ = sign_ < 0 ? -2 : 2, num_ = den_ = 1;
  else if (!num_)
    sign_ = 0, den_ = 1;
  else
    {
      uint64_t g = binary_gcd (num_, den_);
      num_ /= g;
      den_ /= g;
    }
}

int
Rational::compare (Rational const &a, Rational const &b)
{
  // sign_ alone orders values of different kinds: -infinity, negative, zero, positive, infinity.
  if (a.sign_ != b.sign_)
    return a.sign_ < b.sign_ ? -1 : 1;
  if (!a.sign_ || a.is_infinity ())
    return 0;
  u128 p = u128 (a.num_) * b.den_;
  u128 q = u128 (b.num_) * a.den_;
  return p < q ? -a.sign_ : p > q ? a.sign_ : 0;
}

void
Rational::invert ()
{
  std::swap (num_, den_);
}

Rational
Rational::abs () const
{
  // The magnitudes of zero and of an infinity carry no meaning.
  if (!sign_)
    return Rational (0);
  Rational r;
  if (is_infinity ())
    r.sign_ = 2;
  else
    r.set_wide (1, num_, den_);
  return r;
}

int64_t
Rational::trunc_int () const
{
  if (is_infinity ())
    return sign_ > 0 ? std::numeric_limits<int64_t>::max ()
                     : std::numeric_limits<int64_t>::min ();
  // Rounds towards zero: -7/2 gives -3.
  return sign () * static_cast<int64_t> (num_ / den_);
}

Rational
Rational::trunc_rat () const
{
  if (is_infinity ())
    return *this;
  Rational r;
  r.set_wide (sign (), num_ - num_ % den_, den_);
  return r;
}

Rational
Rational::div_rat (Rational r) const
{
  return (*this / r).trunc_rat ();
}

Rational
Rational::mod_rat (Rational r) const
{
  // The remainder takes the sign of the receiver: -7/2 modulo 1 is -1/2.
  Rational t = *this / r;
  return (t - t.trunc_rat ()) * r;
}

Rational &
Rational::operator+= (Rational r)
{
  // An infinite receiver stays as it is, whatever is added.
  if (!r.sign_ || is_infinity ())
    return *this;
  if (!sign_ || r.is_infinity ())
    return *this = r;
  // Taking out the common factor keeps the terms small: 1/6 + 1/4 has g = 2 and gives (2 + 3) /
  // 12.
  uint64_t g = binary_gcd (den_, r.den_);
  i128 n = sign_ * i128 (u128 (num_) * (r.den_ / g))
           + r.sign_ * i128 (u128 (r.num_) * (den_ / g));
  set_wide (n > 0 ? 1 : n < 0 ? -1 : 0, static_cast<u128> (n < 0 ? -n : n),
            u128 (den_ / g) * r.den_);
  return *this;
}

Rational &
Rational::operator-= (Rational r)
{
  r.negate ();
  return *this += r;
}

Rational &
Rational::operator*= (Rational r)
{
  // s is the receiver's sign_, flipped for a negative r and 0 for a zero r, so infinity times zero
  // gives zero.
  int s = r.sign_ < 0 ? -sign_ : r.sign_ ? sign_ : 0;
  if (r.is_infinity ())
    sign_ = s > 0 ? 2 : s < 0 ? -2 : 0;
  else if (s == 2 || s == -2)
    sign_ = s;
  else
    set_wide (s, u128 (num_) * r.num_, u128 (den_) * r.den_);
  return *this;
}

// Tells beforehand whether operator*= can store the product exactly; a raw product above the limit
// may still fit once reduced.
bool
Rational::product_fits (Rational const &a, Rational const &b)
{
  if (!a.sign_ || !b.sign_ || a.is_infinity () || b.is_infinity ())
    return true;
  u128 n = u128 (a.num_) * b.num_, d = u128 (a.den_) * b.den_;
  u128 const g = binary_gcd (n, d);
  return n / g < limit && d / g < limit;
}

Rational &
Rational::operator/= (Rational r)
{
  r.invert ();
  return *this *= r;
}

Rational &
Rational::operator%= (Rational r)
{
  return *this = mod_rat (r);
}

Rational::operator double () const
{
  if (is_infinity ())
    return sign_ > 0 ? HUGE_VAL : -HUGE_VAL;
  return static_cast<double> (num_) * sign () / static_cast<double> (den_);
}

std::string
Rational::to_string () const
{
  if (is_infinity ())
    return sign_ > 0 ? "infinity" : "-infinity";
  std::string s = std::to_string (num ());
  if (sign_ && den_ != 1)
    s += "/" + std::to_string (den_);
  return s;
}
