#include "engraver-recorder.hh"
#include "heads-fixture.hh"

namespace
{
struct Case
{
  std::string shown;
  std::string source;
  std::string expected;
};

void
check (std::vector<Case> const &cases, std::string const &names)
{
  for (Case const &c : cases)
    EXPECT_EQ (recorded (c.shown, c.source, names, true), c.expected)
      << c.source;
}
} // namespace

TEST (Text_engraver, priorities_directions_parents)
{
  check (
    {
      // Priorities from the definition plus the index, in event order;
      // ^ and _ set the direction, - leaves it to the definition.
      {"(TextScript script-priority direction text X-parent)",
       "{ c'4^\"a\"_\"b\"-\"c\" }",
       "0 TextScript text-script-event Voice script-priority=200 direction=1 text=a X-parent=NoteColumn\n"
       "0 TextScript text-script-event Voice script-priority=201 direction=-1 text=b X-parent=NoteColumn\n"
       "0 TextScript text-script-event Voice script-priority=202 direction=1 text=c X-parent=NoteColumn\n"},
      // A priority that is no number counts as 200.
      {"(TextScript script-priority)",
       "{ \\override TextScript.script-priority = #'x c'4^\"a\"^\"b\" }",
       "source:1:3: warning: type check for `script-priority' failed; value `x' must be of type `real number'\n"
       "0 TextScript text-script-event Voice script-priority=200\n"
       "0 TextScript text-script-event Voice script-priority=201\n"},
      // A direction of 0 or out of range is not set here.
      {"(TextScript direction)",
       "{ c'4 #(make-music 'TextScriptEvent 'text \"z\" 'direction 0)"
       "  c'4 #(make-music 'TextScriptEvent 'text \"t\" 'direction 2) }",
       "0 TextScript text-script-event Voice direction=1\n"
       "1/4 TextScript text-script-event Voice direction=1\n"},
      // On a rest the rest is the parent; a skip has no note column.
      {"(TextScript X-parent)", "{ r4^\"r\" s4^\"s\" }",
       "0 TextScript text-script-event Voice X-parent=Rest\n"
       "1/4 TextScript text-script-event Voice X-parent=PaperColumn\n"},
    },
    "TextScript");
}

