// Spacing one line of columns, and pricing every line between two
// breakpoints.

#include "column-x-positions.hh"
#include "request-limits.hh"

#include "paper-column.hh"
#include "simple-spacer.hh"
#include "spaceable-grob.hh"
#include "warn.hh"

#include <algorithm>
#include <limits>

namespace
{
constexpr double infinity = std::numeric_limits<double>::infinity ();

bool
is_loose (Grob *g)
{
  return scm_is_pair (get_object (g, "between-cols"));
}

Paper_column *
maybe_find_prebroken_piece (Paper_column *c, Direction d)
{
  if (Item *p = c->find_prebroken_piece (d))
    return static_cast<Paper_column *> (p);
  return c;
}

Paper_column *
column (std::vector<Grob *> const &cols, vsize i)
{
  return static_cast<Paper_column *> (cols[i]);
}

bool
is_forced_break (Grob *col)
{
  return scm_is_eq (get_property (col, "line-break-permission"),
                    vo_symbol2scm ("force"));
}

void
add_keep_inside_rods (Simple_spacer *spacer, Interval const &keep, int k,
                      int last)
{
  if (keep.is_empty ())
    return;
  spacer->add_rod (k, last, keep[RIGHT]);
  spacer->add_rod (0, k, -keep[LEFT]);
}
} // namespace

double
Line_forces::operator() (vsize start, vsize end) const
{
  if (start >= rows_.size () || end <= start)
    return infinity;
  std::vector<double> const &row = rows_[start];
  vsize const k = end - start - 1;
  return k < row.size () ? row[k] : infinity;
}

Column_description
get_column_description (std::vector<Grob *> const &cols, vsize i,
                        bool line_starter)
{
  Paper_column *col = column (cols, i);
  if (line_starter)
    col = maybe_find_prebroken_piece (col, RIGHT);

  Column_description description;
  for (vsize k = i + 1; k < cols.size (); k++)
    if (!is_loose (cols[k]))
      {
        description.spring_ = Spaceable_grob::get_spring (col, cols[k]);
        break;
      }
  if (i + 1 < cols.size ())
    if (Item *end_piece = column (cols, i + 1)->find_prebroken_piece (LEFT))
      description.end_spring_ = Spaceable_grob::get_spring (col, end_piece);

  for (SCM s = Spaceable_grob::get_minimum_distances (col); scm_is_pair (s);
       s = scm_cdr (s))
    {
      SCM const entry = scm_car (s);
      Paper_column *other
        = scm_is_pair (entry) ? unsmob<Paper_column> (scm_car (entry)) : nullptr;
      if (!other)
        {
          programming_error (
            "minimum-distances holds an object that is not a paper column");
          continue;
        }
      int const rank = other->get_rank ();
      auto const found = std::lower_bound (
        cols.begin () + i, cols.end (), rank, [] (Grob *c, int r) {
          return static_cast<Paper_column *> (c)->get_rank () < r;
        });
      if (found == cols.end ()
          || static_cast<Paper_column *> (*found)->get_rank () != rank)
        continue;
      Rod_description const rod {vsize (found - cols.begin ()),
                                 scm_to_double (scm_cdr (entry))};
      if (*found == other)
        description.rods_.push_back (rod);
      else
        description.end_rods_.push_back (rod);
    }

  if (!line_starter
      && scm_is_eq (get_property (col, "keep-inside-line"), SCM_BOOL_T))
    description.keep_inside_line_ = col->extent (col, X);
  description.break_permission_ = get_property (col, "line-break-permission");
  return description;
}

Column_x_positions
get_line_configuration (std::vector<Grob *> const &columns, double line_len,
                        double indent, bool ragged)
{
  Column_x_positions ret;
  vsize const n = columns.size ();
  ret.cols_.push_back (maybe_find_prebroken_piece (column (columns, 0), RIGHT));
  for (vsize i = 1; i + 1 < n; i++)
    {
      if (is_loose (columns[i]))
        ret.loose_cols_.push_back (column (columns, i));
      else
        ret.cols_.push_back (column (columns, i));
    }
  ret.cols_.push_back (
    maybe_find_prebroken_piece (column (columns, n - 1), LEFT));

  std::vector<Grob *> const cols (ret.cols_.begin (), ret.cols_.end ());
  Simple_spacer spacer;
  std::vector<Column_description> descriptions;
  for (vsize k = 0; k + 1 < cols.size (); k++)
    {
      check_request_limits ();
      descriptions.push_back (get_column_description (cols, k, k == 0));
      spacer.add_spring (descriptions.back ().spring_);
    }
  int const last = int (cols.size ()) - 1;
  for (vsize k = 0; k < descriptions.size (); k++)
    {
      // As in price_alone: a column's rods over a long line take long.
      check_request_limits ();
      for (Rod_description const &rod : descriptions[k].rods_)
        spacer.add_rod (int (k), int (rod.r_), rod.dist_);
      add_keep_inside_rods (&spacer, descriptions[k].keep_inside_line_, int (k),
                            last);
    }

  spacer.solve (line_len, ragged);
  ret.force_ = spacer.force_penalty (ragged);
  ret.config_ = spacer.spring_positions ();
  for (double &x : ret.config_)
    x += indent;

  ret.satisfies_constraints_ = spacer.fits ();
  for (vsize i = 1; i + 1 < ret.cols_.size (); i++)
    if (is_forced_break (ret.cols_[i]))
      ret.satisfies_constraints_ = false;
  return ret;
}

