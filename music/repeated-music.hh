#ifndef REPEATED_MUSIC_HH
#define REPEATED_MUSIC_HH

#include "moment.hh"
#include "vora-guile-macros.hh"

class Music;

// A repeat: its body in `element', its alternatives in `elements'.
class Repeated_music
{
public:
  Repeated_music () = delete;

  static Music *body (Music const *me);
  static SCM alternatives (Music const *me);
  // `repeat-count'; anything but an exact 32-bit integer counts as 0,
  // with a programming error.
  static int repeat_count (Music const *me);
  // More repetitions than this are refused: the music plays once.
  static constexpr int unfold_limit = 10000;
  // Whether COUNT repetitions stay within the limit, and their length
  // within what time positions can add up (a nest of repeats multiplies
  // lengths that tuplets gave large denominators).
  static bool count_fits (Music const *me, long count);
  // The count that unfolding plays: 1 when it does not fit.
  static int unfolded_count (Music const *me);
  static Moment body_get_length (Music const *me);
  static Moment alternatives_get_length (Music const *me);
  static Moment alternatives_volta_get_length (Music const *me);

  VO_DECLARE_SCHEME_CALLBACK (volta_music_length, (SCM music));
  VO_DECLARE_SCHEME_CALLBACK (unfolded_music_length, (SCM music));
  VO_DECLARE_SCHEME_CALLBACK (first_start, (SCM music));
  VO_DECLARE_SCHEME_CALLBACK (minimum_start, (SCM music));
};

#endif // REPEATED_MUSIC_HH
