// Inputs found by tools/fuzz-scores: each gets located messages only.
#include "grammar-run.hh"

#include <gtest/gtest.h>

namespace
{
TEST (Robustness, Logs)
{
  struct
  {
    char const *input, *log;
  } const cases[] = {
    // A keyword as a variable name: warned about at the assignment.
    {"type = 3", "<string>:1:1: warning: identifier name is a keyword: `type'\n\ntype = 3\n"},
    {"type.x = 3", "<string>:1:1: warning: identifier name is a keyword: `type'\n\ntype.x = 3\n"},
    // Guile's `_' is replaced by the system's, without a duplicate-binding
    // warning in the toplevel scope.
    {"x = #_", ""},
  };
  for (auto const &c : cases)
    {
      Grammar_run run;
      run.parse (c.input);
      EXPECT_EQ (run.log (), c.log) << c.input;
    }
}
} // namespace
