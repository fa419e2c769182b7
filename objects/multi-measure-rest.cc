/*
 * Draws a rest over whole measures and reserves room for it. bar_width measures the space between
 * the bounding bar lines, and symbol_stencil turns the measure count into a row of church rests
 * or, past expand-limit, a thick bar with end strokes. print, height and set_spacing_rods share
 * symbol_stencil but pass it the real space, a huge one and zero, so the last two need no column
 * positions. percent places its sign with the same bar_width, and set_text_rods feeds the same rod
 * calculation from the grob's own stencil.
 */
#include "multi-measure-rest.hh"

#include "directional-element-interface.hh"
#include "font-interface.hh"
#include "font-metric.hh"
#include "grob-interface.hh"
#include "international.hh"
#include "item.hh"
#include "lookup.hh"
#include "moment.hh"
#include "paper-column.hh"
#include "percent-repeat-item.hh"
#include "rest.hh"
#include "rod.hh"
#include "spacing-options.hh"
#include "spanner.hh"
#include "staff-symbol-referencer.hh"
#include "staff-symbol.hh"
#include "warn.hh"

#include <algorithm>
#include <climits>
#include <cmath>

namespace
{
// Church rests are drawn from the maxima (-3) down to this log, the
// shortest rest glyph of the font.
constexpr int shortest_rest_log = 10;
// More measures than this always make an H-bar: the row of glyphs and its
// decomposition stay bounded whatever the property says.
constexpr int largest_expand_limit = 1000;

double
real_or (SCM x, double fallback)
{
  if (!scm_is_real (x))
    return fallback;
  // An infinite or NaN property would spread into widths and rods, so it falls back as well.
  double const v = scm_to_double (x);
  return std::isfinite (v) ? v : fallback;
}

// `measure-count' as an int: a real truncated towards zero and clamped to
// the 32-bit range; FALLBACK when it is no real number.
int
measure_count (Grob *me, int fallback)
{
  SCM const c = get_property (me, "measure-count");
  if (is_scm<int> (c))
    return from_scm<int> (c);
  if (!scm_is_real (c))
    return fallback;
  double const v = std::trunc (scm_to_double (c));
  // std::clamp lets a NaN through, and converting one to int is undefined. Otherwise 2.9 gives 2
  // and 1e12 gives INT_MAX.
  if (std::isnan (v))
    return fallback;
  return static_cast<int> (std::clamp (v, double (INT_MIN), double (INT_MAX)));
}

int
expand_limit (Grob *me)
{
  SCM const l = get_property (me, "expand-limit");
  if (!scm_is_exact_integer (l))
    return 10;
  // An integer too big for int keeps its sense: a positive one becomes the largest limit, a
  // negative one INT_MIN, below the counts that symbol_stencil draws.
  if (!is_scm<int> (l))
    return scm_is_true (scm_negative_p (l)) ? INT_MIN : largest_expand_limit;
  return std::min (from_scm<int> (l), largest_expand_limit);
}

Item *
column_of (Item *i)
{
  return i ? i->get_column () : nullptr;
}
} // namespace

void
Multi_measure_rest::add_column (Grob *me, Item *column)
{
  if (Spanner *s = to_spanner (me))
    add_bound_item (s, column);
}

Interval
Multi_measure_rest::bar_width (Spanner *me)
{
  SCM const pair = get_property (me, "spacing-pair");
  SCM const staff_bar = vo_symbol2scm ("staff-bar");
  Drul_array<SCM> syms (staff_bar, staff_bar);
  if (scm_is_pair (pair))
    syms = Drul_array<SCM> (scm_car (pair), scm_cdr (pair));

  // Bar lines at (10, 10.2) and (30, 30.2) give (10.2, 30). A bound without a column leaves its
  // side at the infinite end of an empty interval, so callers must test the result before use.
  Interval iv;
  for (Direction d : {LEFT, RIGHT})
    {
      Item *col = column_of (me->get_bound (d));
      if (!col)
        continue;
      Interval const w = Paper_column::break_align_width (col, syms[d]);
      iv[d] = w[-d];
    }
  return iv;
}

Stencil
Multi_measure_rest::symbol_stencil (Grob *me, double space)
{
  int const count = measure_count (me, 0);
  if (count < 1)
    return Stencil ();
  if (count > expand_limit (me))
    {
      // The bar is centred: space 20 gives a width of 14, from 3 to 17.
      Stencil s = big_rest (me, 0.7 * space);
      s.translate_axis (0.15 * space, X);
      return s;
    }
  Font_metric *font = Font_interface::get_default_font (me);
  if (!font)
    return Stencil ();
  return church_rest (me, font, count, calc_measure_duration_log (me), space);
}

