#ifndef VORA_PARSER_HH
#define VORA_PARSER_HH

#include "duration.hh"
#include "input.hh"
#include "smobs.hh"
#include "vora-modules.hh"

#include <memory>
#include <string>

class Output_def;
class Sources;
class Vora_lexer;

// One parse of input text: the lexer, the grammar run with this parser as
// %parser, and the state the grammar's actions share.
class Vora_parser : public Smob<Vora_parser>
{
public:
  static constexpr char const *type_p_name_ = "vo:vora-parser?";

  // SOURCES is not owned; the caller keeps it alive.
  explicit Vora_parser (Sources *sources);
  // Shares the ownership of SOURCES with the caller.
  explicit Vora_parser (std::shared_ptr<Sources> sources);
  Vora_parser (Vora_parser const &src, SCM closures, SCM location);
  Vora_parser &operator= (Vora_parser const &) = delete;
  virtual ~Vora_parser ();

  SCM mark_smob () const;
  int print_smob (SCM port, scm_print_state *) const;

  void parse_file (std::string const &init, std::string const &name,
                   std::string const &out_name);
  void parse_string (std::string const &text);
  // TEXT stands in FILE_NAME from line LINE + 1 (when LINE is not 0),
  // its first character at the 0-based COLUMN.
  SCM parse_string_expression (std::string const &text,
                               std::string const &file_name, int line,
                               int column = 0);
  void include_string (std::string const &text);
  void parser_error (std::string const &message);
  void parser_error (Input const &location, std::string const &message);
  void clear ();
  SCM do_yyparse ();
  void set_yydebug (bool on);
  SCM make_scope () const;

  Sources *sources () const { return sources_.get (); }
  std::shared_ptr<Sources> const &shared_sources () const { return sources_; }

  Vora_lexer *lexer_ = nullptr;
  std::shared_ptr<Sources> sources_;
  Duration default_duration_ {2, 0};
  int default_tremolo_type_ = 8;
  std::string output_basename_;
  SCM closures_ = SCM_EOL;
  int error_level_ = 0;
  // A grammar run gave up on input nested deeper than its stacks grow:
  // the parse ends there.
  bool exhausted_ = false;
  // Tokens the grammar has read (for the collection-during-parse switch).
  long tokens_read_ = 0;
  // The lexer's mode and scope depths when the running parse began.
  int toplevel_states_ = 0;
  long toplevel_scopes_ = 0;

private:
  void init_lexer ();
};

namespace Vora
{
// The fluid %parser: the parser whose grammar runs now.
extern Scm_variable f_parser;
} // namespace Vora

// The grammar's trace switch, shared by all parsers.
extern int yydebug;

// Output definitions and headers for the blocks of the grammar; the
// definitions are new and protected for the caller.
Output_def *get_paper (Vora_parser *parser);
Output_def *get_layout (Vora_parser *parser);
Output_def *get_midi (Vora_parser *parser);
SCM get_header (Vora_parser *parser);

// The stack $papers of paper definitions, innermost first.
void init_papers (Vora_parser *parser);
void push_paper (Vora_parser *parser, Output_def *def);
void pop_paper (Vora_parser *parser);
void set_paper (Vora_parser *parser, Output_def *def);

// The grammar's entry.
int yyparse (Vora_parser *parser, SCM *retval);

#endif // VORA_PARSER_HH
