#ifndef VERTICAL_FIXTURE_HH
#define VERTICAL_FIXTURE_HH

#include "breaking-fixture.hh"

#include "box.hh"

#include <string>
#include <vector>

// Staves as the staff engravers will build them: vertical axis groups
// bounded by the first and last column, stacked in one alignment under
// the root, with box-shaped items whose outline is their box.
struct Vertical_fixture : Breaking_fixture
{
  explicit Vertical_fixture (std::vector<bool> const &breakable);

  // A grob of the definition NAME in all-grob-descriptions.
  static SCM grob_def (char const *name);
  // A spanner of the definition NAME over all columns, not typeset.
  Spanner *spanning (char const *name);
  // A VerticalAxisGroup; in the alignment when ALIGN is given.
  Spanner *staff (Spanner *align = nullptr);
  // The root's VerticalAlignment.
  Spanner *alignment ();
  // An item in column COL (the first when null) and in the group GROUP
  // (none when null) whose extents and outline are B; EXTRA are more
  // properties (Scheme text of alist entries), IFACES more interfaces.
  Item *box_item (Grob *group, Grob *col, Box const &b,
                  std::string const &extra = "",
                  std::string const &ifaces = "");
  // The item's Y offset relative to G.
  static double y_of (Grob *item, Grob *g);
};

Box box (double x0, double x1, double y0, double y1);


// An interval as "[l, r]" with both ends to 1e-9, "empty" for an empty one.
std::string iv_text (Interval const &i);
#define EXPECT_IV(i, l, r) EXPECT_EQ (iv_text (i), iv_text (Interval (l, r)))
#endif // VERTICAL_FIXTURE_HH
