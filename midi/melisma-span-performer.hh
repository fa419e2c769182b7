#ifndef MELISMA_SPAN_PERFORMER_HH
#define MELISMA_SPAN_PERFORMER_HH

#include "context.hh"
#include "performer.hh"
#include "stream-event.hh"
#include "vora-guile.hh"

// Keeps a melisma property (slurMelismaBusy, beamMelismaBusy) up to date
// from the start and stop events of a span.
class Melisma_span_performer : public Performer
{
public:
  // BUSY_PROPERTY stays alive on its own (from vo_symbol2scm).
  Melisma_span_performer (Context *c, SCM busy_property)
    : Performer (c), busy_property_ (busy_property)
  {
  }

  void start_translation_timestep ()
  {
    start_event_ = nullptr;
    stop_event_ = nullptr;
  }

  void process_music ()
  {
    if (stop_event_)
      set_melisma (false);
    if (start_event_)
      set_melisma (true);
  }

protected:
  // Takes EV as the start or the stop of the span by its span-direction.
  void hear (Stream_event *ev)
  {
    SCM const sd = get_property (ev, "span-direction");
    if (!scm_is_exact_integer (sd) || !scm_is_signed_integer (sd, -1, 1))
      return;
    int const d = scm_to_int (sd);
    if (d == -1)
      start_event_ = ev;
    else if (d == 1)
      stop_event_ = ev;
  }

  // Whether the span marks melismas at all now.
  virtual bool marks_melismas () { return true; }

private:
  void set_melisma (bool busy)
  {
    if (marks_melismas ())
      context ()->internal_set_property (busy_property_, scm_from_bool (busy));
  }

  SCM busy_property_;
  Stream_event *start_event_ = nullptr;
  Stream_event *stop_event_ = nullptr;
};

#endif // MELISMA_SPAN_PERFORMER_HH
