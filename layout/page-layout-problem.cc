/*
 * Lays out one page vertically: a list of systems and titles becomes a chain of springs, which is
 * solved for the page height to give an offset for each laid-out entry. The constructor measures
 * header, footer and footnotes, then append_system and append_prob fill springs_ and elements_ in
 * page order, carrying bottom_skyline_ and bottom_loose_baseline_ from one entry to the next.
 * solution or fixed_force_solution solves the chain, and find_system_offsets walks elements_ and
 * solution_ in step, moving staves as it goes. add_footnotes_to_lines has to run before
 * construction, because the constructor collects the stencils it stores on the lines.
 */
#include "page-layout-problem.hh"

#include "align-interface.hh"
#include "book-scm.hh"
#include "pointer-group-interface.hh"
#include "hara-kiri-group-spanner.hh"
#include "international.hh"
#include "item.hh"
#include "output-def.hh"
#include "paper-book.hh"
#include "paper-column.hh"
#include "paper-score.hh"
#include "prob.hh"
#include "simple-spacer.hh"
#include "skyline-pair.hh"
#include "system.hh"
#include "text-interface.hh"
#include "warn.hh"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace
{
double const infinity_d = std::numeric_limits<double>::infinity ();

bool
is_finite_number (double x)
{
  return std::isfinite (x);
}

// Infinity and NaN count as reals in Guile, so they pass through here instead of giving the
// fallback. A caller that cannot take them has to test with is_finite_number.
double
real_or (SCM x, double fallback)
{
  return scm_is_real (x) ? scm_to_double (x) : fallback;
}

double
spec_value (SCM spec, char const *key, double fallback)
{
  // The variable starts as the fallback and keeps that value unless read_spacing_spec overwrites
  // it.
  double v = fallback;
  Page_layout_problem::read_spacing_spec (spec, &v, scm_from_utf8_symbol (key));
  return v;
}

// A minimum that an empty outline leaves undefined adds nothing.
void
ensure_min (Spring *spring, double d)
{
  if (is_finite_number (d))
    spring->ensure_min_distance (d);
}

Stencil *
stencil_of (SCM x)
{
  return unsmob<Stencil> (x);
}

Interval
own_y_extent (Grob *g)
{
  // Measured against the line itself, so the result is relative to the line's own reference point
  // and does not change when the line is moved.
  return g->extent (g, Y);
}

// The staff-staff spec of LINE, its defaults filling in missing keys.
SCM
merged_staff_spec (Grob *line)
{
  SCM spec = get_property (line, "staff-staff-spacing");
  // scm_ilength is negative for anything but a proper list. A pair of that kind keeps its first
  // entry alone and other values become the empty list, so that scm_assq below has a proper list
  // to walk.
  if (scm_ilength (spec) < 0)
    spec = scm_is_pair (spec) ? scm_list_1 (scm_car (spec)) : SCM_EOL;
  SCM defaults = get_property (line, "default-staff-staff-spacing");
  if (scm_ilength (defaults) > 0)
    for (SCM d = defaults; scm_is_pair (d); d = scm_cdr (d))
      {
        SCM entry = scm_car (d);
        // Keys already in spec win, and so does the first of two defaults with the same key,
        // because the test sees the list as grown so far. Spec ((padding . 2)) with defaults
        // ((padding . 1) (stretchability . 5)) gives ((stretchability . 5) (padding . 2)).
        if (scm_is_pair (entry)
            && scm_is_false (scm_assq (scm_car (entry), spec)))
          spec = scm_cons (entry, spec);
      }
  return spec;
}
} // namespace

