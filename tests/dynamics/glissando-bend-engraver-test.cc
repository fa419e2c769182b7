#include "engraver-recorder.hh"
#include "heads-fixture.hh"

namespace
{
void
check (std::vector<Engraver_case> const &cases)
{
  check_engravers (cases, "Glissando BendAfter", true);
}
} // namespace

TEST (Glissando_engraver, heads)
{
  check ({
    // Head to head by place; the index counts the lines that end.
    {"(Glissando bound-names glissando-index)",
     "{ <c' e'>4\\glissando <d' f' a'>4 }",
     "0 Glissando glissando-event Voice bound-names=(NoteHead NoteHead) glissando-index=0\n"
     "0 Glissando glissando-event Voice bound-names=(NoteHead NoteHead) glissando-index=1\n"},
    // A map: an end beyond the chord is dropped and not counted; a start
    // beyond it makes nothing; entries of the wrong kind are passed over.
    {"(Glissando bound-names glissando-index)",
     "{ \\set glissandoMap = #'((0 . 5) (1 . 0) (7 . 0) (a . 1) x)"
     "  <c' e'>4\\glissando d'4 }",
     "0 #f - Voice\n"
     "0 Glissando glissando-event Voice bound-names=(NoteHead NoteHead) glissando-index=0\n"},
    // Chained, and unterminated at the end: said at the open glissando's
    // event.
    {"(Glissando bound-names)", "{ c'4\\glissando d'4\\glissando }",
     "source:1:20: warning: unterminated glissando\n"
     "0 Glissando glissando-event Voice bound-names=(NoteHead NoteHead)\n"
     "1/4 #f - Voice\n"},
  });
}

TEST (Bend_engraver, falls)
{
  check ({
    // From the head to the column where the note ends, the last one to
    // the final command column; the amount as a real.
    {"(BendAfter bound-names delta-position)",
     "{ c''4\\bendAfter #-4 d''4 e''2\\bendAfter #3 }",
     "0 BendAfter bend-after-event Voice bound-names=(NoteHead PaperColumn) delta-position=-4.0\n"
     "1/2 BendAfter bend-after-event Voice bound-names=(NoteHead NonMusicalPaperColumn) delta-position=3.0\n"},
    // On a chord the second head stops the fall before it is attached
    // (gone before anyone sees it), and on a rest it has nothing to leave
    // from: both go, silently.
    {"(BendAfter bound-names)", "{ <c'' e''>4\\bendAfter #-4 r4\\bendAfter #2 c''4 }",
     "1/4 #f - Voice\n"},
  });
}

TEST (Glissando_engraver, skips_and_overwriting)
{
  check ({
    // A skipped column neither ends nor starts lines: the line goes on
    // to the next note.
    {"(Glissando bounds)",
     "{ c'4\\glissando \\once \\override NoteColumn.glissando-skip = ##t"
     "  d'4 e'4 }",
     "0 Glissando glissando-event Voice bounds=(0 1/2)\n"},
    // A request where no note column comes while lines wait: said at
    // the request, and the waiting lines end at the next note.
    {"(Glissando bounds)", "{ c'4\\glissando s4\\glissando d'4 }",
     "source:1:19: warning: overwriting glissando\n"
     "0 Glissando glissando-event Voice bounds=(0 1/2)\n"},
  });
}
