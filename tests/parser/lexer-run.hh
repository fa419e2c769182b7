#ifndef LEXER_RUN_HH
#define LEXER_RUN_HH

#include "file-path.hh"
#include "input.hh"
#include "sources.hh"
#include "vora-lexer.hh"

#include <string>

// A lexer over an in-memory main text, driven one token at a time.
struct Lexer_run
{
  File_path path;
  Sources sources;
  SCM value = SCM_UNSPECIFIED;
  Input location;
  Vora_lexer *lexer;

  explicit Lexer_run (std::string const &text = "",
                      std::string const &name = "data:main.vo")
    : lexer (new Vora_lexer (&sources, nullptr))
  {
    sources.set_path (&path);
    lexer->set_token_slots (&value, &location);
    if (!text.empty ())
      lexer->new_input (name, text, &sources);
  }
  ~Lexer_run ()
  {
    while (lexer->has_scope ())
      lexer->remove_scope ();
    lexer->unprotect_self ();
  }
  Lexer_run (Lexer_run const &) = delete;
  Lexer_run &operator= (Lexer_run const &) = delete;

  // The next token as the grammar fetches it: queued ones first.
  int next ()
  {
    value = SCM_UNSPECIFIED;
    int const token = lexer->pop_extra_token ();
    return token >= 0 ? token : lexer->yylex ();
  }
};

#endif // LEXER_RUN_HH