// Builds the whole chain. A title adds one spring above itself, a system one above itself and one
// between each two successive spaceable lines, and a last spring reaches down to the footer. A
// title followed by a system of three staves thus gives 1 + 3 + 1 = 5 springs. Without a paper the
// spacing specs stay empty lists.
Page_layout_problem::Page_layout_problem (Paper_book *pb, SCM page_scm,
                                          SCM systems)
  : bottom_skyline_ (DOWN)
{
  Output_def *paper = pb ? pb->paper_ : nullptr;
  paper_ = paper;
  Prob *page = unsmob<Prob> (page_scm);
  if (page)
    {
      Stencil *head = stencil_of (get_property (page, "head-stencil"));
      // Footnotes are stacked on a copy, so the page keeps its own foot-stencil while
      // footer_height_ below covers footer and notes together.
      Stencil foot;
      if (Stencil *f = stencil_of (get_property (page, "foot-stencil")))
        foot = *f;
      if (paper)
        foot = add_footnotes_to_footer (get_footnotes_from_lines (systems),
                                        foot, pb);
      else
        warning (_ ("A page layout problem has been initiated that cannot"
                    " accommodate footnotes."));
      header_height_ = head ? head->extent (Y).length () : 0.0;
      footer_height_ = foot.extent (Y).length ();
      page_height_ = real_or (get_property (page, "paper-height"), 100);
      // Heights count upwards from the top of the printable area, so the header's lower edge is
      // what the first entry has to clear: a header 4 high gives a flat outline at -4.
      bottom_skyline_.set_minimum_height (-header_height_);
    }
  else
    bottom_skyline_.set_minimum_height (0);

  SCM system_system_spacing = SCM_EOL;
  SCM score_system_spacing = SCM_EOL;
  SCM markup_system_spacing = SCM_EOL;
  SCM score_markup_spacing = SCM_EOL;
  SCM markup_markup_spacing = SCM_EOL;
  SCM last_bottom_spacing = SCM_EOL;
  SCM top_spacing = SCM_EOL;
  if (paper)
    {
      system_system_spacing = paper->c_variable ("system-system-spacing");
      score_system_spacing = paper->c_variable ("score-system-spacing");
      markup_system_spacing = paper->c_variable ("markup-system-spacing");
      score_markup_spacing = paper->c_variable ("score-markup-spacing");
      markup_markup_spacing = paper->c_variable ("markup-markup-spacing");
      last_bottom_spacing = paper->c_variable ("last-bottom-spacing");
      top_spacing = paper->c_variable ("top-system-spacing");
      // The first entry alone decides which spec applies at the top, a title taking the markup
      // variant.
      if (scm_is_pair (systems) && unsmob<Prob> (scm_car (systems)))
        top_spacing = paper->c_variable ("top-markup-spacing");

      // From here on page_height_ is the room between the margins: a paper height of 100 with
      // margins of 5 and 6 leaves 89.
      page_height_ -= real_or (paper->c_variable ("top-margin"), 0)
                      + real_or (paper->c_variable ("bottom-margin"), 0);
      read_spacing_spec (top_spacing, &header_padding_,
                         vo_symbol2scm ("padding"));
      read_spacing_spec (last_bottom_spacing, &footer_padding_,
                         vo_symbol2scm ("padding"));
      in_note_padding_ = real_or (paper->c_variable ("in-note-padding"), 0.5);
      SCM dir = paper->c_variable ("in-note-direction");
      in_note_direction_ = 1;
      // The range is tested on the Scheme number before scm_to_int, which would raise an error for
      // an integer too large for an int. Values other than -1, 0 and 1 leave the direction at 1.
      if (scm_is_exact_integer (dir) && scm_is_true (scm_geq_p (dir, scm_from_int (-1)))
          && scm_is_true (scm_leq_p (dir, scm_from_int (1))))
        in_note_direction_ = scm_to_int (dir);
    }

  bool last_was_title = false;
  for (SCM s = systems; scm_is_pair (s); s = scm_cdr (s))
    {
      // Compares list cells, not contents, so an object that occurs twice in the list still counts
      // as first just once.
      bool const first = scm_is_eq (s, systems);
      SCM entry = scm_car (s);
      if (Grob *g = unsmob<Grob> (entry))
        {
          System *sys = dynamic_cast<System *> (g);
          if (!sys)
            {
              programming_error ("got a grob for vertical spacing that wasn't"
                                 " a System");
              continue;
            }
          SCM spec = system_system_spacing;
          Item *left = sys->get_bound (LEFT);
          Paper_column *col = left ? left->get_column () : nullptr;
          // The order of these tests matters: the top of the page outranks a preceding title, and
          // a title outranks the start of a score. A left bound in column rank 0 is what marks a
          // system as starting its score.
          if (first)
            spec = top_spacing;
          else if (last_was_title)
            spec = markup_system_spacing;
          else if (col && col->get_rank () == 0)
            spec = score_system_spacing;
          Spring spring (0, 0);
          alter_spring_from_spacing_spec (spec, &spring);
          double const padding = spec_value (spec, "padding", 0);
          Output_def *layout = sys->paper_score () ? sys->paper_score ()->layout ()
                                                   : sys->layout ();
          // append_system shifts the system's outlines by this amount, so that neighbours with
          // different indents are compared at their real horizontal places.
          double indent = 0;
          if (layout)
            {
              // The rank is clamped at 0 first, since a negative one would turn into a huge
              // unsigned line number.
              Interval dims = line_dimension_interval (
                layout, static_cast<unsigned long> (std::max (sys->get_rank (), 0)));
              if (is_finite_number (dims[LEFT]))
                indent = dims[LEFT];
            }
          append_system (sys, spring, indent, padding);
          last_was_title = false;
        }
      else if (Prob *p = unsmob<Prob> (entry))
        {
          SCM spec = first ? top_spacing
                           : last_was_title ? markup_markup_spacing
                                            : score_markup_spacing;
          Spring spring (0, 0);
          alter_spring_from_spacing_spec (spec, &spring);
          append_prob (p, spring, spec_value (spec, "padding", 0));
          last_was_title = true;
        }
      else
        programming_error ("got a system that was neither a Grob nor a Prob");
    }

  Spring bottom (0, 0);
  alter_spring_from_spacing_spec (last_bottom_spacing, &bottom);
  double const bottom_padding = spec_value (last_bottom_spacing, "padding", 0);
  // Keeps the lowest point of the last entry clear of the footer. With a footer of 3, padding of 1
  // and an outline reaching down to -2, the last reference point stays at least 3 + 1 + 2 = 6
  // above the bottom.
  ensure_min (&bottom,
              footer_height_ + bottom_padding - bottom_skyline_.max_height ());
  springs_.push_back (bottom);

  if (!elements_.empty ())
    {
      // A bottom-space wanted by the last entry is taken off the page height, so the solver never
      // gets to use it. For a system it comes from the line-break details, for a title from the
      // title's own property.
      Element const &last = elements_.back ();
      SCM space = SCM_BOOL_F;
      if (last.prob)
        space = get_property (last.prob, "bottom-space");
      else if (!last.staves.empty ())
        space = robust_assq_ref (vo_symbol2scm ("bottom-space"),
                                 get_details (last), SCM_BOOL_F);
      page_height_ -= real_or (space, 0);
    }
}

// Adds a title as one element with one spring, and leaves its lower outline in bottom_skyline_ for
// whatever follows.
void
Page_layout_problem::append_prob (Prob *prob, Spring const &spring,
                                  double padding)
{
  Skyline_pair *sky = unsmob<Skyline_pair> (get_property (prob, "vertical-skylines"));
  bool const tight = scm_is_eq (get_property (prob, "tight-spacing"), SCM_BOOL_T);
  double minimum = 0;
  if (sky)
    {
      // The title must clear the outline above it and also stand no higher than the last loose
      // line of the system above, whose distance below that system's last staff is
      // bottom_loose_baseline_.
      minimum = std::max ((*sky)[UP].distance (bottom_skyline_),
                          bottom_loose_baseline_);
      bottom_skyline_ = (*sky)[DOWN];
    }
  else if (Stencil *st = stencil_of (get_property (prob, "stencil")))
    {
      Interval const iv = st->extent (Y);
      if (!iv.is_empty ())
        {
          // Without skylines the stencil's box serves as a flat outline. A title reaching 2 up
          // below an outline that ends at -3 needs a distance of 2 + 3 = 5.
          minimum = iv[UP] - bottom_skyline_.max_height ();
          bottom_skyline_.clear ();
          bottom_skyline_.set_minimum_height (iv[DOWN]);
        }
    }
  // An empty outline can make the distance infinite, which must not get into the spring.
  if (!is_finite_number (minimum))
    minimum = 0;
  // This value describes the entry appended last, and a title has no loose lines hanging below it.
  bottom_loose_baseline_ = 0;

  Spring s = spring;
  // Tight spacing drops both the padding and the spec's distance: the title sits at the bare
  // minimum and its spring cannot stretch.
  if (tight)
    {
      s.set_min_distance (minimum);
      s.set_inverse_stretch_strength (0);
      s.set_distance (0);
    }
  else
    ensure_min (&s, minimum + padding);
  springs_.push_back (s);

  Element e;
  e.prob = prob;
  e.padding = padding;
  elements_.push_back (e);
}

