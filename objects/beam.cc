/*
 * Places and draws a beam over a group of stems, and keeps rests clear of it. Stems join through
 * add_stem, the direction callback gives them sides, the beaming callback turns their beam ranks
 * into vertical levels, and calc_beam_segments joins equal levels into horizontal pieces for print
 * to draw. Results pass from step to step as properties and objects on the beam and its stems,
 * some of them rewritten in place. Order therefore matters: sides come before levels, and levels
 * before segments and stem lengths, so later steps read earlier properties just to have them
 * computed.
 */
#include "beam.hh"

#include "directional-element-interface.hh"
#include "grob-array.hh"
#include "grob.hh"
#include "pointer-group-interface.hh"
#include "staff-symbol-referencer.hh"
#include "stem.hh"

#include "axis-group-interface.hh"
#include "beaming-pattern.hh"
#include "font-interface.hh"
#include "guarded-callback.hh"
#include "international.hh"
#include "interval-set.hh"
#include "item.hh"
#include "lookup.hh"
#include "output-def.hh"
#include "spanner.hh"
#include "stencil.hh"
#include "text-interface.hh"
#include "warn.hh"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>

namespace
{
// What the callbacks give when they fail: neutral values.
SCM
no_value (SCM)
{
  return SCM_EOL;
}

SCM
not_cross_staff (SCM)
{
  return SCM_BOOL_F;
}

SCM
neutral_direction (SCM)
{
  return scm_from_int (DOWN);
}

// Readers of these values unpack a pair of reals, so the fallback keeps that shape: a level beam,
// or one of zero width.
SCM
flat_positions (SCM)
{
  return scm_cons (vo_from_double (0.0), vo_from_double (0.0));
}

SCM
no_shortening (SCM)
{
  return scm_from_int (0);
}
} // namespace

namespace
{
double
number_or (SCM x, double fallback)
{
  return scm_is_real (x) ? scm_to_double (x) : fallback;
}

// The largest count of beam levels over the stems of direction D, or of
// every stem when D is not given.
int
max_beam_count (Grob *me, bool by_direction, Direction d)
{
  int m = 0;
  for (Grob *s : extract_grob_array (me, "stems"))
    {
      if (by_direction && get_grob_direction (s) != d)
        continue;
      Interval_t<int> const b = Stem::beam_multiplicity (s);
      // The interval length is last minus first, so one is added to count levels: levels -2 to 0
      // have length 2 and give 3. A stem with no levels still counts as 1, and the total is 0 only
      // when no stem took part.
      m = std::max (m, (b.is_empty () ? 0 : b.length ()) + 1);
    }
  return m;
}
} // namespace

int
Beam::get_beam_count (Grob *me)
{
  return max_beam_count (me, false, CENTER);
}

int
Beam::get_direction_beam_count (Grob *me, Direction d)
{
  return max_beam_count (me, true, d);
}

double
Beam::get_beam_thickness (Grob *me)
{
  // The property is in staff spaces and the product is a length. A missing or non-numeric property
  // gives thickness 0.
  return number_or (get_property (me, "beam-thickness"), 0)
         * Staff_symbol_referencer::staff_space (me);
}

double
Beam::get_beam_translation (Grob *me)
{
  int const n = get_beam_count (me);
  double const ss = Staff_symbol_referencer::staff_space (me);
  double lt = Staff_symbol_referencer::line_thickness (me);
  double const bt = get_beam_thickness (me);
  SCM lf = get_property (me, "length-fraction");
  double f = 1.0;
  if (scm_is_real (lf))
    {
      // The fraction scales the staff space and the line thickness here, but not the beam
      // thickness.
      f = scm_to_double (lf);
      lt *= f;
    }
  return n <= 3 ? (2 * ss * f + lt - bt) / 2 : (3 * ss * f + lt - bt) / 3;
}

unsigned
Beam::normal_stem_count (Grob *me)
{
  return static_cast<unsigned> (extract_grob_array (me, "normal-stems").size ());
}

// Null when the beam has no normal stems, so callers need a fallback, as calc_direction has.
Grob *
Beam::first_normal_stem (Grob *me)
{
  Grob_vector const &s = extract_grob_array (me, "normal-stems");
  return s.empty () ? nullptr : s.front ();
}

Grob *
Beam::last_normal_stem (Grob *me)
{
  Grob_vector const &s = extract_grob_array (me, "normal-stems");
  return s.empty () ? nullptr : s.back ();
}

bool
Beam::is_knee (Grob *me)
{
  // A boolean already stored wins, whether it was set from outside or by an earlier call. Since
  // the answer is cached below, the first call must come after the stems have their final
  // directions; a later change goes unnoticed.
  SCM k = get_property (me, "knee");
  if (scm_is_bool (k))
    return scm_is_true (k);
  Grob_vector const &stems = extract_grob_array (me, "stems");
  bool knee = false;
  Direction previous = CENTER;
  for (vsize i = stems.size (); i-- > 0;)
    {
      Direction const d = get_grob_direction (stems[i]);
      // The walk starts at the last stem and compares neighbours once one with a side has been
      // seen. With UP, UP, DOWN the first comparison, UP against the DOWN after it, already
      // settles the answer.
      if (previous && d != previous)
        {
          knee = true;
          break;
        }
      previous = d;
    }
  set_property (me, "knee", scm_from_bool (knee));
  return knee;
}

// One stem on a staff other than the beam's own is enough; a beam without stems is not
// cross-staff.
bool
Beam::is_cross_staff (Grob *me)
{
  Grob *staff = Staff_symbol_referencer::get_staff_symbol (me);
  for (Grob *s : extract_grob_array (me, "stems"))
    if (Staff_symbol_referencer::get_staff_symbol (s) != staff)
      return true;
  return false;
}

// Filters the stems without reordering them, which is what lets first_normal_stem and
// last_normal_stem take the two ends of the array.
VO_MAKE_GUARDED_SCHEME_CALLBACK (Beam, calc_normal_stems, 1, no_value);
SCM
Beam::calc_normal_stems (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Beam::calc_normal_stems");
  SCM result = Grob_array::make_array ();
  Grob_array *ga = unsmob<Grob_array> (result);
  for (Grob *s : extract_grob_array (me, "stems"))
    if (Stem::is_normal_stem (s))
      ga->add (s);
  return result;
}

VO_MAKE_GUARDED_SCHEME_CALLBACK (Beam, calc_cross_staff, 1, not_cross_staff);
SCM
Beam::calc_cross_staff (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Beam::calc_cross_staff");
  return scm_from_bool (is_cross_staff (me));
}

// Membership, beaming and direction.

