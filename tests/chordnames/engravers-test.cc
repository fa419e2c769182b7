// The chord-name and note-name engravers over crafted events: a Score
// engraver keeps every name announced, with its step, cause and text, and
// writes them at the end.
#include "engraver-recorder.hh"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
char const *const recorder = R"(
#(define seen '())
#(define (mtext m)
   (cond ((string? m) m)
         ((and (pair? m) (eq? (car m) concat-markup) (list? (cadr m)))
          (format #f "[~a]" (string-join (map mtext (cadr m)) "|")))
         ((and (pair? m) (eq? (car m) chord-accidental-markup))
          (format #f "<~a>" (cadr m)))
         (else (format #f "~s" m))))
#(define (show grob source)
   (let ((name (assq-ref (vo:grob-property grob 'meta) 'name))
         (cause (vo:grob-property grob 'cause)))
     (format #f "~a ~a ~a text=~a~a"
             (vo:moment-main (vo:context-current-moment
                              (vo:translator-context source)))
             name (car (vo:event-property cause 'class))
             (mtext (vo:grob-property grob 'text))
             (if (eq? name 'ChordName)
                 (format #f " visible=~a last=~a"
                         (vo:grob-property grob 'begin-of-line-visible)
                         (mtext (vo:context-property
                                 (vo:translator-context source) 'lastChord)))
                 ""))))
#(define (record engraver grob source)
   (if (memq (assq-ref (vo:grob-property grob 'meta) 'name)
             '(ChordName NoteName))
       (set! seen (cons (show grob source) seen))))
#(define (report engraver)
   (for-each (lambda (line) (vo:message "rec: ~a" line)) (reverse seen)))
\layout { \context { \Score \consists #`((acknowledgers . ((grob-interface . ,record)))
                                           (finalize . ,report)) } }
% A note event made by hand: octave, step, and further properties.
#(define (note octave step . props)
   (apply make-music 'NoteEvent 'duration (vo:make-duration 2)
          'pitch (vo:make-pitch octave step 0) props))
#(define (chord . notes) (make-music 'EventChord 'elements notes))
)";

void
check (std::vector<Log_case> const &cases)
{
  check_logs (recorder, cases);
}

// A chord-naming procedure that shows what it receives.
char const *const show_arguments
  = "\\set chordNameFunction = #(lambda (pitches bass inversion context)"
    " (format #f \"~a|~a|~a|~a\" pitches bass inversion"
    " (vo:context-name context)))\n";
} // namespace

TEST (Chord_name_engraver, names_rests_and_repeats)
{
  check ({
    // A rest with noChordSymbol unset makes nothing and leaves lastChord:
    // the chord after it repeats the one before.
    {"\\new ChordNames \\chordmode { \\unset Score.noChordSymbol"
     " \\set chordChanges = ##t c4 r c }",
     "0 ChordName note-event text=C visible=() last=C\n"
     "1/2 ChordName note-event text=C visible=#t last=C\n"},
    // A rest with notes: only the no-chord name.
    {"\\new ChordNames << \\chordmode { c4 } { r4 } >>",
     "0 ChordName rest-event text=N.C. visible=() last=N.C.\n"},
    // chordChanges over C, C, G, C: only the second C is marked.
    {"\\new ChordNames \\chordmode { \\set chordChanges = ##t c4 c g c }",
     "0 ChordName note-event text=C visible=() last=C\n"
     "1/4 ChordName note-event text=C visible=#t last=C\n"
     "1/2 ChordName note-event text=G visible=() last=G\n"
     "3/4 ChordName note-event text=C visible=() last=C\n"},
    // Without chordChanges lastChord follows every name all the same.
    {"\\new ChordNames \\chordmode { c4 c g }",
     "0 ChordName note-event text=C visible=() last=C\n"
     "1/4 ChordName note-event text=C visible=() last=C\n"
     "1/2 ChordName note-event text=G visible=() last=G\n"},
    // Notes arriving E, C, G reach the procedure sorted.
    {std::string ("\\new ChordNames { ") + show_arguments + "<e' c' g'>4 }",
     "0 ChordName note-event text=(#<Pitch c' > #<Pitch e' > #<Pitch g' >)"
     "|()|()|ChordNames visible=() last=(#<Pitch c' > #<Pitch e' > "
     "#<Pitch g' >)|()|()|ChordNames\n"},
  });
}

TEST (Chord_name_engraver, inversions_overrides_and_failures)
{
  std::string const shown = std::string ("\\new ChordNames { ") + show_arguments;
  check ({
    // An inverted note with octavation 1 joins the pitches an octave
    // below its written pitch; the inversion is the written pitch.
    {shown + "#(chord (note 0 0) (note 1 2 'inversion #t 'octavation 1)"
               " (note 0 4)) }",
     "0 ChordName note-event text=(#<Pitch c' > #<Pitch e' > #<Pitch g' >)"
     "|()|#<Pitch e'' >|ChordNames visible=() last=(#<Pitch c' > "
     "#<Pitch e' > #<Pitch g' >)|()|#<Pitch e'' >|ChordNames\n"},
    // Without octavation: the programming error, the chord named all the
    // same; a bass note stays out of the pitches.
    {shown + "#(chord (note 0 0) (note -1 2 'inversion #t)"
               " (note -1 4 'bass #t)) }",
     "programming error: inversion does not have original pitch\n"
     "0 ChordName note-event text=(#<Pitch e > #<Pitch c' >)|#<Pitch g >|"
     "#<Pitch e >|ChordNames visible=() last=(#<Pitch e > #<Pitch c' >)|"
     "#<Pitch g >|#<Pitch e >|ChordNames\n"
     "level 1\n"},
    // Chord entry restores the inverted note: C/E is named from C.
    {"\\new ChordNames \\chordmode { c4/e c/+g c/f }",
     "0 ChordName note-event text=C/E visible=() last=C/E\n"
     "1/4 ChordName note-event text=C/G visible=() last=C/G\n"
     "1/2 ChordName note-event text=C/F visible=() last=C/F\n"},
    // A text from the definition stays, the procedure is not called and
    // lastChord takes that text.
    {"\\new ChordNames \\chordmode { \\override ChordName.text = \"X\""
     " \\set chordNameFunction = #(lambda args (error \"called\")) c4 }",
     "0 ChordName note-event text=X visible=() last=X\n"},
    // A failing procedure: one warning at the chord, an empty name; a
    // result that is not a markup: an empty name.
    {"<< \\new Staff { c'2 } \\new ChordNames \\chordmode {"
     " \\set chordNameFunction = #(lambda args (throw 'no-name)) c4"
     " \\set chordNameFunction = #(lambda args 42) d4 } >>",
     "source:1:109: warning: chordNameFunction failed: no-name ()\n"
     "0 ChordName note-event text= visible=() last=\n"
     "1/4 ChordName note-event text= visible=() last=\n"},
    // A second, different rest in one step is discarded with warnings.
    {"\\new ChordNames << { r4 } { r2 } >>",
     "source:1:22: warning: conflict with event: `rest-event'\n"
     "source:1:29: warning: discarding event: `rest-event'\n"
     "0 ChordName rest-event text=N.C. visible=() last=N.C.\n"},
  });
}

TEST (Note_name_engraver, names_and_separators)
{
  check ({
    // One note: a concatenation of one name.
    {"\\new NoteNames { c'4 }", "0 NoteName note-event text=[c]\n"},
    // A chord with a hyphen as separator.
    {"\\new NoteNames { \\set noteNameSeparator = \"-\" <c' e'>4 }",
     "0 NoteName note-event text=[c|-|e]\n"},
    // A separator that is not a markup gives a space.
    {"\\new NoteNames \\with { \\consists #(preset 'noteNameSeparator 1) }"
     " { <c' e' g'>4 }",
     "0 NoteName note-event text=[c| |e| |g]\n"},
    // The procedure gets the engraver's own context, though the property
    // was set above it.
    {"\\new NoteNames { \\set Score.noteNameFunction = #(lambda (p c)"
     " (symbol->string (vo:context-name c))) c'4 }",
     "0 NoteName note-event text=[NoteNames]\n"},
    // Not a procedure: the programming error once per note; a single note
    // makes no name.
    {"\\new NoteNames \\with { \\consists #(preset 'noteNameFunction 1) }"
     " { c'4 <d' e'> }",
     "programming error: No translation function defined as "
     "noteNameFunction.\n"
     "programming error: No translation function defined as "
     "noteNameFunction.\n"
     "programming error: No translation function defined as "
     "noteNameFunction.\n"
     "1/4 NoteName note-event text=[/]\n"
     "level 1\n"},
    // A failing procedure and one that gives no markup lose their piece,
    // with a warning at the note.
    {"\\new NoteNames { \\set noteNameFunction = #(lambda (p c)"
     " (if (= (vo:pitch-notename p) 0) (throw 'bad) 7)) <c' d'>4 e'4 }",
     "source:1:107: warning: noteNameFunction failed: bad ()\n"
     "source:1:110: warning: noteNameFunction did not return a markup\n"
     "source:1:115: warning: noteNameFunction did not return a markup\n"
     "0 NoteName note-event text=[/]\n"},
  });
}
