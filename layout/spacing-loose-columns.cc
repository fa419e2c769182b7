// Columns that float between their neighbours instead of taking part in
// the chain of springs, and their placement once a line is broken.

#include "spacing-spanner.hh"

#include "column-x-positions.hh"
#include "grob-array.hh"
#include "item.hh"
#include "moment.hh"
#include "note-spacing.hh"
#include "paper-column.hh"
#include "pointer-group-interface.hh"
#include "rod.hh"
#include "spacing-interface.hh"
#include "spacing-options.hh"
#include "staff-spacing.hh"
#include "system.hh"

#include <algorithm>
#include <climits>

// Turns spacing wishes into neighbour links. A wish belongs to its left column and lists items on
// the right, so each usable pair can link both columns. set_springs runs it before pruning because
// is_loose_column reads these links.
void
Spacing_spanner::set_explicit_neighbor_columns (
  std::vector<Paper_column *> const &cols)
{
  for (Paper_column *col : cols)
    {
      std::vector<Grob *> const wishes = extract_grob_array (col, "spacing-wishes");
      for (vsize k = wishes.size (); k--;)
        {
          Item *wish = dynamic_cast<Item *> (wishes[k]);
          Paper_column *lc = wish ? wish->get_column () : nullptr;
          if (!lc)
            continue;
          int const lr = lc->get_rank ();
          std::vector<Grob *> const right = extract_grob_array (wish, "right-items");
          // Within one wish the lowest rank wins: if the items have ranks 5 and 7 and 7 is met
          // first, 5 replaces it; if 5 is met first, 7 fails the test.
          int min_rank = INT_MAX;
          for (vsize m = right.size (); m--;)
            {
              Item *it = dynamic_cast<Item *> (right[m]);
              Paper_column *rc = it ? it->get_column () : nullptr;
              if (!rc)
                continue;
              int const rr = rc->get_rank ();
              if (rr < min_rank)
                {
                  set_object (lc, "right-neighbor", rc->self_cell ());
                  min_rank = rr;
                }
              // The stored link is compared, so the highest left rank holds across wishes: for one
              // column, an offer from rank 5 replaces rank 3, and a later 3 changes nothing.
              Paper_column *ln
                = unsmob<Paper_column> (get_object (rc, "left-neighbor"));
              if (!ln || ln->get_rank () < lr)
                set_object (rc, "left-neighbor", lc->self_cell ());
            }
        }
    }
}

// Fills just the links that no wish has set, from the list order. It has to follow
// prune_loose_columns, so that the new links name kept columns and looseness is judged by wish
// links alone.
void
Spacing_spanner::set_implicit_neighbor_columns (
  std::vector<Paper_column *> const &cols)
{
  for (vsize i = 0; i < cols.size (); i++)
    {
      Paper_column *col = cols[i];
      if (!Paper_column::is_breakable (col) && !Paper_column::is_musical (col))
        continue;
      if (i && !unsmob<Grob> (get_object (col, "left-neighbor")))
        set_object (col, "left-neighbor", cols[i - 1]->self_cell ());
      if (i + 1 < cols.size () && !unsmob<Grob> (get_object (col, "right-neighbor")))
        set_object (col, "right-neighbor", cols[i + 1]->self_cell ());
    }
}

namespace
{
// A printed bar line in one of COL's staff-bar groups.
bool
has_printed_bar_line (Grob *col)
{
  // The walk goes from the column's elements to the groups of a break alignment, then to the bars
  // of a staff-bar group. A glyph-name that is not a string, or has no characters, counts as
  // unprinted.
  SCM const alignment = vo_symbol2scm ("break-alignment-interface");
  SCM const staff_bar = vo_symbol2scm ("staff-bar");
  std::vector<Grob *> const elts = extract_grob_array (col, "elements");
  for (vsize i = elts.size (); i--;)
    {
      Grob *g = elts[i];
      if (!g || !g->internal_has_interface (alignment))
        continue;
      std::vector<Grob *> const groups = extract_grob_array (g, "elements");
      for (vsize j = groups.size (); j--;)
        {
          Grob *h = groups[j];
          if (!h || !scm_is_eq (get_property (h, "break-align-symbol"), staff_bar))
            continue;
          for (Grob *bar : extract_grob_array (h, "elements"))
            {
              if (!bar)
                continue;
              SCM const glyph = get_property (bar, "glyph-name");
              if (scm_is_string (glyph) && scm_c_string_length (glyph))
                return true;
            }
        }
    }
  return false;
}

bool
is_loose_column (Grob *prev, Grob *col, Grob *next,
                 Spacing_options const *options)
{
  if (!scm_is_eq (get_property (col, "allow-loose-spacing"), SCM_BOOL_T))
    return false;
  // Grace columns are settled before the musical test, which would keep a musical one in the
  // chain, and before the neighbour test. A true result therefore does not promise that both
  // neighbour links exist.
  if ((options->strict_note_spacing_ || options->strict_grace_spacing_)
      && Paper_column::when_mom (col).grace_part_.sign ())
    return true;
  if (Paper_column::is_musical (col))
    return false;
  Item *r = unsmob<Item> (get_object (col, "right-neighbor"));
  Item *l = unsmob<Item> (get_object (col, "left-neighbor"));
  if (!r || !l)
    return false;
  // Content sitting right between its own neighbours stays.
  if (prev == l && next == r && col->extent (col, X).length () > 0)
    return false;
  for (Item *n : {l, r})
    if (!Paper_column::is_musical (n) && !Paper_column::is_breakable (n))
      return false;
  return !has_printed_bar_line (col);
}
} // namespace

