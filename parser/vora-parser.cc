/*
 * Runs the grammar over files and strings and keeps the state of each run. An entry point opens an
 * input on the lexer, makes the lexer's scope the current module, runs the grammar through
 * do_yyparse with this parser as %parser, then restores the module and merges the lexer's error
 * level into the parser's. The lexer must exist for all of this; clear drops it and ends the
 * parser's useful life. The functions at the end build output definitions and headers from
 * variables looked up through the lexer.
 */
#include "vora-parser.hh"
#include "phase-timer.hh"

#include "book-scm.hh"
#include "input.hh"
#include "international.hh"
#include "output-def.hh"
#include "parser.hh"
#include "program-option.hh"
#include "source-file.hh"
#include "sources.hh"
#include "vo-module.hh"
#include "vora-guile.hh"
#include "vora-imports.hh"
#include "vora-lexer.hh"
#include "warn.hh"

namespace Vora
{
Scm_variable f_parser (module, "%parser");
} // namespace Vora

namespace
{
// A shared pointer that does not own its object.
std::shared_ptr<Sources>
borrowed (Sources *sources)
{
  // Aliasing an empty owner gives a pointer that never deletes. Clones copy it and own nothing
  // either, so the caller must keep SOURCES alive for them too.
  return std::shared_ptr<Sources> (std::shared_ptr<Sources> (), sources);
}

// Carries the arguments in and the results out through the single untyped pointer that
// scm_c_with_fluid allows.
struct Parse_run
{
  Vora_parser *parser;
  SCM result;
  int status;
};

// Parsers running inside one another: #{ #} in a function that the
// parsed text calls.  Each level takes some kilobytes of the C stack.
int nested_parsers = 0;
// Tested before the count goes up: 100 parsers may run inside one another, and the 101st is
// refused.
int const max_nested_parsers = 100;

void
leave_parser (void *)
{
  nested_parsers--;
}

// A C++ exception must not cross the C frames of libguile, so it is caught here and do_yyparse
// raises it again outside them.
SCM
run_grammar (void *data)
{
  Parse_run *run = static_cast<Parse_run *> (data);
  // A limit that ends the request stops here, inside libguile's frames,
  // and goes on once they are left.
  try
    {
      run->status = yyparse (run->parser, &run->result);
    }
  catch (Request_ended const &)
    {
      run->status = 1;
    }
  return SCM_UNSPECIFIED;
}

// An existing definition is cloned, so that changes made in one block do not reach the default. An
// unbound or unsuitable CANDIDATE gives an empty definition; FLAG is set to true in both cases.
Output_def *
copy_or_new (SCM candidate, char const *flag)
{
  Output_def *def = unsmob<Output_def> (candidate);
  def = def ? def->clone () : new Output_def;
  def->set_variable (scm_from_utf8_symbol (flag), SCM_BOOL_T);
  return def;
}

SCM
lookup (Vora_parser *parser, char const *name)
{
  return parser->lexer_->lookup_identifier (name);
}
} // namespace

Vora_parser::Vora_parser (Sources *sources)
  : Vora_parser (borrowed (sources))
{
}

Vora_parser::Vora_parser (std::shared_ptr<Sources> sources)
  : sources_ (std::move (sources))
{
  // Must come first, as the lexer is handed this parser while it is being built. The lexer gives
  // up its own protection only once lexer_ holds it, where mark_smob can reach it.
  smobify_self ();
  lexer_ = new Vora_lexer (sources_.get (), this);
  lexer_->unprotect_self ();
}

Vora_parser::Vora_parser (Vora_parser const &src, SCM closures, SCM location)
  : Smob<Vora_parser> (), sources_ (src.sources_),
    default_duration_ (src.default_duration_),
    default_tremolo_type_ (src.default_tremolo_type_),
    output_basename_ (src.output_basename_)
{
  // The error level, the exhausted flag and the depths are not copied: a clone starts without the
  // errors of its source. The sources are shared, so they live as long as either parser needs
  // them.
  smobify_self ();
  closures_ = closures;
  if (src.lexer_)
    {
      lexer_ = new Vora_lexer (*src.lexer_, this, location);
      lexer_->closures_ = closures;
      lexer_->unprotect_self ();
    }
}

Vora_parser::~Vora_parser () = default;

