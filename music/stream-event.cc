/*
 * Builds, copies and dumps events, and prepares them for transposing. The constructors that take a
 * class put it in the immutable alist, while set_spot puts the origin in the mutable one. Copying
 * is recursive: vo_event_deep_copy_value clones an event, and the Prob copy constructor comes back
 * to it through copy_mutable_properties. Pitches in the immutable alist need make_transposable
 * before transpose can reach them.
 */
#include "stream-event.hh"

#include "input.hh"
#include "international.hh"
#include "music.hh"
#include "smobs.hh"
#include "warn.hh"

Stream_event::Stream_event () : Prob (vo_symbol2scm ("Stream_event"), SCM_EOL)
{
}

// Lookup takes the first match, so EVENT_CLASS hides a class entry already in IMMUTABLE_PROPS.
Stream_event::Stream_event (SCM event_class, SCM immutable_props)
  : Prob (vo_symbol2scm ("Stream_event"),
          scm_acons (vo_symbol2scm ("class"), event_class, immutable_props))
{
}

Stream_event::Stream_event (SCM class_name, Input const *origin)
  : Prob (vo_symbol2scm ("Stream_event"),
          scm_list_1 (scm_cons (vo_symbol2scm ("class"), class_name)))
{
  if (origin)
    set_spot (origin);
}

SCM
Stream_event::copy_mutable_properties () const
{
  return vo_event_deep_copy_value (mutable_property_alist_);
}

Input const *
Stream_event::origin () const
{
  Input const *ip = unsmob<Input> (get_property (this, "origin"));
  return ip ? ip : &dummy_input_global;
}

void
Stream_event::set_spot (Input const *origin)
{
  set_property (this, "origin", origin->smobbed_copy ());
}

bool
Stream_event::internal_in_event_class (SCM class_name) const
{
  bool found = false;
  vo_for_each (get_property (this, "class"), [&] (SCM c) {
    return !(found = scm_is_eq (c, class_name));
  });
  return found;
}

void
Stream_event::make_transposable ()
{
  SCM const element = vo_symbol2scm ("element");
  SCM const elements = vo_symbol2scm ("elements");
  SCM const pitch_alist = vo_symbol2scm ("pitch-alist");
  // A key already in the mutable alist is passed over, so its setting survives and a second call
  // adds nothing. The values are deep copies because transposing changes nested music in place,
  // and the immutable alist may be shared.
  walk_list (immutable_property_alist_, [&] (SCM entry) {
    if (!scm_is_pair (entry))
      return;
    SCM key = SCM_CAR (entry);
    SCM val = SCM_CDR (entry);
    if ((unsmob<Pitch> (val)
         || (scm_is_eq (key, element) && unsmob<Music> (val))
         || ((scm_is_eq (key, elements) || scm_is_eq (key, pitch_alist))
             && scm_is_pair (val)))
        && scm_is_false (scm_assq (key, mutable_property_alist_)))
      mutable_property_alist_
        = scm_acons (key, music_deep_copy (val), mutable_property_alist_);
  });
}

SCM
vo_event_deep_copy_value (SCM m)
{
  if (Stream_event const *ev = unsmob<Stream_event> (m))
    {
      Depth_guard guard (ev);
      if (!guard.ok ())
        return m;
      return ev->clone ()->unprotect_self ();
    }
  if (!scm_is_pair (m))
    return m;
  // Along the cdrs in a loop, so that long lists keep the stack flat.
  SCM head = scm_cons (vo_event_deep_copy_value (SCM_CAR (m)), SCM_EOL);
  SCM tail = head;
  SCM slow = m;
  bool step = false;
  for (m = SCM_CDR (m); scm_is_pair (m); m = SCM_CDR (m))
    {
      // SLOW moves one cell for every two of M, so on a circular list M meets it. The copy made so
      // far is then returned as a proper list: a ring of one cell gives one element.
      if (scm_is_eq (m, slow))
        {
          programming_error (_ ("circular list in event"));
          return head;
        }
      if ((step = !step))
        slow = SCM_CDR (slow);
      SCM cell = scm_cons (vo_event_deep_copy_value (SCM_CAR (m)), SCM_EOL);
      SCM_SETCDR (tail, cell);
      tail = cell;
    }
  // M is now the non-pair tail: '() for a proper list, the last value of a dotted one.
  SCM_SETCDR (tail, vo_event_deep_copy_value (m));
  return head;
}

SCM
Stream_event::dump (SCM event)
{
  Stream_event const *e
    = vo_smob_arg<Stream_event> (event, 1, __func__);
  // undump reverses the lists again, which restores the entry order that equal_p depends on.
  return scm_cons (scm_reverse (e->immutable_property_alist_),
                   scm_reverse (e->mutable_property_alist_));
}
VO_MAKE_SCHEME_CALLBACK (Stream_event, dump, 1);

SCM
Stream_event::undump (SCM data)
{
  // This check comes before the event is made, since scm_reverse needs proper lists and a throw
  // later on would leave the new object protected.
  if (!scm_is_pair (data) || scm_ilength (SCM_CAR (data)) < 0
      || scm_ilength (SCM_CDR (data)) < 0)
    vo_wrong_type_arg (__func__, 1, data, "pair of lists");
  Stream_event *e = new Stream_event ();
  e->immutable_property_alist_ = scm_reverse (SCM_CAR (data));
  e->mutable_property_alist_ = scm_reverse (SCM_CDR (data));
  return e->unprotect_self ();
}
VO_MAKE_SCHEME_CALLBACK (Stream_event, undump, 1);

namespace
{
std::string
first_class_name (Stream_event const &e)
{
  SCM cl = get_property (&e, "class");
  if (scm_is_pair (cl) && scm_is_symbol (SCM_CAR (cl)))
    return vo_symbol2string (SCM_CAR (cl));
  return e.name ();
}
} // namespace

void
warn_reassign_event_ptr (Stream_event &held, Stream_event *new_event)
{
  // The null test must come first, as the comparison uses NEW_EVENT. Equal events cause no
  // warning; for others this only warns and replaces neither event.
  if (!new_event
      || scm_is_true (scm_equal_p (held.self_cell (), new_event->self_cell ())))
    return;
  held.warning (_f ("conflict with event: `%s'", first_class_name (held).c_str ()));
  new_event->warning (
    _f ("discarding event: `%s'", first_class_name (*new_event).c_str ()));
}
