/*
 * Builds the slashes of a stem tremolo and supplies their slope, width, shape, direction, extents
 * and vertical offset. All drawing and measuring ends in raw_stencil, which stacks copies of one
 * slash from the origin; y_offset then says where on the stem that origin belongs. Printing uses
 * the slope property, while measuring uses a fixed slope and so never asks for the beam's final
 * position. The pure variants work from estimated stem extents. Nearly every choice turns on
 * whether the stem has a beam, on its duration log and on the tremolo's direction.
 */
#include "stem-tremolo.hh"

#include "beam.hh"
#include "directional-element-interface.hh"
#include "grob.hh"
#include "guarded-callback.hh"
#include "international.hh"
#include "item.hh"
#include "lookup.hh"
#include "note-collision.hh"
#include "spanner.hh"
#include "staff-symbol-referencer.hh"
#include "stem.hh"
#include "stencil.hh"
#include "warn.hh"

#include <algorithm>
#include <climits>
#include <cmath>

namespace
{
// More slashes than anyone writes; only an override gets here.
constexpr int max_slashes = 100;

double
number_or (SCM x, double fallback)
{
  return scm_is_real (x) ? scm_to_double (x) : fallback;
}

// Null when no stem is set or the object is not an Item; callers test for it.
Item *
stem_of (Grob *me)
{
  return dynamic_cast<Item *> (unsmob<Grob> (get_object (me, "stem")));
}

bool
is_constant (Grob *me)
{
  return scm_is_eq (get_property (me, "style"), vo_symbol2scm ("constant"));
}

// The neutral values of the callbacks.
SCM
no_number (SCM)
{
  return vo_from_double (0.0);
}

SCM
no_direction (SCM)
{
  return scm_from_int (CENTER);
}

SCM
beam_like (SCM)
{
  return vo_symbol2scm ("beam-like");
}

SCM
no_stencil (SCM)
{
  return Stencil ().smobbed_copy ();
}

SCM
empty_extent (SCM)
{
  return interval_to_scm (Interval ());
}

// The callbacks with a start and an end column need a neutral function of three arguments as well.
SCM
no_number_3 (SCM, SCM, SCM)
{
  return vo_from_double (0.0);
}

SCM
empty_extent_3 (SCM, SCM, SCM)
{
  return interval_to_scm (Interval ());
}

// The stem's extent with its end away from the slashes at the shortest
// end its beam allows.
Interval
shortest_stem_extent (Grob *stem, Direction d)
{
  Interval e = stem->pure_y_extent (stem, 0, INT_MAX);
  if (e.is_empty ())
    return e;
  Direction const away = d ? Direction (-d) : DOWN;
  // Only this end is replaced; the end that carries the slashes keeps its estimate. Without a
  // direction the lower end is the one replaced.
  e[away] = Stem::get_stem_info (stem).shortest_end;
  return e;
}
} // namespace

// The distance from one slash to the next, and the unit in which y_offset steps away from the
// stem's end. A live beam lends its own spacing, so slashes and beams match; otherwise a staff
// space of 1 and a length-fraction of 1 give 0.81.
double
Stem_tremolo::get_beam_translation (Grob *me)
{
  Item *stem = stem_of (me);
  Spanner *beam = stem ? Stem::get_beam (stem) : nullptr;
  if (beam && beam->is_live ())
    return Beam::get_beam_translation (beam);
  return 0.81 * Staff_symbol_referencer::staff_space (me)
         * number_or (get_property (me, "length-fraction"), 1.0);
}

