// The tablature head, tie-follow and fret-board engravers over crafted
// events and grobs: a Score engraver keeps every TabNoteHead and FretBoard
// announced and writes them, with their step, cause and properties, at
// the end; crafted fret procedures write what they receive.
#include "engraver-recorder.hh"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
char const *const recorder = R"(
#(define seen '())
#(define (cause-name g)
   (let ((c (vo:grob-property g 'cause)))
     (if (vo:stream-event? c) (tab-pitch-name (vo:event-property c 'pitch)) '-)))
#(define (show entry)
   (let* ((g (cadr entry))
          (name (assq-ref (vo:grob-property g 'meta) 'name)))
     (if (eq? name 'TabNoteHead)
         (format #f "~a TabNoteHead ~a text=~a pos=~a span=~a" (car entry)
                 (cause-name g) (vo:grob-property g 'text)
                 (vo:grob-property g 'staff-position)
                 (vo:grob-property g 'span-start))
         (format #f "~a FretBoard ~a dots=~a visible=~a" (car entry)
                 (cause-name g) (vo:grob-property g 'dot-placement-list)
                 (vo:grob-property g 'begin-of-line-visible)))))
#(define (record engraver grob source)
   (if (memq (assq-ref (vo:grob-property grob 'meta) 'name)
             '(TabNoteHead FretBoard))
       (set! seen (cons (list (vo:moment-main (vo:context-current-moment
                                               (vo:translator-context source)))
                              grob)
                        seen))))
#(define (report engraver)
   (for-each (lambda (entry) (vo:message "rec: ~a" (show entry)))
             (reverse seen)))
\layout { \context { \Score \consists #`((acknowledgers . ((grob-interface . ,record)))
                                           (finalize . ,report)) } }
% A note event made by hand: octave, step, and further properties.
#(define (note octave step . props)
   (apply make-music 'NoteEvent 'duration (vo:make-duration 2)
          'pitch (vo:make-pitch octave step 0) props))
#(define (chord . elements) (make-music 'EventChord 'elements elements))
#(define (string-number n) (make-music 'StringNumberEvent 'string-number n))
#(define (finger n) (make-music 'FingeringEvent 'digit n))
#(define (skip) (make-music 'SkipEvent 'duration (vo:make-duration 2)))
% Sets the property SYM of the context where it plays to VALUE, past the
% type check.
#(define (unchecked sym value)
   (make-music 'ApplyContext 'procedure
     (lambda (c)
       (let ((type (object-property sym 'translation-type?)))
         (set-object-property! sym 'translation-type? (lambda (x) #t))
         (vo:context-set-property! c sym value)
         (set-object-property! sym 'translation-type? type)))))
% A fret procedure that writes its arguments and gives RESULT.
#(define (writing result)
   (lambda (context notes details . board)
     (define (shown-entry e key)
       (if (vo:stream-event? e) (vo:event-property e key) '-))
     (vo:message "rec: call ~a ~a ~a ~a~a"
                 (vo:context-name context)
                 (map (lambda (n) (tab-pitch-name (vo:event-property n 'pitch)))
                      notes)
                 (map (lambda (e) (shown-entry e 'string-number)) (car details))
                 (map (lambda (e) (shown-entry e 'digit)) (cadr details))
                 (if (pair? board) " board" ""))
     result))
)";

void
check (std::vector<Log_case> const &cases)
{
  check_logs (recorder, cases);
}

// A TabVoice whose fret procedure writes its arguments and gives RESULT.
std::string
tab (std::string const &result, std::string const &music)
{
  return "\\new TabVoice { \\set noteToFretFunction = #(writing '" + result
         + ") " + music + " }";
}

std::string const three_notes
  = "#(chord (note -1 0) (note -1 2) (note -1 4))";
} // namespace

TEST (Tab_note_heads_engraver, pairs_entries_with_notes)
{
  check ({
    // A step without notes still calls the procedure, with no notes and
    // two empty lists; what it gives makes no head.
    {tab ("((1 0))", "s4 e'4"),
     "call TabVoice () () ()\n"
     "call TabVoice (e') (-) (-)\n"
     "call TabVoice () () ()\n"
     "1/4 TabNoteHead e' text=0 pos=5 span=()\n"},
    // Three entries for three notes: head i is caused by note i; texts
    // and lines come from the default format and layout.
    {tab ("((3 5) (2 1) (1 7))", three_notes),
     "call TabVoice (c e g) (- - -) (- - -)\n"
     "call TabVoice () () ()\n"
     "0 TabNoteHead c text=5 pos=1 span=()\n"
     "0 TabNoteHead e text=1 pos=3 span=()\n"
     "0 TabNoteHead g text=7 pos=5 span=()\n"},
    // Two entries for three notes: both caused by the first.
    {tab ("((3 5) (2 1))", three_notes),
     "call TabVoice (c e g) (- - -) (- - -)\n"
     "call TabVoice () () ()\n"
     "0 TabNoteHead c text=5 pos=1 span=()\n"
     "0 TabNoteHead c text=1 pos=3 span=()\n"},
    // A false string makes no head and the pairing holds; so does an
    // entry that is not a list of two.
    {tab ("((3 5) (#f 1) (1 7))", three_notes),
     "call TabVoice (c e g) (- - -) (- - -)\n"
     "call TabVoice () () ()\n"
     "0 TabNoteHead c text=5 pos=1 span=()\n"
     "0 TabNoteHead g text=7 pos=5 span=()\n"},
    {tab ("((3 5) 4 (1 7))", three_notes),
     "call TabVoice (c e g) (- - -) (- - -)\n"
     "call TabVoice () () ()\n"
     "0 TabNoteHead c text=5 pos=1 span=()\n"
     "0 TabNoteHead g text=7 pos=5 span=()\n"},
    // A result that is not a proper list makes nothing.
    {tab ("((3 5) . 1)", "c4"),
     "call TabVoice (c) (-) (-)\ncall TabVoice () () ()\n"},
  });
}

TEST (Tab_note_heads_engraver, string_numbers_and_fingerings)
{
  check ({
    // Two loose string numbers for three notes: the first, the second,
    // and the second again; a note's own string number comes first.
    {tab ("()", "#(chord (note -1 0) (note -1 2 'articulations (list "
                "(string-number 5))) (note -1 4) (string-number 2)"
                " (string-number 3))"),
     "call TabVoice (c e g) (2 5 3) (- - -)\n"
     "call TabVoice () () ()\n"},
    {tab ("()", "#(chord (note -1 0) (note -1 2) (note -1 4)"
                " (string-number 2) (string-number 3))"),
     "call TabVoice (c e g) (2 3 3) (- - -)\n"
     "call TabVoice () () ()\n"},
    // Fingerings likewise; none at all: one empty list per note.
    {tab ("()", "#(chord (note -1 0 'articulations (list (finger 1)))"
                " (note -1 2) (finger 3))"),
     "call TabVoice (c e) (- -) (1 3)\n"
     "call TabVoice () () ()\n"},
    // The procedure gets the voice's own context, set above it or not.
    {"\\new TabStaff \\new TabVoice { \\set TabStaff.noteToFretFunction ="
     " #(writing '()) c4 }",
     "call TabVoice (c) (-) (-)\ncall TabVoice () () ()\n"},
  });
}

TEST (Tab_note_heads_engraver, procedures_that_fail)
{
  check ({
    // Not a procedure: no heads and one warning; the format is read but
    // never called.
    {"\\new TabVoice \\with { \\consists #(preset 'noteToFretFunction 1) }"
     " { \\set tablatureFormat = #(lambda args (throw 'called))"
     " <c e>4 }",
     "source:1:124: warning: noteToFretFunction is not a procedure\n"},
    // An error in it: one warning, no heads.
    {"\\new TabVoice { \\set noteToFretFunction = #(lambda args"
     " (throw 'no-frets)) c4 }",
     "source:1:76: warning: noteToFretFunction failed: no-frets ()\n"},
    // Format and layout that are not procedures: one warning a step.
    {"\\new TabVoice \\with { \\consists #(preset 'tablatureFormat 1) }"
     " { <c e>4 c }",
     "source:1:67: warning: tablatureFormat is not a procedure\n"
     "source:1:73: warning: tablatureFormat is not a procedure\n"},
    {"\\new TabVoice \\with { \\consists #(preset "
     "'tabStaffLineLayoutFunction 1) } { <c e>4 }",
     "source:1:78: warning: tabStaffLineLayoutFunction is not a procedure\n"},
    // An error in the format loses that head only; a position that is
    // not a number stands at 0.
    {"\\new TabVoice { \\set tablatureFormat = #(lambda (c s f)"
     " (if (= s 5) (throw 'bad) \"x\")) <c e>4 }",
     "source:1:89: warning: tablatureFormat failed: bad ()\n"
     "0 TabNoteHead e text=x pos=-1 span=()\n"},
    // A text that is not a markup: a warning, no head.
    {"\\new TabVoice { \\set tablatureFormat = #(lambda (c s f) 42) c4 }",
     "source:1:61: warning: tablatureFormat did not return a markup\n"},
    {"\\new TabVoice { \\set tabStaffLineLayoutFunction = #(lambda (c s)"
     " 'top) c4 }",
     "programming error: tabStaffLineLayoutFunction did not return a"
     " number\n"
     "0 TabNoteHead c text=3 pos=0 span=()\n"
     "level 1\n"},
  });
}

// Slurs and glissandi made by hand: a Scheme engraver in the voice makes
// them as the first column or head of a step is announced.
namespace
{
std::string
maker (std::string const &iface, std::string const &what)
{
  return "(let ((made #f)) `((acknowledgers . ((" + iface
         + " . ,(lambda (e g s) (if (not made) (begin (set! made #t) " + what
         + ")))))) (stop-translation-timestep . ,(lambda (e) (set! made"
           " #f)))))";
}

std::string const slur_on_column = maker (
  "note-column-interface",
  "(vo:spanner-set-bound! (vo:engraver-make-grob e 'Slur g) -1 g)");
std::string const glissando_on_head = maker (
  "tab-note-head-interface",
  "(vo:spanner-set-bound! (vo:engraver-make-grob e 'Glissando g) -1 g)");
std::string const unbound_slur
  = maker ("tab-note-head-interface", "(vo:engraver-make-grob e 'Slur g)");

std::string
spans (std::vector<std::string> const &makers, std::string const &music)
{
  std::string with;
  for (std::string const &m : makers)
    with += " \\consists #" + m;
  return "\\new TabVoice \\with {" + with + " } { " + music + " }";
}
} // namespace

TEST (Tab_tie_follow_engraver, marks_heads_that_start_spans)
{
  check ({
    // A slur from the column marks its first head only.
    {spans ({slur_on_column}, "<c e>4 d"),
     "0 TabNoteHead c text=3 pos=-3 span=#t\n"
     "0 TabNoteHead e text=2 pos=-1 span=()\n"
     "1/4 TabNoteHead d text=0 pos=-1 span=#t\n"},
    // A glissando marks the head it starts on.
    {spans ({glissando_on_head}, "<c e>4"),
     "0 TabNoteHead c text=3 pos=-3 span=#t\n"
     "0 TabNoteHead e text=2 pos=-1 span=()\n"},
    // Both on one head: marked once, as #t.
    {spans ({slur_on_column, glissando_on_head}, "c4"),
     "0 TabNoteHead c text=3 pos=-3 span=#t\n"},
    // A slur without a left bound, and no spans at all: span-start is
    // left unset.
    {spans ({unbound_slur}, "c4"),
     "0 TabNoteHead c text=3 pos=-3 span=()\n"},
    {"\\new TabVoice { c4 }", "0 TabNoteHead c text=3 pos=-3 span=()\n"},
  });
}

TEST (Fretboard_engraver, compares_placements)
{
  std::string const changes = "\\new FretBoards \\chordmode { \\set "
                              "chordChanges = ##t ";
  check ({
    // Equal placements in a row under chordChanges: the second is
    // marked, a different one is not; a rest keeps the comparison.
    {changes + "c4 c r g }",
     "0 FretBoard c dots=((mute 6) (place-fret 5 3) (place-fret 4 2) (open 3)"
     " (place-fret 2 1) (open 1)) visible=()\n"
     "1/4 FretBoard c dots=((mute 6) (place-fret 5 3) (place-fret 4 2)"
     " (open 3) (place-fret 2 1) (open 1)) visible=#t\n"
     "3/4 FretBoard g dots=((place-fret 6 3) (place-fret 5 2) (open 4)"
     " (open 3) (open 2) (place-fret 1 3)) visible=()\n"},
    {changes + "c4 r c }",
     "0 FretBoard c dots=((mute 6) (place-fret 5 3) (place-fret 4 2) (open 3)"
     " (place-fret 2 1) (open 1)) visible=()\n"
     "1/2 FretBoard c dots=((mute 6) (place-fret 5 3) (place-fret 4 2)"
     " (open 3) (place-fret 2 1) (open 1)) visible=#t\n"},
    // A chord not in the table is built from its entries.
    {"\\new FretBoards \\chordmode { f4:maj7 }",
     "0 FretBoard f dots=((mute 6) (mute 5) (place-fret 4 3) (place-fret 3 2)"
     " (place-fret 2 1) (open 1)) visible=()\n"},
    // chordChanges off still updates the placements: turned on, it
    // compares with the diagram just before; a number counts as off.
    {"\\new FretBoards { \\set noteToFretFunction = #(lambda (c n d b)"
     " (vo:grob-set-property! b 'dot-placement-list '((open 1)))) c4"
     " #(unchecked 'chordChanges 1) c \\set chordChanges = ##t c }",
     "0 FretBoard c dots=((open 1)) visible=()\n"
     "1/4 FretBoard c dots=((open 1)) visible=()\n"
     "1/2 FretBoard c dots=((open 1)) visible=#t\n"},
    // The first diagram is compared with #f: marked only when its own
    // placements are #f.
    {"<< \\new Staff { c'4 } \\new FretBoards { \\set chordChanges = ##t"
     " \\set noteToFretFunction = #(lambda (c n d b)"
     " (vo:grob-set-property! b 'dot-placement-list #f)) c4 } >>",
     "0 FretBoard c dots=#f visible=#t\n"},
    // Loose string numbers without notes make no diagram; the procedure
    // gets the board as its fourth argument and its result is not used.
    {"<< \\new Staff { c'2 } \\new FretBoards {"
     " \\set noteToFretFunction = #(writing 7)"
     " #(chord (string-number 2) (skip)) #(chord (note -1 0) (string-number 2))"
     " } >>",
     "call FretBoards (c) (2) (-) board\n"
     "1/4 FretBoard c dots=() visible=()\n"},
    // An error in the procedure is one warning; the board keeps its
    // placements.
    {"<< \\new Staff { c'4 } \\new FretBoards {"
     " \\set noteToFretFunction = #(lambda args (throw 'no-board)) c4 } >>",
     "source:1:100: warning: noteToFretFunction failed: no-board ()\n"
     "0 FretBoard c dots=() visible=()\n"},
  });
}
