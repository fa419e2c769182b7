/*
 * Derives the position, direction, curve, stencil and estimated height of a tie from the note
 * heads at its bounds. Printing asks for the control points, and their callback first lets the
 * tie's column do its positioning, then falls back on a formatting problem for this tie alone when
 * that stored no points. The direction comes from the same positioning, so raw property data is
 * read after it to keep the callbacks from calling themselves. After line breaking a piece can
 * lack a head at one end or at both, and the methods allow for that.
 */
#include "tie.hh"

#include "bezier.hh"
#include "directional-element-interface.hh"
#include "font-interface.hh"
#include "grob-array.hh"
#include "grob-interface.hh"
#include "guarded-callback.hh"
#include "item.hh"
#include "lookup.hh"
#include "output-def.hh"
#include "paper-column.hh"
#include "pointer-group-interface.hh"
#include "rhythmic-head.hh"
#include "spanner.hh"
#include "staff-symbol-referencer.hh"
#include "stem.hh"
#include "stencil.hh"
#include "text-interface.hh"
#include "tie-column.hh"
#include "tie-configuration.hh"
#include "tie-formatting-problem.hh"
#include "warn.hh"

#include <cmath>

void
Tie::set_head (Spanner *tie, Direction d, Grob *head)
{
  tie->set_bound (d, head);
}

Grob *
Tie::head (Grob *tie, Direction d)
{
  // The cast lets callers such as pure_height pass a plain Grob; one that is not a spanner ends up
  // with a null bound.
  Spanner *me = dynamic_cast<Spanner *> (tie);
  Item *b = me ? me->get_bound (d) : nullptr;
  return has_named_interface (b, "note-head-interface") ? b : nullptr;
}

int
Tie::get_column_rank (Spanner *tie, Direction d)
{
  Item *b = tie->get_bound (d);
  Paper_column *c = b ? b->get_column () : nullptr;
  // A missing bound or column yields 0, which the caller cannot tell from a real column of rank 0.
  return c ? c->get_rank () : 0;
}

int
Tie::get_position (Spanner *tie)
{
  // The left head decides when there are two; the right one serves a piece whose left end lies at
  // a line break.
  for (Direction d : {LEFT, RIGHT})
    if (Grob *h = head (tie, d))
      return rounded_staff_position (Staff_symbol_referencer::get_position (h));

  // A tie that waits for its note over more than one line break has
  // pieces between its ends with no head at all: they are not drawn.
  if (!tie->original ())
    tie->programming_error ("Tie without heads.  Suicide");
  // A broken piece without heads dies too, just without the message. The 0 returned here is no
  // real position, so a caller has to check is_live before it relies on the tie.
  tie->suicide ();
  return 0;
}

bool
Tie::less (Grob *a, Grob *b)
{
  Spanner *sa = dynamic_cast<Spanner *> (a);
  Spanner *sb = dynamic_cast<Spanner *> (b);
  // Grobs that are not ties sort behind the ties: false when a is the stranger, true when b is,
  // and false for two strangers. That keeps the order consistent for sorting. Comparing a tie
  // without heads kills it, through get_position.
  if (!sa)
    {
      a->programming_error ("grob is not a tie");
      return false;
    }
  if (!sb)
    {
      b->programming_error ("grob is not a tie");
      return true;
    }
  return get_position (sa) < get_position (sb);
}

// Two visible stems give DOWN if both point up, and otherwise leave the choice to
// neutral-direction. One visible stem puts the tie opposite to it. With no visible stem the
// position decides: 3 gives UP, -2 gives DOWN, and 0 again falls through to neutral-direction.
Direction
Tie::get_default_dir (Spanner *me)
{
  Drul_array<Grob *> stems (nullptr, nullptr);
  for (Direction d : {LEFT, RIGHT})
    {
      Grob *one_head = head (me, d);
      // At a line break the head is missing on that side, so the neighboring piece is asked for
      // its head on the same side, and its stem counts as if the tie were whole.
      if (!one_head)
        if (Spanner *neighbor = me->broken_neighbor (d))
          one_head = head (neighbor, d);
      Grob *stem = one_head ? Rhythmic_head::get_stem (one_head) : nullptr;
      if (stem && !Stem::is_invisible (stem))
        stems[d] = stem;
    }

  if (stems[LEFT] && stems[RIGHT])
    {
      if (get_grob_direction (stems[LEFT]) == UP
          && get_grob_direction (stems[RIGHT]) == UP)
        return DOWN;
    }
  else if (stems[LEFT] || stems[RIGHT])
    {
      Grob *s = stems[LEFT] ? stems[LEFT] : stems[RIGHT];
      return Direction (-get_grob_direction (s));
    }
  else if (int p = get_position (me))
    return p > 0 ? UP : DOWN;

  SCM const nd = get_property (me, "neutral-direction");
  if (scm_is_exact_integer (nd) && scm_is_signed_integer (nd, -1, 1))
    return Direction (scm_to_int (nd));
  return CENTER;
}

