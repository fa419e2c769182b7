#ifndef ONE_LINE_PAGE_BREAKING_HH
#define ONE_LINE_PAGE_BREAKING_HH

#include "page-breaking.hh"

// Each score on one line, each line on its own page, the paper as wide
// as the widest line.
class One_line_page_breaking : public Page_breaking
{
public:
  explicit One_line_page_breaking (Paper_book *pb);
  SCM solve () override;

protected:
  // The pages; with FIT_HEIGHT the paper is also as tall as the tallest
  // line.
  SCM solve_lines (bool fit_height);
};

// As One_line_page_breaking, the paper also as tall as the tallest line.
class One_line_auto_height_breaking : public One_line_page_breaking
{
public:
  explicit One_line_auto_height_breaking (Paper_book *pb);
  SCM solve () override;
};

#endif // ONE_LINE_PAGE_BREAKING_HH
