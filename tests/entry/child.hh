// Runs a test body in a forked child, so that each start-up sees its own
// environment and a fresh interpreter.
#ifndef CHILD_HH
#define CHILD_HH

#include <libguile.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct Child_result
{
  int status = -1; // exit status; 128 + signal when killed
  std::string out;
  std::string err;
};

// Variables to set (a value) or unset (nullopt) in the child.
using Env = std::vector<std::pair<std::string, std::optional<std::string> > >;

// Runs BODY in a child whose VORANTEL_* variables are cleared and which has
// ENV applied, standard input from /dev/null and standard output and error
// captured.  The child exits with 0 when BODY returns.
Child_result run_child (const Env &env, const std::function<void ()> &body);

// The environment of a start-up from the staged data directory, with a
// fresh HOME.
Env staged_env (Env extra = {});

// Starts the library with the staged data directory.
void start_library ();

// The value of evaluating EXPR in the current module.  An uncaught
// error ends the child with status 1 and the error's text on its
// standard error: without a catch, the interpreter would go on in a
// broken state.
SCM eval_checked (const std::string &expr);
// Its written form.
std::string eval_to_string (const std::string &expr);

// A fresh directory under the test's temporary directory.
std::string make_temp_dir ();

void write_file (const std::string &path, const std::string &text);

bool contains (const std::string &text, const std::string &part);

struct Engraved
{
  int level;
  std::string log;
  std::string files; // each file's name, a newline, its bytes
};
// TEXT engraved as one request, with what reached the output and MIDI
// callbacks.
Engraved engrave_request (const std::string &text);

#endif
