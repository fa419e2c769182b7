#ifndef INCLUDABLE_LEXER_HH
#define INCLUDABLE_LEXER_HH

#if !defined(yyFlexLexerOnce)
#include <FlexLexer.h>
#endif

#include <cstddef>
#include <memory>
#include <streambuf>
#include <string>
#include <vector>

class Source_file;
class Sources;

// The scanner engine with a stack of open source texts.  Every open input
// has its own engine buffer over its own stream, and a count of the bytes
// taken from it, which locates every token.
class Includable_lexer : public yyFlexLexer
{
public:
  // Far more open inputs than any score needs; stops runaway inclusion.
  static constexpr size_t max_depth_ = 256;

  Includable_lexer ();
  ~Includable_lexer () override;

  // Pushes FILE under NAME; scanning continues in it from its first byte.
  void new_input (std::string const &name, Source_file *file);
  // Pushes the in-memory TEXT, listed in SOURCES, under NAME.
  void new_input (std::string const &name, std::string const &text,
                  Sources *sources);
  // Searches for the file NAME and pushes it.
  virtual void new_input (std::string const &name, Sources *sources);
  void close_input ();
  // Takes COUNT bytes from the current input without scanning them.
  void skip_chars (size_t count);
  // Where the next token starts; null without input.
  char const *here_str0 () const;
  Source_file *get_source_file () const;
  size_t input_depth () const { return input_stack_.size (); }
  std::vector<std::string> const &opened_names () const
  {
    return opened_names_;
  }
  void set_main_input_name (std::string const &name)
  {
    main_input_name_ = name;
  }

protected:
  // Called for every input pushed, once it is the current one.
  virtual void input_pushed (Source_file *) {}

  // The text of a source, without a copy.  A run of NUL bytes is
  // reported where it starts and read as spaces, so that positions stay
  // in step.
  class Text_buffer : public std::streambuf
  {
  public:
    explicit Text_buffer (Source_file *file);

  protected:
    int_type underflow () override;

  private:
    Source_file *file_;
    char const *next_;
    char const *end_;
    static char const blanks_[64];
  };
  struct Open_input
  {
    std::unique_ptr<Text_buffer> text;
    std::unique_ptr<std::istream> stream;
  };

  std::vector<Source_file *> input_stack_;
  std::vector<size_t> char_counts_;
  std::string main_input_name_;
  std::vector<std::string> opened_names_;
  std::vector<Open_input> streams_;
};

#endif // INCLUDABLE_LEXER_HH
