// The rods of multi-measure rests over fixture columns: a rest from one
// breakable column to the next, with a musical column between; both
// breakable columns have their pieces for a line break.
#include "breaking-fixture.hh"

#include "multi-measure-rest.hh"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace
{
struct Rest_rods
{
  explicit Rest_rods (std::string const &extra) : f ({true, false, true})
  {
    f.process ();
    // A wide bar rest of no space: its two end bars, 0.1 wide each.
    rest = f.spanner (
      Breaking_fixture::definition (
        "TestRest", "Spanner",
        "(measure-count . 12) (expand-limit . 1) (hair-thickness . 1) "
          + extra,
        "multi-measure-rest-interface"),
      f.columns[0], f.columns[2]);
  }

  // The minimum distances from column COL (or its piece on SIDE):
  // "rank:distance", "<" for an end-of-line piece.
  std::string distances (int col, Direction side = CENTER)
  {
    Item *c = f.columns[col];
    if (side)
      c = c->find_prebroken_piece (side);
    std::vector<std::string> entries;
    for (SCM s = get_object (c, "minimum-distances"); scm_is_pair (s);
         s = scm_cdr (s))
      {
        Paper_column *to = unsmob<Paper_column> (scm_caar (s));
        std::ostringstream e;
        e << to->get_rank () << (to->break_status_dir () < 0 ? "<" : "")
          << ":" << scm_to_double (scm_cdar (s));
        entries.push_back (e.str ());
      }
    std::sort (entries.begin (), entries.end ());
    std::string out;
    for (std::string const &e : entries)
      out += (out.empty () ? "" : " ") + e;
    return out;
  }

  Breaking_fixture f;
  Spanner *rest = nullptr;
};
} // namespace

TEST (Multi_measure_rest, rods_of_all_column_pairs)
{
  struct Case
  {
    char const *extra;
    char const *from_left;
    char const *from_start;
  };
  for (Case const &c : std::vector<Case> {
         // The symbol's width and both paddings, from the column and from
         // its start-of-line piece to the column and its end-of-line
         // piece.
         {"(bound-padding . 0.5)", "2:1.2 2<:1.2", "2:1.2 2<:1.2"},
         // At least the minimum length.
         {"(minimum-length . 5)", "2:5 2<:5", "2:5 2<:5"},
       })
    {
      Rest_rods r (c.extra);
      Multi_measure_rest::set_spacing_rods (r.rest->self_cell ());
      EXPECT_EQ (r.distances (0), c.from_left) << c.extra;
      EXPECT_EQ (r.distances (0, RIGHT), c.from_start) << c.extra;
    }
}
