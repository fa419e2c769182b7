#ifndef SKYLINE_PAIR_HH
#define SKYLINE_PAIR_HH

#include "skyline.hh"

// The DOWN and UP outlines of one drawing along one horizon axis.
class Skyline_pair : public Simple_smob<Skyline_pair>
{
  Drul_array<Skyline> sides_;

public:
  static constexpr char const *type_p_name_ = "vo:skyline-pair?";

  Skyline_pair ();
  Skyline_pair (std::vector<Box> const &boxes, Axis horizon_axis);
  Skyline_pair (Box const &b, Axis horizon_axis);
  Skyline_pair (std::vector<Drul_array<Offset>> const &segments,
                Axis horizon_axis);
  explicit Skyline_pair (std::vector<Skyline_pair> const &pairs);

  Skyline &operator[] (Direction d) { return sides_[d > 0 ? UP : DOWN]; }
  Skyline const &operator[] (Direction d) const
  {
    return sides_[d > 0 ? UP : DOWN];
  }

  void raise (double r);
  void shift (double s);
  void pad (double horizon_padding);
  void merge (Skyline_pair const &other);
  double left () const;
  double right () const;
  bool is_empty () const;
  void print () const;
  void print_points () const;

  SCM smobbed_copy () const &;
  // The same, taking over the buildings instead of copying them.
  SCM smobbed_copy () &&;

  VO_DECLARE_SCHEME_CALLBACK (skyline, (SCM pair, SCM dir));
};

#endif // SKYLINE_PAIR_HH
