/*
 * Answers layout queries about a slur (which way it curves, its height, outline and skylines,
 * whether it crosses staves) and moves other objects clear of it. The state lives in grob
 * properties: add_column and add_extra_encompass fill the lists that the callbacks read, and
 * drawing, skylines and avoidance all start from the curve in "control-points". An object has to
 * pass through auxiliary_acknowledge_extra_object before it can avoid a slur, because that step
 * chains the outside_slur callbacks onto it and sets the "slur" pointer they follow. The pure
 * variants give estimates that do not need the final curve.
 */
#include "slur.hh"

#include "direction-arithmetic.hh"
#include "directional-element-interface.hh"
#include "engraver.hh"
#include "font-interface.hh"
#include "grob-array.hh"
#include "grob.hh"
#include "guarded-callback.hh"
#include "international.hh"
#include "item.hh"
#include "lookup.hh"
#include "note-column.hh"
#include "output-def.hh"
#include "pointer-group-interface.hh"
#include "separation-item.hh"
#include "skyline-pair.hh"
#include "spanner.hh"
#include "staff-symbol-referencer.hh"
#include "stem.hh"
#include "stencil.hh"
#include "text-interface.hh"
#include "unpure-pure-container.hh"
#include "vora-guile.hh"
#include "warn.hh"

#include <algorithm>
#include <cmath>

namespace
{
// What the callbacks give when they fail: neutral values.
SCM
no_value (SCM)
{
  return SCM_EOL;
}

SCM
no_direction (SCM)
{
  return SCM_BOOL_F;
}

SCM
not_cross_staff (SCM)
{
  return SCM_BOOL_F;
}

SCM
empty_extent (SCM)
{
  return interval_to_scm (Interval ());
}

SCM
empty_pure_extent (SCM, SCM, SCM)
{
  return interval_to_scm (Interval ());
}

SCM
no_skylines (SCM)
{
  return Skyline_pair ().smobbed_copy ();
}

// Hands back the offset that came in, so a failure leaves the object where the earlier callbacks
// in the chain put it. An omitted optional argument arrives unbound and counts as 0.
SCM
same_offset (SCM, SCM offset)
{
  return SCM_UNBNDP (offset) ? scm_from_int (0) : offset;
}

SCM
same_pure_offset (SCM, SCM, SCM, SCM offset)
{
  return SCM_UNBNDP (offset) ? scm_from_int (0) : offset;
}

// Keeps the earlier answer in the chain; anything other than #t becomes #f.
SCM
previous_cross_staff (SCM, SCM previous)
{
  return scm_from_bool (scm_is_eq (previous, SCM_BOOL_T));
}

double
real_or (SCM x, double fallback)
{
  return scm_is_real (x) ? scm_to_double (x) : fallback;
}

// Curve samples for the skylines: more would only cost memory.
constexpr unsigned max_skyline_samples = 1000;

// Accepts a proper list whose elements are all lists of length four. The empty list passes, and
// the types of the four entries are not checked.
bool
is_dash_definition (SCM x)
{
  // scm_ilength is negative for improper and circular lists, so the walk below is sure to end.
  if (scm_ilength (x) < 0)
    return false;
  for (; scm_is_pair (x); x = scm_cdr (x))
    if (scm_ilength (scm_car (x)) != 4)
      return false;
  return true;
}

// One NaN or infinite coordinate is enough to reject the whole curve.
bool
finite_curve (Bezier const &b)
{
  for (Offset const &o : b.control_)
    if (!std::isfinite (o[X]) || !std::isfinite (o[Y]))
      return false;
  return true;
}
} // namespace

// Builds the curve afresh from the property on each call and does not judge it. The callers here
// test the result with finite_curve before they compute with it.
Bezier
Slur::get_curve (Grob *me)
{
  return Bezier (get_property (me, "control-points"));
}

// The order of calls matters: pure_height treats the first and last columns in the list as the
// ends of the slur.
void
Slur::add_column (Grob *me, Grob *col)
{
  Pointer_group_interface::add_grob (me, vo_symbol2scm ("note-columns"), col);
  if (Spanner *s = dynamic_cast<Spanner *> (me))
    add_bound_item (s, col);
}

void
Slur::add_extra_encompass (Grob *me, Grob *object)
{
  Pointer_group_interface::add_grob (me, vo_symbol2scm ("encompass-objects"),
                                     object);
}

