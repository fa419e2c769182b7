/*
 * Evaluates calls with bad arguments and compares the whole error text: key, procedure name,
 * argument position and offending value.
 */
#include "music-test.hh"

#include <gtest/gtest.h>

// The tables of tests/music/*.scmtab check values and messages; these
// check which procedure an error names.
TEST (Scheme_values, errors_name_their_procedure)
{
  // Where several arguments are bad, the first is named: 1/2 and 1/4 are both no integers, yet
  // position 1 is reported. A duration of 31 has the right type and so fails as out of range
  // instead. For a bad scale the whole vector is shown, not just its element x.
  Scheme_case const cases[] = {
    { "(vo:make-moment 1/2 1/4)",
      "error wrong-type-arg vo:make-moment: Wrong type argument in position 1"
      " (expecting integer): 1/2" },
    { "(vo:moment<? (vo:make-moment 1) 'x)",
      "error wrong-type-arg vo:moment<?: Wrong type argument in position 2"
      " (expecting Moment): x" },
    { "(vo:make-duration 31)",
      "error out-of-range vo:make-duration: Argument 1 out of range: 31" },
    { "(vo:duration->string 1)",
      "error wrong-type-arg vo:duration->string: Wrong type argument in"
      " position 1 (expecting Duration): 1" },
    { "(vo:intlog2 0)",
      "error misc-error vo:intlog2: intlog2 with negative argument: 0", "" },
    { "(vo:make-pitch 0 0 'x)",
      "error wrong-type-arg vo:make-pitch: Wrong type argument in position 3"
      " (expecting rational): x" },
    // As the interpreter's own checks do, by the native function's name.
    { "(vo:make-scale #(0 1 x))",
      "error wrong-type-arg vo_make_scale: Wrong type argument in position 1"
      " (expecting vector of rational): #(0 1 x)" },
    { "(vo:set-default-scale 1)",
      "error wrong-type-arg vo:set-default-scale: Wrong type argument in"
      " position 1 (expecting Scale): 1" },
  };
  check_cases (cases);
}