// Takes loose columns out of COLS and leaves on each a between-cols pair for set_loose_columns to
// follow. COLS is replaced at the end, so the loop tests against the full list, including columns
// already found loose.
void
Spacing_spanner::prune_loose_columns (Grob *me,
                                      std::vector<Paper_column *> *cols,
                                      Spacing_options *options)
{
  std::vector<Paper_column *> kept;
  vsize const n = cols->size ();
  for (vsize i = 0; i < n; i++)
    {
      Paper_column *c = (*cols)[i];
      // The index checks come first because both list neighbours are read: of four columns, 1 and
      // 2 are tested and the ends stay.
      bool const loose = i && i + 1 < n
                         && is_loose_column ((*cols)[i - 1], c, (*cols)[i + 1],
                                             options);
      if (!loose)
        {
          kept.push_back (c);
          if (!Paper_column::is_breakable (c)
              && scm_is_pair (get_property (c, "labels"))
              && extract_grob_array (c, "elements").empty ())
            set_property (c, "maybe-loose", SCM_BOOL_T);
          continue;
        }
      // A loose breakable column stays in the list, because generate_pair_spacing also makes the
      // springs to its prebroken pieces. The mark lets it float when notes stand on both sides.
      if (Paper_column::is_breakable (c))
        {
          set_property (c, "maybe-loose", SCM_BOOL_T);
          kept.push_back (c);
          continue;
        }
      Item *r = unsmob<Item> (get_object (c, "right-neighbor"));
      Item *l = unsmob<Item> (get_object (c, "left-neighbor"));
      if (!l || !r)
        {
          // A grace column that strict grace spacing makes loose need not
          // have wishes of voices (a skip): it floats between the columns
          // next to it.
          set_object (c, "between-cols",
                      scm_cons ((*cols)[i - 1]->self_cell (),
                                (*cols)[i + 1]->self_cell ()));
        }
      else
        {
          // A stored neighbour may be loose itself, which is how the chains arise that
          // set_loose_columns follows. The rod set next keeps room free for the removed column.
          set_object (c, "between-cols",
                      scm_cons (l->self_cell (), r->self_cell ()));
          set_distances_for_loose_col (me, c, Drul_array<Item *> (l, r),
                                       options);
        }
    }
  *cols = kept;
}

// Puts one rod between the two neighbours, as long as the least distances on both sides of C
// together: 1.5 from the left neighbour to C and 2.0 from C to the right one give 3.5.
void
Spacing_spanner::set_distances_for_loose_col (Grob *me, Grob *c,
                                              Drul_array<Item *> next_door,
                                              Spacing_options const *options)
{
  Drul_array<double> dists (0.0, 0.0);
  SCM const note_spacing_iface = vo_symbol2scm ("note-spacing-interface");
  SCM const staff_spacing_iface = vo_symbol2scm ("staff-spacing-interface");
  for (Direction d : {LEFT, RIGHT})
    {
      Paper_column *lc
        = dynamic_cast<Paper_column *> (d == LEFT ? next_door[LEFT] : c);
      Paper_column *rc
        = dynamic_cast<Paper_column *> (d == LEFT ? c : next_door[RIGHT]);
      if (!lc || !rc)
        continue;
      std::vector<Grob *> const wishes = extract_grob_array (lc, "spacing-wishes");
      for (vsize k = wishes.size (); k--;)
        {
          Grob *sp = wishes[k];
          if (!sp || Spacing_interface::left_column (sp) != lc
              || Spacing_interface::right_column (sp) != rc)
            continue;
          Spring spring;
          if (sp->internal_has_interface (note_spacing_iface))
            spring = Note_spacing::get_spacing (
              sp, rc, note_spacing (me, lc, rc, options),
              options->spacing_increment_);
          else if (sp->internal_has_interface (staff_spacing_iface))
            spring = Staff_spacing::get_spacing (sp, rc, 0.0);
          else
            {
              sp->programming_error ("Subversive spacing wish");
              continue;
            }
          // Of several wishes for the same pair the largest least distance counts; with no
          // matching wish the side stays 0.
          dists[d] = std::max (dists[d], spring.min_distance ());
        }
    }
  Rod rod;
  rod.distance_ = dists[LEFT] + dists[RIGHT];
  rod.item_drul_ = next_door;
  rod.add_to_cols ();
}

