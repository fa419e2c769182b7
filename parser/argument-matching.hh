#ifndef ARGUMENT_MATCHING_HH
#define ARGUMENT_MATCHING_HH

#include "input.hh"

#include <libguile.h>

class Vora_parser;

// ARGS, the arguments read so far (newest first), with ARG in front.  When
// PRED rejects ARG, or ARG is undefined (SHOWN then stands for it), the
// syntax constructor argument-error reports it at LOCATION and the list
// ends in #f, the mark of a failed call.
SCM check_scheme_arg (Vora_parser *parser, Input const &location, SCM arg,
                      SCM args, SCM pred, SCM shown = SCM_UNDEFINED);
// A copy of VALUE located at LOCATION, so that a use never changes the
// stored definition; immediates and plain values come back as they are.
SCM loc_on_copy (Vora_parser *parser, Input const &location, SCM value);
// VALUE, a string or key, in the form PRED accepts (the value, a symbol,
// a one-element list), or undefined.
SCM try_string_variants (SCM pred, SCM value);
// VALUE, or the dotted word VALUE as a symbol list or symbol, in the form
// PRED accepts, or undefined.
SCM try_word_variants (SCM pred, SCM value);
// Whether VALUE is a string of letters joined by single - or _ (with
// MULTIPLE also . or ,); bytes from 128 count as letters.
bool is_regular_identifier (SCM value, bool multiple);

#endif // ARGUMENT_MATCHING_HH
