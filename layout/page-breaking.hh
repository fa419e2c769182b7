#ifndef PAGE_BREAKING_HH
#define PAGE_BREAKING_HH

#include "constrained-breaking.hh"
#include "page-spacing-result.hh"

#include <cstdint>
#include <limits>
#include <map>
#include <vector>

class Paper_book;
class Paper_score;
class Prob;

// One element of a book's system list: a score or a title block.
struct System_spec
{
  Paper_score *pscore_ = nullptr;
  Prob *prob_ = nullptr;

  System_spec () = default;
  explicit System_spec (Paper_score *ps) : pscore_ (ps) {}
  explicit System_spec (Prob *pb) : prob_ (pb) {}
};

constexpr vsize VPOS = std::numeric_limits<vsize>::max ();

// A position where a page may break or a line breaking starts.
struct Break_position
{
  vsize system_spec_index_ = VPOS;
  vsize score_break_ = VPOS;
  Grob *break_column_ = nullptr;
  bool score_ends_ = false;
  vsize forced_line_count_ = 0;

  Break_position () = default;
  Break_position (vsize s, vsize brk, Grob *g, bool end)
    : system_spec_index_ (s), score_break_ (brk), break_column_ (g),
      score_ends_ (end)
  {
  }
  bool operator< (Break_position const &other) const;
  bool operator<= (Break_position const &other) const;
};

// The base of the page breakers: the book's systems, where pages and
// lines may break, the line records of a configuration, and the making
// of pages.
class Page_breaking
{
public:
  using Line_division = std::vector<vsize>;
  typedef bool (*Break_predicate) (Grob *);
  typedef bool (*Prob_break_predicate) (Prob *);

  Page_breaking (Paper_book *pb, Break_predicate is_break,
                 Prob_break_predicate prob_is_break);
  Page_breaking (Page_breaking const &) = delete;
  Page_breaking &operator= (Page_breaking const &) = delete;
  virtual ~Page_breaking ();

  virtual SCM solve () = 0;

  bool ragged () const { return ragged_; }
  bool ragged_last () const { return ragged_last_; }
  int systems_per_page () const { return systems_per_page_; }
  int max_systems_per_page () const;
  int min_systems_per_page () const;
  vsize system_count () const { return system_count_; }
  double footnote_separator_stencil_height () const;
  double footnote_padding () const { return footnote_padding_; }
  double in_note_padding () const { return in_note_padding_; }
  double footnote_number_raise () const { return footnote_number_raise_; }
  double footnote_footer_padding () const { return footnote_footer_padding_; }
  int orphan_penalty () const { return orphan_penalty_; }
  double paper_height () const { return paper_height_; }
  Paper_book *book () const { return book_; }
  // A message about the paper's settings, located at its block.
  void paper_warning (std::string const &message) const;
  // Whether a call into the data files failed; the book then gets no
  // pages.
  bool failed () const { return failed_; }

  vsize next_system (Break_position const &b) const;
  void line_breaker_args (vsize sys, Break_position const &start,
                          Break_position const &end, vsize *line_breaker_start,
                          vsize *line_breaker_end) const;
  std::vector<Break_position> chunk_list (vsize start, vsize end) const;
  Line_division system_count_bounds (std::vector<Break_position> const &chunks,
                                     bool min);
  vsize min_system_count (vsize start, vsize end);
  vsize max_system_count (vsize start, vsize end);
  void set_current_breakpoints (vsize start, vsize end, vsize system_count,
                                Line_division lower_bound = Line_division (),
                                Line_division upper_bound = Line_division ());
  void set_to_ideal_line_configuration (vsize start, vsize end);
  vsize current_configuration_count () const { return current_configurations_.size (); }
  // Above this many divisions of a system count, the five best are found
  // chunk by chunk instead of by listing them all.
  static constexpr vsize DIVISION_LIST_LIMIT = 1000;
  void set_division_list_limit (vsize limit) { division_list_limit_ = limit; }
  // The divisions of SYSTEM_COUNT within MIN and MAX, as many as there
  // are up to LIMIT + 1.
  static vsize count_divisions (vsize system_count, Line_division const &min,
                                Line_division const &max, vsize limit);
  Line_division current_configuration (vsize configuration_index) const
  {
    return current_configurations_[configuration_index];
  }
  void cache_line_details (vsize configuration_index);
  void clear_line_details_cache ();
  void calc_line_heights ();
  void break_into_pieces (vsize start, vsize end, Line_division const &div);
  SCM systems ();
  SCM breakpoint_property (vsize breakpoint, char const *name);
  vsize last_break_position () const { return breaks_.size () - 1; }
  bool is_last () const;
  bool ends_score () const;

  std::vector<Line_details> const &cached_line_details () const
  {
    return cached_line_details_;
  }
  std::vector<Line_details> const &uncompressed_line_details () const
  {
    return uncompressed_line_details_;
  }
  std::vector<System_spec> const &system_specs () const { return system_specs_; }
  std::vector<Break_position> const &breaks () const { return breaks_; }
  std::vector<Break_position> const &chunks () const { return chunks_; }

