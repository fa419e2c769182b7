/*
 * Runs a command line parser over small argument lists and checks which table row each call
 * returns, the argument it leaves in option_argument_ and the error it records. Each call moves
 * the parser on, so the expectations within a test depend on their order. With an error stream
 * set, a mistake ends the process, which the death tests check in a child; without one it is only
 * recorded. The last tests cover the help text and the ordering of rows.
 */
#include "getopt-long.hh"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The all-null row ends the table. A row whose first field is null takes no argument, and 0 means
// no short form. Order matters: `verbose' must stay before `version' for the abbreviation tests.
Long_option_init const options[] = {
  { "FILE", "output", 'o', "write output to FILE" },
  { nullptr, "verbose", 'v', "be verbose" },
  { nullptr, "version", 0, "show version number\nand exit" },
  { nullptr, nullptr, 0, nullptr },
};

// References, not copies: the parser returns pointers into the table, and the tests compare
// addresses.
Long_option_init const &output = options[0];
Long_option_init const &verbose = options[1];
Long_option_init const &version = options[2];

// A command line that lives as long as the parser.
struct Command_line
{
  // Must be declared before getopt, whose constructor is given a pointer into this vector; members
  // are initialized in declaration order.
  std::vector<char const *> args;
  Getopt_long getopt;

  // The count leaves out the closing null, as argc does; with_null works on a copy, so a.size ()
  // is unchanged by it.
  Command_line (std::vector<char const *> a)
    : args (with_null (a)), getopt (static_cast<int> (a.size ()), args.data (), options)
  {
  }
  static std::vector<char const *> with_null (std::vector<char const *> a)
  {
    a.push_back (nullptr);
    return a;
  }
};

TEST (Getopt_long, short_long_and_plain_arguments)
{
  Command_line cl ({ "prog", "-vo", "out", "--verb", "--output=x", "y", "z" });
  Getopt_long &g = cl.getopt;
  EXPECT_EQ (g (), &verbose);
  EXPECT_EQ (g.option_argument_, nullptr);
  EXPECT_EQ (g (), &output);
  EXPECT_STREQ (g.option_argument_, "out");
  EXPECT_EQ (g (), &verbose) << "an abbreviation takes the first matching row";
  EXPECT_EQ (g.option_argument_, nullptr);
  EXPECT_EQ (g (), &output);
  EXPECT_STREQ (g.option_argument_, "x");
  // A null result does not consume the plain argument: `y' is still the current one.
  EXPECT_EQ (g (), nullptr);
  EXPECT_STREQ (g.current_arg (), "y");
  EXPECT_STREQ (g.get_next_arg (), "y");
  EXPECT_STREQ (g.get_next_arg (), "z");
  EXPECT_EQ (g.get_next_arg (), nullptr);
  EXPECT_FALSE (g.ok ());
  EXPECT_EQ (g (), nullptr);
}

TEST (Getopt_long, argument_forms)
{
  // An argument may be attached, follow separately, or belong to the last letter of a cluster:
  // `-vvo f3' is v, v, then o with `f3'.
  Command_line cl ({ "prog", "-ofile", "--output", "f2", "-vvo", "f3", "--version" });
  Getopt_long &g = cl.getopt;
  EXPECT_EQ (g (), &output);
  EXPECT_STREQ (g.option_argument_, "file");
  EXPECT_EQ (g (), &output);
  EXPECT_STREQ (g.option_argument_, "f2");
  EXPECT_EQ (g (), &verbose);
  EXPECT_EQ (g (), &verbose);
  EXPECT_EQ (g (), &output);
  EXPECT_STREQ (g.option_argument_, "f3");
  EXPECT_EQ (g (), &version);
  EXPECT_EQ (g (), nullptr);
  EXPECT_EQ (g.last_error_, Getopt_long::ERR_NONE);
}

TEST (Getopt_long, abbreviations)
{
  struct
  {
    // `--ver' fits two rows and takes the earlier one; `--vers' fits only `version'. Only the part
    // before `=' is matched.
    char const *arg;
    Long_option_init const *row;
  } const cases[] = {
    { "--vers", &version }, { "--ver", &verbose }, { "--v", &verbose },
    { "--o=1", &output },   { "--version", &version },
  };
  for (auto const &c : cases)
    {
      Command_line cl ({ "prog", c.arg });
      EXPECT_EQ (cl.getopt (), c.row) << c.arg;
    }
}

TEST (Getopt_long, options_end_at_minus_signs)
{
  for (char const *end : { "-", "--" })
    {
      Command_line cl ({ "prog", "-v", end, "-v" });
      Getopt_long &g = cl.getopt;
      EXPECT_EQ (g (), &verbose);
      EXPECT_EQ (g (), nullptr);
      // The end mark is not skipped; callers get it as the first plain argument.
      EXPECT_STREQ (g.get_next_arg (), end);
      EXPECT_STREQ (g.get_next_arg (), "-v");
    }
}

