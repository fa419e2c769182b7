/*
 * Opens font files and settles which face in them to use, releasing what it holds even when a
 * Scheme error leaves the call. font_index_arg checks the argument, probe_font_index compares it
 * with the file in a dynamic extent of its own, and open_font_file then ties the face to the
 * caller's extent.
 */
#include "font-file.hh"

#include "freetype.hh"
#include "international.hh"
#include "open-type-font.hh"
#include "vora-guile-macros.hh"
#include "warn.hh"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
void
done_face (void *face)
{
  FT_Done_Face (static_cast<FT_Face> (face));
}
} // namespace

// Call it between scm_dynwind_begin and scm_dynwind_end; the explicit flag makes the handler run
// on a normal end too.
void
dynwind_done_face (FT_Face face)
{
  scm_dynwind_unwind_handler (done_face, face, SCM_F_WIND_EXPLICITLY);
}

bool
is_regular_file (std::string const &name)
{
  struct stat st;
  return stat (name.c_str (), &st) == 0 && S_ISREG (st.st_mode);
}

FILE *
open_regular_file (std::string const &file_name)
{
  // Not blocking on a FIFO; the descriptor is checked, not the name.
  int fd = open (file_name.c_str (), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return nullptr;
  struct stat st;
  if (fstat (fd, &st) != 0 || !S_ISREG (st.st_mode))
    {
      close (fd);
      return nullptr;
    }
  // Once fdopen succeeds the stream owns the descriptor, and fclose closes both.
  FILE *f = fdopen (fd, "rb");
  if (!f)
    close (fd);
  return f;
}

int32_t
font_index_arg (SCM idx, char const *fname)
{
  if (SCM_UNBNDP (idx))
    return 0;
  if (!scm_is_exact_integer (idx))
    vo_wrong_type_pred (scm_is_exact_integer, idx, 2, fname);
  // Checked before the conversion: 2147483648 is an error here, while -1 converts and becomes 0
  // below.
  if (!is_scm<int32_t> (idx))
    vo_out_of_range_arg (fname, 2, idx);
  int32_t const i = from_scm<int32_t> (idx);
  if (i < 0)
    {
      warning (_ ("font index must be non-negative, using index 0"));
      return 0;
    }
  return i;
}

FT_Face
open_font_file (std::string const &file_name, int32_t index)
{
  // FreeType would block on a FIFO: anything but a regular file fails
  // as a missing one does.
  if (!is_regular_file (file_name))
    error (_f ("error reading font file %s: %s", file_name.c_str (),
               freetype_error_string (FT_Err_Cannot_Open_Resource).c_str ()));
  FT_Face face = open_ft_face (file_name, index);
  dynwind_done_face (face);
  return face;
}

int32_t
probe_font_index (std::string const &file_name, int32_t index)
{
  if (index <= 0)
    return index;
  scm_dynwind_begin (scm_t_dynwind_flags (0));
  // Index -1 asks FreeType only for the file's general data, which includes the face count. With
  // three faces, 2 is kept and 3 becomes 0. The count is read before scm_dynwind_end releases the
  // face.
  FT_Face face = open_font_file (file_name, -1);
  bool const too_large = index >= face->num_faces;
  scm_dynwind_end ();
  if (too_large)
    {
      warning (_f ("font index %d too large for font `%s', using index 0",
                   int (index), file_name.c_str ()));
      return 0;
    }
  return index;
}
