/* The scanner of the input language.  No rule backs up: wherever a longer
   rule could fail after a prefix, an auxiliary rule matches that prefix and
   hands the surplus back with yyless. */

%option c++
%option yyclass="Vora_lexer"
%option stack
%option noyywrap
%option never-interactive
%option nodefault
%option debug

%{
#include "vora-lexer.hh"

#include "international.hh"
#include "parse-scm.hh"
#include "parser.hh"
#include "pitch.hh"
#include "vora-guile.hh"
#include "vorantel-version.hh"
#include "warn.hh"

// Each input's buffer holds its whole text (see Includable_lexer): one
// read fills it.
#define YY_READ_BUF_SIZE (1 << 30)

#define TAKE() add_lexed_char (YYLeng ())
#define KEEP(n)                                                               \
  do                                                                          \
    {                                                                         \
      int const n_ = (n);                                                     \
      yyless (n_);                                                            \
      add_lexed_char (n_);                                                    \
    }                                                                         \
  while (0)
#define KEEP_ALL_BUT_LAST() KEEP (YYLeng () - 1)
#define RETURN_IF_TOKEN(expr)                                                 \
  do                                                                          \
    {                                                                         \
      int const t_ = (expr);                                                  \
      if (t_ >= 0)                                                            \
        return t_;                                                            \
    }                                                                         \
  while (0)

namespace
{
SCM
read_number (char const *text, size_t length)
{
  return scm_string_to_number (scm_from_latin1_stringn (text, length),
                               scm_from_int (10));
}
} // namespace
%}

%x chord_mode
%x figure_mode
%x include_arg
%x lyric_mode
%x block_comment
%x main_input_end
%x markup_mode
%x note_mode
%x string_body
%x command_string
%x line_number_arg
%x file_name_arg
%x version_arg

A		[a-zA-Z\200-\377]
WORD		{A}+([-_]{A}+)*
COMMAND		\\{WORD}
SPACE		[ \t\n\f\r]
NONSPACE	[^ \t\n\f\r]
DIGITS		[0-9]+
BOM		\357\273\277

%%

%{
  // Never fall back on the engine's default input, the host's stdin.
  if (is_clean ())
    return 0;
%}

<*>\r {
  TAKE ();
}

<INITIAL,chord_mode,figure_mode,lyric_mode,note_mode>{BOM}.* {
  KEEP (3);
  Input const here = here_input ();
  if (here.line_number () != 1 || here.column_number () != 0)
    LexerWarning (_ ("stray UTF-8 BOM encountered").c_str ());
  debug_output (_ ("Skipping UTF-8 BOM"), true);
}

<INITIAL,chord_mode,figure_mode,lyric_mode,note_mode,include_arg,markup_mode>"%{" {
  TAKE ();
  yy_push_state (block_comment);
}
<INITIAL,chord_mode,figure_mode,lyric_mode,note_mode,include_arg,markup_mode>%[^{\n\r][^\n\r]*[\n\r]? {
  TAKE ();
  YYText_utf8 ();
}
<INITIAL,chord_mode,figure_mode,lyric_mode,note_mode,include_arg,markup_mode>%[\n\r]? {
  TAKE ();
}
<INITIAL,chord_mode,figure_mode,lyric_mode,note_mode,include_arg,markup_mode>{SPACE}+ {
  TAKE ();
}

<INITIAL,chord_mode,figure_mode,markup_mode,note_mode>\" {
  string_start_ = here_str0 ();
  TAKE ();
  yy_push_state (string_body);
  string_text_.clear ();
}

<INITIAL,chord_mode,figure_mode,lyric_mode,note_mode>\\version{SPACE}* {
  TAKE ();
  yy_push_state (version_arg);
}
<INITIAL,chord_mode,figure_mode,lyric_mode,note_mode>\\sourcefilename{SPACE}* {
  TAKE ();
  yy_push_state (file_name_arg);
}
<INITIAL,chord_mode,figure_mode,lyric_mode,note_mode>\\sourcefileline{SPACE}* {
  TAKE ();
  yy_push_state (line_number_arg);
}
<version_arg>\"[^"]*\" {
  TAKE ();
  RETURN_IF_TOKEN (version_statement ());
}
<file_name_arg>\"[^"]*\" {
  TAKE ();
  renaming_statement ();
}
<line_number_arg>-?{DIGITS} {
  TAKE ();
  line_statement ();
}
<version_arg>.|\n {
  TAKE ();
  LexerError (_ ("quoted string expected after \\version").c_str ());
  yy_pop_state ();
}
<file_name_arg>.|\n {
  TAKE ();
  LexerError (_ ("quoted string expected after \\sourcefilename").c_str ());
  yy_pop_state ();
}
<line_number_arg>.|\n {
  TAKE ();
  LexerError (_ ("integer expected after \\sourcefileline").c_str ());
  yy_pop_state ();
}

