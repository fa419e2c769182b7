/*
 * Declares a polynomial as a plain coefficient vector with its arithmetic and root finding.
 */
#ifndef POLYNOMIAL_HH
#define POLYNOMIAL_HH

#include <vector>

// A real polynomial; coefficient i belongs to x^i.
struct Polynomial
{
  // May be empty, which evaluates to zero, and may carry zero leading coefficients until clean ()
  // runs.
  std::vector<double> coefficients_;

  Polynomial () = default;
  // a + b x; a constant when b is 0.
  Polynomial (double a, double b);

  double eval (double x) const;
  int degree () const { return static_cast<int> (coefficients_.size ()) - 1; }
  // Needs at least one coefficient.
  double &lc () { return coefficients_.back (); }
  double lc () const { return coefficients_.back (); }

  void scalarmultiply (double f);
  void set_negate (Polynomial const &p);
  void differentiate ();
  void operator+= (Polynomial const &p);
  void operator-= (Polynomial const &p);
  static Polynomial multiply (Polynomial const &p1, Polynomial const &p2);
  void operator*= (Polynomial const &p);
  static Polynomial power (int n, Polynomial const &p);

  void clean ();
  // Cleans the receiver first.
  std::vector<double> solve ();
  // These three read fixed indices up to their degree and divide by the leading coefficient, so
  // they need that many coefficients, as solve () ensures by cleaning and checking the degree.
  std::vector<double> solve_linear () const;
  std::vector<double> solve_quadric () const;
  std::vector<double> solve_cubic () const;
  double minmax (double l, double r, bool take_max) const;

  void check_sol (double x) const;
  void check_sols (std::vector<double> roots) const;
};

#endif // POLYNOMIAL_HH
