/*
 * Checks a timer for processor time, the global map of file names, and the reports of objects that
 * have no source position. The map and the log level are shared by the whole process, so the tests
 * set them to a known state first and clean up at the end.
 */
#include "cpu-timer.hh"
#include "diagnostics.hh"
#include "file-name-map.hh"
#include "warn.hh"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <unistd.h>

TEST (Cpu_timer, counts_processor_time_only)
{
  Cpu_timer timer;
  double start = timer.read ();
  EXPECT_GE (start, 0.0);
  // Sleeping uses almost no processor time. A timer that followed the clock on the wall would read
  // at least 0.3 and miss the limit of 0.1 below.
  usleep (300000);
  double slept = timer.read ();
  EXPECT_GE (slept, start);
  EXPECT_LT (slept, 0.1);
  timer.restart ();
  EXPECT_LE (timer.read (), slept + 0.01);
}

TEST (File_name_map, lookups_add_nothing_and_later_mappings_win)
{
  // Saving right after clearing empties the saved copy too, so nothing from earlier tests can come
  // back with a restore.
  file_name_map_global.clear ();
  save_file_name_map ();
  EXPECT_EQ (map_file_name ("a.vo"), "a.vo");
  EXPECT_TRUE (file_name_map_global.empty ());

  add_file_name_mapping ("a.vo", "first");
  add_file_name_mapping ("a.vo", "second");
  EXPECT_EQ (map_file_name ("a.vo"), "second");
  save_file_name_map ();

  // A request's mappings are dropped before the next request.
  add_file_name_mapping ("b.vo", "b");
  add_file_name_mapping ("a.vo", "third");
  // Returns to the last save: the mapping for b.vo is gone, and a.vo leads to second again, not to
  // third.
  restore_file_name_map ();
  EXPECT_EQ (map_file_name ("a.vo"), "second");
  EXPECT_EQ (map_file_name ("b.vo"), "b.vo");
  EXPECT_EQ (file_name_map_global.size (), 1u);
  file_name_map_global.clear ();
  save_file_name_map ();
}

namespace
{
// A null origin means that there is no position to print.
class Unlocated : public Diagnostics
{
public:
  const Input *origin () const override { return nullptr; }
};
} // namespace

TEST (Diagnostics, unlocated_object_reports_as_the_global_log)
{
  Unlocated object;
  using Report = std::function<void ()>;
  struct Row
  {
    Report through_object, global;
  } const rows[] = {
    {[&] { object.warning ("w"); }, [] { warning ("w", ""); }},
    {[&] { object.non_fatal_error ("e"); }, [] { non_fatal_error ("e", ""); }},
    {[&] { object.programming_error ("p"); },
     [] { programming_error ("p", ""); }},
    {[&] { object.message ("m"); }, [] { message ("m", true, ""); }},
    {[&] { object.debug_output ("d"); }, [] { debug_output ("d", true, ""); }},
  };
  // The level is global, so it is put back after the loop.
  int const saved = loglevel;
  loglevel = MASK_DEBUG;
  for (auto const &row : rows)
    {
      std::string ours, theirs;
      {
        Log_capture capture;
        // Earlier output is part of the comparison: both routes must treat what is already in the
        // log alike.
        message ("pending", false);
        row.through_object ();
        ours = capture.text ();
      }
      {
        Log_capture capture;
        message ("pending", false);
        row.global ();
        theirs = capture.text ();
      }
      EXPECT_EQ (ours, theirs);
    }
  loglevel = saved;
  reset_error_count ();

  // error ends the process with status 1, so it has to run in a child process. The threadsafe
  // style starts the test program afresh for that child.
  GTEST_FLAG_SET (death_test_style, "threadsafe");
  EXPECT_EXIT (object.error ("boom"), ::testing::ExitedWithCode (1),
               "^fatal error: boom\n$");
}
