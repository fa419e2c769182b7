#include "engraver-recorder.hh"
#include "heads-fixture.hh"

namespace
{
char const *const dynamic_names
  = "DynamicText Hairpin DynamicTextSpanner DynamicLineSpanner";

void
check (std::vector<Engraver_case> const &cases)
{
  check_engravers (cases, dynamic_names, true);
}
} // namespace

TEST (Dynamic_engraver, spans_and_absolute_dynamics)
{
  check ({
    // A hairpin from the dynamic before it to the one that ends it; the
    // texts hang on their note columns.
    {"(Hairpin bound-names) (DynamicText text X-parent)",
     "{ c'4\\p\\< d' e' f'\\f }",
     "0 Hairpin crescendo-event Voice bound-names=(DynamicText DynamicText)\n"
     "0 DynamicText absolute-dynamic-event Voice text=p X-parent=NoteColumn\n"
     "0 DynamicLineSpanner Hairpin Voice\n"
     "3/4 DynamicText absolute-dynamic-event Voice text=f X-parent=NoteColumn\n"},
    // Without dynamics the note columns of its first and last steps; at
    // the first note of a bar the bar line.
    {"(Hairpin bound-names adjacent-spanners)",
     "{ c'4\\< d' e'\\> f' g'\\! }",
     "0 Hairpin crescendo-event Voice bound-names=(NoteColumn NoteColumn) adjacent-spanners=(Hairpin)\n"
     "0 DynamicLineSpanner Hairpin Voice\n"
     "1/2 Hairpin decrescendo-event Voice bound-names=(NoteColumn BarLine) adjacent-spanners=(Hairpin)\n"},
    // A stop with nothing running is silent.
    {"(Hairpin bound-names)", "{ c'4\\! d'4 }", ""},
    // A dynamic under a rest hangs on the rest.
    {"(DynamicText X-parent)", "{ r4\\ff }",
     "0 DynamicText absolute-dynamic-event Voice X-parent=Rest\n"
     "0 DynamicLineSpanner DynamicText Voice\n"},
  });
}

TEST (Dynamic_engraver, text_spans_and_styles)
{
  check ({
    // Text spans carry their text; the context's text when the event
    // has none.
    {"(DynamicTextSpanner text bound-names)",
     "{ c'4\\cresc d'4\\! \\set decrescendoSpanner = #'text"
     "  \\set decrescendoText = \"decr.\" e'4\\> f'4\\! }",
     "0 DynamicTextSpanner crescendo-event Voice text=cresc. bound-names=(NoteColumn NoteColumn)\n"
     "0 DynamicLineSpanner DynamicTextSpanner Voice\n"
     "1/2 DynamicTextSpanner decrescendo-event Voice text=decr. bound-names=(NoteColumn NoteColumn)\n"
     "1/2 DynamicLineSpanner DynamicTextSpanner Voice\n"},
    // An unknown style warns and makes a hairpin; so does an unset one.
    {"(Hairpin bound-names)",
     "{ \\set crescendoSpanner = #'zigzag c'4\\< d'4\\!"
     "  \\unset crescendoSpanner \\unset Score.crescendoSpanner c'4\\< d'4\\! }",
     "source:1:39: warning: unknown crescendo style: zigzag\n"
     "source:1:106: warning: unknown crescendo style: ()\n"
     "0 Hairpin crescendo-event Voice bound-names=(NoteColumn NoteColumn)\n"
     "0 DynamicLineSpanner Hairpin Voice\n"
     "1/2 Hairpin crescendo-event Voice bound-names=(NoteColumn NoteColumn)\n"
     "1/2 DynamicLineSpanner Hairpin Voice\n"},
    // An unterminated span warns and is removed: the recorder finds a
    // grob without a name, and its line goes with it, silently.
    {"(Hairpin bound-names)", "{ c'4\\< d'4 }",
     "source:1:6: warning: unterminated crescendo\n"
     "0 #f - Voice\n"
     "0 DynamicLineSpanner #f Voice\n"},
    // Two starts in one step: the second is dropped.
    {"(Hairpin bound-names)", "{ c'4\\<\\> d'4\\! }",
     "source:1:6: warning: conflict with event: `crescendo-event'\n"
     "source:1:8: warning: discarding event: `decrescendo-event'\n"
     "0 Hairpin crescendo-event Voice bound-names=(NoteColumn NoteColumn)\n"
     "0 DynamicLineSpanner Hairpin Voice\n"},
  });
}

