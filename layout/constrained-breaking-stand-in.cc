// Stands in for line breaking until it exists: the records of lines and
// titles, and a breaker that cuts the breakpoints of a range into the
// asked number of lines of about equal count, the best one being a single
// line.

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
#include <limits>

// Cuts the breakpoints of a score into a requested number of lines and records the heights,
// spacing and penalties of each line or title. Setup loads the spacing variables and turns
// starting columns into indices into breaks_, whose entries in turn index all_. A query maps its
// start and end to breakpoints, takes the cuts from line_ends(), and either sets the columns side
// by side or fills in details. Because solve() and line_details() walk the same cuts, their
// results correspond index by index. Without a score both return no lines.
Line_shape::Line_shape (Interval begin, Interval rest)
  : begin_ (begin), rest_ (rest)
{
}

// Stacks MOUNT on top of this shape, raising it just enough that neither the beginnings nor the
// rests overlap, plus PADDING. With begin (-2, 3), rest (-1, 5), a mount of begin (-4, 2), rest
// (-1, 2) and padding 1, the shift is max (5 + 1, 3 + 4) = 7, giving begin (-2, 10) and rest (-1,
// 10).
Line_shape
Line_shape::piggyback (Line_shape mount, double padding) const
{
  double const shift = std::max (rest_[UP] - mount.rest_[DOWN],
                                 begin_[UP] - mount.begin_[DOWN]);
  return Line_shape (
    Interval (begin_[DOWN], mount.begin_[UP] + shift + padding),
    Interval (rest_[DOWN], mount.rest_[UP] + shift + padding));
}

// The infinite force marks a line that nothing has filled in yet; both the title constructor and
// fill_line_details() put 0 in its place.
Line_details::Line_details ()
  : force_ (std::numeric_limits<double>::infinity ()),
    break_permission_ (vo_symbol2scm ("allow")),
    page_permission_ (vo_symbol2scm ("allow")),
    turn_permission_ (vo_symbol2scm ("allow"))
{
}

namespace
{
double
real_or_zero (SCM x)
{
  return scm_is_real (x) ? scm_to_double (x) : 0.0;
}
} // namespace

// Delegates to the default constructor first, so whatever is not read from PB or PAPER keeps its
// default. PAPER may be null, in which case both specs are the empty list.
Line_details::Line_details (Prob *pb, Output_def *paper) : Line_details ()
{
  SCM spec = paper ? paper->c_variable ("markup-system-spacing") : SCM_EOL;
  SCM title_spec = paper ? paper->c_variable ("markup-markup-spacing") : SCM_EOL;
  Page_layout_problem::read_spacing_spec (spec, &space_,
                                          vo_symbol2scm ("basic-distance"));
  Page_layout_problem::read_spacing_spec (spec, &padding_,
                                          vo_symbol2scm ("padding"));
  Page_layout_problem::read_spacing_spec (spec, &min_distance_,
                                          vo_symbol2scm ("minimum-distance"));
  Page_layout_problem::read_spacing_spec (title_spec, &title_space_,
                                          vo_symbol2scm ("basic-distance"));
  Page_layout_problem::read_spacing_spec (title_spec, &title_padding_,
                                          vo_symbol2scm ("padding"));
  Page_layout_problem::read_spacing_spec (
    title_spec, &title_min_distance_, vo_symbol2scm ("minimum-distance"));

  for (SCM f = get_property (pb, "footnotes"); scm_is_pair (f); f = scm_cdr (f))
    {
      SCM entry = scm_car (f);
      // scm_ilength() gives -1 for anything that is not a proper list, so scm_caddr() is reached
      // only when a third element exists. An entry without a stencil there is reported and adds no
      // height.
      Stencil *s = scm_ilength (entry) >= 3 ? unsmob<Stencil> (scm_caddr (entry))
                                            : nullptr;
      if (s)
        footnote_heights_.push_back (s->extent (Y).length ());
      else
        programming_error ("expecting stencil, got empty pointer");
    }
  force_ = 0;
  Stencil *st = unsmob<Stencil> (get_property (pb, "stencil"));
  // A missing or vertically empty stencil counts as zero height, which keeps an empty extent out
  // of the shape. A title has no separate beginning, so the same extent serves for both halves.
  Interval ext = st && !st->is_empty (Y) ? st->extent (Y) : Interval (0, 0);
  shape_ = Line_shape (ext, ext);
  page_permission_ = get_property (pb, "page-break-permission");
  turn_permission_ = get_property (pb, "page-turn-permission");
  page_penalty_ = real_or_zero (get_property (pb, "page-break-penalty"));
  turn_penalty_ = real_or_zero (get_property (pb, "page-turn-penalty"));
  title_ = scm_is_eq (get_property (pb, "is-title"), SCM_BOOL_T);
  compressed_nontitle_lines_count_ = title_ ? 0 : 1;
  last_markup_line_ = scm_is_eq (get_property (pb, "last-markup-line"), SCM_BOOL_T);
  first_markup_line_
    = scm_is_eq (get_property (pb, "first-markup-line"), SCM_BOOL_T);
  tight_spacing_ = scm_is_eq (get_property (pb, "tight-spacing"), SCM_BOOL_T);
}

