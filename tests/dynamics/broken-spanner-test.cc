// Hairpins and line spanners across line breaks: the pieces of real
// definitions over the breaking fixture (two or three lines).
#include "breaking-fixture.hh"
#include "heads-fixture.hh"

#include "grob-array.hh"
#include "hairpin.hh"
#include "line-spanner.hh"
#include "output-def.hh"
#include "pointer-group-interface.hh"
#include "stencil.hh"

#include <cmath>
#include <cstdio>

namespace
{
// The definition NAME of the data files, with EXTRA (Scheme alist text)
// in front.
SCM
real_definition (char const *name, std::string const &extra = "")
{
  return scm_c_eval_string (("(append `(" + extra
                             + ") (assq-ref all-grob-descriptions '" + name
                             + "))")
                              .c_str ());
}

std::string
num (double x)
{
  char buf[32];
  std::snprintf (buf, sizeof buf, "%.3f", std::fabs (x) < 5e-4 ? 0.0 : x);
  return buf;
}

// Width and height of a drawing, and how many circles it holds.
std::string
measured (SCM stencil)
{
  Stencil *s = unsmob<Stencil> (stencil);
  if (!s)
    return "none";
  std::string const expr = vo_scm_write_string (s->expr ());
  int circles = 0;
  for (size_t p = expr.find ("(circle "); p != std::string::npos;
       p = expr.find ("(circle ", p + 1))
    circles++;
  return "w " + num (s->extent (X).length ()) + " h "
         + num (s->extent (Y).length ()) + (circles ? " circled" : "");
}

// The library up before the fixture reads its definitions.
struct Started
{
  Started () { start_heads (); }
};

struct Lines : Started
{
  Breaking_fixture f;
  Spanner *staff = nullptr;
  std::vector<Item *> heads;

  // Columns 0, 2, 4, ... breakable; a head one wide and two high (Y 1
  // to 3) in each musical column, on a staff over all of them.
  explicit Lines (int musical)
    : f (breakables (musical))
  {
    f.layout->set_variable (scm_from_utf8_symbol ("line-thickness"),
                            scm_from_double (0.1));
    staff = f.spanner (Breaking_fixture::definition ("TestStaff", "Spanner",
                                                     "(axes . (1))",
                                                     "axis-group-interface"),
                       f.columns.front (), f.columns.back ());
    for (int i = 0; i < musical; i++)
      {
        heads.push_back (f.item (
          Breaking_fixture::definition ("TestHead", "Item",
                                        "(X-extent . (0 . 1)) (Y-extent . (1 . 3))"),
          f.columns[2 * i + 1]));
        heads.back ()->set_parent (staff, Y);
      }
  }
  static std::vector<bool>
  breakables (int musical)
  {
    std::vector<bool> b;
    for (int i = 0; i < musical; i++)
      b.insert (b.end (), {true, false});
    b.push_back (true);
    return b;
  }
  // A line at every breakable column given (positions of break indices).
  void
  break_at (std::vector<vsize> const &at)
  {
    f.process ();
    f.break_at (at);
  }
};

std::string
pieces (Spanner *s, SCM (*print) (SCM))
{
  std::string out;
  for (Spanner *p : s->broken_intos ())
    out += (out.empty () ? "" : ", ") + measured (print (p->self_cell ()));
  return out;
}
} // namespace

TEST (Hairpin_pieces, openings_and_padding)
{
  // A crescendo from the first head to the second, over a break: the
  // first piece ends at the break column and opens to 2h/3 there, the
  // next starts at the column's right end with h/3 and opens to h.
  {
    Lines l (2);
    Spanner *h = l.f.spanner (real_definition ("Hairpin", "(grow-direction . 1)"),
                              l.heads[0], l.heads[1]);
    l.break_at ({0, 1, 2});
    ASSERT_EQ (h->broken_intos ().size (), 2u);
    EXPECT_EQ (pieces (h, Hairpin::print), "w 2.100 h 0.989, w 3.100 h 1.433");
  }
  // A decrescendo the other way round.
  {
    Lines l (2);
    Spanner *h = l.f.spanner (real_definition ("Hairpin", "(grow-direction . -1)"),
                              l.heads[0], l.heads[1]);
    l.break_at ({0, 1, 2});
    EXPECT_EQ (pieces (h, Hairpin::print), "w 2.100 h 1.433, w 3.100 h 0.989");
  }
  // Two hairpins ending at the break keep the larger room before it.
  {
    Lines l (2);
    Spanner *a = l.f.spanner (real_definition ("Hairpin", "(grow-direction . 1)"
                                                          " (broken-bound-padding . 0.5)"),
                              l.heads[0], l.heads[1]);
    Spanner *b = l.f.spanner (real_definition ("Hairpin", "(grow-direction . 1)"
                                                          " (broken-bound-padding . 1)"),
                              l.heads[0], l.heads[1]);
    Pointer_group_interface::add_grob (a, vo_symbol2scm ("concurrent-hairpins"), b);
    Pointer_group_interface::add_grob (b, vo_symbol2scm ("concurrent-hairpins"), a);
    l.break_at ({0, 1, 2});
    EXPECT_EQ (measured (Hairpin::print (a->broken_intos ()[0]->self_cell ())),
               "w 1.100 h 0.989");
    EXPECT_EQ (measured (Hairpin::print (b->broken_intos ()[0]->self_cell ())),
               "w 1.100 h 0.989");
  }
}

