/*
 * Cuts the time of a wrapped element into pieces and brackets each with a start and a stop event.
 * The piece length is worked out on the first process call, from the music's own duration or else
 * from a context property. next_split_ holds the coming boundary, and pending_moment offers it so
 * that process is called there even where the element has nothing to do. The context current at
 * the start is remembered, so that the matching stop goes to the same place.
 */
#include "music-wrapper-iterator.hh"

#include "duration.hh"
#include "input.hh"
#include "music.hh"
#include "vora-imports.hh"

namespace Vora
{
Scm_variable make_span_event (module, "make-span-event");
} // namespace Vora

namespace
{
// Plays its element unchanged and sends tuplet start and stop events,
// one pair for each piece of the spanner duration.
class Tuplet_iterator : public Music_wrapper_iterator
{
public:
  char const *class_name () const override { return "Tuplet_iterator"; }
  Moment pending_moment () const override
  {
    Moment const p = Music_wrapper_iterator::pending_moment ();
    // Once the element has nothing pending, infinity is passed on as it is, so that a split left
    // over does not keep time going.
    return p < infinite_mom () ? std::min (p, next_split_) : p;
  }
  void create_contexts () override
  {
    Music_wrapper_iterator::create_contexts ();
    if (Music_iterator *c = child (); c && c->ok ())
      descend_to_child (c->get_context ());
  }
  void process (Moment m) override;
  void derived_mark () const override
  {
    scm_gc_mark (synthesized_events_);
    if (Context *c = tuplet_handler_.get_context ())
      scm_gc_mark (c->self_cell ());
    Music_wrapper_iterator::derived_mark ();
  }
  void do_quit () override
  {
    // An element shorter than the tuplet leaves its piece open.
    if (Context *c = tuplet_handler_.get_context ())
      if (Music *stop = create_event (STOP))
        stop->send_to_context (c);
    tuplet_handler_.set_context (nullptr);
    Music_wrapper_iterator::do_quit ();
  }

  VO_DECLARE_SCHEME_CALLBACK (constructor, ());

private:
  Music *create_event (Direction d);
  void find_spanner_duration ();

  Moment spanner_duration_;
  bool known_ = false;
  Moment next_split_;
  SCM synthesized_events_ = SCM_EOL;
  Context_handle tuplet_handler_;
};

void
Tuplet_iterator::find_spanner_duration ()
{
  known_ = true;
  spanner_duration_ = infinite_mom ();
  if (Duration const *d = unsmob<Duration> (get_property (music_, "duration")))
    spanner_duration_ = Moment (d->get_length ());
  else if (Context *c = get_context ())
    if (Moment const *m
        = unsmob<Moment> (get_property (c, "tupletSpannerDuration")))
      spanner_duration_ = Moment (m->main_part_);
  // Pieces of no length would stop time; none at all is one piece.
  if (spanner_duration_.main_part_.sign () <= 0)
    spanner_duration_ = infinite_mom ();
}

void
Tuplet_iterator::process (Moment m)
{
  if (!known_)
    find_spanner_duration ();
  // Grace time is left out of the comparison, so a piece starts at the first moment with this main
  // part. next_split_ then moves on, and later moments with the same main part do not start it
  // again.
  if (Moment (m.main_part_) == next_split_)
    {
      descend_to_bottom_context ();
      if (Context *c = tuplet_handler_.get_context ())
        if (Music *stop = create_event (STOP))
          stop->send_to_context (c);
      if (m.main_part_ < music_length_.main_part_)
        {
          // The last piece is cut to what remains: with a music length of 3/8 and pieces of 1/4,
          // the split at 1/4 leaves 1/8, so the next one falls on 3/8. This comes before the start
          // event, which carries the length.
          spanner_duration_
            = std::min (spanner_duration_, music_length_ - next_split_);
          tuplet_handler_.set_context (get_context ());
          if (Music *start = create_event (START))
            report_event (start);
          next_split_ += spanner_duration_;
        }
      else
        tuplet_handler_.set_context (nullptr);
    }
  if (Music_iterator *c = child ())
    {
      c->process (m);
      if (c->ok ())
        descend_to_child (c->get_context ());
    }
}

Music *
Tuplet_iterator::create_event (Direction d)
{
  SCM const ev = call_user_procedure (
    music_, Vora::make_span_event,
    scm_list_2 (vo_symbol2scm ("TupletSpanEvent"), scm_from_int (d)));
  Music *e = unsmob<Music> (ev);
  if (!e)
    {
      if (!SCM_UNBNDP (ev))
        programming_error ("make-span-event gave no music: "
                           + vo_scm_write_string (ev));
      return nullptr;
    }
  if (Input const *o = origin ())
    e->set_spot (*o);
  if (d == START)
    {
      for (SCM sym : {vo_symbol2scm ("numerator"), vo_symbol2scm ("denominator"),
                      vo_symbol2scm ("tweaks")})
        {
          SCM const v = music_->internal_get_property (sym);
          if (!scm_is_null (v))
            e->internal_set_property (sym, v);
        }
      set_property (e, "length", spanner_duration_.smobbed_copy ());
    }
  // derived_mark marks this list, which keeps the events alive as long as the iterator holds it.
  synthesized_events_ = scm_cons (ev, synthesized_events_);
  return e;
}

VO_ITERATOR_CONSTRUCTOR (Tuplet_iterator);
} // namespace