// Measures the union of the two extents, not the larger of them: begin (-2, 3) and rest (-1, 5)
// give 7. An empty union gives 0.
double
Line_details::full_height () const
{
  Interval u = shape_.begin_;
  u.unite (shape_.rest_);
  return u.is_empty () ? 0.0 : u.length ();
}

// The distance still to be filled by the spring after this line, once the part already taken up
// between the reference points is subtracted. With tallness_ 10, a lower refpoint of -3, an upper
// one of 2 on NEXT and a wanted distance of 12, that is 12 - 5 = 7; a wanted distance of 4 gives
// 0, not -1. Whether NEXT is a title chooses the distance.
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
  initialize (ps, std::vector<vsize> (1, 0));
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
  pscore_ = ps;
  // With no score breaks_ and starting_breakpoints_ stay empty, which start_breakpoint(),
  // end_breakpoint() and line_ends() allow for.
  if (!ps)
    return;
  Output_def *l = ps->layout ();
  auto read = [l] (char const *spec, char const *key, double *out) {
    Page_layout_problem::read_spacing_spec (l->c_variable (spec), out,
                                            scm_from_utf8_symbol (key));
  };
  read ("system-system-spacing", "basic-distance", &between_system_space_);
  read ("system-system-spacing", "padding", &between_system_padding_);
  read ("system-system-spacing", "minimum-distance",
        &between_system_min_distance_);
  read ("score-system-spacing", "padding", &between_scores_system_padding_);
  read ("score-system-spacing", "minimum-distance",
        &between_scores_system_min_distance_);
  read ("score-markup-spacing", "basic-distance", &before_title_space_);
  read ("score-markup-spacing", "padding", &before_title_padding_);
  read ("score-markup-spacing", "minimum-distance", &before_title_min_distance_);

  all_ = ps->get_columns ();
  for (long b : ps->get_break_indices ())
    breaks_.push_back (static_cast<vsize> (b));
  for (vsize c : start)
    {
      // A starting column maps to the first breakpoint at or after it, or to the last one when
      // none follows. With breakpoints at columns 0, 4 and 9, column 5 gives index 2, and so does
      // column 12. The search takes the first match, so it relies on breaks_ being in ascending
      // order.
      vsize bp = breaks_.empty () ? 0 : breaks_.size () - 1;
      for (vsize i = 0; i < breaks_.size (); i++)
        if (breaks_[i] >= c)
          {
            bp = i;
            break;
          }
      starting_breakpoints_.push_back (bp);
    }
}

vsize
Constrained_breaking::start_breakpoint (vsize start) const
{
  return start < starting_breakpoints_.size () ? starting_breakpoints_[start]
                                               : 0;
}

vsize
Constrained_breaking::end_breakpoint (vsize end) const
{
  // An END past the list of starts means the end of the score; otherwise a range ends where the
  // chunk numbered END begins.
  if (end >= starting_breakpoints_.size ())
    return breaks_.empty () ? 0 : breaks_.size () - 1;
  return starting_breakpoints_[end];
}

std::vector<vsize>
Constrained_breaking::line_ends (vsize start, vsize end, vsize n) const
{
  std::vector<vsize> ends;
  vsize const b0 = start_breakpoint (start);
  vsize const e = end_breakpoint (end);
  // An empty or reversed range gives no lines. This test must precede the unsigned subtraction
  // below, which would wrap, and it also keeps the division by n away from zero.
  if (!pscore_ || e <= b0 || !n)
    return ends;
  vsize const span = e - b0;
  // More lines than intervals would repeat an end and produce a line of no length, so the count is
  // capped. With b0 = 0, e = 7 and n = 3 the ends are 2, 4 and 7; the last one is exactly e
  // because i equals n there.
  n = std::min (n, span);
  for (vsize i = 1; i <= n; i++)
    ends.push_back (b0 + (i * span) / n);
  return ends;
}

// Puts each column where the widths of the earlier ones end, without stretching or compressing, so
// force_ keeps its default of 0. cols_ and config_ grow together and must stay the same length.
Column_x_positions
Constrained_breaking::space_line (vsize i, vsize j) const
{
  Column_x_positions line;
  double x = 0.0;
  for (vsize k = breaks_[i]; k <= breaks_[j]; k++)
    {
      Paper_column *c = dynamic_cast<Paper_column *> (all_[k]);
      if (!c)
        continue;
      // At the two ends of a line the broken pieces replace the column itself: the RIGHT piece of
      // the first column and the LEFT piece of the last. Where there is no such piece the unbroken
      // column is used.
      if (k == breaks_[i])
        if (Item *p = c->find_prebroken_piece (RIGHT))
          c = static_cast<Paper_column *> (p);
      if (k == breaks_[j])
        if (Item *p = c->find_prebroken_piece (LEFT))
          c = static_cast<Paper_column *> (p);
      line.cols_.push_back (c);
      line.config_.push_back (x);
      Interval const w = c->extent (c, X);
      // A column with an empty extent still gets a position but does not advance x, so the next
      // column lands on the same spot.
      if (!w.is_empty ())
        x += w.length ();
    }
  return line;
}

