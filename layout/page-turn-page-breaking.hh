#ifndef PAGE_TURN_PAGE_BREAKING_HH
#define PAGE_TURN_PAGE_BREAKING_HH

#include "page-breaking.hh"

#include <cstdint>
#include <limits>
#include <vector>

// Lines and pages broken so that pages turn only where the music allows
// a turn: between two turns a segment starting on an even page holds at
// most two pages.
class Page_turn_page_breaking : public Page_breaking
{
public:
  explicit Page_turn_page_breaking (Paper_book *pb);
  SCM solve () override;

  // A segment, or the best solution up to its end.
  struct Break_node
  {
    vsize prev_ = VPOS;
    int64_t first_page_number_ = 0;
    vsize page_count_ = 0;
    bool all_lines_stretched_ = false;
    double demerits_ = std::numeric_limits<double>::infinity ();
    vsize break_pos_ = VPOS;
    Line_division division_;
    std::vector<vsize> systems_per_page_;
  };

  template <class T>
  static bool is_break (T *x);
  static int64_t total_page_count (Break_node const &node);

private:
  void calc_subproblem (vsize ibreak);
  Break_node put_systems_on_pages (vsize start, vsize end, vsize configuration,
                                   int64_t page_number);
  SCM make_lines (std::vector<Break_node> const &breaking);
  SCM make_pages (std::vector<Break_node> const &breaking, SCM systems);
  void print_break_node (Break_node const &node) const;

  // Entry k: the best solution ending at break position k + 1.
  std::vector<Break_node> state_;
};

#endif // PAGE_TURN_PAGE_BREAKING_HH
