// The tuplet engraver over real scores: the recorder writes the brackets
// and numbers made, and the messages.
#include "engraver-recorder.hh"
#include "heads-fixture.hh"

namespace
{
char const *const pair = "0 TupletBracket tuplet-span-event Voice\n"
                         "0 TupletNumber tuplet-span-event Voice\n";
}

TEST (Tuplet_engraver, spans)
{
  std::string const two = std::string (pair) + pair;
  std::string const skips
    = std::string ("warning: omitting tuplet bracket with neither left nor"
                   " right bound\n")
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
      // A tuplet of skips only: no bounds, a warning.
      {"()", "{ \\tuplet 3/2 { s8 s s } c'4 }", skips.c_str ()},
    },
    "TupletBracket TupletNumber", true);
}
