// The completion engravers over real scores: a probe in the voice writes
// every step with the busy flags, and every head or rest with its cause's
// duration, length, autosplit-end and whether the cause is a copy of a
// heard event.  Extra steps show as steps without music.
#include "engraver-recorder.hh"
#include "heads-fixture.hh"

#include <cstdlib>
#include <iostream>
#include <string>

namespace
{
// Written into the source of a score, so heard starts empty for each one. The listener stores the
// events themselves and memq compares identity: an event made by the engraver is not in the list
// and gives copy=#t, even if it equals the heard one. A step is written from process-music, and so
// before the heads made in that step. A grace part follows the main part directly, with its own
// sign: "3/4-1/2" is main 3/4 and grace -1/2. A dash marks a property that is absent or of another
// type.
char const *const probe = R"(
#(define heard '())
#(define (moment-text m)
   (if (zero? (vo:moment-grace m))
       (vo:moment-main m)
       (format #f "~a~a" (vo:moment-main m) (vo:moment-grace m))))
#(define probe
   `((listeners
      (rhythmic-event . ,(lambda (e ev) (set! heard (cons ev heard)))))
     (process-music
      . ,(lambda (e)
           (let ((c (vo:translator-context e)))
             (vo:message "rec: step ~a busy=~a rest-busy=~a"
                         (moment-text (vo:context-current-moment c))
                         (vo:context-property c 'completionBusy)
                         (vo:context-property c 'restCompletionBusy)))))
     (acknowledgers
      (rhythmic-head-interface
       . ,(lambda (e g s)
            (let ((ev (vo:grob-property g 'cause))
                  (c (vo:translator-context e)))
              (vo:message "rec: ~a ~a ~a len=~a end=~a copy=~a pos=~a"
                          (moment-text (vo:context-current-moment c))
                          (assq-ref (vo:grob-property g 'meta) 'name)
                          (let ((d (vo:event-property ev 'duration)))
                            (if (vo:duration? d) (vo:duration->string d) '-))
                          (let ((l (vo:event-property ev 'length)))
                            (if (vo:moment? l) (moment-text l) '-))
                          (vo:event-property ev 'autosplit-end '-)
                          (not (memq ev heard))
                          (vo:grob-property g 'staff-position '-))))))))
)";

char const *const heads_voice = R"(
\layout { \context { \Voice \remove "Note_heads_engraver"
                     \consists "Completion_heads_engraver"
                     \consists #probe } }
)";
char const *const rest_voice = R"(
\layout { \context { \Voice \remove "Rest_engraver"
                     \consists "Completion_rest_engraver"
                     \consists #probe } }
)";

// Puts the probe, the voice layout and the music of a case together, in that order, into one
// source and checks the records. The given cases are left as they are, with sources that hold just
// the music; the full ones go into a second list.
void
run (char const *voice, std::vector<Engraver_case> const &cases)
{
  // Owns the full sources while the second list points into them. The space is reserved up front
  // so that adding a string does not move the earlier ones and spoil pointers already taken. The
  // vector must live until check_engravers returns.
  std::vector<std::string> keep;
  keep.reserve (cases.size ());
  std::vector<Engraver_case> with;
  for (Engraver_case const &c : cases)
    {
      keep.push_back (std::string (probe) + voice + c.source);
      with.push_back ({c.shown, keep.back ().c_str (), c.expected});
    }
  // With COMPLETION_DUMP set, even to an empty value, the actual record of a case is written to
  // standard output after its full source. This helps when expected texts have to be renewed. It
  // runs before the check and does not replace it, so the scores are then engraved an additional
  // time.
  if (std::getenv ("COMPLETION_DUMP"))
    for (Engraver_case const &c : with)
      std::cout << "=== " << c.source << "\n"
                << recorded (c.shown, c.source, "Tie TieColumn", false);
  // Just the ties and tie columns are asked for here; the lines about steps, heads and rests come
  // from the probe's messages, without their "rec: " mark. In an expected text the probe's lines
  // therefore stand first, in the order of time, and the tie rows follow after the last step,
  // starting again from the earliest moment.
  check_engravers (with, "Tie TieColumn");
}
} // namespace

// A split note keeps its total length: in 5/8 a whole note becomes 1/2 + 1/8 + 3/8. The first bar
// needs two heads, as 5/8 is neither a plain nor a dotted length. A part that is followed by
// another has end=#t, the last one end=#f, and neighbouring parts are joined by a tie, so three
// parts have two ties. Busy is #t at a step that begins with a part still to come, and #f when
// nothing is left over.
TEST (Completion_heads_engraver, splitting)
{
  // Parts keep the factor of a tuplet: the second triplet quarter starts at 11/12 with 1/12 left
  // in the bar, and an eighth times 2/3 fills just that. With a completionUnit of 1/4, the whole
  // note at 1/8 first gets an eighth to reach 1/4, then 1/2, 1/4 and 1/8. In the 1/128 case the
  // rest of the note is 3/128, a dotted 64th. With timing switched off there is no bar line to
  // split at, so the half is the heard event itself.
  run (heads_voice, {
    // In 4/4 a half at 3/4: two quarters from copies, tied over the bar
    // line; the step at 1 is an extra one.
    {"(Tie bounds) (TieColumn ties)", "{ s2. c'2 }",
     "step 0 busy=() rest-busy=()\n"
     "step 3/4 busy=#f rest-busy=()\n"
     "3/4 NoteHead 4 len=1/4 end=#t copy=#t pos=0\n"
     "step 1 busy=#t rest-busy=()\n"
     "1 NoteHead 4 len=1/4 end=#f copy=#t pos=0\n"
     "step 5/4 busy=#f rest-busy=()\n"
     "1 Tie - Voice bounds=(3/4 1)\n"
     "1 TieColumn Tie Voice ties=(Tie)\n"},
    {"(Tie bounds)", "{ \\time 3/4 c'1 }",
     "step 0 busy=() rest-busy=()\n"
     "0 NoteHead 2. len=3/4 end=#t copy=#t pos=0\n"
     "step 3/4 busy=#t rest-busy=()\n"
     "3/4 NoteHead 4 len=1/4 end=#f copy=#t pos=0\n"
     "step 1 busy=#f rest-busy=()\n"
     "3/4 Tie - Voice bounds=(0 3/4)\n"
     "3/4 TieColumn Tie Voice\n"},
    {"(Tie bounds)", "{ \\time 5/8 c'1 }",
     "step 0 busy=() rest-busy=()\n"
     "0 NoteHead 2 len=1/2 end=#t copy=#t pos=0\n"
     "step 1/2 busy=#t rest-busy=()\n"
     "1/2 NoteHead 8 len=1/8 end=#t copy=#t pos=0\n"
     "step 5/8 busy=#t rest-busy=()\n"
     "5/8 NoteHead 4. len=3/8 end=#f copy=#t pos=0\n"
     "step 1 busy=#f rest-busy=()\n"
     "1/2 Tie - Voice bounds=(0 1/2)\n"
     "1/2 TieColumn Tie Voice\n"
     "5/8 Tie - Voice bounds=(1/2 5/8)\n"
     "5/8 TieColumn Tie Voice\n"},
    // A note that fits is the heard event, re-set; no extra step.
    {"(Tie bounds)", "{ c'2 c'2 }",
     "step 0 busy=() rest-busy=()\n"
     "0 NoteHead 2 len=1/2 end=#f copy=#f pos=0\n"
     "step 1/2 busy=#f rest-busy=()\n"
     "1/2 NoteHead 2 len=1/2 end=#f copy=#f pos=0\n"
     "step 1 busy=#f rest-busy=()\n"},
    {"(Tie bounds) (TieColumn ties)", "{ s2. <c' e' g'>2 }",
     "step 0 busy=() rest-busy=()\n"
     "step 3/4 busy=#f rest-busy=()\n"
     "3/4 NoteHead 4 len=1/4 end=#t copy=#t pos=0\n"
     "3/4 NoteHead 4 len=1/4 end=#t copy=#t pos=2\n"
     "3/4 NoteHead 4 len=1/4 end=#t copy=#t pos=4\n"
     "step 1 busy=#t rest-busy=()\n"
     "1 NoteHead 4 len=1/4 end=#f copy=#t pos=0\n"
     "1 NoteHead 4 len=1/4 end=#f copy=#t pos=2\n"
     "1 NoteHead 4 len=1/4 end=#f copy=#t pos=4\n"
     "step 5/4 busy=#f rest-busy=()\n"
     "1 Tie - Voice bounds=(3/4 1)\n"
     "1 Tie - Voice bounds=(3/4 1)\n"
     "1 Tie - Voice bounds=(3/4 1)\n"
     "1 TieColumn Tie Voice ties=(Tie Tie Tie)\n"},
    // Every note of a step is split by the first one's duration.
    {"(Tie bounds)", "{ s2. << c'2 e'1 >> }",
     "step 0 busy=() rest-busy=()\n"
     "step 3/4 busy=#f rest-busy=()\n"
     "3/4 NoteHead 4 len=1/4 end=#t copy=#t pos=0\n"
     "3/4 NoteHead 4 len=1/4 end=#t copy=#t pos=2\n"
     "step 1 busy=#t rest-busy=()\n"
     "1 NoteHead 4 len=1/4 end=#f copy=#t pos=0\n"
     "1 NoteHead 4 len=1/4 end=#f copy=#t pos=2\n"
     "step 5/4 busy=#t rest-busy=()\n"
     "step 7/4 busy=#f rest-busy=()\n"
     "1 Tie - Voice bounds=(3/4 1)\n"
     "1 Tie - Voice bounds=(3/4 1)\n"
     "1 TieColumn Tie Voice\n"},
    {"(Tie bounds)", "{ s2. \\tuplet 3/2 { c'4 c'4 c'4 } }",
     "step 0 busy=() rest-busy=()\n"
     "step 3/4 busy=#f rest-busy=()\n"
     "3/4 NoteHead 4*2/3 len=1/6 end=#f copy=#f pos=0\n"
     "step 11/12 busy=#f rest-busy=()\n"
     "11/12 NoteHead 8*2/3 len=1/12 end=#t copy=#t pos=0\n"
     "step 1 busy=#t rest-busy=()\n"
     "1 NoteHead 8*2/3 len=1/12 end=#f copy=#t pos=0\n"
     "step 13/12 busy=#f rest-busy=()\n"
     "13/12 NoteHead 4*2/3 len=1/6 end=#f copy=#f pos=0\n"
     "step 5/4 busy=#f rest-busy=()\n"
     "1 Tie - Voice bounds=(11/12 1)\n"
     "1 TieColumn Tie Voice\n"},
    {"(Tie bounds)",
     "{ \\set completionUnit = #(vo:make-moment 1/4) s8 c'1 }",
     "step 0 busy=() rest-busy=()\n"
     "step 1/8 busy=#f rest-busy=()\n"
     "1/8 NoteHead 8 len=1/8 end=#t copy=#t pos=0\n"
     "step 1/4 busy=#t rest-busy=()\n"
     "1/4 NoteHead 2 len=1/2 end=#t copy=#t pos=0\n"
     "step 3/4 busy=#t rest-busy=()\n"
     "3/4 NoteHead 4 len=1/4 end=#t copy=#t pos=0\n"
     "step 1 busy=#t rest-busy=()\n"
     "1 NoteHead 8 len=1/8 end=#f copy=#t pos=0\n"
     "step 9/8 busy=#f rest-busy=()\n"
     "1/4 Tie - Voice bounds=(1/8 1/4)\n"
     "1/4 TieColumn Tie Voice\n"
     "3/4 Tie - Voice bounds=(1/4 3/4)\n"
     "3/4 TieColumn Tie Voice\n"
     "1 Tie - Voice bounds=(3/4 1)\n"
     "1 TieColumn Tie Voice\n"},
    // A part below a 64th is a 64th scaled to its length.
    {"(Tie bounds)", "{ s1*127/128 c'32 }",
     "step 0 busy=() rest-busy=()\n"
     "step 127/128 busy=#f rest-busy=()\n"
     "127/128 NoteHead 64*1/2 len=1/128 end=#t copy=#t pos=0\n"
     "step 1 busy=#t rest-busy=()\n"
     "1 NoteHead 64. len=3/128 end=#f copy=#t pos=0\n"
     "step 131/128 busy=#f rest-busy=()\n"
     "1 Tie - Voice bounds=(127/128 1)\n"
     "1 TieColumn Tie Voice\n"},
    {"(Tie bounds)", "{ \\set Timing.timing = ##f s2. c'2 }",
     "step 0 busy=() rest-busy=()\n"
     "step 3/4 busy=#f rest-busy=()\n"
     "3/4 NoteHead 2 len=1/2 end=#f copy=#f pos=0\n"
     "step 5/4 busy=#f rest-busy=()\n"},
    {"(Tie bounds)", "{ s2. \\grace c'2 d'4 }",
     "step 0 busy=() rest-busy=()\n"
     "step 3/4-1/2 busy=#f rest-busy=()\n"
     "3/4-1/2 NoteHead 4 len=1/4 end=#t copy=#t pos=0\n"
     "step 3/4 busy=#f rest-busy=()\n"
     "3/4 NoteHead 4 len=1/4 end=#f copy=#f pos=1\n"
     "step 1 busy=#f rest-busy=()\n"},
    {"(Tie bounds)",
     "{ \\set Timing.measurePosition = #(vo:make-moment 5/4) c'2 }",
     "programming error: invalid measure position: 5/4 of 1\n"
     "step 0 busy=() rest-busy=()\n"
     "0 NoteHead 2 len=1/2 end=#f copy=#f pos=0\n"
     "step 1/2 busy=#f rest-busy=()\n"
     "level 1\n"},
  });
}

// A value that cannot be used must not change the result: the half at 3/4 still becomes two tied
// quarters, just as with no setting. The cases with several notes show that the warning is given
// once, although the third half is split again. A function that fails is reported as an error,
// which also adds "level 1" at the end, whereas a warning does not.
TEST (Completion_heads_engraver, bad_values)
{
  // The first factor is usable: with 1/2 a part is a half scaled to 1/4, written "2*1/2", and two
  // of them fill the note. The message columns point at the first note after the setting: "{ \set
  // completionFactor = #0 s2. " is 33 characters, so c'2 is at column 34. In the last case an
  // event without a duration gets one unsplit head with dashes for its values, while the note
  // beside it is split by its own duration.
  run (heads_voice, {
    {"(Tie bounds)",
     "{ \\set completionFactor = #1/2 s2. c'2 }",
     "step 0 busy=() rest-busy=()\n"
     "step 3/4 busy=#f rest-busy=()\n"
     "3/4 NoteHead 2*1/2 len=1/4 end=#t copy=#t pos=0\n"
     "step 1 busy=#t rest-busy=()\n"
     "1 NoteHead 2*1/2 len=1/4 end=#f copy=#t pos=0\n"
     "step 5/4 busy=#f rest-busy=()\n"
     "1 Tie - Voice bounds=(3/4 1)\n"
     "1 TieColumn Tie Voice\n"},
    {"(Tie bounds)",
     "{ \\set completionFactor = #0 s2. c'2 c'2 c'2 }",
     "step 0 busy=() rest-busy=()\n"
     "source:36:34: warning: completionFactor must be a positive fraction; using the note's own\n"
     "step 3/4 busy=#f rest-busy=()\n"
     "3/4 NoteHead 4 len=1/4 end=#t copy=#t pos=0\n"
     "step 1 busy=#t rest-busy=()\n"
     "1 NoteHead 4 len=1/4 end=#f copy=#t pos=0\n"
     "step 5/4 busy=#f rest-busy=()\n"
     "5/4 NoteHead 2 len=1/2 end=#f copy=#f pos=0\n"
     "step 7/4 busy=#f rest-busy=()\n"
     "7/4 NoteHead 4 len=1/4 end=#t copy=#t pos=0\n"
     "step 2 busy=#t rest-busy=()\n"
     "2 NoteHead 4 len=1/4 end=#f copy=#t pos=0\n"
     "step 9/4 busy=#f rest-busy=()\n"
     "1 Tie - Voice bounds=(3/4 1)\n"
     "1 TieColumn Tie Voice\n"
     "2 Tie - Voice bounds=(7/4 2)\n"
     "2 TieColumn Tie Voice\n"},
    {"(Tie bounds)",
     "{ \\set completionFactor = #(lambda (c d) -1/2) s2. c'2 }",
     "step 0 busy=() rest-busy=()\n"
     "source:36:52: warning: completionFactor must be a positive fraction; using the note's own\n"
     "step 3/4 busy=#f rest-busy=()\n"
     "3/4 NoteHead 4 len=1/4 end=#t copy=#t pos=0\n"
     "step 1 busy=#t rest-busy=()\n"
     "1 NoteHead 4 len=1/4 end=#f copy=#t pos=0\n"
     "step 5/4 busy=#f rest-busy=()\n"
     "1 Tie - Voice bounds=(3/4 1)\n"
     "1 TieColumn Tie Voice\n"},
    {"(Tie bounds)",
     "{ \\set completionFactor = #(lambda (c d) (car d)) s2. c'2 }",
     "step 0 busy=() rest-busy=()\n"
     "source:36:55: error: Wrong type argument in position 1 (expecting pair): #<Duration 2 >\n"
     "step 3/4 busy=#f rest-busy=()\n"
     "3/4 NoteHead 4 len=1/4 end=#t copy=#t pos=0\n"
     "step 1 busy=#t rest-busy=()\n"
     "1 NoteHead 4 len=1/4 end=#f copy=#t pos=0\n"
     "step 5/4 busy=#f rest-busy=()\n"
     "1 Tie - Voice bounds=(3/4 1)\n"
     "1 TieColumn Tie Voice\n"
     "level 1\n"},
    {"(Tie bounds)",
     "{ \\set completionFactor = #(lambda (c d) (if (vo:context? c) (vo:duration-factor d) 0)) s2. c'2 }",
     "step 0 busy=() rest-busy=()\n"
     "source:36:93: warning: completionFactor must be a positive fraction; using the note's own\n"
     "step 3/4 busy=#f rest-busy=()\n"
     "3/4 NoteHead 4 len=1/4 end=#t copy=#t pos=0\n"
     "step 1 busy=#t rest-busy=()\n"
     "1 NoteHead 4 len=1/4 end=#f copy=#t pos=0\n"
     "step 5/4 busy=#f rest-busy=()\n"
     "1 Tie - Voice bounds=(3/4 1)\n"
     "1 TieColumn Tie Voice\n"},
    {"(Tie bounds)",
     "{ \\set completionUnit = #(vo:make-moment 0) s2. c'2 c'2 c'2 }",
     "step 0 busy=() rest-busy=()\n"
     "source:36:49: warning: completionUnit must be positive; ignored\n"
     "step 3/4 busy=#f rest-busy=()\n"
     "3/4 NoteHead 4 len=1/4 end=#t copy=#t pos=0\n"
     "step 1 busy=#t rest-busy=()\n"
     "1 NoteHead 4 len=1/4 end=#f copy=#t pos=0\n"
     "step 5/4 busy=#f rest-busy=()\n"
     "5/4 NoteHead 2 len=1/2 end=#f copy=#f pos=0\n"
     "step 7/4 busy=#f rest-busy=()\n"
     "7/4 NoteHead 4 len=1/4 end=#t copy=#t pos=0\n"
     "step 2 busy=#t rest-busy=()\n"
     "2 NoteHead 4 len=1/4 end=#f copy=#t pos=0\n"
     "step 9/4 busy=#f rest-busy=()\n"
     "1 Tie - Voice bounds=(3/4 1)\n"
     "1 TieColumn Tie Voice\n"
     "2 Tie - Voice bounds=(7/4 2)\n"
     "2 TieColumn Tie Voice\n"},
    {"(Tie bounds)",
     "{ s2. #(make-music 'NoteEvent 'pitch (vo:make-pitch 0 1 0)) c'2 }",
     "step 0 busy=() rest-busy=()\n"
     "step 3/4 busy=#f rest-busy=()\n"
     "3/4 NoteHead - len=- end=- copy=#f pos=1\n"
     "3/4 NoteHead 4 len=1/4 end=#t copy=#t pos=0\n"
     "step 1 busy=#t rest-busy=()\n"
     "1 NoteHead 4 len=1/4 end=#f copy=#t pos=0\n"
     "step 5/4 busy=#f rest-busy=()\n"
     "1 Tie - Voice bounds=(3/4 1)\n"
     "1 TieColumn Tie Voice\n"},
  });
}

// Rests are split at the same places as notes, but their parts are not tied and carry no
// autosplit-end, hence end=- and no Tie rows. The state shows in rest-busy instead of busy. A rest
// that fits into the bar uses the heard event, as a note does. A rest written with a pitch passes
// its position on to its parts: both quarters of a'2\rest are at 5, while the plain r4 after it
// has none.
TEST (Completion_rest_engraver, splitting)
{
  // A measure position past the bar, 5/4 of 1, leaves the half rest whole, and here without the
  // programming error that the heads give. With a completionUnit of 1/4 it is split nevertheless:
  // from 9/8 the next multiple of the unit is 5/4, so the parts are 1/8, then 1/4, then the
  // remaining 1/8. In the last case the factor 0 is warned about once for two rests, and the first
  // is still split into two quarters.
  run (rest_voice, {
    {"(Tie bounds)", "{ s2. r2 }",
     "step 0 busy=() rest-busy=()\n"
     "step 3/4 busy=() rest-busy=#f\n"
     "3/4 Rest 4 len=1/4 end=- copy=#t pos=-\n"
     "step 1 busy=() rest-busy=#t\n"
     "1 Rest 4 len=1/4 end=- copy=#t pos=-\n"
     "step 5/4 busy=() rest-busy=#f\n"},
    {"(Tie bounds)", "{ \\time 3/4 r1 }",
     "step 0 busy=() rest-busy=()\n"
     "0 Rest 2. len=3/4 end=- copy=#t pos=-\n"
     "step 3/4 busy=() rest-busy=#t\n"
     "3/4 Rest 4 len=1/4 end=- copy=#t pos=-\n"
     "step 1 busy=() rest-busy=#f\n"},
    {"(Tie bounds)", "{ r2 r2 }",
     "step 0 busy=() rest-busy=()\n"
     "0 Rest 2 len=1/2 end=- copy=#f pos=-\n"
     "step 1/2 busy=() rest-busy=#f\n"
     "1/2 Rest 2 len=1/2 end=- copy=#f pos=-\n"
     "step 1 busy=() rest-busy=#f\n"},
    {"(Tie bounds)", "{ s2. a'2\\rest r4 }",
     "step 0 busy=() rest-busy=()\n"
     "step 3/4 busy=() rest-busy=#f\n"
     "3/4 Rest 4 len=1/4 end=- copy=#t pos=5\n"
     "step 1 busy=() rest-busy=#t\n"
     "1 Rest 4 len=1/4 end=- copy=#t pos=5\n"
     "step 5/4 busy=() rest-busy=#f\n"
     "5/4 Rest 4 len=1/4 end=- copy=#f pos=-\n"
     "step 3/2 busy=() rest-busy=#f\n"},
    {"(Tie bounds)",
     "{ \\set Timing.measurePosition = #(vo:make-moment 5/4) r2 }",
     "step 0 busy=() rest-busy=()\n"
     "0 Rest 2 len=1/2 end=- copy=#f pos=-\n"
     "step 1/2 busy=() rest-busy=#f\n"},
    {"(Tie bounds)",
     "{ \\set completionUnit = #(vo:make-moment 1/4)"
     "  \\set Timing.measurePosition = #(vo:make-moment 9/8) r2 }",
     "step 0 busy=() rest-busy=()\n"
     "0 Rest 8 len=1/8 end=- copy=#t pos=-\n"
     "step 1/8 busy=() rest-busy=#t\n"
     "1/8 Rest 4 len=1/4 end=- copy=#t pos=-\n"
     "step 3/8 busy=() rest-busy=#t\n"
     "3/8 Rest 8 len=1/8 end=- copy=#t pos=-\n"
     "step 1/2 busy=() rest-busy=#f\n"},
    {"(Tie bounds)", "{ \\set completionFactor = #0 s2. r2 r2 }",
     "step 0 busy=() rest-busy=()\n"
     "source:36:34: warning: completionFactor must be a positive fraction; using the note's own\n"
     "step 3/4 busy=() rest-busy=#f\n"
     "3/4 Rest 4 len=1/4 end=- copy=#t pos=-\n"
     "step 1 busy=() rest-busy=#t\n"
     "1 Rest 4 len=1/4 end=- copy=#t pos=-\n"
     "step 5/4 busy=() rest-busy=#f\n"
     "5/4 Rest 2 len=1/2 end=- copy=#f pos=-\n"
     "step 7/4 busy=() rest-busy=#f\n"},
  });
}
