// Horizontal spacing over fixture columns: the outlines of separation
// items, spacing wishes, the duration springs and the spacing spanner.
// The wishes here have no outlines and no prefatory items: note spacing
// gives the base spring with no minimum, staff spacing the default spring.

#include "breaking-fixture.hh"

#include "grob-array.hh"
#include "moment.hh"
#include "paper-column.hh"
#include "pointer-group-interface.hh"
#include "program-option.hh"
#include "separation-item.hh"
#include "skyline-pair.hh"
#include "spaceable-grob.hh"
#include "spacing-interface.hh"
#include "spacing-options.hh"
#include "spacing-spanner.hh"
#include "stencil.hh"
#include "warn.hh"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

namespace
{
// "1/8", "3", "1/4G-1/16" (a grace part after G).
Rational
frac (std::string const &s)
{
  long long n = 0, d = 1;
  if (std::sscanf (s.c_str (), "%lld/%lld", &n, &d) < 1)
    ADD_FAILURE () << "bad fraction " << s;
  return Rational (n, d);
}

Moment
mom (std::string const &s)
{
  size_t const g = s.find ('G');
  if (g == std::string::npos)
    return Moment (frac (s));
  return Moment (frac (s.substr (0, g)), frac (s.substr (g + 1)));
}

SCM
def (std::string const &extra = "", std::string const &ifaces = "")
{
  return Breaking_fixture::definition ("TestItem", "Item", extra, ifaces);
}

// An item of column COL with the extents given.
Item *
box (Breaking_fixture &f, Grob *col, double x0, double x1, double y0 = 0,
     double y1 = 1, std::string const &extra = "")
{
  std::ostringstream s;
  s << "(X-extent . (" << x0 << " . " << x1 << ")) (Y-extent . (" << y0
    << " . " << y1 << ")) " << extra;
  return f.item (def (s.str ()), col);
}

void
at (Grob *col, std::string const &when)
{
  set_property (col, "when", mom (when).smobbed_copy ());
}

// A musical column: its moment, the shortest note starting there and the
// shortest one sounding there.
void
musical (Grob *col, std::string const &when, std::string const &starter,
         std::string const &playing = "")
{
  at (col, when);
  set_property (col, "shortest-starter-duration", mom (starter).smobbed_copy ());
  set_property (col, "shortest-playing-duration",
                mom (playing.empty () ? starter : playing).smobbed_copy ());
}

// A spacing spanner over LEFT to RIGHT (the whole fixture without them)
// with the alist entries EXTRA before the data files' defaults.
Spanner *
spacing_spanner (Breaking_fixture &f, std::string const &extra = "",
                 Item *left = nullptr, Item *right = nullptr)
{
  SCM d = scm_c_eval_string (
    ("`(" + extra + " ,@(assq-ref all-grob-descriptions 'SpacingSpanner))")
      .c_str ());
  return f.spanner (d, left ? left : f.columns.front (),
                    right ? right : f.columns.back ());
}

Spring const *
find_spring (Grob *l, Grob *r)
{
  for (SCM s = get_object (l, "ideal-distances"); scm_is_pair (s);
       s = scm_cdr (s))
    if (scm_is_pair (scm_car (s))
        && scm_is_eq (scm_cdar (s), r->self_cell ()))
      return unsmob<Spring> (scm_caar (s));
  return nullptr;
}

// The rod from L to R, -1 without one.
double
rod (Grob *l, Grob *r)
{
  for (SCM s = get_object (l, "minimum-distances"); scm_is_pair (s);
       s = scm_cdr (s))
    if (scm_is_pair (scm_car (s)) && scm_is_eq (scm_caar (s), r->self_cell ()))
      return scm_to_double (scm_cdar (s));
  return -1;
}

Skyline_pair const *
skylines (Grob *g)
{
  return unsmob<Skyline_pair> (get_property (g, "horizontal-skylines"));
}

void
expect_spring (Spring const *s, double distance, double min, double stretch,
               double compress)
{
  ASSERT_TRUE (s);
  EXPECT_NEAR (s->distance (), distance, 1e-9);
  EXPECT_NEAR (s->min_distance (), min, 1e-9);
  EXPECT_NEAR (s->inverse_stretch_strength (), stretch, 1e-9);
  EXPECT_NEAR (s->inverse_compress_strength (), compress, 1e-9);
}

std::string
pair_text (SCM p, std::vector<Paper_column *> const &cols)
{
  if (!scm_is_pair (p))
    return vo_scm_write_string (p);
  std::string s;
  for (SCM e : {scm_car (p), scm_cdr (p)})
    {
      Paper_column *c = unsmob<Paper_column> (e);
      s += (s.empty () ? "" : " ") + (c ? std::to_string (c->get_rank ()) : "?");
    }
  (void) cols;
  return s;
}
} // namespace

