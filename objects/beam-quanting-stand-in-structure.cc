// Stands in until the beam's segments and stem ends exist: the segments
// read from `beam-segments' and the stem end under a beam line.

#include "beam.hh"

#include "directional-element-interface.hh"
#include "grob.hh"
#include "stem.hh"

// Compares left ends only, so segments starting at the same x tie and need a stable sort to keep
// their order.
bool
beam_segment_less (Beam_segment const &a, Beam_segment const &b)
{
  return a.horizontal[LEFT] < b.horizontal[LEFT];
}

std::vector<Beam_segment>
Beam::get_beam_segments (Grob *me)
{
  std::vector<Beam_segment> segments;
  for (SCM s = get_property (me, "beam-segments"); scm_is_pair (s);
       s = scm_cdr (s))
    {
      // A missing or mistyped vertical-count leaves the field's default, and a bad horizontal
      // leaves 0..0; the segment is pushed regardless.
      Beam_segment seg;
      SCM vc = robust_assq_ref (vo_symbol2scm ("vertical-count"), scm_car (s),
                                SCM_BOOL_F);
      if (is_scm<int> (vc))
        seg.vertical_count = from_scm<int> (vc);
      SCM h = robust_assq_ref (vo_symbol2scm ("horizontal"), scm_car (s),
                               SCM_BOOL_F);
      seg.horizontal = Interval (0, 0);
      if (scm_is_pair (h) && scm_is_real (scm_car (h))
          && scm_is_real (scm_cdr (h)))
        seg.horizontal
          = Interval (scm_to_double (scm_car (h)), scm_to_double (scm_cdr (h)));
      segments.push_back (seg);
    }
  return segments;
}

Beam_stem_end
Beam::calc_stem_y (Grob *me, Grob *stem, Grob *common[2], double xl,
                   double xr, Direction feather, Drul_array<double> pos,
                   int french_count)
{
  double const translation = get_beam_translation (me);
  Direction const dir = get_grob_direction (stem);
  // A beam of no width would divide by zero, so its stems count as at the left end.
  double const relx
    = xr - xl == 0 ? 0.0 : (stem->relative_coordinate (common[X], X) - xl) / (xr - xl);
  // t runs from -1 to 1 across the beam: with pos (1, 3) and relx 0.25, t is -0.5 and y is 1.5.
  double const t = 2 * relx - 1;
  double y = ((1 - t) * pos[LEFT] + (1 + t) * pos[RIGHT]) / 2;
  Interval_t<int> const m = Stem::beam_multiplicity (stem);
  double const count = m.is_empty () ? 0.0 : dir == UP ? m[RIGHT] : m[LEFT];
  // Feathering scales the beam distance from nothing at one end to full at the other; CENTER keeps
  // it full.
  double const f = feather > 0 ? relx : feather < 0 ? 1 - relx : 1.0;
  y += f * translation * count;
  Beam_stem_end end;
  end.stem_y = me->relative_coordinate (common[Y], Y)
               - stem->relative_coordinate (common[Y], Y) + y;
  end.french_beaming_stem_adjustment = french_count * translation * f;
  return end;
}
