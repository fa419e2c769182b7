/*
 * Gives the start of the music as a pure grace offset: main and grace length are added and
 * negated, so length 1/4 yields main part 0 and grace part -1/4.
 */
#include "music-wrapper.hh"

#include "moment.hh"
#include "music.hh"
#include "smobs.hh"

SCM
Grace_music::start_callback (SCM music)
{
  vo_smob_arg<Music> (music, 1, __func__);
  Moment const l = *unsmob<Moment> (Music_wrapper::length_callback (music));
  return Moment (Rational (0), -(l.main_part_ + l.grace_part_)).smobbed_copy ();
}
VO_MAKE_SCHEME_CALLBACK (Grace_music, start_callback, 1);
