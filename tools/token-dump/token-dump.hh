#ifndef TOKEN_DUMP_HH
#define TOKEN_DUMP_HH

#include <string>
#include <utility>
#include <vector>

// One run of the scanner over in-memory texts.
struct Token_dump_request
{
  // The init text; when empty the main input is opened directly.
  std::string init;
  // In-memory sources, listed under their names before the run.
  std::vector<std::pair<std::string, std::string>> sources;
  // The name of the main input, looked up in the sources first.
  std::string main = "data:main.vo";
  // Search directories.
  std::vector<std::string> path;
  // The mode to scan in: note, chord, figure, lyric, markup or initial.
  std::string condition = "note";
  // A Scheme expression for the pitch table of note and chord mode.
  std::string pitches = "'()";
};

// Boots the interpreter with the source tree's data directory; false
// after a failed start-up.  Call once.
bool boot_token_dump ();

// The tokens of the run, fetched as the grammar fetches them (queued
// tokens first), one a line: code, name, the value as `write' shows it
// (left out when unspecified) and the range line:column-line:column,
// interleaved with the log of the run.
std::string token_dump (Token_dump_request const &request);

// The lexer's error level after the last dump.
int token_dump_error_level ();

#endif // TOKEN_DUMP_HH