TEST (Separation_item, outlines_of_one_item)
{
  struct Case
  {
    char const *extra;
    char const *ifaces;
    bool empty;
    double left, right, bottom, top;
  } const cases[] = {
    // Without extra-spacing-width 0.1 further on each side; the vertical
    // padding of 0.15 widens the horizon (by twice that, the padded
    // outline slopes down over its outer half).
    {"", "", false, -0.1, 1.1, -0.3, 1.3},
    {"(extra-spacing-width . (0 . 0))", "", false, 0, 1, -0.3, 1.3},
    {"(extra-spacing-width . (-1 . 2))", "", false, -1, 3, -0.3, 1.3},
    // Not a pair of numbers: as absent.
    {"(extra-spacing-width . (a . 1))", "", false, -0.1, 1.1, -0.3, 1.3},
    {"(extra-spacing-height . (-1 . 0.5))", "", false, -0.1, 1.1, -1.3, 1.8},
    // Groups count only as note heads.
    {"", "axis-group-interface", true, 0, 0, 0, 0},
    {"", "axis-group-interface note-head-interface", false, -0.1, 1.1, -0.3,
     1.3},
  };
  for (Case const &c : cases)
    {
      SCOPED_TRACE (std::string (c.extra) + " / " + c.ifaces);
      Breaking_fixture f ({true, false, true});
      f.item (def (std::string ("(X-extent . (0 . 1)) (Y-extent . (0 . 1)) ")
                     + c.extra,
                   c.ifaces),
              f.columns[1]);
      EXPECT_EQ (Separation_item::is_empty (f.columns[1]), c.empty);
      Skyline_pair const *p = skylines (f.columns[1]);
      ASSERT_TRUE (p);
      if (c.empty)
        continue;
      EXPECT_NEAR ((*p)[LEFT].max_height (), c.left, 1e-9);
      EXPECT_NEAR ((*p)[RIGHT].max_height (), c.right, 1e-9);
      EXPECT_NEAR ((*p)[RIGHT].left (), c.bottom, 1e-9);
      EXPECT_NEAR ((*p)[RIGHT].right (), c.top, 1e-9);
    }

  // An empty extent on either axis gives no box, whatever the extra
  // spacing.
  for (char const *extent :
       {"(X-extent . (+inf.0 . -inf.0)) (Y-extent . (0 . 1))",
        "(X-extent . (0 . 1)) (Y-extent . (+inf.0 . -inf.0))"})
    {
      Breaking_fixture f ({true, false, true});
      f.item (def (std::string (extent)
                   + " (extra-spacing-width . (-1 . 1))"
                     " (extra-spacing-height . (-1 . 1))"),
              f.columns[1]);
      EXPECT_TRUE (Separation_item::is_empty (f.columns[1])) << extent;
    }
}

TEST (Separation_item, distances_rods_and_conditional_items)
{
  Breaking_fixture f ({true, false, false, false, true});
  Paper_column *a = f.columns[1];
  Paper_column *b = f.columns[2];
  Paper_column *c = f.columns[3];
  box (f, a, 0, 2);
  box (f, b, 0, 1);
  box (f, c, 0, 1, 5, 6);
  // An item of another column in A's list does not count for A.
  Item *far = box (f, f.columns[4], 0, 10);
  Pointer_group_interface::add_grob (a, vo_symbol2scm ("elements"), far);
  EXPECT_NEAR ((*skylines (a))[RIGHT].max_height (), 2.1, 1e-9);

  EXPECT_NEAR (Paper_column::minimum_distance (a, b), 2.2, 1e-9);
  EXPECT_NEAR (Separation_item::set_distance (a, b, 0.1), 2.3, 1e-9);
  EXPECT_NEAR (rod (a, b), 2.3, 1e-9);
  // No common height, or a padding that leaves nothing: no rod, 0.
  EXPECT_EQ (Separation_item::set_distance (a, c, 0.1), 0);
  EXPECT_EQ (Separation_item::set_distance (a, b, -3), 0);
  EXPECT_EQ (rod (a, c), -1);
  EXPECT_NEAR (rod (a, b), 2.3, 1e-9);
  // Far apart: the minimum distance is never negative.
  Breaking_fixture g ({true, false, false, true});
  box (g, g.columns[1], 0, 1);
  box (g, g.columns[2], 5, 6);
  EXPECT_EQ (Paper_column::minimum_distance (g.columns[1], g.columns[2]), 0);
  // Grobs without outlines.
  Item *x = g.item (def (), nullptr);
  Item *y = g.item (def (), nullptr);
  EXPECT_EQ (Paper_column::minimum_distance (x, y), 0);
  EXPECT_EQ (Separation_item::set_distance (x, y, 1), 0);

  // A conditional item counts next to the given left column only.
  Item *cond = f.item (def ("(X-extent . (-3 . 0)) (Y-extent . (0 . 1))"),
                       nullptr);
  cond->set_parent (b, X);
  Separation_item::add_conditional_item (b, cond);
  EXPECT_NEAR ((*skylines (b))[LEFT].max_height (), -0.1, 1e-9);
  EXPECT_NEAR (Separation_item::conditional_skyline (b, a).max_height (), -3.1,
               1e-9);
  EXPECT_NEAR (Paper_column::minimum_distance (a, b), 5.2, 1e-9);
  EXPECT_NEAR (Separation_item::set_distance (a, b, 0), 5.2, 1e-9);
  EXPECT_NEAR (rod (a, b), 5.2, 1e-9);

  // The debugging picture.
  EXPECT_TRUE (
    scm_is_false (Separation_item::print (a->self_cell ())));
  debug_skylines = true;
  SCM st = Separation_item::print (a->self_cell ());
  debug_skylines = false;
  ASSERT_TRUE (unsmob<Stencil> (st));
  EXPECT_FALSE (unsmob<Stencil> (st)->is_empty ());
}

