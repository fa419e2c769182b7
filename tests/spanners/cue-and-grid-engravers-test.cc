#include "engraver-recorder.hh"
#include "heads-fixture.hh"

#include "grid-line-interface.hh"
#include "grob.hh"

#include <string>

namespace
{
SCM
add_grid_point (SCM line, SCM point)
{
  Grid_line_interface::add_grid_point (unsmob<Grob> (line),
                                       unsmob<Grob> (point));
  return SCM_UNSPECIFIED;
}
} // namespace

TEST (Instrument_switch_engraver, new_values)
{
  // A string is a markup: OBOE is one object, its copy an equal other.
  char const *const oboe = "#(define oboe \"Oboe\") ";
  std::string const same
    = std::string (oboe)
      + "\\new Staff { \\set Staff.instrumentCueName = #oboe c'1"
        "  \\set Staff.instrumentCueName = #oboe d'1"
        "  \\set Staff.instrumentCueName = #(string-copy oboe) e'1 }";
  std::string const remembered
    = std::string (oboe)
      + "\\new Staff { \\set Staff.instrumentCueName = #oboe c'1"
        "  \\context Staff \\applycontext #(lambda (c)"
        "    (vo:context-set-property! c 'instrumentCueName 5)) d'1"
        "  \\set Staff.instrumentCueName = #oboe e'1 }";
  check_engravers (
    {
      // A markup from the start: a text in the first step.
      {"(InstrumentSwitch text)",
       "\\new Staff \\with { instrumentCueName = \"Fl\" } { c'1 d'1 }",
       "0 InstrumentSwitch - Staff text=Fl\n"},
      // The same object again makes nothing; an equal new one does.
      {"(InstrumentSwitch text)", same.c_str (),
       "0 InstrumentSwitch - Staff text=Oboe\n"
       "2 InstrumentSwitch - Staff text=Oboe\n"},
      // A value that is no markup is refused by the type check: the
      // markup seen last stays, and setting it again makes nothing.
      {"(InstrumentSwitch text)", remembered.c_str (),
       "source:1:93: warning: type check for `instrumentCueName' failed; value `5' must be"
       " of type `unknown type'\n"
       "0 InstrumentSwitch - Staff text=Oboe\n"},
      // Unset after a markup: nothing.
      {"(InstrumentSwitch text)",
       "\\new Staff { \\instrumentSwitch \"Ob\" c'1"
       "  \\unset Staff.instrumentCueName d'1 }",
       "0 InstrumentSwitch - Staff text=Ob\n"},
    },
    "InstrumentSwitch");
}

TEST (Grid_engravers, points_and_lines)
{
  char const *const names = "GridPoint GridLine";
  char const *const two_staves
    = "<< \\new Staff { c''4 d''8 e'' f''2 } \\new Staff { c'2 \\grace d'8 "
      "e'2 } >>";
  std::string const quarter
    = std::string ("{ \\set Score.gridInterval = #(vo:make-moment 1/4) ")
      + two_staves + " }";
  std::string const graces
    = "\\new Staff { \\set Score.gridInterval = #(vo:make-moment 1/2) c'2 "
      "\\grace { d'16 e'16 } f'2 }";
  check_engravers (
    {
      // Unset: no points.
      {"", two_staves, ""},
      // Every staff at every step on a multiple of the interval, notes or
      // not, and none at 3/8; one line through the points of a step,
      // on the first.  The grace step at 1/2 has its own.
      {"(GridLine elements X-parent)", quarter.c_str (),
       "0 GridPoint - Staff\n"
       "0 GridPoint - Staff\n"
       "0 GridLine - Score elements=(GridPoint GridPoint) X-parent=GridPoint\n"
       "1/4 GridPoint - Staff\n"
       "1/4 GridPoint - Staff\n"
       "1/4 GridLine - Score elements=(GridPoint GridPoint) X-parent=GridPoint\n"
       "1/2 GridPoint - Staff\n"
       "1/2 GridPoint - Staff\n"
       "1/2 GridLine - Score elements=(GridPoint GridPoint) X-parent=GridPoint\n"
       "1/2 GridPoint - Staff\n"
       "1/2 GridPoint - Staff\n"
       "1/2 GridLine - Score elements=(GridPoint GridPoint) X-parent=GridPoint\n"
       "1 GridPoint - Staff\n"
       "1 GridPoint - Staff\n"
       "1 GridLine - Score elements=(GridPoint GridPoint) X-parent=GridPoint\n"},
      // Steps that differ in their grace part each get a point; a single
      // point makes no line.
      {"", graces.c_str (),
       "0 GridPoint - Staff\n"
       "1/2 GridPoint - Staff\n"
       "1/2 GridPoint - Staff\n"
       "1/2 GridPoint - Staff\n"
       "1 GridPoint - Staff\n"},
      // No length: refused where it is set, and no points.
      {"", "{ \\set Score.gridInterval = #(vo:make-moment 0) c'4 d'4 }",
       "source:1:3: warning: type check for `gridInterval' failed; value "
       "`#<Mom 0>' must be of type `positive-moment?'\n"},
      {"", "{ \\set Score.gridInterval = #(vo:make-moment -1/4) c'4 d'4 }",
       "source:1:3: warning: type check for `gridInterval' failed; value "
       "`#<Mom -1/4>' must be of type `positive-moment?'\n"},
    },
    names);
}

