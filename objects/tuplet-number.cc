/*
 * Prints a tuplet's number and computes its offsets through guarded Scheme callbacks. Both offset
 * callbacks pick a reference stem, then ask knee_position_against_beam whether the number may sit
 * beside a kneed beam; if not, they use the middle of the bracket's X-positions or positions. They
 * must share that test, or one coordinate would belong to the beam and the other to the bracket.
 * The y offset also reads the number's x coordinate, so it builds on the x placement. Nothing is
 * stored here: the inputs are grob properties and objects, chiefly the bracket and its
 * note-columns.
 */
#include "tuplet-number.hh"

#include "axis-group-interface.hh"
#include "beam.hh"
#include "directional-element-interface.hh"
#include "grob-interface.hh"
#include "guarded-callback.hh"
#include "item.hh"
#include "note-column.hh"
#include "pointer-group-interface.hh"
#include "spanner.hh"
#include "staff-symbol-referencer.hh"
#include "stem.hh"
#include "stencil.hh"
#include "text-interface.hh"
#include "tuplet-bracket.hh"
#include "warn.hh"

namespace
{
// Given to the guard macro for print; yields the same empty list that print returns when it has no
// stencil.
SCM
no_value (SCM)
{
  return SCM_EOL;
}

SCM
zero_offset (SCM)
{
  return vo_from_double (0.0);
}

SCM
not_cross_staff (SCM)
{
  return SCM_BOOL_F;
}

double
real_or (SCM x, double fallback)
{
  return scm_is_real (x) ? scm_to_double (x) : fallback;
}

// Anything but a pair of reals counts as 0.0, so an unset property puts the number at the origin;
// (1.0 . 4.0) gives 2.5.
double
pair_middle (SCM x)
{
  if (scm_is_pair (x) && scm_is_real (scm_car (x)) && scm_is_real (scm_cdr (x)))
    return (scm_to_double (scm_car (x)) + scm_to_double (scm_cdr (x))) / 2;
  return 0.0;
}

// The zero pair makes the beam length in calc_beam_y_shift zero, which that function turns into no
// shift.
Drul_array<double>
number_pair_or_zero (SCM x)
{
  if (scm_is_pair (x) && scm_is_real (scm_car (x)) && scm_is_real (scm_cdr (x)))
    return Drul_array<double> (scm_to_double (scm_car (x)),
                               scm_to_double (scm_cdr (x)));
  return Drul_array<double> (0.0, 0.0);
}

// The live bracket of a number, or null.
Spanner *
live_bracket (Grob *me)
{
  Spanner *b = to_spanner (unsmob<Grob> (get_object (me, "bracket")));
  return b && b->is_live () ? b : nullptr;
}

// Follows the beam's slope from the stem to the number, dx to its right. With X-positions (0 .
// 10), quantized-positions (1 . 3) and dx 2, the shift is 2 * 2 / 10 = 0.4. A beam without
// positive length gives 0.0, which also avoids a division by zero.
double
calc_beam_y_shift (Grob *ref_stem, double dx)
{
  Spanner *beam = Stem::get_beam (ref_stem);
  if (!beam)
    return 0.0;
  Drul_array<double> const x = number_pair_or_zero (get_property (beam, "X-positions"));
  Drul_array<double> const q
    = number_pair_or_zero (get_property (beam, "quantized-positions"));
  double const length = x[RIGHT] - x[LEFT];
  return length > 0 ? dx * (q[RIGHT] - q[LEFT]) / length : 0.0;
}

// The result may be null, so callers must test it before they measure extents against it.
Grob *
common_x_with (Spanner *bracket, Grob *me)
{
  Grob *c = Tuplet_bracket::get_common_x (bracket);
  return c ? c->common_refpoint (me, X) : nullptr;
}
} // namespace

VO_MAKE_GUARDED_SCHEME_CALLBACK (Tuplet_number, print, 1, no_value);
SCM
Tuplet_number::print (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Tuplet_number::print");
  if (!live_bracket (me))
    {
      me->suicide ();
      return SCM_EOL;
    }
  Stencil *s = unsmob<Stencil> (Text_interface::print (smob));
  if (!s)
    return SCM_EOL;
  Stencil stil = *s;
  // Centring on both axes makes the offsets refer to the number's middle; calc_y_offset relies on
  // this when it adds half the height.
  stil.align_to (X, 0);
  stil.align_to (Y, 0);
  return stil.smobbed_copy ();
}

