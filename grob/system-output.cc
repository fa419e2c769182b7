// A line system as a paper system: the stencils of its grobs by layer,
// and the footnotes of its columns.

#include "system.hh"

#include "grob-array.hh"
#include "international.hh"
#include "item.hh"
#include "lookup.hh"
#include "output-def.hh"
#include "page-layout-problem.hh"
#include "paper-column.hh"
#include "paper-score.hh"
#include "paper-system.hh"
#include "pointer-group-interface.hh"
#include "request-limits.hh"
#include "prob.hh"
#include "program-option.hh"
#include "skyline-pair.hh"
#include "staff-symbol-referencer.hh"
#include "stencil.hh"
#include "text-interface.hh"
#include "vora-imports.hh"
#include "music.hh"
#include "warn.hh"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Vora
{
// Starts as #f, so code that calls it must first check that it holds a procedure, as the note
// height computation does.
Scm_variable layout_extract_page_properties (module,
                                             "layout-extract-page-properties",
                                             SCM_BOOL_F);
} // namespace Vora

namespace
{
// Holds the layer beside the grob so that sorting does not look the property up again for each
// comparison. The order ignores the grob, which is why equal layers depend on a stable sort.
struct Layer_entry
{
  Grob *grob_;
  int layer_;
  bool operator< (Layer_entry const &b) const { return layer_ < b.layer_; }
};

int
layer_of (Grob *g)
{
  SCM l = get_property (g, "layer");
  // Both tests are needed because scm_to_int32 raises a Scheme error for a value that is not an
  // integer or does not fit; such values fall back to layer 1.
  if (scm_is_exact_integer (l)
      && scm_is_signed_integer (l, std::numeric_limits<int32_t>::min (),
                                std::numeric_limits<int32_t>::max ()))
    return scm_to_int32 (l);
  return 1;
}
} // namespace

// Builds the paper system for one line: collects the grobs' stencils in layer order, moves them to
// their place relative to this system, joins them into one expression and attaches the page
// breaking data taken from the bounds. Post-processing has to run first, before layers, stencils
// and coordinates are read.
SCM
System::get_paper_system ()
{
  post_processing ();

  std::vector<Layer_entry> entries;
  for (Grob *g : all_elements_->array ())
    entries.push_back ({g, layer_of (g)});
  // Equal layers keep the order of the array.
  std::stable_sort (entries.begin (), entries.end ());

  SCM exprs = SCM_EOL;
  // Points at the end of the list, so an append takes constant time and the expressions stay in
  // sorted order without a final reversal.
  SCM *tail = &exprs;
  for (Layer_entry const &e : entries)
    {
      Grob *g = e.grob_;
      Stencil st = g->get_print_stencil ();
      if (scm_is_null (st.expr ()))
        continue;
      Offset o (g->relative_coordinate (this, X),
                g->relative_coordinate (this, Y));
      SCM extra = get_property (g, "extra-offset");
      if (scm_is_pair (extra) && scm_is_real (scm_car (extra))
          && scm_is_real (scm_cdr (extra)))
        {
          // The extra offset is given in staff spaces: (1 . 2) with a staff space of 0.8 moves the
          // stencil by 0.8 and 1.6. A value that is not a pair of reals is ignored.
          double const ss = Staff_symbol_referencer::staff_space (g);
          o += Offset (scm_to_double (scm_car (extra)) * ss,
                       scm_to_double (scm_cdr (extra)) * ss);
        }
      // An offset set far off by the input is the input's fault: say
      // so where the grob comes from, before the stencil's own check.
      for (Axis a : {X, Y})
        if (!(std::fabs (o[a]) <= 1e6))
          {
            // The negated comparison catches NaN as well as large values. Just the failing axis is
            // reset, so a good offset on the other one survives.
            g->warning (_f ("improbable offset for %s: %f staff spaces; "
                            "setting to zero",
                            g->name ().c_str (), o[a]));
            o[a] = 0.0;
          }
      st.translate (o);
      *tail = scm_cons (st.expr (), SCM_EOL);
      tail = SCM_CDRLOC (*tail);
    }
  // Put at the front after the loop, so the system's own stencil precedes those of its grobs
  // whatever their layers are.
  if (Stencil *me = get_stencil ())
    exprs = scm_cons (me->expr (), exprs);

  Stencil sys_stencil (Box (extent (this, X), extent (this, Y)),
                       scm_cons (vo_symbol2scm ("combine-stencil"), exprs));
  if (debug_skylines)
    if (Skyline_pair const *sky
        = unsmob<Skyline_pair> (get_property (this, "vertical-skylines")))
      {
        // Upper outline red, lower green.
        Stencil const up
          = Lookup::points_to_line_stencil (0.1, (*sky)[UP].to_points (X));
        Stencil const down
          = Lookup::points_to_line_stencil (0.1, (*sky)[DOWN].to_points (X));
        sys_stencil.add_stencil (up.in_color (1, 0, 0));
        sys_stencil.add_stencil (down.in_color (0, 1, 0));
      }
  Grob *left = get_bound (LEFT);
  SCM details = left ? get_property (left, "line-break-system-details") : SCM_EOL;
  // Score overrides reach the details: only a list makes properties.
  if (scm_ilength (details) < 0)
    details = SCM_EOL;
  Prob *pl = make_paper_system (details);
  paper_system_set_stencil (pl, sys_stencil);

  set_property (pl, "vertical-skylines", get_property (this, "vertical-skylines"));
  // The right bound is the column where this line ends, so its permissions and penalties describe
  // a page break or turn after the line.
  if (Grob *right = get_bound (RIGHT))
    {
      for (char const *sym : {"page-break-permission", "page-turn-permission",
                              "page-break-penalty", "page-turn-penalty"})
        pl->internal_set_property (
          scm_from_utf8_symbol (sym),
          right->internal_get_property (scm_from_utf8_symbol (sym)));
      // A line is the last one when its right bound was made from the right bound of the unbroken
      // system. If the system has no original, the cast gives null and the property is not set.
      Spanner *root = dynamic_cast<Spanner *> (original ());
      if (root && right->original ()
          && root->get_bound (RIGHT) == right->original ())
        set_property (pl, "last-in-score", SCM_BOOL_T);
    }

  // Grows to cover the reference points of the live spaceable staves: staves at 0 and -9 give the
  // extent from -9 to 0. It keeps its initial value when there is no vertical alignment.
  Interval staff_refpoints;
  if (Grob *align = unsmob<Grob> (get_object (this, "vertical-alignment")))
    for (Grob *g : extract_grob_array (align, "elements"))
      if (g && g->is_live () && Page_layout_problem::is_spaceable (g))
        staff_refpoints.add_point (g->relative_coordinate (this, Y));
  set_property (pl, "staff-refpoint-extent", interval_to_scm (staff_refpoints));
  set_property (pl, "system-grob", self_cell ());
  // Gives up the protection held while the properties were filled in, so from here on the returned
  // value is what keeps the paper system alive.
  return pl->unprotect_self ();
}