namespace
{
bool
real_pair (SCM x)
{
  return scm_is_pair (x) && scm_is_real (scm_car (x))
         && scm_is_real (scm_cdr (x));
}

Drul_array<double>
real_pair_or (SCM x, Drul_array<double> fallback)
{
  // One bad half discards both: the fallback is used whole and never mixed with a number from the
  // input.
  if (!real_pair (x))
    return fallback;
  return Drul_array<double> (scm_to_double (scm_car (x)),
                             scm_to_double (scm_cdr (x)));
}

// A direction stored as it is, without running a callback: #f when the
// value is not -1, 0 or 1.
bool
raw_direction (Grob *g, Direction *d)
{
  // A stored 0 also returns true, so a caller that needs a real side must test the value as well
  // as the result.
  SCM v = get_property_data (g, "direction");
  if (!is_scm<Direction> (v))
    return false;
  *d = from_scm<Direction> (v);
  return true;
}

Direction
direction_property (Grob *g, SCM sym)
{
  SCM v = g->internal_get_property (sym);
  return is_scm<Direction> (v) ? from_scm<Direction> (v) : CENTER;
}

// The integers of one side of a beaming pair; #f and lists hold none or
// some, anything else is no side at all.
bool
beaming_ints (SCM side, std::vector<int> *out)
{
  if (scm_is_false (side) || scm_is_null (side))
    return true;
  if (!vo_is_list (side))
    return false;
  vo_for_each (side, [&] (SCM x) {
    if (is_scm<int> (x))
      out->push_back (from_scm<int> (x));
  });
  return true;
}

// The level at which most of the current stem's left beams meet the
// previous stem's right beams, from the candidates of the previous right
// side's span, taken in direction DP (later candidates win ties).  Only
// sums of a previous and a current rank can score, so the span is never
// walked.
int
position_with_maximal_common_beams (std::vector<int> const &previous_right,
                                    std::vector<int> const &left, Direction dp,
                                    Direction dc)
{
  if (previous_right.empty ())
    return 0;
  // Without a previous side, ties and the default level are settled as for UP.
  if (!dp)
    dp = UP;
  int const lo = *std::min_element (previous_right.begin (), previous_right.end ());
  int const hi = *std::max_element (previous_right.begin (), previous_right.end ());
  // The answer when no level is shared: the top of the previous right side for UP, its bottom for
  // DOWN. For levels -1 and 0 that is 0 or -1.
  int best = dp == UP ? hi : lo;
  int best_count = 0;
  std::vector<int> candidates;
  for (int p : previous_right)
    for (int r : left)
      {
        // Ranks come from properties and can be large, so the sum is formed in long long. The
        // range test then guarantees that it fits an int again.
        long long const i = (long long) p + (long long) dc * r;
        if (i >= lo && i <= hi)
          candidates.push_back (int (i));
      }
  std::sort (candidates.begin (), candidates.end ());
  candidates.erase (std::unique (candidates.begin (), candidates.end ()),
                    candidates.end ());
  // The order decides ties, because the test below accepts an equal count: UP ends on the highest
  // level and DOWN on the lowest.
  if (dp == DOWN)
    std::reverse (candidates.begin (), candidates.end ());
  for (int i : candidates)
    {
      int count = 0;
      // Take previous levels {-1, 0}, left ranks {0, 1} and an up stem. Starting at 0 puts the
      // ranks on levels 0 and -1, both shared, for a count of 2. Starting at -1 puts them on -1
      // and -2, with one shared. The result is 0.
      for (int r : left)
        if (std::find (previous_right.begin (), previous_right.end (),
                       i - dc * r)
            != previous_right.end ())
          count++;
      if (count >= best_count && count > 0)
        {
          best_count = count;
          best = i;
        }
    }
  return best;
}
} // namespace

bool
beam_segment_less (Beam_segment const &a, Beam_segment const &b)
{
  return a.horizontal[LEFT] < b.horizontal[LEFT];
}

// A stem belongs to at most one beam. A second beam asking for it gets an error message and both
// beams stay as they were.
void
Beam::add_stem (Grob *me, Grob *stem)
{
  if (unsmob<Grob> (get_object (stem, "beam")))
    {
      programming_error ("Stem already has beam");
      return;
    }
  // The link goes both ways: the beam lists the stem, and the stem points back at its beam. The
  // check above and rest_beam depend on the second half.
  Pointer_group_interface::add_grob (me, vo_symbol2scm ("stems"), stem);
  set_object (stem, "beam", me->self_cell ());
  if (Spanner *sp = dynamic_cast<Spanner *> (me))
    add_bound_item (sp, stem);
}

// Hands the counts of the pattern to the stems, side by side. A side that already holds beaming is
// left alone, so values set beforehand win, and stems past the end of the pattern get nothing.
void
Beam::set_beaming (Grob *me, Beaming_pattern const *pattern)
{
  std::vector<Grob *> const stems = extract_grob_array (me, "stems");
  bool const clip = stems.size () > 1
                    && scm_is_eq (get_property (me, "clip-edges"), SCM_BOOL_T);
  for (vsize i = 0; i < stems.size (); i++)
    for (Direction d : {LEFT, RIGHT})
      {
        Grob *stem = stems[i];
        // Read again for each side, because setting the left side of this stem changes the
        // property that the right side is tested against.
        SCM beaming = get_property (stem, "beaming");
        bool const open
          = scm_is_null (beaming)
            || (scm_is_pair (beaming) && scm_is_null (index_get_cell (beaming, d)));
        if (!open || i >= pattern->size ())
          continue;
        int count = pattern->beamlet_count (i, d);
        // An inner stem that is not drawn may carry only beams that pass through it, or a beamlet
        // would hang on nothing. With 2 beams on the left and 1 on the right, both sides get 1.
        if (i > 0 && i + 1 < stems.size () && Stem::is_invisible (stem))
          count = std::min (count, pattern->beamlet_count (i, Direction (-d)));
        // With clip-edges, the outward sides of the first and last stems get no beamlets. A single
        // stem is exempt, as clip needs at least two.
        if (clip && ((i == 0 && d == LEFT) || (i + 1 == stems.size () && d == RIGHT)))
          count = 0;
        Stem::set_beaming (stem, count, d);
      }
}

// Rewrites each stem's beaming from ranks counted from the stem's end into levels shared by the
// whole beam, going left to right so that each stem lines up with the one before. The result
// overwrites its input, so a second pass would read levels as if they were ranks. The beam's own
// value is just an empty list.
VO_MAKE_GUARDED_SCHEME_CALLBACK (Beam, calc_beaming, 1, no_value);
SCM
Beam::calc_beaming (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Beam::calc_beaming");
  std::vector<Grob *> const stems = extract_grob_array (me, "stems");
  // Level 0 stands in for the right side of a stem before the first, so the first stem starts from
  // there.
  std::vector<int> previous_right {0};
  Direction previous_dir = CENTER;
  for (Grob *stem : stems)
    {
      SCM beaming = get_property (stem, "beaming");
      if (!scm_is_pair (beaming))
        continue;
      Drul_array<std::vector<int>> ranks;
      if (!beaming_ints (scm_car (beaming), &ranks[LEFT])
          || !beaming_ints (scm_cdr (beaming), &ranks[RIGHT]))
        continue;
      Direction const d = get_grob_direction (stem);
      int const start = position_with_maximal_common_beams (
        previous_right, ranks[LEFT], previous_dir ? previous_dir : d, d);
      // Fresh lists: the old ones may be shared with an override.
      Drul_array<SCM> sides;
      for (Direction side : {LEFT, RIGHT})
        {
          SCM old = index_get_cell (beaming, side);
          if (!vo_is_list (old))
            {
              sides[side] = old;
              continue;
            }
          SCM out = SCM_EOL;
          vo_for_each (old, [&] (SCM x) {
            // From start 0, ranks 0, 1, 2 become levels 0, -1, -2 on an up stem and 0, 1, 2 on a
            // down stem, so further beams lie towards the note heads.
            out = scm_cons (is_scm<int> (x)
                              ? scm_from_int (start - int (d) * from_scm<int> (x))
                              : x,
                            out);
          });
          sides[side] = scm_reverse_x (out, SCM_EOL);
          // The local copy takes the same mapping, because the next stem is matched against levels
          // and not ranks.
          for (int &r : ranks[side])
            r = start - int (d) * r;
        }
      set_property (stem, "beaming", scm_cons (sides[LEFT], sides[RIGHT]));
      // A stem without beams on its right leaves the previous levels standing, and the next stem
      // lines up with the last one that had some.
      if (scm_is_pair (sides[RIGHT]))
        {
          previous_right = ranks[RIGHT];
          previous_dir = d;
        }
    }
  return SCM_EOL;
}

