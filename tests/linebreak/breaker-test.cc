/*
 * Checks the search for line breaks and the line records that go with it, on scores of bare
 * columns joined by equal springs. A Score sets the width and forced breaks, processes the columns
 * and then adds the springs; a Constrained_breaking built on it answers for counts, solutions and
 * details. Layout variables and column properties are set before the breaker is built. Breakings
 * are compared by the rank of each line's last column. One test goes through get_paper_systems
 * instead, which runs the breaking itself.
 */
#include "linebreak-fixture.hh"

#include "constrained-breaking.hh"
#include "paper-score.hh"
#include "scheme-test.hh"

#include <gtest/gtest.h>

#include <cmath>

#include <sys/resource.h>

namespace
{
constexpr vsize no_end = Constrained_breaking::no_end;

// N breakable columns, gaps of 10 that shrink to 9, lines of LEN.
struct Score
{
  Breaking_fixture f;
  // At the default width of 25, two gaps fit (20, or 18 when shrunk) and three do not, as they
  // need at least 27. FORCED holds column indices as decimal text.
  explicit Score (vsize n, double len = 25,
                  std::vector<char const *> const &forced = {})
    : f (std::vector<bool> (n, true))
  {
    set_layout (f, "line-width", scm_from_double (len));
    for (char const *k : forced)
      set_property (f.columns[std::atoi (k)], "line-break-permission",
                    vo_symbol2scm ("force"));
    f.process ();
    // There is one spring per gap, so N must be at least 1; zero would wrap around in the
    // subtraction.
    add_springs (f, std::vector<Spring> (n - 1, Spring (10, 9)));
  }
};

// The rank of the last column of each line.
std::vector<int>
ends (std::vector<Column_x_positions> const &lines)
{
  // Ranks count from 0, so {2, 4, 6} on seven columns means three lines of two gaps each.
  std::vector<int> r;
  for (Column_x_positions const &l : lines)
    r.push_back (l.cols_.back ()->get_rank ());
  return r;
}
} // namespace

TEST (Constrained_breaking, two_break_points)
{
  Score s (2);
  Constrained_breaking b (s.f.score);
  EXPECT_EQ (b.max_system_count (0, no_end), 1);
  EXPECT_EQ (b.min_system_count (0, no_end), 1);
  EXPECT_EQ (ends (b.best_solution (0, no_end)), std::vector<int> {1});
}

TEST (Constrained_breaking, counts_and_fallbacks)
{
  // Lines hold at most two gaps.
  Score s (7);
  Constrained_breaking b (s.f.score);
  // Six gaps at two per line need three lines, and one gap per line is the most they can be cut
  // into.
  EXPECT_EQ (b.min_system_count (0, no_end), 3);
  EXPECT_EQ (b.max_system_count (0, no_end), 6);
  EXPECT_EQ (ends (b.solve (0, no_end, 3)), (std::vector<int> {2, 4, 6}));
  EXPECT_EQ (b.solve (0, no_end, 6).size (), 6u);
  EXPECT_TRUE (b.solve (0, no_end, 0).empty ());
  // The range goes past both limits: below the minimum of 3 and above the maximum of 6.
  for (vsize n = 0; n <= 8; n++)
    {
      std::vector<Column_x_positions> lines;
      std::string const log = logged ([&] { lines = b.solve (0, no_end, n); });
      // Line_details has to fall back in the same way as solve, line for line, when the count
      // cannot be met.
      std::vector<Line_details> const details = b.line_details (0, no_end, n);
      ASSERT_EQ (details.size (), lines.size ()) << n;
      for (vsize k = 0; k < lines.size (); k++)
        EXPECT_EQ (
          static_cast<Paper_column *> (details[k].last_column_)->get_rank (),
          lines[k].cols_.back ()->get_rank ());
      // Too few lines cannot hold the music; too many are cut to six
      // without a word, as the rows past six hold no breaking.
      bool const bad = n && n < 3;
      // Zero is no failure: it yields no lines and logs nothing, so only 1 and 2 count as bad.
      EXPECT_EQ (occurrences (log, "cannot find line breaking that satisfies"
                                   " constraints"),
                 bad ? 1 : 0)
        << n << log;
      if (n > 6)
        {
          EXPECT_EQ (lines.size (), 6u);
        }
      if (n == 2)
        {
          // The last line takes what no breaking can hold.
          ASSERT_EQ (lines.size (), 2u);
          EXPECT_EQ (lines.back ().cols_.back ()->get_rank (), 6);
          EXPECT_FALSE (lines.back ().satisfies_constraints_);
        }
    }
  // The details the breaker keeps are the ones of the lines it spaces.
  std::vector<Line_details> const d = b.line_details (0, no_end, 3);
  std::vector<Column_x_positions> const l = b.solve (0, no_end, 3);
  for (vsize k = 0; k < 3; k++)
    {
      EXPECT_EQ (static_cast<Paper_column *> (d[k].last_column_)->get_rank (),
                 l[k].cols_.back ()->get_rank ());
      EXPECT_DOUBLE_EQ (d[k].force_, l[k].force_);
    }
  // Three lines stretched from 20 to 25 win over breakings with more lines, where some single gap
  // of 10 would be stretched to 25.
  EXPECT_EQ (ends (b.best_solution (0, no_end)), (std::vector<int> {2, 4, 6}));
}

