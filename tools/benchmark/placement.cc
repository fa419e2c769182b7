// Times side positioning and outside-staff placement on long lines, each
// with the shortcuts that bound their work and without them (the whole
// walk); prints one row per size.  Not a test: run it by hand.
//
//   build/tests/placement/placement_benchmark [--gtest_filter=...]

#include "placement-fixture.hh"

#include "axis-group-interface.hh"
#include "side-position-interface.hh"
#include "unpure-pure-container.hh"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <random>

namespace
{
double
seconds_of (std::function<void ()> const &f)
{
  auto const t0 = std::chrono::steady_clock::now ();
  f ();
  return std::chrono::duration<double> (std::chrono::steady_clock::now () - t0)
    .count ();
}
} // namespace

TEST (Placement_benchmark, victim_beside_many_supports)
{
  // One victim over m supports side by side: their outlines merged one
  // after another, against the balanced merge that placement uses.
  std::printf ("%8s %12s %12s %12s\n", "m", "in a row s", "balanced s",
               "placement s");
  for (int m = 1000; m <= 100000; m *= 10)
    {
      std::vector<Skyline_pair> pairs;
      for (int i = 0; i < m; i++)
        pairs.emplace_back (std::vector<Box> {box (i, i + 0.9, 0, 1 + i % 7)},
                            X);
      double const row = seconds_of ([&] {
        Skyline s (UP);
        for (Skyline_pair const &p : pairs)
          s.merge (p[UP]);
      });
      double const balanced = seconds_of ([&] { Skyline_pair all (pairs); });
      Placement_fixture p (false);
      Item *v = p.victim (box (0, m, 0, 1), "(direction . 1)");
      for (int i = 0; i < m; i++)
        p.support (v, box (i, i + 0.9, 0, 1 + i % 7));
      double const placed = seconds_of ([&] {
        Side_position_interface::aligned_side (v, Y, false, 0, 0, nullptr);
      });
      std::printf ("%8d %12.4f %12.4f %12.4f\n", m, row, balanced, placed);
    }
}

TEST (Placement_benchmark, outside_staff_line)
{
  // n outside-staff objects along one staff whose outline has a building
  // per column.
  std::printf ("%8s %12s %12s\n", "n", "whole s", "bounded s");
  for (int n = 1000; n <= 16000; n *= 2)
    {
      double t[2];
      for (bool all : {true, false})
        {
          std::mt19937 rng (3);
          std::uniform_real_distribution<double> len (0.2, 2);
          Vertical_fixture f ({false});
          Spanner *s = f.staff ();
          for (int i = 0; i < n; i++)
            f.box_item (s, nullptr, box (2 * i, 2 * i + 1, -2, 2 + len (rng)));
          for (int i = 0; i < n; i++)
            f.box_item (s, nullptr, box (2 * i, 2 * i + len (rng), 0, 1),
                        "(direction . 1) (outside-staff-priority . 100)");
          outside_staff_measure_all = all;
          t[all ? 0 : 1]
            = seconds_of ([&] { get_property (s, "vertical-skylines"); });
          outside_staff_measure_all = false;
        }
      std::printf ("%8d %12.4f %12.4f\n", n, t[0], t[1]);
    }
}

TEST (Placement_benchmark, spanner_victim_pure_heights)
{
  // A spanner placed above a support in every column, its pure offset
  // estimated for every gap between breaks: recorded only.
  std::printf ("%8s %12s\n", "breaks", "heights s");
  for (int n = 1000; n <= 8000; n *= 2)
    {
      Vertical_fixture f (std::vector<bool> (n, true));
      Spanner *s = f.staff (f.alignment ());
      Spanner *v = new Spanner (Breaking_fixture::definition (
        "Victim", "Spanner", "(direction . 1)", "side-position-interface"));
      v->set_bound (LEFT, f.columns.front ());
      v->set_bound (RIGHT, f.columns.back ());
      set_property (v, "Y-extent", interval_to_scm (Interval (0, 1)));
      set_property (v, "vertical-skylines",
                    Skyline_pair ({box (0, 2.0 * n, 0, 1)}, X).smobbed_copy ());
      set_property (v, "Y-offset",
                    Unpure_pure_container::make_smob (
                      Side_position_interface::y_aligned_side_proc,
                      Side_position_interface::pure_y_aligned_side_proc));
      Axis_group_interface::add_element (s, v);
      f.root->typeset_grob (v);
      for (int i = 0; i < n; i++)
        Side_position_interface::add_support (
          v, f.box_item (s, f.columns[i], box (0, 1, -2, 2)));
      f.process ();
      double const secs
        = seconds_of ([&] { get_property (s, "adjacent-pure-heights"); });
      std::printf ("%8d %12.4f\n", n, secs);
    }
}
