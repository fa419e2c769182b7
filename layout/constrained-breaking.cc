/*
 * Chooses line breaks by dynamic programming over the breakpoints of a score, for several starting
 * points and line counts. Setup reads the spacing, prices every feasible line by its force and
 * keeps those prices both by start and by end. Queries then grow a table per starting chunk
 * through resize() and calc_row(), each row adding one line to the row before, and trace() follows
 * the stored predecessors back to a list of lines. Heights and horizontal spacing are costly, so
 * they are worked out mainly for lines that are asked for, by line() and space_line(). Table
 * columns are offsets from the chunk's first breakpoint, while lines_, ends_ and ending_ use
 * absolute breakpoint indices.
 */
#include "constrained-breaking.hh"

#include "grob-array.hh"
#include "international.hh"
#include "output-def.hh"
#include "page-layout-problem.hh"
#include "paper-column.hh"
#include "paper-score.hh"
#include "prob.hh"
#include "request-limits.hh"
#include "stencil.hh"
#include "system.hh"
#include "warn.hh"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double infinity = std::numeric_limits<double>::infinity ();

double
real_or_zero (SCM x)
{
  return scm_is_real (x) ? scm_to_double (x) : 0.0;
}

// The weaker of two break permissions: forbidden < allow < force.
SCM
min_permission (SCM a, SCM b)
{
  // Force places no limit on B, so B is returned unchanged. Anything that is neither force nor
  // allow in A falls through to the empty list, which means forbidden.
  if (scm_is_eq (a, vo_symbol2scm ("force")))
    return b;
  if (scm_is_eq (a, vo_symbol2scm ("allow")))
    {
      if (scm_is_eq (b, vo_symbol2scm ("allow"))
          || scm_is_eq (b, vo_symbol2scm ("force")))
        return vo_symbol2scm ("allow");
      return b;
    }
  return SCM_EOL;
}

// An empty interval has no usable bounds, so heights that come back empty are treated as a zero
// extent before lengths are taken from them.
Interval
or_zero (Interval i)
{
  return i.is_empty () ? Interval (0, 0) : i;
}

// The cast is unchecked: G must really be a column, as the entries of all_ passed here are
// expected to be.
Paper_column *
as_column (Grob *g)
{
  return static_cast<Paper_column *> (g);
}
} // namespace

// Places OTHER above this shape, moved up by the larger of the two overlaps plus PADDING. If the
// rests need 6 and the beginnings 7, both halves move by 7, since a system moves as a whole; the
// lower bounds stay those of this shape.
Line_shape
Line_shape::piggyback (Line_shape const &other, double padding) const
{
  double const shift = std::max (rest_[UP] - other.rest_[DOWN],
                                 begin_[UP] - other.begin_[DOWN]);
  return Line_shape (
    Interval (begin_[DOWN], other.begin_[UP] + shift + padding),
    Interval (rest_[DOWN], other.rest_[UP] + shift + padding));
}

Line_details::Line_details ()
  : break_permission_ (vo_symbol2scm ("allow")),
    page_permission_ (vo_symbol2scm ("allow")),
    turn_permission_ (vo_symbol2scm ("allow"))
{
}