namespace
{
// A rod of a column to a column of the list: its source column and its
// distance.
struct Rod_from
{
  vsize from_ = 0;
  double dist_ = 0.0;
};

// The rods of the columns by the column they reach: ROD_FROM[j] those to
// column j itself, END_ROD_FROM[j] those to its end-of-line piece, each
// in the order of their source columns.
struct Rod_index
{
  std::vector<std::vector<Rod_from>> rod_from_;
  std::vector<std::vector<Rod_from>> end_rod_from_;

  explicit Rod_index (std::vector<Column_description> const &descriptions)
    : rod_from_ (descriptions.size ()), end_rod_from_ (descriptions.size ())
  {
    for (vsize k = 0; k < descriptions.size (); k++)
      {
        for (Rod_description const &rod : descriptions[k].rods_)
          rod_from_[rod.r_].push_back ({k, rod.dist_});
        for (Rod_description const &rod : descriptions[k].end_rods_)
          end_rod_from_[rod.r_].push_back ({k, rod.dist_});
      }
  }
};

// Prices the line from column S to column T of COLS on its own spacer,
// SPACER, cleared first.
void
price_alone (Simple_spacer &spacer,
             std::vector<Column_description> const &descriptions, vsize s,
             vsize t, double line_len, bool ragged, double *penalty,
             bool *fits)
{
  spacer.clear ();
  for (vsize k = s; k + 2 <= t; k++)
    spacer.add_spring (descriptions[k].spring_);
  spacer.add_spring (descriptions[t - 1].end_spring_);
  for (vsize k = s; k < t; k++)
    {
      // A line of many columns and rods takes long on its own.
      check_request_limits ();
      Column_description const &d = descriptions[k];
      for (Rod_description const &rod : d.rods_)
        if (rod.r_ < t)
          spacer.add_rod (int (k - s), int (rod.r_ - s), rod.dist_);
      for (Rod_description const &rod : d.end_rods_)
        if (rod.r_ == t)
          spacer.add_rod (int (k - s), int (t - s), rod.dist_);
      add_keep_inside_rods (&spacer, d.keep_inside_line_, int (k - s),
                            int (t - s));
    }
  spacer.solve (line_len, ragged);
  *fits = spacer.fits ();
  *penalty = spacer.force_penalty (ragged);
}

// The lines from one start column that Line_pricer gives up on.  A
// line's columns fold their rods in their order.  The first columns of a
// line, up to where a rod to the line's end could change a spring, fold
// what every line from the start folds: their rods between their columns
// and their keep-inside rods from the start, at the same force (no spring
// of the start blocks above 0, so the force is the largest rod force so
// far).  Those are folded once, into a shared spacer; a line takes a copy
// and folds the rest of its columns itself, as it would alone.  Whether a
// column's keep-inside rod to a line's end changes nothing (or only sets
// blocking forces to themselves, which the shared spacer then does too)
// is decided as the line's own spacer would decide it, from the springs
// of its range as they were when the column came: as the shared spacer
// had them (kept for each column), and the rest as the line has them.
class Prefix_pricer
{
public:
  Prefix_pricer (std::vector<Column_description> const &descriptions,
                 vsize start, Simple_spacer &alone_spacer)
    : descriptions_ (descriptions), s_ (start), alone_spacer_ (alone_spacer)
  {
  }

  // Lines must come in the order of their ends.
  void price (vsize t, double line_len, bool ragged, double *penalty,
              bool *fits);

private:
  using State = Simple_spacer::Range_state;
  std::vector<Column_description> const &descriptions_;
  vsize s_;
  Simple_spacer &alone_spacer_;
  // Columns 0 .. done_ - 1 (counted from the start) are folded into
  // shared_; saved_ holds what the next column's rods may change.
  Simple_spacer shared_;
  std::vector<Spring> saved_;
  vsize done_ = 0;
  // For each folded column k, the springs its rods had reached (springs_
  // held), the force and the springs from k on as they were after them.
  struct Column_state
  {
    vsize springs_;
    double force_;
    vsize first_;
    // Whether its keep-inside rod to the end set the blocking forces of
    // the springs from it on to themselves.
    bool settled_ = false;
  };
  std::vector<Column_state> folded_;
  std::vector<Spring> kept_;
  // Running sums of the springs as they came; a line's end spring goes
  // past them (entry i sums the first i).
  std::vector<double> sum_distance_ {0.0};
  std::vector<double> sum_stretch_ {0.0};
  std::vector<double> sum_compress_ {0.0};
  double most_blocking_ = -infinity;
  // Sharing ended for good (a rod lengthened springs).
  bool off_ = false;
  Simple_spacer line_;
  // A line's springs as the columns so far left those no shared rod
  // reached, and the states of the ranges from spring i to its end.
  std::vector<Spring> cur_;
  std::vector<State> fresh_;

