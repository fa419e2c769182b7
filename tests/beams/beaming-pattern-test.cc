// Beaming patterns: the counts of each stem side from the stems' places
// in the metre.
#include "beaming-pattern.hh"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// One row of pattern input; pattern_of hands the fields to add_stem in this order, and the
// defaults let a table row give no more than start and count.
struct Stem_in
{
  Moment start;
  int count;
  bool invisible = false;
  // Scales the length that follows from the count, not the start. Triplet eighths therefore have
  // starts already written in real time, 1/8 × 2/3 = 1/12 apart, and carry the factor 2/3 as well.
  Rational factor = Rational (1);
};

Moment
at (long long n, long long d)
{
  return Moment (Rational (n, d));
}

// A 4/4 measure in single beats: four groups of one beat of 1/4 fill the measure length of 1. A
// test that changes one of these fields has to keep the others in mind.
Beaming_options
quarter_beats (bool subdivide = false, bool strict = false)
{
  Beaming_options o;
  o.grouping_ = {1, 1, 1, 1};
  o.subdivide_beams_ = subdivide;
  o.strict_beat_beaming_ = strict;
  o.base_moment_ = at (1, 4);
  o.measure_length_ = at (1, 1);
  return o;
}

// Adds the stems in the order given, without sorting by start; degenerate_lengths depends on that
// to get elements out of time order.
Beaming_pattern
pattern_of (std::vector<Stem_in> const &stems)
{
  Beaming_pattern p;
  for (Stem_in const &s : stems)
    p.add_stem (s.start, s.count, s.invisible, s.factor, false);
  return p;
}

// "(l,r) ..." for every element.
std::string
counts (Beaming_pattern const &p)
{
  std::string out;
  for (std::size_t i = 0; i < p.size (); i++)
    out += (i ? " (" : "(") + std::to_string (p.beamlet_count (i, LEFT)) + ","
           + std::to_string (p.beamlet_count (i, RIGHT)) + ")";
  return out;
}

// The values are joined in element order, so they line up with the stems of the row and with the
// pairs from counts.
std::string
importances (Beaming_pattern const &p)
{
  std::string out;
  for (std::size_t i = 0; i < p.size (); i++)
    out += (i ? " " : "") + std::to_string (p.rhythmic_importance (i));
  return out;
}

// Both expected strings are read from the same pattern after one beamify call. The importance
// string helps to tell a wrong place in the metre from a wrong choice of beam sides.
struct Pattern_case
{
  char const *what;
  std::vector<Stem_in> stems;
  Beaming_options options;
  char const *importance;
  char const *result;
};
} // namespace

TEST (Beaming_pattern, beamify_table)
{
  Rational const triplet (2, 3);
  Beaming_options exhausted = quarter_beats ();
  // One group of two beats covers 0 to 1/2. The row that uses this starts at 1/2, where the
  // grouping is used up, and still gets beats at 1/2 and 3/4: importances -2 2 -2.
  exhausted.grouping_ = {2};
  // In these rows a stem on a beat gets a negative importance and one between beats a positive
  // one: starts 0, 1/8 and 3/16 give -2 2 4. The left side of the first stem and the right side of
  // the last keep the full count; beamify lowers inner sides alone.
  std::vector<Pattern_case> const cases = {
    {"one element is left alone", {{at (0, 1), 1}}, quarter_beats (), "0", "(1,1)"},
    {"two elements: nothing to join", {{at (0, 1), 1}, {at (1, 8), 2}},
     quarter_beats (), "-2 2", "(1,1) (2,2)"},
    {"four eighths", {{at (0, 1), 1}, {at (1, 8), 1}, {at (1, 4), 1}, {at (3, 8), 1}},
     quarter_beats (), "-2 2 -2 2", "(1,1) (1,1) (1,1) (1,1)"},
    {"eighth, two sixteenths: the middle points right",
     {{at (0, 1), 1}, {at (1, 8), 2}, {at (3, 16), 2}}, quarter_beats (),
     "-2 2 4", "(1,1) (1,2) (2,2)"},
    {"two sixteenths, eighth: the middle points left",
     {{at (0, 1), 2}, {at (1, 16), 2}, {at (1, 8), 1}}, quarter_beats (),
     "-2 4 2", "(2,2) (2,1) (1,1)"},
    {"dotted pairs", {{at (0, 1), 1}, {at (3, 16), 2}, {at (1, 4), 1}, {at (7, 16), 2}},
     quarter_beats (), "-2 4 -2 4", "(1,1) (2,1) (1,1) (2,2)"},
    {"eight sixteenths",
     {{at (0, 1), 2}, {at (1, 16), 2}, {at (1, 8), 2}, {at (3, 16), 2},
      {at (1, 4), 2}, {at (5, 16), 2}, {at (3, 8), 2}, {at (7, 16), 2}},
     quarter_beats (), "-2 4 2 4 -2 4 2 4",
     "(2,2) (2,2) (2,2) (2,2) (2,2) (2,2) (2,2) (2,2)"},
    {"eight sixteenths, subdivided: one beam joins the beats",
     {{at (0, 1), 2}, {at (1, 16), 2}, {at (1, 8), 2}, {at (3, 16), 2},
      {at (1, 4), 2}, {at (5, 16), 2}, {at (3, 8), 2}, {at (7, 16), 2}},
     quarter_beats (true), "-2 4 2 4 -2 4 2 4",
     "(2,2) (2,2) (2,2) (2,1) (1,2) (2,2) (2,2) (2,2)"},
    {"six triplet eighths: one group of three beats",
     {{at (0, 1), 1, false, triplet}, {at (1, 12), 1, false, triplet},
      {at (1, 6), 1, false, triplet}, {at (1, 4), 1, false, triplet},
      {at (1, 3), 1, false, triplet}, {at (5, 12), 1, false, triplet}},
     quarter_beats (), "-2 1 1 -1 1 1", "(1,1) (1,1) (1,1) (1,1) (1,1) (1,1)"},
    {"an invisible stem between a sixteenth and an eighth",
     {{at (0, 1), 2}, {at (1, 16), 2, true}, {at (1, 8), 1}}, quarter_beats (),
     "-2 4 2", "(2,2) (1,1) (1,1)"},
    {"an exhausted grouping goes on in single beats",
     {{at (1, 2), 1}, {at (5, 8), 1}, {at (3, 4), 1}}, exhausted, "-2 2 -2",
     "(1,1) (1,1) (1,1)"},
    {"a beam before the bar line is moved by a measure",
     {{at (-1, 8), 1}, {at (0, 1), 2}, {at (1, 16), 2}}, quarter_beats (),
     "2 -2 4", "(1,1) (1,2) (2,2)"},
    {"grace notes are measured on their grace time",
     {{Moment (Rational (0), Rational (-1, 4)), 1},
      {Moment (Rational (0), Rational (-1, 8)), 1}},
     quarter_beats (), "-2 2", "(1,1) (1,1)"},
    // Beamlets between unequal neighbours point at the fewer beams, or
    // with strict beat beaming at the less important neighbour.
    {"unequal neighbours", {{at (0, 1), 1}, {at (3, 16), 2}, {at (1, 4), 3}},
     quarter_beats (), "-2 4 -2", "(1,1) (1,2) (3,3)"},
    {"unequal neighbours, strict", {{at (0, 1), 1}, {at (3, 16), 2}, {at (1, 4), 3}},
     quarter_beats (false, true), "-2 4 -2", "(1,1) (2,1) (3,3)"},
    {"a base moment that is not positive counts as a quarter",
     {{at (0, 1), 1}, {at (1, 8), 2}, {at (3, 16), 2}},
     [] {
       // Differs from quarter_beats in the base moment alone, so the expected strings equal those
       // of the row with an eighth and two sixteenths.
       Beaming_options o = quarter_beats ();
       o.base_moment_ = Moment (0);
       return o;
     }(),
     "-2 2 4", "(1,1) (1,2) (2,2)"},
  };
  for (Pattern_case const &c : cases)
    {
      // A new pattern for each row, because beamify changes the counts in place.
      Beaming_pattern p = pattern_of (c.stems);
      p.beamify (c.options);
      // The row's text names the failing case, and EXPECT rather than ASSERT lets the remaining
      // rows run.
      EXPECT_EQ (importances (p), c.importance) << c.what;
      EXPECT_EQ (counts (p), c.result) << c.what;
    }
}