Line_details::Line_details (Prob *prob, Output_def *paper) : Line_details ()
{
  SCM const sys = paper->c_variable ("markup-system-spacing");
  SCM const markup = paper->c_variable ("markup-markup-spacing");
  using P = Page_layout_problem;
  P::read_spacing_spec (sys, &space_, vo_symbol2scm ("basic-distance"));
  P::read_spacing_spec (sys, &padding_, vo_symbol2scm ("padding"));
  P::read_spacing_spec (sys, &min_distance_, vo_symbol2scm ("minimum-distance"));
  P::read_spacing_spec (markup, &title_space_, vo_symbol2scm ("basic-distance"));
  P::read_spacing_spec (markup, &title_padding_, vo_symbol2scm ("padding"));
  P::read_spacing_spec (markup, &title_min_distance_,
                        vo_symbol2scm ("minimum-distance"));

  SCM const notes = get_property (prob, "footnotes");
  // scm_length() and scm_caddr() raise an error on improper or short lists, hence the list test
  // before each use. An entry without a stencil is reported and skipped, so footnote_heights_ can
  // be shorter than the property list.
  if (scm_is_true (scm_list_p (notes)))
    for (SCM s = notes; scm_is_pair (s); s = scm_cdr (s))
      {
        SCM const entry = scm_car (s);
        Stencil *st = nullptr;
        if (scm_is_true (scm_list_p (entry))
            && scm_to_long (scm_length (entry)) >= 3)
          st = unsmob<Stencil> (scm_caddr (entry));
        if (!st)
          {
            programming_error ("expecting stencil, got empty pointer");
            continue;
          }
        footnote_heights_.push_back (st->extent (Y).length ());
      }

  last_column_ = nullptr;
  force_ = 0.0;
  // Starting from a zero extent covers both a missing stencil and one that is empty vertically.
  // The title's extent then serves as beginning and rest alike.
  Interval ext (0, 0);
  if (Stencil *st = unsmob<Stencil> (get_property (prob, "stencil")))
    if (!st->is_empty (Y))
      ext = st->extent (Y);
  shape_ = Line_shape (ext, ext);

  page_permission_ = get_property (prob, "page-break-permission");
  turn_permission_ = get_property (prob, "page-turn-permission");
  page_penalty_ = real_or_zero (get_property (prob, "page-break-penalty"));
  turn_penalty_ = real_or_zero (get_property (prob, "page-turn-penalty"));
  title_ = is_true (get_property (prob, "is-title"));
  compressed_nontitle_lines_count_ = title_ ? 0 : 1;
  last_markup_line_ = is_true (get_property (prob, "last-markup-line"));
  first_markup_line_ = is_true (get_property (prob, "first-markup-line"));
  tight_spacing_ = is_true (get_property (prob, "tight-spacing"));
}

// Takes the span of both halves together: begin (-2, 3) with rest (-1, 5) is 7 high, more than
// either alone.
double
Line_details::full_height () const
{
  Interval all = shape_.begin_;
  all.unite (shape_.rest_);
  return all.length ();
}

// What the spring to NEXT must still supply beyond the distance already used between the reference
// points. It is clamped at zero, so a used distance of 15 against a wanted 12 gives 0. The kind of
// the following line, not of this one, selects the title distance.
double
Line_details::spring_length (Line_details const &next) const
{
  double const t
    = tallness_ + refpoint_extent_[DOWN] - next.refpoint_extent_[UP];
  double const wanted = next.title_ ? title_space_ : space_;
  return std::max (0.0, wanted - t);
}

Constrained_breaking::Constrained_breaking (Paper_score *ps)
{
  initialize (ps, {0});
}

Constrained_breaking::Constrained_breaking (Paper_score *ps,
                                            std::vector<vsize> const &start)
{
  initialize (ps, start);
}

