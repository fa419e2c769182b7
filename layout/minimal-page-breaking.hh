#ifndef MINIMAL_PAGE_BREAKING_HH
#define MINIMAL_PAGE_BREAKING_HH

#include "page-breaking.hh"

// Lines as the line breaker likes them best, as many on each page as fit.
class Minimal_page_breaking : public Page_breaking
{
public:
  explicit Minimal_page_breaking (Paper_book *pb);
  SCM solve () override;
};

#endif // MINIMAL_PAGE_BREAKING_HH
