// Placing the lines of one configuration on pages.

#include "page-breaking.hh"

#include "international.hh"
#include "output-def.hh"
#include "page-spacing.hh"
#include "paper-book.hh"
#include "warn.hh"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
// As the force of a page it rules a split out: its square is infinite too, and any finite sum
// beats it.
double const infinity_d = std::numeric_limits<double>::infinity ();

bool
forces_page_break (SCM permission)
{
  return scm_is_eq (permission, vo_symbol2scm ("force"));
}
} // namespace

// Scales the penalty for using fewer pages against the other demerits. It is 10 when there is no
// paper or the variable is not a real number.
double
Page_breaking::page_weighting () const
{
  Output_def *paper = book_ ? book_->paper_ : nullptr;
  SCM const w = paper ? paper->c_variable ("page-spacing-weight") : SCM_UNDEFINED;
  return scm_is_real (w) ? scm_to_double (w) : 10;
}

// A single line with negative force makes this false. A force of 0 passes, and so does a
// configuration without lines.
bool
Page_breaking::all_lines_stretched (vsize configuration)
{
  cache_line_details (configuration);
  for (Line_details const &l : cached_line_details_)
    if (l.force_ < 0)
      return false;
  return true;
}

// Returns a result without pages when there are no lines. The demerits are not worked out here;
// callers pass the result on to finalize_spacing_result.
Page_spacing_result
Page_breaking::space_systems_on_1_page (std::vector<Line_details> const &lines,
                                        double page_height, bool ragged)
{
  Page_spacing_result ret;
  if (lines.empty ())
    return ret;
  Page_spacing space (page_height, this);
  int line_count = 0;
  for (Line_details const &l : lines)
    {
      space.append_system (l);
      line_count += l.compressed_nontitle_lines_count_;
    }
  ret.systems_per_page_.push_back (lines.size ());
  // A ragged page is not stretched, so a force of 1.5 counts as 0, while a squeeze of -0.5 is
  // kept.
  ret.force_.push_back (ragged ? std::min (space.force_, 0.0) : space.force_);
  // Only the last line's break penalties count, since the page ends nowhere else.
  ret.penalty_ = line_count_penalty (line_count) + lines.back ().page_penalty_
                 + lines.back ().turn_penalty_;
  ret.system_count_status_ = line_count_status (line_count);
  return ret;
}