<block_comment>[^%]* {
  TAKE ();
  YYText_utf8 ();
}
<block_comment>%+[^%}]* {
  TAKE ();
  YYText_utf8 ();
}
<block_comment>%+\} {
  TAKE ();
  yy_pop_state ();
}

<INITIAL,chord_mode,figure_mode,lyric_mode,note_mode>\\maininput {
  TAKE ();
  main_input_command ();
}
<INITIAL,chord_mode,figure_mode,lyric_mode,note_mode>\\include {
  TAKE ();
  yy_push_state (include_arg);
}
<include_arg>\"[^"]*\" {
  TAKE ();
  yy_pop_state ();
  include_file (quoted_text ());
}
<include_arg>\\{NONSPACE}*{SPACE}? {
  TAKE ();
  include_identifier ();
}
<include_arg>[#$] {
  TAKE ();
  include_scheme ();
}
<include_arg,file_name_arg,version_arg>\"[^"]* {
  TAKE ();
  LexerError (_ ("end quote missing").c_str ());
  yy_pop_state ();
}

<chord_mode,figure_mode,note_mode>[rs][-_] {
  KEEP (1);
  *token_value_ = scm_from_latin1_stringn (YYText (), 1);
  return RESTNAME;
}
<chord_mode,figure_mode,note_mode>[rs] {
  TAKE ();
  *token_value_ = scm_from_latin1_stringn (YYText (), 1);
  return RESTNAME;
}
<chord_mode,figure_mode,note_mode>q[-_] {
  KEEP (1);
  return CHORD_REPETITION;
}
<chord_mode,figure_mode,note_mode>q {
  TAKE ();
  return CHORD_REPETITION;
}
<chord_mode,figure_mode,note_mode>R[-_] {
  KEEP (1);
  return MULTI_MEASURE_REST;
}
<chord_mode,figure_mode,note_mode>R {
  TAKE ();
  return MULTI_MEASURE_REST;
}

<INITIAL,chord_mode,figure_mode,lyric_mode,note_mode,markup_mode>\# {
  TAKE ();
  return scheme_form (false);
}
<INITIAL,chord_mode,figure_mode,lyric_mode,note_mode,markup_mode>\$ {
  TAKE ();
  RETURN_IF_TOKEN (scheme_form (true));
}

<INITIAL,chord_mode,lyric_mode,note_mode>"<<" {
  TAKE ();
  return DOUBLE_ANGLE_OPEN;
}
<INITIAL,chord_mode,lyric_mode,note_mode>">>" {
  TAKE ();
  return DOUBLE_ANGLE_CLOSE;
}
<INITIAL,chord_mode,note_mode>"<" {
  TAKE ();
  return ANGLE_OPEN;
}
<INITIAL,chord_mode,note_mode>">" {
  TAKE ();
  return ANGLE_CLOSE;
}

<figure_mode>_ {
  TAKE ();
  return FIGURE_SPACE;
}
<figure_mode>\> {
  TAKE ();
  return FIGURE_CLOSE;
}
<figure_mode>\< {
  TAKE ();
  return FIGURE_OPEN;
}
<figure_mode>\\\+ {
  TAKE ();
  return E_PLUS;
}
<figure_mode>\\! {
  TAKE ();
  return E_EXCLAMATION;
}
<figure_mode>\\\\ {
  TAKE ();
  return E_BACKSLASH;
}
<figure_mode>[\[\]] {
  TAKE ();
  return YYText ()[0];
}

