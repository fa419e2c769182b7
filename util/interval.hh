/*
 * Provides interval arithmetic on two stored ends, for floating, integer and rational types alike.
 * A default interval starts out empty, with its ends crossed at the infinite values; unite and
 * add_point then grow it, and intersect shrinks it. Moving and widening go through the private
 * helpers at the end of the class, which is where int gets its overflow handling.
 */
#ifndef INTERVAL_HH
#define INTERVAL_HH

#include "drul-array.hh"
#include "rational.hh"

#include <climits>
#include <cstddef>
#include <string>
#include <type_traits>

// The closed interval [left, right]; empty when left > right.  Each
// instance supplies infinity (), center () and T_to_string ().
template <class T>
struct Interval_t : public Drul_array<T>
{
  using Drul_array<T>::at;

  static T infinity ();
  static std::string T_to_string (T const &x);

  Interval_t () { set_empty (); }
  Interval_t (T const &left, T const &right) : Drul_array<T> (left, right) {}
  Interval_t (Drul_array<T> const &d) : Drul_array<T> (d) {}

  // For double this is [inf,-inf], so a first add_point (3) replaces both ends and gives [3,3].
  void set_empty ()
  {
    at (LEFT) = infinity ();
    at (RIGHT) = negated (infinity ());
  }
  void set_full ()
  {
    at (LEFT) = negated (infinity ());
    at (RIGHT) = infinity ();
  }
  bool is_empty () const { return at (LEFT) > at (RIGHT); }
  T length () const
  {
    // Crossed ends count as length 0, not as a negative length.
    if (at (RIGHT) > at (LEFT))
      return minus (at (RIGHT), at (LEFT));
    return T (0);
  }
  T center () const;

  void translate (T const &x)
  {
    at (LEFT) = plus (at (LEFT), x);
    at (RIGHT) = plus (at (RIGHT), x);
  }
  Interval_t &operator+= (T const &x)
  {
    translate (x);
    return *this;
  }
  Interval_t &operator-= (T const &x)
  {
    at (LEFT) = minus (at (LEFT), x);
    at (RIGHT) = minus (at (RIGHT), x);
    return *this;
  }
  // A negative x narrows: [0,4] widened by -3 becomes [3,1], which is empty.
  void widen (T const &x)
  {
    at (LEFT) = minus (at (LEFT), x);
    at (RIGHT) = plus (at (RIGHT), x);
  }
  T distance (T const &x) const
  {
    if (x > at (RIGHT))
      return minus (x, at (RIGHT));
    if (x < at (LEFT))
      return minus (at (LEFT), x);
    return T (0);
  }

  // The result also covers a gap between the two: [0,1] with [4,5] gives [0,5].
  void unite (Interval_t const &b)
  {
    if (b.at (LEFT) < at (LEFT))
      at (LEFT) = b.at (LEFT);
    if (b.at (RIGHT) > at (RIGHT))
      at (RIGHT) = b.at (RIGHT);
  }
  // Disjoint intervals leave crossed ends, which read as empty: [0,1] with [4,5] gives [4,1].
  void intersect (Interval_t const &b)
  {
    if (b.at (LEFT) > at (LEFT))
      at (LEFT) = b.at (LEFT);
    if (b.at (RIGHT) < at (RIGHT))
      at (RIGHT) = b.at (RIGHT);
  }
  void add_point (T const &x)
  {
    if (x < at (LEFT))
      at (LEFT) = x;
    if (x > at (RIGHT))
      at (RIGHT) = x;
  }
  bool contains (T const &x) const { return at (LEFT) <= x && x <= at (RIGHT); }

  // The ends trade places as well as signs, which keeps their order: [1,3] becomes [-3,-1].
  void negate ()
  {
    T left = at (LEFT);
    at (LEFT) = negated (at (RIGHT));
    at (RIGHT) = negated (left);
  }
  void swap ()
  {
    T left = at (LEFT);
    at (LEFT) = at (RIGHT);
    at (RIGHT) = left;
  }
  static bool left_less (Interval_t const &a, Interval_t const &b)
  {
    return a.at (LEFT) < b.at (LEFT);
  }

  std::string to_string () const
  {
    if (at (RIGHT) < at (LEFT))
      return "[empty]";
    return "[" + T_to_string (at (LEFT)) + "," + T_to_string (at (RIGHT)) + "]";
  }

private:
  // The int instance saturates instead of overflowing: empty and full
  // intervals hold the extreme values, and moving them must stay defined.
  static T negated (T const &x)
  {
    // -INT_MIN does not fit in an int.
    if constexpr (std::is_same_v<T, int>)
      return x == INT_MIN ? INT_MAX : -x;
    else
      return -x;
  }
  static T plus (T a, T const &b)
  {
    // The builtin reports the overflow and the sign of b tells its side: adding a positive b can
    // only pass INT_MAX.
    if constexpr (std::is_same_v<T, int>)
      return __builtin_add_overflow (a, b, &a) ? (b > 0 ? INT_MAX : INT_MIN) : a;
    else
      return a += b;
  }
  static T minus (T a, T const &b)
  {
    // The sides are reversed here, since subtracting a negative b moves upwards.
    if constexpr (std::is_same_v<T, int>)
      return __builtin_sub_overflow (a, b, &a) ? (b < 0 ? INT_MAX : INT_MIN) : a;
    else
      return a -= b;
  }
};

// Inclusion order: 0 equal, 1 when A contains B, -1 when B contains A,
// -2 otherwise.
template <class T>
int
Interval__compare (Interval_t<T> const &a, Interval_t<T> const &b)
{
  // Equal intervals would also pass the tests below, so equality is decided first. [0,4] against
  // [1,3] gives 1, and [0,2] against [1,3] gives -2.
  if (a.at (LEFT) == b.at (LEFT) && a.at (RIGHT) == b.at (RIGHT))
    return 0;
  if (a.at (LEFT) <= b.at (LEFT) && a.at (RIGHT) >= b.at (RIGHT))
    return 1;
  if (a.at (LEFT) >= b.at (LEFT) && a.at (RIGHT) <= b.at (RIGHT))
    return -1;
  return -2;
}

// A specialisation must be declared before a use would instantiate the member implicitly, so these
// stand in the header.
template <> double Interval_t<double>::infinity ();
template <> double Interval_t<double>::center () const;
template <> std::string Interval_t<double>::T_to_string (double const &x);

template <> int Interval_t<int>::infinity ();
template <> int Interval_t<int>::center () const;
template <> std::string Interval_t<int>::T_to_string (int const &x);

template <> size_t Interval_t<size_t>::infinity ();
template <> size_t Interval_t<size_t>::center () const;
template <> std::string Interval_t<size_t>::T_to_string (size_t const &x);

template <> Rational Interval_t<Rational>::infinity ();
template <> Rational Interval_t<Rational>::center () const;
template <> std::string Interval_t<Rational>::T_to_string (Rational const &x);

typedef Interval_t<double> Interval;

// The nearest integer, halves going up.
double round_halfway_up (double x);

#endif // INTERVAL_HH