// Swaps each separation item in the list for those of its elements that the slur must enclose; the
// other elements are dropped. With a list of a and a separation item holding b (avoid-slur inside)
// and c (outside), the result is a, b. The new list is gathered separately because the old one is
// being iterated, and it is written back only if a separation item was found.
void
Slur::replace_breakable_encompass_objects (Grob *me)
{
  Grob_array *ga
    = unsmob<Grob_array> (get_object (me, "encompass-objects"));
  if (!ga)
    return;
  SCM const inside = vo_symbol2scm ("inside");
  std::vector<Grob *> kept;
  bool changed = false;
  for (Grob *g : ga->array ())
    {
      if (!has_interface<Separation_item> (g))
        {
          kept.push_back (g);
          continue;
        }
      changed = true;
      // An element under another staff meets the slur at a reference point above the slur's own
      // vertical parent, so this comparison keeps only elements that share that parent.
      for (Grob *e : extract_grob_array (g, "elements"))
        if (e->common_refpoint (me, Y) == me->get_parent (Y)
            && scm_is_eq (get_property (e, "avoid-slur"), inside))
          kept.push_back (e);
    }
  if (changed)
    ga->array_reference () = kept;
}

// Starts from DOWN and turns UP at the first column without rests whose direction is down, so
// stems up, up, down give UP while all stems up give DOWN. A column with neutral direction does
// not turn the slur. A slur without columns removes itself and has no direction.
VO_MAKE_GUARDED_SCHEME_CALLBACK (Slur, calc_direction, 1, no_direction);
SCM
Slur::calc_direction (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Slur::calc_direction");
  std::vector<Grob *> const &cols = extract_grob_array (me, "note-columns");
  if (cols.empty ())
    {
      me->suicide ();
      return SCM_BOOL_F;
    }
  // A rest's stem, which never shows, does not turn the slur.
  Direction d = DOWN;
  for (Grob *c : cols)
    if (!Note_column::has_rests (c) && Note_column::dir (c) < 0)
      {
        d = UP;
        break;
      }
  return scm_from_int (d);
}

VO_MAKE_GUARDED_SCHEME_CALLBACK (Slur, height, 1, empty_extent);
SCM
Slur::height (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Slur::height");
  Interval ext;
  if (Stencil *s = me->get_stencil ())
    ext = s->extent (Y);
  return interval_to_scm (ext);
}

// Estimates the height from the column edges on the slur's side, without the real curve. The
// result stays empty if the slur has no vertical parent, or if the slur and its columns meet at a
// different reference point than that parent.
VO_MAKE_GUARDED_SCHEME_CALLBACK (Slur, pure_height, 3, empty_pure_extent);
SCM
Slur::pure_height (SCM smob, SCM start_scm, SCM end_scm)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Slur::pure_height");
  // The error names the first argument that is wrong: position 2 for the start, or 3 for the end
  // if the start was good.
  if (!is_scm<vsize> (start_scm) || !is_scm<vsize> (end_scm))
    vo_wrong_type_arg ("Slur::pure_height",
                       is_scm<vsize> (start_scm) ? 3 : 2,
                       is_scm<vsize> (start_scm) ? end_scm : start_scm,
                       "integer", false);
  vsize const start = from_scm<vsize> (start_scm);
  vsize const end = from_scm<vsize> (end_scm);

  // The estimate reads only the columns' own estimates, which do not
  // depend on the line tried: one computation serves every range.
  Spanner *sp = dynamic_cast<Spanner *> (me);
  SCM const key = vo_symbol2scm ("slur-pure-height");
  if (sp)
    {
      // The key is stored with 0, 0 in place of the range, so the first result answers later calls
      // with other ranges too. An unbound value means that nothing is cached yet.
      SCM const cached = sp->get_cached_pure_property (key, 0, 0);
      if (!SCM_UNBNDP (cached))
        return cached;
    }

  Direction const dir = get_grob_direction (me);
  std::vector<Grob *> const &cols = extract_grob_array (me, "note-columns");
  Grob *parent = me->get_parent (Y);
  Interval ret;
  if (common_refpoint_of_array (cols, me, Y) == parent && parent)
    {
      bool have = false;
      double first = 0.0, last = 0.0;
      for (Grob *c : cols)
        {
          Interval const e = c->pure_y_extent (parent, start, end);
          // Columns without an extent are skipped, so first and last come from the outermost
          // columns that do have one.
          if (e.is_empty ())
            continue;
          // A neutral direction measures the upper edges, but gets neither the trimming nor the
          // shift below.
          double const y = e[dir ? dir : UP];
          ret.add_point (y);
          if (!have)
            first = y;
          last = y;
          have = true;
        }
      if (!ret.is_empty () && dir)
        {
          Interval span;
          span.add_point (first);
          span.add_point (last);
          // The slur passes over inner columns that fall short of both ends, so the side away from
          // its bulge is pulled in to the nearer of the two end values. For direction UP with
          // column tops 2, 0 and 3, ret is [0, 3] and the ends span [2, 3]; the lower bound
          // becomes 2, and the shift by half a unit gives [2.5, 3.5].
          double &far = ret[Direction (-dir)];
          far = dir == UP ? std::max (far, span[Direction (-dir)])
                          : std::min (far, span[Direction (-dir)]);
          ret.translate (0.5 * dir);
        }
    }
  SCM const result = interval_to_scm (ret);
  if (sp)
    sp->cache_pure_property (key, 0, 0, result);
  return result;
}

