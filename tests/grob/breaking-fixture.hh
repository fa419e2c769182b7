#ifndef BREAKING_FIXTURE_HH
#define BREAKING_FIXTURE_HH

#include "column-x-positions.hh"
#include "item.hh"
#include "paper-column.hh"
#include "paper-score.hh"
#include "spanner.hh"
#include "system.hh"
#include "warn.hh"

#include <string>
#include <vector>

class Output_def;

// What the score and column engravers will build: a paper score on a
// fresh layout, its root system from the System definition, and columns
// added in order (the breakable ones non-musical, with
// line-break-permission); the root is bounded by the first and last.
struct Breaking_fixture
{
  Output_def *layout = nullptr;
  Paper_score *score = nullptr;
  System *root = nullptr;
  std::vector<Paper_column *> columns;

  // BREAKABLE[i] makes column i breakable.
  explicit Breaking_fixture (std::vector<bool> const &breakable);

  // A definition of NAME with class KLASS, the extra properties EXTRA
  // (Scheme text of alist entries) and the interfaces IFACES.
  static SCM definition (std::string const &name, std::string const &klass,
                         std::string const &extra = "",
                         std::string const &ifaces = "");
  // A unit box stencil from X to X + WIDTH.
  static SCM box (double x = 0, double width = 1);

  // An item of PROPS in column COL (an element of the column and of the
  // root), typeset.
  Item *item (SCM props, Grob *col);
  Spanner *spanner (SCM props, Item *left, Item *right);

  // The paper score's preprocessing.
  void process ();
  // Lines between consecutive entries of POSITIONS (positions in
  // get_break_indices()): the beginning-of-line copy of the first column,
  // the unbroken columns between, the end-of-line copy of the last, 2
  // apart from x = 0.  Then the pieces, the substitution and the paper
  // systems, in the paper score's order.
  SCM break_at (std::vector<vsize> const &positions);
  std::vector<Column_x_positions> lines_at (std::vector<vsize> const &positions);
  System *line (vsize i) const;
};

// How often WHAT stands in TEXT.
int count_in (std::string const &text, std::string const &what);

// Runs F with the log at debug level; what the log wrote.
template <class F>
std::string
logged_at_debug (F f)
{
  int const saved = loglevel;
  loglevel = MASK_DEBUG;
  std::string text;
  {
    Log_capture capture;
    f ();
    text = capture.text ();
  }
  loglevel = saved;
  return text;
}

#endif // BREAKING_FIXTURE_HH