  Column_description const &column (vsize k) const
  {
    return descriptions_[s_ + k];
  }
  void sum_up_to (vsize n);
  bool reaches_end (vsize k, vsize m) const;
  // What the keep-inside rod of a column to a line's end does.
  enum class Keep { nothing, settles, changes };
  Keep keep_rod (vsize k, vsize m, Column_state const &cs, Spring const *kept,
                 Spring_sums const &sums) const;
  bool settle_from (vsize from, vsize m);
  vsize shareable (vsize m);
  void fold (Simple_spacer &spacer, vsize k, vsize m) const;
};

void
Prefix_pricer::sum_up_to (vsize n)
{
  for (vsize i = sum_distance_.size () - 1; i < n; i++)
    {
      Spring const &sp = column (i).spring_;
      sum_distance_.push_back (sum_distance_.back () + sp.distance ());
      sum_stretch_.push_back (sum_stretch_.back ()
                              + sp.inverse_stretch_strength ());
      sum_compress_.push_back (sum_compress_.back ()
                               + sp.inverse_compress_strength ());
      most_blocking_ = std::max (most_blocking_, sp.blocking_force ());
    }
}

// Column K of the line of M springs, as price_alone folds it.
void
Prefix_pricer::fold (Simple_spacer &spacer, vsize k, vsize m) const
{
  Column_description const &d = column (k);
  for (Rod_description const &rod : d.rods_)
    if (rod.r_ < s_ + m)
      spacer.add_rod (int (k), int (rod.r_ - s_), rod.dist_);
  for (Rod_description const &rod : d.end_rods_)
    if (rod.r_ == s_ + m)
      spacer.add_rod (int (k), int (m), rod.dist_);
  add_keep_inside_rods (&spacer, d.keep_inside_line_, int (k), int (m));
}

// Whether column K has a rod that a line of M springs folds in and that
// reaches past its first M - 2 springs.
bool
Prefix_pricer::reaches_end (vsize k, vsize m) const
{
  Column_description const &d = column (k);
  for (Rod_description const &rod : d.rods_)
    if (rod.r_ + 1 >= s_ + m)
      return true;
  for (Rod_description const &rod : d.end_rods_)
    if (rod.r_ + 1 >= s_ + m)
      return true;
  return false;
}

// What the keep-inside rod of column K to the end of the line of M
// springs does, as add_rod decides it in the line's own spacer: CS and
// KEPT the springs of its range that the shared rods had reached, cur_
// the others.
Prefix_pricer::Keep
Prefix_pricer::keep_rod (vsize k, vsize m, Column_state const &cs,
                         Spring const *kept, Spring_sums const &sums) const
{
  Interval const &keep = column (k).keep_inside_line_;
  if (keep.is_empty ())
    return Keep::nothing;
  vsize const reached = std::max (cs.springs_, k);
  // The range's state as the line's spacer has it: summed from its end.
  State st = fresh_[reached];
  for (vsize i = reached; i-- > k;)
    Simple_spacer::add_to_state (&st, kept[i - k]);
  // Only lengths and strengths are read, which no rod here changes.
  auto at = [&] (int i) -> Spring const & { return cur_[i]; };
  double const dist = keep[RIGHT];
  double const least = st.least_;
  if (!rod_may_bind (int (k), int (m), dist, sums, at, cs.force_,
                     [least] { return least; }))
    return Keep::nothing;
  // A binding rod over a short range is walked and folded.
  if (k && m - k < vsize (spacer_detail::long_rod))
    return Keep::changes;
  if (!Simple_spacer::changes_nothing (int (k), int (m), dist, st, sums))
    return Keep::changes;
  return st.unsettled_ ? Keep::settles : Keep::nothing;
}

// Sets the blocking forces of the line's springs from FROM on, as the
// columns left them, to themselves, and their states after; false where
// one is not finite (which add_rod reports).
bool
Prefix_pricer::settle_from (vsize from, vsize m)
{
  for (vsize i = from; i < m; i++)
    if (!std::isfinite (cur_[i].blocking_force ()))
      return false;
  for (vsize i = from; i < m; i++)
    cur_[i].set_blocking_force (cur_[i].blocking_force ());
  for (vsize i = m; i-- > from;)
    {
      fresh_[i] = fresh_[i + 1];
      Simple_spacer::add_to_state (&fresh_[i], cur_[i]);
    }
  return true;
}

// How many of the first columns of the line of M springs fold only what
// every line from the start folds; the shared spacer has as many folded
// when that is at least done_.  Needs the sums of its first M - 1
// springs.
vsize
Prefix_pricer::shareable (vsize m)
{
  vsize const n = m - 1;
  Spring const &last = column (n).end_spring_;
  vsize const size = sum_distance_.size ();
  double const saved[3]
    = {size > m ? sum_distance_[m] : 0.0, size > m ? sum_stretch_[m] : 0.0,
       size > m ? sum_compress_[m] : 0.0};
  if (size <= m)
    {
      sum_distance_.resize (m + 1);
      sum_stretch_.resize (m + 1);
      sum_compress_.resize (m + 1);
    }
  sum_distance_[m] = sum_distance_[n] + last.distance ();
  sum_stretch_[m] = sum_stretch_[n] + last.inverse_stretch_strength ();
  sum_compress_[m] = sum_compress_[n] + last.inverse_compress_strength ();
  Spring_sums const sums {sum_distance_.data (), sum_stretch_.data (),
                          sum_compress_.data ()};
  cur_.clear ();
  for (vsize i = 0; i < n; i++)
    cur_.push_back (column (i).spring_);
  cur_.push_back (last);
  fresh_.resize (m + 1);
  fresh_[m] = Simple_spacer::empty_state ();
  for (vsize i = m; i-- > 0;)
    {
      fresh_[i] = fresh_[i + 1];
      Simple_spacer::add_to_state (&fresh_[i], cur_[i]);
    }

  vsize k = 0;
  for (; k + 1 < m; k++)
    {
      if (reaches_end (k, m))
        break;
      if (k < done_)
        {
          Column_state const &cs = folded_[k];
          Keep const what
            = keep_rod (k, m, cs, kept_.data () + cs.first_, sums);
          if (what == Keep::changes || (what == Keep::settles) != cs.settled_)
            break;
          if (cs.settled_ && !settle_from (std::max (cs.springs_, k), m))
            {
              off_ = true;
              break;
            }
          continue;
        }
      // The next column's rods, folded into the shared spacer until its
      // keep-inside rod is known; the springs it takes are as the line
      // has them so far.
      check_request_limits ();
      vsize const before = shared_.spring_count ();
      double const force_before = shared_.force ();
      vsize const first = std::min (k, before);
      saved_.clear ();
      for (vsize i = first; i < before; i++)
        saved_.push_back (shared_.spring (i));
      Column_description const &d = column (k);
      vsize need = k;
      for (Rod_description const &rod : d.rods_)
        need = std::max (need, rod.r_ - s_);
      while (shared_.spring_count () < need)
        shared_.add_spring (cur_[shared_.spring_count ()]);
      for (Rod_description const &rod : d.rods_)
        shared_.add_rod (int (k), int (rod.r_ - s_), rod.dist_);
      if (shared_.lengthened ())
        {
          off_ = true;
          break;
        }
      Column_state cs {shared_.spring_count (), shared_.force (),
                       kept_.size ()};
      for (vsize i = k; i < cs.springs_; i++)
        kept_.push_back (shared_.spring (i));
      Keep const what = keep_rod (k, m, cs, kept_.data () + cs.first_, sums);
      if (what == Keep::changes)
        {
          kept_.resize (cs.first_);
          shared_.restore (first, saved_.data (), before, force_before);
          break;
        }
      cs.settled_ = what == Keep::settles;
      if (cs.settled_)
        {
          for (vsize i = k; i < cs.springs_; i++)
            if (!std::isfinite (shared_.spring (i).blocking_force ()))
              off_ = true;
          if (off_ || !settle_from (std::max (cs.springs_, k), m))
            {
              off_ = true;
              break;
            }
          if (k < cs.springs_)
            shared_.settle (int (k), int (cs.springs_));
        }
      folded_.push_back (cs);
      if (!d.keep_inside_line_.is_empty ())
        shared_.add_rod (0, int (k), -d.keep_inside_line_[LEFT]);
      done_ = k + 1;
      if (shared_.lengthened ())
        {
          off_ = true;
          break;
        }
    }

  if (size <= m)
    {
      sum_distance_.resize (size);
      sum_stretch_.resize (size);
      sum_compress_.resize (size);
    }
  else
    {
      sum_distance_[m] = saved[0];
      sum_stretch_[m] = saved[1];
      sum_compress_[m] = saved[2];
    }
  return k;
}

void
Prefix_pricer::price (vsize t, double line_len, bool ragged, double *penalty,
                      bool *fits)
{
  vsize const m = t - s_;
  vsize share = 0;
  if (!off_ && m >= 2)
    {
      sum_up_to (m - 1);
      // The force stays the largest rod force only where no spring blocks
      // above the shared spacer's start of 0.
      if (std::max (most_blocking_, column (m - 1).end_spring_.blocking_force ())
          <= 0.0)
        share = shareable (m);
    }
  if (off_ || share < 2 || share != done_)
    {
      price_alone (alone_spacer_, descriptions_, s_, t, line_len, ragged,
                   penalty, fits);
      return;
    }

  // The shared springs as the shared rods left them, the rest (the end
  // spring last) as the shared columns left them.
  vsize const copied = std::min (shared_.spring_count (), m - 1);
  line_.assign (shared_, copied, cur_[copied], shared_.force ());
  for (vsize i = copied + 1; i < m; i++)
    line_.add_spring (cur_[i]);
  for (vsize k = done_; k < m; k++)
    {
      check_request_limits ();
      fold (line_, k, m);
    }
  line_.solve (line_len, ragged);
  *fits = line_.fits ();
  *penalty = line_.force_penalty (ragged);
}

// The lines from one start column, priced as they grow by one shared
// spacer: its springs and the rods that every line from the start has
// (those between its columns, and the keep-inside rods from the start)
// are folded in once, in the order a line's own spacer folds them.  A
// line then takes a copy with its own last spring; the rods only it has
// (to its end) must be shown not to bind first, by bounds that hold
// whatever the shared rods did: blocking forces only grow and the force
// starts at the largest blocking force.  Where that cannot be shown, or
// a shared rod would lengthen springs, the line is priced alone.
class Line_pricer
{
public:
  // ALONE_SPACER: where lines priced alone are spaced.
  Line_pricer (std::vector<Column_description> const &descriptions,
               Rod_index const &index, vsize start,
               Simple_spacer &alone_spacer)
    : descriptions_ (descriptions), index_ (index), s_ (start),
      prefix_ (descriptions, start, alone_spacer)
  {
  }

