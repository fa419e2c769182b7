/*
 * Runs short scores through the note engravers and compares a text log of the announced grobs and
 * messages. The cases follow heads and rests from event to staff position and style, then their
 * gathering into note columns and dot columns, then the heads a ledger line spanner collects. Each
 * test hands its table to check_engravers, which engraves one case at a time with a Scheme
 * recorder in Score. Grobs are listed in the order announced, yet their properties are read at the
 * end, so an early line can name grobs made later. Several cases add small Scheme engravers to set
 * up parents, dots or staff symbols.
 */
#include "engraver-recorder.hh"
#include "heads-fixture.hh"

TEST (Note_heads_engraver, heads_and_rests)
{
  // No names or stems argument is given, so the default grob names are recorded and the stem
  // engraver is removed from Voice. The recorder also sets middleCPosition to 0 there, so a case
  // that leaves it alone counts from 0: b is -1 and g'' is 11. The LedgerLineSpanner is announced
  // once, in the first step, between the head or rest and its column. A `level 1' line ends the
  // cases that logged an error or programming error; those with warnings alone have none. Spaces
  // in a source matter, because message columns count its characters.
  check_engravers ({
    // middleCPosition -6: g' at -2, c'' at 1; a chord in the order heard.
    {"(NoteHead staff-position style)",
     "{ \\set middleCPosition = #-6 g'4 c''4 <c' e' g'>4 }",
     "0 NoteHead note-event Voice staff-position=-2 style=default\n"
     "0 LedgerLineSpanner - Staff\n"
     "0 NoteColumn NoteHead Voice\n"
     "1/4 NoteHead note-event Voice staff-position=1 style=default\n"
     "1/4 NoteColumn NoteHead Voice\n"
     "1/2 NoteHead note-event Voice staff-position=-6 style=default\n"
     "1/2 NoteHead note-event Voice staff-position=-4 style=default\n"
     "1/2 NoteHead note-event Voice staff-position=-2 style=default\n"
     "1/2 NoteColumn NoteHead Voice\n"},
    {"(NoteHead staff-position style)",
     "{ \\set shapeNoteStyles = #'#(do re mi fa sol la ti)"
     "  \\set tonic = #(vo:make-pitch 0 2) c'4 e'4 }",
     "0 NoteHead note-event Voice staff-position=0 style=la\n"
     "0 LedgerLineSpanner - Staff\n"
     "0 NoteColumn NoteHead Voice\n"
     "1/4 NoteHead note-event Voice staff-position=2 style=do\n"
     "1/4 NoteColumn NoteHead Voice\n"
     // Drawn without stems (the recorder removes them): no symmetric
     // glyph of these styles.
     "programming error: must have stem dir for note head\n"
     "source:1:88: warning: none of note heads `noteheads.s' or `noteheads.d' found\n"
     "programming error: must have stem dir for note head\n"
     "source:1:92: warning: none of note heads `noteheads.s' or `noteheads.d' found\n"
     "level 1\n"},
    // Four styles: the fifth to seventh degrees keep theirs; so does a
    // degree holding no symbol.
    {"(NoteHead style)",
     "{ \\set shapeNoteStyles = #(vector 'do \"re\" 'mi 'fa)"
     "  c'4 d'4 e'4 f'4 g'4 a'4 b'4 }",
     "0 NoteHead note-event Voice style=do\n"
     "0 LedgerLineSpanner - Staff\n"
     "0 NoteColumn NoteHead Voice\n"
     "1/4 NoteHead note-event Voice style=default\n"
     "1/4 NoteColumn NoteHead Voice\n"
     "1/2 NoteHead note-event Voice style=mi\n"
     "1/2 NoteColumn NoteHead Voice\n"
     "3/4 NoteHead note-event Voice style=fa\n"
     "3/4 NoteColumn NoteHead Voice\n"
     "1 NoteHead note-event Voice style=default\n"
     "1 NoteColumn NoteHead Voice\n"
     "5/4 NoteHead note-event Voice style=default\n"
     "5/4 NoteColumn NoteHead Voice\n"
     "3/2 NoteHead note-event Voice style=default\n"
     "3/2 NoteColumn NoteHead Voice\n"
     "programming error: must have stem dir for note head\n"
     "source:1:54: warning: none of note heads `noteheads.s' or `noteheads.d' found\n"
     "programming error: must have stem dir for note head\n"
     "source:1:62: warning: none of note heads `noteheads.s' or `noteheads.d' found\n"
     "programming error: must have stem dir for note head\n"
     "source:1:66: warning: none of note heads `noteheads.s' or `noteheads.d' found\n"
     "level 1\n"},
    // A note without pitch: position 0, no style.
    {"(NoteHead staff-position style)",
     "{ \\set shapeNoteStyles = #'#(do re) \\set middleCPosition = #2"
     "  #(make-music 'NoteEvent 'duration (vo:make-duration 2 0)) }",
     "0 NoteHead note-event Voice staff-position=2 style=default\n"
     "0 LedgerLineSpanner - Staff\n"
     "0 NoteColumn NoteHead Voice\n"},
    {"(NoteHead staff-position) (Rest staff-position)",
     "{ \\set staffLineLayoutFunction = #(lambda (p) (* 3 (vo:pitch-notename p)))"
     "  \\set middleCPosition = #1 d'4 d'4\\rest r4 }",
     "0 NoteHead note-event Voice staff-position=4\n"
     "0 LedgerLineSpanner - Staff\n"
     "0 NoteColumn NoteHead Voice\n"
     "1/4 Rest rest-event Voice staff-position=2\n"
     "1/4 NoteColumn Rest Voice\n"
     "1/2 Rest rest-event Voice staff-position=-\n"
     "1/2 NoteColumn Rest Voice\n"},
    // Rounded; a result that is no number, or an error, leaves the step
    // count.
    {"(NoteHead staff-position)",
     "{ \\set middleCPosition = #2.6 c'4 \\set middleCPosition = #-7/2 c'4 }",
     "0 NoteHead note-event Voice staff-position=3\n"
     "0 LedgerLineSpanner - Staff\n"
     "0 NoteColumn NoteHead Voice\n"
     "1/4 NoteHead note-event Voice staff-position=-4\n"
     "1/4 NoteColumn NoteHead Voice\n"},
    {"(NoteHead staff-position)",
     "{ \\set staffLineLayoutFunction = #(lambda (p) \"high\") d'4 }",
     "source:1:55: warning: staffLineLayoutFunction should give a number, not \"high\"; using the pitch\n"
     "0 NoteHead note-event Voice staff-position=1\n"
     "0 LedgerLineSpanner - Staff\n"
     "0 NoteColumn NoteHead Voice\n"},
    {"(NoteHead staff-position)",
     "{ \\set staffLineLayoutFunction = #(lambda (p) (car p)) e'4 }",
     "source:1:56: error: Wrong type argument in position 1 (expecting pair): #<Pitch e' >\n"
     "0 NoteHead note-event Voice staff-position=2\n"
     "0 LedgerLineSpanner - Staff\n"
     "0 NoteColumn NoteHead Voice\n"
     "level 1\n"},
    // The long note values of the init file; the heads' duration-log
    // comes from their events.
    {"(NoteHead duration-log staff-position) (Rest duration-log)",
     "{ b\\breve r\\longa r\\maxima }",
     "0 NoteHead note-event Voice duration-log=-1 staff-position=-1\n"
     "0 LedgerLineSpanner - Staff\n"
     "0 NoteColumn NoteHead Voice\n"
     "2 Rest rest-event Voice duration-log=-2\n"
     "2 NoteColumn Rest Voice\n"
     "6 Rest rest-event Voice duration-log=-3\n"
     "6 NoteColumn Rest Voice\n"},
    // Two different rests in one step: one rest and the two messages.
    {"(Rest staff-position)", "\\new Voice { << r4 r8 >> }",
     "source:1:17: warning: conflict with event: `rest-event'\n"
     "source:1:20: warning: discarding event: `rest-event'\n"
     "0 Rest rest-event Voice staff-position=-\n"
     "0 LedgerLineSpanner - Staff\n"
     "0 NoteColumn Rest Voice\n"},
    {"(Rest staff-position)", "\\new Voice { << r4 r4 >> }",
     "0 Rest rest-event Voice staff-position=-\n"
     "0 LedgerLineSpanner - Staff\n"
     "0 NoteColumn Rest Voice\n"},
    {"(NoteHead staff-position)",
     "\\new Staff \\with { \\consists \"Pitch_squash_engraver\""
     "  squashedPosition = #0 } { c'4 g''4 }",
     "0 NoteHead note-event Voice staff-position=0\n"
     "0 LedgerLineSpanner - Staff\n"
     "0 NoteColumn NoteHead Voice\n"
     "1/4 NoteHead note-event Voice staff-position=0\n"
     "1/4 NoteColumn NoteHead Voice\n"},
    {"(NoteHead staff-position)",
     "\\new Staff \\with { \\consists \"Pitch_squash_engraver\" } { g''4 }",
     "0 NoteHead note-event Voice staff-position=11\n"
     "0 LedgerLineSpanner - Staff\n"
     "0 NoteColumn NoteHead Voice\n"},
  });
}