TEST (Spacing_interface, columns_sides_and_outlines)
{
  Breaking_fixture f ({true, false, false, false, true});
  Paper_column *a = f.columns[1];
  Paper_column *b = f.columns[2];
  box (f, a, 0, 2);
  box (f, b, 0, 1);
  SCM const left_items = vo_symbol2scm ("left-items");
  SCM const right_items = vo_symbol2scm ("right-items");

  Item *wish = f.item (def ("", "spacing-interface"), a);
  Pointer_group_interface::add_grob (wish, left_items, a);
  Pointer_group_interface::add_grob (wish, right_items, f.columns[3]);
  Pointer_group_interface::add_grob (wish, right_items, box (f, b, 0, 0.5));
  // Right items in several columns: the lowest rank.
  EXPECT_EQ (Spacing_interface::left_column (wish), a);
  EXPECT_EQ (Spacing_interface::right_column (wish), b);
  // Only separation items of the right column count on the right side.
  EXPECT_EQ (Spacing_interface::minimum_distance (wish, b), 0);
  Drul_array<Skyline> s = Spacing_interface::skylines (wish, b);
  EXPECT_TRUE (s[RIGHT].is_empty ());
  EXPECT_NEAR (s[LEFT].max_height (), 2.1, 1e-9);
  Pointer_group_interface::add_grob (wish, right_items, b);
  s = Spacing_interface::skylines (wish, b);
  EXPECT_NEAR (s[RIGHT].max_height (), -0.1, 1e-9);
  EXPECT_NEAR (Spacing_interface::minimum_distance (wish, b), 2.2, 1e-9);

  // A separation item without outlines is left out.
  Item *bare = f.item (def ("(horizontal-skylines . #f)",
                            "separation-item-interface"),
                       a);
  Pointer_group_interface::add_grob (wish, left_items, bare);
  {
    Log_capture capture;
    EXPECT_NEAR (Spacing_interface::minimum_distance (wish, b), 2.2, 1e-9);
    EXPECT_NE (capture.text ().find ("separation item has no skyline"),
               std::string::npos)
      << capture.text ();
  }

  // Note columns, also inside separation items, in order.
  Item *nc1 = f.item (def ("", "note-column-interface"), a);
  Item *nc2 = f.item (def ("", "note-column-interface"), a);
  Item *sep = f.item (def ("", "separation-item-interface"), a);
  Pointer_group_interface::add_grob (sep, vo_symbol2scm ("elements"), nc2);
  Item *w2 = f.item (def (), a);
  Pointer_group_interface::add_grob (w2, left_items, nc1);
  Pointer_group_interface::add_grob (w2, left_items, sep);
  Pointer_group_interface::add_grob (w2, right_items, nc2);
  EXPECT_EQ (Spacing_interface::left_note_columns (w2),
             (std::vector<Item *> {nc1, nc2}));
  EXPECT_EQ (Spacing_interface::right_note_columns (w2),
             std::vector<Item *> {nc2});

  // The outermost break-aligned item of a side; items without a space
  // alist or an extent are passed over.
  SCM const lba = vo_symbol2scm ("left-break-aligned");
  SCM const rba = vo_symbol2scm ("right-break-aligned");
  Item *w3 = f.item (def (), a);
  std::string const alist = "(space-alist . ((clef . (extra-space . 1))))";
  Item *narrow = box (f, a, 0, 1, 0, 1, alist);
  Item *wide = box (f, a, 0.5, 3, 0, 1, alist);
  Item *no_alist = box (f, a, -5, 9);
  Item *no_extent = f.item (def (alist), a);
  for (Item *i : {narrow, wide, no_alist, no_extent})
    {
      Pointer_group_interface::add_grob (w3, lba, i);
      Pointer_group_interface::add_grob (w3, rba, i);
    }
  Interval ext;
  EXPECT_EQ (Spacing_interface::extremal_break_aligned_grob (w3, LEFT, CENTER,
                                                             &ext),
             wide);
  EXPECT_EQ (ext[LEFT], 0.5);
  EXPECT_EQ (ext[RIGHT], 3);
  EXPECT_EQ (Spacing_interface::extremal_break_aligned_grob (w3, RIGHT, CENTER,
                                                             &ext),
             narrow);
  EXPECT_EQ (ext[LEFT], 0);
  EXPECT_EQ (ext[RIGHT], 1);
  Item *w4 = f.item (def (), a);
  EXPECT_FALSE (
    Spacing_interface::extremal_break_aligned_grob (w4, LEFT, CENTER, &ext));
  EXPECT_TRUE (ext.is_empty ());

  // A dead wish reaches nothing; a spanner has no left column.
  wish->suicide ();
  EXPECT_FALSE (Spacing_interface::left_column (wish));
  EXPECT_FALSE (Spacing_interface::right_column (wish));
  EXPECT_FALSE (Spacing_interface::left_column (f.root));
}

TEST (Spaceable_grob, missing_spring_names_the_rank)
{
  Breaking_fixture f (std::vector<bool> (9, true));
  Log_capture capture;
  Spring const none = Spaceable_grob::get_spring (f.columns[7], f.columns[8]);
  EXPECT_NE (capture.text ().find (
               "programming error: No spring between column 7 and next one"),
             std::string::npos)
    << capture.text ();
  expect_spring (&none, 1, 1, 1, 1);
}

TEST (Spacing_spanner, common_shortest_duration)
{
  // Columns: b breakable, n neither breakable nor musical, a duration a
  // musical column with that shortest starting note, gD a grace column.
  struct Case
  {
    char const *columns;
    char const *extra;
    char const *want;
  } const cases[] = {
    {"b 1/8 1/8 b 1/8 b 1/16 1/8 b 1/8 b", "", "1/8"},
    {"b 1/8 1/8 b 1/8 b 1/16 1/8 b 1/8 b",
     "(base-shortest-duration . ,(vo:make-moment 1/16))", "1/16"},
    // Capped by base-shortest-duration (3/16).
    {"b 1/4 b 1/4 b", "", "3/16"},
    // The most common wins; ties go to the shorter.
    {"b 1/2 b 1/2 b 1/4 b", "(base-shortest-duration . ,(vo:make-moment 1))",
     "1/2"},
    {"b 1/2 b 1/4 b", "(base-shortest-duration . ,(vo:make-moment 1))", "1/4"},
    {"b 1/4 b 1/2 b", "(base-shortest-duration . ,(vo:make-moment 1))", "1/4"},
    // Grace notes never count.
    {"b 1/2 g1/32 b", "(base-shortest-duration . ,(vo:make-moment 1))", "1/2"},
    // Only breakable columns close a measure.
    {"b 1/2 n 1/4 b 1/2 b", "(base-shortest-duration . ,(vo:make-moment 1))",
     "1/4"},
    // Notes after the last breakable column do not count.
    {"b 1/2 b 1/32 1/32", "(base-shortest-duration . ,(vo:make-moment 1))",
     "1/2"},
    {"b 1/16 1/16", "", "3/16"},
    {"b 1/16 1/16", "(base-shortest-duration . 3)", "1/8"},
  };
  for (Case const &c : cases)
    {
      SCOPED_TRACE (std::string (c.columns) + " " + c.extra);
      std::vector<std::string> tokens;
      std::istringstream in (c.columns);
      for (std::string t; in >> t;)
        tokens.push_back (t);
      std::vector<bool> breakable;
      for (std::string const &t : tokens)
        breakable.push_back (t == "b");
      Breaking_fixture f (breakable);
      for (vsize i = 0; i < tokens.size (); i++)
        {
          std::string const &t = tokens[i];
          std::string const when = std::to_string (i);
          if (t == "b" || t == "n")
            at (f.columns[i], when);
          else if (t[0] == 'g')
            musical (f.columns[i], when + "G-1/16", t.substr (1));
          else
            musical (f.columns[i], when, t);
        }
      Spanner *s = spacing_spanner (f, c.extra);
      Moment const *m = unsmob<Moment> (get_property (s, "common-shortest-duration"));
      ASSERT_TRUE (m);
      EXPECT_EQ (m->to_string (), c.want);
    }
}

