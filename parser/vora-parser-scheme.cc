/*
 * Gives Scheme its procedures for driving and querying parsers. Most of them take the parser from
 * an argument or, failing that, from the fluid %parser, check their arguments, and hand the work
 * to the parser or its lexer. Errors gather in flags on both of those objects, which Scheme can
 * read and clear. Parsing a whole file is the exception: it makes its own parser, settles the
 * output name and possibly the working directory first, and reports failure by a throw. Parsing a
 * string needs a parser with no input open, while including a string needs one that is scanning.
 */
#include "vora-parser.hh"

#include "file-name-map.hh"
#include "file-name.hh"
#include "file-path.hh"
#include "global-vars.hh"
#include "international.hh"
#include "music-helpers.hh"
#include "program-option.hh"
#include "sources.hh"
#include "vora-guile-macros.hh"
#include "vora-lexer.hh"
#include "warn.hh"

#include <memory>
#include <string>

#include <unistd.h>

namespace Vora
{
extern Scm_variable f_parser;
} // namespace Vora

namespace
{
// The parser an argument names, or the current one when it is not given;
// a wrong-type error at POS for anything else.
Vora_parser *
parser_arg (SCM parser, int pos, char const *fname)
{
  // Only an omitted argument falls back to the fluid. When f_parser holds no fluid the value
  // becomes #f, which fails the test below and so ends in the same wrong-type error as a bad
  // argument.
  if (SCM_UNBNDP (parser))
    {
      SCM const fluid = Vora::f_parser;
      parser = scm_is_true (scm_fluid_p (fluid)) ? scm_fluid_ref (fluid)
                                                  : SCM_BOOL_F;
    }
  if (!unsmob<Vora_parser> (parser))
    vo_wrong_smob_arg (Vora_parser::is_smob, parser, pos, fname);
  return unsmob<Vora_parser> (parser);
}

// The current parser, which must have its lexer.
Vora_lexer *
current_lexer (char const *fname)
{
  Vora_parser *parser = parser_arg (SCM_UNDEFINED, -1, fname);
  // Vora_parser::clear drops the lexer, so a parser that Scheme still holds may have none. Callers
  // use the result without testing it and rely on this error.
  if (!parser->lexer_)
    vo_misc_error (fname, "the parser has finished its input", SCM_EOL);
  return parser->lexer_;
}

// Tests that no input is open, not that the parser was never used. A parser whose lexer is gone
// does not count as new.
bool
is_new (Vora_parser const *parser)
{
  return parser->lexer_ && parser->lexer_->is_clean ();
}

// The outcome of vo:parse-file, for the throw that follows once every
// native object of the parse is gone.
struct Parse_outcome
{
  bool failed = false;
  // Holds the name found by the search, or an empty string when nothing was found. It is filled in
  // before the first check that can fail, because the throw passes it on in each case.
  SCM resolved = SCM_UNDEFINED;
};

// The output base name of RESOLVED, and the working directory that the
// output name asks for; false when it cannot be changed.
bool
choose_output_name (std::string const &resolved, std::string *out_name)
{
  // Starts from the input's own name without its extension: scores/song.vo gives scores/song, or
  // just song when strip-output-dir is on and gui is off.
  File_name out (resolved);
  out.ext = "";
  out.root = "";
  if (!get_program_option ("gui") && get_program_option ("strip-output-dir"))
    {
      out.dir = "";
      out.absolute = false;
    }
  // A given name that is a directory only moves the output there and keeps the input's base name.
  // Otherwise it is split: out/tune changes to out and yields tune. A plain tune has no directory
  // part, so nothing is changed and the last branch takes the name whole.
  if (!output_name_global.empty ())
    {
      std::string dir;
      bool const is_directory = is_dir (output_name_global);
      if (is_directory)
        dir = output_name_global;
      else
        {
          File_name const given (output_name_global);
          dir = given.dir;
          out = File_name (given.file_part ());
        }
      std::string const cwd = get_working_directory ();
      if (!dir.empty () && dir != "." && dir != cwd)
        {
          // Done before leaving, so that files named relative to the old directory can still be
          // found. Both the new path entry and the directory change outlast this call.
          global_path.prepend (cwd);
          message (_f ("Changing working directory to: `%s'", dir.c_str ()));
          if (chdir (dir.c_str ()))
            {
              non_fatal_error (
                _f ("unable to change directory to: `%s'", dir.c_str ()));
              // OUT_NAME is left unset here; parse_file returns a failed outcome without using it.
              return false;
            }
        }
      else if (!is_directory)
        out = File_name (output_name_global);
    }
  *out_name = out.to_string ();
  return true;
}

// Looks up the input before anything else, since the output name derives from the result and
// choosing it may change the working directory. The three early returns happen before a parser
// exists and so have nothing to release.
Parse_outcome
parse_file (std::string const &name)
{
  static char const *const extensions[] = {"vo", "", nullptr};
  std::string const resolved = global_path.find (name, extensions);
  Parse_outcome outcome;
  outcome.resolved = vo_string2scm (resolved);
  std::string out_name;
  if (!choose_output_name (resolved, &out_name))
    {
      outcome.failed = true;
      return outcome;
    }
  std::string const init = init_name_global.empty () ? "init.vo"
                                                      : init_name_global;
  if (!init.empty () && global_path.find (init).empty ())
    {
      warning (_f ("cannot find init file: `%s'", init.c_str ()));
      warning (_f ("(search path: `%s')", global_path.to_string ().c_str ()));
      outcome.failed = true;
      return outcome;
    }
  if (resolved.empty ())
    {
      warning (_f ("cannot find file: `%s'", name.c_str ()));
      outcome.failed = true;
      return outcome;
    }
  // Shared with the parser: a copy made during the parse outlives it.
  auto sources = std::make_shared<Sources> ();
  sources->set_path (&global_path);
  basic_progress (_f ("Processing `%s'", map_file_name (resolved).c_str ()));
  Vora_parser *parser = new Vora_parser (sources);
  parser->parse_file (init, resolved, out_name);
  // The flag must be read before the parser is let go: after unprotect_self the collector may free
  // it. Vora_parser::parse_file has already merged the lexer's error level into this one and
  // cleared the parser, so the clear below finds nothing left to do.
  outcome.failed = parser->error_level_ != 0;
  parser->clear ();
  parser->unprotect_self ();
  return outcome;
}

// An omitted optional argument is not a string either, so it gets FALLBACK as well, and no error
// is raised for a value of another type.
std::string
string_or (SCM s, char const *fallback)
{
  return scm_is_string (s) ? vo_scm2string (s) : fallback;
}
} // namespace

