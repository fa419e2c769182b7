/*
 * Turns scanned text into parser tokens with their values, and keeps the nested scopes in which
 * names are bound. A word after a backslash is looked up as a keyword, then in scope_stack_ from
 * the innermost scope outwards, and the type of the value found picks the token. Where one word
 * stands for several tokens, as with a function and its arguments, the rest wait in
 * pending_tokens_, a last-in, first-out list that pop_extra_token empties. add_scope and
 * remove_scope change the scope stack and the current Guile module together. The sources recorded
 * by input_pushed decide which embedded Scheme is handled in safe mode.
 */
#include "vora-lexer.hh"

#include "book.hh"
#include "context-def-seam.hh"
#include "context-mod.hh"
#include "duration.hh"
#include "global-vars.hh"
#include "international.hh"
#include "music-function.hh"
#include "music.hh"
#include "output-def.hh"
#include "parse-scm.hh"
#include "parser.hh"
#include "pitch.hh"
#include "program-option.hh"
#include "score.hh"
#include "source-file.hh"
#include "sources.hh"
#include "vo-module.hh"
#include "vora-guile.hh"
#include "vora-imports.hh"
#include "vora-parser.hh"
#include "warn.hh"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace
{
struct Keyword
{
  char const *name;
  int token;
};

Keyword const the_key_tab[] = {
  {"accepts", ACCEPTS},
  {"addlyrics", ADDLYRICS},
  {"alias", ALIAS},
  {"alternative", ALTERNATIVE},
  {"book", BOOK},
  {"bookpart", BOOKPART},
  {"change", CHANGE},
  {"chordmode", CHORDMODE},
  {"chords", CHORDS},
  {"consists", CONSISTS},
  {"context", CONTEXT},
  {"default", DEFAULT},
  {"defaultchild", DEFAULTCHILD},
  {"denies", DENIES},
  {"description", DESCRIPTION},
  {"drummode", DRUMMODE},
  {"drums", DRUMS},
  {"etc", ETC},
  {"figuremode", FIGUREMODE},
  {"figures", FIGURES},
  {"header", HEADER},
  {"layout", LAYOUT},
  {"lyricmode", LYRICMODE},
  {"lyrics", LYRICS},
  {"lyricsto", LYRICSTO},
  {"markup", MARKUP},
  {"markuplist", MARKUPLIST},
  {"midi", MIDI},
  {"name", NAME},
  {"new", NEWCONTEXT},
  {"notemode", NOTEMODE},
  {"override", OVERRIDE},
  {"paper", PAPER},
  {"remove", REMOVE},
  {"repeat", REPEAT},
  {"rest", REST},
  {"revert", REVERT},
  {"score", SCORE},
  {"sequential", SEQUENTIAL},
  {"set", SET},
  {"simultaneous", SIMULTANEOUS},
  {"tempo", TEMPO},
  {"type", TYPE},
  {"unset", UNSET},
  {"with", WITH},
};

// Input text may hold malformed UTF-8, which the strict conversion
// would throw on.
SCM
text_symbol (std::string const &text)
{
  return scm_string_to_symbol (vo_string2scm (text));
}

// The value of a data-layer name of (vora), undefined while unbound.
SCM
vora_value (char const *name)
{
  SCM const var = scm_module_variable (Vora::module, scm_from_utf8_symbol (name));
  if (scm_is_false (var) || scm_is_false (scm_variable_bound_p (var)))
    return SCM_UNDEFINED;
  return scm_variable_ref (var);
}

// Until key? is bound, a symbol or an exact integer that is not negative counts as a key: 0
// passes, -1 does not.
bool
is_key (SCM x)
{
  SCM const pred = vora_value ("key?");
  if (SCM_UNBNDP (pred))
    return scm_is_symbol (x)
           || (scm_is_exact_integer (x) && scm_is_false (scm_negative_p (x)));
  return scm_is_true (scm_call_1 (pred, x));
}

// The variable bound to SYM in MODULE itself, ignoring what it uses.
SCM
local_variable (SCM module, SCM sym)
{
  // The obarray holds only the module's own bindings. A lookup through the module would also find
  // names from the modules it uses, and an outer variable would pass for a local one.
  SCM const var = scm_hashq_ref (SCM_MODULE_OBARRAY (module), sym, SCM_BOOL_F);
  if (scm_is_true (var) && scm_is_true (scm_variable_bound_p (var)))
    return var;
  return SCM_BOOL_F;
}

// Builds the lists for a path of which nothing exists yet: path (a b) with value 1 gives ((a (b .
// 1))). An empty path gives the value itself.
SCM
nested_create_alist (SCM path, SCM value)
{
  if (!scm_is_pair (path))
    return value;
  return scm_acons (scm_car (path),
                    nested_create_alist (scm_cdr (path), value), SCM_EOL);
}

// ALIST with the value at PATH replaced; ALIST itself is not changed.
SCM
nested_property_alist (SCM alist, SCM path, SCM value)
{
  SCM const key = scm_car (path);
  // At the last key the new pair goes in front and an older pair stays behind it, hidden from
  // scm_assq: setting a to 2 in ((a . 1)) gives ((a . 2) (a . 1)).
  if (!scm_is_pair (scm_cdr (path)))
    return scm_acons (key, value, alist);
  SCM const entry = scm_assq (key, alist);
  SCM const inner = scm_is_pair (entry) ? scm_cdr (entry) : SCM_EOL;
  SCM rest = alist;
  // An entry on the way is taken out and put back in front with its new inner list. scm_delq does
  // not modify its argument, which keeps the caller's list intact.
  if (scm_is_pair (entry))
    rest = scm_delq (entry, alist);
  return scm_acons (key, nested_property_alist (inner, scm_cdr (path), value),
                    rest);
}

// Whether PATH can be set inside ALIST: each value on the way is a
// list (an assignment to Staff.x must not pair up a context definition).
bool
is_nested_settable (SCM alist, SCM path)
{
  // scm_ilength gives -1 for anything but a proper list, so plain values, improper lists and
  // circular lists are all refused.
  if (scm_ilength (alist) < 0)
    return false;
  if (!scm_is_pair (scm_cdr (path)))
    return true;
  SCM const entry = scm_assq (scm_car (path), alist);
  // A key that is missing is no obstacle, as nested_property_alist starts an empty list for it.
  return !scm_is_pair (entry)
         || is_nested_settable (scm_cdr (entry), scm_cdr (path));
}

std::string
dotted_path (SCM path)
{
  std::string text;
  for (; scm_is_pair (path); path = scm_cdr (path))
    text += (text.empty () ? "" : ".") + vo_scm_write_string (scm_car (path));
  return text;
}

// Music that has no location of its own gets WHERE, and so does the
// music the Scheme code made inside it.
void
locate_music (SCM value, Input const &where)
{
  // Values other than music pass through untouched, and so does music whose origin already names a
  // source file.
  if (Music *m = unsmob<Music> (value))
    {
      Input const *origin = unsmob<Input> (get_property (m, "origin"));
      if (!origin || !origin->get_source_file ())
        {
          m->set_spot (where);
          // The origin is fetched again, since the one read above was null or had no source file.
          locate_unlocated_parts (value, get_property (m, "origin"));
        }
    }
}

// The value is shown only when it prints on one short line: a music
// would spill many lines that no location heads.
void
write_found_value (char const *intro, SCM value)
{
  SCM const text_port = scm_open_output_string ();
  scm_display (value, text_port);
  std::string text = vo_scm2string (scm_get_output_string (text_port));
  scm_close_port (text_port);
  // One newline at the end is dropped before the test, so a value that prints as a line with its
  // end still counts as a single line. A text of 200 bytes is shown, one of 201 is not.
  if (!text.empty () && text.back () == '\n')
    text.pop_back ();
  if (text.find ('\n') != std::string::npos || text.size () > 200)
    return;
  SCM const port = scm_current_error_port ();
  scm_puts (intro, port);
  scm_puts (text.c_str (), port);
  scm_newline (port);
  scm_force_output (port);
}
} // namespace

