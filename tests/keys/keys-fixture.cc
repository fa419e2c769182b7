/*
 * Runs Scheme expressions and engraves small scores, and turns the outcome into text that
 * table-driven cases compare exactly. Expression cases rest on Scheme helpers defined once per
 * process, and each yields a value and a log. Score cases put a recording engraver ahead of the
 * source and filter the request's log down to step lines and complaints.
 */
#include "keys-test.hh"
#include "log-lines.hh"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

void
define_keys_helpers ()
{
  static bool done = false;
  if (done)
    return;
  // Set before the evaluation, so a failed definition is reported to the first caller and not
  // tried again.
  done = true;
  start_fonts ();
  // In leaves, nested translations add up: (1 . 2) around (0.5 . 0) puts a glyph at 1.5 2.0. An
  // unknown expression is returned whole, so it shows up in the comparison. The dynamic-wind puts
  // the saved procedure back even when the thunk leaves by an error.
  Evaluated e = eval (R"((begin
  (define tp (vo:make-output-def))
  (for-each (lambda (kv) (vo:output-def-set-variable! tp (car kv) (cdr kv)))
            `((output-scale . ,(/ 7.029196070291961 4)) (text-font-size . 11)
              (fonts . ,default-font-tree) (staff-space . 1)
              (line-thickness . 0.1)
              (font-defaults . ((font-encoding . zintMusic)))
              (text-font-defaults . ((font-family . roman)))))
  (define (grob name . props)
    (vo:make-test-grob (append props (assq-ref all-grob-descriptions name)) tp))
  (define (round3 x) (/ (round (* 1000 x)) 1000.0))
  ;; The glyphs of a stencil as (NAME x y), translations applied.
  (define (leaves stencil)
    (let walk ((e (vo:stencil-expr stencil)) (dx 0) (dy 0))
      (cond ((not (pair? e)) '())
            ((eq? (car e) 'combine-stencil)
             (apply append (map (lambda (x) (walk x dx dy)) (cdr e))))
            ((eq? (car e) 'translate-stencil)
             (walk (caddr e) (+ dx (car (cadr e))) (+ dy (cdr (cadr e)))))
            ((eq? (car e) 'named-glyph)
             (list (list (caddr e) (round3 dx) (round3 dy))))
            (else (list e)))))
  (define (with-positions proc thunk)
    (let ((saved key-signature-interface::alteration-positions))
      (dynamic-wind
        (lambda () (set! key-signature-interface::alteration-positions proc))
        thunk
        (lambda () (set! key-signature-interface::alteration-positions saved)))))
  'ok))");
  ASSERT_EQ (e.value, "ok") << e.log;
}

void
check_exprs (std::vector<Expr_case> const &cases)
{
  define_keys_helpers ();
  for (Expr_case const &c : cases)
    {
      Evaluated e = eval (c.expr);
      EXPECT_EQ (e.value, c.value) << c.expr << "\n" << e.log;
      // The expected log defaults to empty, so a case that names none also demands silence.
      EXPECT_EQ (e.log, c.log) << c.expr;
    }
}

namespace
{
// The recorder, in the Score; it runs after the staves' engravers, which
// stop first.
char const *const recorder = R"(
#(define (grob-name g)
   (let ((m (vo:grob-property g 'meta))) (and (pair? m) (assq-ref m 'name))))
#(define (describe g) #f)
#(define (score-recorder context)
   (let ((seen '()))
     `((acknowledgers
        (grob-interface . ,(lambda (e g source) (set! seen (cons g seen)))))
       (stop-translation-timestep
        . ,(lambda (e)
             (let ((c (vo:translator-context e)))
               (vo:message "STEP ~a ~s"
                           (vo:moment-main (vo:context-now c))
                           (filter identity (map describe (reverse seen))))
               (set! seen '())))))))
\layout { \context { \Score \consists #score-recorder } }
)";
} // namespace

std::string
steps (std::string const &source)
{
  start_fonts ();
  // The recorder's describe answers #f for every grob, so SOURCE, coming later, must redefine it
  // for grobs to appear in the STEP lines.
  std::string const text = std::string (recorder) + source + "\n";
  // The range ends before SOURCE and its added newline, leaving just the recorder's own newlines.
  int const preamble_lines = static_cast<int> (
    std::count (text.begin (), text.end () - source.size () - 1, '\n'));
  Request const r = engrave (text);
  std::istringstream in (r.log);
  std::string line, out;
  while (std::getline (in, line))
    {
      // Kept lines stay in log order, so a warning stands between the steps where it was logged.
      if (line.rfind ("STEP ", 0) == 0 || line.rfind ("NOTE ", 0) == 0)
        out += line + "\n";
      else if (line.find ("warning") != std::string::npos
               || line.find ("error") != std::string::npos)
        out += source_located (line, preamble_lines) + "\n";
    }
  if (r.level)
    out += "level " + std::to_string (r.level) + "\n";
  return out;
}

void
check_steps (std::vector<Step_case> const &cases, std::string const &prefix)
{
  // The prefix counts as part of the source, so its newlines are not in the preamble count.
  for (Step_case const &c : cases)
    EXPECT_EQ (steps (prefix + c.source), c.expected) << c.source;
}
