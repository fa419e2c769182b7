/*
 * Creates the StaffSpacing of a step and links it, and the note spacings of earlier steps, to the
 * columns and break-aligned items next to them. Items are collected into current_ as they are
 * acknowledged; at the end of the step current_ is moved to last_, which a later step uses to
 * complete the right-hand side of what came before. The context property hasStaffSpacing tells
 * others that the step has such a spacing.
 */
#include "context.hh"
#include "engraver.hh"
#include "grob-array.hh"
#include "item.hh"
#include "pointer-group-interface.hh"
#include "vora-guile.hh"

#include <vector>

namespace
{
// The spacing wishes of one staff at one time step.
struct Spacings
{
  // Null unless non-musical material has appeared in the step.
  Item *staff_spacing_ = nullptr;
  std::vector<Item *> note_spacings_;

  bool is_empty () const { return !staff_spacing_ && note_spacings_.empty (); }
  void clear ()
  {
    staff_spacing_ = nullptr;
    note_spacings_.clear ();
  }
};
} // namespace

// Makes a StaffSpacing where the staff has non-musical material, linking
// it to the columns around it and the break-aligned items it follows.
class Separating_line_group_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Separating_line_group_engraver);

public:
  void start_translation_timestep ();
  void stop_translation_timestep ();
  void acknowledge_item (Grob_info info);
  void acknowledge_break_aligned (Grob_info info);

private:
  Spacings current_;
  // The latest step that had any spacing, not necessarily the one just before.
  Spacings last_;
  std::vector<Grob *> break_aligned_;
};

Separating_line_group_engraver::Separating_line_group_engraver (Context *c)
  : Engraver (c)
{
}

void
Separating_line_group_engraver::boot ()
{
  VO_ADD_ACKNOWLEDGER (Separating_line_group_engraver, item);
  VO_ADD_ACKNOWLEDGER (Separating_line_group_engraver, break_aligned);
}

void
Separating_line_group_engraver::acknowledge_item (Grob_info info)
{
  Item *it = dynamic_cast<Item *> (info.grob ());
  if (!it)
    return;
  // Note spacings are only collected here; their right-hand links are added by a later step.
  if (it->internal_has_interface (vo_symbol2scm ("note-spacing-interface")))
    {
      current_.note_spacings_.push_back (it);
      return;
    }
  // The first non-musical item of the step triggers the spacing and later ones find it made.
  // createSpacing must be exactly true; an unset property makes none.
  if (!Item::is_non_musical (it) || current_.staff_spacing_
      || !scm_is_eq (get_property (context (), "createSpacing"), SCM_BOOL_T))
    return;

  current_.staff_spacing_ = make_item ("StaffSpacing", SCM_EOL);
  if (!current_.staff_spacing_)
    return;
  set_property (context (), "hasStaffSpacing", SCM_BOOL_T);
  Grob *command = unsmob<Grob> (get_property (context (), "currentCommandColumn"));
  if (command)
    Pointer_group_interface::add_grob (current_.staff_spacing_,
                                       vo_symbol2scm ("left-items"), command);
  if (last_.note_spacings_.empty () && last_.staff_spacing_)
    {
      // The staff's last non-musical moment had no notes after it: its
      // spacing reaches this command column instead.
      SCM const sym = vo_symbol2scm ("right-items");
      Grob *last = last_.staff_spacing_;
      // add_grob appends, so the array is emptied first. This removes the musical column that
      // stop_translation_timestep entered at the end of that earlier step, and leaves the command
      // column as the only right item.
      if (!unsmob<Grob_array> (last->internal_get_object (sym)))
        last->internal_set_object (sym, Grob_array::make_array ());
      unsmob<Grob_array> (last->internal_get_object (sym))->clear ();
      if (command)
        Pointer_group_interface::add_grob (last, sym, command);
    }
}

void
Separating_line_group_engraver::acknowledge_break_aligned (Grob_info info)
{
  break_aligned_.push_back (info.grob ());
}

void
Separating_line_group_engraver::start_translation_timestep ()
{
  // Unset at the start of each step, so the property holds only for the step that sets it.
  context ()->unset_property (vo_symbol2scm ("hasStaffSpacing"));
}

void
Separating_line_group_engraver::stop_translation_timestep ()
{
  // The same item stands to the right of the earlier notes and to the left of what follows: a bar
  // line ends the space of the notes before it and begins the staff spacing of its own step.
  for (Grob *g : break_aligned_)
    {
      if (current_.staff_spacing_)
        Pointer_group_interface::add_grob (current_.staff_spacing_,
                                           vo_symbol2scm ("left-break-aligned"),
                                           g);
      for (Item *ns : last_.note_spacings_)
        Pointer_group_interface::add_grob (ns,
                                           vo_symbol2scm ("right-break-aligned"),
                                           g);
    }
  // Must follow the loop above, which needs the earlier step's notes. A step without spacings
  // leaves last_ alone, so those notes can still gain right-hand items later.
  if (!current_.is_empty ())
    last_ = current_;
  // A provisional right neighbour: acknowledge_item replaces it if the next spacing shows that no
  // notes came in between.
  if (current_.staff_spacing_)
    if (Grob *musical
        = unsmob<Grob> (get_property (context (), "currentMusicalColumn")))
      Pointer_group_interface::add_grob (current_.staff_spacing_,
                                         vo_symbol2scm ("right-items"), musical);
  current_.clear ();
  break_aligned_.clear ();
}

VO_ADD_TRANSLATOR (Separating_line_group_engraver,
                   /* grobs */ "StaffSpacing ",
                   /* desc */ "Generate objects for computing spacing parameters.",
                   /* read */ "createSpacing ",
                   /* write */ "hasStaffSpacing ");
