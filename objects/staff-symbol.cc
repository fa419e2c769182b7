/*
 * Draws the lines of a staff and works out which positions hold a line or call for ledger lines.
 * The line positions are the base: print puts one copy of a horizontal line at each, height needs
 * only their outer limits, and the ledger code measures a note from the nearest one. A usable
 * line-positions list takes the place of line-count throughout. Properties are read afresh on
 * every call and nothing is cached here, so no call has to come before another. Values of the
 * wrong type are dropped or give way to a default.
 */
#include "staff-symbol.hh"

#include "grob-interface.hh"
#include "grob.hh"
#include "item.hh"
#include "lookup.hh"
#include "music.hh"
#include "paper-column.hh"
#include "spanner.hh"
#include "stencil.hh"
#include "parse-scm.hh"
#include "global-vars.hh"
#include "international.hh"
#include "warn.hh"

#include <algorithm>
#include <cmath>

namespace
{
bool
is_finite_real (SCM x)
{
  return scm_is_real (x) && std::isfinite (scm_to_double (x));
}

// scm_ilength gives -1 for an improper or circular list, so this also guards the list walks that
// follow it.
bool
is_nonempty_list (SCM x)
{
  return scm_is_pair (x) && scm_ilength (x) > 0;
}

// Keeps the order of the list and silently skips whatever is not a finite real, so the result may
// be shorter than the list, or empty.
std::vector<double>
finite_reals (SCM list)
{
  std::vector<double> v;
  vo_for_each (list, [&] (SCM x) {
    if (is_finite_real (x))
      v.push_back (scm_to_double (x));
  });
  return v;
}

// A pattern element: a real, or a bracketed group of reals.
struct Ledger_element
{
  // Holds at least one value in every element that ledger_pattern makes; pattern_ledgers reads
  // members[0] without a test.
  std::vector<double> members;
};

std::vector<Ledger_element>
ledger_pattern (SCM list)
{
  std::vector<Ledger_element> pattern;
  vo_for_each (list, [&] (SCM x) {
    if (is_finite_real (x))
      pattern.push_back ({{scm_to_double (x)}});
    else if (is_nonempty_list (x))
      {
        std::vector<double> members = finite_reals (x);
        // A group with members of another type is left out whole.
        if (!members.empty ()
            && static_cast<long> (members.size ()) == scm_ilength (x))
          pattern.push_back ({members});
      }
  });
  return pattern;
}

// Element visits of one pattern walk; a pattern this dense is no staff's.
constexpr long max_pattern_steps = 100000;

// Repeats the pattern up or down the staff and collects what falls between the nearest line and
// the note. The period is the spread of the elements' first members. With pattern (0 2), nearest
// 4, pos 8 and no extra, the period is 2 and the range 4.5 to 8.5: the walk meets 6, 8 and 10, and
// keeps 6 and 8.
std::vector<double>
pattern_ledgers (Grob *me, std::vector<Ledger_element> const &pattern,
                 double nearest, int pos, int dir, double extra)
{
  std::vector<double> candidates;
  double lo = pattern[0].members[0], hi = lo;
  for (Ledger_element const &e : pattern)
    {
      lo = std::min (lo, e.members[0]);
      hi = std::max (hi, e.members[0]);
    }
  double const cycle = hi - lo;
  // The walk starts at element 1, so a lone element would be out of range there, and a tiny period
  // would divide by almost zero.
  if (pattern.size () == 1 || cycle < 0.1)
    return candidates;

  // The half step leaves out the nearest line itself and takes in a ledger at the note's own
  // position. Below the staff the two limits come out in reverse, hence the min and max.
  double const a = nearest + dir * 0.5;
  double const b = pos + dir * 0.5 + dir * extra;
  Interval const fill (std::min (a, b), std::max (a, b));
  double n = std::floor ((fill[LEFT] - lo) / cycle);
  double current = -HUGE_VAL;
  long steps = 0;
  // Element 0 is passed over on each round; wrapping back to element 1 moves on by one period.
  for (std::size_t i = 1;; i = i + 1 < pattern.size () ? i + 1 : (n++, 1))
    {
      if (++steps > max_pattern_steps)
        {
          me->programming_error ("ledger-positions pattern too dense");
          return {};
        }
      std::vector<double> const &m = pattern[i].members;
      for (std::size_t k = 0; k < m.size (); k++)
        {
          current = m[k] + n * cycle;
          if (fill.contains (current))
            {
              // One member within the range brings in its whole group, even members outside the
              // range.
              for (double v : m)
                candidates.push_back (v + n * cycle);
              // The test that ends the walk must see the group's last member, not the one that
              // matched.
              current = m.back () + n * cycle;
              break;
            }
          if (m.size () == 1)
            break;
        }
      if (current > fill[RIGHT])
        break;
    }
  return candidates;
}

// The procedure that the staff's ledger-positions-function gives, or #f.
SCM
ledger_function (Grob *me)
{
  SCM form = get_property (me, "ledger-positions-function");
  if (!is_nonempty_list (form))
    return SCM_BOOL_F;
  Input const *where = me->origin ();
  SCM proc = evaluate_embedded_scheme (form, where ? *where : Input (),
                                       be_safe_global, nullptr);
  return vo_is_procedure (proc) ? proc : SCM_BOOL_F;
}
} // namespace