// Adds one system: a spring above it, its element, and a spring between successive spaceable
// lines. It reads the bottom state left by the previous entry and replaces it with its own, so
// entries have to be appended in page order.
void
Page_layout_problem::append_system (System *sys, Spring const &spring,
                                    double indent, double padding)
{
  Grob *align = unsmob<Grob> (get_object (sys, "vertical-alignment"));
  // A system without an alignment adds neither spring nor element, so the offsets returned later
  // hold no entry for it.
  if (!align)
    return;
  set_property (align, "positioning-done", SCM_BOOL_T);

  std::vector<Grob *> elts
    = filter_dead_elements (extract_grob_array (align, "elements"));
  // Two sets of offsets are kept. The one without minimum distances goes into the element and is
  // used when loose lines are distributed; the other shapes the outlines and the minimum lengths
  // of the springs.
  std::vector<double> const offsets_plain
    = Align_interface::get_minimum_translations_without_min_dist (align, elts, Y);
  std::vector<double> const offsets
    = Align_interface::get_minimum_translations (align, elts, Y);

  Skyline up (UP);
  Skyline down (DOWN);
  // Both outlines must be complete before the shift, since the staves and footnote marks are
  // merged in the system's unindented coordinates.
  build_system_skyline (elts, offsets, &up, &down);
  add_footnote_marks (sys, elts, offsets, &up, &down);
  up.shift (indent);
  down.shift (indent);

  Stencil *in_note = stencil_of (get_property (sys, "in-note-stencil"));
  if (in_note && in_note->extent (Y).length () > 0)
    {
      double const l = in_note->extent (Y).length ();
      // Stored on the system so that the padding and direction used for the room reserved here can
      // be read there too.
      set_property (sys, "in-note-padding", vo_from_double (in_note_padding_));
      set_property (sys, "in-note-direction", scm_from_int (in_note_direction_));
      Skyline *s = in_note_direction_ == 1 ? &up : &down;
      // Room for the notes is reserved over the full width. At direction 1, an upper outline 5
      // high with notes of 2 and padding of 0.5 is raised to 7.5; at -1 a lower outline at -5 goes
      // down to -7.5.
      s->set_minimum_height (s->max_height ()
                             + (l + in_note_padding_) * in_note_direction_);
    }

  double const h = real_or (get_property (sys, "skyline-horizontal-padding"), 0);
  // Runs from the last spaceable line of the entry above to the first spaceable line of this
  // system, because each outline is relative to that line.
  double const d = up.distance (bottom_skyline_, h);
  Spring first_spring = spring;
  ensure_min (&first_spring, padding + d);
  springs_.push_back (first_spring);

  double element_min = padding + d;
  if (!elts.empty () && !is_spaceable (elts[0]))
    {
      Skyline first (UP);
      if (Skyline_pair *sp
          = unsmob<Skyline_pair> (get_property (elts[0], "vertical-skylines")))
        first.merge ((*sp)[UP]);
      first.shift (indent);
      // For a system that opens with a loose line, the distance is wanted from the last line
      // above, not from the last staff above, so the stretch between those two is taken off: 9
      // with a baseline of 4 gives 5. It needs the old bottom_skyline_, which is replaced just
      // below.
      element_min = first.distance (bottom_skyline_) - bottom_loose_baseline_;
    }
  if (!is_finite_number (element_min))
    element_min = 0;
  bottom_skyline_ = down;

  Element e;
  e.staves = elts;
  e.min_offsets = offsets_plain;
  e.min_distance = element_min;
  e.padding = padding;
  elements_.push_back (e);

  // The details are looked up through the element's staves, so the element has to be in elements_
  // by now.
  SCM manual = robust_assq_ref (vo_symbol2scm ("alignment-distances"),
                                get_details (elements_.back ()), SCM_EOL);
  bool found_spaceable = false;
  vsize last = 0;
  for (vsize i = 0; i < elts.size (); i++)
    {
      if (!is_spaceable (elts[i]))
        continue;
      if (found_spaceable)
        {
          Spring between (0.5, 0);
          alter_spring_from_spacing_spec (merged_staff_spec (elts[last]),
                                          &between);
          // Offsets fall as lines go down, so the upper one minus the lower one is positive: -2
          // and -12 need at least 10. Loose lines between the two staves are already counted in
          // this.
          if (i < offsets.size () && last < offsets.size ())
            ensure_min (&between, offsets[last] - offsets[i]);
          if (scm_is_pair (manual))
            {
              // Each pair of spaceable lines uses up one entry, even an entry that is not a finite
              // number, which leaves its pair with the normal spring. A usable entry makes the gap
              // rigid and overrides the minimum set above.
              SCM m = scm_car (manual);
              if (scm_is_real (m) && is_finite_number (scm_to_double (m)))
                {
                  double const md = scm_to_double (m);
                  between.set_distance (md);
                  between.set_min_distance (md);
                  between.set_inverse_stretch_strength (0);
                }
              manual = scm_cdr (manual);
            }
          springs_.push_back (between);
        }
      else if (i > 0 && i < offsets.size ())
        ensure_min (&springs_.back (),
                    bottom_loose_baseline_ - offsets[i] + padding);
      found_spaceable = true;
      last = i;
    }

  if (found_spaceable && !offsets.empty () && last < offsets.size ())
    bottom_loose_baseline_ = offsets[last] - offsets.back ();
  else
    {
      bottom_loose_baseline_ = 0;
      // Gives a system made up of loose lines a line that find_system_offsets can tie to the
      // system's single spring.
      if (!elts.empty ())
        mark_as_spaceable (elts[0]);
    }
}

