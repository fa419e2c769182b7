#ifndef SYSTEM_HH
#define SYSTEM_HH

#include "spanner.hh"

#include <unordered_map>
#include <vector>

class Grob_array;
class Paper_score;
struct Column_x_positions;

// The root of the grobs of one rendering of a score, and, once the score
// is broken into lines, one line of it.
class System : public Spanner
{
public:
  explicit System (SCM basic_props);
  // A copy never shares the elements.
  System (System const &src);
  Grob *clone () const override { return new System (*this); }
  bool accepts_as_bound_item (Item const *) const override { return false; }
  bool accepts_as_bound_paper_column (Paper_column const *) const override
  {
    return true;
  }

  // Keeps G (marked from here on) and releases its protection.
  void typeset_grob (Grob *g);
  void add_column (Paper_column *col);
  vsize element_count () const;
  vsize spanner_count () const;
  Paper_column *column (vsize index) const;
  Paper_score *paper_score () const { return pscore_; }
  void set_paper_score (Paper_score *p) { pscore_ = p; }
  Grob_array *all_elements () const { return all_elements_; }
  int get_rank () const { return rank_; }
  void set_rank (int r) { rank_ = r; }

  void pre_processing ();
  void break_into_pieces (std::vector<Column_x_positions> const &lines);
  std::vector<Item *> broken_col_range (Item const *left,
                                        Item const *right) const;
  std::vector<Paper_column *> used_columns_in_range (vsize start,
                                                     vsize end) const;
  void do_break_substitution_and_fixup_refpoints ();
  SCM get_broken_system_grobs ();
  void post_processing ();
  void collect_labels (Grob const *column, SCM *labels);

  // Output.
  SCM get_paper_system ();
  SCM get_paper_systems ();
  std::vector<Grob *> get_footnote_grobs_in_range (vsize start, vsize end);
  std::vector<double> get_footnote_heights_in_range (vsize start, vsize end);
  std::vector<double> get_in_note_heights_in_range (vsize start, vsize end);
  std::vector<double> internal_get_note_heights_in_range (vsize start,
                                                          vsize end,
                                                          bool foot);
  vsize num_footnotes ();

  // Vertical queries.
  Interval pure_refpoint_extent (vsize start, vsize end);
  Interval begin_of_line_pure_height (vsize start, vsize end);
  Interval rest_of_line_pure_height (vsize start, vsize end);
  Interval part_of_line_pure_height (vsize start, vsize end, bool begin);
  Grob *get_pure_bound (Direction d, vsize start, vsize end);
  Grob *get_maybe_pure_bound (Direction d, bool pure, vsize start, vsize end);
  Grob *get_neighboring_staff (Direction d, Grob *staff,
                               Interval_t<int> bounds);

  VO_DECLARE_SCHEME_CALLBACK (footnotes_before_line_breaking, (SCM));
  VO_DECLARE_SCHEME_CALLBACK (footnotes_after_line_breaking, (SCM));
  VO_DECLARE_SCHEME_CALLBACK (height, (SCM));
  VO_DECLARE_SCHEME_CALLBACK (calc_pure_height, (SCM, SCM, SCM));
  VO_DECLARE_SCHEME_CALLBACK (get_vertical_alignment, (SCM));
  VO_DECLARE_SCHEME_CALLBACK (vertical_skyline_elements, (SCM));
  VO_DECLARE_SCHEME_CALLBACK (calc_pure_relevant_grobs, (SCM));
  VO_DECLARE_SCHEME_CALLBACK (get_staves, (SCM));
  VO_DECLARE_SCHEME_CALLBACK (get_spaceable_staves, (SCM));
  VO_DECLARE_SCHEME_CALLBACK (get_nonspaceable_staves, (SCM));

private:
  void init_elements ();
  SCM staves (int filter);

  // 32 bits: 16 would wrap and misorder lines past 32767.
  int rank_ = 0;
  Grob_array *all_elements_ = nullptr;
  // Keeps the array alive when the object property is replaced or the
  // system is killed.
  SCM all_elements_scm_ = SCM_EOL;
  Paper_score *pscore_ = nullptr;
  // The interpreted height of each footnote text, NaN for a text that
  // draws nothing: the line breaker asks for every candidate line.
  std::unordered_map<Grob const *, double> note_heights_;
  // Before breaking, the footnotes of footnotes-before-line-breaking by
  // anchor rank (rank, index in the array), built for an array of the
  // size kept: a range query looks up its candidates.
  std::vector<std::pair<int, vsize>> footnote_ranks_;
  vsize footnote_ranks_size_ = 0;
  bool footnote_ranks_built_ = false;
};

System *get_root_system (Grob *g);
bool grob_2D_less (Grob *a, Grob *b);

#endif // SYSTEM_HH
