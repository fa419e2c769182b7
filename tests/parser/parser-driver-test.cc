/*
 * Runs whole parses through Vora_parser and checks what they leave behind: values, error level,
 * log text, paper definitions and the current parser. Grammar_run supplies a parser with named
 * in-memory sources, and the input reports back by calling grammar-note, whose values notes()
 * returns in order. Tests that use the notes call reset_notes before parsing, since the list is a
 * global in Scheme. Parsers and output definitions that a test obtains itself are released with
 * unprotect_self.
 */
#include "grammar-run.hh"

#include "output-def.hh"
#include "parser.hh"
#include "score.hh"
#include "source-file.hh"
#include "vora-guile.hh"
#include "vora-imports.hh"
#include "vora-lexer.hh"

#include <gtest/gtest.h>

namespace
{
// What the input noted through (grammar-note x), in order.
SCM
notes ()
{
  // grammar-note puts each value at the front of the list, so it is turned round to give the order
  // of the calls.
  return scm_reverse (vora_eval ("grammar-notes"));
}

void
reset_notes ()
{
  // Defines the procedure as well as the empty list, so input that calls grammar-note needs this
  // to have run first.
  vora_eval ("(begin (define grammar-notes '())"
             " (define (grammar-note x)"
             "   (set! grammar-notes (cons x grammar-notes))))");
}

TEST (ParserDriver, InitFileWithoutMainInputReadsOnlyItself)
{
  reset_notes ();
  Grammar_run run;
  run.add_source ("data:init.vo", "#(grammar-note 'init)");
  run.add_source ("data:main.vo", "#(grammar-note 'main)");
  run.parser->parse_file ("data:init.vo", "data:main.vo", "out");
  // The main file is read where the init file says \maininput. This init file does not, so 'main
  // is never noted.
  EXPECT_EQ (show (notes ()), "(init)");
  EXPECT_EQ (run.parser->output_basename_, "out");
  EXPECT_FALSE (run.parser->lexer_);
  EXPECT_NE (run.log ().find ("Parsing..."), std::string::npos) << run.log ();
}

TEST (ParserDriver, ExhaustedStacksEndTheParse)
{
  reset_notes ();
  Grammar_run run;
  run.add_source ("data:init.vo",
                  "#(grammar-note 'init) \\maininput #(grammar-note 'end)");
  // Nesting deeper than the grammar's stacks ends the parse at once:
  // every later run would fail the same way.
  run.add_source ("data:main.vo", std::string (60000, '{') + std::string (60000, '}')
                                    + " #(grammar-note 'main)");
  run.parser->parse_file ("data:init.vo", "data:main.vo", "out");
  // Not even 'end is noted, though it stands in the init file after \maininput: the failure ends
  // the whole parse, not just the main file.
  EXPECT_EQ (show (notes ()), "(init)");
  EXPECT_EQ (run.parser->error_level_, 1);
  std::string const log = run.log ();
  size_t const at = log.find ("memory exhausted");
  EXPECT_NE (at, std::string::npos) << log;
  // Searching on from just after the first hit shows that the message was logged once.
  EXPECT_EQ (log.find ("memory exhausted", at + 1), std::string::npos) << log;
}

TEST (ParserDriver, StringExpressionLines)
{
  for (int line : {0, 12})
    {
      Grammar_run run;
      SCM const m = run.parser->parse_string_expression ("\n{ cx }", "<string>", line);
      // The unknown word is reported as an error, yet the parse goes on and keeps it as a lyric.
      EXPECT_EQ (show (m), "(SequentialMusic (LyricEvent 4 text=\"cx\"))");
      std::string const where = "<string>:" + std::to_string (line + 2) + ":3: error";
      EXPECT_NE (run.log ().find (where), std::string::npos) << run.log ();
    }
  // One parser takes four strings in turn. The stray "}" comes last, gives no value and leaves the
  // error level at 1.
  Grammar_run run;
  EXPECT_EQ (show (run.parser->parse_string_expression ("c4 d", "x", 0)),
             "(SequentialMusic (NoteEvent c 4) (NoteEvent d 4))");
  EXPECT_EQ (show (run.parser->parse_string_expression ("", "x", 0)),
             "(SequentialMusic void=#t)");
  EXPECT_EQ (show (run.parser->parse_string_expression ("- 3.5", "x", 0)), "-3.5");
  EXPECT_EQ (show (run.parser->parse_string_expression ("}", "x", 0)), "#<unspecified>");
  EXPECT_EQ (run.parser->error_level_, 1);
}

TEST (ParserDriver, PaperFallbacks)
{
  Grammar_run run;
  Vora_parser *p = run.parser;
  init_papers (p);
  Output_def *paper = get_paper (p);
  // Nothing has defined a paper yet, so get_paper has to supply one that is marked as paper.
  EXPECT_TRUE (is_true (paper->c_variable ("is-paper")));
  // get_paper hands over a protected object; without this call the collector could not free it.
  paper->unprotect_self ();

  SCM const make = vora_eval (
    "(lambda () (let ((d (vo:make-output-def)))"
    "  (module-define! (vo:output-def-scope d) 'x 5) d))");
  run.define ("$defaultpaper", scm_call_0 (make));
  // The entry on the stack is a number, not an output definition, so get_paper must pass it over
  // and use $defaultpaper, known by its x of 5.
  run.define ("$papers", scm_list_1 (scm_from_int (5)));
  paper = get_paper (p);
  EXPECT_EQ (show (paper->c_variable ("x")), "5");
  paper->unprotect_self ();

  // pop_paper leaves '() and an unbound stack alone.
  run.define ("$papers", SCM_EOL);
  pop_paper (p);
  EXPECT_TRUE (scm_is_null (run.lookup ("$papers")));
  Grammar_run fresh;
  pop_paper (fresh.parser);
  // Popping must not define the variable as a side effect.
  EXPECT_TRUE (SCM_UNBNDP (fresh.lookup ("$papers")));
  // set_paper on an empty stack pushes.
  Output_def *def = get_layout (fresh.parser);
  set_paper (fresh.parser, def);
  EXPECT_EQ (scm_ilength (fresh.lookup ("$papers")), 1);
  def->unprotect_self ();
}

TEST (ParserDriver, Copy)
{
  Grammar_run run;
  run.parser->default_duration_ = Duration (3, 1);
  run.parser->output_basename_ = "base";
  run.parser->error_level_ = 1;
  Vora_parser *copy = new Vora_parser (*run.parser, SCM_EOL, SCM_BOOL_F);
  EXPECT_EQ (copy->output_basename_, "base");
  EXPECT_EQ (show (copy->default_duration_.smobbed_copy ()), "8.");
  // Name and default duration are carried over, but the copy starts without errors although its
  // source has level 1.
  EXPECT_EQ (copy->error_level_, 0);
  EXPECT_TRUE (copy->lexer_);
  // Clearing takes away the lexer, so a copy made from this parser has none either, and clear must
  // cope with that.
  copy->clear ();
  Vora_parser *second = new Vora_parser (*copy, SCM_EOL, SCM_BOOL_F);
  EXPECT_FALSE (second->lexer_);
  second->clear ();
  second->unprotect_self ();
  copy->unprotect_self ();
}

SCM
nested_parse ()
{
  // Has to be called while a parse is running, because outer is used without a check.
  Vora_parser *outer = unsmob<Vora_parser> (scm_fluid_ref (Vora::f_parser));
  Vora_parser *inner = new Vora_parser (outer->shared_sources ());
  inner->parse_string ("#(grammar-note (eq? (fluid-ref %parser) (fluid-ref %parser)))");
  // Read once the inner parse is over but before its parser is cleared: by then the outer parser
  // must be current again.
  SCM const seen = scm_fluid_ref (Vora::f_parser);
  inner->clear ();
  inner->unprotect_self ();
  return scm_from_bool (scm_is_eq (seen, outer->self_cell ()));
}

TEST (ParserDriver, NestedParseRestoresParser)
{
  reset_notes ();
  // Must be defined before the parse below, whose text calls it by name.
  scm_c_module_define (Vora::module, "grammar-nested-parse",
                       scm_c_make_gsubr ("grammar-nested-parse", 0, 0, 0,
                                         reinterpret_cast<scm_t_subr> (nested_parse)));
  Grammar_run run;
  run.parse ("#(grammar-note (grammar-nested-parse))"
             "#(grammar-note (eq? (fluid-ref %parser) (fluid-ref %parser)))");
  // The inner parse notes its value first, since it runs while the argument of the outer
  // grammar-note is being computed.
  EXPECT_EQ (show (notes ()), "(#t #t #t)");
  EXPECT_EQ (show (scm_fluid_ref (Vora::f_parser)), "#f");
}
} // namespace

namespace
{
// Parsing alone: the scores the init file hands to book processing are
// not interpreted.
SCM
no_score_run (SCM, SCM)
{
  return SCM_BOOL_F;
}

TEST (ParserDriver, DataInitFile)
{
  // The handler is shared by the whole process, so the old one is kept and put back at the end.
  Score_run const previous = set_score_run (no_score_run);
  Grammar_run run (false);
  reset_notes ();
  run.add_source ("data:main.vo",
                  "\\header { title = \"T\" } { c d e }\n"
                  "#(grammar-note (map vo:score-music"
                  " (vo:parser-lookup 'toplevel-scores)))");
  run.parser->parse_file ("init.vo", "data:main.vo", "out");
  EXPECT_EQ (run.parser->error_level_, 0) << run.log ();
  EXPECT_EQ (run.log (), "Parsing...");
  // One note, holding the music of one score: the header adds no score of its own.
  EXPECT_EQ (show (notes ()),
             "(((SequentialMusic (NoteEvent c 4) (NoteEvent d 4) (NoteEvent e 4))))");
  set_score_run (previous);
}
} // namespace