// A note column takes the heads, rest, stem and flag of one step in one voice as its elements and
// becomes their X parent, unless a head already has another one; the s4 gives no column at all.
// Dots follow the single note, not the chord: c'4. with e'4 gives two heads but one Dots. The
// DotColumn is made in Staff, so the dots of two voices at one moment share it, while each voice
// keeps its own NoteColumn. A head caused by another grob gets no Dots.
TEST (Rhythmic_column_engraver, columns_and_dots)
{
  // Acknowledger order matters here. Dots_engraver is removed and put back after the Scheme
  // engraver so that the head already has its dot object when Dots_engraver meets it. In the last
  // case the check that the cause is a stream event stops a loop: the new NoteHead is announced to
  // the same acknowledger, which would otherwise make another head for each one it made. The
  // process-music hook also runs in steps without notes, hence Stem and Flag at 1/8 and at the
  // closing step 1/4. Script gets no stencil and a fixed offset, as it serves just as a parent or
  // dot.
  check_engravers ({
    {"(NoteColumn note-heads rest stem elements)", "{ <c' e' g'>4 r4 s4 }",
     "0 NoteHead note-event Voice\n"
     "0 NoteHead note-event Voice\n"
     "0 NoteHead note-event Voice\n"
     "0 LedgerLineSpanner - Staff\n"
     "0 NoteColumn NoteHead Voice note-heads=(NoteHead NoteHead NoteHead) rest=- stem=- elements=(NoteHead NoteHead NoteHead)\n"
     "1/4 Rest rest-event Voice\n"
     "1/4 NoteColumn Rest Voice note-heads=- rest=Rest stem=- elements=(Rest)\n"},
    // Stems and flags made by an engraver of the voice.
    {"(NoteColumn note-heads stem elements) (Stem X-parent) (Flag X-parent)",
     "\\layout { \\context { \\Voice \\remove \"Auto_beam_engraver\""
     "  \\remove \"Grace_auto_beam_engraver\" \\consists #`((process-music"
     "  . ,(lambda (e) (vo:engraver-make-grob e 'Stem '())"
     "                 (vo:engraver-make-grob e 'Flag '())))) } }"
     "{ c'8 s8 }",
     "0 NoteHead note-event Voice\n"
     "0 Stem - Voice X-parent=NoteColumn\n"
     "0 Flag - Voice X-parent=NoteColumn\n"
     "0 LedgerLineSpanner - Staff\n"
     "0 NoteColumn NoteHead Voice note-heads=(NoteHead) stem=Stem elements=(NoteHead Stem Flag)\n"
     // Stems without heads hang from the musical column, and draw as
     // weird stems.
     "1/8 Stem - Voice X-parent=PaperColumn\n"
     "1/8 Flag - Voice X-parent=PaperColumn\n"
     "1/4 Stem - Voice X-parent=PaperColumn\n"
     "1/4 Flag - Voice X-parent=PaperColumn\n"
     // The first flag hangs from the note column itself, so its place
     // before line breaking asks for the column's height, which holds
     // the flag: the cycle is caught.
     "warning: flag `flags.d2' not found\n"
     "programming error: cyclic chain in pure-Y-offset callbacks\n"
     "warning: flag `flags.d2' not found\n"
     "programming error: Weird stem.\n"
     "programming error: Weird stem.\n"
     "level 1\n"},
    // A head that already hangs from another grob stays out.
    {"(NoteColumn note-heads) (NoteHead X-parent)",
     "\\layout { \\context { \\Voice \\consists #`((acknowledgers . ((note-head-interface"
     "  . ,(lambda (e g s) (if (= 2 (vo:grob-property g 'staff-position))"
     "                      (vo:grob-set-parent! g 0 (vo:engraver-make-grob e 'Script '()))))))))"
     "  \\override Script.stencil = ##f \\override Script.Y-offset = #0 } }"
     "{ <e' c'>4 }",
     "0 NoteHead note-event Voice X-parent=Script\n"
     "0 NoteHead note-event Voice X-parent=NoteColumn\n"
     "0 LedgerLineSpanner - Staff\n"
     "0 Script - Voice\n"
     "0 NoteColumn NoteHead Voice note-heads=(NoteHead)\n"},
    {"(Dots X-parent dot-count) (DotColumn dots) (NoteHead duration-log)",
     "\\new Voice << c'4. e'4 >>",
     "0 NoteHead note-event Voice duration-log=2\n"
     "0 NoteHead note-event Voice duration-log=2\n"
     "0 LedgerLineSpanner - Staff\n"
     "0 Dots NoteHead Voice X-parent=DotColumn dot-count=1\n"
     "0 NoteColumn NoteHead Voice\n"
     "0 DotColumn - Staff dots=(Dots)\n"},
    {"(DotColumn dots)",
     "\\new Staff << \\new Voice { c'4. } \\new Voice { e'4. } >>",
     "0 NoteHead note-event Voice\n"
     "0 NoteHead note-event Voice\n"
     "0 LedgerLineSpanner - Staff\n"
     "0 Dots NoteHead Voice\n"
     "0 NoteColumn NoteHead Voice\n"
     "0 Dots NoteHead Voice\n"
     "0 NoteColumn NoteHead Voice\n"
     "0 DotColumn - Staff dots=(Dots Dots)\n"},
    // Dots set by someone else first, and a head made from a grob: no
    // Dots from the engraver.
    {"(NoteHead dot)",
     "\\layout { \\context { \\Voice \\remove \"Dots_engraver\""
     "  \\consists #`((acknowledgers . ((note-head-interface"
     "  . ,(lambda (e g s) (if (vo:stream-event? (vo:grob-property g 'cause))"
     "     (vo:grob-set-object! g 'dot (vo:engraver-make-grob e 'Script '()))))))))"
     "  \\consists \"Dots_engraver\""
     "  \\override Script.stencil = ##f \\override Script.Y-offset = #0 } }"
     "{ c'4. }",
     "0 NoteHead note-event Voice dot=Script\n"
     "0 LedgerLineSpanner - Staff\n"
     "0 Script - Voice\n"
     "0 NoteColumn NoteHead Voice\n"
     "0 DotColumn - Staff\n"},
    {"(NoteHead dot)",
     "\\layout { \\context { \\Voice"
     "  \\consists #`((acknowledgers . ((note-head-interface"
     "  . ,(lambda (e g s) (if (vo:stream-event? (vo:grob-property g 'cause))"
     "     (vo:engraver-make-grob e 'NoteHead g))))))) } }"
     "{ c'4. }",
     "0 NoteHead note-event Voice dot=Dots\n"
     "0 LedgerLineSpanner - Staff\n"
     "0 Dots NoteHead Voice\n"
     "0 NoteHead NoteHead Voice dot=-\n"
     "0 NoteColumn NoteHead Voice\n"
     "0 DotColumn - Staff\n"},
  });
}

