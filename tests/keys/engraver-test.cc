// The key, bar number, font size, tweak and instrument name engravers over
// scripted scores, recorded step by step.

#include "keys-test.hh"

#include <gtest/gtest.h>

namespace
{
char const *const describe_keys = R"(
#(set! describe
   (lambda (g)
     (let ((p (lambda (s) (vo:grob-property g s))))
       (case (grob-name g)
         ((KeySignature KeyCancellation)
          (list (grob-name g) (p 'alteration-alist) (p 'c0-position)
                (p 'non-default) (p 'break-visibility)
                (if (vo:stream-event? (p 'cause)) 'event (p 'cause))))
         (else #f)))))
)";

TEST (Key_engraver, signatures)
{
  check_steps (
    {
      // Nothing at the start without a key; a default signature at bar
      // lines.
      {"\\new Staff { s1 s1 }",
       "STEP 0 ()\nSTEP 1 ((KeySignature () -6 () #(#f #f #t) ()))\n"
       "STEP 2 ((KeySignature () -6 () #(#f #f #t) ()))\n"},
      // Two sharps to one flat: both sharps cancelled, in reverse order.
      {"\\new Staff { \\key d \\major s1 \\key f \\major s1 }",
       "STEP 0 ((KeySignature ((0 . 1/2) (3 . 1/2)) -6 #t #(#t #t #t) event))\n"
       "STEP 1 ((KeySignature ((6 . -1/2)) -6 #t #(#t #t #t) event)"
       " (KeyCancellation ((0 . 1/2) (3 . 1/2)) -6 () #(#t #t #f) event))\n"
       "STEP 2 ((KeySignature ((6 . -1/2)) -6 () #(#f #f #t) ()))\n"},
      // Without printKeyCancellation only the empty key cancels.
      {"\\new Staff { \\set Staff.printKeyCancellation = ##f \\key d \\major"
       " s1 \\key f \\major s1 \\key c \\major s1 }",
       "STEP 0 ((KeySignature ((0 . 1/2) (3 . 1/2)) -6 #t #(#t #t #t) event))\n"
       "STEP 1 ((KeySignature ((6 . -1/2)) -6 #t #(#t #t #t) event))\n"
       "STEP 2 ((KeySignature () -6 #t #(#t #t #t) event)"
       " (KeyCancellation ((6 . -1/2)) -6 () #(#t #t #f) event))\n"
       "STEP 3 ((KeySignature () -6 () #(#f #f #t) ()))\n"},
      // A sharp growing to a double sharp stays, the other way it is
      // cancelled.  A key from a \set has an event at the \set as its
      // cause, which locates its messages.
      {"\\new Staff { \\set Staff.keyAlterations = #'((3 . 1/2)) s1"
       " \\set Staff.keyAlterations = #'((3 . 1)) s1"
       " \\set Staff.keyAlterations = #'((3 . 1/2)) s1 }",
       "STEP 0 ((KeySignature ((3 . 1/2)) -6 #t #(#t #t #t) event))\n"
       "STEP 1 ((KeySignature ((3 . 1)) -6 #t #(#t #t #t) event))\n"
       "STEP 2 ((KeySignature ((3 . 1/2)) -6 #t #(#t #t #t) event)"
       " (KeyCancellation ((3 . 1)) -6 () #(#t #t #f) event))\n"
       "STEP 3 ((KeySignature ((3 . 1/2)) -6 () #(#f #f #t) event))\n"},
      // The order of keyAlterationOrder; unlisted naturals dropped
      // silently, unlisted alterations kept with one warning.
      {"\\new Staff { #(make-music 'KeyChangeEvent 'pitch-alist '((0 . 1/2)"
       " (2 . 0) (3 . 1/2) (9 . 0)) 'tonic (vo:make-pitch 0 1 0)) s1 }",
       "STEP 0 ((KeySignature ((0 . 1/2) (3 . 1/2)) -6 #t #(#t #t #t) event))\n"
       "STEP 1 ((KeySignature ((0 . 1/2) (3 . 1/2)) -6 () #(#f #f #t) ()))\n"},
      {"\\new Staff { \\override Staff.KeySignature.stencil = ##f"
       " #(make-music 'KeyChangeEvent 'pitch-alist '((5 . 1/4) (3 . 1/2)"
       " (1 . 1/4)) 'tonic (vo:make-pitch 0 1 0)) s1 }",
       "source:11:57: warning: Incomplete keyAlterationOrder for key signature\n"
       "STEP 0 ((KeySignature ((1 . 1/4) (5 . 1/4) (3 . 1/2)) -6 #t #(#t #t #t)"
       " event))\n"
       "STEP 1 ((KeySignature ((1 . 1/4) (5 . 1/4) (3 . 1/2)) -6 () #(#f #f #t)"
       " ()))\n"},
      // No pitch-alist: no change, still a signature.
      {"\\new Staff { \\key d \\major s1 #(make-music 'KeyChangeEvent) s1 }",
       "STEP 0 ((KeySignature ((0 . 1/2) (3 . 1/2)) -6 #t #(#t #t #t) event))\n"
       "STEP 1 ((KeySignature ((0 . 1/2) (3 . 1/2)) -6 #t #(#t #t #t) event))\n"
       "STEP 2 ((KeySignature ((0 . 1/2) (3 . 1/2)) -6 () #(#f #f #t) ()))\n"},
      // Decision 6: a circular pitch-alist counts as none.
      {"\\new Staff { #(let ((l (list '(3 . 1/2)))) (set-cdr! l l)"
       " (make-music 'KeyChangeEvent 'pitch-alist l)) s1 }",
       "STEP 0 ((KeySignature () -6 #t #(#t #t #t) event))\n"
       "STEP 1 ((KeySignature () -6 () #(#f #f #t) ()))\n"},
      // Two different keys in one step: the first counts.
      {"\\new Staff << \\key d \\major \\key f \\major s1 >>", "source:11:15: warning: conflict with event: `key-change-event'\n"
       "source:11:29: warning: discarding event: `key-change-event'\n"
       "STEP 0 ((KeySignature ((0 . 1/2) (3 . 1/2)) -6 #t #(#t #t #t) event))\n"
       "STEP 1 ((KeySignature ((0 . 1/2) (3 . 1/2)) -6 () #(#f #f #t) ()))\n"},
      // A signature after each clef when asked for.
      {"\\new Staff { \\set Staff.createKeyOnClefChange = ##t s2 \\clef bass"
       " s2 }",
       "STEP 0 ((KeySignature () -6 #t #(#t #t #t) ()))\n"
       "STEP 1/2 ((KeySignature () 6 #t #(#t #t #t) ()))\n"
       "STEP 1 ((KeySignature () 6 #t #(#t #t #t) ()))\n"},
    },
    describe_keys);
}

char const *const describe_numbers = R"(
#(set! describe
   (lambda (g)
     (and (eq? (grob-name g) 'BarNumber)
          (list 'BarNumber (vo:grob-property g 'text)
                (let ((x (vo:grob-parent g 0))) (and x (grob-name x)))))))
#(define (numbers-of n m a c) (format #f "~a:~a" n a))
alt = #(define-music-function (dir inc) (integer? integer?)
         (make-music 'AlternativeEvent 'alternative-dir dir
                     'alternative-increment inc))
)";

TEST (Bar_number_engraver, numbers)
{
  check_steps (
    {
      // Numbers from bar 2, hung on the break alignment.
      {"{ s1 s1 }",
       "STEP 0 ()\nSTEP 1 ((BarNumber \"2\" BreakAlignment))\n"
       "STEP 2 ((BarNumber \"3\" BreakAlignment))\n"},
      // Only #t shows; a raising procedure is one error and no number.
      {"{ \\set Score.barNumberVisibility = #(lambda (n m) 1) s1 s1 }",
       "STEP 0 ()\nSTEP 1 ()\nSTEP 2 ()\n"},
      // Located at the \set that gave the procedure.
      {"{ \\set Score.barNumberVisibility = #(lambda (n m) (error \"no\"))"
       " s1 s1 }",
       "STEP 0 ()\nsource:11:3: error: no\n  \\set Score.barNumberVisibility"
       " = #(lambda (n m) (error \"no\")) s1 s1 }\nSTEP 1 ()\nsource:11:3:"
       " error: no\n  \\set Score.barNumberVisibility = #(lambda (n m)"
       " (error \"no\")) s1 s1 }\nSTEP 2 ()\nlevel 1\n"},
      // A raising formatter: one error, the definition's text.
      {"{ \\set Score.barNumberFormatter = #(lambda (n m a c) (error \"no\"))"
       " \\override Score.BarNumber.text = \"x\" s1 }",
       "STEP 0 ()\nerror: no\nSTEP 1 ((BarNumber \"x\" BreakAlignment))\n"
       "level 1\n"},
      // A bar number that is no number shows none.
      {"{ \\unset Score.currentBarNumber s1 s1 }",
       "STEP 0 ()\nSTEP 1 ()\nSTEP 2 ((BarNumber \"2\" BreakAlignment))\n"},
      // Without a formatter the definition's text stays.
      {"{ \\unset Score.barNumberFormatter"
       " \\override Score.BarNumber.text = \"x\" s1 }",
       "STEP 0 ()\nSTEP 1 ((BarNumber \"x\" BreakAlignment))\n"},
    },
    describe_numbers);
}

TEST (Bar_number_engraver, alternatives)
{
  check_steps (
    {
      // numbers: later alternatives restart at the saved bar.
      {"{ \\set Score.alternativeNumberingStyle = #'numbers s1 \\alt -1 1 s1"
       " \\alt 0 1 s1 \\alt 1 1 s1 }",
       "STEP 0 ()\nSTEP 1 ((BarNumber \"2\" BreakAlignment))\n"
       "STEP 2 ((BarNumber \"2\" BreakAlignment))\n"
       "STEP 3 ((BarNumber \"3\" BreakAlignment))\n"
       "STEP 4 ((BarNumber \"4\" BreakAlignment))\n"},
      // numbers-with-letters: the letters too.
      {"{ \\set Score.alternativeNumberingStyle = #'numbers-with-letters s1"
       " \\alt -1 1 s1 \\alt 0 1 s1 \\alt 1 1 s1 }",
       "STEP 0 ()\nSTEP 1 ((BarNumber \"2a\" BreakAlignment))\n"
       "STEP 2 ((BarNumber \"2b\" BreakAlignment))\n"
       "STEP 3 ((BarNumber \"3\" BreakAlignment))\n"
       "STEP 4 ((BarNumber \"4\" BreakAlignment))\n"},
      // Two in one step: the first counts.
      {"{ \\set Score.alternativeNumberingStyle = #'numbers-with-letters"
       " \\set Score.barNumberFormatter = #numbers-of s1"
       " << \\alt -1 3 \\alt -1 7 >> s1 \\alt 0 1 s1 }",
       "STEP 0 ()\nSTEP 1 ((BarNumber \"2:0\" BreakAlignment))\n"
       "STEP 2 ((BarNumber \"2:3\" BreakAlignment))\n"
       "STEP 3 ((BarNumber \"3:3\" BreakAlignment))\n"},
      // Decision 1: sums beyond 32 bits saturate.
      {"{ \\set Score.alternativeNumberingStyle = #'numbers-with-letters"
       " \\set Score.barNumberFormatter = #numbers-of s1"
       " \\alt -1 2147483647 s1 \\alt 0 2147483647 s1 \\alt 0 1 s1 }",
       "STEP 0 ()\nSTEP 1 ((BarNumber \"2:0\" BreakAlignment))\n"
       "STEP 2 ((BarNumber \"2:2147483647\" BreakAlignment))\n"
       "STEP 3 ((BarNumber \"2:2147483647\" BreakAlignment))\n"
       "STEP 4 ((BarNumber \"3:2147483647\" BreakAlignment))\n"},
      // No number made: renumbered, the count unchanged.
      {"{ \\set Score.alternativeNumberingStyle = #'numbers-with-letters"
       " \\set Score.barNumberFormatter = #numbers-of s1 \\alt -1 1 s2"
       " \\alt 0 1 s2 \\alt 0 1 s1 }",
       "STEP 0 ()\nSTEP 1 ((BarNumber \"2:0\" BreakAlignment))\nSTEP 3/2 ()\n"
       "STEP 2 ((BarNumber \"2:1\" BreakAlignment))\n"
       "STEP 3 ((BarNumber \"3:1\" BreakAlignment))\n"},
    },
    describe_numbers);
}

char const *const describe_sizes = R"(
#(set! describe
   (lambda (g)
     (and (memq (grob-name g) '(Clef NoteHead TimeSignature))
          (list (grob-name g) (vo:grob-property g 'font-size)))))
)";

TEST (Font_size_engraver, sizes)
{
  check_steps (
    {
      {"\\new Staff { c'1 }",
       "STEP 0 ((NoteHead ()) (Clef ()) (TimeSignature ()))\nSTEP 1 ((Clef ()))\n"},
      {"\\new Staff { \\set Staff.fontSize = #-2 \\override Staff.Clef.font-size"
       " = #1 c'1 }",
       "STEP 0 ((NoteHead -2.0) (Clef -1.0) (TimeSignature -2.0))\n"
       "STEP 1 ((Clef -1.0))\n"},
      // The staff's engraver leaves the voice's grobs alone.
      {"\\new Staff \\with { \\remove \"Font_size_engraver\" } {"
       " \\set Staff.fontSize = #3 c'1 }",
       "STEP 0 ((NoteHead 3.0) (Clef ()) (TimeSignature ()))\n"
       "STEP 1 ((Clef ()))\n"},
      // Decision 3; the \\set is refused where it stands.
      {"\\new Staff { \\set Staff.fontSize = #+inf.0 c'1 }",
       "source:6:14: warning: number +inf.0 out of range for `fontSize';"
       " skipping assignment\n"
       "STEP 0 ((NoteHead ()) (Clef ()) (TimeSignature ()))\nSTEP 1 ((Clef ()))\n"},
      {"\\new Staff { \\set Staff.fontSize = #+nan.0 c'1 }",
       "source:6:14: warning: number +nan.0 out of range for `fontSize';"
       " skipping assignment\n"
       "STEP 0 ((NoteHead ()) (Clef ()) (TimeSignature ()))\nSTEP 1 ((Clef ()))\n"},
    },
    describe_sizes);
}

char const *const describe_tweaks = R"(
#(set! describe
   (lambda (g)
     (and (memq (grob-name g) '(NoteHead Stem Clef))
          (let ((d (vo:grob-property g 'details)))
            (list (grob-name g) (vo:grob-property g 'color)
                  (if (pair? d)
                      (assq-ref d (if (eq? (grob-name g) 'Stem) 'lengths 'offset))
                      '-))))))
#(define (note . tweaks)
   (make-music 'NoteEvent 'duration (vo:make-duration 2 0)
               'pitch (vo:make-pitch 0 0 0) 'tweaks tweaks))
)";

TEST (Tweak_engraver, tweaks)
{
  check_steps (
    {
      // A plain key reaches the head, not the stem it causes; a grob key
      // reaches the stem only.
      {"{ \\tweak color #'(1 0 0) c'4 \\tweak Stem.color #'(0 1 0) c'4 }",
       "STEP 0 ((NoteHead (1 0 0) -) (Clef () -) (Stem () (3.5 3.5 4 4.5 5 5.5)))\n"
       "STEP 1/4 ((NoteHead () -) (Stem (0 1 0) (3.5 3.5 4 4.5 5 5.5)))\n"
       "STEP 1/2 ()\n"},
      // A nested key changes one entry.
      {"{ \\override NoteHead.details = #'((a . 1) (offset . 0))"
       " \\tweak details.offset #2 c'4 \\tweak Stem.details.lengths #'(9) c'4 }",
       "STEP 0 ((NoteHead () 2) (Clef () -) (Stem () (3.5 3.5 4 4.5 5 5.5)))\n"
       "STEP 1/4 ((NoteHead () 0) (Stem () (9)))\nSTEP 1/2 ()\n"},
      // The later of two wins.
      {"{ #(note '(color . (1 0 0)) '(color . (0 0 1))) }", "STEP 0 ((NoteHead (0 0 1) -) (Clef () -) (Stem () (3.5 3.5 4 4.5 5 5.5)))\n"
       "STEP 1/4 ()\n"},
      // Decision 2: bad keys warned once at the event; (#t color) sets the
      // property itself.
      {"{ #(note '(5 . x) '((Stem . 6) . x) '((#t color) . (0 1 1))) }",
       "source:13:3: warning: ignoring tweak with key `5'\n"
       "source:13:3: warning: ignoring tweak with key `(Stem . 6)'\n"
       "STEP 0 ((NoteHead (0 1 1) -) (Clef () -) (Stem () (3.5 3.5 4 4.5 5 5.5)))\n"
       "STEP 1/4 ()\n"},
      {"{ #(let ((t (list '(color . (1 1 0))))) (set-cdr! t t) (note (car t))) }",
       "STEP 0 ((NoteHead (1 1 0) -) (Clef () -) (Stem () (3.5 3.5 4 4.5 5 5.5)))\n"
       "STEP 1/4 ()\n"},
    },
    describe_tweaks);
}

char const *const describe_names = R"(
#(set! describe
   (lambda (g)
     (and (eq? (grob-name g) 'InstrumentName)
          (list 'InstrumentName (vo:grob-property g 'long-text)
                (vo:grob-property g 'text)))))
#(define (ends g)
   (map (lambda (d) (let ((b (vo:spanner-bound g d)))
                      (if (vo:grob? b) (vo:moment-main (vo:grob-property b 'when)) '-)))
        '(-1 1)))
#(define (elements g)
   (let ((a (vo:grob-object g 'elements)))
     (if (vo:grob-array? a) (map grob-name (vo:grob-array->list a)) '())))
#(define names '())
#(set! describe
   (let ((d describe))
     (lambda (g)
       (if (eq? (grob-name g) 'InstrumentName) (set! names (cons g names)))
       (d g))))
\layout { \context { \Score \consists #(lambda (c)
  `((finalize . ,(lambda (e) (for-each (lambda (g)
      (vo:message "NOTE ~s ~s" (ends g) (elements g))) (reverse names)))))) } }
#(define flute "Flute")
)";

TEST (Instrument_name_engraver, names)
{
  check_steps (
    {
      {"\\new Staff \\with { shortInstrumentName = \"Fl.\" } { s1 s1 }",
       "STEP 0 ((InstrumentName () \"Fl.\"))\nSTEP 1 ()\nSTEP 2 ()\n"
       "NOTE (0 2) (VerticalAxisGroup)\n"},
      {"\\new Staff \\with { instrumentName = \"A\" vocalName = \"B\" } { s1 }",
       "STEP 0 ((InstrumentName \"A\" ()))\nSTEP 1 ()\n"
       "NOTE (0 1) (VerticalAxisGroup)\n"},
      {"\\new Staff \\with { vocalName = \"V\" shortVocalName = \"v\" } { s1 }",
       "STEP 0 ((InstrumentName \"V\" \"v\"))\nSTEP 1 ()\n"
       "NOTE (0 1) (VerticalAxisGroup)\n"},
      // The same object goes on; an equal new one restarts.
      {"\\new Staff { \\set Staff.instrumentName = #flute s1"
       " \\set Staff.instrumentName = #flute s1"
       " \\set Staff.instrumentName = \"Flute\" s1 }",
       "STEP 0 ((InstrumentName \"Flute\" ()))\nSTEP 1 ()\n"
       "STEP 2 ((InstrumentName \"Flute\" ()))\nSTEP 3 ()\n"
       "NOTE (0 2) (VerticalAxisGroup)\nNOTE (2 3) (VerticalAxisGroup)\n"},
      // Unset names leave the running one to the end.
      {"\\new Staff { \\set Staff.instrumentName = \"A\" s1"
       " \\unset Staff.instrumentName s1 }",
       "STEP 0 ((InstrumentName \"A\" ()))\nSTEP 1 ()\nSTEP 2 ()\n"
       "NOTE (0 2) (VerticalAxisGroup)\n"},
      // Only groups with a staff affinity: those.
      {"\\new Staff \\with { instrumentName = \"A\""
       " \\override VerticalAxisGroup.staff-affinity = #1 } { s1 }",
       "STEP 0 ((InstrumentName \"A\" ()))\nSTEP 1 ()\n"
       "NOTE (0 1) (VerticalAxisGroup)\n"},
      // A group's name lists its staves, not their alignment.
      {"\\new StaffGroup \\with { instrumentName = \"G\" } <<"
       " \\new Staff { s1 } \\new Staff { s1 } >>",
       "STEP 0 ((InstrumentName \"G\" ()))\nSTEP 1 ()\n"
       "NOTE (0 1) (VerticalAxisGroup VerticalAxisGroup)\n"},
      {"\\new Staff { \\set Score.rootSystem = ##f s1"
       " \\set Staff.instrumentName = \"A\" s1 }",
       "STEP 0 ()\nprogramming error: cannot find root system\n"
       "STEP 1 ((InstrumentName \"A\" ()))\nSTEP 2 ()\n"
       "NOTE (1 2) (VerticalAxisGroup)\nlevel 1\n"},
    },
    describe_names);
}
} // namespace
