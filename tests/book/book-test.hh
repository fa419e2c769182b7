#ifndef BOOK_TEST_HH
#define BOOK_TEST_HH

#include <gtest/gtest.h>
#include <libguile.h>

#include "score.hh"

#include <string>
#include <vector>

class Output_def;

// Evaluates EXPR in the current module: the written form of its value,
// or "error KEY SUBR: MESSAGE" for what it throws.  LOG, when given,
// receives what the log wrote meanwhile.
std::string eval_text (std::string const &expr, std::string *log = nullptr);
// Defines NAME as VALUE in the current module; returns VALUE.
SCM define (char const *name, SCM value);
// A new empty definition, owned by the collector, bound to NAME.
Output_def *make_def (char const *name);
void set (Output_def *def, char const *name, SCM value);

// Loads the options and the book and output layers of the data files into
// (vora) once, and installs
// a recording interpretation for every test: a layout (is-layout #t)
// gives a paper score, a MIDI definition (is-midi #t) a performance that
// starts at 0 unless the definition binds `silent' to #t, anything else
// nothing.
class Book_test : public testing::Test
{
public:
  static void SetUpTestSuite ();
  void SetUp () override;
  void TearDown () override;

  struct Run
  {
    SCM music;
    Output_def *def;
    SCM output;
  };
  // The runs since the test began.
  static std::vector<Run> runs_;
  // The interpretation in place before the test.
  static Score_run previous_run_;
};

#endif // BOOK_TEST_HH
