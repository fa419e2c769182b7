#include "context.hh"
#include "performer.hh"
#include "stream-event.hh"
#include "vora-guile.hh"

// Keeps slurMelismaBusy up to date from slur events.
class Slur_performer : public Performer
{
  VO_TRANSLATOR_DECLARATIONS (Slur_performer);

public:
  void start_translation_timestep ()
  {
    start_event_ = nullptr;
    stop_event_ = nullptr;
  }
  void process_music ();
  void listen_slur (Stream_event *ev);

private:
  void set_melisma (bool busy);

  Stream_event *start_event_ = nullptr;
  Stream_event *stop_event_ = nullptr;
};

Slur_performer::Slur_performer (Context *c) : Performer (c) {}

void
Slur_performer::boot ()
{
  VO_ADD_LISTENER (Slur_performer, slur);
}

void
Slur_performer::listen_slur (Stream_event *ev)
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

void
Slur_performer::set_melisma (bool busy)
{
  context ()->internal_set_property (vo_symbol2scm ("slurMelismaBusy"),
                                     scm_from_bool (busy));
}

void
Slur_performer::process_music ()
{
  if (stop_event_)
    set_melisma (false);
  if (start_event_)
    set_melisma (true);
}

VO_ADD_TRANSLATOR (Slur_performer,
                   /* grobs */ "",
                   /* desc */ "",
                   /* read */ "",
                   /* write */ "");
