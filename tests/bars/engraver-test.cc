// The bar, break-align, clef and time-signature engravers over scripted
// scores: a Score-level recorder lists, for every time step, the grobs
// these engravers made and whether a line break was forbidden.

#include "bars-test.hh"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The recorder, and a layout with it.  At the end of each step (after
// every staff's engravers, which stop first) it logs
//   STEP moment (grobs...) forbidden
// and removes forbidBreak, as the score's column engraver would (that
// engraver is removed: it would clear the flag first; the spacing engraver,
// the delimiter engraver and the staff-frame engravers go with it, their
// spanners need the columns).
char const *const prelude = R"(
#(define (grob-name g)
   (let ((m (vo:grob-property g 'meta))) (and (pair? m) (assq-ref m 'name))))
#(define (elements g)
   (let ((a (vo:grob-object g 'elements)))
     (if (vo:grob-array? a) (vo:grob-array->list a) '())))
#(define (describe g)
   (let ((p (lambda (s) (vo:grob-property g s))))
     (case (grob-name g)
       ((BarLine) (list 'BarLine (p 'glyph)))
       ((Clef) (list 'Clef (p 'glyph) (p 'staff-position) (p 'non-default)
                     (p 'break-visibility)))
       ((ClefModifier) (list 'ClefModifier (p 'text) (p 'direction)
                             (eq? (vo:grob-parent g 0) (vo:grob-parent g 1))
                             (map grob-name
                                  (let ((s (vo:grob-object g 'side-support-elements)))
                                    (if (vo:grob-array? s) (vo:grob-array->list s) '())))))
       ((TimeSignature)
        (let ((cause (p 'cause)))
          (list 'TimeSignature (p 'fraction) (p 'break-visibility)
                (if (vo:stream-event? cause)
                    (list (vo:event-property cause 'numerator)
                          (vo:event-property cause 'denominator))
                    cause))))
       ((BreakAlignment)
        (cons 'BreakAlignment
              (map (lambda (group)
                     (cons (vo:grob-property group 'break-align-symbol)
                           (map grob-name (elements group))))
                   (elements g))))
       (else #f))))
#(define (score-recorder context)
   (let ((seen '()))
     `((acknowledgers
        (grob-interface . ,(lambda (e g source) (set! seen (cons g seen)))))
       (stop-translation-timestep
        . ,(lambda (e)
             (let ((c (vo:translator-context e)))
               (vo:message "STEP ~a ~s ~a"
                           (let ((m (vo:context-now c)))
                             (if (zero? (vo:moment-grace m))
                                 (vo:moment-main m)
                                 (format #f "~a~a" (vo:moment-main m)
                                         (vo:moment-grace m))))
                           (filter identity (map describe (reverse seen)))
                           (eq? #t (vo:context-property c 'forbidBreak)))
               (vo:context-unset-property c 'forbidBreak)
               (set! seen '())))))))
\layout { \context { \Score \remove "Paper_column_engraver" \remove "Spacing_engraver"
                      \remove "Vertical_align_engraver" \remove "System_start_delimiter_engraver" \consists #score-recorder }
          \context { \Staff \remove "Staff_symbol_engraver" \remove "Axis_group_engraver" } }
)";

// The STEP lines of a request's log (and NOTE lines that scores print),
// and its errors and warnings apart.
struct Steps
{
  std::string steps;
  std::string rest;
  int level;
};

Steps
run (std::string const &music)
{
  Request r = engrave (std::string (prelude) + music);
  Steps s{"", "", r.level};
  size_t at = 0;
  while (at < r.log.size ())
    {
      size_t end = r.log.find ('\n', at);
      if (end == std::string::npos)
        end = r.log.size ();
      std::string line = r.log.substr (at, end - at);
      if (line.rfind ("STEP ", 0) == 0)
        s.steps += line.substr (5) + "\n";
      else if (line.rfind ("NOTE ", 0) == 0)
        s.steps += line + "\n";
      else if (line.find ("error") != std::string::npos
               || line.find ("warning") != std::string::npos)
        {
          // Located messages keep their line and column, not the
          // request's name.
          size_t const name_end = line.find (".vo:");
          if (line.rfind ("data:", 0) == 0 && name_end != std::string::npos)
            line.erase (0, name_end + 4);
          s.rest += line + "\n";
        }
      at = end + 1;
    }
  return s;
}

struct Case
{
  char const *music;
  char const *steps;
  char const *messages = "";
};

// Each case's music after PREFIX, as one request.
template <size_t N>
void
check (Case const (&cases)[N], std::string const &prefix)
{
  for (Case const &c : cases)
    {
      Steps s = run (prefix + c.music);
      EXPECT_EQ (s.steps, c.steps) << c.music;
      EXPECT_EQ (s.rest, c.messages) << c.music;
    }
}

class Bars_engraver : public testing::Test
{
protected:
  void SetUp () override { start_fonts (); }
};

// Only the bar lines and break permissions.
char const *const bars_only = R"(
#(set! describe (let ((d describe))
                  (lambda (g) (and (eq? (grob-name g) 'BarLine) (d g)))))
)";

TEST_F (Bars_engraver, automatic_and_explicit_bars)
{
  std::string const b = bars_only;
  Case const cases[] = {
    // No bar at the start; one at every measure end; a break is
    // forbidden exactly where there is none.
    {"{ s2 s2 s1 }",
     "0 () #t\n1/2 () #t\n1 ((BarLine \"|\")) #f\n2 ((BarLine \"|\")) #f\n"},
    // An upbeat: the first bar after it.
    {"{ \\partial 4 s4 s1 }",
     "0 () #t\n1/4 ((BarLine \"|\")) #f\n5/4 ((BarLine \"|\")) #f\n"},
    // barAlways: a bar at every step, the first one too.
    {"\\with { barAlways = ##t } { s2 s2 }",
     "0 ((BarLine \"|\")) #f\n1/2 ((BarLine \"|\")) #f\n1 ((BarLine \"|\")) #f\n"},
    // Without timing no automatic bar; barAlways still makes them.
    {"{ \\set Timing.timing = ##f s1 s1 }", "0 () #t\n1 () #t\n2 () #t\n"},
    {"\\with { timing = ##f barAlways = ##t } { s1 }",
     "0 ((BarLine \"|\")) #f\n1 ((BarLine \"|\")) #f\n"},
    // Without automatic bars only explicit ones.
    {"{ \\set Score.automaticBars = ##f s2 \\bar \"||\" s2 s1 }",
     "0 () #t\n1/2 ((BarLine \"||\")) #f\n1 () #t\n2 () #t\n"},
    // An explicit bar in place of the automatic one, and "" is a bar.
    {"{ s1 \\bar \":|.\" s2 \\bar \"\" s2 }",
     "0 () #t\n1 ((BarLine \":|.\")) #f\n3/2 ((BarLine \"\")) #f\n"
     "2 ((BarLine \"|\")) #f\n"},
    // defaultBarType copied as it stands.
    {"{ \\set Score.defaultBarType = \".|:\" s1 }",
     "0 () #t\n1 ((BarLine \".|:\")) #f\n"},
    // A step that only advances the grace part starts no measure; the bar
    // comes at the grace step that reached the measure's start.
    {"{ s1 \\grace { s8 s8 } s1 }",
     "0 () #t\n1-1/4 ((BarLine \"|\")) #f\n1-1/8 () #t\n1 () #t\n"
     "2 ((BarLine \"|\")) #f\n"},
  };
  check (cases, b + "\\new Score ");
}

// Only the grobs of this name.
std::string
only (char const *name)
{
  return std::string ("#(set! describe (let ((d describe)) (lambda (g) (and (eq? (grob-name g) '")
         + name + ") (d g)))))\n";
}

TEST_F (Bars_engraver, break_alignment_groups)
{
  std::string const b = only ("BreakAlignment");
  Case const cases[] = {
    // The left edge first, then the groups in the order of arrival.
    {"\\new Staff { s1 }",
     "0 ((BreakAlignment (left-edge LeftEdge) (clef Clef)"
     " (time-signature TimeSignature))) #t\n"
     "1 ((BreakAlignment (left-edge LeftEdge) (staff-bar BarLine)"
     " (clef Clef) (key-signature KeySignature))) #f\n"},
    // Items of one symbol share a group; one alignment per column.
    {"<< \\new Staff { s1 } \\new Staff { s1 } >>",
     "0 ((BreakAlignment (left-edge LeftEdge) (clef Clef Clef)"
     " (time-signature TimeSignature TimeSignature))) #t\n"
     "1 ((BreakAlignment (left-edge LeftEdge) (staff-bar BarLine BarLine)"
     " (clef Clef Clef) (key-signature KeySignature KeySignature))) #f\n"},
    // A musical column makes nothing.
    {"\\new Staff { s1 s2 s2 }",
     "0 ((BreakAlignment (left-edge LeftEdge) (clef Clef)"
     " (time-signature TimeSignature))) #t\n"
     "1 ((BreakAlignment (left-edge LeftEdge) (staff-bar BarLine)"
     " (clef Clef) (key-signature KeySignature))) #f\n"
     "3/2 () #t\n"
     "2 ((BreakAlignment (left-edge LeftEdge) (staff-bar BarLine)"
     " (clef Clef) (key-signature KeySignature))) #f\n"},
  };
  check (cases, b);
}

TEST_F (Bars_engraver, clefs)
{
  std::string const b = R"(#(set! describe (let ((d describe))
  (lambda (g) (and (memq (grob-name g) '(Clef ClefModifier)) (d g))))))";
  char const *const note_force
    = "\\applycontext #(lambda (c) (vo:message \"NOTE ~s\""
      " (vo:context-property c 'forceClef)))";
  std::string const force = std::string ("\\new Staff { s2 \\set Staff.forceClef = ##t s4 ")
                            + note_force + " s4 }";
  Case const cases[] = {
    // The first clef is a change; then one at every bar line.
    {"\\new Staff { s1 s2 s2 }",
     "0 ((Clef \"clefs.G\" -2 #t #(#t #t #t))) #t\n"
     "1 ((Clef \"clefs.G\" -2 () #(#f #f #t))) #f\n"
     "3/2 () #t\n"
     "2 ((Clef \"clefs.G\" -2 () #(#f #f #t))) #f\n"},
    // A change in mid-measure and at a bar line; the same clef again
    // makes none.
    {"\\new Staff { s2 \\clef bass s2 \\clef alto s2 \\clef alto s2 }",
     "0 ((Clef \"clefs.G\" -2 #t #(#t #t #t))) #t\n"
     "1/2 ((Clef \"clefs.F\" 2 #t #(#t #t #t))) #t\n"
     "1 ((Clef \"clefs.C\" 0 #t #(#t #t #t))) #f\n"
     "3/2 () #t\n"
     "2 ((Clef \"clefs.C\" 0 () #(#f #f #t))) #f\n"},
    // A forced clef, once; forceClef is then empty where it was set.
    {force.c_str (),
     "0 ((Clef \"clefs.G\" -2 #t #(#t #t #t))) #t\n"
     "1/2 ((Clef \"clefs.G\" -2 #t #(#t #t #t))) #t\n"
     "NOTE ()\n"
     "3/4 () #t\n"
     "1 ((Clef \"clefs.G\" -2 () #(#f #f #t))) #f\n"},
    // Without a position every step is a change: a clef in each.
    {"\\new Staff { s4 \\unset Staff.clefPosition s4 s4 s4 }",
     "0 ((Clef \"clefs.G\" -2 #t #(#t #t #t))) #t\n"
     "1/4 ((Clef \"clefs.G\" () #t #(#t #t #t))) #t\n"
     "1/2 ((Clef \"clefs.G\" () #t #(#t #t #t))) #t\n"
     "3/4 ((Clef \"clefs.G\" () #t #(#t #t #t))) #t\n"
     "1 ((Clef \"clefs.G\" () #t #(#t #t #t))) #f\n"},
    // Without a glyph no clef at bar lines.
    {"\\new Staff { s2 \\unset Staff.clefGlyph s2 s1 }",
     "0 ((Clef \"clefs.G\" -2 #t #(#t #t #t))) #t\n"
     "1/2 ((Clef () -2 #t #(#t #t #t))) #t\n"
     "1 () #f\n2 () #f\n"},
    // Transposed clefs: the modifier on the clef, below or above.
    {"\\new Staff { \\clef \"treble_8\" s2 \\clef \"bass^15\" s2 }",
     "0 ((Clef \"clefs.G\" -2 #t #(#t #t #t))"
     " (ClefModifier \"8\" -1 #t (Clef))) #t\n"
     "1/2 ((Clef \"clefs.F\" 2 #t #(#t #t #t))"
     " (ClefModifier \"15\" 1 #t (Clef))) #t\n"
     "1 ((Clef \"clefs.F\" 2 () #(#f #f #t))"
     " (ClefModifier \"15\" 1 #t (Clef))) #f\n"},
    // Without a formatter the text stays the definition's.
    {"\\new Staff { \\unset Staff.clefTranspositionFormatter"
     " \\clef \"treble_8\" s1 }",
     "0 ((Clef \"clefs.G\" -2 #t #(#t #t #t))"
     " (ClefModifier () -1 #t (Clef))) #t\n"
     "1 ((Clef \"clefs.G\" -2 () #(#f #f #t))"
     " (ClefModifier () -1 #t (Clef))) #f\n"},
    // A real is truncated; one past any staff is refused where set.
    {"\\new Staff { s2 \\set Staff.clefTransposition = #7.0 s2 }",
     "0 ((Clef \"clefs.G\" -2 #t #(#t #t #t))) #t\n"
     "1/2 ((Clef \"clefs.G\" -2 #t #(#t #t #t))"
     " (ClefModifier \"8\" 1 #t (Clef))) #t\n"
     "1 ((Clef \"clefs.G\" -2 () #(#f #f #t))"
     " (ClefModifier \"8\" 1 #t (Clef))) #f\n"},
    {"\\new Staff { s2 \\set Staff.clefTransposition = #(expt 2 40) s2 }",
     "0 ((Clef \"clefs.G\" -2 #t #(#t #t #t))) #t\n"
     "1/2 () #t\n"
     "1 ((Clef \"clefs.G\" -2 () #(#f #f #t))) #f\n",
     "53:87: warning: number 1099511627776 out of range for"
     " `clefTransposition'; skipping assignment\n"},
  };
  check (cases, b);
}

TEST_F (Bars_engraver, clef_procedures)
{
  // A failing formatter: one located error, the modifier without text.
  Steps s = run (only ("ClefModifier")
                 + "\\new Staff { \\set Staff.clefTranspositionFormatter ="
                   " #(lambda (n style) (error \"no numeral\"))"
                   " \\clef \"alto_8\" s2 }");
  EXPECT_EQ (s.steps, "0 ((ClefModifier () -1 #t (Clef))) #t\n1/2 () #t\n");
  EXPECT_NE (s.rest.find ("no numeral"), std::string::npos) << s.rest;
  EXPECT_EQ (s.level, 1);

  // A change forgets the alterations in every context that keeps its own.
  s = run (only ("none")
           + "\\new Staff { s4 \\set Staff.localAlterations = #'((0 . 1))"
             " \\set Voice.localAlterations = #'((1 . 1)) s4"
             " \\applycontext #(lambda (c) (vo:message \"NOTE ~s ~s\""
             " (vo:context-property c 'localAlterations)"
             " (vo:context-property (vo:context-find c 'Staff) 'localAlterations)))"
             " \\clef bass s4"
             " \\applycontext #(lambda (c) (vo:message \"NOTE ~s ~s\""
             " (vo:context-property c 'localAlterations)"
             " (vo:context-property (vo:context-find c 'Staff) 'localAlterations)))"
             " s4 }");
  EXPECT_EQ (s.steps, "0 () #t\n1/4 () #t\n"
                      "NOTE ((1 . 1)) ((0 . 1))\n1/2 () #t\n"
                      "NOTE () ()\n3/4 () #t\n1 () #f\n");
  EXPECT_EQ (s.rest, "");

  // Without the procedure: one warning for the request, however many
  // changes and staves.
  s = run (only ("none")
           + "#(define saved invalidate-alterations)\n"
             "#(module-set! (resolve-module '(vora)) 'invalidate-alterations #f)\n"
             "#(vo:run-translator #{ << \\new Staff { s2 \\clef bass s2 }"
             " \\new Staff { \\clef alto s1 } >> #} $defaultlayout)\n"
             "#(module-set! (resolve-module '(vora)) 'invalidate-alterations saved)\n");
  EXPECT_EQ (s.rest, "warning: invalidate-alterations is not a procedure;"
                     " accidentals are not reset at clef changes\n");
}

TEST_F (Bars_engraver, time_signatures)
{
  std::string const b = only ("TimeSignature");
  auto set_fraction = [] (char const *f) {
    return std::string ("\\new Staff { s4 \\applycontext #(lambda (c)"
                        " (vo:context-set-property! (vo:context-find c 'Score)"
                        " 'timeSignatureFraction ")
           + f + ")) s4 }";
  };
  std::string const huge = set_fraction ("(cons 3 (expt 2 40))");
  std::string const negative = set_fraction ("'(-3 . 4)");
  std::string const large = set_fraction ("(cons (expt 2 40) 4)");
  Case const cases[] = {
    // The first one with the initial visibility, without event.
    {"\\new Staff { s1 s1 }",
     "0 ((TimeSignature (4 . 4) #(#f #t #t) ())) #t\n1 () #f\n2 () #f\n"},
    // Later ones with the definition's, caused by the event; an equal
    // fraction again prints again.
    {"\\new Staff { s1 \\time 3/8 s4. \\time 3/8 s4. }",
     "0 ((TimeSignature (4 . 4) #(#f #t #t) ())) #t\n"
     "1 ((TimeSignature (3 . 8) #(#t #t #t) (3 8))) #f\n"
     "11/8 ((TimeSignature (3 . 8) #(#t #t #t) (3 8))) #f\n"
     "7/4 () #f\n"},
    {"\\new Staff { \\time 3/6 s2 }",
     "0 ((TimeSignature (3 . 6) #(#f #t #t) (3 6))) #t\n1/2 () #f\n",
     "53:14: warning: strange time signature found: 3/6\n"},
    // In mid-measure only with an upbeat; the 4/4 bar line at 1 that the
    // change moves gets no step.
    {"\\new Staff { s2 \\time 3/4 s2. }",
     "0 ((TimeSignature (4 . 4) #(#f #t #t) ())) #t\n"
     "1/2 ((TimeSignature (3 . 4) #(#t #t #t) (3 4))) #t\n"
     "3/4 () #f\n5/4 () #t\n",
     "53:17: warning: mid-measure time signature without \\partial\n"},
    {"\\new Staff { s2 \\partial 4 \\time 3/4 s4 s2. }",
     "0 ((TimeSignature (4 . 4) #(#f #t #t) ())) #t\n"
     "1/2 ((TimeSignature (3 . 4) #(#t #t #t) (3 4))) #t\n"
     "3/4 () #f\n3/2 () #f\n"},
    // Without an event: no cause and no check.
    {"\\new Staff { s2 \\set Timing.timeSignatureFraction = #'(5 . 4) s2 }",
     "0 ((TimeSignature (4 . 4) #(#f #t #t) ())) #t\n"
     "1/2 ((TimeSignature (5 . 4) #(#t #t #t) ())) #t\n"
     "1 () #f\n"},
    // The later of two events is the cause.
    {"\\new Staff { \\time 3/4 \\time 2/4 s2 }",
     "0 ((TimeSignature (2 . 4) #(#f #t #t) (2 4))) #t\n1/2 () #f\n"},
    // No pair, no signature.
    {"\\new Staff { \\unset Timing.timeSignatureFraction s2 }",
     "0 () #t\n1/2 () #t\n"},
    // The property's type keeps denominators positive and both members
    // within 32 bits; a negative numerator is strange.
    {huge.c_str (),
     "0 ((TimeSignature (4 . 4) #(#f #t #t) ())) #t\n1/4 () #t\n1/2 () #t\n",
     "53:17: warning: type check for `timeSignatureFraction' failed; value"
     " `(3 . 1099511627776)' must be of type `signature-fraction?'\n"},
    {negative.c_str (),
     "0 ((TimeSignature (4 . 4) #(#f #t #t) ())) #t\n"
     "1/4 ((TimeSignature (-3 . 4) #(#t #t #t) ())) #t\n1/2 () #t\n",
     "warning: strange time signature found: -3/4\n"},
    {large.c_str (),
     "0 ((TimeSignature (4 . 4) #(#f #t #t) ())) #t\n1/4 () #t\n1/2 () #t\n",
     "53:17: warning: type check for `timeSignatureFraction' failed; value"
     " `(1099511627776 . 4)' must be of type `signature-fraction?'\n"},
  };
  check (cases, b);
}

TEST_F (Bars_engraver, spanners_end_at_bar_lines)
{
  // A staff engraver starts three slurs and ends them: two with
  // to-barline at the bar line, one with it in mid-measure, one without
  // it at the bar line.
  Steps s = run (only ("none") + R"(
#(define slurs '())
#(define (ender context)
   (let ((step 0))
     `((process-music
        . ,(lambda (e)
             (set! step (1+ step))
             (cond ((= step 1)
                    (set! slurs
                          (map (lambda (to-barline)
                                 (let ((g (vo:engraver-make-grob e 'Slur '())))
                                   (vo:grob-set-property! g 'to-barline to-barline)
                                   g))
                               '(#t #t #t #f))))
                   ((= step 2)
                    (vo:engraver-announce-end-grob e (list-ref slurs 2) '()))
                   ((= step 3)
                    (for-each (lambda (i)
                                (vo:engraver-announce-end-grob
                                 e (list-ref slurs i) '()))
                              '(0 1 3)))))))))
\layout {
  \context {
    \Staff
    \consists #ender
    %% Slurs are spanners whose ends the bar engraver hears.
    \override Slur.meta = #'((name . Slur) (class . Spanner)
                             (interfaces . (grob-interface spanner-interface
                                            slur-interface)))
  }
}
#(vo:run-translator #{ \new Staff { s2 s2 s1 } #} $defaultlayout)
#(vo:message "NOTE ~s"
   (map (lambda (g) (let ((b (vo:spanner-bound g 1)))
                      (and (vo:grob? b) (grob-name b))))
        slurs))
)");
  EXPECT_EQ (s.rest, "");
  EXPECT_NE (s.steps.find ("NOTE (BarLine BarLine #f #f)"), std::string::npos)
    << s.steps;
}

TEST_F (Bars_engraver, break_alignment_of_other_items)
{
  // In mid-measure a staff engraver makes a left edge of its own, one
  // that already has an X parent, and an alignable text.
  Steps s = run (only ("BreakAlignment") + R"(
#(define made '())
#(define (maker context)
   (let ((step 0))
     `((process-music
        . ,(lambda (e)
             (set! step (1+ step))
             (if (= step 2)
                 (let ((edge (vo:engraver-make-grob e 'LeftEdge '()))
                       (placed (vo:engraver-make-grob e 'LeftEdge '()))
                       (text (vo:engraver-make-grob e 'TextScript '())))
                   (vo:grob-set-parent! placed 0 edge)
                   (set! made (list edge placed text)))))))))
\layout {
  \context {
    \Staff
    \consists #maker
    \override TextScript.meta = #'((name . TextScript) (class . Item)
                                   (interfaces . (grob-interface item-interface
                                                  break-alignable-interface)))
    \override TextScript.non-musical = ##t
  }
}
#(vo:run-translator #{ \new Staff { s2 s2 } #} $defaultlayout)
#(vo:message "NOTE ~s"
   (map (lambda (g) (grob-name (vo:grob-parent g 0))) made))
)");
  EXPECT_EQ (s.rest, "");
  // The staff's left edge joins the alignment's own in one group; the
  // placed one stays; the text hangs on the alignment.
  EXPECT_NE (s.steps.find ("1/2 ((BreakAlignment (left-edge LeftEdge LeftEdge)))"
                           " #t\n"),
             std::string::npos)
    << s.steps;
  EXPECT_NE (s.steps.find ("NOTE (BreakAlignGroup LeftEdge BreakAlignment)"),
             std::string::npos)
    << s.steps;
}
} // namespace