VO_MAKE_GUARDED_SCHEME_CALLBACK (Slur, print, 1, no_value);
SCM
Slur::print (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Slur::print");
  if (extract_grob_array (me, "note-columns").empty ())
    {
      me->suicide ();
      return SCM_EOL;
    }
  // Without a chosen curve there is nothing to draw.
  SCM const points = get_property (me, "control-points");
  if (!scm_is_pair (points))
    return SCM_EOL;
  Bezier const curve = get_curve (me);
  if (!finite_curve (curve))
    return SCM_EOL;

  double const s = Staff_symbol_referencer::line_thickness (me);
  // Both thickness properties are factors of the staff line thickness, with 1.0 standing in for a
  // missing or non-numeric value.
  double const base = s * real_or (get_property (me, "thickness"), 1.0);
  double const line = s * real_or (get_property (me, "line-thickness"), 1.0);
  SCM dash = get_property (me, "dash-definition");
  // A malformed definition is treated as none at all, so that Lookup::slur receives only lists of
  // the expected shape.
  if (!is_dash_definition (dash))
    dash = SCM_EOL;
  Direction const dir = get_grob_direction (me);
  // The thickness carries the sign of the direction, so a slur pointing down passes a negative
  // value and a neutral one passes zero.
  Stencil st = Lookup::slur (curve, dir * base, line, dash);

  SCM const annotation = get_property (me, "annotation");
  if (scm_is_string (annotation) && me->layout ())
    {
      SCM props = Font_interface::text_font_alist_chain (me);
      // The default size goes at the front of the property chain, where lookup finds it first; it
      // is added only when the slur has no numeric font-size of its own.
      if (!scm_is_number (get_property (me, "font-size")))
        props = scm_cons (scm_list_1 (scm_cons (vo_symbol2scm ("font-size"),
                                                scm_from_int (-6))),
                          props);
      SCM const tm = Text_interface::interpret_markup (
        me->layout ()->self_cell (), props, annotation);
      if (Stencil *t = unsmob<Stencil> (tm))
        if (!t->is_empty ())
          st.add_at_edge (Y, dir ? dir : UP, *t, 1.0);
    }
  return st.smobbed_copy ();
}

// Approximates the curve by straight segments between successive samples. Unlike most callbacks
// here, it answers a non-grob argument with empty skylines instead of a type error, and a curve
// with non-finite points gets the same answer.
VO_MAKE_GUARDED_SCHEME_CALLBACK (Slur, vertical_skylines, 1, no_skylines);
SCM
Slur::vertical_skylines (SCM smob)
{
  Grob *me = unsmob<Grob> (smob);
  if (!me)
    return Skyline_pair ().smobbed_copy ();
  SCM const q = get_property (me, "skyline-quantizing");
  // A missing, negative or non-integer setting falls back to 10, and larger requests are cut to
  // max_skyline_samples.
  unsigned n = is_scm<unsigned> (q) ? from_scm<unsigned> (q) : 10;
  n = std::min (n, max_skyline_samples);
  Bezier const curve = get_curve (me);
  if (!finite_curve (curve))
    return Skyline_pair ().smobbed_copy ();
  std::vector<Drul_array<Offset>> segments;
  Offset previous;
  for (unsigned i = 0; i < n; i++)
    {
      Offset const p = curve.curve_point (static_cast<double> (i) / n);
      if (i)
        segments.push_back (Drul_array<Offset> (previous, p));
      previous = p;
    }
  return Skyline_pair (segments, X).smobbed_copy ();
}