TEST (Constrained_breaking, start_chunks)
{
  Score s (5, 100);
  // The list gives the columns where chunks start: chunk 0 spans columns 0 to 2 and chunk 1
  // columns 2 to 4. The start and end passed below are indices into this list, not columns, and
  // the end is exclusive, so an end of 2 equals no_end.
  Constrained_breaking b (s.f.score, {0, 2});
  EXPECT_EQ (b.max_system_count (0, 1), 2);
  EXPECT_EQ (b.max_system_count (1, no_end), 2);
  EXPECT_EQ (b.max_system_count (1, 2), 2);
  EXPECT_EQ (ends (b.solve (0, 1, 1)), std::vector<int> {2});
  EXPECT_EQ (ends (b.solve (1, no_end, 1)), std::vector<int> {4});
  EXPECT_EQ (ends (b.solve (0, no_end, 2)), (std::vector<int> {2, 4}));
  // Neighbouring chunks share their boundary column: it ends one line and starts the next.
  EXPECT_EQ (b.solve (1, no_end, 1).front ().cols_.front ()->get_rank (), 2);
}

TEST (Constrained_breaking, forced_break_with_one_system)
{
  Score s (3, 100, {"1"});
  Constrained_breaking b (s.f.score);
  // All the music would fit in a width of 100, so it is the forced break alone that raises the
  // minimum to two.
  EXPECT_EQ (b.min_system_count (0, no_end), 2);
  std::vector<Column_x_positions> lines;
  std::string const log = logged ([&] { lines = b.solve (0, no_end, 1); });
  EXPECT_EQ (lines.size (), 1u);
  EXPECT_FALSE (lines[0].satisfies_constraints_);
  EXPECT_EQ (occurrences (log, "warning: cannot find line breaking that"
                               " satisfies constraints"),
             1)
    << log;
  // The same impossible request logs nothing when it comes through line_details.
  EXPECT_EQ (logged ([&] { b.line_details (0, no_end, 1); }), "");
  EXPECT_EQ (ends (b.best_solution (0, no_end)), (std::vector<int> {1, 2}));
}

TEST (Constrained_breaking, permissions)
{
  SCM const force = vo_symbol2scm ("force");
  SCM const allow = vo_symbol2scm ("allow");
  SCM const never = vo_symbol2scm ("never");
  SCM const perms[] = {force, allow, never};
  // min_permission (line, page) by rows and columns.
  SCM const want[3][3] = {{force, allow, never},
                          {allow, allow, never},
                          {SCM_EOL, SCM_EOL, SCM_EOL}};
  // Force survives only if line and page both force; a page value of never wins over force and
  // allow. A line value of never gives the empty list whatever the page says.
  for (int a = 0; a < 3; a++)
    for (int p = 0; p < 3; p++)
      {
        Breaking_fixture f ({true, true});
        set_property (f.columns[1], "line-break-permission", perms[a]);
        set_property (f.columns[1], "page-break-permission", perms[p]);
        set_property (f.columns[1], "page-turn-permission", allow);
        set_property (f.columns[1], "page-break-penalty", scm_from_int (3));
        set_property (f.columns[1], "line-break-penalty", vo_symbol2scm ("x"));
        f.process ();
        add_springs (f, {Spring (10, 9)});
        Constrained_breaking b (f.score);
        std::vector<Line_details> const d = b.line_details (0, no_end, 1);
        ASSERT_EQ (d.size (), 1u);
        EXPECT_TRUE (scm_is_eq (d[0].page_permission_, want[a][p]))
          << a << p;
        // The same table applies again, with the page result as the row and allow as the column:
        // force and allow both give allow, never gives the empty list.
        EXPECT_TRUE (
          scm_is_eq (d[0].turn_permission_,
                     scm_is_eq (want[a][p], force)   ? allow
                     : scm_is_eq (want[a][p], allow) ? allow
                                                     : SCM_EOL))
          << a << p;
        EXPECT_EQ (d[0].page_penalty_, 3);
        // The line penalty was set to a symbol, and a value that is no number reads as 0.
        EXPECT_EQ (d[0].break_penalty_, 0);
      }
}

