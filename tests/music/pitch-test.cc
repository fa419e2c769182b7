/*
 * Checks pitches and scales: folding and naming, heights, transposition, relative octaves, two
 * orderings, normalization and ranges. A pitch is an octave, a step from 0 to 6 and an alteration
 * in whole tones, where octave 0 starts at c'. The pitch tests run in a fixture that switches the
 * global default scale off and later restores it, while the scale test builds its own.
 */
#include "pitch-interval.hh"
#include "pitch.hh"
#include "scale.hh"

#include <gtest/gtest.h>

#include <climits>

namespace
{
// Pitches here are made without a default scale, which means the
// seven-step scale.
class No_default_scale : public testing::Test
{
protected:
  void SetUp () override
  {
    // The scale is global, so the old value is kept for TearDown and other tests are not affected.
    saved_ = default_global_scale;
    default_global_scale = SCM_BOOL_F;
  }
  void TearDown () override { default_global_scale = saved_; }

private:
  SCM saved_ = SCM_BOOL_F;
};

Pitch
p (int octave, int notename, Rational alteration = Rational (0))
{
  return Pitch (octave, notename, alteration);
}
} // namespace

TEST_F (No_default_scale, folding_and_text)
{
  // Steps outside 0 to 6 carry into the octave: step 7 is c'' and step -1 is the b below c'.
  // Alterations are named to the nearest quarter tone, so 1/8, halfway between none and 1/4,
  // prints as c', and 3/8 prints as cis'. 3/2 has no name and prints question marks; the backslash
  // keeps them from forming a trigraph with the quote.
  struct Case
  {
    Pitch pitch;
    char const *text;
    int octave, notename;
  } const cases[] = {
    { p (0, 7), "c''", 1, 0 },
    { p (0, -1), "b", -1, 6 },
    { p (0, 0), "c'", 0, 0 },
    { p (-1, 0), "c", -1, 0 },
    { p (-2, 0), "c,", -2, 0 },
    { p (0, 3, Rational (1, 2)), "fis'", 0, 3 },
    { p (-1, 6, Rational (-1, 2)), "bes", -1, 6 },
    { p (0, 0, Rational (3, 2)), "c?\?'", 0, 0 },
    { p (0, 0, Rational (-1)), "ceses'", 0, 0 },
    { p (0, 0, Rational (3, 4)), "cisih'", 0, 0 },
    { p (0, 0, Rational (1, 8)), "c'", 0, 0 },
    { p (0, 0, Rational (3, 8)), "cis'", 0, 0 },
  };
  for (auto const &c : cases)
    {
      EXPECT_EQ (c.pitch.to_string (), c.text);
      EXPECT_EQ (c.pitch.get_octave (), c.octave) << c.text;
      EXPECT_EQ (c.pitch.get_notename (), c.notename) << c.text;
    }
}

TEST_F (No_default_scale, octave_marks_are_capped)
{
  // A huge octave must not produce a huge string, so the marks stop at 100 in either direction.
  EXPECT_EQ (p (1000000000, 0).to_string (), "c" + std::string (100, '\''));
  EXPECT_EQ (p (-1000000000, 0).to_string (), "c" + std::string (100, ','));
}

TEST_F (No_default_scale, heights)
{
  EXPECT_EQ (p (0, 0, Rational (3, 2)).tone_pitch (), Rational (3, 2));
  EXPECT_EQ (p (0, 0, Rational (3, 2)).rounded_semitone_pitch (), 3);
  // A quarter tone is half a semitone, and halves round upward: 1/2 becomes 1 and -1/2 becomes 0.
  EXPECT_EQ (p (0, 0, Rational (1, 4)).rounded_semitone_pitch (), 1);
  EXPECT_EQ (p (0, 0, Rational (-1, 4)).rounded_semitone_pitch (), 0);
  EXPECT_EQ (p (0, 0, Rational (1, 2)).rounded_quartertone_pitch (), 2);
  EXPECT_EQ (p (1, 1).steps (), 8);
  EXPECT_EQ (p (-1, 6).tone_pitch (), Rational (-1, 2));
  // An infinite alteration must saturate the rounded height, and normalizing it must end instead
  // of stepping forever.
  Pitch const endless = p (0, 0, Rational (1, 0));
  EXPECT_EQ (endless.rounded_semitone_pitch (), INT_MAX);
  EXPECT_EQ (endless.normalized ().get_notename (), 0);
}

TEST_F (No_default_scale, transposition_and_intervals)
{
  // A pitch used as an interval is measured from c', so e' stands for a major third and takes e'
  // to gis'.
  Pitch const gis = p (0, 2).transposed (p (0, 2));
  EXPECT_EQ (gis.to_string (), "gis'");
  // Adding an augmented fifth to gis' gives a d raised twice, so the spelling is kept and not
  // simplified to e.
  Pitch const disis = gis.transposed (p (0, 4, Rational (1, 2)));
  EXPECT_EQ (disis.to_string (), "disis''");
  EXPECT_EQ (disis.get_alteration (), Rational (1));

  // From e' up to c'' is a minor sixth, which written from c' is aes'.
  Pitch const aes = pitch_interval (p (0, 2), p (1, 0));
  EXPECT_EQ (aes.to_string (), "aes'");
  EXPECT_EQ (pitch_interval (gis, gis).to_string (), "c'");
  EXPECT_EQ (p (1, 0).negated ().to_string (), "c");
  EXPECT_EQ (p (0, 3, Rational (1, 2)).transposed (p (0, 3, Rational (1, 2)).negated ()).to_string (),
             "c'");
  EXPECT_EQ (p (0, 4).transposed (Pitch ()).to_string (), "g'");
}

