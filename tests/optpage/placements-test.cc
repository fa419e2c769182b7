// Placing one configuration's lines on one, two, n or n + 1 pages, on
// the best number, with a fixed count per page, and the fewest pages.

#include "optpage-fixture.hh"

#include "page-spacing.hh"
#include "scheme-test.hh"
#include "warn.hh"

#include <limits>

namespace
{
class Placements_test : public Optpage_test
{
};

TEST_F (Placements_test, two_pages)
{
  {
    // A forced break splits the lines whatever the forces.
    std::vector<SCM> b = blocks (2, 2);
    set_property (unsmob<Prob> (b[0]), "page-break-permission", scm ("'force"));
    Test_breaking t (book_of (b, "(paper-height . 20)"));
    t.set_to_ideal_line_configuration (0, t.last_break_position ());
    EXPECT_EQ (t.space_systems_on_2_pages (0, 1).systems_per_page_,
               std::vector<vsize> ({1, 1}));
  }
  {
    // Three equal lines on equal pages: the two splits tie, the first
    // wins.
    Test_breaking t (book_of (blocks (3, 2), "(paper-height . 20)"));
    t.set_to_ideal_line_configuration (0, t.last_break_position ());
    Page_spacing_result const r = t.space_systems_on_2_pages (0, 1);
    EXPECT_EQ (r.systems_per_page_, std::vector<vsize> ({1, 2}));
    EXPECT_DOUBLE_EQ (r.force_[0], 18);
    EXPECT_DOUBLE_EQ (r.force_[1], 8);
  }
  {
    // Nothing fits: the split after the first line.
    Test_breaking t (book_of (blocks (3, 30), "(paper-height . 20)"
                                              " (ragged-bottom . #t)"));
    t.set_to_ideal_line_configuration (0, t.last_break_position ());
    EXPECT_EQ (t.space_systems_on_2_pages (0, 1).systems_per_page_,
               std::vector<vsize> ({1, 2}));
  }
}

TEST_F (Placements_test, demerits_of_ragged_pages)
{
  // Two lines of 2 on two pages of 20: forces 18 and 18.
  struct Case
  {
    std::string vars;
    double demerits;
  } const cases[] = {
    {"", 10 * (324.0 + 324)},
    {"(ragged-bottom . #t)", 0},
    {"(ragged-last-bottom . #t)", 10 * 324.0},
    {"(ragged-bottom . #t) (ragged-last-bottom . #t)", 0},
    {"(page-spacing-weight . 2)", 2 * (324.0 + 324)},
  };
  for (Case const &c : cases)
    {
      Test_breaking t (book_of (blocks (2, 2), "(paper-height . 20) " + c.vars));
      t.set_to_ideal_line_configuration (0, t.last_break_position ());
      Page_spacing_result const r = t.space_systems_on_n_pages (0, 2, 1);
      EXPECT_EQ (r.systems_per_page_, std::vector<vsize> ({1, 1})) << c.vars;
      EXPECT_DOUBLE_EQ (r.demerits_, c.demerits) << c.vars;
    }
  // Ragged pages leave their force to the page: a ragged first page
  // keeps its positive force, and only the last page counts.
  Test_breaking t (book_of (blocks (2, 2), "(paper-height . 20)"
                                           " (ragged-bottom . #t)"));
  t.set_to_ideal_line_configuration (0, t.last_break_position ());
  EXPECT_DOUBLE_EQ (t.space_systems_on_2_pages (0, 1).force_[0], 18);
}

TEST_F (Placements_test, n_pages)
{
  Test_breaking t (book_of (blocks (4, 2), "(paper-height . 20)"));
  t.set_to_ideal_line_configuration (0, t.last_break_position ());
  {
    Log_capture capture;
    Page_spacing_result const one = t.space_systems_on_n_pages (0, 1, 1);
    EXPECT_EQ (one.systems_per_page_, std::vector<vsize> ({4}));
    EXPECT_DOUBLE_EQ (one.demerits_, 10 * 3.0 * 3);
    Page_spacing_result const three = t.space_systems_on_n_pages (0, 3, 1);
    EXPECT_EQ (three.systems_per_page_, std::vector<vsize> ({2, 1, 1}));
    EXPECT_EQ (capture.text (), "");
  }
  {
    // More pages than lines, as a page count the user fixed may ask: the
    // placement is salvaged without complaint.
    Log_capture capture;
    Page_spacing_result const r = t.space_systems_on_n_pages (0, 6, 1);
    EXPECT_EQ (capture.text (), "");
    EXPECT_EQ (r.systems_per_page_, std::vector<vsize> ({1, 1, 1, 1, 0, 0}));
    EXPECT_GE (r.demerits_, BAD_SPACING_PENALTY);
  }
  {
    // Fewer pages than the lines need, and a forced page break on a
    // single page: all lines on the pages asked for, quietly.
    std::vector<SCM> b = blocks (3, 15);
    set_property (unsmob<Prob> (b[0]), "page-break-permission", scm ("'force"));
    Test_breaking tall (book_of (b, "(paper-height . 20)"));
    tall.set_to_ideal_line_configuration (0, tall.last_break_position ());
    Log_capture capture;
    Page_spacing_result const one = tall.space_systems_on_n_pages (0, 1, 1);
    Page_spacing_result const two = tall.space_systems_on_n_pages (0, 2, 1);
    EXPECT_EQ (capture.text (), "");
    EXPECT_EQ (one.systems_per_page_, std::vector<vsize> ({3}));
    EXPECT_EQ (two.systems_per_page_, std::vector<vsize> ({1, 2}));
    EXPECT_GE (one.demerits_, BAD_SPACING_PENALTY);
  }
  // Best pages: one page holds them all.
  EXPECT_EQ (t.space_systems_on_best_pages (0, 1).systems_per_page_,
             std::vector<vsize> ({4}));
  EXPECT_TRUE (t.all_lines_stretched (0));
}

TEST_F (Placements_test, n_or_one_more_pages)
{
  Test_breaking t (book_of (blocks (2, 2), "(paper-height . 20)"));
  t.set_to_ideal_line_configuration (0, t.last_break_position ());
  // On two lines n + 1 = 3 pages is never tried: the n result stands.
  Page_spacing_result const plain
    = t.space_systems_on_n_or_one_more_pages (0, 2, 1, 0);
  Page_spacing_result const extra
    = t.space_systems_on_n_or_one_more_pages (0, 2, 1, 5);
  EXPECT_EQ (plain.systems_per_page_, std::vector<vsize> ({1, 1}));
  EXPECT_DOUBLE_EQ (extra.demerits_ - plain.demerits_, 50);
  EXPECT_DOUBLE_EQ (extra.force_.back () - plain.force_.back (), 5);
  // One page or two: two lines of 2 fill one page better than two.
  Page_spacing_result const one = t.space_systems_on_n_or_one_more_pages (0, 1, 1, 0);
  EXPECT_EQ (one.systems_per_page_, std::vector<vsize> ({2}));
  // A large penalty for the fewer pages tips it to two.
  Page_spacing_result const two
    = t.space_systems_on_n_or_one_more_pages (0, 1, 1, 1000);
  EXPECT_EQ (two.systems_per_page_, std::vector<vsize> ({1, 1}));
}

TEST_F (Placements_test, compressed_lines)
{
  // Three columns 60 apart on lines of 100: one line is squeezed.
  Test_breaking t (book_with ({score (3, {60, 60})->self_cell ()}));
  vsize const end = t.last_break_position ();
  t.set_current_breakpoints (0, end, 2);
  ASSERT_EQ (t.current_configuration_count (), 1u);
  EXPECT_TRUE (t.all_lines_stretched (0));
  t.set_current_breakpoints (0, end, 1);
  ASSERT_EQ (t.current_configuration_count (), 1u);
  EXPECT_FALSE (t.all_lines_stretched (0));
}

TEST_F (Placements_test, fixed_number_per_page)
{
  Test_breaking t (book_of (blocks (5, 2), "(paper-height . 20)"
                                           " (systems-per-page . 2)"));
  t.set_to_ideal_line_configuration (0, t.last_break_position ());
  Page_spacing_result const r = t.space_systems_with_fixed_number_per_page (0, 1);
  EXPECT_EQ (r.systems_per_page_, std::vector<vsize> ({2, 2, 1}));
  EXPECT_EQ (r.system_count_status_, 2);
  EXPECT_EQ (r.penalty_, 1e8);
  // Every placement takes that path; n pages costs 1e6 unless it has n.
  EXPECT_EQ (t.space_systems_on_n_pages (0, 3, 1).demerits_, r.demerits_);
  EXPECT_EQ (t.space_systems_on_n_pages (0, 2, 1).demerits_,
             r.demerits_ + BAD_SPACING_PENALTY);
  EXPECT_EQ (t.space_systems_on_best_pages (0, 1).systems_per_page_,
             r.systems_per_page_);
  EXPECT_EQ (t.space_systems_on_n_or_one_more_pages (0, 2, 1, 0).demerits_,
             r.demerits_);
  // Once ignored, the count per page is free.
  t.ignore_systems_per_page ();
  EXPECT_EQ (t.space_systems_on_best_pages (0, 1).systems_per_page_,
             std::vector<vsize> ({5}));
}

TEST_F (Placements_test, min_page_count)
{
  scm ("(define plain-height (@ (scm page) calc-printable-height))");
  SCM const page_module = scm_c_resolve_module ("scm page");
  // Last pages are 6 shorter than the others.
  scm_c_module_define (page_module, "calc-printable-height",
                       scm ("(lambda (p) (- (plain-height p)"
                            " (if (vo:prob-property p 'is-bookpart-last-page)"
                            " 6 0)))"));
  struct Case
  {
    int blocks;
    double height;
    vsize pages;
  } const cases[] = {
    // 4 × 4 fill a page of 20 but not the last page of 14.
    {4, 4, 2},
    {3, 4, 1},
    {6, 4, 2},
    // The last page holds only the last line: no page more.
    {1, 18, 1},
  };
  for (Case const &c : cases)
    {
      Test_breaking t (book_of (blocks (c.blocks, c.height), "(paper-height . 20)"));
      t.set_to_ideal_line_configuration (0, t.last_break_position ());
      EXPECT_EQ (t.min_page_count (0, 1), c.pages) << c.blocks;
    }
  scm_c_module_define (page_module, "calc-printable-height", scm ("plain-height"));
}
} // namespace