// Picks from usable-duration-logs the longest duration that fits the measure or, when rounding up,
// the shortest that covers it. A log d stands for 2^-d whole notes. With logs -1, 0, 1 and 2 a 3/4
// measure gives 1, a half; rounded up it gives 0, a whole. Without a measure-length the length is
// 1.
int
calc_measure_duration_log (Grob *me)
{
  Spanner *sp = to_spanner (me);
  Item *left = sp ? sp->get_bound (LEFT) : nullptr;
  Moment const *len
    = left ? unsmob<Moment> (get_property (left, "measure-length")) : nullptr;
  double const length = len ? static_cast<double> (len->main_part_) : 1.0;

  bool round_up = scm_is_eq (get_property (me, "round-up-to-longer-rest"),
                             SCM_BOOL_T);
  if (len && !len->main_part_.is_infinity () && !round_up)
    {
      // Exceptions are compared as pairs of numerator and denominator, such as (3 . 2).
      SCM const key = scm_cons (scm_from_int64 (len->main_part_.num ()),
                                scm_from_int64 (len->main_part_.den ()));
      SCM const exceptions = get_property (me, "round-up-exceptions");
      if (vo_is_list (exceptions)
          && scm_is_true (scm_member (key, exceptions)))
        round_up = true;
    }

  SCM const logs = get_property (me, "usable-duration-logs");
  int smallest = INT_MAX;
  int largest = INT_MIN;
  // 15 and -15 lie outside the accepted logs, -3 to 10, and mean that nothing has matched yet.
  int result = round_up ? -15 : 15;
  if (vo_is_list (logs))
    for (SCM s = logs; scm_is_pair (s); s = scm_cdr (s))
      {
        SCM const e = scm_car (s);
        if (!is_scm<int> (e))
          continue;
        int const d = from_scm<int> (e);
        if (d < -3 || d > shortest_rest_log)
          continue;
        smallest = std::min (smallest, d);
        largest = std::max (largest, d);
        double const dur = std::ldexp (1.0, -d);
        if (round_up ? (dur >= length && d > result)
                     : (dur <= length && d < result))
          result = d;
      }
  if (smallest > largest)
    {
      me->warning (_ ("usable-duration-logs must be a non-empty list."
                      "  Falling back to whole rests."));
      return 0;
    }
  // No duration was short enough, so the shortest usable one is taken; the mirror case takes the
  // longest.
  if (result == 15)
    result = largest;
  if (result == -15)
    result = smallest;
  return result;
}

Stencil
Multi_measure_rest::church_rest (Grob *me, Font_metric *font,
                                 int measure_count, int duration_log,
                                 double space)
{
  // The total is in whole notes: 3 measures of log 0 give 3, drawn as a breve (2) and a whole (1).
  double total = measure_count * std::ldexp (1.0, -duration_log);
  if (!(total > 0) || !std::isfinite (total))
    return Stencil ();

  int const dir = static_cast<int> (get_grob_direction (me));
  Grob *staff = Staff_symbol_referencer::get_staff_symbol (me);
  bool const one_line
    = !staff || Staff_symbol::line_positions (staff).size () < 2;

  double s;
  SCM const sp = get_property (me, "staff-position");
  if (scm_is_real (sp))
    s = scm_to_double (sp);
  else
    {
      // On a staff of several lines the reference lies two positions below the whole rest, so dy
      // lifts that glyph by one staff space.
      if (total >= 1 && total < 2)
        s = Rest::staff_position_internal (me, 0, dir) - (one_line ? 0 : 2);
      else
        s = Rest::staff_position_internal (me, 1, dir);
      // Once stored, the position is read back by later calls, which then place the glyphs against
      // the same reference.
      set_property (me, "staff-position", vo_from_double (s));
    }

  double const h = Staff_symbol_referencer::staff_space (me);
  double const font_size = real_or (get_property (me, "font-size"), 0.0);
  std::vector<Stencil> glyphs;
  double width = 0.0;
  for (int i = -3; i <= shortest_rest_log && total > 0; i++)
    {
      double const dur = std::ldexp (1.0, -i);
      // Greedy from the longest: a duration is used as often as it fits before a shorter one is
      // tried. A remainder below the shortest glyph is dropped.
      while (dur <= total)
        {
          total -= dur;
          double p = Rest::staff_position_internal (me, i, dir);
          double offset = 0.0;
          if (one_line)
            {
              if (i == 0)
                p -= 2;
              else if (i < 0 && dir == 0)
                {
                  p -= 2;
                  offset = -2;
                }
            }
          else if (i == 0)
            offset = 2;
          Stencil g
            = font->find_by_name (Rest::glyph_name (me, i, "", true, offset));
          double dy = h / 2 * (p - s);
          // The power is the font's magnification. With staff space 1 the term is 0 at font size 0
          // and 0.5 at font size -6.
          if (i < 0)
            dy += h - std::pow (2.0, font_size / 6);
          g.translate_axis (dy, Y);
          if (!g.extent (X).is_empty ())
            width += g.extent (X).length ();
          glyphs.push_back (g);
        }
    }

  int const n = static_cast<int> (glyphs.size ());
  if (!n)
    return Stencil ();
  // This allows n - 1 gaps between the glyphs and one and a half at either end. Space 20 and 3
  // glyphs of total width 5 give a gap of 3 and a final shift of (15 - 6) / 2 = 4.5. A negative
  // gap means that the glyphs do not fit, as with the zero space of set_spacing_rods; they then
  // stand 1.0 apart.
  double gap = (space - width) / (n + 2);
  if (gap < 0)
    gap = 1.0;
  SCM const sep = get_property (me, "max-symbol-separation");
  double const limit
    = scm_is_real (sep) ? std::max (real_or (sep, 8.0), 1.0) : 8.0;
  gap = std::min (gap, limit);

  // glyphs runs from long to short and the row grows leftwards from its last entry, so the longest
  // rest ends up at the left.
  Stencil row = glyphs.back ();
  for (int k = n - 2; k >= 0; k--)
    row.add_at_edge (X, LEFT, glyphs[k], gap);
  row.align_to (X, LEFT);
  row.translate_axis (((space - width) - (n - 1) * gap) / 2, X);
  return row;
}

