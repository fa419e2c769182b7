#include "melisma-span-performer.hh"

// Keeps beamMelismaBusy up to date from beam events.
class Beam_performer : public Melisma_span_performer
{
  VO_TRANSLATOR_DECLARATIONS (Beam_performer);

public:
  void listen_beam (Stream_event *ev) { hear (ev); }

protected:
  // With automatic beaming on, manual beams mark no melismas.
  bool marks_melismas () override
  {
    return !scm_is_eq (get_property (this, "autoBeaming"), SCM_BOOL_T);
  }
};

Beam_performer::Beam_performer (Context *c)
  : Melisma_span_performer (c, vo_symbol2scm ("beamMelismaBusy"))
{
}

void
Beam_performer::boot ()
{
  VO_ADD_LISTENER (Beam_performer, beam);
}

VO_ADD_TRANSLATOR (Beam_performer,
                   /* grobs */ "",
                   /* desc */ "",
                   /* read */ "autoBeaming ",
                   /* write */ "");
