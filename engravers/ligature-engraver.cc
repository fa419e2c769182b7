/*
 * Carries a ligature from its start event to its stop: a spanner is opened, heads are collected
 * while it is open, and the closed group goes to typeset_ligature at the end of the step.
 * process_music moves the open spanner and its heads into a closed pair, which frees the open pair
 * for a new ligature in the same step. The coherent variant first records the distance from each
 * head to the next and then leaves the joining to build_ligature. It also offers a helper that
 * shifts a head's companions into another column.
 */
#include "ligature-engraver.hh"

#include "context.hh"
#include "international.hh"
#include "item.hh"
#include "paper-column.hh"
#include "pitch.hh"
#include "grob-array.hh"
#include "pointer-group-interface.hh"
#include "spanner.hh"
#include "staff-symbol-referencer.hh"
#include "stream-event.hh"
#include "vora-guile.hh"
#include "warn.hh"

bool
is_ligature_stop (Stream_event *ev)
{
  SCM const d = get_property (ev, "span-direction");
  return is_scm<int> (d) && from_scm<int> (d) == 1;
}

int
ligature_head_steps (Grob *g)
{
  if (Stream_event *ev = g->event_cause ())
    if (Pitch const *p = unsmob<Pitch> (get_property (ev, "pitch")))
      return p->steps ();
  // A head with neither a pitch nor an integer staff position counts as 0.
  SCM const pos = get_property (g, "staff-position");
  return is_scm<int> (pos) ? from_scm<int> (pos) : 0;
}

Ligature_engraver::Ligature_engraver (Context *c) : Engraver (c) {}

void
Ligature_engraver::derived_mark () const
{
  // The callback is a Scheme value held in a C++ field, so it has to be marked here to survive
  // garbage collection.
  scm_gc_mark (head_stencil_callback_);
}

void
Ligature_engraver::listen_ligature (Stream_event *ev)
{
  // A reference to the slot, so the assignment below writes into the array; the first event of
  // each kind is kept and a later one only warned about.
  Stream_event *&held = ligature_events_[is_ligature_stop (ev) ? 1 : 0];
  if (!held)
    held = ev;
  else
    warn_reassign_event_ptr (*held, ev);
}

void
Ligature_engraver::process_music ()
{
  Stream_event *const start = ligature_events_[0];
  Stream_event *const stop = ligature_events_[1];
  if (stop)
    {
      if (!open_ligature_)
        {
          stop->warning (_ ("cannot find start of ligature"));
          return;
        }
      // The column read here is still that of an earlier step, as it is refreshed only further
      // down. With heads in steps 1 to 3 and the stop in step 4, the right bound is the column of
      // step 3.
      if (last_musical_column_)
        open_ligature_->set_bound (RIGHT, last_musical_column_);
      else
        stop->warning (_ ("no right bound"));
      open_start_event_ = nullptr;
      closed_heads_ = open_heads_;
      closed_ligature_ = open_ligature_;
      open_ligature_ = nullptr;
      open_heads_.clear ();
    }
  last_musical_column_
    = unsmob<Grob> (get_property (this, "currentMusicalColumn"));
  if (open_ligature_)
    {
      // Set anew in each step that finds the ligature already open. The opening step does not come
      // through here, so a break before the first head is not forbidden by this code.
      if (Context *score = find_score_context ())
        set_property (score, "forbidBreak", SCM_BOOL_T);
      if (start)
        start->warning (_ ("already have a ligature"));
      return;
    }
  if (start)
    {
      open_start_event_ = start;
      open_ligature_ = create_ligature_spanner ();
      if (Grob *col = unsmob<Grob> (get_property (this, "currentMusicalColumn")))
        open_ligature_->set_bound (LEFT, col);
      else
        start->warning (_ ("no left bound"));
    }
}

