/*
 * Chooses line and page breaks together so that page turns fall only where they are permitted.
 * solve() handles the breakpoints in order, and calc_subproblem stores in state_[i] the cheapest
 * way to end a segment at breakpoint i + 1, trying the possible starts and system counts.
 * put_systems_on_pages prices one such segment and adds the demerits stored for its start.
 * Following prev_ back from the last node then gives the chain of segments, which make_lines and
 * make_pages turn into systems and pages. Turns lie after odd pages, so a segment that follows a
 * turn begins on an even one.
 */
#include "page-turn-page-breaking.hh"
#include "phase-timer.hh"

#include "international.hh"
#include "output-def.hh"
#include "paper-book.hh"
#include "program-option.hh"
#include "prob.hh"
#include "request-limits.hh"
#include "warn.hh"

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>

namespace
{
bool
odd (int64_t n)
{
  return n % 2 != 0;
}

bool
is_force (SCM permission)
{
  return scm_is_eq (permission, vo_symbol2scm ("force"));
}
} // namespace

// A title or markup block never lies inside a line: its page break is
// enough.
template <class T>
bool
Page_turn_page_breaking::is_break (T *x)
{
  // An object without a turn permission is simply no breakpoint, while one that permits a turn but
  // not the breaks it depends on is reported and refused.
  if (!scm_is_symbol (get_property (x, "page-turn-permission")))
    return false;
  if (scm_is_symbol (get_property (x, "page-break-permission"))
      && (std::is_same_v<T, Prob>
          || scm_is_symbol (get_property (x, "line-break-permission"))))
    return true;
  programming_error ("found a page-turnable place which was not breakable");
  return false;
}

Page_turn_page_breaking::Page_turn_page_breaking (Paper_book *pb)
  : Page_breaking (pb, is_break<Grob>, is_break<Prob>)
{
}

// Only for comparing two candidates that start on the same page.
int64_t
Page_turn_page_breaking::total_page_count (Break_node const &node)
{
  // Rounds the count so that candidates filling the same pair of facing pages compare equal.
  // Starting on page 2, one page gives last = 4 and two give 5, lowered to 4, so both return 1;
  // three pages give 6 and return 3.
  int64_t const first = node.first_page_number_;
  int64_t last = first + static_cast<int64_t> (node.page_count_) + 1;
  if (odd (last))
    last--;
  return last - first - 1;
}

Page_turn_page_breaking::Break_node
Page_turn_page_breaking::put_systems_on_pages (vsize start, vsize end,
                                               vsize configuration,
                                               int64_t page_number)
{
  // This least page count decides whether a segment with breakpoints inside can do without a turn.
  // From page 2, two pages face each other and pass; from page 1 without auto-first, 2 + 1 exceeds
  // 2 and the segment is turned down.
  vsize const min_pages = min_page_count (configuration, page_number);
  bool const auto_first
    = book_ && book_->paper_
      && scm_is_eq (book_->paper_->c_variable ("auto-first-page-number"),
                    SCM_BOOL_T);

  // A turn would have to fall inside the segment.
  if (start + 1 < end
      && min_pages + ((odd (page_number) && !auto_first) ? 1 : 0) > 2)
    return Break_node ();

  Page_spacing_result result;
  if (start > 0 || !auto_first)
    {
      // Differing parity means the least count would end on an even page and leave a blank one
      // before the turn. Starting on page 2 with one page, the next free page is 3, so spreading
      // the music over pages 2 and 3 is weighed against the blank page penalty.
      if (odd (static_cast<int64_t> (min_pages)) != odd (page_number))
        result = space_systems_on_n_or_one_more_pages (
          configuration, min_pages, page_number, blank_page_penalty ());
      else
        result = space_systems_on_n_pages (configuration, min_pages, page_number);
    }
  else if (odd (static_cast<int64_t> (min_pages)))
    result = space_systems_on_n_or_one_more_pages (configuration, min_pages,
                                                   page_number, 0);
  else
    result = space_systems_on_n_pages (configuration, min_pages, page_number);

  Break_node ret;
  ret.prev_ = start - 1;
  ret.first_page_number_ = page_number;
  // With an automatic first page number the start may move to make the segment end on an odd page.
  // If it was 1 and the music takes two pages, it becomes 2, the pages are 2 and 3, and the next
  // segment begins on 4.
  if (start == 0 && auto_first && !odd (static_cast<int64_t> (result.page_count ())))
    ret.first_page_number_++;
  ret.break_pos_ = end;
  ret.page_count_ = result.page_count ();
  ret.division_ = current_configuration (configuration);
  ret.systems_per_page_ = result.systems_per_page_;
  ret.all_lines_stretched_ = all_lines_stretched (configuration);
  ret.demerits_ = result.demerits_;
  if (start > 0)
    ret.demerits_ += state_[start - 1].demerits_;
  return ret;
}