// Counts normal stems that point against their default direction, for calc_stem_shorten.
unsigned
Beam::forced_stem_count (Grob *me)
{
  unsigned f = 0;
  for (Grob *s : extract_grob_array (me, "normal-stems"))
    {
      // A chord starting within 0.1 of zero never counts as forced, whichever way its stem goes.
      if (std::fabs (Stem::chord_start_y (s)) <= 0.1)
        continue;
      SCM dd = get_property (s, "default-direction");
      if (!is_scm<Direction> (dd) || !from_scm<Direction> (dd))
        continue;
      if (get_grob_direction (s) != from_scm<Direction> (dd))
        f++;
    }
  return f;
}

// Chooses a side in stages: the outermost head, then the majority of the stems, then how far their
// heads lie from the middle line, and last the beam's neutral-direction. The stems' own stored
// sides take part, but the function changes none of them.
Direction
Beam::get_default_dir (Grob *me)
{
  Grob_vector const &stems = extract_grob_array (me, "stems");
  double extreme_down = 0, extreme_up = 0;
  for (Grob *s : stems)
    {
      Interval const hp = Stem::head_positions (s);
      if (hp.is_empty ())
        continue;
      if (hp[DOWN] < 0)
        extreme_down = std::min (extreme_down, hp[DOWN]);
      if (hp[UP] > 0)
        extreme_up = std::max (extreme_up, hp[UP]);
    }

  Drul_array<int> count (0, 0);
  Drul_array<long long> total (0, 0);
  bool force_dir = false;
  for (Grob *s : stems)
    {
      Direction d = CENTER;
      if (raw_direction (s, &d))
        force_dir = true;
      else
        {
          SCM dd = get_property (s, "default-direction");
          d = is_scm<Direction> (dd) ? from_scm<Direction> (dd) : CENTER;
        }
      if (!d)
        {
          SCM nd = get_property (s, "neutral-direction");
          d = is_scm<Direction> (nd) ? from_scm<Direction> (nd) : CENTER;
        }
      if (!d)
        continue;
      count[d]++;
      Interval const hp = Stem::head_positions (s);
      // For an up stem this measures how far its lowest head lies below the middle, for a down
      // stem how far its highest head lies above. An up stem with its lowest head at -4 adds 4;
      // with it at 3 it adds 0.
      if (!hp.is_empty ())
        total[d] += std::max (0LL, (long long) std::trunc (-double (d) * hp[Direction (-d)]));
    }

  // The outermost head decides only if no stem has a stored direction. Heads reaching from -2 to 5
  // give DOWN, since 5 is farther from the middle than 2. Equal distances fall through to the
  // vote.
  if (!force_dir)
    {
      if (extreme_up > -extreme_down)
        return DOWN;
      if (extreme_up < -extreme_down)
        return UP;
    }
  if (int const c = count[UP] - count[DOWN])
    return c > 0 ? UP : DOWN;
  if (count[UP] && count[DOWN])
    {
      // The averages are whole numbers, so a small difference can vanish. Totals of 5 and 4 over
      // two stems each both average 2, and the comparison of totals below then decides for UP.
      long long const a = total[UP] / count[UP] - total[DOWN] / count[DOWN];
      if (a)
        return a > 0 ? UP : DOWN;
    }
  if (long long const t = total[UP] - total[DOWN])
    return t > 0 ? UP : DOWN;
  return direction_property (me, vo_symbol2scm ("neutral-direction"));
}

// Fills in stems that have no stored side and leaves the others alone. This is why it can run
// after consider_auto_knees without undoing a knee.
void
Beam::set_stem_directions (Grob *me, Direction d)
{
  for (Grob *s : extract_grob_array (me, "stems"))
    {
      Direction sd = CENTER;
      if (!raw_direction (s, &sd) || !sd)
        set_grob_direction (s, d);
    }
}

// Looks for the widest vertical gap between the note heads and, if the beam fits into it, turns
// the stems on both sides towards it. Without a numeric auto-knee-gap there are no automatic
// knees, and if the gap is too small no stem is touched.
void
Beam::consider_auto_knees (Grob *me)
{
  SCM scm_gap = get_property (me, "auto-knee-gap");
  if (!scm_is_real (scm_gap))
    return;
  double const gap = scm_to_double (scm_gap);
  std::vector<Grob *> const stems = extract_grob_array (me, "normal-stems");
  if (stems.empty ())
    return;
  Grob *common = common_refpoint_of_array (stems, me, Y);
  double const ss = Staff_symbol_referencer::staff_space (me);

  std::vector<Interval> head_extents;
  for (Grob *s : stems)
    {
      Interval h = Stem::head_positions (s);
      if (!h.is_empty ())
        {
          // Positions count half staff spaces, and one is added on each side to cover the height
          // of the head. With staff space 1, a head at 8 covers 3.5 to 4.5.
          h = Interval ((h[LEFT] - 1) * ss / 2, (h[RIGHT] + 1) * ss / 2);
          h.translate (s->pure_relative_y_coordinate (common, 0, INT_MAX));
        }
      Direction sd = CENTER;
      // A stem with a fixed side blocks all the space behind it: an up stem extends downwards
      // without limit. No gap is then found on that side, and its centre becomes infinite, so the
      // assignment below gives it the same side again.
      if (raw_direction (s, &sd) && sd)
        h[Direction (-sd)] = -double (sd) * INFINITY;
      head_extents.push_back (h);
    }

  std::vector<Interval> filled;
  for (Interval const &h : head_extents)
    if (!h.is_empty ())
      filled.push_back (h);
  Interval_set const gaps = Interval_set::interval_union (filled).complement ();
  Interval max_gap;
  double max_gap_len = 0.0;
  // The complement also holds the open spaces above and below all heads. They are not between
  // notes, so only finite gaps compete.
  for (Interval const &g : gaps.intervals_)
    if (std::isfinite (g[LEFT]) && std::isfinite (g[RIGHT])
        && g.length () > max_gap_len)
      {
        max_gap_len = g.length ();
        max_gap = g;
      }

  // The room the beams take inside the gap: one step for each beam after the first, and half a
  // thickness.
  double const beam_height = (get_beam_count (me) - 1) * get_beam_translation (me)
                             + get_beam_thickness (me) / 2;
  // Heads at -6 and 8 with staff space 1 cover -3.5 to -2.5 and 3.5 to 4.5, leaving a gap of 6.
  // One beam of thickness 0.48 and an auto-knee-gap of 5.5 need 5.74, so there is a knee about
  // 0.5: the lower stem goes up and the upper one down.
  if (max_gap_len > gap + beam_height)
    {
      double const centre = (max_gap[LEFT] + max_gap[RIGHT]) / 2;
      for (vsize i = 0; i < stems.size (); i++)
        {
          Interval const &h = head_extents[i];
          double const c = (h[LEFT] + h[RIGHT]) / 2;
          set_grob_direction (stems[i], c < centre ? UP : DOWN);
        }
    }
}