<figure_mode,note_mode>{WORD}[-_] {
  KEEP_ALL_BUT_LAST ();
  return scan_bare_word (YYText_utf8 ());
}
<figure_mode,note_mode>{WORD} {
  TAKE ();
  return scan_bare_word (YYText_utf8 ());
}
<figure_mode,note_mode>\\\" {
  string_start_ = here_str0 ();
  TAKE ();
  yy_push_state (command_string);
  string_text_.clear ();
}
<figure_mode,note_mode>{COMMAND}[-_] {
  KEEP_ALL_BUT_LAST ();
  return scan_escaped_word (YYText_utf8 ().substr (1));
}
<figure_mode,note_mode>{COMMAND} {
  TAKE ();
  return scan_escaped_word (YYText_utf8 ().substr (1));
}
<figure_mode,note_mode>{DIGITS}\/{DIGITS} {
  TAKE ();
  *token_value_ = scan_fraction (YYText ());
  return FRACTION;
}
<figure_mode,note_mode>{DIGITS}\.{DIGITS} {
  TAKE ();
  *token_value_ = read_number (YYText (), YYLeng ());
  return REAL;
}
<figure_mode,note_mode>{DIGITS}[./] {
  KEEP_ALL_BUT_LAST ();
  *token_value_ = read_number (YYText (), YYLeng ());
  return UNSIGNED;
}
<figure_mode,note_mode>{DIGITS} {
  TAKE ();
  *token_value_ = read_number (YYText (), YYLeng ());
  return UNSIGNED;
}
<figure_mode,note_mode>\\{DIGITS} {
  TAKE ();
  *token_value_ = read_number (YYText () + 1, YYLeng () - 1);
  return E_UNSIGNED;
}

<string_body,command_string>\\[nt\\'"] {
  TAKE ();
  string_text_ += escaped_char (YYText ()[1]);
}
<string_body,command_string>[^\\"]+ {
  TAKE ();
  string_text_ += YYText_utf8 ();
}
<string_body,command_string>\" {
  TAKE ();
  return end_of_string ();
}
<string_body,command_string>\\ {
  TAKE ();
  string_text_ += '\\';
}

<lyric_mode>\" {
  string_start_ = here_str0 ();
  TAKE ();
  yy_push_state (string_body);
  string_text_.clear ();
}
<lyric_mode>{DIGITS}\/{DIGITS} {
  TAKE ();
  *token_value_ = scan_fraction (YYText ());
  return FRACTION;
}
<lyric_mode>{DIGITS}\.{DIGITS} {
  TAKE ();
  *token_value_ = read_number (YYText (), YYLeng ());
  return REAL;
}
<lyric_mode>{DIGITS}[./] {
  KEEP_ALL_BUT_LAST ();
  *token_value_ = read_number (YYText (), YYLeng ());
  return UNSIGNED;
}
<lyric_mode>{DIGITS} {
  TAKE ();
  *token_value_ = read_number (YYText (), YYLeng ());
  return UNSIGNED;
}
<lyric_mode>\\\" {
  string_start_ = here_str0 ();
  TAKE ();
  yy_push_state (command_string);
  string_text_.clear ();
}
<lyric_mode>{COMMAND}[-_] {
  KEEP_ALL_BUT_LAST ();
  return scan_escaped_word (YYText_utf8 ().substr (1));
}
<lyric_mode>{COMMAND} {
  TAKE ();
  return scan_escaped_word (YYText_utf8 ().substr (1));
}
<lyric_mode>\\.|\| {
  TAKE ();
  return scan_shorthand (std::string (YYText (), YYLeng ()));
}
<lyric_mode>[*.=] {
  TAKE ();
  return YYText ()[0];
}
<lyric_mode>[^ \t\n\f\r"#$%*.=0-9\\{|}][^ \t\n\f\r"#$0-9\\{}]* {
  TAKE ();
  std::string const text = YYText_utf8 ();
  *token_value_ = SCM_UNSPECIFIED;
  if (text == "__")
    return EXTENDER;
  if (text == "--")
    return HYPHEN;
  *token_value_ = vo_string2scm (lyric_fudge (text));
  return SYMBOL;
}
<lyric_mode>[{}] {
  TAKE ();
  return YYText ()[0];
}

