#ifndef TIE_SPECIFICATION_HH
#define TIE_SPECIFICATION_HH

#include "direction.hh"
#include "drul-array.hh"

#include <libguile.h>

class Grob;

// The fixed input of one tie of a chord: its place, its heads and
// columns, and what the author forced.
struct Tie_specification
{
  int position_ = 0;
  Drul_array<Grob *> note_head_drul_ {nullptr, nullptr};
  Drul_array<int> column_ranks_ {0, 0};
  Grob *tie_ = nullptr;
  bool has_manual_position_ = false;
  bool has_manual_dir_ = false;
  bool has_manual_delta_y_ = false;
  double manual_position_ = 0;
  Direction manual_dir_ = CENTER;

  void from_grob (Grob *tie);
  int column_span () const
  {
    return column_ranks_[RIGHT] - column_ranks_[LEFT];
  }
};

// A manual position from a Scheme value: a finite number within reach of
// the integers, else not one.
bool is_manual_tie_position (SCM v);

#endif // TIE_SPECIFICATION_HH
