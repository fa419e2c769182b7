/*
 * Checks the helpers that turn parsed pieces into music: attaching post events, building
 * durations, chord steps and key lists, and making events from simple values. Inputs are mostly
 * Scheme text that eval_vora evaluates; the C++ helper gets the value, and its result is compared
 * as text from show_music or vo_scm_write_string, or by identity where sharing matters. Tests that
 * use the short constructors evaluate defs first, because the case strings call them by name.
 * Where messages matter, a Log_capture is alive during the call and its text is compared too.
 */
#include "parser-run.hh"

#include "music-helpers.hh"
#include "text-interface.hh"
#include "warn.hh"

#include <gtest/gtest.h>

namespace
{
// Articulations told apart by their type; music that cannot take them.
char const *const defs = R"(
(define (art n) (make-music 'ArticulationEvent 'articulation-type n))
(define (note) (make-music 'NoteEvent))
(define (seq . l) (make-music 'SequentialMusic 'elements l))
(define (sim . l) (make-music 'SimultaneousMusic 'elements l))
(define (scaled m) (make-music 'TimeScaledMusic 'element m))
)";

// The log is compared as a whole, so an empty string demands silence and the number of warnings
// counts. Events after music that refuses them give one warning for the group, while leading
// events gathered in a chord give one each.
struct Reverse_case
{
  char const *input; // the music in input order
  // Decides what becomes of events that no music takes: true gathers them in an EventChord with an
  // "Unattached" warning, false leaves them out with a "Dropping" warning.
  bool add_chords;
  // Matters when the list holds nothing but post events: one comes back bare and several in a
  // PostEvents wrapper, not in a list. Once a note follows, as in (art 'a) (art 'b) (note), the
  // events become an EventChord even with true here.
  bool allow_partial;
  char const *result;
  char const *log;
};

TEST (Music_helpers, ReverseMusicList)
{
  eval_vora (defs);
  Reverse_case const cases[] = {
    {"(list (note) (art 'a) (art 'b))", true, false,
     "[(NoteEvent articulations:[(ArticulationEvent a) (ArticulationEvent b)])]",
     ""},
    // Into the last element, through wrappers.
    {"(list (note) (scaled (seq (note) (note))) (art 'a))", true, false,
     "[(NoteEvent) (TimeScaledMusic element:(SequentialMusic elements:[(NoteEvent)"
     " (NoteEvent articulations:[(ArticulationEvent a)])]))]",
     ""},
    {"(list (sim) (art 'a) (art 'b))", true, false,
     "[(SimultaneousMusic) (EventChord elements:[(ArticulationEvent a)"
     " (ArticulationEvent b)])]",
     "warning: Unattached ArticulationEvent\n"},
    {"(list (sim) (art 'a) (art 'b))", false, false, "[(SimultaneousMusic)]",
     "warning: Dropping unattachable ArticulationEvent\n"},
    {"(list (seq) (art 'a))", false, false, "[(SequentialMusic)]",
     "warning: Dropping unattachable ArticulationEvent\n"},
    {"(list (art 'a))", true, true, "(ArticulationEvent a)", ""},
    {"(list (art 'a) (art 'b))", true, true,
     "(PostEvents elements:[(ArticulationEvent a) (ArticulationEvent b)])", ""},
    {"(list (art 'a) (art 'b))", true, false,
     "[(EventChord elements:[(ArticulationEvent a) (ArticulationEvent b)])]",
     "warning: Unattached ArticulationEvent\n"
     "warning: Unattached ArticulationEvent\n"},
    {"(list (art 'a) (art 'b) (note))", true, true,
     "[(EventChord elements:[(ArticulationEvent a) (ArticulationEvent b)])"
     " (NoteEvent)]",
     "warning: Unattached ArticulationEvent\n"
     "warning: Unattached ArticulationEvent\n"},
    {"(list (art 'a) (note))", false, false, "[(NoteEvent)]",
     "warning: Dropping unattachable ArticulationEvent\n"},
    {"'()", true, true, "[]", ""},
  };
  Parser_run run;
  for (Reverse_case const &c : cases)
    {
      // reverse_music_list wants the newest element first, so the input order of the table is
      // turned round: (note) (art 'a) (art 'b) is passed as b, a, note.
      SCM const list = scm_reverse (eval_vora (c.input));
      // Opened after the input is evaluated and anew for each case, so the text holds just what
      // this call logged.
      Log_capture log;
      SCM const result = reverse_music_list (run.parser, Input (), list,
                                             c.add_chords, c.allow_partial);
      EXPECT_EQ (show_music (result), c.result) << c.input;
      EXPECT_EQ (log.text (), c.log) << c.input;
    }
  // The one parser has served all the cases by now; warnings must not have raised its error level.
  EXPECT_EQ (run.parser->error_level_, 0);
}

TEST (Music_helpers, AddPostEventsStopsInCircularMusic)
{
  eval_vora (defs);
  // A SequentialMusic whose one element is itself. The search for the last element finds no end
  // here, so it has to notice the cycle or this test would not return.
  SCM const loop
    = eval_vora ("(let ((s (seq))) (vo:music-set-property! s 'elements (list s)) s)");
  SCM const events = eval_vora ("(list (art 'a))");
  // True means that events were left without a place, as happens with circular music and with null
  // music. With no events to place the result is false, even for the loop.
  EXPECT_TRUE (add_post_events (unsmob<Music> (loop), events));
  EXPECT_FALSE (add_post_events (unsmob<Music> (loop), SCM_EOL));
  EXPECT_TRUE (add_post_events (nullptr, events));
}

TEST (Music_helpers, PostEventWrapperSharesItsTweaks)
{
  eval_vora (defs);
  // e1 has no tweaks and e2 has one of its own, so both ways of merging are seen. They are defined
  // at top level so that the test can look at them again after the call.
  SCM const wrapper = eval_vora (R"(
(define e1 (art 'a))
(define e2 (art 'b))
(vo:music-set-property! e2 'tweaks '((c . 3)))
(let ((w (make-music 'PostEvents 'elements (list e1 e2)
                     'tweaks '((a . 1) (b . 2)) 'direction 1)))
  w))");
  SCM const tail = eval_vora ("(list (art 'z))");
  SCM const result = post_event_cons (wrapper, tail);
  EXPECT_EQ (show_music (result),
             "[(ArticulationEvent a) (ArticulationEvent b) (ArticulationEvent z)]");
  // The two events are put in front of the given list itself, not of a copy: after two cells comes
  // the same tail object.
  EXPECT_TRUE (scm_is_eq (scm_cddr (result), tail));
  // e1 and e2 are looked up by name, so this shows the events themselves changed. The wrapper's
  // tweaks arrive in reverse order, b before a, and ahead of e2's own c; the direction is set on
  // both.
  EXPECT_EQ (vo_scm_write_string (eval_vora (
               "(map (lambda (e) (list (vo:music-property e 'tweaks)"
               " (vo:music-property e 'direction))) (list e1 e2))")),
             "((((b . 2) (a . 1)) 1) (((b . 2) (a . 1) (c . 3)) 1))");
  // Not music: the list as it is; plain events go in front.
  EXPECT_TRUE (scm_is_eq (post_event_cons (scm_from_int (1), tail), tail));
  EXPECT_TRUE (scm_is_eq (
    post_event_cons (eval_vora ("(make-music 'PostEvents)"), tail), tail));
}

TEST (Music_helpers, MakeDuration)
{
  // An integer must be an exact power of two, so 3, 0, -4 and 4.0 give the undefined value. A
  // duration is extended instead: log 2 with one dot and factor 2/3, given one more dot and factor
  // 3, becomes "4..*2", since 2/3 * 3 = 2.
  struct Case
  {
    char const *d;
    int dots;
    // Null stands for no factor at all and is passed as SCM_UNDEFINED. A factor must be exact and
    // of moderate size: 0.5 and 2^70 are both refused.
    char const *factor;
    char const *result;
  } const cases[] = {
    {"8", 1, nullptr, "8."},
    {"1", 0, nullptr, "1"},
    {"16", 0, "2/3", "16*2/3"},
    {"0", 0, nullptr, "#<undefined>"},
    {"3", 0, nullptr, "#<undefined>"},
    {"-4", 0, nullptr, "#<undefined>"},
    {"99999999999999999999", 0, nullptr, "#<undefined>"},
    {"4.0", 0, nullptr, "#<undefined>"},
    {"4", 0, "(expt 2 70)", "#<undefined>"},
    {"4", 0, "0.5", "#<undefined>"},
    {"(vo:make-duration 2 1 2/3)", 2, nullptr, "4...*2/3"},
    {"(vo:make-duration 2 1 2/3)", 1, "3", "4..*2"},
    {"(vo:make-duration 3)", 0, "1/2", "8*1/2"},
  };
  for (Case const &c : cases)
    {
      SCM const factor = c.factor ? eval_vora (c.factor) : SCM_UNDEFINED;
      SCM const d = make_duration (eval_vora (c.d), c.dots, factor);
      EXPECT_EQ (show_music (d), c.result) << c.d << " " << c.dots;
    }
  SCM const d = eval_vora ("(vo:make-duration 2)");
  // With no dots and no factor to add, the same duration object comes back, not an equal copy.
  EXPECT_TRUE (scm_is_eq (make_duration (d), d));
}

TEST (Music_helpers, MakeChordStep)
{
  struct Case
  {
    // Steps count from 1 and note names from 0, seven to the octave: step 14 is 13 above the root,
    // 13 = 1 * 7 + 6, so octave 1 and note name 6.
    int step;
    Rational alteration;
    int octave, notename;
    // The seventh is flat unless altered, in higher octaves too, and the given alteration is added
    // to that: 0 gives a flat, a sharp gives 0.
    Rational result_alteration;
  } const cases[] = {
    {1, Rational (0), 0, 0, Rational (0)},
    {3, FLAT_ALTERATION, 0, 2, FLAT_ALTERATION},
    {7, Rational (0), 0, 6, FLAT_ALTERATION},
    {7, SHARP_ALTERATION, 0, 6, Rational (0)},
    {14, Rational (0), 1, 6, FLAT_ALTERATION},
    {9, Rational (0), 1, 1, Rational (0)},
  };
  for (Case const &c : cases)
    {
      Pitch const *p
        = unsmob<Pitch> (make_chord_step (scm_from_int (c.step), c.alteration));
      // Ends the test if the result is no pitch, because the checks below dereference p.
      ASSERT_TRUE (p) << c.step;
      EXPECT_EQ (p->get_octave (), c.octave) << c.step;
      EXPECT_EQ (p->get_notename (), c.notename) << c.step;
      EXPECT_EQ (p->get_alteration (), c.result_alteration) << c.step;
    }
}

TEST (Music_helpers, MakeReverseKeyList)
{
  // Strings turn into symbols, and a lone string, symbol or index counts as a list of one. A
  // single bad element, such as 1.5 or #t, or an improper list makes the whole result undefined.
  struct Case
  {
    char const *keys;
    char const *result;
  } const cases[] = {
    {"'(\"a\" b)", "(b a)"},
    {"'(1 \"x\" y)", "(y x 1)"},
    {"'(1.5)", "#<undefined>"},
    {"'(a #t)", "#<undefined>"},
    {"'()", "()"},
    {"\"a\"", "(a)"},
    {"'b", "(b)"},
    {"5", "(5)"},
    {"#t", "#<undefined>"},
    {"'(a . b)", "#<undefined>"},
  };
  for (Case const &c : cases)
    EXPECT_EQ (vo_scm_write_string (make_reverse_key_list (eval_vora (c.keys))),
               c.result)
      << c.keys;
}

struct Simple_case
{
  char const *mode; // note, drum, lyric, chord or initial
  char const *simple;
  char const *result;
};

TEST (Music_helpers, MakeMusicFromSimple)
{
  // A value that means nothing in the mode comes back unchanged and without a message: 3 is no
  // duration and x no note name, so both are returned as they were.
  Simple_case const cases[] = {
    {"note", "'c", "(NoteEvent c 4)"},
    {"note", "'cis", "(NoteEvent cis 4)"},
    {"note", "'x", "x"},
    {"note", "(vo:make-pitch 0 2 0)", "(NoteEvent e' 4)"},
    {"note", "8", "(NoteEvent 8)"},
    {"note", "3", "3"},
    {"note", "(expt 2 70)", "1180591620717411303424"},
    {"note", "(vo:make-duration 1 1)", "(NoteEvent 2.)"},
    {"note", "\"text\"", "\"text\""},
    {"drum", "'bd", "(NoteEvent 4 bassdrum)"},
    {"drum", "'c", "c"},
    {"lyric", "\"la\"", "(LyricEvent 4 \"la\")"},
    {"lyric", "5", "5"},
    {"lyric", "'la", "la"},
    {"chord", "'c", "(EventChord elements:[(NoteEvent c 4) (NoteEvent e 4)"
                    " (NoteEvent g 4)])"},
    {"chord", "8", "8"},
    {"initial", "'c", "c"},
    {"initial", "(vo:make-pitch 0 0 0)", "c'"},
  };
  for (Simple_case const &c : cases)
    {
      // A run for each case, so that no lexer mode is carried over to the next.
      Parser_run run;
      Vora_lexer *lexer = run.lexer ();
      std::string const mode = c.mode;
      // Drops the state the run began in before the mode is pushed. "initial" matches no branch
      // below, so nothing is pushed and even a pitch stays a plain pitch.
      lexer->pop_state ();
      if (mode == "note")
        lexer->push_note_state (eval_vora ("pitchnames"));
      else if (mode == "drum")
        lexer->push_note_state (eval_vora ("drumPitchNames"));
      else if (mode == "chord")
        lexer->push_chord_state (eval_vora ("pitchnames"));
      else if (mode == "lyric")
        lexer->push_lyric_state ();
      Log_capture log;
      SCM const result
        = make_music_from_simple (run.parser, Input (), eval_vora (c.simple));
      EXPECT_EQ (show_music (result), c.result) << c.mode << " " << c.simple;
      EXPECT_EQ (log.text (), "") << c.mode << " " << c.simple;
    }
  // Music comes back as it is.
  Parser_run run;
  SCM const m = eval_vora ("(make-music 'NoteEvent)");
  EXPECT_TRUE (scm_is_eq (make_music_from_simple (run.parser, Input (), m), m));
}

TEST (Music_helpers, MusicTakesTheDefaultDurationAndForcedLocation)
{
  Parser_run run;
  // Log 3 is an eighth, as 2^3 = 8, and the 1 is a dot: hence "8." in the result.
  run.parser->default_duration_ = Duration (3, 1);
  Source_file *file = new Source_file ("forced.vo", "c d");
  run.sources.add (file);
  // Covers the first character of the file. The Input passed below is empty, so an origin in this
  // file can have come from the forced location alone.
  run.lexer ()->forced_location_.set (file, file->c_str (), file->c_str () + 1);
  SCM const m
    = make_music_from_simple (run.parser, Input (), eval_vora ("(vo:make-pitch 0 0 0)"));
  EXPECT_EQ (show_music (m), "(NoteEvent c' 8.)");
  Input const *origin = unsmob<Music> (m)->origin ();
  ASSERT_TRUE (origin);
  EXPECT_EQ (origin->get_source_file (), file);
  // The stored default is not shared.
  EXPECT_FALSE (scm_is_eq (get_property (unsmob<Music> (m), "duration"),
                           get_property (unsmob<Music> (make_music_from_simple (
                                           run.parser, Input (),
                                           eval_vora ("(vo:make-pitch 0 0 0)"))),
                                         "duration")));
}

TEST (Music_helpers, SchemeErrorsAreReportedThroughTheParser)
{
  Parser_run run;
  Log_capture log;
  SCM const result = parser_call (run.parser, Input (), eval_vora ("car"),
                                  scm_list_1 (scm_from_int (1)));
  // car throws on a number. The error does not reach the caller as an exception: it is logged, the
  // error level rises to 1 and the undefined value is returned.
  EXPECT_TRUE (SCM_UNBNDP (result));
  EXPECT_EQ (run.parser->error_level_, 1);
  EXPECT_NE (log.text ().find ("error: "), std::string::npos) << log.text ();
  EXPECT_NE (log.text ().find ("expecting pair"), std::string::npos)
    << log.text ();
  // A predicate that throws counts as one that refuses the value.
  EXPECT_FALSE (parser_accepts (run.parser, Input (), eval_vora ("car"),
                                scm_from_int (1)));
  EXPECT_TRUE (parser_accepts (run.parser, Input (), eval_vora ("number?"),
                               scm_from_int (1)));
}

TEST (Music_helpers, Markup)
{
  // The properties make these procedures markup commands: the signature lists a predicate for each
  // argument, and markup-list-command marks one whose result is a list.
  eval_vora (R"(
(define (mk-cmd . args) "x")
(set-object-property! mk-cmd 'markup-signature (list string?))
(define (mk-list-cmd . args) '())
(set-object-property! mk-list-cmd 'markup-signature '())
(set-object-property! mk-list-cmd 'markup-list-command #t))");
  struct Case
  {
    char const *value;
    // No value here is both. An empty list counts as a markup list, while (list car 1) is neither,
    // as car has no signature.
    bool markup, list;
  } const cases[] = {
    {"\"a\"", true, false},
    {"(list mk-cmd \"a\")", true, false},
    // A markup-list command applied is a markup list.
    {"(list mk-list-cmd)", false, true},
    {"(list car 1)", false, false},
    {"'a", false, false},
    {"'(\"a\" \"b\")", false, true},
    {"'()", false, true},
  };
  for (Case const &c : cases)
    {
      SCM const v = eval_vora (c.value);
      EXPECT_EQ (Text_interface::is_markup (v), c.markup) << c.value;
      EXPECT_EQ (Text_interface::is_markup_list (v), c.list) << c.value;
    }
}
} // namespace
