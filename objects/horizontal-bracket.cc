/*
 * Prints a bracket around the note columns given to it, choosing the grobs to enclose and leaving
 * the shape to Bracket.
 */
#include "horizontal-bracket.hh"

#include "bracket.hh"
#include "directional-element-interface.hh"
#include "grob-interface.hh"
#include "item.hh"
#include "pointer-group-interface.hh"
#include "spanner.hh"

#include <vector>

VO_MAKE_SCHEME_CALLBACK (Horizontal_bracket, print, 1);
SCM
Horizontal_bracket::print (SCM smob)
{
  // A grob that is no spanner prints nothing, while a spanner without columns removes itself.
  Spanner *me = to_spanner (
    vo_smob_arg<Grob> (smob, 1, "Horizontal_bracket::print"));
  if (!me)
    return SCM_EOL;
  // This is a copy, so the bounds pushed below do not enter the columns property.
  std::vector<Grob *> grobs = extract_grob_array (me, "columns");
  if (grobs.empty ())
    {
      me->suicide ();
      return SCM_EOL;
    }
  // A piece at a line break reaches to the break.
  for (Direction d : {LEFT, RIGHT})
    if (Item *b = me->get_bound (d))
      if (b->break_status_dir ())
        grobs.push_back (b);
  return Bracket::make_enclosing_bracket (me, me, grobs, X,
                                          get_grob_direction (me))
    .smobbed_copy ();
}

ADD_INTERFACE (Horizontal_bracket,
               "A horizontal bracket encompassing notes.",
               "bracket-flare bracket-text columns dashed-edge edge-height"
               " shorten-pair connect-to-neighbor ");