Protected_scm Vora_lexer::keytable_;

// Symbols are interned, so the hashq functions, which compare by identity, find a keyword from any
// symbol of the same name.
SCM
Vora_lexer::make_keytable ()
{
  SCM const table = scm_c_make_hash_table (64);
  for (Keyword const &k : the_key_tab)
    scm_hashq_set_x (table, scm_from_utf8_symbol (k.name),
                     scm_from_int (k.token));
  return table;
}

Vora_lexer::Vora_lexer (Sources *sources, Vora_parser *parser)
{
  // Comes before the calls below that allocate Scheme data, since mark_smob can serve the fields
  // holding that data only once this object is a smob.
  smobify_self ();
  owner_parser_ = parser;
  source_list_ = sources;
  // A scope that sees the core bindings and the system's through their
  // public interfaces, which carry the names that (vora) replaces.  It
  // has a public interface of its own from the start: the expander
  // resolves the module of every global name it meets by name, and for a
  // module without one that means a search of the load path each time.
  add_scope (vo_make_module (false));
  push_note_state (SCM_EOL);
  chord_modifier_table_ = scm_c_make_hash_table (1);
}

// The new lexer starts with the same scope modules, so a definition made in one of them is seen
// through both lexers. Pushing or removing a scope later affects one lexer only, because the stack
// is a list that is replaced and never modified. Pending tokens are not taken over.
Vora_lexer::Vora_lexer (Vora_lexer const &src, Vora_parser *parser,
                        SCM location)
  : Includable_lexer (), Smob<Vora_lexer> ()
{
  smobify_self ();
  chord_modifier_table_ = src.chord_modifier_table_;
  pitch_table_stack_ = src.pitch_table_stack_;
  source_list_ = src.source_list_;
  scope_stack_ = src.scope_stack_;
  outer_module_ = src.outer_module_;
  in_main_input_ = src.in_main_input_;
  owner_parser_ = parser;
  // A location without a source file is ignored, and override_input then leaves every location as
  // it is.
  if (Input const *in = unsmob<Input> (location))
    if (in->get_source_file ())
      forced_location_ = *in;
  push_note_state (SCM_EOL);
}

Vora_lexer::~Vora_lexer () = default;

