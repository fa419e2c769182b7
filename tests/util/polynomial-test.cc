/*
 * Checks polynomials with real coefficients, a least squares line fit and a few numeric helpers.
 * Coefficients are stored from the constant term upward, and the tests compare these vectors
 * directly. Results that depend on rounding get a tolerance, the rest are exact. Where a function
 * reports bad input through the log, a Log_capture collects the text; an empty capture proves that
 * good input stays silent.
 */
#include "least-squares.hh"
#include "misc.hh"
#include "polynomial.hh"
#include "warn.hh"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Fills the coefficients directly, so that a test can also set up leading terms that are zero or
// tiny. poly ({ 2, -3, 1 }) is x^2 - 3x + 2.
Polynomial
poly (std::vector<double> c)
{
  Polynomial p;
  p.coefficients_ = c;
  return p;
}

TEST (Polynomial, construction_and_power)
{
  // The arguments are the constant and the linear coefficient. A zero linear term is dropped,
  // which leaves degree 0; with no coefficients at all the degree is -1 and the value 0.
  EXPECT_EQ (Polynomial (2, 0).degree (), 0);
  EXPECT_EQ (Polynomial (2, 3).coefficients_, (std::vector<double> { 2, 3 }));
  EXPECT_EQ (Polynomial ().degree (), -1);
  EXPECT_EQ (Polynomial ().eval (5), 0);
  EXPECT_EQ (Polynomial::power (2, Polynomial (-1, 1)).coefficients_,
             (std::vector<double> { 1, -2, 1 }));
  EXPECT_EQ (Polynomial::power (3, Polynomial (1, 1)).coefficients_,
             (std::vector<double> { 1, 3, 3, 1 }));
  EXPECT_EQ (Polynomial::power (0, Polynomial (-1, 1)).coefficients_, (std::vector<double> { 1 }));
  EXPECT_EQ (poly ({ 1, -3, 2 }).eval (2), 3);
}

TEST (Polynomial, arithmetic)
{
  Polynomial p = poly ({ 1, 2 });
  p += poly ({ 1, 1, 1 });
  EXPECT_EQ (p.coefficients_, (std::vector<double> { 2, 3, 1 }));
  // The missing higher terms count as zero, so the cubic coefficient becomes 0 - 4 = -4.
  p -= poly ({ 0, 0, 0, 4 });
  EXPECT_EQ (p.coefficients_, (std::vector<double> { 2, 3, 1, -4 }));
  p.scalarmultiply (0.5);
  EXPECT_EQ (p.coefficients_, (std::vector<double> { 1, 1.5, 0.5, -2 }));
  p.differentiate ();
  EXPECT_EQ (p.coefficients_, (std::vector<double> { 1.5, 1, -6 }));
  EXPECT_EQ (p.lc (), -6);

  // The receiver grows; its higher coefficients stay.
  Polynomial n = poly ({ 7 });
  n.set_negate (poly ({ 1, 2 }));
  EXPECT_EQ (n.coefficients_, (std::vector<double> { -1, -2 }));
  n = poly ({ 7, 7, 7 });
  n.set_negate (poly ({ 1, 2 }));
  EXPECT_EQ (n.coefficients_, (std::vector<double> { -1, -2, 7 }));

  // The derivative of a constant has no coefficients left, and differentiating that again must not
  // fail.
  Polynomial c = poly ({ 4 });
  c.differentiate ();
  EXPECT_EQ (c.degree (), -1);
  c.differentiate ();
  EXPECT_EQ (c.degree (), -1);

  EXPECT_EQ (Polynomial::multiply (poly ({ 1, 1 }), poly ({ -1, 1 })).coefficients_,
             (std::vector<double> { -1, 0, 1 }));
  EXPECT_EQ (Polynomial::multiply (Polynomial (), poly ({ 3 })).degree (), -1);
}

TEST (Polynomial, clean)
{
  // Only trailing coefficients are removed, and only if tiny: 1e-9 goes, 3e-8 stays. The constant
  // term is kept even when it is 0, so cleaning does not empty these polynomials.
  struct
  {
    std::vector<double> in, out;
  } const cases[] = {
    { { 1, 2, 1e-9 }, { 1, 2 } },
    { { 1, 0, 0 }, { 1 } },
    { { 5 }, { 5 } },
    { { 0 }, { 0 } },
    { { 1, 2, 3e-8 }, { 1, 2, 3e-8 } },
  };
  for (auto const &c : cases)
    {
      Polynomial p = poly (c.in);
      p.clean ();
      EXPECT_EQ (p.coefficients_, c.out);
    }
}

TEST (Polynomial, roots)
{
  // The roots must come in the order listed, which is not sorted in general: x^3 - 3x + 2 gives -2
  // before 1. That cubic lists its double root 1 once, while x^3 lists 0 three times. In the last
  // row the quartic term 1e-12 is negligible, so the roots are those of the cubic.
  struct
  {
    std::vector<double> coefficients, roots;
  } const cases[] = {
    { { 2, -3, 1 }, { 2, 1 } },
    // A double root is not reported.
    { { 1, -2, 1 }, {} },
    { { -6, 11, -6, 1 }, { 3, 2, 1 } },
    { { 2, -3, 0, 1 }, { -2, 1 } },
    { { 0, 0, 0, 1 }, { 0, 0, 0 } },
    { { -1, 0, 0, 1 }, { 1 } },
    { { 4, 2 }, { -2 } },
    { { 4, 0, 1 }, {} },
    { { 3 }, {} },
    { { -6, 11, -6, 1, 1e-12 }, { 3, 2, 1 } },
  };
  for (auto const &c : cases)
    {
      Polynomial p = poly (c.coefficients);
      std::vector<double> r = p.solve ();
      ASSERT_EQ (r.size (), c.roots.size ()) << testing::PrintToString (c.coefficients);
      for (size_t i = 0; i < r.size (); i++)
        EXPECT_NEAR (r[i], c.roots[i], 1e-9) << testing::PrintToString (c.coefficients);
      // Each computed root is put back into the polynomial; a log entry would mean that one of
      // them does not fit.
      Log_capture capture;
      p.check_sols (r);
      EXPECT_EQ (capture.text (), "");
    }
}

