/*
 * Parses short inputs with chords, rests, tempo marks and figures and compares the resulting
 * music, printed as text, with what is expected. The tables give input, expected music and
 * expected log in each row, and check_music_cases runs them with the shared definitions in front;
 * an empty log means that nothing may be reported. Tests that need object identity, the error
 * level or a looser match on the log drive a Grammar_run themselves. Durations carry over from one
 * element to the next within an input, so a row's result can depend on what stands earlier in it.
 */
#include "grammar-run.hh"

#include "music.hh"

#include <gtest/gtest.h>

namespace
{
char const *const definitions = R"(
dashDot = "staccato"
note = #(make-music 'NoteEvent 'pitch (vo:make-pitch 0 1 0))
wrapped = #(make-music 'UnrelativableMusic 'element (make-music 'UnrelativableMusic 'element (make-music 'NoteEvent 'pitch (vo:make-pitch 0 2 0))))
seq = #(make-music 'UnrelativableMusic 'element (make-music 'SequentialMusic))
empty = #(make-music 'UnrelativableMusic)
mk = #(define-music-function () () (make-music 'NoteEvent 'pitch (vo:make-pitch 0 3 0)))
ev = #(define-event-function () () (make-music 'FingeringEvent 'digit 5))
mm = #(define-music-function (a b) (vo:music? vo:music?) (make-music 'SequentialMusic 'elements (list a b)))
)";

// Wrappers that contain themselves, written in place so that no copy of
// an identifier stands in the way.
char const *const self_wrapper
  = "#(let ((m (make-music 'UnrelativableMusic))) (vo:music-set-property! m 'element m) m)";
// A cycle of two: b holds a, and a is then made to hold b. Comparing a wrapper just with its own
// element would catch the case above but loop forever on this one.
char const *const wrapper_pair
  = "#(let* ((a (make-music 'UnrelativableMusic)) (b (make-music 'UnrelativableMusic 'element a))) (vo:music-set-property! a 'element b) b)";

// A post-event inside the angle brackets goes to the articulations of the note before it, while
// one after the chord becomes a further element of the EventChord. With no note before it, it is
// dropped with a warning. Refused music leaves the chord standing, if need be without elements.
TEST (Events, Chords)
{
  // Accidental marks toggle: e? sets both cautionary and force-accidental, while the two marks of
  // f!! cancel out. The blank after #5 is needed, since Scheme would otherwise read 5> as one
  // symbol.
  Music_case const cases[] = {
    {"{ <c e g>4 }", "(SequentialMusic (EventChord (NoteEvent c 4) (NoteEvent e 4) (NoteEvent g 4)))", ""},
    // The chord's duration becomes the default.
    {"{ <c e>8 <d> d }", "(SequentialMusic (EventChord (NoteEvent c 8) (NoteEvent e 8)) (EventChord (NoteEvent d 8)) (NoteEvent d 8))", ""},
    {"{ <c-. e!>4-1 }", "(SequentialMusic (EventChord (NoteEvent c 4 articulations=((ArticulationEvent articulation-type=\"staccato\"))) (NoteEvent e 4 force-accidental=#t) (FingeringEvent digit=1)))", ""},
    {"{ <c=' e? f!!>2 }", "(SequentialMusic (EventChord (NoteEvent c 2 absolute-octave=0) (NoteEvent e 2 cautionary=#t force-accidental=#t) (NoteEvent f 2)))", ""},
    {"{ <-. c> }", "(SequentialMusic (EventChord (NoteEvent c 4)))", "<string>:10:4: warning: Dropping unattachable ArticulationEvent\n{ <\n   -. c> }\n"},
    {"\\drummode { <bd sn>4 }", "(SequentialMusic (EventChord (NoteEvent 4 drum-type=bassdrum) (NoteEvent 4 drum-type=snare)))", ""},
    // Music from identifiers, functions and Scheme; other values drop out.
    {"{ <c \\note \\wrapped \\mk #5 > }", "(SequentialMusic (EventChord (NoteEvent c 4) (NoteEvent d' 4) (NoteEvent e' 4) (NoteEvent f' 4)))", ""},
    {"{ <c \\ev> }", "(SequentialMusic (EventChord (NoteEvent c 4 articulations=((FingeringEvent digit=5)))))", ""},
    {"{ <\\seq> }", "(SequentialMusic (EventChord))", "<string>:10:4: error: not a rhythmic event\n{ <\n   \\seq> }\n"},
    {"{ <\\empty c> }", "(SequentialMusic (EventChord (NoteEvent c 4)))", "<string>:10:4: error: not a rhythmic event\n{ <\n   \\empty c> }\n"},
  };
  check_music_cases (cases, definitions);
}

