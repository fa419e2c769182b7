/*
 * Chooses line breaks and page breaks together by comparing demerits. The search starts from the
 * ideal line configuration, tries fewer systems and then more, and keeps the best spacing along
 * with the division that gave it. Whether the paper fixes the page count settles which spacing
 * call both searches use. Setting breakpoints for a new count replaces the current configurations,
 * so a winning division has to be saved before the next count is tried. Only the final winner is
 * broken into pieces and drawn.
 */
#include "optimal-page-breaking.hh"
#include "phase-timer.hh"
#include "phase-timer.hh"

#include "international.hh"
#include "output-def.hh"
#include "page-spacing.hh"
#include "paper-book.hh"
#include "program-option.hh"
#include "warn.hh"

#include <climits>

namespace
{
// Bits of system_count_status_; one result may carry both, as the statuses of its pages are or-ed
// together. They are therefore tested with & and not compared.
constexpr int SYSTEM_COUNT_TOO_MANY = 1;
constexpr int SYSTEM_COUNT_TOO_FEW = 2;
} // namespace

Optimal_page_breaking::Optimal_page_breaking (Paper_book *pb)
  : Page_breaking (pb, nullptr, nullptr)
{
}

// Returns false and leaves *N alone unless the paper holds an exact integer. Otherwise *N ends
// between 1 and the greatest number of lines the book can have.
bool
Optimal_page_breaking::read_page_count (int *n)
{
  SCM const v = book_ && book_->paper_ ? book_->paper_->c_variable ("page-count")
                                       : SCM_UNDEFINED;
  if (!scm_is_exact_integer (v))
    return false;
  *n = scm_is_signed_integer (v, INT_MIN, INT_MAX) ? scm_to_int (v) : 1;
  if (*n < 1)
    {
      paper_warning (_f ("page-count %d is less than 1, using 1", *n));
      *n = 1;
    }
  // No breaking fills more pages than the book has lines.
  std::vector<Break_position> const chunks = chunk_list (0, last_break_position ());
  Line_division const most = system_count_bounds (chunks, false);
  // A score adds the most lines its chunk can be broken into, anything else adds one. A title and
  // a score of at most 12 lines make 13, so a page count of 20 comes down to 13. The sum is kept
  // in 64 bits.
  int64_t lines = 0;
  for (vsize k = 0; k + 1 < chunks.size (); k++)
    {
      vsize const sys = next_system (chunks[k]);
      bool const score = sys < system_specs ().size () && system_specs ()[sys].pscore_;
      lines += score ? static_cast<int64_t> (most[k]) : 1;
    }
  if (lines < 1)
    lines = 1;
  if (*n > lines)
    {
      paper_warning (
        _f ("page-count %d is more than the music can fill, using %d", *n,
            static_cast<int> (lines)));
      *n = static_cast<int> (lines);
    }
  return true;
}

