#ifndef SIMPLE_SPACER_HH
#define SIMPLE_SPACER_HH

#include "spring.hh"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

// Running sums over a chain of springs from its first spring: entry i
// sums springs 0 .. i - 1.
struct Spring_sums
{
  double const *distance_;
  double const *stretch_;
  double const *compress_;
};

namespace spacer_detail
{
// A rod this long or longer is first judged from the running sums.
constexpr int long_rod = 16;
// Relative slack of sums taken as differences of running sums: far above
// their rounding, far below the differences that decide anything.
constexpr double slack = 1e-9;
} // namespace spacer_detail

// The sums a rod's linear estimate comes from: the ideal length of its
// range and 1 / (its inverse strengths in the direction the rod pulls),
// infinite for none; exactly what the loops from the range's first
// spring give.
struct Rod_estimate
{
  double ideal_ = 0.0;
  double stiffness_ = 0.0;
  bool known_ = false;
};

// Whether a rod from object L to object R at least DIST apart could
// change a chain of springs: AT (i) is spring i, SUMS its running sums
// (read only where L is 0 or the rod is long), FORCE the chain's force and
// MIN_BLOCKING () the least blocking force of springs L .. R - 1.  The rod
// force never exceeds the linear estimate: when that is below the force
// and every blocking force in the range, the rod changes nothing.  A
// larger FORCE or least blocking force never turns false into true, so
// the answer for lower bounds of both holds for the values themselves.
// Where it took them, the sums of the estimate go to *ESTIMATE; a long
// rod that binds by the running sums alone leaves it unknown.
template <class At, class Min>
bool
rod_may_bind (int l, int r, double dist, Spring_sums const &sums, At const &at,
              double force, Min const &min_blocking,
              Rod_estimate *estimate_sums = nullptr)
{
  using spacer_detail::slack;
  if (l >= r)
    return true;
  if (l == 0 || r - l >= spacer_detail::long_rod)
    {
      double const ideal = sums.distance_[r] - sums.distance_[l];
      double const ideal_slack
        = l ? slack * (sums.distance_[r] + std::fabs (dist)) : 0.0;
      if (std::fabs (dist - ideal) > ideal_slack)
        {
          bool const stretch = dist > ideal;
          double const *inv = stretch ? sums.stretch_ : sums.compress_;
          double const den = inv[r] - inv[l];
          double const den_slack = l ? slack * inv[r] : 0.0;
          if (!l)
            {
              // Exactly the estimate of the walk over the range.
              if (estimate_sums)
                *estimate_sums
                  = {ideal,
                     den == 0.0 ? std::numeric_limits<double>::infinity ()
                                : 1.0 / den,
                     true};
              if (den == 0.0)
                return true;
              double const estimate = (1.0 / den) * (dist - ideal);
              return estimate > force || estimate > min_blocking ();
            }
          if (den - den_slack > 0.0)
            {
              // Bounds of the estimate from above and from below.
              double const num = dist - ideal + ideal_slack;
              double bound = num / (num > 0 ? den - den_slack : den + den_slack);
              bound += std::fabs (bound) * slack;
              double const low_num = dist - ideal - ideal_slack;
              double low
                = low_num / (low_num > 0 ? den + den_slack : den - den_slack);
              low -= std::fabs (low) * slack;
              if (low > force)
                return true;
              double const least = min_blocking ();
              if (bound < force && bound < least)
                return false;
              // It binds; its estimate is left to be walked where needed.
              if (low > least)
                return true;
            }
        }
    }

  // The three sums in one walk, each added in the order of the range.
  double ideal = 0.0;
  double stretch_den = 0.0;
  double compress_den = 0.0;
  for (int i = l; i < r; i++)
    {
      Spring const &sp = at (i);
      ideal += sp.distance ();
      stretch_den += sp.inverse_stretch_strength ();
      compress_den += sp.inverse_compress_strength ();
    }
  double const den = dist > ideal ? stretch_den : compress_den;
  double const k = den == 0.0 ? std::numeric_limits<double>::infinity ()
                              : 1.0 / den;
  if (estimate_sums)
    *estimate_sums = {ideal, k, true};
  if (std::isinf (k))
    return true;
  double const estimate = k * (dist - ideal);
  return estimate > force || estimate > min_blocking ();
}

// One line: a chain of springs, object k to object k + 1, with rods
// folded into the springs they span, brought to a length by one force.
class Simple_spacer
{
public:
  // What decides whether a rod can only re-block the springs L .. R - 1:
  // their least blocking force and the greatest inverse compress strength
  // among the springs with it, the sum of their minimum distances (in
  // no fixed order: close to, not exactly, the sum in their order), and
  // whether any spring would change if its blocking force were set to
  // itself.
  struct Range_state
  {
    double least_;
    double give_;
    double min_distance_;
    bool unsettled_;
  };

private:
  std::vector<Spring> springs_;
  double line_len_ = 0.0;
  // Before solving: the largest blocking force seen, never below 0.
  double force_ = 0.0;
  bool ragged_ = true;
  bool fits_ = true;
  // Whether a rod lengthened ideal distances since the last start over.
  bool lengthened_ = false;

