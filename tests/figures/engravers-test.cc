// The figured-bass engravers over crafted figures: a Score engraver keeps
// every figured-bass grob announced, with its step, and writes them at
// the end with their texts, bounds and grob arrays.
#include "engraver-recorder.hh"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
char const *const recorder = R"(
#(define seen '())
#(define (gname g) (assq-ref (vo:grob-property g 'meta) 'name))
#(define (mtext m)
   (cond ((string? m) m)
         ((and (pair? m) (eq? (car m) concat-markup) (list? (cadr m)))
          (format #f "[~a]" (string-join (map mtext (cadr m)) "|")))
         ((and (pair? m) (eq? (car m) figure-accidental-markup))
          (format #f "<~a>" (cadr m)))
         ((markup? m) "markup")
         (else (format #f "~s" m))))
#(define (at g)
   (let ((e (assq g seen))) (if e (cdr e) "?")))
#(define (figure-of g)
   (if (and (vo:grob? g) (eq? (gname g) 'BassFigure))
       (format #f "~a@~a" (mtext (vo:grob-property g 'text)) (at g))
       (if (vo:grob? g) (symbol->string (gname g)) "-")))
#(define (array g sym)
   (let ((a (vo:grob-object g sym)))
     (if (vo:grob-array? a)
         (string-join (map figure-of (vo:grob-array->list a)) ",")
         "")))
#(define (show g)
   (let ((name (gname g)))
     (case name
       ((BassFigure)
        (format #f "~a F ~a~a~a" (at g) (mtext (vo:grob-property g 'text))
                (if (eq? (vo:grob-property g 'transparent) #t) " transparent" "")
                (if (eq? (vo:grob-property g 'implicit) #t) " implicit" "")))
       ((BassFigureContinuation)
        (format #f "~a C ~a->~a figures=~a" (at g)
                (figure-of (vo:spanner-bound g -1))
                (figure-of (vo:spanner-bound g 1)) (array g 'figures)))
       ((BassFigureBracket)
        (format #f "~a B elements=~a" (at g) (array g 'elements)))
       ((BassFigureAlignment)
        (format #f "~a A rows=~a" (at g) (length (vo:grob-array->list
                                                  (vo:grob-object g 'elements)))))
       ((BassFigureAlignmentPositioning)
        (format #f "~a P supports=~a right=~a" (at g)
                (array g 'side-support-elements)
                (if (vo:grob? (vo:spanner-bound g 1)) "set" "none")))
       (else (format #f "~a ~a" (at g) name)))))
#(define (record engraver grob source)
   (if (memq (gname grob) '(BassFigure BassFigureContinuation BassFigureBracket
                            BassFigureAlignment BassFigureAlignmentPositioning))
       (set! seen (cons (cons grob (vo:moment-main (vo:context-current-moment
                                                   (vo:translator-context source))))
                        seen))))
#(define (report engraver)
   (for-each (lambda (e) (vo:message "rec: ~a" (show (car e)))) (reverse seen)))
\layout { \context { \Score \consists #`((acknowledgers . ((grob-interface . ,record)))
                                           (finalize . ,report)) } }
)";

void
check (std::vector<Log_case> const &cases)
{
  check_logs (recorder, cases);
}

std::string
figures (std::string const &settings, std::string const &music)
{
  return "\\new FiguredBass \\figuremode { " + settings + " " + music + " }";
}
} // namespace

TEST (Figured_bass_engraver, rows_lines_and_alignments)
{
  std::string const ext = "\\set useBassFigureExtenders = ##t";
  check ({
    // A repeat with extenders: one alignment, invisible "0" figures and
    // one line per row from the first figures to the repeat.
    {figures (ext, "<6 4>4 <6 4>"),
     "0 A rows=2\n"
     "0 F 6\n"
     "0 F 4\n"
     "1/4 C 6@0->0@1/4 figures=6@0\n"
     "1/4 C 4@0->0@1/4 figures=4@0\n"
     "1/4 F 0 transparent\n"
     "1/4 F 0 transparent\n"},
    // no-continuation: the equal figure is drawn again, no line.
    {figures (ext, "<6>4 #(make-music 'EventChord 'elements (list "
                   "(make-music 'BassFigureEvent 'figure 6 'duration "
                   "(vo:make-duration 2) 'no-continuation #t)))"),
     "0 A rows=1\n"
     "0 F 6\n"
     "1/4 A rows=1\n"
     "1/4 F 6\n"},
    // A partial repeat: the 4 continues in its row, the 5 takes the
    // free top row.
    {figures (ext, "<6 4>4 <5 4>"),
     "0 A rows=2\n"
     "0 F 6\n"
     "0 F 4\n"
     "1/4 C 4@0->0@1/4 figures=4@0\n"
     "1/4 F 5\n"
     "1/4 F 0 transparent\n"},
    // An absent property equals only an absent one: augmented #f set by
    // hand does not continue a figure without it.
    {figures (ext, "<6>4 #(make-music 'EventChord 'elements (list "
                   "(make-music 'BassFigureEvent 'figure 6 'duration "
                   "(vo:make-duration 2) 'augmented #f)))"),
     "0 A rows=1\n"
     "0 F 6\n"
     "1/4 A rows=1\n"
     "1/4 F 6\n"},
    // Extenders off: a fresh alignment per chord.
    {figures ("", "<6>4 <6>"),
     "0 A rows=1\n"
     "0 F 6\n"
     "1/4 A rows=1\n"
     "1/4 F 6\n"},
    // Implicit figures are transparent and marked; a markup text goes
    // round the formatter.
    {figures ("\\set implicitBassFigures = #'(5)",
              "<6 5>4 #(make-music 'EventChord 'elements (list "
              "(make-music 'BassFigureEvent 'duration (vo:make-duration 2) "
              "'text (list bold-markup \"x\"))))"),
     "0 A rows=2\n"
     "0 F 6\n"
     "0 F 5 transparent implicit\n"
     "1/4 A rows=1\n"
     "1/4 F markup\n"},
    // A non-list implicitBassFigures counts as empty.
    {"\\new FiguredBass \\with { \\consists #(preset 'implicitBassFigures 5) }"
     " \\figuremode { <5>4 }",
     "0 A rows=1\n"
     "0 F 5\n"},
    // A long figure and a grace step reset nothing: the figure under
    // the quarters continues nothing and ends with them.
    {"<< \\new Staff { c4 \\grace d8 c4 } " + figures (ext, "<6>2") + " >>",
     "0 A rows=1\n"
     "0 F 6\n"},
    // A rest under ignoreFiguredBassRest ends the figures: the next
    // equal chord starts afresh.
    {figures (ext + " \\set ignoreFiguredBassRest = ##t", "<6>4 r <6>"),
     "0 A rows=1\n"
     "0 F 6\n"
     "1/2 A rows=1\n"
     "1/2 F 6\n"},
    // Three lines ending together are centred on all three figures.
    {figures (ext + " \\set figuredBassCenterContinuations = ##t",
              "<6 4 2>4 <6 4 2> <5>"),
     "0 A rows=3\n"
     "0 F 6\n"
     "0 F 4\n"
     "0 F 2\n"
     "1/4 C 6@0->0@1/4 figures=2@0,4@0,6@0\n"
     "1/4 C 4@0->0@1/4 figures=2@0,4@0,6@0\n"
     "1/4 C 2@0->0@1/4 figures=2@0,4@0,6@0\n"
     "1/4 F 0 transparent\n"
     "1/4 F 0 transparent\n"
     "1/4 F 0 transparent\n"
     "1/2 A rows=1\n"
     "1/2 F 5\n"},
  });
}

TEST (Figured_bass_engraver, brackets_and_formatter_failures)
{
  // The source line as the warnings echo it, up to the figure.
  std::string const echo
    = "<< \\new Staff { c4 c } \\new FiguredBass \\figuremode { \\set"
      " figuredBassFormatter = #(lambda (f e c) (if (= f 6) 7 (error"
      " \"no\"))) <";
  check ({
    // A one-row bracket encloses its own figure; [6 5] both.
    {figures ("", "<[6] 4>4 <[6 5]>"),
     "0 A rows=2\n"
     "0 F 6\n"
     "0 F 4\n"
     "0 B elements=6@0\n"
     "1/4 A rows=2\n"
     "1/4 F 6\n"
     "1/4 F 5\n"
     "1/4 B elements=6@1/4,5@1/4\n"},
    // A stop without start: an empty bracket.
    {figures ("", "#(make-music 'EventChord 'elements (list "
                  "(make-music 'BassFigureEvent 'figure 6 'duration "
                  "(vo:make-duration 2) 'bracket-stop #t)))"),
     "0 A rows=1\n"
     "0 F 6\n"
     "0 B elements=\n"},
    // A formatter that fails or returns no markup: one warning, "".
    {"<< \\new Staff { c4 c } "
     + figures ("\\set figuredBassFormatter = #(lambda (f e c)"
                " (if (= f 6) 7 (error \"no\")))", "<6>4 <5>") + " >>",
     "source:1:130: warning: figuredBassFormatter did not return a markup\n"
     + echo + "\n"
     "source:1:135: warning: figuredBassFormatter failed: no\n"
     + echo + "6>4 <\n"
     "0 A rows=1\n"
     "0 F \n"
     "1/4 A rows=1\n"
     "1/4 F \n"},
  });
}

TEST (Figured_bass_position_engraver, supports)
{
  // The recorder names the positioner and its supports at the end.
  check ({
    {"\\new Staff \\with { \\consists \"Figured_bass_engraver\" "
     "\\consists \"Figured_bass_position_engraver\" } "
     "<< { c4 c } \\figuremode { <6>4 <5> } >>",
     "0 A rows=1\n"
     "0 F 6\n"
     "0 P supports=Stem,NoteColumn right=set\n"
     "1/4 A rows=1\n"
     "1/4 F 5\n"
     "1/4 P supports=Stem,NoteColumn right=set\n"},
    // A tie counts where it ends, not where it starts; a slur from
    // before the figures supports once, however many steps it spans.
    {"\\new Staff \\with { \\consists \"Figured_bass_engraver\" "
     "\\consists \"Figured_bass_position_engraver\" "
     "useBassFigureExtenders = ##t } "
     "<< { c4( d~ d e) } \\figuremode { s4 <6>4 <6> <6> } >>",
     "1/4 A rows=1\n"
     "1/4 F 6\n"
     "1/4 P supports=Slur,Stem,NoteColumn,Stem,Tie,NoteColumn,Stem,NoteColumn right=set\n"
     "1/2 C 6@1/4->0@3/4 figures=6@1/4\n"
     "1/2 F 0 transparent\n"
     "3/4 F 0 transparent\n"},
    // Columns of steps before the figures are dropped; an alignment
    // still open at the end takes its right bound at finalize.
    {"\\new Staff \\with { \\consists \"Figured_bass_engraver\" "
     "\\consists \"Figured_bass_position_engraver\" "
     "useBassFigureExtenders = ##t } "
     "<< { c4 c c } \\figuremode { s4 <6>4 <6> } >>",
     "1/4 A rows=1\n"
     "1/4 F 6\n"
     "1/4 P supports=Stem,NoteColumn,Stem,NoteColumn right=set\n"
     "1/2 C 6@1/4->0@1/2 figures=6@1/4\n"
     "1/2 F 0 transparent\n"},
  });
}
