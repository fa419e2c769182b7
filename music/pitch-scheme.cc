/*
 * Makes pitches available to Scheme: equality, printing and order for the cells, then the
 * procedures that build, combine and measure them. Each procedure checks its arguments first, lets
 * a method of the class do the arithmetic and wraps the result as a Scheme value. Pitches passed
 * in are not changed; a computed pitch is returned in a cell of its own.
 */
#include "pitch.hh"

#include "scale.hh"
#include "smobs.hh"

char const *const Pitch::type_p_name_ = "vo:pitch?";

// Both arguments must already be pitch cells, as nothing is checked here. The scale takes no part,
// and neither does the sound: C sharp and D flat differ.
SCM
Pitch::equal_p (SCM a, SCM b)
{
  Pitch const *p = unsmob<Pitch> (a);
  Pitch const *q = unsmob<Pitch> (b);
  return scm_from_bool (p->octave_ == q->octave_ && p->notename_ == q->notename_
                        && p->alteration_ == q->alteration_);
}

int
Pitch::print_smob (SCM port, scm_print_state *) const
{
  scm_display (vo_string2scm ("#<Pitch " + to_string () + " >"), port);
  // A nonzero result tells Guile that printing succeeded.
  return 1;
}

SCM
Pitch::less_p (SCM p1, SCM p2)
{
  Pitch const *a = vo_smob_arg<Pitch> (p1, 1, __func__);
  Pitch const *b = vo_smob_arg<Pitch> (p2, 2, __func__);
  return scm_from_bool (compare (*a, *b) < 0);
}
VO_MAKE_SCHEME_CALLBACK (Pitch, less_p, 2);

namespace
{
Pitch const &
pitch_arg (SCM x, int pos, char const *fname)
{
  return *vo_smob_arg<Pitch> (x, pos, fname);
}
} // namespace

VO_DEFINE (vo_pitch_transpose, "vo:pitch-transpose", 2, 0, 0,
           (SCM p, SCM delta),
           "Transpose @var{p} by the amount @var{delta}, where @var{delta} is"
           " relative to middle@tie{}C.")
{
  Pitch const &pitch = pitch_arg (p, 1, __func__);
  Pitch const &d = pitch_arg (delta, 2, __func__);
  // Works on a copy, since the cell of the argument may be shared with other music.
  return pitch.transposed (d).smobbed_copy ();
}

VO_DEFINE (vo_make_pitch, "vo:make-pitch", 2, 1, 0,
           (SCM octave, SCM note, SCM alter),
           "Make a pitch.  @var{octave} is specified by an integer, zero for"
           " the octave containing middle@tie{}C.  @var{note} is a number"
           " indexing the global default scale, with 0 corresponding to"
           " pitch@tie{}C and 6 usually corresponding to pitch@tie{}B."
           "  Optional @var{alter} is a rational number of 200-cent whole"
           " tones for alteration.")
{
  if (!is_scm<int> (octave))
    vo_wrong_type_arg (__func__, 1, octave, "integer");
  if (!is_scm<int> (note))
    vo_wrong_type_arg (__func__, 2, note, "integer");
  // An omitted optional argument arrives as the undefined value, which has to be replaced before
  // the conversion below.
  if (SCM_UNBNDP (alter))
    alter = scm_from_int (0);
  else if (!is_scm<Rational> (alter))
    vo_wrong_type_arg (__func__, 3, alter, "rational");
  // The constructor brings the note into the scale's range and moves the octave along: with seven
  // steps, octave 0 and note 7 become octave 1 and note 0. The alteration is kept as given.
  return Pitch (scm_to_int (octave), scm_to_int (note),
                from_scm<Rational> (alter))
    .smobbed_copy ();
}

VO_DEFINE (vo_pitch_negate, "vo:pitch-negate", 1, 0, 0, (SCM p),
           "Negate @var{p}.")
{
  return pitch_arg (p, 1, __func__).negated ().smobbed_copy ();
}

VO_DEFINE (vo_pitch_steps, "vo:pitch-steps", 1, 0, 0, (SCM p),
           "Number of steps counted from middle@tie{}C of the"
           " pitch@tie{}@var{p}.")
{
  // The alteration does not count: with seven steps, note 4 in octave 1 gives 11, sharp or not.
  return scm_from_int (pitch_arg (p, 1, __func__).steps ());
}

VO_DEFINE (vo_pitch_octave, "vo:pitch-octave", 1, 0, 0, (SCM pp),
           "Extract the octave from pitch@tie{}@var{pp}.")
{
  return scm_from_int (pitch_arg (pp, 1, __func__).get_octave ());
}

VO_DEFINE (vo_pitch_alteration, "vo:pitch-alteration", 1, 0, 0, (SCM pp),
           "Extract the alteration from pitch@tie{}@var{pp}.")
{
  return to_scm (pitch_arg (pp, 1, __func__).get_alteration ());
}

VO_DEFINE (vo_pitch_notename, "vo:pitch-notename", 1, 0, 0, (SCM pp),
           "Extract the note name from pitch @var{pp}.")
{
  return scm_from_int (pitch_arg (pp, 1, __func__).get_notename ());
}

VO_DEFINE (vo_pitch_tones, "vo:pitch-tones", 1, 0, 0, (SCM pp),
           "Calculate the number of tones of@tie{}@var{pp} from"
           " middle@tie{}C as a rational number.")
{
  return to_scm (pitch_arg (pp, 1, __func__).tone_pitch ());
}

VO_DEFINE (vo_pitch_quartertones, "vo:pitch-quartertones", 1, 0, 0, (SCM pp),
           "Calculate the number of quarter tones of@tie{}@var{pp} from"
           " middle@tie{}C.")
{
  // Rounded to the nearest whole number with halves going up: a height of 1/8 tone gives 1, one of
  // -1/8 gives 0.
  return scm_from_int (pitch_arg (pp, 1, __func__).rounded_quartertone_pitch ());
}

VO_DEFINE (vo_pitch_semitones, "vo:pitch-semitones", 1, 0, 0, (SCM pp),
           "Calculate the number of semitones of@tie{}@var{pp} from"
           " middle@tie{}C.")
{
  return scm_from_int (pitch_arg (pp, 1, __func__).rounded_semitone_pitch ());
}

VO_DEFINE (vo_pitch_less_p, "vo:pitch<?", 2, 0, 0, (SCM p1, SCM p2),
           "Is @var{p1} lexicographically smaller than @var{p2}?")
{
  // The octave decides first, so B sharp in octave 0 comes before C flat in octave 1 although it
  // sounds higher.
  Pitch const &a = pitch_arg (p1, 1, __func__);
  Pitch const &b = pitch_arg (p2, 2, __func__);
  return scm_from_bool (Pitch::compare (a, b) < 0);
}

VO_DEFINE (vo_pitch_diff, "vo:pitch-diff", 2, 0, 0, (SCM pitch, SCM root),
           "Return pitch @var{delta} such that @var{root} transposed by"
           " @var{delta} equals @var{pitch}.")
{
  Pitch const &p = pitch_arg (pitch, 1, __func__);
  Pitch const &r = pitch_arg (root, 2, __func__);
  // The starting pitch goes first here, the reverse of the order in which Scheme passes the two.
  return pitch_interval (r, p).smobbed_copy ();
}