std::vector<Column_x_positions>
Constrained_breaking::solve (vsize start, vsize end, vsize sys_count)
{
  std::vector<Column_x_positions> lines;
  vsize from = start_breakpoint (start);
  for (vsize to : line_ends (start, end, sys_count))
    {
      lines.push_back (space_line (from, to));
      // Each line starts at the breakpoint where the previous one ended, so that column occurs in
      // both lines, once as each piece.
      from = to;
    }
  return lines;
}

std::vector<Column_x_positions>
Constrained_breaking::best_solution (vsize start, vsize end)
{
  return solve (start, end, 1);
}

void
Constrained_breaking::fill_line_details (Line_details *out, vsize i,
                                         vsize j) const
{
  System *root = pscore_->root_system ();
  Paper_column *ci = dynamic_cast<Paper_column *> (all_[breaks_[i]]);
  Paper_column *cj = dynamic_cast<Paper_column *> (all_[breaks_[j]]);
  // The pure heights are asked for by column rank, not by breakpoint or by index into all_.
  vsize const r1 = ci ? ci->get_rank () : 0;
  vsize const r2 = cj ? cj->get_rank () : 0;
  Interval begin = root->begin_of_line_pure_height (r1, r2);
  Interval rest = root->rest_of_line_pure_height (r1, r2);
  if (begin.is_empty ())
    begin = Interval (0, 0);
  if (rest.is_empty ())
    rest = Interval (0, 0);
  out->shape_ = Line_shape (begin, rest);
  out->force_ = 0;
  out->last_column_ = cj;
  if (cj)
    {
      out->break_penalty_ = real_or_zero (get_property (cj, "line-break-penalty"));
      out->page_penalty_ = real_or_zero (get_property (cj, "page-break-penalty"));
      out->turn_penalty_ = real_or_zero (get_property (cj, "page-turn-penalty"));
      out->break_permission_ = get_property (cj, "line-break-permission");
      SCM const force = vo_symbol2scm ("force");
      SCM const allow = vo_symbol2scm ("allow");
      // Gives the weaker of two permissions, with anything other than force or allow in A counting
      // as forbidden. Chaining it below means a page break is no freer than the line break, and a
      // page turn no freer than the page break: a line permission of allow with a page permission
      // of force yields allow.
      auto min_permission = [&] (SCM a, SCM b) {
        if (scm_is_eq (a, force))
          return b;
        if (scm_is_eq (a, allow))
          return (scm_is_eq (b, force) || scm_is_eq (b, allow)) ? allow : b;
        return SCM_EOL;
      };
      out->page_permission_ = min_permission (
        out->break_permission_, get_property (cj, "page-break-permission"));
      out->turn_permission_ = min_permission (
        out->page_permission_, get_property (cj, "page-turn-permission"));
    }
  // The line that ends at the final breakpoint is followed by another score or markup, so it takes
  // the padding and minimum distance meant for between scores.
  bool const last = j + 1 == breaks_.size ();
  out->padding_ = last ? between_scores_system_padding_ : between_system_padding_;
  out->min_distance_
    = last ? between_scores_system_min_distance_ : between_system_min_distance_;
  out->title_padding_ = before_title_padding_;
  out->title_min_distance_ = before_title_min_distance_;
  out->space_ = between_system_space_;
  out->title_space_ = before_title_space_;
  // Must come after shape_ is set, since full_height() reads it.
  out->inverse_hooke_ = out->full_height () + between_system_space_;
  Interval ref = root->pure_refpoint_extent (r1, r2);
  out->refpoint_extent_ = ref.is_empty () ? Interval (0, 0) : ref;
}

// Cuts the range exactly as solve() does, so entry k describes line k of that result.
std::vector<Line_details>
Constrained_breaking::line_details (vsize start, vsize end, vsize sys_count)
{
  std::vector<Line_details> details;
  vsize from = start_breakpoint (start);
  for (vsize to : line_ends (start, end, sys_count))
    {
      Line_details d;
      fill_line_details (&d, from, to);
      details.push_back (d);
      from = to;
    }
  return details;
}

int
Constrained_breaking::min_system_count (vsize, vsize)
{
  return 1;
}

// The upper limit is one line for each interval between neighbouring breakpoints, the same cap
// that line_ends() applies.
int
Constrained_breaking::max_system_count (vsize start, vsize end)
{
  if (!pscore_)
    return 0;
  return static_cast<int> (end_breakpoint (end) - start_breakpoint (start));
}