  // Page heights, whitespace and line counts.
  double page_height (int64_t page_number, bool last);
  double min_whitespace_at_top_of_page (Line_details const &line) const;
  double min_whitespace_at_bottom_of_page (Line_details const &line) const;
  bool too_many_lines (int line_count) const;
  bool too_few_lines (int line_count) const;
  double line_count_penalty (int line_count) const;
  int line_count_status (int line_count) const;
  double blank_page_penalty () const;

  // Pages.
  SCM make_page (int64_t page_number, bool last);
  SCM get_page_configuration (SCM systems, int64_t page_number, bool ragged,
                              bool last);
  SCM draw_page (SCM systems, SCM configuration, int64_t page_number,
                 bool last);
  SCM make_pages (std::vector<vsize> const &lines_per_page, SCM systems);

  // Spacing systems on pages.
  bool all_lines_stretched (vsize configuration);
  Page_spacing_result space_systems_on_1_page (std::vector<Line_details> const &lines,
                                               double page_height, bool ragged);
  Page_spacing_result space_systems_on_2_pages (vsize configuration,
                                                int64_t first_page_num);
  Page_spacing_result space_systems_on_n_pages (vsize configuration, vsize n,
                                                int64_t first_page_num);
  Page_spacing_result
  space_systems_on_n_or_one_more_pages (vsize configuration, vsize n,
                                        int64_t first_page_num,
                                        double penalty_for_fewer_pages);
  Page_spacing_result space_systems_on_best_pages (vsize configuration,
                                                   int64_t first_page_num);
  Page_spacing_result
  space_systems_with_fixed_number_per_page (vsize configuration,
                                            int64_t first_page_num);
  vsize min_page_count (vsize configuration, int64_t first_page_num);
  Page_spacing_result pack_systems_on_least_pages (vsize configuration,
                                                   int64_t first_page_num);
  Page_spacing_result finalize_spacing_result (vsize configuration,
                                               Page_spacing_result res);

  // The paper's first-page-number, or 1.
  int64_t first_page_number () const;

  // The paper's page-spacing-weight, or 10.
  double page_weighting () const;

protected:
  // From now on the breaker places lines with no fixed count per page.
  void ignore_systems_per_page () { systems_per_page_ = 0; }
  // From now on every page is laid out ragged.
  void set_ragged () { ragged_ = true; }
  void create_system_list ();
  void find_chunks_and_breaks (Break_predicate is_break,
                               Prob_break_predicate prob_is_break);
  SCM call_page_procedure (SCM proc, SCM args, SCM fallback);

  Paper_book *book_;

private:
  std::vector<System_spec> system_specs_;
  std::vector<Break_position> breaks_;
  std::vector<Break_position> chunks_;
  std::vector<Constrained_breaking> line_breaking_;
  bool ragged_;
  bool ragged_last_;
  int systems_per_page_;
  int max_systems_per_page_;
  int min_systems_per_page_;
  vsize system_count_ = 0;
  mutable double footnote_separator_stencil_height_ = 0;
  mutable bool separator_height_known_ = false;
  double footnote_padding_ = 0;
  double in_note_padding_ = 0;
  double footnote_number_raise_ = 0;
  double footnote_footer_padding_ = 0;
  int orphan_penalty_;
  void line_divisions_rec (vsize system_count, Line_division const &min,
                           Line_division const &max, Line_division *cur);
  std::vector<Line_division> best_divisions (vsize system_count,
                                             Line_division const &min,
                                             Line_division const &max,
                                             vsize how_many);
  // The line-demerit terms of chunk K of the current chunks on COUNT
  // systems: one per line that ends a compressed record.
  std::vector<double> const &chunk_line_terms (vsize k, vsize count);
  // The lines of chunk K of the current chunks on COUNT systems.
  std::vector<Line_details> chunk_lines (vsize k, vsize count);
  std::map<std::pair<vsize, vsize>, std::vector<double>> chunk_terms_;
  std::pair<vsize, vsize> chunk_terms_range_ = {VPOS, VPOS};
  vsize division_list_limit_ = DIVISION_LIST_LIMIT;
  std::vector<Line_division> current_configurations_;
  std::vector<Break_position> current_chunks_;
  vsize current_start_breakpoint_ = 0;
  vsize current_end_breakpoint_ = 0;
  vsize cached_configuration_index_ = VPOS;
  std::vector<Line_details> cached_line_details_;
  std::vector<Line_details> uncompressed_line_details_;
  double paper_height_;
  // What a spacing alist at a page edge asks for.
  struct Edge_spacing
  {
    double min_distance_ = -std::numeric_limits<double>::infinity ();
    double padding_ = 0;
    double whitespace (double reach) const;
  };
  Edge_spacing read_edge_spacing (char const *name) const;
  Edge_spacing top_system_spacing_;
  Edge_spacing top_markup_spacing_;
  Edge_spacing last_bottom_spacing_;
  // Keyed by page number; negative numbers are never kept.
  std::map<int64_t, double> page_height_cache_;
  std::map<int64_t, double> last_page_height_cache_;
  // The page procedures of the data files, looked up once.
  SCM make_page_proc_ = SCM_BOOL_F;
  SCM printable_height_proc_ = SCM_BOOL_F;
  bool titles_released_ = false;
  bool failed_ = false;
};

#endif // PAGE_BREAKING_HH
