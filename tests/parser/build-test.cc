/*
 * Checks properties settled when the scanner and parser are generated, such as token numbers and
 * names, and how the scanner treats awkward input and reports its trace. Log_capture collects the
 * messages, and Lexer_run hands out one token per call of next.
 */
#include "lexer-run.hh"

#include "parser.hh"
#include "source-file.hh"
#include "warn.hh"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <sstream>

namespace
{
TEST (Build, ScannerNeverBacksUp)
{
  std::ifstream report (VO_LEX_BACKUP);
  std::stringstream text;
  text << report.rdbuf ();
  // A report that cannot be opened leaves the text empty, so that fails as well.
  EXPECT_EQ (text.str (), "No backing up.\n");
}

TEST (Build, TokenVocabulary)
{
  // A shift in the token numbers stops the build here, before the table below could mislead.
  static_assert (NEWCONTEXT == 316 && EMBEDDED_VO == 340 && UNARY_MINUS == 366);
  struct
  {
    int code;
    // Codes without a token of their own read "$undefined", such as 367, one past UNARY_MINUS.
    char const *name;
  } const names[] = {
    {0, "end of input"}, {37, "$undefined"},  {45, "'-'"},
    {39, "'\\''"},       {259, "\\repeat"},   {268, "--"},
    {292, "\\version-error"}, {308, "\\score-lines"}, {316, "\\new"},
    {320, "-"},          {326, "\\\\"},       {335, "(backed-up?)"},
    {340, "#{"},         {365, "SYMBOL"},     {366, "UNARY_MINUS"},
    {367, "$undefined"},
  };
  for (auto const &n : names)
    EXPECT_EQ (token_name (n.code), n.name) << n.code;
}

// A run of NUL bytes is one located error; the scan goes on behind it.
TEST (Build, NulIsReportedAndSkipped)
{
  Log_capture log;
  // The length is explicit because the literal would otherwise end at its first NUL.
  Lexer_run run (std::string ("a\0\0b\nc", 6));
  EXPECT_EQ (run.next (), SYMBOL);
  EXPECT_EQ (run.next (), SYMBOL);
  EXPECT_EQ (vo_scm2string (run.value), "b");
  EXPECT_EQ (run.next (), SYMBOL);
  EXPECT_EQ (run.next (), 0);
  // First and last match coincide when there is just one message, but also when there is none,
  // which the next check rules out.
  EXPECT_EQ (log.text ().find ("error: NUL character in input"),
             log.text ().rfind ("error: NUL character in input"));
  EXPECT_TRUE (log.text ().find (":1:2: error: NUL character in input")
               != std::string::npos) << log.text ();
  Source_file *probe = new Source_file ("x", std::string ("a\0b\nc", 5));
  // Offset 4 is the c behind the newline; the NUL before it must not end the line count.
  EXPECT_EQ (probe->get_line (probe->c_str () + 4), 2);
  probe->unprotect_self ();
}

TEST (Build, UnreadableFileGivesAnEmptySource)
{
  Log_capture log;
  Source_file *file = new Source_file ("/nonexistent/x.vo");
  EXPECT_EQ (file->length (), 0u);
  EXPECT_EQ (log.text (), "warning: cannot open file: `/nonexistent/x.vo'\n");
  file->unprotect_self ();
}
} // namespace

namespace
{
TEST (Build, TraceGoesToTheErrorStream)
{
  Lexer_run run ("x");
  run.lexer->set_debug (1);
  std::ostringstream trace;
  std::streambuf *saved = std::cerr.rdbuf (trace.rdbuf ());
  run.next ();
  run.next ();
  // The old buffer has to return before trace is destroyed, or cerr would write into a dead
  // object.
  std::cerr.rdbuf (saved);
  EXPECT_NE (trace.str ().find ("--accepting rule at line "), std::string::npos);
  EXPECT_NE (trace.str ().find ("(\"x\")"), std::string::npos) << trace.str ();
  EXPECT_NE (trace.str ().find ("--EOF (start condition 8)"), std::string::npos)
    << trace.str ();
}
} // namespace