<chord_mode>{WORD}[-_] {
  KEEP_ALL_BUT_LAST ();
  return scan_bare_word (YYText_utf8 ());
}
<chord_mode>{WORD} {
  TAKE ();
  return scan_bare_word (YYText_utf8 ());
}
<chord_mode>\\\" {
  string_start_ = here_str0 ();
  TAKE ();
  yy_push_state (command_string);
  string_text_.clear ();
}
<chord_mode>{COMMAND}[-_] {
  KEEP_ALL_BUT_LAST ();
  return scan_escaped_word (YYText_utf8 ().substr (1));
}
<chord_mode>{COMMAND} {
  TAKE ();
  return scan_escaped_word (YYText_utf8 ().substr (1));
}
<chord_mode>{DIGITS}\/{DIGITS} {
  TAKE ();
  *token_value_ = scan_fraction (YYText ());
  return FRACTION;
}
<chord_mode>{DIGITS}\/ {
  KEEP_ALL_BUT_LAST ();
  *token_value_ = read_number (YYText (), YYLeng ());
  return UNSIGNED;
}
<chord_mode>{DIGITS} {
  TAKE ();
  *token_value_ = read_number (YYText (), YYLeng ());
  return UNSIGNED;
}
<chord_mode>- {
  TAKE ();
  return CHORD_MINUS;
}
<chord_mode>: {
  TAKE ();
  return CHORD_COLON;
}
<chord_mode>\/\+ {
  TAKE ();
  return CHORD_BASS;
}
<chord_mode>\/ {
  TAKE ();
  return CHORD_SLASH;
}
<chord_mode>\^ {
  TAKE ();
  return CHORD_CARET;
}

<markup_mode>\\score {
  TAKE ();
  return SCORE;
}
<markup_mode>\\score-lines {
  TAKE ();
  return SCORELINES;
}
<markup_mode>\\\" {
  string_start_ = here_str0 ();
  TAKE ();
  yy_push_state (command_string);
  string_text_.clear ();
}
<markup_mode>{COMMAND}[-_] {
  KEEP_ALL_BUT_LAST ();
  return markup_command ();
}
<markup_mode>{COMMAND} {
  TAKE ();
  return markup_command ();
}
<markup_mode>[^ \t\n\f\r"#$%\\{}][^ \t\n\f\r"#$\\{}]* {
  TAKE ();
  *token_value_ = vo_string2scm (YYText_utf8 ());
  return SYMBOL;
}
<markup_mode>[{}] {
  TAKE ();
  return YYText ()[0];
}

<main_input_end>.|\n {
  TAKE ();
  return end_of_main_input_run ();
}

<INITIAL>{WORD}[-_] {
  KEEP_ALL_BUT_LAST ();
  return scan_bare_word (YYText_utf8 ());
}
<INITIAL>{WORD} {
  TAKE ();
  return scan_bare_word (YYText_utf8 ());
}
<INITIAL>\\\" {
  string_start_ = here_str0 ();
  TAKE ();
  yy_push_state (command_string);
  string_text_.clear ();
}
<INITIAL>{COMMAND}[-_] {
  KEEP_ALL_BUT_LAST ();
  return scan_escaped_word (YYText_utf8 ().substr (1));
}
<INITIAL>{COMMAND} {
  TAKE ();
  return scan_escaped_word (YYText_utf8 ().substr (1));
}
<INITIAL>{DIGITS}\/{DIGITS} {
  TAKE ();
  *token_value_ = scan_fraction (YYText ());
  return FRACTION;
}
<INITIAL>-{DIGITS} {
  TAKE ();
  *token_value_ = read_number (YYText (), YYLeng ());
  return REAL;
}
<INITIAL>-?{DIGITS}\.[0-9]*|-?\.{DIGITS} {
  TAKE ();
  *token_value_ = read_number (YYText (), YYLeng ());
  return REAL;
}
<INITIAL>{DIGITS}\/ {
  KEEP_ALL_BUT_LAST ();
  *token_value_ = read_number (YYText (), YYLeng ());
  return UNSIGNED;
}
<INITIAL>{DIGITS} {
  TAKE ();
  *token_value_ = read_number (YYText (), YYLeng ());
  return UNSIGNED;
}
<INITIAL>-\. {
  KEEP (1);
  return YYText ()[0];
}

<INITIAL,chord_mode,figure_mode,note_mode>[!'*+,\-./:=?^_{}] {
  TAKE ();
  return YYText ()[0];
}
<INITIAL,chord_mode,figure_mode,lyric_mode,note_mode>\\?. {
  TAKE ();
  return scan_shorthand (YYText_utf8 ());
}

<*>.[\200-\277]* {
  TAKE ();
  return invalid_character ();
}

