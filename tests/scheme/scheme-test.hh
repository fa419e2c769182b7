#ifndef SCHEME_TEST_HH
#define SCHEME_TEST_HH

#include <libguile.h>

#include <string>

// The log of the boot that the test environment ran, and its result.
extern std::string boot_log;
extern bool boot_ok;

// TEXT read and evaluated in the current module.
SCM eval_string (std::string const &text);
// TEXT evaluated, for short.
SCM scm (char const *text);
// The written form of X, as `write' prints it.
std::string written (SCM x);
// The key of what evaluating TEXT throws, or #f.
SCM eval_throw_key (std::string const &text);
// Collects until the collector has nothing left to free for now, running
// the free hooks.
void collect_garbage ();

#endif // SCHEME_TEST_HH