TEST (Getopt_long, silent_errors_are_recorded)
{
  struct
  {
    std::vector<char const *> args;
    Getopt_long::Errorcod error;
    // An unrecognized option gives null just as the end of the options does, so only last_error_
    // tells them apart.
    Long_option_init const *row;
  } const cases[] = {
    { { "prog", "--version=3" }, Getopt_long::ERR_UNEXPECTED_ARGUMENT, &version },
    { { "prog", "-o" }, Getopt_long::ERR_MISSING_ARGUMENT, &output },
    { { "prog", "--output" }, Getopt_long::ERR_MISSING_ARGUMENT, &output },
    { { "prog", "-q" }, Getopt_long::ERR_UNRECOGNIZED_OPTION, nullptr },
    { { "prog", "--nosuch=1" }, Getopt_long::ERR_UNRECOGNIZED_OPTION, nullptr },
  };
  for (auto const &c : cases)
    {
      Command_line cl (c.args);
      // Must precede the first call, or the error would end the test program.
      cl.getopt.error_stream_ = nullptr;
      EXPECT_EQ (cl.getopt (), c.row) << c.args[1];
      EXPECT_EQ (cl.getopt.last_error_, c.error) << c.args[1];
    }
}

TEST (Getopt_long, argument_index)
{
  Command_line cl ({ "prog", "-o", "42", "-ox" });
  Getopt_long &g = cl.getopt;
  g ();
  // Reads the current option's argument as a number: "42" gives 42, while "x" gives 0 and records
  // an error.
  EXPECT_EQ (g.get_argument_index (), 42);
  g.error_stream_ = nullptr;
  g ();
  EXPECT_EQ (g.get_argument_index (), 0);
  EXPECT_EQ (g.last_error_, Getopt_long::ERR_INVALID_ARGUMENT);
}

class Getopt_long_death : public testing::Test
{
protected:
  // In this style the child runs the test program afresh up to the statement under test, instead
  // of continuing from a bare fork.
  void SetUp () override { GTEST_FLAG_SET (death_test_style, "threadsafe"); }
};

TEST_F (Getopt_long_death, reports_end_with_status_2)
{
  struct
  {
    std::vector<char const *> args;
    char const *message;
  } const cases[] = {
    { { "prog", "--version=3" }, "^prog: option `--version' does not allow an argument\n$" },
    { { "prog", "-v", "-o" }, "^prog: option `-o, --output' requires an argument\n$" },
    { { "prog", "-vq" }, "^prog: unrecognized option: `-q'\n$" },
    { { "prog", "--nosuch=1" }, "^prog: unrecognized option: `--nosuch=1'\n$" },
  };
  for (auto const &c : cases)
    {
      Command_line cl (c.args);
      EXPECT_EXIT (
        {
          while (cl.getopt ())
            ;
        },
        testing::ExitedWithCode (2), c.message);
    }
  Command_line cl ({ "prog", "--output=x1" });
  cl.getopt ();
  // Parsing `x1' succeeds; only its conversion to a number reports.
  EXPECT_EXIT (cl.getopt.get_argument_index (), testing::ExitedWithCode (2),
               "^prog: invalid argument `x1' to option `-o, --output'\n$");
}

TEST (Long_option_init, texts)
{
  EXPECT_EQ (output.to_string (), "-o, --output");
  EXPECT_EQ (version.to_string (), "--version");
  Long_option_init const x = { "N", nullptr, 'x', "x" };
  EXPECT_EQ (x.to_string (), "-x");
  EXPECT_EQ (output.str_for_help (), "-o, --output=FILE");
  // Four blanks stand in for the missing `-o, ' so that long names line up.
  EXPECT_EQ (version.str_for_help (), "    --version");
  EXPECT_EQ (x.str_for_help (), "-x   N");
}

// `-o, --output=FILE' is 17 wide; two blanks before it and three after make 22.
TEST (Long_option_init, table_string)
{
  // Help texts start in column 22, continuation lines two further.
  EXPECT_EQ (Long_option_init::table_string (options),
             "  -o, --output=FILE   write output to FILE\n"
             "  -v, --verbose       be verbose\n"
             "      --version       show version number\n"
               + std::string (24, ' ') + "and exit\n");
}

TEST (Long_option_init, compare)
{
  Long_option_init const a = { nullptr, "alpha", 0, "" };
  Long_option_init const o2 = { nullptr, "zeta", 'o', "" };
  Long_option_init const b = { nullptr, nullptr, 'b', "" };
  struct
  {
    Long_option_init const &x, &y;
    // Rows are ordered by short letter or, lacking one, by long name. Equal keys give 1, not 0,
    // even for a row against itself, so the result cannot be used to test equality.
    int result;
  } const cases[] = {
    { verbose, output, 1 }, { output, verbose, -1 }, { a, version, -1 },
    { version, b, 1 },      { b, a, 1 },             { output, output, 1 },
    { o2, output, 1 },      { b, b, 1 },
  };
  for (auto const &c : cases)
    EXPECT_EQ (Long_option_init::compare (c.x, c.y), c.result)
      << c.x.to_string () << " " << c.y.to_string ();
}
} // namespace