TEST (Grid_line_interface, print_and_width)
{
  start_heads ();
  scm_c_define_gsubr ("grid-add-point!", 2, 0, 0,
                      reinterpret_cast<scm_t_subr> (add_grid_point));
  ASSERT_EQ (eval_text (R"((begin
    (define grid-frame (item 'TestStaff '()))
    (define (grid-point y)
      (let ((p (item 'GridPoint `((Y-offset . ,y)))))
        (vo:grob-set-parent! p 1 grid-frame)
        p))
    (define (grid-line points . props)
      (let ((g (item 'GridLine props)))
        (vo:grob-set-parent! g 1 grid-frame)
        (for-each (lambda (p) (grid-add-point! g p)) points)
        g))
    (define (grid-drawn g)
      (let ((st (vo:grid-line-interface::print g)))
        (if (vo:stencil? st)
            (list (round3 (vo:stencil-extent st 0))
                  (round3 (vo:stencil-extent st 1)))
            st)))))"),
             "#<unspecified>");
  check_heads ({
    // Three staves, out of order: from the bottom of the lowest point to
    // the top of the highest, gaps included, relative to the line's own
    // place; as wide as the layout's line thickness.
    {"(grid-drawn (grid-line (list (grid-point -6) (grid-point 0)"
     " (grid-point -12)) '(Y-offset . -1)))",
     "((0.0 . 0.1) (-13.0 . 3.0))"},
    // No points: the line is gone.
    {"(let ((g (grid-line '()))) (list (grid-drawn g)"
     " (pair? (vo:grob-basic-properties g))))",
     "(() #f)"},
    // Thickness scales the layout's line thickness; a non-real counts 1.
    {"(map (lambda (t) (round3 (vo:grid-line-interface::width"
     "   (grid-line '() `(thickness . ,t))))) '(2 1 x))",
     "((0.0 . 0.2) (0.0 . 0.1) (0.0 . 0.1))"},
    {"(cadr (grid-drawn (grid-line (list (grid-point 0)) '(thickness . 2))))",
     "(-2.0 . 2.0)"},
  });
}

TEST (Cue_clef_engraver, cues)
{
  char const *const names = "CueClef CueEndClef ClefModifier";
  char const *const shown
    = "(CueClef glyph staff-position non-default break-visibility)"
      " (CueEndClef glyph staff-position break-visibility)"
      " (ClefModifier text direction X-parent)";
  check_engravers (
    {
      // A cue: one non-default clef where it starts, at its position and
      // with the cue visibility; a plain one at each bar line in it; one
      // end clef back to the staff's own, with its glyph as the cue ends,
      // and none more at that bar line.
      {shown,
       "\\new Staff { \\clef alto c'1 \\cueClef \"bass\" c1 c1 \\cueClefEnd"
       " c'1 }",
       "1 CueClef - Staff glyph=clefs.F staff-position=2 non-default=#t "
       "break-visibility=#(#f #t #t)\n"
       "2 CueClef - Staff glyph=clefs.F staff-position=2 non-default=- "
       "break-visibility=#(#f #f #t)\n"
       "3 CueEndClef - Staff glyph=clefs.C staff-position=0 "
       "break-visibility=#(#t #t #f)\n"},
      // The staff's transposition on the end clef; a change of the cue's
      // transposition alone is a new cue clef, the one of its bar line.
      // The staff's own clefs have their modifiers too.
      {shown,
       "\\new Staff { \\clef \"treble_8\" c'2 \\cueClef \"bass\" c2"
       " \\set Staff.cueClefTransposition = #7 c2 \\cueClefEnd c'2 }",
       "0 ClefModifier - Staff text=8 direction=-1 X-parent=Clef\n"
       "1/2 CueClef - Staff glyph=clefs.F staff-position=2 non-default=#t "
       "break-visibility=#(#f #t #t)\n"
       "1 CueClef - Staff glyph=clefs.F staff-position=2 non-default=#t "
       "break-visibility=#(#f #t #t)\n"
       "1 ClefModifier - Staff text=8 direction=1 X-parent=CueClef\n"
       "1 ClefModifier - Staff text=8 direction=-1 X-parent=Clef\n"
       "3/2 CueEndClef - Staff glyph=clefs.G staff-position=-2 "
       "break-visibility=#(#t #t #f)\n"
       "3/2 ClefModifier - Staff text=8 direction=-1 X-parent=CueEndClef\n"
       "2 ClefModifier - Staff text=8 direction=-1 X-parent=Clef\n"},
      // Outside a cue bar lines make nothing; an unknown name warns.
      {shown, "\\new Staff { c'1 \\cueClef \"nonesuch\" d'1 e'1 }",
       "source:1:18: warning: unknown clef type `nonesuch'\n"},
      // Transpositions: 7.0 is read as 7; 7.5 is refused by the type
      // check, one past any staff where it is set: the clef keeps the
      // transposition before.
      {shown,
       "\\new Staff { \\cueClef \"bass\" c1"
       " \\set Staff.cueClefTransposition = #7.0 c1"
       " \\set Staff.cueClefTransposition = #7.5 c1"
       " \\set Staff.cueClefTransposition = #(expt 2 40) c1 }",
       "source:1:75: warning: type check for `cueClefTransposition' failed;"
       " value `7.5' must be of type `integer'\n"
       "source:1:117: warning: number 1099511627776 out of range for"
       " `cueClefTransposition'; skipping assignment\n"
       "0 CueClef - Staff glyph=clefs.F staff-position=2 non-default=#t "
       "break-visibility=#(#f #t #t)\n"
       "1 CueClef - Staff glyph=clefs.F staff-position=2 non-default=#t "
       "break-visibility=#(#f #t #t)\n"
       "1 ClefModifier - Staff text=8 direction=1 X-parent=CueClef\n"
       "2 CueClef - Staff glyph=clefs.F staff-position=2 non-default=- "
       "break-visibility=#(#f #f #t)\n"
       "2 ClefModifier - Staff text=8 direction=1 X-parent=CueClef\n"
       "3 CueClef - Staff glyph=clefs.F staff-position=2 non-default=- "
       "break-visibility=#(#f #f #t)\n"
       "3 ClefModifier - Staff text=8 direction=1 X-parent=CueClef\n"
       "4 CueClef - Staff glyph=clefs.F staff-position=2 non-default=- "
       "break-visibility=#(#f #f #t)\n"
       "4 ClefModifier - Staff text=8 direction=1 X-parent=CueClef\n"},
    },
    names);
}

TEST (Output_property_engraver, procedures)
{
  // Each call leaves its tag and the two contexts on the grob.
  std::string const mark
    = "#(define (mark tag) (lambda (g origin here)"
      "  (vo:grob-set-property! g 'output-attributes"
      "   (cons (list tag (vo:context-name origin) (vo:context-name here))"
      "    (vo:grob-property g 'output-attributes)))))"
      " #(define (one-argument g) g)";
  auto const score = [&] (std::string const &music) {
    return mark + " " + music;
  };
  std::string const cases[] = {
    // The named type, made in the context and below it, in this step
    // only; the later event first (its entry ends up second).
    score ("\\new Staff { c'4 \\applyOutput Staff.NoteHead #(mark 'a)"
           " \\applyOutput Staff.NoteHead #(mark 'b) <d' f'>4 e'4 }"),
    // No type: every grob; a context type that is none of the
    // context's names: nothing.
    score ("\\new Staff { \\applyOutput Voice #(mark 'v)"
           " \\applyOutput StaffGroup.Stem #(mark 'g) c'4 }"),
    // A failing call and one of the wrong arity: one error each, at its
    // event, the later first; the grob is left as it was.
    score ("\\new Staff { \\applyOutput Voice.Stem #one-argument"
           " \\applyOutput Voice.Stem #(lambda (g o h) (car '())) c'4 }"),
  };
  check_engravers (
    {
      {"(NoteHead output-attributes) (Stem output-attributes)", cases[0].c_str (),
       "0 NoteHead note-event Voice output-attributes=-\n"
       "0 Stem NoteHead Voice output-attributes=-\n"
       "1/4 NoteHead note-event Voice output-attributes=((a Voice Staff) (b Voice "
       "Staff))\n"
       "1/4 NoteHead note-event Voice output-attributes=((a Voice Staff) (b Voice "
       "Staff))\n"
       "1/4 Stem NoteHead Voice output-attributes=-\n"
       "1/2 NoteHead note-event Voice output-attributes=-\n"
       "1/2 Stem NoteHead Voice output-attributes=-\n"},
      {"(NoteHead output-attributes) (Stem output-attributes)", cases[1].c_str (),
       "0 NoteHead note-event Voice output-attributes=((v Voice Voice))\n"
       "0 Stem NoteHead Voice output-attributes=((v Voice Voice))\n"},
      {"(Stem output-attributes)", cases[2].c_str (),
       "source:1:284: error: Wrong type argument in position 1 (expecting "
       "pair): ()\n"
       "source:1:246: error: Wrong number of arguments to #<procedure "
       "one-argument (a)>\n"
       "0 NoteHead note-event Voice\n"
       "0 Stem NoteHead Voice output-attributes=-\n"
       "level 1\n"},
    },
    "NoteHead Stem", true);
}
