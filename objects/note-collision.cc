/*
 * Moves note columns of different voices sideways where their heads or stems would collide.
 * calc_positioning_done drives it: get_clash_groups sorts the columns by direction and shift,
 * automatic_shift spreads each group outwards, and check_meshing_chords settles the innermost pair
 * by merging heads or returning a shift. Offsets are in head widths until the driver scales them,
 * and values from forced_shift replace automatic ones. The pair check also changes heads and dots,
 * so it is not a pure measurement.
 */
#include "note-collision.hh"

#include "axis-group-interface.hh"
#include "directional-element-interface.hh"
#include "grob-interface.hh"
#include "guarded-callback.hh"
#include "international.hh"
#include "item.hh"
#include "note-column.hh"
#include "pointer-group-interface.hh"
#include "rhythmic-head.hh"
#include "side-position-interface.hh"
#include "staff-symbol-referencer.hh"
#include "stem.hh"
#include "warn.hh"

#include <algorithm>
#include <cmath>

namespace
{
bool
is_true (SCM v)
{
  return scm_is_eq (v, SCM_BOOL_T);
}

// Strict overlap of two closed position ranges.
bool
overlaps (Interval const &a, Interval const &b)
{
  return a[DOWN] < b[UP] && b[DOWN] < a[UP];
}

bool
is_fa (SCM style)
{
  return scm_is_eq (style, vo_symbol2scm ("fa"))
         || scm_is_eq (style, vo_symbol2scm ("faThin"));
}

Grob *
dots_parent (Grob *head)
{
  Grob *dots = Rhythmic_head::get_dots (head);
  return dots ? dots->get_parent (X) : nullptr;
}

// A shift level as the comparison of equal levels reads it.
int
shift_level (SCM sh)
{
  // 2 gives 2, while 1.5 or an unset property gives 0.
  return scm_is_integer (sh) && scm_is_true (scm_exact_p (sh))
           ? robust_int (sh, 0)
           : 0;
}

SCM
positioning_fallback (SCM)
{
  return SCM_BOOL_T;
}
} // namespace

void
Note_collision_interface::add_column (Grob *me, Grob *ncol)
{
  // Asking a column for its X offset thereby goes through its parent, so the collision is resolved
  // first.
  set_property (ncol, "X-offset", Grob::x_parent_positioning_proc);
  Axis_group_interface::add_element (me, ncol);
}

Drul_array<std::vector<Grob *>>
Note_collision_interface::get_clash_groups (Grob *me)
{
  Drul_array<std::vector<Grob *>> groups;
  for (Grob *col : extract_grob_array (me, "elements"))
    {
      if (!col || !has_interface<Note_column> (col))
        continue;
      Direction d = Note_column::dir (col);
      // Stemless heads centred on the middle line go with the down
      // voices, as a stem there points by default.
      if (!d && !extract_grob_array (col, "note-heads").empty ())
        d = DOWN;
      if (!d)
        {
          col->programming_error ("note-column has no direction");
          continue;
        }
      groups[d].push_back (col);
    }
  // The front column of each group is the innermost one, which automatic_shift pairs with the
  // other group's front. Equal shifts keep the order of elements.
  for (Direction d : {DOWN, UP})
    std::stable_sort (groups[d].begin (), groups[d].end (),
                      Note_column::shift_less);
  return groups;
}