TEST (Polynomial, check_sol_reports_non_root)
{
  Log_capture capture;
  // The value at 3 is 9 - 9 + 2 = 2, so 3 is no root.
  poly ({ 2, -3, 1 }).check_sol (3);
  EXPECT_EQ (capture.text (), "programming error: not a root of polynomial\n\n"
                              "continuing, cross fingers\n");
}

TEST (Polynomial, minmax)
{
  // The extremes of x^2 lie at the bounds or where the derivative vanishes. On [-1,2] the minimum
  // is 0 at the inner point 0; on [1,2] that point is outside and the bound 1 gives the minimum.
  Polynomial sq = poly ({ 0, 0, 1 });
  {
    Log_capture capture;
    EXPECT_EQ (sq.minmax (-1, 2, true), 4);
    EXPECT_EQ (sq.minmax (-1, 2, false), 0);
    EXPECT_EQ (sq.minmax (1, 2, false), 1);
    EXPECT_EQ (capture.text (), "");
  }
  // Reversed bounds are reported and exchanged, so the values equal those for -1 to 2. Both calls
  // report, hence the doubled text.
  Log_capture capture;
  EXPECT_EQ (sq.minmax (2, -1, true), 4);
  EXPECT_EQ (sq.minmax (2, -1, false), 0);
  std::string const report = "programming error: left bound greater than right bound for "
                             "polynomial minmax.  flipping bounds.\n"
                             "continuing, cross fingers\n";
  EXPECT_EQ (capture.text (), report + report);
}

TEST (Least_squares, fits_line)
{
  // The start values differ from every expected result, so an output that was not written is
  // noticed.
  double coef = -1, offset = -1;
  {
    Log_capture capture;
    minimise_least_squares (&coef, &offset, { Offset (0, 1), Offset (1, 3), Offset (2, 5) });
    EXPECT_EQ (capture.text (), "");
  }
  EXPECT_DOUBLE_EQ (coef, 2);
  EXPECT_DOUBLE_EQ (offset, 1);

  std::string const report = "programming error: minimise_least_squares ():  Nothing to "
                             "minimise\nThis means that vertical spacing is triggered\n"
                             "before line breaking\n\ncontinuing, cross fingers\n";
  // Without two different x values there is no slope to fit. The slope becomes 0 and the offset
  // the mean of the y values: (4 + 6) / 2 = 5, or 0 without points.
  struct
  {
    std::vector<Offset> points;
    double offset;
  } const degenerate[] = {
    { { Offset (1, 4) }, 4 },
    { {}, 0 },
    { { Offset (1, 4), Offset (1, 6) }, 5 },
  };
  for (auto const &c : degenerate)
    {
      Log_capture capture;
      minimise_least_squares (&coef, &offset, c.points);
      EXPECT_EQ (capture.text (), report);
      EXPECT_EQ (coef, 0);
      EXPECT_EQ (offset, c.offset);
    }
}

TEST (Numeric, rounding_and_shaping)
{
  EXPECT_EQ (directed_round (1.2, DOWN), 1);
  EXPECT_EQ (directed_round (1.2, UP), 2);
  // CENTER rounds up here, like UP.
  EXPECT_EQ (directed_round (1.2, CENTER), 2);
  EXPECT_EQ (directed_round (-1.2, DOWN), -2);
  // With these parameters the curve is 1 up to 0 and reaches 0 at 2. It is no straight line:
  // halfway, at 1, it has already dropped to 0.25.
  EXPECT_EQ (peak_around (1, 2, -5), 1);
  EXPECT_EQ (peak_around (1, 2, 0), 1);
  EXPECT_EQ (peak_around (1, 2, 2), 0);
  EXPECT_EQ (peak_around (1, 2, 3), 0);
  EXPECT_DOUBLE_EQ (peak_around (1, 2, 1), 0.25);
  EXPECT_DOUBLE_EQ (log_2 (8), 3);
  EXPECT_EQ (convex_amplifier (2, 3, 0), 0);
  EXPECT_DOUBLE_EQ (convex_amplifier (1, 3, 1), 1);
}

TEST (Numeric, intlog2)
{
  // The logarithm is rounded down: 7 lies between 4 and 8 and gives 2, and INT32_MAX is 2^31 - 1
  // and gives 30.
  struct
  {
    int d, log;
  } const cases[] = { { 1, 0 }, { 2, 1 }, { 7, 2 }, { 8, 3 }, { 1024, 10 }, { INT32_MAX, 30 } };
  for (auto const &c : cases)
    EXPECT_EQ (intlog2<int> (c.d), c.log) << c.d;
}

TEST (Numeric, intlog2_of_non_positive_is_an_error)
{
  for (int d : { 0, -3 })
    {
      Log_capture capture;
      // The error count is shared by the whole process, so only its increase can be tested.
      int before = error_count ();
      EXPECT_EQ (intlog2<int> (d), 0);
      EXPECT_EQ (capture.text (), "error: intlog2 with negative argument: " + std::to_string (d) + "\n");
      EXPECT_EQ (error_count (), before + 1);
    }
}
} // namespace
