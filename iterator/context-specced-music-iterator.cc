/*
 * Wraps the playing of an element in two ways. One iterator switches its handle to the context
 * that the music names before the wrapper's own setup runs; the other converts between the outer
 * clock and the element's, so that the element plays in grace time. For the grace case, process
 * and pending_moment are inverse conversions and must be changed together.
 */
#include "music-wrapper-iterator.hh"

#include "international.hh"
#include "music.hh"

namespace
{
// Finds or creates the context that the music names, and plays its
// element there.
class Context_specced_music_iterator : public Music_wrapper_iterator
{
public:
  void create_contexts () override
  {
    SCM const type = get_property (music_, "context-type");
    SCM const id_scm = get_property (music_, "context-id");
    std::string const id = scm_is_string (id_scm) ? vo_scm2string (id_scm) : "";
    SCM const ops = get_property (music_, "property-operations");
    SCM const dir_scm = get_property (music_, "search-direction");
    // A missing or invalid direction searches from CENTER.
    Direction const dir
      = is_scm<Direction> (dir_scm) ? from_scm<Direction> (dir_scm) : CENTER;
    if (Context *c = own_context ())
      {
        Context::Creation_origin const where (music_->origin ());
        // With create-new a fresh context is made even if one of that type and id exists;
        // otherwise an existing one is used first.
        if (scm_is_eq (get_property (music_, "create-new"), SCM_BOOL_T))
          {
            if (Context *a = c->create_unique_context (dir, type, id, ops))
              handle_.set_context (a);
            else
              music_->warning (_f ("cannot create context: %s",
                                   Context::diagnostic_id (type, id).c_str ()));
          }
        else if (Context *a = c->find_create_context (dir, type, id, ops))
          handle_.set_context (a);
        else if (dir != DOWN)
          music_->warning (_f ("cannot find or create context: %s",
                               Context::diagnostic_id (type, id).c_str ()));
      }
    // Follows the switch of handle_ so that the base works with the chosen context. After a
    // failure it goes on with the one held before.
    Music_wrapper_iterator::create_contexts ();
  }

  VO_DECLARE_SCHEME_CALLBACK (constructor, ());
};

VO_ITERATOR_CONSTRUCTOR (Context_specced_music_iterator);

// Plays its element in grace time, before the main moment it stands at.
class Grace_iterator : public Music_wrapper_iterator
{
public:
  char const *class_name () const override { return "Grace_iterator"; }
  void process (Moment m) override
  {
    // The distance in grace time becomes the child's main time: with a start of -1/4 and a grace
    // part of -1/8, w is 1/8.
    Moment const w (m.grace_part_ - start_mom_.grace_part_);
    bool const g = m.grace_part_.sign ();
    Music_iterator *c = child ();
    // Sent only on entering or leaving grace time, and before the child plays at the new moment.
    if (g != in_grace_ && c && c->get_context ())
      c->get_context ()->internal_send_stream_event (vo_symbol2scm ("GraceChange"),
                                                     origin ());
    in_grace_ = g;
    if (c)
      {
        c->process (w);
        descend_to_child (c->get_context ());
      }
  }
  Moment pending_moment () const override
  {
    Moment const p = Music_wrapper_iterator::pending_moment ();
    // An infinite moment means nothing is left. Moved into the grace part, it would leave a main
    // part of 0 and no longer look finished.
    if (p.main_part_.is_infinity ())
      return p;
    // Undoes the conversion in process: a child due at 1/8 with a start of -1/4 is due at grace
    // -1/8.
    return Moment (Rational (0), p.main_part_ + start_mom_.grace_part_);
  }

  VO_DECLARE_SCHEME_CALLBACK (constructor, ());

private:
  bool in_grace_ = false;
};

VO_ITERATOR_CONSTRUCTOR (Grace_iterator);
} // namespace