// The number takes over its bracket's cross-staff value; without a bracket it counts as not
// cross-staff.
VO_MAKE_GUARDED_SCHEME_CALLBACK (Tuplet_number, calc_cross_staff, 1,
                                 not_cross_staff);
SCM
Tuplet_number::calc_cross_staff (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Tuplet_number::calc_cross_staff");
  Spanner *bracket = to_spanner (unsmob<Grob> (get_object (me, "bracket")));
  return bracket ? get_property (bracket, "cross-staff") : SCM_BOOL_F;
}

// With an odd count the middle column decides, such as index 2 of 5; with an even count the two
// middle ones compete, such as 1 and 2 of 4. The result is null if there are no columns or no
// candidate has a stem.
Grob *
Tuplet_number::select_reference_stem (Grob *me,
                                      std::vector<Grob *> const &columns)
{
  vsize const n = columns.size ();
  if (!n)
    return nullptr;
  Grob *middle = Note_column::get_stem (columns[n / 2]);
  if (n % 2)
    return middle;
  Grob *l = Note_column::get_stem (columns[n / 2 - 1]);
  Grob *r = middle;
  if (!l)
    return r;
  if (!r)
    return l;
  Direction const ld = get_grob_direction (l);
  if (ld == get_grob_direction (r))
    return l;
  // Compares the beams on the sides where the two stems face each other; the stem with more wins,
  // so 2 against 1 picks the left one.
  int const bl = Stem::get_beaming (l, RIGHT);
  int const br = Stem::get_beaming (r, LEFT);
  if (bl != br)
    return bl > br ? l : r;
  SCM const d = get_property (me, "direction");
  // Last tie-break: the stems point different ways, so the number's direction chooses. An unset or
  // non-integer direction counts as UP.
  Direction preferred = UP;
  if (scm_is_integer (d) && scm_is_exact (d))
    {
      long const v = scm_to_long (d);
      if (v == -1)
        preferred = DOWN;
      else if (v == 0)
        preferred = CENTER;
    }
  return ld == preferred ? l : r;
}

// Keeps the reference column and those whose stems point the other way, then returns the
// reference's neighbours in that list. For stems up, down (reference), down, up, the third column
// drops out and the neighbours are the first and fourth. A side without a neighbour stays null.
// The stem must not be null.
Drul_array<Grob *>
Tuplet_number::adjacent_note_columns (Grob *me, Grob *ref_stem)
{
  Drul_array<Grob *> adj (nullptr, nullptr);
  Spanner *bracket = live_bracket (me);
  if (!bracket)
    return adj;
  std::vector<Grob *> const &columns
    = extract_grob_array (bracket, "note-columns");
  Grob *ref_col = ref_stem->get_parent (X);
  Direction const d = get_grob_direction (ref_stem);
  std::vector<Grob *> list;
  vsize ref_index = 0;
  bool found = false;
  for (Grob *c : columns)
    {
      Grob *stem = Note_column::get_stem (c);
      if (c == ref_col && !found)
        {
          ref_index = list.size ();
          found = true;
          list.push_back (c);
        }
      else if (stem && get_grob_direction (stem) == -d)
        list.push_back (c);
    }
  if (list.empty ())
    return adj;
  if (ref_index > 0)
    adj[LEFT] = list[ref_index - 1];
  if (ref_index + 1 < list.size ())
    adj[RIGHT] = list[ref_index + 1];
  return adj;
}

