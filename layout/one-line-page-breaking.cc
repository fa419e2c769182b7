/*
 * Sets each score of the book as one unbroken line, gives each such line a page, and then sizes
 * the paper to what came out. Both solve methods run solve_lines and differ only in whether the
 * height is fitted as well. The loop gathers the greatest width and height while it makes pages.
 * The paper variables are written after the loop, because the margins belong on top of the final
 * maxima.
 */
#include "one-line-page-breaking.hh"
#include "phase-timer.hh"

#include "column-x-positions.hh"
#include "output-def.hh"
#include "paper-book.hh"
#include "paper-column.hh"
#include "paper-score.hh"
#include "system.hh"

#include <algorithm>
#include <limits>
#include <vector>

namespace
{
double
real_or_zero (SCM x)
{
  return scm_is_real (x) ? scm_to_double (x) : 0.0;
}
} // namespace

One_line_page_breaking::One_line_page_breaking (Paper_book *pb)
  : Page_breaking (pb, nullptr, nullptr)
{
}

SCM
One_line_page_breaking::solve ()
{
  return solve_lines (false);
}

// Titles get no page; the base releases them.
SCM
One_line_page_breaking::solve_lines (bool fit_height)
{
  Phase_timer::mark ("line breaking");
  double widest = 0;
  double tallest = 0;
  SCM page_list = SCM_EOL;
  for (System_spec const &spec : system_specs ())
    {
      System *root = spec.pscore_ ? spec.pscore_->root_system () : nullptr;
      if (!root)
        continue;
      std::vector<Paper_column *> const used
        = root->used_columns_in_range (0, VPOS);
      // A line needs its two ends.
      if (used.size () < 2)
        continue;
      std::vector<Grob *> const cols (used.begin (), used.end ());
      std::vector<Column_x_positions> const line (
        1, get_line_configuration (cols, std::numeric_limits<double>::max (),
                                   0.0, true));
      root->break_into_pieces (line);
      root->do_break_substitution_and_fixup_refpoints ();
      if (root->broken_intos ().empty ())
        continue;
      // One configuration was handed to break_into_pieces, so the first piece is the whole line.
      Spanner *first = root->broken_intos ()[0];
      SCM const pages
        = make_pages (std::vector<vsize> (1, 1), scm_list_1 (first->self_cell ()));
      // A failure drops the pages made so far and leaves before the paper is changed.
      if (failed ())
        return SCM_EOL;
      widest = std::max (widest, first->extent (first, X).length ());
      tallest = std::max (tallest, first->extent (first, Y).length ());
      if (scm_is_pair (pages))
        page_list = scm_cons (scm_car (pages), page_list);
    }

  if (Output_def *paper = book_ ? book_->paper_ : nullptr)
    {
      // With margins of 10 and 15 and a widest line of 200 the paper becomes 225 wide; a margin
      // that is not a real number counts as 0.
      double const width
        = real_or_zero (paper->c_variable ("left-margin"))
          + (real_or_zero (paper->c_variable ("right-margin")) + widest);
      paper->set_variable (vo_symbol2scm ("paper-width"), vo_from_double (width));
      if (fit_height)
        {
          double const height
            = real_or_zero (paper->c_variable ("bottom-margin"))
              + (real_or_zero (paper->c_variable ("top-margin")) + tallest);
          paper->set_variable (vo_symbol2scm ("paper-height"),
                               vo_from_double (height));
        }
    }
  // Pages were consed on at the front, so the reversal brings back score order. It may reuse the
  // cells, as the list was built here.
  return scm_reverse_x (page_list, SCM_EOL);
}

One_line_auto_height_breaking::One_line_auto_height_breaking (Paper_book *pb)
  : One_line_page_breaking (pb)
{
}

SCM
One_line_auto_height_breaking::solve ()
{
  return solve_lines (true);
}