// A single cross-staff stem among the columns settles the question. Otherwise the slur is
// cross-staff when its columns and encompassed objects have a common vertical reference point
// other than the slur's own parent.
VO_MAKE_GUARDED_SCHEME_CALLBACK (Slur, calc_cross_staff, 1, not_cross_staff);
SCM
Slur::calc_cross_staff (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Slur::calc_cross_staff");
  std::vector<Grob *> const &cols = extract_grob_array (me, "note-columns");
  for (Grob *c : cols)
    if (Grob *s = Note_column::get_stem (c))
      if (scm_is_eq (get_property (s, "cross-staff"), SCM_BOOL_T))
        return SCM_BOOL_T;
  Grob *common = common_refpoint_of_array (cols, me, Y);
  // Separation items may hold elements from elsewhere, but replace_breakable_encompass_objects
  // keeps only those under the slur's parent, so they have no say here.
  for (Grob *g : extract_grob_array (me, "encompass-objects"))
    if (!has_interface<Separation_item> (g) && common)
      common = common->common_refpoint (g, Y);
  return scm_from_bool (common != me->get_parent (Y));
}

// Links an object to the current slurs according to its avoid-slur property. Objects inside are
// added to every open and ending slur, whereas objects outside or around follow a single slur. An
// object set to "ignore" is passed over silently, and any other value draws a warning and leaves
// the object unlinked.
void
Slur::auxiliary_acknowledge_extra_object (Grob_info const &info,
                                          std::vector<Grob *> &slurs,
                                          std::vector<Grob *> &end_slurs)
{
  if (slurs.empty () && end_slurs.empty ())
    return;
  Grob *e = info.grob ();
  SCM const avoid = get_property (e, "avoid-slur");
  // An open slur takes precedence over one that is ending; this is the slur the object's "slur"
  // pointer will name.
  Grob *slur = slurs.empty () ? end_slurs.front () : slurs.front ();

  // Ties are enclosed whatever their avoid-slur property says.
  if (e->internal_has_interface (vo_symbol2scm ("tie-interface"))
      || scm_is_eq (avoid, vo_symbol2scm ("inside")))
    {
      for (vsize i = slurs.size (); i-- > 0;)
        add_extra_encompass (slurs[i], e);
      for (vsize i = end_slurs.size (); i-- > 0;)
        add_extra_encompass (end_slurs[i], e);
      set_object (e, "slur", slur->self_cell ());
    }
  else if (scm_is_eq (avoid, vo_symbol2scm ("outside"))
           || scm_is_eq (avoid, vo_symbol2scm ("around")))
    {
      // The callbacks are chained, not set, so the object's existing offset is computed first and
      // passed in as their last argument.
      chain_offset_callback (
        e,
        Unpure_pure_container::make_smob (outside_slur_callback_proc,
                                          pure_outside_slur_callback_proc),
        Y);
      chain_callback (e, outside_slur_cross_staff_proc,
                      vo_symbol2scm ("cross-staff"));
      set_object (e, "slur", slur->self_cell ());
    }
  else if (!scm_is_eq (avoid, vo_symbol2scm ("ignore")))
    e->warning (_f ("Ignoring grob for slur: %s.  avoid-slur not set?",
                    e->name ().c_str ()));
}

// Returns the complete vertical offset: the one passed in plus whatever is needed to clear the
// curve. The offset comes back unchanged if the object has no slur or direction, if avoid-slur is
// neither "outside" nor "around", or if the curve is not finite.
VO_MAKE_GUARDED_SCHEME_CALLBACK_WITH_OPTARGS (Slur, outside_slur_callback, 1,
                                              1, same_offset);
