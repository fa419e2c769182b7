// Shared by the primitives that read font files: the face index
// argument, opening only regular files, and releasing what a call holds
// when a throw leaves it.
#ifndef FONT_FILE_HH
#define FONT_FILE_HH

#include "freetype.hh"
#include "vora-guile.hh"
#include "warn.hh"

#include <libguile.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

// A throw skips C++ destructors: inside a dynamic extent (after
// scm_dynwind_begin), an object made here is deleted when the extent is
// left, normally or not.
template <class T, class... A>
T *
dynwind_new (A &&...args)
{
  T *t = new T (std::forward<A> (args)...);
  scm_dynwind_unwind_handler ([] (void *p) { delete static_cast<T *> (p); },
                              t, SCM_F_WIND_EXPLICITLY);
  return t;
}

// FACE is released when the extent is left.
void dynwind_done_face (FT_Face face);

bool is_regular_file (std::string const &name);
// FILE_NAME opened for binary reading when it is a regular file; null
// otherwise.
FILE *open_regular_file (std::string const &file_name);

// The face index argument IDX (position 2 of FNAME): 0 when absent; a
// wrong-type error for anything but an exact integer, out of range
// beyond 32 bits; a warning and 0 when negative.
int32_t font_index_arg (SCM idx, char const *fname);
// INDEX, or 0 with a warning when FILE_NAME holds no face of that index.
int32_t probe_font_index (std::string const &file_name, int32_t index);
// The face INDEX of FILE_NAME, released when the extent is left; a file
// that is not regular or cannot be read is fatal.
FT_Face open_font_file (std::string const &file_name, int32_t index);

// How a converter marks the file it reads in the debug log.
enum class Debug_bracket
{
  none,
  // "[" and the name starting a fresh line.
  fresh_line,
  // A newline, "[" and the name.
  newline_first,
};

// BODY (name, face) on the face IDX (resolved) of the font file
// FONT_FILE_NAME, arguments 1 and 2 of FNAME, in a dynamic extent that
// releases the face however it is left.
template <class F>
SCM
with_font_face (SCM font_file_name, SCM idx, char const *fname,
                Debug_bracket bracket, F body)
{
  if (!scm_is_string (font_file_name))
    vo_wrong_type_pred (scm_is_string, font_file_name, 1, fname);
  int32_t index = font_index_arg (idx, fname);
  SCM result;
  scm_dynwind_begin (scm_t_dynwind_flags (0));
  {
    std::string const *name
      = dynwind_new<std::string> (vo_scm2string (font_file_name));
    if (bracket == Debug_bracket::fresh_line)
      debug_output ("[" + *name, true);
    else if (bracket == Debug_bracket::newline_first)
      debug_output ("\n[" + *name, false);
    index = probe_font_index (*name, index);
    result = body (*name, open_font_file (*name, index));
    if (bracket != Debug_bracket::none)
      debug_output ("]", false);
  }
  scm_dynwind_end ();
  return result;
}

// Big-endian numbers.
inline uint32_t
get_be32 (unsigned char const *p)
{
  return uint32_t (p[0]) << 24 | uint32_t (p[1]) << 16 | uint32_t (p[2]) << 8
         | p[3];
}
inline uint16_t
get_be16 (unsigned char const *p)
{
  return uint16_t (p[0] << 8 | p[1]);
}
inline void
put_be32 (unsigned char *p, uint32_t v)
{
  p[0] = static_cast<unsigned char> (v >> 24);
  p[1] = static_cast<unsigned char> (v >> 16);
  p[2] = static_cast<unsigned char> (v >> 8);
  p[3] = static_cast<unsigned char> (v);
}
inline void
put_be16 (unsigned char *p, uint16_t v)
{
  p[0] = static_cast<unsigned char> (v >> 8);
  p[1] = static_cast<unsigned char> (v);
}

#endif // FONT_FILE_HH
