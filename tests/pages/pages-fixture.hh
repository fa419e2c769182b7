#ifndef PAGES_FIXTURE_HH
#define PAGES_FIXTURE_HH

#include "output-def.hh"
#include "paper-book.hh"
#include "paper-column.hh"
#include "prob.hh"
#include "spanner.hh"
#include "system.hh"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Books, pages, titles and hand-built systems for page layout: a system
// holds a vertical alignment of lines, each a spanner with a box outline
// from TOP to BOTTOM (Y up), spaceable unless it has an affinity.
class Pages_test : public testing::Test
{
protected:
  void SetUp () override;
  void TearDown () override;

  // A paper book on a new paper of the Scheme alist text VARS.
  Paper_book *book (std::string const &vars = "");
  // A page of BOOK with PAPER_HEIGHT.
  SCM page (Paper_book *pb, double paper_height);
  // A title block whose stencil spans BOTTOM to TOP.
  SCM title (double bottom, double top, std::string const &props = "");
  struct Line
  {
    double bottom;
    double top;
    SCM affinity = SCM_BOOL_F;
    double y_offset = 0;
  };
  // A system of LINES whose first column has RANK and DETAILS as its
  // line-break-system-details.
  System *system (std::vector<Line> const &lines, int rank = 0,
                  std::string const &details = "()");
  std::vector<Grob *> staves (System *s);

  SCM keep (SCM x);
  std::vector<SCM> kept_;
};

#endif // PAGES_FIXTURE_HH
