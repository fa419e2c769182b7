/*
 * Checks which text each reporting call writes, under which mask, and when it raises the error
 * count. Log level, warning-as-error flag, expected warnings, error count and fatal handler are
 * shared by the whole process; the fixture resets the first four around each test, while the
 * handler is left to the tests that set it. Output is read mainly through Log_capture. The test on
 * sinks also redirects file descriptor 2, and the test on process exit runs its calls in child
 * processes.
 */
#include "warn.hh"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <unistd.h>

namespace
{
// Leaves the log as a fresh process has it.
class Log_test : public ::testing::Test
{
protected:
  void SetUp () override { reset (); }
  void TearDown () override { reset (); }

  // check_expected_warnings () empties the list of expected warnings but reports leftovers as a
  // warning, so it runs under a capture that throws the text away. The flag is cleared first,
  // which keeps that report from counting as an error.
  static void reset ()
  {
    loglevel = MASK_INFO;
    warning_as_error = false;
    {
      Log_capture drain;
      check_expected_warnings ();
    }
    reset_error_count ();
  }

  // The text must be read while the capture still exists. If F throws, unwinding removes the
  // capture.
  static std::string captured (std::function<void ()> const &f)
  {
    Log_capture capture;
    f ();
    return capture.text ();
  }
};

// Runs F with file descriptor 2 pointed at a file; returns what reached it.
std::string
on_fd2 (std::function<void ()> const &f)
{
  // mkstemp writes the chosen name over the X's, so this has to be a writable array, not a pointer
  // to a literal.
  char name[] = "/tmp/warn-test-XXXXXX";
  int fd = mkstemp (name);
  // Text buffered earlier must still go to the old descriptor, or it would turn up in the returned
  // text.
  fflush (stderr);
  int saved = dup (2);
  dup2 (fd, 2);
  f ();
  // This flush has to come before descriptor 2 is restored, or buffered output of F would miss the
  // file.
  fflush (stderr);
  dup2 (saved, 2);
  close (saved);
  std::string text;
  char buf[256];
  // The duplicated descriptors share one file offset, which now stands after the last byte
  // written.
  lseek (fd, 0, SEEK_SET);
  for (ssize_t n; (n = read (fd, buf, sizeof buf)) > 0;)
    text.append (buf, n);
  close (fd);
  unlink (name);
  return text;
}

struct Fatal_thrown
{
};

// Leaves by an exception, so that error () does not get to end the process and the calling test
// can go on.
[[noreturn]] void
throwing_handler ()
{
  throw Fatal_thrown ();
}
} // namespace

TEST_F (Log_test, messages_through_capture)
{
  struct Row
  {
    char const *name;
    int mask;
    std::function<void ()> call;
    char const *expected;
  } const rows[] = {
    {"located warning", MASK_INFO, [] { warning ("x", "file.vo:3:7"); },
     "file.vo:3:7: warning: x\n"},
    {"programming error", MASK_INFO, [] { programming_error ("m", ""); },
     "programming error: m\ncontinuing, cross fingers\n"},
    {"located programming error", MASK_INFO,
     [] { programming_error ("m", "f.vo:1:2"); },
     "f.vo:1:2: programming error: m\nf.vo:1:2: continuing, cross fingers\n"},
    {"error", MASK_INFO, [] { non_fatal_error ("e", ""); }, "error: e\n"},
    {"pending progress", MASK_INFO,
     [] {
       // Progress text leaves its line open, so the warning has to write a newline first.
       progress_indication ("[1]", false, "");
       warning ("w", "");
     },
     "[1]\nwarning: w\n"},
    {"filtered progress", MASK_WARN,
     [] {
       // Hidden progress must not count as an open line, or the warning would start with a stray
       // newline.
       progress_indication ("[1]", false, "");
       message ("m", false, "");
       basic_progress ("b", "");
       warning ("w", "");
     },
     "warning: w\n"},
    {"lone newline", MASK_INFO,
     [] {
       // Ending the open line and printing the text "\n" give one newline together, not two.
       progress_indication ("[1]", false, "");
       message ("\n", true, "");
       basic_progress ("b", "");
     },
     "[1]\nb\n"},
    {"continued line", MASK_INFO,
     [] {
       progress_indication ("[1]", false, "");
       progress_indication ("[2]", false, "");
       // With false the text continues the open line. Its own newline closes that line, so the
       // true in the next call adds no blank one.
       message ("done\n", false, "");
       message ("next", true, "");
     },
     "[1][2]done\nnext"},
    {"debug level", MASK_DEBUG, [] { set_loglevel (287); },
     "Log level set to 287\n"},
    {"debug hidden", MASK_INFO,
     [] {
       set_loglevel (MASK_INFO);
       debug_output ("d");
     },
     ""},
    {"mask none", MASK_NONE,
     [] {
       non_fatal_error ("e");
       programming_error ("p");
       warning ("w");
       fatal_error_message ("f");
     },
     ""},
  };
  for (auto const &row : rows)
    {
      // Set for each row, because some rows change it. Each capture starts at the beginning of a
      // line, so text left open by one row does not affect the next.
      loglevel = row.mask;
      EXPECT_EQ (captured (row.call), row.expected) << row.name;
    }
}

