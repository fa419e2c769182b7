#ifndef MUSIC_TEST_HH
#define MUSIC_TEST_HH

#include <gtest/gtest.h>

#include <string>

// Evaluates EXPR in the current module: the written form of its value,
// or "error KEY SUBR: MESSAGE" for what it throws.  LOG, when given,
// receives what the log wrote meanwhile.
std::string eval_text (std::string const &expr, std::string *log = nullptr);

struct Scheme_case
{
  char const *expr;
  char const *expected;
  char const *log = nullptr;
};

// Runs each case in order and checks the value, and the log when given.
template <size_t N>
void
check_cases (Scheme_case const (&cases)[N])
{
  for (Scheme_case const &c : cases)
    {
      std::string log;
      EXPECT_EQ (eval_text (c.expr, &log), c.expected) << c.expr;
      if (c.log)
        {
          EXPECT_EQ (log, c.log) << c.expr;
        }
    }
}

#endif // MUSIC_TEST_HH
