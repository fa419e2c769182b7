/*
 * Checks note durations built from a log and dots, or from a rational length, together with their
 * text, length and ordering. A duration lasts 2 to the power of minus its log, extended by its
 * dots and multiplied by a factor. The tables go both ways, so the same rule is tested from
 * notation to length and back.
 */
#include "duration.hh"

#include "warn.hh"

#include <gtest/gtest.h>

TEST (Duration, length_and_text)
{
  // Each dot adds half of the previous part: log 3 with two dots is 1/8 + 1/16 + 1/32 = 7/32. A
  // factor multiplies the dotted length, so 3/2 times 3/2 gives 9/4. Log -1 lasts 2 and has no
  // number to print, so the text shows the log.
  struct Case
  {
    Duration d;
    Rational length;
    char const *text;
  } const cases[] = {
    { Duration (2, 0), Rational (1, 4), "4" },
    { Duration (2, 1), Rational (3, 8), "4." },
    { Duration (3, 2), Rational (7, 32), "8.." },
    { Duration (1, 2), Rational (7, 8), "2.." },
    { Duration (-1, 0), Rational (2), "log = -1" },
    { Duration (3, 0).compressed (Rational (2, 3)), Rational (1, 12), "8*2/3" },
    { Duration (2, 0).compressed (Rational (2, 3)), Rational (1, 6), "4*2/3" },
    { Duration (0, 1).compressed (Rational (3, 2)), Rational (9, 4), "1.*3/2" },
  };
  for (auto const &c : cases)
    {
      EXPECT_EQ (c.d.to_string (), c.text);
      EXPECT_EQ (c.d.get_length (), c.length) << c.text;
    }
}

TEST (Duration, order_by_length_only)
{
  Duration const dotted (2, 1);
  Duration const scaled = Duration (2, 0).compressed (Rational (3, 2));
  // Different notations, same length: 1/4 + 1/8 and 1/4 times 3/2 are both 3/8.
  EXPECT_EQ (Duration::compare (dotted, scaled), 0);
  EXPECT_LT (Duration::compare (Duration (3, 0), Duration (2, 0)), 0);
}

TEST (Duration, from_length)
{
  // 7/16 is exactly 1/4 + 1/8 + 1/16, so it needs two dots. 5/16 fits no dotted value: scaling
  // gives 1/4 with factor 5/4, and without scaling the remainder is dropped. Below 1/64 the log
  // stops at 6 and a factor is used even when scale is false, so 1/128 becomes 1/64 times 1/2.
  struct Case
  {
    Rational length;
    bool scale;
    int log, dots;
    Rational factor;
  } const cases[] = {
    { Rational (0), true, 0, 0, Rational (1) },
    { Rational (7, 16), false, 2, 2, Rational (1) },
    { Rational (3), false, -1, 1, Rational (1) },
    { Rational (5, 16), true, 2, 0, Rational (5, 4) },
    { Rational (5, 16), false, 2, 0, Rational (1) },
    { Rational (1, 3), true, 2, 0, Rational (4, 3) },
    { Rational (1, 64), false, 6, 0, Rational (1) },
    { Rational (1, 128), false, 6, 0, Rational (1, 2) },
    { Rational (3, 256), false, 6, 0, Rational (3, 4) },
    { Rational (3, 256), true, 6, 0, Rational (3, 4) },
    { Rational (7, 8), false, 1, 2, Rational (1) },
    // Parts beyond 31 bits.
    { Rational (int64_t (1) << 40), false, -40, 0, Rational (1) },
    { Rational (3, int64_t (1) << 40), true, 6, 0, Rational (3, int64_t (1) << 34) },
    { Rational ((int64_t (1) << 33) + 1, int64_t (1) << 35), true, 2, 0,
      Rational ((int64_t (1) << 33) + 1, int64_t (1) << 33) },
  };
  for (auto const &c : cases)
    {
      Duration const d (c.length, c.scale);
      std::string const what = c.length.to_string () + (c.scale ? " scaled" : "");
      EXPECT_EQ (d.duration_log (), c.log) << what;
      EXPECT_EQ (d.dot_count (), c.dots) << what;
      EXPECT_EQ (d.factor (), c.factor) << what;
      // Only scaled results must reproduce the length. Zero is left out because it yields a whole
      // note.
      if (c.scale && c.length.sign ())
        {
          EXPECT_EQ (d.get_length (), c.length) << what;
        }
    }
}

TEST (Duration, negative_length_is_a_whole_note)
{
  Log_capture capture;
  Duration const d (Rational (-1, 4), true);
  EXPECT_EQ (d.duration_log (), 0);
  EXPECT_EQ (d.dot_count (), 0);
  EXPECT_EQ (d.factor (), Rational (1));
  // Compared before the infinite length is built, so the text belongs to the negative one alone.
  EXPECT_EQ (capture.text (), "programming error: intlog2 with negative argument: -1\n"
                              "continuing, cross fingers\n");
  // An infinite length has no finite log and also falls back to an unscaled whole note.
  Duration const endless (Rational (1, 0), true);
  EXPECT_EQ (endless.duration_log (), 0);
  EXPECT_EQ (endless.factor (), Rational (1));
}