// Merges the outlines of the lines at their minimum offsets. The upper result ends up relative to
// the first spaceable line and the lower one to the last, the two points where the neighbouring
// springs attach.
void
Page_layout_problem::build_system_skyline (
  std::vector<Grob *> const &staves,
  std::vector<double> const &minimum_translations, Skyline *up, Skyline *down)
{
  if (minimum_translations.empty ())
    return;
  double const t0 = minimum_translations[0];
  double first = 0;
  double last = 0;
  bool found = false;
  for (vsize i = 0; i < staves.size () && i < minimum_translations.size (); i++)
    {
      double const dy = minimum_translations[i] - t0;
      if (Skyline_pair *sp
          = unsmob<Skyline_pair> (get_property (staves[i], "vertical-skylines")))
        {
          // Lowering the collected outline, merging and raising it again has the same effect as
          // merging a copy of the line's outline raised by dy, and leaves the line's own skylines
          // untouched.
          up->raise (-dy);
          up->merge ((*sp)[UP]);
          up->raise (dy);
          down->raise (-dy);
          down->merge ((*sp)[DOWN]);
          down->raise (dy);
        }
      if (is_spaceable (staves[i]))
        {
          if (!found)
            first = dy;
          last = dy;
          found = true;
        }
    }
  // With offsets 0, -4 and -14 and staves in the last two places, the upper outline is raised by 4
  // and the lower one by 14. With no spaceable line both stay relative to the first line.
  up->raise (-first);
  down->raise (-last);
}

// The footnote marks of SYS, numbered by now, join the outline of the
// staff they hang from, as build_system_skyline places the staves.
void
Page_layout_problem::add_footnote_marks (
  System *sys, std::vector<Grob *> const &staves,
  std::vector<double> const &minimum_translations, Skyline *up, Skyline *down)
{
  if (minimum_translations.empty ())
    return;
  // These reference values must match those of build_system_skyline, or the marks would be merged
  // at a different height from their staff.
  double const t0 = minimum_translations[0];
  double first = 0;
  double last = 0;
  bool found = false;
  for (vsize i = 0; i < staves.size () && i < minimum_translations.size (); i++)
    if (is_spaceable (staves[i]))
      {
        if (!found)
          first = minimum_translations[i] - t0;
        last = minimum_translations[i] - t0;
        found = true;
      }
  for (Grob *f : extract_grob_array (sys, "footnotes-after-line-breaking"))
    {
      if (!f || !f->is_live ())
        continue;
      // Looks for a line among the footnote's vertical parents. A footnote that hangs from none of
      // the lines, for instance because its line was filtered out, is skipped.
      vsize i = 0;
      for (; i < staves.size (); i++)
        {
          Grob *p = f;
          while (p && p != staves[i])
            p = p->get_parent (Y);
          if (p)
            break;
        }
      if (i >= staves.size () || i >= minimum_translations.size ())
        continue;
      Skyline_pair const *sp
        = unsmob<Skyline_pair> (get_property (f, "vertical-skylines"));
      if (!sp)
        continue;
      Grob *x_common = f->common_refpoint (staves[i], X);
      // Works on a copy, as the moves below must not change the skylines stored on the footnote.
      Skyline_pair mark = *sp;
      mark.raise (f->relative_coordinate (staves[i], Y));
      if (x_common)
        mark.shift (f->relative_coordinate (x_common, X)
                    - staves[i]->relative_coordinate (x_common, X));
      // Where build_system_skyline put staff I, and its final raise.
      mark.raise (minimum_translations[i] - t0);
      // The two halves need different final moves, since the upper outline refers to the first
      // staff and the lower one to the last.
      Skyline u = mark[UP];
      u.raise (-first);
      up->merge (u);
      Skyline d = mark[DOWN];
      d.raise (-last);
      down->merge (d);
    }
}

std::vector<Grob *>
Page_layout_problem::filter_dead_elements (std::vector<Grob *> const &input)
{
  SCM const iface = vo_symbol2scm ("hara-kiri-group-spanner-interface");
  std::vector<Grob *> live;
  for (Grob *g : input)
    {
      if (!g)
        continue;
      // This call may kill the line, so it has to come before the is_live test. Lines dropped here
      // get no spring, offset or outline.
      if (g->internal_has_interface (iface))
        Hara_kiri_group_spanner::consider_suicide (g);
      if (g->is_live ())
        live.push_back (g);
    }
  return live;
}

SCM
Page_layout_problem::get_details (Grob *g)
{
  Spanner *sp = dynamic_cast<Spanner *> (g);
  Item *left = sp ? sp->get_bound (LEFT) : nullptr;
  return left ? get_property (left, "line-break-system-details") : SCM_EOL;
}

// Any line of the element leads to the system and its details; the last one is used. An element
// without lines has none, hence the empty list.
SCM
Page_layout_problem::get_details (Element const &e)
{
  if (e.staves.empty ())
    return SCM_EOL;
  return get_details (Grob::get_system (e.staves.back ()));
}

// A title without a stencil counts as zero high rather than empty, so the sums in
// find_system_offsets stay finite and its is_empty test still sees that a title came before.
Interval
Page_layout_problem::prob_extent (Prob *p)
{
  Stencil *s = stencil_of (get_property (p, "stencil"));
  return s ? s->extent (Y) : Interval (0, 0);
}

