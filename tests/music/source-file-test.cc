/*
 * Checks how byte positions in a Source_file become lines, columns and quoted text, and how that
 * reaches the log. The tests climb in layers: the file's own lookups first, then Input ranges over
 * a file, then Diagnostics objects that get their Input from origin. Expected log text is compared
 * inside a Log_capture scope, a fresh one for each comparison. Each layer is also tried without a
 * position, where the location prefix and the quote drop out.
 */
#include "input.hh"
#include "source-file.hh"

#include "diagnostics.hh"
#include "file-name-map.hh"
#include "warn.hh"

#include <gtest/gtest.h>

namespace
{
// A source file released at the end of its scope.
struct Test_source
{
  Source_file *file;
  Test_source (std::string const &name, std::string const &text)
    : file (new Source_file (name, text))
  {
  }
  // Until here the file keeps the protection it was created with, so raw pointers into its text
  // stay valid for the whole scope. A copy of this struct would release the same file a second
  // time; pass it by reference.
  ~Test_source () { file->unprotect_self (); }
  Source_file *operator->() const { return file; }
  operator Source_file const & () const { return *file; }
};

struct Counts
{
  // The order matches the arguments of get_counts and the braced values in the tables below; all
  // but the line count from zero.
  int64_t line, chars, column, bytes;
  bool operator== (Counts const &) const = default;
};

Counts
counts (Source_file const &f, size_t offset)
{
  Counts c;
  f.get_counts (f.c_str () + offset, &c.line, &c.chars, &c.column, &c.bytes);
  return c;
}

// Lets a failed comparison print the four counts instead of raw bytes.
std::ostream &
operator<< (std::ostream &os, Counts const &c)
{
  return os << c.line << "/" << c.chars << "/" << c.column << "/" << c.bytes;
}
} // namespace

TEST (Source_file, lines_and_offsets)
{
  Test_source f ("NAME", "a\nb");
  char const *s = f->c_str ();
  EXPECT_EQ (f->get_line (s), 1);
  EXPECT_EQ (f->get_line (s + 1), 1);
  EXPECT_EQ (f->get_line (s + 2), 2);
  EXPECT_EQ (f->get_line (s + 3), 2);
  EXPECT_EQ (f->get_line (s + 4), 0);
  EXPECT_EQ (f->get_line (nullptr), 0);
  EXPECT_TRUE (f->contains (s + 3));
  EXPECT_FALSE (f->contains (s + 4));

  f->set_line (s + 2, 10);
  EXPECT_EQ (f->get_line (s + 2), 10);
  EXPECT_EQ (f->get_line (s), 9);

  Test_source g ("NAME", "x\ny");
  // Without a position the number is added to the natural one: 1 + 5 = 6.
  g->set_line (nullptr, 5);
  EXPECT_EQ (g->get_line (g->c_str ()), 6);
}

TEST (Source_file, counts)
{
  struct Case
  {
    // The quote is the line up to OFFSET, a newline, as many spaces as the column, then the rest
    // of the line. In "\tc4 d" at 4 the column is 8 + 3 = 11. The two-byte letter gives one
    // character and one column but two bytes. At the end of "ab\n" the line number is already 2,
    // while the other counts still run from the start of "ab" and include its newline: 3.
    char const *text;
    size_t offset;
    Counts expected;
    char const *quote;
  } const cases[] = {
    { "\tx", 1, { 1, 1, 8, 1 }, "\t\n        x" },
    { "\xc3\xa9x", 2, { 1, 1, 1, 2 }, "\xc3\xa9\n x" },
    { "ab\n", 3, { 2, 3, 3, 3 }, "ab\n   " },
    { "ab\ncd", 3, { 2, 0, 0, 0 }, "\ncd" },
    { "ab\ncd", 2, { 1, 2, 2, 2 }, "ab\n  " },
    { "\tc4 d", 4, { 1, 4, 11, 4 }, "\tc4 \n           d" },
    { "", 0, { 1, 0, 0, 0 }, "\n" },
  };
  for (auto const &c : cases)
    {
      Test_source f ("NAME", c.text);
      EXPECT_EQ (counts (f, c.offset), c.expected) << c.text;
      EXPECT_EQ (f->quote_input (f->c_str () + c.offset), c.quote) << c.text;
    }
}

TEST (Source_file, text_with_nul)
{
  // The explicit length is needed, since a string built from the bare literal would stop at the
  // NUL. The NUL counts as one character and one column.
  Test_source f ("NAME", std::string ("a\0b\ncd", 6));
  EXPECT_EQ (f->length (), 6u);
  EXPECT_EQ (f->get_line (f->c_str () + 4), 2);
  EXPECT_EQ (counts (f, 3), (Counts { 1, 3, 3, 3 }));
  EXPECT_EQ (f->line_string (f->c_str ()), std::string ("a\0b", 3));
  EXPECT_EQ (f->quote_input (f->c_str () + 2), std::string ("a\0\n  b", 6));
}

