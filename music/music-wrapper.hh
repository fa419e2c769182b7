#ifndef MUSIC_WRAPPER_HH
#define MUSIC_WRAPPER_HH

#include "vora-guile-macros.hh"

// Length and start of music wrapping one child in `element'.
class Music_wrapper
{
public:
  Music_wrapper () = delete;
  VO_DECLARE_SCHEME_CALLBACK (length_callback, (SCM music));
  VO_DECLARE_SCHEME_CALLBACK (start_callback, (SCM music));
};

// Grace music starts before the main note by its whole length.
class Grace_music
{
public:
  Grace_music () = delete;
  VO_DECLARE_SCHEME_CALLBACK (start_callback, (SCM music));
};

// Lyrics combined with a voice last as long as their first element.
class Lyric_combine_music
{
public:
  Lyric_combine_music () = delete;
  VO_DECLARE_SCHEME_CALLBACK (length_callback, (SCM music));
};

#endif // MUSIC_WRAPPER_HH
