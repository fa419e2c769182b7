#include "engraver-recorder.hh"
#include "heads-fixture.hh"

#include <string>

namespace
{
// A voice that prints part-combine texts, and the events by name.
char const *const events
  = "#(define solo (make-music 'SoloOneEvent))"
    " #(define solo-two (make-music 'SoloTwoEvent))"
    " #(define a-due (make-music 'UnisonoEvent))"
    " #(define plain (make-music 'PartCombineEvent))";

std::string
texts (std::string const &music)
{
  return std::string (events)
         + " \\new Staff \\new Voice \\with { \\consists"
           " \"Part_combine_engraver\" } { "
         + music + " }";
}
} // namespace

TEST (Part_combine_engraver, texts)
{
  char const *const shown = "(CombineTextScript text side-support-elements)";
  std::string const cases[] = {
    texts ("#solo <c' e'>4 d'4"),
    texts ("#solo r4 s4 c'4"),
    texts ("\\set Score.partCombineTextsOnNote = ##f #solo r4 c'4"),
    texts ("#solo r4 #plain r4 c'4 #solo-two d'4"),
    texts ("\\unset Score.aDueText #a-due c'4 d'4"),
    texts ("#solo #a-due c'4 #a-due #a-due d'4"),
    texts ("\\set Score.printPartCombineTexts = ##f #solo c'4 #solo-two d'4"
           " \\set Score.printPartCombineTexts = ##t e'4 f'4"),
  };
  check_engravers (
    {
      // With a note: the text of its class, on that step's heads and
      // stem.
      {shown, cases[0].c_str (),
       "0 CombineTextScript solo-one-event Voice text=Solo "
       "side-support-elements=(NoteHead NoteHead Stem)\n"},
      // At a rest it waits for the next step with a note.
      {shown, cases[1].c_str (),
       "1/2 CombineTextScript solo-one-event Voice text=Solo "
       "side-support-elements=(NoteHead Stem)\n"},
      // Unless texts need no note: at the rest, on its stem.
      {shown, cases[2].c_str (),
       "0 CombineTextScript solo-one-event Voice text=Solo "
       "side-support-elements=(Stem)\n"},
      // A plain event clears the waiting one and makes nothing.
      {shown, cases[3].c_str (),
       "3/4 CombineTextScript solo-two-event Voice text=Solo II "
       "side-support-elements=(NoteHead Stem)\n"},
      // No markup for the class: nothing.
      {shown, cases[4].c_str (), ""},
      // Two in a step: the first wins, a conflict reported when they
      // differ.
      {shown, cases[5].c_str (),
       "source:1:247: warning: conflict with event: `solo-one-event'\n"
       "source:1:253: warning: discarding event: `unisono-event'\n"
       "0 CombineTextScript solo-one-event Voice text=Solo "
       "side-support-elements=(NoteHead Stem)\n"
       "1/4 CombineTextScript unisono-event Voice text=a2 "
       "side-support-elements=(NoteHead Stem)\n"},
      // Not printing: the event waits, and a later one replaces it.
      {shown, cases[6].c_str (),
       "1/2 CombineTextScript solo-two-event Voice text=Solo II "
       "side-support-elements=(NoteHead Stem)\n"},
    },
    "CombineTextScript", true);
}

TEST (Balloon_engraver, balloons)
{
  // A voice engraver whose text spanners end at once, one with a left
  // bound only (a column of its own), one with no bound.
  std::string const unbounded
    = "#(define (half-bounded)"
      "   `((process-music"
      "      . ,(lambda (e)"
      "           (let ((c (vo:translator-context e)))"
      "             (if (equal? (vo:context-current-moment c)"
      "                         (vo:make-moment 0))"
      "                 (let ((col (vo:engraver-make-grob e 'PaperColumn '()))"
      "                       (left (vo:engraver-make-grob e 'TextSpanner '()))"
      "                       (none (vo:engraver-make-grob e 'TextSpanner '())))"
      "                   (vo:grob-set-property! col 'when (vo:make-moment 0))"
      "                   (vo:spanner-set-bound! left -1 col)"
      "                   (vo:engraver-announce-end-grob e left '())"
      "                   (vo:engraver-announce-end-grob e none '()))))))))"
      " \\new Staff \\new Voice \\with { \\consists #(half-bounded)"
      " \\override TextSpanner.stencil = ##f }"
      " { \\balloonGrobText #'TextSpanner #'(0 . 1) \"t\" c'4 d'4 }";
  char const *const shown
    = "(BalloonTextItem text X-offset Y-offset X-parent Y-parent)"
      " (BalloonTextSpanner text Y-parent bounds)";
  check_engravers (
    {
      // By name: one balloon per head of the chord, on it.
      {shown,
       "\\new Staff { \\balloonGrobText #'NoteHead #'(1 . 2) \"h\""
       " <c' e' g'>4 d'4 }",
       "0 BalloonTextItem annotate-output-event Score text=h X-offset=1 "
       "Y-offset=2 X-parent=NoteHead Y-parent=NoteHead\n"
       "0 BalloonTextItem annotate-output-event Score text=h X-offset=1 "
       "Y-offset=2 X-parent=NoteHead Y-parent=NoteHead\n"
       "0 BalloonTextItem annotate-output-event Score text=h X-offset=1 "
       "Y-offset=2 X-parent=NoteHead Y-parent=NoteHead\n"},
      // Carried by a note: the grobs that note causes; a name that no
      // grob of the step has: nothing.
      {shown,
       "\\new Staff { \\balloonGrobText #'Slur #'(1 . 2) \"s\""
       " c'4-\\balloonText #'(-1 . 0.5) \"n\" d'4 }",
       "0 BalloonTextItem annotate-output-event Score text=n X-offset=-1 "
       "Y-offset=0.5 X-parent=NoteHead Y-parent=NoteHead\n"},
      // On a spanner: its bounds once it ends, for each balloon on it.
      {shown,
       "\\new Staff { c'8 \\balloonGrobText #'Beam #'(0 . 2) \"a\""
       " \\balloonGrobText #'Beam #'(1 . 2) \"b\" d'8[ e'8 f'8] g'2 }",
       "1/8 BalloonTextSpanner annotate-output-event Score text=a "
       "Y-parent=Beam bounds=(1/8 3/8)\n"
       "1/8 BalloonTextSpanner annotate-output-event Score text=b "
       "Y-parent=Beam bounds=(1/8 3/8)\n"},
      // An annotated spanner without a bound at its end: the balloon
      // takes those that exist, and the score ends normally.
      {shown, unbounded.c_str (),
       "0 BalloonTextSpanner annotate-output-event Score text=t "
       "Y-parent=TextSpanner bounds=(0 -)\n"
       "0 BalloonTextSpanner annotate-output-event Score text=t "
       "Y-parent=TextSpanner bounds=(- -)\n"},
    },
    "BalloonTextItem BalloonTextSpanner", true);
}

