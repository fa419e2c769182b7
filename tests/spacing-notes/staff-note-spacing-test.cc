// The springs of the spacing wishes: from prefatory items to what
// follows (staff spacing) and from the notes of a voice to the next
// column (note spacing), over fixture columns with box items.

#include "breaking-fixture.hh"

#include "grob-array.hh"
#include "moment.hh"
#include "note-spacing.hh"
#include "pointer-group-interface.hh"
#include "staff-spacing.hh"
#include "warn.hh"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

namespace
{
SCM
def (std::string const &extra, std::string const &ifaces = "")
{
  return Breaking_fixture::definition ("TestItem", "Item", extra, ifaces);
}

std::string
extent (double x0, double x1)
{
  std::ostringstream s;
  s << "(X-extent . (" << x0 << " . " << x1 << ")) (Y-extent . (0 . 1))";
  return s.str ();
}

void
add (Grob *me, char const *name, Grob *g)
{
  Pointer_group_interface::add_grob (me, scm_from_utf8_symbol (name), g);
}

// A prefatory item of extent [X0, X1] in COL with SPACE-ALIST, and a
// staff spacing in COL that follows it.
struct Prefatory
{
  Item *aligned;
  Item *spacing;
};

Prefatory
prefatory (Breaking_fixture &f, Grob *col, double x0, double x1,
           std::string const &alist, std::string const &spacing_extra = "")
{
  Item *aligned = f.item (
    def (extent (x0, x1) + " (space-alist . " + alist + ")",
         "break-aligned-interface"),
    col);
  Item *spacing = f.item (def (spacing_extra, "spacing-interface"
                                              " staff-spacing-interface"),
                          col);
  add (spacing, "left-break-aligned", aligned);
  return {aligned, spacing};
}

struct Spring_values
{
  double distance, min, stretch, compress;
};

void
expect_spring (Spring const &s, Spring_values v)
{
  EXPECT_NEAR (s.distance (), v.distance, 1e-9);
  EXPECT_NEAR (s.min_distance (), v.min, 1e-9);
  EXPECT_NEAR (s.inverse_stretch_strength (), v.stretch, 1e-9);
  EXPECT_NEAR (s.inverse_compress_strength (), v.compress, 1e-9);
}
} // namespace

TEST (Staff_spacing, distances_by_type)
{
  // After an item of extent [-1, 2] (len 3); the columns have no
  // outlines, so the clearance rule adds nothing.
  struct Case
  {
    char const *type;
    double amount;
    double fixed, ideal;
  } const cases[] = {
    {"fixed-space", 1.5, 3.5, 3.5},
    {"extra-space", 1.5, 2, 3.5},
    {"semi-fixed-space", 1.5, 2.75, 3.5},
    {"minimum-space", 4, 2, 3},
    {"minimum-space", 2, 2, 2},
    {"minimum-fixed-space", 4, 3, 3},
    {"minimum-fixed-space", 1, 2, 2},
    {"other", 7, 2, 3},
  };
  for (Case const &c : cases)
    {
      SCOPED_TRACE (std::string (c.type) + " " + std::to_string (c.amount));
      Breaking_fixture f ({true, false, true});
      std::ostringstream alist;
      alist << "((first-note . (" << c.type << " . " << c.amount << ")))";
      Prefatory p = prefatory (f, f.columns[0], -1, 2, alist.str ());
      Spring const s = Staff_spacing::get_spacing (p.spacing, f.columns[1], 0);
      expect_spring (s, {c.ideal, 0, std::max (c.ideal - c.fixed, 0.0),
                         c.ideal - c.fixed});
    }
}

TEST (Staff_spacing, extra_space_and_situational_space)
{
  // extra-space 1.5 after [0, 2]: fixed 2, ideal 3.5, stretch 1.5; the
  // caller's full-measure space adds to the ideal distance only.
  Breaking_fixture f ({true, false, true});
  Prefatory p = prefatory (f, f.columns[0], 0, 2,
                           "((first-note . (extra-space . 1.5)))");
  expect_spring (Staff_spacing::get_spacing (p.spacing, f.columns[1], 0),
                 {3.5, 0, 1.5, 1.5});
  expect_spring (Staff_spacing::get_spacing (p.spacing, f.columns[1], 1),
                 {4.5, 0, 1.5, 2.5});
}

TEST (Staff_spacing, next_note_only_unbroken)
{
  // An unbroken column uses next-note; its broken copies first-note.
  Breaking_fixture f ({false, true, false, true});
  Prefatory p = prefatory (f, f.columns[1], 0, 2,
                           "((first-note . (fixed-space . 1))"
                           " (next-note . (fixed-space . 3)))");
  f.process ();
  EXPECT_NEAR (
    Staff_spacing::get_spacing (p.spacing, f.columns[2], 0).distance (), 5,
    1e-9);
  Item *start = p.spacing->find_prebroken_piece (RIGHT);
  ASSERT_TRUE (start);
  EXPECT_NEAR (Staff_spacing::get_spacing (start, f.columns[2], 0).distance (),
               3, 1e-9);
}

TEST (Staff_spacing, clearance_rule)
{
  // A rod of 6 between the columns: fixed grows to 6.3 and the ideal
  // distance follows it; nothing is left to compress.
  Breaking_fixture f ({true, false, true});
  Prefatory p = prefatory (f, f.columns[0], 0, 2,
                           "((first-note . (extra-space . 1.5)))");
  Item *l = f.item (def (extent (0, 5)), f.columns[0]);
  Item *r = f.item (def (extent (-1, 1)), f.columns[1]);
  (void) l;
  (void) r;
  f.process ();
  double const min = Paper_column::minimum_distance (f.columns[0], f.columns[1]);
  ASSERT_GT (min, 5.5);
  Spring const s = Staff_spacing::get_spacing (p.spacing, f.columns[1], 0);
  expect_spring (s, {min + 0.3, min, 1.5, 0});
}

