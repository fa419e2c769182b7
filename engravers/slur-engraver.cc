/*
 * Pairs start and stop requests by spanner-id and builds slurs from them. The listeners queue
 * requests; process_music first ends slurs, then starts new ones; the acknowledgers attach
 * columns, heads and other objects to what is open or ending; and stop_translation_timestep sets
 * the remaining bounds and clears the step's lists. Only open_slurs_ lives on from step to step,
 * until a stop request or finalize empties it. The event class, grob, name, doubling and melisma
 * flag come from virtual methods, so a derived class can reuse the rest for another kind of slur.
 */
#include "slur-engraver.hh"

#include "context.hh"
#include "directional-element-interface.hh"
#include "international.hh"
#include "item.hh"
#include "pointer-group-interface.hh"
#include "slur.hh"
#include "spanner.hh"
#include "stream-event.hh"
#include "vora-guile.hh"
#include "warn.hh"

#include <algorithm>

namespace
{
// The requested direction: -1, 0 or 1, anything else 0.
Direction
requested_direction (SCM x)
{
  return is_scm<Direction> (x) ? from_scm<Direction> (x) : CENTER;
}

SCM
spanner_id (Stream_event *ev)
{
  return get_property (ev, "spanner-id");
}

bool
same_id (SCM a, SCM b)
{
  // Compared by value, so two strings with the same characters match even if they are separate
  // objects.
  return scm_is_true (scm_equal_p (a, b));
}
} // namespace

Slur_engraver::Slur_engraver (Context *c) : Engraver (c) {}

void
Slur_engraver::boot ()
{
  VO_ADD_LISTENER (Slur_engraver, slur);
  VO_ADD_LISTENER (Slur_engraver, note);
  VO_ADD_ACKNOWLEDGER (Slur_engraver, inline_accidental);
  VO_ADD_ACKNOWLEDGER (Slur_engraver, fingering);
  VO_ADD_ACKNOWLEDGER (Slur_engraver, note_column);
  VO_ADD_ACKNOWLEDGER (Slur_engraver, script);
  VO_ADD_ACKNOWLEDGER (Slur_engraver, text_script);
  VO_ADD_ACKNOWLEDGER (Slur_engraver, dots);
  VO_ADD_ACKNOWLEDGER (Slur_engraver, tuplet_number);
  VO_ADD_END_ACKNOWLEDGER (Slur_engraver, tie);
}

SCM
Slur_engraver::event_symbol () const
{
  return vo_symbol2scm ("slur-event");
}

bool
Slur_engraver::double_property () const
{
  return scm_is_eq (get_property (this, "doubleSlurs"), SCM_BOOL_T);
}

SCM
Slur_engraver::grob_symbol () const
{
  return vo_symbol2scm ("Slur");
}

char const *
Slur_engraver::object_name () const
{
  return "slur";
}

void
Slur_engraver::set_melisma (bool busy)
{
  set_property (context (), "slurMelismaBusy", scm_from_bool (busy));
}

// The queues hold plain pointers that the collector does not follow by itself, so the events are
// marked here for as long as they are queued.
void
Slur_engraver::derived_mark () const
{
  for (std::vector<Event_info> const *q : {&start_requests_, &stop_requests_})
    for (Event_info const &e : *q)
      {
        scm_gc_mark (e.slur_event->self_cell ());
        // Null for requests that listen_slur received on their own.
        if (e.note_event)
          scm_gc_mark (e.note_event->self_cell ());
      }
}

void
Slur_engraver::listen_slur (Stream_event *ev)
{
  listen_note_slur (ev, nullptr);
}

// Finds slur requests among a note's articulations and queues them with the note, which later lets
// the slur be bound to that very head. Articulations of other classes are ignored.
void
Slur_engraver::listen_note (Stream_event *ev)
{
  SCM const cls = event_symbol ();
  for (SCM s = get_property (ev, "articulations"); scm_is_pair (s);
       s = scm_cdr (s))
    {
      Stream_event *a = unsmob<Stream_event> (scm_car (s));
      if (a && a->internal_in_event_class (cls))
        listen_note_slur (a, ev);
    }
}

void
Slur_engraver::listen_note_slur (Stream_event *ev, Stream_event *note)
{
  SCM const sd = get_property (ev, "span-direction");
  Direction const d = requested_direction (sd);
  // Any span-direction but a start or a stop is reported on the event and queued nowhere.
  if (d == START)
    start_requests_.push_back (Event_info {ev, note});
  else if (d == STOP)
    stop_requests_.push_back (Event_info {ev, note});
  else
    ev->warning (_f ("direction of %s invalid: %d", ev->name ().c_str (),
                     static_cast<int> (d)));
}