// The first slash sits at the origin and the others follow against the direction. With three
// slashes, a spacing of 0.81 and direction UP, they lie at 0, -0.81 and -1.62; with DOWN they
// climb instead.
Stencil
Stem_tremolo::raw_stencil (Grob *me, double slope, Direction dir)
{
  double const ss = Staff_symbol_referencer::staff_space (me);
  double const thick = number_or (get_property (me, "beam-thickness"), 1.0) * ss;
  double const width = number_or (get_property (me, "beam-width"), 1.0) * ss;
  double const blot
    = grob_layout_dimension (me, vo_symbol2scm ("blot-diameter"), 0.0);

  SCM fc = get_property (me, "flag-count");
  if (!is_scm<int> (fc) || from_scm<int> (fc) == 0)
    {
      programming_error (_ ("no tremolo flags"));
      // Measuring comes through here too, so merely asking for the width of a tremolo without
      // flags removes it.
      me->suicide ();
      return Stencil ();
    }
  int count = from_scm<int> (fc);
  if (count > max_slashes)
    {
      programming_error (_ ("too many tremolo slashes"));
      count = max_slashes;
    }

  Stencil slash
    = scm_is_eq (get_property (me, "shape"), vo_symbol2scm ("rectangle"))
        ? Lookup::rotated_box (slope, width, thick, blot)
        : Lookup::beam (slope, width, thick, blot);
  // Both alignments come before the copies are made, so every slash turns about its own centre and
  // the shifts are distances between centres.
  slash.align_to (X, 0);
  slash.align_to (Y, 0);

  double const t = get_beam_translation (me);
  Stencil group;
  for (int i = 0; i < count; i++)
    {
      Stencil s (slash);
      s.translate_axis (-(i * t * double (dir)), Y);
      group.add_stencil (s);
    }
  return group;
}

Stencil
Stem_tremolo::untranslated_stencil (Grob *me, double slope)
{
  Item *stem = stem_of (me);
  if (!stem)
    {
      programming_error (_ ("no stem for stem-tremolo"));
      return Stencil ();
    }
  Direction d = get_grob_direction (me);
  // Without a visible stem y_offset starts the stack beyond the note head, so further slashes must
  // go away from the head, not back along a stem.
  if (Stem::duration_log (stem) <= 0)
    d = -d;
  return raw_stencil (me, slope, d);
}

// Uses the same fixed slope as width and pure_height, so the three agree with each other whatever
// slope is printed.
double
Stem_tremolo::vertical_length (Grob *me)
{
  return untranslated_stencil (me, 0.35).extent (Y).length ();
}

// Under a beam the slashes run parallel to it: positions 2 and 3 on stems 8 apart give 1 / 8 =
// 0.125. The constant style ignores the beam and ends at 0.25; the steeper 0.4 is for unbeamed
// stems with flags and direction DOWN.
VO_MAKE_GUARDED_SCHEME_CALLBACK (Stem_tremolo, calc_slope, 1, no_number);
SCM
Stem_tremolo::calc_slope (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Stem_tremolo::calc_slope");
  Item *stem = stem_of (me);
  if (!stem)
    return vo_from_double (0.25);
  Spanner *beam = Stem::get_beam (stem);
  if (beam && !is_constant (me))
    {
      SCM qp = get_property (beam, "quantized-positions");
      double dy = 0;
      if (scm_is_pair (qp) && scm_is_real (scm_car (qp))
          && scm_is_real (scm_cdr (qp)))
        dy = scm_to_double (scm_cdr (qp)) - scm_to_double (scm_car (qp));
      Grob *first = Beam::first_normal_stem (beam);
      Grob *last = Beam::last_normal_stem (beam);
      double dx = 0;
      if (first && last)
        {
          Grob *common = first->common_refpoint (last, X);
          if (common)
            dx = last->relative_coordinate (common, X)
                 - first->relative_coordinate (common, X);
        }
      // A beam whose outer stems are missing or share one x position counts as level, which avoids
      // a division by zero.
      return vo_from_double (dx == 0 ? 0.0 : dy / dx);
    }
  int const log = Stem::duration_log (stem);
  Direction const d = get_grob_direction (me);
  return vo_from_double (log > 2 && d == DOWN && !beam ? 0.4 : 0.25);
}