namespace
{
// The layout's dimension LAYOUT_SYM times the staff's own factor OWN_SYM
// when that is a real.
double
scaled_dimension (Grob *me, SCM layout_sym, double fallback, SCM own_sym)
{
  double d = grob_layout_dimension (me, layout_sym, fallback);
  SCM own = me->internal_get_property (own_sym);
  if (scm_is_real (own))
    d *= scm_to_double (own);
  return d;
}
} // namespace

double
Staff_symbol::staff_space (Grob *me)
{
  return scaled_dimension (me, vo_symbol2scm ("staff-space"), 1.0,
                           vo_symbol2scm ("staff-space"));
}

double
Staff_symbol::get_line_thickness (Grob *me)
{
  return scaled_dimension (me, vo_symbol2scm ("line-thickness"), 0.0,
                           vo_symbol2scm ("thickness"));
}

// Both halves of the pair must be real, or both defaults stand. With a line thickness of 0.1 and a
// staff space of 1, the defaults give 0.1 + 0.1 = 0.2.
double
Staff_symbol::get_ledger_line_thickness (Grob *me)
{
  SCM p = get_property (me, "ledger-line-thickness");
  double a = 1.0, b = 0.1;
  if (scm_is_pair (p) && scm_is_real (scm_car (p)) && scm_is_real (scm_cdr (p)))
    {
      a = scm_to_double (scm_car (p));
      b = scm_to_double (scm_cdr (p));
    }
  return a * get_line_thickness (me) + b * staff_space (me);
}

int
Staff_symbol::internal_line_count (Grob *me)
{
  SCM c = get_property (me, "line-count");
  // A missing or non-integer count means no lines. A negative one is passed on, and the loop in
  // line_positions then makes none.
  int const n = is_scm<int32_t> (c) ? from_scm<int32_t> (c) : 0;
  // The lines are made one by one: input must not size that.
  if (n > max_line_count)
    {
      me->warning (_f ("too many staff lines (%s), drawing none",
                       std::to_string (n).c_str ()));
      return 0;
    }
  return n;
}

// From the top down, two positions apart and centred on 0: a count of 5 gives 4, 2, 0, -2, -4, and
// 4 gives 3, 1, -1, -3. A line-positions list without any finite real gives no lines; it does not
// fall back to the count.
std::vector<double>
Staff_symbol::line_positions (Grob *me)
{
  SCM lp = get_property (me, "line-positions");
  if (is_nonempty_list (lp))
    return finite_reals (lp);
  std::vector<double> v;
  int const n = internal_line_count (me);
  for (long i = 0; i < n; i++)
    v.push_back (n - 1 - 2.0 * i);
  return v;
}