// Each Scheme field listed here is marked directly, except scope_stack_, which is returned for the
// caller to mark. A new field holding Scheme data belongs in this list.
SCM
Vora_lexer::mark_smob () const
{
  scm_gc_mark (chord_modifier_table_);
  scm_gc_mark (pitch_table_stack_);
  scm_gc_mark (outer_module_);
  scm_gc_mark (pending_tokens_);
  scm_gc_mark (closures_);
  return scope_stack_;
}

int
Vora_lexer::print_smob (SCM port, scm_print_state *) const
{
  scm_puts ("#<Vora_lexer ", port);
  scm_display (scope_stack_, port);
  scm_puts (" >", port);
  return 1;
}

void
Vora_lexer::LexerError (char const *message)
{
  // The bit stays set after the message, so the error is still known when scanning goes on.
  error_level_ |= 1;
  if (is_clean ())
    non_fatal_error (message);
  else
    here_input ().non_fatal_error (message);
}

void
Vora_lexer::LexerWarning (char const *message)
{
  if (is_clean ())
    warning (message);
  else
    here_input ().warning (message);
}

void
Vora_lexer::new_input (std::string const &name, Sources *sources)
{
  // In safe mode a request made while in_main_input_ is set ends here, before the base class opens
  // anything.
  if (in_main_input_ && be_safe_global)
    {
      LexerError (_ ("include files are not allowed in safe mode").c_str ());
      return;
    }
  Includable_lexer::new_input (name, sources);
}

int
Vora_lexer::lookup_keyword (SCM symbol)
{
  // The table is built at the first lookup and then shared by all lexers, as keytable_ is static.
  if (!keytable_.is_bound ())
    keytable_ = make_keytable ();
  SCM const token = scm_hashq_ref (keytable_, symbol, SCM_BOOL_F);
  // -1 stands for "no keyword", so callers test for a value of at least 0.
  return scm_is_true (token) ? scm_to_int (token) : -1;
}

SCM
Vora_lexer::lookup_identifier_symbol (SCM symbol) const
{
  for (SCM s = scope_stack_; scm_is_pair (s); s = scm_cdr (s))
    {
      SCM const var = local_variable (scm_car (s), symbol);
      if (scm_is_true (var))
        return scm_variable_ref (var);
    }
  // Undefined rather than #f, because #f is a value that a variable may well hold.
  return SCM_UNDEFINED;
}

SCM
Vora_lexer::lookup_identifier (std::string const &name) const
{
  return lookup_identifier_symbol (text_symbol (name));
}

// PATH is a string, a symbol, or a list whose first element is the variable and whose rest leads
// into its association list. The binding is made in the innermost scope even if an outer one has
// the same name; the outer variable is neither read nor changed.
void
Vora_lexer::set_identifier (SCM path, SCM value, Input const *where)
{
  // Said where the assignment is written, when that is known.
  Origin_diagnostics const say (where);
  SCM name = path;
  SCM subpath = SCM_EOL;
  if (scm_is_string (path))
    name = scm_string_to_symbol (path);
  else if (scm_is_pair (path))
    {
      name = scm_car (path);
      subpath = scm_cdr (path);
    }
  if (!scm_is_symbol (name))
    {
      programming_error ("identifier is not a symbol");
      return;
    }
  // A keyword name earns only a warning and the assignment still goes ahead, though
  // scan_escaped_word will find the keyword before the variable.
  if (lookup_keyword (name) >= 0)
    {
      std::string const message = _f ("identifier name is a keyword: `%s'",
                                      vo_symbol2string (name).c_str ());
      say.warning (message);
    }
  SCM const module = scm_car (scope_stack_);
  if (scm_is_pair (subpath))
    {
      // Only this scope's own variable is extended. If the name is bound just in an outer scope,
      // the path starts a fresh list here.
      SCM const var = local_variable (module, name);
      if (scm_is_true (var)
          && !is_nested_settable (scm_variable_ref (var), subpath))
        {
          std::string const message
            = _f ("cannot set `%s': `%s' is not an association list",
                  dotted_path (scm_cons (name, subpath)).c_str (),
                  vo_symbol2string (name).c_str ());
          say.non_fatal_error (message);
          return;
        }
      // From here on VALUE is the whole list to be stored, so the checks below see the complete
      // new value of the variable and not just the part assigned.
      value = scm_is_true (var)
                ? nested_property_alist (scm_variable_ref (var), subpath, value)
                : nested_create_alist (subpath, value);
    }
  // A paper or layout variable is read as a dimension by code far from
  // here: an infinity, NaN or 1e300 is refused where it is written.  A
  // variable bound to something else (a procedure, a flag) is left to
  // its own reader's check.
  SCM const old = local_variable (module, name);
  SCM const old_value = scm_is_true (old) ? scm_variable_ref (old)
                                          : SCM_UNDEFINED;
  // A size of the page or a scale set to a word or anything else that is
  // no number (paper-width = t) leaves the page without its size.
  static char const *const page_sizes[]
    = {"paper-width",  "paper-height",  "line-width",     "left-margin",
       "right-margin", "top-margin",    "bottom-margin",  "inner-margin",
       "outer-margin", "binding-offset", "indent",        "short-indent",
       "staff-space",  "output-scale"};
  bool const page_size
    = Output_def::is_scope (module)
      && std::find (std::begin (page_sizes), std::end (page_sizes),
                    vo_symbol2string (name))
           != std::end (page_sizes);
  // The range check covers names that are unbound or hold a real number or a pair. The page sizes
  // are checked whatever they held before.
  if (Output_def::is_scope (module)
      && (SCM_UNBNDP (old_value) || scm_is_real (old_value)
          || scm_is_pair (old_value) || page_size))
    {
      // This also refuses a nested assignment such as paper-width.x, since VALUE has become a list
      // by now.
      if (page_size && !scm_is_real (value))
        {
          std::string const message
            = _f ("type check for `%s' failed; value `%s' must be of type `%s'",
                  vo_symbol2string (name).c_str (),
                  print_scm_val (value).c_str (), "number");
          say.warning (message);
          return;
        }
      // Undefined from both checks means that no number was objected to. Otherwise the offending
      // number is named in the message and the old binding stays.
      SCM absurd = vo_absurd_number (value);
      if (SCM_UNBNDP (absurd))
        absurd = vo_beyond_value_bound (name, value);
      if (!SCM_UNBNDP (absurd))
        {
          std::string const message
            = _f ("number %s out of range for `%s'; skipping assignment",
                  print_scm_val (absurd).c_str (),
                  vo_symbol2string (name).c_str ());
          say.warning (message);
          return;
        }
    }
  scm_module_define (module, name, value);
}

