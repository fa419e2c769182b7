#include "constrained-breaking.hh"

#include "international.hh"
#include "output-def.hh"
#include "page-layout-problem.hh"
#include "paper-column.hh"
#include "paper-score.hh"
#include "prob.hh"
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

Interval
or_zero (Interval i)
{
  return i.is_empty () ? Interval (0, 0) : i;
}

Paper_column *
as_column (Grob *g)
{
  return static_cast<Paper_column *> (g);
}
} // namespace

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

double
Line_details::full_height () const
{
  Interval all = shape_.begin_;
  all.unite (shape_.rest_);
  return all.length ();
}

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

  Line_forces const forces
    = get_line_forces (all_, other.length (),
                       other.length () - first.length (), ragged_right_);
  for (vsize i = 0; i + 1 < n; i++)
    for (vsize j = i + 1; j < n; j++)
      {
        double force = forces (i, j);
        if (j == n - 1 && (ragged_right_ || ragged_last_)
            && !std::isinf (force))
          force = (j > i + 1 && force < 0) ? infinity : 0.0;
        if (std::isinf (force))
          break;
        Line_details details;
        details.force_ = force;
        fill_line_details (&details, i, j);
        lines_[i].push_back (details);
      }

  for (vsize c : start)
    {
      vsize b = 0;
      while (b < n && breaks_[b] < c)
        b++;
      if (b == n && n)
        b = n - 1;
      starting_breakpoints_.push_back (b);
      start_.push_back (n ? breaks_[b] : 0);
    }
  state_.assign (start_.size (), {});
}

void
Constrained_breaking::fill_line_details (Line_details *out, vsize i, vsize j)
{
  System *root = pscore_->root_system ();
  Paper_column *c = as_column (all_[breaks_[j]]);
  vsize const r1 = vsize (as_column (all_[breaks_[i]])->get_rank ());
  vsize const r2 = vsize (c->get_rank ());
  out->shape_ = Line_shape (or_zero (root->begin_of_line_pure_height (r1, r2)),
                            or_zero (root->rest_of_line_pure_height (r1, r2)));

  out->last_column_ = c;
  out->break_penalty_ = real_or_zero (get_property (c, "line-break-penalty"));
  out->page_penalty_ = real_or_zero (get_property (c, "page-break-penalty"));
  out->turn_penalty_ = real_or_zero (get_property (c, "page-turn-penalty"));
  out->break_permission_ = get_property (c, "line-break-permission");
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
  out->inverse_hooke_ = out->full_height () + between_system_space_;

  out->footnote_heights_ = root->get_footnote_heights_in_range (r1, r2);
  out->in_note_heights_ = root->get_in_note_heights_in_range (r1, r2);
  out->refpoint_extent_ = or_zero (root->pure_refpoint_extent (r1, r2));
}

Line_details const &
Constrained_breaking::line (vsize i, vsize j) const
{
  static Line_details const impossible;
  if (i >= lines_.size () || j <= i)
    return impossible;
  std::vector<Line_details> const &row = lines_[i];
  vsize const k = j - i - 1;
  return k < row.size () ? row[k] : impossible;
}

vsize
Constrained_breaking::rows () const
{
  // No breaking has more lines than intervals.
  return breaks_.empty () ? 0 : breaks_.size () - 1;
}

Constrained_breaking::Node const &
Constrained_breaking::node (vsize start, vsize sys, vsize col) const
{
  static Node const none;
  if (start >= state_.size () || sys >= state_[start].size ())
    return none;
  Row const &row = state_[start][sys];
  if (col < row.first_ || col - row.first_ >= row.nodes_.size ())
    return none;
  return row.nodes_[col - row.first_];
}

Constrained_breaking::Node &
Constrained_breaking::node_slot (vsize start, vsize sys, vsize col)
{
  Row &row = state_[start][sys];
  if (row.nodes_.empty ())
    row.first_ = col;
  if (col - row.first_ >= row.nodes_.size ())
    row.nodes_.resize (col - row.first_ + 1);
  return row.nodes_[col - row.first_];
}

double
Constrained_breaking::combine_demerits (double force, double prev_force) const
{
  if (ragged_right_)
    return force * force;
  return force * force + (prev_force - force) * (prev_force - force);
}