// Returns the shift of the innermost pair. automatic_shift applies it to the two columns with
// opposite signs, so 0.5 sets them one head width apart with the up column at the right; a
// negative value puts it at the left.
double
check_meshing_chords (Grob *me, Grob *up_col, Grob *down_col)
{
  Grob *stem_up = Note_column::get_stem (up_col);
  Grob *stem_down = Note_column::get_stem (down_col);
  if (!stem_up || !stem_down)
    return 0.0;

  Grob *hu = Note_column::first_head (up_col);
  Grob *hd = Note_column::first_head (down_col);
  if (!hu || !hd)
    return 0.0;
  Interval const eu = hu->extent (hu, X);
  Interval const ed = hd->extent (hd, X);
  int const thr
    = robust_int (get_property (me, "note-collision-threshold"), 1);

  std::vector<int> ups = Stem::note_head_positions (stem_up);
  std::vector<int> dps = Stem::note_head_positions (stem_down);
  if (ups.empty () || dps.empty ())
    return 0.0;

  // Positions run from low to high. With threshold 1, an up chord starting at 3 is clear of a down
  // chord ending at 1, as 3 > 2.
  if (ups.front () > dps.back () + thr)
    return 0.0;

  // The chords meet in a single pair of heads: up 1, 4 and down -3, 0 qualify with threshold 1,
  // since 4 and -3 are more than 1 away from that pair.
  bool touch = ups.front () >= dps.back ()
               && (dps.size () < 2 || ups.front () > dps[dps.size () - 2] + thr)
               && (ups.size () < 2 || ups[1] > dps.back () + thr);

  ups = Stem::note_head_positions (stem_up, true);
  dps = Stem::note_head_positions (stem_down, true);
  // A head moved off its place by hand leaves nothing to compare.
  if (ups.empty () || dps.empty ())
    return 0.0;

  // To merge, the up chord may not be lower than the down chord at either end. The tests below
  // also rule out whole notes and longer, and a half against a quarter even with
  // merge-differently-headed set.
  bool merge = ups.front () >= dps.front () && ups.back () >= dps.back ();
  int const ub = Rhythmic_head::duration_log (hu);
  int const db = Rhythmic_head::duration_log (hd);
  int const up_dots = Rhythmic_head::dot_count (hu);
  int const down_dots = Rhythmic_head::dot_count (hd);

  SCM const up_style = get_property (hu, "style");
  SCM const down_style = get_property (hd, "style");
  if (scm_is_false (scm_equal_p (up_style, down_style)))
    merge = false;
  else if (merge)
    {
      int const stem_ub = Stem::duration_log (stem_up);
      int const stem_db = Stem::duration_log (stem_down);
      if (ub <= 0 || db <= 0)
        merge = false;
      else if (up_dots != down_dots
               && !is_true (get_property (me, "merge-differently-dotted")))
        merge = false;
      else if (ub != db
               && !is_true (get_property (me, "merge-differently-headed")))
        merge = false;
      else if ((stem_ub == 1 && stem_db == 2) || (stem_ub == 2 && stem_db == 1))
        merge = false;
    }

  bool full = false, close = false, distant = false;
  // Walks both sorted lists, stepping past the lower head. A head strictly inside the other
  // chord's range blocks merging unless it meets a unison: for up 0, 4 and down 0, 1 the zeros
  // match, but 1 lies between 0 and 4.
  for (size_t i = 0, j = 0; i < ups.size () && j < dps.size ();)
    {
      int const u = ups[i];
      int const d = dps[j];
      int const gap = std::abs (u - d);
      if (u == d)
        {
          full = true;
          i++;
          j++;
        }
      else if (gap <= thr)
        {
          merge = false;
          if (u > d)
            {
              close = true;
              j++;
            }
          else
            {
              distant = true;
              i++;
            }
        }
      else
        {
          if (dps.front () < u && u < dps.back ())
            merge = false;
          else if (ups.front () < d && d < ups.back ())
            merge = false;
          if (u < d)
            i++;
          else
            j++;
        }
    }

  full = full || (close && distant) || (distant && (ub <= 0 || db <= 0));

  double shift = 1.0;
  bool stem_to_stem = false;
  bool const pdr = is_true (get_property (me, "prefer-dotted-right"));
  // With more dots on the down head, the up column goes to the left, out of the way of those dots.
  if ((full || ((close || distant) && pdr)) && up_dots < down_dots)
    {
      shift = -1;
      stem_to_stem = !touch;
    }
  else if (touch)
    {
      // A touching pair normally has the up column at the left. More dots on the up head can
      // reverse that; touch is then cleared so that the factors for the other cases apply.
      if ((full
           || (!Staff_symbol_referencer::on_line (me, ups.front ()) && pdr))
          && up_dots > down_dots)
        touch = false;
      else
        shift = -1;
    }

  if (merge && is_fa (up_style) && is_fa (down_style))
    {
      set_property (hu, "stem-attachment",
                    scm_cons (scm_from_int (0), scm_from_int (-1)));
      set_property (hu, "transparent", SCM_BOOL_T);
    }

  if (merge)
    {
      shift = 0;
      Grob *wipe = nullptr;
      Grob *undot = nullptr;
      // With equal logs the head with fewer dots is hidden, and with equal dots one set of dots
      // goes. With unequal logs the shorter note's head is hidden and the longer one's stays.
      if (ub == db)
        {
          if (down_dots < up_dots)
            wipe = undot = hd;
          else if (down_dots > up_dots)
            wipe = undot = hu;
          else
            undot = hd;
        }
      else if (db > ub)
        wipe = undot = hd;
      else
        {
          wipe = undot = hu;
          // The visible half-note head may be wider than the hidden one whose stem must meet it.
          // Right edges at 1.2 and 1.4 give about 0.071; both columns move by that, and 2 * 0.071
          // * 1.4 = 0.2 brings the edges together.
          if (Stem::duration_log (stem_down) == 1
              && Stem::duration_log (stem_up) >= 3 && ed[RIGHT] != 0)
            shift = (1 - eu[RIGHT] / ed[RIGHT]) * 0.5;
        }
      if (undot)
        if (Grob *dots = Rhythmic_head::get_dots (undot))
          dots->suicide ();
      if (wipe && wipe->is_live ())
        set_property (wipe, "transparent", SCM_BOOL_T);
    }
  else
    {
      double factor;
      // The order matters, as several flags can be set. For equal heads 0.5 puts them side by
      // side, more leaves a gap and less lets them overlap.
      if (stem_to_stem)
        factor = 0.65;
      else if (touch)
        factor = 0.5;
      else if (close)
        factor = 0.52;
      else if (full)
        factor = 0.5;
      else if (distant)
        factor = 0.4;
      else if (up_dots || down_dots)
        factor = 0.1;
      else
        factor = 0.17;
      shift *= factor;
    }

  // Scaled to the heads' shapes; a head without width leaves it.
  if (ed.length () > 1e-9)
    {
      // Up head (0, 1.2) against down head (0, 1.0) turns -0.5 into -0.6, so the columns end 1.2
      // apart, the width of the head at the left.
      if (shift < 0)
        shift *= (eu[RIGHT] - ed[LEFT]) / ed.length ();
      else
        shift *= (ed[RIGHT] - eu[LEFT]) / ed.length ();
    }

  // With the up column at the left, its dots would run into the down head, which becomes a support
  // they must clear. Otherwise the up heads become supports for the down head's dots.
  if (shift < -1e-6 && Rhythmic_head::get_dots (hu))
    {
      Grob *dc = dots_parent (hu);
      if (dc && has_named_interface (dc, "dot-column-interface"))
        Side_position_interface::add_support (dc, hd);
    }
  else if (Rhythmic_head::get_dots (hd))
    {
      Grob *dc = dots_parent (hd);
      if (dc && has_named_interface (dc, "dot-column-interface"))
        for (Grob *h : extract_grob_array (stem_up, "note-heads"))
          if (h)
            Side_position_interface::add_support (dc, h);
    }

  if (shift > 1e-6 && Rhythmic_head::get_dots (hd))
    {
      Grob *dc = dots_parent (hd);
      // The down chord's dots point up unless the up head's dots have a valid direction, which is
      // copied. A shared dot column or direction 0 leaves them alone.
      Direction dir = UP;
      bool keep = true;
      if (Grob *up_dot = Rhythmic_head::get_dots (hu))
        {
          if (up_dot->get_parent (X) == dc)
            keep = false;
          else
            {
              SCM d = get_property (up_dot, "direction");
              if (scm_is_integer (d) && scm_is_true (scm_exact_p (d)))
                {
                  int const v = robust_int (d, 1);
                  if (v >= -1 && v <= 1)
                    {
                      dir = Direction (v);
                      if (!v)
                        keep = false;
                    }
                }
            }
        }
      if (keep)
        for (Grob *h : extract_grob_array (stem_down, "note-heads"))
          if (h)
            if (Grob *dots = unsmob<Grob> (get_object (h, "dot")))
              set_property (dots, "direction", scm_from_int (dir));
    }

  return shift;
}

