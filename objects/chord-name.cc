/*
 * Removes a chord label after line breaking unless it stands at the start of its line, for grobs
 * that set `begin-of-line-visible'.
 */
#include "grob-interface.hh"
#include "item.hh"
#include "paper-column.hh"
#include "system.hh"
#include "vora-guile-macros.hh"

// A chord label: a name printed only at the start of a line goes away
// elsewhere.
class Chord_name
{
public:
  VO_DECLARE_SCHEME_CALLBACK (after_line_breaking, (SCM smob));
};

VO_MAKE_SCHEME_CALLBACK (Chord_name, after_line_breaking, 1);
SCM
Chord_name::after_line_breaking (SCM smob)
{
  Item *me = to_item (
    vo_smob_arg<Grob> (smob, 1, "Chord_name::after_line_breaking"));
  if (!me
      || !scm_is_eq (get_property (me, "begin-of-line-visible"), SCM_BOOL_T))
    return SCM_UNSPECIFIED;
  Paper_column *column = me->get_column ();
  System *system = me->get_system ();
  // The rank right after the line's left end still counts as its start: if that end has rank 20, a
  // label at 21 stays and one at 22 goes.
  if (column && system
      && column->get_rank () > system->spanned_rank_interval ()[LEFT] + 1)
    me->suicide ();
  return SCM_UNSPECIFIED;
}

ADD_INTERFACE (Chord_name, "A chord label (name or fretboard).",
               "begin-of-line-visible ");
