// The page spacer and the placements of a configuration on pages, over
// hand-made lines and books of blocks with the real page heights.

#include "optpage-fixture.hh"

#include "page-spacing.hh"
#include "scheme-test.hh"
#include "warn.hh"

#include <cmath>
#include <limits>

namespace
{
double const inf = std::numeric_limits<double>::infinity ();

// A line of height HEIGHT with springs of stiffness 1 between lines.
Line_details
line (double height, double inverse_hooke = 1)
{
  Line_details l;
  l.shape_ = Line_shape (Interval (-height, 0), Interval (-height, 0));
  l.tallness_ = height;
  l.inverse_hooke_ = inverse_hooke;
  l.force_ = 0;
  return l;
}

std::string const bad_pages
  = "programming error: tried to space systems on a bad number of pages\n"
    "continuing, cross fingers\n";

class Spacer_test : public Optpage_test
{
};

TEST_F (Spacer_test, any_number_of_pages)
{
  // Pages of 20: every line's top whitespace is 0 under an empty paper.
  Paper_book *pb = book_of ({title (0, 1)}, "(paper-height . 20)");
  Test_breaking b (pb);
  b.set_to_ideal_line_configuration (0, b.last_break_position ());
  struct Case
  {
    char const *name;
    std::vector<Line_details> lines;
    std::vector<vsize> systems;
  };
  Line_details forced = line (4);
  forced.page_permission_ = vo_symbol2scm ("force");
  std::vector<Case> const cases = {
    // Two lines taller than a page cost 1e6 each, not infinity: each
    // stands alone.
    {"over-full", {line (30), line (30)}, {1, 1}},
    {"tall line alone", {line (4), line (30), line (4)}, {1, 1, 1}},
    {"forced break", {line (4), forced, line (4), line (4)}, {2, 2}},
    {"fits", {line (4), line (4), line (4)}, {3}},
  };
  for (Case const &c : cases)
    {
      Page_spacer spacer (c.lines, 1, &b);
      Log_capture capture;
      Page_spacing_result const r = spacer.solve ();
      EXPECT_EQ (r.systems_per_page_, c.systems) << c.name;
      EXPECT_EQ (capture.text (), "") << c.name;
      EXPECT_EQ (r.demerits_, inf) << c.name;
    }

  // No springs: the stiffness counts as 0.1.
  Page_spacer stiff ({line (4, 0)}, 1, &b);
  Page_spacing_result const r = stiff.solve ();
  ASSERT_EQ (r.force_.size (), 1u);
  EXPECT_DOUBLE_EQ (r.force_[0], 160);
  EXPECT_DOUBLE_EQ (r.average_force (), 160);
  EXPECT_EQ (Page_spacer ({}, 1, &b).solve ().page_count (), 0u);
}

TEST_F (Spacer_test, ragged_last_page_costs_nothing)
{
  Paper_book *pb = book_of ({title (0, 1)}, "(paper-height . 20)"
                                            " (ragged-last-bottom . #t)");
  Test_breaking b (pb);
  b.set_to_ideal_line_configuration (0, b.last_break_position ());
  ASSERT_TRUE (b.is_last ());
  Page_spacer spacer ({line (4), line (4)}, 1, &b);
  Page_spacing_result const r = spacer.solve (2);
  ASSERT_EQ (r.force_.size (), 2u);
  EXPECT_DOUBLE_EQ (r.force_[0], 16);
  EXPECT_EQ (r.force_[1], 0);
  // A range short of the book's end is balanced as any page.
  b.set_to_ideal_line_configuration (0, 0);
  Page_spacer inner ({line (4), line (4)}, 1, &b);
  EXPECT_DOUBLE_EQ (inner.solve (2).force_[1], 16);
}

TEST_F (Spacer_test, bad_page_counts_are_salvaged)
{
  Paper_book *pb = book_of ({title (0, 1)}, "(paper-height . 20)");
  Test_breaking b (pb);
  b.set_to_ideal_line_configuration (0, b.last_break_position ());
  std::vector<Line_details> const full = {line (15), line (15), line (15)};
  {
    Page_spacer spacer (full, 1, &b);
    Log_capture capture;
    Page_spacing_result const r = spacer.solve (2);
    EXPECT_EQ (capture.text (), bad_pages);
    EXPECT_EQ (r.systems_per_page_, std::vector<vsize> ({1, 2}));
    EXPECT_EQ (r.force_.back (), BAD_SPACING_PENALTY);
  }
  {
    // More pages than lines: the lines on as many pages as they fill,
    // then blank pages.
    Page_spacer spacer (full, 1, &b);
    Log_capture capture;
    Page_spacing_result const r = spacer.solve (1000);
    EXPECT_EQ (capture.text (), bad_pages);
    ASSERT_EQ (r.page_count (), 1000u);
    EXPECT_EQ (r.systems_per_page_[2], 1u);
    EXPECT_EQ (r.systems_per_page_[3], 0u);
    EXPECT_EQ (r.systems_per_page_[999], 0u);
    EXPECT_DOUBLE_EQ (r.force_[2], 5);
    EXPECT_EQ (r.force_[3], BAD_SPACING_PENALTY);
    // Rows past the lines are never stored.
    EXPECT_LE (spacer.stored_nodes (), 6u);
  }
  {
    // A count the user fixed is salvaged quietly, one page across a
    // forced page break too: every line on it.
    Line_details forced = line (4);
    forced.page_permission_ = vo_symbol2scm ("force");
    struct Case
    {
      std::vector<Line_details> lines;
      vsize pages;
      std::vector<vsize> systems;
    } const cases[] = {
      {full, 2, {1, 2}},
      {full, 1, {3}},
      {{forced, line (4)}, 1, {2}},
      {{forced, forced, line (4)}, 1, {3}},
      {{forced, forced, line (4)}, 2, {1, 2}},
    };
    for (Case const &c : cases)
      {
        Page_spacer spacer (c.lines, 1, &b);
        Log_capture capture;
        Page_spacing_result const r = spacer.solve (c.pages, false);
        std::string const name
          = std::to_string (c.lines.size ()) + " on " + std::to_string (c.pages);
        EXPECT_EQ (capture.text (), "") << name;
        EXPECT_EQ (r.systems_per_page_, c.systems) << name;
        EXPECT_EQ (r.force_.back (), BAD_SPACING_PENALTY);
      }
  }
  {
    Page_spacer spacer (full, 1, &b);
    Log_capture capture;
    Page_spacing_result const r = spacer.solve (3);
    EXPECT_EQ (capture.text (), "");
    EXPECT_EQ (r.systems_per_page_, std::vector<vsize> ({1, 1, 1}));
    // The unclamped sum of the squared forces, until the demerits are
    // made.
    EXPECT_DOUBLE_EQ (r.demerits_, 3 * 25.0);
  }
}

// Each row is kept only over the lines it can reach, and the state for
// any number of pages is one node a line.
TEST_F (Spacer_test, stored_state)
{
  Paper_book *pb = book_of ({title (0, 1)}, "(paper-height . 20)");
  Test_breaking b (pb);
  b.set_to_ideal_line_configuration (0, b.last_break_position ());
  // Nine lines fill a page.
  std::vector<Line_details> const lines (600, line (2));
  Page_spacer spacer (lines, 1, &b);
  EXPECT_EQ (spacer.solve ().page_count (), 67u);
  EXPECT_EQ (spacer.stored_nodes (), 600u);
  Page_spacing_result const r = spacer.solve (70);
  EXPECT_EQ (r.page_count (), 70u);
  // Row P reaches lines P to 9 P + 8: far from the whole table.
  EXPECT_LT (spacer.stored_nodes (), 600u + 70 * 600 * 2 / 3);
}

TEST_F (Spacer_test, penalties)
{
  Paper_book *pb = book_of ({title (0, 1)}, "(paper-height . 20)");
  Test_breaking b (pb);
  b.set_to_ideal_line_configuration (0, b.last_break_position ());
  auto penalty = [&b] (std::vector<Line_details> const &lines, vsize pages) {
    Page_spacer spacer (lines, 1, &b);
    return pages ? spacer.solve (pages).penalty_ : spacer.solve ().penalty_;
  };
  // The orphan penalty: a page that starts with a paragraph's last line,
  // or a page whose last line starts a paragraph.
  Line_details first = line (15);
  first.first_markup_line_ = true;
  Line_details last = line (15);
  last.last_markup_line_ = true;
  EXPECT_EQ (penalty ({line (15), last}, 2), 100000);
  EXPECT_EQ (penalty ({first, line (15)}, 2), 100000);
  EXPECT_EQ (penalty ({first, last}, 2), 200000);
  EXPECT_EQ (penalty ({first, last}, 0), 200000);

  // Turn penalties count where the page index is even; without a page
  // index never.  The last line's own penalties always count.
  Line_details turn = line (15);
  turn.turn_penalty_ = 7;
  turn.page_penalty_ = 1;
  std::vector<Line_details> const turns = {turn, turn, turn};
  // Breaks before line 1 (page 1) and line 2 (page 2): 1 + (1 + 7), then
  // the last line's 1 + 7.
  EXPECT_EQ (penalty (turns, 3), 17);
  EXPECT_EQ (penalty (turns, 0), 10);
}

TEST_F (Spacer_test, print_writes_to_the_debug_log)
{
  Page_spacing_result r;
  r.systems_per_page_ = {2, 1};
  r.force_ = {0.5, -1};
  r.penalty_ = 3;
  r.demerits_ = 12.5;
  std::string const log = logged_at_debug ([&r] { r.print (); });
  EXPECT_EQ (log, "penalty 3.000000, demerits 12.500000\n"
                  " 0:  #sys=2, force=0.500000\n"
                  " 1:  #sys=1, force=-1.000000");
  Log_capture quiet;
  r.print ();
  EXPECT_EQ (quiet.text (), "");
}
} // namespace
