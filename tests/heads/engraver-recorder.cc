// The note engravers over real scores: a Scheme engraver in Score
// records every grob announced, with the step, the grob's name, its cause
// and the context that announced it, and writes them at the end with the
// properties the case asks for.  It also keeps currentCommandColumn, as
// the column engravers will: a PaperColumn of its own each step, with
// Paper_column_engraver removed.  Only the grobs of these engravers are
// written, and middle C is at 0 whatever clef the staff has.
#include "engraver-recorder.hh"

#include "heads-fixture.hh"

#include "font-tests.hh"

#include "log-lines.hh"

#include <algorithm>
#include <sstream>

namespace
{
char const *const recorder = R"(
#(define recorded '())
#(declare-property-types! 'translation-type?
                          `((currentCommandColumn . ,vo:grob?)))
#(define (name-of g) (assq-ref (vo:grob-property g 'meta) 'name))
#(define (shown-value g p)
   (case p
     ((X-parent) (let ((x (vo:grob-parent g 0))) (if x (name-of x) '-)))
     ((Y-parent) (let ((y (vo:grob-parent g 1))) (if y (name-of y) '-)))
     ((accidental-grobs) (map car (vo:grob-object g p)))
     ((bounds) (map (lambda (d) (let ((b (column-of (vo:spanner-bound g d))))
                                  (if b (vo:moment-main (vo:grob-property b 'when)) '-)))
                    '(-1 1)))
     ((bound-names) (map (lambda (d) (let ((b (vo:spanner-bound g d)))
                                       (if (vo:grob? b) (name-of b) '-)))
                         '(-1 1)))
     (else
      (let ((v (vo:grob-property g p)))
        (if (null? v)
            (let ((o (vo:grob-object g p)))
              (cond ((vo:grob? o) (name-of o))
                    ((vo:grob-array? o) (map name-of (vo:grob-array->list o)))
                    (else '-)))
            v)))))
% A bound's paper column: the first X parent with a moment.
#(define (column-of g)
   (cond ((not (vo:grob? g)) #f)
         ((vo:moment? (vo:grob-property g 'when)) g)
         (else (column-of (vo:grob-parent g 0)))))
#(define (show-grob entry)
   (let* ((g (cadr entry))
          (cause (vo:grob-property g 'cause))
          (cause-text (cond ((vo:stream-event? cause)
                             (car (vo:event-property cause 'class)))
                            ((vo:grob? cause) (name-of cause))
                            (else '-)))
          (props (assq-ref shown (name-of g))))
     (vo:message "rec: ~a ~a ~a ~a~a" (car entry) (name-of g) cause-text
                 (caddr entry)
                 (if props
                     (apply string-append
                            (map (lambda (p) (format #f " ~a=~a" p (shown-value g p)))
                                 props))
                     ""))))
#(define (now e) (vo:moment-main (vo:context-current-moment (vo:translator-context e))))
#(define (new-column e moment)
   (let ((col (vo:engraver-make-grob e 'PaperColumn '())))
     (vo:grob-set-property! col 'when moment)
     (vo:context-set-property! (vo:translator-context e)
                               'currentCommandColumn col)))
#(define (record engraver grob source)
   (if (memq (name-of grob) recorded-names)
       (set! recorded
             (cons (list (now engraver) grob
                         (vo:context-name (vo:translator-context source)))
                   recorded))))
#(define recorder
   `((acknowledgers . ((grob-interface . ,record)))
     (finalize . ,(lambda (engraver) (for-each show-grob (reverse recorded))))))
\layout { \context { \Score \consists #recorder }
          \context { \Voice middleCPosition = #0 } }
)";
// Without stem engravers, the cases make their own stems.
char const *const without_stems
  = "\\layout { \\context { \\Voice \\remove \"Stem_engraver\" } }\n";
} // namespace

std::string
recorded_log (std::string const &preamble, std::string const &source)
{
  start_heads ();
  std::string const text = preamble + source + "\n";
  int const preamble_lines = static_cast<int> (
    std::count (preamble.begin (), preamble.end (), '\n'));
  Request const r = engrave (text);
  std::istringstream in (r.log);
  std::string line, out;
  while (std::getline (in, line))
    {
      if (line.rfind ("rec: ", 0) == 0)
        out += line.substr (5) + "\n";
      else if (line.find ("warning") != std::string::npos
               || line.find ("error") != std::string::npos)
        out += source_located (line, preamble_lines) + "\n";
    }
  if (r.level)
    out += "level " + std::to_string (r.level) + "\n";
  return out;
}

// The recorded lines and the messages of SOURCE, after the recorder and
// SHOWN, a Scheme alist from grob names to the properties to write.
std::string
recorded (std::string const &shown, std::string const &source,
          std::string const &names, bool stems)
{
  return recorded_log (std::string (recorder) + "#(define shown '(" + shown
                         + "))\n#(define recorded-names '(" + names + "))\n"
                         + (stems ? "" : without_stems),
                       source);
}

void
check_logs (std::string const &recorder, std::vector<Log_case> const &cases)
{
  std::string const preamble = std::string (preset_definition) + recorder;
  for (Log_case const &c : cases)
    EXPECT_EQ (recorded_log (preamble, c.source), c.expected) << c.source;
}

void
check_engravers (std::vector<Engraver_case> const &cases,
                 std::string const &names, bool stems,
                 std::string const &prelude)
{
  for (Engraver_case const &c : cases)
    EXPECT_EQ (recorded (c.shown, prelude + c.source, names, stems),
               c.expected)
      << c.source;
}
