// The springs that the durations between two columns ask for.

#include "spacing-spanner.hh"

#include "moment.hh"
#include "paper-column.hh"
#include "spacing-options.hh"

#include <algorithm>

namespace
{
constexpr double max_empty_measure_notes = 4096;
} // namespace

// Adds the duration's space on top of the columns' minimum distance, so a wide column pushes the
// ideal length out instead of eating into the room for the notes.
Spring
Spacing_spanner::standard_breakable_column_spacing (
  Grob *me, Item *l, Item *r, Spacing_options const *options)
{
  double const min = std::max (0.0, Paper_column::minimum_distance (l, r));
  if (Paper_column::is_breakable (l) && Paper_column::is_breakable (r))
    {
      Moment const mlen
        = robust_scm2moment (get_property (l, "measure-length"), Moment (1));
      // Without a grob the undefined value fails the number test below, and the increment becomes
      // 1.0.
      SCM const inc_scm
        = me ? get_property (me, "spacing-increment") : SCM_UNDEFINED;
      double const inc = scm_is_real (inc_scm) ? scm_to_double (inc_scm) : 1.0;
      // An empty measure takes the room of a measure of the common
      // shortest notes; no more than 4096 of them (lengths far below any
      // written note would give endless lines).
      double const space
        = inc
          * std::min (static_cast<double> (mlen.main_part_
                                           / options->common_shortest_),
                      max_empty_measure_notes)
          * 0.8;
      // With an increment of 1.2, a measure length of 1 and a common shortest of 1/8, space is 1.2
      // * 8 * 0.8 = 7.68; a minimum of 2 then gives an ideal of 9.68. The stretch follows the 7.68
      // alone.
      Spring spring (min + space, min);
      spring.set_inverse_stretch_strength (space);
      return spring;
    }
  Moment const dt = Paper_column::when_mom (r) - Paper_column::when_mom (l);
  // Columns at the same moment have no duration to measure, so they get a fixed half unit over the
  // minimum.
  if (!dt.to_bool ())
    return Spring (min + 0.5, min);
  return Spring (options->get_duration_space (dt.main_part_) + min, min);
}

Spring
Spacing_spanner::note_spacing (Grob *, Item *lc, Item *rc,
                               Spacing_options const *options)
{
  Moment shortest
    = robust_scm2moment (get_property (lc, "shortest-playing-duration"),
                         Moment (0));
  // Zero doubles as the mark of a missing property. The fallback of 1 also keeps the division by
  // shortest below away from zero.
  if (!shortest.to_bool ())
    {
      lc->programming_error ("cannot find a ruling note at: "
                             + Paper_column::when_mom (lc).to_string ());
      shortest = Moment (1);
    }
  Moment const lwhen = Paper_column::when_mom (lc);
  Moment delta = Paper_column::when_mom (rc) - lwhen;
  Moment len;
  if (measure_length_at (lc, &len))
    {
      // Neither value may exceed the measure: with a length of 1, a delta of 2 counts as 1.
      delta = std::min (delta, len);
      shortest = std::min (shortest, len);
    }

  // Main time has to pass and the left column must not lie in grace time; other cases fall through
  // to the grace branch.
  if (delta.main_part_.sign () && !lwhen.grace_part_.sign ())
    {
      double const space = options->get_duration_space (shortest.main_part_);
      double const min = options->spacing_increment_;
      // A long skip after notes far shorter than any written one: bounded
      // as an empty measure is.
      double const fraction
        = std::min (static_cast<double> (delta.main_part_ / shortest.main_part_),
                    max_empty_measure_notes);
      // A delta of 3/8 over a shortest of 1/4 gives a fraction of 1.5; with a space of 3 and an
      // increment of 1.2 the ideal is 4.5, the minimum 1.8 and the inverse stretch strength 1.5 *
      // 1.8 = 2.7. The floor of 0.1 keeps the spring stretchable when the space does not exceed
      // the increment.
      Spring spring (fraction * space, fraction * min);
      spring.set_inverse_stretch_strength (fraction
                                           * std::max (space - min, 0.1));
      return spring;
    }
  if (delta.grace_part_.sign ())
    {
      if (Grob *gs = unsmob<Grob> (get_object (lc, "grace-spacing")))
        {
          Spacing_options grace;
          grace.init_from_grob (gs);
          Spring spring (grace.get_duration_space (delta.grace_part_),
                         grace.spacing_increment_);
          spring.set_inverse_stretch_strength (0.5 * grace.spacing_increment_);
          return spring;
        }
      // With no grace-spacing object to take options from, grace notes get half the room of the
      // common shortest note.
      return Spring (0.5 * options->get_duration_space (options->common_shortest_),
                     0.5 * options->spacing_increment_);
    }
  return Spring ();
}
