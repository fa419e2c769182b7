#ifndef CLEF_ENGRAVER_HH
#define CLEF_ENGRAVER_HH

#include <libguile.h>

#include <cstdint>
#include <optional>

class Context;
class Diagnostics;

// Calls PROC with C and then, depth first, with every context below it,
// each through the protected call.
void apply_on_children (Context *c, SCM proc);
// A clef transposition as a 32-bit integer, a real truncated toward
// zero; none for a non-number, and for one out of range with a
// programming error at WHERE.
std::optional<int32_t> clef_transposition (SCM x, Diagnostics const *where);

#endif // CLEF_ENGRAVER_HH
