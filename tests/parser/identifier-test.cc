#include "grammar-run.hh"

#include <gtest/gtest.h>

namespace
{
char const *const definitions = R"(
dashDot = "staccato"
dashLarger = "accent"
"~" = #(make-music 'TieEvent)
"(" = #(make-span-event 'SlurEvent -1)
"\\(" = #(make-span-event 'PhrasingSlurEvent -1)
mk = #(define-music-function () () (make-music 'SkipEvent))
)";

// Post-events bound to identifiers: one event alone, several folded into
// one PostEvents that a note takes apart again.
TEST (PostEventIdentifiers, Table)
{
  Music_case const cases[] = {
    {"x = -. { c\\x }", "(SequentialMusic (NoteEvent c 4 articulations=((ArticulationEvent articulation-type=\"staccato\"))))", ""},
    {"x = \\( { c\\x d\\x }", "(SequentialMusic (NoteEvent c 4 articulations=((PhrasingSlurEvent span-direction=-1))) (NoteEvent d 4 articulations=((PhrasingSlurEvent span-direction=-1))))", ""},
    {"x = ^\"up\" { c\\x }", "(SequentialMusic (NoteEvent c 4 articulations=((TextScriptEvent text=\"up\" direction=1))))", ""},
    // A fingering needs its direction: x = -3 is a number.
    {"x = _3 { c\\x }", "(SequentialMusic (NoteEvent c 4 articulations=((FingeringEvent digit=3 direction=-1))))", ""},
    // Written order, kept through a second identifier.
    {"x = -. -> ( { c\\x }", "(SequentialMusic (NoteEvent c 4 articulations=((ArticulationEvent articulation-type=\"staccato\") (ArticulationEvent articulation-type=\"accent\") (SlurEvent span-direction=-1))))", ""},
    {"x = ~ -1 y = \\x -. { c\\y }", "(SequentialMusic (NoteEvent c 4 articulations=((TieEvent) (FingeringEvent digit=1) (ArticulationEvent articulation-type=\"staccato\"))))", ""},
    // Alone in music, the events of the identifier are warned about where
    // they were written.
    {"x = -. -> { \\x }", "(SequentialMusic (EventChord (ArticulationEvent articulation-type=\"staccato\") (ArticulationEvent articulation-type=\"accent\")))", "<string>:8:5: warning: Unattached ArticulationEvent\nx = \n    -. -> { \\x }\n<string>:8:8: warning: Unattached ArticulationEvent\nx = -. \n       -> { \\x }\n"},
  };
  check_music_cases (cases, definitions);
}

// Embedded input that is one post-event.
TEST (PostEventIdentifiers, EmbeddedInput)
{
  struct
  {
    char const *input, *value, *log;
  } const cases[] = {
    {"-.", "(ArticulationEvent articulation-type=\"staccato\")", ""},
    {"^\\(", "(PhrasingSlurEvent direction=1 span-direction=-1)", ""},
    {"_2", "(FingeringEvent digit=2 direction=-1)", ""},
    // Several fold into one.
    {"-. \\( ->", "(PostEvents (ArticulationEvent articulation-type=\"staccato\") (PhrasingSlurEvent span-direction=-1) (ArticulationEvent articulation-type=\"accent\"))", ""},
    // A digit after '-' is a fingering, a real a number.
    {"-2", "(FingeringEvent digit=2)", ""},
    {"-2.5", "-2.5", ""},
    // A direction before what makes no post-event.
    {"-\\mk", "(PostEvents)", "x:1:2: error: post-event expected\n-\n \\mk\n"},
  };
  for (auto const &c : cases)
    {
      Grammar_run run;
      run.parse (definitions);
      EXPECT_EQ (show (run.parser->parse_string_expression (c.input, "x", 0)),
                 c.value)
        << c.input;
      EXPECT_EQ (run.log (), c.log) << c.input;
    }
}
} // namespace
