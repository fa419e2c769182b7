#ifndef RELATIVE_OCTAVE_MUSIC_HH
#define RELATIVE_OCTAVE_MUSIC_HH

#include "vora-guile-macros.hh"

// An octave check: the music after it continues from where the check's
// pitch says the music should be.
class Relative_octave_check
{
public:
  Relative_octave_check () = delete;
  VO_DECLARE_SCHEME_CALLBACK (relative_callback, (SCM music, SCM last));
};

// Music that takes no part in an enclosing relative resolution.
class Relative_octave_music
{
public:
  Relative_octave_music () = delete;
  VO_DECLARE_SCHEME_CALLBACK (relative_callback, (SCM music, SCM last));
  VO_DECLARE_SCHEME_CALLBACK (no_relative_callback, (SCM music, SCM last));
};

#endif // RELATIVE_OCTAVE_MUSIC_HH
