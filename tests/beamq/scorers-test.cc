// The seven scorers, the candidate records and the heap over hand-made
// problems: no grob is involved.

#include "beam-quanting.hh"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Two up stems two units apart on a five-line staff, staff space 1, a
// beam of one level, the unquantised line flat at 0.
Beam_scoring_problem
two_up ()
{
  Beam_scoring_problem p;
  p.staff_space_ = 1.0;
  p.beam_thickness_ = 0.48;
  p.line_thickness_ = 0.1;
  p.x_span_ = 2.0;
  p.staff_radius_ = 2.0;
  p.beam_translation_ = 0.81;
  p.edge_beam_counts_ = Drul_array<int> (1, 1);
  p.edge_dirs_ = Drul_array<Direction> (UP, UP);
  p.unquanted_y_ = Drul_array<double> (0.0, 0.0);
  for (double x : {0.0, 2.0})
    {
      p.stem_infos_.push_back (Stem_info {UP, 3.0, 2.5});
      p.stem_xpositions_.push_back (x);
      p.stem_ypositions_.push_back (0.0);
      p.is_normal_.push_back (true);
    }
  p.normal_stem_count_ = 2;
  return p;
}

struct Scorer_case
{
  char const *what;
  std::function<void (Beam_scoring_problem &)> setup;
  Drul_array<double> y;
  int scorer;
  double demerit;
  std::string card;
};

void
check_scorers (std::vector<Scorer_case> const &cases)
{
  for (Scorer_case const &c : cases)
    {
      Beam_scoring_problem p = two_up ();
      if (c.setup)
        c.setup (p);
      Beam_configuration config;
      config.y = c.y;
      config.next_scorer_todo = c.scorer;
      config.keeps_card = true;
      std::int64_t const before = Beam_scoring_problem::score_count ();
      EXPECT_EQ (p.one_scorer (&config), c.scorer + 1) << c.what;
      EXPECT_EQ (Beam_scoring_problem::score_count (), before + 1) << c.what;
      EXPECT_NEAR (config.demerits, c.demerit, 1e-9) << c.what;
      EXPECT_EQ (config.score_card_, c.card) << c.what;
    }
}
} // namespace

TEST (Beam_scorers, slopes)
{
  check_scorers ({
    {"steeper than the damped rise", nullptr, {0, 1}, 1, 15, " Si 15.00"},
    {"flatter than the damped rise",
     [] (Beam_scoring_problem &p) { p.unquanted_y_ = {0, 1}; },
     {0, 0}, 1, 10, " Si 10.00"},
    {"cross-staff weighs ten times",
     [] (Beam_scoring_problem &p) {
       p.unquanted_y_ = {0, 1};
       p.is_xstaff_ = true;
     },
     {0, 0}, 1, 100, " Si 100.00"},
    {"equal rises", [] (Beam_scoring_problem &p) { p.unquanted_y_ = {1, 0}; },
     {3, 2}, 1, 0, ""},
    {"steeper than the melody",
     [] (Beam_scoring_problem &p) { p.musical_dy_ = -0.5; }, {0, 1}, 2, 200,
     " Sm 200.00"},
    {"flatter than the melody",
     [] (Beam_scoring_problem &p) { p.musical_dy_ = 0.5; }, {0, 0.25}, 2, 0,
     ""},
    {"both flat", nullptr, {1, 1}, 3, 0, ""},
    {"sloped against a flat damped line", nullptr, {1, 0.5}, 3, 800,
     " Sd 800.00"},
    {"flat against a clear slope",
     [] (Beam_scoring_problem &p) { p.unquanted_y_ = {0, 1}; }, {0, 0}, 3, 800,
     " Sd 800.00"},
    // 0.02 over two units is 0.01 per unit: only a hint.
    {"flat against a slope that rounds to zero",
     [] (Beam_scoring_problem &p) { p.unquanted_y_ = {0, 0.02}; }, {0, 0}, 3,
     20, " Sd 20.00"},
    {"same sense", [] (Beam_scoring_problem &p) { p.unquanted_y_ = {0, 1}; },
     {0, 0.5}, 3, 0, ""},
    {"opposite sense",
     [] (Beam_scoring_problem &p) { p.unquanted_y_ = {0, 1}; }, {0, -0.5}, 3,
     800, " Sd 800.00"},
  });
}

