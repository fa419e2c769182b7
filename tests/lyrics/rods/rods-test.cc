// The rods of hyphens and vowel transitions over fixture columns:
// syllables one space wide in the musical columns, a breakable column
// between them whose pieces are half a space wide.
#include "breaking-fixture.hh"

#include "lyric-hyphen.hh"
#include "vowel-transition.hh"
#include "spaceable-grob.hh"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace
{
struct Rod_fixture
{
  // Columns: 0 start, 1 left syllable, 2 breakable, 3 right syllable,
  // 4 end; with NEAR the right syllable stands in the column right
  // after the break (no time passes from the line start to it).
  explicit Rod_fixture (bool near = false)
    : f ({true, false, true, false, true})
  {
    SCM const syllable = Breaking_fixture::definition (
      "TestSyllable", "Item", "(X-extent . (0 . 1))",
      "lyric-syllable-interface");
    SCM const prefatory = Breaking_fixture::definition (
      "TestPrefatory", "Item",
      "(X-extent . (0 . 0.5)) (break-visibility . #(#t #t #t))"
      " (non-musical . #t)");
    left = f.item (syllable, f.columns[1]);
    f.item (prefatory, f.columns[2]);
    right = f.item (syllable, f.columns[3]);
    if (near)
      set_property (f.columns[3], "when", get_property (f.columns[2], "when"));
    f.process ();
  }

  Spanner *spanner (std::string const &extra)
  {
    Spanner *s = f.spanner (
      Breaking_fixture::definition ("TestLyricSpanner", "Spanner", extra),
      left, right);
    return s;
  }

  // The minimum distances from column COL (or its piece on SIDE), by the
  // rank of the right column and its piece: "rank:distance", "<" for an
  // end-of-line piece, ">" for a start-of-line one.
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
        e << to->get_rank ()
          << (to->break_status_dir () < 0   ? "<"
              : to->break_status_dir () > 0 ? ">"
                                            : "")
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
  Item *left = nullptr;
  Item *right = nullptr;
};

struct Rod_case
{
  char const *props;
  bool near;
  char const *from_left;  // rods from the left syllable's column
  char const *from_start; // rods from the start-of-line piece of the break
};

void
check (SCM (*callback) (SCM), std::vector<Rod_case> const &cases)
{
  for (Rod_case const &c : cases)
    {
      Rod_fixture r (c.near);
      callback (r.spanner (c.props)->self_cell ());
      EXPECT_EQ (r.distances (1), c.from_left) << c.props;
      EXPECT_EQ (r.distances (2, RIGHT), c.from_start) << c.props;
    }
}
} // namespace

TEST (Vowel_transition, rods)
{
  check (Vowel_transition::set_spacing_rods, {
    // Nothing without a length.
    {"", false, "", ""},
    // The unbroken rod and the end-of-line rod take the length and the
    // paddings; the one at the start of the line its own.
    {"(minimum-length . 1.5)"
     " (bound-details . ((left (padding . 0.3)) (right (padding . 0.3))))",
     false, "2<:2.8 3:3.1", "3:2.3"},
    {"(minimum-length-after-break . 2)", false, "2<:1 3:1", "3:2.5"},
    {"(minimum-length . 1) (minimum-length-after-break . 2)"
     " (bound-details . ((left-broken (padding . 0.5))"
     "                   (right-broken (padding . 0.25))))",
     false, "2<:2.25 3:2", "3:3"},
    // No time from the line start to the syllable: no start-of-line rod,
    // unless after-line-breaking says so.
    {"(minimum-length . 1)", true, "2<:2 3:2", ""},
    {"(minimum-length . 1) (after-line-breaking . #t)", true, "2<:2 3:2",
     "3:1.5"},
  });
}

TEST (Lyric_hyphen, rods)
{
  check (Lyric_hyphen::set_spacing_rods, {
    // One rod between the syllables: the minimum distance.
    {"(minimum-distance . 0.9)", false, "3:1.9", ""},
    {"", false, "3:1", ""},
    // With after-line-breaking, room for one dash and its paddings after
    // the break.
    {"(minimum-distance . 0.9) (after-line-breaking . #t) (length . 0.6)"
     " (padding . 0.15)",
     false, "3:1.9", "3:1.4"},
  });
}