// A title answers with its own extent, and a system with no lines left with a zero interval, so
// that callers need not tell the cases apart.
Interval
Page_layout_problem::first_staff_extent (Element const &e)
{
  if (e.prob)
    return prob_extent (e.prob);
  if (e.staves.empty ())
    return Interval (0, 0);
  return own_y_extent (e.staves.front ());
}

Interval
Page_layout_problem::last_staff_extent (Element const &e)
{
  if (e.prob)
    return prob_extent (e.prob);
  if (e.staves.empty ())
    return Interval (0, 0);
  return own_y_extent (e.staves.back ());
}

SCM
Page_layout_problem::solution (bool ragged)
{
  // Minus infinity fails the finiteness test in solve_rod_spring_problem and so means that no
  // force is imposed.
  solve_rod_spring_problem (ragged, -infinity_d);
  return find_system_offsets ();
}

SCM
Page_layout_problem::fixed_force_solution (double force)
{
  // The solver looks at a fixed force just in its ragged branch, hence the true.
  solve_rod_spring_problem (true, force);
  return find_system_offsets ();
}

// Turns springs_ into solution_, the downward positions of the spring ends. Index 0 is the top of
// the page and index k the lower end of the k-th spring, which is why find_system_offsets starts
// counting at 1.
void
Page_layout_problem::solve_rod_spring_problem (bool ragged, double fixed_force)
{
  Simple_spacer spacer;
  for (Spring const &s : springs_)
    spacer.add_spring (s);

  if (ragged && std::fabs (fixed_force) <= DBL_MAX)
    {
      // Solved as not ragged first; the requested force then replaces the result if its
      // configuration fits the page. Otherwise the force found here stands.
      spacer.solve (page_height_, false);
      if (spacer.configuration_length (fixed_force) <= page_height_)
        spacer.set_force (fixed_force);
    }
  else
    spacer.solve (page_height_, ragged);

  solution_ = spacer.spring_positions ();
  force_ = spacer.force ();

  if (!spacer.fits ())
    {
      // The length by which the springs exceed the page even at the solver's force.
      double const overflow
        = spacer.configuration_length (spacer.force ()) - page_height_;
      if (ragged && overflow < 1e-6)
        {
          Origin_diagnostics (paper_ ? &paper_->origin () : nullptr)
            .warning (
              _ ("ragged-bottom was specified, but page must be compressed"));
        }
      else
        {
          warning (_f ("compressing over-full page by %.1f staff-spaces",
                       overflow));
          // Marks the page as over-full for whoever reads force_.
          force_ = -infinity_d;
          vsize const n = solution_.size ();
          // Spreads the overflow evenly, leaving the first entry in place and moving the last
          // position up by the full amount. With 5 positions and an overflow of 6, indices 2, 3
          // and 4 move up by 2, 4 and 6. With two positions the loop does not run, so n - 2 is
          // never a zero divisor.
          for (vsize i = 2; i < n; i++)
            solution_[i] -= static_cast<double> (i - 1) * overflow
                            / static_cast<double> (n - 2);
        }
    }
}

// Walks the elements with spring_idx in step with the order in which springs were pushed. Staves
// go straight to their solved positions, while loose lines are collected until the next fixed
// point and then spread between the two. In loose_distances, entry k is the minimum between
// entries k and k + 1 of loose_lines.
SCM
Page_layout_problem::find_system_offsets ()
{
  SCM offsets = SCM_EOL;
  vsize spring_idx = 1;
  std::vector<Grob *> loose_lines;
  std::vector<double> loose_distances;
  double last_spaceable_translation = 0;
  Grob *last_spaceable_line = nullptr;
  Interval last_title_extent;

  // Indices past the end give the last position, and an empty solution gives 0.
  auto at = [this] (vsize i) {
    return i < solution_.size () ? solution_[i] : solution_.empty () ? 0.0 : solution_.back ();
  };

  for (Element const &e : elements_)
    {
      if (e.prob)
        {
          offsets = scm_cons (vo_from_double (at (spring_idx)), offsets);
          Interval const extent = prob_extent (e.prob);
          if (!loose_lines.empty ())
            {
              Interval const le = own_y_extent (loose_lines.back ());
              loose_distances.push_back (extent[UP] - le[DOWN] + e.padding);
              loose_lines.push_back (nullptr);
              distribute_loose_lines (loose_lines, loose_distances,
                                      last_spaceable_translation,
                                      -at (spring_idx));
              loose_lines.clear ();
              loose_distances.clear ();
            }
          last_spaceable_line = nullptr;
          last_title_extent = extent;
          last_spaceable_translation = -at (spring_idx);
          spring_idx++;
          continue;
        }

      double const first = e.min_offsets.empty () ? 0.0 : e.min_offsets[0];
      double const system_position = first + at (spring_idx);
      bool found = false;
      for (vsize j = 0; j < e.staves.size (); j++)
        {
          Grob *staff = e.staves[j];
          // Solved positions count downwards and translations upwards, hence the minus sign.
          // distribute_loose_lines reads this value back, so it must be set before the line is
          // distributed.
          set_property (staff, "system-Y-offset",
                        vo_from_double (-system_position));
          auto min_offset = [&e] (vsize k) {
            return k < e.min_offsets.size () ? e.min_offsets[k] : 0.0;
          };
          if (is_spaceable (staff))
            {
              // Offsets that were read before are replaced, not added to.
              double const target = system_position - at (spring_idx);
              // Relative to the system: with the system at 20 and this staff at 32 on the page,
              // the staff belongs at -12.
              staff->translate_axis (target - staff->known_offset (Y), Y);
              if (!loose_lines.empty ())
                {
                  // Loose lines left over from the system above run into this system's first line.
                  // The null entry stands for the boundary between the systems; the gap below it
                  // carries the padding.
                  if (j == 0)
                    {
                      loose_distances.push_back (0);
                      loose_lines.push_back (nullptr);
                      loose_distances.push_back (e.padding - min_offset (0));
                    }
                  else
                    loose_distances.push_back (min_offset (j - 1)
                                               - min_offset (j));
                  loose_lines.push_back (staff);
                  distribute_loose_lines (loose_lines, loose_distances,
                                          last_spaceable_translation,
                                          -at (spring_idx));
                  loose_lines.clear ();
                  loose_distances.clear ();
                }
              last_spaceable_line = staff;
              found = true;
              last_spaceable_translation = -at (spring_idx);
              spring_idx++;
            }
          else
            {
              Interval const ext = own_y_extent (staff);
              // A line without vertical extent takes no part in the distribution, but has its
              // system-Y-offset by now.
              if (ext.is_empty ())
                continue;
              // The run starts at the last placed staff, or at null when a title or the top of the
              // page is above.
              if (loose_lines.empty ())
                loose_lines.push_back (last_spaceable_line);
              // The minimum depends on what is above: a line of the same system, the previous
              // system, the top of the page with its header, or a title. In the first case minimum
              // offsets of -3 and -8 give 5.
              if (j > 0)
                loose_distances.push_back (min_offset (j - 1) - min_offset (j));
              else if (loose_lines.back ())
                {
                  loose_distances.push_back (0);
                  loose_lines.push_back (nullptr);
                  loose_distances.push_back (e.min_distance + e.padding);
                }
              else if (last_title_extent.is_empty ())
                loose_distances.push_back (header_padding_ + header_height_
                                           + ext[UP]);
              else
                loose_distances.push_back (ext[UP] - last_title_extent[DOWN]
                                           + e.padding);
              loose_lines.push_back (staff);
            }
        }
      // A system that met no spaceable line still owns one spring, which has to be skipped to keep
      // the index in step with the next element.
      if (!found)
        spring_idx++;
      offsets = scm_cons (vo_from_double (system_position), offsets);
    }

  // Loose lines at the end of the page have no staff below them, so the run is closed against the
  // footer at the page's lower edge.
  if (!loose_lines.empty ())
    {
      Interval const le = own_y_extent (loose_lines.back ());
      loose_distances.push_back (footer_height_ - le[DOWN] + footer_padding_);
      loose_lines.push_back (nullptr);
      distribute_loose_lines (loose_lines, loose_distances,
                              last_spaceable_translation, -page_height_);
    }
  return scm_reverse_x (offsets, SCM_EOL);
}