TEST (Beam_scorers, quants)
{
  auto counts = [] (int l, int r, Direction e) {
    return [=] (Beam_scoring_problem &p) {
      p.edge_beam_counts_ = {l, r};
      p.edge_dirs_ = {e, e};
    };
  };
  check_scorers ({
    {"flat between two lines", nullptr, {0.5, 0.5}, 4, 500, " H 500.00"},
    {"flat between two lines below", nullptr, {-1.5, -1.5}, 4, 500,
     " H 500.00"},
    {"flat on a line", nullptr, {1, 1}, 4, 0, ""},
    {"flat between lines, outside the staff", nullptr, {2.5, 2.5}, 4, 0, ""},
    {"sloped between lines", nullptr, {0.5, 1.5}, 4, 0, ""},
    // The gap under a beam at 0.5 holds the middle line, 0.115 from its
    // lower edge: 10 * (0.39 + 1.22 * 0.115 / 0.421) at each end.
    {"gap over the middle line", nullptr, {0.5, 0.5}, 5, 14.492872570194386,
     " Fl 14.49"},
    {"hanging clear of the lines", nullptr, {0, 0}, 5, 0, ""},
    // The gaps between first and second beams hold a line: Fl at every
    // end; then 5 for each end whose second beam sits (hangs) on a line.
    {"second beams sitting on lines", counts (2, 2, UP), {0.19, 0.19}, 5,
     9.275377969762415 + 10, " Fl 9.28 Fs 10.00"},
    {"second beams hanging from lines", counts (2, 2, DOWN), {-0.19, 0.81},
     5, 9.275377969762417 + 10, " Fl 9.28 Fs 10.00"},
    {"second beams of an up beam sloping up", counts (2, 2, UP), {0.19, 1.19},
     5, 9.275377969762415, " Fl 9.28"},
    {"third beams on lines", counts (3, 3, UP), {0, 0}, 5,
     6.183585313174942 + 20.0 / 3, " Fl 6.18 Fs 6.67"},
    {"only the left end has two beams", counts (2, 1, UP), {0.19, 0.19}, 5,
     4.6376889848812075 + 5, " Fl 4.64 Fs 5.00"},
  });
}

TEST (Beam_scorers, stem_lengths_and_collisions)
{
  auto knee = [] (Beam_scoring_problem &p) {
    p.is_knee_ = true;
    p.stem_infos_[1] = Stem_info {DOWN, -3.0, -2.5};
    p.unquanted_y_ = {0, 1};
  };
  auto obstacle = [] (double base, Interval beam_y) {
    return [=] (Beam_scoring_problem &p) {
      p.collisions_.push_back (
        Beam_collision {1.0, Interval (1.5, 2.0), base, beam_y});
    };
  };
  Interval const beam (-0.25, 0.25);
  check_scorers ({
    {"ideal lengths", nullptr, {3, 3}, 6, 0, ""},
    // Half a space short of the shortest end: 5000 * 0.5 + 5 * 1.5 each,
    // averaged over the two up stems.
    {"short stems", nullptr, {2, 2}, 6, 2507.5, " L 2507.50"},
    {"long stems", nullptr, {4, 5}, 6, 7.5, " L 7.50"},
    {"a stem that is not normal does not count",
     [] (Beam_scoring_problem &p) { p.is_normal_[0] = false; }, {3, 2}, 6,
     2507.5, " L 2507.50"},
    // A knee: one stem a side, each side its own average, the side of the
    // slope nudged by 0.01.
    {"knee", knee, {3, -3}, 6, 0.01, " L 0.01"},
    {"knee stems one space long", knee, {4, -4}, 6, 10, " L 10.00"},
    {"clear by the padding", obstacle (1.0, beam), {0.75, 0.75}, 7, 0, ""},
    {"half the padding", obstacle (1.0, beam), {1, 1}, 7, 62.5, " C 62.50"},
    {"overlapping", obstacle (1.0, beam), {1.5, 1.5}, 7, 500, " C 500.00"},
    {"base penalty", obstacle (0.1, beam), {1.5, 1.5}, 7, 50, " C 50.00"},
    {"no beam at the obstacle", obstacle (1.0, Interval ()), {1.5, 1.5}, 7, 0,
     ""},
    {"the beam line at x", obstacle (1.0, beam), {0.5, 1.5}, 7, 62.5,
     " C 62.50"},
    {"no scorer eight", nullptr, {0, 0}, 8, 0, ""},
  });
}

TEST (Beam_configuration, records)
{
  Beam_configuration const c
    = Beam_configuration::new_config ({2.7, -1.2}, {0.19, -0.5});
  EXPECT_DOUBLE_EQ (c.y[LEFT], 2.19);
  EXPECT_DOUBLE_EQ (c.y[RIGHT], -1.5);
  EXPECT_DOUBLE_EQ (c.demerits, 0.69 / 1000);
  EXPECT_EQ (c.next_scorer_todo, 1);
  EXPECT_FALSE (c.done ());

  Beam_configuration d;
  EXPECT_EQ (d.next_scorer_todo, 0);
  EXPECT_EQ (d.demerits, 0);
  d.add (1.005, "Si");
  d.add (0, "H");
  EXPECT_EQ (d.score_card_, "") << "cards are kept only when asked";
  d.keeps_card = true;
  d.add (2.5, "L");
  d.add (0, "C");
  d.add (-1, "Fl");
  EXPECT_EQ (d.score_card_, " L 2.50 Fl -1.00");
  EXPECT_DOUBLE_EQ (d.demerits, 2.505);
  d.next_scorer_todo = 8;
  EXPECT_TRUE (d.done ());
}

