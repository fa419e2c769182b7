// The tuplet engraver over real scores: the recorder writes the brackets
// and numbers made, and the messages.
#include "engraver-recorder.hh"
#include "heads-fixture.hh"

#include "font-tests.hh"
#include "warn.hh"

namespace
{
char const *const pair = "0 TupletBracket tuplet-span-event Voice\n"
                         "0 TupletNumber tuplet-span-event Voice\n";
}

TEST (Tuplet_engraver, spans)
{
  std::string const two = std::string (pair) + pair;
  std::string const skips
    = std::string ("source:1:3: warning: omitting tuplet bracket with"
                   " neither left nor right bound\n")
      + pair;
  check_engravers (
    {
      // A bracket and its number for a triplet.
      {"()", "{ \\tuplet 3/2 { c'8 d' e' } f'4 }", pair},
      // Start events of equal length in one step make one tuplet.
      {"()", "{ \\tuplet 1/1 { \\tuplet 1/1 { c'4 } } }", pair},
      // A tuplet inside another has brackets of its own.
      {"()", "{ \\tuplet 3/2 { \\tuplet 3/2 { c'8 d' e' } f'4 g' } }",
       two.c_str ()},
      // A direction that is neither start nor stop is refused.
      {"()", "{ c'4-#(make-music 'TupletSpanEvent 'span-direction 0) }",
       "source:1:6: programming error: direction tuplet-span-event_"
       " invalid.\nlevel 1\n"},
      // A stop without a tuplet: a debug message only.
      {"()", "{ c'4-#(make-music 'TupletSpanEvent 'span-direction 1) }", ""},
      // A tuplet of skips only: no bounds, a warning at the tuplet.
      {"()", "{ \\tuplet 3/2 { s8 s s } c'4 }", skips.c_str ()},
    },
    "TupletBracket TupletNumber", true);
}

namespace
{
char const *const bounds_shown
  = "(TupletBracket bounds bound-names note-columns scripts tuplets)"
    " (TupletNumber bounds bracket)";
// Crafted span events: a start of LENGTH, a stop.
std::string
start_of (char const *length)
{
  return std::string ("-#(make-music 'TupletSpanEvent 'span-direction -1"
                      " 'length (vo:make-moment ")
         + length + "))";
}
std::string const stop = "-#(make-music 'TupletSpanEvent 'span-direction 1)";
} // namespace

