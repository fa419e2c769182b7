#ifndef BEAMING_PATTERN_HH
#define BEAMING_PATTERN_HH

#include "direction.hh"
#include "drul-array.hh"
#include "moment.hh"
#include "rational.hh"

#include <cstddef>
#include <vector>

class Context;

// The beaming settings of a context, read when a beam begins.
struct Beaming_options
{
  // Beats per beat group; an exhausted list goes on in single beats.
  std::vector<int> grouping_;
  bool subdivide_beams_ = false;
  bool strict_beat_beaming_ = false;
  Moment base_moment_;
  Moment measure_length_;

  Beaming_options () = default;
  void from_context (Context *context);
};

// One stem of a beam.
struct Beam_rhythmic_element
{
  Moment start_moment_;
  Drul_array<int> beam_count_drul_ {0, 0};
  // -2 starts a beat group, -1 falls on a beat, otherwise the denominator
  // of the position in beats: the finer, the larger.
  int rhythmic_importance_ = 0;
  bool invisible_ = false;
  Rational factor_ = Rational (1);
  bool tuplet_start_ = false;

  Beam_rhythmic_element () = default;
  Beam_rhythmic_element (Moment start, int count, bool invisible,
                         Rational factor, bool tuplet_start);

  int count (Direction d) const { return beam_count_drul_[d]; }
  void de_grace ();
};

// How many beams each stem of one beam carries on either side, from the
// stems' places in the metre.
class Beaming_pattern
{
public:
  Beaming_pattern () = default;

  void add_stem (Moment start, int count, bool invisible, Rational factor,
                 bool tuplet_start);
  void beamify (Beaming_options const &options);
  // The elements after I, moved into a new pattern.
  Beaming_pattern split_pattern (std::size_t i);

  Moment start_moment (std::size_t i) const;
  Moment end_moment (std::size_t i) const;
  Moment remaining_length (std::size_t i) const;
  int beamlet_count (std::size_t i, Direction d) const;
  bool invisibility (std::size_t i) const;
  Rational factor (std::size_t i) const;
  bool tuplet_start (std::size_t i) const;
  std::size_t size () const { return infos_.size (); }
  // For tests: the importance the last beamify gave element I.
  int rhythmic_importance (std::size_t i) const;

private:
  std::vector<Beam_rhythmic_element> infos_;

  Direction flag_direction (Beaming_options const &options,
                            std::size_t i) const;
  void find_rhythmic_importance (Beaming_options const &options);
  void unbeam_invisible_stems ();
  void de_grace ();
  int beam_count_for_rhythmic_position (std::size_t i) const;
  int beam_count_for_length (Moment len) const;
};

#endif // BEAMING_PATTERN_HH