// Case does not matter, and "debugging" is accepted while the shorter "deb" falls back to 31. A
// number ends at the first character that does not fit, and one too large is held at 2147483647.
// The new level is announced for 287, -1 and 2147483647, which contain bit 256, but not for 31.
TEST_F (Log_test, set_loglevel_from_text)
{
  struct Row
  {
    char const *text;
    int mask;
    char const *output;
  } const rows[] = {
    {"Prog", 15, ""},
    {"errors", 1, ""},
    {"warnings", 3, ""},
    {"NONE", 0, ""},
    {"basic", 7, ""},
    {"info", 31, ""},
    {"debugging", 287, "Log level set to 287\n"},
    {"12abc", 12, ""},
    {" +5", 5, ""},
    {"-1", -1, "Log level set to -1\n"},
    {"99999999999", 2147483647, "Log level set to 2147483647\n"},
    {"deb", 31, "error: unknown log level `deb', using default (INFO)\n"},
    {"DeB", 31, "error: unknown log level `deb', using default (INFO)\n"},
    {"x", 31, "error: unknown log level `x', using default (INFO)\n"},
    {"", 31, "error: unknown log level `', using default (INFO)\n"},
  };
  for (auto const &row : rows)
    {
      // An unknown word is reported under the level in force before the call, so the mask left by
      // the previous row must not carry over.
      loglevel = MASK_INFO;
      EXPECT_EQ (captured ([&] { set_loglevel (std::string (row.text)); }),
                 row.output)
        << row.text;
      EXPECT_EQ (loglevel, row.mask) << row.text;
    }
}

TEST_F (Log_test, unknown_level_is_reported_under_the_old_level)
{
  // The fallback level would show the error, so the silence proves that the report comes before
  // the switch. It is counted even though it is hidden.
  loglevel = MASK_NONE;
  EXPECT_EQ (captured ([] { set_loglevel (std::string ("x")); }), "");
  EXPECT_EQ (loglevel, MASK_INFO);
  EXPECT_EQ (error_count (), 1);
}

TEST_F (Log_test, expected_warnings_match_by_prefix)
{
  loglevel = MASK_DEBUG;
  std::string text = captured ([] {
    // "foo" is a prefix of "foo bar" and is used up by it, so the second warning prints normally.
    // "bar" occurs in "foo bar" but not at its start, so it is left over. The first check reports
    // and clears it, and the second prints nothing.
    expect_warning ("foo");
    expect_warning ("bar");
    warning ("foo bar");
    warning ("foo");
    check_expected_warnings ();
    check_expected_warnings ();
  });
  EXPECT_EQ (text, "suppressed warning: foo bar\n"
                   "warning: foo\n"
                   "warning: 1 expected warning(s) not encountered: \n"
                   "        bar\n");

  loglevel = MASK_INFO;
  EXPECT_EQ (captured ([] {
               expect_warning ("foo");
               warning ("foo");
             }),
             "");
}

TEST_F (Log_test, empty_expected_text_consumes_any_report)
{
  std::function<void ()> const reports[]
    = {[] { warning ("w"); }, [] { non_fatal_error ("e"); },
       [] { programming_error ("p"); }};
  for (auto const &report : reports)
    {
      loglevel = MASK_DEBUG;
      std::string text = captured ([&] {
        expect_warning ("");
        report ();
        check_expected_warnings ();
      });
      // rfind with position 0 can match only at the start. The next check wants the sole newline
      // at the end: no "continuing" line follows a programming error, and no expected warning is
      // left.
      EXPECT_EQ (text.rfind ("suppressed ", 0), 0u) << text;
      EXPECT_EQ (text.find ('\n'), text.size () - 1) << text;
    }
  EXPECT_EQ (error_count (), 0);
}