namespace
{
Paper_column *
column_of (SCM cell)
{
  return unsmob<Paper_column> (cell);
}

// The space that the pair L, R of a clique asks for, ideal and tight.
void
clique_pair_space (Paper_column *l, Paper_column *r, double *ideal,
                   double *tight)
{
  Grob *s = unsmob<Grob> (get_object (l, "grace-spacing"));
  if (!s)
    s = unsmob<Grob> (get_object (l, "spacing"));
  Spacing_options options;
  if (s)
    options.init_from_grob (s);
  else
    l->programming_error ("Column without spacing object");
  Spring spring;
  if (Paper_column::is_musical (l) && Paper_column::is_musical (r))
    {
      spring = Spacing_spanner::note_spacing (s, l, r, &options);
      if (s && s->internal_has_interface (vo_symbol2scm ("note-spacing-interface")))
        spring = Note_spacing::get_spacing (s, r, spring,
                                            options.spacing_increment_);
    }
  else
    spring
      = Spacing_spanner::standard_breakable_column_spacing (s, l, r, &options);
  // The width of L is a floor for both values. With width 1.2, distance 3.0 and least distance
  // 0.8, ideal is 3.0 and tight is 1.2.
  double const w = l->extent (l, X).length ();
  *ideal = std::max (w, spring.distance ());
  *tight = std::max (w, spring.min_distance ());
}

// The right anchor of a clique ending at RIGHT on the line WHICH.
Item *
clique_right_anchor (System *which, Paper_column *right, Paper_column *last)
{
  Item *bound = which->get_bound (RIGHT);
  if (!right)
    {
      last->programming_error (
        "Can't attach loose column sensibly.  Attaching to end of system.");
      return bound;
    }
  if (right->get_system ())
    return right;
  // When the line breaks at RIGHT, the column itself is on no line, but its LEFT piece ends this
  // one.
  Item *end_piece = right->find_prebroken_piece (LEFT);
  if (end_piece && end_piece->get_system () == which)
    return end_piece;
  Paper_column *bound_col = bound ? bound->get_column () : nullptr;
  if (bound_col && bound_col->get_rank () < right->get_rank ())
    return bound;
  // RIGHT was left off the line (a column with nothing in it, as a spacer
  // in a voice of its own makes): the next column on the line stands in,
  // else the line's end.
  System *root = dynamic_cast<System *> (which->original ());
  // Ranks index this array: with RIGHT at rank 12 and the line's end at 15, ranks 13 and 14 are
  // tried.
  Grob_array *cols
    = root ? unsmob<Grob_array> (get_object (root, "columns")) : nullptr;
  if (cols && bound_col)
    for (vsize i = right->get_rank () + 1;
         static_cast<long> (i) < bound_col->get_rank () && i < cols->size ();
         i++)
      {
        Item *c = dynamic_cast<Item *> (cols->grob (i));
        if (c && c->get_system () == which)
          return c;
      }
  return bound;
}

// Where an unplaceable loose column goes: onto the nearest column of its
// line before it.
void
park_loose_column (Paper_column *loose, Column_x_positions const *posns,
                   System *which)
{
  // The line's columns must be in rising rank, since the scan stops at the first one not below
  // LOOSE. On a line with no columns LOOSE stays where it is.
  Paper_column *before = nullptr;
  for (Paper_column *c : posns->cols_)
    if (c->get_rank () < loose->get_rank ())
      before = c;
    else
      break;
  if (!before)
    before = posns->cols_.empty () ? nullptr : posns->cols_.front ();
  if (!before)
    return;
  Grob *common = loose->common_refpoint (before, X);
  if (!common)
    common = which;
  loose->translate_axis (before->relative_coordinate (common, X)
                           - loose->relative_coordinate (common, X),
                         X);
}
} // namespace

