/*
 * Finds the cheapest way to cut a run of lines into pages. A Page_spacing measures one page and
 * turns the height left over into a force. calc_subproblem grows such a page backwards from a
 * given last line, adds the stored cost of the pages before it and keeps the cheapest start in a
 * node. The two solve methods fill tables of these nodes, simple_state_ for a free page count and
 * state_ for a fixed one, then follow prev_ back from the end. Later nodes read earlier ones, so
 * lines and rows must be computed in ascending order.
 */
#include "page-spacing.hh"

#include "page-breaking.hh"
#include "warn.hh"

#include <algorithm>
#include <limits>

namespace
{
// Serves as first and last line of an empty page, so that calc_force needs no null test. Being
// static, it outlives the pointers to it that a Page_spacing holds.
Line_details const &
no_line ()
{
  static Line_details const none;
  return none;
}
} // namespace

Page_spacing::Page_spacing (double page_height, Page_breaking const *breaker)
  : page_height_ (page_height), last_line_ (&no_line ()),
    first_line_ (&no_line ()), breaker_ (breaker)
{
  calc_force ();
}

void
Page_spacing::calc_force ()
{
  double const height = page_height_
                        - breaker_->min_whitespace_at_top_of_page (*first_line_)
                        - breaker_->min_whitespace_at_bottom_of_page (*last_line_);
  // When the rigid heights alone fill the page, no spring can help and the force is minus
  // infinity. Otherwise a height of 100 with rods 60, padding 0, springs 20 and inverse constant 4
  // gives (100 - 60 - 0 - 20) / 4 = 5; a negative force means squeezed springs. The floor of 0.1
  // prevents a division by zero on a page without give.
  if (rod_height_ + last_line_->bottom_padding_ >= height)
    force_ = -std::numeric_limits<double>::infinity ();
  else
    force_ = (height - rod_height_ - last_line_->bottom_padding_ - spring_len_)
             / std::max (0.1, inverse_spring_k_);
}

void
Page_spacing::resize (double new_height)
{
  page_height_ = new_height;
  calc_force ();
}

void
Page_spacing::append_system (Line_details const &line)
{
  // A rod height of 0 marks an empty page. The top line counts with its full height, later ones
  // with their tallness plus the spring from the line above, so last_line_ may change only after
  // spring_length has used it.
  if (rod_height_)
    {
      rod_height_ += line.tallness ();
      spring_len_ += last_line_->spring_length (line);
    }
  else
    {
      rod_height_ += line.full_height ();
      first_line_ = &line;
    }
  rod_height_ += account_for_footnotes (line);
  inverse_spring_k_ += line.inverse_hooke_;
  last_line_ = &line;
  calc_force ();
}

void
Page_spacing::prepend_system (Line_details const &line)
{
  if (rod_height_)
    spring_len_ += line.spring_length (*first_line_);
  else
    last_line_ = &line;
  // The old first line now has a line above it, so its full height gives way to its tallness. With
  // rods at 12, an old line of full height 12 and tallness 10, and a new one of 15, the sum is 12
  // - 12 + 10 + 15 = 25 before footnotes.
  rod_height_ -= first_line_->full_height ();
  rod_height_ += first_line_->tallness ();
  rod_height_ += line.full_height ();
  rod_height_ += account_for_footnotes (line);
  inverse_spring_k_ += line.inverse_hooke_;
  first_line_ = &line;
  calc_force ();
}

double
Page_spacing::account_for_footnotes (Line_details const &line)
{
  double in_notes = 0;
  for (double h : line.in_note_heights_)
    in_notes += h;
  double footnotes = 0;
  for (double h : line.footnote_heights_)
    {
      // The flag outlives the call, so the separator, one padding and the number raise are charged
      // once, at the page's first footnote. If those come to 2 and the padding is 0.5, footnotes
      // of 3 and 2 add 2 + 3.5 + 2.5 = 8 in this loop.
      if (!has_footnotes_)
        {
          footnotes += breaker_->footnote_separator_stencil_height ()
                       + breaker_->footnote_padding ()
                       + breaker_->footnote_number_raise ();
          has_footnotes_ = true;
        }
      footnotes += h + breaker_->footnote_padding ();
    }
  if (has_footnotes_)
    footnotes += breaker_->footnote_footer_padding ()
                 - breaker_->footnote_padding ();
  return in_notes + footnotes;
}

void
Page_spacing::clear ()
{
  force_ = rod_height_ = spring_len_ = inverse_spring_k_ = 0;
  has_footnotes_ = false;
}