TEST_F (No_default_scale, relative_octave)
{
  // Written pitches count octave marks: -1 for none, 0 for one up-mark.
  struct Case
  {
    Pitch written;
    char const *result;
  } const cases[] = {
    { p (-1, 3), "f'" },
    { p (-1, 4), "g" },
    { p (-1, 0), "c'" },
    { p (0, 4), "g'" },
    { p (-1, 3, Rational (1, 2)), "fis'" },
    { p (-2, 0), "c" },
  };
  // The reference is c', and the nearest step wins before octave marks apply. f goes three steps
  // up and g three steps down, fis follows f although it is a tritone away, and one up-mark lifts
  // g to g'.
  for (auto const &c : cases)
    EXPECT_EQ (c.written.to_relative_octave (Pitch ()).to_string (), c.result);
}

TEST_F (No_default_scale, lexicographic_order)
{
  // The octave is compared first, so bis' sorts below c'' although both sound at the same height.
  EXPECT_LT (Pitch::compare (p (0, 6, Rational (1, 2)), p (1, 0)), 0);
  EXPECT_EQ (p (0, 6, Rational (1, 2)).tone_pitch (), p (1, 0).tone_pitch ());
  EXPECT_LT (Pitch::compare (p (0, 0, Rational (-1, 2)), p (0, 0)), 0);
}

TEST_F (No_default_scale, normalize)
{
  // An alteration over one whole tone moves to the neighbouring step: c plus 5/4 is d plus 1/4.
  // Exactly 1 is left alone. Crossing b changes the octave, and because b to c is a half tone, b
  // plus 3/2 leaves c with 1.
  struct Case
  {
    Pitch pitch;
    int octave, notename;
    Rational alteration;
  } const cases[] = {
    { p (0, 0, Rational (5, 4)), 0, 1, Rational (1, 4) },
    { p (0, 0, Rational (-5, 4)), -1, 6, Rational (-3, 4) },
    { p (0, 0, Rational (1)), 0, 0, Rational (1) },
    { p (0, 6, Rational (3, 2)), 1, 0, Rational (1) },
  };
  for (auto const &c : cases)
    {
      Pitch const n = c.pitch.normalized ();
      EXPECT_EQ (n.get_octave (), c.octave) << c.pitch.to_string ();
      EXPECT_EQ (n.get_notename (), c.notename) << c.pitch.to_string ();
      EXPECT_EQ (n.get_alteration (), c.alteration) << c.pitch.to_string ();
    }
}

TEST_F (No_default_scale, pitch_interval_ranges)
{
  Pitch const c = p (0, 0);
  // This bis sounds the same as c' but lies in the lower octave, so the two interval types must
  // treat it differently.
  Pitch const bis = p (-1, 6, Rational (1, 2));

  Pitch_interval sound;
  EXPECT_TRUE (sound.is_empty ());
  // The flags tell which ends moved. The first point sets both.
  Drul_array<bool> flags = sound.add_point (c);
  EXPECT_TRUE (flags[DOWN] && flags[UP]);
  EXPECT_FALSE (sound.is_empty ());
  EXPECT_EQ (Pitch::compare (sound[DOWN], c), 0);
  EXPECT_EQ (Pitch::compare (sound[UP], c), 0);
  flags = sound.add_point (bis);
  // Ranges by sound do not grow for an equal height, and the end keeps the spelling that came
  // first.
  EXPECT_FALSE (flags[DOWN] || flags[UP]);
  EXPECT_EQ (Pitch::compare (sound[DOWN], c), 0);

  Pitch_lexicographic_interval lex;
  EXPECT_TRUE (lex.is_empty ());
  lex.add_point (c);
  flags = lex.add_point (bis);
  // By spelling, bis is lower than c', so it becomes the new lower end.
  EXPECT_TRUE (flags[DOWN]);
  EXPECT_FALSE (flags[UP]);
  EXPECT_EQ (Pitch::compare (lex[DOWN], bis), 0);

  Pitch_interval wide (p (-1, 0), p (1, 0));
  flags = wide.add_point (p (0, 4));
  EXPECT_FALSE (flags[DOWN] || flags[UP]);
}

TEST (Scale, heights_and_validity)
{
  Scale const s (Scale::seven_step_tones ());
  EXPECT_EQ (s.step_count (), 7);
  EXPECT_EQ (s.normalize_step (-1), 6);
  // Step 9 is one octave and two steps, 6 + 2 tones, and octave -1 takes 6 off again.
  EXPECT_EQ (s.tones_at_step (9, -1), Rational (2));
  EXPECT_EQ (s.tones_at_step (-1, 0), Rational (-1, 2));
  // The last step is measured to the first one of the next octave: 6 - 11/2 = 1/2.
  EXPECT_EQ (s.step_size (6), Rational (1, 2));
  EXPECT_EQ (s.step_size (2), Rational (1, 2));

  EXPECT_TRUE (Scale::is_valid (Scale::seven_step_tones ()));
  EXPECT_FALSE (Scale::is_valid ({}));
  // Tones must stay below the octave at 6, rise strictly and be finite, and there must be at least
  // one. The first need not be 0, as the last case shows with -1.
  EXPECT_FALSE (Scale::is_valid ({ Rational (0), Rational (6) }));
  EXPECT_FALSE (Scale::is_valid ({ Rational (0), Rational (2), Rational (2) }));
  EXPECT_FALSE (Scale::is_valid ({ -Rational (1, 0), Rational (2) }));
  EXPECT_TRUE (Scale::is_valid ({ Rational (-1), Rational (2) }));
}