Interval
Staff_symbol::line_span (Grob *me)
{
  SCM lp = get_property (me, "line-positions");
  Interval s;
  if (is_nonempty_list (lp))
    {
      for (double p : finite_reals (lp))
        s.add_point (p);
      return s;
    }
  double const n = internal_line_count (me);
  // A count of 5 gives -4 to 4. For 0 the ends cross, 1 to -1, which makes the interval empty, as
  // height expects of a staff without lines.
  return Interval (1 - n, n - 1);
}

// Three sources in order of rank: the head's own list, the staff's procedure, then the computed
// lines. Only the computed ones are held to the distance limit and cleared of staff lines.
std::vector<double>
Staff_symbol::ledger_positions (Grob *me, int pos, Grob const *head)
{
  if (head)
    {
      SCM own = get_property (head, "ledger-positions");
      if (is_nonempty_list (own))
        return finite_reals (own);
    }

  if (SCM proc = ledger_function (me); scm_is_true (proc))
    {
      SCM r = call_user_procedure (me, proc,
                                   scm_list_2 (me->self_cell (),
                                               scm_from_int (pos)));
      // A call without a value or with something other than a proper list gives no ledgers.
      if (SCM_UNBNDP (r) || scm_ilength (r) < 0)
        return {};
      return finite_reals (r);
    }

  std::vector<double> lines = line_positions (me);
  if (lines.empty ())
    return {};
  double nearest = lines[0];
  double dist = std::fabs (lines[0] - pos);
  // The strict comparison lets the earlier line win a tie.
  for (double l : lines)
    if (std::fabs (l - pos) < dist)
      {
        nearest = l;
        dist = std::fabs (l - pos);
      }
  if (dist < 0.5)
    return {};
  int const dir = pos > nearest ? 1 : -1;
  SCM ex = get_property (me, "ledger-extra");
  double const extra = is_finite_real (ex) ? scm_to_double (ex) : 0.0;
  // Bounds the work below, as the number of ledgers grows with the distance; the size of the extra
  // counts too.
  if (dist + std::fabs (extra) > max_ledger_distance)
    {
      me->programming_error ("no ledger lines this far from the staff: "
                             + std::to_string (pos));
      return {};
    }

  std::vector<double> candidates;
  std::vector<Ledger_element> pattern
    = ledger_pattern (get_property (me, "ledger-positions"));
  if (pattern.empty ())
    {
      // One ledger for every two whole positions, outermost first. From a line at 4, a note at 8
      // gives 8 and 6; a note at 7 gives 6 alone.
      long const k = static_cast<long> (std::floor ((dist + extra) * 0.5));
      for (long i = k; i >= 1; i--)
        candidates.push_back (nearest + 2.0 * dir * i);
    }
  else
    candidates = pattern_ledgers (me, pattern, nearest, pos, dir, extra);

  // With unevenly spaced lines or a pattern group, a ledger can land on a staff line. The match is
  // exact.
  std::erase_if (candidates, [&] (double c) {
    return std::find (lines.begin (), lines.end (), c) != lines.end ();
  });
  return candidates;
}

bool
Staff_symbol::on_line (Grob *me, int pos, bool allow_ledger)
{
  if (!is_nonempty_list (get_property (me, "line-positions"))
      && !is_nonempty_list (get_property (me, "ledger-positions")))
    {
      long long const n = internal_line_count (me);
      // Lines have the parity opposite to the count: with 5 lines, position 4 gives 9, odd, so on
      // a line. The test is against 0 because the remainder is -1 for a negative odd sum. The wide
      // type keeps the sum from overflowing.
      bool const on = ((pos + n) % 2) != 0;
      if (allow_ledger)
        return on;
      return on && -n < pos && pos < n;
    }
  std::vector<double> lines = line_positions (me);
  if (std::find (lines.begin (), lines.end (), pos) != lines.end ())
    return true;
  if (!allow_ledger)
    return false;
  std::vector<double> ledgers = ledger_positions (me, pos);
  return std::find (ledgers.begin (), ledgers.end (), pos) != ledgers.end ();
}

