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

TEST (Multi_measure_rest, rods_with_note_spacing)
{
  // With a spacing object on a bound column the rod also takes the
  // duration space of one measure (1 + log2 (1 / (1/8)) = 4 with the
  // default options), the left column's full-measure extra space (1.0
  // in its definition) and log2 (count) space increments.
  struct Case
  {
    char const *rest;
    char const *column;
    int spacing_at; // the column holding the spacing object, or -1
    char const *from_left;
  };
  for (Case const &c : std::vector<Case> {
         // No spacing object: the symbol and its paddings alone.
         {"(bound-padding . 0.5) (space-increment . 2)", "", -1,
          "2:1.2 2<:1.2"},
         // 0.2 + 4 + 1 + 2 log2 (12) + 1.
         {"(bound-padding . 0.5) (space-increment . 2)", "", 0,
          "2:13.3699 2<:13.3699"},
         // On the right column too; 1.5 of extra space on the left.
         {"(bound-padding . 0.5) (space-increment . 2)",
          "(full-measure-extra-space . 1.5)", 2,
          "2:13.8699 2<:13.8699"},
         // A measure of 3/4 against the same shortest note: 1 + log2 6,
         // with no padding and no increment.
         {"(space-increment . 0)",
          "(measure-length . ,(vo:make-moment 3/4))", 0,
          "2:4.78496 2<:4.78496"},
       })
    {
      Rest_rods r (c.rest);
      if (*c.column)
        for (SCM p = scm_c_eval_string (
               (std::string ("`(") + c.column + ")").c_str ());
             scm_is_pair (p); p = scm_cdr (p))
          r.f.columns[0]->internal_set_property (scm_caar (p), scm_cdar (p));
      if (c.spacing_at >= 0)
        set_object (r.f.columns[c.spacing_at], "spacing",
                    r.f.columns[1]->self_cell ());
      Multi_measure_rest::set_spacing_rods (r.rest->self_cell ());
      EXPECT_EQ (r.distances (0), c.from_left) << c.rest << c.column;
    }
}

TEST (Multi_measure_rest, text_rods)
{
  // A text spanner with the rest's bounds: its own stencil's width, the
  // paddings and no symbol; without a stencil only the paddings.
  for (auto const &c : std::vector<std::pair<char const *, char const *>> {
         {"(stencil . ,(vo:round-filled-box '(-1 . 2) '(0 . 1) 0))"
          " (bound-padding . 0.5)",
          "2:4 2<:4"},
         {"(bound-padding . 0.5)", "2:1 2<:1"},
         {"(stencil . ,(vo:make-stencil '() '(+inf.0 . -inf.0) '(0 . 1)))"
          " (bound-padding . 0.25)",
          "2:0.5 2<:0.5"},
       })
    {
      Rest_rods r ("");
      Spanner *text = r.f.spanner (
        Breaking_fixture::definition ("TestRestText", "Spanner", c.first,
                                      "multi-measure-interface"),
        r.f.columns[0], r.f.columns[2]);
      Multi_measure_rest::set_text_rods (text->self_cell ());
      EXPECT_EQ (r.distances (0), c.second) << c.first;
    }
}