TEST (Spacing_spanner, columns_of_bounds)
{
  Breaking_fixture f ({true, false, false, true});
  Item *plain = f.item (def (), f.columns[1]);
  struct Case
  {
    Item *left, *right;
    char const *message;
  } const cases[] = {
    {plain, f.columns[3], "spanner's left bound is not a paper column"},
    {f.columns[0], plain, "spanner's right bound is not a paper column"},
    {nullptr, f.columns[3], "spanner's left bound is not a paper column"},
  };
  for (Case const &c : cases)
    {
      SCOPED_TRACE (c.message);
      SCM d = scm_c_eval_string ("(assq-ref all-grob-descriptions 'SpacingSpanner)");
      Spanner *s = f.spanner (d, c.left, c.right);
      Log_capture capture;
      EXPECT_TRUE (Spacing_spanner::get_columns (s).empty ());
      EXPECT_NE (capture.text ().find (std::string ("programming error: ")
                                       + c.message),
                 std::string::npos)
        << capture.text ();
      // The common shortest falls back to base-shortest-duration.
      Moment const *m = unsmob<Moment> (get_property (s, "common-shortest-duration"));
      ASSERT_TRUE (m);
      EXPECT_EQ (m->to_string (), "3/16");
    }
  // Used columns between the bounds, both included.
  Spanner *s = spacing_spanner (f, "", f.columns[1], f.columns[3]);
  EXPECT_EQ (Spacing_spanner::get_columns (s),
             (std::vector<Paper_column *> {f.columns[1], f.columns[2],
                                           f.columns[3]}));
}

TEST (Spacing_spanner, base_springs)
{
  Breaking_fixture f ({true, false, false, true, true, false, false});
  Spanner *me = spacing_spanner (f);
  Spacing_options o;
  Paper_column *const *c = f.columns.data ();

  // Two quarters: 3.6 with the increment 1.2 as minimum, the rest of the
  // space as stretch.
  musical (c[1], "0", "1/4");
  musical (c[2], "1/4", "1/4");
  Spring s = Spacing_spanner::note_spacing (me, c[1], c[2], &o);
  expect_spring (&s, 3.6, 1.2, 2.4, 2.4);
  // A chord held over a shorter note: the fraction of the space of the
  // shortest sounding note.
  musical (c[1], "0", "1/4", "1/2");
  s = Spacing_spanner::note_spacing (me, c[1], c[2], &o);
  expect_spring (&s, 2.4, 0.6, 1.8, 1.8);
  // A measure shorter than both caps them.
  set_property (c[0], "measure-length", Moment (Rational (1, 8)).smobbed_copy ());
  musical (c[2], "1/2", "1/4");
  s = Spacing_spanner::note_spacing (me, c[1], c[2], &o);
  expect_spring (&s, 2.4, 1.2, 1.2, 1.2);
  del_property (c[0], "measure-length");

  // No ruling note: a whole note, with the moment in the message.
  musical (c[5], "1/2", "1/4");
  del_property (c[5], "shortest-playing-duration");
  musical (c[6], "3/4", "1/4");
  {
    Log_capture capture;
    s = Spacing_spanner::note_spacing (me, c[5], c[6], &o);
    EXPECT_NE (capture.text ().find (
                 "programming error: cannot find a ruling note at: 1/2"),
               std::string::npos)
      << capture.text ();
  }
  expect_spring (&s, 1.5, 0.3, 0.25 * 4.8, 1.2);

  // Into a grace note: half the space of the reference, without and with
  // the grace spacing's own options.
  musical (c[6], "1/2G1/16", "1/16");
  musical (c[5], "1/2", "1/4");
  set_property (c[5], "when", Moment (Rational (1, 2)).smobbed_copy ());
  s = Spacing_spanner::note_spacing (me, c[5], c[6], &o);
  expect_spring (&s, 1.2, 0.6, 1.2, 0.6);
  Item *grace = f.item (
    def ("(spacing-increment . 0.8) (shortest-duration-space . 2)"
         " (common-shortest-duration . ,(vo:make-moment 1/16))"),
    nullptr);
  set_object (c[5], "grace-spacing", grace->self_cell ());
  s = Spacing_spanner::note_spacing (me, c[5], c[6], &o);
  expect_spring (&s, 1.6, 0.8, 0.4, 0.8);
  // The same moment: the default spring.
  musical (c[6], "1/2", "1/16");
  s = Spacing_spanner::note_spacing (me, c[5], c[6], &o);
  expect_spring (&s, 1, 1, 1, 1);

  // After non-musical columns: the outline distance plus a space.
  box (f, c[3], 0, 1);
  box (f, c[4], 0, 1);
  at (c[3], "1");
  at (c[4], "7/4");
  set_property (c[3], "measure-length", Moment (Rational (3, 4)).smobbed_copy ());
  // Both breakable: 0.8 of the measure in references, times the
  // spanner's increment.
  s = Spacing_spanner::standard_breakable_column_spacing (me, c[3], c[4], &o);
  expect_spring (&s, 1.2 + 5.76, 1.2, 5.76, 5.76);
  set_property (me, "spacing-increment", scm_from_utf8_string ("x"));
  s = Spacing_spanner::standard_breakable_column_spacing (me, c[3], c[4], &o);
  expect_spring (&s, 1.2 + 4.8, 1.2, 4.8, 4.8);
  // One not breakable: the same moment gives half a space more, a later
  // one the duration's space more.
  set_property (c[4], "line-break-permission", SCM_EOL);
  at (c[4], "1");
  s = Spacing_spanner::standard_breakable_column_spacing (me, c[3], c[4], &o);
  expect_spring (&s, 1.7, 1.2, 1.7, 0.5);
  at (c[4], "5/4");
  s = Spacing_spanner::standard_breakable_column_spacing (me, c[3], c[4], &o);
  expect_spring (&s, 4.8, 1.2, 4.8, 3.6);
}