// Fills a vector with one paper system per broken piece, in line order. A system that has not been
// broken has no pieces and gives an empty vector.
SCM
System::get_paper_systems ()
{
  SCM lines = scm_c_make_vector (broken_intos_.size (), SCM_EOL);
  for (vsize i = 0; i < broken_intos_.size (); i++)
    {
      ::debug_output ("[", false);
      // Checked per line, before its stencils are built, so a long score does not run to its end
      // between two checks.
      check_request_limits ();
      // The cast is unchecked and relies on the pieces of a system being systems themselves.
      System *line = static_cast<System *> (broken_intos_[i]);
      scm_c_vector_set_x (lines, i, line->get_paper_system ());
      ::debug_output (std::to_string (i) + "]", false);
    }
  return lines;
}

namespace
{
int
spanner_placement (Grob *g)
{
  SCM p = get_property (g, "spanner-placement");
  // Just the exact integer 1 selects the right end; an unset property, 0 or anything else means
  // the left end.
  if (scm_is_eq (p, scm_from_int (1)))
    return 1;
  return -1;
}
} // namespace

namespace
{
// The rank at which footnote grob G is anchored, and the grob that
// stands there (a spanner's first or last piece once it is broken).
int
footnote_anchor (Grob **g)
{
  // An item is anchored at its left rank. For a spanner the value is replaced below according to
  // its placement.
  int pos = (*g)->spanned_rank_interval ()[LEFT];
  if (Spanner *s = dynamic_cast<Spanner *> (*g))
    {
      int const placement = spanner_placement (s);
      pos = s->spanned_rank_interval ()[placement < 0 ? LEFT : RIGHT];
      if (Spanner *o = dynamic_cast<Spanner *> (s->original ()))
        if (!o->broken_intos ().empty ())
          {
            *g = placement < 0 ? o->broken_intos ().front ()
                               : o->broken_intos ().back ();
            // Uses the right rank for either placement. With pieces 3 to 10 and 10 to 18, left
            // placement picks the first piece at rank 10 and right placement the last at rank 18.
            // The caller drops a spanner anchored at a line's start rank, so the line from 3 to 10
            // gets the first piece and the line from 10 to 18 does not.
            pos = (*g)->spanned_rank_interval ()[RIGHT];
          }
    }
  return pos;
}
} // namespace

