/*
 * Checks how one line is spaced, which forces are priced for the lines between pairs of break
 * points, and the arithmetic of the line records. The spacing tests set column properties, call
 * process to get the broken pieces, add springs or rods, and hand the columns over through grobs.
 * The Line_details tests need no columns: one sets fields by hand, the other builds records from
 * Prob objects and an output definition made in Scheme.
 */
#include "linebreak-fixture.hh"

#include "column-x-positions.hh"
#include "constrained-breaking.hh"
#include "prob.hh"
#include "simple-spacer.hh"
#include "stencil.hh"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Stands for the force of a span that cannot be a line or is not priced.
constexpr double inf = std::numeric_limits<double>::infinity ();

// A vector of column pointers does not convert to a vector of grob pointers, so the elements are
// copied.
std::vector<Grob *>
grobs (std::vector<Paper_column *> const &cols)
{
  return std::vector<Grob *> (cols.begin (), cols.end ());
}

// LEFT gives the copy that ends a line, RIGHT the copy that starts the next. The cast is
// unchecked, but its argument is always a piece of a column.
Paper_column *
piece (Paper_column *c, Direction d)
{
  return static_cast<Paper_column *> (c->find_prebroken_piece (d));
}
} // namespace

TEST (Line_spacing, two_columns_one_spring)
{
  Breaking_fixture f ({true, true});
  f.process ();
  add_springs (f, {Spring (5, 4)});
  Column_x_positions const line
    = get_line_configuration (grobs (f.columns), 10, 2, false);
  ASSERT_EQ (line.cols_.size (), 2u);
  EXPECT_EQ (line.cols_[0], piece (f.columns[0], RIGHT));
  EXPECT_EQ (line.cols_[1], piece (f.columns[1], LEFT));
  EXPECT_TRUE (line.loose_cols_.empty ());
  ASSERT_EQ (line.config_.size (), 2u);
  // The indent shifts the line without shortening it: it runs from 2 to 2 + 10 = 12. Stretching
  // the spring from 5 to 10 makes the force positive.
  EXPECT_DOUBLE_EQ (line.config_[0], 2);
  EXPECT_DOUBLE_EQ (line.config_[1], 12);
  EXPECT_GT (line.force_, 0);
  EXPECT_TRUE (line.satisfies_constraints_);
}

TEST (Line_spacing, loose_column_and_forced_break_inside)
{
  Breaking_fixture f ({true, false, true});
  // With its two neighbours recorded here, the middle column counts as loose: it gets no position
  // in config_ and is listed in loose_cols_.
  set_object (f.columns[1], "between-cols",
              scm_cons (f.columns[0]->self_cell (),
                        f.columns[2]->self_cell ()));
  f.process ();
  // The neighbours' spring joins the two columns around the loose one.
  Spaceable_grob::add_spring (piece (f.columns[0], RIGHT),
                              piece (f.columns[2], LEFT), Spring (7, 7));
  Column_x_positions const line
    = get_line_configuration (grobs (f.columns), 50, 0, true);
  ASSERT_EQ (line.cols_.size (), 2u);
  ASSERT_EQ (line.loose_cols_.size (), 1u);
  EXPECT_EQ (line.loose_cols_[0], f.columns[1]);
  // The line is ragged, so it keeps the spring's natural 7 instead of filling 50.
  EXPECT_DOUBLE_EQ (line.config_[1] - line.config_[0], 7);

  Breaking_fixture g ({true, true, true});
  set_property (g.columns[1], "line-break-permission", vo_symbol2scm ("force"));
  g.process ();
  add_springs (g, {Spring (5, 4), Spring (5, 4)});
  Column_x_positions const forced
    = get_line_configuration (grobs (g.columns), 10, 0, false);
  // Two springs of 5 fit 10 exactly, so the forced break inside is the only thing that can fail
  // the line. Positions are still computed.
  EXPECT_FALSE (forced.satisfies_constraints_);
  EXPECT_DOUBLE_EQ (forced.config_.back (), 10);
}

