// The outline tables of the SVG back end (fonts/svg/*.paths): a line per
// entry, (units-per-em . N) and ("NAME" . "PATH DATA").  The interpreter's
// reader takes 30 ms and more over the table of a text face; this reads
// the plain form of the lines in 2 and leaves anything else to the reader.

#include "vora-guile-macros.hh"
#include "vora-guile.hh"

#include <fstream>
#include <sstream>
#include <string>

namespace
{
// The string written at *POS, up to its closing quote, with a backslash
// escaping a backslash or a quote; false for any other escape or an
// unclosed string.
bool
plain_string (std::string const &line, size_t *pos, std::string *out)
{
  out->clear ();
  // Plain runs are copied whole: outline data is long and rarely escaped.
  for (size_t i = *pos; i < line.size ();)
    {
      size_t stop = i;
      while (stop < line.size () && line[stop] != '"' && line[stop] != '\\')
        stop++;
      if (stop == line.size ())
        return false;
      out->append (line, i, stop - i);
      if (line[stop] == '"')
        {
          *pos = stop + 1;
          return true;
        }
      if (stop + 1 >= line.size ()
          || (line[stop + 1] != '\\' && line[stop + 1] != '"'))
        return false;
      out->push_back (line[stop + 1]);
      i = stop + 2;
    }
  return false;
}

bool
skip (std::string const &line, size_t *pos, char const *text)
{
  std::string::size_type const n = std::char_traits<char>::length (text);
  if (line.compare (*pos, n, text) != 0)
    return false;
  *pos += n;
  return true;
}
} // namespace

VO_DEFINE (vo_read_outline_table, "vo:read-outline-table", 1, 0, 0,
           (SCM file),
           "The outline table in @var{file} as a pair: its units per em (the"
           " last given, or #f) and a hash table from glyph names to path"
           " data, both read as Latin-1.  #f when a line of the file is not"
           " in the plain form of @code{(units-per-em . @var{digits})} or"
           " @code{(\"@var{name}\" . \"@var{data}\")}, or the file cannot be"
           " read.")
{
  VO_ASSERT_TYPE (scm_is_string, file, 1);
  std::ifstream in (vo_scm2string (file), std::ios::binary);
  std::ostringstream bytes;
  if (!in || !(bytes << in.rdbuf ()) || in.bad ())
    return SCM_BOOL_F;
  std::string const text = bytes.str ();

  SCM upem = SCM_BOOL_F;
  SCM const table = scm_make_hash_table (SCM_UNDEFINED);
  std::string line, name, data;
  for (size_t start = 0; start < text.size ();)
    {
      size_t end = text.find ('\n', start);
      if (end == std::string::npos)
        end = text.size ();
      line.assign (text, start, end - start);
      start = end + 1;
      if (line.empty ())
        continue;
      size_t pos = 0;
      if (skip (line, &pos, "(units-per-em . "))
        {
          size_t const digits = pos;
          while (pos < line.size () && line[pos] >= '0' && line[pos] <= '9')
            pos++;
          if (pos == digits || pos - digits > 9 || line.size () != pos + 1
              || line[pos] != ')')
            return SCM_BOOL_F;
          upem = scm_from_long (std::stol (line.substr (digits, pos - digits)));
          continue;
        }
      if (!skip (line, &pos, "(\"") || !plain_string (line, &pos, &name)
          || !skip (line, &pos, " . \"") || !plain_string (line, &pos, &data)
          || line.size () != pos + 1 || line[pos] != ')')
        return SCM_BOOL_F;
      scm_hash_set_x (table, scm_from_latin1_stringn (name.data (), name.size ()),
                      scm_from_latin1_stringn (data.data (), data.size ()));
    }
  return scm_cons (upem, table);
}