  // Lines must come in the order of their ends.
  void price (vsize t, double line_len, bool ragged, double *penalty,
              bool *fits);

private:
  struct Decision
  {
    int l_, r_;
    double dist_, min_blocking_;
  };

  std::vector<Column_description> const &descriptions_;
  Rod_index const &index_;
  vsize s_;
  // Where lines that cannot share all of this go.
  Prefix_pricer prefix_;
  // The shared spacer holds the springs of columns s_ .. s_ + m_ - 2
  // and the rods of a line ending at column s_ + m_ that it shares.
  Simple_spacer shared_;
  vsize m_ = 1;
  // The shared springs as they came and their running sums; the entry
  // past them is the line's own while it is priced.
  std::vector<Spring> first_;
  std::vector<double> sum_distance_ {0.0};
  std::vector<double> sum_stretch_ {0.0};
  std::vector<double> sum_compress_ {0.0};
  // The largest blocking force of the springs as they came, and 0.
  double initial_force_ = 0.0;
  // The least blocking force of the springs as they came from spring 1
  // on, and whether all their lengths and inverse compress strengths
  // are finite and not negative.
  double least_from_one_ = std::numeric_limits<double>::infinity ();
  bool sane_ = true;
  // The shared spacer's force before the last column's keep-inside rod.
  double force_before_last_ = 0.0;
  // Rods folded in because of the force alone: a line whose force reaches
  // theirs would not have folded them.
  std::vector<Decision> by_force_;
  bool alone_ = false;
  Simple_spacer line_;
  // least_[k] for k from least_low_ on: the least blocking force as the
  // springs came from spring k to the line's end.
  std::vector<double> least_;
  vsize least_low_ = 0;
  double least (vsize k);
  // The keep-inside rods to the end, judged together: for the columns
  // 1 .. keep_done_ - 1, the greatest dist + sum_distance_[k] - give_ *
  // sum_compress_[k] and the greatest |dist|, for the rate GIVE_ (the
  // negated least blocking force it was taken for, not negative).
  double keep_give_ = -1.0;
  double keep_most_ = -std::numeric_limits<double>::infinity ();
  double keep_widest_ = 0.0;
  vsize keep_done_ = 1;
  bool keep_rods_slack (vsize m, Spring const &last);
  // The shared springs by decreasing blocking force, ties in their order,
  // but for those changed or added since (in changed_); a line's own.
  std::vector<std::uint32_t> order_;
  std::vector<std::uint32_t> changed_;
  std::vector<bool> is_changed_;
  std::vector<std::uint32_t> line_order_;
  void changed (vsize l, vsize r);
  void update_order ();