// Follows the between-cols pairs rightwards from each loose column until one has no usable pair,
// then spreads the columns found between the two anchors, at a spacing between tight and ideal. A
// loose column inside one chain also starts a chain on its own turn, with its left neighbour as
// the anchor.
void
set_loose_columns (System *which, Column_x_positions const *posns)
{
  if (posns->loose_cols_.empty ())
    return;
  // The whole list gets its system first: the walk below stops at a column that has none, and it
  // may pass through loose columns that come later in the list.
  for (Paper_column *c : posns->loose_cols_)
    c->set_system (which);

  std::vector<Item *> clique;
  std::vector<double> ideal, tight;
  for (Paper_column *start : posns->loose_cols_)
    {
      clique.clear ();
      Paper_column *loose = start;
      Paper_column *right = nullptr;
      Item *left = nullptr;
      while (true)
        {
          SCM const between = get_object (loose, "between-cols");
          if (!scm_is_pair (between) || !loose->get_system ())
            break;
          Paper_column *lc = column_of (scm_car (between));
          Paper_column *rc = column_of (scm_cdr (between));
          // Ranks only grow along a clique: a pair pointing back would
          // never end.
          if (!lc || !rc || rc->get_rank () <= loose->get_rank ())
            break;
          // The left anchor comes from the first pair alone. If the line broke at that column, its
          // RIGHT piece, which opens the line, replaces it.
          if (!left)
            {
              left = lc;
              if (!lc->get_system ())
                if (Item *piece = lc->find_prebroken_piece (RIGHT))
                  left = piece;
              clique.push_back (left);
            }
          clique.push_back (loose);
          loose = right = rc;
        }
      if (clique.empty ())
        {
          start->programming_error (
            "Can't attach loose column sensibly.  Attaching to end of system.");
          park_loose_column (start, posns, which);
          continue;
        }
      Item *anchor = clique_right_anchor (
        which, right, static_cast<Paper_column *> (clique.back ()));
      if (!anchor)
        {
          park_loose_column (start, posns, which);
          continue;
        }
      Grob *common = anchor->common_refpoint (left, X);
      if (!common)
        common = which;
      clique.push_back (anchor);

      // At least three entries exist here: left anchor, a loose column, right anchor. Entry k of
      // ideal and tight is the space from clique[k] to clique[k + 1]; entry 0 stays 0 because the
      // room is measured from the left anchor's right edge.
      vsize const n = clique.size ();
      ideal.assign (1, 0.0);
      tight.assign (1, 0.0);
      for (vsize j = 2; j < n; j++)
        {
          Paper_column *l = clique[j - 1]->get_column ();
          Paper_column *r = clique[j]->get_column ();
          double i = 0, t = 0;
          if (l && r)
            clique_pair_space (l, r, &i, &t);
          ideal.push_back (i);
          tight.push_back (t);
        }
      double sum_ideal = 0, sum_tight = 0;
      for (vsize k = 0; k < ideal.size (); k++)
        {
          sum_ideal += ideal[k];
          sum_tight += tight[k];
        }
      double const available
        = anchor->relative_coordinate (common, X)
          - robust_relative_extent (left, common, X)[RIGHT];
      // After a margin of 0.15, the factor tells how far from tight to ideal the room allows:
      // available 5.15, tight 3 and ideal 7 give 2 / 4 = 0.5. Equal sums would divide by zero, so
      // they are handled apart.
      double const num = available - 0.15 - sum_tight;
      double const den = sum_ideal - sum_tight;
      double factor = den != 0.0 ? num / den : (num < 0 ? 0.0 : 1.0);
      // Below 0 the columns keep tight spacing even if they run into the left anchor; above 1 they
      // keep the ideal one and spare room stays on the left.
      factor = std::clamp (factor, 0.0, 1.0);
      // Placement goes right to left because each target is measured from clique[m + 1], which
      // must already be in place. With four entries m is 2, then 1; the anchors do not move.
      for (vsize m = n - 1; --m >= 1;)
        {
          double const target
            = clique[m + 1]->relative_coordinate (common, X)
              - (tight[m] + factor * (ideal[m] - tight[m]));
          clique[m]->translate_axis (
            target - clique[m]->relative_coordinate (common, X), X);
        }
    }
}