TEST (Line_spacing, line_forces)
{
  // Four break points, gaps of 10 that shrink to 9 at the most.
  struct Case
  {
    double len, indent;
    // Each row belongs to one start column, and its entry i is the line that ends i + 1 columns
    // further on.
    std::vector<double> row0, row1, row2;
  };
  Simple_spacer one;
  one.add_spring (Spring (10, 9));
  // The width is 15 because this is the first line of the indented case, 25 - 10.
  one.solve (15, false);
  Simple_spacer two;
  two.add_spring (Spring (10, 9));
  two.add_spring (Spring (10, 9));
  two.solve (25, false);
  Simple_spacer stretched;
  stretched.add_spring (Spring (10, 9));
  stretched.solve (25, false);
  double const f1 = one.force_penalty (false);
  double const f2 = two.force_penalty (false);
  double const fs = stretched.force_penalty (false);
  // In the indented case the first line has 15: one gap fits, but two need at least 18, so the
  // rest of its row is infinite. The later rows have the full 25 again.
  Case const cases[] = {
    // Three intervals need 27: impossible, and nothing longer is priced.
    {25, 0, {fs, f2, inf}, {fs, f2}, {fs}},
    // Nothing fits: the single intervals cost -200000.
    {5, 0, {-200000, inf, inf}, {-200000, inf}, {-200000}},
    // The first line is 10 shorter.
    {25, 10, {f1, inf, inf}, {fs, f2}, {fs}},
  };
  for (Case const &c : cases)
    {
      Breaking_fixture f ({true, true, true, true});
      f.process ();
      add_springs (f, {Spring (10, 9), Spring (10, 9), Spring (10, 9)});
      Line_forces const forces
        = get_line_forces (grobs (f.columns), c.len, c.indent, false);
      ASSERT_EQ (forces.size (), 4u);
      std::vector<std::vector<double>> const want {c.row0, c.row1, c.row2};
      for (vsize b = 0; b < 3; b++)
        for (vsize e = 0; e < 4; e++)
          {
            // For a line from 1 to 3 this reads want[1][1], the force of two gaps. Ends at or
            // before the start must be infinite.
            double const w = e > b ? want[b][e - b - 1] : inf;
            EXPECT_DOUBLE_EQ (forces (b, e), w)
              << c.len << " " << c.indent << " " << b << "-" << e;
          }
    }

  // No line runs past a forced break.
  Breaking_fixture f ({true, true, true, true});
  set_property (f.columns[1], "line-break-permission", vo_symbol2scm ("force"));
  f.process ();
  add_springs (f, {Spring (10, 9), Spring (10, 9), Spring (10, 9)});
  Line_forces const forces = get_line_forces (grobs (f.columns), 100, 0, false);
  // A line may end or start at the forced column 1, but the one from 0 to 2 would run through it,
  // although 100 leaves ample room.
  EXPECT_FALSE (std::isinf (forces (0, 1)));
  EXPECT_TRUE (std::isinf (forces (0, 2)));
  EXPECT_FALSE (std::isinf (forces (1, 3)));
}

