#ifndef VORA_LEXER_HH
#define VORA_LEXER_HH

#include "includable-lexer.hh"
#include "input.hh"
#include "protected-scm.hh"
#include "smobs.hh"

#include <string>
#include <vector>

class Sources;
class Vora_parser;

// The scanner of one parse: the include stack plus the keyword table,
// the identifier scopes, the pitch-name tables of note and chord entry,
// the queue of extra tokens and the error level.
class Vora_lexer : public Includable_lexer, public Smob<Vora_lexer>
{
public:
  static constexpr char const *type_p_name_ = "vo:vora-lexer?";

  Vora_lexer (Sources *sources, Vora_parser *parser);
  Vora_lexer (Vora_lexer const &src, Vora_parser *parser, SCM location);
  ~Vora_lexer () override;

  SCM mark_smob () const;
  int print_smob (SCM port, scm_print_state *) const;

  int yylex () override;
  void LexerError (char const *message) override;
  void LexerWarning (char const *message);
  using Includable_lexer::new_input;
  void new_input (std::string const &name, Sources *sources) override;

  // Keywords and identifiers.
  static int lookup_keyword (SCM symbol);
  SCM lookup_identifier_symbol (SCM symbol) const;
  SCM lookup_identifier (std::string const &name) const;
  // WHERE, when given, is the place of a user's assignment.
  void set_identifier (SCM path, SCM value, Input const *where = nullptr);

  // Scopes: interpreter modules, innermost first.
  bool has_scope () const { return scm_is_pair (scope_stack_); }
  SCM set_current_scope ();
  void add_scope (SCM module);
  SCM remove_scope ();

  void start_main_input ();
  bool is_clean () const { return input_stack_.empty (); }

  Input here_input () const
  {
    return token_location_ ? *token_location_ : Input ();
  }
  Input const &override_input (Input const &in) const;
  void add_lexed_char (int count);
  static char escaped_char (char c);

  // Music modes.
  void push_note_state (SCM alist);
  void push_chord_state (SCM alist);
  void push_figuredbass_state ();
  void push_lyric_state ();
  void push_markup_state ();
  void push_initial_state ();
  void pop_state ();
  int get_state () const;
  bool is_note_state () const;
  bool is_chord_state () const;
  bool is_lyric_state () const;
  bool is_figure_state () const;
  // Recovery from a syntax error: back to the depths of the mode and scope
  // stacks that a parse run began with; out of the markup modes that a
  // music list was left in.
  int state_depth () const;
  long scope_depth () const { return scm_ilength (scope_stack_); }
  void restore_depths (int states, long scopes);
  void leave_markup_states ();

  // The queue of extra tokens, last in first out.
  void push_extra_token (Input const &location, int token,
                         SCM value = SCM_UNSPECIFIED);
  int pop_extra_token ();

  // Classification.
  void push_markup_predicates (SCM signature);
  int push_function_signature (SCM signature);
  int identifier_type (SCM value);
  int try_special_identifiers (SCM *destination, SCM value);
  int scan_scm_id (SCM value);
  int scan_escaped_word (std::string const &name);
  int scan_shorthand (std::string const &text);
  int scan_word (SCM &out, SCM symbol);
  int scan_bare_word (std::string const &text);
  bool is_path_element (std::string const &text) const;
  SCM eval_scm (SCM form, Input location, char marker = 0);
  // The token text, after warning about malformed UTF-8 in it.
  std::string YYText_utf8 ();

  // Whether embedded Scheme read now runs in the safe module.
  bool safe_scheme () const;
  // Whether Scheme read at WHERE runs in the safe module: it comes from
  // the main input, or from an input opened while the main input was
  // read, under the safe option.  The grammar evaluates a form read with
  // `#' by this, however much later.
  bool is_safe_location (Input const &where) const;
  int error_level () const { return error_level_; }
  // The main input ended inside a construct.  A syntax error says so
  // better: at the end of input it is the same fault, and before it the
  // open construct is most likely its consequence.  Without one, the
  // parse reports it when it is over.
  void syntax_error_reported ()
  {
    syntax_error_seen_ = true;
    unfinished_pending_ = false;
  }
  void report_unfinished_input ();
  void set_token_slots (SCM *value, Input *location)
  {
    token_value_ = value;
    token_location_ = location;
  }

  Vora_parser *owner_parser_ = nullptr;
  SCM scope_stack_ = SCM_EOL;
  SCM outer_module_ = SCM_EOL;
  Input forced_location_;
  SCM pending_tokens_ = SCM_EOL;
  SCM *token_value_ = nullptr;
  Input *token_location_ = nullptr;
  bool in_main_input_ = false;
  size_t main_input_depth_ = 0;
  // The mode stack's depth when the main input began.
  int main_input_states_ = 0;
  Sources *source_list_ = nullptr;
  SCM chord_modifier_table_ = SCM_EOL;
  SCM pitch_table_stack_ = SCM_EOL;
  int error_level_ = 0;
  bool unfinished_pending_ = false;
  bool syntax_error_seen_ = false;
  Input unfinished_at_;
  // Byte offsets in the main input to closures that replace the Scheme
  // forms written there; set by a cloning parser.
  SCM closures_ = SCM_EOL;
  // The text of the quoted string being read.
  std::string string_text_;
  // Where the quoted string being scanned began: its token spans it whole.
  char const *string_start_ = nullptr;

private:
  static Protected_scm keytable_;

  void input_pushed (Source_file *file) override;
  // The inputs whose Scheme runs in the safe module.
  std::vector<Source_file const *> safe_sources_;
  bool opening_main_input_ = false;

  static SCM make_keytable ();
  void push_pitch_state (SCM alist, int condition);
  void warn_utf8 (char const *from, char const *to);

  // Rule actions, kept out of the generated function.
  int scheme_form (bool evaluate);
  void include_scheme ();
  void include_identifier ();
  void include_file (std::string const &name);
  int version_statement ();
  void renaming_statement ();
  void line_statement ();
  void main_input_command ();
  int end_of_main_input_run ();
  int end_of_file ();
  int end_of_string ();
  int markup_command ();
  int scheme_markup_value (SCM value);
  int invalid_character ();
  std::string quoted_text ();
};

void strip_trailing_white (std::string &s);
std::string lyric_fudge (std::string s);
SCM scan_fraction (std::string const &s);
// (command . signature) for a markup command NAME, else #f.
SCM lookup_markup_command (std::string const &name);
SCM lookup_markup_list_command (std::string const &name);
// The same, reporting an error of the lookup at WHERE.
SCM lookup_markup_command (SCM name, Input const &where);
SCM lookup_markup_list_command (SCM name, Input const &where);

#endif // VORA_LEXER_HH