TEST (Source_file, slices_and_names)
{
  Test_source f ("NAME", "ab\ncd\n");
  char const *s = f->c_str ();
  EXPECT_EQ (f->line_string (s + 1), "ab");
  EXPECT_EQ (f->line_string (s + 2), "ab");
  EXPECT_EQ (f->line_string (s + 3), "cd");
  // The end of a text that closes with a newline gives the last line, not an empty one after it.
  EXPECT_EQ (f->line_string (s + 6), "cd");
  EXPECT_EQ (f->line_slice (s + 4)[LEFT], 3u);
  EXPECT_EQ (f->line_slice (s + 4)[RIGHT], 5u);
  EXPECT_EQ (f->line_string (s + 7), "");

  // Slices agree with a walk over the text, at every position.
  for (std::string const text : {"", "x", "\n", "\n\n", "ab\n\ncd", "ab\ncd\n",
                                 "\nab\n\n"})
    {
      Test_source t ("T", text);
      char const *const start = t->c_str ();
      char const *const end = start + text.size ();
      // Empty text is left out, as the step back from END below would leave the buffer.
      for (char const *pos = start; pos <= end && !text.empty (); pos++)
        {
          // END takes the line of the last character. For "\n\n" that is the second newline, so
          // the expected slice is 1 to 1, an empty line.
          char const *p = pos == end ? pos - 1 : pos;
          char const *b = p;
          while (b > start && b[-1] != '\n')
            b--;
          char const *e = p;
          while (e < end && *e != '\n')
            e++;
          EXPECT_EQ (t->line_slice (pos)[LEFT], size_t (b - start)) << text;
          EXPECT_EQ (t->line_slice (pos)[RIGHT], size_t (e - start)) << text;
        }
    }

  Test_source tab ("NAME", "\tx");
  EXPECT_EQ (tab->file_line_column_string (tab->c_str () + 1), "NAME:1:9");
  // Outside the text: line 0, column 1.
  EXPECT_EQ (tab->file_line_column_string (nullptr), "NAME:0:1");
  EXPECT_EQ (tab->quote_input (nullptr), " (position unknown)");

  // The mapping changes only the displayed name; name () keeps the real one. It is not removed
  // afterwards, so other tests should not reuse this file name.
  add_file_name_mapping ("mapped-source.vo", "shown.vo");
  Test_source mapped ("mapped-source.vo", "x");
  EXPECT_EQ (mapped->name (), "mapped-source.vo");
  EXPECT_EQ (mapped->name_string (), "shown.vo");
  EXPECT_EQ (mapped->file_line_column_string (mapped->c_str ()), "shown.vo:1:1");
}

TEST (Input, coordinates)
{
  Test_source f ("song.vo", "ab\n\tc4 d\n");
  char const *s = f->c_str ();
  Input in;
  in.set (f.file, s + 7, s + 8);
  EXPECT_EQ (in.line_number (), 2);
  // Column numbers count from zero, the location strings below from one: 11 here, 12 there.
  EXPECT_EQ (in.column_number (), 11);
  EXPECT_EQ (in.end_column_number (), 12);
  EXPECT_EQ (in.end_line_number (), 2);
  int64_t line, chars, column, bytes;
  in.get_counts (&line, &chars, &column, &bytes);
  EXPECT_EQ ((Counts { line, chars, column, bytes }), (Counts { 2, 4, 11, 4 }));
  EXPECT_EQ (in.line_number_string (), "2");
  EXPECT_EQ (in.file_string (), "song.vo");
  EXPECT_EQ (in.location_string (), "song.vo:2:12");
  EXPECT_EQ (in.message_location (), "song.vo:2:12");
  EXPECT_EQ (in.message_string ("T"), "T\n\tc4 \n           d");

  Input whole;
  whole.set_location (in, Input (in));
  EXPECT_EQ (whole.start (), in.start ());

  Input null;
  EXPECT_EQ (null.line_number (), 0);
  EXPECT_EQ (null.column_number (), 0);
  EXPECT_EQ (null.line_number_string (), "?");
  EXPECT_EQ (null.file_string (), "");
  // Without a source, location_string says so in words but message_location is empty, which leaves
  // a message with no prefix at all.
  EXPECT_EQ (null.location_string (), " (position unknown)");
  EXPECT_EQ (null.message_location (), "");
  EXPECT_EQ (null.message_string ("T"), "T");
}