// The registry runs newest first: defined here in reverse order of
// registration.

VO_DEFINE (vo_source_files, "vo:source-files", 0, 1, 0, (SCM parser_smob),
           "A list of the input files that @var{parser-smob} has opened.")
{
  // Consing builds the list backwards and the final reversal restores the order of opened_names.
  // Reversing in place is fine because the list is fresh. A parser that has finished its input
  // gives the empty list.
  Vora_parser *parser = parser_arg (parser_smob, 1, __func__);
  SCM names = SCM_EOL;
  if (parser->lexer_)
    for (std::string const &name : parser->lexer_->opened_names ())
      names = scm_cons (vo_string2scm (name), names);
  return scm_reverse_x (names, SCM_EOL);
}

VO_DEFINE (vo_parser_has_error_p, "vo:parser-has-error?", 0, 1, 0,
           (SCM parser), "Does @var{parser} have an error flag?")
{
  // Both levels count, because the lexer's is merged into the parser's only when a parse ends.
  // During a parse an error of the scanner shows in the lexer alone.
  Vora_parser *p = parser_arg (parser, 1, __func__);
  return scm_from_bool (p->error_level_
                        || (p->lexer_ && p->lexer_->error_level ()));
}

VO_DEFINE (vo_parser_clear_error, "vo:parser-clear-error", 0, 1, 0,
           (SCM parser), "Clear the error flag of @var{parser}.")
{
  // Clearing the parser's level alone would not last: the end of the parse would merge the lexer's
  // level back in.
  Vora_parser *p = parser_arg (parser, 1, __func__);
  p->error_level_ = 0;
  if (p->lexer_)
    p->lexer_->error_level_ = 0;
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_parser_error, "vo:parser-error", 1, 1, 0, (SCM msg, SCM input),
           "Display an error message @var{msg} through the current parser,"
           " at the location @var{input} when given, and set its error"
           " flag.")
{
  // Unlike its neighbours this works without a current parser. With only a location the message is
  // printed there and no flag is set; with neither it becomes a Scheme error. The message is
  // passed as an argument to ~A, so a tilde in it is not taken as a directive.
  Vora_parser *parser = current_parser ();
  VO_ASSERT_TYPE (scm_is_string, msg, 1);
  Input const *location = unsmob<Input> (input);
  if (!location && !parser)
    scm_misc_error ("vo:parser-error", "~A", scm_list_1 (msg));
  if (location && parser)
    parser->parser_error (*location, vo_scm2string (msg));
  else if (location)
    location->non_fatal_error (vo_scm2string (msg));
  else
    parser->parser_error (vo_scm2string (msg));
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_parser_output_name, "vo:parser-output-name", 0, 1, 0,
           (SCM parser), "The base name of the output files of @var{parser}.")
{
  // The name lives in the parser itself, so it can still be asked for after the lexer is gone.
  Vora_parser *p = parser_arg (parser, 1, __func__);
  return vo_string2scm (p->output_basename_);
}