TEST (Mark_engraver, numbers_labels_and_warnings)
{
  check (
    {
      // Letters from 1, a number label restarts, a markup label stays;
      // the number is written in Score.
      {"(RehearsalMark text break-visibility)",
       "{ c'1 \\mark \\default c'1 \\mark \\default c'1 \\mark #5 c'1"
       "  \\mark \"Q\" c'1 \\mark \\default c'1"
       "}",
       "1 RehearsalMark mark-event Score text=(#<procedure bold-markup (layout props arg)> A) break-visibility=#(#f #t #t)\n"
       "2 RehearsalMark mark-event Score text=(#<procedure bold-markup (layout props arg)> B) break-visibility=#(#f #t #t)\n"
       "3 RehearsalMark mark-event Score text=(#<procedure bold-markup (layout props arg)> E) break-visibility=#(#f #t #t)\n"
       "4 RehearsalMark mark-event Score text=Q break-visibility=#(#f #t #t)\n"
       "5 RehearsalMark mark-event Score text=(#<procedure bold-markup (layout props arg)> F) break-visibility=#(#f #t #t)\n"},
      // A markup label.
      {"(RehearsalMark text)", "{ c'1 \\mark \\markup \\bold X c'1 }",
       "1 RehearsalMark mark-event Score text=(#<procedure bold-markup (layout props arg)> X)\n"},
      // The last step's mark is visible everywhere.
      {"(RehearsalMark break-visibility)",
       "{ c'1 \\mark \\default c'1 \\mark \\default }",
       "1 RehearsalMark mark-event Score break-visibility=#(#f #t #t)\n"
       "2 RehearsalMark mark-event Score break-visibility=#(#t #t #t)\n"},
      // Without a number, without a formatter, twice in one step.
      {"(RehearsalMark text)",
       "{ \\unset Score.rehearsalMark \\mark \\default c'1"
       "  \\set Score.rehearsalMark = #3 \\unset Score.markFormatter"
       "  \\mark \\default c'1 \\mark \"A\" \\mark \"B\" c'1 }",
       "source:1:30: warning: rehearsalMark must have integer value\n"
       "source:1:30: warning: mark label must be a markup object\n"
       "source:1:108: warning: mark label must be a markup object\n"
       "source:1:127: warning: conflict with event: `mark-event'\n"
       "source:1:137: warning: discarding event: `mark-event'\n"
       "2 RehearsalMark mark-event Score text=A\n"},
      // Made-up events: a label of another type takes the number; any
      // number counts up by one.
      {"(RehearsalMark text)",
       "{ c'1 #(make-music 'MarkEvent 'label 'sym) c'1"
       "  #(make-music 'MarkEvent 'label 2.5) c'1 \\mark \\default c'1 }",
       "1 RehearsalMark mark-event Score text=(#<procedure bold-markup (layout props arg)> A)\n"
       "2 RehearsalMark mark-event Score text=(#<procedure bold-markup (layout props arg)> 2.5)\n"
       "3 RehearsalMark mark-event Score text=(#<procedure bold-markup (layout props arg)> 3.5)\n"},
      // A formatter that fails: one warning, and the label is no markup.
      {"(RehearsalMark text)",
       "{ \\set Score.markFormatter = #(lambda (n c) (error \"no\")) c'1"
       "  \\mark \\default c'1 }",
       "source:1:64: warning: no\n"
       "{ \\set Score.markFormatter = #(lambda (n c) (error \"no\")) c'1  \n"
       "source:1:64: warning: mark label must be a markup object\n"
       "{ \\set Score.markFormatter = #(lambda (n c) (error \"no\")) c'1  \n"},
    },
    "RehearsalMark");
}