TEST (Input, step_forward)
{
  Test_source f ("NAME", "abc");
  char const *s = f->c_str ();
  Input empty;
  empty.set (f.file, s + 1, s + 1);
  // An empty range moves as a whole, a longer one only gives up its first byte. At the end of the
  // text, or without a source, nothing moves.
  empty.step_forward ();
  EXPECT_EQ (empty.start (), s + 2);
  EXPECT_EQ (empty.end (), s + 2);

  Input range;
  range.set (f.file, s, s + 2);
  range.step_forward ();
  EXPECT_EQ (range.start (), s + 1);
  EXPECT_EQ (range.end (), s + 2);

  Input at_end;
  at_end.set (f.file, s + 3, s + 3);
  at_end.step_forward ();
  EXPECT_EQ (at_end.start (), s + 3);
  EXPECT_EQ (at_end.end (), s + 3);

  Input null;
  null.step_forward ();
  EXPECT_EQ (null.start (), nullptr);
}

TEST (Input, located_messages)
{
  Test_source f ("song.vo", std::string (11, '\n') + "    c4 d\n");
  Input in;
  char const *pos = f->c_str () + 11 + 4;
  in.set (f.file, pos, pos + 2);

  {
    Log_capture capture;
    in.warning ("TEXT");
    EXPECT_EQ (capture.text (), "song.vo:12:5: warning: TEXT\n    \n    c4 d\n");
  }
  {
    Log_capture capture;
    in.non_fatal_error ("E");
    in.message ("M");
    EXPECT_EQ (capture.text (), "song.vo:12:5: error: E\n    \n    c4 d\n"
                                "song.vo:12:5: M\n    \n    c4 d");
    // These two only have to run; the captured text was compared before them.
    in.debug_output ("D");
    in.programming_error ("P");
  }
  {
    Log_capture capture;
    // The expected text is given without location, and the located warning still matches it and is
    // not logged.
    expect_warning ("TEXT");
    in.warning ("TEXT");
    EXPECT_EQ (capture.text (), "");
  }
  {
    Log_capture capture;
    dummy_input_global.warning ("bare");
    EXPECT_EQ (capture.text (), "warning: bare\n");
  }
}

namespace
{
struct Located_object : Diagnostics
{
  // Not owned; the Input must outlive its use here, and null stands for no location.
  Input const *where = nullptr;
  Input const *origin () const override { return where; }
};

struct Fatal_caught
{
};

void
throw_fatal ()
{
  // Throwing is how the test gets control back out of error ().
  throw Fatal_caught ();
}
} // namespace

TEST (Diagnostics, located_path)
{
  Test_source f ("song.vo", std::string (11, '\n') + "    c4 d\n");
  Input in;
  in.set (f.file, f->c_str () + 15, f->c_str () + 17);
  Located_object obj;
  obj.where = &in;
  {
    Log_capture capture;
    obj.warning ("TEXT");
    EXPECT_EQ (capture.text (), "song.vo:12:5: warning: TEXT\n    \n    c4 d\n");
  }
  {
    Log_capture capture;
    // Leaves the log line open, so the located message after it has to start on a new line.
    message ("[1]", false);
    obj.message ("M");
    EXPECT_EQ (capture.text (), "[1]\nsong.vo:12:5: M\n    \n    c4 d");
  }
  {
    Log_capture capture;
    expect_warning ("TEXT");
    obj.warning ("TEXT");
    EXPECT_EQ (capture.text (), "");
  }
  // No origin at all and an origin without a source must log the same.
  for (Input const *where : std::initializer_list<Input const *> { nullptr, &dummy_input_global })
    {
      obj.where = where;
      Log_capture capture;
      obj.warning ("TEXT");
      obj.non_fatal_error ("E");
      EXPECT_EQ (capture.text (), "warning: TEXT\nerror: E\n");
    }
  for (Input const *where : std::initializer_list<Input const *> { nullptr, &in })
    {
      obj.where = where;
      Log_capture capture;
      Fatal_handler old = set_fatal_handler (throw_fatal);
      EXPECT_THROW (obj.error ("F"), Fatal_caught);
      // The handler is global. A failed EXPECT_THROW does not leave the function, so the old
      // handler is put back either way.
      set_fatal_handler (old);
      // Compares the start alone: "fatal error:" has 12 characters and the location prefix 14
      // more.
      EXPECT_EQ (capture.text ().substr (0, 12 + (where ? 14 : 0)),
                 std::string (where ? "song.vo:12:5: " : "") + "fatal error:");
    }
}
