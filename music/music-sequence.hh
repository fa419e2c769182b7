/*
 * Declares timing and relative-pitch computations for music made of several elements, as Scheme
 * callbacks and as plain functions on lists. The callbacks take the music object, the plain
 * functions its list.
 */
#ifndef MUSIC_SEQUENCE_HH
#define MUSIC_SEQUENCE_HH

#include "moment.hh"
#include "vora-guile-macros.hh"

// The length, start and relative-octave callbacks of music holding
// other music in its `elements'.
class Music_sequence
{
public:
  // There is no state, so no object can be made.
  Music_sequence () = delete;

  VO_DECLARE_SCHEME_CALLBACK (cumulative_length_callback, (SCM music));
  VO_DECLARE_SCHEME_CALLBACK (maximum_length_callback, (SCM music));
  VO_DECLARE_SCHEME_CALLBACK (event_chord_length_callback, (SCM music));
  VO_DECLARE_SCHEME_CALLBACK (minimum_start_callback, (SCM music));
  VO_DECLARE_SCHEME_CALLBACK (first_start_callback, (SCM music));
  VO_DECLARE_SCHEME_CALLBACK (simultaneous_relative_callback,
                              (SCM music, SCM pitch));
  VO_DECLARE_SCHEME_CALLBACK (event_chord_relative_callback,
                              (SCM music, SCM pitch));

  // For native callers that already hold a list; the results are plain moments, not Scheme
  // objects.
  static Moment cumulative_length (SCM list);
  static Moment maximum_length (SCM list);
  static Moment minimum_start (SCM list);
  static Moment first_start (SCM list);
};

#endif // MUSIC_SEQUENCE_HH