// Returns the module that was current before, which lets a caller put it back. With no scope left,
// the module that was current before the first scope was added becomes current again.
SCM
Vora_lexer::set_current_scope ()
{
  SCM const old = scm_current_module ();
  scm_set_current_module (has_scope () ? scm_car (scope_stack_)
                                       : outer_module_);
  return old;
}

void
Vora_lexer::add_scope (SCM module)
{
  // The new module sees outer scopes through their public interfaces alone, so what the current
  // module has defined so far must be exported before that.
  Vora::module_export_all_x (scm_current_module ());
  // Has to be saved before the stack grows and the current module changes, since set_current_scope
  // falls back on it once the stack is empty.
  if (!has_scope ())
    outer_module_ = scm_current_module ();
  for (SCM s = scope_stack_; scm_is_pair (s); s = scm_cdr (s))
    Guile_user::module_use_x (module,
                              Guile_user::module_public_interface (scm_car (s)));
  scope_stack_ = scm_cons (module, scope_stack_);
  set_current_scope ();
}

// Needs at least one scope on the stack. The removed module is returned, so its definitions remain
// available to the caller.
SCM
Vora_lexer::remove_scope ()
{
  SCM const module = scm_car (scope_stack_);
  scope_stack_ = scm_cdr (scope_stack_);
  set_current_scope ();
  return module;
}

void
Vora_lexer::start_main_input ()
{
  set_debug (get_program_option ("debug-lexer"));
  yydebug = get_program_option ("debug-parser");
  // input_pushed reads this flag, so a file pushed during this call is recorded in safe mode even
  // if in_main_input_ is not set.
  opening_main_input_ = true;
  new_input (main_input_name_, source_list_);
  opening_main_input_ = false;
  // The name becomes visible to Scheme code as a variable of the innermost scope;
  // renaming_statement defines it anew.
  scm_module_define (scm_car (scope_stack_), vo_symbol2scm ("input-file-name"),
                     vo_string2scm (main_input_name_));
}

Input const &
Vora_lexer::override_input (Input const &in) const
{
  return forced_location_.get_source_file () ? forced_location_ : in;
}

void
Vora_lexer::add_lexed_char (int count)
{
  // The start is taken before the count grows, so the token covers the COUNT characters from the
  // old position.
  char const *start = here_str0 ();
  if (token_location_)
    token_location_->set (get_source_file (), start, start + count);
  char_counts_.back () += count;
}

// Gives the character meant by a backslash and C, or 0 when C forms no known escape; n becomes a
// newline, while a quote stands for itself.
char
Vora_lexer::escaped_char (char c)
{
  switch (c)
    {
    case 'n':
      return '\n';
    case 't':
      return '\t';
    case '\\':
    case '"':
    case '\'':
      return c;
    }
  return 0;
}

void
Vora_lexer::push_pitch_state (SCM alist, int condition)
{
  SCM entry = SCM_BOOL_F;
  // A table is built once per list object. If the same list, compared by identity, is anywhere on
  // the stack, its entry is reused; an equal list made separately gets a table of its own.
  for (SCM s = pitch_table_stack_; scm_is_pair (s); s = scm_cdr (s))
    if (scm_is_eq (scm_caar (s), alist))
      {
        entry = scm_car (s);
        break;
      }
  if (scm_is_false (entry))
    entry = scm_cons (alist, alist_to_hashq (alist));
  pitch_table_stack_ = scm_cons (entry, pitch_table_stack_);
  yy_push_state (condition);
}