// A wrapper met again ends the unwrapping.
TEST (Events, CyclicWrapperInChord)
{
  for (char const *w : {self_wrapper, wrapper_pair})
    {
      Grammar_run run;
      // No definitions are put in front, as the wrapper is built by the input itself. The note c
      // must survive the refusal of the wrapper after it.
      run.parse (std::string ("{ <c ") + w + "> }");
      EXPECT_EQ (toplevel_music (run), "(SequentialMusic (EventChord (NoteEvent c 4)))");
      // Looks for the message alone, because the log also quotes the long Scheme expression.
      EXPECT_NE (run.log ().find ("error: not a rhythmic event"), std::string::npos)
        << run.log ();
      EXPECT_EQ (run.parser->error_level_, 1);
    }
}

// All notes of a chord hold one duration value.
TEST (Events, ChordNotesShareTheDuration)
{
  Grammar_run run;
  run.parse ("{ <c e g>4 }");
  Music *seq = unsmob<Music> (run.first ("toplevel-music-handler"));
  ASSERT_TRUE (seq);
  Music *chord = unsmob<Music> (scm_car (get_property (seq, "elements")));
  ASSERT_TRUE (chord);
  SCM const notes = get_property (chord, "elements");
  // Guards the scm_car below, which needs a pair, and makes sure that the loop visits three notes.
  ASSERT_EQ (scm_ilength (notes), 3);
  // The comparison is by identity, so equal durations built separately for each note would fail.
  SCM const d = get_property (unsmob<Music> (scm_car (notes)), "duration");
  for (SCM n = notes; scm_is_pair (n); n = scm_cdr (n))
    EXPECT_TRUE (scm_is_eq (get_property (unsmob<Music> (scm_car (n)), "duration"), d));
}

// The parser gives q an EventChord with a duration and post-events but no notes; it does not copy
// the chord before. In the last row the second R takes over the whole duration 1*2, factor
// included, but not the text attached to the first.
TEST (Events, RepetitionsAndRests)
{
  Music_case const cases[] = {
    // Post-events in written order; chords and repetitions as arguments.
    {"{ q-1-2 }", "(SequentialMusic (EventChord 4 (FingeringEvent digit=1) (FingeringEvent digit=2)))", ""},
    {"\\mm <c e>8 q", "(SequentialMusic (EventChord (NoteEvent c 8) (NoteEvent e 8)) (EventChord 8))", ""},
    {"{ q }", "(SequentialMusic (EventChord 4))", ""},
    {"{ q8-. }", "(SequentialMusic (EventChord 8 (ArticulationEvent articulation-type=\"staccato\")))", ""},
    {"{ R1*2 }", "(SequentialMusic (MultiMeasureRestMusic 1*2))", ""},
    {"{ R1*2^\"x\" R }", "(SequentialMusic (MultiMeasureRestMusic 1*2 articulations=((TextScriptEvent text=\"x\" direction=1))) (MultiMeasureRestMusic 1*2))", ""},
  };
  check_music_cases (cases, definitions);
}

