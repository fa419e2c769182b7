/*
 * Feeds the scanner from a stack of source texts. Each new_input ends in the overload that takes a
 * Source_file, which pushes the file, its byte count, an engine buffer and the stream behind it;
 * close_input takes them off together, so these stacks keep the same depth. Text_buffer serves the
 * text piecewise from memory through underflow. The byte count on top turns into a position in the
 * source through here_str0.
 */
#include "includable-lexer.hh"

#include "file-name.hh"
#include "input.hh"
#include "international.hh"
#include "program-option.hh"
#include "source-file.hh"
#include "sources.hh"
#include "warn.hh"

#include <algorithm>
#include <climits>
#include <cstring>
#include <istream>

namespace
{
// The least size of an engine buffer; longer texts get a larger one.
constexpr int buffer_size = 16384;
}

char const Includable_lexer::Text_buffer::blanks_[64]
  = "                                                               ";

Includable_lexer::Text_buffer::Text_buffer (Source_file *file)
  : file_ (file), next_ (file->c_str ()), end_ (file->c_str () + file->length ())
{
}

Includable_lexer::Text_buffer::int_type
Includable_lexer::Text_buffer::underflow ()
{
  if (gptr () < egptr ())
    return traits_type::to_int_type (*gptr ());
  if (next_ == end_)
    return traits_type::eof ();
  if (!*next_)
    {
      // Only a NUL at the start of the text or after another byte is reported. A run of 100 NULs
      // is served as 63 blanks and then 37, and the second round stays silent because a NUL
      // precedes it.
      if (next_ == file_->c_str () || next_[-1])
        {
          Input where;
          where.set (file_, next_, next_ + 1);
          where.non_fatal_error (_ ("NUL character in input"));
        }
      size_t n = 0;
      while (next_ + n < end_ && !next_[n] && n + 1 < sizeof blanks_)
        n++;
      next_ += n;
      // setg takes non-const pointers, hence the cast here and below; underflow itself only reads
      // through them.
      char *const b = const_cast<char *> (blanks_);
      setg (b, b, b + n);
      return traits_type::to_int_type (*gptr ());
    }
  // The piece ends before the next NUL, which the following call handles. The byte at next_ is not
  // NUL, so the piece holds at least one character.
  char const *nul = static_cast<char const *> (memchr (next_, 0, end_ - next_));
  char const *const stop = nul ? nul : end_;
  char *const begin = const_cast<char *> (next_);
  setg (begin, begin, begin + (stop - next_));
  next_ = stop;
  return traits_type::to_int_type (*gptr ());
}

Includable_lexer::Includable_lexer () = default;

Includable_lexer::~Includable_lexer ()
{
  while (!input_stack_.empty ())
    close_input ();
}

void
Includable_lexer::new_input (std::string const &name, Source_file *file)
{
  // Compares the Source_file objects, so a file that includes itself, directly or through others,
  // is refused while it is still open.
  if (std::find (input_stack_.begin (), input_stack_.end (), file)
      != input_stack_.end ())
    {
      LexerError (_f ("file is already being read: `%s'", name.c_str ())
                    .c_str ());
      return;
    }
  if (input_stack_.size () >= max_depth_)
    {
      LexerError (_ ("too many nested inputs").c_str ());
      return;
    }
  // close_input does not take this name off again, so the list keeps every input that was pushed.
  opened_names_.push_back (name);
  char_counts_.push_back (0);
  input_stack_.push_back (file);

  Open_input in;
  in.text = std::make_unique<Text_buffer> (file);
  in.stream = std::make_unique<std::istream> (in.text.get ());
  // The whole text in one buffer: a token that crosses the end of a
  // smaller one is scanned again from its start at every refill, which
  // makes a long string or word cost the square of its length.
  size_t const size = std::max<size_t> (buffer_size, file->length () + 1);
  // The engine counts in int and allocates two bytes more than the size given, so the cap leaves
  // room for them. The stream object stays where it is when its unique_ptr is moved below, so the
  // pointer held by the engine stays valid.
  yypush_buffer_state (yy_create_buffer (
    in.stream.get (), int (std::min<size_t> (size, INT_MAX - 2))));
  streams_.push_back (std::move (in));
  input_pushed (file);
}

void
Includable_lexer::new_input (std::string const &name, std::string const &text,
                             Sources *sources)
{
  Source_file *file = new Source_file (name, text);
  sources->add (file, false);
  new_input (name, file);
}

void
Includable_lexer::new_input (std::string const &name, Sources *sources)
{
  std::string current_dir;
  // Without relative_includes, names are resolved from the directory of the main input, even
  // inside nested files; with it, from the directory of the file being read.
  if (!relative_includes)
    current_dir = dir_name (main_input_name_);
  else if (Source_file const *file = get_source_file ())
    current_dir = dir_name (file->name_string ());

  // The host's standard input is never an include.
  Source_file *file = name == "-" ? nullptr
                                  : sources->get_file (name, current_dir);
  if (!file)
    {
      std::string path = sources->search_path ();
      if (!current_dir.empty ())
        path = current_dir + ":" + path;
      std::string const msg
        = _f ("cannot find file: `%s'", name.c_str ()) + "\n"
          + _f ("(search path: `%s')", path.c_str ());
      LexerError (msg.c_str ());
      return;
    }
  // The name under which the file was found is recorded, not the one that was asked for.
  new_input (file->name_string (), file);
}

// An input must be open. The engine drops its buffer before the stream behind that buffer is
// destroyed.
void
Includable_lexer::close_input ()
{
  input_stack_.pop_back ();
  char_counts_.pop_back ();
  debug_output ("]", false);
  yypop_buffer_state ();
  streams_.pop_back ();
}

void
Includable_lexer::skip_chars (size_t count)
{
  // yyinput moves the engine on but leaves the byte count alone, so the count is raised by hand to
  // keep later positions right.
  for (size_t i = 0; i < count; i++)
    yyinput ();
  if (!char_counts_.empty ())
    char_counts_.back () += count;
}

char const *
Includable_lexer::here_str0 () const
{
  if (input_stack_.empty ())
    return nullptr;
  return input_stack_.back ()->c_str () + char_counts_.back ();
}

Source_file *
Includable_lexer::get_source_file () const
{
  return input_stack_.empty () ? nullptr : input_stack_.back ();
}
