#include "context.hh"
#include "performer.hh"
#include "stream-event.hh"
#include "vora-guile.hh"

// Keeps beamMelismaBusy up to date from beam events.
class Beam_performer : public Performer
{
  VO_TRANSLATOR_DECLARATIONS (Beam_performer);

public:
  void start_translation_timestep ()
  {
    start_event_ = nullptr;
    stop_event_ = nullptr;
  }
  void process_music ();
  void listen_beam (Stream_event *ev);

private:
  void set_melisma (bool busy);

  Stream_event *start_event_ = nullptr;
  Stream_event *stop_event_ = nullptr;
};

Beam_performer::Beam_performer (Context *c) : Performer (c) {}

void
Beam_performer::boot ()
{
  VO_ADD_LISTENER (Beam_performer, beam);
}

void
Beam_performer::listen_beam (Stream_event *ev)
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
Beam_performer::set_melisma (bool busy)
{
  // With automatic beaming on, manual beams mark no melismas.
  if (scm_is_eq (get_property (this, "autoBeaming"), SCM_BOOL_T))
    return;
  context ()->internal_set_property (vo_symbol2scm ("beamMelismaBusy"),
                                     scm_from_bool (busy));
}

void
Beam_performer::process_music ()
{
  if (stop_event_)
    set_melisma (false);
  if (start_event_)
    set_melisma (true);
}

VO_ADD_TRANSLATOR (Beam_performer,
                   /* grobs */ "",
                   /* desc */ "",
                   /* read */ "autoBeaming ",
                   /* write */ "");
