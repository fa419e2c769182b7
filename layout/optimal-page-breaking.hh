#ifndef OPTIMAL_PAGE_BREAKING_HH
#define OPTIMAL_PAGE_BREAKING_HH

#include "page-breaking.hh"

// Lines and pages chosen together: the system count is searched down and
// up from the ideal line breaking, every configuration of a count spaced
// on pages, the least demerits kept.
class Optimal_page_breaking : public Page_breaking
{
public:
  explicit Optimal_page_breaking (Paper_book *pb);
  SCM solve () override;

private:
  // The page count that the paper asks for, if any, as the search uses
  // it.
  bool read_page_count (int *n);
};

#endif // OPTIMAL_PAGE_BREAKING_HH