Stencil
Multi_measure_rest::big_rest (Grob *me, double width)
{
  double const t = real_or (get_property (me, "thick-thickness"), 1.0);
  double const e = real_or (get_property (me, "hair-thickness"), 0.1);
  double const h = Staff_symbol_referencer::staff_space (me);
  double const l
    = grob_layout_dimension (me, vo_symbol2scm ("line-thickness"), 0.1);

  // y is half the bar's thickness, b the full width of an end stroke. The box leaves out 2 * b,
  // which the strokes add again: width 10 and b 0.1 give 9.8 + 0.1 + 0.1.
  double const y = t * l * h / 2;
  double const b = e * l * h;
  Stencil m = Lookup::filled_box (
    Box (Interval (0, std::max (width - 2 * b, 0.0)), Interval (-y, y)), me);
  double const blot = width ? 0.8 * std::min (y, b) : 0.0;
  Stencil end = Lookup::round_filled_box (
    Box (Interval (-b / 2, b / 2), Interval (-h, h)), blot, me);
  m.add_at_edge (X, RIGHT, end, 0);
  m.add_at_edge (X, LEFT, end, 0);
  m.align_to (X, LEFT);
  return m;
}

void
Multi_measure_rest::calculate_spacing_rods (Grob *me, double width)
{
  Spanner *sp = to_spanner (me);
  Item *lb = sp ? sp->get_bound (LEFT) : nullptr;
  Item *rb = sp ? sp->get_bound (RIGHT) : nullptr;
  if (!lb || !rb)
    {
      me->programming_error ("Multi measure rest seems misplaced.");
      return;
    }
  Item *l = column_of (lb);
  Item *r = column_of (rb);
  if (!l || !r)
    {
      me->programming_error ("Multi measure rest seems misplaced.");
      return;
    }
  Item *lp = l->find_prebroken_piece (RIGHT);
  Item *rp = r->find_prebroken_piece (LEFT);

  double x = width;
  // Adds the space of one measure plus a part that grows with the logarithm of the count: 4
  // measures with space-increment 2 add 4. Raising the count to at least 1 keeps the logarithm
  // from going negative.
  if (unsmob<Grob> (get_object (l, "spacing"))
      || unsmob<Grob> (get_object (r, "spacing")))
    {
      Spacing_options options;
      options.init_from_grob (me);
      Moment const len = robust_scm2moment (get_property (l, "measure-length"),
                                            Moment (1));
      x += options.get_duration_space (len.main_part_);
      x += real_or (get_property (l, "full-measure-extra-space"), 0.0);
      int const count = std::max (measure_count (me, 1), 1);
      x += std::log2 (double (count))
           * real_or (get_property (me, "space-increment"), 0.0);
    }
  x += 2 * real_or (get_property (me, "bound-padding"), 0.0);
  double const minimum = real_or (get_property (me, "minimum-length"), 0.0);

  // A line may break at either column, so rods are set between the unbroken columns and also from
  // the piece after a break at l and to the piece before a break at r. Missing pieces are skipped.
  Item *pairs[4][2] = {{l, r}, {lp, r}, {l, rp}, {lp, rp}};
  for (auto &p : pairs)
    if (p[0] && p[1])
      {
        Rod rod;
        rod.item_drul_[LEFT] = p[0];
        rod.item_drul_[RIGHT] = p[1];
        rod.distance_ = std::max (
          minimum, Paper_column::minimum_distance (p[0], p[1]) + x);
        rod.add_to_cols ();
      }
}

