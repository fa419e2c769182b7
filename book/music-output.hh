#ifndef MUSIC_OUTPUT_HH
#define MUSIC_OUTPUT_HH

#include "smobs.hh"

// What interpreting a score under one output definition produces.
class Music_output : public Smob<Music_output>
{
public:
  static char const *const type_p_name_;
  SCM mark_smob () const;
  int print_smob (SCM port, scm_print_state *) const;

  Music_output ();
  Music_output (Music_output const &) = delete;
  Music_output &operator= (Music_output const &) = delete;
  virtual ~Music_output ();
  virtual char const *class_name () const { return "Music_output"; }
  // Marks the Scheme values a subclass holds; only marks.
  virtual void derived_mark () const {}
  // The step after interpretation.
  virtual void process () {}
};

#endif // MUSIC_OUTPUT_HH