namespace
{
// b m m b: two quarters between bar columns, the reference an eighth.
struct Quarters
{
  Breaking_fixture f {{true, false, false, true}};
  Spanner *spanner;

  explicit Quarters (std::string const &extra = "")
  {
    at (f.columns[0], "0");
    musical (f.columns[1], "0", "1/4");
    musical (f.columns[2], "1/4", "1/4");
    at (f.columns[3], "1/2");
    spanner = spacing_spanner (
      f, "(common-shortest-duration . ,(vo:make-moment 1/8)) " + extra);
  }
  Paper_column *operator[] (vsize i) const { return f.columns[i]; }
};
} // namespace

TEST (Spacing_spanner, springs_between_columns)
{
  {
    Quarters q;
    std::string const log = logged_at_debug ([&] { q.f.process (); });
    size_t const count = log.find ("Element count ");
    EXPECT_NE (count, std::string::npos) << log;
    EXPECT_LT (count, log.find ("Preprocessing graphical objects..."));
    // Without wishes the quarter keeps its base spring, minimum 0.
    expect_spring (find_spring (q[1], q[2]), 3.6, 0, 2.4, 2.4);
    // The last note before a bar keeps its minimum.
    expect_spring (find_spring (q[2], q[3]), 3.6, 1.2, 2.4, 2.4);
    // Bar to note at the same moment.
    expect_spring (find_spring (q[0], q[1]), 0.5, 0, 0.5, 0.5);
    // Every adjacent pair, and the pieces of the bar column.
    for (vsize i = 0; i + 1 < 4; i++)
      EXPECT_TRUE (find_spring (q[i], q[i + 1])) << i;
    ASSERT_TRUE (q[3]->find_prebroken_piece (LEFT));
    EXPECT_TRUE (find_spring (q[2], q[3]->find_prebroken_piece (LEFT)));
    EXPECT_TRUE (find_spring (q[0]->find_prebroken_piece (RIGHT), q[1]));
    // Implicit neighbours of musical and breakable columns.
    EXPECT_TRUE (scm_is_eq (get_object (q[1], "left-neighbor"), q[0]->self_cell ()));
    EXPECT_TRUE (scm_is_eq (get_object (q[1], "right-neighbor"), q[2]->self_cell ()));
    EXPECT_TRUE (scm_is_eq (get_object (q[3], "left-neighbor"), q[2]->self_cell ()));
    EXPECT_TRUE (scm_is_null (get_object (q[3], "right-neighbor")));
  }
  {
    // A measure of an eighth caps both durations, through the table of
    // measure lengths of the pass.
    Quarters q;
    set_property (q[0], "measure-length", Moment (Rational (1, 8)).smobbed_copy ());
    q.f.process ();
    expect_spring (find_spring (q[1], q[2]), 2.4, 0, 1.2, 1.2);
  }
  {
    Quarters q ("(uniform-stretching . #t)");
    q.f.process ();
    expect_spring (find_spring (q[1], q[2]), 3.6, 0, 3.6, 3.6);
    expect_spring (find_spring (q[2], q[3]), 3.6, 0, 3.6, 3.6);
  }
  {
    Quarters q ("(packed-spacing . #t)");
    box (q.f, q[1], 0, 5);
    q.f.process ();
    expect_spring (find_spring (q[1], q[2]), 5, 0, 1, 2.4);
    expect_spring (find_spring (q[2], q[3]), 1.2, 1.2, 1, 2.4);
  }
  {
    // One column: nothing.
    Quarters q;
    q.spanner->set_bound (RIGHT, q[1]);
    q.spanner->set_bound (LEFT, q[1]);
    Spacing_spanner::set_springs (q.spanner->self_cell ());
    EXPECT_TRUE (scm_is_null (get_object (q[1], "ideal-distances")));
    EXPECT_TRUE (scm_is_null (get_object (q[1], "minimum-distances")));
  }
}

TEST (Spacing_spanner, grace_columns)
{
  Breaking_fixture f ({true, false, false, false, false, true});
  at (f.columns[0], "0");
  musical (f.columns[1], "0", "1/4");
  musical (f.columns[2], "1/4G-1/8", "1/16");
  musical (f.columns[3], "1/4G-1/16", "1/16");
  musical (f.columns[4], "1/4", "1/4");
  at (f.columns[5], "1/2");
  spacing_spanner (f, "(common-shortest-duration . ,(vo:make-moment 1/8))");
  f.process ();
  // Into the first grace note scaled by 0.8; between grace notes and out
  // of them not.
  expect_spring (find_spring (f.columns[1], f.columns[2]), 2.88, 0, 1.92, 2.88);
  expect_spring (find_spring (f.columns[2], f.columns[3]), 1.2, 0, 1.2, 0.6);
  expect_spring (find_spring (f.columns[3], f.columns[4]), 1.2, 0, 1.2, 0.6);
}

TEST (Spacing_spanner, floating_columns)
{
  // A clef-like column between two notes.
  for (bool strict : {false, true})
    {
      Breaking_fixture f ({true, false, false, false, true});
      at (f.columns[0], "0");
      musical (f.columns[1], "0", "1/4");
      at (f.columns[2], "1/4");
      box (f, f.columns[2], 0, 1);
      musical (f.columns[3], "1/4", "1/4");
      at (f.columns[4], "1/2");
      spacing_spanner (f, std::string ("(common-shortest-duration . ,(vo:make-moment 1/8))")
                            + (strict ? " (strict-note-spacing . #t)" : ""));
      f.process ();
      SCM const between = get_object (f.columns[2], "between-cols");
      if (strict)
        {
          EXPECT_EQ (pair_text (between, f.columns), "1 3");
          EXPECT_FALSE (find_spring (f.columns[1], f.columns[2]));
          EXPECT_TRUE (find_spring (f.columns[1], f.columns[3]));
        }
      else
        {
          EXPECT_TRUE (scm_is_null (between));
          EXPECT_TRUE (find_spring (f.columns[1], f.columns[2]));
          EXPECT_FALSE (find_spring (f.columns[1], f.columns[3]));
        }
    }
}