void
Vora_lexer::push_extra_token (Input const &location, int token, SCM value)
{
  // An entry has the form (location token . value), which is why pop_extra_token reads the token
  // with cadr and the value with cddr.
  pending_tokens_ = scm_cons (scm_cons2 (location.smobbed_copy (),
                                         scm_from_int (token), value),
                              pending_tokens_);
}

int
Vora_lexer::pop_extra_token ()
{
  // -1 tells the caller that nothing is waiting; the token's location and value are then left as
  // they were.
  if (!scm_is_pair (pending_tokens_))
    return -1;
  SCM const entry = scm_car (pending_tokens_);
  pending_tokens_ = scm_cdr (pending_tokens_);
  *token_location_ = *unsmob<Input> (scm_car (entry));
  *token_value_ = scm_cddr (entry);
  return scm_to_int (scm_cadr (entry));
}

void
Vora_lexer::push_markup_predicates (SCM signature)
{
  Input const here = here_input ();
  // The list is last-in, first-out, so the end mark is pushed first to be read last. The
  // predicates come out reversed: for the signature (p1 p2) the parser gets p2, then p1, then
  // EXPECT_NO_MORE_ARGS.
  push_extra_token (here, EXPECT_NO_MORE_ARGS);
  SCM const markup_list_p = vora_value ("markup-list?");
  SCM const markup_p = vora_value ("markup?");
  for (SCM s = signature; scm_is_pair (s); s = scm_cdr (s))
    {
      SCM const pred = scm_car (s);
      if (scm_is_eq (pred, markup_list_p))
        push_extra_token (here, EXPECT_MARKUP_LIST);
      else if (scm_is_eq (pred, markup_p))
        push_extra_token (here, EXPECT_MARKUP);
      else
        push_extra_token (here, EXPECT_SCM, pred);
    }
}

// The first element of SIGNATURE is the predicate of the result, possibly inside a pair, and
// decides the token returned. The other elements describe the arguments and are queued in the same
// reversed order as in push_markup_predicates.
int
Vora_lexer::push_function_signature (SCM signature)
{
  SCM result = scm_car (signature);
  if (scm_is_pair (result))
    result = scm_car (result);
  int token = SCM_FUNCTION;
  if (scm_is_eq (result, vora_value ("vo:music?")))
    token = MUSIC_FUNCTION;
  else if (scm_is_eq (result, vora_value ("vo:event?")))
    token = EVENT_FUNCTION;
  else if (!vo_is_procedure (result))
    programming_error ("Bad syntax function predicate");

  Input const here = here_input ();
  push_extra_token (here, EXPECT_NO_MORE_ARGS);
  for (SCM s = scm_cdr (signature); scm_is_pair (s); s = scm_cdr (s))
    {
      SCM const arg = scm_car (s);
      SCM const pred = scm_is_pair (arg) ? scm_car (arg) : arg;
      if (!vo_is_procedure (pred))
        {
          programming_error ("Function parameter without type-checking predicate");
          continue;
        }
      push_extra_token (here, EXPECT_SCM, pred);
      // Pushed after its predicate and so read before it: an argument (pred . 3) comes out as
      // EXPECT_OPTIONAL with 3, then EXPECT_SCM with pred. The default may be #f, hence the test
      // for undefined alone.
      if (scm_is_pair (arg) && !SCM_UNBNDP (scm_cdr (arg)))
        push_extra_token (here, EXPECT_OPTIONAL, scm_cdr (arg));
    }
  return token;
}

// Picks the token for a value by its type and stores what the parser is to get. Objects such as
// books, music and scores are cloned or copied, so that what the parser does to its object leaves
// the one in the variable alone. On -1 nothing has been stored in DESTINATION.
int
Vora_lexer::try_special_identifiers (SCM *destination, SCM value)
{
  // Immediates are settled first, as none of them can be one of the objects tested below. Small
  // integers are numbers; #t, #f and the empty list give -1.
  if (SCM_IMP (value))
    {
      if (!scm_is_number (value))
        return -1;
      *destination = value;
      return NUMBER_IDENTIFIER;
    }
  if (Book const *book = unsmob<Book> (value))
    {
      *destination = book->clone ()->unprotect_self ();
      return BOOK_IDENTIFIER;
    }
  // Numbers that are not immediate arrive here, such as fractions and very large integers.
  if (scm_is_number (value))
    {
      *destination = value;
      return NUMBER_IDENTIFIER;
    }
  if (context_def_seam.installed () && context_def_seam.is_context_def (value))
    {
      *destination = context_def_seam.clone (value);
      return SCM_IDENTIFIER;
    }
  if (Context_mod const *mod = unsmob<Context_mod> (value))
    {
      *destination = mod->smobbed_copy ();
      return SCM_IDENTIFIER;
    }
  if (Music const *m = unsmob<Music> (value))
    {
      // The token depends on whether the music is a post-event, since the grammar has separate
      // tokens for the two kinds.
      Music *copy = m->clone ();
      *destination = copy->unprotect_self ();
      return is_music_type (copy, "post-event") ? EVENT_IDENTIFIER
                                                : MUSIC_IDENTIFIER;
    }
  if (Pitch const *p = unsmob<Pitch> (value))
    {
      *destination = p->smobbed_copy ();
      return PITCH_IDENTIFIER;
    }
  if (Duration const *d = unsmob<Duration> (value))
    {
      *destination = d->smobbed_copy ();
      return DURATION_IDENTIFIER;
    }
  if (Output_def const *def = unsmob<Output_def> (value))
    {
      *destination = def->clone ()->unprotect_self ();
      return SCM_IDENTIFIER;
    }
  if (Score const *score = unsmob<Score> (value))
    {
      *destination = score->clone ()->unprotect_self ();
      return SCM_IDENTIFIER;
    }
  // Only the first key is examined: ((a . 1)) is taken for a lookup table by its key a, whatever
  // the later entries hold.
  if (scm_is_pair (value) && scm_is_pair (scm_car (value))
      && is_key (scm_caar (value)))
    {
      *destination = value;
      return LOOKUP_IDENTIFIER;
    }
  return -1;
}