SCM
Slur::outside_slur_callback (SCM grob, SCM offset_scm)
{
  Grob *me = vo_smob_arg<Grob> (grob, 1, "Slur::outside_slur_callback");
  if (SCM_UNBNDP (offset_scm))
    offset_scm = scm_from_int (0);
  Grob *slur = unsmob<Grob> (get_object (me, "slur"));
  SCM const avoid = get_property (me, "avoid-slur");
  bool const around = scm_is_eq (avoid, vo_symbol2scm ("around"));
  if (!slur || !(around || scm_is_eq (avoid, vo_symbol2scm ("outside"))))
    return offset_scm;
  Direction const dir = get_grob_direction (me);
  if (dir == CENTER)
    return offset_scm;

  // The object and the curve have different parents, so both are brought into common coordinates
  // before they are compared.
  Grob *cx = me->common_refpoint (slur, X);
  Grob *cy = me->common_refpoint (slur, Y);
  Bezier curve = get_curve (slur);
  if (!finite_curve (curve))
    return offset_scm;
  curve.translate (Offset (slur->relative_coordinate (cx, X),
                           slur->relative_coordinate (cy, Y)));

  Interval yext = robust_relative_extent (me, cy, Y);
  Interval const xext = robust_relative_extent (me, cx, X);
  Interval slur_wid (curve.control_[0][X], curve.control_[3][X]);
  if (xext.length () <= 0 || yext.length () <= 0)
    return offset_scm;
  // At least one side edge of the object must lie within the slur's horizontal span for it to be
  // moved.
  if (!slur_wid.contains (xext[LEFT]) && !slur_wid.contains (xext[RIGHT]))
    return offset_scm;

  // The test must see the object where the earlier callbacks put it, so the incoming offset is
  // added to its extent first; the padding then widens it both upward and downward.
  double const off = real_or (offset_scm, 0.0);
  yext.translate (off);
  yext.widen (real_or (get_property (me, "slur-padding"), 0.0));
  double const eps = 1e-5;

  bool move = false;
  if (!around)
    {
      // For "outside", any overlap in height at either side edge counts, and so does lying
      // entirely on the inner side: with direction UP, a curve at 3 moves an object whose padded
      // bottom is at 1. The eps keeps x strictly between the end points of the curve.
      auto hits = [&] (double x) {
        double const y = curve.get_other_coordinate (X, x);
        return dir == UP ? y >= yext[DOWN] : y <= yext[UP];
      };
      move = hits (std::max (xext[LEFT], curve.control_[0][X] + eps))
             || hits (std::min (xext[RIGHT], curve.control_[3][X] - eps));
    }
  else
    {
      // For "around", the object moves only if the curve cuts one of the four edges of its padded
      // box, so an object that fits wholly under the slur stays there. LEFT and RIGHT double as
      // DOWN and UP when the axis is Y.
      Box const b (xext, yext);
      for (Axis a : {X, Y})
        {
          Axis const other = a == X ? Y : X;
          for (Direction d : {LEFT, RIGHT})
            {
              for (double c : curve.get_other_coordinates (a, b[a][d]))
                if (b[other].contains (c))
                  {
                    move = true;
                    break;
                  }
              if (move)
                break;
            }
          if (move)
            break;
        }
    }
  if (!move)
    return vo_from_double (off);
  double const m = curve.minmax (X, std::max (curve.control_[0][X] + eps,
                                              xext[LEFT]),
                                 std::min (curve.control_[3][X] - eps,
                                           xext[RIGHT]),
                                 dir);
  // Puts the padded near edge on the curve's extreme over the object's width. With direction UP,
  // extent [1, 2], offset 0.5 and padding 0.2, the padded extent is [1.3, 2.7]; a curve peak of 3
  // gives 0.5 + 3 - 1.3 = 2.2, which places the real bottom at 3.2.
  double const result = off + m - yext[Direction (-dir)];
  return vo_from_double (std::isfinite (result) ? result : off);
}

// Guesses the shift as a quarter of the slur's estimated height, in the object's direction: offset
// 1, height 2 and direction UP give 1.5. A neutral direction adds nothing.
VO_MAKE_GUARDED_SCHEME_CALLBACK_WITH_OPTARGS (Slur, pure_outside_slur_callback,
                                              3, 1, same_pure_offset);
SCM
Slur::pure_outside_slur_callback (SCM grob, SCM start_scm, SCM end_scm,
                                  SCM offset_scm)
{
  Grob *me = vo_smob_arg<Grob> (grob, 1, "Slur::pure_outside_slur_callback");
  if (SCM_UNBNDP (offset_scm))
    offset_scm = scm_from_int (0);
  // A bad range bound becomes 0 here, where pure_height would raise an error.
  vsize const start = is_scm<vsize> (start_scm) ? from_scm<vsize> (start_scm) : 0;
  vsize const end = is_scm<vsize> (end_scm) ? from_scm<vsize> (end_scm) : 0;
  Grob *slur = unsmob<Grob> (get_object (me, "slur"));
  SCM const avoid = get_property (me, "avoid-slur");
  if (!slur
      || !(scm_is_eq (avoid, vo_symbol2scm ("outside"))
           || scm_is_eq (avoid, vo_symbol2scm ("around"))))
    return offset_scm;
  double const off = real_or (offset_scm, 0.0);
  Interval const e = slur->pure_y_extent (slur, start, end);
  double const r = off + get_grob_direction (me) * e.length () * 0.25;
  return vo_from_double (std::isfinite (r) ? r : off);
}