TEST (Beaming_pattern, moments_and_splits)
{
  Beaming_pattern p = pattern_of ({{at (0, 1), 1},
                                   {at (1, 8), 2, false, Rational (2, 3)},
                                   {at (1, 4), 1}});
  // One beam means an eighth: the first stem starts at 0 and ends at 1/8.
  EXPECT_EQ (p.end_moment (0), at (1, 8));
  // A sixteenth of a triplet: 1/16 × 2/3.
  EXPECT_EQ (p.end_moment (1), at (1, 8) + at (1, 24));
  // Measured from the start of the element to the end of the last one: 1/4 + 1/8 - 0 = 3/8.
  EXPECT_EQ (p.remaining_length (0), at (3, 8));
  // Three elements have the indices 0 to 2, so 3 is the first index past the end and must throw.
  EXPECT_THROW (p.beamlet_count (3, LEFT), std::out_of_range);

  // Split at the last index: an empty rest, nothing lost.
  Beaming_pattern rest = p.split_pattern (2);
  // The index names the last element that stays in the pattern; with 2 of 0 to 2 nothing is left
  // to move.
  EXPECT_EQ (rest.size (), 0u);
  EXPECT_EQ (p.size (), 3u);

  // Split after the first: the rest keeps its starts, factors and the
  // larger count of each element.
  p.beamify (quarter_beats ());
  rest = p.split_pattern (0);
  EXPECT_EQ (p.size (), 1u);
  ASSERT_EQ (rest.size (), 2u);
  EXPECT_EQ (rest.start_moment (0), at (1, 8));
  EXPECT_EQ (rest.factor (0), Rational (2, 3));
  EXPECT_EQ (rest.beamlet_count (0, LEFT), 2);
  // Importances do not move along with a split: the rest reads 0 although beamify ran before, so
  // it needs its own beamify call.
  EXPECT_EQ (rest.rhythmic_importance (0), 0);
}

TEST (Beaming_pattern, degenerate_lengths)
{
  // Elements out of time order leave a negative remaining length for the
  // subdivision: a beam count of 0, never a fatal error.
  Beaming_pattern p = pattern_of (
    {{at (0, 1), 2}, {at (1, 16), 2}, {at (1, 4), 2}, {at (0, 1), 2}});
  // The last stem starts at 0 and ends at 1/16, so from the third stem at 1/4 the remaining length
  // is 1/16 - 1/4 = -3/16.
  p.beamify (quarter_beats (true));
  // The two sides that meet at 1/4 still show one beam, not 0.
  EXPECT_EQ (counts (p), "(2,2) (2,1) (1,2) (2,2)");
}
