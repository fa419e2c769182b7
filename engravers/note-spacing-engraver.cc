/*
 * Chains the steps of a voice together for spacing: the grobs of a step become the left-items of a
 * NoteSpacing item and the right-items of the item before it. add_spacing_item does the linking
 * while grobs are acknowledged, and stop_translation_timestep then moves the current item into the
 * "last" fields. Besides the voice's own chain, the last item is remembered for each parent
 * context, so that an item can also be closed with a command column when hasStaffSpacing is set or
 * the engraver ends.
 */
#include "context.hh"
#include "engraver.hh"
#include "grob-array.hh"
#include "item.hh"
#include "pointer-group-interface.hh"
#include "vora-guile.hh"

#include <map>

// Links the notes of a voice from one musical moment to the next through
// NoteSpacing items.
class Note_spacing_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Note_spacing_engraver);

public:
  void finalize () override;
  // The items are held here across time steps in plain C++ members that the collector does not
  // see, so each of them has to be marked by hand.
  void derived_mark () const override;
  void stop_translation_timestep ();
  void acknowledge_note_column (Grob_info info) { add_spacing_item (info.grob ()); }
  void acknowledge_rhythmic_grob (Grob_info info) { add_spacing_item (info.grob ()); }

private:
  void add_spacing_item (Grob *g);
  Grob *last_spacing_here () const;

  // Keyed by the parent context; ordered by creation only through lookups,
  // never iterated for output.
  std::map<Context *, Grob *> last_spacings_;
  // The latest item of this voice, whatever parent context it was made under; last_spacings_ holds
  // the latest one by parent.
  Grob *last_spacing_ = nullptr;
  // The item of the current step, null until the first grob arrives.
  Grob *spacing_ = nullptr;
};

Note_spacing_engraver::Note_spacing_engraver (Context *c) : Engraver (c) {}

void
Note_spacing_engraver::boot ()
{
  VO_ADD_ACKNOWLEDGER (Note_spacing_engraver, note_column);
  VO_ADD_ACKNOWLEDGER (Note_spacing_engraver, rhythmic_grob);
}

void
Note_spacing_engraver::derived_mark () const
{
  for (auto const &entry : last_spacings_)
    if (entry.second)
      scm_gc_mark (entry.second->self_cell ());
  if (last_spacing_)
    scm_gc_mark (last_spacing_->self_cell ());
  if (spacing_)
    scm_gc_mark (spacing_->self_cell ());
}

// Uses find instead of operator[], which would insert a null entry for an unknown parent and
// cannot be used in a const method.
Grob *
Note_spacing_engraver::last_spacing_here () const
{
  auto const found = last_spacings_.find (context ()->get_parent_context ());
  return found == last_spacings_.end () ? nullptr : found->second;
}

// The first grob of a step creates the item and is its cause; later ones join it. With A in one
// step and B in the next, the first item gets A on its left and B on its right, and the second
// item starts with B on its left.
void
Note_spacing_engraver::add_spacing_item (Grob *g)
{
  if (!spacing_)
    spacing_ = make_item ("NoteSpacing", g->self_cell ());
  if (!spacing_)
    return;
  Pointer_group_interface::add_grob (spacing_, vo_symbol2scm ("left-items"), g);
  if (last_spacing_)
    Pointer_group_interface::add_grob (last_spacing_,
                                       vo_symbol2scm ("right-items"), g);
}

void
Note_spacing_engraver::stop_translation_timestep ()
{
  // Fetched before the map is updated below, so that the column goes to the item of an earlier
  // step and not to the one just made.
  Grob *last = last_spacing_here ();
  if (last && scm_is_eq (get_property (context (), "hasStaffSpacing"), SCM_BOOL_T))
    if (Grob *col = unsmob<Grob> (get_property (context (), "currentCommandColumn")))
      Pointer_group_interface::add_grob (last, vo_symbol2scm ("right-items"), col);
  // A step without notes leaves the last fields alone, so the chain runs on across it to the next
  // note.
  if (spacing_)
    {
      last_spacings_[context ()->get_parent_context ()] = spacing_;
      last_spacing_ = spacing_;
      spacing_ = nullptr;
    }
}

// The last item under this parent may have had no follower. If it has no right-items yet, the
// current command column takes their place.
void
Note_spacing_engraver::finalize ()
{
  Grob *last = last_spacing_here ();
  if (last && !unsmob<Grob_array> (get_object (last, "right-items")))
    if (Grob *col = unsmob<Grob> (get_property (context (), "currentCommandColumn")))
      Pointer_group_interface::add_grob (last, vo_symbol2scm ("right-items"), col);
}

VO_ADD_TRANSLATOR (Note_spacing_engraver,
                   /* grobs */ "NoteSpacing ",
                   /* desc */
                   "Generate @code{NoteSpacing}, an object linking horizontal"
                   " lines for use in spacing.",
                   /* read */ "",
                   /* write */ "");