int
Vora_lexer::identifier_type (SCM value)
{
  int const token = try_special_identifiers (token_value_, value);
  return token >= 0 ? token : SCM_IDENTIFIER;
}

// The value is stored before the type is known, because identifier_type leaves it alone for a type
// without special treatment. A music function stays the token's value itself, with its expected
// arguments waiting as extra tokens.
int
Vora_lexer::scan_scm_id (SCM value)
{
  *token_value_ = value;
  if (Music_function const *f = unsmob<Music_function> (value))
    return push_function_signature (f->get_signature ());
  return identifier_type (value);
}

int
Vora_lexer::scan_escaped_word (std::string const &name)
{
  *token_value_ = SCM_UNSPECIFIED;
  SCM const sym = text_symbol (name);
  int const keyword = lookup_keyword (sym);
  if (keyword >= 0)
    return keyword;
  SCM const value = lookup_identifier_symbol (sym);
  // The location is set on the stored music before scan_scm_id clones it, so each use of the
  // variable moves the location to the place of that use.
  if (Music *m = unsmob<Music> (value))
    m->set_spot (override_input (here_input ()));
  if (!SCM_UNBNDP (value))
    return scan_scm_id (value);
  // A name of megabytes is shown by its start.
  std::string shown = name;
  if (shown.size () > 80)
    {
      // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back to where a
      // character starts. If a three-byte character begins at byte 79, byte 80 continues it and
      // the cut becomes 79.
      size_t cut = 80;
      while (cut > 0 && (static_cast<unsigned char> (shown[cut]) & 0xC0) == 0x80)
        cut--;
      shown = shown.substr (0, cut) + "\u2026";
    }
  LexerError (_f ("unknown escaped string: `\\%s'", shown.c_str ()).c_str ());
  *token_value_ = vo_string2scm (name);
  // After the error the name goes on as a plain string, so the parser still gets a token to work
  // with.
  return STRING;
}

// Works as scan_escaped_word does, but without the keyword test, since the text is looked up in
// the scopes only.
int
Vora_lexer::scan_shorthand (std::string const &text)
{
  *token_value_ = SCM_UNSPECIFIED;
  SCM const value = lookup_identifier (text);
  if (Music *m = unsmob<Music> (value))
    m->set_spot (override_input (here_input ()));
  if (!SCM_UNBNDP (value))
    return scan_scm_id (value);
  LexerError (_f ("undefined character or shorthand: %s", text.c_str ()).c_str ());
  *token_value_ = vo_string2scm (text);
  return STRING;
}

// Whether the word of TEXT just scanned follows the dot of a name
// (NoteHead.a): the next element of a property path, never a note name.
bool
Vora_lexer::is_path_element (std::string const &text) const
{
  Source_file const *file = get_source_file ();
  char const *const start = here_str0 ();
  if (!file || !start)
    return false;
  // The current position lies just behind the word, so its length leads back to its start. In
  // "NoteHead.a" at the start of a file the position is 10 and the word starts at 9, with the dot
  // at 8 and the letter d at 7. A start below 2 leaves no room for both, and "1.a" fails because 1
  // is no letter.
  ptrdiff_t const at = start - file->c_str () - ptrdiff_t (text.size ());
  return at >= 2 && file->c_str ()[at - 1] == '.'
         && isalpha (static_cast<unsigned char> (file->c_str ()[at - 2]));
}

int
Vora_lexer::scan_bare_word (std::string const &text)
{
  SCM const sym = text_symbol (text);
  if (is_note_state () && is_path_element (text))
    {
      *token_value_ = vo_string2scm (text);
      return SYMBOL;
    }
  // scan_word stores the value itself when it knows the word. A negative result means it does not,
  // and the text is passed on as a symbol.
  int const token = scan_word (*token_value_, sym);
  if (token >= 0)
    return token;
  *token_value_ = vo_string2scm (text);
  return SYMBOL;
}

