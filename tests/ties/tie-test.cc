// Ties, tie columns and semi-ties over fixture grobs: heads on a five-line
// staff in paper columns placed by hand, ties between them.
#include "heads-fixture.hh"

#include "grob.hh"
#include "item.hh"
#include "pointer-group-interface.hh"
#include "semi-tie-column.hh"
#include "semi-tie.hh"
#include "spanner.hh"
#include "tie-column.hh"
#include "tie-configuration.hh"
#include "tie-details.hh"
#include "tie-formatting-problem.hh"
#include "tie-specification.hh"
#include "tie.hh"
#include "vora-guile.hh"
#include "warn.hh"

#include <cmath>

namespace
{
// Evaluates one Scheme expression and takes the grob out of the result. Names that an earlier
// eval_text call defined, such as tc or t1 below, can be used in the expression.
Grob *
grob (std::string const &expr)
{
  return unsmob<Grob> (scm_c_eval_string (expr.c_str ()));
}

// The cast gives null for a grob that is not a spanner. The tests use the pointer without checking
// it, so the expression has to build or name a spanner.
Spanner *
spanner (std::string const &expr)
{
  return dynamic_cast<Spanner *> (grob (expr));
}

// The counterpart of spanner for grobs that sit in one column; the cast gives null for a spanner.
Item *
item (std::string const &expr)
{
  return dynamic_cast<Item *> (grob (expr));
}

// Sets up the Scheme side of a test; tests that build grobs call it first. Heads and ties made
// through these helpers share the one staff five. tie-between takes an optional property list as
// its third argument and binds the tie at -1 (left) and 1 (right). Its ends may be heads or bare
// columns, which the accessors test uses for broken ties.
void
define_tie_helpers ()
{
  // Has to come before the definitions: five calls staff at once, while the function bodies look
  // up their names when they are called.
  start_heads ();
  eval_text (R"((begin
    (define five (staff '()))
    ;; A column of rank R at X.
    (define (col-at r x)
      (let ((c (column r))) (vo:grob-translate-axis! c x 0) c))
    (define (head-at c pos)
      (in c (on five (item 'NoteHead `((staff-position . ,pos))))))
    (define (tie-between l r . rest)
      (let ((t (on five (spanner 'Tie (if (pair? rest) (car rest) '())))))
        (vo:spanner-set-bound! t -1 l)
        (vo:spanner-set-bound! t 1 r)
        t))
    (define (tie-column) (spanner 'TieColumn '()))))");
}
} // namespace

// Reads the tuning values from a Tie grob, both from its own properties and from its details list,
// and checks which odd values are replaced, capped or passed through.
TEST (Tie_details, from_grob)
{
  define_tie_helpers ();
  struct Case
  {
    // Scheme source, quote included, pasted into the call that makes the tie.
    char const *props;
    double height_limit;
    int single;
    Direction neutral;
    // The exact text expected in the log; an empty string means that reading the details must stay
    // silent.
    char const *log;
  };
  // A neutral-direction of 0 falls back to DOWN. The region size must be an exact integer: 2.0 is
  // ignored and the default 3 stays, while 0 and -2 are taken as they are and 40 is cut to 32 with
  // a warning. height-limit accepts the fraction 3/4 as well as the integer 2. A ratio that is not
  // a number leaves 0.333.
  std::vector<Case> const cases = {
    {"'()", 0.75, 3, DOWN, ""},
    {"'((neutral-direction . 0))", 0.75, 3, DOWN, ""},
    {"'((neutral-direction . 1))", 0.75, 3, UP, ""},
    {"'((details . ((single-tie-region-size . 2.0) (height-limit . 3/4))))",
     0.75, 3, DOWN, ""},
    {"'((details . ((single-tie-region-size . 0) (height-limit . 2))))", 2.0,
     0, DOWN, ""},
    {"'((details . ((single-tie-region-size . 40))))", 0.75, 32, DOWN,
     "warning: tie region size reduced to 32\n"},
    {"'((details . ((single-tie-region-size . -2) (ratio . x))))", 0.75, -2,
     DOWN, ""},
  };
  for (Case const &c : cases)
    {
      Grob *t = grob (std::string ("(spanner 'Tie ") + c.props + ")");
      // Starts after the tie is made, so the text compared comes from reading the details. A new
      // capture for each row keeps one row's warning out of the next.
      Log_capture capture;
      Tie_details d;
      d.from_grob (t);
      EXPECT_DOUBLE_EQ (d.height_limit_, c.height_limit) << c.props;
      EXPECT_DOUBLE_EQ (d.ratio_, 0.333) << c.props;
      EXPECT_EQ (d.single_tie_region_size_, c.single) << c.props;
      EXPECT_EQ (d.multi_tie_region_size_, 1) << c.props;
      EXPECT_EQ (d.neutral_direction_, c.neutral) << c.props;
      EXPECT_DOUBLE_EQ (d.staff_space_, 1.0) << c.props;
      EXPECT_EQ (d.reference_grob_, t);
      EXPECT_EQ (capture.text (), c.log) << c.props;
    }
}

// Works without Scheme grobs: the details and the configuration are filled in by hand, so the
// expected numbers follow from the values set here.
TEST (Tie_configuration, curves_and_cards)
{
  Tie_details d;
  d.height_limit_ = 0.75;
  Tie_configuration c;
  c.position_ = 3;
  c.dir_ = UP;
  c.delta_y_ = 0.1;
  c.attachment_x_ = Interval (2, 5);
  // A position counts half staff spaces and delta_y_ is added on top: 3 * 0.5 + 0.1 = 1.6 for both
  // ends. The ends' x values are the attachment interval itself.
  Bezier const b = c.get_transformed_bezier (d);
  EXPECT_DOUBLE_EQ (b.control_[0][X], 2);
  EXPECT_DOUBLE_EQ (b.control_[3][X], 5);
  EXPECT_DOUBLE_EQ (b.control_[0][Y], 1.6);
  EXPECT_DOUBLE_EQ (b.control_[3][Y], 1.6);
  // With direction UP the inner control points lie above the ends, which makes the bow.
  EXPECT_GT (b.control_[1][Y], 1.6);

  // A score of zero leaves no entry on the card, so the card below shows vdist alone.
  c.add_score (0.0, "nothing");
  c.add_score (1.25, "vdist");
  EXPECT_EQ (c.card (), "vdist=1.25 ");
  EXPECT_DOUBLE_EQ (c.score (), 1.25);

  Ties_configuration ties;
  ties.push_back (c);
  // add_score charges the whole set, add_tie_score the tie with the given index. The total counts
  // these two, 2.00 + 0.50 = 2.50; the 1.25 that the tie brought with it is listed on the card but
  // not added.
  ties.add_score (2.0, "tie/stem dir");
  ties.add_tie_score (0.5, 0, "lhdist");
  std::string const card = ties.complete_tie_card (0);
  EXPECT_EQ (card, "3 (0.10) u: vdist=1.25 lhdist=0.50 tie/stem dir=2.00 TOTAL=2.50");
  // Clears what was charged through the set. The tie's own vdist entry stays on its card although
  // the total is back to 0.
  ties.reset_score ();
  EXPECT_EQ (ties.complete_tie_card (0), "3 (0.10) u: vdist=1.25 TOTAL=0.00");

  // Centred: the middle height split above and below the position.
  double const h = c.height (d);
  // The bow rises by h in the tie's direction, so the ends move h / 2 the other way. The offset is
  // replaced, not added to: the earlier 0.1 plays no part here, nor does the first result in the
  // call for DOWN.
  c.center_tie_vertically (d);
  EXPECT_NEAR (c.delta_y_, -h / 2, 1e-9);
  c.dir_ = DOWN;
  c.center_tie_vertically (d);
  EXPECT_NEAR (c.delta_y_, h / 2, 1e-9);

  Log_capture capture;
  // An infinite length cannot give a curve. After logging the error the shape falls back to length
  // 1, so the last control point is at x = 1.
  c.attachment_x_ = Interval (0, INFINITY);
  Bezier const one = c.get_untransformed_bezier (d);
  EXPECT_DOUBLE_EQ (one.control_[3][X], 1.0);
  EXPECT_EQ (capture.text (), "programming error: Inf or NaN encountered\n"
                              "continuing, cross fingers\n");
}

// Checks how a tie's staff-position and direction properties become manual settings, which are
// kept apart from the position taken from its heads.
TEST (Tie_specification, manual_settings)
{
  define_tie_helpers ();
  struct Case
  {
    char const *props;
    bool manual_position;
    bool manual_delta_y;
    double position;
    bool manual_dir;
    Direction dir;
  };
  // An exact 3 or 7/2 fixes the position and leaves the vertical offset free, while the inexact
  // 3.0 fixes the offset too. Infinity and 20000 are ignored, so the position stays at 0 and
  // unset. A direction of 0 still counts as set by hand, with the value CENTER.
  std::vector<Case> const cases = {
    {"'((staff-position . 3))", true, false, 3, false, CENTER},
    {"'((staff-position . 3.0))", true, true, 3, false, CENTER},
    {"'((staff-position . 7/2))", true, false, 3.5, false, CENTER},
    {"'((staff-position . +inf.0))", false, false, 0, false, CENTER},
    {"'((staff-position . 20000))", false, false, 0, false, CENTER},
    {"'((direction . 1))", false, false, 0, true, UP},
    {"'((direction . 0))", false, false, 0, true, CENTER},
  };
  for (Case const &c : cases)
    {
      Grob *t = grob (std::string ("(let ((a (col-at 1 0)) (b (col-at 2 4)))"
                                   " (tie-between (head-at a 2) (head-at b 2) ")
                      + c.props + "))");
      Tie_specification s;
      s.from_grob (t);
      // Both heads stand at 2, and this value stays 2 even where staff-position asks for 3.
      EXPECT_EQ (s.position_, 2) << c.props;
      EXPECT_EQ (s.has_manual_position_, c.manual_position) << c.props;
      EXPECT_EQ (s.has_manual_delta_y_, c.manual_delta_y) << c.props;
      EXPECT_DOUBLE_EQ (s.manual_position_, c.position) << c.props;
      EXPECT_EQ (s.has_manual_dir_, c.manual_dir) << c.props;
      EXPECT_EQ (s.manual_dir_, c.dir) << c.props;
    }
}

// Covers the tie's position and column ranks when both, one or neither of its bounds is a head,
// then the orderings used for sorting.
TEST (Tie, accessors)
{
  define_tie_helpers ();
  // Positions round halves to even.
  for (auto [pos, want] : {std::pair (2.5, 2), std::pair (3.5, 4),
                           std::pair (-1.0, -1)})
    {
      // std::to_string writes 2.5 as 2.500000, which Scheme reads as an inexact number. The right
      // head stands at 0, so the result shows that the left head's position is the one used.
      Spanner *t = spanner (
        "(let ((a (col-at 1 0)) (b (col-at 2 4)))"
        " (tie-between (head-at a " + std::to_string (pos) + ") (head-at b 0)))");
      EXPECT_EQ (Tie::get_position (t), want) << pos;
      EXPECT_EQ (Tie::get_column_rank (t, LEFT), 1);
      EXPECT_EQ (Tie::get_column_rank (t, RIGHT), 2);
    }
  // A piece after a line break starts at a column: the right head counts.
  Spanner *piece = spanner ("(let ((a (col-at 1 0)) (b (col-at 2 4)))"
                            " (tie-between a (head-at b -3)))");
  // The left bound is a column, so there is no head on that side.
  EXPECT_EQ (Tie::head (piece, LEFT), nullptr);
  EXPECT_EQ (Tie::get_position (piece), -3);

  Log_capture capture;
  Spanner *bare = spanner ("(let ((a (col-at 1 0)) (b (col-at 2 4)))"
                           " (tie-between a b))");
  // With a column at both ends there is no position to read: the tie logs an error, kills itself
  // and reports 0.
  EXPECT_EQ (Tie::get_position (bare), 0);
  EXPECT_FALSE (bare->is_live ());

  Grob *h = grob ("(head-at (col-at 3 0) 0)");
  // Each of these four calls compares a spanner with an item, which logs one error. The answer
  // then depends on which comes first: Tie::less is true for the spanner first, Semi_tie::less for
  // the item first. Swapping the arguments flips the answer, so a mixed pair still has one order.
  EXPECT_FALSE (Tie::less (h, piece));
  EXPECT_TRUE (Tie::less (piece, h));
  EXPECT_FALSE (Semi_tie::less (piece, h));
  EXPECT_TRUE (Semi_tie::less (h, piece));
  EXPECT_EQ (capture.text (),
             "programming error: Tie without heads.  Suicide\n"
             "continuing, cross fingers\n"
             "programming error: grob is not a tie\n"
             "continuing, cross fingers\n"
             "programming error: grob is not a tie\n"
             "continuing, cross fingers\n"
             "programming error: grob is not a semi-tie\n"
             "continuing, cross fingers\n"
             "programming error: grob is not a semi-tie\n"
             "continuing, cross fingers\n");
}

// Calls the property callbacks directly, including on ties outside a column and on values that are
// not grobs.
TEST (Tie, callbacks)
{
  define_tie_helpers ();
  // Outside any column: killed.
  {
    // This tie is never added to a column, and its direction is decided by the column. The
    // callback therefore kills the tie and returns 0, the value of CENTER.
    Spanner *t = spanner ("(let ((a (col-at 1 0)) (b (col-at 2 4)))"
                          " (tie-between (head-at a 0) (head-at b 0)))");
    Log_capture capture;
    EXPECT_EQ (scm_to_int (Tie::calc_direction (t->self_cell ())), 0);
    EXPECT_FALSE (t->is_live ());
    EXPECT_EQ (capture.text (),
               "programming error: no Tie_column or Semi_tie_column.  Killing grob.\n"
               "continuing, cross fingers\n");
  }
  // Default directions without stems: the position's side, else the
  // neutral direction.
  for (auto [pos, props, want] :
       {std::tuple (3, "", UP), std::tuple (-3, "", DOWN),
        std::tuple (0, "", CENTER), std::tuple (0, "'((neutral-direction . 1))", UP)})
    {
      // An empty props string leaves out the optional argument of tie-between. At position 0
      // without a neutral-direction the answer is CENTER, not the DOWN that Tie_details falls back
      // to.
      Spanner *t = spanner (
        "(let ((a (col-at 1 0)) (b (col-at 2 4)))"
        " (tie-between (head-at a " + std::to_string (pos) + ") (head-at b "
        + std::to_string (pos) + ") " + props + "))");
      EXPECT_EQ (Tie::get_default_dir (t), want) << pos << props;
    }
  // Not a grob: the wrong-type error.
  EXPECT_EQ (eval_text ("(catch #t (lambda () (vo:tie::calc-direction 3))"
                        " (lambda (key . args) key))"),
             "wrong-type-arg");
  // The handler returns just the error key, so the check does not depend on the wording of the
  // error.
  EXPECT_EQ (eval_text ("(catch #t (lambda () (vo:tie::print 'x))"
                        " (lambda (key . args) key))"),
             "wrong-type-arg");
}

// Follows a tie column from collecting its ties, through setting its bounds, to giving the ties
// their directions and control points.
TEST (Tie_column, columns)
{
  define_tie_helpers ();
  eval_text (R"((begin
    (define a (col-at 1 0)) (define b (col-at 2 5)) (define c (col-at 3 10))
    (define t1 (tie-between (head-at a -2) (head-at b -2)))
    (define t2 (tie-between (head-at a 2) (head-at c 2)))
    (define tc (tie-column))
    (define other (tie-column))))");
  Grob *tc = grob ("tc");
  Spanner *col = dynamic_cast<Spanner *> (tc);
  Spanner *t1 = spanner ("t1");
  Spanner *t2 = spanner ("t2");
  // The upper tie goes in first on purpose: the later checks then show that neither the bounds nor
  // the directions depend on adding ties from bottom to top.
  Tie_column::add_tie (tc, t2);
  Tie_column::add_tie (tc, t1);
  // t1 already belongs to tc, so this call changes nothing: its parent stays tc and the other
  // column stays empty.
  Tie_column::add_tie (grob ("other"), t1);
  EXPECT_EQ (t1->get_parent (Y), tc);
  EXPECT_EQ (extract_grob_array (tc, "ties").size (), 2u);
  EXPECT_EQ (extract_grob_array (grob ("other"), "ties").size (), 0u);
  // The later end widens the column before line breaking.
  EXPECT_EQ (col->get_bound (RIGHT), Tie::head (t2, RIGHT));
  // The bounds must hold after this step too. On the right, t2 ends in the column of rank 3 and t1
  // in rank 2, so t2 sets the bound. On the left both ties start in column a, and the bound
  // expected is the head of t2.
  Tie_column::before_line_breaking (tc->self_cell ());
  EXPECT_EQ (col->get_bound (RIGHT), Tie::head (t2, RIGHT));
  EXPECT_EQ (col->get_bound (LEFT), Tie::head (t2, LEFT));

  // Positioned bottom to top, whatever the order added.
  EXPECT_EQ (Tie_column::calc_positioning_done (tc->self_cell ()), SCM_BOOL_T);
  EXPECT_EQ (eval_text ("(list (vo:grob-property t1 'direction)"
                        " (vo:grob-property t2 'direction))"),
             "(-1 1)");
  EXPECT_EQ (eval_text ("(pair? (vo:grob-property-data t1 'control-points))"), "#t");
  // A column without ties counts as positioned and returns true as well.
  EXPECT_EQ (Tie_column::calc_positioning_done (grob ("other")->self_cell ()),
             SCM_BOOL_T);
}

// Checks the direction shared by the semi-ties of a column, and what happens to a semi-tie that
// lacks its column or its head.
TEST (Semi_tie_column, head_directions)
{
  define_tie_helpers ();
  // Makes one semi-tie per entry of dirs, with heads at -2, 0, 2 and 4 in one column, so dirs can
  // hold at most four entries. Each semi-tie is linked both ways: the column is its vertical
  // parent, and it is listed in the column's ties.
  eval_text (R"((define (lv-column dirs)
    (let ((c (item 'LaissezVibrerTieColumn '()))
          (col (col-at 1 0)))
      (for-each (lambda (d p)
                  (let ((t (item 'LaissezVibrerTie `((head-direction . ,d)))))
                    (vo:grob-set-object! t 'note-head (head-at col p))
                    (vo:grob-set-parent! t 1 c)
                    (in col t)
                    (link c 'ties (list t))))
                dirs (list-head '(-2 0 2 4) (length dirs)))
      c)))");
  struct Case
  {
    char const *dirs;
    int want;
    char const *log;
  };
  // An empty column gives -1 without a message, equal directions give that direction, and mixed
  // ones log an error but still give a value.
  std::vector<Case> const cases = {
    {"'()", -1, ""},
    {"'(1 1)", 1, ""},
    {"'(-1 -1 1)", -1,
     "programming error: all semi-ties in a semi-tie-column should have the"
     " same head-direction\ncontinuing, cross fingers\n"},
  };
  for (Case const &c : cases)
    {
      Grob *col = grob (std::string ("(lv-column ") + c.dirs + ")");
      Log_capture capture;
      EXPECT_EQ (scm_to_int (Semi_tie_column::calc_head_direction (col->self_cell ())),
                 c.want)
        << c.dirs;
      EXPECT_EQ (capture.text (), c.log) << c.dirs;
    }

  // Without a column, or without a head.
  Log_capture capture;
  Item *alone = item ("(in (col-at 2 0) (item 'LaissezVibrerTie '()))");
  // Without a column the result is the empty list and the semi-tie is killed.
  EXPECT_EQ (Semi_tie::calc_control_points (alone->self_cell ()), SCM_EOL);
  EXPECT_FALSE (alone->is_live ());
  Grob *col = grob ("(lv-column '(-1 -1))");
  Grob *headless = extract_grob_array (col, "ties")[0];
  eval_text ("#t");
  // Takes the head away after the column is built. Positioning then kills this semi-tie and drops
  // it from the ties array, yet still finishes and returns true for the one that is left.
  set_object (headless, "note-head", SCM_EOL);
  EXPECT_EQ (Semi_tie_column::calc_positioning_done (col->self_cell ()), SCM_BOOL_T);
  EXPECT_FALSE (headless->is_live ());
  EXPECT_EQ (extract_grob_array (col, "ties").size (), 1u);
  // Its direction is asked first, outside a column too.
  EXPECT_EQ (capture.text (),
             "programming error: no Tie_column or Semi_tie_column.  Killing grob.\n"
             "continuing, cross fingers\n"
             "programming error: lv tie without Semi_tie_column.  Killing lv tie.\n"
             "continuing, cross fingers\n"
             "programming error: LV tie without head?!\n"
             "continuing, cross fingers\n");
}

// Takes one tie through the whole search, then checks the configuration cache and the errors for
// unknown columns and mismatched sizes.
TEST (Tie_formatting_problem, lone_tie)
{
  define_tie_helpers ();
  Spanner *t = spanner ("(let ((a (col-at 1 0)) (b (col-at 2 6)))"
                        " (tie-between (head-at a 0) (head-at b 0)))");
  Tie_formatting_problem problem;
  // Has to run before the search and before common_x_refpoint is used below: it takes in the tie
  // with its columns.
  problem.from_tie (t);
  ASSERT_EQ (problem.specifications ().size (), 1u);
  Ties_configuration const best = problem.generate_optimal_configuration ();
  ASSERT_EQ (best.size (), 1u);
  // On the middle line, no stems: down, one step below.
  EXPECT_EQ (best[0].dir_, DOWN);
  EXPECT_EQ (best[0].position_, -1);
  // The ends lie between the heads, a gap inside their centres.
  Interval const lh = Tie::head (t, LEFT)->extent (problem.common_x_refpoint (), X);
  Interval const rh = Tie::head (t, RIGHT)->extent (problem.common_x_refpoint (), X);
  EXPECT_GT (best[0].attachment_x_[LEFT], lh.center ());
  EXPECT_LT (best[0].attachment_x_[RIGHT], rh.center ());

  // The cache keeps the first tuning of a key.
  Tie_configuration const *untuned
    = problem.get_configuration (5, UP, Drul_array<int> (1, 2), false);
  // Position, direction and column ranks form the key, and the tuning flag is no part of it.
  // Asking again with true returns the same pointer, so whoever needs a tuned configuration must
  // be the first to ask for that key.
  EXPECT_EQ (problem.get_configuration (5, UP, Drul_array<int> (1, 2), true),
             untuned);

  Log_capture capture;
  // The tie lies in columns 1 and 2, so there is no outline for 7 or 8. Each side logs one error
  // and its end falls back to 0.
  Interval const none = problem.get_attachment (0.0, Drul_array<int> (7, 8));
  EXPECT_EQ (none[LEFT], 0.0);
  EXPECT_EQ (none[RIGHT], 0.0);
  Ties_configuration two = best;
  // Two configurations now face a single specification; the scoring logs the mismatch.
  two.push_back (best[0]);
  two.reset_score ();
  problem.score_ties_aptitude (&two);
  EXPECT_EQ (capture.text (),
             "programming error: Cannot find chord outline\n"
             "continuing, cross fingers\n"
             "programming error: Cannot find chord outline\n"
             "continuing, cross fingers\n"
             "programming error: Huh? Mismatch between sizes.\n"
             "continuing, cross fingers\n");
}

// Solves a chord of three ties, first freely and then with some of them fixed by hand.
TEST (Tie_formatting_problem, chord_ties)
{
  define_tie_helpers ();
  eval_text (R"((begin
    (define ca (col-at 1 0)) (define cb (col-at 2 6))
    (define ties (map (lambda (p) (tie-between (head-at ca p) (head-at cb p)))
                      '(-4 -2 0)))))");
  std::vector<Grob *> ties;
  // The Scheme variable ties keeps the list, and so its grobs, reachable for the collector while
  // the vector holds plain pointers.
  for (SCM s = scm_c_eval_string ("ties"); scm_is_pair (s); s = scm_cdr (s))
    ties.push_back (unsmob<Grob> (scm_car (s)));
  Tie_formatting_problem problem;
  problem.from_ties (ties);
  Ties_configuration const best = problem.generate_optimal_configuration ();
  ASSERT_EQ (best.size (), 3u);
  // The outer ties bow away from the chord: the lowest down, the highest up. The direction of the
  // middle one is left open here.
  EXPECT_EQ (best[0].dir_, DOWN);
  EXPECT_EQ (best[2].dir_, UP);
  // Fanned out: each tie's middle above the one below.
  double last = -INFINITY;
  for (Tie_configuration const &c : best)
    {
      double const mid = c.get_transformed_bezier (problem.details_).curve_point (0.5)[Y];
      // The heads are two positions, or one staff space, apart; the middles of the bows must keep
      // at least a quarter space between neighbours. Starting from minus infinity lets the first
      // tie pass.
      EXPECT_GT (mid, last + 0.25);
      last = mid;
    }
  // A manual configuration: the first tie at 3 upwards, the third at -2
  // only.
  Tie_formatting_problem manual;
  manual.from_ties (ties);
  // The list runs parallel to the ties, each entry being a position and a direction. A false entry
  // leaves its tie free, and a false direction leaves just the direction to the search.
  manual.set_manual_tie_configuration (
    scm_c_eval_string ("'((3 . 1) #f (-2 . #f))"));
  EXPECT_TRUE (manual.specifications ()[0].has_manual_position_);
  EXPECT_TRUE (manual.specifications ()[0].has_manual_dir_);
  EXPECT_EQ (manual.specifications ()[0].manual_dir_, UP);
  EXPECT_FALSE (manual.specifications ()[1].has_manual_position_);
  EXPECT_TRUE (manual.specifications ()[2].has_manual_position_);
  EXPECT_FALSE (manual.specifications ()[2].has_manual_dir_);
  Ties_configuration const forced = manual.generate_optimal_configuration ();
  // Fixed positions win over the usual order from bottom to top: the first tie ends up at 3, above
  // the third at -2.
  EXPECT_EQ (forced[0].position_, 3);
  EXPECT_EQ (forced[0].dir_, UP);
  EXPECT_EQ (forced[2].position_, -2);
}

// Looks inside the search: the offsets of single candidates, the penalties they collect and the
// configuration chosen in the end.
TEST (Tie_formatting_problem, candidates_and_scores)
{
  define_tie_helpers ();
  Spanner *t = spanner ("(let ((a (col-at 1 0)) (b (col-at 2 6)))"
                        " (tie-between (head-at a 1) (head-at b 1)))");
  Tie_formatting_problem problem;
  problem.from_tie (t);
  // The same ranks as the two columns made above, so the attachment of each candidate can be
  // found.
  Drul_array<int> const cols (1, 2);
  double const ss = problem.details_.staff_space_;

  // Flat ties: on a staff line inside the staff, away from it in their
  // direction; in a space, centred on it (for the length found before the
  // offset, which moves the ends a little).
  Tie_configuration const *on_line = problem.get_configuration (2, UP, cols, true);
  EXPECT_NEAR (on_line->delta_y_, 0.2 * ss, 1e-9);
  Tie_configuration const *below = problem.get_configuration (0, DOWN, cols, true);
  EXPECT_NEAR (below->delta_y_, -0.2 * ss, 1e-9);
  Tie_configuration const *in_space = problem.get_configuration (-1, DOWN, cols, true);
  // A copy, because the configuration handed out is const and belongs to the problem's cache.
  Tie_configuration centred = *in_space;
  centred.center_tie_vertically (problem.details_);
  EXPECT_NEAR (in_space->delta_y_, centred.delta_y_, 0.01);
  EXPECT_GT (in_space->delta_y_, 0.0);

  // A short tie pays for its length.
  Tie_configuration short_tie;
  short_tie.position_ = -1;
  short_tie.dir_ = DOWN;
  short_tie.column_ranks_ = cols;
  // Only 0.5 wide, short enough to be charged. The card is searched for the entry instead of
  // compared whole, as other penalties may stand beside it.
  short_tie.attachment_x_ = Interval (1.0, 1.5);
  problem.score_configuration (&short_tie);
  EXPECT_NE (short_tie.card ().find ("minlength=0.20 "), std::string::npos)
    << short_tie.card ();

  // Exactly at its notes' height: the wrong direction whatever it is.
  Tie_configuration level = *problem.get_configuration (1, UP, cols, false);
  level.delta_y_ = 0.0;
  // The null pointer means there is no set to charge, so just the returned sum is looked at. It is
  // a lower bound, since other penalties may be added to the one for direction.
  EXPECT_GE (problem.score_aptitude (&level, problem.specifications ()[0],
                                     nullptr, 0),
             problem.details_.wrong_direction_offset_penalty_);

  // Without stems and above the middle line a lone tie bows up; the
  // other direction pays on the chord card.
  Ties_configuration ties;
  // The heads stand at 1, above the middle line, so a tie bowing down goes against the side of its
  // notes and pays 20.
  ties.push_back (*problem.get_configuration (0, DOWN, cols, true));
  problem.score_ties (&ties);
  EXPECT_NE (ties.card ().find ("tie/pos dir=20.00 "), std::string::npos)
    << ties.card ();
  Ties_configuration const best = problem.generate_optimal_configuration ();
  EXPECT_EQ (best[0].dir_, UP);
  // One step above the heads, the mirror image of the lone tie on the middle line, which goes one
  // step below.
  EXPECT_EQ (best[0].position_, 2);
}