TEST (Beam_configuration, heap_order)
{
  // Pops of equal demerits follow the heap's own rules: after the first
  // pop the last entry sits at the root and is not sunk below an equal
  // child.
  struct Case
  {
    std::vector<double> demerits;
    std::string order;
  };
  std::vector<Case> const cases = {
    {{1, 1, 1}, "acb"},
    {{1, 1, 1, 1}, "adcb"},
    {{0, 0, 0, 0, 0}, "aedcb"},
    {{3, 2, 1, 0}, "dcba"},
    {{2, 0, 2, 0, 1}, "bdeca"},
  };
  for (Case const &c : cases)
    {
      std::vector<Beam_configuration> configs (c.demerits.size ());
      Beam_configuration_heap heap;
      for (std::size_t i = 0; i < configs.size (); i++)
        {
          configs[i].demerits = c.demerits[i];
          heap.push (&configs[i]);
        }
      std::string order;
      while (!heap.empty ())
        order += char ('a' + (heap.pop () - configs.data ()));
      EXPECT_EQ (order, c.order);
    }
}

TEST (Beam_quanting, grid)
{
  struct Case
  {
    char const *what;
    std::function<void (Beam_scoring_problem &)> setup;
    std::size_t count;
  };
  auto add_obstacle = [] (Beam_scoring_problem &p) {
    p.collisions_.push_back (Beam_collision {});
  };
  std::vector<Case> const cases = {
    {"default region", nullptr, 256},
    {"knee", [] (Beam_scoring_problem &p) { p.is_knee_ = true; }, 1024},
    {"collisions", add_obstacle, 1024},
    {"knee and collisions",
     [&] (Beam_scoring_problem &p) {
       p.is_knee_ = true;
       add_obstacle (p);
     },
     2304},
    {"the largest region",
     [&] (Beam_scoring_problem &p) {
       p.parameters_.region_size = 32;
       p.is_knee_ = true;
       add_obstacle (p);
     },
     82944},
    {"no region", [] (Beam_scoring_problem &p) { p.parameters_.region_size = 0; },
     0},
    // Only 1 and 1.19 (sit) lie in [1, 1.2], for each of 16 right ends.
    {"left quant range",
     [] (Beam_scoring_problem &p) { p.quant_range_[LEFT] = Interval (1, 1.2); },
     32},
    {"right quant range empty",
     [] (Beam_scoring_problem &p) { p.quant_range_[RIGHT] = Interval (5, 6); },
     0},
  };
  for (Case const &c : cases)
    {
      Beam_scoring_problem p = two_up ();
      if (c.setup)
        c.setup (p);
      std::vector<Beam_configuration> configs;
      p.generate_quants (&configs);
      EXPECT_EQ (configs.size (), c.count) << c.what;
    }

  // Around the truncated start, in generation order, every end a quant.
  Beam_scoring_problem p = two_up ();
  p.unquanted_y_ = {3.7, -2.2};
  std::vector<Beam_configuration> configs;
  p.generate_quants (&configs);
  ASSERT_EQ (configs.size (), 256u);
  EXPECT_DOUBLE_EQ (configs.front ().y[LEFT], 1);
  EXPECT_DOUBLE_EQ (configs.front ().y[RIGHT], -4);
  EXPECT_DOUBLE_EQ (configs[1].y[RIGHT], -4 + 0.19);
  EXPECT_DOUBLE_EQ (configs.back ().y[LEFT], 4.81);
  EXPECT_DOUBLE_EQ (configs.back ().y[RIGHT], -0.19);
  for (Beam_configuration const &c : configs)
    for (Direction d : {LEFT, RIGHT})
      {
        double const f = c.y[d] - std::floor (c.y[d]);
        bool const quant = std::fabs (f) < 1e-9 || std::fabs (f - 0.19) < 1e-9
                           || std::fabs (f - 0.5) < 1e-9
                           || std::fabs (f - 0.81) < 1e-9;
        EXPECT_TRUE (quant) << c.y[d];
      }

  // More than four beams of full length: the grid of an end far out in
  // its direction moves back by (count - 4) * (1 - translation).
  Beam_scoring_problem s = two_up ();
  s.max_beam_count_ = 6;
  s.beam_translation_ = 0.75;
  s.unquanted_y_ = {3, 0};
  configs.clear ();
  s.generate_quants (&configs);
  ASSERT_EQ (configs.size (), 256u);
  // Left -2 + 3 = 1 stays; right 1.5 + 0 stays; left -0.5 + 3 = 2.5 is not
  // beyond 2.5; left 0 + 3 and 0.19 + 3 move to 2.5 and 2.69.
  EXPECT_DOUBLE_EQ (configs.front ().y[LEFT], 1);
  EXPECT_DOUBLE_EQ (configs[6 * 16].y[LEFT], 2.5);
  EXPECT_DOUBLE_EQ (configs[8 * 16].y[LEFT], 2.5);
  EXPECT_DOUBLE_EQ (configs[9 * 16].y[LEFT], 2.69);
  EXPECT_DOUBLE_EQ (configs[8 * 16 + 14].y[RIGHT], 1.5);
  s.is_knee_ = true;
  configs.clear ();
  s.generate_quants (&configs);
  EXPECT_DOUBLE_EQ (configs[16 * 32].y[LEFT], 3) << "no shift for a knee";
}