void
Slur_engraver::acknowledge_note_column (Grob_info info)
{
  Grob *e = info.grob ();
  // A column where one slur ends and another begins belongs to both, so open and ending slurs
  // alike receive it.
  for (vsize i = open_slurs_.size (); i-- > 0;)
    Slur::add_column (open_slurs_[i], e);
  for (vsize i = ending_slurs_.size (); i-- > 0;)
    Slur::add_column (ending_slurs_[i], e);

  // Only requests that came with a note fill these maps; without them the heads need not be
  // searched.
  if (slurs_by_note_[0].empty () && slurs_by_note_[1].empty ())
    return;
  std::vector<Grob *> const &heads = extract_grob_array (e, "note-heads");
  for (vsize i = heads.size (); i-- > 0;)
    {
      Grob *h = heads[i];
      Stream_event *ev = h->event_cause ();
      if (!ev)
        continue;
      // Side 0 holds slurs started at the note and sets their left bound, side 1 those ended there
      // and sets the right one. A note may carry several slurs, such as the two of a double slur,
      // hence the range. The lookup is by pointer: the head must be caused by the same event
      // object that was queued.
      for (int side = 0; side < 2; side++)
        {
          auto const range = slurs_by_note_[side].equal_range (ev);
          for (auto it = range.first; it != range.second; ++it)
            if (Spanner *s = dynamic_cast<Spanner *> (it->second))
              s->set_bound (side ? RIGHT : LEFT, h);
        }
    }
}

void
Slur_engraver::acknowledge_script (Grob_info info)
{
  // Scripts that are dynamics are kept away from the slurs.
  if (!info.grob ()->internal_has_interface (
        vo_symbol2scm ("dynamic-interface")))
    acknowledge_extra_object (info);
}

void
Slur_engraver::acknowledge_extra_object (Grob_info info)
{
  // Nothing relates an object to a slur while none is open or ending.
  if (open_slurs_.empty () && ending_slurs_.empty ())
    return;
  // Only stored: stop_translation_timestep passes it on once the step's slurs are known.
  extra_objects_.push_back (info);
}

// Moves every open slur with the request's id to the ending ones, so a single stop ends both
// halves of a double slur. Returns false if none matched.
bool
Slur_engraver::try_to_end (Event_info const &request)
{
  SCM const id = spanner_id (request.slur_event);
  bool ended = false;
  // Backwards, so that erasing an element does not shift those still to be visited.
  for (vsize j = open_slurs_.size (); j-- > 0;)
    {
      Grob *slur = open_slurs_[j];
      if (!same_id (id, get_property (slur, "spanner-id")))
        continue;
      ending_slurs_.push_back (slur);
      open_slurs_.erase (open_slurs_.begin () + j);
      if (request.note_event)
        slurs_by_note_[1].emplace (request.note_event, slur);
      ended = true;
    }
  return ended;
}

// Decides whether a start request may make a slur beside those already open with the same id. It
// may change the lists on the way: a request that meets an older slur is erased, and a slur
// without direction gives way to a request that has one.
bool
Slur_engraver::can_create_slur (SCM id, vsize old_count, vsize index,
                                Stream_event *request)
{
  for (vsize j = open_slurs_.size (); j-- > 0;)
    {
      Grob *slur = open_slurs_[j];
      if (!same_id (id, get_property (slur, "spanner-id")))
        continue;
      // Places below old_count hold slurs from earlier steps. The request is erased, not just
      // refused, because stop_translation_timestep asks whether any start requests remain.
      if (j < old_count)
        {
          request->warning (_f ("already have %s", object_name ()));
          start_requests_.erase (start_requests_.begin () + index);
          return false;
        }
      Direction const wanted
        = requested_direction (get_property (request, "direction"));
      // A slur started in this step already serves a request that names no direction.
      if (!wanted)
        return false;
      Stream_event *cause = slur->event_cause ();
      if (!cause)
        {
          slur->programming_error (_f ("%s without a cause", object_name ()));
          return true;
        }
      Direction const had
        = requested_direction (get_property (cause, "direction"));
      // Requests are handled last to first. With one up and then one without direction, the second
      // makes a slur, and the first then finds it undirected, removes it and makes its own. The
      // erased place is at or above old_count, so the older slurs keep theirs.
      if (!had)
        {
          slur->suicide ();
          open_slurs_.erase (open_slurs_.begin () + j);
          return true;
        }
      // Opposite directions may share an id, so the search goes on; an equal direction is a
      // duplicate and makes nothing.
      if (had != wanted)
        continue;
      return false;
    }
  return true;
}

