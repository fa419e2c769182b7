/*
 * Turns music into events or procedure calls on a context. Chords and rhythmic music go down to
 * the bottom context and send their events at their start; later calls just advance the time. A
 * note's event may be split, so that articulations with a listener arrive separately. The
 * procedure iterator has no such start test and acts at each call.
 */
#include "music-iterator.hh"

#include "dispatcher.hh"
#include "input.hh"
#include "international.hh"
#include "music.hh"
#include "stream-event.hh"

namespace
{
// Sends the events of a chord at its start: its elements, then its
// articulations.
class Event_chord_iterator : public Simple_music_iterator
{
public:
  char const *class_name () const override { return "Event_chord_iterator"; }
  void create_contexts () override { descend_to_bottom_context (); }
  void process (Moment m) override
  {
    // True until the first advance beyond zero, which keeps the events from being sent again while
    // the music lasts.
    if (pending_ <= Moment ())
      {
        // Repeated at playing time because contexts may have been added below since
        // create_contexts ran.
        descend_to_bottom_context ();
        for (SCM list : {vo_symbol2scm ("elements"),
                         vo_symbol2scm ("articulations")})
          {
            SCM const l
              = checked_music_list (music_, music_->internal_get_property (list));
            for (SCM s = l; scm_is_pair (s); s = SCM_CDR (s))
              report_event (unsmob<Music> (SCM_CAR (s)));
          }
      }
    advance (m);
  }

  VO_DECLARE_SCHEME_CALLBACK (constructor, ());
};

VO_ITERATOR_CONSTRUCTOR (Event_chord_iterator);

// Sends a note or rest event; the articulations that its context listens
// to travel as events of their own, after it.
class Rhythmic_music_iterator : public Simple_music_iterator
{
public:
  char const *class_name () const override
  {
    return "Rhythmic_music_iterator";
  }
  void create_contexts () override { descend_to_bottom_context (); }
  void process (Moment m) override
  {
    if (pending_ <= Moment ())
      {
        descend_to_bottom_context ();
        if (Context *c = get_context ())
          send (c);
      }
    advance (m);
  }

  VO_DECLARE_SCHEME_CALLBACK (constructor, ());

private:
  void send (Context *c)
  {
    // Without articulations the event goes as any other.
    if (!scm_is_pair (get_property (music_, "articulations")))
      {
        music_->send_to_context (c);
        return;
      }
    Stream_event *e = music_->to_event ();
    // Gives up the event's protection and leaves this local as what holds it, hence the
    // scm_remember_upto_here calls on both ways out.
    SCM const keep = e->unprotect_self ();
    Dispatcher *d = c->event_source ();
    SCM const arts = get_property (e, "articulations");
    if (!scm_is_pair (arts))
      {
        d->broadcast (e);
        scm_remember_upto_here_1 (keep);
        return;
      }
    // Splits the articulations in two: of (a b c) with only b listened to, the note event carries
    // (a c) and b follows alone.
    SCM listened = SCM_EOL, others = SCM_EOL;
    for (SCM s = arts; scm_is_pair (s); s = SCM_CDR (s))
      {
        Stream_event *a = unsmob<Stream_event> (SCM_CAR (s));
        // An entry that is not an event lands in neither list.
        if (!a)
          continue;
        if (d->is_listened_class (get_property (a, "class")))
          listened = scm_cons (SCM_CAR (s), listened);
        else
          others = scm_cons (SCM_CAR (s), others);
      }
    // Both lists were built back to front; reversing restores the written order.
    listened = scm_reverse_x (listened, SCM_EOL);
    // Must come before the broadcast, or listeners of the note would also find the articulations
    // that are sent on their own.
    set_property (e, "articulations", scm_reverse_x (others, SCM_EOL));
    d->broadcast (e);
    for (SCM s = listened; scm_is_pair (s); s = SCM_CDR (s))
      d->broadcast (unsmob<Stream_event> (SCM_CAR (s)));
    // Keeps the event and the list from being collected while their members are still being
    // broadcast.
    scm_remember_upto_here_2 (keep, listened);
  }
};

VO_ITERATOR_CONSTRUCTOR (Rhythmic_music_iterator);

// Calls the music's procedure on its context, at every processing.
class Apply_context_iterator : public Simple_music_iterator
{
public:
  void process (Moment m) override
  {
    SCM const proc = get_property (music_, "procedure");
    if (!vo_is_procedure (proc))
      music_->warning (_ ("\\applycontext argument is not a procedure"));
    else if (Context *c = get_context ())
      call_user_procedure_at (music_, get_property (music_, "origin"), proc,
                              scm_list_1 (c->self_cell ()));
    // Advances even when no call was made, so a bad argument cannot hold up the iteration.
    advance (m);
  }

  VO_DECLARE_SCHEME_CALLBACK (constructor, ());
};

VO_ITERATOR_CONSTRUCTOR (Apply_context_iterator);
} // namespace
