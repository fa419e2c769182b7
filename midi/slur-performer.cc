#include "melisma-span-performer.hh"

// Keeps slurMelismaBusy up to date from slur events.
class Slur_performer : public Melisma_span_performer
{
  VO_TRANSLATOR_DECLARATIONS (Slur_performer);

public:
  void listen_slur (Stream_event *ev) { hear (ev); }
};

Slur_performer::Slur_performer (Context *c)
  : Melisma_span_performer (c, vo_symbol2scm ("slurMelismaBusy"))
{
}

void
Slur_performer::boot ()
{
  VO_ADD_LISTENER (Slur_performer, slur);
}

VO_ADD_TRANSLATOR (Slur_performer,
                   /* grobs */ "",
                   /* desc */ "",
                   /* read */ "",
                   /* write */ "");