void
Constrained_breaking::initialize (Paper_score *ps,
                                  std::vector<vsize> const &start)
{
  // valid_systems_ counts the table rows already computed, and resize() continues from there.
  valid_systems_ = systems_ = 0;
  pscore_ = ps;
  if (!pscore_)
    {
      ragged_right_ = ragged_last_ = false;
      return;
    }
  Output_def *layout = pscore_->layout ();
  ragged_right_ = is_true (layout->c_variable ("ragged-right"));
  ragged_last_ = is_true (layout->c_variable ("ragged-last"));

  SCM const sys = layout->c_variable ("system-system-spacing");
  SCM const score_sys = layout->c_variable ("score-system-spacing");
  SCM const score_markup = layout->c_variable ("score-markup-spacing");
  SCM const pb_sys = layout->c_variable ("page-breaking-system-system-spacing");
  SCM const basic = vo_symbol2scm ("basic-distance");
  SCM const padding = vo_symbol2scm ("padding");
  SCM const min_dist = vo_symbol2scm ("minimum-distance");
  using P = Page_layout_problem;
  P::read_spacing_spec (sys, &between_system_space_, basic);
  // The page-breaking spec is read into the same variables after the general one, so whatever it
  // supplies takes precedence. Swapping the two reads would reverse that.
  P::read_spacing_spec (pb_sys, &between_system_space_, basic);
  P::read_spacing_spec (score_markup, &before_title_space_, basic);
  P::read_spacing_spec (sys, &between_system_padding_, padding);
  P::read_spacing_spec (score_sys, &between_scores_system_padding_, padding);
  P::read_spacing_spec (pb_sys, &between_system_padding_, padding);
  P::read_spacing_spec (score_markup, &before_title_padding_, padding);
  P::read_spacing_spec (score_sys, &between_scores_system_min_distance_,
                        min_dist);
  P::read_spacing_spec (sys, &between_system_min_distance_, min_dist);
  P::read_spacing_spec (pb_sys, &between_system_min_distance_, min_dist);
  P::read_spacing_spec (score_markup, &before_title_min_distance_, min_dist);

  Interval const first = line_dimension_interval (layout, 0);
  Interval const other = line_dimension_interval (layout, 1);

  for (long b : pscore_->get_break_indices ())
    breaks_.push_back (vsize (b));
  all_ = pscore_->get_columns ();
  vsize const n = breaks_.size ();
  lines_.assign (n, {});

  ends_.assign (n, Line_details ());
  end_read_.assign (n, false);
  // Markup in footnotes is read for every priced line, as it always was;
  // heights alone are asked for when a line is first wanted.
  System *root = pscore_->root_system ();
  Grob_array const *notes
    = root ? unsmob<Grob_array> (
        get_object (root, "footnotes-before-line-breaking"))
           : nullptr;
  bool const eager = notes && !notes->empty ();

  Line_forces const forces
    = get_line_forces (all_, other.length (),
                       other.length () - first.length (), ragged_right_);
  // lines_[i][k] holds the line from i to i + 1 + k. That indexing needs rows without gaps, so the
  // scan stops at the first impossible line instead of skipping it.
  for (vsize i = 0; i + 1 < n; i++)
    for (vsize j = i + 1; j < n; j++)
      {
        double force = forces (i, j);
        // A ragged last line is not stretched, so it costs nothing if it fits, and is impossible
        // if it would need compressing. A line over a single interval cannot be broken further and
        // is accepted even when compressed: force -0.4 becomes infinity from breakpoint n - 3 but
        // 0 from n - 2.
        if (j == n - 1 && (ragged_right_ || ragged_last_)
            && !std::isinf (force))
          force = (j > i + 1 && force < 0) ? infinity : 0.0;
        if (std::isinf (force))
          break;
        // calc_row() takes the break penalty straight from ends_, so each end of a feasible line
        // has to be read before any row is computed.
        read_end (j);
        lines_[i].push_back ({force});
        // The first line asks the system for its heights here, as before
        // any line is chosen.
        if (eager || details_.empty ())
          line (i, j);
      }

  // The same forces ordered by end: ending_[j][k] is the line from j - 1 - k to j, so
  // ending_[5][2] runs from 2 to 5. Here too the scan stops at the first impossible line, going
  // backwards, to keep the entries contiguous.
  ending_.assign (n, {});
  for (vsize j = 1; j < n; j++)
    for (vsize i = j; i-- > 0;)
      {
        double const f = line_force (i, j);
        if (std::isinf (f))
          break;
        ending_[j].push_back (f);
      }

  for (vsize c : start)
    {
      vsize b = 0;
      // Picks the first breakpoint at or after the wanted column, falling back to the last one.
      // With breakpoints at columns 0, 4 and 9, column 5 starts at index 2.
      while (b < n && breaks_[b] < c)
        b++;
      if (b == n && n)
        b = n - 1;
      starting_breakpoints_.push_back (b);
      start_.push_back (n ? breaks_[b] : 0);
    }
  state_.assign (start_.size (), {});
  // Queries end at the last breakpoint or at a chunk's first.
  for (vsize k = 0; k < state_.size (); k++)
    {
      std::vector<vsize> &ends = state_[k].ends_;
      vsize const b0 = starting_breakpoints_[k];
      if (n)
        ends.push_back (n - 1 - b0);
      for (vsize b : starting_breakpoints_)
        if (b >= b0)
          ends.push_back (b - b0);
      // demerits() finds its column by binary search, so the offsets must be sorted, and
      // end_demerits_ follows the same order. With 10 breakpoints and chunks starting at 0 and 4,
      // the first chunk gets 0, 4, 9 and the second 0, 5.
      std::sort (ends.begin (), ends.end ());
      ends.erase (std::unique (ends.begin (), ends.end ()), ends.end ());
    }
}