  // Running sums of the springs' distances and inverse strengths from
  // the first spring, valid up to index sums_valid_: they answer whether
  // a long rod can bind without walking its range.
  std::vector<double> sum_distance_ {0.0};
  std::vector<double> sum_stretch_ {0.0};
  std::vector<double> sum_compress_ {0.0};
  std::size_t sums_valid_ = 0;

  // The states of the ranges from the first spring and to the last one,
  // which nearly every long rod spans: prefix_[i] of springs 0 .. i - 1,
  // valid up to prefix_valid_, and suffix_[i] of springs i .. on, valid
  // from suffix_valid_ on.
  std::vector<Range_state> prefix_;
  std::size_t prefix_valid_ = 0;
  std::vector<Range_state> suffix_;
  std::size_t suffix_valid_ = 0;

  // A spring's blocking force and the strength it gives way with, and
  // its place, for compressing.
  struct Blocking
  {
    double force_;
    double strength_;
    std::size_t index_;
  };
  std::vector<Blocking> sorted_;
  std::vector<std::uint32_t> const *order_ = nullptr;

  double expand_line (double current);
  double compress_line (double current);
  void update_sums (std::size_t upto);
  void springs_changed (int l, int r, bool distances);
  double min_blocking_force (int l, int r);
  bool rod_binds (int l, int r, double dist, Rod_estimate *estimate = nullptr);
  double rod_force (int l, int r, double dist, double ideal, double k) const;
  // Steps of rod_force's walk before it models the range's length: more
  // than the halvings of a step down to the walk's tolerance, so that
  // only a walk of many equal steps pays for the model.
  static constexpr int plain_steps = 64;
  double modelled_rod_force (int l, int r, double dist, double f, double len,
                             double step) const;
  Spring_sums sums () const;
  void apply_rod_force (int l, int r, double f);
  void reblock (int l, int r, double f);
  Range_state range_state (int l, int r);
  bool rod_changes_nothing (int l, int r, double dist, Range_state const &st);

public:
  static Range_state empty_state ();
  static void add_to_state (Range_state *st, Spring const &sp);
  // Whether the binding rod from L to R, DIST long, only sets the
  // blocking forces of its springs, in state ST, to themselves; SUMS the
  // running sums, valid up to R.
  static bool changes_nothing (int l, int r, double dist,
                               Range_state const &st, Spring_sums const &sums);

  Simple_spacer ();

  // Undoes what rods did since the spacer had COUNT springs, the force
  // FORCE and, from spring FIRST on, the springs SAVED.
  void restore (std::size_t first, Spring const *saved, std::size_t count,
                double force);
  // Sets the blocking force of springs L .. R - 1 to itself, as a rod
  // that changes nothing else does.
  void settle (int l, int r)
  {
    reblock (l, r, -std::numeric_limits<double>::infinity ());
  }

  // Starts over with no springs, keeping the storage.
  void clear ();
  void add_spring (Spring const &spring);
  // Objects L and R (L < R <= number of springs) at least DIST apart.
  void add_rod (int l, int r, double dist);
  // ORDER, where given, may list the springs by decreasing blocking force
  // (ties in their order): it spares the sorting.
  void solve (double line_len, bool ragged,
              std::vector<std::uint32_t> const *order = nullptr);

  double force () const { return force_; }
  bool fits () const { return fits_; }
  bool lengthened () const { return lengthened_; }
  void set_force (double f) { force_ = f; }
  std::size_t spring_count () const { return springs_.size (); }
  Spring const &spring (std::size_t i) const { return springs_[i]; }

  // For spacers that share their work.  What add_shared_rod did: nothing
  // (the rod cannot bind), the rod's force, the force where the decision
  // to fold it in rested on the spacer's force alone, or nothing because
  // the rod would lengthen springs that cannot stretch.
  enum class Shared_rod { skipped, folded, folded_by_force, refused };
  // As add_rod for finite DIST, except that it never lengthens springs;
  // for folded_by_force, *MIN_BLOCKING is the least blocking force of
  // the range that the decision saw.
  Shared_rod add_shared_rod (int l, int r, double dist, double *min_blocking);
  // Starts over as the first N springs of FROM followed by LAST, at the
  // force FORCE, keeping this spacer's storage.
  void assign (Simple_spacer const &from, std::size_t n, Spring const &last,
               double force);

  double configuration_length (double f) const;
  std::vector<double> spring_positions () const;
  double force_penalty (bool ragged) const;

  double range_len (int l, int r, double f) const;
  double range_ideal_len (int l, int r) const;
  double range_stiffness (int l, int r, bool stretch) const;
  double heuristic_rod_force (int l, int r, double dist) const;
};

#endif // SIMPLE_SPACER_HH