SCM
Tie::get_control_points (Grob *me, Grob *common,
                         Tie_configuration const &conf,
                         Tie_details const &details)
{
  Bezier b = conf.get_transformed_bezier (details);
  // The configuration's curve is in the X coordinates of common; the stencil needs them relative
  // to the tie itself. Y is left as it is.
  b.translate (Offset (-me->relative_coordinate (common, X), 0));

  SCM controls = SCM_EOL;
  // The index runs from 3 down to 0 because scm_cons adds at the front, so the list comes out in
  // the order 0 to 3. An insane point is reported but still goes into the list.
  for (int i = 4; i--;)
    {
      if (!b.control_[i].is_sane ())
        me->programming_error ("Insane offset");
      controls = scm_cons (scm_cons (vo_from_double (b.control_[i][X]),
                                     vo_from_double (b.control_[i][Y])),
                           controls);
    }
  return controls;
}

SCM
Tie::get_default_control_points (Spanner *me)
{
  Tie_formatting_problem problem;
  problem.from_tie (me);
  // The tie can die while the problem is set up, as get_position kills one without heads. An empty
  // list then means that there is no curve.
  if (!me->is_live ())
    return SCM_EOL;
  Ties_configuration const conf = problem.generate_optimal_configuration ();
  if (conf.empty ())
    return SCM_EOL;
  return get_control_points (me, problem.common_x_refpoint (), conf[0],
                             problem.details_);
}

namespace
{
bool
in_tie_column (Grob *me)
{
  // The interface alone is not enough: ties must also hold a Grob_array, since calc_control_points
  // counts its entries to see whether the tie is alone.
  Grob *parent = me->get_parent (Y);
  return parent
         && (has_named_interface (parent, "tie-column-interface")
             || has_named_interface (parent, "semi-tie-column-interface"))
         && unsmob<Grob_array> (get_object (parent, "ties"));
}

// This function and the three after it hand back neutral values: no points, direction 0, no
// stencil, an empty height. Their parameter counts match those of the callbacks they are
// registered with.
SCM
no_points (SCM)
{
  return SCM_EOL;
}

SCM
no_direction (SCM)
{
  return scm_from_int (0);
}

SCM
no_stencil (SCM)
{
  return SCM_EOL;
}

SCM
no_height (SCM, SCM, SCM)
{
  return interval_to_scm (Interval ());
}

// The first four points of a list, (0, 0) for the missing ones.
Bezier
points_of (SCM list)
{
  Bezier b;
  int i = 0;
  for (SCM s = list; scm_is_pair (s) && i < 4; s = scm_cdr (s), i++)
    {
      // A malformed entry keeps its default but still uses up an index, so the points after it
      // stay in place.
      SCM const p = scm_car (s);
      if (scm_is_pair (p) && scm_is_real (scm_car (p)) && scm_is_real (scm_cdr (p)))
        b.control_[i] = Offset (scm_to_double (scm_car (p)),
                                scm_to_double (scm_cdr (p)));
    }
  return b;
}
} // namespace

VO_MAKE_GUARDED_SCHEME_CALLBACK (Tie, calc_control_points, 1, no_points);
SCM
Tie::calc_control_points (SCM smob)
{
  Grob *g = vo_smob_arg<Grob> (smob, 1, "calc_control_points");
  Spanner *me = dynamic_cast<Spanner *> (g);
  if (!me)
    scm_wrong_type_arg ("calc_control_points", 1, smob);

  if (!me->get_bound (LEFT) || !me->get_bound (RIGHT))
    return SCM_EOL;

  if (in_tie_column (me))
    {
      Grob *column = me->get_parent (Y);
      // The raw data is compared, because get_property could run the direction callback, which
      // asks for positioning-done itself. A direction of 0 counts as unset here. A broken piece
      // alone in its column gets its default direction now, before the column is positioned.
      SCM const raw_dir = get_property_data (me, "direction");
      bool const set = scm_is_eq (raw_dir, scm_from_int (-1))
                       || scm_is_eq (raw_dir, scm_from_int (1));
      if (me->original () && extract_grob_array (column, "ties").size () == 1
          && !set)
        set_grob_direction (me, get_default_dir (me));
      (void) get_property (column, "positioning-done");
    }

  // Positioning the column was requested for its effect, which may include storing this tie's
  // points. Reading the raw data finds them without entering this callback again; if it is not a
  // pair, the tie is formatted alone.
  SCM const cp = get_property_data (me, "control-points");
  if (scm_is_pair (cp))
    return cp;
  return get_default_control_points (me);
}

