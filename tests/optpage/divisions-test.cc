// Line divisions of a system count over the chunks of a book, listed in
// full or found chunk by chunk.

#include "optpage-fixture.hh"

#include "paper-score.hh"
#include "scheme-test.hh"
#include "warn.hh"

#include <algorithm>

namespace
{
using Division = Page_breaking::Line_division;

std::vector<Division>
configurations (Page_breaking const &b)
{
  std::vector<Division> ret;
  for (vsize i = 0; i < b.current_configuration_count (); i++)
    ret.push_back (b.current_configuration (i));
  return ret;
}

// The line demerits of the one division DIV, over its records.
double
demerits_of (Page_breaking &b, Division const &div)
{
  vsize n = 0;
  for (vsize v : div)
    n += v;
  b.set_current_breakpoints (0, b.last_break_position (), n, div, div);
  EXPECT_EQ (b.current_configuration_count (), 1u);
  b.cache_line_details (0);
  double d = 0;
  for (Line_details const &l : b.cached_line_details ())
    d += l.force_ * l.force_ + l.break_penalty_;
  return d;
}

class Divisions_test : public Optpage_test
{
};

TEST_F (Divisions_test, lexicographic_within_bounds)
{
  Test_breaking b (book_of ({title (-1, 0), title (-1, 0), title (-1, 0)}));
  vsize const end = b.last_break_position ();
  b.set_current_breakpoints (0, end, 4, {1, 1, 1}, {2, 2, 2});
  EXPECT_EQ (configurations (b),
             std::vector<Division> ({{1, 1, 2}, {1, 2, 1}, {2, 1, 1}}));
  EXPECT_EQ (b.system_count (), 4u);
  // Out of reach: above the upper bounds, below the lower ones.
  b.set_current_breakpoints (0, end, 7, {1, 1, 1}, {2, 2, 2});
  EXPECT_EQ (b.current_configuration_count (), 0u);
  b.set_current_breakpoints (0, end, 2, {1, 1, 1}, {2, 2, 2});
  EXPECT_EQ (b.current_configuration_count (), 0u);
  // Ten divisions of equal demerits: the first five by index.
  b.set_current_breakpoints (0, end, 3, {0, 0, 0}, {3, 3, 3});
  EXPECT_EQ (configurations (b),
             std::vector<Division> (
               {{0, 0, 3}, {0, 1, 2}, {0, 2, 1}, {0, 3, 0}, {1, 0, 2}}));
  // Without bounds the chunks' own: titles take none.
  b.set_current_breakpoints (0, end, 0);
  EXPECT_EQ (configurations (b), std::vector<Division> ({{0, 0, 0}}));
}

TEST_F (Divisions_test, five_least_of_seven)
{
  std::vector<double> gaps;
  for (int i = 0; i < 16; i++)
    gaps.push_back (14 + (i * 7) % 11);
  Paper_score *ps = score (17, gaps, {8});
  Test_breaking b (book_with ({ps->self_cell ()}));
  vsize const end = b.last_break_position ();
  b.set_current_breakpoints (0, end, 8, {1, 1}, {7, 7});
  std::vector<Division> const kept = configurations (b);
  ASSERT_EQ (kept.size (), 5u);

  std::vector<std::pair<double, vsize>> all;
  for (vsize v = 1; v <= 7; v++)
    all.emplace_back (demerits_of (b, {v, 8 - v}), v);
  std::stable_sort (all.begin (), all.end (),
                    [] (auto const &a, auto const &b) { return a.first < b.first; });
  for (vsize i = 0; i < 5; i++)
    EXPECT_EQ (kept[i], Division ({all[i].second, 8 - all[i].second})) << i;
  // Not all alike, or the test shows nothing.
  EXPECT_LT (all.front ().first, all.back ().first);

  // The search chunk by chunk finds the same five.
  b.set_division_list_limit (0);
  b.set_current_breakpoints (0, end, 8, {1, 1}, {7, 7});
  EXPECT_EQ (configurations (b), kept);
}

// Books of scores with forced page breaks and titles: every system count
// gives the same five divisions, listed in full or found chunk by chunk.
TEST_F (Divisions_test, bounded_enumeration_agrees)
{
  vsize compared = 0;
  vsize most = 0;
  vsize listed = 0;
  for (unsigned seed = 1; seed <= 12; seed++)
    {
      Paper_book *pb = random_book (seed);
      Log_capture quiet;
      Test_breaking b (pb);
      vsize const end = b.last_break_position ();
      vsize const lo = b.min_system_count (0, end);
      vsize const hi = b.max_system_count (0, end);
      Division const min = b.system_count_bounds (b.chunk_list (0, end), true);
      Division const max = b.system_count_bounds (b.chunk_list (0, end), false);
      for (vsize count = lo; count <= hi; count++)
        {
          listed = std::max (listed, Page_breaking::count_divisions (
                                       count, min, max, 1000000));
          b.set_division_list_limit (1000000);
          b.set_current_breakpoints (0, end, count);
          std::vector<Division> const full = configurations (b);
          b.set_division_list_limit (0);
          b.set_current_breakpoints (0, end, count);
          EXPECT_EQ (configurations (b), full) << seed << " " << count;
          compared++;
          most = std::max (most, full.size ());
        }
    }
  EXPECT_GT (compared, 20u);
  EXPECT_EQ (most, 5u);
  EXPECT_GT (listed, 1000u);
}

TEST_F (Divisions_test, many_chunks_stay_cheap)
{
  // Forty scores of two chunks each: far too many divisions to list.
  std::vector<SCM> entries;
  for (int i = 0; i < 40; i++)
    entries.push_back (score (9, std::vector<double> (8, 30), {4})->self_cell ());
  Test_breaking b (book_with (entries));
  vsize const end = b.last_break_position ();
  vsize const lo = b.min_system_count (0, end);
  b.set_current_breakpoints (0, end, lo + 40);
  EXPECT_EQ (b.current_configuration_count (), 5u);
  EXPECT_EQ (b.current_configuration (0).size (), 80u);
}
} // namespace