Page_spacing_result
Page_breaking::space_systems_on_2_pages (vsize configuration,
                                         int64_t first_page_num)
{
  double const page1_height = page_height (first_page_num, false);
  double const page2_height = page_height (first_page_num + 1, is_last ());
  bool const ragged1 = ragged ();
  bool const ragged2 = ragged1 || (is_last () && ragged_last ());

  cache_line_details (configuration);
  std::vector<Line_details> const lines = cached_line_details_;
  vsize const count = lines.size ();
  // One line cannot be split over two pages, so the general spacer takes this case.
  if (count < 2)
    {
      Page_spacer spacer (lines, first_page_num, this);
      return spacer.solve (2);
    }

  // The first forced break settles the split, and no other is weighed. The last line is left out,
  // because a break after it divides nothing; this also means that the second page has at least
  // one line.
  for (vsize i = 0; i + 1 < count; i++)
    if (forces_page_break (lines[i].page_permission_))
      {
        std::vector<Line_details> const first (lines.begin (),
                                               lines.begin () + i + 1);
        std::vector<Line_details> const second (lines.begin () + i + 1,
                                                lines.end ());
        Page_spacing_result p1
          = space_systems_on_1_page (first, page1_height, ragged1);
        Page_spacing_result const p2
          = space_systems_on_1_page (second, page2_height, ragged2);
        p1.systems_per_page_.push_back (p2.systems_per_page_[0]);
        p1.force_.push_back (p2.force_[0]);
        // The first page's total already contains the turn penalty of the line it ends with. It is
        // taken out again because the search below charges a turn only after the second page.
        p1.penalty_ += p2.penalty_ - lines[i].turn_penalty_;
        p1.system_count_status_ |= p2.system_count_status_;
        return p1;
      }

  // Index i in these arrays stands for the split after line i, so there is one entry fewer than
  // there are lines.
  std::vector<double> force1 (count - 1), force2 (count - 1);
  std::vector<double> penalty1 (count - 1), penalty2 (count - 1);
  std::vector<int> status1 (count - 1), status2 (count - 1);
  Page_spacing page1 (page1_height, this);
  Page_spacing page2 (page2_height, this);
  int page1_count = 0;
  int page2_count = 0;
  // One pass fills page 1 from the front and page 2 from the back, instead of building both pages
  // anew for each split. The two pages of one step belong to different splits, and are paired up
  // only in the next loop.
  for (vsize i = 0; i + 1 < count; i++)
    {
      page1.append_system (lines[i]);
      page2.prepend_system (lines[count - 1 - i]);
      page1_count += lines[i].compressed_nontitle_lines_count_;
      page2_count += lines[count - 1 - i].compressed_nontitle_lines_count_;

      // A ragged first page must not be squeezed, except when it holds a single line, which cannot
      // be made any shorter by splitting.
      force1[i] = (ragged1 && page1.force_ < 0 && i > 0) ? infinity_d
                                                          : page1.force_;
      penalty1[i] = line_count_penalty (page1_count);
      status1[i] = line_count_status (page1_count);

      vsize const j = count - 2 - i;
      if (ragged1)
        force2[j] = (page2.force_ < 0 && i + 1 < count - 1) ? infinity_d : 0;
      else if (ragged2 && page2.force_ > 0)
        force2[j] = 0;
      else
        force2[j] = page2.force_;
      penalty2[j] = line_count_penalty (page2_count);
      status2[j] = line_count_status (page2_count);
    }

  Line_details const &last = lines.back ();
  vsize best_i = 0;
  double best = infinity_d;
  // Forces of 0.5 and 1 cost 0.25 + 1 before penalties. Ties keep the earliest split, and if every
  // split is infinite the first one stands, so there is always an answer.
  for (vsize i = 0; i + 1 < count; i++)
    {
      double const d = force1[i] * force1[i] + force2[i] * force2[i]
                       + penalty1[i] + penalty2[i] + lines[i].page_penalty_
                       + last.page_penalty_ + last.turn_penalty_;
      if (d < best)
        {
          best = d;
          best_i = i;
        }
    }

  Page_spacing_result ret;
  // The best index counts from 0: with 5 lines and a split at 2, the pages get 3 and 2 lines.
  ret.systems_per_page_ = {best_i + 1, count - best_i - 1};
  ret.force_ = {force1[best_i], force2[best_i]};
  ret.system_count_status_ = status1[best_i] | status2[best_i];
  ret.penalty_ = lines[best_i].page_penalty_ + last.page_penalty_
                 + last.turn_penalty_ + penalty1[best_i] + penalty2[best_i];
  return ret;
}

Page_spacing_result
Page_breaking::space_systems_on_n_pages (vsize configuration, vsize n,
                                         int64_t first_page_num)
{
  // With a fixed number of systems per page the page count follows from the lines and cannot be
  // chosen. A result with another count than n is still returned, but made expensive.
  if (systems_per_page () >= 1)
    {
      Page_spacing_result ret
        = space_systems_with_fixed_number_per_page (configuration, first_page_num);
      if (ret.page_count () != n)
        ret.demerits_ += BAD_SPACING_PENALTY;
      return ret;
    }

  cache_line_details (configuration);
  // A copy, since the calls below go through cache_line_details again and work on the shared
  // member.
  std::vector<Line_details> const lines = cached_line_details_;
  Page_spacing_result ret;
  if (n < min_page_count (configuration, first_page_num) || n > lines.size ())
    {
      // A page count that the user fixed is met by every trial, even by
      // one with too few lines or too many: its placement is salvaged,
      // and loses to every real one, even where its blank or over-full
      // last page is ragged and costs nothing.
      Page_spacer spacer (lines, first_page_num, this);
      ret = finalize_spacing_result (configuration, spacer.solve (n, false));
      ret.demerits_ += BAD_SPACING_PENALTY;
      return ret;
    }
  else if (n == 1)
    ret = space_systems_on_1_page (lines, page_height (first_page_num, is_last ()),
                                   ragged () || (is_last () && ragged_last ()));
  else if (n == 2)
    ret = space_systems_on_2_pages (configuration, first_page_num);
  else
    {
      Page_spacer spacer (lines, first_page_num, this);
      ret = spacer.solve (n);
    }
  return finalize_spacing_result (configuration, ret);
}