void
Page_turn_page_breaking::calc_subproblem (vsize ibreak)
{
  vsize const end = ibreak + 1;
  Break_node best;
  Break_node this_start_best;
  vsize min_sys_floor = 0;

  for (vsize start = end; start-- > 0;)
    {
      // A forced turn inside the range: no earlier start can jump it.
      if (start < ibreak
          && is_force (breakpoint_property (start + 1, "page-turn-permission")))
        break;
      // The stored demerits go into the cost of a segment from this start, so one that already
      // exceeds the best is passed over. Earlier starts may still be cheaper, hence no break.
      if (start > 0 && state_[start - 1].demerits_ > best.demerits_)
        continue;

      int64_t page_number = first_page_number ();
      if (start > 0)
        {
          Break_node const &prev = state_[start - 1];
          // If the previous segment starts on page 2 and has one page, this gives 3, which is then
          // raised to 4. make_pages later fills the gap with a blank page.
          page_number = prev.first_page_number_
                        + static_cast<int64_t> (prev.page_count_);
          // After a turn the music starts on an even page.
          if (odd (page_number))
            page_number++;
        }

      vsize const min = min_system_count (start, end);
      vsize const max = max_system_count (start, end);
      this_start_best.demerits_ = std::numeric_limits<double>::infinity ();
      if (debug_page_breaking_scoring)
        message (_f ("page-turn-page-breaking: breaking from %d to %d",
                     static_cast<int> (start), static_cast<int> (end)));

      Line_division min_division;
      bool done = false;
      // The floor carries over from later starts: a longer range won't need fewer systems than the
      // best division of a shorter one did.
      for (vsize sys_count = std::max (min, min_sys_floor);
           sys_count <= max && !done; sys_count++)
        {
          bool found = false;
          set_current_breakpoints (start, end, sys_count, min_division,
                                   Line_division ());
          for (vsize i = 0; i < current_configuration_count (); i++)
            {
              Break_node const cur
                = put_systems_on_pages (start, end, i, page_number);
              // Adding systems won't bring the page count back down, so the search for this start
              // ends once a candidate is impossible, or needs a turn and more pages than the best
              // so far.
              if (std::isinf (cur.demerits_)
                  || ((odd (page_number) ? 1 : 0) + cur.page_count_ > 2
                      && std::isfinite (this_start_best.demerits_)
                      && total_page_count (cur)
                           > total_page_count (this_start_best)))
                {
                  done = true;
                  break;
                }
              if (cur.demerits_ < this_start_best.demerits_)
                {
                  if (debug_page_breaking_scoring)
                    print_break_node (cur);
                  this_start_best = cur;
                  min_division = current_configuration (i);
                  min_sys_floor = sys_count;
                  found = true;
                }
            }
          // More systems would only stretch the lines further, so a count that brings no gain ends
          // the search when the best division is already stretched throughout.
          if (!done && !found && this_start_best.all_lines_stretched_)
            done = true;
        }

      // Earlier starts only make the range longer.
      if (std::isinf (this_start_best.demerits_))
        break;
      if (start == 0 && end == 1 && this_start_best.first_page_number_ == 1
          && this_start_best.page_count_ > 1)
        paper_warning (_ ("cannot fit the first page turn onto a single page.  "
                          "Consider setting first-page-number to an even "
                          "number."));
      if (this_start_best.demerits_ < best.demerits_)
        best = this_start_best;
    }
  // One node is pushed per call, even when nothing was found, because state_ is indexed by
  // breakpoint.
  state_.push_back (best);
}