// One spanner serves the staff from one staff symbol to the next and gathers the heads met in
// between, even those on positions inside the staff; no-ledgers set to #t keeps a head out, so
// five heads leave four. Its bounds are shown as the moments of the paper columns at its ends:
// three quarters give (0 3/4). With skips alone the spanner is still made, its note-heads unset
// and shown as a dash. Its line stands at moment 0 but lists later heads too, as the list is read
// when the score is finished.
TEST (Ledger_line_engraver, spanners)
{
  // The last case gives Slur a meta entry with staff-symbol-interface, so the Slur made at 1/2
  // counts as a new staff symbol. The Scheme engraver sets the Slur's left bound itself, from
  // currentCommandColumn. The e' at 1/2 is announced before the Slur, yet it belongs to the second
  // spanner: the first holds the heads of 0 and 1/4, the second those of 1/2 and 3/4. The two
  // spanners meet at 1/2, and the second runs to 1, the end of the four quarters.
  check_engravers ({
    {"(LedgerLineSpanner bounds note-heads)", "{ c'4 c'''4 c'4 }",
     "0 NoteHead note-event Voice\n"
     "0 LedgerLineSpanner - Staff bounds=(0 3/4) note-heads=(NoteHead NoteHead NoteHead)\n"
     "0 NoteColumn NoteHead Voice\n"
     "1/4 NoteHead note-event Voice\n"
     "1/4 NoteColumn NoteHead Voice\n"
     "1/2 NoteHead note-event Voice\n"
     "1/2 NoteColumn NoteHead Voice\n"},
    {"(LedgerLineSpanner bounds note-heads)", "{ s4 s4 }",
     "0 LedgerLineSpanner - Staff bounds=(0 1/2) note-heads=-\n"},
    {"(LedgerLineSpanner note-heads)",
     "{ c'4 \\once \\override NoteHead.no-ledgers = ##t c'4"
     "  \\once \\override NoteHead.no-ledgers = ##f c'4 <e' c'>4 }",
     "0 NoteHead note-event Voice\n"
     "0 LedgerLineSpanner - Staff note-heads=(NoteHead NoteHead NoteHead NoteHead)\n"
     "0 NoteColumn NoteHead Voice\n"
     "1/4 NoteHead note-event Voice\n"
     "1/4 NoteColumn NoteHead Voice\n"
     "1/2 NoteHead note-event Voice\n"
     "1/2 NoteColumn NoteHead Voice\n"
     "3/4 NoteHead note-event Voice\n"
     "3/4 NoteHead note-event Voice\n"
     "3/4 NoteColumn NoteHead Voice\n"},
    // A staff symbol started anew at 1/2 ends the spanner there.
    {"(LedgerLineSpanner bounds note-heads)",
     "\\layout { \\context { \\Staff"
     "  \\override Slur.meta = #'((name . Slur) (class . Spanner)"
     "    (interfaces . (grob-interface spanner-interface staff-symbol-interface)))"
     "  \\consists #`((process-music . ,(lambda (e)"
     "    (if (equal? (vo:context-current-moment (vo:translator-context e))"
     "                (vo:make-moment 1/2))"
     "        (let ((s (vo:engraver-make-grob e 'Slur '())))"
     "          (vo:spanner-set-bound! s -1 (vo:context-property"
     "            (vo:translator-context e) 'currentCommandColumn))))))) } }"
     "{ c'4 d'4 e'4 f'4 }",
     "0 NoteHead note-event Voice\n"
     "0 LedgerLineSpanner - Staff bounds=(0 1/2) note-heads=(NoteHead NoteHead)\n"
     "0 NoteColumn NoteHead Voice\n"
     "1/4 NoteHead note-event Voice\n"
     "1/4 NoteColumn NoteHead Voice\n"
     "1/2 NoteHead note-event Voice\n"
     "1/2 Slur - Staff\n"
     "1/2 NoteColumn NoteHead Voice\n"
     "1/2 LedgerLineSpanner - Staff bounds=(1/2 1) note-heads=(NoteHead NoteHead)\n"
     "3/4 NoteHead note-event Voice\n"
     "3/4 NoteColumn NoteHead Voice\n"},
  });
}
