#ifndef BOOK_SCM_HH
#define BOOK_SCM_HH

#include <libguile.h>

#include <string>

class Input;

// The native function of vo:module-copy: defines in DEST every bound
// variable of SRC's own table.
SCM vo_module_copy (SCM dest, SCM src);

// Scheme helpers of the book objects.
namespace Book_scm
{
bool is_module (SCM x);
// Whether the data files' markup-list? accepts X.
bool is_markup_list (SCM x);
// The value of NAME in (vora); the interpreter's unbound-variable error
// when it has none.
SCM vora_ref (char const *name);

// Runs BODY (DATA) under a catch of every key but vo-fatal.  An error is
// reported once, at ORIGIN (unlocated when null), with the interpreter's
// text, and gives SCM_UNDEFINED.  The body frame must hold no native
// object with a destructor.  A limit that ends the request is noted at
// LIMIT_ORIGIN, else ORIGIN, when that has a place in the input, and
// passed on.
SCM protected_run (Input const *origin, SCM (*body) (void *), void *data,
                   Input const *limit_origin = nullptr);

// UTF8 as a PDF string: its bytes when plain ASCII, else a byte-order
// mark and UTF-16BE; UTF8 itself, with a warning, when it cannot be
// converted, CONVERTED then false.  The text ends at its first NUL.
std::string encode_string_for_pdf (std::string const &utf8, bool *converted);
} // namespace Book_scm

#endif // BOOK_SCM_HH