TEST (Metronome_mark_engraver, parents_and_formatters)
{
  check (
    {
      // At the start: on the time signature, then on its alignment
      // group; in mid-bar on the musical column; at a bar line,
      // non-musical on the musical column.
      {"(MetronomeMark X-parent non-musical text)",
       "{ \\tempo \"A\" c'2 \\tempo 4 = 60 c'2 \\tempo \"B\" c'1 }",
       "0 MetronomeMark tempo-change-event Score X-parent=BreakAlignment non-musical=#t text=(#<procedure bold-markup (layout props arg)> A)\n"
       "1/2 MetronomeMark tempo-change-event Score X-parent=PaperColumn non-musical=- text=(#<procedure line-markup (layout props args)> ((#<procedure tempo-note-markup (layout props duration)> #<Duration 4 >) = 60))\n"
       "1 MetronomeMark tempo-change-event Score X-parent=PaperColumn non-musical=#t text=(#<procedure bold-markup (layout props arg)> B)\n"},
      // The formatter: text alone, text and dotted unit, a range, and
      // no note under tempoHideNote.
      {"(MetronomeMark text)",
       "{ \\tempo \"Allegro\" 4. = 60 c'1 \\tempo 8 = 60-80 c'1"
       "  \\set Score.tempoHideNote = ##t \\tempo \"Lento\" 4 = 40 c'1 }",
       "0 MetronomeMark tempo-change-event Score text=(#<procedure line-markup (layout props args)> ((#<procedure bold-markup (layout props arg)> Allegro) (#<procedure concat-markup (layout props args)> (( (#<procedure line-markup (layout props args)> ((#<procedure tempo-note-markup (layout props duration)> #<Duration 4. >) = 60)) )))))\n"
       "1 MetronomeMark tempo-change-event Score text=(#<procedure line-markup (layout props args)> ((#<procedure tempo-note-markup (layout props duration)> #<Duration 8 >) = 60\xE2\x80\x93" "80))\n"
       "2 MetronomeMark tempo-change-event Score text=(#<procedure bold-markup (layout props arg)> Lento)\n"},
      // An object of non-break-align-symbols is no parent in the end,
      // in mid-bar or at a bar line.
      {"(MetronomeMark X-parent non-musical)",
       "{ \\override Score.MetronomeMark.non-break-align-symbols"
       " = #'(note-head-interface) c'2 \\tempo \"A\" c'2 \\tempo \"B\" c'1 }",
       "1/2 MetronomeMark tempo-change-event Score X-parent=PaperColumn non-musical=-\n"
       "1 MetronomeMark tempo-change-event Score X-parent=PaperColumn non-musical=#t\n"},
      // Two in one step: one mark.
      {"(MetronomeMark text)", "{ \\tempo \"A\" \\tempo \"B\" c'1 }",
       "source:1:3: warning: conflict with event: `tempo-change-event'\n"
       "source:1:14: warning: discarding event: `tempo-change-event'\n"
       "0 MetronomeMark tempo-change-event Score text=(#<procedure bold-markup (layout props arg)> A)\n"},
      // Formatters: none, a wrong result, an error.
      {"(MetronomeMark text)",
       "{ \\unset Score.metronomeMarkFormatter \\tempo \"A\" c'1"
       "  \\set Score.metronomeMarkFormatter = #(lambda (e c) 5) \\tempo \"B\" c'1"
       "  \\set Score.metronomeMarkFormatter = #(lambda (e c) (error \"no\"))"
       "  \\tempo \"C\" c'1 }",
       "source:1:39: warning: metronomeMarkFormatter must be a procedure\n"
       "                                      \\tempo \"A\" c'1  \\set Score.metronomeMarkFormatter = #(lambda (e c) 5) \\tempo \"B\" c'1  \\set Score.metronomeMarkFormatter = #(lambda (e c) (error \"no\"))  \\tempo \"C\" c'1 }\n"
       "source:1:109: warning: metronome mark text must be a markup object\n"
       "                                                                                                            \\tempo \"B\" c'1  \\set Score.metronomeMarkFormatter = #(lambda (e c) (error \"no\"))  \\tempo \"C\" c'1 }\n"
       "source:1:191: warning: no\n"
       "{ \\unset Score.metronomeMarkFormatter \\tempo \"A\" c'1  \\set Score.metronomeMarkFormatter = #(lambda (e c) 5) \\tempo \"B\" c'1  \\set Score.metronomeMarkFormatter = #(lambda (e c) (error \"no\"))  \n"},
    },
    "MetronomeMark");
}

TEST (Text_engraver, first_note_column)
{
  // A Scheme engraver in the voice makes a note column of its own in
  // each step, announced before the voice's own: with a rest (a stub
  // here) it takes the texts; without heads or rest it takes none.
  auto const with = [] (bool rest, char const *music) {
    return std::string ("#(define (column context) `((process-music . ,(lambda (e)"
                        " (let ((col (vo:engraver-make-grob e 'NoteColumn '())))")
           + (rest ? " (vo:grob-set-object! col 'rest"
                     " (vo:engraver-make-grob e 'StemStub '()))"
                   : "")
           + " col))))) \\layout { \\context { \\Voice \\consists #column } }\n"
           + music;
  };
  check (
    {
      {"(TextScript X-parent)", with (true, "{ c'4^\"a\"_\"b\" }"),
       "0 TextScript text-script-event Voice X-parent=StemStub\n"
       "0 TextScript text-script-event Voice X-parent=StemStub\n"},
      // (The made-up empty column draws the note columns' own complaints.)
      {"(TextScript X-parent)", with (false, "{ c'4^\"a\" s4^\"s\" }"),
       "0 TextScript text-script-event Voice X-parent=NoteColumn\n"
       "1/4 TextScript text-script-event Voice X-parent=PaperColumn\n"
       "programming error: Note_column without heads and stem\n"
       "programming error: note-column has no direction\n"
       "level 1\n"},
    },
    "TextScript");
}

