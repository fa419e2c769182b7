/*
 * Holds a text in memory and turns pointers into it into lines, columns and quotations for
 * messages. The positions of the newlines are gathered once, at construction, and binary searches
 * in them serve the later queries. They are pointers into the text, so the text must be complete
 * before they are gathered and must not change afterwards. A line offset and a first column shift
 * the numbers reported, not the text.
 */
#include "source-file.hh"

#include "file-name-map.hh"
#include "international.hh"

#include "warn.hh"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iostream>
#include <iterator>
#include <sys/stat.h>

char const *const Source_file::type_p_name_ = "vo:source-file?";

Source_file::Source_file (std::string const &name, std::string const &text)
  : text_ (text), name_ (name)
{
  smobify_self ();
  init_newlines ();
}

Source_file::Source_file (std::string const &name) : name_ (name)
{
  smobify_self ();
  if (name == "-")
    text_.assign (std::istreambuf_iterator<char> (std::cin),
                  std::istreambuf_iterator<char> ());
  else
    text_ = gulp_file (name, 0);
  init_newlines ();
}

int
Source_file::print_smob (SCM port, scm_print_state *) const
{
  scm_display (vo_string2scm ("#<Source_file " + name_ + " >"), port);
  return 1;
}

Source_file::~Source_file () = default;

void
Source_file::init_newlines ()
{
  // Gathered in ascending order, which the binary searches need.
  char const *const start = c_str ();
  for (size_t i = 0; i < text_.size (); i++)
    if (start[i] == '\n')
      newline_positions_.push_back (start + i);
}

bool
Source_file::contains (char const *pos) const
{
  // Pointers into other buffers are compared through the total order.
  std::less_equal<char const *> le;
  // The end counts as inside, so that an error at the end of the input has a place.
  return pos && le (c_str (), pos) && le (pos, c_str () + length ());
}

int64_t
Source_file::get_line (char const *pos) const
{
  if (!contains (pos))
    return 0;
  auto it = std::lower_bound (newline_positions_.begin (),
                              newline_positions_.end (), pos);
  return 1 + (it - newline_positions_.begin ()) + line_offset_;
}

Interval_t<size_t>
Source_file::line_slice (char const *pos) const
{
  // An empty text must stop here: the step back from its end would leave the buffer.
  if (!contains (pos) || !length ())
    return Interval_t<size_t> (0, 0);

  char const *const start = c_str ();
  char const *const end = start + length ();
  // The end belongs to the last line that has text: for "ab\n", offset 3 becomes 2 and the slice
  // is 0 to 2.
  if (pos == end)
    pos--;

  // The line runs from after the last newline before POS to the first
  // newline at or after it.
  auto const it = std::lower_bound (newline_positions_.begin (),
                                    newline_positions_.end (), pos);
  char const *const b
    = it == newline_positions_.begin () ? start : *std::prev (it) + 1;
  char const *const e = it == newline_positions_.end () ? end : *it;
  return Interval_t<size_t> (b - start, e - start);
}

std::string
Source_file::line_string (char const *pos) const
{
  Interval_t<size_t> slice = line_slice (pos);
  return text_.substr (slice[LEFT], slice[RIGHT] - slice[LEFT]);
}

// CHARS counts characters, COLUMN the width with tabs, BYTES the bytes, each from 0 at the start
// of the line. All are 0 outside the text.
void
Source_file::get_counts (char const *pos, int64_t *line, int64_t *chars,
                         int64_t *column, int64_t *bytes) const
{
  *line = *chars = *column = *bytes = 0;
  if (!contains (pos))
    return;

  *line = get_line (pos);
  char const *const line_start = c_str () + line_slice (pos)[LEFT];
  *bytes = pos - line_start;
  for (char const *p = line_start; p < pos; p++)
    {
      unsigned char const c = *p;
      // Bytes of the form 10xxxxxx continue a UTF-8 character whose first byte was counted.
      if ((c & 0xc0) == 0x80)
        continue;
      ++*chars;
      if (c == '\t')
        *column = *column / 8 * 8 + 8;
      else
        ++*column;
    }
  if (line_start == c_str ())
    *column += first_column_;
}

std::string
Source_file::quote_input (char const *pos) const
{
  if (!contains (pos))
    return " (" + _ ("position unknown") + ")";

  int64_t line, chars, column, bytes;
  get_counts (pos, &line, &chars, &column, &bytes);
  // The quote shows this text's own line: its indent counts from there.
  if (line_slice (pos)[LEFT] == 0)
    column -= first_column_;
  std::string const l = line_string (pos);
  // At the end of a text closed by a newline, BYTES includes that newline but the line string does
  // not: 3 against 2 for "ab\n". Without the minimum, substr would throw.
  size_t const cut = std::min (size_t (bytes), l.size ());
  // For "c4 d4" broken at offset 3 this gives "c4 " and, below it, "d4" behind three spaces.
  return l.substr (0, cut) + "\n" + std::string (column, ' ') + l.substr (cut);
}

std::string
Source_file::file_line_column_string (char const *pos) const
{
  int64_t line, chars, column, bytes;
  get_counts (pos, &line, &chars, &column, &bytes);
  // Columns are kept from 0 and shown from 1.
  return name_string () + ":" + std::to_string (line) + ":"
         + std::to_string (column + 1);
}

std::string
Source_file::name_string () const
{
  // Mapped at each call, so a name given by set_name shows at once.
  return map_file_name (name_);
}

void
Source_file::set_line (char const *pos, int64_t line)
{
  // get_line already includes the old offset, so adding the difference is right on repeated calls
  // too. If POS reads 5 and shall read 20, the offset grows by 15, for every line of the text.
  if (pos)
    line_offset_ += line - get_line (pos);
  else
    line_offset_ = line;
}

// An empty file gives "" without a warning, so the result alone does not tell it from a failure.
std::string
gulp_file (std::string const &name, size_t limit)
{
  // Only regular files: a FIFO would block, a directory has no size.
  struct stat st;
  FILE *f = nullptr;
  if (stat (name.c_str (), &st) == 0 && S_ISREG (st.st_mode))
    f = fopen (name.c_str (), "rb");
  if (!f)
    {
      warning (_f ("cannot open file: `%s'", name.c_str ()));
      return "";
    }
  fseek (f, 0, SEEK_END);
  long const size = ftell (f);
  if (size < 0)
    {
      warning (_f ("failed to get file size: `%s'", name.c_str ()));
      fclose (f);
      return "";
    }
  rewind (f);
  size_t const count = limit && limit < size_t (size) ? limit : size_t (size);
  std::string text;
  try
    {
      // A size too large for memory throws; it is caught here because the open file has to be
      // closed by hand.
      text.resize (count);
    }
  catch (std::exception const &)
    {
      warning (_f ("cannot open file: `%s'", name.c_str ()));
      fclose (f);
      return "";
    }
  size_t const got = fread (text.data (), 1, count, f);
  if (got < count)
    {
      warning (_f ("expected to read %zu characters, got %zu", count, got));
      // Cuts off the zero bytes that resize put where no data arrived.
      text.resize (got);
    }
  fclose (f);
  return text;
}