TEST (Hairpin_pieces, dropped_continuation_and_circles)
{
  // The next piece removed in its after-line-breaking: the first ends as
  // an unbroken hairpin, bound-padding before the break column, fully
  // open.
  {
    Lines l (2);
    Spanner *h = l.f.spanner (real_definition ("Hairpin", "(grow-direction . 1)"),
                              l.heads[0], l.heads[1]);
    l.break_at ({0, 1, 2});
    set_property (h->broken_intos ()[1], "after-line-breaking",
                  scm_c_eval_string ("(lambda (g) (vo:grob-suicide! g))"));
    EXPECT_EQ (measured (Hairpin::print (h->broken_intos ()[0]->self_cell ())),
               "w 1.500 h 1.433");
    EXPECT_FALSE (h->broken_intos ()[1]->is_live ());
  }
  // A circled tip only on the piece that holds the tip.
  for (int g : {1, -1})
    {
      Lines l (2);
      Spanner *h = l.f.spanner (
        real_definition ("Hairpin", "(circled-tip . #t) (grow-direction . "
                                      + std::to_string (g) + ")"),
        l.heads[0], l.heads[1]);
      l.break_at ({0, 1, 2});
      EXPECT_EQ (pieces (h, Hairpin::print),
                 g > 0 ? "w 2.100 h 0.989 circled, w 3.100 h 1.433"
                       : "w 2.100 h 1.433, w 3.100 h 0.989 circled");
    }
}

TEST (Hairpin_pieces, span_bar_padding)
{
  // Two staves in an alignment, a hairpin on the dynamic line below the
  // upper one, ending at the break column; each staff ends the line with
  // a bar line whose span bars are given.
  auto padding = [] (int line_dir, bool shared, bool two_staves,
                     double bound_padding) {
    Lines l (2);
    SCM axis_group
      = Breaking_fixture::definition ("TestStaff", "Spanner", "(axes . (1))",
                                      "axis-group-interface");
    Spanner *align = l.f.spanner (
      Breaking_fixture::definition ("TestAlign", "Spanner", "",
                                    "align-interface axis-group-interface"),
      l.f.columns.front (), l.f.columns.back ());
    set_object (l.f.root, "vertical-alignment", align->self_cell ());
    std::vector<Spanner *> staves;
    std::vector<Item *> bars;
    for (int i = 0; i < (two_staves ? 2 : 1); i++)
      {
        Spanner *st = l.f.spanner (axis_group, l.f.columns.front (),
                                   l.f.columns.back ());
        st->set_parent (align, Y);
        Pointer_group_interface::add_grob (align, vo_symbol2scm ("elements"), st);
        staves.push_back (st);
        bars.push_back (l.f.item (
          Breaking_fixture::definition ("TestBar", "Item", "",
                                        "bar-line-interface break-aligned-interface"),
          l.f.columns[2]));
      }
    Spanner *line = l.f.spanner (
      Breaking_fixture::definition ("TestLine", "Spanner",
                                    "(direction . " + std::to_string (line_dir) + ")",
                                    "axis-group-interface"),
      l.heads[0], l.heads[1]);
    line->set_parent (staves[0], Y);
    Spanner *h = l.f.spanner (
      real_definition ("Hairpin", "(grow-direction . 1) (bound-padding . "
                                    + num (bound_padding) + ")"),
      l.heads[0], l.heads[1]);
    h->set_parent (line, Y);
    // Upper staff: the span bar below in the car; lower: the one above
    // in the cdr.
    SCM const span_def = Breaking_fixture::definition ("TestSpanBar", "Item");
    Item *span = l.f.item (span_def, l.f.columns[2]);
    Item *other = l.f.item (span_def, l.f.columns[2]);
    for (vsize i = 0; i < staves.size (); i++)
      {
        Pointer_group_interface::add_grob (staves[i], vo_symbol2scm ("elements"),
                                           bars[i]);
        Item *mine = shared || i == 0 ? span : other;
        set_object (bars[i], "has-span-bar",
                    i == 0 ? scm_cons (mine->self_cell (), SCM_BOOL_F)
                           : scm_cons (SCM_BOOL_F, mine->self_cell ()));
      }
    l.break_at ({0, 1, 2});
    h = h->broken_intos ().at (0);
    return scm_to_double (Hairpin::broken_bound_padding (h->self_cell ()));
  };
  // One span bar joining the staff and the one below: half the
  // bound-padding.
  EXPECT_DOUBLE_EQ (padding (-1, true, true, 0.6), 0.3);
  EXPECT_DOUBLE_EQ (padding (-1, true, true, 1.0), 0.5);
  // Two span bars, no staff below, or a hairpin above the staff: none.
  EXPECT_DOUBLE_EQ (padding (-1, false, true, 0.6), 0);
  EXPECT_DOUBLE_EQ (padding (-1, true, false, 0.6), 0);
  EXPECT_DOUBLE_EQ (padding (1, true, true, 0.6), 0);
}

