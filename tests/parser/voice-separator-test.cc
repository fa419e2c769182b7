// The voice separator of << ... \\ ... >> and the voice commands: the
// music the constructors build, with each voice's settings summed up.
#include "grammar-run.hh"

#include "music.hh"
#include "vora-guile.hh"

#include <gtest/gtest.h>

namespace
{
char const *const prelude
  = "\\include \"shorthands.vo\"\n\\include \"property-init.vo\"\n";

// Reads a property by its name. The pointer is followed directly, so m must hold a Music; named
// tests for that first.
SCM
prop (SCM m, char const *name)
{
  return unsmob<Music> (m)->internal_get_property (scm_from_utf8_symbol (name));
}

// Looks for a Music before reading the property, so m may be any Scheme object. Symbols of the
// same name are one object in Guile, which makes the identity comparison enough.
bool
named (SCM m, char const *name)
{
  return unsmob<Music> (m)
         && scm_is_eq (prop (m, "name"), scm_from_utf8_symbol (name));
}

// The grobs the settings turn and their direction and shift: "Stem Rest
// ... 1/0", or with reverts "Stem ... -/-".
std::string
settings (SCM seq)
{
  // A question mark stays in the result if the sequence turns no direction or no shift, so the gap
  // shows up in the comparison.
  std::string grobs, dir = "?", shift = "?";
  for (SCM s = prop (seq, "elements"); scm_is_pair (s); s = scm_cdr (s))
    {
      // Each element wraps its override or revert in a context, so the operation is one level
      // down.
      SCM op = prop (scm_car (s), "element");
      std::string const grob = vo_scm_display_string (prop (op, "symbol"));
      bool const revert = named (op, "RevertProperty");
      std::string const value
        = revert ? "-" : vo_scm_write_string (prop (op, "grob-value"));
      if (grob == "NoteColumn")
        shift = value;
      else
        {
          grobs += grob + " ";
          // Each grob's value replaces the one before, so the result carries the last one's, here
          // that of PhrasingSlur.
          dir = value;
        }
    }
  return grobs + dir + "/" + shift;
}

// Prints music as a tree, going down through simultaneous and sequential music so that voices
// inside a sequence are found too. A Voice context is cut down to its id, its settings in short
// form and its content; music of another kind goes to show.
std::string
voices (SCM m)
{
  if (named (m, "ContextSpeccedMusic")
      && scm_is_eq (prop (m, "context-type"), scm_from_utf8_symbol ("Voice")))
    {
      // A voice holds two elements in this order: the sequence of settings, then the part's own
      // music.
      SCM parts = prop (prop (m, "element"), "elements");
      return "(Voice " + vo_scm_display_string (prop (m, "context-id")) + " "
             + settings (scm_car (parts)) + " " + voices (scm_cadr (parts))
             + ")";
    }
  if (named (m, "SimultaneousMusic") || named (m, "SequentialMusic"))
    {
      std::string s = "(" + vo_scm_display_string (prop (m, "name"));
      for (SCM e = prop (m, "elements"); scm_is_pair (e); e = scm_cdr (e))
        s += " " + voices (scm_car (e));
      return s + ")";
    }
  return show (m);
}

struct Voices_case
{
  char const *input;
  char const *music;
  char const *log;
};

void
check_voices (std::vector<Voices_case> const &cases)
{
  for (Voices_case const &c : cases)
    {
      // A new run for each case keeps the log and the recorded calls of one input out of the next.
      Grammar_run run;
      run.parse (std::string (prelude) + c.input);
      std::string got;
      // Each entry is the argument list of one handler call, with the music as its first argument.
      for (SCM s = run.calls ("toplevel-music-handler"); scm_is_pair (s);
           s = scm_cdr (s))
        got += voices (scm_caar (s));
      EXPECT_EQ (got, c.music) << c.input;
      EXPECT_EQ (run.log (), c.log) << c.input;
    }
}

TEST (Voice_separator, parts)
{
  check_voices ({
    // Without separators nothing changes.
    {"<< c d >>", "(SimultaneousMusic (NoteEvent c 4) (NoteEvent d 4))", ""},
    {"<< c \\\\ d >>",
     "(SimultaneousMusic"
     " (Voice 1 Stem Rest Dots Script Fingering Tie Slur PhrasingSlur 1/0 (NoteEvent c 4))"
     " (Voice 2 Stem Rest Dots Script Fingering Tie Slur PhrasingSlur -1/0 (NoteEvent d 4)))",
     ""},
    {"<< c \\\\ d \\\\ e >>",
     "(SimultaneousMusic"
     " (Voice 1 Stem Rest Dots Script Fingering Tie Slur PhrasingSlur 1/0 (NoteEvent c 4))"
     " (Voice 2 Stem Rest Dots Script Fingering Tie Slur PhrasingSlur -1/0 (NoteEvent d 4))"
     " (Voice 3 Stem Rest Dots Script Fingering Tie Slur PhrasingSlur 1/1 (NoteEvent e 4)))",
     ""},
    // Beyond four: odd up, even down, a level for every two.
    {"<< c \\\\ d \\\\ e \\\\ f \\\\ g \\\\ a >>",
     "(SimultaneousMusic"
     " (Voice 1 Stem Rest Dots Script Fingering Tie Slur PhrasingSlur 1/0 (NoteEvent c 4))"
     " (Voice 2 Stem Rest Dots Script Fingering Tie Slur PhrasingSlur -1/0 (NoteEvent d 4))"
     " (Voice 3 Stem Rest Dots Script Fingering Tie Slur PhrasingSlur 1/1 (NoteEvent e 4))"
     " (Voice 4 Stem Rest Dots Script Fingering Tie Slur PhrasingSlur -1/1 (NoteEvent f 4))"
     " (Voice 5 Stem Rest Dots Script Fingering Tie Slur PhrasingSlur 1/2 (NoteEvent g 4))"
     " (Voice 6 Stem Rest Dots Script Fingering Tie Slur PhrasingSlur -1/2 (NoteEvent a 4)))",
     ""},
    // An empty part keeps its number; a part of two sounds at once.
    {"<< c \\\\ \\\\ e f >>",
     "(SimultaneousMusic"
     " (Voice 1 Stem Rest Dots Script Fingering Tie Slur PhrasingSlur 1/0 (NoteEvent c 4))"
     " (Voice 3 Stem Rest Dots Script Fingering Tie Slur PhrasingSlur 1/1"
     " (SimultaneousMusic (NoteEvent e 4) (NoteEvent f 4))))",
     ""},
    {"\\simultaneous { { c } \\\\ d }",
     "(SimultaneousMusic"
     " (Voice 1 Stem Rest Dots Script Fingering Tie Slur PhrasingSlur 1/0 (SequentialMusic (NoteEvent c 4)))"
     " (Voice 2 Stem Rest Dots Script Fingering Tie Slur PhrasingSlur -1/0 (NoteEvent d 4)))",
     ""},
    // Two blocks in a row reach the same voices.
    {"{ << c \\\\ d >> << e \\\\ f >> }",
     "(SequentialMusic"
     " (SimultaneousMusic"
     " (Voice 1 Stem Rest Dots Script Fingering Tie Slur PhrasingSlur 1/0 (NoteEvent c 4))"
     " (Voice 2 Stem Rest Dots Script Fingering Tie Slur PhrasingSlur -1/0 (NoteEvent d 4)))"
     " (SimultaneousMusic"
     " (Voice 1 Stem Rest Dots Script Fingering Tie Slur PhrasingSlur 1/0 (NoteEvent e 4))"
     " (Voice 2 Stem Rest Dots Script Fingering Tie Slur PhrasingSlur -1/0 (NoteEvent f 4))))",
     ""},
    // Outside simultaneous music the separator goes, with a warning.
    {"{ c \\\\ d }", "(SequentialMusic (NoteEvent c 4) (NoteEvent d 4))",
     "<string>:3:5: warning: voice separator outside simultaneous music\n"
     "{ c \n    \\\\ d }\n"},
  });
}

// The braces make one toplevel music whose elements are the seven commands in order. The four
// numbered voice commands give the same settings as voices 1 to 4 of the separator; \oneVoice
// reverts them, hence -/-.
TEST (Voice_separator, commands)
{
  Grammar_run run;
  run.parse (std::string (prelude)
             + "{ \\voiceOne \\voiceTwo \\voiceThree \\voiceFour \\oneVoice"
               " \\shiftOn \\shiftOff }");
  std::string got;
  // A shift command is a single wrapped override or revert, not a sequence, so it is shown in
  // full.
  for (SCM e = prop (scm_caar (run.calls ("toplevel-music-handler")), "elements");
       scm_is_pair (e); e = scm_cdr (e))
    got += (named (scm_car (e), "SequentialMusic") ? settings (scm_car (e))
                                                   : show (scm_car (e)))
           + "\n";
  EXPECT_EQ (got,
             "Stem Rest Dots Script Fingering Tie Slur PhrasingSlur 1/0\n"
             "Stem Rest Dots Script Fingering Tie Slur PhrasingSlur -1/0\n"
             "Stem Rest Dots Script Fingering Tie Slur PhrasingSlur 1/1\n"
             "Stem Rest Dots Script Fingering Tie Slur PhrasingSlur -1/1\n"
             "Stem Rest Dots Script Fingering Tie Slur PhrasingSlur -/-\n"
             "(ContextSpeccedMusic context-type=Bottom (OverrideProperty"
             " symbol=NoteColumn grob-property-path=(horizontal-shift)"
             " grob-value=1))\n"
             "(ContextSpeccedMusic context-type=Bottom (RevertProperty"
             " symbol=NoteColumn grob-property-path=(horizontal-shift)))\n");
  EXPECT_EQ (run.log (), "");
}
} // namespace
