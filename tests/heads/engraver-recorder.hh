// Engravers over real scores, through a Scheme engraver in Score that
// records every grob announced (see engraver-recorder.cc).
#ifndef ENGRAVER_RECORDER_HH
#define ENGRAVER_RECORDER_HH

#include <string>
#include <vector>

// The recorded lines and the messages of SOURCE, after the recorder and
// SHOWN, a Scheme alist from grob names to the properties to write; only
// grobs named in NAMES are recorded.  Unless STEMS, the voices have no
// stem engraver.
inline char const *const note_grob_names
  = "NoteHead Rest NoteColumn Dots DotColumn LedgerLineSpanner Stem Flag"
    " Script Slur";
std::string recorded (std::string const &shown, std::string const &source,
                      std::string const &names = note_grob_names,
                      bool stems = false);

// Scheme text defining (preset SYM VALUE): an engraver definition that
// sets the property SYM of its context to VALUE at its start, past the
// type check.
inline char const *const preset_definition = R"(
#(define (preset sym value)
   `((initialize
      . ,(lambda (e)
           (let ((type (object-property sym 'translation-type?)))
             (set-object-property! sym 'translation-type? (lambda (x) #t))
             (vo:context-set-property! (vo:translator-context e) sym value)
             (set-object-property! sym 'translation-type? type))))))
)";

// The lines a recorder wrote ("rec: " cut off) and the warnings and
// errors of engraving PREAMBLE then SOURCE, located in SOURCE, then the
// error level unless it is 0.
std::string recorded_log (std::string const &preamble,
                          std::string const &source);

// A score and the lines recorded_log gives for it.
struct Log_case
{
  std::string source;
  std::string expected;
};

// Expects recorded_log (preset_definition + RECORDER, source) to be the
// expected lines of each case.
void check_logs (std::string const &recorder,
                 std::vector<Log_case> const &cases);

struct Engraver_case
{
  char const *shown;
  char const *source;
  char const *expected;
};

// PRELUDE goes before each case's source.
void check_engravers (std::vector<Engraver_case> const &cases,
                      std::string const &names = note_grob_names,
                      bool stems = false, std::string const &prelude = "");

#endif // ENGRAVER_RECORDER_HH