  Column_description const &column (vsize k) const
  {
    return descriptions_[s_ + k];
  }
  Spring_sums sums () const
  {
    return {sum_distance_.data (), sum_stretch_.data (),
            sum_compress_.data ()};
  }
  void push_sums (Spring const &sp);
  bool fold (int l, int r, double dist);
  bool fold_column (vsize k, vsize m);
  bool extend (vsize m);
  bool rebuild (vsize m);
};

void
Line_pricer::push_sums (Spring const &sp)
{
  vsize const n = first_.size ();
  sum_distance_.resize (n + 1);
  sum_stretch_.resize (n + 1);
  sum_compress_.resize (n + 1);
  sum_distance_[n] = sum_distance_[n - 1] + sp.distance ();
  sum_stretch_[n] = sum_stretch_[n - 1] + sp.inverse_stretch_strength ();
  sum_compress_[n] = sum_compress_[n - 1] + sp.inverse_compress_strength ();
}

bool
Line_pricer::fold (int l, int r, double dist)
{
  double least = 0.0;
  switch (shared_.add_shared_rod (l, r, dist, &least))
    {
    case Simple_spacer::Shared_rod::refused:
      return false;
    case Simple_spacer::Shared_rod::folded_by_force:
      by_force_.push_back ({l, r, dist, least});
      changed (l, r);
      break;
    case Simple_spacer::Shared_rod::folded:
      changed (l, r);
      break;
    default:
      break;
    }
  return true;
}

void
Line_pricer::changed (vsize l, vsize r)
{
  if (is_changed_.size () < r)
    is_changed_.resize (r, false);
  for (vsize i = l; i < r; i++)
    if (!is_changed_[i])
      {
        is_changed_[i] = true;
        changed_.push_back (std::uint32_t (i));
      }
}

// Puts the changed springs back in their places.
void
Line_pricer::update_order ()
{
  if (changed_.empty ())
    return;
  auto before = [this] (std::uint32_t a, std::uint32_t b) {
    double const fa = shared_.spring (a).blocking_force ();
    double const fb = shared_.spring (b).blocking_force ();
    return fa > fb || (!(fb > fa) && a < b);
  };
  // order_ lists the springs 0 .. order_.size () - 1: where only springs
  // past them changed (new ones), none has to come out.
  vsize const listed = order_.size ();
  if (std::any_of (changed_.begin (), changed_.end (),
                   [listed] (std::uint32_t i) { return i < listed; }))
    order_.erase (std::remove_if (order_.begin (), order_.end (),
                                  [this] (std::uint32_t i) {
                                    return is_changed_[i];
                                  }),
                  order_.end ());
  std::stable_sort (changed_.begin (), changed_.end (), before);
  if (changed_.size () <= 8)
    {
      // A few springs, each put in its place (the order is total).
      auto from = order_.begin ();
      for (std::uint32_t i : changed_)
        {
          from = order_.insert (
            std::upper_bound (from, order_.end (), i, before), i);
          ++from;
        }
    }
  else
    {
      vsize const kept = order_.size ();
      order_.insert (order_.end (), changed_.begin (), changed_.end ());
      std::inplace_merge (order_.begin (), order_.begin () + kept,
                          order_.end (), before);
    }
  for (std::uint32_t i : changed_)
    is_changed_[i] = false;
  changed_.clear ();
}

// Folds in the rods of column K that a line ending at M shares, and its
// keep-inside rod from the start.
bool
Line_pricer::fold_column (vsize k, vsize m)
{
  Column_description const &d = column (k);
  for (Rod_description const &rod : d.rods_)
    if (rod.r_ < s_ + m && !fold (int (k), int (rod.r_ - s_), rod.dist_))
      return false;
  if (k + 1 == m)
    force_before_last_ = shared_.force ();
  if (!d.keep_inside_line_.is_empty ()
      && !fold (0, int (k), -d.keep_inside_line_[LEFT]))
    return false;
  return true;
}

bool
Line_pricer::rebuild (vsize m)
{
  shared_ = Simple_spacer ();
  by_force_.clear ();
  order_.clear ();
  for (std::uint32_t i : changed_)
    is_changed_[i] = false;
  changed_.clear ();
  for (vsize i = 0; i + 1 < m; i++)
    shared_.add_spring (first_[i]);
  changed (0, m - 1);
  for (vsize k = 0; k < m; k++)
    if (!fold_column (k, m))
      return false;
  m_ = m;
  return true;
}

bool
Line_pricer::extend (vsize m)
{
  vsize const old = m_;
  if (m == old)
    return true;
  for (vsize i = old - 1; i + 1 < m; i++)
    {
      Spring const &sp = column (i).spring_;
      first_.push_back (sp);
      push_sums (sp);
      initial_force_ = std::max (initial_force_, sp.blocking_force ());
      if (first_.size () > 1)
        least_from_one_ = std::min (least_from_one_, sp.blocking_force ());
      sane_ = sane_ && std::isfinite (sp.distance ()) && sp.distance () >= 0
              && std::isfinite (sp.inverse_compress_strength ())
              && sp.inverse_compress_strength () >= 0;
    }
  auto at = [this] (int i) -> Spring const & { return first_[i]; };

  // The rods from columns before the last one that reach the new columns
  // come before shared rods already folded in: they must not bind.
  auto binds = [&] (int l, int r, double dist) {
    double least = std::numeric_limits<double>::infinity ();
    for (int i = l; i < r; i++)
      least = std::min (least, first_[i].blocking_force ());
    return rod_may_bind (l, r, dist, sums (), at, initial_force_,
                         [least] { return least; });
  };
  for (vsize j = s_ + old; j < s_ + m; j++)
    for (Rod_from const &rod : index_.rod_from_[j])
      if (rod.from_ > s_ && rod.from_ + 1 < s_ + old
          && binds (int (rod.from_ - s_), int (j - s_), rod.dist_))
        return rebuild (m);
  if (old > 1)
    for (Rod_description const &rod : column (0).rods_)
      if (rod.r_ >= s_ + old && rod.r_ < s_ + m
          && binds (0, int (rod.r_ - s_), rod.dist_))
        return rebuild (m);

  for (vsize i = old - 1; i + 1 < m; i++)
    shared_.add_spring (first_[i]);
  changed (old - 1, m - 1);
  // The last column's rods to the new columns come after its keep-inside
  // rod here, before it in a line's own spacer: the two share no spring,
  // and they are folded at the force they would have met there.
  double const force = shared_.force ();
  shared_.set_force (force_before_last_);
  for (Rod_description const &rod : column (old - 1).rods_)
    if (rod.r_ >= s_ + old && rod.r_ < s_ + m
        && !fold (int (old - 1), int (rod.r_ - s_), rod.dist_))
      return false;
  shared_.set_force (std::max (shared_.force (), force));
  for (vsize k = old; k < m; k++)
    if (!fold_column (k, m))
      return false;
  m_ = m;
  return true;
}

void
Line_pricer::price (vsize t, double line_len, bool ragged, double *penalty,
                    bool *fits)
{
  vsize const m = t - s_;
  if (alone_ || m < 2 || !extend (m))
    {
      alone_ = alone_ || m >= 2;
      prefix_.price (t, line_len, ragged, penalty, fits);
      return;
    }

  // The line's sums and springs: the shared ones, then its last spring.
  Spring const &last = column (m - 1).end_spring_;
  sum_distance_.resize (m + 1);
  sum_stretch_.resize (m + 1);
  sum_compress_.resize (m + 1);
  sum_distance_[m] = sum_distance_[m - 1] + last.distance ();
  sum_stretch_[m] = sum_stretch_[m - 1] + last.inverse_stretch_strength ();
  sum_compress_[m] = sum_compress_[m - 1] + last.inverse_compress_strength ();
  auto at = [&] (int i) -> Spring const & {
    return vsize (i) + 1 < m ? first_[i] : last;
  };
  double const initial = std::max (initial_force_, last.blocking_force ());
  least_.resize (m);
  least_[m - 1] = last.blocking_force ();
  least_low_ = m - 1;

  // The rods to the end from columns before the last, in any order.
  auto binds = [&] (vsize k, double dist) {
    double const lowest = least (k);
    return rod_may_bind (int (k), int (m), dist, sums (), at, initial,
                         [lowest] { return lowest; });
  };
  bool alone = false;
  for (Rod_from const &rod : index_.end_rod_from_[t])
    if (rod.from_ > s_ && rod.from_ + 1 < t && binds (rod.from_ - s_, rod.dist_))
      alone = true;
  for (Rod_description const &rod : column (0).end_rods_)
    if (rod.r_ == t && binds (0, rod.dist_))
      alone = true;
  bool const slack = !alone && keep_rods_slack (m, last);
  for (vsize k = 1; !alone && !slack && k + 1 < m; k++)
    {
      Interval const &keep = column (k).keep_inside_line_;
      if (!keep.is_empty () && binds (k, keep[RIGHT]))
        alone = true;
    }
  if (alone)
    {
      // Lines only grow from here, and so do their ranges to the end:
      // the shared spacer is kept no longer.
      alone_ = true;
      prefix_.price (t, line_len, ragged, penalty, fits);
      return;
    }

  // The last column's rods, on the line's own copy.
  Column_description const &d = column (m - 1);
  line_.assign (shared_, m - 1, last,
                std::max (force_before_last_, last.blocking_force ()));
  for (Rod_description const &rod : d.end_rods_)
    if (rod.r_ == t)
      line_.add_rod (int (m - 1), int (m), rod.dist_);
  if (!d.keep_inside_line_.is_empty ())
    line_.add_rod (int (m - 1), int (m), d.keep_inside_line_[RIGHT]);
  line_.set_force (std::max (line_.force (), shared_.force ()));
  for (Decision const &dec : by_force_)
    {
      double const least = dec.min_blocking_;
      if (!rod_may_bind (dec.l_, dec.r_, dec.dist_, sums (), at, line_.force (),
                         [least] { return least; }))
        {
          prefix_.price (t, line_len, ragged, penalty, fits);
          return;
        }
    }
  // The line's springs in order: the shared ones and its last spring.
  update_order ();
  // The last spring goes before the first shared one that blocks below
  // it: order_ is sorted, so that is where they start.
  double const last_force = line_.spring (m - 1).blocking_force ();
  auto const place = std::partition_point (
    order_.begin (), order_.end (), [&] (std::uint32_t i) {
      return !(shared_.spring (i).blocking_force () < last_force);
    });
  line_order_.assign (order_.begin (), place);
  line_order_.push_back (std::uint32_t (m - 1));
  line_order_.insert (line_order_.end (), place, order_.end ());
  line_.solve (line_len, ragged, &line_order_);
  *fits = line_.fits ();
  *penalty = line_.force_penalty (ragged);
}

double
Line_pricer::least (vsize k)
{
  for (; least_low_ > k; least_low_--)
    least_[least_low_ - 1]
      = std::min (least_[least_low_], first_[least_low_ - 1].blocking_force ());
  return least_[k];
}

// Whether no keep-inside rod of columns 1 .. M - 2 to the end of the line
// of M springs can bind, LAST its end spring: what rod_may_bind would
// find for each, shown for all at once, so that a line costs no walk
// over its columns.  A rod from column k compresses its range, and its
// linear estimate (dist - ideal) / give is below L <= 0, where dist +
// sum_distance_[k] - |L| sum_compress_[k] < sum_distance_[M] - |L|
// sum_compress_[M]: the left side is kept at its greatest over the
// columns so far.  L, at most the least blocking force of springs 1 ..
// M - 1, bounds that of every range; it is taken anew only when that
// falls below it.  The margin is far above the slack and rounding of
// rod_may_bind's sums, and every range gives way.
bool
Line_pricer::keep_rods_slack (vsize m, Spring const &last)
{
  if (m < 3 || m > 1000000 || !sane_ || !std::isfinite (last.distance ())
      || last.distance () < 0
      || !std::isfinite (last.inverse_compress_strength ())
      || last.inverse_compress_strength () < 0)
    return false;
  double const lowest = std::min (least_from_one_, last.blocking_force ());
  if (!(lowest > -std::numeric_limits<double>::infinity ()))
    return false;
  double const give = -std::min (lowest, 0.0);
  if (give > keep_give_)
    {
      keep_give_ = give;
      keep_most_ = -std::numeric_limits<double>::infinity ();
      keep_widest_ = 0.0;
      keep_done_ = 1;
    }
  for (; keep_done_ + 1 < m; keep_done_++)
    {
      Interval const &keep = column (keep_done_).keep_inside_line_;
      if (keep.is_empty ())
        continue;
      double const dist = keep[RIGHT];
      if (!std::isfinite (dist))
        return false;
      keep_most_ = std::max (keep_most_, dist + sum_distance_[keep_done_]
                                           - keep_give_
                                               * sum_compress_[keep_done_]);
      keep_widest_ = std::max (keep_widest_, std::fabs (dist));
    }
  // Every range gives way: the one of the last two springs least.
  double const total_give = sum_compress_[m];
  if (!(total_give - sum_compress_[m - 2] > 4e-9 * total_give))
    return false;
  double const scale
    = sum_distance_[m] + keep_widest_ + keep_give_ * total_give;
  double const margin = 1e-6 * scale + 1e-12;
  return keep_most_
         < sum_distance_[m] - keep_give_ * total_give - margin;
}

bool
finite_rods (std::vector<Column_description> const &descriptions)
{
  for (Column_description const &d : descriptions)
    {
      for (Rod_description const &rod : d.rods_)
        if (!std::isfinite (rod.dist_))
          return false;
      for (Rod_description const &rod : d.end_rods_)
        if (!std::isfinite (rod.dist_))
          return false;
      Interval const &keep = d.keep_inside_line_;
      if (!keep.is_empty ()
          && !(std::isfinite (keep[LEFT]) && std::isfinite (keep[RIGHT])))
        return false;
    }
  return true;
}
} // namespace

