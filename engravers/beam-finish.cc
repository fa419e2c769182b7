/*
 * Closes a beam: fills a missing right bound from the left, then resolves the pattern before
 * handing it to the beam.
 */
#include "beam-finish.hh"

#include "beam.hh"
#include "beaming-pattern.hh"
#include "item.hh"
#include "spanner.hh"

void
finish_beam (Spanner *beam, Beaming_pattern *pattern,
             Beaming_options const &options)
{
  if (!beam->get_bound (RIGHT))
    if (Item *l = beam->get_bound (LEFT))
      beam->set_bound (RIGHT, l);
  if (pattern)
    {
      pattern->beamify (options);
      Beam::set_beaming (beam, pattern);
    }
}
