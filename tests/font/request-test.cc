/*
 * Runs requests that hit a fatal font error and checks that each one reports it and stops, while
 * the next request in the same process still succeeds.
 */
#include "all-font-metrics.hh"
#include "apis.hh"
#include "font-tests.hh"
#include "warn.hh"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
TEST (Font_requests, AFatalFontErrorEndsOnlyItsRequest)
{
  // The process id keeps parallel runs from colliding. A FIFO exists but is no regular file, and
  // opening one to read would normally block without a writer, so it must be refused rather than
  // hang.
  std::string const fifo = "/tmp/vo-font-fifo-" + std::to_string (getpid ());
  ASSERT_EQ (mkfifo (fifo.c_str (), 0600), 0);
  struct
  {
    std::string source, message;
  } const cases[] = {
    {"#(vo:system-font-load \"nonexistent\")\n#(vo:message \"not reached\")",
     "fatal error: cannot find font: `nonexistent'"},
    {"#(vo:system-font-load \"not-a-font\")",
     "fatal error: unsupported font format: " + fixture ("not-a-font")},
    {"#(vo:font-config-add-font \"" + fifo + "\")",
     "fatal error: failed adding font file: " + fifo},
    {"#(vo:font-config-add-font \"/no/such/font.otf\")",
     "fatal error: failed adding font file: /no/such/font.otf"},
    {"#(vo:font-config-add-directory \"/no/such/dir\")",
     "fatal error: failed adding font directory: /no/such/dir"},
  };
  for (auto const &c : cases)
    {
      Request bad = engrave (c.source);
      EXPECT_EQ (bad.level, 1) << c.source;
      EXPECT_TRUE (contains (bad.log, c.message + "\n")) << bad.log;
      EXPECT_FALSE (contains (bad.log, "not reached")) << bad.log;

      // Follows every failure, to show that no error state carries over.
      Request good = engrave ("#(vo:message (vo:font-name (vo:system-font-load "
                              "\"quenfeld-brace\")))");
      EXPECT_EQ (good.level, 0) << good.log;
      EXPECT_TRUE (contains (good.log, "Quenfeld-Brace")) << good.log;
    }
  unlink (fifo.c_str ());

  // Loaded fonts stay for later requests.
  int const saved = loglevel;
  set_loglevel (MASK_DEBUG);
  // Even at debug level a second lookup must log nothing, which shows that the font loaded by the
  // requests above is reused.
  Log_capture capture;
  ASSERT_NE (all_fonts_global->find_otf ("quenfeld-brace"), nullptr);
  set_loglevel (saved);
  EXPECT_EQ (capture.text (), "");
}
} // namespace