Line_forces
get_line_forces (std::vector<Grob *> const &columns, double line_len,
                 double indent, bool ragged)
{
  std::vector<Grob *> cols;
  for (Grob *c : columns)
    if (!is_loose (c) || Paper_column::is_breakable (c))
      cols.push_back (c);
  if (cols.empty ())
    return Line_forces ();

  std::vector<vsize> breaks;
  breaks.push_back (0);
  for (vsize i = 1; i + 1 < cols.size (); i++)
    if (Paper_column::is_breakable (cols[i]))
      breaks.push_back (i);
  if (cols.size () > 1)
    breaks.push_back (cols.size () - 1);

  std::vector<Column_description> descriptions (cols.size ());
  for (vsize i = 1; i + 1 < cols.size (); i++)
    {
      check_request_limits ();
      descriptions[i] = get_column_description (cols, i, false);
    }
  Rod_index const index (descriptions);
  // A rod to be ignored is reported by every line it is in.
  bool const shared = finite_rods (descriptions);

  Line_forces forces (breaks.size ());
  Simple_spacer alone_spacer;
  for (vsize b = 0; b + 1 < breaks.size (); b++)
    {
      vsize const s = breaks[b];
      descriptions[s] = get_column_description (cols, s, true);
      bool const starter_finite = finite_rods ({descriptions[s]});
      Line_pricer pricer (descriptions, index, s, alone_spacer);
      for (vsize c = b + 1; c < breaks.size (); c++)
        {
          check_request_limits ();
          vsize const t = breaks[c];
          double const len = b ? line_len : line_len - indent;
          double penalty = 0.0;
          bool fits = true;
          if (shared && starter_finite)
            pricer.price (t, len, ragged, &penalty, &fits);
          else
            price_alone (alone_spacer, descriptions, s, t, len, ragged,
                         &penalty, &fits);
          if (!fits)
            {
              forces.append (b, c == b + 1 ? -200000.0 : infinity);
              break;
            }
          forces.append (b, penalty);
          if (is_forced_break (cols[t]))
            break;
        }
    }
  return forces;
}