bool
Constrained_breaking::calc_subproblem (vsize start, vsize sys, vsize brk)
{
  vsize const b0 = starting_breakpoints_[start];
  bool found = false;
  Node best;
  // A single line must start at the chunk's first breakpoint.
  for (vsize j = sys ? brk - b0 - 1 : 0; j + 1 > sys && j < brk - b0; j--)
    {
      Line_details const &cur = line (b0 + j, brk);
      if (std::isinf (cur.force_))
        break;
      double prev_force = 0.0;
      double prev_demerits = 0.0;
      if (sys > 0)
        {
          Node const &prev = node (start, sys - 1, j);
          if (std::isinf (prev.demerits_))
            continue;
          prev_force = prev.force_;
          prev_demerits = prev.demerits_;
        }
      double const d = combine_demerits (cur.force_, prev_force)
                       + prev_demerits + cur.break_penalty_;
      if (d < best.demerits_)
        {
          best.demerits_ = d;
          best.force_ = cur.force_;
          best.prev_ = j;
          found = true;
        }
      if (j == 0)
        break;
    }
  if (found)
    node_slot (start, sys, brk - b0) = best;
  return found;
}

void
Constrained_breaking::resize (vsize n)
{
  systems_ = n;
  if (!pscore_)
    return;
  // Rows past the most lines possible hold no node.
  n = std::min (n, rows ());
  if (valid_systems_ >= n)
    return;
  for (vsize start = 0; start < state_.size (); start++)
    {
      state_[start].resize (n);
      vsize const b0 = starting_breakpoints_[start];
      for (vsize sys = valid_systems_; sys < n; sys++)
        for (vsize brk = b0 + sys + 1; brk < breaks_.size (); brk++)
          if (!calc_subproblem (start, sys, brk))
            break;
    }
  valid_systems_ = n;
}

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
  std::reverse (lines.begin (), lines.end ());
  vsize const b0 = starting_breakpoints_[start];
  for (auto &l : lines)
    {
      l.first += b0;
      l.second += b0;
    }
  return lines;
}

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
        vsize const p = node (start, s, c).prev_;
        ret.emplace_back (p, c);
        c = p;
        if (!s)
          break;
      }
  };

  for (vsize s = std::min (n, rows ()); s-- > 0;)
    {
      if (!std::isinf (node (start, s, e).force_))
        {
          back (s, e);
          return absolute (start, ret);
        }
      for (vsize j = e; j-- > 0;)
        {
          Node const &nd = node (start, s, j);
          if (std::isinf (nd.force_))
            continue;
          ret.emplace_back (nd.prev_, e);
          if (s)
            back (s - 1, nd.prev_);
          *fresh = ret.size () - 1;
          return absolute (start, ret);
        }
    }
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
  if (fresh != no_end)
    warning (_ ("cannot find line breaking that satisfies constraints"));
  std::vector<Column_x_positions> ret;
  for (auto const &l : lines)
    ret.push_back (space_line (l.first, l.second));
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
      if (s - 1 >= valid_systems_)
        {
          if (valid_systems_ >= rows ())
            break;
          resize (s + 2);
        }
      if (!std::isinf (node (start, s - 1, e).force_))
        return int (s);
    }
  return 1;
}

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
  int const lo = min_system_count (start, end);
  int const hi = max_system_count (start, end);
  int best = 0;
  double best_demerits = infinity;
  for (int n = lo; n <= hi; n++)
    {
      vsize const e = prepare_solution (start, end, vsize (n));
      double const d = node (start, vsize (n) - 1, e).demerits_;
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
            if (line (l.first, l.second).force_ < 0)
              compressed = true;
        }
      else
        {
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
  return solve (start, end, vsize (std::max (hi, 0)));
}

Column_x_positions
Constrained_breaking::space_line (vsize i, vsize j)
{
  Output_def *layout = pscore_->layout ();
  std::vector<Grob *> const columns (all_.begin () + breaks_[i],
                                     all_.begin () + breaks_[j] + 1);
  Interval const dims = line_dimension_interval (layout, i);
  bool const last = j == breaks_.size () - 1;
  SCM const rr = layout->c_variable ("ragged-right");
  SCM const rl = layout->c_variable ("ragged-last");
  bool ragged = is_true (rr) || (last && is_true (rl));
  if (i == 0 && last && line (0, j).force_ >= 0 && !scm_is_bool (rr)
      && !scm_is_bool (rl))
    ragged = true;
  return get_line_configuration (columns, dims.length (), dims[LEFT], ragged);
}