// An object placed by a slur depends on that slur's position, so it becomes cross-staff when the
// slur is. An earlier #t in the chain stands without looking at the slur.
VO_MAKE_GUARDED_SCHEME_CALLBACK (Slur, outside_slur_cross_staff, 2,
                                 previous_cross_staff);
SCM
Slur::outside_slur_cross_staff (SCM smob, SCM previous)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Slur::outside_slur_cross_staff");
  if (scm_is_eq (previous, SCM_BOOL_T))
    return SCM_BOOL_T;
  if (Grob *slur = unsmob<Grob> (get_object (me, "slur")))
    return scm_from_bool (
      scm_is_eq (get_property (slur, "cross-staff"), SCM_BOOL_T));
  return SCM_BOOL_F;
}

ADD_INTERFACE (
  Slur,
  "A slur.\n"
  "\n"
  "Slurs are formatted by trying a number of combinations of left/right end"
  " point, and then picking the slur with the lowest demerit score.  The"
  " combinations are generated by going from the base attachments (i.e.,"
  " note heads) in the direction in half space increments until we have"
  " covered @code{region-size} staff spaces.  The following properties may"
  " be set in the @code{details} list.\n"
  "\n"
  "@table @code\n"
  "@item region-size\n"
  "Size of region (in staff spaces) for determining potential endpoints in"
  " the Y direction.\n"
  "@item head-encompass-penalty\n"
  "Demerit to apply when note heads collide with a slur.\n"
  "@item stem-encompass-penalty\n"
  "Demerit to apply when stems collide with a slur.\n"
  "@item edge-attraction-factor\n"
  "Factor used to calculate the demerit for distances between slur"
  " endpoints and their corresponding base attachments.\n"
  "@item same-slope-penalty\n"
  "Demerit for slurs with attachment points that are horizontally"
  " aligned.\n"
  "@item steeper-slope-factor\n"
  "Factor used to calculate demerit only if this slur is not broken.\n"
  "@item non-horizontal-penalty\n"
  "Demerit for slurs with attachment points that are not horizontally"
  " aligned.\n"
  "@item max-slope\n"
  "The maximum slope allowed for this slur.\n"
  "@item max-slope-factor\n"
  "Factor that calculates demerit based on the max slope.\n"
  "@item free-head-distance\n"
  "The amount of vertical free space that must exist between a slur and"
  " note heads.\n"
  "@item absolute-closeness-measure\n"
  "Factor to calculate demerit for variance between a note head and slur.\n"
  "@item extra-object-collision-penalty\n"
  "Factor to calculate demerit for extra objects that the slur encompasses,"
  " including accidentals, fingerings, and tuplet numbers.\n"
  "@item accidental-collision\n"
  "Factor to calculate demerit for @code{Accidental} objects that the slur"
  " encompasses.  This property value replaces the value of"
  " @code{extra-object-collision-penalty}.\n"
  "@item extra-encompass-free-distance\n"
  "The amount of vertical free space that must exist between a slur and"
  " various objects it encompasses, including accidentals, fingerings, and"
  " tuplet numbers.\n"
  "@item extra-encompass-collision-distance\n"
  "This detail is currently unused.\n"
  "@item head-slur-distance-factor\n"
  "Factor to calculate demerit for variance between a note head and slur.\n"
  "@item head-slur-distance-max-ratio\n"
  "The maximum value for the ratio of distance between a note head and"
  " slur.\n"
  "@item gap-to-staffline-inside\n"
  "Minimum gap inside the curve of the slur where the slur is parallel to a"
  " staffline.\n"
  "@item gap-to-staffline-outside\n"
  "Minimum gap outside the curve of the slur where the slur is parallel to"
  " a staffline.\n"
  "@item free-slur-distance\n"
  "The amount of vertical free space that must exist between adjacent"
  " slurs.  This subproperty only works for @code{PhrasingSlur}.\n"
  "@item edge-slope-exponent\n"
  "Factor used to calculate the demerit for the slope of a slur near its"
  " endpoints; a larger value yields a larger demerit.\n"
  "@end table",
  "annotation avoid-slur control-points dash-definition details direction"
  " eccentricity encompass-objects height-limit inspect-quants"
  " line-thickness note-columns positions ratio thickness");