// A tempo with a count yields the event and a setting of tempoWholesPerMinute, which is the unit's
// length times the count: a dotted half at 40 gives 3/4 * 40 = 30. A range enters by its mean, so
// 60-80 on a quarter gives 70/4 = 35/2. Text alone yields just the event.
TEST (Events, Tempo)
{
  // Errors leave usable music behind: a value that is no markup becomes the empty text, and 3,
  // which is no duration, is replaced by a whole note, so that 60 gives 60.
  Music_case const cases[] = {
    {"{ \\tempo 4 = 60-80 }", "(SequentialMusic (SequentialMusic (TempoChangeEvent tempo-unit=4 metronome-count=(60 . 80)) (ContextSpeccedMusic context-type=Score (PropertySet symbol=tempoWholesPerMinute value=#<Mom 35/2>))))", ""},
    {"{ \\tempo \"Allegro\" 4 = 120 }", "(SequentialMusic (SequentialMusic (TempoChangeEvent text=\"Allegro\" tempo-unit=4 metronome-count=120) (ContextSpeccedMusic context-type=Score (PropertySet symbol=tempoWholesPerMinute value=#<Mom 30>))))", ""},
    {"{ \\tempo \\markup \\bold fast }", "(SequentialMusic (TempoChangeEvent text=(#<procedure bold-markup (a b c)> \"fast\")))", ""},
    {"{ \\tempo \"Adagio\" }", "(SequentialMusic (TempoChangeEvent text=\"Adagio\"))", ""},
    {"{ \\tempo Adagio c }", "(SequentialMusic (TempoChangeEvent text=\"Adagio\") (NoteEvent c 4))", ""},
    {"{ \\tempo #\"Lento\" 2. = #40 }", "(SequentialMusic (SequentialMusic (TempoChangeEvent text=\"Lento\" tempo-unit=2. metronome-count=40) (ContextSpeccedMusic context-type=Score (PropertySet symbol=tempoWholesPerMinute value=#<Mom 30>))))", ""},
    {"{ \\tempo #5 }", "(SequentialMusic (TempoChangeEvent text=\"\"))", "<string>:10:10: error: markup expected\n{ \\tempo \n         #5 }\n"},
    {"{ \\tempo 3 = 60 }", "(SequentialMusic (SequentialMusic (TempoChangeEvent tempo-unit=1 metronome-count=60) (ContextSpeccedMusic context-type=Score (PropertySet symbol=tempoWholesPerMinute value=#<Mom 60>))))", "<string>:10:10: error: not a duration\n{ \\tempo \n         3 = 60 }\n"},
  };
  check_music_cases (cases, definitions);
}

// Counts may come from identifiers or Scheme, but must be unsigned integers. A lone refused count
// leaves the event without a tempo setting. In a range just the refused end becomes 0, and the
// setting stays: (3 . 0) has the mean 1.5, which enters as 2, and 2/4 gives 1/2.
TEST (Events, UnsignedNumbers)
{
  // In these strings a doubled backslash before n is the identifier \n of the input, whereas a
  // single one in the expected log is a line break.
  Music_case const cases[] = {
    {"n = 72 { \\tempo 4 = \\n }", "(SequentialMusic (SequentialMusic (TempoChangeEvent tempo-unit=4 metronome-count=72) (ContextSpeccedMusic context-type=Score (PropertySet symbol=tempoWholesPerMinute value=#<Mom 18>))))", ""},
    // A refused count is 0, which sets no tempo.
    {"n = 7.5 { \\tempo 4 = \\n }", "(SequentialMusic (TempoChangeEvent tempo-unit=4 metronome-count=0))", "<string>:10:22: error: not an unsigned integer\nn = 7.5 { \\tempo 4 = \n                     \\n }\n"},
    {"{ \\tempo 4 = #-1 }", "(SequentialMusic (TempoChangeEvent tempo-unit=4 metronome-count=0))", "<string>:10:14: error: not an unsigned integer\n{ \\tempo 4 = \n             #-1 }\n"},
    {"{ \\tempo 4 = #(+ 1 2) - #\"x\" }", "(SequentialMusic (SequentialMusic (TempoChangeEvent tempo-unit=4 metronome-count=(3 . 0)) (ContextSpeccedMusic context-type=Score (PropertySet symbol=tempoWholesPerMinute value=#<Mom 1/2>))))", "<string>:10:25: error: not an unsigned integer\n{ \\tempo 4 = #(+ 1 2) - \n                        #\"x\" }\n"},
  };
  check_music_cases (cases, definitions);
}