// Solves a small spring problem of its own for the lines between two fixed points. Both
// translations are page heights that grow more negative downwards, so -20 and -32 leave 12 to
// fill.
void
Page_layout_problem::distribute_loose_lines (
  std::vector<Grob *> const &loose_lines,
  std::vector<double> const &min_distances, double first_translation,
  double last_translation)
{
  Simple_spacer spacer;
  for (vsize i = 1; i < loose_lines.size (); i++)
    {
      SCM spec = get_spacing_spec (loose_lines[i - 1], loose_lines[i], false, 0,
                                   2147483647);
      Spring spring (1.0, 0.0);
      alter_spring_from_spacing_spec (spec, &spring);
      if (i - 1 < min_distances.size ())
        ensure_min (&spring, min_distances[i - 1]);
      spacer.add_spring (spring);
    }
  spacer.solve (first_translation - last_translation, false);
  std::vector<double> const positions = spacer.spring_positions ();
  // The first and last entries are the fixed points and are not moved, and null entries inside are
  // mere boundaries. Taking off system-Y-offset turns a page height into one relative to the
  // system: -20 - 5 - (-18) = -7.
  for (vsize j = 1; j + 1 < loose_lines.size (); j++)
    if (Grob *g = loose_lines[j])
      if (j < positions.size ())
        g->translate_axis (first_translation - positions[j]
                             - real_or (get_property (g, "system-Y-offset"), 0),
                           Y);
}

// Footnotes: numbering, marks and the stacks of each line.

std::vector<Grob *>
Page_layout_problem::get_footnote_grobs (SCM lines)
{
  std::vector<Grob *> grobs;
  for (SCM s = lines; scm_is_pair (s); s = scm_cdr (s))
    {
      SCM line = scm_car (s);
      if (Grob *g = unsmob<Grob> (line))
        {
          System *sys = dynamic_cast<System *> (g);
          if (!sys)
            {
              programming_error ("got a grob for footnotes that wasn't a"
                                 " System");
              continue;
            }
          for (Grob *f : extract_grob_array (sys, "footnotes-after-line-breaking"))
            grobs.push_back (f);
        }
      else if (Prob *p = unsmob<Prob> (line))
        {
          SCM notes = get_property (p, "footnotes");
          // Notes of titles have no grob, so a null holds the place of each one. This keeps the
          // count right for get_footnote_count and for the numbering.
          for (SCM n = notes; scm_is_pair (n); n = scm_cdr (n))
            grobs.push_back (nullptr);
        }
    }
  return grobs;
}

vsize
Page_layout_problem::get_footnote_count (SCM lines)
{
  return get_footnote_grobs (lines).size ();
}

namespace
{
// MARKUP interpreted for the page; #f when that gives no stencil.
SCM
interpret_page_markup (Output_def *paper, SCM props, SCM markup)
{
  // A value that is no markup, a failed interpretation and a result that is no stencil all give
  // #f, so callers have one case to test.
  if (!Text_interface::is_markup (markup))
    return SCM_BOOL_F;
  SCM st = vo_protected_call (Text_interface::interpret_markup_proc,
                              scm_list_3 (paper->self_cell (), props, markup),
                              "", SCM_BOOL_F);
  return unsmob<Stencil> (st) ? st : SCM_BOOL_F;
}

// A copy of MARK raised to stand RAISE above TEXT's top, at its left.
void
attach_mark (Stencil *text, Stencil const &mark, double raise)
{
  Stencil m = mark;
  // An empty extent has no usable top and counts as 0. With a text top of 2, a raise of 0.5 and a
  // mark top of 1.5, the mark moves up by 1.
  double const text_top = text->extent (Y).is_empty () ? 0 : text->extent (Y)[UP];
  double const mark_top = m.extent (Y).is_empty () ? 0 : m.extent (Y)[UP];
  m.translate_axis (text_top + raise - mark_top, Y);
  text->add_at_edge (X, LEFT, m, 0);
}
} // namespace

