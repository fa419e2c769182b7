// The parse of a request: a new parser runs over the init file, whose
// main input is the request's text.

#include "entry-internal.hh"
#include "input.hh"
#include "request-limits.hh"
#include "vora-guile.hh"
#include "vora-lexer.hh"
#include "vora-parser.hh"
#include "warn.hh"

namespace
{
struct Parse
{
  Vora_parser *parser;
  const std::string *init;
  const std::string *name;
  const std::string *base;
  // Where the parse was when something escaped it.
  Input where;
};

SCM
parse_body (void *data)
{
  Parse *p = static_cast<Parse *> (data);
  try
    {
      p->parser->parse_file (*p->init, *p->name, *p->base);
    }
  catch (Request_ended const &)
    {
      return SCM_BOOL_F;
    }
  return SCM_BOOL_T;
}

// Runs at the throw, before the parser's frames are left.
SCM
note_position (void *data, SCM, SCM)
{
  Parse *p = static_cast<Parse *> (data);
  if (p->parser->lexer_)
    p->where = p->parser->lexer_->here_input ();
  return SCM_UNSPECIFIED;
}

// An error that escaped every catch of the parse: reported once, at the
// input position, and the parse is over.  A fatal error goes on to the
// request.
SCM
parse_handler (void *data, SCM key, SCM args)
{
  if (scm_is_eq (key, vo_symbol2scm ("vo-fatal")))
    scm_throw (key, args);
  // Reported after the catch.
  if (request_limits_pass (key, args))
    return SCM_BOOL_F;
  Input const &where = static_cast<Parse *> (data)->where;
  std::string const text = vo_error_message (key, args);
  if (where.get_source_file ())
    where.non_fatal_error (text);
  else
    non_fatal_error (text);
  return SCM_BOOL_F;
}

// However the parse ends, the parser lets go of its lexer and of the
// collector's protection.
void
release_parser (void *data)
{
  Vora_parser *parser = static_cast<Vora_parser *> (data);
  parser->clear ();
  parser->unprotect_self ();
}
} // namespace

int
parse_init_file (const std::string &init, const std::string &source_name,
                 const std::string &base)
{
  Parse parse {new Vora_parser (&VoraEx::sources_), &init, &source_name,
               &base, Input ()};
  scm_dynwind_begin (scm_t_dynwind_flags (0));
  scm_dynwind_unwind_handler (release_parser, parse.parser,
                              SCM_F_WIND_EXPLICITLY);
  bool const finished
      = scm_is_true (scm_c_catch (SCM_BOOL_T, parse_body, &parse,
                                  parse_handler, &parse, note_position,
                                  &parse));
  // A limit that ended the request: one error, where the request was.
  report_request_ended ([&parse] (std::string const &m) {
    if (parse.where.get_source_file ())
      parse.where.non_fatal_error (m);
    else
      non_fatal_error (m);
  });
  int const level = finished ? parse.parser->error_level_ : 1;
  scm_dynwind_end ();
  return level;
}
