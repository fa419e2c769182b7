/*
 * Both callbacks check their two arguments and hand back LAST itself without touching the music,
 * so what follows can continue from the pitch before it.
 */
#include "relative-octave-music.hh"

#include "music.hh"
#include "smobs.hh"

SCM
Relative_octave_music::relative_callback (SCM music, SCM last)
{
  vo_smob_arg<Music> (music, 1, __func__);
  vo_smob_arg<Pitch> (last, 2, __func__);
  return last;
}
VO_MAKE_SCHEME_CALLBACK (Relative_octave_music, relative_callback, 2);

SCM
Relative_octave_music::no_relative_callback (SCM music, SCM last)
{
  vo_smob_arg<Music> (music, 1, __func__);
  vo_smob_arg<Pitch> (last, 2, __func__);
  return last;
}
VO_MAKE_SCHEME_CALLBACK (Relative_octave_music, no_relative_callback, 2);