TEST (Spacing_spanner, loose_columns)
{
  // b m X m b with X a breakable column whose neighbours are the notes.
  struct Case
  {
    char const *name;
    char const *glyph; // a bar line in X's staff-bar group, or none
    bool labels;       // X not breakable, labels only
    bool maybe_loose;
  } const cases[] = {
    {"breakable passing", nullptr, false, true},
    {"printed bar line", "|", false, false},
    {"empty glyph", "", false, true},
    {"labels only", nullptr, true, true},
  };
  for (Case const &c : cases)
    {
      SCOPED_TRACE (c.name);
      Breaking_fixture f ({true, false, !c.labels, false, true});
      Paper_column *x = f.columns[2];
      at (f.columns[0], "0");
      musical (f.columns[1], "0", "1/4");
      at (x, "1/4");
      musical (f.columns[3], "1/4", "1/4");
      at (f.columns[4], "1/2");
      if (c.labels)
        set_property (x, "labels", scm_list_1 (vo_symbol2scm ("here")));
      else
        {
          set_object (x, "left-neighbor", f.columns[1]->self_cell ());
          set_object (x, "right-neighbor", f.columns[3]->self_cell ());
        }
      if (c.glyph)
        {
          Item *align = f.item (def ("", "break-alignment-interface"), x);
          Item *group = f.item (def ("(break-align-symbol . staff-bar)"), x);
          Item *bar = f.item (
            def (std::string ("(glyph-name . \"") + c.glyph + "\")"), x);
          Pointer_group_interface::add_grob (align, vo_symbol2scm ("elements"),
                                             group);
          Pointer_group_interface::add_grob (group, vo_symbol2scm ("elements"),
                                             bar);
        }
      // The first and last column pass the test too, but stay.
      for (Paper_column *end : {f.columns[0], f.columns[4]})
        {
          set_object (end, "left-neighbor", f.columns[1]->self_cell ());
          set_object (end, "right-neighbor", f.columns[3]->self_cell ());
        }
      spacing_spanner (f, "(common-shortest-duration . ,(vo:make-moment 1/8))");
      f.process ();
      EXPECT_EQ (scm_is_eq (get_property (x, "maybe-loose"), SCM_BOOL_T),
                 c.maybe_loose);
      EXPECT_TRUE (scm_is_null (get_property (f.columns[0], "maybe-loose")));
      EXPECT_TRUE (scm_is_null (get_property (f.columns[4], "maybe-loose")));
      // A maybe-loose column floats between the notes; it stays a column
      // of the spanner and gets the springs from its pieces.
      EXPECT_EQ (pair_text (get_object (x, "between-cols"), f.columns),
                 c.maybe_loose ? "1 3" : "()");
      EXPECT_EQ (bool (find_spring (f.columns[1], f.columns[3])), c.maybe_loose);
    }
}

TEST (Spacing_spanner, pruned_loose_columns)
{
  // A grace column under strict grace spacing is loose.
  for (bool neighbours : {false, true})
    {
      SCOPED_TRACE (neighbours);
      Breaking_fixture f ({true, false, false, false, true});
      Paper_column *g = f.columns[2];
      at (f.columns[0], "0");
      musical (f.columns[1], "0", "1/4");
      musical (g, "1/4G-1/16", "1/16");
      set_property (g, "allow-loose-spacing", SCM_BOOL_T);
      musical (f.columns[3], "1/4", "1/4");
      at (f.columns[4], "1/2");
      if (neighbours)
        {
          // What the wishes of the voices give: a note spacing into the
          // grace note, a staff spacing out of it and one wish of an
          // unknown kind.
          set_object (g, "left-neighbor", f.columns[1]->self_cell ());
          set_object (g, "right-neighbor", f.columns[3]->self_cell ());
          struct Wish
          {
            Paper_column *from, *to;
            char const *iface;
          } const wishes[] = {{f.columns[1], g, "note-spacing-interface"},
                              {g, f.columns[3], "staff-spacing-interface"},
                              {f.columns[1], g, "script-interface"}};
          for (Wish const &w : wishes)
            {
              Item *wish = f.item (def ("", w.iface), w.from);
              Pointer_group_interface::add_grob (
                wish, vo_symbol2scm ("right-items"), w.to);
              Pointer_group_interface::add_grob (
                w.from, vo_symbol2scm ("spacing-wishes"), wish);
            }
        }
      spacing_spanner (f, "(common-shortest-duration . ,(vo:make-moment 1/8))"
                          " (strict-grace-spacing . #t)");
      std::string log;
      {
        Log_capture capture;
        f.process ();
        log = capture.text ();
      }
      EXPECT_EQ (pair_text (get_object (g, "between-cols"), f.columns), "1 3");
      EXPECT_FALSE (find_spring (f.columns[1], g));
      EXPECT_TRUE (find_spring (f.columns[1], f.columns[3]));
      // Without wishes (a grace skip) it floats between its neighbours
      // quietly.
      if (!neighbours)
        {
          EXPECT_EQ (log.find ("programming error"), std::string::npos) << log;
        }
      EXPECT_EQ (log.find ("Subversive spacing wish") != std::string::npos,
                 neighbours)
        << log;
      // The rod keeps the neighbours apart by both sides' minima: the
      // note spacing's clearance into the grace note (no outlines, 0), the
      // staff spacing's default 1 out of it (no prefatory item).
      if (neighbours)
        EXPECT_NEAR (rod (f.columns[1], f.columns[3]), 1.0, 1e-9);
      else
        EXPECT_EQ (rod (f.columns[1], f.columns[3]), -1);
    }
}

