/*
 * Checks the arithmetic beneath MIDI output on hand-built audio objects: time to ticks, the
 * lengths of tied notes, and the volume along a dynamic ramp. The expected ticks rest on 384 to a
 * quarter note. Volume queries run inside logged, so a query outside the ramp is judged both by
 * the value it still returns and by the message it leaves.
 */
#include "audio-builder.hh"
#include "midi-test.hh"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// A whole note is 1536 ticks and the fraction is dropped: 1/7 gives 219.43, hence 219. Grace time
// is scaled before it joins the main time: 1/4 - 1/8 * 9/40 = 71/320, which is 340.8 ticks, hence
// 340.
TEST (Audio, moments_to_ticks)
{
  struct
  {
    Moment moment;
    int ticks;
  } const cases[] = {
    {Moment (Rational (3, 8)), 576},
    {Moment (Rational (1, 3)), 512},
    {Moment (Rational (1, 7)), 219},
    // Grace time counts 9/40, truncated toward zero.
    {Moment (Rational (0), Rational (-1, 16)), -21},
    {Moment (Rational (1, 4), Rational (-1, 8)), 340},
    // Saturated instead of an undefined conversion.
    {Moment (Rational (int64_t (1) << 40)), 2147483647},
    {Moment (Rational (-(int64_t (1) << 40))), -2147483647 - 1},
    {Moment (Rational (1, 0)), 2147483647},
  };
  for (auto const &c : cases)
    EXPECT_EQ (moment_to_ticks (c.moment), c.ticks) << c.moment.to_string ();
  EXPECT_EQ (remap_grace_duration (Moment (Rational (1, 4), Rational (-1, 8))),
             Moment (Rational (71, 320)));
  Audio_column column (Moment (Rational (1, 2)));
  column.offset_when (Moment (Rational (-1, 4)));
  EXPECT_EQ (column.ticks (), 384);
}

TEST (Audio, tie_chains)
{
  Moment const quarter (Rational (1, 4));
  Audio_note a (pitch_above_c (0), quarter, true, Pitch (), 0);
  Audio_note b (pitch_above_c (0), quarter, true, Pitch (), 0);
  Audio_note c (pitch_above_c (0), quarter, false, Pitch (), 0);
  // The length goes to the head of the chain, not to the direct neighbour: a grows to 1/2 here
  // and, through b, to 3/4 in the next call. Length 0 marks a note that an earlier one already
  // sounds.
  b.tie_to (&a, Moment ());
  c.tie_to (&b, Moment ());
  EXPECT_EQ (a.length, Moment (Rational (3, 4)));
  EXPECT_EQ (b.length, Moment ());
  EXPECT_EQ (c.length, Moment ());
  EXPECT_EQ (c.tie_head (), &a);
  EXPECT_EQ (a.tie_head (), &a);
  EXPECT_EQ (b.to_string (), "#<Audio_note pitch c' len 0 tied to #<Audio_note"
                             " pitch c' len 3/4 tie_event> tie_event>");
  EXPECT_EQ (c.to_string (), "#<Audio_note pitch c' len 0 tied to " + b.to_string () + ">");
  // A skip between the notes of a tie sounds too.
  Audio_note d (pitch_above_c (1), quarter, false, Pitch (), 0);
  Audio_note e (pitch_above_c (1), quarter, false, Pitch (), 0);
  // The head takes its own length, the skip and the tied note: 1/4 + 1/8 + 1/4 = 5/8.
  e.tie_to (&d, Moment (Rational (1, 8)));
  EXPECT_EQ (d.length, Moment (Rational (5, 8)));
}

TEST (Audio, volume_ramps)
{
  Moment const start (Rational (1));
  std::string log = logged ([&] {
    // The end moment itself lies outside the ramp. The log is compared whole, so its single
    // message must come from the query at +1, which still yields the target.
    Audio_span_dynamic ramp (start, 0.5);
    ramp.set_volume (0.5, 1.0);
    ramp.set_end_moment (start + Moment (1));
    EXPECT_DOUBLE_EQ (ramp.get_volume (start), 0.5);
    EXPECT_DOUBLE_EQ (ramp.get_volume (start + Moment (Rational (1, 4))), 0.625);
    EXPECT_DOUBLE_EQ (ramp.get_volume (start + Moment (1)), 1.0);
  });
  EXPECT_EQ (log, "programming error: asked to compute volume at +1.000000 for"
                  " dynamic span of duration 1.000000 starting at 1\n"
                  "continuing, cross fingers\n");

  struct
  {
    double start, target;
    double at_end;
    char const *message;
  } const volumes[] = {
    {-0.1, 0.8, 0.8, "invalid start volume: -0.100000"},
    {0.3, -1, 0.3, "invalid target volume: -1.000000"},
    {std::nan (""), 0.2, 0.2, "invalid start volume: nan"},
  };
  for (auto const &v : volumes)
    {
      Audio_span_dynamic ramp (Moment (), 0.5);
      ramp.set_end_moment (Moment (1));
      log = logged ([&] { ramp.set_volume (v.start, v.target); });
      EXPECT_NE (log.find (std::string ("programming error: ") + v.message), std::string::npos)
        << log;
      // The test for >= 0 is false for nan as well, so both bad starts fall back to the default. A
      // bad target falls back to the start, which leaves the ramp flat.
      double const start = v.start >= 0 ? v.start : Audio_span_dynamic::DEFAULT_VOLUME;
      EXPECT_DOUBLE_EQ (ramp.get_volume (Moment ()), start) << v.message;
      EXPECT_DOUBLE_EQ (ramp.get_volume (Moment (Rational (1, 2))), (start + v.at_end) / 2)
        << v.message;
    }

  Audio_span_dynamic ramp (Moment (1), 0.5);
  log = logged ([&] { ramp.set_end_moment (Moment (Rational (1, 2))); });
  EXPECT_NE (log.find ("programming error: end moment (1/2) < start moment (1)"),
             std::string::npos)
    << log;
  // An end before the start leaves an empty span, not a negative duration.
  EXPECT_EQ (ramp.duration, 0);
  // An end never set: every later moment is past the end.
  Audio_span_dynamic open (Moment (), 0.5);
  open.set_volume (0.5, 0.7);
  log = logged ([&] { EXPECT_DOUBLE_EQ (open.get_volume (Moment (2)), 0.7); });
  EXPECT_NE (log.find ("volume at +2.000000 for dynamic span of duration 0.000000"),
             std::string::npos)
    << log;
  // Before the start the start volume holds.
  log = logged ([&] { EXPECT_DOUBLE_EQ (open.get_volume (Moment (-1)), 0.5); });
  EXPECT_NE (log.find ("volume at -1.000000 for dynamic span"), std::string::npos) << log;
}
} // namespace