// Finds the footnote grobs that belong to a line from the start rank to the end rank. It first
// picks candidates, then filters them by rank, break visibility and liveness, and returns them in
// the order of the footnote array. For a broken spanner the result holds a piece, not the grob
// from the array.
std::vector<Grob *>
System::get_footnote_grobs_in_range (vsize start_v, vsize end_v)
{
  int const start = static_cast<int> (start_v);
  int const end = static_cast<int> (end_v);
  std::vector<Grob *> out;
  Grob_array *fn = unsmob<Grob_array> (get_object (this, "footnotes-before-line-breaking"));
  if (!fn)
    return out;
  std::vector<Grob *> const &all = fn->array ();

  // The line breaker asks for every candidate line: before breaking,
  // anchors stay where they are, and the candidates come from the rank
  // index, in the array's order.
  std::vector<vsize> candidates;
  // Once the system is broken, anchors may have moved to pieces, so the stored ranks no longer
  // apply and the whole array is scanned.
  bool const indexed = !is_broken ();
  if (indexed)
    {
      // Just a change of size triggers a rebuild, so the index relies on the array's grobs and
      // their anchors staying the same while its size does.
      if (!footnote_ranks_built_ || footnote_ranks_size_ != all.size ())
        {
          footnote_ranks_.clear ();
          for (vsize i = 0; i < all.size (); i++)
            if (Grob *g = all[i])
              footnote_ranks_.emplace_back (footnote_anchor (&g), i);
          std::sort (footnote_ranks_.begin (), footnote_ranks_.end ());
          footnote_ranks_size_ = all.size ();
          footnote_ranks_built_ = true;
        }
      // Pairs compare by rank, then by array index, so index 0 here and the largest index below
      // make both ends inclusive. Entries (2,0), (5,1), (5,3), (9,2) with range 5 to 9 give
      // indexes 1, 3, 2.
      auto const lo = std::lower_bound (
        footnote_ranks_.begin (), footnote_ranks_.end (),
        std::pair<int, vsize> (start, 0));
      auto const hi = std::upper_bound (
        footnote_ranks_.begin (), footnote_ranks_.end (),
        std::pair<int, vsize> (end, std::numeric_limits<vsize>::max ()));
      // The test is < and not != because a range whose end lies before its start can put lo past
      // hi; the loop then does nothing.
      for (auto i = lo; i < hi; ++i)
        candidates.push_back (i->second);
      // Returns from rank order to array order, so 1, 3, 2 becomes 1, 2, 3 and both branches visit
      // the grobs alike.
      std::sort (candidates.begin (), candidates.end ());
    }
  else
    for (vsize i = 0; i < all.size (); i++)
      candidates.push_back (i);

  for (vsize i : candidates)
    {
      Grob *g = all[i];
      if (!g)
        continue;
      // Run again even for indexed candidates, because it may also replace g with the piece that
      // the tests below must look at.
      int const pos = footnote_anchor (&g);
      bool end_visible = true;
      if (Item *it = dynamic_cast<Item *> (g))
        {
          // An item at the start rank must have direction RIGHT, one at the end rank LEFT and one
          // strictly between them CENTER. This way the two copies of an item at a line break go to
          // different lines.
          Direction const d = it->break_status_dir ();
          end_visible = d == LEFT;
          if (!Item::break_visible (it))
            continue;
          if (pos == start && d != RIGHT)
            continue;
          if (pos == end && d != LEFT)
            continue;
          if (pos != start && pos != end && d != CENTER)
            continue;
        }
      if (pos < start || pos > end)
        continue;
      // Spanners keep end_visible true, so for them the range leaves out its start and includes
      // its end: anchor 8 belongs to the line from 0 to 8, not to the one from 8 to 16.
      if (pos == start && end_visible)
        continue;
      if (pos == end && !end_visible)
        continue;
      if (!g->is_live ())
        continue;
      // Several pieces of one spanner in the array lead to the same anchor piece, which must be
      // returned once.
      if (std::find (out.begin (), out.end (), g) != out.end ())
        continue;
      out.push_back (g);
    }
  return out;
}