VO_DEFINE (vo_parser_set_note_names, "vo:parser-set-note-names", 1, 0, 0,
           (SCM names),
           "Replace the current note names in the current parser by"
           " @var{names}, an association list of note names and pitches."
           "  Only in note mode.")
{
  // Popping and pushing swaps the table while the mode stack keeps its depth, which error recovery
  // relies on to find its way back. In other modes the call does nothing and reports nothing.
  Vora_lexer *lexer = current_lexer (__func__);
  if (lexer->is_note_state ())
    {
      lexer->pop_state ();
      lexer->push_note_state (names);
    }
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_parser_include_string, "vo:parser-include-string", 1, 0, 0,
           (SCM vo_code),
           "Include the string @var{vo-code} into the input stream of the"
           " current parser.  Only while the parser is scanning: from"
           " @code{$} forms, not from @code{#} forms.")
{
  // Called just for its errors: include_string uses the lexer without testing for it.
  current_lexer (__func__);
  VO_ASSERT_TYPE (scm_is_string, vo_code, 1);
  current_parser ()->include_string (vo_scm2string (vo_code));
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_parse_string_expression, "vo:parse-string-expression", 2, 3, 0,
           (SCM parser_smob, SCM vo_code, SCM filename, SCM line,
            SCM column),
           "Parse the string @var{vo-code} with @var{parser-smob}, as input"
           " named @var{filename} whose first line is numbered @var{line}"
           " plus one, and whose first character stands at the 0-based"
           " @var{column}.  Return the value of the expression, normally"
           " music.")
{
  Vora_parser *parser = parser_arg (parser_smob, 1, __func__);
  VO_ASSERT_TYPE (scm_is_string, vo_code, 2);
  int first_line = 0;
  if (!SCM_UNBNDP (line) && scm_is_integer (line))
    {
      if (!is_scm<int32_t> (line))
        vo_wrong_type_arg (__func__, 4, line, "32-bit integer");
      first_line = from_scm<int32_t> (line);
    }
  int first_column = 0;
  if (!SCM_UNBNDP (column) && scm_is_integer (column))
    {
      if (!is_scm<int32_t> (column) || from_scm<int32_t> (column) < 0)
        vo_wrong_type_arg (__func__, 5, column, "non-negative 32-bit integer");
      first_column = from_scm<int32_t> (column);
    }
  // An open input would be continued after the string, so the call is refused. That sets the
  // parser's error flag but throws nothing, and the caller gets an unspecified value.
  if (!is_new (parser))
    {
      parser->parser_error (
        "vo:parse-string-expression is only valid with a new parser."
        "  Use vo:parser-include-string instead.");
      return SCM_UNSPECIFIED;
    }
  return parser->parse_string_expression (vo_scm2string (vo_code),
                                          string_or (filename, "<string>"),
                                          first_line, first_column);
}

