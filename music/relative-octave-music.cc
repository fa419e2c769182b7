#include "relative-octave-music.hh"

#include "music-scheme.hh"
#include "music.hh"

using Music_scm::smob_arg;

SCM
Relative_octave_music::relative_callback (SCM music, SCM last)
{
  smob_arg<Music> (music, 1, __func__);
  smob_arg<Pitch> (last, 2, __func__);
  return last;
}
VO_MAKE_SCHEME_CALLBACK (Relative_octave_music, relative_callback, 2);

SCM
Relative_octave_music::no_relative_callback (SCM music, SCM last)
{
  smob_arg<Music> (music, 1, __func__);
  smob_arg<Pitch> (last, 2, __func__);
  return last;
}
VO_MAKE_SCHEME_CALLBACK (Relative_octave_music, no_relative_callback, 2);
