// The lyric, extender, hyphen, stanza-number and melody engravers over
// real scores: a Score engraver keeps every grob announced with its time
// step and writes, at the end, what the engravers made of them.
#include "engraver-recorder.hh"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
char const *const recorder = R"(
#(define seen '())
#(define (recorded-name g) (let ((e (assq g seen))) (and e (cddr e))))
#(define (name-of g)
   (or (recorded-name g) (assq-ref (vo:grob-property g 'meta) 'name)))
#(define (step-of g) (let ((e (assq g seen))) (if e (cadr e) '?)))
#(define (desc g)
   (cond ((not (vo:grob? g)) '-)
         ((eq? (name-of g) 'LyricText)
          (let ((c (vo:grob-property g 'cause)))
            (format #f "~s" (vo:event-property c 'text))))
         (else (format #f "~a@~a" (name-of g) (step-of g)))))
#(define (array g sym)
   (let ((a (vo:grob-object g sym)))
     (if (vo:grob-array? a) (map desc (vo:grob-array->list a)) '-)))
#(define (show g)
   (let ((n (name-of g)))
     (case n
       ((LyricText)
        (format #f "~a ~a parent=~a align=~a" n (desc g)
                (desc (vo:grob-parent g 0))
                (vo:grob-property-data g 'self-alignment-X)))
       ((LyricExtender)
        (format #f "~a ~a-~a heads=~a next=~a" n
                (desc (vo:spanner-bound g -1)) (desc (vo:spanner-bound g 1))
                (array g 'heads) (desc (vo:grob-object g 'next))))
       ((LyricHyphen LyricSpace VowelTransition)
        (format #f "~a ~a-~a~a" n
                (desc (vo:spanner-bound g -1)) (desc (vo:spanner-bound g 1))
                (if (null? (vo:grob-basic-properties g)) " dead" "")))
       ((StanzaNumber)
        (format #f "~a ~s supports=~a" n (vo:grob-property g 'text)
                (array g 'side-support-elements)))
       ((MelodyItem) (format #f "~a stems=~a" n (array g 'stems)))
       ((Stem)
        (format #f "~a melody=~a neutral=~a" n
                (desc (vo:grob-object g 'melody-spanner))
                (let ((d (vo:grob-property-data g 'neutral-direction)))
                  (if (procedure? d) 'melody d))))
       (else (format #f "~a" n)))))
#(define (record engraver grob source)
   (set! seen (cons (cons* grob (vo:moment-main (vo:context-current-moment
                                                 (vo:translator-context engraver)))
                           (assq-ref (vo:grob-property grob 'meta) 'name))
                    seen)))
#(define (report engraver)
   (for-each (lambda (e)
               (if (memq (name-of (car e)) shown-names)
                   (vo:message "rec: ~a ~a" (cadr e) (show (car e)))))
             (reverse seen)))
\layout { \context { \Score \consists #`((acknowledgers . ((grob-interface . ,record)))
                                           (finalize . ,report)) } }
)";

struct Lyric_case
{
  char const *names;
  char const *source;
  char const *expected;
};

std::string
recorded (std::string const &names, std::string const &source)
{
  return recorded_log (
    std::string (recorder) + "#(define shown-names '(" + names + "))\n",
    source);
}

void
check_lyrics (std::vector<Lyric_case> const &cases)
{
  for (Lyric_case const &c : cases)
    EXPECT_EQ (recorded (c.names, c.source), c.expected) << c.source;
}
} // namespace

TEST (Lyric_engraver, syllables)
{
  check_lyrics ({
    // One syllable a note, on the note's column; a melisma aligns the
    // syllable that starts it left.
    {"LyricText",
     "\\new Staff { \\autoBeamOff c'4 d'8[ e'] f'2 } \\addlyrics { a b c }",
     "0 LyricText \"a\" parent=NoteColumn@0 align=0\n"
     "1/4 LyricText \"b\" parent=NoteColumn@1/4 align=-1\n"
     "1/2 LyricText \"c\" parent=NoteColumn@1/2 align=0\n"},
    // ignoreMelismata: every note gets a syllable, none is realigned.
    {"LyricText",
     "\\new Staff { \\autoBeamOff c'4 d'8[ e'] } \\addlyrics {"
     " \\set ignoreMelismata = ##t a b c }",
     "0 LyricText \"a\" parent=NoteColumn@0 align=0\n"
     "1/4 LyricText \"b\" parent=NoteColumn@1/4 align=0\n"
     "3/8 LyricText \"c\" parent=NoteColumn@3/8 align=0\n"},
    // " " makes no syllable and realigns the one before; "" makes one.
    {"LyricText",
     "\\new Staff { c'4 d' e' } \\addlyrics { a #\" \" #\"\" }",
     "0 LyricText \"a\" parent=NoteColumn@0 align=-1\n"
     "1/2 LyricText \"\" parent=NoteColumn@1/2 align=0\n"},
    // Without a voice, in plain time, syllables stand on their columns.
    {"LyricText",
     "<< \\new Staff { c'2 d' } \\new Lyrics \\lyricmode { a4 b4 } >>",
     "0 LyricText \"a\" parent=PaperColumn@0 align=0\n"
     "1/4 LyricText \"b\" parent=PaperColumn@1/4 align=0\n"},
  });
}

TEST (Lyric_engraver, finding_the_voice)
{
  check_lyrics ({
    // associatedVoice names the voice; the Lyrics id before its last
    // hyphen serves with searchForVoice; without it nothing is found.
    {"LyricText",
     "<< \\new Staff << \\new Voice = \"sop\" { \\voiceOne c'4 d' }"
     "                 \\new Voice = \"alto\" { \\voiceTwo e'2 } >>"
     "   \\new Lyrics \\with { associatedVoice = \"sop\" }"
     "     \\lyricmode { a4 b4 } >>",
     "0 LyricText \"a\" parent=NoteColumn@0 align=0\n"
     "1/4 LyricText \"b\" parent=NoteColumn@1/4 align=0\n"},
    {"LyricText",
     "<< \\new Staff \\new Voice = \"sop\" { c'4 d' }"
     "   \\new Lyrics = \"sop-one\" \\with { searchForVoice = ##t }"
     "     \\lyricmode { a4 b4 } >>",
     "0 LyricText \"a\" parent=NoteColumn@0 align=0\n"
     "1/4 LyricText \"b\" parent=NoteColumn@1/4 align=0\n"},
    {"LyricText",
     "<< \\new Staff \\new Voice = \"sop\" { c'4 d' }"
     "   \\new Lyrics = \"sop\" \\with { searchForVoice = ##t }"
     "     \\lyricmode { a4 } >>",
     "0 LyricText \"a\" parent=NoteColumn@0 align=0\n"},
    {"LyricText",
     "<< \\new Staff \\new Voice = \"sop\" { c'4 d' }"
     "   \\new Lyrics = \"sop-one\" \\with { searchForVoice = #1 }"
     "     \\lyricmode { a4 } >>",
     "source:1:47: warning: type check for `searchForVoice' failed; value `1'"
     " must be of"
     " type `boolean'\n"
     "0 LyricText \"a\" parent=PaperColumn@0 align=0\n"},
    // A living associatedVoiceContext wins over associatedVoice (its rest
    // gives no head); once it is removable it is ignored.
    {"LyricText",
     "#(define short-voice #f)\n"
     "<< \\new Staff <<"
     "     \\new Voice = \"short\" \\with { \\consists #`((initialize"
     "       . ,(lambda (e) (set! short-voice (vo:translator-context e))))) }"
     "     { r8 c'8 }"
     "     \\new Voice = \"long\" { d'4 e'4 } >>"
     "   \\new Lyrics \\with { associatedVoice = \"long\""
     "     \\consists #`((process-music . ,(lambda (e)"
     "       (vo:context-set-property! (vo:translator-context e)"
     "                                 'associatedVoiceContext short-voice)))) }"
     "     \\lyricmode { a4 b4 } >>",
     "0 LyricText \"a\" parent=PaperColumn@0 align=0\n"
     "1/4 LyricText \"b\" parent=NoteColumn@1/4 align=0\n"},
    // A voice of another id stands in when none has the wanted one.
    {"LyricText",
     "<< \\new Staff \\new Voice = \"alto\" { c'4 d' }"
     "   \\new Lyrics \\with { associatedVoice = \"sop\" }"
     "     \\lyricmode { a4 } >>",
     "0 LyricText \"a\" parent=NoteColumn@0 align=0\n"},
    // Grace notes: with includeGraceNotes the syllable goes to the
    // grace head, its length counted in grace time.
    {"LyricText",
     "<< \\new Staff \\new Voice = \"v\" { \\grace d'8 c'4 e' }"
     "   \\new Lyrics \\with { includeGraceNotes = ##t }"
     "     \\lyricsto \"v\" { a b c } >>",
     "0 LyricText \"a\" parent=NoteColumn@0 align=0\n"
     "0 LyricText \"b\" parent=NoteColumn@0 align=0\n"
     "1/4 LyricText \"c\" parent=NoteColumn@1/4 align=0\n"},
    // Without it the grace note takes none.
    {"LyricText",
     "\\new Staff { \\grace d'8 c'4 e' } \\addlyrics { a b }",
     "0 LyricText \"a\" parent=NoteColumn@0 align=0\n"
     "1/4 LyricText \"b\" parent=NoteColumn@1/4 align=0\n"},
  });
}

TEST (Extender_engraver, extenders)
{
  check_lyrics ({
    // The extender collects the heads up to the next syllable and ends at
    // the last.
    {"LyricExtender",
     "\\new Staff { c'4 d' e' f' g' } \\addlyrics {"
     " \\set ignoreMelismata = ##t a __ \\unset ignoreMelismata"
     " \\set melismaBusy = ##t _ _ \\unset melismaBusy b }",
     "0 LyricExtender \"a\"-NoteHead@1/2 heads=(NoteHead@0 NoteHead@1/4"
     " NoteHead@1/2) next=\"b\"\n"},
    // A rest ends it; extendersOverRests carries it on.
    {"LyricExtender",
     "\\new Staff { \\autoBeamOff c'8[ d' r e'] f'2 } \\addlyrics { a __ b }",
     "0 LyricExtender \"a\"-NoteHead@1/8 heads=(NoteHead@0 NoteHead@1/8)"
     " next=-\n"},
    {"LyricExtender",
     "\\new Staff { \\autoBeamOff c'8[ d' r e'] f'2 } \\addlyrics {"
     " \\set extendersOverRests = ##t a __ b }",
     "0 LyricExtender \"a\"-NoteHead@3/8 heads=(NoteHead@0 NoteHead@1/8"
     " NoteHead@3/8) next=\"b\"\n"},
    // After the last syllable the extender ends with its melisma, not at
    // the next note.
    {"LyricExtender",
     "\\new Staff { \\autoBeamOff g'8[ a'] g'2 } \\addlyrics { kle __ }",
     "0 LyricExtender \"kle\"-NoteHead@1/8 heads=(NoteHead@0 NoteHead@1/8)"
     " next=-\n"},
    {"LyricExtender",
     "\\new Lyrics \\lyricmode { a4 __ }",
     "source:1:29: warning: unterminated extender\n"
     "0 LyricExtender \"a\"-- heads=- next=-\n"},
  });
}

TEST (Hyphen_engraver, hyphens_and_spaces)
{
  check_lyrics ({
    {"LyricHyphen LyricSpace VowelTransition",
     "\\new Staff { c'4 d' e' f' } \\addlyrics {"
     " a -- b c \\vowelTransition d }",
     "0 LyricHyphen \"a\"-\"b\"\n"
     "1/4 LyricSpace \"b\"-\"c\"\n"
     "1/2 VowelTransition \"c\"-\"d\"\n"
     "3/4 LyricSpace \"d\"-- dead\n"},
    {"LyricHyphen LyricSpace",
     "\\new Staff { c'4 d' } \\addlyrics { a b -- }",
     "source:1:40: warning: unterminated hyphen; removing\n"
     "0 LyricSpace \"a\"-\"b\"\n"
     "1/4 LyricHyphen \"b\"-- dead\n"},
    // A hyphen that comes while the last one waits for its syllable:
    // the waiting one is dropped from care, not removed.
    {"LyricHyphen",
     "<< \\new Staff { c'4 c' c' } \\new Lyrics \\with {"
     "  \\remove \"Hyphen_engraver\""
     "  \\consists #`((process-music . ,(lambda (e)"
     "     (if (equal? (vo:context-current-moment (vo:translator-context e))"
     "                 (vo:make-moment 1/4))"
     "         (vo:broadcast (vo:context-event-source (vo:translator-context e))"
     "                       (vo:make-stream-event"
     "                        (vo:make-event-class 'hyphen-event)"
     "                        '((span-direction . 0))))))))"
     "  \\consists \"Hyphen_engraver\""
     "} \\lyricmode { a2 -- b4 } >>",
     "programming error: hyphen not finished yet\n"
     "0 LyricHyphen \"a\"--\n"
     "1/4 LyricHyphen --\"b\"\n"
     "level 1\n"},
    // A hyphen and a vowel transition at one syllable conflict.
    {"LyricHyphen VowelTransition",
     "\\new Staff { c'4 d' } \\addlyrics { a -- \\vowelTransition b }",
     "source:1:38: warning: conflict with event: `hyphen-event'\n"
     "source:1:41: warning: discarding event: `vowel-transition-event'\n"
     "0 LyricHyphen \"a\"-\"b\"\n"},
  });
}

TEST (Stanza_number_engraver, numbers)
{
  check_lyrics ({
    // Each verse's number is supported by both first syllables: its
    // own, then both again from the score's alignment.
    {"StanzaNumber",
     "\\new Staff { c'4 d' } \\addlyrics { \\set stanza = \"1.\" a b }"
     " \\addlyrics { \\set stanza = \"2.\" c d }",
     "0 StanzaNumber \"1.\" supports=(\"a\" \"c\" \"a\")\n"
     "0 StanzaNumber \"2.\" supports=(\"c\" \"c\" \"a\")\n"},
    // No syllable in its step: no supports.
    {"StanzaNumber",
     "<< \\new Staff { c'4 d' } \\new Lyrics \\lyricmode {"
     " \\set stanza = \"3.\" } >>",
     "0 StanzaNumber \"3.\" supports=-\n"},
    // Not a markup: no number.
    {"StanzaNumber",
     "\\new Staff { c'4 d' } \\addlyrics { \\set stanza = #5 a b }",
     "source:1:36: warning: type check for `stanza' failed; value `5' must be"
     " of type `stanza-markup?'\n"},
  });
}

TEST (Melody_engraver, groups)
{
  check_lyrics ({
    // One group a bar; a stem the user directed stays out.
    {"MelodyItem Stem",
     "\\new Voice \\with { \\consists \"Melody_engraver\""
     "  \\override Stem.neutral-direction = #'() }"
     "{ a'4 b' \\once \\override Stem.neutral-direction = #1 a' c'' | b'1 }",
     "0 Stem melody=MelodyItem@0 neutral=melody\n"
     "0 MelodyItem stems=(Stem@0 Stem@1/4 Stem@3/4)\n"
     "1/4 Stem melody=MelodyItem@0 neutral=melody\n"
     "1/2 Stem melody=- neutral=1\n"
     "3/4 Stem melody=MelodyItem@0 neutral=melody\n"
     "1 Stem melody=MelodyItem@1 neutral=melody\n"
     "1 MelodyItem stems=(Stem@1)\n"},
    // A rest's stem breaks the group and joins none; so does a slur
    // announced before the stem of its step.
    {"MelodyItem",
     "\\new Voice \\with { \\consists \"Melody_engraver\""
     "  \\override Stem.neutral-direction = #'() }"
     "{ a'4 b' r a' }",
     "0 MelodyItem stems=(Stem@0 Stem@1/4)\n"
     "3/4 MelodyItem stems=(Stem@3/4)\n"},
    {"MelodyItem",
     "\\new Voice \\with {"
     "  \\consists #`((process-music . ,(lambda (e)"
     "     (if (equal? (vo:context-current-moment (vo:translator-context e))"
     "                 (vo:make-moment 1/2))"
     "         (vo:engraver-make-grob e 'Slur '())))))"
     "  \\consists \"Melody_engraver\""
     "  \\override Stem.neutral-direction = #'() }"
     "{ a'4 b' a' c'' }",
     "0 MelodyItem stems=(Stem@0 Stem@1/4)\n"
     "1/2 MelodyItem stems=(Stem@1/2 Stem@3/4)\n"},
  });
}

TEST (Lyric_engraver, bad_busy_grobs)
{
  // Each malformed entry is reported once per search, and skipped; the
  // entries are there only while the syllable looks for its head.
  check_lyrics ({
    {"LyricText",
     "#(define saved '())\n"
     "#(define (voice e) (vo:context-property (vo:translator-context e)"
     "                                        'associatedVoiceContext))\n"
     "<< \\new Staff \\new Voice = \"v\" { c'4 }"
     "\\new Lyrics \\with {"
     "  \\remove \"Lyric_engraver\""
     "  \\consists #`((stop-translation-timestep . ,(lambda (e)"
     "     (let ((v (voice e)))"
     "       (set! saved (vo:context-property v 'busyGrobs))"
     "       (vo:context-set-property! v 'busyGrobs"
     "         (append '(1 (2 . 3)) saved))))))"
     "  \\consists \"Lyric_engraver\""
     "  \\consists #`((stop-translation-timestep . ,(lambda (e)"
     "     (vo:context-set-property! (voice e) 'busyGrobs saved))))"
     "} \\lyricsto \"v\" { a } >>",
     "programming error: busyGrobs invalid\n"
     "programming error: busyGrobs invalid\n"
     "0 LyricText \"a\" parent=NoteColumn@0 align=0\n"
     "level 1\n"},
  });
}