SCM
Note_collision_interface::automatic_shift (
  Grob *me, Drul_array<std::vector<Grob *>> const &groups)
{
  Drul_array<std::vector<Interval>> ext;
  Drul_array<Interval> all;
  Drul_array<std::vector<Grob *>> stems;
  for (Direction d : {UP, DOWN})
    {
      for (Grob *col : groups[d])
        {
          Interval_t<int> const hp = Note_column::head_positions_interval (col);
          Interval e;
          // A head takes one position on either side of its own: heads at 0 and 1 give (-1, 1) and
          // (0, 2), which overlap, while heads at 0 and 2 just touch.
          if (!hp.is_empty ())
            e = Interval (hp[DOWN] - 1.0, hp[UP] + 1.0);
          ext[d].push_back (e);
          all[d].unite (e);
          stems[d].push_back (Note_column::get_stem (col));
        }
    }

  double const inner
    = groups[UP].empty () || groups[DOWN].empty ()
        ? 0.0
        : check_meshing_chords (me, groups[UP][0], groups[DOWN][0]);

  Drul_array<std::vector<double>> offsets;
  for (Direction d : {UP, DOWN})
    {
      std::vector<Grob *> const &cols = groups[d];
      double const sd = d;
      double o = 0;
      for (size_t i = 0; i < cols.size (); i++)
        {
          if (i == 0)
            o = inner;
          else
            {
              SCM sh = get_property (cols[i], "horizontal-shift");
              if (!scm_is_number (sh))
                cols[i]->warning (
                  _ ("this Voice needs a \\voiceXx or \\shiftXx setting"));
              SCM prev = get_property (cols[i - 1], "horizontal-shift");
              bool const same = scm_is_number (sh)
                                && shift_level (sh) == shift_level (prev);
              // Columns of equal shift level stay in line with each other.
              if (!same)
                {
                  Interval const &e = ext[d][i];
                  Interval const &p = ext[d][i - 1];
                  // Overlapping heads need a full width. An up column below the previous one sends
                  // its stem past those heads and gets half a width. Above it, the previous stem
                  // passes this column, which costs a full width, or half without such a stem.
                  // Down columns mirror this.
                  if (overlaps (e, p))
                    o += 1.0;
                  else if (sd * e[-d] < sd * p[d])
                    o += Stem::is_valid_stem (stems[d][i]) ? 0.5 : 0.0;
                  else
                    o += Stem::is_valid_stem (stems[d][i - 1]) ? 1.0 : 0.5;
                }
              Interval const &e = ext[d][i];
              // Lower limits against the opposite group. As o carries over, they also push out the
              // columns that follow.
              if (!all[-d].is_empty () && sd * e[-d] < sd * all[-d][d])
                o = std::max (o, 0.5);
              if (!groups[-d].empty () && overlaps (e, ext[-d][0]))
                o = std::max (o, 1.0);
            }
          offsets[d].push_back (sd * o);
        }
    }

  std::vector<Grob *> const &ups = groups[UP];
  // Outer up columns stand to the right, where an inner column's dots go, so their stems become
  // supports for those dots.
  for (size_t i = 0; i < ups.size (); i++)
    if (Grob *dc = Note_column::dot_column (ups[i]))
      for (size_t j = i + 1; j < ups.size (); j++)
        if (Grob *stem = Note_column::get_stem (ups[j]))
          Side_position_interface::add_support (dc, stem);

  SCM result = SCM_EOL;
  for (Direction d : {UP, DOWN})
    for (size_t i = 0; i < groups[d].size (); i++)
      result = scm_cons (scm_cons (groups[d][i]->self_cell (),
                                   vo_from_double (offsets[d][i])),
                         result);
  return result;
}