TEST (Dynamic_engraver, unknown_span_type)
{
  check ({
    // A span event of neither kind: reported, then styled through the
    // empty name, which no property holds; a hairpin all the same (given
    // a growth here, which its cause cannot give).
    {"(Hairpin grow-direction)",
     "#(define (odd-span)"
     "   (let ((m (make-music 'CrescendoEvent 'span-direction -1)))"
     "     (vo:music-set-property! m 'name 'SpanDynamicEvent)"
     "     m))\n"
     "{ \\override Hairpin.grow-direction = #1 c'4 $(odd-span) d'4\\! }",
     "programming error: unknown dynamic spanner type\n"
     "source:2:45: warning: unknown crescendo style: ()\n"
     "0 Hairpin span-dynamic-event Voice grow-direction=1\n"
     "0 DynamicLineSpanner Hairpin Voice\n"
     "level 1\n"},
  });
}

TEST (Dynamic_engraver, break_span)
{
  check ({
    // A break in the start step breaks the new span; in a later step the
    // running one.
    {"(Hairpin spanner-broken) (DynamicTextSpanner spanner-broken)",
     "{ c'4\\<\\breakDynamicSpan d'4\\! e'4\\cresc f'4\\breakDynamicSpan g'4\\! }",
     "0 Hairpin crescendo-event Voice spanner-broken=#t\n"
     "0 DynamicLineSpanner Hairpin Voice\n"
     "1/2 DynamicTextSpanner crescendo-event Voice spanner-broken=#t\n"
     "1/2 DynamicLineSpanner DynamicTextSpanner Voice\n"},
  });
}

TEST (Dynamic_align_engraver, lines)
{
  check ({
    // One line for a phrase: bounded by its first and last dynamics,
    // the texts and the hairpin its elements, every step's notes its
    // supports.
    {"(DynamicLineSpanner bound-names elements side-support-elements)",
     "{ c'4\\p\\< d' e' f'\\f }",
     "0 Hairpin crescendo-event Voice\n"
     "0 DynamicText absolute-dynamic-event Voice\n"
     "0 DynamicLineSpanner Hairpin Voice bound-names=(DynamicText DynamicText)"
     " elements=(Hairpin DynamicText DynamicText)"
     " side-support-elements=(NoteHead Stem NoteHead Stem NoteHead Stem NoteHead Stem)\n"
     "3/4 DynamicText absolute-dynamic-event Voice\n"},
    // A lone dynamic has a line of its own; a hairpin alone takes its
    // bounds.
    {"(DynamicLineSpanner bound-names elements)",
     "{ c'4\\mf d'4\\< e'4\\! }",
     "0 DynamicText absolute-dynamic-event Voice\n"
     "0 DynamicLineSpanner DynamicText Voice bound-names=(DynamicText DynamicText) elements=(DynamicText)\n"
     "1/4 Hairpin crescendo-event Voice\n"
     "1/4 DynamicLineSpanner Hairpin Voice bound-names=(NoteColumn NoteColumn) elements=(Hairpin)\n"},
    // A direction other than the line's starts a new line on that side.
    {"(DynamicLineSpanner direction elements)",
     "{ c'4\\p\\< d'4^\\f }",
     "0 Hairpin crescendo-event Voice\n"
     "0 DynamicText absolute-dynamic-event Voice\n"
     "0 DynamicLineSpanner Hairpin Voice direction=-1 elements=(Hairpin DynamicText)\n"
     "1/4 DynamicText absolute-dynamic-event Voice\n"
     "1/4 DynamicLineSpanner DynamicText Voice direction=1 elements=(DynamicText)\n"
     "source:1:8: warning: crescendo too small\n"},
  });
}

