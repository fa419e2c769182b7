// The repeat engravers over scripted scores and crafted events: a
// Score-level recorder lists, for every time step, the grobs they made,
// and at the end the bounds of every spanner.

#include "bars-test.hh"

#include <gtest/gtest.h>

#include <string>

namespace
{
// At the end of each step:  STEP moment (grobs...)
// At the end of the score:  END (spanners with the moments of their
// bounds' columns, or `removed')
char const *const prelude = R"(
#(define (grob-name g)
   (let ((m (vo:grob-property g 'meta))) (and (pair? m) (assq-ref m 'name))))
#(define (grobs g sym)
   (let ((a (vo:grob-object g sym)))
     (if (vo:grob-array? a) (vo:grob-array->list a) '())))
#(define (when-of item)
   (let ((c (and (vo:grob? item) (vo:item-get-column item))))
     (if (vo:grob? c) (vo:moment-main (vo:grob-property c 'when)) '-)))
#(define (describe g)
   (let ((p (lambda (s) (vo:grob-property g s))))
     (case (grob-name g)
       ((BarLine) (list 'BarLine (p 'glyph)))
       ((PercentRepeat DoublePercentRepeat RepeatSlash DoubleRepeatSlash
         VoltaBracketSpanner)
        (list (grob-name g)))
       ((PercentRepeatCounter DoublePercentRepeatCounter)
        (list (grob-name g) (p 'text) (grob-name (vo:grob-parent g 0))
              (eq? (vo:grob-parent g 0) (vo:grob-parent g 1))
              (map grob-name (grobs g 'side-support-elements))))
       ((VoltaBracket) (list 'VoltaBracket (p 'text)))
       (else #f))))
#(define (ending entry)
   (let ((name (car entry)) (g (cdr entry)))
     (cond ((not (memq name '(PercentRepeat PercentRepeatCounter VoltaBracket
                               VoltaBracketSpanner DoublePercentRepeat)))
            #f)
           ((null? (vo:grob-interfaces g)) (list name 'removed))
           ((eq? name 'DoublePercentRepeat)
            (list name (when-of g)
                  (let ((p (vo:grob-property (vo:item-get-column g)
                                             'line-break-permission)))
                    (if (null? p) 'no-break p))))
           (else (list name (when-of (vo:spanner-bound g -1))
                       (when-of (vo:spanner-bound g 1)))))))
#(define (score-recorder context)
   (let ((seen '()) (all '()))
     `((acknowledgers
        (grob-interface
         . ,(lambda (e g source)
              (set! seen (cons g seen))
              (set! all (cons (cons (grob-name g) g) all)))))
       (stop-translation-timestep
        . ,(lambda (e)
             (let ((c (vo:translator-context e)))
               (vo:message "STEP ~a ~s~a"
                           (vo:moment-main (vo:context-now c))
                           (filter identity (map describe (reverse seen)))
                           (if (eq? #t (vo:context-property c 'forbidBreak))
                               " forbid" ""))
               (set! seen '()))))
       (finalize
        . ,(lambda (e)
             (vo:message "END ~s"
                         (filter identity (map ending (reverse all)))))))))
% Sends the events of STEPS, a list of (moment class properties...), from
% a voice engraver, before the repeat engravers look.
#(define (crafted steps)
   (lambda (context)
     `((process-music
        . ,(lambda (e)
             (let ((now (vo:context-now (vo:translator-context e))))
               (for-each
                (lambda (s)
                  (if (equal? (vo:make-moment (car s)) now)
                      (vo:broadcast
                       (vo:context-event-source (vo:translator-context e))
                       (apply vo:make-stream-event
                              (vo:make-event-class (cadr s))
                              (if (null? (cddr s)) '() (list (cddr s)))))))
                steps)))))))
\layout { \context { \Score \consists #score-recorder } }
)";

struct Steps
{
  std::string steps;
  std::string rest;
};

// The STEP and END lines of a request's log, and its other messages
// apart, without the request's name.
Steps
run (std::string const &music)
{
  Request r = engrave (std::string (prelude) + music);
  Steps s;
  size_t at = 0;
  while (at < r.log.size ())
    {
      size_t end = r.log.find ('\n', at);
      if (end == std::string::npos)
        end = r.log.size ();
      std::string line = r.log.substr (at, end - at);
      if (line.rfind ("STEP ", 0) == 0 || line.rfind ("END ", 0) == 0)
        s.steps += line + "\n";
      else if (line.find ("error") != std::string::npos
               || line.find ("warning") != std::string::npos)
        {
          size_t const name_end = line.find (".vo:");
          if (name_end != std::string::npos)
            line.erase (0, name_end + 4);
          s.rest += line + "\n";
        }
      at = end + 1;
    }
  return s;
}

struct Case
{
  std::string music;
  char const *steps;
  char const *messages = "";
};

template <size_t N>
void
check (Case const (&cases)[N], std::string const &prefix = "")
{
  for (Case const &c : cases)
    {
      Steps s = run (prefix + c.music);
      EXPECT_EQ (s.steps, c.steps) << c.music;
      EXPECT_EQ (s.rest, c.messages) << c.music;
    }
}

class Repeat_engraver : public testing::Test
{
protected:
  void SetUp () override { start_fonts (); }
};

// A voice that sends STEPS before its repeat engravers.
std::string
crafted (char const *steps)
{
  return std::string ("\\new Voice \\with { \\remove \"Percent_repeat_engraver\""
                      " \\remove \"Double_percent_repeat_engraver\""
                      " \\remove \"Slash_repeat_engraver\""
                      " \\consists #(crafted `(")
         + steps
         + "))"
           " \\consists \"Percent_repeat_engraver\""
           " \\consists \"Double_percent_repeat_engraver\""
           " \\consists \"Slash_repeat_engraver\" } ";
}

TEST_F (Repeat_engraver, percent_repeats)
{
  std::string const count = "\\set countPercentRepeats = ##t ";
  Case const cases[] = {
    // From the command column where the repeats start to the one where
    // they end.
    {"{ \\repeat percent 2 { c'1 } }",
     "STEP 0 ()\n"
     "STEP 1 ((PercentRepeat) (BarLine \"|\"))\n"
     "STEP 2 ((BarLine \"|\"))\n"
     "END ((PercentRepeat 1 2))\n"},
    // The end gets a step of its own, though no note starts there.
    {(crafted ("(0 percent-event (length . ,(vo:make-moment 3/8)))")
      + "{ c'4 c'4 }"),
     "STEP 0 ((PercentRepeat))\n"
     "STEP 1/4 ()\n"
     "STEP 3/8 ()\n"
     "STEP 1/2 ()\n"
     "END ((PercentRepeat 0 3/8))\n"},
    // Counted: the count's text, hung on the sign.
    {(crafted ("(0 percent-event (length . ,(vo:make-moment 1/2))"
               " (repeat-count . 3))")
      + "{ " + count + "c'2 c'2 }"),
     "STEP 0 ((PercentRepeat) (PercentRepeatCounter \"3\" PercentRepeat #t (PercentRepeat)))\n"
     "STEP 1/2 ()\n"
     "STEP 1 ((BarLine \"|\"))\n"
     "END ((PercentRepeat 0 1/2) (PercentRepeatCounter 0 1/2))\n"},
    // Only a visibility answer of #t counts; a countPercentRepeats that
    // is no boolean is refused when set.
    {(crafted ("(0 percent-event (length . ,(vo:make-moment 1/2))"
               " (repeat-count . 3))")
      + "{ " + count
      + "\\set repeatCountVisibility = #(lambda (n c) 1) c'2 c'2 }"),
     "STEP 0 ((PercentRepeat))\n"
     "STEP 1/2 ()\n"
     "STEP 1 ((BarLine \"|\"))\n"
     "END ((PercentRepeat 0 1/2))\n"},
    {(crafted ("(0 percent-event (length . ,(vo:make-moment 1/2))"
               " (repeat-count . 3))")
      + "{ \\set countPercentRepeats = #1 c'2 c'2 }"),
     "STEP 0 ((PercentRepeat))\n"
     "STEP 1/2 ()\n"
     "STEP 1 ((BarLine \"|\"))\n"
     "END ((PercentRepeat 0 1/2))\n",
     // Located at the \set.
     "73:338: warning: type check for `countPercentRepeats' failed; value `1' must be of type `boolean'\n"},
    // A repeat that outlasts the music is removed with a warning.
    {(crafted ("(0 percent-event (length . ,(vo:make-moment 4)))")
      + "{ c'1 }"),
     "STEP 0 ((PercentRepeat))\n"
     "STEP 1 ((BarLine \"|\"))\n"
     "END ((PercentRepeat removed))\n",
     "warning: unterminated percent repeat\n"},
    // A second event while one waits: the first one stays.
    {(crafted ("(0 percent-event (length . ,(vo:make-moment 1/2)))"
               " (1/4 percent-event (length . ,(vo:make-moment 1/4)))")
      + "{ c'4 c'4 c'4 c'4 }"),
     "STEP 0 ((PercentRepeat))\n"
     "STEP 1/4 ()\n"
     "STEP 1/2 ()\n"
     "STEP 3/4 ()\n"
     "STEP 1 ((BarLine \"|\"))\n"
     "END ((PercentRepeat 0 1/2))\n",
     "warning: conflict with event: `percent-event'\n"
     "warning: discarding event: `percent-event'\n"},
    // An engraver made in the middle of the music has its column at once.
    {(std::string ("\\new Staff { c'2 ")
      + crafted ("(1/2 percent-event (length . ,(vo:make-moment 1/4)))")
      + "{ c'4 c'4 } }"),
     "STEP 0 ()\n"
     "STEP 1/2 ((PercentRepeat))\n"
     "STEP 3/4 ()\n"
     "STEP 1 ((BarLine \"|\"))\n"
     "END ((PercentRepeat 1/2 3/4))\n"},
    // Without command columns the bounds stay unset, with one error.
    {(std::string ("\\new Score \\with { \\remove \"Paper_column_engraver\" }")
      + crafted ("(0 percent-event (length . ,(vo:make-moment 1/4)))"
                 " (1/2 percent-event (length . ,(vo:make-moment 1/4)))")
      + "{ c'4 c'4 c'4 c'4 }"),
     "STEP 0 ((PercentRepeat)) forbid\n"
     "STEP 1/4 () forbid\n"
     "STEP 1/2 ((PercentRepeat)) forbid\n"
     "STEP 3/4 () forbid\n"
     "STEP 1 ((BarLine \"|\")) forbid\n"
     "END ((PercentRepeat - -) (PercentRepeat - -))\n",
     "programming error: no command column for the bound of PercentRepeat\n"
     "programming error: no command column for the bound of StaffSymbol\n"
     "programming error: no command column for the bound of VerticalAxisGroup\n"
     "programming error: no command column for the bound of VerticalAlignment\n"
     "programming error: no command column for the bound of SystemStartBar\n"
     "programming error: Multi measure rest seems misplaced.\n"
     "programming error: spanner's left bound is not a paper column\n"
     "programming error: spanner's left bound is not a paper column\n"
     "programming error: Multi measure rest seems misplaced.\n"},
  };
  check (cases);
}

TEST_F (Repeat_engraver, double_percent_and_slash_repeats)
{
  Case const cases[] = {
    // One measure after the event, with a forbidden break, with or
    // without a counter.
    {"{ \\repeat percent 2 { c'2 d' e' f' } }",
     "STEP 0 ()\n"
     "STEP 1/2 ()\n"
     "STEP 1 ((BarLine \"|\"))\n"
     "STEP 3/2 ()\n"
     "STEP 2 ((BarLine \"|\"))\n"
     "STEP 3 ((DoublePercentRepeat) (BarLine \"|\"))\n"
     "STEP 4 ((BarLine \"|\"))\n"
     "END ((DoublePercentRepeat 3 no-break))\n"},
    {(crafted ("(0 double-percent-event (repeat-count . 2))")
      + "{ \\time 3/4 c'2. c'2. }"),
     "STEP 0 ()\n"
     "STEP 3/4 ((DoublePercentRepeat) (BarLine \"|\"))\n"
     "STEP 3/2 ((BarLine \"|\"))\n"
     "END ((DoublePercentRepeat 3/4 no-break))\n"},
    {(crafted ("(0 double-percent-event (repeat-count . 2))")
      + "{ \\time 3/4 \\set countPercentRepeats = ##t c'2. c'2. }"),
     "STEP 0 ()\n"
     "STEP 3/4 ((DoublePercentRepeat) (DoublePercentRepeatCounter \"2\" DoublePercentRepeat #t (DoublePercentRepeat)) (BarLine \"|\"))\n"
     "STEP 3/2 ((BarLine \"|\"))\n"
     "END ((DoublePercentRepeat 3/4 no-break))\n"},
    // A measure that does not move time forward counts as a whole note.
    {(crafted ("(0 double-percent-event)")
      + "{ \\set Timing.measureLength = #(vo:make-moment 0) c'2 c'2 c'2 }"),
     "STEP 0 ()\n"
     "STEP 1/2 ()\n"
     "STEP 1 ((DoublePercentRepeat))\n"
     "STEP 3/2 ()\n"
     "END ((DoublePercentRepeat 1 no-break))\n",
     "warning: measure length should be positive; bar lines are not counted\n"},
    // A second event while one waits.
    {(crafted ("(0 double-percent-event) (1/2 double-percent-event)")
      + "{ c'2 c'2 c'2 c'2 }"),
     "STEP 0 ()\n"
     "STEP 1/2 ()\n"
     "STEP 1 ((DoublePercentRepeat) (BarLine \"|\"))\n"
     "STEP 3/2 ()\n"
     "STEP 2 ((BarLine \"|\"))\n"
     "END ((DoublePercentRepeat 1 no-break))\n"},
    // Zero slashes: the percent-like sign; any other count, or none, a
    // slash sign.
    {(crafted ("(0 repeat-slash-event (slash-count . 0))"
               " (1/4 repeat-slash-event (slash-count . 1))"
               " (1/2 repeat-slash-event (slash-count . 2))"
               " (3/4 repeat-slash-event)")
      + "{ c'4 c'4 c'4 c'4 }"),
     "STEP 0 ((DoubleRepeatSlash))\n"
     "STEP 1/4 ((RepeatSlash))\n"
     "STEP 1/2 ((RepeatSlash))\n"
     "STEP 3/4 ((RepeatSlash))\n"
     "STEP 1 ((BarLine \"|\"))\n"
     "END ()\n"},
    {"{ \\repeat percent 3 { c'8 d' } \\repeat percent 2 { c'8 d'16 e' } }",
     "STEP 0 ()\n"
     "STEP 1/8 ()\n"
     "STEP 1/4 ((RepeatSlash))\n"
     "STEP 1/2 ((RepeatSlash))\n"
     "STEP 3/4 ()\n"
     "STEP 7/8 ()\n"
     "STEP 15/16 ()\n"
     "STEP 1 ((DoubleRepeatSlash) (BarLine \"|\"))\n"
     "STEP 5/4 ()\n"
     "END ()\n"},
  };
  check (cases);
}

// Sets repeatCommands to VALUE past the type check.
std::string
set_raw (char const *value)
{
  return std::string ("\\applycontext #(lambda (c) (vo:context-set-property!"
                      " (vo:context-find c 'Score) 'repeatCommands ")
         + value + ")) ";
}

// The bar types of repeat commands set by hand.
TEST_F (Repeat_engraver, repeat_bar_types)
{
  std::string const rc = "\\set Score.repeatCommands = #'";
  Case const cases[] = {
    {("{ s1 " + rc + "(start-repeat end-repeat) s1 " + rc
      + "(end-repeat start-repeat end-repeat) s1 " + rc + "(start-repeat) s1 "
      + rc + "(end-repeat) s1 }"),
     "STEP 0 ()\n"
     "STEP 1 ((BarLine \":..:\"))\n"
     "STEP 2 ((BarLine \":..:\"))\n"
     "STEP 3 ((BarLine \".|:\"))\n"
     "STEP 4 ((BarLine \":|.\"))\n"
     "STEP 5 ((BarLine \"|\"))\n"
     "END ()\n"},
    {("{ s1 " + rc + "(segno-display) s1 " + rc
      + "(segno-display start-repeat end-repeat) s1 " + rc
      + "(start-repeat segno-display) s1 " + rc + "(end-repeat segno-display)"
      + " s1 }"),
     "STEP 0 ()\n"
     "STEP 1 ((BarLine \"S\"))\n"
     "STEP 2 ((BarLine \":|.S.|:\"))\n"
     "STEP 3 ((BarLine \"S.|:\"))\n"
     "STEP 4 ((BarLine \":|.S\"))\n"
     "STEP 5 ((BarLine \"|\"))\n"
     "END ()\n"},
    // A type property that holds a string is taken; one that is no string
    // is refused when set, and the default stays.
    {("{ \\set Score.doubleRepeatType = \":|.|:\" s1 " + rc
      + "(start-repeat end-repeat) s1"
      + " \\applycontext #(lambda (c) (vo:context-set-property!"
        " (vo:context-find c 'Score) 'endRepeatType 5)) "
      + rc + "(end-repeat) s1 }"),
     "STEP 0 ()\n"
     "STEP 1 ((BarLine \":|.|:\"))\n"
     "STEP 2 ((BarLine \":|.\"))\n"
     "STEP 3 ((BarLine \"|\"))\n"
     "END ()\n",
     "73:114: warning: type check for `endRepeatType' failed; value `5' must be of type `string'\n"},
    // A bar set by hand stays; in mid-bar a volta alone makes an empty
    // bar, at a bar line the default stays.
    {("{ s1 \\bar \"||\" " + rc + "(start-repeat) s2 " + rc
      + "((volta \"1.\")) s2 " + rc + "((volta #f)) s1 }"),
     "STEP 0 ()\n"
     "STEP 1 ((BarLine \"||\"))\n"
     "STEP 3/2 ((VoltaBracket \"1.\") (VoltaBracketSpanner) (BarLine \"\"))\n"
     "STEP 2 ((BarLine \"|\"))\n"
     "STEP 3 ((BarLine \"|\"))\n"
     "END ((VoltaBracket 3/2 2) (VoltaBracketSpanner 3/2 2))\n"},
    // The first step's commands are not read, and gone in the next step;
    // a value that is no list is refused when set and makes no bar type.
    {("{ " + rc + "(start-repeat) s1 " + set_raw ("'(end-repeat . 5)")
      + "s1 " + set_raw ("'start-repeat") + "s1 }"),
     "STEP 0 ()\n"
     "STEP 1 ((BarLine \"|\"))\n"
     "STEP 2 ((BarLine \"|\"))\n"
     "STEP 3 ((BarLine \"|\"))\n"
     "END ()\n",
     "73:62: warning: type check for `repeatCommands' failed; value `(end-repeat . 5)' must be of type `list'\n"
     "73:181: warning: type check for `repeatCommands' failed; value `start-repeat' must be of type `list'\n"},
  };
  check (cases, "\\new Score ");
}

TEST_F (Repeat_engraver, volta_brackets)
{
  std::string const rc = "\\set Score.repeatCommands = #'";
  Case const cases[] = {
    // Two brackets under one spanner; the first ends at the bar of the
    // second.
    {("{ s1 " + rc + "((volta \"1.\")) s1 " + rc
      + "((volta #f) (volta \"2.\")) s1 " + rc + "((volta #f)) s1 }"),
     "STEP 0 ()\n"
     "STEP 1 ((VoltaBracket \"1.\") (VoltaBracketSpanner) (BarLine \"|\"))\n"
     "STEP 2 ((VoltaBracket \"2.\") (BarLine \"|\"))\n"
     "STEP 3 ((BarLine \"|\"))\n"
     "STEP 4 ((BarLine \"|\"))\n"
     "END ((VoltaBracket 1 2) (VoltaBracketSpanner 1 3) (VoltaBracket 2 3))\n"},
    // An end without a bracket; a text that is no markup; an entry without
    // a text.
    {("{ s1 " + rc + "((volta #f)) s1 " + rc + "((volta 5)) s1 " + rc
      + "((volta)) s1 }"),
     "STEP 0 ()\n"
     "STEP 1 ((BarLine \"|\"))\n"
     "STEP 2 ((BarLine \"|\"))\n"
     "STEP 3 ((BarLine \"|\"))\n"
     "STEP 4 ((BarLine \"|\"))\n"
     "END ()\n",
     // Located at the \set.
     "73:17: warning: cannot end volta spanner\n"},
    // A second text while one runs ends it, with a warning; a number
    // leaves it alone.
    {("{ s1 " + rc + "((volta \"1.\")) s1 " + rc + "((volta 5)) s1 " + rc
      + "((volta \"2.\")) s1 " + rc + "((volta #f)) s1 }"),
     "STEP 0 ()\n"
     "STEP 1 ((VoltaBracket \"1.\") (VoltaBracketSpanner) (BarLine \"|\"))\n"
     "STEP 2 ((BarLine \"|\"))\n"
     "STEP 3 ((VoltaBracket \"2.\") (BarLine \"|\"))\n"
     "STEP 4 ((BarLine \"|\"))\n"
     "STEP 5 ((BarLine \"|\"))\n"
     "END ((VoltaBracket 1 3) (VoltaBracketSpanner 1 4) (VoltaBracket 3 4))\n",
     "73:110: warning: already have a volta spanner, ending that one "
     "prematurely\n"},
    // The duration lapses: the bracket ends one whole note after its
    // start, without a message; the next text starts a new spanner.
    {("{ \\set Score.voltaSpannerDuration = #(vo:make-moment 1) s1 " + rc
      + "((volta \"1.\")) s1 s1 " + rc + "((volta \"2.\")) s1 s1 }"),
     "STEP 0 ()\n"
     "STEP 1 ((VoltaBracket \"1.\") (VoltaBracketSpanner) (BarLine \"|\"))\n"
     "STEP 2 ((BarLine \"|\"))\n"
     "STEP 3 ((VoltaBracket \"2.\") (VoltaBracketSpanner) (BarLine \"|\"))\n"
     "STEP 4 ((BarLine \"|\"))\n"
     "STEP 5 ((BarLine \"|\"))\n"
     "END ((VoltaBracket 1 2) (VoltaBracketSpanner 1 2) (VoltaBracket 3 4) (VoltaBracketSpanner 3 4))\n"},
    // Without bar lines the ended bracket stops at the command column.
    {("\\with { \\remove \"Repeat_acknowledge_engraver\" } { s1 " + rc
      + "((volta \"1.\")) s2 " + rc + "((volta #f)) s4 " + rc + "() s4 }"),
     "STEP 0 ()\n"
     "STEP 1 ((VoltaBracket \"1.\") (VoltaBracketSpanner) (BarLine \"|\"))\n"
     "STEP 3/2 ()\n"
     "STEP 7/4 ()\n"
     "STEP 2 ((BarLine \"|\"))\n"
     "END ((VoltaBracket 1 3/2) (VoltaBracketSpanner 1 3/2))\n"},
    // Left open: the spanner ends where the bracket's last bar is.
    {("{ s1 " + rc + "((volta \"A\")) s1 s1 }"),
     "STEP 0 ()\n"
     "STEP 1 ((VoltaBracket \"A\") (VoltaBracketSpanner) (BarLine \"|\"))\n"
     "STEP 2 ((BarLine \"|\"))\n"
     "STEP 3 ((BarLine \"|\"))\n"
     "END ((VoltaBracket 1 3) (VoltaBracketSpanner 1 3))\n"},
    // Without command columns, one error.
    {("\\with { \\remove \"Paper_column_engraver\""
      " \\remove \"Repeat_acknowledge_engraver\" } { s2 " + rc
      + "((volta \"1.\")) s4 " + rc + "() s4 " + rc + "((volta #f)) s4 " + rc
      + "() s4 }"),
     "STEP 0 () forbid\n"
     "STEP 1/2 ((VoltaBracket \"1.\") (VoltaBracketSpanner)) forbid\n"
     "STEP 3/4 () forbid\n"
     "STEP 1 ((BarLine \"|\")) forbid\n"
     "STEP 5/4 () forbid\n"
     "STEP 3/2 () forbid\n"
     "END ((VoltaBracket - -) (VoltaBracketSpanner - -))\n",
     "programming error: no command column for the bound of StaffSymbol\n"
     "programming error: no command column for the bound of VerticalAxisGroup\n"
     "programming error: no command column for the bound of VerticalAlignment\n"
     "programming error: no command column for the bound of SystemStartBar\n"
     "programming error: no command column for the bound of VoltaBracket\n"
     "programming error: spanner's left bound is not a paper column\n"
     "programming error: spanner's left bound is not a paper column\n"},
  };
  check (cases, "\\new Score ");
}
} // namespace

namespace
{
// Each piece of every volta bracket after line breaking:
//   PIECE K/N edge-height (strings drawn) stencil-height
// K counted from 1 among the N pieces; `none' when nothing is drawn.
char const *const pieces = R"(
#(define (drawn-strings e)
   (cond ((string? e) (list e))
         ((pair? e) (append (drawn-strings (car e)) (drawn-strings (cdr e))))
         (else '())))
#(define (round2 x) (/ (round (* 100 x)) 100.0))
#(define (log-piece g)
   (let* ((orig (vo:grob-original g))
          (all (if (vo:grob? orig) (vo:spanner-broken-into orig) '()))
          (k (let loop ((l all) (i 1))
               (cond ((null? l) 1) ((eq? (car l) g) i) (else (loop (cdr l) (+ i 1))))))
          (s (vo:grob-property g 'stencil)))
     (vo:message "PIECE ~a/~a ~a ~s ~a" k (max 1 (length all))
                 (let ((e (vo:grob-property g 'edge-height)))
                   (if (pair? e) (cons (round2 (car e)) (round2 (cdr e))) e))
                 (if (vo:stencil? s) (drawn-strings (vo:stencil-expr s)) '())
                 (if (vo:stencil? s)
                     (let ((y (vo:stencil-extent s 1)))
                       (list (round2 (car y)) (round2 (cdr y))))
                     'none))))
\layout { \context { \Score \override VoltaBracket.after-line-breaking = #log-piece } }
)";

std::string
piece_lines (std::string const &music, std::string *messages)
{
  Request r = engrave (std::string (pieces) + music);
  std::string out;
  size_t at = 0;
  while (at < r.log.size ())
    {
      size_t end = r.log.find ('\n', at);
      if (end == std::string::npos)
        end = r.log.size ();
      std::string line = r.log.substr (at, end - at);
      if (line.rfind ("PIECE ", 0) == 0 || line.rfind ("HOOK ", 0) == 0)
        out += line + "\n";
      else if (line.find ("error") != std::string::npos
               || line.find ("warning") != std::string::npos)
        {
          size_t const name_end = line.find (".vo:");
          if (name_end != std::string::npos)
            line.erase (0, name_end + 4);
          *messages += line + "\n";
        }
      at = end + 1;
    }
  return out;
}

TEST_F (Repeat_engraver, volta_bracket_pieces)
{
  // The hook rule as the bracket calls it: each glyph it passes, logged.
  std::string const spy
    = "#(let ((rule volta-bracket::calc-hook-visibility))"
      " (set! volta-bracket::calc-hook-visibility"
      "  (lambda (glyph) (vo:message \"HOOK ~s\" glyph) (rule glyph))))\n";
  std::string const rc = "\\set Score.repeatCommands = #'";
  Case const cases[] = {
    // One line: both hooks, 2 down, the number inside; a bar that carries
    // on drops the end hook.
    {"{ c'1 \\repeat volta 2 { d'1 } \\alternative { { e'1 } { f'1 } } g'1 }",
     "PIECE 1/1 (2.0 . 0.0) (\"TeXGyreSchola-Bold\" \"two\" \"period\") (-2.08 0.08)\n"
     "PIECE 1/1 (2.0 . 2.0) (\"TeXGyreSchola-Bold\" \"one\" \"period\") (-2.08 0.08)\n"},
    // Broken: the first piece has the number and its left hook, a middle
    // piece neither hook nor number, the last its end hook.
    {"{ c'1 \\repeat volta 2 { d'1 } \\alternative { { e'1 \\break f'1"
     " \\break g'1 } { a'1 } } b'1 }",
     "PIECE 1/3 (2.0 . 0.0) (\"TeXGyreSchola-Bold\" \"one\" \"period\") (-2.08 0.08)\n"
     "PIECE 2/3 (0.0 . 0.0) () (-0.08 0.08)\n"
     "PIECE 3/3 (0.0 . 2.0) () (-2.08 0.08)\n"
     "PIECE 1/1 (2.0 . 0.0) (\"TeXGyreSchola-Bold\" \"two\" \"period\") (-2.08 0.08)\n"},
    // A last piece whose end bar forbids the hook is removed.
    {("{ c'1 " + rc + "((volta \"A\")) d'1 \\break e'1 " + rc
      + "((volta #f)) f'1 }"),
     "PIECE 1/2 (2.0 . 0.0) (\"TeXGyreSchola-Bold\" \"A\") (-2.08 0.08)\n"
     "PIECE 2/2 () () none\n"},
    // The same for a last alternative broken over a line.
    {"{ c'1 \\repeat volta 2 { d'1 } \\alternative { { e'1 } { f'1 \\break"
     " g'1 } } a'1 }",
     "PIECE 1/2 (2.0 . 0.0) (\"TeXGyreSchola-Bold\" \"two\" \"period\") (-2.08 0.08)\n"
     "PIECE 1/1 (2.0 . 2.0) (\"TeXGyreSchola-Bold\" \"one\" \"period\") (-2.08 0.08)\n"},
    // No bars: the rule gets "|".
    {(spy + "\\new Score \\with { \\remove \"Repeat_acknowledge_engraver\" }"
      " { c'2 " + rc + "((volta \"A\")) c'4 " + rc + "() c'4 " + rc
      + "((volta #f)) c'4 " + rc + "() c'4 }"),
     "HOOK \"|\"\n"
     "PIECE 1/1 (2.0 . 0.0) (\"TeXGyreSchola-Bold\" \"A\") (-2.08 0.08)\n"},
    // A rule that fails: one warning at the bracket, the hook drawn.
    {("#(set! volta-bracket::calc-hook-visibility (lambda (glyph) (car glyph)))\n"
      "{ c'1 \\repeat volta 2 { d'1 } \\alternative { { e'1 } { f'1 } } }"),
     "PIECE 1/1 (2.0 . 2.0) (\"TeXGyreSchola-Bold\" \"two\" \"period\") (-2.08 0.08)\n"
     "PIECE 1/1 (2.0 . 2.0) (\"TeXGyreSchola-Bold\" \"one\" \"period\") (-2.08 0.08)\n",
     "warning: Wrong type argument in position 1 (expecting pair): \":|.\"\n"
     "warning: Wrong type argument in position 1 (expecting pair): \"|\"\n"},
  };
  // A score that sets the rule changes the data's own variable: put it
  // back after each.
  SCM const var = scm_c_module_lookup (scm_c_resolve_module ("vora"),
                                       "volta-bracket::calc-hook-visibility");
  SCM const rule = scm_variable_ref (var);
  for (Case const &c : cases)
    {
      std::string messages;
      EXPECT_EQ (piece_lines (c.music, &messages), c.steps) << c.music;
      EXPECT_EQ (messages, c.messages) << c.music;
      scm_variable_set_x (var, rule);
    }
}
} // namespace