// Each plus adds 1/2 and each minus takes 1/2 away, so ++ gives 1 and +- gives 0. An alteration of
// 0 is still written out, unlike that of a figure without marks. A bracket marks its first and
// last figure, and a sign after the closing bracket still alters the figure before it, as the 5
// with -1/2 shows.
TEST (Events, Figures)
{
  // An underscore is a figure without a number. A refused value still leaves a figure, numbered 0,
  // and both refusals are reported. The blank after #'a keeps the closing angle bracket out of the
  // symbol.
  Music_case const cases[] = {
    {"\\figuremode { <6 4+>4 }", "(SequentialMusic (EventChord (BassFigureEvent 4 figure=6) (BassFigureEvent 4 figure=4 alteration=1/2)))", ""},
    {"\\figuremode { <_>8 <5> }", "(SequentialMusic (EventChord (BassFigureEvent 8)) (EventChord (BassFigureEvent 8 figure=5)))", ""},
    {"\\figuremode { <[6 4]> <[_+ 5]-> }", "(SequentialMusic (EventChord (BassFigureEvent 4 figure=6 bracket-start=#t) (BassFigureEvent 4 figure=4 bracket-stop=#t)) (EventChord (BassFigureEvent 4 alteration=1/2 bracket-start=#t) (BassFigureEvent 4 figure=5 alteration=-1/2 bracket-stop=#t)))", ""},
    // Alterations add up; ! is a natural.
    {"\\figuremode { <6++ 5-- 4+- 3!> }", "(SequentialMusic (EventChord (BassFigureEvent 4 figure=6 alteration=1) (BassFigureEvent 4 figure=5 alteration=-1) (BassFigureEvent 4 figure=4 alteration=0) (BassFigureEvent 4 figure=3 alteration=0)))", ""},
    {"\\figuremode { <6\\+ 5/ 4\\\\ 3\\!> }", "(SequentialMusic (EventChord (BassFigureEvent 4 figure=6 augmented=#t) (BassFigureEvent 4 figure=5 diminished=#t) (BassFigureEvent 4 figure=4 augmented-slash=#t) (BassFigureEvent 4 figure=3 no-continuation=#t)))", ""},
    {"\\figuremode { <\\markup \\italic x 6> }", "(SequentialMusic (EventChord (BassFigureEvent 4 text=(#<procedure italic-markup (a b c)> \"x\")) (BassFigureEvent 4 figure=6)))", ""},
    {"\\figuremode { <\"x\" y #7 #\"z\"> }", "(SequentialMusic (EventChord (BassFigureEvent 4 text=\"x\") (BassFigureEvent 4 text=\"y\") (BassFigureEvent 4 figure=7) (BassFigureEvent 4 text=\"z\")))", ""},
    {"\\figuremode { <#-1 #'a > }", "(SequentialMusic (EventChord (BassFigureEvent 4 figure=0) (BassFigureEvent 4 figure=0)))", "<string>:10:16: error: bass number expected\n\\figuremode { <\n               #-1 #'a > }\n<string>:10:20: error: bass number expected\n\\figuremode { <#-1 \n                   #'a > }\n"},
  };
  check_music_cases (cases, definitions);
}

