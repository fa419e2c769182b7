#ifndef GRAMMAR_RUN_HH
#define GRAMMAR_RUN_HH

#include "file-path.hh"
#include "sources.hh"
#include "vora-parser.hh"
#include "warn.hh"

#include <libguile.h>

#include <memory>
#include <string>

// A parser over in-memory texts whose toplevel and book handlers record
// what they are handed (unless RECORDING is false: then the data files'
// handlers run), with the log of the run.
struct Grammar_run
{
  File_path path;
  std::shared_ptr<Sources> sources;
  Vora_parser *parser;
  std::unique_ptr<Log_capture> capture;

  explicit Grammar_run (bool recording = true);
  ~Grammar_run ();
  Grammar_run (Grammar_run const &) = delete;
  Grammar_run &operator= (Grammar_run const &) = delete;

  // Parses TEXT as a whole input, in note mode with the data files' note
  // names.
  void parse (std::string const &text);
  // Registers TEXT under the in-memory NAME.
  void add_source (std::string const &name, std::string const &text);
  std::string log () const { return capture->text (); }
  // The values handed to the handler NAME, in the order of the calls, as
  // a Scheme list; each is the list of the handler's arguments.
  SCM calls (std::string const &name) const;
  // The only argument of the first call of NAME (the last argument for a
  // book handler).
  SCM first (std::string const &name) const;
  SCM lookup (std::string const &name) const;
  void define (std::string const &name, SCM value);
};

// Music, pitches, durations and other values as compact text:
// (SequentialMusic (NoteEvent c' 4) (RestEvent 8. pitch=d)).
std::string show (SCM value);
// A row of a grammar table: the input, the music handed to the toplevel
// music handler as `show` prints it, and the log of the parse.
struct Music_case
{
  char const *input;
  char const *music;
  char const *log;
};

// The music handed to the toplevel music handler, shown.
std::string toplevel_music (Grammar_run &run);
// Parses PRELUDE and each case's input in a fresh run; checks the music
// and the log.
void check_music_cases (Music_case const *begin, Music_case const *end,
                        std::string const &prelude = "");
template <size_t N>
void
check_music_cases (Music_case const (&cases)[N],
                   std::string const &prelude = "")
{
  check_music_cases (cases, cases + N, prelude);
}

// Evaluates CODE in (vora).
SCM vora_eval (std::string const &code);

#endif // GRAMMAR_RUN_HH
