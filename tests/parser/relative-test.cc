#include "grammar-run.hh"

#include <gtest/gtest.h>

namespace
{
// Each input after the data files' shorthands and music functions.
char const *const init_files = "\\include \"shorthands.vo\"\n"
                               "\\include \"music-functions-init.vo\"\n";

TEST (BarCheck, Table)
{
  Music_case const cases[] = {
    {"{ c4 d e f | g1 }", "(SequentialMusic (NoteEvent c 4) (NoteEvent d 4) (NoteEvent e 4) (NoteEvent f 4) (BarCheck) (NoteEvent g 1))", ""},
    {"{ c2( | d) }", "(SequentialMusic (NoteEvent c 2 articulations=((SlurEvent span-direction=-1))) (BarCheck) (NoteEvent d 2 articulations=((SlurEvent span-direction=1))))", ""},
    {"\\lyricmode { la | lu }", "(SequentialMusic (LyricEvent 4 text=\"la\") (BarCheck) (LyricEvent 4 text=\"lu\"))", ""},
    // Shorthands are identifiers like others.
    {"\"|\" = c { d | }", "(SequentialMusic (NoteEvent d 4) (NoteEvent c 4))", ""},
  };
  check_music_cases (cases, init_files);
}

// Each bar check is located where it is written.
TEST (BarCheck, Location)
{
  Grammar_run run;
  run.parse ("\\include \"shorthands.vo\"\n{ c | d |\n}");
  SCM const music = run.first ("toplevel-music-handler");
  SCM const where = vora_eval (
    "(lambda (m) (map (lambda (e) (vo:input-file-line-char-column"
    " (vo:music-property e 'origin))) (vo:music-property m 'elements)))");
  EXPECT_EQ (show (scm_call_1 (where, music)),
             "((\"<string>\" 2 2 2) (\"<string>\" 2 4 4) (\"<string>\" 2 6 6)"
             " (\"<string>\" 2 8 8))");
}

TEST (Relative, Table)
{
  Music_case const cases[] = {
    {"\\relative c' { c d e f g a b c }", "(RelativeOctaveMusic (SequentialMusic (NoteEvent c' 4) (NoteEvent d' 4) (NoteEvent e' 4) (NoteEvent f' 4) (NoteEvent g' 4) (NoteEvent a' 4) (NoteEvent b' 4) (NoteEvent c'' 4)))", ""},
    // Steps of a fourth or less go to the nearest note; octave marks
    // shift that.
    {"\\relative c'' { c g' f, c, b'' }", "(RelativeOctaveMusic (SequentialMusic (NoteEvent c'' 4) (NoteEvent g'' 4) (NoteEvent f' 4) (NoteEvent c 4) (NoteEvent b' 4)))", ""},
    {"\\relative c { b e }", "(RelativeOctaveMusic (SequentialMusic (NoteEvent b, 4) (NoteEvent e 4)))", ""},
    // Without a start pitch the first note is written absolute.
    {"\\relative { c'' b }", "(RelativeOctaveMusic (SequentialMusic (NoteEvent c'' 4) (NoteEvent b' 4)))", ""},
    {"\\relative { b, c }", "(RelativeOctaveMusic (SequentialMusic (NoteEvent b, 4) (NoteEvent c 4)))", ""},
    {"\\relative { f g }", "(RelativeOctaveMusic (SequentialMusic (NoteEvent f 4) (NoteEvent g 4)))", ""},
    // The first note of a chord is the reference of the next note.
    {"\\relative c' { <c e g> <f a c> }", "(RelativeOctaveMusic (SequentialMusic (EventChord (NoteEvent c' 4) (NoteEvent e' 4) (NoteEvent g' 4)) (EventChord (NoteEvent f' 4) (NoteEvent a' 4) (NoteEvent c'' 4))))", ""},
    {"\\relative c' { <g' b d> c }", "(RelativeOctaveMusic (SequentialMusic (EventChord (NoteEvent g' 4) (NoteEvent b' 4) (NoteEvent d'' 4)) (NoteEvent c'' 4)))", ""},
    // Rests and bar checks leave the reference alone.
    {"\\relative c'' { c r | g }", "(RelativeOctaveMusic (SequentialMusic (NoteEvent c'' 4) (RestEvent 4) (BarCheck) (NoteEvent g' 4)))", ""},
    // A note pitch or a music identifier as the music.
    {"m = { c d } \\relative c'' \\m", "(RelativeOctaveMusic (SequentialMusic (NoteEvent c'' 4) (NoteEvent d'' 4)))", ""},
    // The identifier's music itself is left alone.
    {"m = { c <e g> } \\relative c'' \\m \\m", "(RelativeOctaveMusic (SequentialMusic (NoteEvent c'' 4) (EventChord (NoteEvent e'' 4) (NoteEvent g'' 4)))) (SequentialMusic (NoteEvent c 4) (EventChord (NoteEvent e 4) (NoteEvent g 4)))", ""},
    // A chord repetition takes its notes later; the chord before stays the
    // reference.
    {"\\relative c' { <c e> q g' }", "(RelativeOctaveMusic (SequentialMusic (EventChord (NoteEvent c' 4) (NoteEvent e' 4)) (EventChord 4) (NoteEvent g' 4)))", ""},
    {"\\relative c' e", "(RelativeOctaveMusic (NoteEvent e' 4))", ""},
    // A nested \relative is left alone by the outer one.
    {"\\relative c' { c \\relative c''' { c } d }", "(RelativeOctaveMusic (SequentialMusic (NoteEvent c' 4) (RelativeOctaveMusic (SequentialMusic (NoteEvent c''' 4))) (NoteEvent d' 4)))", ""},
  };
  check_music_cases (cases, init_files);
}

// An octave check (c=') gives the octave the note must reach; a failed
// one is corrected to it and warned about.
TEST (Relative, OctaveChecks)
{
  Music_case const cases[] = {
    {"\\relative c' { c e g c=''  }", "(RelativeOctaveMusic (SequentialMusic (NoteEvent c' 4) (NoteEvent e' 4) (NoteEvent g' 4) (NoteEvent c'' 4 absolute-octave=1)))", ""},
    {"\\relative c' { c g'=' c }", "(RelativeOctaveMusic (SequentialMusic (NoteEvent c' 4) (NoteEvent g' 4 absolute-octave=0) (NoteEvent c'' 4)))", ""},
    {"\\relative c' { c g=' c }", "(RelativeOctaveMusic (SequentialMusic (NoteEvent c' 4) (NoteEvent g' 4 absolute-octave=0) (NoteEvent c'' 4)))",
     "<string>:3:18: warning: octave check failed; expected \"g'\", found: \"g\"\n\\relative c' { c \n                 g=' c }\n"},
  };
  check_music_cases (cases, init_files);
}
} // namespace