TEST (Line_spacing, rods_and_keep_inside_line)
{
  Breaking_fixture f ({true, true, true});
  Item *wide = f.item (Breaking_fixture::definition (
                         "TestItem", "Item",
                         "(X-extent . (-2 . 1))"),
                       f.columns[1]);
  (void) wide;
  set_property (f.columns[1], "keep-inside-line", SCM_BOOL_T);
  f.process ();
  add_springs (f, {Spring (0.5, 0.5), Spring (0.5, 0.5)});
  Column_description const d
    = get_column_description (grobs (f.columns), 1, false);
  // The range is the extent of the item on the column. Described with true as the last argument,
  // the same column has an empty one.
  EXPECT_EQ (d.keep_inside_line_[LEFT], -2);
  EXPECT_EQ (d.keep_inside_line_[RIGHT], 1);
  EXPECT_TRUE (get_column_description (grobs (f.columns), 1, true)
                 .keep_inside_line_.is_empty ());
  Column_x_positions const line
    = get_line_configuration (grobs (f.columns), 50, 0, true);
  // The springs of 0.5 are too short for the item, so its reach of 2 to the left and 1 to the
  // right sets the distances.
  EXPECT_DOUBLE_EQ (line.config_[1] - line.config_[0], 2);
  EXPECT_DOUBLE_EQ (line.config_[2] - line.config_[1], 1);

  // Rods to the column itself and to its end-of-line piece; anything
  // that is no column is reported and left out.
  Breaking_fixture g ({true, true, true});
  Item *stray = g.item (Breaking_fixture::definition ("TestItem", "Item"),
                        g.columns[1]);
  g.process ();
  Spaceable_grob::add_rod (g.columns[0], g.columns[1], 3);
  Spaceable_grob::add_rod (g.columns[0], piece (g.columns[2], LEFT), 4);
  // The stray entry goes in front of the two real rods, so the reading has to carry on past it.
  set_object (g.columns[0], "minimum-distances",
              scm_cons (scm_cons (stray->self_cell (), scm_from_double (1)),
                        get_object (g.columns[0], "minimum-distances")));
  Column_description c;
  std::string const log = logged ([&] {
    c = get_column_description (grobs (g.columns), 0, false);
  });
  EXPECT_NE (log.find ("programming error: minimum-distances holds an object"
                       " that is not a paper column"),
             std::string::npos)
    << log;
  // A rod to the column itself lands in rods_, one to its end-of-line piece in end_rods_. In both,
  // r_ is the index of the far column.
  ASSERT_EQ (c.rods_.size (), 1u);
  EXPECT_EQ (c.rods_[0].r_, 1u);
  EXPECT_EQ (c.rods_[0].dist_, 3);
  ASSERT_EQ (c.end_rods_.size (), 1u);
  EXPECT_EQ (c.end_rods_[0].r_, 2u);
  EXPECT_EQ (c.end_rods_[0].dist_, 4);
}

TEST (Line_details, shapes_and_springs)
{
  Line_details d;
  // The two parts together reach from -4 to 3, hence the height of 7.
  d.shape_ = Line_shape (Interval (-2, 3), Interval (-4, 1));
  EXPECT_DOUBLE_EQ (d.full_height (), 7);
  EXPECT_TRUE (scm_is_eq (d.break_permission_, vo_symbol2scm ("allow")));
  EXPECT_TRUE (std::isinf (d.force_));

  // The upper shape is raised until both parts clear: the beginnings need 2 + 1 = 3, the rests 4 +
  // 3 = 7. With the padding that is 7.5, so its tops at 1 end up at 8.5.
  Line_shape const low (Interval (0, 2), Interval (0, 4));
  Line_shape const up = low.piggyback (
    Line_shape (Interval (-1, 1), Interval (-3, 1)), 0.5);
  EXPECT_DOUBLE_EQ (up.begin_[DOWN], 0);
  EXPECT_DOUBLE_EQ (up.begin_[UP], 8.5);
  EXPECT_DOUBLE_EQ (up.rest_[DOWN], 0);
  EXPECT_DOUBLE_EQ (up.rest_[UP], 8.5);

  Line_details a;
  a.space_ = 4;
  a.title_space_ = 9;
  a.tallness_ = 3;
  a.refpoint_extent_ = Interval (-1, 0);
  Line_details next;
  next.refpoint_extent_ = Interval (0, 1);
  // t = 3 - 1 - 1 = 1.
  EXPECT_DOUBLE_EQ (a.spring_length (next), 3);
  // Before a title, title_space_ replaces space_: 9 - 1 = 8.
  next.title_ = true;
  EXPECT_DOUBLE_EQ (a.spring_length (next), 8);
  // Now t is 20 - 1 - 1 = 18, more than the 9 available, and the length stops at zero instead of
  // going negative.
  a.tallness_ = 20;
  EXPECT_DOUBLE_EQ (a.spring_length (next), 0);
}

