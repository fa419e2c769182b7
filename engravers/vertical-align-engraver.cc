/*
 * Collects the vertical groups announced from the contexts below into one spanner, which
 * process_music makes once and finalize closes. The top level keeps an ordered list and can place
 * a group beside one named by context id, while a lower level records the groups as its staves and
 * takes its own context's outside-staff grobs as children. initialize must have made the table
 * first, as an empty list there means switched off and stops both process_music and
 * acknowledge_axis_group.
 */
#include "align-interface.hh"
#include "axis-group-interface.hh"
#include "command-column-bound.hh"
#include "context.hh"
#include "engraver.hh"
#include "grob-array.hh"
#include "international.hh"
#include "pointer-group-interface.hh"
#include "spanner.hh"
#include "warn.hh"

#include <algorithm>

// Stacks the vertical groups of the contexts below: at the top level in
// the VerticalAlignment, elsewhere as the staves of a StaffGrouper.
class Vertical_align_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Vertical_align_engraver);

public:
  void initialize () override;
  void finalize () override;
  void process_music ();
  void acknowledge_axis_group (Grob_info info);
  void acknowledge_outside_staff (Grob_info info);

private:
  bool qualifies (Grob_info info) const;

  Spanner *alignment_ = nullptr;
  // Context id -> its vertical group; '() once switched off.  Only looked
  // up, never listed.
  SCM groups_by_context_id_ = SCM_EOL;
  bool top_level_ = false;
  bool reported_no_column_ = false;
};

Vertical_align_engraver::Vertical_align_engraver (Context *c) : Engraver (c)
{
}

void
Vertical_align_engraver::boot ()
{
  VO_ADD_ACKNOWLEDGER (Vertical_align_engraver, axis_group);
  VO_ADD_ACKNOWLEDGER (Vertical_align_engraver, outside_staff);
}

void
Vertical_align_engraver::initialize ()
{
  groups_by_context_id_ = scm_c_make_hash_table (11);
}

void
Vertical_align_engraver::process_music ()
{
  if (alignment_ || scm_is_null (groups_by_context_id_))
    return;
  if (scm_is_eq (get_property (context (), "hasAxisGroup"), SCM_BOOL_T))
    {
      warning (_ ("Ignoring Vertical_align_engraver in VerticalAxisGroup"));
      // With the table gone, later calls return at the top, so the warning comes once.
      groups_by_context_id_ = SCM_EOL;
      return;
    }
  top_level_ = scm_is_eq (get_property (context (), "topLevelAlignment"),
                          SCM_BOOL_T);
  alignment_ = top_level_ ? make_spanner ("VerticalAlignment", SCM_EOL)
                          : make_spanner ("StaffGrouper", SCM_EOL);
  if (!alignment_)
    return;
  bound_at_command_column (this, alignment_, LEFT, &reported_no_column_);
  Align_interface::set_ordered (alignment_);
}

bool
Vertical_align_engraver::qualifies (Grob_info info) const
{
  Grob *g = info.grob ();
  // A group that already has a Y parent is placed by that grob and is not taken over here.
  return g->internal_has_interface (vo_symbol2scm ("axis-group-interface"))
         && dynamic_cast<Spanner *> (g) && !g->get_parent (Y)
         && !scm_is_eq (get_property (g, "no-alignment"), SCM_BOOL_T)
         && Axis_group_interface::has_axis (g, Y);
}

void
Vertical_align_engraver::acknowledge_axis_group (Grob_info info)
{
  if (scm_is_null (groups_by_context_id_) || !alignment_ || !qualifies (info))
    return;
  Grob *g = info.grob ();
  // No Y parent is set here, so that the group can still qualify at the levels above. The first
  // grouper to fill staff-grouper keeps that link.
  if (!top_level_)
    {
      Pointer_group_interface::add_grob (alignment_, vo_symbol2scm ("elements"),
                                         g);
      if (!unsmob<Grob> (get_object (g, "staff-grouper")))
        set_object (g, "staff-grouper", alignment_->self_cell ());
      return;
    }

  Context *c = info.context ();
  // Filed even if this group names no target, as later groups may name it. An id seen again
  // replaces the earlier entry.
  if (c)
    scm_hash_set_x (groups_by_context_id_, vo_string2scm (c->id_string ()),
                    g->self_cell ());
  auto target = [&] (SCM prop) -> Grob * {
    SCM id = c ? c->internal_get_property (prop) : SCM_EOL;
    if (!scm_is_string (id))
      return nullptr;
    // An id whose group has not been announced yet gives #f and so no target; the group then stays
    // at the end.
    return unsmob<Grob> (scm_hash_ref (groups_by_context_id_, id, SCM_BOOL_F));
  };
  Grob *above = target (vo_symbol2scm ("alignAboveContext"));
  Grob *below = target (vo_symbol2scm ("alignBelowContext"));
  Align_interface::add_element (alignment_, g);
  if (!above && !below)
    return;

  Grob_array *ga = unsmob<Grob_array> (get_object (alignment_, "elements"));
  // The group is moved only if it is the last entry, as pop_back would otherwise take out another
  // one.
  if (!ga || ga->empty () || ga->array ().back () != g)
    return;
  Grob_vector &elts = ga->array_reference ();
  elts.pop_back ();
  // A target that is the group itself, or missing from the list, leaves
  // the group at the end.
  vsize at = elts.size ();
  SCM affinity = SCM_BOOL_F;
  // The list runs from top to bottom. With A, B, C in it, alignAboveContext naming B gives at = 1
  // and A, g, B, C; alignBelowContext naming B gives at = 2 and A, B, g, C. If both name a listed
  // group, the one met first decides.
  for (vsize i = 0; i < elts.size (); i++)
    {
      if (above && elts[i] == above)
        {
          at = i;
          affinity = scm_from_int (DOWN);
          break;
        }
      if (below && elts[i] == below)
        {
          at = i + 1;
          affinity = scm_from_int (UP);
          break;
        }
    }
  elts.insert (elts.begin () + at, g);
  // A group without a numeric staff-affinity is left as it is; others are turned toward the group
  // they were placed beside.
  if (scm_is_true (affinity) && scm_is_number (get_property (g, "staff-affinity")))
    set_property (g, "staff-affinity", affinity);
}

void
Vertical_align_engraver::acknowledge_outside_staff (Grob_info info)
{
  if (top_level_)
    return;
  if (!alignment_)
    {
      programming_error (
        "cannot claim outside-staff grob before creating staff grouper");
      return;
    }
  // Grobs made in the contexts below keep the parent they have.
  if (info.context () == context ())
    info.grob ()->set_parent (alignment_, Y);
}

void
Vertical_align_engraver::finalize ()
{
  if (!alignment_)
    return;
  bound_at_command_column (this, alignment_, RIGHT, &reported_no_column_);
  alignment_ = nullptr;
}

VO_ADD_TRANSLATOR (Vertical_align_engraver,
                   "VerticalAlignment ",
                   "Catch groups (staves, lyrics lines, etc.) and stack them"
                   " vertically.",
                   "alignAboveContext alignBelowContext hasAxisGroup ", "");
