/*
 * Moves dots to free staff positions at the least cost. remove_collision builds two candidates
 * with shifted, one pushing up and one down, and keeps the one with the lower badness. Candidates
 * are new maps that share the same problem, which x_offset asks for the room needed.
 */
#include "dot-configuration.hh"

#include "dot-formatting-problem.hh"
#include "staff-symbol-referencer.hh"
#include "warn.hh"

#include <algorithm>
#include <vector>

int
Dot_configuration::badness () const
{
  int t = 0;
  for (auto const &[k, dp] : *this)
    {
      int const offset = k - dp.pos_;
      // Distance counts squared, the direction only adds a small extra. A move by 1 costs a CENTER
      // dot 2 upwards and 3 downwards; a DOWN dot pays 4 and 3.
      int demerit = offset * offset * 2;
      switch (dp.dir_)
        {
        case DOWN:
          demerit += offset < 0 ? 1 : 2;
          break;
        case UP:
          demerit += offset > 0 ? 0 : 2;
          break;
        case CENTER:
          demerit += offset > 0 ? 0 : 1;
          break;
        }
      t += demerit;
    }
  return t;
}

Dot_configuration
Dot_configuration::shifted (int k, Direction d) const
{
  Dot_configuration res (*problem_);
  int offset = 0;
  std::vector<std::pair<int, Dot_position>> entries (begin (), end ());
  // Walks in the direction of the push, so that a displaced dot is entered before the next one is
  // tested against it.
  if (d <= 0)
    std::reverse (entries.begin (), entries.end ());
  for (auto const &[p, dp] : entries)
    {
      int target = p;
      if (p == k)
        {
          // From a line one step reaches a space; from a space it takes two to stay off the lines.
          // With dots at 1 and 3 in spaces, pushing 1 up gives 3 and then 5.
          target = Staff_symbol_referencer::on_line (dp.dot_, k) ? k + d
                                                                 : k + 2 * d;
          offset = 2 * d;
        }
      else if (res.count (p))
        target = p + offset;
      else
        offset = 0;
      res[target] = dp;
    }
  return res;
}

// Position k is free afterwards. Equal badness chooses down.
void
Dot_configuration::remove_collision (int k)
{
  if (!count (k))
    return;
  Dot_configuration const up = shifted (k, UP);
  Dot_configuration const down = shifted (k, DOWN);
  *this = up.badness () < down.badness () ? up : down;
}

double
Dot_configuration::x_offset () const
{
  // Starting at 0 means the offset is never negative, even for an empty configuration.
  double off = 0.0;
  for (auto const &[k, dp] : *this)
    off = std::max (off, problem_->height (k));
  return off;
}

void
Dot_configuration::print () const
{
  std::string s = "dotconf { ";
  for (auto const &[k, dp] : *this)
    s += std::to_string (k) + ", ";
  debug_output (s + "}");
}