VO_MAKE_SCHEME_CALLBACK (Staff_symbol, height, 1);
SCM
Staff_symbol::height (SCM smob)
{
  Grob *me = unsmob<Grob> (smob);
  if (!me)
    vo_wrong_smob_arg (Grob::is_smob, smob, 1, "Staff_symbol::height");
  Interval const span = line_span (me);
  if (span.is_empty ())
    return scm_cons (vo_from_double (0.0), vo_from_double (0.0));
  double const h = staff_space (me) / 2;
  // Five lines with a space of 1 and a thickness of 0.1 reach from -2.05 to 2.05. The min and max
  // keep the ends in order should the staff space be negative.
  double const a = span[DOWN] * h, b = span[UP] * h;
  double const t = get_line_thickness (me);
  return scm_cons (vo_from_double (std::min (a, b) - t / 2),
                   vo_from_double (std::max (a, b) + t / 2));
}

VO_MAKE_SCHEME_CALLBACK (Staff_symbol, print, 1);
SCM
Staff_symbol::print (SCM smob)
{
  Spanner *me = unsmob<Spanner> (smob);
  if (!me)
    vo_wrong_smob_arg (Spanner::is_smob, smob, 1, "Staff_symbol::print");
  Item *bounds[2] = {me->get_bound (LEFT), me->get_bound (RIGHT)};
  if (!bounds[0] || !bounds[1])
    {
      me->programming_error ("staff symbol has no bound");
      return Stencil ().smobbed_copy ();
    }
  Grob *common = bounds[0]->common_refpoint (bounds[1], X);
  if (common)
    common = common->common_refpoint (me, X);
  // The prefatory widths are measured in the bounds' parents: a staff
  // whose two bounds are one column (a score of one column) is measured
  // there too.
  for (Item *b : bounds)
    if (Grob *p = b->get_parent (X))
      if (common)
        common = common->common_refpoint (p, X);
  double const t = get_line_thickness (me);

  Interval span;
  SCM const width = get_property (me, "width");
  for (Direction d : {LEFT, RIGHT})
    {
      if (d == RIGHT && scm_is_real (width))
        {
          // This is the right end in the common frame, not a length from the left end. It takes
          // off its half thickness here because continue skips the step below.
          span[d] = scm_to_double (width) - t / 2;
          continue;
        }
      Item *b = bounds[d == LEFT ? 0 : 1];
      if (b->extent (b, X).is_empty ()
          || (b->break_status_dir () && me->broken_neighbor (d)))
        span[d] = b->relative_coordinate (common, X);
      else
        {
          SCM syms = d == RIGHT ? get_property (me, "break-align-symbols")
                                : vo_symbol2scm ("break-alignment");
          span[d] = Paper_column::break_align_width (b, syms)[d];
        }
      // Moves either end inwards by half the line thickness.
      span[d] -= (d == LEFT ? -t : t) / 2;
    }
  // The ends were measured from the common parent, but the stencil is drawn from the staff
  // symbol's own origin.
  double const own = me->relative_coordinate (common, X);
  span[LEFT] -= own;
  span[RIGHT] -= own;

  Stencil const line = Lookup::horizontal_line (span, t);
  double const space = staff_space (me);
  Stencil lines;
  for (double p : line_positions (me))
    lines.add_stencil (line.translated (Offset (0, p * space / 2)));
  return lines.smobbed_copy ();
}

ADD_INTERFACE (Staff_symbol,
               "This spanner draws the lines of a staff.  A staff symbol"
               " defines a vertical unit, the @emph{staff space}.  Quantities"
               " that go by a half staff space are called @emph{positions}."
               "  The center (i.e., middle line or space) is position@tie{}0."
               " The length of the symbol may be set by hand through the"
               " @code{width} property.",
               "break-align-symbols ledger-extra ledger-line-thickness "
               "ledger-positions ledger-positions-function line-count "
               "line-positions staff-space thickness width ");