namespace
{
bool
forces_page_break (SCM permission)
{
  return scm_is_eq (permission, vo_symbol2scm ("force"));
}
} // namespace

Page_spacer::Page_spacer (std::vector<Line_details> const &lines,
                          int64_t first_page_num, Page_breaking *breaker)
  : breaker_ (breaker), first_page_num_ (first_page_num), lines_ (lines),
    ragged_ (breaker->ragged ()),
    ragged_last_ (breaker->is_last () && breaker->ragged_last ())
{
}

vsize
Page_spacer::stored_nodes () const
{
  vsize n = simple_state_.size ();
  for (Row const &r : state_)
    n += r.nodes_.size ();
  return n;
}

// A position that was never stored yields the default node, whose infinite demerits read as
// unreachable.
Page_spacer::Page_spacing_node const &
Page_spacer::state (vsize page, vsize line) const
{
  if (page >= state_.size ())
    return default_node_;
  Row const &r = state_[page];
  if (line < r.first_ || line - r.first_ >= r.nodes_.size ())
    return default_node_;
  return r.nodes_[line - r.first_];
}

void
Page_spacer::resize (vsize page_count)
{
  if (max_page_count_ >= page_count)
    return;
  // A row past the lines holds no placement: it is never stored.
  vsize const rows = std::min (page_count, lines_.size ());
  for (vsize page = state_.size (); page < rows; page++)
    {
      state_.emplace_back ();
      state_.back ().first_ = page;
      for (vsize line = page; line < lines_.size (); line++)
        {
          Page_spacing_node node;
          if (!calc_subproblem (page, line, &node))
            break;
          state_.back ().nodes_.push_back (node);
        }
    }
  max_page_count_ = page_count;
}

bool
Page_spacer::calc_subproblem (vsize page, vsize line, Page_spacing_node *node)
{
  bool const last = line + 1 == lines_.size ();
  bool const simple = page == VPOS;
  bool const rag = ragged_ || (ragged_last_ && last);
  double const paper_height = breaker_->paper_height ();
  // Without a page index the height is set for each start below.
  Page_spacing space (simple ? 0 : breaker_->page_height (
                                     first_page_num_ + static_cast<int64_t> (page), last),
                      breaker_);
  int line_count = 0;
  vsize const lowest = simple ? 0 : page;
  for (vsize start = line + 1; start-- > lowest;)
    {
      Page_spacing_node const *prev = nullptr;
      if (simple)
        {
          if (start > 0)
            {
              prev = &simple_state_[start - 1];
              space.resize (breaker_->page_height (prev->page_ + 1, last));
            }
          else
            space.resize (breaker_->page_height (first_page_num_, last));
        }
      else if (page > 0)
        prev = &state (page - 1, start - 1);

      space.prepend_system (lines_[start]);
      bool const overfull
        = space.rod_height_ > paper_height
          || (ragged_ && space.rod_height_ + space.spring_len_ > paper_height);
      // The line just prepended is already measured but not yet a candidate, so breaking here
      // leaves it off the page. A single line is accepted however tall it is, and a page with too
      // few lines keeps growing even when overfull.
      if (!breaker_->too_few_lines (line_count) && start < line && overfull)
        break;
      line_count += lines_[start].compressed_nontitle_lines_count_;

      if (simple || page > 0 || start == 0)
        {
          // A ragged last page is left short rather than balanced.
          if (last && rag && space.force_ > 0)
            space.force_ = 0;
          double demerits
            = std::min (space.force_ * space.force_, BAD_SPACING_PENALTY);
          if (prev)
            demerits += prev->demerits_;
          double penalty = breaker_->line_count_penalty (line_count);
          if (start > 0)
            {
              Line_details const &before = lines_[start - 1];
              penalty += before.page_penalty_;
              // Without a page index the page counts as odd.
              if (!simple && page % 2 == 0)
                penalty += before.turn_penalty_;
              if (lines_[start].last_markup_line_)
                penalty += breaker_->orphan_penalty ();
              if (before.first_markup_line_)
                penalty += breaker_->orphan_penalty ();
            }
          // A page of just this line is stored even at infinite demerits, so that the node's
          // fields are set. After that only a strictly lower cost wins, so a tie keeps the later
          // start and the shorter page.
          if (demerits + penalty < node->demerits_ || start == line)
            {
              node->demerits_ = demerits + penalty;
              node->force_ = space.force_;
              node->penalty_ = penalty + (prev ? prev->penalty_ : 0);
              // The status bits gather along the chain: one page with too many systems (1) and
              // another with too few (2) make 3.
              node->system_count_status_
                = breaker_->line_count_status (line_count)
                  | (prev ? prev->system_count_status_ : 0);
              node->prev_ = start - 1;
              node->page_ = prev ? prev->page_ + 1 : first_page_num_;
            }
        }
      // No page spans a forced page break.
      if (start > 0 && forces_page_break (lines_[start - 1].page_permission_))
        break;
    }
  return node->demerits_ < std::numeric_limits<double>::infinity ();
}

