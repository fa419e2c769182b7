#ifndef PAPER_SCORE_HH
#define PAPER_SCORE_HH

#include "music-output.hh"

#include <vector>

class Grob;
class Output_def;
class System;
struct Column_x_positions;

// The result of rendering a score for paper: its systems, the columns
// where lines may break and, once broken, its paper systems.
class Paper_score : public Music_output
{
public:
  explicit Paper_score (Output_def *layout);
  char const *class_name () const override { return "Paper_score"; }
  void derived_mark () const override;
  void process () override;

  Output_def *layout () const { return layout_; }
  System *root_system () const { return root_system_; }

  // The first system typeset becomes the root; the score keeps it and
  // releases its protection.
  void typeset_system (System *s);

  std::vector<Grob *> const &get_columns () const;
  std::vector<long> const &get_break_indices () const;
  std::vector<long> const &get_break_ranks () const;
  void find_break_indices () const;
  std::vector<Column_x_positions> calc_breaking ();

  // The score's paper systems (a vector), computed once.
  SCM get_paper_systems ();
  // Presets the paper systems, a vector of paper systems.
  void set_paper_systems (SCM systems) { paper_systems_ = systems; }

private:
  Output_def *layout_;
  System *root_system_ = nullptr;
  SCM systems_ = SCM_EOL;
  SCM paper_systems_ = SCM_BOOL_F;
  mutable std::vector<Grob *> columns_;
  mutable std::vector<long> break_indices_;
  mutable std::vector<long> break_ranks_;
};

#endif // PAPER_SCORE_HH
