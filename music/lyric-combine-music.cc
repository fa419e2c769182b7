#include "music-wrapper.hh"

#include "music.hh"
#include "smobs.hh"

// The syllables are sung to the voice's notes, so their written durations
// are no time of the score's: counted, they would add silent bars after
// the voice (or between sections) up to the lyrics' own length.
SCM
Lyric_combine_music::length_callback (SCM music)
{
  vo_smob_arg<Music> (music, 1, __func__);
  return Moment ().smobbed_copy ();
}
VO_MAKE_SCHEME_CALLBACK (Lyric_combine_music, length_callback, 1);