// Finds the beam's direction and, as a side effect, gives its stems theirs. The value returned is
// the default side, so on a kneed beam some stems differ from it.
VO_MAKE_GUARDED_SCHEME_CALLBACK (Beam, calc_direction, 1, neutral_direction);
SCM
Beam::calc_direction (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Beam::calc_direction");
  std::vector<Grob *> const stems = extract_grob_array (me, "stems");
  unsigned const normal = normal_stem_count (me);
  Direction d = CENTER;
  if (normal >= 2)
    {
      d = get_default_dir (me);
      // Must come before set_stem_directions, which would otherwise give the stems a stored side,
      // and stored sides are treated as fixed when gaps are sought.
      consider_auto_knees (me);
    }
  else if (stems.empty ())
    {
      me->warning (_ ("removing beam with no stems"));
      // Merely asking for the direction of a beam without stems removes it, so code that must keep
      // such a beam checks for stems first, as set_stem_lengths does.
      me->suicide ();
      return SCM_UNSPECIFIED;
    }
  else
    {
      Grob *stem = first_normal_stem (me);
      if (!stem)
        stem = stems[0];
      // A single normal stem, or the first stem when none is normal, decides for the beam: its
      // stored side first, then its default direction.
      if (!raw_direction (stem, &d))
        {
          SCM dd = get_property (stem, "default-direction");
          d = is_scm<Direction> (dd) ? from_scm<Direction> (dd) : CENTER;
        }
      Grob_vector const &heads = extract_grob_array (stem, "note-heads");
      SCM style = heads.empty () ? SCM_BOOL_F : get_property (heads[0], "style");
      if (scm_is_eq (style, vo_symbol2scm ("kievan")))
        {
          if (!d)
            d = DOWN;
          if (normal == 1)
            consider_auto_knees (me);
        }
      else if (normal == 1)
        {
          if (!d)
            d = get_default_dir (me);
          consider_auto_knees (me);
        }
      // No normal stem (a tremolo between whole notes) and a first head
      // on the middle line: the stems vote, so the beam has a side.
      else if (!d)
        d = get_default_dir (me);
    }
  // With CENTER nothing is written, and stems without a side stay that way.
  if (d)
    set_stem_directions (me, d);
  return scm_from_int (d);
}

// Segments and drawing.

namespace
{
// The common X reference of the stems, the beam and its bounds.
Grob *
beam_common_x (Grob *me, std::vector<Grob *> const &stems)
{
  Grob *common = common_refpoint_of_array (stems, me, X);
  if (!common)
    return me;
  // A bound may lie outside the reference point shared by the stems. It is included because
  // calc_beam_segments measures a broken bound in these same coordinates.
  if (Spanner *sp = dynamic_cast<Spanner *> (me))
    for (Direction d : {LEFT, RIGHT})
      if (Item *b = sp->get_bound (d))
        if (Grob *c = common->common_refpoint (b, X))
          common = c;
  return common;
}

int
int_property (Grob *g, SCM sym, int fallback)
{
  SCM v = g->internal_get_property (sym);
  return is_scm<int> (v) ? from_scm<int> (v) : fallback;
}

double
real_property (Grob *g, SCM sym, double fallback)
{
  SCM v = g->internal_get_property (sym);
  return scm_is_real (v) ? scm_to_double (v) : fallback;
}

Direction
grow_direction (Grob *me)
{
  SCM v = get_property (me, "grow-direction");
  return is_scm<Direction> (v) ? from_scm<Direction> (v) : CENTER;
}

// Packs a segment as an association list. get_beam_segments and calc_x_positions look the values
// up by these two keys, so the names must change together.
SCM
segment_to_scm (Beam_segment const &s)
{
  return scm_list_2 (
    scm_cons (vo_symbol2scm ("vertical-count"), scm_from_int (s.vertical_count)),
    scm_cons (vo_symbol2scm ("horizontal"),
              scm_cons (vo_from_double (s.horizontal[LEFT]),
                        vo_from_double (s.horizontal[RIGHT]))));
}
} // namespace