void
Ligature_engraver::acknowledge_ligature_head (Grob_info info)
{
  if (!open_ligature_)
    return;
  open_heads_.push_back (info);
  // This overrides the head's own stencil; finalize deletes the property again if the ligature
  // never closes.
  if (Grob *g = info.grob ())
    if (!scm_is_null (head_stencil_callback_))
      set_property (g, "stencil", head_stencil_callback_);
}

void
Ligature_engraver::acknowledge_rest (Grob_info info)
{
  if (!open_ligature_)
    return;
  std::string const text = _ ("ignoring rest: ligature may not contain rest");
  if (Stream_event *ev = info.event_cause ())
    ev->warning (text);
  if (open_start_event_)
    open_start_event_->warning (_ ("ligature was started here"));
}

void
Ligature_engraver::stop_translation_timestep ()
{
  if (closed_ligature_)
    {
      if (closed_heads_.empty ())
        closed_ligature_->programming_error (
          "Ligature_engraver::stop_translation_timestep ():"
          " junking empty ligature");
      else
        {
          typeset_ligature (closed_ligature_, closed_heads_);
          closed_heads_.clear ();
        }
      closed_ligature_ = nullptr;
    }
  ligature_events_[0] = ligature_events_[1] = nullptr;
}

void
Ligature_engraver::finalize ()
{
  if (closed_ligature_)
    {
      typeset_ligature (closed_ligature_, closed_heads_);
      closed_heads_.clear ();
      closed_ligature_ = nullptr;
    }
  if (open_ligature_)
    {
      if (open_start_event_)
        open_start_event_->warning (_ ("unterminated ligature"));
      open_ligature_->suicide ();
      // No note vanishes: the heads draw themselves again.
      if (!scm_is_null (head_stencil_callback_))
        for (Grob_info const &h : open_heads_)
          if (Grob *g = h.grob ())
            g->internal_del_property (vo_symbol2scm ("stencil"));
      open_ligature_ = nullptr;
      open_heads_.clear ();
      open_start_event_ = nullptr;
    }
}

void
Coherent_ligature_engraver::typeset_ligature (
  Spanner *ligature, std::vector<Grob_info> const &heads)
{
  // The step from each head to the next, 0 on the last.
  Grob *prev = nullptr;
  int prev_steps = 0;
  for (Grob_info const &h : heads)
    {
      Grob *g = h.grob ();
      if (!g)
        continue;
      int const steps = ligature_head_steps (g);
      // The distance is known only when the following head is reached, so it is written to the
      // head before. Heads at steps 0, 2 and 1 get 2, -1 and 0.
      if (prev && to_item (prev))
        set_property (prev, "delta-position", scm_from_int (steps - prev_steps));
      prev = g;
      prev_steps = steps;
    }
  if (prev)
    set_property (prev, "delta-position", scm_from_int (0));
  build_ligature (ligature, heads);
}

bool
Coherent_ligature_engraver::moves_with_column (Grob *e,
                                               Paper_column *old) const
{
  return e->get_parent (X) == old;
}

void
Coherent_ligature_engraver::move_related_items_to_column (Item *item,
                                                          Paper_column *column,
                                                          double offset)
{
  Paper_column *old = item->get_column ();
  if (!old || !column)
    return;
  Grob *staff = Staff_symbol_referencer::get_staff_symbol (item);
  // The elements are held in a local vector, so the loop does not depend on the column's own list
  // while parents change and the moved_to_column hook runs.
  Grob_vector const elements = extract_grob_array (old, "elements");
  for (vsize i = elements.size (); i--;)
    {
      Grob *e = elements[i];
      if (!e || Staff_symbol_referencer::get_staff_symbol (e) != staff)
        continue;
      if (!moves_with_column (e, old))
        continue;
      e->set_parent (column, X);
      e->translate_axis (offset, X);
      // When the target is the column the items already stand in, they are only shifted by the
      // offset and the hook is not called.
      if (old != column)
        if (Item *it = to_item (e))
          moved_to_column (it, column);
    }
}
