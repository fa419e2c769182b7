#include "engraver-recorder.hh"
#include "heads-fixture.hh"

namespace
{
char const *const names = "NoteHead Stem Flag";
char const *const shown
  = "(NoteHead font-size) (Stem direction length-fraction) (Flag font-size)";
} // namespace

TEST (Grace_engraver, grace_settings)
{
  check_engravers (
    {
      // Grace notes first: the settings hold from the first step.
      {shown, "{ \\grace c''8 d''4 }", "0 NoteHead note-event Voice font-size=-3\n"
       "0 Stem NoteHead Voice direction=1 length-fraction=0.8\n"
       "0 Flag Stem Voice font-size=-3\n"
       "0 NoteHead note-event Voice font-size=-\n"
       "0 Stem NoteHead Voice direction=-1 length-fraction=-\n"},
      // Pushed, removed at the main note, pushed again.
      {shown, "{ \\grace c''8 d''4 \\grace e''8 f''4 }", "0 NoteHead note-event Voice font-size=-3\n"
       "0 Stem NoteHead Voice direction=1 length-fraction=0.8\n"
       "0 Flag Stem Voice font-size=-3\n"
       "0 NoteHead note-event Voice font-size=-\n"
       "0 Stem NoteHead Voice direction=-1 length-fraction=-\n"
       "1/4 NoteHead note-event Voice font-size=-3\n"
       "1/4 Stem NoteHead Voice direction=1 length-fraction=0.8\n"
       "1/4 Flag Stem Voice font-size=-3\n"
       "1/4 NoteHead note-event Voice font-size=-\n"
       "1/4 Stem NoteHead Voice direction=-1 length-fraction=-\n"},
      // An override of somebody else's stays.
      {"(NoteHead font-size)",
       "{ \\grace { c''8 \\override NoteHead.font-size = #2 d''8 } e''4 }", "0 NoteHead note-event Voice font-size=-3\n"
       "0 Stem NoteHead Voice\n"
       "0 #f - Voice\n"
       "0 NoteHead note-event Voice font-size=2\n"
       "0 Stem NoteHead Voice\n"
       "0 #f - Voice\n"
       "0 NoteHead note-event Voice font-size=2\n"
       "0 Stem NoteHead Voice\n"},
      {"(NoteHead font-size)",
       "{ \\set Score.graceSettings = #'() \\grace c''8 d''4 }", "0 NoteHead note-event Voice font-size=-\n"
       "0 Stem NoteHead Voice\n"
       "0 Flag Stem Voice\n"
       "0 NoteHead note-event Voice font-size=-\n"
       "0 Stem NoteHead Voice\n"},
      // An unknown context and a value of the wrong type are skipped,
      // with warnings at the \\set; the other entries apply.
      {"(NoteHead font-size)",
       "{ \\set Score.graceSettings = #'((Nowhere NoteHead font-size 2)"
       "    (Voice Stem direction up)"
       "    (Staff NoteHead (font-size) 1)) \\grace c''8 d''4 }",
       "source:1:3: warning: cannot find context from graceSettings: Nowhere\n"
       "source:1:3: warning: type check for `direction' failed; value `up' must be of type `direction?'\n"
       "0 NoteHead note-event Voice font-size=1\n"
       "0 Stem NoteHead Voice\n"
       "0 Flag Stem Voice\n"
       "0 NoteHead note-event Voice font-size=-\n"
       "0 Stem NoteHead Voice\n"},
      // Settings given in \\with: the warning at the music that made the
      // context, once for them.
      {"(NoteHead font-size)",
       "\\new Voice \\with { graceSettings = #'((Nowhere NoteHead font-size 2)) }"
       " { d''4 \\grace c''8 d''4 \\grace c''8 d''4 }",
       "source:1:1: warning: cannot find context from graceSettings: Nowhere\n"
       "0 NoteHead note-event Voice font-size=-\n"
       "0 Stem NoteHead Voice\n"
       "1/4 NoteHead note-event Voice font-size=-\n"
       "1/4 Stem NoteHead Voice\n"
       "1/4 Flag Stem Voice\n"
       "1/4 NoteHead note-event Voice font-size=-\n"
       "1/4 Stem NoteHead Voice\n"
       "1/2 NoteHead note-event Voice font-size=-\n"
       "1/2 Stem NoteHead Voice\n"
       "1/2 Flag Stem Voice\n"
       "1/2 NoteHead note-event Voice font-size=-\n"
       "1/2 Stem NoteHead Voice\n"},
      // Malformed entries (three elements, a path of no symbols, no
      // list) are refused where they are set: the settings before stay.
      {"(NoteHead font-size)",
       "{ \\set Score.graceSettings = #'((Voice NoteHead font-size)"
       "    (Voice (NoteHead) font-size 1) 7) \\grace c''8 d''4 }",
       "source:1:3: warning: type check for `graceSettings' failed; value"
       " `((Voice NoteHead font-size) (Voice (NoteHead) font-size 1) 7)'"
       " must be of type `grace settings list'\n"
       "0 NoteHead note-event Voice font-size=-3\n"
       "0 Stem NoteHead Voice\n"
       "0 Flag Stem Voice\n"
       "0 NoteHead note-event Voice font-size=-\n"
       "0 Stem NoteHead Voice\n"},
    },
    names, true);
}

// The listener of grace changes goes with the engraver.
TEST (Grace_engraver, listener_removed)
{
  check_engravers (
    {
      {"()",
       "#(define (grace-listened? e)"
       "   (and (memq 'GraceChange (vo:listened-event-types"
       "          (vo:context-event-source (vo:translator-context e)))) #t))"
       "\\new Voice \\with { \\consists"
       "  #`((process-music . ,(lambda (e) (vo:message \"rec: step ~a\""
       "                                  (grace-listened? e))))"
       "    (finalize . ,(lambda (e) (vo:message \"rec: end ~a\""
       "                              (grace-listened? e))))) }"
       "{ c''4 }",
       "step #t\n"
       "step #t\n"
       "end #f\n"
       "0 NoteHead note-event Voice\n"},
    },
    "NoteHead");
}