TEST (Constrained_breaking, spacing_fields)
{
  Score s (3, 100);
  set_layout (s.f, "system-system-spacing",
              scm_c_eval_string ("'((basic-distance . 1) (padding . 2)"
                                 " (minimum-distance . 3))"));
  set_layout (s.f, "page-breaking-system-system-spacing",
              scm_c_eval_string ("'((basic-distance . 10))"));
  set_layout (s.f, "score-system-spacing",
              scm_c_eval_string ("'((padding . 4) (minimum-distance . 5))"));
  set_layout (s.f, "score-markup-spacing",
              scm_c_eval_string ("'((basic-distance . 6) (padding . 7)"
                                 " (minimum-distance . 8))"));
  Constrained_breaking b (s.f.score);
  // Two lines are needed here, because the last line takes its distances from a different
  // variable.
  std::vector<Line_details> const d = b.line_details (0, no_end, 2);
  ASSERT_EQ (d.size (), 2u);
  for (Line_details const &l : d)
    {
      // The page-breaking variable overrides the basic distance of 1. It sets no padding or
      // minimum distance, so those still come from system-system-spacing.
      EXPECT_EQ (l.space_, 10);
      EXPECT_EQ (l.title_space_, 6);
      EXPECT_EQ (l.title_padding_, 7);
      EXPECT_EQ (l.title_min_distance_, 8);
      EXPECT_EQ (l.inverse_hooke_, l.full_height () + 10);
    }
  EXPECT_EQ (d[0].padding_, 2);
  EXPECT_EQ (d[0].min_distance_, 3);
  // The score's last line keeps the distances towards the next score.
  EXPECT_EQ (d[1].padding_, 4);
  EXPECT_EQ (d[1].min_distance_, 5);
}

TEST (Constrained_breaking, ragged_and_natural_width)
{
  struct Case
  {
    // Null leaves the variable unset, which is not the same as "#f": with both unset the line
    // stays at 10, with either one false it fills 100.
    char const *ragged_right, *ragged_last;
    double width;
  };
  // A one-line score keeps its natural width unless a ragged variable
  // is a boolean.
  Case const cases[] = {{nullptr, nullptr, 10},
                        {"#f", nullptr, 100},
                        {"#t", nullptr, 10},
                        {nullptr, "#f", 100},
                        {nullptr, "#t", 10}};
  for (Case const &c : cases)
    {
      Score s (2, 100);
      if (c.ragged_right)
        set_layout (s.f, "ragged-right", scm_c_eval_string (c.ragged_right));
      if (c.ragged_last)
        set_layout (s.f, "ragged-last", scm_c_eval_string (c.ragged_last));
      Constrained_breaking b (s.f.score);
      std::vector<Column_x_positions> const l = b.best_solution (0, no_end);
      ASSERT_EQ (l.size (), 1u);
      EXPECT_DOUBLE_EQ (l[0].config_.back () - l[0].config_.front (), c.width)
        << (c.ragged_right ? c.ragged_right : "-")
        << (c.ragged_last ? c.ragged_last : "-");
    }

  // A ragged last line may not be compressed over several intervals;
  // stretched, it costs nothing.
  Score s (4, 19);
  // Three gaps go on two lines of 19. Two gaps are 20 wide and have to shrink, which the ragged
  // last line may not do over several intervals. So the first line takes both, with a negative
  // force, and the last keeps one gap at its natural width.
  set_layout (s.f, "ragged-last", SCM_BOOL_T);
  Constrained_breaking b (s.f.score);
  std::vector<Line_details> const d = b.line_details (0, no_end, 2);
  ASSERT_EQ (d.size (), 2u);
  EXPECT_EQ (static_cast<Paper_column *> (d[0].last_column_)->get_rank (), 2);
  EXPECT_LT (d[0].force_, 0);
  EXPECT_EQ (d[1].force_, 0);
}