SCM
Vora_parser::mark_smob () const
{
  scm_gc_mark (closures_);
  // The returned value is marked by the collector, which saves an explicit call for the lexer.
  return lexer_ ? lexer_->self_cell () : SCM_EOL;
}

int
Vora_parser::print_smob (SCM port, scm_print_state *) const
{
  scm_puts ("#<Vora_parser ", port);
  if (lexer_)
    scm_display (lexer_->self_cell (), port);
  else
    scm_puts ("(no lexer yet)", port);
  scm_puts (" >", port);
  return 1;
}

void
Vora_parser::parse_file (std::string const &init, std::string const &name,
                         std::string const &out_name)
{
  // INIT is the input opened here; NAME is only recorded as the main input.
  output_basename_ = out_name;
  lexer_->set_main_input_name (name);
  Phase_timer::mark ("parsing");
  message (_ ("Parsing..."), true);
  set_yydebug (false);
  lexer_->new_input (init, sources ());
  SCM const saved = lexer_->set_current_scope ();
  size_t depth = lexer_->input_depth ();
  char const *position = lexer_->here_str0 ();
  // One run of the grammar may stop before the input does, so runs repeat until no input is open.
  // Progress means a change in the include depth or in the read position; if neither moved, the
  // loop stops.
  do
    {
      do_yyparse ();
      if (lexer_->is_clean () || exhausted_)
        break;
      // A run that took nothing would repeat forever.
      if (lexer_->input_depth () == depth && lexer_->here_str0 () == position)
        {
          programming_error ("parse run made no progress");
          break;
        }
      depth = lexer_->input_depth ();
      position = lexer_->here_str0 ();
    }
  while (true);
  // Comes before the merge of error levels below, so that an error flagged here still counts.
  lexer_->report_unfinished_input ();
  // The scope may have no public interface yet: this makes one.
  Vora::module_export_all_x (scm_current_module ());
  scm_set_current_module (saved);
  error_level_ |= lexer_->error_level ();
  clear ();
}

void
Vora_parser::parse_string (std::string const &text)
{
  lexer_->set_main_input_name ("<string>");
  lexer_->new_input ("<string>", text, sources ());
  SCM const saved = lexer_->set_current_scope ();
  // A single run, and the lexer is kept afterwards, so identifiers the text defined can still be
  // looked up.
  do_yyparse ();
  scm_set_current_module (saved);
  error_level_ |= lexer_->error_level ();
}

SCM
Vora_parser::parse_string_expression (std::string const &text,
                                      std::string const &file_name, int line,
                                      int column)
{
  lexer_->set_main_input_name (file_name);
  lexer_->new_input (file_name, text, sources ());
  if (Source_file *file = lexer_->get_source_file ())
    {
      if (line)
        file->set_line (nullptr, line);
      file->set_first_column (column);
    }
  SCM const saved = lexer_->set_current_scope ();
  // Queued ahead of the text, so it is the first token the grammar reads. It marks the input as an
  // embedded expression, whose value the run then returns.
  lexer_->push_extra_token (Input (), EMBEDDED_VO, SCM_UNSPECIFIED);
  SCM const result = do_yyparse ();
  scm_set_current_module (saved);
  error_level_ |= lexer_->error_level ();
  return result;
}

void
Vora_parser::include_string (std::string const &text)
{
  lexer_->new_input ("<included string>", text, sources ());
}

// Works without a lexer too, with an empty location. MESSAGE is translated here, while the
// overload with a location prints it as given.
void
Vora_parser::parser_error (std::string const &message)
{
  Input const here = lexer_ ? lexer_->here_input () : Input ();
  here.non_fatal_error (_ (message.c_str ()));
  error_level_ = 1;
}

void
Vora_parser::parser_error (Input const &location, std::string const &message)
{
  location.non_fatal_error (message);
  error_level_ = 1;
}

void
Vora_parser::clear ()
{
  if (!lexer_)
    return;
  // The scopes are taken off while the lexer is still at hand. A second call returns at once.
  while (lexer_->has_scope ())
    lexer_->remove_scope ();
  lexer_ = nullptr;
}