// Reads what depends only on the column where a line ends, once per breakpoint, so that all lines
// ending there share it.
void
Constrained_breaking::read_end (vsize j)
{
  if (end_read_[j])
    return;
  end_read_[j] = true;
  Line_details *out = &ends_[j];
  Paper_column *c = as_column (all_[breaks_[j]]);
  out->last_column_ = c;
  out->break_penalty_ = real_or_zero (get_property (c, "line-break-penalty"));
  out->page_penalty_ = real_or_zero (get_property (c, "page-break-penalty"));
  out->turn_penalty_ = real_or_zero (get_property (c, "page-turn-penalty"));
  out->break_permission_ = get_property (c, "line-break-permission");
  // Each permission is limited by the one before it: a forbidden line break also forbids the page
  // break and the page turn there, whatever those properties say.
  out->page_permission_ = min_permission (
    out->break_permission_, get_property (c, "page-break-permission"));
  out->turn_permission_ = min_permission (
    out->page_permission_, get_property (c, "page-turn-permission"));

  bool const last = j == breaks_.size () - 1;
  out->padding_ = last ? between_scores_system_padding_ : between_system_padding_;
  out->min_distance_ = last ? between_scores_system_min_distance_
                            : between_system_min_distance_;
  out->title_padding_ = before_title_padding_;
  out->title_min_distance_ = before_title_min_distance_;
  out->space_ = between_system_space_;
  out->title_space_ = before_title_space_;
}

void
Constrained_breaking::fill_line_details (Line_details *out, vsize i, vsize j)
{
  System *root = pscore_->root_system ();
  Paper_column *c = as_column (all_[breaks_[j]]);
  vsize const r1 = vsize (as_column (all_[breaks_[i]])->get_rank ());
  vsize const r2 = vsize (c->get_rank ());
  Interval const begin = or_zero (root->begin_of_line_pure_height (r1, r2));
  Interval const rest = or_zero (root->rest_of_line_pure_height (r1, r2));

  // The copy from ends_ overwrites the whole record, so the caller's force is set aside and put
  // back. The fields that depend on the start of the line must be filled after the copy.
  double const force = out->force_;
  read_end (j);
  *out = ends_[j];
  out->force_ = force;
  out->shape_ = Line_shape (begin, rest);
  // full_height() reads shape_, so this has to follow its assignment.
  out->inverse_hooke_ = out->full_height () + between_system_space_;

  out->footnote_heights_ = root->get_footnote_heights_in_range (r1, r2);
  out->in_note_heights_ = root->get_in_note_heights_in_range (r1, r2);
  out->refpoint_extent_ = or_zero (root->pure_refpoint_extent (r1, r2));
}

// A line that was not recorded has infinite force, which covers indices out of range, a reversed
// pair and lines past the end of the row.
double
Constrained_breaking::line_force (vsize i, vsize j) const
{
  if (i >= lines_.size () || j <= i)
    return infinity;
  std::vector<Priced_line> const &row = lines_[i];
  vsize const k = j - i - 1;
  return k < row.size () ? row[k].force_ : infinity;
}

