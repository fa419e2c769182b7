#ifndef TEST_SCM_HH
#define TEST_SCM_HH

#include <libguile.h>

#include <functional>
#include <string>

std::string scm_to_utf8_stdstring (SCM s);
// The datum written in TEXT.
SCM scm_of (char const *text);
// The written form of X.
std::string scm_text (SCM x);
// Runs BODY under a catch-all; returns "" when it returns normally, else
// the error key followed by the formatted message, such as
// "wrong-type-argument vo:foo: Wrong type argument in position 1 ...".
std::string scm_error_of (std::function<void ()> const &body);
// scm_error_of BODY, run in Guile on a thread of its own with a stack of
// STACK_BYTES, as a host thread might give it; "no thread" when none starts.
std::string scm_error_on_small_stack (std::size_t stack_bytes,
                                      std::function<void ()> const &body);
// The written value of evaluating CODE, or "ERROR: " and the text of
// scm_error_of.
std::string scm_eval_text (char const *code);

#include "stencil.hh"

// "X [l, r] Y [d, u]" with the ends as %g prints them.
std::string box_text (Box const &b);
// A stencil of the leaf expression TEXT with the box X [x0, x1] Y [y0, y1].
Stencil leaf (char const *text, double x0, double x1, double y0, double y1);

#endif // TEST_SCM_HH