TEST (Line_details, title_blocks)
{
  Output_def *paper = unsmob<Output_def> (scm_c_eval_string (
    "(let ((p (vo:make-output-def)))"
    "  (vo:output-def-set-variable! p 'markup-system-spacing"
    "    '((basic-distance . 5) (padding . 1) (minimum-distance . \"x\")))"
    "  (vo:output-def-set-variable! p 'markup-markup-spacing"
    "    '((basic-distance . 2)))"
    "  p)"));
  ASSERT_TRUE (paper);
  // From here on only a C++ pointer refers to the definition, and the evaluations below may run
  // the collector, so it stays protected until the end of the test.
  scm_gc_protect_object (paper->self_cell ());
  struct Case
  {
    char const *props;
    double lo, hi, penalty;
    bool title;
    char const *error;
  };
  // The last argument of make-stencil is the vertical extent, so (-1 . 2) gives the expected lo
  // and hi. In the footnote case the first entry has a stencil 4 high, while the second has a
  // plain symbol in its place.
  Case const cases[] = {
    {"((stencil . ,(vo:make-stencil '() '(0 . 3) '(-1 . 2)))"
     " (page-break-penalty . 7) (is-title . #t))",
     -1, 2, 7, true, nullptr},
    // An empty stencil, a penalty that is no number.
    {"((stencil . ,(vo:make-stencil '())) (page-break-penalty . x))", 0, 0, 0, false,
     nullptr},
    // No stencil at all.
    {"()", 0, 0, 0, false, nullptr},
    {"((footnotes . ((a b ,(vo:make-stencil '() '(0 . 1) '(0 . 4)))"
     " (a b c))))",
     0, 0, 0, false, "expecting stencil, got empty pointer"},
  };
  for (Case const &c : cases)
    {
      // The backquote makes the list a quasiquotation, so that the commas in props insert real
      // stencils.
      SCM const alist = scm_c_eval_string (
        (std::string ("`") + c.props).c_str ());
      Prob *p = new Prob (vo_symbol2scm ("paper-system"), alist);
      SCM const keep = p->unprotect_self ();
      // The explicit protection replaces the one that unprotect_self gives up, and keeps the
      // object alive while the record is built from it.
      scm_gc_protect_object (keep);
      Line_details d;
      std::string const log = logged ([&] { d = Line_details (p, paper); });
      scm_gc_unprotect_object (keep);
      EXPECT_DOUBLE_EQ (d.shape_.begin_[DOWN], c.lo) << c.props;
      EXPECT_DOUBLE_EQ (d.shape_.rest_[UP], c.hi) << c.props;
      EXPECT_DOUBLE_EQ (d.page_penalty_, c.penalty) << c.props;
      EXPECT_EQ (d.title_, c.title);
      EXPECT_EQ (d.compressed_nontitle_lines_count_, c.title ? 0 : 1);
      EXPECT_DOUBLE_EQ (d.force_, 0);
      EXPECT_DOUBLE_EQ (d.space_, 5);
      EXPECT_DOUBLE_EQ (d.padding_, 1);
      // The minimum distance was given as a string, and a value that is no number reads as 0.
      EXPECT_DOUBLE_EQ (d.min_distance_, 0);
      EXPECT_DOUBLE_EQ (d.title_space_, 2);
      EXPECT_TRUE (scm_is_eq (d.break_permission_, vo_symbol2scm ("allow")));
      if (c.error)
        {
          EXPECT_NE (log.find (c.error), std::string::npos) << log;
          // The bad footnote is reported and skipped, and the height of the good one is kept.
          EXPECT_EQ (d.footnote_heights_, std::vector<double> {4});
        }
      else
        EXPECT_EQ (log, "");
    }
  scm_gc_unprotect_object (paper->self_cell ());
}