TEST (Line_spanner_pieces, broken_ends)
{
  start_heads ();
  SCM info = scm_c_eval_string (R"((lambda (s side)
    (let ((i (vo:grob-property s (if (< side 0) 'left-bound-info
                                                'right-bound-info))))
      (map (lambda (k)
             (let ((v (assq-ref i k)))
               (if (real? v) (/ (round (* 1000 v)) 1000) v)))
           '(X Y padding)))))");
  auto ends = [&] (Spanner *s) {
    std::string out;
    for (Spanner *p : s->broken_intos ())
      for (int d : {-1, 1})
        out += (out.empty () ? "" : " ")
               + vo_scm_write_string (
                 scm_call_2 (info, p->self_cell (), scm_from_int (d)));
    return out;
  };
  // left-broken before left on the second piece only; a broken end with
  // neither takes the default; end-on-note takes this line's last note
  // column at a break and changes nothing elsewhere.  Broken ends aim at
  // the height of the bound on the other line.
  {
    Lines l (2);
    Spanner *s = l.f.spanner (
      real_definition ("Glissando",
                       "(bound-details . ((left . ((attach-dir . 1) (padding . 7)))"
                       " (left-broken . ((padding . 0.25)))"
                       " (default . ((padding . 3) (end-on-note . #t)"
                       " (attach-dir . -1)))))"),
      l.heads[0], l.heads[1]);
    for (Item *h : l.heads)
      Pointer_group_interface::add_grob (s, vo_symbol2scm ("note-columns"), h);
    l.f.process ();
    Log_capture capture;
    l.f.break_at ({0, 1, 2});
    ASSERT_EQ (s->broken_intos ().size (), 2u);
    EXPECT_EQ (ends (s), "(3.0 2.0 7) (2.0 2.0 3) (0.0 2.0 0.25) (2.0 2.0 3)");
    EXPECT_EQ (count_in (capture.text (), "line"), 0) << capture.text ();
  }
  // A broken sub-alist without a plain one stands alone at the break,
  // and the default serves the unbroken end.
  {
    Lines l (2);
    Spanner *s = l.f.spanner (
      real_definition ("Glissando",
                       "(bound-details . ((right-broken . ((padding . 0.25)))"
                       " (default . ((padding . 3)))))"),
      l.heads[0], l.heads[1]);
    l.break_at ({0, 1, 2});
    EXPECT_EQ (ends (s), "(2.5 2.0 3) (4.0 2.0 0.25) (0.0 2.0 3) (2.5 2.0 3)");
  }
  // Over three lines the neighbour's bound on the same side is broken
  // too at both outer pieces' inner ends: their far ends come from the
  // note on the line after it, and every piece stays.
  {
    Lines l (3);
    Spanner *s = l.f.spanner (real_definition ("Glissando"), l.heads[0],
                              l.heads[2]);
    l.f.process ();
    Log_capture capture;
    l.f.break_at ({0, 1, 2, 3});
    ASSERT_EQ (s->broken_intos ().size (), 3u);
    std::vector<Spanner *> const p = s->broken_intos ();
    std::string const text = capture.text ();
    EXPECT_EQ (count_in (text, "no note heads"), 0) << text;
    EXPECT_TRUE (p[0]->is_live ());
    EXPECT_TRUE (p[1]->is_live ());
    EXPECT_TRUE (p[2]->is_live ());
    EXPECT_FALSE (scm_is_null (
      Line_spanner::calc_right_bound_info (p[0]->self_cell ())));
  }
  // The bound on the next line hangs on a group that lives on that line
  // only: its height counted from that line's system.
  {
    Lines l (2);
    Spanner *group = l.f.spanner (
      Breaking_fixture::definition ("TestGroup", "Spanner", "(Y-offset . 4)",
                                    "axis-group-interface"),
      l.heads[1], l.heads[1]);
    group->set_parent (l.staff, Y);
    l.heads[1]->set_parent (group, Y);
    Spanner *s = l.f.spanner (real_definition ("Glissando"), l.heads[0],
                              l.heads[1]);
    l.f.process ();
    Log_capture capture;
    l.f.break_at ({0, 1, 2});
    std::string const got = ends (s);
    EXPECT_EQ (got.substr (0, got.find (") (") + 1), "(3.0 2.0 0.5)");
    EXPECT_NE (got.find ("(4.0 6.0 0.5)"), std::string::npos) << got;
    std::string const text = capture.text ();
    EXPECT_EQ (count_in (text, "programming error: next-bound's parent doesn't"
                               " extend to this line\n"),
               1)
      << text;
  }
}
