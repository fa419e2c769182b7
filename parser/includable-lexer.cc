#include "includable-lexer.hh"

#include "file-name.hh"
#include "international.hh"
#include "program-option.hh"
#include "source-file.hh"
#include "sources.hh"
#include "warn.hh"

#include <algorithm>
#include <cstring>
#include <istream>

namespace
{
constexpr int buffer_size = 16384;
}

Includable_lexer::Text_buffer::Text_buffer (char const *text, size_t length)
{
  char *begin = const_cast<char *> (text);
  char const *nul = static_cast<char const *> (memchr (text, 0, length));
  setg (begin, begin, begin + (nul ? nul - text : length));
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
  opened_names_.push_back (name);
  char_counts_.push_back (0);
  input_stack_.push_back (file);

  Open_input in;
  in.text = std::make_unique<Text_buffer> (file->c_str (), file->length ());
  in.stream = std::make_unique<std::istream> (in.text.get ());
  yypush_buffer_state (yy_create_buffer (in.stream.get (), buffer_size));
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
  new_input (file->name_string (), file);
}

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