// Measures the note texts in the range, keeping the grobs whose footnote property is #t if foot is
// true and the others if it is false. Notes without a measurable height are left out, so the
// result can be shorter than the list of grobs.
std::vector<double>
System::internal_get_note_heights_in_range (vsize start, vsize end, bool foot)
{
  std::vector<Grob *> grobs = get_footnote_grobs_in_range (start, end);
  // Runs backwards so that an erase shifts just those elements that have already been checked.
  for (vsize i = grobs.size (); i--;)
    if (scm_is_eq (get_property (grobs[i], "footnote"), SCM_BOOL_T) != foot)
      grobs.erase (grobs.begin () + i);
  std::vector<double> out;
  SCM extract = Vora::layout_extract_page_properties;
  Output_def *layout = pscore_ ? pscore_->layout () : this->layout ();
  if (!layout || !vo_is_procedure (extract))
    return out;
  // Computed when the first uncached markup needs it and then reused for the rest of this call.
  SCM props = SCM_UNDEFINED;
  for (Grob *g : grobs)
    {
      // Heights are kept per grob across calls, since candidate lines overlap and ask for the same
      // notes again. A later change to a grob's text does not alter its stored height.
      auto const known = note_heights_.find (g);
      double h = std::numeric_limits<double>::quiet_NaN ();
      if (known != note_heights_.end ())
        h = known->second;
      else
        {
          SCM text = get_property (g, "footnote-text");
          if (Text_interface::is_markup (text))
            {
              if (SCM_UNBNDP (props))
                props = call_user_procedure (this, extract,
                                             scm_list_1 (layout->self_cell ()));
              SCM st = call_user_procedure (
                this, Text_interface::interpret_markup_proc,
                scm_list_3 (layout->self_cell (), props, text));
              if (Stencil *s = unsmob<Stencil> (st))
                h = s->extent (Y).length ();
            }
          // NaN is stored too, so a text that is not markup or gave no stencil is not tried again.
          note_heights_.emplace (g, h);
        }
      if (!std::isnan (h))
        out.push_back (h);
    }
  return out;
}

std::vector<double>
System::get_footnote_heights_in_range (vsize start, vsize end)
{
  return internal_get_note_heights_in_range (start, end, true);
}

std::vector<double>
System::get_in_note_heights_in_range (vsize start, vsize end)
{
  return internal_get_note_heights_in_range (start, end, false);
}

vsize
System::num_footnotes ()
{
  Grob_array *fn = unsmob<Grob_array> (get_object (this, "footnotes-after-line-breaking"));
  return fn ? fn->size () : 0;
}

// Orders grobs by rank and, for equal ranks, by vertical position. A broken spanner is represented
// by its first or last piece, chosen by the placement read from the first piece.
bool
grob_2D_less (Grob *g1, Grob *g2)
{
  Grob *gs[2] = {g1, g2};
  int ranks[2];
  for (int i = 0; i < 2; i++)
    {
      Grob *g = gs[i];
      ranks[i] = g->spanned_rank_interval ()[LEFT];
      if (Spanner *s = dynamic_cast<Spanner *> (g))
        {
          if (!s->broken_intos ().empty ())
            {
              Spanner *first = s->broken_intos ().front ();
              g = spanner_placement (first) < 0 ? first
                                                : s->broken_intos ().back ();
              // The piece also replaces the grob in gs, so the vertical comparison at the end
              // looks at the same piece as the rank.
              gs[i] = g;
              ranks[i] = g->spanned_rank_interval ()[LEFT];
            }
          SCM xo = get_property (g, "X-offset");
          // A spanner shifted to the right counts from its right end: with ranks 4 to 9 and
          // X-offset 1.5 it sorts at 9, after an item at 6.
          if (scm_is_real (xo) && scm_to_double (xo) > 0)
            ranks[i] = g->spanned_rank_interval ()[RIGHT];
        }
    }
  if (ranks[0] != ranks[1])
    return ranks[0] < ranks[1];
  return Grob::vertical_less (gs[0], gs[1]);
}

// Gathers the grobs with the footnote interface in element order, without sorting. An argument
// that is not a system gives an empty array.
VO_MAKE_SCHEME_CALLBACK (System, footnotes_before_line_breaking, 1);
SCM
System::footnotes_before_line_breaking (SCM smob)
{
  SCM a = Grob_array::make_array ();
  System *me = unsmob<System> (smob);
  if (!me)
    return a;
  Grob_array *ga = unsmob<Grob_array> (a);
  SCM const iface = vo_symbol2scm ("footnote-interface");
  for (Grob *g : me->all_elements_->array ())
    if (g->internal_has_interface (iface))
      ga->add (g);
  return a;
}

// Selects the notes belonging to this system's own rank range and sorts them into reading order;
// notes that compare equal keep their array order.
VO_MAKE_SCHEME_CALLBACK (System, footnotes_after_line_breaking, 1);
SCM
System::footnotes_after_line_breaking (SCM smob)
{
  SCM a = Grob_array::make_array ();
  System *me = unsmob<System> (smob);
  if (!me)
    return a;
  Interval_t<int> const r = me->spanned_rank_interval ();
  // Ranks are passed as unsigned values, so a negative one is raised to 0 first; -1 would
  // otherwise turn into a huge number.
  std::vector<Grob *> grobs = me->get_footnote_grobs_in_range (
    r[LEFT] < 0 ? 0 : r[LEFT], r[RIGHT] < 0 ? 0 : r[RIGHT]);
  std::stable_sort (grobs.begin (), grobs.end (), grob_2D_less);
  Grob_array *ga = unsmob<Grob_array> (a);
  for (Grob *g : grobs)
    ga->add (g);
  return a;
}