// Collects every beam on every side of every stem under its vertical level, then walks each level
// from left to right and joins neighbours into segments. Reading the beaming property first is
// needed because its callback turns the stems' ranks into levels.
VO_MAKE_GUARDED_SCHEME_CALLBACK (Beam, calc_beam_segments, 1, no_value);
SCM
Beam::calc_beam_segments (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Beam::calc_beam_segments");
  (void) get_property (me, "beaming");
  std::vector<Grob *> const stems = extract_grob_array (me, "stems");
  Grob *commonx = beam_common_x (me, stems);
  Spanner *sp = dynamic_cast<Spanner *> (me);

  int const gap_count = int_property (me, vo_symbol2scm ("gap-count"), 0);
  double const gap_length = real_property (me, vo_symbol2scm ("gap"), 0.0);
  Drul_array<double> const overshoot
    = real_pair_or (get_property (me, "break-overshoot"), {-0.5, 0.0});
  double const lt = Staff_symbol_referencer::line_thickness (me);

  // The map is ordered, so the segments come out from the lowest level to the highest. print
  // relies on that when it looks at the first and last segment.
  std::map<int, std::vector<Beam_stem_segment>> levels;
  Interval_t<int> seen;
  std::vector<double> stem_xs;
  for (vsize i = 0; i < stems.size (); i++)
    stem_xs.push_back (stems[i]->relative_coordinate (commonx, X));
  for (vsize i = 0; i < stems.size (); i++)
    {
      Grob *stem = stems[i];
      SCM th = get_property (stem, "thickness");
      double const width = scm_is_real (th) ? scm_to_double (th) * lt : lt;
      Direction const sd = get_grob_direction (stem);
      SCM beaming = get_property (stem, "beaming");
      for (Direction d : {LEFT, RIGHT})
        {
          SCM side = scm_is_pair (beaming) ? index_get_cell (beaming, d) : SCM_EOL;
          std::vector<int> ranks;
          if (!beaming_ints (side, &ranks))
            continue;
          // The range grows as the stems are visited and has to include this side before the gap
          // test below reads it.
          for (int v : ranks)
            seen.add_point (v);
          for (int v : ranks)
            {
              Beam_stem_segment seg;
              seg.stem = stem;
              seg.width = width;
              seg.stem_x = stem_xs[i];
              // Sides are numbered along the beam: stem 0 has 0 and 1, stem 1 has 2 and 3. Sides
              // that touch differ by one, so a jump from 2 to 4 shows that the right side of stem
              // 1 has no beam here.
              seg.rank = 2 * i + (d == RIGHT);
              seg.stem_index = i;
              seg.dir = d;
              seg.max_beam_connect = int_property (stem, vo_symbol2scm ("max-beam-connect"), 1000);
              Direction const inner = sd ? Direction (-sd) : DOWN;
              // Marks the gap-count beams nearest the note heads. For an up stem with levels 0,
              // -1, -2 and a gap-count of 1, the limit is -2 + 1 = -1, so only -2 is gapped. A
              // gap-count of 0 marks none on stems with a side.
              seg.gapped = double (sd) * v < double (sd) * seen[inner] + gap_count;
              levels[v].push_back (seg);
            }
        }
    }

  std::vector<Beam_segment> segments;
  for (auto &[v, segs] : levels)
    {
      std::stable_sort (segs.begin (), segs.end ());
      Beam_segment current;
      current.vertical_count = v;
      for (vsize j = 0; j < segs.size (); j++)
        for (Direction e : {LEFT, RIGHT})
          {
            Beam_stem_segment const &seg = segs[j];
            // A segment ends at the edge of its level, at a break in the numbering, or where
            // either stem's max-beam-connect forbids this level. The test gives the same answer
            // from both neighbours, so every left end is followed by its right end.
            bool ends = e == LEFT ? j == 0 : j + 1 == segs.size ();
            if (!ends)
              {
                Beam_stem_segment const &next = segs[j + e];
                std::size_t const gap = seg.rank > next.rank ? seg.rank - next.rank
                                                             : next.rank - seg.rank;
                ends = gap > 1 || std::abs (v) >= seg.max_beam_connect
                       || std::abs (v) >= next.max_beam_connect;
              }
            if (!ends)
              continue;
            double end;
            // The beam sticks out on the side where nothing joins it: it either runs on to a line
            // break or is a beamlet.
            if (seg.dir == e)
              {
                bool const outer = e == LEFT ? seg.stem_index == 0
                                             : seg.stem_index + 1 == stems.size ();
                Item *bound = sp ? sp->get_bound (e) : nullptr;
                // Only the outermost stem at a broken bound reaches the line's edge. Both ends
                // measure from the right edge of the bound, and the sign of e applies to the
                // overshoot, so the default -0.5 on the left starts the beam 0.5 to the right of
                // that edge.
                if (outer && bound && bound->break_status_dir ())
                  end = Axis_group_interface::generic_bound_extent (bound, commonx, X)[RIGHT]
                        + double (e) * overshoot[e];
                else
                  {
                    Grob *stem = seg.stem;
                    double len = real_pair_or (get_property (stem, "beamlet-default-length"),
                                               {1.1, 1.1})[e];
                    long long const n = (long long) seg.stem_index + e;
                    if (n >= 0 && n < (long long) stems.size ())
                      {
                        double const prop
                          = real_pair_or (get_property (stem, "beamlet-max-length-proportion"),
                                          {0.75, 0.75})[e];
                        // A beamlet may not run into the neighbouring stem. With a default length
                        // of 1.1, a proportion of 0.75 and stems 1.2 apart, it is cut to 0.9.
                        len = std::min (len, std::fabs (stem_xs[n] - seg.stem_x) * prop);
                      }
                    end = seg.stem_x + double (e) * len;
                  }
              }
            else
              {
                // The beam covers the full thickness of the stem it ends at, not just its centre.
                end = seg.stem_x + double (e) * seg.width / 2;
                if (seg.gapped)
                  {
                    end -= double (e) * gap_length;
                    // Without a drawn stem the beam would run into the heads, so it stops at least
                    // half a gap short of each one.
                    if (Stem::is_invisible (seg.stem))
                      for (Grob *h : extract_grob_array (seg.stem, "note-heads"))
                        {
                          Interval const hx = h->extent (commonx, X);
                          if (e == RIGHT)
                            end = std::min (end, hx[LEFT] - gap_length / 2);
                          else
                            end = std::max (end, hx[RIGHT] + gap_length / 2);
                        }
                  }
              }
            current.horizontal[e] = end;
            // LEFT is handled before RIGHT, so the segment is complete here. A fresh one follows,
            // since the level may hold further pieces.
            if (e == RIGHT)
              {
                segments.push_back (current);
                current = Beam_segment ();
                current.vertical_count = v;
              }
          }
    }

  // Built from the back, so that the list keeps the order of the vector.
  SCM list = SCM_EOL;
  for (vsize i = segments.size (); i-- > 0;)
    list = scm_cons (segment_to_scm (segments[i]), list);
  return list;
}

// Reads the list back into segments. The property may have been overridden, so a missing count
// becomes 0 and a bad horizontal pair becomes a piece of zero length at 0.
std::vector<Beam_segment>
Beam::get_beam_segments (Grob *me)
{
  std::vector<Beam_segment> segments;
  SCM s = get_property (me, "beam-segments");
  vo_for_each (s, [&] (SCM entry) {
    if (!scm_is_pair (entry))
      return false;
    Beam_segment seg;
    SCM vc = robust_assq_ref (vo_symbol2scm ("vertical-count"), entry, SCM_BOOL_F);
    seg.vertical_count = is_scm<int> (vc) ? from_scm<int> (vc) : 0;
    Drul_array<double> const h
      = real_pair_or (robust_assq_ref (vo_symbol2scm ("horizontal"), entry, SCM_BOOL_F),
                      {0.0, 0.0});
    seg.horizontal = Interval (h[LEFT], h[RIGHT]);
    segments.push_back (seg);
    return true;
  });
  return segments;
}

// The span is the union of the segments, so it includes beamlets and overshoot and can be wider
// than the distance between the outer stems.
VO_MAKE_GUARDED_SCHEME_CALLBACK (Beam, calc_x_positions, 1, flat_positions);
SCM
Beam::calc_x_positions (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Beam::calc_x_positions");
  Interval x;
  vo_for_each (get_property (me, "beam-segments"), [&] (SCM entry) {
    SCM h = scm_is_pair (entry)
              ? robust_assq_ref (vo_symbol2scm ("horizontal"), entry, SCM_BOOL_F)
              : SCM_BOOL_F;
    Drul_array<double> const p = real_pair_or (h, {0.0, 0.0});
    x.unite (Interval (p[LEFT], p[RIGHT]));
  });
  // Without segments the beam still gets a finite place, its own coordinate with zero width. Code
  // dividing by the width must allow for that.
  if (x.is_empty ())
    {
      Grob *common
        = common_refpoint_of_array (extract_grob_array (me, "stems"), me, X);
      double const own = me->relative_coordinate (common, X);
      x = Interval (own, own);
    }
  return scm_cons (vo_from_double (x[LEFT]), vo_from_double (x[RIGHT]));
}

