/*
 * Moves contexts to another parent, either once or at the times of a list. Both ways end in the
 * static change_to, which sends a ChangeParent event to the context to be moved. A sequence takes
 * entries off the front of its list as time passes, so they must stand in order of time. At each
 * moment it makes the change first and then lets its child play, so that music starting there
 * lands in the new place.
 */
#include "change-iterator.hh"

#include "international.hh"
#include "music.hh"
#include "warn.hh"

std::string
Change_iterator::change_to (Music_iterator &iter, SCM to_type,
                            std::string const &to_id)
{
  Context *c = iter.get_context ();
  // The context that moves is the one whose parent has the wanted type, which may lie above the
  // iterator's own context.
  if (Context *mover = c ? find_context_above_by_parent_type (c, to_type) : nullptr)
    {
      Context *dest = c->find_context (CENTER, to_type, to_id);
      if (dest)
        mover->internal_send_stream_event (vo_symbol2scm ("ChangeParent"),
                                           iter.origin (),
                                           {vo_symbol2scm ("context"),
                                            dest->self_cell ()});
      else
        iter.warning (_f ("cannot find context to change to: %s",
                          Context::diagnostic_id (to_type, to_id).c_str ()));
      return "";
    }
  // Reached when nothing above can move. Standing in a context of the wanted type itself gets its
  // own message.
  if (c && (scm_is_eq (c->context_name_symbol (), to_type) || c->is_alias (to_type)))
    return _f ("not changing to same context type: %s",
               robust_symbol2string (to_type, "").c_str ());
  return _ ("none of these in my family");
}

void
Change_iterator::error (std::string const &reason)
{
  // Without a context the type and id are shown empty.
  Context *c = get_context ();
  std::string const type = c ? c->context_name () : "";
  std::string const id = c ? c->id_string () : "";
  music_->warning (_ ("Change_iterator::process (): ") + type + " = `" + id
                   + "': ");
  SCM const to_type = get_property (music_, "change-to-type");
  SCM const to_id = get_property (music_, "change-to-id");
  music_->warning (
    _f ("cannot change `%s' to `%s'", robust_symbol2string (to_type, "").c_str (),
        robust_scm2string (to_id, "").c_str ())
    + ": " + reason);
}

void
Change_iterator::process (Moment m)
{
  SCM const to_type = get_property (music_, "change-to-type");
  SCM const to_id = get_property (music_, "change-to-id");
  std::string const reason
    = change_to (*this, to_type, robust_scm2string (to_id, ""));
  if (!reason.empty ())
    error (reason);
  advance (m);
}

VO_ITERATOR_CONSTRUCTOR (Change_iterator);

void
Change_sequence_iterator::create_children ()
{
  Music_wrapper_iterator::create_children ();
  if (!child ())
    music_->programming_error ("changes without music to change");
  change_list_ = get_property (music_, "context-change-list");
  // The loop in process ends at the end of the list or at a later entry, which a circular list
  // might not offer, so such a list is dropped whole.
  if (is_circular_list (change_list_))
    {
      music_->programming_error ("circular change list");
      change_list_ = SCM_EOL;
    }
}

Moment
Change_sequence_iterator::pending_moment () const
{
  Moment p = Music_wrapper_iterator::pending_moment ();
  if (!child ())
    return p;
  // Makes time stop at a change inside a long note: with the child due at 1 and a change at 1/2,
  // the answer is 1/2.
  if (scm_is_pair (change_list_) && scm_is_pair (SCM_CAR (change_list_)))
    if (Moment const *m = unsmob<Moment> (SCM_CAAR (change_list_)))
      p = std::min (p, *m);
  return p;
}

void
Change_sequence_iterator::process (Moment m)
{
  SCM dest = SCM_UNDEFINED;
  // Takes every entry that is due but keeps only the last target: entries at 0 and 1/4 met at 1/2
  // cause one change, the second.
  while (scm_is_pair (change_list_))
    {
      SCM const entry = SCM_CAR (change_list_);
      Moment const *when
        = scm_is_pair (entry) ? unsmob<Moment> (SCM_CAR (entry)) : nullptr;
      if (!when)
        {
          programming_error ("expected moment in change list: "
                             + vo_scm_write_string (
                               scm_is_pair (entry) ? SCM_CAR (entry) : entry));
          // The bad entry must be removed before continuing, or the loop would meet it again
          // without end.
          change_list_ = SCM_CDR (change_list_);
          continue;
        }
      if (*when > m)
        break;
      dest = SCM_CDR (entry);
      change_list_ = SCM_CDR (change_list_);
    }
  // An undefined target means that no entry was due.
  if (!SCM_UNBNDP (dest))
    change_to (scm_is_symbol (dest) ? vo_symbol2string (dest)
                                    : robust_scm2string (dest, ""));
  // This call may have come for a change alone, in which case the child is not due yet.
  if (Music_iterator *c = child (); c && c->pending_moment () <= m)
    Music_wrapper_iterator::process (m);
}

namespace
{
// The change sequence whose changes always look for a staff.
class Auto_change_iterator : public Change_sequence_iterator
{
public:
  void change_to (std::string const &id) override
  {
    // Works from the child's context, the one playing the notes. The returned reason is ignored,
    // so music outside a Staff brings no message.
    if (Music_iterator *c = child ())
      Change_iterator::change_to (*c, vo_symbol2scm ("Staff"), id);
  }
  VO_DECLARE_SCHEME_CALLBACK (constructor, ());
};

VO_ITERATOR_CONSTRUCTOR (Auto_change_iterator);
} // namespace
