/*
 * Makes one VerticalAxisGroup spanner for its context and files the grobs acknowledged there under
 * it. process_music creates the spanner and binds its left end; acknowledge_grob only queues
 * grobs, and process_acknowledged later adds the queue to the group. finalize sets the right end.
 * Without a spanner, acknowledged grobs are ignored.
 */
#include "axis-group-engraver.hh"

#include "axis-group-interface.hh"
#include "command-column-bound.hh"
#include "context.hh"
#include "hara-kiri-group-spanner.hh"
#include "item.hh"
#include "international.hh"
#include "pointer-group-interface.hh"
#include "spanner.hh"
#include "warn.hh"

Axis_group_engraver::Axis_group_engraver (Context *c) : Engraver (c) {}

void
Axis_group_engraver::boot ()
{
  VO_ADD_ACKNOWLEDGER (Axis_group_engraver, grob);
}

// An engraver that finds hasAxisGroup not yet true claims it; one that finds it true stays
// inactive and makes no group.
void
Axis_group_engraver::initialize ()
{
  active_ = !scm_is_eq (get_property (context (), "hasAxisGroup"), SCM_BOOL_T);
  if (active_)
    set_property (context (), "hasAxisGroup", SCM_BOOL_T);
}

Spanner *
Axis_group_engraver::get_spanner ()
{
  // Caused by the context's creation: its messages are said at the music
  // that made the context.
  return make_spanner ("VerticalAxisGroup", context ()->creation_event ());
}

void
Axis_group_engraver::add_element (Grob *g)
{
  Axis_group_interface::add_element (vertical_group_, g);
}

void
Axis_group_engraver::process_music ()
{
  // The spanner is kept across steps, while the list of interfaces below is read anew at each one.
  if (!vertical_group_ && active_)
    {
      vertical_group_ = get_spanner ();
      if (vertical_group_)
        bound_at_command_column (this, vertical_group_, LEFT,
                                 &reported_no_column_);
    }
  keep_alive_interfaces_ = get_property (context (), "keepAliveInterfaces");
}

void
Axis_group_engraver::acknowledge_grob (Grob_info info)
{
  if (!vertical_group_)
    return;
  Grob *g = info.grob ();
  // Queued, not added: by the time process_acknowledged runs, the grob may have been given a
  // vertical group of its own, which is tested there.
  pending_elements_.push_back (g);
  // Only a group that may be removed when empty needs to know which grobs count as content.
  if (!scm_is_eq (get_property (vertical_group_, "remove-empty"), SCM_BOOL_T))
    return;
  // A circular or dotted value is no list: it keeps nothing alive.
  long const n = scm_ilength (keep_alive_interfaces_);
  SCM s = keep_alive_interfaces_;
  for (long i = 0; i < n; i++, s = scm_cdr (s))
    if (scm_is_symbol (scm_car (s)) && g->internal_has_interface (scm_car (s)))
      {
        Hara_kiri_group_spanner::add_interesting_item (vertical_group_, g);
        // One matching interface is enough; going on could add the grob twice.
        break;
      }
}

void
Axis_group_engraver::process_acknowledged ()
{
  if (!vertical_group_)
    {
      pending_elements_.clear ();
      return;
    }
  for (Grob *g : pending_elements_)
    {
      // A grob that already names a vertical group stays with that one.
      if (unsmob<Grob> (get_object (g, "axis-group-parent-Y")))
        continue;
      // The grob that is this group's parent cannot also be its element, so the group is given up.
      if (vertical_group_->get_parent (Y) == g)
        {
          vertical_group_->warning (
            _ ("Axis_group_engraver: vertical group already has a parent"));
          vertical_group_->warning (_ ("are there two Axis_group_engravers?"));
          vertical_group_->warning (_ ("removing this vertical group"));
          vertical_group_->suicide ();
          vertical_group_ = nullptr;
          break;
        }
      add_element (g);
      // One musical item a time step is enough.
      if (last_musical_ != now_mom () && dynamic_cast<Item *> (g)
          && !Item::is_non_musical (g))
        last_musical_ = now_mom ();
    }
  pending_elements_.clear ();
}

// The right end is the current musical column only if a musical item was added at this very moment
// and that column exists and takes the bound; every other case falls back to the command column.
void
Axis_group_engraver::finalize ()
{
  if (!vertical_group_)
    return;
  // A context whose last music is a note of no length ends after that
  // note's column: the group holds all its elements.
  if (!(last_musical_ == now_mom ()
        && unsmob<Grob> (get_property (context (), "currentMusicalColumn"))
        && bound_at_column (this, vertical_group_, RIGHT,
                            "currentMusicalColumn", &reported_no_column_)))
    bound_at_command_column (this, vertical_group_, RIGHT,
                             &reported_no_column_);
  Pointer_group_interface::set_ordered (vertical_group_,
                                        vo_symbol2scm ("elements"), false);
}

VO_ADD_TRANSLATOR (Axis_group_engraver,
                   "VerticalAxisGroup ",
                   "Group all objects created in this context in a"
                   " @code{VerticalAxisGroup} spanner.",
                   "currentCommandColumn currentMusicalColumn keepAliveInterfaces "
                   "hasAxisGroup ",
                   "hasAxisGroup ");