// A plain factor, not an extent; the extent comes from width. Slashes are narrower beside a beam
// or an upward flag.
VO_MAKE_GUARDED_SCHEME_CALLBACK (Stem_tremolo, calc_width, 1, no_number);
SCM
Stem_tremolo::calc_width (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Stem_tremolo::calc_width");
  Item *stem = stem_of (me);
  if (!stem)
    return vo_from_double (1.5);
  if (Stem::get_beam (stem))
    return vo_from_double (1.0);
  bool const flagged_up
    = Stem::duration_log (stem) > 2 && get_grob_direction (me) == UP;
  return vo_from_double (flagged_up ? 1.0 : 1.5);
}

VO_MAKE_GUARDED_SCHEME_CALLBACK (Stem_tremolo, calc_shape, 1, beam_like);
SCM
Stem_tremolo::calc_shape (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Stem_tremolo::calc_shape");
  // Tested first, so the constant style wins over both the beam and the flag.
  if (is_constant (me))
    return vo_symbol2scm ("beam-like");
  Item *stem = stem_of (me);
  if (stem && Stem::get_beam (stem))
    return vo_symbol2scm ("rectangle");
  if (stem && get_grob_direction (me) == UP && Stem::duration_log (stem) > 2)
    return vo_symbol2scm ("rectangle");
  return vo_symbol2scm ("beam-like");
}

// Takes the stem's direction and turns it only for notes of duration log 0 or less, when other
// heads of the same collision stand on that side. Own head 0 among 0 and 4 with direction UP turns
// to DOWN; own head 2 among 0, 2 and 4 is blocked both ways, so it warns and stays.
VO_MAKE_GUARDED_SCHEME_CALLBACK (Stem_tremolo, calc_direction, 1,
                                 no_direction);
SCM
Stem_tremolo::calc_direction (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Stem_tremolo::calc_direction");
  Item *stem = stem_of (me);
  if (!stem)
    return scm_from_int (CENTER);
  Direction d = get_grob_direction (stem);
  std::vector<int> const heads = Stem::note_head_positions (stem);
  Grob *column = stem->get_parent (X);
  Grob *collision = column ? column->get_parent (X) : nullptr;
  // Without a head of its own the stem keeps its direction.
  if (Stem::duration_log (stem) <= 0 && !heads.empty () && collision
      && has_interface<Note_collision_interface> (collision))
    {
      std::vector<int> all
        = Note_collision_interface::note_head_positions (collision);
      std::sort (all.begin (), all.end ());
      if (!all.empty ())
        {
          // The front and back of heads are read as its lowest and highest position, which relies
          // on their coming in ascending order; the collision's list is sorted above for the same
          // reason.
          bool const below = all.front () < heads.front ();
          bool const above = all.back () > heads.back ();
          bool const same_side = d > 0 ? above : below;
          bool const other_side = d < 0 ? above : below;
          if (same_side)
            {
              if (other_side)
                me->warning (
                  _ ("Whole-note tremolo may collide with simultaneous notes."));
              else
                d = -d;
            }
        }
    }
  return scm_from_int (d);
}

VO_MAKE_GUARDED_SCHEME_CALLBACK (Stem_tremolo, print, 1, no_stencil);
SCM
Stem_tremolo::print (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Stem_tremolo::print");
  // The stencil stays at the origin here; its place on the stem comes from the offset callbacks.
  double const slope = number_or (get_property (me, "slope"), 0.25);
  return untranslated_stencil (me, slope).smobbed_copy ();
}

VO_MAKE_GUARDED_SCHEME_CALLBACK (Stem_tremolo, width, 1, empty_extent);
SCM
Stem_tremolo::width (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Stem_tremolo::width");
  return interval_to_scm (untranslated_stencil (me, 0.35).extent (X));
}

VO_MAKE_GUARDED_SCHEME_CALLBACK (Stem_tremolo, pure_height, 3, empty_extent_3);
SCM
Stem_tremolo::pure_height (SCM smob, SCM, SCM)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Stem_tremolo::pure_height");
  Interval const own = untranslated_stencil (me, 0.35).extent (Y);
  Item *stem = stem_of (me);
  if (!stem || !Stem::get_beam (stem))
    return interval_to_scm (own);
  Interval const e = shortest_stem_extent (stem, get_grob_direction (me));
  if (e.is_empty ())
    return interval_to_scm (own);
  // Under a beam the shortest stem's whole length is reserved, centred on 0: an extent from -1 to
  // 2.5 gives -1.75 to 1.75.
  double const l = e[UP] - e[DOWN];
  return interval_to_scm (Interval (-l / 2, l / 2));
}