SCM
Optimal_page_breaking::solve ()
{
  Phase_timer::mark ("page breaking");
  vsize const end = last_break_position ();
  vsize max_sys_count = max_system_count (0, end);
  int64_t const first_page_num = first_page_number ();

  set_to_ideal_line_configuration (0, end);
  Page_spacing_result best;
  int n = 1;
  bool const fixed_pages = read_page_count (&n);
  Line_division ideal_division = current_configuration (0);
  Line_division best_division = ideal_division;
  vsize ideal_sys_count = system_count ();
  vsize min_sys_count = 0;

  if (fixed_pages)
    {
      // Without a fixed number of systems per page, each of the n pages needs at least one system,
      // so no smaller count is worth trying.
      if (systems_per_page () < 1)
        min_sys_count = n;
      else
        {
          // Four systems on each of 3 pages ask for exactly 12. If the music can be broken that
          // way, the ideal, least and greatest counts all become 12: the downward search tries one
          // count and the upward search none.
          int64_t const target = int64_t (systems_per_page ()) * n;
          if (target > int64_t (max_system_count (0, end))
              || target < int64_t (min_system_count (0, end)))
            {
              paper_warning (_ ("could not satisfy systems-per-page and"
                                " page-count at the same time, ignoring"
                                " systems-per-page"));
              ideal_sys_count = system_count ();
              min_sys_count = n;
              // This has to come before any spacing, since space_systems_on_n_pages follows
              // systems-per-page whenever it is set.
              ignore_systems_per_page ();
            }
          else
            {
              set_current_breakpoints (0, end, vsize (target));
              if (current_configuration_count ())
                best_division = current_configuration (0);
              ideal_division = best_division;
              ideal_sys_count = min_sys_count = max_sys_count = vsize (target);
            }
        }
      best = space_systems_on_n_pages (0, n, first_page_num);
      message (n == 1 ? std::string (_ ("Fitting music on 1 page..."))
                      : _f ("Fitting music on %d pages...", n));
    }
  else
    {
      message (_ ("Finding the ideal number of pages..."));
      best = space_systems_on_best_pages (0, first_page_num);
      n = static_cast<int> (best.page_count ());
      if (n > 0)
        {
          std::vector<vsize> const &spp = best.systems_per_page_;
          // The downward search may lose about the last two pages' worth of systems. With 20
          // systems on pages of 7, 7 and 6 it stops at 20 - 6 - 7 = 7. The signed type keeps a
          // negative difference from wrapping, and the result is at least 1.
          int64_t m = int64_t (ideal_sys_count) - int64_t (spp.back ());
          if (spp.size () >= 2 && spp[spp.size () - 2] > 1)
            m -= int64_t (spp[spp.size () - 2]);
          min_sys_count = m > 0 ? vsize (m) : 1;
        }
      if (n == 1)
        message (_ ("Fitting music on 1 page..."));
      else if (n == 0)
        message (_f ("Fitting music on %d pages...", n));
      else
        message (_f ("Fitting music on %d or %d pages...", n - 1, n));
    }

  auto space = [&] (vsize i) {
    return fixed_pages ? space_systems_on_n_pages (i, vsize (n), first_page_num)
                       : space_systems_on_best_pages (i, first_page_num);
  };

  // Fewer systems than the ideal line breaking.
  if (ideal_sys_count >= min_sys_count)
    {
      // The best division of each count becomes the bound for the next smaller one, so the search
      // follows the earlier winners. If no configuration wins, the bound stays as it was.
      Line_division bound = ideal_division;
      for (vsize sys_count = ideal_sys_count; sys_count >= min_sys_count;
           sys_count--)
        {
          Page_spacing_result best_for_count;
          set_current_breakpoints (0, end, sys_count, Line_division (), bound);
          if (debug_page_breaking_scoring)
            message (_f ("trying %d systems", static_cast<int> (sys_count)));
          for (vsize i = 0; i < current_configuration_count (); i++)
            {
              Page_spacing_result const cur = space (i);
              if (cur.demerits_ < best_for_count.demerits_)
                {
                  best_for_count = cur;
                  bound = current_configuration (i);
                }
            }
          if (debug_page_breaking_scoring)
            message (_f ("best score for this sys-count: %f",
                         best_for_count.demerits_));
          // Goes before the stop test, which reads the status of best. The search ends when best
          // has no over-full page and this count either leaves pages unused while its lines are
          // stretched on average, or costs at least the bad spacing penalty.
          if (best_for_count.demerits_ < best.demerits_)
            {
              best = best_for_count;
              best_division = bound;
            }
          // Keep looking while some page has too many systems.
          if (!(best.system_count_status_ & SYSTEM_COUNT_TOO_MANY)
              && ((best_for_count.page_count () < vsize (n)
                   && best_for_count.average_force () > 0)
                  || best_for_count.demerits_ >= BAD_SPACING_PENALTY))
            break;
          // The count is unsigned and the minimum can be 0, so without this the decrement would
          // wrap and the loop would not end.
          if (sys_count == 0)
            break;
        }
    }

  // More systems than the ideal line breaking.
  Line_division bound = ideal_division;
  for (vsize sys_count = ideal_sys_count + 1; sys_count <= max_sys_count;
       sys_count++)
    {
      set_current_breakpoints (0, end, sys_count, bound, Line_division ());
      if (debug_page_breaking_scoring)
        message (_f ("trying %d systems", static_cast<int> (sys_count)));
      double best_demerits_for_count = std::numeric_limits<double>::infinity ();
      for (vsize i = 0; i < current_configuration_count (); i++)
        {
          // Configurations that need more than n pages are not spaced. If that holds for all of
          // them, the best for this count stays infinite, and the search ends below unless best
          // has a page with too few systems.
          if (min_page_count (i, first_page_num) > vsize (n))
            continue;
          Page_spacing_result const cur = space (i);
          if (cur.demerits_ < best.demerits_)
            {
              best = cur;
              best_division = current_configuration (i);
            }
          if (cur.demerits_ < best_demerits_for_count)
            {
              best_demerits_for_count = cur.demerits_;
              bound = current_configuration (i);
            }
        }
      if (debug_page_breaking_scoring)
        message (_f ("best score for this sys-count: %f", best_demerits_for_count));
      if (best_demerits_for_count >= BAD_SPACING_PENALTY
          && !(best.system_count_status_ & SYSTEM_COUNT_TOO_FEW))
        break;
    }

  Phase_timer::mark ("drawing");
  message (_ ("Drawing systems..."));
  // The division and the systems per page must come from the same trial, because the page counts
  // are counts of this division's lines.
  break_into_pieces (0, end, best_division);
  SCM const pages = make_pages (best.systems_per_page_, systems ());
  return failed () ? SCM_EOL : pages;
}