SCM
Vora_parser::do_yyparse ()
{
  // A run may start while another run of the same parser is active, so the outer run's depths are
  // kept and put back at the end.
  int const states = toplevel_states_;
  long const scopes = toplevel_scopes_;
  toplevel_states_ = lexer_->state_depth ();
  toplevel_scopes_ = lexer_->scope_depth ();
  if (nested_parsers >= max_nested_parsers)
    {
      // Every level would fail in turn: the request ends here, once, at
      // the call that opened this level.
      Input const *call = unsmob<Input> (Fluid ());
      (call ? *call : lexer_->here_input ()).non_fatal_error (
        _f ("input nested too deeply (more than %d parsers inside one another)",
            max_nested_parsers));
      // Thrown before the count is raised, so there is nothing to undo.
      scm_throw (vo_symbol2scm ("vo-fatal"), SCM_EOL);
    }
  Parse_run run {this, SCM_UNDEFINED, 0};
  scm_dynwind_begin (scm_t_dynwind_flags (0));
  nested_parsers++;
  // The handler runs on a normal end as well as on a Scheme throw through the grammar, so the
  // count is lowered either way.
  scm_dynwind_unwind_handler (leave_parser, nullptr, SCM_F_WIND_EXPLICITLY);
  scm_c_with_fluid (Vora::f_parser, self_cell (), run_grammar, &run);
  scm_dynwind_end ();
  // Waits until the dynamic context is closed, so the count is already right when the exception
  // goes on.
  rethrow_request_ended ();
  // Memory exhausted: every run after would fail the same way.
  if (run.status == 2)
    exhausted_ = true;
  toplevel_states_ = states;
  toplevel_scopes_ = scopes;
  return run.result;
}

void
Vora_parser::set_yydebug (bool on)
{
  yydebug = on;
}

SCM
Vora_parser::make_scope () const
{
  return vo_make_module (get_program_option ("safe"));
}

Output_def *
get_paper (Vora_parser *parser)
{
  // Only looks at the top of the stack and leaves it as it is: with papers (A B) the result is a
  // clone of A.
  SCM const papers = lookup (parser, "$papers");
  SCM candidate = SCM_UNDEFINED;
  if (scm_is_pair (papers) && unsmob<Output_def> (scm_car (papers)))
    candidate = scm_car (papers);
  else
    candidate = lookup (parser, "$defaultpaper");
  return copy_or_new (candidate, "is-paper");
}

Output_def *
get_layout (Vora_parser *parser)
{
  return copy_or_new (lookup (parser, "$defaultlayout"), "is-layout");
}

Output_def *
get_midi (Vora_parser *parser)
{
  return copy_or_new (lookup (parser, "$defaultmidi"), "is-midi");
}

SCM
get_header (Vora_parser *parser)
{
  // Copying into a fresh module keeps assignments in a header block away from the default header.
  // Without a default the module is returned as made.
  SCM const module = parser->make_scope ();
  SCM const header = lookup (parser, "$defaultheader");
  if (Book_scm::is_module (header))
    vo_module_copy (module, header);
  return module;
}

void
init_papers (Vora_parser *parser)
{
  parser->lexer_->set_identifier (vo_symbol2scm ("$papers"), SCM_EOL);
}

void
push_paper (Vora_parser *parser, Output_def *def)
{
  SCM papers = lookup (parser, "$papers");
  if (SCM_UNBNDP (papers))
    papers = SCM_EOL;
  // Conses onto the old list without changing it. The list holds the definition's cell, which
  // keeps it reachable.
  parser->lexer_->set_identifier (vo_symbol2scm ("$papers"),
                                  scm_cons (def->self_cell (), papers));
}

void
pop_paper (Vora_parser *parser)
{
  SCM const papers = lookup (parser, "$papers");
  // An empty or unbound stack is left alone.
  if (scm_is_pair (papers))
    parser->lexer_->set_identifier (vo_symbol2scm ("$papers"),
                                    scm_cdr (papers));
}

void
set_paper (Vora_parser *parser, Output_def *def)
{
  // Replaces the top in place: with (A B) and C the stack becomes (C B), in the same pair.
  SCM const papers = lookup (parser, "$papers");
  // After a book identifier nothing was pushed: push instead.
  if (scm_is_pair (papers))
    scm_set_car_x (papers, def->self_cell ());
  else
    push_paper (parser, def);
}