TEST (Spacing_spanner, fills_measure)
{
  struct Case
  {
    char const *next_when;
    bool left_musical;
    bool want;
  } const cases[] = {
    {"1", false, true},
    {"1/2", false, false},
    {"1", true, false},
  };
  for (Case const &c : cases)
    {
      SCOPED_TRACE (c.next_when);
      Breaking_fixture f ({true, false, true});
      at (f.columns[0], "0");
      set_property (f.columns[0], "measure-length", Moment (1).smobbed_copy ());
      musical (f.columns[1], "0", "1/4");
      at (f.columns[2], c.next_when);
      if (c.left_musical)
        musical (f.columns[0], "0", "1/4");
      Spanner *s = spacing_spanner (f);
      f.process ();
      EXPECT_EQ (Spacing_spanner::fills_measure (s, f.columns[0], f.columns[1]),
                 c.want);
    }
  // Before the break the next column is no piece.
  Breaking_fixture f ({true, false, true});
  set_property (f.columns[0], "measure-length", Moment (1).smobbed_copy ());
  musical (f.columns[1], "0", "1/4");
  at (f.columns[2], "1");
  Spanner *s = spacing_spanner (f);
  EXPECT_FALSE (Spacing_spanner::fills_measure (s, f.columns[0], f.columns[1]));
}

TEST (Spacing_spanner, column_rods)
{
  // A wide item in column 0; column 1 at another height; columns 2 and 3
  // level with it.
  Breaking_fixture f ({false, false, false, false});
  Paper_column *const *c = f.columns.data ();
  for (vsize i = 0; i < 4; i++)
    musical (c[i], std::to_string (i), "1/4");
  set_property (c[3], "line-break-permission", vo_symbol2scm ("allow"));
  box (f, c[0], 0, 5);
  box (f, c[1], 0, 1, 3, 4);
  box (f, c[2], 0, 1);
  box (f, c[3], 0, 1);
  spacing_spanner (f);
  f.process ();
  // The wide item reaches over column 1 to column 2, not to column 3.
  EXPECT_EQ (rod (c[0], c[1]), -1);
  EXPECT_NEAR (rod (c[0], c[2]), 5.3, 1e-9);
  EXPECT_EQ (rod (c[0], c[3]), -1);
  EXPECT_EQ (rod (c[1], c[3]), -1);
  EXPECT_NEAR (rod (c[2], c[3]), 1.3, 1e-9);
}


namespace
{
// A line of the fixture's columns (from position 0 to 1 of the break
// indices) with the columns LOOSE taken out of the chain and floating
// between the pairs given; RIGHT_X moves column R_COL.  Broken into
// pieces, which places the loose columns; the log.
struct Loose_line
{
  Breaking_fixture &f;
  std::vector<Column_x_positions> lines;
  explicit Loose_line (Breaking_fixture &fx, std::vector<vsize> breaks = {0, 1})
    : f (fx)
  {
    f.process ();
    lines = f.lines_at (breaks);
  }
  void make_loose (vsize line, vsize col, vsize l, vsize r)
  {
    Column_x_positions &p = lines[line];
    for (vsize i = 0; i < p.cols_.size (); i++)
      if (p.cols_[i]->get_rank () == static_cast<int> (col))
        {
          p.cols_.erase (p.cols_.begin () + i);
          p.config_.erase (p.config_.begin () + i);
          break;
        }
    p.loose_cols_.push_back (f.columns[col]);
    set_object (f.columns[col], "between-cols",
                scm_cons (f.columns[l]->self_cell (), f.columns[r]->self_cell ()));
  }
  void drop (vsize line, vsize col)
  {
    Column_x_positions &p = lines[line];
    for (vsize i = 0; i < p.cols_.size (); i++)
      if (p.cols_[i]->get_rank () == static_cast<int> (col))
        {
          p.cols_.erase (p.cols_.begin () + i);
          p.config_.erase (p.config_.begin () + i);
          return;
        }
  }
  void move (vsize line, vsize col, double x)
  {
    Column_x_positions &p = lines[line];
    for (vsize i = 0; i < p.cols_.size (); i++)
      if (p.cols_[i]->get_rank () == static_cast<int> (col))
        p.config_[i] = x;
  }
  std::string place ()
  {
    Log_capture capture;
    f.root->break_into_pieces (lines);
    return capture.text ();
  }
  double x (Grob *g) const { return g->relative_coordinate (f.root, X); }
};

// A complaint of the loose-column placement in LOG.
bool
loose_fault (std::string const &log)
{
  return log.find ("attach") != std::string::npos
         || log.find ("spacing object") != std::string::npos;
}

// Spacing options as a spacing grob carries them.
Item *
options_grob (Breaking_fixture &f, double increment, double shortest_space)
{
  std::ostringstream s;
  s << "(spacing-increment . " << increment << ") (shortest-duration-space . "
    << shortest_space << ") (common-shortest-duration . ,(vo:make-moment 1/8))";
  return f.item (def (s.str ()), nullptr);
}
} // namespace