<block_comment><<EOF>> {
  add_lexed_char (0);
  LexerError (_ ("EOF found inside a comment").c_str ());
  yy_pop_state ();
  RETURN_IF_TOKEN (end_of_file ());
}
<string_body,command_string><<EOF>> {
  add_lexed_char (0);
  LexerError (_ ("EOF found inside string").c_str ());
  yy_pop_state ();
  RETURN_IF_TOKEN (end_of_file ());
}
<include_arg,version_arg,file_name_arg,line_number_arg><<EOF>> {
  add_lexed_char (0);
  int const state = YY_START;
  LexerError ((state == include_arg ? _ ("file name expected after \\include")
               : state == version_arg ? _ ("quoted string expected after \\version")
               : state == file_name_arg
                 ? _ ("quoted string expected after \\sourcefilename")
                 : _ ("integer expected after \\sourcefileline")).c_str ());
  yy_pop_state ();
  RETURN_IF_TOKEN (end_of_file ());
}
<<EOF>> {
  add_lexed_char (0);
  RETURN_IF_TOKEN (end_of_file ());
}

%%

int
Vora_lexer::get_state () const
{
  return YY_START;
}

bool
Vora_lexer::is_note_state () const
{
  return get_state () == note_mode;
}

bool
Vora_lexer::is_chord_state () const
{
  return get_state () == chord_mode;
}

bool
Vora_lexer::is_lyric_state () const
{
  return get_state () == lyric_mode;
}

bool
Vora_lexer::is_figure_state () const
{
  return get_state () == figure_mode;
}

int
Vora_lexer::state_depth () const
{
  return yy_start_stack_ptr;
}

void
Vora_lexer::restore_depths (int states, long scopes)
{
  // Never below the modes of the main input; a mode that cannot be left
  // ends the loop.
  if (in_main_input_)
    states = std::max (states, main_input_states_);
  for (int depth = state_depth (); depth > states; depth = state_depth ())
    {
      pop_state ();
      if (state_depth () == depth)
        break;
    }
  while (scm_ilength (scope_stack_) > scopes)
    remove_scope ();
}

void
Vora_lexer::leave_markup_states ()
{
  while (get_state () == markup_mode && yy_start_stack_ptr > 0)
    pop_state ();
}

void
Vora_lexer::push_note_state (SCM alist)
{
  push_pitch_state (alist, note_mode);
}

void
Vora_lexer::push_chord_state (SCM alist)
{
  push_pitch_state (alist, chord_mode);
}

void
Vora_lexer::push_figuredbass_state ()
{
  yy_push_state (figure_mode);
}

void
Vora_lexer::push_lyric_state ()
{
  yy_push_state (lyric_mode);
}

void
Vora_lexer::push_markup_state ()
{
  yy_push_state (markup_mode);
}

void
Vora_lexer::push_initial_state ()
{
  yy_push_state (INITIAL);
}

void
Vora_lexer::pop_state ()
{
  if (YY_START == note_mode || YY_START == chord_mode)
    {
      if (scm_is_pair (pitch_table_stack_))
        pitch_table_stack_ = scm_cdr (pitch_table_stack_);
    }
  if (YY_START == main_input_end)
    return;
  if (yy_start_stack_ptr <= 0)
    {
      programming_error ("lexer mode stack is empty");
      return;
    }
  yy_pop_state ();
}

int
Vora_lexer::scan_word (SCM &out, SCM symbol)
{
  out = SCM_UNDEFINED;
  int const state = YY_START;
  if (state != note_mode && state != chord_mode)
    return -1;
  if (scm_is_pair (pitch_table_stack_))
    {
      SCM const handle
        = scm_hashq_get_handle (scm_cdar (pitch_table_stack_), symbol);
      if (scm_is_pair (handle))
        {
          SCM const value = scm_cdr (handle);
          if (unsmob<Pitch> (value))
            {
              out = value;
              return state == note_mode ? NOTENAME_PITCH : TONICNAME_PITCH;
            }
          if (scm_is_symbol (value))
            {
              out = value;
              return DRUM_PITCH;
            }
          return -1;
        }
    }
  if (state == chord_mode)
    {
      SCM const handle = scm_hashq_get_handle (chord_modifier_table_, symbol);
      if (scm_is_pair (handle))
        {
          out = scm_cdr (handle);
          return CHORD_MODIFIER;
        }
    }
  return -1;
}

