/*
 * Checks exact fractions with 64-bit parts that also know two infinities. Values are kept in
 * lowest terms with the sign in the numerator, and the tables compare them mainly through their
 * text, which shows reduction, sign and infinity at once. Parameterized tests run one body over
 * tables for printing, arithmetic and ordering; the single tests below them look at fields, limits
 * and overflow. Intermediate results may exceed 64 bits, and only a final result that does not fit
 * is approximated and reported.
 */
#include "rational.hh"

#include "warn.hh"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace
{
// A zero denominator makes an infinity with the sign of the numerator.
Rational const inf (1, 0);
Rational const minf (-1, 0);

struct Text_case
{
  Rational value;
  char const *text;
};

class Rational_text : public testing::TestWithParam<Text_case>
{
};

TEST_P (Rational_text, prints)
{
  EXPECT_EQ (GetParam ().value.to_string (), GetParam ().text);
}

// 6 / -4 is divided by 2 and its sign moves up, giving -3/2. A zero numerator gives 0 whatever the
// denominator, even 0 / 0, and a denominator of 1 is not printed.
INSTANTIATE_TEST_SUITE_P (
  construction, Rational_text,
  testing::Values (Text_case { Rational (6, -4), "-3/2" }, Text_case { Rational (4, 2), "2" },
                   Text_case { Rational (5, 0), "infinity" },
                   Text_case { Rational (-5, 0), "-infinity" }, Text_case { Rational (0, 0), "0" },
                   Text_case { Rational (0, -7), "0" }, Text_case { Rational (), "0" },
                   Text_case { Rational (-6, -4), "3/2" }, Text_case { Rational (3u), "3" },
                   Text_case { Rational (1, 1048576), "1/1048576" }));

// The conversion from double keeps only about 20 leading bits and cuts off the rest. 0.1 is 0.8 *
// 2^-3, and 0.8 * 2^20 = 838860.8 is cut to 838860; over 2^23 this reduces to 209715/2097152. For
// the tiny values, 0x1p-63 is half of 2^-62 and goes to 0, while 0x1.8p-62 is one and a half units
// and goes to two, which is 1/2^61.
INSTANTIATE_TEST_SUITE_P (
  from_double, Rational_text,
  testing::Values (
    Text_case { Rational (0.75), "3/4" }, Text_case { Rational (-2.5), "-5/2" },
    Text_case { Rational (1.0 / 3), "349525/1048576" },
    Text_case { Rational (0.1), "209715/2097152" }, Text_case { Rational (1e10), "9999990784" },
    Text_case { Rational (0.0), "0" }, Text_case { Rational (NAN), "0" },
    Text_case { Rational (HUGE_VAL), "infinity" }, Text_case { Rational (-HUGE_VAL), "-infinity" },
    // From 2^63 up there is no finite value.
    Text_case { Rational (0x1p63), "infinity" }, Text_case { Rational (-0x1p70), "-infinity" },
    Text_case { Rational (0x1p62), "4611686018427387904" },
    Text_case { Rational (0x1p-43), "1/8796093022208" },
    // Below 2^-62: the nearest multiple of 2^-62, ties to even.
    Text_case { Rational (0x1p-62), "1/4611686018427387904" },
    Text_case { Rational (0x1.8p-63), "1/4611686018427387904" },
    Text_case { Rational (0x1.8p-62), "1/2305843009213693952" },
    Text_case { Rational (0x1p-63), "0" }, Text_case { Rational (0x1p-64), "0" },
    Text_case { Rational (-1e-300), "0" }, Text_case { Rational (5e-324), "0" }));

enum Op
{
  ADD,
  SUB,
  MUL,
  DIV,
  MOD,
  // The quotient cut toward zero to a whole number, where DIV gives the exact fraction.
  DIV_RAT
};

struct Arith_case
{
  Rational a;
  Op op;
  Rational b;
  char const *result;
};

class Rational_arith : public testing::TestWithParam<Arith_case>
{
};

TEST_P (Rational_arith, computes)
{
  Arith_case const &c = GetParam ();
  Rational r;
  switch (c.op)
    {
    case ADD: r = c.a + c.b; break;
    case SUB: r = c.a - c.b; break;
    case MUL: r = c.a * c.b; break;
    case DIV: r = c.a / c.b; break;
    case MOD: r = c.a % c.b; break;
    case DIV_RAT: r = c.a.div_rat (c.b); break;
    }
  EXPECT_EQ (r.to_string (), c.result);
}

// When two infinities are added or subtracted, the left one decides the result. Zero times an
// infinity is 0, and so is a division or remainder by zero. A finite nonzero value divided by an
// infinity gives an infinity with the sign of the quotient. The remainder follows the sign of the
// left operand, since it belongs to a quotient cut toward zero: -7/2 leaves -1/2 after -3.
INSTANTIATE_TEST_SUITE_P (
  table, Rational_arith,
  testing::Values (
    Arith_case { Rational (1, 2), ADD, Rational (1, 3), "5/6" },
    Arith_case { Rational (1, 6), ADD, Rational (1, 3), "1/2" },
    Arith_case { Rational (1, 2), SUB, Rational (1, 2), "0" },
    Arith_case { inf, ADD, minf, "infinity" }, Arith_case { minf, ADD, inf, "-infinity" },
    Arith_case { minf, SUB, minf, "-infinity" }, Arith_case { Rational (3), ADD, inf, "infinity" },
    Arith_case { Rational (0), ADD, minf, "-infinity" },
    Arith_case { Rational (), ADD, Rational (1, 2), "1/2" },
    Arith_case { Rational (3), MUL, minf, "-infinity" }, Arith_case { Rational (0), MUL, inf, "0" },
    Arith_case { inf, MUL, Rational (0), "0" }, Arith_case { minf, MUL, Rational (-2), "infinity" },
    Arith_case { Rational (5), DIV, Rational (0), "0" }, Arith_case { inf, DIV, Rational (0), "0" },
    Arith_case { Rational (3), DIV, inf, "infinity" },
    Arith_case { Rational (-3), DIV, inf, "-infinity" },
    Arith_case { Rational (0), DIV, minf, "0" },
    Arith_case { Rational (3, 4), DIV, Rational (-3, 8), "-2" },
    Arith_case { Rational (7, 2), DIV_RAT, Rational (1), "3" },
    Arith_case { Rational (-7, 2), DIV_RAT, Rational (1), "-3" },
    Arith_case { Rational (7, 2), MOD, Rational (1), "1/2" },
    Arith_case { Rational (-7, 2), MOD, Rational (1), "-1/2" },
    Arith_case { Rational (7, 2), MOD, Rational (-1), "1/2" },
    Arith_case { Rational (7, 2), MOD, Rational (0), "0" },
    // Intermediate products beyond 64 bits, results that fit.
    Arith_case { Rational (1LL << 40, 3486784401LL), MUL, Rational (3486784401LL, 1LL << 40), "1" },
    Arith_case { Rational (INT64_MAX, 3), SUB, Rational (INT64_MAX - 3, 3), "1" },
    Arith_case { Rational (INT64_MAX - 2, INT64_MAX), DIV, Rational (INT64_MAX - 2, INT64_MAX),
                 "1" }));

TEST (Rational, difference_of_equal_values_is_normal_zero)
{
  // The table above sees only text. Here the fields show that zero is stored as 0/1 with sign 0,
  // without a leftover common denominator.
  Rational r = Rational (1, 2) - Rational (1, 2);
  EXPECT_EQ (r.sign (), 0);
  EXPECT_EQ (r.num (), 0);
  EXPECT_EQ (r.den (), 1);
}

TEST (Rational, fields_of_constructed_value)
{
  // The numerator carries the sign and the denominator stays positive.
  Rational r (6, -4);
  EXPECT_EQ (r.sign (), -1);
  EXPECT_EQ (r.num (), -3);
  EXPECT_EQ (r.den (), 2);
  EXPECT_EQ (sign (minf), -1);
  EXPECT_TRUE (minf.is_infinity ());
  EXPECT_FALSE (r.is_infinity ());
}

struct Compare_case
{
  Rational a, b;
  int result;
};

class Rational_compare : public testing::TestWithParam<Compare_case>
{
};

// Each row is also run with its operands exchanged, so compare must be antisymmetric, and the
// operators must agree with it.
TEST_P (Rational_compare, orders)
{
  Compare_case const &c = GetParam ();
  EXPECT_EQ (compare (c.a, c.b), c.result);
  EXPECT_EQ (compare (c.b, c.a), -c.result);
  EXPECT_EQ (c.a < c.b, c.result < 0);
  EXPECT_EQ (c.a == c.b, c.result == 0);
}

// An infinity equals itself and lies beyond any finite value. The first large pair is 1 + 1/2^61
// against 1 + 1/(2^61 + 2), so the left value is greater by a margin that a double cannot hold.
INSTANTIATE_TEST_SUITE_P (
  table, Rational_compare,
  testing::Values (Compare_case { minf, Rational (-5), -1 }, Compare_case { inf, inf, 0 },
                   Compare_case { Rational (1, 3), Rational (2, 6), 0 },
                   Compare_case { Rational (-1, 2), Rational (-1, 3), -1 },
                   Compare_case { Rational (), Rational (0), 0 },
                   Compare_case { Rational (-1, 7), Rational (), -1 },
                   Compare_case { Rational (1000000), inf, -1 },
                   // Equal as doubles; the cross products need more than 64 bits.
                   Compare_case { Rational ((1LL << 61) + 1, 1LL << 61),
                                  Rational ((1LL << 61) + 3, (1LL << 61) + 2), 1 },
                   Compare_case { Rational (-(INT64_MAX - 1), INT64_MAX),
                                  Rational (-(INT64_MAX - 2), INT64_MAX - 1), -1 }));

TEST (Rational, truncation)
{
  // Cut toward zero: -3.5 becomes -3, where rounding down would give -4.
  EXPECT_EQ (Rational (-7, 2).trunc_rat ().to_string (), "-3");
  EXPECT_EQ (Rational (-7, 2).trunc_int (), -3);
  EXPECT_EQ (inf.trunc_rat ().to_string (), "infinity");
  EXPECT_EQ (minf.trunc_rat ().to_string (), "-infinity");
  // An int64_t has no infinity, so its largest and smallest values stand in.
  EXPECT_EQ (inf.trunc_int (), std::numeric_limits<int64_t>::max ());
  EXPECT_EQ (minf.trunc_int (), std::numeric_limits<int64_t>::min ());
}

TEST (Rational, abs)
{
  EXPECT_EQ (Rational (-3, 4).abs ().to_string (), "3/4");
  EXPECT_EQ (minf.abs ().to_string (), "infinity");
  // Multiplication leaves meaningless magnitudes in an infinity.
  EXPECT_EQ ((Rational (-7, 3) * inf).abs ().to_string (), "infinity");
  EXPECT_EQ (Rational ().abs ().to_string (), "0");
  EXPECT_EQ (Rational ().abs (), Rational (0));
}

TEST (Rational, negate_and_invert)
{
  // Inverting must keep the sign in the numerator: -3/4 becomes -4/3, not 4/-3.
  Rational r (-3, 4);
  r.invert ();
  EXPECT_EQ (r.to_string (), "-4/3");
  r.negate ();
  EXPECT_EQ (r.to_string (), "4/3");
  EXPECT_EQ ((-inf).to_string (), "-infinity");
  Rational z;
  z %= Rational (3);
  EXPECT_EQ (z.to_string (), "0");
}

TEST (Rational, to_double)
{
  EXPECT_DOUBLE_EQ (static_cast<double> (Rational (1, 3)), 1.0 / 3);
  EXPECT_EQ (static_cast<double> (minf), -HUGE_VAL);
  EXPECT_EQ (static_cast<double> (Rational ()), 0.0);
  EXPECT_EQ (static_cast<double> (Rational (-5, 2)), -2.5);
}

TEST (Rational, smallest_integer_has_no_magnitude_below_two_to_63)
{
  // The magnitude of INT64_MIN is 2^63, one above INT64_MAX. Alone it becomes an infinity, but
  // divided by 2 it is 2^62 and fits, so the fraction is reduced before the limit applies. The
  // captured log is not compared here.
  Log_capture capture;
  EXPECT_EQ (Rational (INT64_MIN).to_string (), "-infinity");
  EXPECT_EQ (Rational (INT64_MIN, 2).to_string (), "-4611686018427387904");
  // A denominator of 2^63 cannot be kept either.
  EXPECT_EQ (Rational (INT64_MAX, INT64_MIN).to_string (), "-1");
}

// Results that do not fit are approximated through a double and reported.
TEST (Rational, overflow_is_approximated_and_reported)
{
  // The first sum is 2^63 and the product is -2^80, both beyond the finite range. In the third
  // case the denominators have no common factor, so the exact sum would need a denominator of
  // about 2^64, although its value is an ordinary small number.
  struct Case
  {
    Rational a, b;
    bool product;
    double expected;
  } const cases[] = {
    { Rational (1LL << 62), Rational (1LL << 62), false, HUGE_VAL },
    { Rational (1LL << 40), Rational (-(1LL << 40)), true, -HUGE_VAL },
    { Rational (1, (1LL << 32) + 15), Rational (1, (1LL << 32) + 17), false,
      1.0 / ((1LL << 32) + 15) + 1.0 / ((1LL << 32) + 17) },
  };
  for (Case const &c : cases)
    {
      Log_capture capture;
      Rational r = c.product ? c.a * c.b : c.a + c.b;
      EXPECT_EQ (capture.text (), "programming error: rational number out of range, result "
                                  "approximated\ncontinuing, cross fingers\n");
      // EXPECT_NEAR cannot compare infinities, because their difference is NaN. The tolerance for
      // finite values is relative, since a result that went through a double keeps only its
      // leading bits.
      if (std::isinf (c.expected))
        EXPECT_EQ (static_cast<double> (r), c.expected);
      else
        EXPECT_NEAR (static_cast<double> (r), c.expected, c.expected * 1e-6);
    }
}
} // namespace