VO_DEFINE (vo_parser_parse_string, "vo:parser-parse-string", 2, 0, 0,
           (SCM parser_smob, SCM vo_code),
           "Parse the string @var{vo-code} with @var{parser-smob}.  Upon"
           " failure, set the parser's error flag.")
{
  // Returns no value of the parse. The caller learns of a failure, including a call on a parser
  // that is not new, from vo:parser-has-error?.
  Vora_parser *parser = parser_arg (parser_smob, 1, __func__);
  VO_ASSERT_TYPE (scm_is_string, vo_code, 2);
  if (!is_new (parser))
    parser->parser_error (
      "vo:parser-parse-string is only valid with a new parser."
      "  Use vo:parser-include-string instead.");
  else
    parser->parse_string (vo_scm2string (vo_code));
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_parser_lookup, "vo:parser-lookup", 1, 0, 0, (SCM symbol),
           "The value bound to @var{symbol} in the current parse, or"
           " @code{'()}.")
{
  Vora_lexer *lexer = current_lexer (__func__);
  VO_ASSERT_TYPE (vo_is_symbol, symbol, 1);
  // The lexer marks a missing binding with the undefined value, which must not reach Scheme code;
  // the empty list stands in for it.
  SCM const value = lexer->lookup_identifier_symbol (symbol);
  return SCM_UNBNDP (value) ? SCM_EOL : value;
}

VO_DEFINE (vo_parser_define_x, "vo:parser-define!", 2, 0, 0,
           (SCM symbol, SCM val),
           "Bind @var{symbol} to @var{val} in the current scope of the"
           " current parse.")
{
  Vora_lexer *lexer = current_lexer (__func__);
  VO_ASSERT_TYPE (vo_is_symbol, symbol, 1);
  // No location is passed, so the lexer does not treat this as an assignment written by the user.
  lexer->set_identifier (scm_symbol_to_string (symbol), val);
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_parser_clone, "vo:parser-clone", 0, 2, 0,
           (SCM closures, SCM location),
           "Return a clone of the current parser.  An association list of"
           " port positions to closures can be specified in @var{closures}"
           " in order to have @code{$} and @code{#} interpreted in their"
           " original lexical environment.  If @var{location} is a valid"
           " location, it becomes the source of all music expressions"
           " inside.")
{
  // The source is the parser whose grammar runs now. If that one has already dropped its lexer,
  // the clone has none either, and the string parsing procedures will refuse it.
  Vora_parser *parser = parser_arg (SCM_UNDEFINED, -1, __func__);
  if (SCM_UNBNDP (closures))
    closures = SCM_EOL;
  else
    VO_ASSERT_TYPE (vo_is_list, closures, 1);
  Vora_parser *clone = new Vora_parser (*parser, closures, location);
  // From here on only the returned value keeps the clone from being collected.
  return clone->unprotect_self ();
}

VO_DEFINE (vo_parser_lexer, "vo:parser-lexer", 0, 1, 0, (SCM parser),
           "The lexer of @var{parser}, or @code{#f} when its input is"
           " finished.")
{
  // The lexer goes away when the parser is cleared, which parse_file does at its end but
  // parse_string does not.
  Vora_parser *p = parser_arg (parser, 1, __func__);
  return p->lexer_ ? p->lexer_->self_cell () : SCM_BOOL_F;
}

VO_DEFINE (vo_parse_file, "vo:parse-file", 1, 0, 0, (SCM name),
           "Parse a single @code{.vo} file.  Upon failure, throw"
           " @code{vo-file-failed} with the resolved file name.")
{
  VO_ASSERT_TYPE (scm_is_string, name, 1);
  // All work is done in a helper because scm_throw leaves by a non-local jump that runs no C++
  // destructors. By the time it is called, the strings and the shared sources of the parse have
  // been destroyed, and the outcome left here needs no destructor.
  Parse_outcome const outcome = parse_file (vo_scm2string (name));
  if (outcome.failed)
    scm_throw (vo_symbol2scm ("vo-file-failed"),
               scm_list_1 (outcome.resolved));
  return SCM_UNSPECIFIED;
}