TEST (Staff_spacing, fallbacks)
{
  struct Case
  {
    char const *alist;
    bool message;
  } const cases[] = {
    {"((first-note extra-space . 1) . 3)", false},  // no proper list
    {"((clef . (extra-space . 1)))", true},         // no usable entry
    {"((first-note . 1))", true},                   // entry not a pair
  };
  for (Case const &c : cases)
    {
      SCOPED_TRACE (c.alist);
      Breaking_fixture f ({true, false, true});
      Prefatory p = prefatory (f, f.columns[0], 0, 2, c.alist);
      std::string log;
      Spring s;
      {
        Log_capture capture;
        s = Staff_spacing::get_spacing (p.spacing, f.columns[1], 0);
        log = capture.text ();
      }
      expect_spring (s, {1, 1, 1, 1});
      EXPECT_EQ (log.find ("unknown prefatory spacing") != std::string::npos,
                 c.message)
        << log;
    }
  // Without any break-aligned item: the default spring, silently.
  Breaking_fixture f ({true, false, true});
  Item *spacing = f.item (def ("", "spacing-interface staff-spacing-interface"),
                          f.columns[0]);
  expect_spring (Staff_spacing::get_spacing (spacing, f.columns[1], 0),
                 {1, 1, 1, 1});
}

TEST (Staff_spacing, bar_y_positions)
{
  struct Case
  {
    char const *glyph;
    bool spans;
  } const cases[] = {{"|", true}, {".|", true}, {"||", true},
                     {":|", false}, {"", false}};
  for (Case const &c : cases)
    {
      SCOPED_TRACE (c.glyph);
      Breaking_fixture f ({true, false, true});
      Item *bar = f.item (def ("(X-extent . (0 . 1)) (Y-extent . (-2 . 2))"
                               " (glyph-name . \"" + std::string (c.glyph)
                                 + "\")",
                               "bar-line-interface"),
                          f.columns[0]);
      Interval const i = Staff_spacing::bar_y_positions (bar);
      if (c.spans)
        {
          EXPECT_NEAR (i[DOWN], -2, 1e-9);
          EXPECT_NEAR (i[UP], 2, 1e-9);
        }
      else
        EXPECT_TRUE (i.is_empty ());
    }
  // Anything but a bar line has no span.
  Breaking_fixture f ({true, false, true});
  Item *other = f.item (def (extent (0, 1)), f.columns[0]);
  EXPECT_TRUE (Staff_spacing::bar_y_positions (other).is_empty ());
  EXPECT_EQ (Staff_spacing::next_notes_correction (other, other), 0.0);
}

TEST (Note_spacing, ideal_and_minimum)
{
  // The base spring's distance less the increment plus the head's right
  // end; the minimum from the outlines of the two sides.
  struct Case
  {
    double base, increment;
    char const *right_kind;
    bool space_to_barline;
    double distance;
  } const cases[] = {
    {3, 1.2, "musical", true, 3 - 1.2 + 1.3},
    // A negative ideal distance is raised to 0.
    {0.5, 3, "musical", true, 0},
    // Before a bar line at 0.5 in a non-musical column: the ideal
    // distance reaches the bar line itself.
    {3, 1.2, "bar", true, 3 - 1.2 + 1.3 - 0.5},
    {3, 1.2, "bar", false, 3 - 1.2 + 1.3},
    // No bar line there: past the column's right end (2), but never
    // below the mean of ideal and minimum distance (-1: that mean).
    {3, 1.2, "other", true, -1},
  };
  for (Case const &c : cases)
    {
      SCOPED_TRACE (std::string (c.right_kind) + " " + std::to_string (c.base));
      bool const musical = !strcmp (c.right_kind, "musical");
      Breaking_fixture f ({true, false, musical ? false : true});
      if (musical)
        set_property (f.columns[2], "shortest-starter-duration",
                      Moment (Rational (1, 4)).smobbed_copy ());
      Item *head = f.item (def (extent (0, 1.3), "rhythmic-head-interface"),
                           f.columns[1]);
      Item *column = f.item (def (extent (0, 1.3), "note-column-interface"),
                             f.columns[1]);
      set_object (column, "rest", head->self_cell ());
      Item *right = nullptr;
      if (!strcmp (c.right_kind, "bar"))
        right = f.item (def ("(X-extent . (0.5 . 0.8)) (Y-extent . (-2 . 2))"
                             " (glyph-name . \"|\")",
                             "bar-line-interface"),
                        f.columns[2]);
      else
        right = f.item (def (extent (-0.5, 2)), f.columns[2]);
      Item *spacing = f.item (
        def (std::string ("(space-to-barline . ")
               + (c.space_to_barline ? "#t" : "#f") + ")",
             "spacing-interface note-spacing-interface"),
        f.columns[1]);
      add (spacing, "left-items", column);
      add (spacing, "right-items", right);
      add (spacing, "right-items", f.columns[2]);
      f.process ();
      Spring base (c.base, 0.5);
      Spring const s
        = Note_spacing::get_spacing (spacing, f.columns[2], base, c.increment);
      double const want
        = c.distance >= 0 ? c.distance
                          : std::max ((s.min_distance () + 3.1) * 0.5, 1.1);
      EXPECT_NEAR (s.distance (), want, 1e-9);
      EXPECT_GE (s.min_distance (), 0.0);
      EXPECT_NEAR (s.inverse_stretch_strength (), base.inverse_stretch_strength (),
                   1e-9);
    }
}
