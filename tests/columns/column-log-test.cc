#include "child.hh"

#include "guile-init.hh"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <regex>

namespace
{
// A melody with the four break commands, engraved at the given log level.
Child_result
engrave_melody (char const *level, char const *melody)
{
  // The child's own VORANTEL_ settings are cleared.
  bool const torture = getenv ("VORANTEL_GC_TORTURE");
  return run_child (staged_env ({{"VORANTEL_LOGLEVEL", level}}), [=] {
    start_library ();
    gc_torture_global = torture;
    Engraved const e = engrave_request (melody);
    printf ("%d\n%s", e.level, e.log.c_str ());
  });
}

char const *const breaks
  = "{ c'4 d' e' f' \\break g'2 \\noBreak g' \\pageBreak a'4 b' c''2"
    " \\noPageBreak d''1 }";

TEST (Column_log, element_count_precedes_preprocessing)
{
  Child_result const r = engrave_melody ("DEBUG", breaks);
  EXPECT_EQ (r.status, 0) << r.err;
  // The count depends on the staff's engravers; its place does not.
  std::regex const want (
    "\nElement count [0-9]+ \\(spanners [0-9]+\\) \nPreprocessing graphical objects"
    "\\.\\.\\.\n");
  EXPECT_TRUE (std::regex_search (r.out, want)) << r.out;
  EXPECT_EQ (r.out.substr (0, 2), "0\n") << r.out;
}

TEST (Column_log, progress_markers)
{
  struct Case
  {
    char const *melody;
    char const *line;
  } const cases[] = {
    // Sixteen breakable command columns (a bar line at every quarter):
    // the last count once more at the end.
    {"{ \\time 1/4 c'4 c' c' c' c' c' c' c' c' c' c' c' c' c' c' }",
     "\nInterpreting music...[8][16][16]\nPreprocessing graphical"},
    {"{ \\time 1/4 c'4 c' c' c' c' c' c' c' c' c' c' c' c' c' c' c' }",
     "\nInterpreting music...[8][16]\nPreprocessing graphical"},
    {"{ \\time 1/4 c'4 c' c' c' c' c' }", "\nInterpreting music...\nPreprocessing graphical"},
    // A \\noBreak leaves the first column breakable: one, no count.
    {"{ \\noBreak }", "\nInterpreting music...\nPreprocessing graphical"},
  };
  for (Case const &c : cases)
    {
      Child_result const r = engrave_melody ("INFO", c.melody);
      EXPECT_EQ (r.status, 0) << r.err;
      EXPECT_NE (r.out.find (c.line), std::string::npos)
        << c.melody << "\n" << r.out;
    }
}
} // namespace
