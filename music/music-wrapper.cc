/*
 * Gives music that wraps a single child the length and start of that child, read from its
 * `element' property.
 */
#include "music-wrapper.hh"

#include "music.hh"
#include "smobs.hh"

SCM
Music_wrapper::length_callback (SCM music)
{
  Music const *m = vo_smob_arg<Music> (music, 1, __func__);
  // Null when the property holds no music; the length is then zero.
  Music const *child = unsmob<Music> (get_property (m, "element"));
  return (child ? child->get_length () : Moment ()).smobbed_copy ();
}
VO_MAKE_SCHEME_CALLBACK (Music_wrapper, length_callback, 1);

SCM
Music_wrapper::start_callback (SCM music)
{
  Music const *m = vo_smob_arg<Music> (music, 1, __func__);
  Music const *child = unsmob<Music> (get_property (m, "element"));
  return (child ? child->start_mom () : Moment ()).smobbed_copy ();
}
VO_MAKE_SCHEME_CALLBACK (Music_wrapper, start_callback, 1);