TEST (Balloon_interface, drawing)
{
  start_heads ();
  ASSERT_EQ (eval_text (R"((begin
    ;; An object of box [0, 2] x [-1, 1] and a balloon on it at OFFSET.
    (define (annotated)
      (item 'GridPoint '((X-extent . (0 . 2)) (Y-extent . (-1 . 1)))))
    (define (balloon offset . props)
      (let ((o (annotated))
            (b (item 'BalloonTextItem
                     (append props `((X-offset . ,(car offset))
                                     (Y-offset . ,(cdr offset)))))))
        (vo:grob-set-parent! b 0 o)
        (vo:grob-set-parent! b 1 o)
        b))
    (define (drawn st)
      (if (vo:stencil? st)
          (list (round3 (vo:stencil-extent st 0))
                (round3 (vo:stencil-extent st 1)))
          st))
    (define (printed b) (drawn (vo:balloon-interface::print b)))
    (define plain '((annotation-balloon . #f) (annotation-line . #f)))
    ;; A balloon on a spanner of box [0, 4] x [-1, 1], and its pieces.
    (define (spanner-balloon place)
      (let ((p (spanner 'LedgerLineSpanner
                        '((X-extent . (0 . 4)) (Y-extent . (-1 . 1))
                          (stencil . ()))))
            (b (spanner 'BalloonTextSpanner
                        `((text . "") (X-offset . 0) (Y-offset . 0)
                          (spanner-placement . ,place)))))
        (vo:grob-set-parent! b 1 p)
        (vo:spanner-set-bound! b -1 (column 0))
        (vo:spanner-set-bound! b 1 (column 1))
        b))
    ;; Pieces are made without bounds: each gets its own.
    (define (spanner-pieces place)
      (map (lambda (q k)
             (vo:spanner-set-bound! q -1 (column (* 2 k)))
             (vo:spanner-set-bound! q 1 (column (1+ (* 2 k))))
             q)
           (pieces (spanner-balloon place) 3) '(0 1 2)))))"),
             "#<unspecified>");
  check_heads ({
    // Frame round the padded box, moved by (-1, -2) into the balloon's
    // own place; the line from the frame's upper right corner (2.1, 1.1)
    // to the text, (1, 2) further; an empty text draws nothing.
    {"(printed (balloon '(1 . 2) '(text . \"\") '(annotation-balloon . #t)"
     " '(annotation-line . #t)))",
     "((-1.15 . 2.15) (-3.15 . 1.15))"},
    // The frame alone, and the line alone.
    {"(printed (balloon '(1 . 2) '(text . \"\") '(annotation-balloon . #t)"
     " '(annotation-line . #f)))",
     "((-1.15 . 1.15) (-3.15 . -0.85))"},
    {"(printed (balloon '(1 . 2) '(text . \"\") '(annotation-balloon . #f)"
     " '(annotation-line . #t)))",
     "((1.05 . 2.15) (-0.95 . 1.15))"},
    // Text only (any value but #t draws neither): its lower left corner
    // where the line ends.
    {"(map car (printed (apply balloon '(1 . 2) '(text . \"x\") plain)))",
     "(2.1 1.1)"},
    // (0, -1): centred on the object, hanging one unit below the frame.
    {"(let ((d (printed (apply balloon '(0 . -1) '(text . \"x\") plain))))"
     " (list (round3 (/ (+ (car (car d)) (cdr (car d))) 2)) (cdr (cadr d))))",
     "(1.0 -1.1)"},
    // A spanner balloon broken in three: on the last piece with
    // spanner-placement 1, else on the first.
    {"(map (lambda (place) (map (lambda (piece)"
     "   (vo:stencil? (vo:balloon-interface::print-spanner piece)))"
     "  (spanner-pieces place))) '(1 0 -1))",
     "((#f #f #t) (#t #f #f) (#t #f #f))"},
    // Before line breaking: from the annotated spanner's pure height,
    // the frame padded 0.1 and its line half as thick.
    {"(round3 (vo:balloon-interface::pure-height (spanner-balloon 0) 0 10))",
     "(-1.15 . 1.15)"},
    // Hidden at its break status: nothing.
    {"(printed (balloon '(1 . 2) '(text . \"x\")"
     " '(break-visibility . #(#t #f #t))))",
     "()"},
  });
}