// The reference is good until the next line is filled.
Line_details const &
Constrained_breaking::line (vsize i, vsize j)
{
  static Line_details const impossible;
  if (i >= lines_.size () || j <= i || j - i - 1 >= lines_[i].size ())
    return impossible;
  Priced_line &p = lines_[i][j - i - 1];
  // Details are filled on first request and remembered by their index in details_; no_end means
  // not filled yet. An index stays valid while details_ grows, which a pointer might not.
  if (p.details_ == no_end)
    {
      Line_details details;
      details.force_ = p.force_;
      fill_line_details (&details, i, j);
      p.details_ = details_.size ();
      details_.push_back (details);
    }
  return details_[p.details_];
}

vsize
Constrained_breaking::rows () const
{
  // No breaking has more lines than intervals.
  return breaks_.empty () ? 0 : breaks_.size () - 1;
}

// SYS counts from zero, so row SYS holds breakings into SYS + 1 lines. Because the row is
// contiguous from first_, a range check is enough to tell whether COL has an entry.
bool
Constrained_breaking::reached (vsize start, vsize sys, vsize col) const
{
  if (start >= state_.size () || sys >= state_[start].rows_.size ())
    return false;
  Row const &row = state_[start].rows_[sys];
  return col >= row.first_ && col - row.first_ < row.prev_.size ();
}

// Gives the offset where the last of SYS + 1 lines ending at COL starts. There is no bounds check,
// so reached() must hold for the same arguments.
vsize
Constrained_breaking::prev (vsize start, vsize sys, vsize col) const
{
  Row const &row = state_[start].rows_[sys];
  return row.prev_[col - row.first_];
}

// Answers only for the offsets listed in ends_. Demerits for every column are kept just for the
// latest row, so a column that is reached but not listed also reads as infinity.
double
Constrained_breaking::demerits (vsize start, vsize sys, vsize col) const
{
  if (!reached (start, sys, col))
    return infinity;
  Table const &t = state_[start];
  auto const at = std::lower_bound (t.ends_.begin (), t.ends_.end (), col);
  if (at == t.ends_.end () || *at != col)
    return infinity;
  return t.rows_[sys].end_demerits_[at - t.ends_.begin ()];
}

// Charges for the force of a line and for its change from the previous line, which favours evenly
// spaced neighbours: force 0.5 after 0.2 costs 0.25 + 0.09 = 0.34. With ragged right the change is
// not charged.
double
Constrained_breaking::combine_demerits (double force, double prev_force) const
{
  if (ragged_right_)
    return force * force;
  return force * force + (prev_force - force) * (prev_force - force);
}