int
Vora_lexer::scheme_form (bool evaluate)
{
  Input start = here_input ();
  start.step_forward ();
  Input end;
  SCM const form = parse_embedded_scheme (start, safe_scheme (), this, &end);
  skip_chars (end.end () - end.start ());
  if (!evaluate)
    {
      if (SCM_UNBNDP (form))
        error_level_ = 1;
      *token_value_ = form;
      return SCM_TOKEN;
    }
  SCM const value = eval_scm (form, start, '$');
  if (YY_START == markup_mode)
    RETURN_IF_TOKEN (scheme_markup_value (value));
  int const token = scan_scm_id (value);
  if (scm_is_eq (*token_value_, SCM_UNSPECIFIED))
    return -1;
  return token;
}

void
Vora_lexer::main_input_command ()
{
  if (in_main_input_)
    {
      LexerError (_ ("\\maininput not allowed outside init files").c_str ());
      return;
    }
  start_main_input ();
  in_main_input_ = true;
  main_input_depth_ = input_depth ();
  int const state = YY_START;
  yy_push_state (main_input_end);
  yy_push_state (state);
  main_input_states_ = yy_start_stack_ptr;
}

int
Vora_lexer::end_of_main_input_run ()
{
  while (input_depth () > main_input_depth_ && YY_CURRENT_BUFFER)
    close_input ();
  *token_value_ = SCM_UNSPECIFIED;
  return 0;
}

int
Vora_lexer::end_of_file ()
{
  *token_value_ = SCM_UNSPECIFIED;
  bool main_ended = false;
  if (in_main_input_)
    {
      in_main_input_ = input_depth () > main_input_depth_;
      main_ended = !in_main_input_;
    }
  if (main_ended)
    {
      main_input_depth_ = 0;
      pop_state ();
      if (YY_START != main_input_end)
        {
          error_level_ |= 1;
          unfinished_pending_ = !syntax_error_seen_;
          unfinished_at_ = here_input ();
          while (YY_START != main_input_end && yy_start_stack_ptr > 0)
            pop_state ();
        }
      pending_tokens_ = SCM_EOL;
      if (yy_start_stack_ptr > 0)
        yy_pop_state ();
    }
  close_input ();
  if (is_clean () || main_ended)
    return 0;
  return -1;
}

void
Vora_lexer::report_unfinished_input ()
{
  if (!unfinished_pending_)
    return;
  unfinished_pending_ = false;
  unfinished_at_.non_fatal_error (_ ("Unfinished main input"));
}

int
Vora_lexer::end_of_string ()
{
  bool const command = YY_START == command_string;
  yy_pop_state ();
  if (token_location_ && string_start_)
    token_location_->set (get_source_file (), string_start_, here_str0 ());
  string_start_ = nullptr;
  if (command)
    return scan_escaped_word (string_text_);
  *token_value_ = vo_string2scm (string_text_);
  return STRING;
}

int
Vora_lexer::version_statement ()
{
  std::string const text = quoted_text ();
  yy_pop_state ();
  if (in_main_input_ && input_depth () == main_input_depth_
      && scm_is_pair (scope_stack_))
    scm_module_define (scm_car (scm_last_pair (scope_stack_)),
                       vo_symbol2scm ("version-seen"), SCM_BOOL_T);
  if (is_valid_version (text))
    return -1;
  *token_value_ = SCM_UNSPECIFIED;
  return INVALID;
}

int
Vora_lexer::invalid_character ()
{
  LexerError (_f ("invalid character: `%s'", YYText_utf8 ().c_str ()).c_str ());
  *token_value_ = SCM_UNSPECIFIED;
  return '%';
}

int
Vora_lexer::markup_command ()
{
  SCM const name = vo_string2scm (YYText_utf8 ().substr (1));
  int token = MARKUP_FUNCTION;
  Input const here = here_input ();
  SCM found = lookup_markup_command (name, here);
  if (!scm_is_pair (found))
    {
      token = MARKUP_LIST_FUNCTION;
      found = lookup_markup_list_command (name, here);
    }
  if (scm_is_pair (found))
    {
      *token_value_ = scm_car (found);
      push_markup_predicates (scm_cdr (found));
      return token;
    }
  return scan_escaped_word (vo_scm2string (name));
}