TEST (Mark_engraver, numbers_in_its_own_context)
{
  // The number after the marks, and written where the engraver lives:
  // in a staff, the score's number is read and the staff's written.
  char const *const show
    = "#(define (show c) (vo:message \"rec: ~a ~a\""
      " (vo:context-property (vo:context-find c 'Staff) 'rehearsalMark)"
      " (vo:context-property (vo:context-find c 'Score) 'rehearsalMark)))\n";
  check (
    {
      {"(RehearsalMark text)",
       std::string (show)
         + "{ \\mark \\default c'1 \\mark \\default c'1 \\applycontext #show }",
       "3 3\n"
       "0 RehearsalMark mark-event Score text=(#<procedure bold-markup (layout props arg)> A)\n"
       "1 RehearsalMark mark-event Score text=(#<procedure bold-markup (layout props arg)> B)\n"},
      {"(RehearsalMark text)",
       std::string (show)
         + "\\layout { \\context { \\Score \\remove \"Mark_engraver\" }"
           " \\context { \\Staff \\consists \"Mark_engraver\" } }\n"
           "{ \\set Score.rehearsalMark = #4 \\mark \\default c'1"
           " \\applycontext #show }",
       "5 4\n"
       "0 RehearsalMark mark-event Staff text=(#<procedure bold-markup (layout props arg)> D)\n"},
    },
    "RehearsalMark");
}

TEST (Metronome_mark_engraver, formatter_and_mark_command)
{
  // format-metronome-mark over made-up events, markups written with
  // their commands' names; \mark with and without a label.
  char const *const table = R"(
#(define (plain m)
   (cond ((procedure? m) (procedure-name m))
         ((vo:duration? m) (vo:duration->string m))
         ((pair? m) (cons (plain (car m)) (plain (cdr m))))
         (else m)))
#(define (tempo . props)
   (let ((ev (vo:make-stream-event (vo:make-event-class 'tempo-change-event))))
     (let loop ((p props))
       (if (pair? p)
           (begin (vo:event-set-property! ev (car p) (cadr p)) (loop (cddr p)))))
     ev))
#(define (show c)
   (for-each
    (lambda (ev) (vo:message "rec: ~s" (plain (format-metronome-mark ev c))))
    (list (tempo 'text "Adagio")
          (tempo 'tempo-unit (vo:make-duration 2 0) 'metronome-count 120)
          (tempo 'text "Allegro" 'tempo-unit (vo:make-duration 2 1)
                 'metronome-count 60)
          (tempo 'tempo-unit (vo:make-duration 3 0) 'metronome-count '(60 . 80))
          (tempo 'text (list italic-markup "Lento"))))
   (vo:context-set-property! c 'tempoHideNote #t)
   (for-each
    (lambda (ev) (vo:message "rec: ~s" (plain (format-metronome-mark ev c))))
    (list (tempo 'text "Largo" 'tempo-unit (vo:make-duration 2 0)
                 'metronome-count 40)
          (tempo 'tempo-unit (vo:make-duration 2 0) 'metronome-count 40)))
   (for-each
    (lambda (m) (vo:message "rec: ~s" (plain (list (vo:music-property m 'name)
                                                   (vo:music-property m 'label)))))
    (list #{ \mark \default #} #{ \mark "A" #} #{ \mark #5 #}
          #{ \mark \markup \bold X #})))
{ \applycontext #show c'1 }
)";
  check (
    {
      {"()", table,
       "(bold-markup \"Adagio\")\n"
       "(line-markup ((tempo-note-markup \"4\") \"=\" \"120\"))\n"
       "(line-markup ((bold-markup \"Allegro\") (concat-markup (\"(\""
       " (line-markup ((tempo-note-markup \"4.\") \"=\" \"60\")) \")\"))))\n"
       "(line-markup ((tempo-note-markup \"8\") \"=\" \"60\xe2\x80\x93" "80\"))\n"
       "(bold-markup (italic-markup \"Lento\"))\n"
       "(bold-markup \"Largo\")\n"
       "\"\"\n"
       "(MarkEvent ())\n"
       "(MarkEvent \"A\")\n"
       "(MarkEvent 5)\n"
       "(MarkEvent (bold-markup \"X\"))\n"},
    },
    "MetronomeMark");
}
