// Times building, merging and measuring skylines of N random boxes and
// segments for doubling N; the last column, time over n log n, stays
// flat when the work grows as n log n.
//
//   build/tests/geometry/skyline_benchmark [MAX_N]

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "skyline-pair.hh"

namespace
{
double
seconds_since (std::chrono::steady_clock::time_point start)
{
  return std::chrono::duration<double> (std::chrono::steady_clock::now ()
                                        - start)
    .count ();
}
} // namespace

int
main (int argc, char **argv)
{
  long const max_n = argc > 1 ? std::atol (argv[1]) : 256000;
  std::mt19937 rng (1);
  std::uniform_real_distribution<double> len (0.1, 5);
  std::uniform_real_distribution<double> height (0, 100);
  std::printf ("%9s %10s %10s %10s %10s %14s\n", "n", "buildings", "build s",
               "merge s", "distance s", "total/nlogn ns");
  for (long n = 1000; n <= max_n; n *= 2)
    {
      // The horizon grows with n, so outlines keep a size of order n.
      std::uniform_real_distribution<double> pos (0, n / 2.0);
      std::vector<Box> boxes;
      std::vector<Drul_array<Offset>> segments;
      for (long i = 0; i < n; i++)
        {
          double const x = pos (rng), y = height (rng);
          boxes.emplace_back (Interval (x, x + len (rng)),
                              Interval (y, y + len (rng)));
          segments.emplace_back (Offset (x, y),
                                 Offset (x + len (rng), height (rng)));
        }
      auto const t0 = std::chrono::steady_clock::now ();
      Skyline_pair a (boxes, X);
      Skyline_pair b (segments, X);
      double const build = seconds_since (t0);
      auto const t1 = std::chrono::steady_clock::now ();
      a.merge (b);
      double const merge = seconds_since (t1);
      auto const t2 = std::chrono::steady_clock::now ();
      double d = 0;
      for (int i = 0; i < 10; i++)
        d += a[UP].distance (b[DOWN], i * 0.1);
      double const distance = seconds_since (t2);
      double const total = build + merge + distance;
      std::printf ("%9ld %10zu %10.4f %10.4f %10.4f %14.2f%s\n", n,
                   a[UP].buildings ().size (), build, merge, distance, total / (n * std::log2 (n)) * 1e9,
                   std::isfinite (d) ? "" : " (no overlap)");
    }
  return 0;
}