Page_spacing_result
Page_spacer::solve ()
{
  Page_spacing_result ret;
  if (lines_.empty ())
    return ret;
  if (simple_state_.empty ())
    {
      simple_state_.resize (lines_.size ());
      for (vsize line = 0; line < lines_.size (); line++)
        calc_subproblem (VPOS, line, &simple_state_[line]);
    }
  Page_spacing_node const &end = simple_state_.back ();
  // A node is charged for the break before its page, so the penalties after the very last line
  // have to be added here.
  ret.penalty_ = end.penalty_ + lines_.back ().page_penalty_
                 + lines_.back ().turn_penalty_;
  ret.system_count_status_ = end.system_count_status_;
  for (vsize line = lines_.size () - 1; line != VPOS;)
    {
      Page_spacing_node const &n = simple_state_[line];
      ret.force_.push_back (n.force_);
      // The first page's previous is none, which counts as -1.
      ret.systems_per_page_.push_back (line - n.prev_);
      line = n.prev_;
    }
  std::reverse (ret.force_.begin (), ret.force_.end ());
  std::reverse (ret.systems_per_page_.begin (), ret.systems_per_page_.end ());
  return ret;
}

Page_spacing_result
Page_spacer::solve (vsize page_count, bool must_fit)
{
  Page_spacing_result ret;
  if (lines_.empty () || page_count == 0)
    return ret;
  resize (page_count);
  vsize const last = lines_.size () - 1;
  vsize end = last;
  vsize extra_systems = 0;
  vsize extra_pages = 0;
  auto reached = [this] (vsize page, vsize line) {
    return state (page, line).demerits_
           < std::numeric_limits<double>::infinity ();
  };
  if (!reached (page_count - 1, last))
    {
      if (must_fit)
        programming_error ("tried to space systems on a bad number of pages");
      // The last page takes the lines past its reach; on one page that
      // may be all but the first (a forced page break after it).
      vsize i = VPOS;
      for (vsize k = last; k-- > 0 && k + 1 >= page_count;)
        if (reached (page_count - 1, k))
          {
            i = k;
            break;
          }
      if (i != VPOS)
        {
          extra_systems = last - i;
          end = i;
        }
      else
        {
          // Rows past the lines hold nothing: start below them.
          vsize j = std::min (page_count - 1, lines_.size ());
          // Takes the largest smaller count that holds all lines: if 5 pages are asked for and 3
          // work, j is 3 and 2 blank pages follow. If none works, the result stays empty with
          // infinite demerits.
          for (; j > 0; j--)
            if (reached (j - 1, last))
              break;
          if (j == 0)
            return ret;
          extra_pages = page_count - j;
          page_count = j;
        }
    }

  ret.force_.resize (page_count);
  ret.systems_per_page_.resize (page_count);
  Page_spacing_node const &end_node = state (page_count - 1, end);
  ret.penalty_ = end_node.penalty_ + lines_.back ().page_penalty_
                 + lines_.back ().turn_penalty_;
  ret.system_count_status_ = end_node.system_count_status_;
  ret.demerits_ = 0;
  vsize line = end;
  for (vsize p = page_count; p-- > 0;)
    {
      Page_spacing_node const &n = state (p, line);
      ret.force_[p] = n.force_;
      ret.demerits_ += n.force_ * n.force_;
      ret.systems_per_page_[p] = p > 0 ? line - n.prev_ : line + 1;
      line = n.prev_;
    }
  if (extra_systems)
    {
      ret.systems_per_page_.back () += extra_systems;
      ret.force_.back () = BAD_SPACING_PENALTY;
    }
  ret.force_.insert (ret.force_.end (), extra_pages, BAD_SPACING_PENALTY);
  ret.systems_per_page_.insert (ret.systems_per_page_.end (), extra_pages, 0);
  return ret;
}