void
Page_layout_problem::add_footnotes_to_lines (SCM lines, vsize counter,
                                             Paper_book *pb)
{
  // Without a paper nothing is stored on the lines, and get_footnotes_from_lines relies on what
  // this method stores.
  if (!pb || !pb->paper_)
    {
      programming_error ("Cannot get footnotes because there is no valid paper"
                         " block.");
      return;
    }
  Output_def *paper = pb->paper_;
  Output_def *top = pb->top_paper ();
  SCM const table_sym = scm_from_utf8_symbol ("number-footnote-table");
  SCM table = top->c_variable ("number-footnote-table");
  if (!scm_is_pair (table))
    table = SCM_EOL;

  std::vector<Grob *> const grobs = get_footnote_grobs (lines);
  SCM numbering = paper->c_variable ("footnote-numbering-function");
  double const padding = real_or (paper->c_variable ("footnote-padding"), 0);
  double const raise = real_or (paper->c_variable ("footnote-number-raise"), 0);
  SCM props = SCM_EOL;
  if (!grobs.empty ())
    props = vo_protected_call (
      Book_scm::vora_ref ("layout-extract-page-properties"),
      scm_list_1 (paper->self_cell ()), "", SCM_EOL);

  // The errors of the paper's and the footnotes' procedures, said where
  // they are given: the \paper block, the footnote.
  auto call = [] (SCM proc, SCM arg, Input const *where, SCM fallback) {
    SCM result;
    std::string message;
    if (vo_call_caught (proc, scm_list_1 (arg), &result, &message))
      return result;
    Origin_diagnostics (where).non_fatal_error (message);
    return fallback;
  };
  std::vector<SCM> marks;
  std::vector<Stencil> mark_stencils;
  double max_right = -infinity_d;
  // Makes one mark for every footnote, numbered or not, starting from counter. The marks are
  // handed out later, so that all of them can be aligned first.
  for (vsize i = 0; i < grobs.size (); i++)
    {
      SCM n = scm_from_size_t (counter + i);
      if (grobs[i])
        {
          SCM assertion = get_property (grobs[i], "numbering-assertion-function");
          if (scm_is_true (scm_procedure_p (assertion)))
            call (assertion, n, grobs[i]->origin (), SCM_UNSPECIFIED);
        }
      // A raising function was reported where it raised.
      SCM const raised = scm_cons (SCM_EOL, SCM_EOL);
      SCM markup = scm_is_true (scm_procedure_p (numbering))
                     ? call (numbering, n, &paper->origin (), raised)
                     : SCM_EOL;
      SCM st = scm_is_eq (markup, raised)
                 ? SCM_BOOL_F
                 : interpret_page_markup (paper, props, markup);
      Stencil s;
      if (scm_is_false (st))
        {
          if (!scm_is_eq (markup, raised))
            programming_error ("Your numbering function needs to return a"
                               " stencil.");
          markup = SCM_EOL;
          s = Stencil (Box (Interval (0, 0), Interval (0, 0)), SCM_EOL);
        }
      else
        s = *unsmob<Stencil> (st);
      marks.push_back (markup);
      mark_stencils.push_back (s);
      if (!s.extent (X).is_empty ())
        max_right = std::max (max_right, s.extent (X)[RIGHT]);
    }
  // Lines the marks up at their right edges: with edges at 1.2 and 2.0, the first one moves right
  // by 0.8.
  for (Stencil &s : mark_stencils)
    if (!s.extent (X).is_empty ())
      s.translate_axis (max_right - s.extent (X)[RIGHT], X);

  vsize next = 0;
  // Hands out marks in order and just to numbered notes, so numbers stay consecutive: if the
  // second of three notes is unnumbered, the third gets the second mark. The walk below must
  // therefore visit lines and notes in the order of get_footnote_grobs.
  auto take = [&] (SCM *markup) -> Stencil const * {
    if (next >= marks.size ())
      return nullptr;
    *markup = marks[next];
    return &mark_stencils[next++];
  };

  for (SCM s = lines; scm_is_pair (s); s = scm_cdr (s))
    {
      SCM line = scm_car (s);
      if (Grob *g = unsmob<Grob> (line))
        {
          if (!dynamic_cast<System *> (g))
            {
              programming_error ("got a grob for footnotes that wasn't a"
                                 " System");
              continue;
            }
          Stencil page;
          Stencil in_note;
          for (Grob *f : extract_grob_array (g, "footnotes-after-line-breaking"))
            {
              // A footnote on a broken spanner has several pieces. The text comes from the first
              // piece, one numbered piece is enough to make the note numbered, and the mark is set
              // on all of them.
              Spanner *orig = dynamic_cast<Spanner *> (f->original ());
              std::vector<Spanner *> pieces;
              if (orig && orig->is_broken ())
                pieces = orig->broken_intos ();
              SCM markup = pieces.empty ()
                             ? get_property (f, "footnote-text")
                             : get_property (pieces[0], "footnote-text");
              SCM st = interpret_page_markup (paper, props, markup);
              Stencil text = scm_is_false (st) ? Stencil () : *unsmob<Stencil> (st);
              bool numbered = scm_is_eq (get_property (f, "automatically-numbered"),
                                         SCM_BOOL_T);
              for (Spanner *p : pieces)
                numbered = numbered
                           || scm_is_eq (get_property (p, "automatically-numbered"),
                                         SCM_BOOL_T);
              SCM mark = SCM_EOL;
              Stencil const *ms = numbered ? take (&mark) : nullptr;
              if (ms)
                {
                  set_property (f, "text", mark);
                  for (Spanner *p : pieces)
                    set_property (p, "text", mark);
                  attach_mark (&text, *ms, raise);
                }
              if (!text.is_empty ())
                {
                  // Notes with footnote set to #t go to the foot of the page; the others go to the
                  // in-note stencil, for which append_system makes room.
                  Stencil *dest = scm_is_eq (get_property (f, "footnote"), SCM_BOOL_T)
                                    ? &page
                                    : &in_note;
                  dest->add_at_edge (Y, DOWN, text, padding);
                }
            }
          // Both are stored even when empty, because get_footnotes_from_lines takes a missing
          // footnote-stencil as a sign that this method has not run.
          set_property (g, "in-note-stencil", in_note.smobbed_copy ());
          set_property (g, "footnote-stencil", page.smobbed_copy ());
        }
      else if (Prob *p = unsmob<Prob> (line))
        {
          Stencil page;
          for (SCM e = get_property (p, "footnotes"); scm_is_pair (e);
               e = scm_cdr (e))
            {
              SCM entry = scm_car (e);
              // An entry needs at least three parts: a key for the table, a flag for numbering and
              // a stencil. Shorter ones are passed over.
              if (!scm_is_pair (entry) || !scm_is_pair (scm_cdr (entry))
                  || !scm_is_pair (scm_cddr (entry)))
                continue;
              Stencil *given = unsmob<Stencil> (scm_caddr (entry));
              if (!given)
                continue;
              Stencil text = *given;
              SCM annotation = Stencil ().smobbed_copy ();
              if (scm_is_eq (scm_cadr (entry), SCM_BOOL_T))
                {
                  SCM mark = SCM_EOL;
                  annotation = SCM_EOL;
                  if (Stencil const *ms = take (&mark))
                    {
                      attach_mark (&text, *ms, raise);
                      // Interpreted afresh instead of reusing the stencil from take, which was
                      // shifted to line up with the other marks.
                      SCM st = interpret_page_markup (paper, props, mark);
                      annotation = scm_is_false (st) ? SCM_EOL : st;
                    }
                }
              // The new pair goes to the front, so a lookup by key finds it before an older entry
              // with the same key.
              table = scm_acons (scm_car (entry), annotation, table);
              if (!text.is_empty ())
                page.add_at_edge (Y, DOWN, text, padding);
            }
          set_property (p, "footnote-stencil", page.smobbed_copy ());
        }
    }
  // Only title entries extend the table.
  if (!scm_is_eq (table, top->c_variable ("number-footnote-table")))
    top->set_variable (table_sym, table);
}