// Draws one slanted bar for each segment, tilted further if the beam is feathered, and adds the
// annotation if there is one. No segments means no stencil. Everything is laid out in the common X
// coordinates and moved to the beam's own at the end.
VO_MAKE_GUARDED_SCHEME_CALLBACK (Beam, print, 1, no_value);
SCM
Beam::print (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Beam::print");
  std::vector<Grob *> const stems = extract_grob_array (me, "stems");
  Grob *commonx = beam_common_x (me, stems);
  std::vector<Beam_segment> const segments = get_beam_segments (me);
  if (segments.empty ())
    return SCM_EOL;

  double const blot
    = grob_layout_dimension (me, vo_symbol2scm ("blot-diameter"), 0.0);
  SCM posns = get_property (me, "quantized-positions");
  if (!real_pair (posns))
    me->programming_error ("no beam positions?");
  Drul_array<double> const pos = real_pair_or (posns, {0.0, 0.0});
  Drul_array<double> const sp = real_pair_or (get_property (me, "X-positions"), {0.0, 0.0});
  Interval const span (sp[LEFT], sp[RIGHT]);

  double const ss = Staff_symbol_referencer::staff_space (me);
  double const yl = pos[LEFT] * ss;
  double const yr = pos[RIGHT] * ss;
  // A beam of zero width is drawn level, which avoids a division by zero.
  double const slope
    = yr != yl && span.length () != 0 ? (yr - yl) / span.length () : 0.0;

  double const bt = get_beam_thickness (me);
  double const bd = get_beam_translation (me);
  Direction const fd = grow_direction (me);
  Drul_array<double> const p
    = real_pair_or (get_property (me, "normalized-endpoints"), {0.0, 0.0});
  double const m = p[LEFT];
  double const p_length = p[RIGHT] > p[LEFT] ? p[RIGHT] - p[LEFT] : 0.0;

  // A list that did not come from calc_beam_segments may name no valid
  // reference; the first segment serves then.
  vsize reference = 0;
  if (segments[0].vertical_count != 0)
    {
      int const last = segments.back ().vertical_count;
      if (last >= 0 && vsize (last) < segments.size ())
        reference = vsize (last);
    }

  // The height at the left end of a segment, measured from the middle of the span. For a span of 0
  // to 10, ends at 1 and 3 and a step of 0.81, a segment starting at 0 on level -1 gets 0.2 * -5 +
  // 2 - 0.81 = 0.19.
  auto height = [&] (Beam_segment const &s) {
    return slope * (s.horizontal[LEFT] - span.center ()) + (yl + yr) / 2
           + s.vertical_count * bd;
  };
  // Unfeathered beams take their own height alone. Feathered ones are mixed with the reference
  // segment, so that the levels can meet at one end; m tells how far into the whole beam this
  // piece begins.
  Drul_array<double> weights (1.0, 0.0);
  if (fd == LEFT)
    weights = Drul_array<double> (1 - m, m);
  else if (fd == RIGHT)
    weights = Drul_array<double> (m, 1 - m);

  Stencil the_beam;
  for (Beam_segment const &s : segments)
    {
      double local_slope = slope;
      // Each level is tilted by its own number of steps over the span, so level 0 keeps the slope
      // of the beam and the others fan out from it.
      if (fd && span.length () != 0)
        local_slope += fd * s.vertical_count * bd * p_length / span.length ();
      Stencil b = Lookup::beam (local_slope, s.horizontal.length (), bt, blot);
      b.translate_axis (s.horizontal[LEFT], X);
      double y = weights[LEFT] * height (s)
                 + weights[RIGHT] * height (segments[reference]);
      // For a beam growing to the right from m = 0, with one segment each on levels -1 and 0, both
      // start at the reference, which is level -1. Adding one step brings that common point up to
      // level 0.
      if (fd && segments[0].vertical_count < 0)
        y += (fd == LEFT ? m : 1 - m) * double (segments.size () - 1) * bd;
      b.translate_axis (y, Y);
      the_beam.add_stencil (b);
    }

  SCM annotation = get_property (me, "annotation");
  if (scm_is_string (annotation))
    {
      SCM props = scm_cons (scm_list_1 (scm_cons (vo_symbol2scm ("font-size"),
                                                  scm_from_int (-6))),
                            Font_interface::text_font_alist_chain (me));
      Direction sd = stems.empty () ? UP : direction_property (stems[0], vo_symbol2scm ("direction"));
      // A stem without a side puts the card above.
      if (!sd)
        sd = UP;
      if (me->layout ())
        {
          SCM tm = Text_interface::interpret_markup (me->layout ()->self_cell (),
                                                     props, annotation);
          if (Stencil *t = unsmob<Stencil> (tm))
            if (!t->is_empty ())
              {
                Stencil text = *t;
                // Moves the text to the beam's place in common coordinates; the shift at the end
                // then brings it back together with the bars.
                text.translate_axis (me->relative_coordinate (commonx, X), X);
                the_beam.add_at_edge (Y, sd, text, 1.0);
              }
        }
    }

  the_beam.translate_axis (-me->relative_coordinate (commonx, X), X);
  return the_beam.smobbed_copy ();
}

// Stem lengths and rests.

Beam_stem_end
Beam::calc_stem_y (Grob *me, Grob *stem, Grob *common[2], double xl, double xr,
                   Direction feather, Drul_array<double> pos, int french_count)
{
  // The two ends in pos are lengths, already multiplied by the staff space, and xl and xr are
  // measured from common[X]. The result is measured from the stem, not from the beam.
  double const translation = get_beam_translation (me);
  Direction const dir = get_grob_direction (stem);
  double const relx
    = xr - xl == 0 ? 0.0 : (stem->relative_coordinate (common[X], X) - xl) / (xr - xl);
  // Maps the beam to -1 through 1 and interpolates. With ends at 1 and 3 and a stem a quarter of
  // the way along, t is -0.5 and y is (1.5 * 1 + 0.5 * 3) / 2 = 1.5.
  double const t = 2 * relx - 1;
  double y = ((1 - t) * pos[LEFT] + (1 + t) * pos[RIGHT]) / 2;
  Interval_t<int> const mult = Stem::beam_multiplicity (stem);
  // The stem reaches the outermost of its beams: the highest level for an up stem, otherwise the
  // lowest.
  int const m = mult.is_empty () ? 0 : dir == UP ? mult[RIGHT] : mult[LEFT];
  // On a feathered beam the levels are closer together near the narrow end, so the step is scaled
  // by the distance from that end.
  double const f = feather > 0 ? relx : feather < 0 ? 1 - relx : 1.0;
  y += f * translation * m;

  Beam_stem_end result;
  result.stem_y = me->relative_coordinate (common[Y], Y)
                  - stem->relative_coordinate (common[Y], Y) + y;
  result.french_beaming_stem_adjustment = french_count * translation * f;
  return result;
}