TEST (Loose_columns, placement_by_room)
{
  // b m L m b: L an eighth after the first note and an eighth before the
  // second, whose spacing asks 2 ideally and 1 at the tightest
  // (increment 1, shortest-duration space 2); or 1 and 1 (space 1).
  struct Case
  {
    char const *name;
    double room;          // from the first note to the second
    double space;         // shortest-duration space of the options
    bool grace;           // the options come from grace-spacing
    double from_right;    // L's distance left of the second note
  } const cases[] = {
    {"ample room: ideal", 6, 2, false, 2},
    {"between the sums: linear", 0.15 + 1 + 0.5, 2, false, 1.5},
    {"below the tight sum: tight", 0.5, 2, false, 1},
    {"zero denominator, room", 6, 1, false, 1},
    {"zero denominator, no room", 0.5, 1, false, 1},
    // Grace options (increment 0.5): ideal 1, tight 0.5.
    {"grace-spacing wins", 6, 2, true, 1},
  };
  for (Case const &c : cases)
    {
      SCOPED_TRACE (c.name);
      Breaking_fixture f ({true, false, false, false, true});
      musical (f.columns[1], "0", "1/8");
      musical (f.columns[2], "1/8", "1/8");
      musical (f.columns[3], "1/4", "1/8");
      Loose_line line (f);
      line.make_loose (0, 2, 1, 3);
      line.move (0, 3, 2 + c.room);
      set_object (f.columns[2], "spacing",
                  options_grob (f, 1, c.space)->self_cell ());
      if (c.grace)
        set_object (f.columns[2], "grace-spacing",
                    options_grob (f, 0.5, 2)->self_cell ());
      std::string const log = line.place ();
      EXPECT_FALSE (loose_fault (log)) << log;
      EXPECT_EQ (f.columns[2]->get_system (), f.line (0));
      EXPECT_NEAR (line.x (f.columns[3]) - line.x (f.columns[2]), c.from_right,
                   1e-9);
    }
}

TEST (Loose_columns, anchors_and_faults)
{
  struct Case
  {
    char const *name;
    std::vector<bool> breakable;
    std::vector<vsize> breaks;
    vsize loose, l, r;  // the loose column and its pair
    int dropped;        // a column left off the line, or -1
    bool spacing;       // the loose column has a spacing grob
    bool pair;          // between-cols is a pair
    char const *message;
    int anchor;         // the column L ends up left of, by rank; -1: none
    double from_anchor; // how far left of it
  } const cases[] = {
    // Start-of-line piece on the left, end-of-line piece on the right.
    {"end-of-line piece", {true, false, false, true, false, true}, {0, 1, 2},
     2, 1, 3, -1, true, true, nullptr, 3, 2},
    // The right neighbour went to the next line: the system's right bound.
    {"next line: system's right bound", {true, false, false, true, false, true},
     {0, 1, 2}, 2, 1, 4, -1, true, true, nullptr, 3, 2},
    // The right neighbour left off the line: the next column on it.  An
    // eighth at 1/8 to the note two eighths on: 4.
    {"right side searched", {true, false, false, false, false, true}, {0, 1},
     2, 1, 3, 3, true, true, nullptr, 4, 4},
    // Default options: increment 1.2.
    {"no spacing object", {true, false, false, false, true}, {0, 1}, 2, 1, 3,
     -1, false, true, "Column without spacing object", 3, 2.4},
    // Nothing places it: it sits on the nearest column before it.
    {"no pair", {true, false, false, false, true}, {0, 1}, 2, 1, 3, -1, true,
     false, "Can't attach loose column sensibly.  Attaching to end of system.",
     1, 0},
  };
  for (Case const &c : cases)
    {
      SCOPED_TRACE (c.name);
      Breaking_fixture f (c.breakable);
      for (vsize i = 0; i < c.breakable.size (); i++)
        if (!c.breakable[i])
          musical (f.columns[i], std::to_string (i) + "/8", "1/8");
        else
          at (f.columns[i], std::to_string (i) + "/8");
      Loose_line line (f, c.breaks);
      line.make_loose (0, c.loose, c.l, c.r);
      if (!c.pair)
        set_object (f.columns[c.loose], "between-cols", SCM_EOL);
      if (c.dropped >= 0)
        line.drop (0, c.dropped);
      // Ample room everywhere.
      for (vsize i = 0; i < c.breakable.size (); i++)
        line.move (0, i, 10.0 * i);
      if (c.spacing)
        set_object (f.columns[c.loose], "spacing",
                    options_grob (f, 1, 2)->self_cell ());
      std::string const log = line.place ();
      if (c.message)
        EXPECT_EQ (count_in (log, c.message), 1) << log;
      else
        EXPECT_FALSE (loose_fault (log)) << log;
      Paper_column *a = f.columns[c.anchor];
      Grob *anchor = a->get_system () ? static_cast<Grob *> (a)
                                      : a->find_prebroken_piece (LEFT);
      ASSERT_TRUE (anchor);
      EXPECT_NEAR (line.x (anchor) - line.x (f.columns[c.loose]),
                   c.from_anchor, 1e-9);
    }
}

TEST (Loose_columns, clique_through_two_loose_columns)
{
  // m L1 L2 m: L1 floats up to L2, L2 up to the second note.  With room
  // for the ideal spaces of one clique but not of both, L2's own clique
  // places it last, at the ideal distance; L1 keeps what its clique gave.
  Breaking_fixture f ({true, false, false, false, false, true});
  musical (f.columns[1], "0", "1/8");
  musical (f.columns[2], "1/8", "1/8");
  musical (f.columns[3], "1/4", "1/8");
  musical (f.columns[4], "3/8", "1/8");
  Loose_line line (f);
  line.make_loose (0, 2, 1, 3);
  line.make_loose (0, 3, 1, 4);
  line.move (0, 4, 2 + 3);
  for (vsize i : {2, 3})
    set_object (f.columns[i], "spacing", options_grob (f, 1, 2)->self_cell ());
  std::string const log = line.place ();
  EXPECT_FALSE (loose_fault (log)) << log;
  double const right = line.x (f.columns[4]);
  EXPECT_NEAR (right - line.x (f.columns[3]), 2, 1e-9);
  // L1's clique: ideal 4, tight 2, room 3 - 0.15 gives factor 0.425; L1
  // stands 1.425 left of where that clique put L2 (1.425 from the note).
  EXPECT_NEAR (right - line.x (f.columns[2]), 2 * 1.425, 1e-9);
}

TEST (Loose_columns, breakable_pair_without_spacing_grob)
{
  // Two bar lines a 4/4 bar apart with no spacing grob: increment 1.
  Breaking_fixture f ({true, true});
  Spacing_options options;
  Spring const s = Spacing_spanner::standard_breakable_column_spacing (
    nullptr, f.columns[0], f.columns[1], &options);
  EXPECT_NEAR (s.distance (), 1.0 * 8 * 0.8, 1e-9);
}