// Row SYS of a chunk's programme from the row before it: the best
// breaking of the chunk's breakpoints up to each end into SYS + 1 lines,
// for each end in turn until one has none.
void
Constrained_breaking::calc_row (vsize start, vsize sys)
{
  Table &t = state_[start];
  vsize const b0 = starting_breakpoints_[start];
  // t.demerits_ and t.forces_ belong to the row just before this one, so rows must be computed in
  // ascending order without skipping.
  Row const *before = sys ? &t.rows_[sys - 1] : nullptr;
  Row row;
  std::vector<double> demerits, forces;
  // SYS + 1 lines need at least that many intervals, so no earlier end is possible.
  for (vsize brk = b0 + sys + 1; brk < breaks_.size (); brk++)
    {
      bool found = false;
      double best = infinity;
      double best_force = infinity;
      vsize best_prev = no_end;
      // The last line starts at b0 + j, latest first: from the latest
      // start down to the earliest one that still fits (a single line
      // starts at the chunk's first breakpoint), where the breakings into
      // one line fewer reach.
      std::vector<double> const &fits = ending_[brk];
      vsize const top = brk - b0 - 1;
      vsize hi = top;
      vsize lo = sys;
      if (!sys)
        lo = hi = 0;
      // fits lists the feasible starts backwards from top, so its size gives the earliest one:
      // with top = 6 and three entries, the starts are 4, 5 and 6. For a first line hi is 0, so a
      // higher lo leaves nothing to try.
      if (fits.size () <= top)
        lo = std::max (lo, top + 1 - fits.size ());
      if (before)
        {
          lo = std::max (lo, before->first_);
          hi = std::min (hi, before->first_ + before->prev_.size () - 1);
          // Makes the range empty when the previous row has no entries, overriding the line above,
          // whose subtraction wraps in that case.
          if (before->prev_.empty ())
            hi = 0, lo = 1;
        }
      double const penalty = ends_[brk].break_penalty_;
      // The index is unsigned, so it is compared before it is decremented, which visits hi down to
      // lo and also works for lo = 0. With the strict comparison below, equal demerits keep the
      // latest start.
      for (vsize j = hi + 1; j-- > lo;)
        {
          double const force = fits[top - j];
          double prev_force = 0.0;
          double prev_demerits = 0.0;
          if (before)
            {
              prev_force = t.forces_[j - before->first_];
              prev_demerits = t.demerits_[j - before->first_];
            }
          double const d
            = combine_demerits (force, prev_force) + prev_demerits + penalty;
          if (d < best)
            {
              best = d;
              best_force = force;
              best_prev = j;
              found = true;
            }
        }
      // Stopping here keeps the row free of gaps, as reached() and prev() require. As a result a
      // row that has entries starts at offset SYS + 1.
      if (!found)
        break;
      if (row.prev_.empty ())
        row.first_ = brk - b0;
      row.prev_.push_back (std::uint32_t (best_prev));
      demerits.push_back (best);
      forces.push_back (best_force);
    }
  // Saves the demerits at the query ends before the full list is replaced by that of the next row;
  // ends this row does not reach get infinity.
  for (vsize e : t.ends_)
    row.end_demerits_.push_back (
      e >= row.first_ && e - row.first_ < demerits.size ()
        ? demerits[e - row.first_]
        : infinity);
  t.rows_[sys] = std::move (row);
  // Only the predecessors are kept for every row. The full demerits and forces serve the next row
  // alone, which keeps the memory per row small.
  t.demerits_.swap (demerits);
  t.forces_.swap (forces);
}

void
Constrained_breaking::resize (vsize n)
{
  systems_ = n;
  if (!pscore_)
    return;
  // Rows past the most lines possible hold no node.
  n = std::min (n, rows ());
  // Rows do not depend on the number requested, so a smaller or repeated request reuses what is
  // there.
  if (valid_systems_ >= n)
    return;
  for (vsize start = 0; start < state_.size (); start++)
    {
      check_request_limits ();
      state_[start].rows_.resize (n);
      for (vsize sys = valid_systems_; sys < n; sys++)
        calc_row (start, sys);
    }
  valid_systems_ = n;
}

// Makes sure N rows exist and returns the column of END as an offset from the chunk's start. An
// END at or past the number of chunks means the last breakpoint; a chunk starting at breakpoint 9
// seen from one at 4 gives 5.
vsize
Constrained_breaking::prepare_solution (vsize start, vsize end, vsize n)
{
  resize (n);
  vsize const b0 = starting_breakpoints_[start];
  if (end == start_.size () || end == no_end || end > start_.size ())
    return breaks_.size () - 1 - b0;
  return starting_breakpoints_[end] - b0;
}

// Counted from the score's first breakpoint, first line first.
std::vector<std::pair<vsize, vsize>>
Constrained_breaking::absolute (vsize start,
                                std::vector<std::pair<vsize, vsize>> lines) const
{
  // trace() collects lines from the last to the first, so they are reversed before the offsets
  // become absolute.
  std::reverse (lines.begin (), lines.end ());
  vsize const b0 = starting_breakpoints_[start];
  for (auto &l : lines)
    {
      l.first += b0;
      l.second += b0;
    }
  return lines;
}