SCM
Vora_lexer::eval_scm (SCM form, Input location, char marker)
{
  // An undefined form means there is nothing to evaluate. The error is noted and an unspecified
  // value returned, so that callers need not handle undefined.
  if (SCM_UNBNDP (form))
    {
      error_level_ = 1;
      return SCM_UNSPECIFIED;
    }
  SCM value = evaluate_embedded_scheme (form, location,
                                        is_safe_location (location), this);
  if (SCM_UNBNDP (value))
    {
      error_level_ = 1;
      return SCM_UNSPECIFIED;
    }
  if (marker && SCM_VALUESP (value))
    {
      size_t const n = scm_c_nvalues (value);
      if (!n)
        return SCM_UNSPECIFIED;
      // The values after the first are queued last to first, to be read in their written order:
      // for (values a b c), c and then b are pushed and a is returned. With a single value, i
      // starts at 0 and the loop does not run.
      for (size_t i = n - 1; i >= 1; i--)
        {
          SCM const v = scm_c_value_ref (value, i);
          locate_music (v, override_input (here_input ()));
          if (marker == '$')
            {
              int const token = scan_scm_id (v);
              // An unspecified value yields no token. For a function, its own token is pushed on
              // top of the argument tokens that scan_scm_id has just queued, so it is read before
              // them.
              if (!scm_is_eq (*token_value_, SCM_UNSPECIFIED))
                push_extra_token (here_input (), token, *token_value_);
            }
          else
            push_extra_token (here_input (), SCM_IDENTIFIER, v);
        }
      value = scm_c_value_ref (value, 0);
    }
  locate_music (value, override_input (here_input ()));
  return value;
}

void
Vora_lexer::input_pushed (Source_file *file)
{
  // The file object is recorded rather than its name, so a later renaming does not change how its
  // Scheme code is treated.
  if (be_safe_global && (in_main_input_ || opening_main_input_))
    safe_sources_.push_back (file);
}

bool
Vora_lexer::is_safe_location (Input const &where) const
{
  return std::find (safe_sources_.begin (), safe_sources_.end (),
                    where.get_source_file ())
         != safe_sources_.end ();
}

bool
Vora_lexer::safe_scheme () const
{
  return is_safe_location (here_input ());
}

void
Vora_lexer::warn_utf8 (char const *from, char const *to)
{
  Input where;
  where.set (get_source_file (), from, to);
  where.warning (_ ("non-UTF-8 input"));
}

// Returns the matched bytes unchanged, malformed ones included; the walk over them serves only to
// warn at the right place.
std::string
Vora_lexer::YYText_utf8 ()
{
  auto const *p = reinterpret_cast<unsigned char const *> (YYText ());
  size_t const n = YYLeng ();
  char const *base = token_location_ ? token_location_->start () : here_str0 ();
  for (size_t i = 0; i < n;)
    {
      unsigned const c = p[i];
      if (c < 0x80)
        {
          i++;
          continue;
        }
      int more = 0;
      // Bounds for the second byte only; later bytes may be anything from 80 to BF. After E0 it
      // must be at least A0 and after F0 at least 90, or the character would have a shorter
      // encoding. After ED it may not pass 9F, which keeps out surrogates, and after F4 not 8F,
      // the end of Unicode.
      unsigned lo = 0x80, hi = 0xBF;
      if (c >= 0xC2 && c <= 0xDF)
        more = 1;
      else if (c == 0xE0)
        more = 2, lo = 0xA0;
      else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF)
        more = 2;
      else if (c == 0xED)
        more = 2, hi = 0x9F;
      else if (c == 0xF0)
        more = 3, lo = 0x90;
      else if (c >= 0xF1 && c <= 0xF3)
        more = 3;
      else if (c == 0xF4)
        more = 3, hi = 0x8F;
      else
        {
          // A byte that can start no character, such as a lone continuation byte, C0 or F5, is
          // warned about by itself.
          warn_utf8 (base + i, base + i + 1);
          i++;
          continue;
        }
      size_t j = i + 1;
      for (int k = 0; k < more; k++, j++)
        {
          unsigned const first = k ? 0x80 : lo, last = k ? 0xBF : hi;
          if (j >= n || p[j] < first || p[j] > last)
            break;
        }
      if (j < i + 1 + more)
        {
          // The warning includes the byte that broke the sequence, and the scan resumes after it:
          // for E2 82 41 it covers all three bytes. If the text ends too early, j equals n and the
          // minimum keeps the range inside the text.
          size_t const bad = std::min (j, n - 1);
          warn_utf8 (base + i, base + bad + 1);
          i = bad + 1;
          continue;
        }
      i = j;
    }
  return std::string (reinterpret_cast<char const *> (p), n);
}

std::string
Vora_lexer::quoted_text ()
{
  std::string const text = YYText_utf8 ();
  // Drops one byte at each end, so the matched text must still have both its quotes.
  return text.substr (1, text.size () - 2);
}

void
Vora_lexer::include_file (std::string const &name)
{
  new_input (name, source_list_);
}

void
Vora_lexer::include_identifier ()
{
  // The leading backslash goes first, then white space at the end, then one semicolon: "\file; "
  // leaves "file".
  std::string name = YYText_utf8 ().substr (1);
  strip_trailing_white (name);
  if (!name.empty () && name.back () == ';')
    name.pop_back ();
  SCM const value = lookup_identifier (name);
  if (scm_is_string (value))
    {
      // The state is left before the new input is pushed, so that the included text is not scanned
      // as the argument of an include.
      yy_pop_state ();
      include_file (vo_scm2string (value));
      return;
    }
  if (SCM_UNBNDP (value))
    {
      LexerError (
        _f ("wrong or undefined identifier: `%s'", name.c_str ()).c_str ());
      write_found_value (_ ("This value was found in the table: ").c_str (),
                         value);
      return;
    }
  LexerError (_ ("string expected after \\include").c_str ());
  write_found_value (_ ("This value was found instead: ").c_str (), value);
}