// Says yes only if the number has no visible bracket to sit in, knee-to-beam is true, the stem's
// beam is kneed and the gap is wide enough. The stem must not be null.
bool
Tuplet_number::knee_position_against_beam (Grob *me_grob, Grob *ref_stem)
{
  Spanner *me = to_spanner (me_grob);
  Spanner *bracket = live_bracket (me_grob);
  if (!me || !bracket
      || scm_is_eq (get_property (me, "bracket-visibility"), SCM_BOOL_T))
    return false;
  // A bracket with vertical extent is drawn, so the number belongs in its gap.
  if (!bracket->extent (bracket, Y).is_empty ())
    return false;
  if (!scm_is_eq (get_property (me, "knee-to-beam"), SCM_BOOL_T))
    return false;
  Spanner *beam = Stem::get_beam (ref_stem);
  if (!beam || !Beam::is_knee (beam))
    return false;
  if (!me->get_bound (LEFT) || !me->get_bound (RIGHT))
    return false;

  Grob *commonx = common_x_with (bracket, me);
  if (!commonx)
    return false;
  Interval const ne = me->extent (commonx, X);
  Drul_array<Grob *> const adj = adjacent_note_columns (me, ref_stem);
  double const padding = real_or (get_property (me, "padding"), 0.5);
  Interval available;
  for (Direction s : {LEFT, RIGHT})
    {
      // The index -s picks the edge that faces the number, and padding narrows the gap from both
      // sides: edges at 2 and 6 with padding 0.5 leave 2.5 to 5.5. Where there is no neighbour,
      // the number's own bound limits the gap, without padding.
      if (adj[s])
        available[s] = Axis_group_interface::generic_bound_extent (
                         adj[s], commonx, X)[-s]
                       - double (s) * padding;
      else
        available[s] = Axis_group_interface::generic_bound_extent (
          me->get_bound (s), commonx, X)[-s];
    }
  // Only the number's length matters, not its position, so calc_x_offset can ask while that
  // position is still being worked out. An exact fit is accepted.
  double const need = ne.is_empty () ? 0.0 : ne.length ();
  double const have = available.is_empty () ? 0.0 : available.length ();
  if (need > have)
    {
      programming_error ("not enough space for tuplet number against beam");
      return false;
    }
  return true;
}

VO_MAKE_GUARDED_SCHEME_CALLBACK (Tuplet_number, calc_x_offset, 1,
                                 zero_offset);
SCM
Tuplet_number::calc_x_offset (SCM smob)
{
  Spanner *me
    = to_spanner (vo_smob_arg<Grob> (smob, 1, "Tuplet_number::calc_x_offset"));
  Spanner *bracket = me ? live_bracket (me) : nullptr;
  if (!bracket)
    return vo_from_double (0.0);
  Grob *commonx = common_x_with (bracket, me);
  if (!commonx || !me->get_bound (LEFT) || !me->get_bound (RIGHT))
    return vo_from_double (pair_middle (get_property (bracket, "X-positions")));

  // Collects the inner edges of the two bounds. A note column is replaced by its stem where it has
  // one, so that the number is centred between stems and not between column edges.
  Drul_array<double> p (0.0, 0.0);
  for (Direction s : {LEFT, RIGHT})
    {
      Grob *b = me->get_bound (s);
      if (has_interface<Note_column> (b))
        if (Grob *stem = Note_column::get_stem (b))
          b = stem;
      p[s] = Axis_group_interface::generic_bound_extent (b, commonx, X)[-s];
    }

  Grob *ref = select_reference_stem (
    me, extract_grob_array (bracket, "note-columns"));
  if (!ref || !knee_position_against_beam (me, ref))
    return vo_from_double (pair_middle (get_property (bracket, "X-positions")));

  // The middle is converted to a distance from the left bound: inner edges at 3 and 9 with the
  // bound at 1 give 6 - 1 = 5.
  double x = (p[LEFT] + p[RIGHT]) / 2
             - me->get_bound (LEFT)->relative_coordinate (commonx, X);
  Drul_array<Grob *> const adj = adjacent_note_columns (me, ref);
  Interval ne = me->extent (commonx, X);
  ne.translate (x);
  ne.widen (real_or (get_property (me, "padding"), 0.5));
  // Each overlap pushes the number away from that neighbour, so 0.4 on the left adds 0.4. Both
  // sides are measured against the same starting place.
  for (Direction s : {LEFT, RIGHT})
    if (adj[s])
      {
        Interval overlap = adj[s]->extent (commonx, X);
        overlap.intersect (ne);
        if (!overlap.is_empty ())
          x += -double (s) * overlap.length ();
      }
  return vo_from_double (x);
}

VO_MAKE_GUARDED_SCHEME_CALLBACK (Tuplet_number, calc_y_offset, 1,
                                 zero_offset);