// Sets the end of every stem on the beam and passes the positions on, in staff spaces. Directions
// and levels are read first for their effect on the stems, which calc_stem_y depends on.
VO_MAKE_GUARDED_SCHEME_CALLBACK (Beam, set_stem_lengths, 1, flat_positions);
SCM
Beam::set_stem_lengths (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Beam::set_stem_lengths");
  // Without stems there is nothing to set (and a direction would remove
  // the beam).
  if (extract_grob_array (me, "stems").empty ())
    return get_property (me, "positions");
  (void) get_property (me, "direction");
  (void) get_property (me, "beaming");
  SCM posns = get_property (me, "positions");
  // Fetched after the properties above, whose callbacks may change what the beam holds.
  std::vector<Grob *> const stems = extract_grob_array (me, "stems");
  if (stems.empty ())
    return posns;
  // Ends that the input set wrong (an override of '(), a callback that
  // failed or gave something else) or infinite: said at the beam, and flat,
  // so that its print and its stems read finite ends.
  bool const pair = real_pair (posns);
  if (!pair || !std::isfinite (scm_to_double (scm_car (posns)))
      || !std::isfinite (scm_to_double (scm_cdr (posns))))
    {
      std::string const text = vo_scm_write_string (posns);
      me->warning (
        pair ? _f ("beam positions %s not finite; using (0 . 0)", text.c_str ())
             : _f ("beam positions %s are not a pair of numbers; using (0 . 0)",
                   text.c_str ()));
      posns = scm_cons (vo_from_double (0.0), vo_from_double (0.0));
      // Stored back so that later readers of positions get the same flat ends as the stems.
      set_property (me, "positions", posns);
    }

  Grob *common[2];
  for (Axis a : {X, Y})
    common[a] = common_refpoint_of_array (stems, me, a);

  double const ss = Staff_symbol_referencer::staff_space (me);
  Drul_array<double> pos = real_pair_or (posns, {0.0, 0.0});
  pos[LEFT] *= ss;
  pos[RIGHT] *= ss;

  bool const gap = is_scm<int> (get_property (me, "gap-count"))
                   && from_scm<int> (get_property (me, "gap-count")) != 0;
  double const gap_thickness = gap ? get_beam_thickness (me) : 0.0;
  Drul_array<double> const x
    = real_pair_or (get_property (me, "X-positions"), {0.0, 0.0});
  Direction const feather = grow_direction (me);

  for (Grob *s : stems)
    {
      int french = 0;
      if (scm_is_eq (get_property (s, "french-beaming"), SCM_BOOL_T))
        {
          SCM beaming = get_property (s, "beaming");
          if (scm_is_pair (beaming))
            {
              // Counts the steps between the beams that pass through on both sides. Levels -2 to 0
              // on the left and -1 to 0 on the right share -1 to 0, which is one step.
              Interval_t<int> both = int_list_to_slice (scm_car (beaming));
              both.intersect (int_list_to_slice (scm_cdr (beaming)));
              french = both.length ();
            }
        }
      Beam_stem_end end
        = calc_stem_y (me, s, common, x[LEFT], x[RIGHT], feather, pos, french);
      // With gapped beams, a visible stem is extended by half a beam thickness towards the outer
      // edge of the beam.
      if (gap && !Stem::is_invisible (s))
        end.stem_y += 0.5 * gap_thickness * double (get_grob_direction (s));
      // Stem positions count half staff spaces, hence the factor 2: a length of 3 with staff space
      // 1 is position 6.
      Stem::set_stem_positions (s, 2 * end.stem_y / ss,
                                2 * end.french_beaming_stem_adjustment / ss);
    }
  return posns;
}

// Shortens stems in proportion to the share of forced ones. A kneed beam has stems on both sides,
// and is not shortened.
VO_MAKE_GUARDED_SCHEME_CALLBACK (Beam, calc_stem_shorten, 1, no_shortening);
SCM
Beam::calc_stem_shorten (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Beam::calc_stem_shorten");
  if (is_knee (me))
    return scm_from_int (0);
  unsigned const forced = forced_stem_count (me);
  unsigned const normal = normal_stem_count (me);
  int const count = get_beam_count (me);
  SCM shorten_list = get_property (me, "beamed-stem-shorten");
  if (scm_is_null (shorten_list) || !normal)
    return scm_from_int (0);
  SCM s = robust_list_ref (count - 1, shorten_list);
  // Multiplying before dividing keeps the arithmetic in floating point; forced / normal by itself
  // would be an integer division and mostly give 0. An entry of 1.0 with 2 of 4 stems forced gives
  // half a staff space.
  double const value = (scm_is_real (s) ? scm_to_double (s) : 0.0)
                       * Staff_symbol_referencer::staff_space (me) * forced / normal;
  return vo_from_double (value);
}

namespace
{
// The beam of the rest's stem when the rest sits under a beam that has
// normal stems.
Grob *
rest_beam (Grob *rest, Grob **stem)
{
  *stem = unsmob<Grob> (get_object (rest, "stem"));
  if (!*stem)
    return nullptr;
  Grob *beam = unsmob<Grob> (get_object (*stem, "beam"));
  // A beam without normal stems gives no reason to move a rest, so the callers leave it where it
  // is.
  if (!beam || !has_interface<Beam> (beam) || !Beam::normal_stem_count (beam))
    return nullptr;
  return beam;
}

SCM
previous_offset (SCM prev)
{
  return scm_is_number (prev) ? prev : scm_from_int (0);
}

// When the rest callbacks fail, the rest stays where it was.
SCM
unmoved_rest (SCM, SCM prev)
{
  return previous_offset (prev);
}

SCM
unmoved_pure_rest (SCM, SCM, SCM, SCM prev)
{
  return previous_offset (prev);
}
} // namespace

// Pushes a rest away from its beam when the two would collide. The result is the previous offset
// plus a shift, and the shift only ever leads away from the beam.
VO_MAKE_GUARDED_SCHEME_CALLBACK_WITH_OPTARGS (Beam, rest_collision_callback,
                                              1, 1, unmoved_rest);
