#ifndef SCRIPT_ENGRAVER_HH
#define SCRIPT_ENGRAVER_HH

#include <libguile.h>

#include <cstddef>

class Context;
class Grob;

// Gives GROB the settings that `scriptDefinitions` of CONTEXT holds for
// ARTICULATION_TYPE; INDEX, the articulation's place among those handled
// together, offsets the priority.
void make_script_from_event (Grob *grob, Context *context,
                             SCM articulation_type, std::size_t index);

#endif // SCRIPT_ENGRAVER_HH