// How the shifts resolve: each row reads as the longer construct.
TEST (Events, ConflictResolutions)
{
  Music_case const cases[] = {
    // Post-event tokens bind to the element before them.
    {"{ q-1 R1-. <c e>:16 <c e>\\3 }", "(SequentialMusic (EventChord 4 (FingeringEvent digit=1)) (MultiMeasureRestMusic 1 articulations=((ArticulationEvent articulation-type=\"staccato\"))) (EventChord (NoteEvent c 1) (NoteEvent e 1) (TremoloEvent tremolo-type=16)) (EventChord (NoteEvent c 1) (NoteEvent e 1) (StringNumberEvent string-number=3)))", ""},
    {"{ <c -1 e_2> }", "(SequentialMusic (EventChord (NoteEvent c 4 articulations=((FingeringEvent digit=1))) (NoteEvent e 4 articulations=((FingeringEvent digit=2 direction=-1)))))", ""},
    {"{ r-1 s_. } \\lyricmode { la -- }", "(SequentialMusic (RestEvent 4 articulations=((FingeringEvent digit=1))) (SkipEvent 4 articulations=((ArticulationEvent direction=-1 articulation-type=\"staccato\")))) (SequentialMusic (LyricEvent 4 text=\"la\" articulations=((HyphenEvent))))", ""},
    {"\\drummode { <bd-1 sn> }", "(SequentialMusic (EventChord (NoteEvent 4 drum-type=bassdrum articulations=((FingeringEvent digit=1))) (NoteEvent 4 drum-type=snare)))", ""},
    // Durations after duration-taking elements and after \tempo text.
    {"{ q 8 R 2 <c> 1 }", "(SequentialMusic (EventChord 8) (MultiMeasureRestMusic 2) (EventChord (NoteEvent c 1)))", ""},
    {"\\drummode { bd 8 } { r 8 s 2 c=' 8 } \\lyricmode { la 8 }", "(SequentialMusic (NoteEvent 8 drum-type=bassdrum)) (SequentialMusic (RestEvent 8) (SkipEvent 2) (NoteEvent c 8 absolute-octave=0)) (SequentialMusic (LyricEvent 8 text=\"la\"))", ""},
    {"{ \\tempo \"x\" 4 = 60 }", "(SequentialMusic (SequentialMusic (TempoChangeEvent text=\"x\" tempo-unit=4 metronome-count=60) (ContextSpeccedMusic context-type=Score (PropertySet symbol=tempoWholesPerMinute value=#<Mom 15>))))", ""},
    // Octave marks and marks after marks, inside a chord.
    {"{ c '' d , e! ! f!!! }", "(SequentialMusic (NoteEvent c'' 4) (NoteEvent d, 4) (NoteEvent e 4) (NoteEvent f 4 force-accidental=#t))", ""},
    {"{ <c'' e, g!!! a?? > }", "(SequentialMusic (EventChord (NoteEvent c'' 4) (NoteEvent e, 4) (NoteEvent g 4 force-accidental=#t) (NoteEvent a 4)))", ""},
    // ':' takes the number after it as the subdivision.
    {"{ c: 16 }", "(SequentialMusic (NoteEvent c 4 articulations=((TremoloEvent tremolo-type=16))))", ""},
    // A '-' after a tempo number makes a range.
    {"{ \\tempo 4 = 60 -80 }", "(SequentialMusic (SequentialMusic (TempoChangeEvent tempo-unit=4 metronome-count=(60 . 80)) (ContextSpeccedMusic context-type=Score (PropertySet symbol=tempoWholesPerMinute value=#<Mom 35/2>))))", ""},
    // A number with a unit.
    {"u = 2 n = 3\\u { \\tempo 4 = \\n }", "(SequentialMusic (SequentialMusic (TempoChangeEvent tempo-unit=4 metronome-count=6) (ContextSpeccedMusic context-type=Score (PropertySet symbol=tempoWholesPerMinute value=#<Mom 3/2>))))", ""},
  };
  check_music_cases (cases, definitions);
}

// A number with a unit is the product, after an integer or a real.
TEST (Events, NumbersWithUnits)
{
  Grammar_run run;
  // Times 2, the integer 3 stays exact and shows as 6, while the real 1.5 gives an inexact
  // product, shown as 3.0.
  run.parse ("u = 2 ux = 3\\u uy = 1.5\\u");
  EXPECT_EQ (show (run.lookup ("ux")), "6");
  EXPECT_EQ (show (run.lookup ("uy")), "3.0");
  EXPECT_EQ (run.log (), "");
}
} // namespace