SCM
Page_layout_problem::get_footnotes_from_lines (SCM lines)
{
  if (!scm_is_pair (lines))
    return SCM_EOL;
  auto footnote_stencil = [] (SCM line) {
    if (Grob *g = unsmob<Grob> (line))
      return get_property (g, "footnote-stencil");
    return get_property (unsmob<Prob> (line), "footnote-stencil");
  };
  SCM first = scm_car (lines);
  if (!unsmob<Grob> (first) && !unsmob<Prob> (first))
    {
      programming_error ("Systems on a page must be a prob or grob.");
      return SCM_EOL;
    }
  // Looks at the first line alone: an empty list here means the property was not filled in by
  // add_footnotes_to_lines.
  if (scm_is_null (footnote_stencil (first)))
    {
      programming_error ("Footnotes must be added to lines before they are"
                         " retrieved.");
      return SCM_EOL;
    }
  SCM out = SCM_EOL;
  for (SCM s = lines; scm_is_pair (s); s = scm_cdr (s))
    {
      SCM line = scm_car (s);
      if (unsmob<Grob> (line) || unsmob<Prob> (line))
        out = scm_cons (footnote_stencil (line), out);
      else
        programming_error ("Systems on a page must be a prob or grob.");
    }
  return scm_reverse_x (out, SCM_EOL);
}

// Builds upwards from the footer, hence the reversal: for notes A, B and C, C is put on first and
// A ends on top, so the page reads in order. The list itself is left as it was, since scm_reverse
// makes a new one.
Stencil
Page_layout_problem::add_footnotes_to_footer (SCM footnotes, Stencil foot,
                                              Paper_book *pb)
{
  Output_def *paper = pb ? pb->paper_ : nullptr;
  double const fp = paper ? real_or (paper->c_variable ("footnote-padding"), 0) : 0;
  double const ffp
    = paper ? real_or (paper->c_variable ("footnote-footer-padding"), 0) : 0;
  bool added = false;
  for (SCM s = scm_reverse (footnotes); scm_is_pair (s); s = scm_cdr (s))
    {
      Stencil *st = stencil_of (scm_car (s));
      if (!st || st->is_empty ())
        continue;
      // The first stack added touches the footer and takes the footer padding; later ones are set
      // apart by the padding between notes.
      foot.add_at_edge (Y, UP, *st, added ? fp : ffp);
      added = true;
    }
  // The separator goes on last, above the notes, and is left out when the page has none.
  if (added && paper)
    {
      Stencil const sep = get_footnote_separator_stencil (paper);
      if (!sep.is_empty ())
        foot.add_at_edge (Y, UP, sep, fp);
    }
  return foot;
}

Stencil
Page_layout_problem::get_footnote_separator_stencil (Output_def *paper)
{
  SCM markup = paper ? paper->c_variable ("footnote-separator-markup") : SCM_EOL;
  // An unset or unusable separator gives an empty stencil, which add_footnotes_to_footer skips
  // along with its padding.
  if (!Text_interface::is_markup (markup))
    return Stencil ();
  SCM props = vo_protected_call (
    Book_scm::vora_ref ("layout-extract-page-properties"),
    scm_list_1 (paper->self_cell ()), "", SCM_EOL);
  SCM st = vo_protected_call (Text_interface::interpret_markup_proc,
                              scm_list_3 (paper->self_cell (), props, markup),
                              "", SCM_BOOL_F);
  Stencil *s = stencil_of (st);
  return s ? *s : Stencil ();
}

// A line with a numeric staff-affinity is loose: it gets no spring of its own in the page's chain
// and is placed by distribute_loose_lines. Other lines are anchored to the solution directly.
bool
Page_layout_problem::is_spaceable (Grob *g)
{
  return !scm_is_number (get_property (g, "staff-affinity"));
}
