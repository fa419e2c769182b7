/*
 * Turns pointers into a source text into line and column numbers, and messages into located ones
 * with the source quoted. The pointers mean something only together with the source file, so the
 * queries test for the file first and fall back to zeros or placeholder text. The reporting
 * methods combine message_string and message_location and pass both to the global function of the
 * same name. A static initializer installs locate as the hook through which other diagnostics get
 * the same treatment.
 */
#include "input.hh"

#include "diagnostics.hh"
#include "international.hh"
#include "source-file.hh"
#include "warn.hh"

// Default-built, hence without a source file: messages sent through it keep their bare text and
// get an empty location.
Input dummy_input_global;

namespace
{
// The message is both input and output: it arrives as bare text and leaves with the quoted source
// appended.
void
locate (Input const &origin, std::string *message, std::string *location)
{
  *message = origin.message_string (*message);
  *location = origin.message_location ();
}

// Objects that know their origin report located from now on.
bool const located_diagnostics = (diagnostics_locate = locate, true);
} // namespace

void
Input::set (Source_file *source_file, char const *start, char const *end)
{
  // The cell is stored instead of the C++ pointer. start and end are kept as given, without a copy
  // of the text, so they must point into the text of this file.
  source_file_ = source_file ? source_file->self_cell () : SCM_BOOL_F;
  start_ = start;
  end_ = end;
}

void
Input::set_location (Input const &first, Input const &last)
{
  // The file comes from first alone, so last must lie in the same file. Either argument may be
  // this object, because no field is overwritten before it is read.
  source_file_ = first.source_file_;
  start_ = first.start_;
  end_ = last.end_;
}

void
Input::step_forward ()
{
  // Never past the end of the text.
  if (!get_source_file () || start_ >= get_source_file ()->c_str () + get_source_file ()->length ())
    return;
  // An empty range moves as a whole, while a longer one shrinks from the front: offsets 5 to 5
  // become 6 to 6, but 5 to 8 become 6 to 8. The test must precede the step of start_, or 5 to 6
  // would be taken for empty.
  if (end_ == start_)
    end_++;
  start_++;
}

void
Input::counts_at (char const *pos, int64_t *line, int64_t *chars,
                  int64_t *column, int64_t *bytes) const
{
  // The zeros matter because callers pass uninitialized locals and read them afterwards.
  if (get_source_file ())
    get_source_file ()->get_counts (pos, line, chars, column, bytes);
  else
    *line = *chars = *column = *bytes = 0;
}

int64_t
Input::line_number () const
{
  return get_source_file () ? get_source_file ()->get_line (start_) : 0;
}

int64_t
Input::end_line_number () const
{
  return get_source_file () ? get_source_file ()->get_line (end_) : 0;
}

int64_t
Input::column_number () const
{
  // counts_at writes through all four pointers, so each needs a target although only the column is
  // wanted.
  int64_t line, chars, column, bytes;
  counts_at (start_, &line, &chars, &column, &bytes);
  return column;
}

int64_t
Input::end_column_number () const
{
  int64_t line, chars, column, bytes;
  counts_at (end_, &line, &chars, &column, &bytes);
  return column;
}

void
Input::get_counts (int64_t *line, int64_t *chars, int64_t *column,
                   int64_t *bytes) const
{
  counts_at (start_, line, chars, column, bytes);
}

std::string
Input::line_number_string () const
{
  return get_source_file () ? std::to_string (line_number ()) : "?";
}

std::string
Input::file_string () const
{
  return get_source_file () ? get_source_file ()->name_string () : "";
}

std::string
Input::location_string () const
{
  if (get_source_file ())
    return get_source_file ()->file_line_column_string (start_);
  // This text is meant to be shown; message_location gives an empty string in the same case.
  return " (" + _ ("position unknown") + ")";
}

std::string
Input::message_location () const
{
  return get_source_file () ? location_string () : "";
}

std::string
Input::message_string (std::string const &text) const
{
  if (!get_source_file ())
    return text;
  return text + "\n" + get_source_file ()->quote_input (start_);
}

// The leading :: in this and the following methods is needed: the bare name would find the member
// itself and call it again.
void
Input::error (std::string const &text) const
{
  ::error (message_string (text), message_location ());
}

void
Input::programming_error (std::string const &text) const
{
  ::programming_error (message_string (text), message_location ());
}

void
Input::non_fatal_error (std::string const &text) const
{
  ::non_fatal_error (message_string (text), message_location ());
}

void
Input::warning (std::string const &text) const
{
  ::warning (message_string (text), message_location ());
}

void
Input::message (std::string const &text) const
{
  ::message (message_string (text), true, message_location ());
}

void
Input::debug_output (std::string const &text) const
{
  ::debug_output (message_string (text), true, message_location ());
}