VO_MAKE_GUARDED_SCHEME_CALLBACK (Tie, calc_direction, 1, no_direction);
SCM
Tie::calc_direction (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "calc_direction");
  // The column settles the direction as part of its positioning, so the result is picked up from
  // the raw data afterwards. Using get_property for that would lead back here.
  if (in_tie_column (me))
    {
      (void) get_property (me->get_parent (Y), "positioning-done");
      return get_property_data (me, "direction");
    }
  // Without a column nothing settles a direction, and the grob is killed. The control points are
  // less strict and let such a tie be formatted alone.
  me->programming_error ("no Tie_column or Semi_tie_column.  Killing grob.");
  me->suicide ();
  return scm_from_int (0);
}

VO_MAKE_GUARDED_SCHEME_CALLBACK (Tie, print, 1, no_stencil);
SCM
Tie::print (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "print");
  SCM const cp = get_property (me, "control-points");
  if (!scm_is_pair (cp))
    return SCM_EOL;
  Bezier const b = points_of (cp);

  double const staff_thick = Staff_symbol_referencer::line_thickness (me);
  SCM const th = get_property (me, "thickness");
  // Both thicknesses are multiples of the staff line thickness, and a value that is not a real
  // number means one line: with lines of 0.1, a thickness of 1.2 gives 0.12.
  double const base = scm_is_real (th) ? scm_to_double (th) * staff_thick
                                       : staff_thick;
  SCM const lt = get_property (me, "line-thickness");
  double const line = scm_is_real (lt) ? scm_to_double (lt) * staff_thick
                                       : staff_thick;

  // The sign of the second argument carries the direction: a base of 0.12 is passed as 0.12 for
  // UP, -0.12 for DOWN and 0 for CENTER.
  Stencil a = Lookup::slur (b, double (get_grob_direction (me)) * base, line,
                            get_property (me, "dash-definition"));

  SCM const annotation = get_property (me, "annotation");
  if (scm_is_string (annotation) && me->layout ())
    {
      SCM props = Font_interface::text_font_alist_chain (me);
      // The small size goes to the front of the chain, where it is found before the inherited one;
      // a font-size set on the tie itself is left in force.
      if (!scm_is_number (get_property (me, "font-size")))
        props = scm_cons (scm_list_1 (scm_cons (vo_symbol2scm ("font-size"),
                                                scm_from_int (-6))),
                          props);
      SCM const t = Text_interface::interpret_markup (me->layout ()->self_cell (),
                                                      props, annotation);
      if (Stencil *ts = unsmob<Stencil> (t))
        {
          Stencil text = *ts;
          // The text starts 0.5 to the right of the right tip, at twice the height of the left
          // tip: a tip at 1.5 puts it at 3.
          text.translate (Offset (b.control_[3][X] + 0.5, b.control_[0][Y] * 2));
          a.add_stencil (text.in_color (1.0, 0.0, 0.0));
        }
    }
  return a.smobbed_copy ();
}

// Before line breaking: the heads' hull, room for the curve above and
// below it.
VO_MAKE_GUARDED_SCHEME_CALLBACK (Tie, pure_height, 3, no_height);
// Works from the heads alone and leaves control-points and direction unread, because those depend
// on a layout that does not exist yet. A head at position 2 with a staff space of 1 covers 0.5 to
// 1.5, and widening by one space makes that -0.5 to 2.5.
SCM
Tie::pure_height (SCM smob, SCM, SCM)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "pure_height");
  Interval iv;
  double const ss = Staff_symbol_referencer::staff_space (me);
  for (Direction d : {LEFT, RIGHT})
    if (Grob *h = head (me, d))
      {
        double const p = Staff_symbol_referencer::pure_get_position (h);
        if (std::isfinite (p))
          iv.unite (Interval ((p - 1) * ss / 2, (p + 1) * ss / 2));
      }
  // With no usable head the interval stays empty, so the tie reserves no room.
  if (!iv.is_empty ())
    iv.widen (ss);
  return interval_to_scm (iv);
}

