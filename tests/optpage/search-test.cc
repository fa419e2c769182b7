// The default page breaker over fixture books.

#include "optpage-fixture.hh"

#include "optimal-page-breaking.hh"
#include "program-option.hh"
#include "scheme-test.hh"
#include "warn.hh"

namespace
{
class Search_test : public Optpage_test
{
protected:
  // The pages of PB through the default breaker, and the log.
  std::pair<SCM, std::string> solve (Paper_book *pb)
  {
    Log_capture capture;
    SCM pages;
    {
      Optimal_page_breaking b (pb);
      pages = b.solve ();
    }
    return {pages, capture.text ()};
  }
  std::vector<int> lines_per_page (SCM pages)
  {
    std::vector<int> ret;
    for (SCM p = pages; scm_is_pair (p); p = scm_cdr (p))
      ret.push_back (scm_ilength (get_property (unsmob<Prob> (scm_car (p)), "lines")));
    return ret;
  }
};

TEST_F (Search_test, messages_and_pages)
{
  struct Case
  {
    int blocks;
    double height;
    std::string vars;
    std::vector<int> pages;
    std::string log;
  } const cases[] = {
    {3, 2, "", {3}, "Finding the ideal number of pages...\n"
                    "Fitting music on 1 page...\nDrawing systems..."},
    {12, 4.5, "(ragged-last-bottom . #t)", {4, 4, 4},
     "Finding the ideal number of pages...\n"
     "Fitting music on 2 or 3 pages...\nDrawing systems..."},
    {3, 2, "(page-count . 3)", {1, 1, 1},
     "Fitting music on 3 pages...\nDrawing systems..."},
    {3, 2, "(page-count . 1) (systems-per-page . 2)", {3},
     "warning: could not satisfy systems-per-page and page-count at the same"
     " time, ignoring systems-per-page\n"
     "Fitting music on 1 page...\nDrawing systems..."},
    {2, 2, "(page-count . 5)", {1, 1},
     "warning: page-count 5 is more than the music can fill, using 2\n"
     "Fitting music on 2 pages...\nDrawing systems..."},
    {2, 2, "(page-count . 0)", {2},
     "warning: page-count 0 is less than 1, using 1\n"
     "Fitting music on 1 page...\nDrawing systems..."},
    // The product of the two is taken in 64 bits.
    {3, 2, "(page-count . 2) (systems-per-page . 2147483647)", {1, 2},
     "warning: could not satisfy systems-per-page and page-count at the same"
     " time, ignoring systems-per-page\n"
     "Fitting music on 2 pages...\nDrawing systems..."},
    {2, 2, "(page-count . 100000000000)", {2},
     "Fitting music on 1 page...\nDrawing systems..."},
  };
  for (Case const &c : cases)
    {
      auto const [pages, log] = solve (book_of (blocks (c.blocks, c.height),
                                                "(paper-height . 20) " + c.vars));
      EXPECT_EQ (lines_per_page (pages), c.pages) << c.vars;
      EXPECT_EQ (log, c.log) << c.vars;
    }
}

TEST_F (Search_test, scoring_reports_only_when_asked)
{
  std::vector<double> gaps (16, 20);
  Paper_score *ps = score (17, gaps, {8});
  std::string quiet;
  {
    Paper_book *pb = book_with ({ps->self_cell ()}, "(paper-height . 100)");
    quiet = solve (pb).second;
  }
  EXPECT_EQ (quiet.find ("trying"), std::string::npos) << quiet;
  EXPECT_EQ (quiet.find ("best score"), std::string::npos) << quiet;

  Paper_score *again = score (17, gaps, {8});
  debug_page_breaking_scoring = true;
  std::string const loud
    = solve (book_with ({again->self_cell ()}, "(paper-height . 100)")).second;
  debug_page_breaking_scoring = false;
  EXPECT_EQ (count_in (loud, "trying 4 systems\n"), 1) << loud;
  EXPECT_GE (count_in (loud, "best score for this sys-count: "), 2) << loud;

  // A satisfiable count per page with a page count: that count alone.
  Paper_score *fixed = score (17, gaps, {8});
  debug_page_breaking_scoring = true;
  std::string const one
    = solve (book_with ({fixed->self_cell ()}, "(paper-height . 100)"
                                                " (page-count . 2)"
                                                " (systems-per-page . 3)"))
        .second;
  debug_page_breaking_scoring = false;
  EXPECT_EQ (count_in (one, "trying "), 1) << one;
  EXPECT_EQ (count_in (one, "trying 6 systems\n"), 1) << one;
}
} // namespace

namespace
{
// Lines without height, at most two a page of 4: the ideal three
// systems take two pages.
TEST_F (Search_test, where_the_search_stops)
{
  Paper_score *ps = score (17, std::vector<double> (16, 20));
  debug_page_breaking_scoring = true;
  auto const [pages, log]
    = solve (book_with ({ps->self_cell ()}, "(paper-height . 4)"
                                             " (max-systems-per-page . 2)"));
  debug_page_breaking_scoring = false;
  EXPECT_EQ (count_in (log, "Fitting music on 1 or 2 pages...\n"
                            "trying 3 systems\n"),
             1)
    << log;
  // Two systems fit one page, fewer than two, with room to spare: the
  // downward search ends there, though one system was not tried.
  EXPECT_EQ (count_in (log, "trying 2 systems\n"), 1) << log;
  EXPECT_EQ (count_in (log, "trying 1 systems"), 0) << log;
  // Five systems need three pages: none is spaced, and the upward
  // search ends.
  EXPECT_EQ (count_in (log, "trying 5 systems\n"
                            "best score for this sys-count: inf\n"
                            "Drawing systems..."),
             1)
    << log;
  EXPECT_EQ (count_in (log, "trying 6"), 0) << log;
  EXPECT_EQ (lines_per_page (pages), std::vector<int> ({2}));
}
} // namespace
