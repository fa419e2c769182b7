// Helpers of the key, bar number, font size, tweak and instrument name
// tests.
#ifndef KEYS_TEST_HH
#define KEYS_TEST_HH

#include "font-tests.hh"

#include <string>
#include <vector>

// Starts the library and defines, once, the Scheme helpers of the grob
// tables: the paper `tp', (grob NAME PROPS...), (leaves STENCIL) and
// (with-positions PROC THUNK), THUNK run with PROC as the positions
// procedure of key signatures.
void define_keys_helpers ();

// An expression, its written value and its log.
struct Expr_case
{
  char const *expr;
  char const *value;
  char const *log = "";
};
void check_exprs (std::vector<Expr_case> const &cases);

// SOURCE engraved after the step recorder: a Score engraver that writes,
// at the end of every step, "STEP moment (described grobs...)" with the
// grobs that (describe G) describes (#f leaves one out).  Returns the
// STEP and NOTE lines, then the warnings and errors (the request's hash
// name as "source") and the error level when not 0.
std::string steps (std::string const &source);

struct Step_case
{
  char const *source;
  char const *expected;
};
void check_steps (std::vector<Step_case> const &cases,
                  std::string const &prefix = "");

#endif
