#ifndef OPTPAGE_FIXTURE_HH
#define OPTPAGE_FIXTURE_HH

#include "breaking-fixture.hh"
#include "page-breaking.hh"
#include "pages-fixture.hh"

#include <random>
#include <string>
#include <vector>

// A breaker that only offers the base's operations.
struct Test_breaking : Page_breaking
{
  explicit Test_breaking (Paper_book *pb) : Page_breaking (pb, nullptr, nullptr) {}
  SCM solve () override { return SCM_EOL; }
  using Page_breaking::ignore_systems_per_page;
};

// Books for the page breakers: blocks standing for lines, and scores of
// breakable columns whose lines the line breaker prices.
class Optpage_test : public Pages_test
{
protected:
  // COUNT title blocks of HEIGHT.
  std::vector<SCM> blocks (int count, double height);
  // A book of one score of BLOCKS, each a line of its own.
  Paper_book *book_of (std::vector<SCM> const &blocks,
                       std::string const &vars = "");
  // A score of COLUMNS breakable columns GAP apart on lines of 100;
  // FORCED lists the columns that end a page.
  Paper_score *score (vsize columns, std::vector<double> const &gaps,
                      std::vector<vsize> const &forced = {});
  // A book of ENTRIES in order (paper scores and title blocks).
  Paper_book *book_with (std::vector<SCM> const &entries,
                         std::string const &vars = "");
  // A book of a few random scores and titles from SEED.
  Paper_book *random_book (unsigned seed);
};

#endif // OPTPAGE_FIXTURE_HH
