#ifndef PITCH_HH
#define PITCH_HH

#include "rational.hh"
#include "smobs.hh"
#include "vora-guile-macros.hh"

#include <string>
#include <vector>

class Scale;

extern Rational const NATURAL_ALTERATION;
extern Rational const FLAT_ALTERATION;
extern Rational const DOUBLE_FLAT_ALTERATION;
extern Rational const SHARP_ALTERATION;

// The height of a note: an octave (0 starts at middle C), a step of its
// scale and an alteration in whole tones.  As an interval, the pitch
// that middle C is transposed to.
class Pitch : public Simple_smob<Pitch>
{
public:
  static char const *const type_p_name_;
  static SCM equal_p (SCM a, SCM b);
  int print_smob (SCM port, scm_print_state *) const;
  VO_DECLARE_SCHEME_CALLBACK (less_p, (SCM p1, SCM p2));

  Pitch ();
  Pitch (int octave, int notename, Rational alteration);

  int get_octave () const { return octave_; }
  int get_notename () const { return notename_; }
  Rational get_alteration () const { return alteration_; }
  // The scale's cell, #f for the seven-step scale.
  SCM get_scale_cell () const { return scale_; }
  // Null for the seven-step scale.
  Scale *get_scale () const
  {
    return scm_is_false (scale_)
             ? nullptr
             : reinterpret_cast<Scale *> (SCM_SMOB_DATA (scale_));
  }

  int steps () const;
  Rational tone_pitch () const;
  int rounded_semitone_pitch () const;
  int rounded_quartertone_pitch () const;

  static int compare (Pitch const &a, Pitch const &b);

  void transpose (Pitch const &delta);
  Pitch transposed (Pitch const &delta) const;
  Pitch to_relative_octave (Pitch const &previous) const;
  void up_to (int notename);
  void down_to (int notename);

  void normalize_octave ();
  void normalize_alteration ();
  void normalize ();
  Pitch normalized () const;
  Pitch negated () const;
  std::string to_string () const;

private:
  friend Pitch pitch_interval (Pitch const &from, Pitch const &to);

  // The step heights of the scale, the seven-step scale without one.
  std::vector<Rational> const &tones () const;

  int octave_ = 0;
  int notename_ = 0;
  Rational alteration_;
  // The scale's cell, #f for none.  The collector sees it wherever the
  // pitch lies in scanned memory or on the stack, so a pitch keeps its
  // scale without a mark hook.
  SCM scale_;
};

// The interval that takes FROM to the note name, octave and height of TO.
Pitch pitch_interval (Pitch const &from, Pitch const &to);

#endif // PITCH_HH
