#include "music-wrapper.hh"

#include "music.hh"
#include "smobs.hh"

SCM
Lyric_combine_music::length_callback (SCM music)
{
  Music const *m = vo_smob_arg<Music> (music, 1, __func__);
  SCM elts = get_property (m, "elements");
  Music const *first = scm_is_pair (elts) ? unsmob<Music> (SCM_CAR (elts)) : nullptr;
  return (first ? first->get_length () : Moment ()).smobbed_copy ();
}
VO_MAKE_SCHEME_CALLBACK (Lyric_combine_music, length_callback, 1);