// Returns the lines of the best breaking into N lines, or into fewer if the larger counts reach
// nothing. FRESH receives the index of a line that had to be made up without a price, or no_end
// when every line comes from the table.
std::vector<std::pair<vsize, vsize>>
Constrained_breaking::trace (vsize start, vsize end, vsize n, vsize *fresh)
{
  std::vector<std::pair<vsize, vsize>> ret;
  *fresh = no_end;
  if (!n || !pscore_ || start >= state_.size () || breaks_.empty ())
    return ret;
  vsize const e = prepare_solution (start, end, n);

  auto back = [&] (vsize s, vsize c) {
    for (;; s--)
      {
        vsize const p = prev (start, s, c);
        ret.emplace_back (p, c);
        c = p;
        if (!s)
          break;
      }
  };

  // Starts at the largest allowed count. A smaller one is tried only when row s has no entry at or
  // before e at all.
  for (vsize s = std::min (n, rows ()); s-- > 0;)
    {
      if (reached (start, s, e))
        {
          back (s, e);
          return absolute (start, ret);
        }
      // The end itself is not reached, so the breaking that gets furthest is taken and its last
      // line extended to e. With e = 7, a row reaching 5 and a last line starting at 3, that line
      // becomes (3, 7). It was not priced for that length, so it is reported as fresh; it is
      // collected first and ends up last after the reversal.
      for (vsize j = e; j-- > 0;)
        {
          if (!reached (start, s, j))
            continue;
          vsize const p = prev (start, s, j);
          ret.emplace_back (p, e);
          if (s)
            back (s - 1, p);
          *fresh = ret.size () - 1;
          return absolute (start, ret);
        }
    }
  // No row reached anything, so one line covers the whole range.
  ret.emplace_back (0, e);
  *fresh = 0;
  return absolute (start, ret);
}

std::vector<Column_x_positions>
Constrained_breaking::solve (vsize start, vsize end, vsize n)
{
  vsize fresh;
  std::vector<std::pair<vsize, vsize>> const lines
    = trace (start, end, n, &fresh);
  // The forced breaks and the system-count cannot both hold: said at the
  // layout or paper block that sets the count.
  if (fresh != no_end)
    {
      std::string const text
        = _ ("cannot find line breaking that satisfies constraints");
      Output_def const *def = pscore_ ? pscore_->layout () : nullptr;
      SCM const count = vo_symbol2scm ("system-count");
      auto const sets_count = [count] (Output_def const *d) {
        return scm_is_true (scm_module_local_variable (d->scope (), count))
               && d->origin ().get_source_file ();
      };
      // Climbs to the nearest enclosing block that sets the count in its own scope and has a
      // source position to point at. If none does, the warning is given without a location.
      while (def && !sets_count (def))
        def = def->parent_;
      if (def)
        def->origin ().warning (text);
      else
        warning (text);
    }
  std::vector<Column_x_positions> ret;
  for (auto const &l : lines)
    {
      // A line's outline is asked for before it is spaced, as it was
      // when every line was.
      line (l.first, l.second);
      ret.push_back (space_line (l.first, l.second));
    }
  return ret;
}

std::vector<Line_details>
Constrained_breaking::line_details (vsize start, vsize end, vsize n)
{
  vsize fresh;
  std::vector<std::pair<vsize, vsize>> const lines
    = trace (start, end, n, &fresh);
  std::vector<Line_details> ret;
  for (vsize k = 0; k < lines.size (); k++)
    {
      vsize const i = lines[k].first;
      vsize const j = lines[k].second;
      // A made-up line has no entry in lines_, and line() would return the placeholder for
      // impossible lines, so its details are filled here directly and not cached.
      if (k == fresh)
        {
          Line_details details;
          fill_line_details (&details, i, j);
          ret.push_back (details);
        }
      else
        ret.push_back (line (i, j));
    }
  return ret;
}

