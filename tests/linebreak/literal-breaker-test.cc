// The breaker against a literal reading of its rules: full tables of
// every line and every node, each node with its line's whole details.

#include "linebreak-fixture.hh"

#include "column-x-positions.hh"
#include "constrained-breaking.hh"
#include "page-layout-problem.hh"
#include "paper-score.hh"
#include "simple-spacer.hh"
#include "system.hh"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace
{
// Computes line breakings the slow, direct way and demands that the real breaker agree.
// full_line_forces gives each possible line a spacer of its own and returns the forces by start
// and end breakpoint. Literal turns that table into line details, fills a second table with the
// cheapest way to reach each breakpoint in a given number of lines, and reads solutions back from
// it. The first test compares whole solutions on random scores, the second only the pricing, on
// longer lines too. Comparisons are exact, so even the order of the floating-point steps here can
// matter.
constexpr double inf = std::numeric_limits<double>::infinity ();
constexpr vsize no_end = Constrained_breaking::no_end;

bool
is_loose (Grob *g)
{
  return scm_is_pair (get_object (g, "between-cols"));
}

bool
is_force (SCM s)
{
  return scm_is_eq (s, vo_symbol2scm ("force"));
}

// Every line priced, n x n.
std::vector<double>
full_line_forces (std::vector<Grob *> const &columns, double line_len,
                  double indent, bool ragged)
{
  std::vector<Grob *> cols;
  // Loose columns take no part in spacing unless a line can break at them. Results are indexed by
  // breakpoint number, not column number, so dropping the others does not shift the table.
  for (Grob *c : columns)
    if (!is_loose (c) || Paper_column::is_breakable (c))
      cols.push_back (c);
  std::vector<vsize> breaks {0};
  for (vsize i = 1; i + 1 < cols.size (); i++)
    if (Paper_column::is_breakable (cols[i]))
      breaks.push_back (i);
  breaks.push_back (cols.size () - 1);
  vsize const n = breaks.size ();
  // The last column's description stays empty: the loops below read d[k] only for k before the
  // line's end.
  std::vector<Column_description> d (cols.size ());
  for (vsize i = 1; i + 1 < cols.size (); i++)
    d[i] = get_column_description (cols, i, false);
  std::vector<double> forces (n * n, inf);
  for (vsize b = 0; b + 1 < n; b++)
    {
      vsize const s = breaks[b];
      // The starting column is described anew as the beginning of a line. Overwriting its entry
      // does no harm, since later starts read only from their own column onwards.
      d[s] = get_column_description (cols, s, true);
      for (vsize c = b + 1; c < n; c++)
        {
          vsize const t = breaks[c];
          Simple_spacer sp;
          // A line from column 2 to 5 takes the ordinary springs of 2 and 3, then the end spring
          // of 4, which leads to the end-of-line form of column 5.
          for (vsize k = s; k + 2 <= t; k++)
            sp.add_spring (d[k].spring_);
          sp.add_spring (d[t - 1].end_spring_);
          for (vsize k = s; k < t; k++)
            {
              // Ordinary rods count only when they stop short of the line's end; one that reaches
              // column t must come from end_rods_, because the column looks different there. Rods
              // past t belong to longer lines.
              for (Rod_description const &r : d[k].rods_)
                if (r.r_ < t)
                  sp.add_rod (int (k - s), int (r.r_ - s), r.dist_);
              for (Rod_description const &r : d[k].end_rods_)
                if (r.r_ == t)
                  sp.add_rod (int (k - s), int (t - s), r.dist_);
              // The column's right extent must fit before the line's end and its left extent after
              // the line's start. The left extent is normally negative, hence the sign change.
              if (!d[k].keep_inside_line_.is_empty ())
                {
                  sp.add_rod (int (k - s), int (t - s),
                              d[k].keep_inside_line_[RIGHT]);
                  sp.add_rod (0, int (k - s), -d[k].keep_inside_line_[LEFT]);
                }
            }
          sp.solve (b == 0 ? line_len - indent : line_len, ragged);
          forces[b * n + c] = sp.force_penalty (ragged);
          if (!sp.fits ())
            {
              // A line of a single interval cannot be broken further, so it keeps a finite force
              // even when it does not fit; otherwise no breaking could pass this spot. Longer
              // lines that do not fit stay infinite. Later ends are not tried, as they only add
              // material.
              forces[b * n + c] = c == b + 1 ? -200000 : inf;
              break;
            }
          // No line may run across a forced break. The line ending at it has its force already,
          // and the later ends of this row keep infinity.
          if (is_force (get_property (cols[t], "line-break-permission")))
            break;
        }
    }
  return forces;
}

// Combines two permissions so that the result is never freer than A. A forced A yields B, an
// allowing A weakens a forced B to allow, and any other A yields the empty list whatever B is.
SCM
min_perm (SCM a, SCM b)
{
  SCM const allow = vo_symbol2scm ("allow");
  if (is_force (a))
    return b;
  if (scm_is_eq (a, allow))
    return scm_is_eq (b, allow) || is_force (b) ? allow : b;
  return SCM_EOL;
}

double
real0 (SCM x)
{
  return scm_is_real (x) ? scm_to_double (x) : 0.0;
}

struct Literal
{
  // The cheapest known way to end a given line at a given breakpoint; prev is where that line
  // starts. Infinite demerits mark a node not reached. The searches below also test
  // details.force_, so they count on fresh Line_details having an infinite force.
  struct Node
  {
    vsize prev = no_end;
    double demerits = inf;
    Line_details details;
  };
  Paper_score *ps;
  bool rr, rl;
  // The constructor reads only the three system spacing values. The score and title values keep
  // zero, and so the last line gets zero padding and minimum distance.
  double space = 0, padding = 0, min_distance = 0, scores_padding = 0,
         scores_min = 0, title_space = 0, title_padding = 0, title_min = 0;
  std::vector<Grob *> all;
  std::vector<vsize> breaks;
  vsize n;
  // Row i, column j holds the line from breakpoint i to breakpoint j; entries with j <= i are
  // never filled.
  std::vector<Line_details> lines; // n x n
  // state[s][b] describes breakings of s + 1 lines whose last line ends at breakpoint b, so a
  // count of k lines is found in row k - 1.
  std::vector<std::vector<Node>> state; // [sys][brk], n x n

  explicit Literal (Paper_score *p) : ps (p)
  {
    Output_def *l = ps->layout ();
    rr = is_true (l->c_variable ("ragged-right"));
    rl = is_true (l->c_variable ("ragged-last"));
    SCM const sys = l->c_variable ("system-system-spacing");
    using P = Page_layout_problem;
    P::read_spacing_spec (sys, &space, vo_symbol2scm ("basic-distance"));
    P::read_spacing_spec (sys, &padding, vo_symbol2scm ("padding"));
    P::read_spacing_spec (sys, &min_distance, vo_symbol2scm ("minimum-distance"));
    for (long b : ps->get_break_indices ())
      breaks.push_back (vsize (b));
    all = ps->get_columns ();
    n = breaks.size ();
    lines.assign (n * n, Line_details ());
    Interval const first = line_dimension_interval (l, 0);
    Interval const other = line_dimension_interval (l, 1);
    // The indent is passed as the difference between the later lines' length and the first's.
    // Reading f with this n requires full_line_forces to find the same breakpoints as the score
    // does.
    std::vector<double> const f = full_line_forces (
      all, other.length (), other.length () - first.length (), rr);
    for (vsize i = 0; i + 1 < n; i++)
      for (vsize j = i + 1; j < n; j++)
        {
          Line_details &d = lines[i * n + j];
          d.force_ = f[i * n + j];
          // A ragged last line is neither stretched nor punished: if it fits, its force becomes 0.
          // Squeezing several intervals into it is refused, but a single interval is accepted even
          // when compressed, so -200000 turns into 0 here.
          if (j == n - 1 && (rr || rl) && !std::isinf (d.force_))
            d.force_ = (j > i + 1 && d.force_ < 0) ? inf : 0.0;
          if (std::isinf (d.force_))
            break;
          fill (d, i, j);
        }
    state.assign (n, std::vector<Node> (n));
    // Each row reads the one before it, so rows are filled in order. Line sys needs at least sys +
    // 1 intervals, hence the start at sys + 1. After the first breakpoint that cannot be reached,
    // the rest of the row stays unreached.
    for (vsize sys = 0; sys < n; sys++)
      for (vsize brk = sys + 1; brk < n; brk++)
        if (!calc (sys, brk))
          break;
  }

  // Sets everything but the force. The constructor stores that beforehand, while details leaves it
  // at its default for lines that have no entry in the table.
  void fill (Line_details &d, vsize i, vsize j)
  {
    System *root = ps->root_system ();
    Paper_column *c = static_cast<Paper_column *> (all[breaks[j]]);
    vsize const r1
      = vsize (static_cast<Paper_column *> (all[breaks[i]])->get_rank ());
    vsize const r2 = vsize (c->get_rank ());
    // Empty intervals become (0, 0), so a line without any height enters the sums as a flat one.
    auto zero = [] (Interval x) { return x.is_empty () ? Interval (0, 0) : x; };
    d.shape_ = Line_shape (zero (root->begin_of_line_pure_height (r1, r2)),
                           zero (root->rest_of_line_pure_height (r1, r2)));
    d.last_column_ = c;
    d.break_penalty_ = real0 (get_property (c, "line-break-penalty"));
    d.page_penalty_ = real0 (get_property (c, "page-break-penalty"));
    d.turn_penalty_ = real0 (get_property (c, "page-turn-penalty"));
    d.break_permission_ = get_property (c, "line-break-permission");
    // Each permission is limited by the one before it: a page can turn only where it can break,
    // and break only where the line can. A line break that is merely allowed reduces a forced page
    // break to allow.
    d.page_permission_
      = min_perm (d.break_permission_, get_property (c, "page-break-permission"));
    d.turn_permission_
      = min_perm (d.page_permission_, get_property (c, "page-turn-permission"));
    bool const last = j == n - 1;
    d.padding_ = last ? scores_padding : padding;
    d.min_distance_ = last ? scores_min : min_distance;
    d.title_padding_ = title_padding;
    d.title_min_distance_ = title_min;
    d.space_ = space;
    d.title_space_ = title_space;
    d.inverse_hooke_ = d.full_height () + space;
    d.refpoint_extent_ = zero (root->pure_refpoint_extent (r1, r2));
  }

  double combine (double f, double p) const
  {
    return rr ? f * f : f * f + (p - f) * (p - f);
  }

  // Finds the cheapest start for line number sys ending at brk, and returns whether there is one.
  // Row sys - 1 must be complete up to brk.
  bool calc (vsize sys, vsize brk)
  {
    bool found = false;
    Node &node = state[sys][brk];
    // Starts run from the nearest to the farthest: for brk 4 and sys 1 they are 3, 2 and 1.
    // Anything below sys would leave too few intervals for the lines before.
    for (vsize j = brk; j-- > sys;)
      {
        // The first line must start at the beginning of the music.
        if (sys == 0 && j > 0)
          continue;
        Line_details const &cur = lines[j * n + brk];
        // Earlier starts only make the line longer, so once one is impossible the search ends. An
        // unreachable predecessor, by contrast, rules out only its own start.
        if (std::isinf (cur.force_))
          break;
        double pf = 0, pd = 0;
        if (sys > 0)
          {
            Node const &p = state[sys - 1][j];
            if (std::isinf (p.demerits))
              continue;
            pf = p.details.force_;
            pd = p.demerits;
          }
        double const dem = combine (cur.force_, pf) + pd + cur.break_penalty_;
        // On a tie the start found first stays, which is the latest one and gives the shorter last
        // line. Turning this into <= would pick other breakings of equal cost.
        if (dem < node.demerits)
          {
            node.demerits = dem;
            node.details = cur;
            node.prev = j;
            found = true;
          }
      }
    return found;
  }

  // Rows past the table count as unreached. Callers may therefore ask for more lines than there
  // are intervals.
  Node const &at (vsize sys, vsize brk) const
  {
    static Node const none;
    return sys < n ? state[sys][brk] : none;
  }

  // Lines as (first, last, fresh) for solve and line_details.
  std::vector<std::tuple<vsize, vsize, bool>> trace (vsize k) const
  {
    std::vector<std::tuple<vsize, vsize, bool>> r;
    if (!k)
      return r;
    vsize const e = n - 1;
    // Walks from a node to the first line by way of prev, collecting lines last to first; each
    // caller reverses the result.
    auto back = [&] (long s, vsize c) {
      for (; s >= 0; s--)
        {
          vsize const p = at (vsize (s), c).prev;
          r.emplace_back (p, c, false);
          c = p;
        }
    };
    // With no breaking into k lines, fewer are tried. For n = 4 and k = 6, rows 5 and 4 lie
    // outside the table and row 3 has no nodes, so at most three lines come out.
    for (long s = long (k) - 1; s >= 0; s--)
      {
        if (!std::isinf (at (vsize (s), e).details.force_))
          {
            back (s, e);
            std::reverse (r.begin (), r.end ());
            return r;
          }
        // When the end is not reached, the farthest breakpoint that is reached lends its lines,
        // and the last of them is extended to the end. With n = 5, a second line from 2 to 3
        // becomes one from 2 to 4. It is marked fresh because the table holds no usable details
        // for it.
        for (vsize j = e; j-- > 0;)
          if (!std::isinf (at (vsize (s), j).details.force_))
            {
              vsize const p = at (vsize (s), j).prev;
              r.emplace_back (p, e, true);
              back (s - 1, p);
              std::reverse (r.begin (), r.end ());
              return r;
            }
      }
    r.emplace_back (0, e, true);
    return r;
  }

  Column_x_positions space_line (vsize i, vsize j) const
  {
    Output_def *l = ps->layout ();
    std::vector<Grob *> const cols (all.begin () + breaks[i],
                                    all.begin () + breaks[j] + 1);
    // The starting breakpoint stands in for the line number: only a line from breakpoint 0 gets
    // the first line's dimensions.
    Interval const dims = line_dimension_interval (l, i);
    bool const last = j == n - 1;
    SCM const r = l->c_variable ("ragged-right");
    SCM const rlast = l->c_variable ("ragged-last");
    bool ragged = is_true (r) || (last && is_true (rlast));
    // Music that fits on one line without compression is left unstretched, but only if neither
    // setting is a boolean. An explicit #f thus still justifies it. Since i is 0 here, lines[j] is
    // the entry for this very line.
    if (i == 0 && last && !(lines[j].force_ < 0) && !scm_is_bool (r)
        && !scm_is_bool (rlast))
      ragged = true;
    return get_line_configuration (cols, dims.length (), dims[LEFT], ragged);
  }

  std::vector<Column_x_positions> solve (vsize k) const
  {
    std::vector<Column_x_positions> r;
    for (auto [i, j, fresh] : trace (k))
      r.push_back (space_line (i, j));
    return r;
  }

  std::vector<Line_details> details (vsize k)
  {
    std::vector<Line_details> r;
    for (auto [i, j, fresh] : trace (k))
      {
        if (fresh)
          {
            Line_details d;
            fill (d, i, j);
            r.push_back (d);
          }
        else
          r.push_back (lines[i * n + j]);
      }
    return r;
  }

  // The fewest lines that reach the end of the music, or 1 when no count does.
  int min_count () const
  {
    for (vsize s = 1; s - 1 < n; s++)
      if (!std::isinf (at (s - 1, n - 1).details.force_))
        return int (s);
    return 1;
  }

  // Tries growing line counts and keeps the cheapest. A count that brings no improvement ends the
  // search only if none of its lines is compressed, as more lines could still relieve compressed
  // ones. With demerits 9, 5, 7 the second wins at once if the third is uncompressed; otherwise a
  // fourth is tried.
  std::vector<Column_x_positions> best () const
  {
    int const lo = min_count ();
    int const hi = int (n) - 1;
    std::vector<Column_x_positions> b;
    bool have = false;
    double bd = inf;
    for (int k = lo; k <= hi; k++)
      {
        double const d = at (vsize (k) - 1, n - 1).demerits;
        std::vector<Column_x_positions> const cur = solve (vsize (k));
        if (d < bd)
          {
            b = cur;
            bd = d;
            have = true;
          }
        else
          {
            bool compressed = false;
            for (Column_x_positions const &c : cur)
              compressed |= c.force_ < 0;
            // If no count so far had finite demerits there is no best yet, and the current
            // fallback breaking is returned.
            if (!compressed)
              return have ? b : cur;
          }
      }
    return have ? b : solve (vsize (std::max (hi, 0)));
  }
};

void
expect_same (std::vector<Column_x_positions> const &a,
             std::vector<Column_x_positions> const &b, std::string const &what)
{
  // A fatal assertion leaves only this helper, which is enough to keep the loop from indexing past
  // the shorter vector.
  ASSERT_EQ (a.size (), b.size ()) << what;
  for (vsize k = 0; k < a.size (); k++)
    {
      EXPECT_EQ (a[k].cols_, b[k].cols_) << what << " line " << k;
      EXPECT_EQ (a[k].loose_cols_, b[k].loose_cols_) << what;
      EXPECT_EQ (a[k].config_, b[k].config_) << what;
      EXPECT_EQ (a[k].force_, b[k].force_) << what;
      EXPECT_EQ (a[k].satisfies_constraints_, b[k].satisfies_constraints_)
        << what;
    }
}

void
expect_same (std::vector<Line_details> const &a,
             std::vector<Line_details> const &b, std::string const &what)
{
  ASSERT_EQ (a.size (), b.size ()) << what;
  for (vsize k = 0; k < a.size (); k++)
    {
      EXPECT_EQ (a[k].last_column_, b[k].last_column_) << what;
      // Lines made by the fallback may carry infinite forces on both sides; these compare equal.
      EXPECT_EQ (a[k].force_, b[k].force_) << what << " line " << k;
      EXPECT_EQ (a[k].break_penalty_, b[k].break_penalty_) << what;
      EXPECT_EQ (a[k].page_penalty_, b[k].page_penalty_) << what;
      EXPECT_TRUE (scm_is_eq (a[k].break_permission_, b[k].break_permission_));
      EXPECT_TRUE (scm_is_eq (a[k].page_permission_, b[k].page_permission_));
      EXPECT_TRUE (scm_is_eq (a[k].turn_permission_, b[k].turn_permission_));
      EXPECT_EQ (a[k].padding_, b[k].padding_) << what;
      EXPECT_EQ (a[k].space_, b[k].space_) << what;
      EXPECT_EQ (a[k].inverse_hooke_, b[k].inverse_hooke_) << what;
    }
}
} // namespace

