#ifndef ONE_PAGE_BREAKING_HH
#define ONE_PAGE_BREAKING_HH

#include "page-breaking.hh"

// The whole book on one page, the paper as tall as the music.
class One_page_breaking : public Page_breaking
{
public:
  explicit One_page_breaking (Paper_book *pb);
  SCM solve () override;
  // The number under KEY in the alist SPEC, else 0.
  static SCM read_spacing_alist (SCM spec, SCM key);
};

#endif // ONE_PAGE_BREAKING_HH