int
Constrained_breaking::min_system_count (vsize start, vsize end)
{
  if (!pscore_ || start >= state_.size () || breaks_.empty ())
    return 1;
  vsize const e = prepare_solution (start, end, 1);
  vsize const b0 = starting_breakpoints_[start];
  for (vsize s = 1; b0 + s - 1 < breaks_.size (); s++)
    {
      // The table is extended only while no row reaches the end, a little ahead each time, and
      // stops at the largest useful count. If no count reaches the end the answer is 1, and
      // trace() then makes up what is needed.
      if (s - 1 >= valid_systems_)
        {
          if (valid_systems_ >= rows ())
            break;
          resize (s + 2);
        }
      if (reached (start, s - 1, e))
        return int (s);
    }
  return 1;
}

// One line per interval is the most a range can hold. The subtraction is signed, so an END before
// START gives a negative count, which best_solution() turns into an empty result.
int
Constrained_breaking::max_system_count (vsize start, vsize end)
{
  if (!pscore_ || start >= state_.size () || breaks_.empty ())
    return 0;
  vsize const last = (end < start_.size ()) ? starting_breakpoints_[end]
                                            : breaks_.size () - 1;
  return int (last) - int (starting_breakpoints_[start]);
}

std::vector<Column_x_positions>
Constrained_breaking::best_solution (vsize start, vsize end)
{
  // Tries line counts upwards from the smallest feasible one while the demerits fall. The first
  // count that is no improvement ends the search, unless one of its lines is compressed, in which
  // case more lines may still help. For demerits 5, 3, 4 at counts 2, 3, 4 with nothing compressed
  // at 4, the result has 3 lines.
  int const lo = min_system_count (start, end);
  int const hi = max_system_count (start, end);
  int best = 0;
  double best_demerits = infinity;
  for (int n = lo; n <= hi; n++)
    {
      vsize const e = prepare_solution (start, end, vsize (n));
      // Row numbers start at zero, so N lines are found in row N - 1.
      double const d = demerits (start, vsize (n) - 1, e);
      // Only the chosen count is spaced: spacing every count tried would
      // make long scores quadratic.
      if (d < best_demerits)
        {
          best = n;
          best_demerits = d;
          continue;
        }
      vsize fresh;
      std::vector<std::pair<vsize, vsize>> const lines
        = trace (start, end, vsize (n), &fresh);
      bool compressed = false;
      if (fresh == no_end)
        {
          // The priced lines compress exactly where the spaced ones do.
          for (auto const &l : lines)
            if (line_force (l.first, l.second) < 0)
              compressed = true;
        }
      else
        {
          // A made-up line has no recorded force, so compression can only be judged after actually
          // spacing the lines.
          std::vector<Column_x_positions> const cur
            = solve (start, end, vsize (n));
          for (Column_x_positions const &l : cur)
            if (l.force_ < 0)
              compressed = true;
          // Without a best the stop would return no lines at all.
          if (!compressed && !best)
            return cur;
        }
      if (!compressed)
        return best ? solve (start, end, vsize (best))
                    : solve (start, end, vsize (n));
    }
  if (best)
    return solve (start, end, vsize (best));
  // No count had finite demerits, so the largest one is used; a negative range is clamped to 0 and
  // gives no lines.
  return solve (start, end, vsize (std::max (hi, 0)));
}

Column_x_positions
Constrained_breaking::space_line (vsize i, vsize j)
{
  Output_def *layout = pscore_->layout ();
  // Both end columns belong to the line, hence the + 1, and neighbouring lines share the column at
  // which they break.
  std::vector<Grob *> const columns (all_.begin () + breaks_[i],
                                     all_.begin () + breaks_[j] + 1);
  Interval const dims = line_dimension_interval (layout, i);
  bool const last = j == breaks_.size () - 1;
  SCM const rr = layout->c_variable ("ragged-right");
  SCM const rl = layout->c_variable ("ragged-last");
  bool ragged = is_true (rr) || (last && is_true (rl));
  // A score that fits on one line without compression keeps its natural width if neither setting
  // is given as a boolean. An explicit false for either one keeps the line justified.
  if (i == 0 && last && line_force (0, j) >= 0 && !scm_is_bool (rr)
      && !scm_is_bool (rl))
    ragged = true;
  return get_line_configuration (columns, dims.length (), dims[LEFT], ragged);
}