SCM
Page_turn_page_breaking::make_lines (std::vector<Break_node> const &breaking)
{
  vsize start = 0;
  for (Break_node const &node : breaking)
    {
      break_into_pieces (start, node.break_pos_, node.division_);
      start = node.break_pos_;
    }
  return systems ();
}

SCM
Page_turn_page_breaking::make_pages (std::vector<Break_node> const &breaking,
                                     SCM systems)
{
  if (!scm_is_pair (systems) || breaking.empty ())
    return SCM_EOL;
  std::vector<vsize> lines_per_page;
  // An entry of 0 stands for a blank page. A segment of one page starting on page 2 leaves 3 as
  // the next number, so a 0 is added; after the last segment no turn follows and none is needed.
  for (vsize i = 0; i < breaking.size (); i++)
    {
      Break_node const &node = breaking[i];
      lines_per_page.insert (lines_per_page.end (),
                             node.systems_per_page_.begin (),
                             node.systems_per_page_.end ());
      // A segment ending on an even page: a blank page before the turn.
      if (i + 1 < breaking.size ()
          && odd (node.first_page_number_
                  + static_cast<int64_t> (node.page_count_)))
        lines_per_page.push_back (0);
    }
  // The number is written back because put_systems_on_pages may have raised it.
  if (book_ && book_->paper_)
    book_->paper_->set_variable (vo_symbol2scm ("first-page-number"),
                                 scm_from_int64 (breaking[0].first_page_number_));
  return Page_breaking::make_pages (lines_per_page, systems);
}

void
Page_turn_page_breaking::print_break_node (Break_node const &node) const
{
  vsize systems = 0;
  for (vsize n : node.systems_per_page_)
    systems += n;
  message (_f ("break starting at page %d",
               static_cast<int> (node.first_page_number_)));
  message (_f ("\tdemerits: %f", node.demerits_));
  message (_f ("\tsystem count: %zu", systems));
  message (_f ("\tpage count: %d", static_cast<int> (node.page_count_)));
  message (_f ("\tprevious break: %d", static_cast<int> (node.prev_)));
}

SCM
Page_turn_page_breaking::solve ()
{
  Phase_timer::mark ("page breaking");
  state_.clear ();
  vsize const last = last_break_position ();
  message (_f ("Calculating page and line breaks (%d possible page breaks)...",
               static_cast<int> (last)));
  for (vsize i = 0; i < last; i++)
    {
      check_request_limits ();
      calc_subproblem (i);
      progress_indication ("[" + std::to_string (i + 1) + "]", false);
    }
  progress_indication ("\n", false);

  std::vector<Break_node> breaking;
  // The first segment's prev_ is VPOS, which is beyond any index and so ends the walk.
  for (vsize k = state_.empty () ? VPOS : state_.size () - 1;
       k < state_.size () && breaking.size () <= state_.size ();
       k = state_[k].prev_)
    breaking.push_back (state_[k]);
  std::reverse (breaking.begin (), breaking.end ());
  // The chain counts only if it runs from the very start to the last breakpoint. If the last node
  // found no solution, it fails this test and the fallback below takes over.
  bool const whole = !breaking.empty () && breaking.front ().prev_ == VPOS
                     && breaking.back ().break_pos_ == last;
  if (!whole && last > 0)
    {
      // No finite solution: the ideal lines, as many on a page as fit.
      programming_error ("page-turn breaking found no solution");
      set_to_ideal_line_configuration (0, last);
      break_into_pieces (0, last, current_configuration (0));
      Page_spacing_result const res
        = pack_systems_on_least_pages (0, first_page_number ());
      SCM const pages = Page_breaking::make_pages (res.systems_per_page_, systems ());
      return failed () ? SCM_EOL : pages;
    }

  Phase_timer::mark ("drawing");
  message (_ ("Drawing systems..."));
  SCM const systems = make_lines (breaking);
  SCM const pages = make_pages (breaking, systems);
  return failed () ? SCM_EOL : pages;
}