TEST_F (Log_test, warning_as_error_writes_one_fatal_line_and_returns)
{
  warning_as_error = true;
  std::function<void ()> const reports[]
    = {[] { warning ("m"); }, [] { non_fatal_error ("m"); },
       [] { programming_error ("m"); }};
  for (auto const &report : reports)
    EXPECT_EQ (captured (report), "fatal error: m\n");
  EXPECT_EQ (error_count (), 3);

  // A match in the expected list wins over warning_as_error: the line is marked as suppressed and
  // the count stays at 3.
  loglevel = MASK_DEBUG;
  EXPECT_EQ (captured ([] {
               expect_warning ("m");
               programming_error ("m");
             }),
             "suppressed programming error: m\n");
  EXPECT_EQ (error_count (), 3);

  // The report of leftover expected warnings is itself a warning.
  EXPECT_EQ (captured ([] {
               expect_warning ("left");
               check_expected_warnings ();
             }),
             "fatal error: 1 expected warning(s) not encountered: \n"
             "        left\n");
  EXPECT_EQ (error_count (), 4);
}

TEST_F (Log_test, error_count_counts_error_level_reports_only)
{
  Log_capture capture;
  warning ("w");
  message ("m");
  EXPECT_EQ (error_count (), 0);
  // Counting does not depend on the mask: these three reports print nothing and still count.
  loglevel = MASK_NONE;
  non_fatal_error ("e");
  programming_error ("p");
  fatal_error_message ("f");
  EXPECT_EQ (error_count (), 3);
  loglevel = MASK_INFO;
  expect_warning ("e");
  non_fatal_error ("e");
  EXPECT_EQ (error_count (), 3);
  reset_error_count ();
  EXPECT_EQ (error_count (), 0);
}

TEST_F (Log_test, error_ends_the_process)
{
  // The threadsafe style runs the test binary anew for each EXPECT_EXIT, so a level or handler set
  // inside a statement changes only the child. The patterns are matched against the child's
  // stderr.
  GTEST_FLAG_SET (death_test_style, "threadsafe");
  EXPECT_EXIT (error ("boom"), ::testing::ExitedWithCode (1),
               "^fatal error: boom\n$");
  EXPECT_EXIT (error ("boom", "a.vo:1:1"), ::testing::ExitedWithCode (1),
               "^a.vo:1:1: fatal error: boom\n$");
  EXPECT_EXIT (
    {
      loglevel = MASK_NONE;
      error ("boom");
    },
    ::testing::ExitedWithCode (1), "^$");
  // A handler that returns still ends the process.
  EXPECT_EXIT (
    {
      set_fatal_handler ([] {});
      error ("boom");
    },
    ::testing::ExitedWithCode (1), "^fatal error: boom\n$");
}

TEST_F (Log_test, fatal_handler_runs_after_the_line)
{
  Fatal_handler old = set_fatal_handler (throwing_handler);
  std::string text;
  {
    Log_capture capture;
    EXPECT_THROW (error ("m"), Fatal_thrown);
    text = capture.text ();
  }
  set_fatal_handler (old);
  EXPECT_EQ (text, "fatal error: m\n");
  EXPECT_EQ (error_count (), 1);
  // Getting OLD back shows that it had been restored. From here on the handler is null.
  EXPECT_EQ (set_fatal_handler (nullptr), old);
}

TEST_F (Log_test, each_message_reaches_one_sink_once)
{
  EXPECT_EQ (on_fd2 ([] { warning ("once"); }), "warning: once\n");

  std::string outer_text, inner_text;
  std::string fd2 = on_fd2 ([&] {
    progress_indication ("[1]", false);
    {
      Log_capture outer;
      warning ("a");
      {
        Log_capture inner;
        warning ("b");
        progress_indication ("[2]", false);
        inner_text = inner.text ();
      }
      // The outer capture is still at the start of a line, although the inner one ended with the
      // open text "[2]".
      warning ("c");
      outer_text = outer.text ();
    }
    warning ("d");
  });
  // Every capture starts at the start of a line; the pending "[1]" line
  // is completed once the captures are gone.
  EXPECT_EQ (outer_text, "warning: a\nwarning: c\n");
  EXPECT_EQ (inner_text, "warning: b\n[2]");
  EXPECT_EQ (fd2, "[1]\nwarning: d\n");
}