Page_spacing_result
Page_breaking::space_systems_on_n_or_one_more_pages (vsize configuration,
                                                     vsize n,
                                                     int64_t first_page_num,
                                                     double penalty_for_fewer_pages)
{
  if (systems_per_page () >= 1)
    {
      Page_spacing_result ret
        = space_systems_with_fixed_number_per_page (configuration, first_page_num);
      if (ret.page_count () != n && ret.page_count () != n + 1)
        ret.demerits_ += BAD_SPACING_PENALTY;
      return ret;
    }

  cache_line_details (configuration);
  std::vector<Line_details> const lines = cached_line_details_;
  vsize const min_p_count = min_page_count (configuration, first_page_num);
  bool const valid_n = n >= min_p_count || n <= lines.size ();
  if (!valid_n)
    programming_error ("both page counts are out of bounds");

  Page_spacing_result n_res;
  Page_spacing_result m_res;
  if (n == 1 && valid_n)
    {
      bool const rag = ragged () || (is_last () && ragged_last ());
      double const height = page_height (first_page_num, is_last ());
      // One page is tried only if the lines can fit on it, and two pages only if there is a line
      // for each. A case that is not tried leaves its result without pages.
      if (min_p_count < 2)
        n_res = space_systems_on_1_page (lines, height, rag);
      if (lines.size () >= 2)
        m_res = space_systems_on_2_pages (configuration, first_page_num);
    }
  else
    {
      Page_spacer spacer (lines, first_page_num, this);
      if (n >= min_p_count || !valid_n)
        n_res = spacer.solve (n);
      if (n < lines.size () || !valid_n)
        m_res = spacer.solve (n + 1);
    }

  m_res = finalize_spacing_result (configuration, m_res);
  n_res = finalize_spacing_result (configuration, n_res);
  // Put on after finalizing, so that the penalty comes on top of the finished demerits. With the
  // default weight a penalty of 2 adds 20. The last page's force gets the plain 2.
  n_res.demerits_ += penalty_for_fewer_pages * page_weighting ();
  if (!n_res.force_.empty ())
    n_res.force_.back () += penalty_for_fewer_pages;
  // On equal demerits the n pages win.
  return m_res.demerits_ < n_res.demerits_ ? m_res : n_res;
}

Page_spacing_result
Page_breaking::space_systems_on_best_pages (vsize configuration,
                                            int64_t first_page_num)
{
  if (systems_per_page () >= 1)
    return space_systems_with_fixed_number_per_page (configuration,
                                                     first_page_num);
  cache_line_details (configuration);
  Page_spacer spacer (cached_line_details_, first_page_num, this);
  return finalize_spacing_result (configuration, spacer.solve ());
}