double
Stem_tremolo::y_offset (Grob *me, bool pure)
{
  Item *stem = stem_of (me);
  if (!stem)
    return 0;
  Direction const d = get_grob_direction (me);
  double const t = get_beam_translation (me);
  Spanner *beam = Stem::get_beam (stem);
  // Beams to clear at the stem's end: a multiplicity from 0 to 1 has length 1, so 2.
  int const n = beam ? Stem::beam_multiplicity (stem).length () + 1 : 0;

  if (beam && pure)
    {
      Interval e = shortest_stem_extent (stem, d);
      if (e.is_empty ())
        return 0;
      // Steps back past the beams from the shortest stem's end. The offset is then set half the
      // tremolo's own height further in, so that its outer edge meets that point.
      e.translate (-double (n) * double (d) * t);
      double const p = d > 0 ? e[UP] : e[DOWN];
      Interval const own = me->pure_y_extent (me, 0, INT_MAX);
      double const h = own.is_empty () ? 0.0 : own.length ();
      return p - h * double (d) / 2;
    }

  Interval const e = (!beam && pure) ? stem->pure_y_extent (stem, 0, INT_MAX)
                                     : stem->extent (stem, Y);
  // A beamed stem gives up one step for each beam, an unbeamed one a single step.
  double const k = beam ? double (n) * double (d) : double (d);
  double y = (d > 0 ? e[UP] : e[DOWN]) - k * t - Stem::beam_end_corrective (stem);
  int const log = Stem::duration_log (stem);
  if (!beam && log > 2)
    {
      // Flags take one more step for each log above 2, and half a step extra when pointing up.
      // With the end at 3.5, log 3, UP, a step of 0.81 and no corrective: 3.5 - 0.81 - 0.81 -
      // 0.405 = 1.475.
      y -= (log - 2) * double (d) * t;
      if (d == UP)
        y -= t / 2;
    }
  // An empty stem extent has infinite ends, which would make the offset useless; such stems, and
  // those of log 0 or less, are placed from the heads instead.
  if (log > 0 && std::isfinite (y))
    return y;

  std::vector<int> const heads = Stem::note_head_positions (stem);
  if (heads.empty ())
    {
      me->warning (_ ("stem tremolo has no note heads"));
      return 0;
    }
  double const ss = Staff_symbol_referencer::staff_space (me);
  // The head farthest out in the tremolo's direction decides. Heads at -1 and 2, UP, with a staff
  // space of 1 give 1.5 + 1 = 2.5.
  int const p = d == UP ? *std::max_element (heads.begin (), heads.end ())
                        : *std::min_element (heads.begin (), heads.end ());
  return 1.5 * double (d) + p * ss / 2;
}

VO_MAKE_GUARDED_SCHEME_CALLBACK (Stem_tremolo, calc_y_offset, 1, no_number);
SCM
Stem_tremolo::calc_y_offset (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Stem_tremolo::calc_y_offset");
  return vo_from_double (y_offset (me, false));
}

VO_MAKE_GUARDED_SCHEME_CALLBACK (Stem_tremolo, pure_calc_y_offset, 3,
                                 no_number_3);
// The two column arguments go unused, so the estimate is the same for every range of columns.
SCM
Stem_tremolo::pure_calc_y_offset (SCM smob, SCM, SCM)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Stem_tremolo::pure_calc_y_offset");
  return vo_from_double (y_offset (me, true));
}

ADD_INTERFACE (Stem_tremolo,
               "A beam slashing a stem to indicate a tremolo.  The property"
               " @code{shape} can be @code{beam-like} or @code{rectangle}.",
               "beam-thickness beam-width direction flag-count"
               " length-fraction stem shape slope ");