void
Slur_engraver::create_slur (SCM id, Event_info const &request, Direction dir)
{
  SCM const cause = request.slur_event->self_cell ();
  Grob *slur = internal_make_spanner (grob_symbol (), cause, __FILE__,
                                      __LINE__, __func__);
  set_property (slur, "spanner-id", id);
  if (dir)
    set_grob_direction (slur, dir);
  open_slurs_.push_back (slur);
  if (request.note_event)
    slurs_by_note_[0].emplace (request.note_event, slur);

  // The first slur is turned down, whatever direction was asked for, and a second one goes up.
  // Both carry the same id, so they end together.
  if (double_property ())
    {
      set_grob_direction (slur, DOWN);
      Grob *up = internal_make_spanner (grob_symbol (), cause, __FILE__,
                                        __LINE__, __func__);
      set_property (up, "spanner-id", id);
      set_grob_direction (up, UP);
      open_slurs_.push_back (up);
      if (request.note_event)
        slurs_by_note_[0].emplace (request.note_event, up);
    }
}

void
Slur_engraver::process_music ()
{
  for (vsize i = 0; i < stop_requests_.size (); i++)
    {
      Event_info const request = stop_requests_[i];
      if (try_to_end (request))
        {
          SCM const id = spanner_id (request.slur_event);
          // try_to_end has taken all slurs of this id, so further stops with it are dropped;
          // otherwise each would warn that there is nothing to end.
          for (vsize j = stop_requests_.size (); j-- > i + 1;)
            if (same_id (id, spanner_id (stop_requests_[j].slur_event)))
              stop_requests_.erase (stop_requests_.begin () + j);
        }
      else
        request.slur_event->warning (_f ("cannot end %s", object_name ()));
    }

  // Counted after the stops, so a slur that ends here does not block a new one with the same id in
  // the same step.
  vsize const old_count = open_slurs_.size ();
  // Backwards, because can_create_slur may erase the request at index i.
  for (vsize i = start_requests_.size (); i-- > 0;)
    {
      Event_info const request = start_requests_[i];
      SCM const id = spanner_id (request.slur_event);
      Direction const dir
        = requested_direction (get_property (request.slur_event, "direction"));
      if (can_create_slur (id, old_count, i, request.slur_event))
        create_slur (id, request, dir);
    }
  // Slurs that ended above no longer count, those just started do.
  set_melisma (!open_slurs_.empty ());
}

void
Slur_engraver::stop_translation_timestep ()
{
  // A step without slurs costs nothing.
  if (open_slurs_.empty () && ending_slurs_.empty () && start_requests_.empty ()
      && stop_requests_.empty ())
    return;
  if (Grob *col = unsmob<Grob> (get_property (this, "currentCommandColumn")))
    {
      for (Grob *s : ending_slurs_)
        Slur::add_extra_encompass (s, col);
      // Open slurs get the command column only in a step without start requests; a single one
      // holds it back from all of them.
      if (start_requests_.empty ())
        for (Grob *s : open_slurs_)
          Slur::add_extra_encompass (s, col);
    }

  for (Grob *s : ending_slurs_)
    {
      Spanner *sp = dynamic_cast<Spanner *> (s);
      // A slur whose stop was not matched to a head gets the musical column as its right end.
      if (sp && !sp->get_bound (RIGHT))
        if (Grob *col = unsmob<Grob> (get_property (this, "currentMusicalColumn")))
          sp->set_bound (RIGHT, col);
      announce_end_grob (s, SCM_EOL);
    }

  // Comes before the clearing below, since an object may relate to a slur that is ending as well
  // as to one still open.
  for (Grob_info const &info : extra_objects_)
    Slur::auxiliary_acknowledge_extra_object (info, open_slurs_, ending_slurs_);

  slurs_by_note_[0].clear ();
  slurs_by_note_[1].clear ();
  extra_objects_.clear ();
  ending_slurs_.clear ();
  start_requests_.clear ();
  stop_requests_.clear ();
}

void
Slur_engraver::finalize ()
{
  // Slurs still open at the end have no right end, so they are reported and removed.
  for (Grob *s : open_slurs_)
    {
      s->warning (_f ("unterminated %s", object_name ()));
      s->suicide ();
    }
  open_slurs_.clear ();
}

VO_ADD_TRANSLATOR (Slur_engraver,
                   /* create */ "Slur ",
                   /* doc */ "Build slur grobs from slur events.",
                   /* read */ "slurMelismaBusy doubleSlurs ",
                   /* write */ "");