void
Vora_lexer::include_scheme ()
{
  Input start = here_input ();
  // Steps over the character that introduces the Scheme code, so the reader starts at the form
  // itself.
  start.step_forward ();
  Input end;
  bool const safe = safe_scheme ();
  SCM const form = parse_embedded_scheme (start, safe, this, &end);
  // The Scheme reader takes the form straight from the source text, so the scanner has to be moved
  // past what was read, which END reports.
  skip_chars (end.end () - end.start ());
  SCM value = SCM_UNDEFINED;
  if (!SCM_UNBNDP (form))
    value = evaluate_embedded_scheme (form, start, safe, this);
  if (scm_is_string (value))
    {
      yy_pop_state ();
      include_file (vo_scm2string (value));
      return;
    }
  LexerError (_ ("string expected after \\include").c_str ());
  if (!SCM_UNBNDP (value))
    write_found_value (_ ("This value was found instead: ").c_str (), value);
}

void
Vora_lexer::renaming_statement ()
{
  std::string const name = quoted_text ();
  yy_pop_state ();
  get_source_file ()->set_name (name);
  message (_f ("Renaming input to: `%s'", name.c_str ()), true);
  progress_indication ("\n", false);
  scm_module_define (scm_car (scope_stack_), vo_symbol2scm ("input-file-name"),
                     vo_string2scm (name));
}

void
Vora_lexer::line_statement ()
{
  // strtoll sets errno on failure but does not clear it on success, so an old ERANGE would
  // otherwise be taken for this number's.
  errno = 0;
  long long const n = strtoll (YYText (), nullptr, 10);
  // Comes before the range check, so that the state is left on both ways out.
  yy_pop_state ();
  if (errno == ERANGE || n > INT32_MAX || n < INT32_MIN)
    {
      LexerError (_ ("integer expected after \\sourcefileline").c_str ());
      return;
    }
  get_source_file ()->set_line (here_input ().start (), n);
}

// Gives -1 for a value that is no markup command, with the token's value and the queue unchanged.
// Otherwise the command becomes the value and its argument predicates are queued, ready to be read
// after the token returned here.
int
Vora_lexer::scheme_markup_value (SCM value)
{
  if (!vo_is_procedure (value))
    return -1;
  SCM const signature_of = vora_value ("markup-command-signature");
  if (SCM_UNBNDP (signature_of))
    return -1;
  Input const here = here_input ();
  SCM const signature = protected_call (here, signature_of, value);
  if (scm_is_false (signature))
    return -1;
  *token_value_ = value;
  SCM const is_list = vora_value ("markup-list-function?");
  int const token = !SCM_UNBNDP (is_list)
                        && scm_is_true (protected_call (here, is_list, value))
                      ? MARKUP_LIST_FUNCTION
                      : MARKUP_FUNCTION;
  push_markup_predicates (signature);
  return token;
}

void
strip_trailing_white (std::string &s)
{
  // The cast is needed because isspace is undefined for negative values, which bytes above 7F can
  // be as plain char.
  while (!s.empty () && isspace (static_cast<unsigned char> (s.back ())))
    s.pop_back ();
}

std::string
lyric_fudge (std::string s)
{
  // An underscore stands for a space inside a syllable: "a_b" becomes "a b".
  std::replace (s.begin (), s.end (), '_', ' ');
  return s;
}

// Keeps the two numbers as written instead of reducing them: "6/8" gives (6 . 8) and not (3 . 4).
// S must contain a slash.
SCM
scan_fraction (std::string const &s)
{
  size_t const slash = s.find ('/');
  auto number = [] (std::string const &t) {
    return scm_string_to_number (scm_from_latin1_stringn (t.data (), t.size ()),
                                 scm_from_int (10));
  };
  return scm_cons (number (s.substr (0, slash)), number (s.substr (slash + 1)));
}

namespace
{
SCM
lookup_markup (char const *finder, SCM name, Input const &where)
{
  SCM const proc = vora_value (finder);
  // As long as the finder is not bound, no markup command is found, and #f says so.
  if (SCM_UNBNDP (proc))
    return SCM_BOOL_F;
  return protected_call (where, proc, name);
}
} // namespace

SCM
lookup_markup_command (SCM name, Input const &where)
{
  return lookup_markup ("lookup-markup-command", name, where);
}

SCM
lookup_markup_list_command (SCM name, Input const &where)
{
  return lookup_markup ("lookup-markup-list-command", name, where);
}

SCM
lookup_markup_command (std::string const &name)
{
  // No place in the input is known here, so the dummy location is passed on for the call.
  return lookup_markup_command (vo_string2scm (name), dummy_input_global);
}

SCM
lookup_markup_list_command (std::string const &name)
{
  return lookup_markup_list_command (vo_string2scm (name), dummy_input_global);
}
