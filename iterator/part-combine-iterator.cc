/*
 * Plays combined parts whose voices change as the music goes on. Part_combine_part_iterator moves
 * itself and its child to the voice named in change_to. Part_combine_iterator compares the
 * contexts of its children before and after each step and broadcasts a rest event without duration
 * to those that have been left.
 */
#include "change-iterator.hh"
#include "simultaneous-music-iterator.hh"

#include "dispatcher.hh"
#include "music.hh"
#include "stream-event.hh"
#include "vora-imports.hh"

namespace Vora
{
extern Scm_variable vo_make_event_class;
} // namespace Vora

namespace
{
// Plays two parts side by side; a voice that no part plays in any more
// gets its multi-measure rest ended.
class Part_combine_iterator : public Simultaneous_music_iterator
{
public:
  void process (Moment m) override
  {
    // Collected before the step, because process may move the children: if one of two parts goes
    // from voice A to voice B, A is in this list but no child plays there afterwards, so A gets
    // the event. The list also keeps the contexts from being collected meanwhile.
    SCM before = SCM_EOL;
    for (SCM s = children_; scm_is_pair (s); s = SCM_CDR (s))
      if (Context *c = unsmob<Music_iterator> (SCM_CAR (s))->get_context ())
        before = scm_cons (c->self_cell (), before);
    before = scm_reverse_x (before, SCM_EOL);
    Simultaneous_music_iterator::process (m);
    for (SCM s = before; scm_is_pair (s); s = SCM_CDR (s))
      {
        Context *c = unsmob<Context> (SCM_CAR (s));
        if (!is_active_context (c))
          kill_mmrest (c);
      }
    scm_remember_upto_here_1 (before);
  }
  void derived_mark () const override
  {
    Simultaneous_music_iterator::derived_mark ();
    scm_gc_mark (mmrest_event_);
  }
  bool is_active_context (Context const *c) const
  {
    for (SCM s = children_; scm_is_pair (s); s = SCM_CDR (s))
      if (unsmob<Music_iterator> (SCM_CAR (s))->get_context () == c)
        return true;
    return false;
  }
  void kill_mmrest (Context *c)
  {
    // The event is made at the first need and then used again for later voices; derived_mark keeps
    // it alive.
    if (!unsmob<Stream_event> (mmrest_event_))
      {
        SCM const classes = scm_call_1 (Vora::vo_make_event_class,
                                        vo_symbol2scm ("multi-measure-rest-event"));
        Stream_event *e = new Stream_event (classes, SCM_EOL);
        set_property (e, "duration", SCM_EOL);
        mmrest_event_ = e->unprotect_self ();
      }
    c->event_source ()->broadcast (unsmob<Stream_event> (mmrest_event_));
  }

  VO_DECLARE_SCHEME_CALLBACK (constructor, ());

private:
  SCM mmrest_event_ = SCM_EOL;
};

VO_ITERATOR_CONSTRUCTOR (Part_combine_iterator);

// One part: at each moment of its list it plays on in the voice listed.
class Part_combine_part_iterator : public Change_sequence_iterator
{
public:
  Context *find_voice (std::string const &id)
  {
    Context *c = get_context ();
    Context *parent = c ? c->get_parent_context () : nullptr;
    if (!parent)
      {
        programming_error ("no parent context");
        return nullptr;
      }
    // The search starts at the parent, so it reaches the voices beside the present one.
    return parent->find_context (DOWN, vo_symbol2scm ("Voice"), id);
  }
  void change_to (std::string const &id) override
  {
    if (!child ())
      return;
    if (Context *voice = find_voice (id))
      substitute_context (get_context (), voice);
    else
      programming_error ("can not find Voice context: " + id);
  }

  VO_DECLARE_SCHEME_CALLBACK (constructor, ());
};

VO_ITERATOR_CONSTRUCTOR (Part_combine_part_iterator);
} // namespace
