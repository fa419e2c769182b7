// The accidental engraver over real scores: the recorder writes the signs
// and placements made; a printer writes localAlterations of the staff
// (and of the voices it names) at the start of every step and at the end.
#include "engraver-recorder.hh"
#include "heads-fixture.hh"

#include <string>

namespace
{
// The grob types the recorder writes unless a test passes other names to run. The names are
// separated by spaces, so placement_links starts its additions with one. A type left out gives no
// lines even when it is made: the Tie grobs of tie-every-note show up just as the tie= value of an
// Accidental. The rule table passes None and expects nothing but messages.
char const *const names
  = "Accidental AccidentalCautionary AccidentalSuggestion AccidentalPlacement";

// A staff engraver writing the records of its context.
std::string const printer = R"(
#(define (show-records e when)
   (vo:message "rec: ~a ~a ~a" when
               (vo:context-name (vo:translator-context e))
               (map (lambda (r)
                      (if (and (pair? r) (pair? (cdr r)) (pair? (cddr r))
                               (vo:moment? (cdddr r)))
                          (list (car r) (cadr r) (caddr r)
                                (vo:moment-main (cdddr r))
                                (vo:moment-grace (cdddr r)))
                          r))
                    (vo:context-property (vo:translator-context e)
                                         'localAlterations))))
#(define record-printer
   `((start-translation-timestep
      . ,(lambda (e) (show-records e (vo:moment-main (vo:context-current-moment
                                                      (vo:translator-context e))))))
     (finalize . ,(lambda (e) (show-records e 'end)))))
\layout { \context { \Staff \consists #record-printer } }
)";

// A voice engraver that ties every head to the one of the step before
// and announces the tie's end at once; the ties, in no column, are not
// drawn.
std::string const tier = R"(
#(define (tie-every-note)
   (let ((last #f))
     `((acknowledgers
        . ((note-head-interface
            . ,(lambda (e g s)
                 (if last
                     (let ((t (vo:engraver-make-grob e 'Tie '())))
                       (vo:spanner-set-bound! t -1 last)
                       (vo:spanner-set-bound! t 1 g)
                       (vo:engraver-announce-end-grob e t '())))
                 (set! last g))))))))
\layout { \context { \Voice \consists #(tie-every-note)
                    \override Tie.stencil = ##f } }
)";

// A rule that says which context it examined.
std::string const examiner = R"(
#(define (note octave step alteration)
   (make-music 'NoteEvent 'pitch (vo:make-pitch octave step alteration)
               'duration (vo:make-duration 2 0)))
#(define (examined c p b m)
   (vo:message "rec: examined ~a" (vo:context-name c))
   '(#f . #f))
)";

void
run (std::vector<Engraver_case> const &cases, std::string const &prelude,
     std::string const &grobs = names)
{
  // The order differs from that of run: the grob names go second and the prelude last. Both are
  // strings, so a mix-up may well compile.
  check_engravers (cases, grobs, true, prelude);
}
} // namespace

// Which properties the recorder writes for which grob type; an unset one is written as a dash. In
// accidental-grobs each entry shows the key of a group of signs: the note's step, then a number
// that tells groups apart. A lone cis' gives (0 . 1) and a dis' gives (1 . 1). Without grouping by
// voice the number stays 1, so two signs on the same step share one entry.
char const *const acc_shown
  = "(Accidental alteration forced restore-first tie)"
    " (AccidentalCautionary alteration forced)"
    " (AccidentalSuggestion X-parent side-support-elements)"
    " (AccidentalPlacement accidental-grobs)";

// Covers which sign a note gets. A rule answers a pair, whether to restore first and whether a
// sign is needed, and the list that raises more flags wins. With cautionaries answering (#f . #t),
// the second c' has one flag against none and becomes cautionary, while cis' has one against one
// and stays an ordinary Accidental.
TEST (Accidental_engraver, decisions)
{
  // Context names in a rule list are looked up from the current context outwards. In the list
  // Voice, Foo, Staff, Staff, Voice the first two rules examine the Voice; after Staff has been
  // reached, the final Voice is not found and the rule still examines the Staff. A rule that
  // throws is reported and the next one still decides. Of the rules answering 5 and 6 only the 5
  // is reported, and no sign is made. The circular lists give six warnings: two for each of three
  // process-music calls.
  run ({
    // The default rule over two bars: sharp, none, natural, none, sharp.
    {acc_shown, "{ cis'4 cis' c' c' | cis'1 }", "0 Accidental NoteHead Voice alteration=1/2 forced=- restore-first=- tie=-\n"
     "0 AccidentalPlacement Accidental Staff accidental-grobs=((0 . 1))\n"
     "1/2 Accidental NoteHead Voice alteration=0 forced=- restore-first=- tie=-\n"
     "1/2 AccidentalPlacement Accidental Staff accidental-grobs=((0 . 1))\n"
     "1 Accidental NoteHead Voice alteration=1/2 forced=- restore-first=- tie=-\n"
     "1 AccidentalPlacement Accidental Staff accidental-grobs=((0 . 1))\n"},
    // No rules: only the forced sign.
    {acc_shown, "{ \\set Staff.autoAccidentals = #'() cis'4 cis'! }", "1/4 Accidental NoteHead Voice alteration=1/2 forced=#t restore-first=- tie=-\n"
     "1/4 AccidentalPlacement Accidental Staff accidental-grobs=((0 . 1))\n"},
    // A list that begins with a procedure warns at every evaluation and
    // still asks the note's own context.
    {"", "{ \\set Staff.autoAccidentals = #(list examined) cis'4 d' }", "source:8:49: warning: accidental typesetting list must begin with context-name: #<procedure examined (a b c d)>\n"
     "examined Voice\n"
     "source:8:55: warning: accidental typesetting list must begin with context-name: #<procedure examined (a b c d)>\n"
     "examined Voice\n"},
    {"", "{ \\set Staff.autoAccidentals = #`(Staff 5 ,examined) cis'4 }", "source:8:54: warning: procedure or context-name expected for accidental rule, found 5\n"
     "examined Staff\n"},
    // A name that matches nothing keeps the context; the context's own
    // name keeps it too.
    {"", "{ \\set Staff.autoAccidentals = #`(Voice ,examined Foo ,examined"
         " Staff ,examined Staff ,examined Voice ,examined) cis'4 }", "examined Voice\n"
     "examined Voice\n"
     "examined Staff\n"
     "examined Staff\n"
     "examined Staff\n"},
    // More flags from the cautionary list make the sign cautionary (c'
    // twice); as many leave the decision to the accidental list (cis').
    {acc_shown,
     "{ \\set Staff.autoCautionaries = #`(Staff ,(lambda (c p b m) '(#t . #t)))"
     "  c'4 \\set Staff.autoCautionaries = #`(Staff ,(lambda (c p b m) '(#f . #t)))"
     "  c'4 cis'4 }", "0 AccidentalCautionary NoteHead Voice alteration=0 forced=#t\n"
     "0 AccidentalPlacement AccidentalCautionary Staff accidental-grobs=((0 . 1))\n"
     "1/4 AccidentalCautionary NoteHead Voice alteration=0 forced=#t\n"
     "1/4 AccidentalPlacement AccidentalCautionary Staff accidental-grobs=((0 . 1))\n"
     "1/2 Accidental NoteHead Voice alteration=1/2 forced=- restore-first=- tie=-\n"
     "1/2 AccidentalPlacement Accidental Staff accidental-grobs=((0 . 1))\n"},
    {acc_shown, "{ cis'4 cis'! cis'? }", "0 Accidental NoteHead Voice alteration=1/2 forced=- restore-first=- tie=-\n"
     "0 AccidentalPlacement Accidental Staff accidental-grobs=((0 . 1))\n"
     "1/4 Accidental NoteHead Voice alteration=1/2 forced=#t restore-first=- tie=-\n"
     "1/4 AccidentalPlacement Accidental Staff accidental-grobs=((0 . 1))\n"
     "1/2 AccidentalCautionary NoteHead Voice alteration=1/2 forced=#t\n"
     "1/2 AccidentalPlacement AccidentalCautionary Staff accidental-grobs=((0 . 1))\n"},
    {acc_shown, "{ \\set suggestAccidentals = ##t cis'4 cis'? }", "0 AccidentalSuggestion NoteHead Voice X-parent=NoteHead side-support-elements=(NoteHead)\n"
     "1/4 AccidentalSuggestion NoteHead Voice X-parent=NoteHead side-support-elements=(NoteHead)\n"},
    {acc_shown, "{ \\set suggestAccidentals = #'cautionary cis'4 d'? }", "0 Accidental NoteHead Voice alteration=1/2 forced=- restore-first=- tie=-\n"
     "0 AccidentalPlacement Accidental Staff accidental-grobs=((0 . 1))\n"
     "1/4 AccidentalSuggestion NoteHead Voice X-parent=NoteHead side-support-elements=(NoteHead)\n"},
    // Harmonic heads.
    {acc_shown, "{ \\override NoteHead.style = #'harmonic cis'4"
                "  \\set Staff.harmonicAccidentals = ##f dis'4 }", "0 Accidental NoteHead Voice alteration=1/2 forced=- restore-first=- tie=-\n"
     "0 AccidentalPlacement Accidental Staff accidental-grobs=((0 . 1))\n"},
    // A double sharp, then a sharp: the natural first, unless extraNatural
    // is off.
    {acc_shown, "{ #(note 0 0 1) cis'4 \\set Staff.extraNatural = ##f"
                "  #(note 0 1 1) dis'4 }", "0 Accidental NoteHead Voice alteration=1 forced=- restore-first=- tie=-\n"
     "0 AccidentalPlacement Accidental Staff accidental-grobs=((0 . 1))\n"
     "1/4 Accidental NoteHead Voice alteration=1/2 forced=- restore-first=#t tie=-\n"
     "1/4 AccidentalPlacement Accidental Staff accidental-grobs=((0 . 1))\n"
     "1/2 Accidental NoteHead Voice alteration=1 forced=- restore-first=- tie=-\n"
     "1/2 AccidentalPlacement Accidental Staff accidental-grobs=((1 . 1))\n"
     "3/4 Accidental NoteHead Voice alteration=1/2 forced=- restore-first=- tie=-\n"
     "3/4 AccidentalPlacement Accidental Staff accidental-grobs=((1 . 1))\n"},
    // Rules that answer no pair, or fail.
    {acc_shown, "{ \\set Staff.autoAccidentals = #`(Staff ,(lambda (c p b m) 5)"
                "   ,(lambda (c p b m) 6)) cis'4 }", "programming error: accidental rule should give a pair, not 5\n"
     "level 1\n"},
    {acc_shown, "{ \\set Staff.autoAccidentals = #`(Staff ,(lambda (c p b m) (error \"boom\"))"
                "   ,default-accidental-rule) cis'4 }", "source:8:104: warning: boom\n"
     "{ \\set Staff.autoAccidentals = #`(Staff ,(lambda (c p b m) (error \"boom\"))   ,default-accidental-rule) \n"
     "0 Accidental NoteHead Voice alteration=1/2 forced=- restore-first=- tie=-\n"
     "0 AccidentalPlacement Accidental Staff accidental-grobs=((0 . 1))\n"},
    // Circular lists are refused by the properties' types: the default
    // rule stays.
    {acc_shown,
     "\\layout { \\context { \\Staff \\consists"
     "  #`((process-music"
     "      . ,(lambda (e)"
     "           (let ((l (list 'Staff 'Voice))"
     "                 (r (list (list '(0 . 0) 0 1))))"
     "             (set-cdr! (cdr l) l)"
     "             (set-cdr! r r)"
     "             (vo:context-set-property! (vo:translator-context e) 'autoAccidentals l)"
     "             (vo:context-set-property! (vo:translator-context e) 'localAlterations r)))))"
     "  } }"
     "{ cis'4 cis'! }", "source:8:11: warning: type check for `autoAccidentals' failed; value `(Staff Voice . #-1#)' must be of type `list'\n"
     "source:8:11: warning: type check for `localAlterations' failed; value `(((0 . 0) 0 1) . #0#)' must be of type `list'\n"
     "source:8:11: warning: type check for `autoAccidentals' failed; value `(Staff Voice . #-1#)' must be of type `list'\n"
     "source:8:11: warning: type check for `localAlterations' failed; value `(((0 . 0) 0 1) . #0#)' must be of type `list'\n"
     "source:8:11: warning: type check for `autoAccidentals' failed; value `(Staff Voice . #-1#)' must be of type `list'\n"
     "source:8:11: warning: type check for `localAlterations' failed; value `(((0 . 0) 0 1) . #0#)' must be of type `list'\n"
     "0 Accidental NoteHead Voice alteration=1/2 forced=- restore-first=- tie=-\n"
     "0 AccidentalPlacement Accidental Staff accidental-grobs=((0 . 1))\n"
     "1/4 Accidental NoteHead Voice alteration=1/2 forced=#t restore-first=- tie=-\n"
     "1/4 AccidentalPlacement Accidental Staff accidental-grobs=((0 . 1))\n"},
  }, examiner);
}

// Follows localAlterations from step to step. A printed record is the octave and step, the
// alteration, the bar number, and the main and grace parts of the position where the note ended.
// That position counts from the start of the bar: the cis'1 of bar 2 is written as 2 1 0, not as 2
// 2 0. Entries without these parts, such as (0 . 1/2) from the key, are printed as they are.
TEST (Accidental_engraver, records)
{
  // The printer runs before the notes of its step, so a line shows what earlier steps left, and
  // the first line stands at the second step. A repeated pitch replaces its record: cis' ending at
  // 1/4 becomes cis' ending at 1/2, then c' with alteration 0. Setting keyAlterations compares the
  // list object, not its contents. Two evaluations of (list ...) are two objects, so the record of
  // c' is dropped and cis' agrees with the key; with k set twice the record stays and cis' gets a
  // sharp.
  run ({
    {acc_shown, "{ cis'4 cis' c' c' | cis'1 }", "1/4 Staff (((0 . 0) 1/2 1 1/4 0))\n"
     "1/2 Staff (((0 . 0) 1/2 1 1/2 0))\n"
     "3/4 Staff (((0 . 0) 0 1 3/4 0))\n"
     "1 Staff (((0 . 0) 0 1 1 0))\n"
     "2 Staff (((0 . 0) 1/2 2 1 0))\n"
     "end Staff (((0 . 0) 1/2 2 1 0))\n"
     "0 Accidental NoteHead Voice alteration=1/2 forced=- restore-first=- tie=-\n"
     "0 AccidentalPlacement Accidental Staff accidental-grobs=((0 . 1))\n"
     "1/2 Accidental NoteHead Voice alteration=0 forced=- restore-first=- tie=-\n"
     "1/2 AccidentalPlacement Accidental Staff accidental-grobs=((0 . 1))\n"
     "1 Accidental NoteHead Voice alteration=1/2 forced=- restore-first=- tie=-\n"
     "1 AccidentalPlacement Accidental Staff accidental-grobs=((0 . 1))\n"},
    // A grace note ends in the grace part.
    {acc_shown, "{ \\grace { cis'16 dis'16 } e'4 }", "0 Staff (((0 . 0) 1/2 1 0 -1/16))\n"
     "0 Staff (((0 . 1) 1/2 1 0 0) ((0 . 0) 1/2 1 0 -1/16))\n"
     "1/4 Staff (((0 . 2) 0 1 1/4 0) ((0 . 1) 1/2 1 0 0) ((0 . 0) 1/2 1 0 -1/16))\n"
     "end Staff (((0 . 2) 0 1 1/4 0) ((0 . 1) 1/2 1 0 0) ((0 . 0) 1/2 1 0 -1/16))\n"
     "0 Accidental NoteHead Voice alteration=1/2 forced=- restore-first=- tie=-\n"
     "0 AccidentalPlacement Accidental Staff accidental-grobs=((0 . 1))\n"
     "0 Accidental NoteHead Voice alteration=1/2 forced=- restore-first=- tie=-\n"
     "0 AccidentalPlacement Accidental Staff accidental-grobs=((1 . 1))\n"},
    // A new list equal to the old one resets; the same list does not.
    {acc_shown, "{ \\set Staff.keyAlterations = #(list (cons 0 1/2)) c'4"
                "  \\set Staff.keyAlterations = #(list (cons 0 1/2)) cis'4 }", "1/4 Staff (((0 . 0) 0 1 1/4 0) (0 . 1/2))\n"
     "1/2 Staff (((0 . 0) 1/2 1 1/2 0) (0 . 1/2))\n"
     "end Staff (((0 . 0) 1/2 1 1/2 0) (0 . 1/2))\n"
     "0 Accidental NoteHead Voice alteration=0 forced=- restore-first=- tie=-\n"
     "0 AccidentalPlacement Accidental Staff accidental-grobs=((0 . 1))\n"},
    {acc_shown, "#(define k (list (cons 0 1/2)))"
                "{ \\set Staff.keyAlterations = #k c'4"
                "  \\set Staff.keyAlterations = #k cis'4 }", "1/4 Staff (((0 . 0) 0 1 1/4 0) (0 . 1/2))\n"
     "1/2 Staff (((0 . 0) 1/2 1 1/2 0) (0 . 1/2))\n"
     "end Staff (((0 . 0) 1/2 1 1/2 0) (0 . 1/2))\n"
     "0 Accidental NoteHead Voice alteration=0 forced=- restore-first=- tie=-\n"
     "0 AccidentalPlacement Accidental Staff accidental-grobs=((0 . 1))\n"
     "1/4 Accidental NoteHead Voice alteration=1/2 forced=- restore-first=- tie=-\n"
     "1/4 AccidentalPlacement Accidental Staff accidental-grobs=((0 . 1))\n"},
    // Two voices: both decided against the records before the step; the
    // staff keeps the note acknowledged first.
    {acc_shown, "\\new Staff << \\new Voice { cis'4 cis'4 } \\new Voice { c'4 c'4 } >>", "1/4 Staff (((0 . 0) 1/2 1 1/4 0))\n"
     "1/2 Staff (((0 . 0) 1/2 1 1/2 0))\n"
     "end Staff (((0 . 0) 1/2 1 1/2 0))\n"
     "0 Accidental NoteHead Voice alteration=1/2 forced=- restore-first=- tie=-\n"
     "0 AccidentalPlacement Accidental Staff accidental-grobs=((0 . 1))\n"
     "1/4 Accidental NoteHead Voice alteration=0 forced=- restore-first=- tie=-\n"
     "1/4 AccidentalPlacement Accidental Staff accidental-grobs=((0 . 1))\n"
     // The voices have no shift levels of their own.
     "source:20:55: warning: this Voice needs a \\voiceXx or \\shiftXx setting\n"
     "source:20:59: warning: this Voice needs a \\voiceXx or \\shiftXx setting\n"},
  }, printer);
}

// The tier must be added to the printer here because tie-every-note supplies the ties: the sources
// contain none, yet each head is tied to the one before it in its Voice. The tie= value tells
// whether the accidental engraver accepted that tie, and the record shows what later notes will be
// compared with.
TEST (Accidental_engraver, ties)
{
  // In the first case the record of bar 1 no longer counts in bar 2, so a sign is made, linked to
  // the Tie and recorded as tied instead of 1/2. A forced sign is linked as well, but its record
  // keeps 1/2. Within one bar the second cis' agrees with the record, so no sign is made and just
  // the end moves from 1/2 to 1. From cis' to des' the step changes from 0 to 1, so the flat has
  // no tie and both records remain.
  run ({
    // Tied over the bar: the sign is made, tied and recorded as tied.
    {acc_shown, "{ cis'1 | cis'1 }", "1 Staff (((0 . 0) 1/2 1 1 0))\n"
     "2 Staff (((0 . 0) tied 2 1 0))\n"
     "end Staff (((0 . 0) tied 2 1 0))\n"
     "0 Accidental NoteHead Voice alteration=1/2 forced=- restore-first=- tie=-\n"
     "0 AccidentalPlacement Accidental Staff accidental-grobs=((0 . 1))\n"
     "1 Accidental NoteHead Voice alteration=1/2 forced=- restore-first=- tie=Tie\n"
     "1 AccidentalPlacement Accidental Staff accidental-grobs=((0 . 1))\n"},
    // Forced, it keeps its alteration; without a sign likewise.
    {acc_shown, "{ cis'1 | cis'!1 }", "1 Staff (((0 . 0) 1/2 1 1 0))\n"
     "2 Staff (((0 . 0) 1/2 2 1 0))\n"
     "end Staff (((0 . 0) 1/2 2 1 0))\n"
     "0 Accidental NoteHead Voice alteration=1/2 forced=- restore-first=- tie=-\n"
     "0 AccidentalPlacement Accidental Staff accidental-grobs=((0 . 1))\n"
     "1 Accidental NoteHead Voice alteration=1/2 forced=#t restore-first=- tie=Tie\n"
     "1 AccidentalPlacement Accidental Staff accidental-grobs=((0 . 1))\n"},
    {acc_shown, "{ cis'2 cis'2 }", "1/2 Staff (((0 . 0) 1/2 1 1/2 0))\n"
     "1 Staff (((0 . 0) 1/2 1 1 0))\n"
     "end Staff (((0 . 0) 1/2 1 1 0))\n"
     "0 Accidental NoteHead Voice alteration=1/2 forced=- restore-first=- tie=-\n"
     "0 AccidentalPlacement Accidental Staff accidental-grobs=((0 . 1))\n"},
    // An enharmonic tie ties nothing.
    {acc_shown, "{ cis'1 | des'1 }", "1 Staff (((0 . 0) 1/2 1 1 0))\n"
     "2 Staff (((0 . 1) -1/2 2 1 0) ((0 . 0) 1/2 1 1 0))\n"
     "end Staff (((0 . 1) -1/2 2 1 0) ((0 . 0) 1/2 1 1 0))\n"
     "0 Accidental NoteHead Voice alteration=1/2 forced=- restore-first=- tie=-\n"
     "0 AccidentalPlacement Accidental Staff accidental-grobs=((0 . 1))\n"
     "1 Accidental NoteHead Voice alteration=-1/2 forced=- restore-first=- tie=-\n"
     "1 AccidentalPlacement Accidental Staff accidental-grobs=((1 . 1))\n"},
  }, printer + tier);
}

// Checks how signs are connected with the placement, with the note columns and with objects at the
// side of the heads. The first two cases are the same on purpose: the group numbers must come out
// equal when the score is run again, so one cannot be dropped as a duplicate.
TEST (Accidental_engraver, placement_links)
{
  // With grouping by voice the two cis' signs get the keys (0 . 2) and (0 . 1) instead of sharing
  // (0 . 1); c'' needs no sign and adds no key. In the Fingering case process-music makes one
  // object before the sign and the acknowledger makes another in answer to the sign, so just the
  // first lists the Accidental as support. The Fingering at 1/4 comes from process-music in the
  // closing step, where there is no sign.
  run ({
    // Staggered by voice: the keys are the voices' numbers, the same in
    // every run.
    {acc_shown,
     "\\new Staff \\with { accidentalGrouping = #'voice }"
     "  << \\new Voice { cis'4 } \\new Voice { c''4 } \\new Voice { cis'4 } >>", "0 NoteColumn NoteHead Voice\n"
     "0 NoteColumn NoteHead Voice\n"
     "0 NoteColumn NoteHead Voice\n"
     "0 Accidental NoteHead Voice alteration=1/2 forced=- restore-first=- tie=-\n"
     "0 AccidentalPlacement Accidental Staff accidental-grobs=((0 . 2) (0 . 1))\n"
     "0 Accidental NoteHead Voice alteration=1/2 forced=- restore-first=- tie=-\n"
     "source:1:89: warning: this Voice needs a \\voiceXx or \\shiftXx setting\n"
     "source:1:109: warning: this Voice needs a \\voiceXx or \\shiftXx setting\n"},
    {acc_shown,
     "\\new Staff \\with { accidentalGrouping = #'voice }"
     "  << \\new Voice { cis'4 } \\new Voice { c''4 } \\new Voice { cis'4 } >>", "0 NoteColumn NoteHead Voice\n"
     "0 NoteColumn NoteHead Voice\n"
     "0 NoteColumn NoteHead Voice\n"
     "0 Accidental NoteHead Voice alteration=1/2 forced=- restore-first=- tie=-\n"
     "0 AccidentalPlacement Accidental Staff accidental-grobs=((0 . 2) (0 . 1))\n"
     "0 Accidental NoteHead Voice alteration=1/2 forced=- restore-first=- tie=-\n"
     "source:1:89: warning: this Voice needs a \\voiceXx or \\shiftXx setting\n"
     "source:1:109: warning: this Voice needs a \\voiceXx or \\shiftXx setting\n"},
    // A fingering beside the heads (side axis X) keeps clear of the signs
    // made after it; one made after a sign is not linked to it.
    {"(Fingering side-support-elements)",
     "\\layout { \\context { \\Voice"
     "  \\remove \"Fingering_column_engraver\" \\consists"
     "  #`((process-music"
     "      . ,(lambda (e) (vo:grob-set-property!"
     "                       (vo:engraver-make-grob e 'Fingering '()) 'side-axis 0)))"
     "     (acknowledgers"
     "      . ((accidental-interface"
     "          . ,(lambda (e g s) (vo:grob-set-property!"
     "                               (vo:engraver-make-grob e 'Fingering '())"
     "                               'side-axis 0)))))) } }"
     "{ cis'4 }", "0 Fingering - Voice side-support-elements=(Accidental)\n"
     "0 NoteColumn NoteHead Voice\n"
     "0 Accidental NoteHead Voice\n"
     "0 AccidentalPlacement Accidental Staff\n"
     "0 Fingering - Voice side-support-elements=-\n"
     "1/4 Fingering - Voice side-support-elements=-\n"},
    // The placement joins the conditional elements of the step's columns.
    {"(NoteColumn conditional-elements)", "{ cis'4 c'4 }", "0 NoteColumn NoteHead Voice conditional-elements=(AccidentalPlacement)\n"
     "0 Accidental NoteHead Voice\n"
     "0 AccidentalPlacement Accidental Staff\n"
     "1/4 NoteColumn NoteHead Voice conditional-elements=(AccidentalPlacement)\n"
     "1/4 Accidental NoteHead Voice\n"
     "1/4 AccidentalPlacement Accidental Staff\n"},
  }, "", std::string (names) + " NoteColumn Fingering");
}

// Calls the rule directly, once for each row; done stops process-music from repeating the table at
// the next step. A record counts only in its own bar and octave: a sharp in bar 1 makes a sharp in
// bar 1 need nothing, but in bar 2 a sign is needed. A tied record counts as none. Restore is #t
// when the alteration shrinks without changing sign, as from 1 to 1/2 or from -1 to -1/2, but not
// from 1 to 0 or to -1/2. The refused key of the last row leaves the previous row's empty one in
// force.
TEST (Accidental_rule, table)
{
  // Each row: keyAlterations, localAlterations, the pitch and the bar
  // number; the rule's answer is written as (restore . need).
  run ({
    {"",
     "#(define m (vo:make-moment 1/4))"
     "#(define done #f)"
     "#(define (p o n a) (vo:make-pitch o n a))"
     "#(define rows"
     "   `((() () ,(p 0 0 1/2) 1)"
     "     (() (((0 . 0) 1/2 1 . ,m)) ,(p 0 0 1/2) 1)"
     "     (() (((0 . 0) 1/2 1 . ,m)) ,(p 0 0 1/2) 2)"
     "     (() (((0 . 0) 1/2 1 . ,m)) ,(p 0 0 0) 1)"
     "     (() (((1 . 0) 1/2 1 . ,m)) ,(p 0 0 0) 1)"
     "     (() (((0 . 0) tied 1 . ,m)) ,(p 0 0 1/2) 1)"
     "     (() (((0 . 0) tied 1 . ,m)) ,(p 0 0 0) 2)"
     "     (((0 . 1/2)) () ,(p 0 0 1/2) 1)"
     "     (((0 . 1/2)) () ,(p 0 0 0) 1)"
     "     (((0 . 1/2)) ((0 . 1/2)) ,(p 0 0 0) 1)"
     "     ((((1 . 0) . 1/2)) () ,(p 1 0 1/2) 1)"
     "     ((((1 . 0) . 1/2)) () ,(p 0 0 1/2) 1)"
     "     ((((1 . 0) . 1/2) (0 . -1/2)) () ,(p 1 0 0) 1)"
     "     ((((1 . 0) . 1/2) (0 . -1/2)) () ,(p 0 0 -1/2) 1)"
     "     (() (((0 . 0) 1 1 . ,m)) ,(p 0 0 1/2) 1)"
     "     (() (((0 . 0) 1 1 . ,m)) ,(p 0 0 0) 1)"
     "     (() (((0 . 0) 1 1 . ,m)) ,(p 0 0 -1/2) 1)"
     "     (() (((0 . 0) -1 1 . ,m)) ,(p 0 0 -1/2) 1)"
     "     (() (((0 . 0) 1/2 1 . ,m)) ,(p 0 0 1) 1)"
     "     ((junk (0 . x)) (junk) ,(p 0 0 0) 1)))"
     "\\layout { \\context { \\Voice"
     "  \\remove \"Fingering_column_engraver\" \\consists"
     "  #`((process-music"
     "      . ,(lambda (e)"
     "           (let ((c (vo:translator-context e)))"
     "             (if (not done) (for-each"
     "              (lambda (row)"
     "                (vo:context-set-property! c 'keyAlterations (car row))"
     "                (vo:context-set-property! c 'localAlterations (cadr row))"
     "                (vo:message \"rec: ~a\""
     "                            (default-accidental-rule c (caddr row) (cadddr row) m)))"
     "              rows))"
     "             (set! done #t))))) } }"
     "{ c'4 }", "(#f . #t)\n"
     "(#f . #f)\n"
     "(#f . #t)\n"
     "(#f . #t)\n"
     "(#f . #f)\n"
     "(#f . #t)\n"
     "(#f . #f)\n"
     "(#f . #f)\n"
     "(#f . #t)\n"
     "(#f . #t)\n"
     "(#f . #f)\n"
     "(#f . #t)\n"
     "(#f . #t)\n"
     "(#f . #f)\n"
     "(#t . #t)\n"
     "(#f . #t)\n"
     "(#f . #t)\n"
     "(#t . #t)\n"
     "(#f . #t)\n"
     // A key with junk in it is refused; the rule passes over the junk
     // of localAlterations.
     "source:1:990: warning: type check for `keyAlterations' failed; value"
     " `(junk (0 . x))' must be of type `key alteration list'\n"
     "(#f . #f)\n"},
  }, "", "None");
}

// The list caught in first is the very object the staff held at that step, and it is printed at
// the end. It must still read ((3 . 1/2)): new records go in front of the shared cells, and a
// change made in place would show up here. The f' of the first voice cancels the key's sharp and
// leaves a record with alteration 0, so at 1/2 both fis' notes get a sharp, filed under the single
// key (3 . 1). The case adds the printer to Voice as well, which gives the Voice lines.
TEST (Accidental_engraver, shared_records)
{
  // Two voices made after a key change share the staff's cells; each
  // records on a list of its own, and the staff's list of the first
  // step is left as it was.
  run ({
    {acc_shown,
     "#(define first #f)"
     "\\layout { \\context { \\Voice \\consists #record-printer }"
     "  \\context { \\Staff \\consists"
     "    #`((start-translation-timestep"
     "        . ,(lambda (e) (if (not first) (set! first (vo:context-property"
     "                                (vo:translator-context e) 'localAlterations)))))"
     "       (finalize . ,(lambda (e) (vo:message \"rec: first ~a\" first)))) } }"
     "\\new Staff { \\set Staff.keyAlterations = #'((3 . 1/2)) s4"
     "  << \\new Voice { \\set Staff.autoAccidentals = #`(Voice ,default-accidental-rule)"
     "                  f'4 fis'4 }"
     "     \\new Voice { s4 fis'4 } >> }", "1/4 Staff ((3 . 1/2))\n"
     "1/4 Voice ((3 . 1/2))\n"
     "1/2 Staff (((0 . 3) 0 1 1/2 0) (3 . 1/2))\n"
     "1/2 Voice ((3 . 1/2))\n"
     "1/2 Voice (((0 . 3) 0 1 1/2 0) (3 . 1/2))\n"
     "1/2 Voice (((0 . 3) 0 1 1/2 0) (3 . 1/2))\n"
     "3/4 Staff (((0 . 3) 1/2 1 3/4 0) (3 . 1/2))\n"
     "3/4 Voice ((3 . 1/2))\n"
     "3/4 Voice (((0 . 3) 1/2 1 3/4 0) (3 . 1/2))\n"
     "3/4 Voice (((0 . 3) 1/2 1 3/4 0) (3 . 1/2))\n"
     "end Voice (((0 . 3) 1/2 1 3/4 0) (3 . 1/2))\n"
     "end Voice (((0 . 3) 1/2 1 3/4 0) (3 . 1/2))\n"
     "end Voice ((3 . 1/2))\n"
     "end Staff (((0 . 3) 1/2 1 3/4 0) (3 . 1/2))\n"
     "first ((3 . 1/2))\n"
     "1/4 Accidental NoteHead Voice alteration=0 forced=- restore-first=- tie=-\n"
     "1/4 AccidentalPlacement Accidental Staff accidental-grobs=((3 . 1))\n"
     "1/2 Accidental NoteHead Voice alteration=1/2 forced=- restore-first=- tie=-\n"
     "1/2 AccidentalPlacement Accidental Staff accidental-grobs=((3 . 1))\n"
     "1/2 Accidental NoteHead Voice alteration=1/2 forced=- restore-first=- tie=-\n"
     "source:20:549: warning: this Voice needs a \\voiceXx or \\shiftXx setting\n"},
  }, printer);
}
