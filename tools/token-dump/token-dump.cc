/*
 * Runs the scanner over the given sources and returns what it produced as text. boot_token_dump
 * must succeed first, because token_dump evaluates Scheme and creates a lexer. Token lines go out
 * through message () while a Log_capture is active, which is how they end up in one text with the
 * log. The final error level is copied to last_error_level, so that it can still be asked for
 * after the lexer is released.
 */
#include "token-dump.hh"

#include "file-path.hh"
#include "guile-init.hh"
#include "input.hh"
#include "parser.hh"
#include "scm-init.hh"
#include "source-file.hh"
#include "sources.hh"
#include "vora-config.hh"
#include "vora-guile.hh"
#include "vora-imports.hh"
#include "vora-lexer.hh"
#include "warn.hh"


namespace
{
int last_error_level = 0;

SCM
boot_body (void *)
{
  vo_c_init_guile ();
  call_constructors ();
  // Until vora.scm loads it.
  if (scm_is_false (scm_module_variable (Vora::module,
                                         vo_symbol2scm ("pitchnames"))))
    scm_c_eval_string_in_module ("(primitive-load-path \"lexer-support.scm\")", Vora::module);
  return SCM_UNSPECIFIED;
}

std::string
range (Input const &in)
{
  if (!in.get_source_file ())
    return "-";
  return std::to_string (in.line_number ()) + ":"
         + std::to_string (in.column_number () + 1) + "-"
         + std::to_string (in.end_line_number ()) + ":"
         + std::to_string (in.end_column_number () + 1);
}

void
enter_condition (Vora_lexer *lexer, std::string const &condition,
                 SCM pitches)
{
  // A new lexer is in note mode over initial.
  lexer->pop_state ();
  // With the initial note state popped, the chosen mode lies directly over initial. "initial" has
  // no branch, and like any unlisted name it leaves the lexer there.
  if (condition == "note")
    lexer->push_note_state (pitches);
  else if (condition == "chord")
    lexer->push_chord_state (pitches);
  else if (condition == "figure")
    lexer->push_figuredbass_state ();
  else if (condition == "lyric")
    lexer->push_lyric_state ();
  else if (condition == "markup")
    lexer->push_markup_state ();
}
} // namespace

bool
boot_token_dump ()
{
  return vo_boot_guile (VORA_SOURCE_DATADIR, "", boot_body);
}

std::string
token_dump (Token_dump_request const &request)
{
  File_path path;
  for (std::string const &dir : request.path)
    path.append (dir);
  Sources sources;
  sources.set_path (&path);
  for (auto const &[name, text] : request.sources)
    sources.add (new Source_file (name, text));

  Log_capture capture;
  SCM value = SCM_UNSPECIFIED;
  Input location;
  Vora_lexer *lexer = new Vora_lexer (&sources, nullptr);
  // The lexer reports each token's value and place through these two locals, so they must stay
  // alive as long as it scans.
  lexer->set_token_slots (&value, &location);
  lexer->set_main_input_name (request.main);
  enter_condition (lexer, request.condition,
                   scm_c_eval_string (request.pitches.c_str ()));
  if (request.init.empty ())
    lexer->new_input (request.main, &sources);
  else
    lexer->new_input ("init.vo", request.init, &sources);

  // A guard against a scanner that loops.
  for (int count = 0; count < 1000 && !lexer->is_clean (); count++)
    {
      // Reset before each fetch; otherwise a token that sets no value would show the one before
      // it.
      value = SCM_UNSPECIFIED;
      // A negative result means that nothing is queued, and only then is new text scanned.
      int token = lexer->pop_extra_token ();
      if (token < 0)
        token = lexer->yylex ();
      std::string line = std::to_string (token) + " " + token_name (token);
      if (!scm_is_eq (value, SCM_UNSPECIFIED))
        line += " " + vo_scm_write_string (value);
      message (line + " " + range (location) + "\n", false);
    }
  // Read while the lexer is still protected; after unprotect_self it may be reclaimed.
  last_error_level = lexer->error_level ();
  while (lexer->has_scope ())
    lexer->remove_scope ();
  lexer->unprotect_self ();
  vo_safe_point ();
  return capture.text ();
}

int
token_dump_error_level ()
{
  return last_error_level;
}