TEST (Paper_score_breaking, system_count)
{
  struct Case
  {
    char const *count;
    vsize lines;
  };
  // Lines of two gaps at the most; the best breaking has three.
  Case const cases[] = {{"3", 3}, {"4", 4}, {"0", 3},       {"#f", 3},
                        {"2.5", 3}, {nullptr, 3}, {"-2", 3},
                        {"1000000000", 6}};
  // A count that is no positive integer (0, #f, 2.5, -2) falls back to the best breaking of three
  // lines, and a huge one is cut to six, one line per gap.
  for (Case const &c : cases)
    {
      Breaking_fixture f (std::vector<bool> (7, true));
      set_layout (f, "line-width", scm_from_double (25));
      if (c.count)
        set_layout (f, "system-count", scm_c_eval_string (c.count));
      // Inside this loop c is a column and hides the case.
      for (Paper_column *c : f.columns)
        set_property (
          f.item (Breaking_fixture::definition ("TestItem", "Item"), c),
          "stencil", Breaking_fixture::box ());
      f.process ();
      add_springs (f, std::vector<Spring> (6, Spring (10, 9)));
      SCM systems = SCM_BOOL_F;
      std::string const log
        = logged ([&] { systems = f.score->get_paper_systems (); });
      ASSERT_TRUE (scm_is_vector (systems));
      EXPECT_EQ (scm_c_vector_length (systems), c.lines)
        << (c.count ? c.count : "unbound");
      EXPECT_NE (log.find ("Calculating line breaks... "), std::string::npos);
      EXPECT_NE (log.find ("Drawing systems... "), std::string::npos);
      // The fixture's lines have no staves, so no vertical alignment;
      // nothing else may complain.
      std::string rest = log;
      // Each pass erases one occurrence, so the loop ends, and what is left in rest must hold no
      // other programming error.
      for (std::string const no_align
           : {"programming error: didn't find a vertical alignment in this"
              " system\ncontinuing, cross fingers\n"})
        for (size_t at; (at = rest.find (no_align)) != std::string::npos;)
          rest.erase (at, no_align.size ());
      EXPECT_EQ (rest.find ("programming error"), std::string::npos) << log;
      SCM again = SCM_BOOL_F;
      // The second call returns the very same vector and logs nothing, so the breaking is not run
      // again.
      EXPECT_EQ (logged ([&] { again = f.score->get_paper_systems (); }), "");
      EXPECT_TRUE (scm_is_eq (systems, again));
    }
}

TEST (Constrained_breaking, thousands_of_break_points)
{
  // A full table of lines would take gigabytes here; the breaker keeps
  // only the lines that fit.
  vsize const n = 4000;
  Breaking_fixture f (std::vector<bool> (n, true));
  set_layout (f, "line-width", scm_from_double (100));
  f.process ();
  add_springs (f, std::vector<Spring> (n - 1, Spring (10, 9)));
  Constrained_breaking b (f.score);
  // Eleven gaps shrink to 99 and twelve need 108, so 3999 gaps take 3999 / 11 = 363.5 lines,
  // rounded up to 364.
  EXPECT_EQ (b.min_system_count (0, no_end), 364);
  std::vector<Column_x_positions> const lines = b.best_solution (0, no_end);
  EXPECT_GE (lines.size (), 364u);
  // At natural width ten gaps fill 100 exactly, which gives 400 lines.
  EXPECT_LE (lines.size (), 400u);
  EXPECT_EQ (lines.back ().cols_.back ()->get_rank (), int (n) - 1);
  rusage usage;
  getrusage (RUSAGE_SELF, &usage);
  // Linux reports ru_maxrss in kilobytes, so the limit is 1 GiB. It is the peak of the whole
  // process, and tests run earlier in it count too.
  EXPECT_LT (usage.ru_maxrss, 1024 * 1024);
}
