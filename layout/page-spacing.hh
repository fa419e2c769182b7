#ifndef PAGE_SPACING_HH
#define PAGE_SPACING_HH

#include "page-breaking.hh"

#include <cstdint>
#include <limits>
#include <vector>

// The most a page's squared force costs: an over-full page stays
// possible, and a system-count violation (1e8) weighs more.
constexpr double BAD_SPACING_PENALTY = 1e6;

// One page being filled with lines, at its bottom or its top, and the
// force its springs take to fill it.
class Page_spacing
{
public:
  Page_spacing (double page_height, Page_breaking const *breaker);

  void calc_force ();
  void resize (double new_height);
  void append_system (Line_details const &line);
  void prepend_system (Line_details const &line);
  double account_for_footnotes (Line_details const &line);
  void clear ();

  double force_ = 0;
  double page_height_;
  double rod_height_ = 0;
  double spring_len_ = 0;
  double inverse_spring_k_ = 0;
  bool has_footnotes_ = false;
  // The page's last and first lines, held by the caller while it
  // spaces the page (a line with no details before the first).
  Line_details const *last_line_;
  Line_details const *first_line_;
  Page_breaking const *breaker_;
};

// Puts a run of lines on a given number of pages, or on any number, with
// the least demerits.
class Page_spacer
{
public:
  Page_spacer (std::vector<Line_details> const &lines, int64_t first_page_num,
               Page_breaking *breaker);

  Page_spacing_result solve ();
  // On exactly PAGE_COUNT pages.  A count that no placement meets is
  // salvaged: the lines past the last page's reach go on it, or blank
  // pages follow.  Unless MUST_FIT is false (a count the user fixed),
  // such a count is our own fault.
  Page_spacing_result solve (vsize page_count, bool must_fit = true);

  // Rows of the fixed-count state computed so far.
  vsize max_page_count () const { return max_page_count_; }
  // Nodes stored over all rows (each row only over the lines it reaches).
  vsize stored_nodes () const;

private:
  struct Page_spacing_node
  {
    double demerits_ = std::numeric_limits<double>::infinity ();
    double force_ = std::numeric_limits<double>::infinity ();
    double penalty_ = std::numeric_limits<double>::infinity ();
    vsize prev_ = VPOS;
    int64_t page_ = 0;
    int system_count_status_ = 0;
  };
  // Row P holds lines first_ .. first_ + nodes_.size () - 1; every other
  // node of the row is a default node.
  struct Row
  {
    vsize first_ = 0;
    std::vector<Page_spacing_node> nodes_;
  };

  void resize (vsize page_count);
  bool calc_subproblem (vsize page, vsize line, Page_spacing_node *node);
  Page_spacing_node const &state (vsize page, vsize line) const;

  Page_breaking *breaker_;
  int64_t first_page_num_;
  std::vector<Line_details> lines_;
  std::vector<Row> state_;
  std::vector<Page_spacing_node> simple_state_;
  vsize max_page_count_ = 0;
  bool ragged_;
  bool ragged_last_;
  Page_spacing_node const default_node_;
};

#endif // PAGE_SPACING_HH