TEST (Concurrent_hairpin_engraver, links)
{
  check ({
    // Hairpins of two voices that overlap know each other; one that
    // starts where they end knows neither.
    {"(Hairpin concurrent-hairpins)",
     "<< \\new Voice { c'2\\< d'2\\! } \\new Voice { c'4 d'4\\> e'4\\! f'4 }"
     "   \\new Voice { c'2 d'2\\< e'2\\! } >>",
     "0 Hairpin crescendo-event Voice concurrent-hairpins=(Hairpin)\n"
     "0 DynamicLineSpanner Hairpin Voice\n"
     "1/4 Hairpin decrescendo-event Voice concurrent-hairpins=(Hairpin)\n"
     "1/4 DynamicLineSpanner Hairpin Voice\n"
     "1/2 Hairpin crescendo-event Voice concurrent-hairpins=-\n"
     "1/2 DynamicLineSpanner Hairpin Voice\n"},
  });
}

TEST (Dynamic_align_engraver, programming_errors)
{
  // A Scheme engraver after the align engraver makes, at 1/4, a hairpin
  // without bounds (bounded and removed at the end of its step) and
  // announces its end twice; BROKEN marks it spanner-broken, and it is
  // made once the step's first announcements are acknowledged.
  std::string const rogue
    = "#(define (rogue broken)"
      "   (let ((made #f))"
      "     `((process-acknowledged"
      "        . ,(lambda (e)"
      "             (if (and (not made)"
      "                      (equal? (vo:context-current-moment"
      "                               (vo:translator-context e))"
      "                              (vo:make-moment 1/4)))"
      "                 (let ((h (vo:engraver-make-grob e 'Hairpin '())))"
      "                   (set! made h)"
      "                   (if broken (vo:grob-set-property! h 'spanner-broken #t))"
      "                   (vo:engraver-announce-end-grob e h '())"
      "                   (if (not broken)"
      "                       (vo:engraver-announce-end-grob e h '()))))))"
      "       (stop-translation-timestep"
      "        . ,(lambda (e)"
      "             (if (vo:grob? made)"
      "                 (begin (vo:grob-suicide! made) (set! made #t))))))))\n";
  check ({
    // No bound anywhere in the step: the musical column, after the
    // message, on both sides; the second end was never started.
    {"(DynamicLineSpanner bound-names)",
     (rogue + "\\new Voice \\with { \\consists #(rogue #f) } { c'4 d'4 }").c_str (),
     "programming error: lost track of this dynamic spanner\n"
     "programming error: started DynamicLineSpanner but have no left bound\n"
     "programming error: started DynamicLineSpanner but have no left bound\n"
     "1/4 #f - Voice\n"
     "1/4 DynamicLineSpanner #f Voice bound-names=(PaperColumn PaperColumn)\n"
     "level 1\n"},
    // A broken span ends its line, and a second one ends the next line
    // in the same step: the first line gets no right bound from here.
    {"(DynamicLineSpanner elements)",
     (rogue + "\\new Voice \\with { \\consists #(rogue #t) }"
              " { c'4\\cresc\\breakDynamicSpan d'4\\! }")
       .c_str (),
     "programming error: already have a force-ended DynamicLineSpanner.\n"
     "programming error: started DynamicLineSpanner but have no left bound\n"
     "0 DynamicTextSpanner crescendo-event Voice\n"
     "0 DynamicLineSpanner DynamicTextSpanner Voice elements=(DynamicTextSpanner)\n"
     "1/4 #f - Voice\n"
     "1/4 DynamicLineSpanner #f Voice elements=(#f)\n"
     "level 1\n"},
  });
}