ADD_INTERFACE (Tie,
               "A tie - a horizontal curve connecting two noteheads.\n"
               "\n"
               "The following properties may be set in the @code{details} list.\n"
               "\n"
               "@table @code\n"
               "@item height-limit\n"
               "The maximum height allowed for this tie.\n"
               "@item ratio\n"
               "Parameter for tie shape. The higher this number, the quicker the slur attains its height-limit.\n"
               "@item between-length-limit\n"
               "This detail is currently unused.\n"
               "@item wrong-direction-offset-penalty\n"
               "Demerit for ties that are offset in the wrong direction.\n"
               "@item min-length\n"
               "If the tie is shorter than this amount (in staff-spaces) an increasingly large length penalty is incurred.\n"
               "@item min-length-penalty-factor\n"
               "Demerit factor for tie lengths shorter than @code{min-length}.\n"
               "@item center-staff-line-clearance\n"
               "If the center of the tie is closer to a staff line than this amount, an increasingly large staff line collision penalty is incurred.\n"
               "@item tip-staff-line-clearance\n"
               "If the tips of the tie are closer to a staff line than this amount, an increasingly large staff line collision penalty is incurred.\n"
               "@item staff-line-collision-penalty\n"
               "Demerit factor for ties whose tips or center come close to staff lines.\n"
               "@item dot-collision-clearance\n"
               "If the tie comes closer to a dot than this amount, an increasingly large dot collision penalty is incurred.\n"
               "@item dot-collision-penalty\n"
               "Demerit factor for ties which come close to dots.\n"
               "@item note-head-gap\n"
               "The distance (in staff-spaces) by which the ends of the tie are offset horizontally from the center line through the note head.\n"
               "@item stem-gap\n"
               "The distance (in staff-spaces) by which the ends of the tie are offset horizontally from a stem which is on the same side of the note head as the tie.\n"
               "@item tie-column-monotonicity-penalty\n"
               "Demerit if the y-position of this tie in the set of ties being considered is less than the y-position of the previous tie.\n"
               "@item tie-tie-collision-distance\n"
               "If this tie is closer than this amount to the previous tie in the set being considered, an increasingly large tie-tie collision penalty is incurred.\n"
               "@item tie-tie-collision-penalty\n"
               "Demerit factor for a tie in the set being considered which is close to the previous one.\n"
               "@item horizontal-distance-penalty-factor\n"
               "Demerit factor for ties in the set being considered which are horizontally distant from the note heads.\n"
               "@item vertical-distance-penalty-factor\n"
               "Demerit factor for ties in the set being considered which are vertically distant from the note heads.\n"
               "@item same-dir-as-stem-penalty\n"
               "Demerit if tie is on the same side as a stem or on the opposite side to the one specified.\n"
               "@item intra-space-threshold\n"
               "If the tie's height (in half staff-spaces) is less than this it is positioned between two adjacent staff lines; otherwise it is positioned to straddle a staff line further from the note heads.\n"
               "@item outer-tie-length-symmetry-penalty-factor\n"
               "Demerit factor for ties horizontally positioned unsymmetrically with respect to the two note heads.\n"
               "@item outer-tie-vertical-distance-symmetry-penalty-factor\n"
               "Demerit factor for ties vertically positioned unsymmetrically with respect to the two note heads.\n"
               "@item outer-tie-vertical-gap\n"
               "Amount (in half staff-spaces) by which a tie is moved away from the note heads if it is closer to either of them than 0.25 half staff-spaces.\n"
               "@item skyline-padding\n"
               "Padding of the skylines around note heads in chords.\n"
               "@item single-tie-region-size\n"
               "The number of candidate ties to generate when only a single tie is required.  Successive candidates differ in their initial vertical position by half a staff-space.\n"
               "@item multi-tie-region-size\n"
               "The number of variations that are tried for the extremal ties in a chord.  Variations differ in their initial vertical position by half a staff-space.\n"
               "@end table\n",
               "annotation avoid-slur control-points dash-definition details "
               "direction head-direction line-thickness neutral-direction "
               "staff-position thickness");
