// The performers under forced collection: every MIDI score of the engrave
// tests gives the same files and log with a full collection at every time
// step as without.
#include "apis.hh"
#include "child.hh"
#include "entry-internal.hh"
#include "guile-init.hh"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace
{
// A file that cannot be opened gives an empty string, not an error, so the caller has to check for
// that.
std::string
slurp (const std::string &path)
{
  std::ifstream in (path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf ();
  return s.str ();
}

TEST (Performers, SameMidiUnderForcedCollection)
{
  char const *src = getenv ("VORANTEL_TEST_SOURCE_DIR");
  ASSERT_TRUE (src);
  std::vector<std::string> texts;
  for (char const *name :
       {"midi-melody", "midi-voices", "midi-notes", "midi-controls",
        "midi-channels", "midi-time", "midi-note-performer", "lyrics",
        "ties-midi", "midi-dynamics", "midi-loudness", "midi-keys",
        "midi-drums", "midi-pedals", "midi-lyrics"})
    {
      texts.push_back (slurp (std::string (src) + "/tests/engrave/" + name
                              + ".vo"));
      ASSERT_FALSE (texts.back ().empty ()) << name;
    }
  // The texts are read before the child starts, so a missing score fails by name here and not as a
  // puzzling difference in the output.
  Child_result r = run_child (staged_env (), [&texts] {
    start_library ();
    for (std::string const &text : texts)
      {
        Engraved const plain = engrave_request (text);
        // The flag is global and stays on until it is cleared, so it encloses the second run
        // alone; otherwise the next text's plain run would be forced too.
        gc_torture_global = true;
        Engraved const forced = engrave_request (text);
        gc_torture_global = false;
        // The fourth number looks for a MIDI track header, since two runs that both produced
        // nothing would also compare equal.
        printf ("%d %d %d %d\n", plain.level == forced.level,
                plain.log == forced.log, plain.files == forced.files,
                plain.files.find ("MTrk") != std::string::npos);
        // The logs go to standard error because standard output must match the wanted lines
        // exactly.
        if (plain.files != forced.files || plain.log != forced.log)
          fprintf (stderr, "%s\n---\n%s\n", plain.log.c_str (),
                   forced.log.c_str ());
      }
  });
  EXPECT_EQ (r.status, 0) << r.err;
  std::string want;
  for (size_t i = 0; i < texts.size (); i++)
    want += "1 1 1 1\n";
  EXPECT_EQ (r.out, want) << r.err;
}
} // namespace