TEST (Constrained_breaking, agrees_with_the_literal_rules)
{
  // One generator serves all rounds, so an added or removed draw changes every later round and
  // with it the counts checked at the end.
  std::mt19937 rng (20261227);
  auto uniform = [&] (double lo, double hi) {
    return std::uniform_real_distribution<double> (lo, hi) (rng);
  };
  auto chance = [&] (double p) { return uniform (0, 1) < p; };
  // The rounds must reach breakings of several lines and the fallbacks.
  int several = 0, fallbacks = 0;
  for (int round = 0; round < 60; round++)
    {
      vsize const count = 3 + rng () % 14;
      std::vector<bool> breakable (count);
      // The first and last columns are always breakable, since every breaking starts and ends
      // there.
      for (vsize i = 0; i < count; i++)
        breakable[i] = i == 0 || i + 1 == count || chance (0.6);
      Breaking_fixture f (breakable);
      set_layout (f, "line-width", scm_from_double (uniform (8, 40)));
      set_layout (f, "indent", scm_from_double (chance (0.5) ? uniform (0, 6) : 0));
      set_layout (f, "short-indent", scm_from_double (0));
      // Leaving the setting out is a case of its own, because space_line treats an explicit #f
      // differently from a value that is not a boolean.
      if (chance (0.3))
        set_layout (f, "ragged-right", scm_from_bool (chance (0.5)));
      if (chance (0.3))
        set_layout (f, "ragged-last", scm_from_bool (chance (0.5)));
      if (chance (0.5))
        set_layout (f, "system-system-spacing",
                    scm_c_eval_string ("'((basic-distance . 3) (padding . 1))"));
      for (vsize i = 1; i + 1 < count; i++)
        if (breakable[i])
          {
            if (chance (0.15))
              set_property (f.columns[i], "line-break-permission",
                            vo_symbol2scm ("force"));
            if (chance (0.4))
              set_property (f.columns[i], "line-break-penalty",
                            scm_from_double (uniform (-50, 100)));
            if (chance (0.3))
              {
                bool const forced = chance (0.5);
                set_property (f.columns[i], "page-break-permission",
                              forced ? vo_symbol2scm ("force")
                                     : vo_symbol2scm ("allow"));
              }
          }
      // Properties are set before processing, whereas springs and rods come after it: add_springs
      // looks up the start and end pieces of the broken columns.
      f.process ();
      std::vector<Spring> springs;
      for (vsize i = 0; i + 1 < count; i++)
        {
          double const d = uniform (1, 8);
          Spring s (d, d * uniform (0.3, 1));
          if (chance (0.2))
            s.set_inverse_stretch_strength (uniform (0.1, 3));
          springs.push_back (s);
        }
      add_springs (f, springs);
      for (int r = 0; r < 3; r++)
        {
          // Equal or reversed draws add no rod. A rod can be up to 20 long while a line can be as
          // narrow as 8, which helps to produce lines that do not fit.
          vsize const a = rng () % count;
          vsize const b = rng () % count;
          if (a < b)
            Spaceable_grob::add_rod (f.columns[a], f.columns[b],
                                     uniform (1, 20));
        }

      Literal lit (f.score);
      Constrained_breaking cb (f.score);
      std::string const what = "round " + std::to_string (round);
      int const max = cb.max_system_count (0, no_end);
      EXPECT_EQ (max, int (lit.n) - 1) << what;
      EXPECT_EQ (cb.min_system_count (0, no_end), lit.min_count ()) << what;
      std::string log;
      log += logged ([&] {
        std::vector<Column_x_positions> const best = cb.best_solution (0, no_end);
        several += best.size () > 1;
        expect_same (best, lit.best (), what + " best");
      });
      // Zero lines must give an empty result, and the two counts past the maximum exercise the
      // retreat to fewer lines.
      for (int k = 0; k <= max + 2; k++)
        log += logged ([&] {
          expect_same (cb.solve (0, no_end, vsize (k)), lit.solve (vsize (k)),
                       what + " solve " + std::to_string (k));
          expect_same (cb.line_details (0, no_end, vsize (k)),
                       lit.details (vsize (k)),
                       what + " details " + std::to_string (k));
        });
      EXPECT_EQ (log.find ("programming error"), std::string::npos) << log;
      fallbacks += log.find ("cannot find line breaking") != std::string::npos;
    }
  // Without these two checks the test could pass on trivial one-line scores alone.
  EXPECT_GT (several, 20);
  EXPECT_GT (fallbacks, 20);
}