SCM
Beam::rest_collision_callback (SCM smob, SCM prev_offset)
{
  Grob *rest = vo_smob_arg<Grob> (smob, 1, "Beam::rest_collision_callback");
  SCM previous = previous_offset (prev_offset);
  // A rest with a numeric staff-position has been given its place, and the beam must not move it.
  if (scm_is_number (get_property (rest, "staff-position")))
    return previous;
  Grob *stem = nullptr;
  Grob *beam = rest_beam (rest, &stem);
  if (!beam)
    return previous;

  Grob *common_y = rest->common_refpoint (beam, Y);
  Drul_array<double> const pos
    = real_pair_or (get_property (beam, "positions"), {0.0, 0.0});
  double const ss = Staff_symbol_referencer::staff_space (rest);
  double const beam_y = beam->relative_coordinate (common_y, Y);
  double const left = (pos[LEFT] + beam_y) * ss;
  double const right = (pos[RIGHT] + beam_y) * ss;

  Grob *common_x
    = common_refpoint_of_array (extract_grob_array (beam, "stems"), beam, X);
  Drul_array<double> const x
    = real_pair_or (get_property (beam, "X-positions"), {0.0, 0.0});
  // Without a positive width the beam counts as level, which avoids dividing by zero.
  double const width = x[RIGHT] - x[LEFT] > 0 ? x[RIGHT] - x[LEFT] : 0.0;
  double const slope = right - left != 0 && width != 0 ? (right - left) / width : 0.0;

  Direction const dir = get_grob_direction (stem);
  double beam_at_stem
    = left + slope * (stem->relative_coordinate (common_x, X) - x[LEFT]);
  Interval_t<int> const mult = Stem::beam_multiplicity (stem);
  int const n = mult.is_empty () ? 0 : mult.length ();
  // Moves from the centre of the outer beam to the inner edge of the innermost one: n steps, where
  // n is one less than the number of levels, and half a thickness.
  beam_at_stem -= double (dir)
                  * (0.5 * Beam::get_beam_thickness (beam)
                     + n * Beam::get_beam_translation (beam));

  double const o = scm_is_real (previous) ? scm_to_double (previous) : 0.0;
  Interval rest_extent = rest->extent (rest, Y);
  // Uses the place of the rest's parent and the offset so far. The rest's own offset cannot be
  // asked for, as it is the value being computed here.
  rest_extent.translate (rest->parent_relative (common_y, Y) + o);
  double const near_end = rest_extent[dir == UP ? UP : DOWN];
  double const far_end = rest_extent[dir == UP || dir == CENTER ? DOWN : UP];

  double const gap = (real_property (stem, vo_symbol2scm ("stemlet-length"), 0.0)
                      + real_property (rest, vo_symbol2scm ("minimum-distance"), 0.0))
                     * ss * double (dir);
  // With an up stem, an inner edge at 2, no extra distance and a rest reaching 2.3, the shift is
  // -0.3. A rest that is already clear gives 0, and so does a stem without a side.
  double shift
    = std::min (0.0, double (dir) * (beam_at_stem - gap - near_end)) * double (dir) / ss;
  auto sign = [] (double v) { return v > 0 ? 1.0 : v < 0 ? -1.0 : 0.0; };
  // Rounds away from the beam to half staff spaces, so that rounding cannot bring the collision
  // back: -0.3 becomes -0.5.
  shift = sign (shift) * std::ceil (std::fabs (2 * shift)) / 2;

  Interval staff = Staff_symbol_referencer::staff_span (rest);
  if (!staff.is_empty ())
    staff = Interval (staff[LEFT] * 0.5 * ss, staff[RIGHT] * 0.5 * ss);
  // If either end of the moved rest is within the staff, the shift is rounded up again to whole
  // staff spaces, from -0.5 to -1, which keeps the rest's relation to the staff lines.
  if (staff.contains (near_end + ss * shift) || staff.contains (far_end + ss * shift))
    shift = sign (shift) * std::ceil (std::fabs (shift));
  return vo_from_double (o + ss * shift);
}

// Estimates the same shift before the beam has been positioned. It guesses the beam from the heads
// of the neighbouring stems and never asks for positions.
VO_MAKE_GUARDED_SCHEME_CALLBACK_WITH_OPTARGS (Beam,
                                              pure_rest_collision_callback,
                                              3, 1, unmoved_pure_rest);
SCM
Beam::pure_rest_collision_callback (SCM smob, SCM, SCM, SCM prev_offset)
{
  Grob *rest = vo_smob_arg<Grob> (smob, 1, "Beam::pure_rest_collision_callback");
  SCM previous = previous_offset (prev_offset);
  Grob *stem = nullptr;
  Grob *beam = rest_beam (rest, &stem);
  if (!beam)
    return previous;
  // Only a stored direction is used, because running the callback here would set stem directions
  // as a side effect. Until one is stored, the rest stays put.
  SCM stored_dir = get_property_data (beam, "direction");
  if (!is_scm<Direction> (stored_dir))
    return previous;
  Direction const dir = from_scm<Direction> (stored_dir);

  double const ss = Staff_symbol_referencer::staff_space (rest);
  std::vector<Grob *> candidates;
  // The rest's own stem is admitted even without heads, so that its place among the others is
  // known.
  for (Grob *s : extract_grob_array (beam, "stems"))
    if (Stem::head_count (s) > 0 || s == stem)
      candidates.push_back (s);
  auto it = std::find (candidates.begin (), candidates.end (), stem);
  if (it == candidates.end () || candidates.size () < 2)
    return previous;
  vsize const i = vsize (it - candidates.begin ());
  // At either end of the beam the single neighbour serves for both. The size test above guarantees
  // that it exists.
  Grob *before = i == 0 ? candidates[1] : candidates[i - 1];
  Grob *after = i + 1 == candidates.size () ? candidates[i - 1] : candidates[i + 1];

  Direction const end = dir == UP ? UP : DOWN;
  double const mean
    = (Stem::head_positions (before)[end] + Stem::head_positions (after)[end]) / 2;
  // The beam is guessed at four positions beyond the average of the neighbouring heads, but never
  // more than two positions short of the middle line. For an up beam, heads at 1 and 3 give 6,
  // while heads at -8 give -2 instead of -4.
  double const beam_pos = double (dir) * std::max (-2.0, double (dir) * (mean + 4 * double (dir)));
  double const beam_y = beam_pos * ss / 2
                        - (real_property (stem, vo_symbol2scm ("stemlet-length"), 0.0)
                           + real_property (rest, vo_symbol2scm ("minimum-distance"), 0.0))
                            * ss * double (dir);
  double const near_end = rest->extent (rest, Y)[end];
  double const o = scm_is_real (previous) ? scm_to_double (previous) : 0.0;
  // Rounds to whole staff spaces away from the beam: a rest reaching 0.2 too far moves by 1, and
  // one that is clear does not move.
  double const shift
    = std::floor (std::min (0.0, (beam_y - near_end - o) / ss * double (dir)));
  return vo_from_double (o + shift * ss * double (dir));
}

ADD_INTERFACE (
  Beam,
  "A beam.\n\nThe @code{beam-thickness} property is the weight of beams,"
  " measured in staff spaces.  The @code{direction} property is not"
  " user-serviceable: set the @code{direction} of the stems instead.\n\n"
  "The following keys may be set in the @code{details} list.\n\n"
  "@table @code\n"
  "@item stem-length-demerit-factor\nWeight of the demerit for stems far"
  " from their ideal length.\n"
  "@item secondary-beam-demerit\nDemerit of a badly placed inner beam.\n"
  "@item region-size\nHow many quants around the first estimate are tried"
  " at each end.\n"
  "@item beam-eps\nThe tolerance of the quant comparisons.\n"
  "@item stem-length-limit-penalty\nPenalty of a stem shorter than its"
  " shortest length.\n"
  "@item damping-direction-penalty\nPenalty of a slope against the damped"
  " direction of the notes.\n"
  "@item hint-direction-penalty\nPenalty of a slope against the direction"
  " of the notes when their damped slope rounds to zero.\n"
  "@item musical-direction-factor\nWeight of the difference between the"
  " beam's slope and the notes' slope.\n"
  "@item ideal-slope-factor\nWeight of the difference between the beam's"
  " slope and the damped slope.\n"
  "@item round-to-zero-slope\nA damped slope at most this steep counts as"
  " flat for the direction penalties.\n"
  "@end table\n",
  "annotation auto-knee-gap beamed-stem-shorten beaming beam-segments"
  " beam-thickness break-overshoot clip-edges concaveness"
  " collision-interfaces collision-voice-only covered-grobs damping details"
  " direction gap gap-count grow-direction inspect-quants knee"
  " length-fraction least-squares-dy neutral-direction normal-stems"
  " positions quantized-positions shorten skip-quanting stems X-positions ");
