#include "grammar-run.hh"

#include "parser.hh"
#include "pitch.hh"
#include "vora-lexer.hh"

#include <gtest/gtest.h>

namespace
{
// Chord-mode music in a block: the toplevel music wrapped as \chordmode
// wraps it.
std::string
chords (std::string const &inner)
{
  return "(UnrelativableMusic (SequentialMusic " + inner + "))";
}

// The notes of each chord name, lowest first.
TEST (ChordMode, ChordNames)
{
  struct Case
  {
    char const *input;
    char const *music;
  };
  Case const cases[] = {
    {"c", "(EventChord (NoteEvent c 4) (NoteEvent e 4) (NoteEvent g 4))"},
    {"fis'", "(EventChord (NoteEvent fis' 4) (NoteEvent ais' 4) (NoteEvent cis'' 4))"},
    {"c:7", "(EventChord (NoteEvent c 4) (NoteEvent e 4) (NoteEvent g 4) (NoteEvent bes 4))"},
    {"c:m", "(EventChord (NoteEvent c 4) (NoteEvent ees 4) (NoteEvent g 4))"},
    {"c:m7", "(EventChord (NoteEvent c 4) (NoteEvent ees 4) (NoteEvent g 4) (NoteEvent bes 4))"},
    {"c:maj7", "(EventChord (NoteEvent c 4) (NoteEvent e 4) (NoteEvent g 4) (NoteEvent b 4))"},
    {"c:maj", "(EventChord (NoteEvent c 4) (NoteEvent e 4) (NoteEvent g 4) (NoteEvent b 4))"},
    {"c:maj9", "(EventChord (NoteEvent c 4) (NoteEvent e 4) (NoteEvent g 4) (NoteEvent b 4) (NoteEvent d' 4))"},
    {"c:dim", "(EventChord (NoteEvent c 4) (NoteEvent ees 4) (NoteEvent ges 4))"},
    {"c:aug", "(EventChord (NoteEvent c 4) (NoteEvent e 4) (NoteEvent gis 4))"},
    {"c:sus4", "(EventChord (NoteEvent c 4) (NoteEvent f 4) (NoteEvent g 4))"},
    {"c:sus2", "(EventChord (NoteEvent c 4) (NoteEvent d 4) (NoteEvent g 4))"},
    {"c:sus", "(EventChord (NoteEvent c 4) (NoteEvent f 4) (NoteEvent g 4))"},
    {"c:7sus4", "(EventChord (NoteEvent c 4) (NoteEvent f 4) (NoteEvent g 4) (NoteEvent bes 4))"},
    {"c:6", "(EventChord (NoteEvent c 4) (NoteEvent e 4) (NoteEvent g 4) (NoteEvent a 4))"},
    {"c:6.9", "(EventChord (NoteEvent c 4) (NoteEvent e 4) (NoteEvent g 4) (NoteEvent a 4) (NoteEvent d' 4))"},
    // The first step stacks the thirds below it; a thirteenth leaves out
    // the eleventh.
    {"c:9", "(EventChord (NoteEvent c 4) (NoteEvent e 4) (NoteEvent g 4) (NoteEvent bes 4) (NoteEvent d' 4))"},
    {"c:11", "(EventChord (NoteEvent c 4) (NoteEvent e 4) (NoteEvent g 4) (NoteEvent bes 4) (NoteEvent d' 4) (NoteEvent f' 4))"},
    {"c:13", "(EventChord (NoteEvent c 4) (NoteEvent e 4) (NoteEvent g 4) (NoteEvent bes 4) (NoteEvent d' 4) (NoteEvent a' 4))"},
    {"c:m7.5-", "(EventChord (NoteEvent c 4) (NoteEvent ees 4) (NoteEvent ges 4) (NoteEvent bes 4))"},
    {"c:7.9-", "(EventChord (NoteEvent c 4) (NoteEvent e 4) (NoteEvent g 4) (NoteEvent bes 4) (NoteEvent des' 4))"},
    // Removals after ^.
    {"c:7^5", "(EventChord (NoteEvent c 4) (NoteEvent e 4) (NoteEvent bes 4))"},
    {"c^3", "(EventChord (NoteEvent c 4) (NoteEvent g 4))"},
    {"c:9^3.7", "(EventChord (NoteEvent c 4) (NoteEvent g 4) (NoteEvent d' 4))"},
    // A slash pitch of the chord goes below it, another one is added.
    {"c/e", "(EventChord (NoteEvent e, 4) (NoteEvent c 4) (NoteEvent g 4))"},
    {"c/g", "(EventChord (NoteEvent g, 4) (NoteEvent c 4) (NoteEvent e 4))"},
    {"c:m7/e", "(EventChord (NoteEvent e, 4) (NoteEvent c 4) (NoteEvent ees 4) (NoteEvent g 4) (NoteEvent bes 4))"},
    {"c:m7/ees", "(EventChord (NoteEvent ees, 4) (NoteEvent c 4) (NoteEvent g 4) (NoteEvent bes 4))"},
    {"c:9/d", "(EventChord (NoteEvent d, 4) (NoteEvent c 4) (NoteEvent e 4) (NoteEvent g 4) (NoteEvent bes 4))"},
    {"c/+g", "(EventChord (NoteEvent g, 4) (NoteEvent c 4) (NoteEvent e 4) (NoteEvent g 4))"},
    {"c/+c", "(EventChord (NoteEvent c, 4) (NoteEvent c 4) (NoteEvent e 4) (NoteEvent g 4))"},
    {"c/e/+a", "(EventChord (NoteEvent a,, 4) (NoteEvent e, 4) (NoteEvent c 4) (NoteEvent g 4))"},
    // Durations: the written one, then the default.
    {"c2:7 d", "(EventChord (NoteEvent c 2) (NoteEvent e 2) (NoteEvent g 2) (NoteEvent bes 2)) (EventChord (NoteEvent d 2) (NoteEvent fis 2) (NoteEvent a 2))"},
    {"c4.*2/3:m", "(EventChord (NoteEvent c 4.*2/3) (NoteEvent ees 4.*2/3) (NoteEvent g 4.*2/3))"},
    // A chord written out note by note.
    {"<c e' g>2", "(EventChord (NoteEvent c 2) (NoteEvent e' 2) (NoteEvent g 2))"},
    // Post-events join the chord's elements.
    {"c_1", "(EventChord (NoteEvent c 4) (NoteEvent e 4) (NoteEvent g 4) (FingeringEvent digit=1 direction=-1))"},
    {"c:7_\"x\"_2", "(EventChord (NoteEvent c 4) (NoteEvent e 4) (NoteEvent g 4) (NoteEvent bes 4) (TextScriptEvent text=\"x\" direction=-1) (FingeringEvent digit=2 direction=-1))"},
  };
  for (Case const &c : cases)
    {
      Grammar_run run;
      run.parse (std::string ("\\chordmode { ") + c.input + " }");
      EXPECT_EQ (toplevel_music (run), chords (c.music)) << c.input;
      EXPECT_EQ (run.log (), "") << c.input;
    }
}

// The semitones above middle C of the notes of the chord NAME.
std::string
semitones (char const *name)
{
  SCM const notes = vora_eval (std::string ("(map (lambda (m) (vo:pitch-semitones"
                                            " (vo:music-property m 'pitch)))"
                                            " (construct-chord-elements"
                                            " (vo:make-pitch 0 0 0) (vo:make-duration 2)")
                               + name + "))");
  return show (notes);
}

// Alterations that the note printer cannot show, and the marks of a bass.
TEST (ChordMode, Construction)
{
  EXPECT_EQ (semitones (" (list 'chord-colon (cdr (assq 'dim chordmodifiers)) (list (vo:make-pitch 0 6 -1/2)))"),
             "(0 3 6 9)");
  EXPECT_EQ (semitones (" '()"), "(0 4 7)");
  // Unknown items and step 0 change nothing.
  EXPECT_EQ (semitones (" (list 'chord-colon 'foo (list (vo:make-pitch 0 -1 0)))"), "(0 4 7)");
  SCM const marks = vora_eval (
    "(map (lambda (m) (list (vo:music-property m 'bass)"
    "                       (vo:music-property m 'inversion)))"
    " (construct-chord-elements (vo:make-pitch 0 0 0) (vo:make-duration 2)"
    "  (list 'chord-colon (list 'chord-slash (vo:make-pitch 0 2 0))"
    "        (list 'chord-bass (vo:make-pitch 0 5 0)))))");
  EXPECT_EQ (show (marks), "((#t ()) (() #t) (() ()) (() ()))");
}

// Each conflict of chord mode goes to the longer construct.
TEST (ChordMode, Conflicts)
{
  Music_case const cases[] = {
    // A number after a tonic pitch is its duration, not a bare duration.
    {"\\chordmode { c 2 }", "(UnrelativableMusic (SequentialMusic (EventChord (NoteEvent c 2) (NoteEvent e 2) (NoteEvent g 2))))", ""},
    // A post-event after a chord belongs to it.
    {"\\chordmode { c:7 _1 }", "(UnrelativableMusic (SequentialMusic (EventChord (NoteEvent c 4) (NoteEvent e 4) (NoteEvent g 4) (NoteEvent bes 4) (FingeringEvent digit=1 direction=-1))))", ""},
    // A number after chord items is another step.
    {"\\chordmode { c:7 9 }", "(UnrelativableMusic (SequentialMusic (EventChord (NoteEvent c 4) (NoteEvent e 4) (NoteEvent g 4) (NoteEvent bes 4) (NoteEvent d' 4))))", ""},
    // UNSIGNED '+' is a raised step, UNSIGNED - a lowered one.
    {"\\chordmode { c:5+ c:7+ c:5- }", "(UnrelativableMusic (SequentialMusic (EventChord (NoteEvent c 4) (NoteEvent e 4) (NoteEvent gis 4)) (EventChord (NoteEvent c 4) (NoteEvent e 4) (NoteEvent g 4) (NoteEvent b 4)) (EventChord (NoteEvent c 4) (NoteEvent e 4) (NoteEvent ges 4))))", ""},
  };
  check_music_cases (cases);
}

// Steps too large for a pitch are reported and left out.
TEST (ChordMode, StepErrors)
{
  Music_case const cases[] = {
    {"\\chordmode { c:99999999999 }", "(UnrelativableMusic (SequentialMusic (EventChord (NoteEvent c 4) (NoteEvent e 4) (NoteEvent g 4))))", "<string>:1:16: error: not an unsigned integer\n\\chordmode { c:\n               99999999999 }\n"},
    {"\\chordmode { c:7.99999999999+.9 }", "(UnrelativableMusic (SequentialMusic (EventChord (NoteEvent c 4) (NoteEvent e 4) (NoteEvent g 4) (NoteEvent bes 4) (NoteEvent d' 4))))", "<string>:1:18: error: not an unsigned integer\n\\chordmode { c:7.\n                 99999999999+.9 }\n"},
    // A step that a pitch holds but that lies far past any staff is
    // refused, removed or added.
    {"\\chordmode { c^2147483647 }", "(UnrelativableMusic (SequentialMusic (EventChord (NoteEvent c 4) (NoteEvent e 4) (NoteEvent g 4))))", "<string>:1:16: error: chord step out of range: 2147483647\n\\chordmode { c^\n               2147483647 }\n"},
    {"\\chordmode { c^4294967297 }", "(UnrelativableMusic (SequentialMusic (EventChord (NoteEvent c 4) (NoteEvent e 4) (NoteEvent g 4))))", "<string>:1:16: error: not an unsigned integer\n\\chordmode { c^\n               4294967297 }\n"},
  };
  check_music_cases (cases);
}

// A step fifty octaves up and more is refused; the chord keeps its
// triad.
TEST (ChordMode, HugeStep)
{
  Grammar_run run;
  run.parse ("\\chordmode { c:2147483647 }");
  EXPECT_EQ (run.log (), "<string>:1:16: error: chord step out of range:"
                         " 2147483647\n\\chordmode { c:\n               "
                         "2147483647 }\n");
  SCM const count = scm_call_1 (vora_eval ("(lambda (m) (length (vo:music-property (car (vo:music-property (vo:music-property m 'element) 'elements)) 'elements)))"),
                                run.first ("toplevel-music-handler"));
  EXPECT_EQ (show (count), "3");
}

// A tonic pitch that reaches the grammar outside chord mode.
TEST (ChordMode, OutsideChordMode)
{
  Grammar_run run;
  Vora_lexer *lexer = run.parser->lexer_;
  lexer->push_extra_token (Input (), TONICNAME_PITCH, Pitch (-1, 0, 0).smobbed_copy ());
  lexer->push_extra_token (Input (), '{');
  run.parse ("_1 }");
  EXPECT_EQ (toplevel_music (run), "(SequentialMusic (EventChord (NoteEvent c 4) (NoteEvent e 4) (NoteEvent g 4) (FingeringEvent digit=1 direction=-1)))");
  EXPECT_EQ (run.log (), "error: have to be in Chord mode for chords\n");
}

// Tonic pitches as function arguments, as pitches and as music.
TEST (ChordMode, Arguments)
{
  char const *const definitions = R"(
pit = #(define-music-function (p) (vo:pitch?) (make-music 'NoteEvent 'pitch p))
mus = #(define-music-function (m) (vo:music?) m)
onm = #(define-music-function (n m) ((number? 5) vo:music?) m)
opm = #(define-music-function (p m) ((vo:pitch? #f) vo:music?) (make-music 'SequentialMusic 'elements (list (make-music 'NoteEvent 'pitch p) m)))
omp = #(define-music-function (m p) (vo:music? (vo:pitch? #f)) (make-music 'SequentialMusic 'elements (list m (make-music 'NoteEvent 'pitch p))))
)";
  Music_case const cases[] = {
    {"\\chordmode { \\pit e' }", "(UnrelativableMusic (SequentialMusic (NoteEvent e')))", ""},
    {"\\chordmode { \\mus c:7 }", "(UnrelativableMusic (SequentialMusic (EventChord (NoteEvent c 4) (NoteEvent e 4) (NoteEvent g 4) (NoteEvent bes 4))))", ""},
    {"\\chordmode { \\mus c }", "(UnrelativableMusic (SequentialMusic (EventChord (NoteEvent c 4) (NoteEvent e 4) (NoteEvent g 4))))", ""},
    // An optional argument that refuses the pitch is skipped.
    {"\\chordmode { \\onm d:m }", "(UnrelativableMusic (SequentialMusic (EventChord (NoteEvent d 4) (NoteEvent f 4) (NoteEvent a 4))))", ""},
    {"\\chordmode { \\opm d e2 }", "(UnrelativableMusic (SequentialMusic (SequentialMusic (NoteEvent d) (EventChord (NoteEvent e 2) (NoteEvent gis 2) (NoteEvent b 2)))))", ""},
    // A last optional argument.
    {"\\chordmode { \\omp c:m e }", "(UnrelativableMusic (SequentialMusic (SequentialMusic (EventChord (NoteEvent c 4) (NoteEvent ees 4) (NoteEvent g 4)) (NoteEvent e))))", ""},
  };
  check_music_cases (cases, definitions);
}
} // namespace

namespace
{
// Drum names: instruments and their short names.
TEST (ChordMode, DrumNames)
{
  Music_case const cases[] = {
    {"\\drummode { sn4 hhc cymc bda tamb }", "(SequentialMusic (NoteEvent 4 drum-type=snare) (NoteEvent 4 drum-type=closedhihat) (NoteEvent 4 drum-type=crashcymbal) (NoteEvent 4 drum-type=acousticbassdrum) (NoteEvent 4 drum-type=tambourine))", ""},
    {"\\drummode { ridecymbal8 }", "(SequentialMusic (NoteEvent 8 drum-type=ridecymbal))", ""},
  };
  check_music_cases (cases);
}
} // namespace