namespace
{
// Gives the end-of-line piece of C, or null if it has none, as the caller checks.
Paper_column *
end_piece (Paper_column *c)
{
  return static_cast<Paper_column *> (c->find_prebroken_piece (LEFT));
}
} // namespace

// Lines from one start share their first springs and most rods, and the
// pricer folds those into one spacer as the lines grow; each line must
// still get the force its own spacer gives it, bit for bit, whether the
// rods to its end bind or not, rods span several columns, springs
// cannot stretch or a break is forced.
TEST (Line_spacing, shared_pricing_agrees_with_each_line_alone)
{
  enum Kind
  {
    even_bars,     // equal springs that give way as they come
    loose_minima,  // springs free to shrink to nothing: end rods bind
    long_rods,     // rods over several columns, across breakpoints
    rigid_springs, // springs that cannot stretch, rods longer than them
    forced_ends,   // forced breaks, rods to end-of-line pieces, ragged
    wide_keeps,    // wide columns kept inside: their rods to the end bind
  };
  struct Case
  {
    Kind kind;
    char const *name;
    double line_width;
    vsize columns = 25;
  };
  Case const cases[] = {
    {even_bars, "even bars", 40},
    {loose_minima, "loose minima", 25},
    {long_rods, "long rods", 30},
    {rigid_springs, "rigid springs", 20},
    {forced_ends, "forced breaks and end rods", 30},
    // Lines of many columns, which share most of their rods.
    {loose_minima, "long lines, loose minima", 150, 160},
    {long_rods, "long lines, long rods", 200, 160},
    // Now and then a column whose keep-inside rod to the end binds in
    // all but the longest lines.
    {wide_keeps, "long lines, wide columns kept inside", 150, 160},
  };
  std::mt19937 rng (49);
  auto uniform = [&] (double lo, double hi) {
    return std::uniform_real_distribution<double> (lo, hi) (rng);
  };
  auto chance = [&] (double p) { return uniform (0, 1) < p; };
  for (Case const &c : cases)
    for (int round = 0; round < 4; round++)
      {
        // Up to 19 extra columns vary the length, so the long cases have 160 to 179.
        vsize const count = c.columns + rng () % 20;
        std::vector<bool> breakable (count);
        for (vsize i = 0; i < count; i++)
          breakable[i] = i == 0 || i + 1 == count || chance (0.5);
        Breaking_fixture f (breakable);
        for (vsize i = 1; i + 1 < count; i++)
          {
            double const left = c.kind == even_bars ? -0.5 : -uniform (0, 1);
            double right = c.kind == even_bars ? 1 : uniform (0.2, 1.5);
            if (c.kind == wide_keeps && chance (0.05))
              right = uniform (5, 40);
            f.item (Breaking_fixture::definition (
                      "TestItem", "Item",
                      "(X-extent . (" + std::to_string (left) + " . "
                        + std::to_string (right) + "))"),
                    f.columns[i]);
            // Gives every inner column a rod to the line's start and one to its end. The latter
            // changes with each end tried, which makes it hard to share between lines.
            set_property (f.columns[i], "keep-inside-line", SCM_BOOL_T);
            if (c.kind == forced_ends && breakable[i] && chance (0.1))
              set_property (f.columns[i], "line-break-permission",
                            vo_symbol2scm ("force"));
          }
        f.process ();
        std::vector<Spring> springs;
        for (vsize i = 0; i + 1 < count; i++)
          {
            Spring s (4, 1.5);
            if (c.kind == loose_minima)
              {
                s = Spring (uniform (1.5, 3.5), 0);
                s.set_inverse_compress_strength (0.8);
              }
            else if (c.kind == wide_keeps)
              {
                s = Spring (uniform (3, 4), uniform (1, 1.5));
                s.set_inverse_compress_strength (uniform (0.8, 1.2));
              }
            else if (c.kind != even_bars)
              s = Spring (uniform (1, 5), uniform (0.2, 1));
            if (c.kind == rigid_springs && chance (0.3))
              s.set_inverse_stretch_strength (0);
            springs.push_back (s);
          }
        add_springs (f, springs);
        for (vsize i = 0; i + 1 < count; i++)
          {
            // For even bars the rod of 1.6 is just longer than the springs' minimum of 1.5, so
            // under compression the rods are what stops them.
            double const near = c.kind == even_bars ? 1.6 : uniform (0.5, 3);
            Spaceable_grob::add_rod (f.columns[i], f.columns[i + 1], near);
            // The rod to the end piece is at least as long as the one to the column itself, so a
            // line ending there can need more room than one passing through.
            if (c.kind == forced_ends || chance (0.2))
              if (Paper_column *piece = end_piece (f.columns[i + 1]))
                Spaceable_grob::add_rod (f.columns[i], piece,
                                         near + uniform (0, 1));
            if ((c.kind == long_rods || c.kind == rigid_springs)
                && chance (0.4))
              {
                // Spans two to five columns, cut off at the last one: with 25 columns, i = 22 and
                // a draw of 3 give 24 instead of 27.
                vsize const to = std::min (count - 1, i + 2 + rng () % 4);
                Spaceable_grob::add_rod (f.columns[i], f.columns[to],
                                         uniform (2, 18));
              }
          }

        std::vector<Grob *> const cols (f.columns.begin (), f.columns.end ());
        // Only the odd rounds of the forced-break case are ragged; round 1 of every case also has
        // an indented first line.
        bool const ragged = c.kind == forced_ends && round % 2;
        double const indent = round == 1 ? 3 : 0;
        Line_forces const shared
          = get_line_forces (cols, c.line_width, indent, ragged);
        std::vector<double> const alone
          = full_line_forces (cols, c.line_width, indent, ragged);
        vsize const n = shared.size ();
        // The sizes must agree before alone is indexed with n, or entries of different lines would
        // be compared.
        ASSERT_EQ (n * n, alone.size ()) << c.name;
        int priced = 0;
        for (vsize b = 0; b < n; b++)
          for (vsize e = b + 1; e < n; e++)
            {
              EXPECT_EQ (shared (b, e), alone[b * n + e])
                << c.name << " round " << round << " line " << b << "-" << e;
              priced += !std::isinf (alone[b * n + e]);
            }
        // Long lines, not only the lines of one interval.
        EXPECT_GT (priced, int (2 * n)) << c.name << " round " << round;
      }
}
