#ifndef SCALE_HH
#define SCALE_HH

#include "protected-scm.hh"
#include "rational.hh"
#include "smobs.hh"

#include <vector>

// The heights of the steps of an octave above the tonic, in whole tones;
// an octave spans 6 whole tones.  A reference object, protected from its
// construction until released.
class Scale : public Smob<Scale>
{
public:
  explicit Scale (std::vector<Rational> const &tones);
  Scale (Scale const &src);
  virtual ~Scale ();

  int step_count () const { return step_count (step_tones_); }
  int normalize_step (int step) const { return normalize_step (step_tones_, step); }
  Rational tones_at_step (int step, int octave) const
  {
    return tones_at_step (step_tones_, step, octave);
  }
  Rational step_size (int step) const { return step_size (step_tones_, step); }

  // The same over a bare list of heights, for pitches without a scale.
  static int step_count (std::vector<Rational> const &tones)
  {
    return static_cast<int> (tones.size ());
  }
  static int normalize_step (std::vector<Rational> const &tones, int step);
  static Rational tones_at_step (std::vector<Rational> const &tones, int step,
                                 int octave);
  static Rational step_size (std::vector<Rational> const &tones, int step);
  // True when TONES rise strictly and stay below an octave, so that pitch
  // arithmetic over them terminates.
  static bool is_valid (std::vector<Rational> const &tones);
  // C D E F G A B, which a pitch made without a default scale uses.
  static std::vector<Rational> const &seven_step_tones ();

  std::vector<Rational> const &step_tones () const { return step_tones_; }

private:
  std::vector<Rational> step_tones_;
};

// The cell of the scale every new pitch takes, #f until the first
// setting; a plain copy of the protected holder, for the pitch
// constructors.
extern SCM default_global_scale;
extern Protected_scm default_global_scale_scm;

#endif // SCALE_HH