// Fills pages in order, without searching. The callers make sure that the number per page is at
// least 1; so every page takes a line and the loop ends.
Page_spacing_result
Page_breaking::space_systems_with_fixed_number_per_page (vsize configuration,
                                                         int64_t first_page_num)
{
  Page_spacing_result res;
  cache_line_details (configuration);
  std::vector<Line_details> const lines = cached_line_details_;
  int const per_page = systems_per_page ();
  vsize line = 0;
  Page_spacing space (0, this);
  while (line < lines.size ())
    {
      // Each page is measured one page number on, as the pages after
      // the first.
      int64_t const pages = static_cast<int64_t> (res.systems_per_page_.size ());
      // The same spacing object serves for each page, so the lines of the previous one have to go
      // first.
      space.clear ();
      space.resize (page_height (first_page_num + pages + 1, false));
      vsize const page_first = line;
      int count = 0;
      while (line < lines.size () && count < per_page)
        {
          space.append_system (lines[line]);
          // Titles do not use up the quota, and a compressed line may stand for several. With 4
          // per page, adding a line worth 2 to a count of 3 gives 5, which is too many.
          count += lines[line].compressed_nontitle_lines_count_;
          line++;
          // A forced break closes the page even when it is short of systems; the shortfall is
          // charged below.
          if (forces_page_break (lines[line - 1].page_permission_))
            break;
        }
      res.systems_per_page_.push_back (line - page_first);
      res.force_.push_back (space.force_);
      res.penalty_ += lines[line - 1].page_penalty_;
      if (count != per_page)
        {
          // These are the same bits that the optimal breaker tests: 2 for too few systems, 1 for
          // too many. Three systems where 4 are wanted add 1e8.
          res.system_count_status_ |= count < per_page ? 2 : 1;
          res.penalty_ += std::abs (count - per_page) * 1e8;
        }
    }
  // The last page is known only now. The object still holds its lines, so a resize is enough to
  // get its force at the last-page height. The page number is the one used in the loop, as the
  // count now includes this page.
  if (!res.force_.empty ())
    {
      int64_t const pages = static_cast<int64_t> (res.systems_per_page_.size ());
      space.resize (page_height (first_page_num + pages, true));
      res.force_.back () = space.force_;
    }
  return finalize_spacing_result (configuration, res);
}

// Packs lines greedily and opens a page only when it has to. Where 100 of height is free, lines of
// 40 go two to a page, so five of them need 3 pages.
vsize
Page_breaking::min_page_count (vsize configuration, int64_t first_page_num)
{
  cache_line_details (configuration);
  std::vector<Line_details> const &lines = cached_line_details_;
  if (lines.empty ())
    return 0;
  vsize ret = 1;
  vsize page_starter = 0;
  double rod_height = 0;
  double spring_height = 0;
  int line_count = 0;
  double height = page_height (first_page_num, false)
                  - min_whitespace_at_top_of_page (lines[0]);
  for (vsize i = 0; i < lines.size (); i++)
    {
      Line_details const &l = lines[i];
      // The first line on a page needs its full height, while a later one adds only its tallness.
      double const ext = rod_height > 0 ? l.tallness () : l.full_height ();
      double const spring = i > 0 ? lines[i - 1].spring_length (l) : 0;
      // Springs count only for ragged pages; on others they are left out, and the rigid heights
      // alone decide whether a line fits.
      double const next_height = rod_height + ext
                                 + (ragged () ? spring_height + spring : 0)
                                 + min_whitespace_at_bottom_of_page (l);
      int const next_count = line_count + l.compressed_nontitle_lines_count_;
      // An overflow opens a page only if the current one has something on it and enough lines
      // already. Too many lines or a forced break after the previous line open one in any case.
      if ((!too_few_lines (line_count) && rod_height > 0 && next_height > height)
          || too_many_lines (next_count)
          || (i > 0 && forces_page_break (lines[i - 1].page_permission_)))
        {
          line_count = l.compressed_nontitle_lines_count_;
          rod_height = l.full_height ();
          spring_height = 0;
          page_starter = i;
          // Uses the count before it is raised: when the second page opens it is 1, which gives
          // the number after the first page's.
          height = page_height (first_page_num + static_cast<int64_t> (ret), false)
                   - min_whitespace_at_top_of_page (l);
          ret++;
        }
      else
        {
          rod_height += ext;
          spring_height += spring;
          line_count = next_count;
        }
    }

  // The last page may be shorter than the others.
  if (is_last ())
    {
      Line_details const &last = lines.back ();
      double const h
        = page_height (first_page_num + static_cast<int64_t> (ret) - 1, true)
          - min_whitespace_at_top_of_page (lines[page_starter])
          - min_whitespace_at_bottom_of_page (last);
      // If the last page overflows at its own height, its last line moves to a page of its own.
      // That needs another line to stay behind, and enough lines left on the page without it.
      if (!too_few_lines (line_count - last.compressed_nontitle_lines_count_)
          && rod_height > h && rod_height > last.full_height ())
        ret++;
    }
  return ret;
}
