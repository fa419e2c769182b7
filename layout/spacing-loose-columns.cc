// Columns that float between their neighbours instead of taking part in
// the chain of springs.

#include "spacing-spanner.hh"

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

#include <climits>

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
              Paper_column *ln
                = unsmob<Paper_column> (get_object (rc, "left-neighbor"));
              if (!ln || ln->get_rank () < lr)
                set_object (rc, "left-neighbor", lc->self_cell ());
            }
        }
    }
}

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
          c->programming_error ("Cannot determine neighbors for floating column.");
          set_object (c, "between-cols",
                      scm_cons ((*cols)[i - 1]->self_cell (),
                                (*cols)[i + 1]->self_cell ()));
        }
      else
        {
          set_object (c, "between-cols",
                      scm_cons (l->self_cell (), r->self_cell ()));
          set_distances_for_loose_col (me, c, Drul_array<Item *> (l, r),
                                       options);
        }
    }
  *cols = kept;
}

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
          dists[d] = std::max (dists[d], spring.min_distance ());
        }
    }
  Rod rod;
  rod.distance_ = dists[LEFT] + dists[RIGHT];
  rod.item_drul_ = next_door;
  rod.add_to_cols ();
}
