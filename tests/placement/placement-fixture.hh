#ifndef PLACEMENT_FIXTURE_HH
#define PLACEMENT_FIXTURE_HH

#include "vertical-fixture.hh"

#include "skyline-pair.hh"
#include "test-scm.hh"

#include <string>

// One staff (a vertical axis group in the root's alignment, at 0) over
// two columns, with a five-line staff symbol when asked for; victims and
// supports are box items of that staff in the first column.
struct Placement_fixture
{
  Vertical_fixture f {{false, false}};
  Spanner *align = nullptr;
  Spanner *group = nullptr;
  Spanner *staff = nullptr;

  explicit Placement_fixture (bool with_staff);
  // A box item on the staff with EXTRA properties, placed by side
  // positioning.
  Item *victim (Box const &b, std::string const &extra);
  // A box item on the staff, a support of VICTIM.
  Item *support (Item *victim, Box const &b, std::string const &extra = "",
                 std::string const &ifaces = "");
};

#endif // PLACEMENT_FIXTURE_HH