TEST (Tuplet_engraver, bounds)
{
  std::string const zero = "{ c'4" + start_of ("0") + " d' e'" + stop + " f' }";
  std::string const open = "{ c'4" + start_of ("0") + " d' e' }";
  std::string const newest = "{ c'4" + start_of ("1") + " \\tuplet 3/2 { d'8 e'"
                             + stop + " f' } g'4 }";
  struct Case
  {
    std::string source;
    char const *expected;
  };
  std::vector<Case> const cases = {
    // The columns of the tuplet's time, not the next one.
    {"{ \\tuplet 3/2 { c'8 d' e' } f'4 }",
     "0 TupletBracket tuplet-span-event Voice bounds=(0 1/6)"
     " bound-names=(NoteColumn NoteColumn)"
     " note-columns=(NoteColumn NoteColumn NoteColumn)"
     " scripts=- tuplets=-\n"
     "0 TupletNumber tuplet-span-event Voice bounds=(0 1/6)"
     " bracket=TupletBracket\n"},
    // One note: both bounds in its column.
    {"{ \\tuplet 1/1 { c'4 } d'4 }",
     "0 TupletBracket tuplet-span-event Voice bounds=(0 0)"
     " bound-names=(NoteColumn NoteColumn)"
     " note-columns=(NoteColumn)"
     " scripts=- tuplets=-\n"
     "0 TupletNumber tuplet-span-event Voice bounds=(0 0)"
     " bracket=TupletBracket\n"},
    // To the next step's command column, or with tupletFullLengthNote its
    // musical one; ending at the last step, the last command column.
    {"{ \\set tupletFullLength = ##t \\tuplet 3/2 { c'8 d' e' } f'4 }",
     "0 TupletBracket tuplet-span-event Voice bounds=(0 1/4)"
     " bound-names=(NoteColumn NonMusicalPaperColumn)"
     " note-columns=(NoteColumn NoteColumn NoteColumn)"
     " scripts=- tuplets=-\n"
     "0 TupletNumber tuplet-span-event Voice bounds=(0 1/4)"
     " bracket=TupletBracket\n"},
    {"{ \\set tupletFullLength = ##t \\set tupletFullLengthNote = ##t"
     "  \\tuplet 3/2 { c'8 d' e' } f'4 }",
     "0 TupletBracket tuplet-span-event Voice bounds=(0 1/4)"
     " bound-names=(NoteColumn PaperColumn)"
     " note-columns=(NoteColumn NoteColumn NoteColumn)"
     " scripts=- tuplets=-\n"
     "0 TupletNumber tuplet-span-event Voice bounds=(0 1/4)"
     " bracket=TupletBracket\n"},
    {"{ \\set tupletFullLength = ##t \\tuplet 3/2 { c'8 d' e' } }",
     "0 TupletBracket tuplet-span-event Voice bounds=(0 1/4)"
     " bound-names=(NoteColumn NonMusicalPaperColumn)"
     " note-columns=(NoteColumn NoteColumn NoteColumn)"
     " scripts=- tuplets=-\n"
     "0 TupletNumber tuplet-span-event Voice bounds=(0 1/4)"
     " bracket=TupletBracket\n"},
    // Length 0 ends only by a stop, which keeps the stop's step out; left
    // open, it keeps its columns.
    {zero,
     "0 TupletBracket tuplet-span-event Voice bounds=(0 1/4)"
     " bound-names=(NoteColumn NoteColumn)"
     " note-columns=(NoteColumn NoteColumn)"
     " scripts=- tuplets=-\n"
     "0 TupletNumber tuplet-span-event Voice bounds=(0 1/4)"
     " bracket=TupletBracket\n"},
    {open,
     "0 TupletBracket tuplet-span-event Voice bounds=(0 1/2)"
     " bound-names=(NoteColumn NoteColumn)"
     " note-columns=(NoteColumn NoteColumn NoteColumn)"
     " scripts=- tuplets=-\n"
     "0 TupletNumber tuplet-span-event Voice bounds=(0 1/2)"
     " bracket=TupletBracket\n"},
    // A stop ends the newest tuplet, the inner one here; the inner
    // tuplet's own stop then ends the outer one before g'.
    {newest,
     "0 TupletBracket tuplet-span-event Voice bounds=(0 5/12)"
     " bound-names=(NoteColumn NoteColumn)"
     " note-columns=(NoteColumn NoteColumn NoteColumn NoteColumn)"
     " scripts=- tuplets=(TupletBracket)\n"
     "0 TupletNumber tuplet-span-event Voice bounds=(0 5/12)"
     " bracket=TupletBracket\n"
     "1/4 TupletBracket tuplet-span-event Voice bounds=(1/4 1/4)"
     " bound-names=(NoteColumn NoteColumn)"
     " note-columns=(NoteColumn)"
     " scripts=- tuplets=-\n"
     "1/4 TupletNumber tuplet-span-event Voice bounds=(1/4 1/4)"
     " bracket=TupletBracket\n"},
    // Scripts join every open bracket; dynamics do not.  The inner
    // bracket is made first.
    {"{ \\tuplet 3/2 { \\tuplet 3/2 { c'8-> d'-. e'\\p } f'4 g' } }",
     "0 TupletBracket tuplet-span-event Voice bounds=(0 1/9)"
     " bound-names=(NoteColumn NoteColumn)"
     " note-columns=(NoteColumn NoteColumn NoteColumn)"
     " scripts=(Script Script) tuplets=-\n"
     "0 TupletNumber tuplet-span-event Voice bounds=(0 1/9)"
     " bracket=TupletBracket\n"
     "0 TupletBracket tuplet-span-event Voice bounds=(0 1/3)"
     " bound-names=(NoteColumn NoteColumn)"
     " note-columns=(NoteColumn NoteColumn NoteColumn NoteColumn NoteColumn)"
     " scripts=(Script Script) tuplets=(TupletBracket)\n"
     "0 TupletNumber tuplet-span-event Voice bounds=(0 1/3)"
     " bracket=TupletBracket\n"},
  };
  for (Case const &c : cases)
    EXPECT_EQ (recorded (bounds_shown, c.source, "TupletBracket TupletNumber",
                         true),
               c.expected)
      << c.source;
}

TEST (Tuplet_engraver, stop_without_tuplet)
{
  // A debug message at the stop, none while typesetting is skipped.
  start_heads ();
  int const saved = loglevel;
  std::string logs[2];
  char const *const sources[2]
    = {"{ c'4-#(make-music 'TupletSpanEvent 'span-direction 1) }",
       "{ \\set Score.skipTypesetting = ##t"
       "  c'4-#(make-music 'TupletSpanEvent 'span-direction 1) }"};
  for (int i : {0, 1})
    {
      loglevel = MASK_DEBUG;
      logs[i] = engrave (sources[i]).log;
      loglevel = saved;
    }
  EXPECT_NE (logs[0].find (":1:6: No tuplet to end"), std::string::npos)
    << logs[0];
  EXPECT_EQ (logs[1].find ("No tuplet to end"), std::string::npos) << logs[1];
}
