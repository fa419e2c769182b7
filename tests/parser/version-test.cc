/*
 * Tests how version strings are read and compared, and which versions a file may name: from the
 * oldest supported, 2.7.38, up to the running program's own, both included.
 */
#include "vorantel-version.hh"

#include "vora-config.hh"
#include "warn.hh"

#include <gtest/gtest.h>

namespace
{
// Two numbers are the least, and 2.18 reads as 2.18.0. A fourth part may be text and is dropped
// from the output; a fifth is invalid.
TEST (Version, Parsing)
{
  struct
  {
    char const *text;
    char const *read;
  } const cases[] = {
    {"2.18", "2.18.0"},       {"2.18.2", "2.18.2"}, {"2.18.2.x1", "2.18.2"},
    {"2.18.", "2.18.0"},      {"2", "invalid"},     {"2.18.2.1.0", "invalid"},
    {"a2.18", "invalid"},     {"2..18", "invalid"}, {"2.18.a", "invalid"},
    {"", "invalid"},
  };
  for (auto const &c : cases)
    EXPECT_EQ (Vorantel_version (c.text).to_string (), c.read) << c.text;
  EXPECT_EQ (Vorantel_version::compare (Vorantel_version ("2.7.38.rc"),
                                        Vorantel_version ("2.7.38")),
             0);
  // An unreadable version compares as 0 with a valid one, so 0 alone does not prove two versions
  // equal.
  EXPECT_EQ (Vorantel_version::compare (Vorantel_version ("x"),
                                        Vorantel_version ("2.7.38")),
             0);
}

TEST (Version, Check)
{
  struct
  {
    char const *text;
    bool valid;
    char const *log;
  } const cases[] = {
    {"2.18", true, ""},
    {"2.7.38", true, ""},
    {"2.7.38.rc", true, ""},
    {"2.18.a", false, "error: Invalid version string \"2.18.a\"\n"},
    {"", false, "error: Invalid version string \"\"\n"},
    {"2.7.37", false,
     "error: file too old: 2.7.37 (oldest supported: 2.7.38)\n"
     "error: consider updating the input with the convert-vo script\n"},
  };
  for (auto const &c : cases)
    {
      Log_capture log;
      EXPECT_EQ (is_valid_version (c.text), c.valid) << c.text;
      EXPECT_EQ (log.text (), c.log) << c.text;
    }

  // Built from the configured numbers, so the test follows a new release: with 2.18.4, next is
  // 2.18.5.
  std::string const program = std::to_string (VORA_MAJOR_VERSION) + "."
                              + std::to_string (VORA_MINOR_VERSION) + ".";
  std::string const next
    = program + std::to_string (VORA_PATCH_LEVEL + 1);
  Log_capture log;
  EXPECT_TRUE (is_valid_version (program + std::to_string (VORA_PATCH_LEVEL)));
  EXPECT_FALSE (is_valid_version (next));
  // One capture spans both calls, so this also shows that the accepted version logged nothing.
  EXPECT_EQ (log.text (), "error: program too old: " + program
                            + std::to_string (VORA_PATCH_LEVEL)
                            + " (file requires: " + next + ")\n");
}
} // namespace
