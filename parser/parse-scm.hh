#ifndef PARSE_SCM_HH
#define PARSE_SCM_HH

#include "input.hh"

#include <libguile.h>

class Vora_lexer;

// Reads one Scheme datum straight from the source text at START and sets
// *END to the bytes consumed.  Gives the undefined value when nothing can
// be read (after a located error).  A datum written at a byte offset of
// the main input that has a closure recorded becomes a call of it; a
// leading "@" spreads a list value into several values.
SCM parse_embedded_scheme (Input const &start, bool safe, Vora_lexer *lexer,
                           Input *end);

// Evaluates FORM with %location bound to a new copy of LOCATION, in the
// safe module when SAFE.  Gives the undefined value after a caught error.
SCM evaluate_embedded_scheme (SCM form, Input const &location, bool safe,
                              Vora_lexer *lexer);

// Calls PROC with ARG under a catch that reports an error at WHERE and
// gives #f.
SCM protected_call (Input const &where, SCM proc, SCM arg);

// Drops the safe module, so that the next request gets a fresh one.
void reset_safe_module ();

#endif // PARSE_SCM_HH