SCM
Tuplet_number::calc_y_offset (SCM smob)
{
  Spanner *me
    = to_spanner (vo_smob_arg<Grob> (smob, 1, "Tuplet_number::calc_y_offset"));
  Spanner *bracket = me ? live_bracket (me) : nullptr;
  if (!bracket)
    return vo_from_double (0.0);
  double const to_bracket = pair_middle (get_property (bracket, "positions"));

  Grob *ref = select_reference_stem (
    me, extract_grob_array (bracket, "note-columns"));
  if (!ref || !knee_position_against_beam (me, ref))
    return vo_from_double (to_bracket);

  Grob *commonx = common_x_with (bracket, me);
  if (!commonx)
    return vo_from_double (to_bracket);
  double const xn = me->relative_coordinate (commonx, X);

  // The refpoint must cover columns, bracket, number and staff symbol, since their vertical
  // extents are compared below. If the chain yields null, the bracket position is used.
  Grob *commony = common_refpoint_of_array (
    extract_grob_array (bracket, "note-columns"), bracket, Y);
  if (commony)
    commony = commony->common_refpoint (me, Y);
  if (commony)
    commony = common_refpoint_of_array (extract_grob_array (me, "tuplets"),
                                        commony, Y);
  Grob *st = Staff_symbol_referencer::get_staff_symbol (me);
  if (commony && st)
    commony = commony->common_refpoint (st, Y);
  if (!commony)
    return vo_from_double (to_bracket);

  // Starts at the stem's end on its direction side, relative to the bracket, then moves outward by
  // half the number's height plus padding. An upward stem ending at 4, a bracket at 1, height 1
  // and padding 0.5 give 3 + 1 = 4, before the beam's slope is added.
  Interval const se = ref->extent (commony, Y);
  double const by = bracket->relative_coordinate (commony, Y);
  Direction const d = get_grob_direction (ref);
  double const padding = real_or (get_property (me, "padding"), 0.5);
  double y = se[d == DOWN ? DOWN : UP] - by;
  // A stem without direction is treated as pointing up, so sd is 1 or -1 and never 0.
  Direction const up_down = d == DOWN ? DOWN : UP;
  double const sd = up_down;
  y += (me->extent (commony, Y).length () * 0.5 + padding) * sd;
  y += calc_beam_y_shift (ref, xn - ref->relative_coordinate (commonx, X));

  if (Grob *ref_staff = Staff_symbol_referencer::get_staff_symbol (ref))
    {
      Interval const stx = ref_staff->extent (commony, Y);
      bool const outside
        = d == DOWN ? se[DOWN] > stx[UP] : stx[DOWN] > se[UP];
      // The stem lies wholly beyond the staff and points towards it, so the number may fall in the
      // space between. For a downward stem at 3 to 5 over a staff at -2 to 2, that space is 2 to
      // 3. If more than half a staff space of the number lies there, its trailing edge is moved
      // one line thickness past the nearest staff edge.
      if (outside)
        {
          Interval const domain (std::min (se[UP], stx[UP]),
                                 std::max (se[DOWN], stx[DOWN]));
          Interval ny = me->extent (commony, Y);
          ny.translate (y);
          Interval both = ny;
          both.intersect (domain);
          if (!both.is_empty ()
              && both.length () > Staff_symbol_referencer::staff_space (ref) / 2)
            y += Staff_symbol_referencer::line_thickness (ref) * sd
                 + (stx[-up_down] - ny[-up_down]);
        }
    }

  if (Grob *right = adjacent_note_columns (me, ref)[RIGHT])
    {
      Interval acc;
      for (Grob *head : extract_grob_array (right, "note-heads"))
        if (Grob *a = unsmob<Grob> (get_object (head, "accidental-grob")))
          {
            // An accidental may hang from another parent, so both refpoints are widened before it
            // is measured, and the number's extent is taken anew each time.
            commony = commony->common_refpoint (a, Y);
            commonx = commonx->common_refpoint (a, X);
            if (!commony || !commonx)
              return vo_from_double (y);
            Interval const ay = a->extent (commony, Y);
            Interval nx = me->extent (commonx, X);
            nx.widen (padding);
            Interval ax = a->extent (commonx, X);
            ax.intersect (nx);
            // Accidentals that miss the padded number horizontally are ignored; if none remain,
            // acc stays empty and y is unchanged.
            if (!ax.is_empty ())
              acc.unite (ay);
          }
      Interval ny = me->extent (commony, Y);
      ny.translate (y);
      Interval both = acc;
      both.intersect (ny);
      // Moves the number past the accidentals in the stem's direction, with padding between. Going
      // up, accidentals at 1 to 3, a number at 2.5 to 3.5 and padding 0.5 add 1.0, which puts its
      // lower edge at 3.5.
      if (!both.is_empty ())
        y += padding * sd + (acc[up_down] - ny[-up_down]);
    }
  return vo_from_double (y);
}

ADD_INTERFACE (Tuplet_number, "The number for a bracket.",
               "avoid-slur bracket direction knee-to-beam ");