VO_MAKE_SCHEME_CALLBACK (Multi_measure_rest, print, 1);
SCM
Multi_measure_rest::print (SCM smob)
{
  Spanner *me
    = to_spanner (vo_smob_arg<Grob> (smob, 1, "Multi_measure_rest::print"));
  if (!me)
    return SCM_EOL;
  Interval const iv = bar_width (me);
  Item *lb = me->get_bound (LEFT);
  if (iv.is_empty () || !lb || !std::isfinite (iv.length ()))
    return SCM_EOL;
  Item *col = column_of (lb);
  Grob *root = col ? col->get_parent (X) : nullptr;
  // iv is in the frame of the column's parent; taking off the bound's coordinate there makes the
  // offset relative to the left bound.
  double offset = iv[LEFT] - lb->relative_coordinate (root, X);
  offset = std::max (offset, 0.0);
  Stencil s = symbol_stencil (me, iv.length ());
  if (s.is_empty ())
    return SCM_EOL;
  s.translate_axis (offset, X);
  return s.smobbed_copy ();
}

VO_MAKE_SCHEME_CALLBACK (Multi_measure_rest, percent, 1);
SCM
Multi_measure_rest::percent (SCM smob)
{
  Spanner *me
    = to_spanner (vo_smob_arg<Grob> (smob, 1, "Multi_measure_rest::percent"));
  if (!me)
    return SCM_EOL;
  Stencil r = Percent_repeat_item_interface::x_percent (me, 1);
  if (r.is_empty (X))
    return SCM_EOL;
  // Centred on 0 first, so that the later move by x plus half the free width puts its middle
  // halfway between the bar lines.
  r.translate_axis (-r.extent (X).center (), X);

  Item *lb = me->get_bound (LEFT);
  Item *rb = me->get_bound (RIGHT);
  if (!lb || !rb)
    return SCM_EOL;
  Grob *common = lb->common_refpoint (rb, X);
  Interval const iv = bar_width (me);
  if (iv.is_empty () || !std::isfinite (iv.length ()))
    return SCM_EOL;
  double const x = std::max (iv[LEFT] - lb->relative_coordinate (common, X),
                             0.0);
  r.translate_axis (x + iv.length () / 2, X);
  return r.smobbed_copy ();
}

VO_MAKE_SCHEME_CALLBACK (Multi_measure_rest, height, 1);
SCM
Multi_measure_rest::height (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Multi_measure_rest::height");
  // The space changes the horizontal spread but not the height, so a huge value serves without
  // knowing where the bar lines are.
  Stencil const s = symbol_stencil (me, 1000000.0);
  Interval const y = s.extent (Y);
  if (y.is_empty ())
    return scm_cons (vo_from_double (0.0), vo_from_double (0.0));
  return scm_cons (vo_from_double (y[DOWN]), vo_from_double (y[UP]));
}

VO_MAKE_SCHEME_CALLBACK (Multi_measure_rest, set_spacing_rods, 1);
SCM
Multi_measure_rest::set_spacing_rods (SCM smob)
{
  Grob *me
    = vo_smob_arg<Grob> (smob, 1, "Multi_measure_rest::set_spacing_rods");
  // Zero space gives the narrowest drawing, whose width the rods must provide.
  Stencil const s = symbol_stencil (me, 0.0);
  double const w = s.extent (X).is_empty () ? 0.0 : s.extent (X).length ();
  calculate_spacing_rods (me, w);
  return SCM_UNSPECIFIED;
}

VO_MAKE_SCHEME_CALLBACK (Multi_measure_rest, set_text_rods, 1);
SCM
Multi_measure_rest::set_text_rods (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Multi_measure_rest::set_text_rods");
  Stencil const *s = me->get_stencil ();
  double const w
    = s && !s->extent (X).is_empty () ? s->extent (X).length () : 0.0;
  calculate_spacing_rods (me, w);
  return SCM_UNSPECIFIED;
}

ADD_INTERFACE (Multi_measure_rest,
               "A rest that spans a whole number of measures.",
               "bound-padding expand-limit hair-thickness"
               " max-symbol-separation measure-count minimum-length"
               " round-up-exceptions round-up-to-longer-rest space-increment"
               " spacing-pair thick-thickness usable-duration-logs ");
