#ifndef PAPER_SYSTEM_HH
#define PAPER_SYSTEM_HH

#include <libguile.h>

class Prob;
class Stencil;

// A new paper system (a property object of type paper-system) with
// IMMUTABLE as its immutable properties; protected for the caller.
Prob *make_paper_system (SCM immutable);
// Stores a copy of STENCIL as the system's stencil, its vertical extent
// replaced by the system's Y-extent when that is a number pair.
void paper_system_set_stencil (Prob *system, Stencil const &stencil);
// The footnote entries of a stencil expression, in drawing order.
SCM get_footnotes (SCM expr);
// The same as a reader meets them on the page: higher ones first, then
// from left to right (a line's later parts are drawn first).
SCM get_footnotes_in_reading_order (SCM expr);

#endif // PAPER_SYSTEM_HH