SCM
Note_collision_interface::forced_shift (Grob *me)
{
  SCM result = SCM_EOL;
  for (Grob *col : extract_grob_array (me, "elements"))
    {
      if (!col)
        continue;
      SCM force = get_property (col, "force-hshift");
      if (scm_is_real (force))
        result = scm_cons (scm_cons (col->self_cell (), force), result);
    }
  return result;
}

std::vector<int>
Note_collision_interface::note_head_positions (Grob *me)
{
  std::vector<int> out;
  for (Grob *col : extract_grob_array (me, "elements"))
    if (col)
      if (Grob *stem = Note_column::get_stem (col))
        {
          std::vector<int> const ps = Stem::note_head_positions (stem);
          out.insert (out.end (), ps.begin (), ps.end ());
        }
  std::sort (out.begin (), out.end ());
  return out;
}

VO_MAKE_GUARDED_SCHEME_CALLBACK (Note_collision_interface,
                                 calc_positioning_done, 1,
                                 positioning_fallback);
SCM
Note_collision_interface::calc_positioning_done (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (
    smob, 1, "Note_collision_interface::calc_positioning_done");
  // Set before the work, so that a position asked for along the way does not start this callback
  // again.
  set_property (me, "positioning-done", SCM_BOOL_T);

  Drul_array<std::vector<Grob *>> const groups = get_clash_groups (me);
  // Computes the extents before a column is moved; the values themselves are dropped.
  for (Direction d : {UP, DOWN})
    for (size_t i = groups[d].size (); i-- > 0;)
      (void) groups[d][i]->extent (me, X);

  SCM const autos = automatic_shift (me, groups);
  SCM const hand = forced_shift (me);

  // DOWN comes last in the loop, so a down head's width is the unit where there is one.
  double wid = 0;
  for (Direction d : {UP, DOWN})
    if (!groups[d].empty ())
      if (Grob *h = Note_column::first_head (groups[d][0]))
        wid = h->extent (groups[d][0], X).length ();

  std::vector<Grob *> done;
  std::vector<double> amounts;
  double left = 0;
  // Forced shifts go in first; the next loop skips columns already listed, so these override the
  // automatic ones.
  for (SCM s = hand; scm_is_pair (s); s = scm_cdr (s))
    {
      done.push_back (unsmob<Grob> (scm_caar (s)));
      amounts.push_back (scm_to_double (scm_cdar (s)) * wid);
    }
  for (SCM s = autos; scm_is_pair (s); s = scm_cdr (s))
    {
      Grob *col = unsmob<Grob> (scm_caar (s));
      if (std::find (done.begin (), done.end (), col) != done.end ())
        continue;
      double const a = scm_to_double (scm_cdar (s)) * wid;
      done.push_back (col);
      amounts.push_back (a);
      left = std::min (left, a);
    }
  // Shifts of 0.5 and -0.5 with wid 1.3 give 0.65 and -0.65, which end as 1.3 and 0. Forced
  // columns get the same correction but do not influence it.
  for (size_t i = 0; i < done.size (); i++)
    done[i]->translate_axis (amounts[i] - left, X);
  return SCM_BOOL_T;
}

ADD_INTERFACE (Note_collision_interface,
               "An object that handles collisions between notes with"
               " different stem directions and horizontal shifts.  Most of"
               " the interesting properties are to be set in"
               " @ref{note-column-interface}: these are @code{force-hshift}"
               " and @code{horizontal-shift}.",
               "merge-differently-dotted merge-differently-headed"
               " note-collision-threshold positioning-done"
               " prefer-dotted-right ");
