#include "pages-fixture.hh"

#include "align-interface.hh"
#include "item.hh"
#include "page-layout-problem.hh"
#include "pointer-group-interface.hh"
#include "scheme-test.hh"
#include "spanner.hh"
#include "warn.hh"

#include <cmath>
#include <limits>

namespace
{
// The springs and elements that construction made.
struct Probe : Page_layout_problem
{
  using Page_layout_problem::Page_layout_problem;
  std::vector<Spring> const &springs () const { return springs_; }
  std::vector<Element> const &elements () const { return elements_; }
  double page_height () const { return page_height_; }
};

std::vector<double>
numbers (SCM list)
{
  std::vector<double> v;
  for (SCM s = list; scm_is_pair (s); s = scm_cdr (s))
    v.push_back (scm_to_double (scm_car (s)));
  return v;
}

// LINES with their footnote stencils set, as pages have them.
SCM
noted (Paper_book *pb, SCM lines)
{
  Page_layout_problem::add_footnotes_to_lines (lines, 0, pb);
  return lines;
}

std::string const specs
  = "(top-markup-spacing . ((basic-distance . 2)))"
    " (markup-markup-spacing . ((basic-distance . 3)))"
    " (top-system-spacing . ((basic-distance . 4)))"
    " (markup-system-spacing . ((basic-distance . 5)))"
    " (score-system-spacing . ((basic-distance . 6)))"
    " (system-system-spacing . ((basic-distance . 7)))"
    " (score-markup-spacing . ((basic-distance . 8)))"
    " (last-bottom-spacing . ((basic-distance . 9)))";

using Layout_problem = Pages_test;

// Each spring's distance names the spec that made it.
TEST_F (Layout_problem, spec_choice_by_neighbours)
{
  Paper_book *pb = book (specs);
  auto sys = [this] (int rank) {
    return system ({{-0.5, 0.5}}, rank)->self_cell ();
  };
  struct Case
  {
    std::vector<SCM> entries;
    std::vector<double> distances;
  } const cases[] = {
    {{title (-0.5, 0.5), title (-0.5, 0.5), sys (0), sys (5), sys (0),
      title (-0.5, 0.5)},
     {2, 3, 5, 7, 6, 8, 9}},
    {{sys (3), title (-0.5, 0.5), sys (0)}, {4, 8, 5, 9}},
  };
  for (Case const &c : cases)
    {
      SCM list = SCM_EOL;
      for (vsize i = c.entries.size (); i--;)
        list = scm_cons (c.entries[i], list);
      Probe p (pb, SCM_EOL, list);
      std::vector<double> got;
      for (Spring const &s : p.springs ())
        got.push_back (s.distance ());
      EXPECT_EQ (got, c.distances);
    }
}

TEST_F (Layout_problem, titles_and_their_outlines)
{
  Paper_book *pb = book ("(markup-markup-spacing . ((padding . 0.5)))");
  SCM tight = title (-1, 2, "'tight-spacing #t");
  SCM plain = title (-1, 2);
  SCM bare = keep (scm ("(vo:make-prob 'paper-system '())"));
  {
    // A tight title sits at exactly its minimum, without padding.
    Probe p (pb, SCM_EOL, scm_list_2 (plain, tight));
    EXPECT_EQ (p.springs ()[1].min_distance (), 3);
    EXPECT_EQ (p.springs ()[1].length (1), 3);
    EXPECT_EQ (p.springs ()[1].inverse_stretch_strength (), 0);
  }
  {
    Probe p (pb, SCM_EOL, scm_list_2 (plain, plain));
    EXPECT_EQ (p.springs ()[1].min_distance (), 3.5);
  }
  {
    // Without outline or stencil: padding alone, bottom left as it was.
    Probe p (pb, SCM_EOL, scm_list_3 (plain, bare, plain));
    EXPECT_EQ (p.springs ()[1].min_distance (), 0.5);
    EXPECT_EQ (p.springs ()[2].min_distance (), 3.5);
  }
}

TEST_F (Layout_problem, over_full_pages_are_compressed)
{
  Paper_book *pb = book ();
  Probe one (pb, page (pb, 5), noted (pb, scm_list_1 (title (0, 9))));
  {
    Log_capture capture;
    EXPECT_EQ (numbers (one.solution (false)), std::vector<double> ({9}));
    EXPECT_EQ (capture.text (),
               "warning: compressing over-full page by 4.0 staff-spaces\n");
  }
  Probe three (pb, page (pb, 24),
               noted (pb, scm_list_3 (title (0, 9), title (0, 9),
                                      title (0, 9))));
  {
    Log_capture capture;
    EXPECT_EQ (numbers (three.solution (false)),
               std::vector<double> ({9, 17, 25}));
    EXPECT_EQ (capture.text (),
               "warning: compressing over-full page by 3.0 staff-spaces\n");
  }
  EXPECT_EQ (three.force (), -std::numeric_limits<double>::infinity ());

  // Springs that may shrink: a ragged page says so and stays compressed.
  Paper_book *shrink = book ("(markup-markup-spacing . ((basic-distance . 10)"
                             " (minimum-distance . 0)))");
  Probe ragged (shrink, page (shrink, 15),
                noted (shrink,
                       scm_list_3 (title (0, 0), title (0, 0), title (0, 0))));
  {
    Log_capture capture;
    std::vector<double> const offsets = numbers (ragged.solution (true));
    EXPECT_EQ (capture.text (),
               "warning: ragged-bottom was specified, but page must be"
               " compressed\n");
    ASSERT_EQ (offsets.size (), 3u);
    EXPECT_LE (offsets[2], 15);
  }
}

TEST_F (Layout_problem, fixed_force)
{
  Paper_book *pb = book ("(markup-markup-spacing . ((basic-distance . 4)"
                         " (minimum-distance . 0) (stretchability . 4)))");
  SCM list = noted (pb, scm_list_3 (title (0, 0), title (0, 0), title (0, 0)));
  Probe plain (pb, page (pb, 20), list);
  std::vector<double> const justified = numbers (plain.solution (false));
  Probe fixed (pb, page (pb, 20), list);
  // Force 1 doubles the two springs: 16 fits the page.
  EXPECT_EQ (numbers (fixed.fixed_force_solution (1)),
             std::vector<double> ({0, 8, 16}));
  Probe too_long (pb, page (pb, 20), list);
  EXPECT_EQ (numbers (too_long.fixed_force_solution (10)), justified);
}

TEST_F (Layout_problem, bad_entries_and_missing_paper)
{
  Paper_book *pb = book ();
  Grob *item = new Item (scm ("(assq-ref all-grob-descriptions 'PaperColumn)"));
  keep (item->unprotect_self ());
  {
    Log_capture capture;
    Probe p (pb, SCM_EOL,
             scm_list_3 (item->self_cell (), scm_from_int (3), title (0, 1)));
    EXPECT_EQ (p.elements ().size (), 1u);
    EXPECT_EQ (capture.text (),
               "programming error: got a grob for vertical spacing that"
               " wasn't a System\ncontinuing, cross fingers\n"
               "programming error: got a system that was neither a Grob nor"
               " a Prob\ncontinuing, cross fingers\n");
  }
  {
    Log_capture capture;
    Probe p (nullptr, page (pb, 50), scm_list_1 (title (0, 1)));
    EXPECT_EQ (capture.text (),
               "warning: A page layout problem has been initiated that"
               " cannot accommodate footnotes.\n");
  }
}

// The staves of one system without a book: the page is 100 less the
// bottom space, and the springs carry only outlines and staff specs.
TEST_F (Layout_problem, systems_place_their_staves)
{
  System *s = system ({{-2, 2}, {-2, 2}, {-2, 2}}, 0,
                      "((alignment-distances . (5)) (bottom-space . 30))");
  Probe p (nullptr, SCM_EOL, scm_list_1 (s->self_cell ()));
  EXPECT_EQ (p.page_height (), 70);
  ASSERT_EQ (p.springs ().size (), 4u);
  EXPECT_EQ (p.springs ()[1].distance (), 5);
  EXPECT_EQ (p.springs ()[1].min_distance (), 5);
  EXPECT_EQ (p.springs ()[1].inverse_stretch_strength (), 0);
  // The alignment distances are used up by the first pair; the second
  // spring's minimum is the staves' minimum translation, which the last
  // alignment distance still bounds: 5, not the outlines' 4.
  EXPECT_EQ (p.springs ()[2].min_distance (), 5);
  EXPECT_NE (p.springs ()[2].inverse_stretch_strength (), 0);
  // The first staff's top meets the page top and the system's reference:
  // the system at 0, its staves at -2, then 5 and 5 below.
  SCM offsets = p.solution (true);
  EXPECT_EQ (written (offsets), "(0.0)");
  std::vector<double> got;
  for (Grob *g : staves (s))
    {
      EXPECT_EQ (scm_to_double (get_property (g, "system-Y-offset")),
                 -scm_to_double (scm_car (offsets)));
      got.push_back (g->relative_coordinate (s, Y));
    }
  EXPECT_EQ (got, std::vector<double> ({-2, -7, -12}));
}

// A staff whose offset was read before page layout ends where an unread
// one does.
TEST_F (Layout_problem, offsets_read_before_are_replaced)
{
  System *fresh = system ({{-2, 2}, {-2, 2}});
  System *read = system ({{-2, 2}, {-2, 2, SCM_BOOL_F, -4}});
  EXPECT_EQ (staves (read)[1]->get_offset (Y), -4);
  for (System *s : {fresh, read})
    {
      Probe p (nullptr, SCM_EOL, scm_list_1 (s->self_cell ()));
      p.solution (true);
    }
  EXPECT_EQ (staves (read)[1]->relative_coordinate (read, Y),
             staves (fresh)[1]->relative_coordinate (fresh, Y));
  // The first staff's top at the system's reference (-2), the second
  // touching it.
  EXPECT_EQ (staves (fresh)[1]->relative_coordinate (fresh, Y), -6);
}

// Loose lines ride between the staves and keep clear of header and
// footer; an empty one only gets its system offset.
TEST_F (Layout_problem, loose_lines)
{
  Paper_book *pb = book ("(last-bottom-spacing . ((padding . 1)))"
                         " (top-system-spacing . ((padding . 1)))");
  System *s = system ({{-1, 1, scm_from_int (-1)},
                       {-2, 2},
                       {0, 0, scm_from_int (1)},
                       {-1, 1, scm_from_int (1)}});
  Grob *empty = staves (s)[2];
  set_property (empty, "Y-extent", scm ("'(+inf.0 . -inf.0)"));
  Probe p (pb, page (pb, 40), noted (pb, scm_list_1 (s->self_cell ())));
  SCM offsets = p.solution (false);
  double const sys_y = -scm_to_double (scm_car (offsets));
  std::vector<Grob *> const lines = staves (s);
  for (Grob *g : lines)
    EXPECT_EQ (scm_to_double (get_property (g, "system-Y-offset")), sys_y);
  double const first = lines[0]->relative_coordinate (s, Y) + sys_y;
  double const last = lines[3]->relative_coordinate (s, Y) + sys_y;
  // Header padding 1 plus the line's top 1 below the page top.
  EXPECT_LE (first, -2 + 1e-9);
  // Footer padding 1 less the line's bottom -1 above the page bottom.
  EXPECT_GE (last, -40 + 2 - 1e-9);
  EXPECT_EQ (empty->get_offset (Y), 0);
}

TEST_F (Layout_problem, footnote_free_path)
{
  Paper_book *pb = book ();
  System *s = system ({{-1, 1}});
  SCM t = title (0, 1);
  SCM lines = scm_list_2 (s->self_cell (), t);
  {
    Log_capture capture;
    EXPECT_EQ (written (Page_layout_problem::get_footnotes_from_lines (lines)),
               "()");
    EXPECT_EQ (capture.text (),
               "programming error: Footnotes must be added to lines before"
               " they are retrieved.\ncontinuing, cross fingers\n");
  }
  Page_layout_problem::add_footnotes_to_lines (lines, 0, pb);
  for (SCM x : {get_property (s, "footnote-stencil"),
                get_property (s, "in-note-stencil"),
                get_property (unsmob<Prob> (t), "footnote-stencil")})
    EXPECT_TRUE (unsmob<Stencil> (x) && unsmob<Stencil> (x)->is_empty ());
  Stencil foot (Box (Interval (0, 1), Interval (0, 1)), scm ("'(x)"));
  Stencil const out = Page_layout_problem::add_footnotes_to_footer (
    Page_layout_problem::get_footnotes_from_lines (lines), foot, pb);
  EXPECT_EQ (written (out.expr ()), "(x)");
  EXPECT_EQ (out.extent (Y)[DOWN], 0);
  EXPECT_EQ (out.extent (Y)[UP], 1);

  Paper_book *none = book ();
  none->paper_ = nullptr;
  Log_capture capture;
  Page_layout_problem::add_footnotes_to_lines (lines, 0, none);
  Grob *item = new Item (scm ("(assq-ref all-grob-descriptions 'PaperColumn)"));
  keep (item->unprotect_self ());
  Page_layout_problem::get_footnote_count (scm_list_1 (item->self_cell ()));
  Page_layout_problem::get_footnotes_from_lines (scm_list_1 (scm_from_int (1)));
  EXPECT_EQ (capture.text (),
             "programming error: Cannot get footnotes because there is no"
             " valid paper block.\ncontinuing, cross fingers\n"
             "programming error: got a grob for footnotes that wasn't a"
             " System\ncontinuing, cross fingers\n"
             "programming error: Systems on a page must be a prob or grob.\n"
             "continuing, cross fingers\n");
}

TEST_F (Layout_problem, ideal_alignment_needs_a_system)
{
  Grob *align = new Item (scm ("(assq-ref all-grob-descriptions 'PaperColumn)"));
  keep (align->unprotect_self ());
  Log_capture capture;
  Align_interface::align_to_ideal_distances (align->self_cell ());
  EXPECT_EQ (capture.text (),
             "programming error: vertical alignment called before line"
             " breaking\ncontinuing, cross fingers\n");
  EXPECT_EQ (get_property (align, "positioning-done"), SCM_BOOL_T);
}
} // namespace

namespace
{
// Without a spaceable line the first line is made spaceable, and takes
// the system's spring.
TEST_F (Layout_problem, system_without_spaceable_line)
{
  System *s = system ({{-1, 1, scm_from_int (1)}, {-1, 1, scm_from_int (-1)}});
  Probe p (nullptr, SCM_EOL, scm_list_1 (s->self_cell ()));
  EXPECT_TRUE (Page_layout_problem::is_spaceable (staves (s)[0]));
  EXPECT_FALSE (Page_layout_problem::is_spaceable (staves (s)[1]));
  EXPECT_EQ (p.springs ().size (), 2u);
  // The first line's top meets the page top and the system's reference:
  // the system at 0, the line moved to -1 by the system's spring.
  EXPECT_EQ (written (p.solution (true)), "(0.0)");
  EXPECT_EQ (staves (s)[0]->relative_coordinate (s, Y), -1);
}
} // namespace

namespace
{
// A footnote grob of SYS with TEXT (a markup text), its numbering and
// whether it belongs to the footer.
Grob *
add_footnote (System *sys, std::string const &text, bool numbered,
              bool footer = true)
{
  Grob *f = new Item (scm ("(assq-ref all-grob-descriptions 'PaperColumn)"));
  sys->typeset_grob (f);
  set_property (f, "footnote-text", eval_string (text));
  set_property (f, "automatically-numbered", scm_from_bool (numbered));
  set_property (f, "footnote", scm_from_bool (footer));
  Pointer_group_interface::add_grob (
    sys, scm_from_utf8_symbol ("footnotes-after-line-breaking"), f);
  return f;
}

// What line breaking makes of a spanner, made by hand.
struct Piece_access : Spanner
{
  using Spanner::break_index_;
  using Spanner::broken_intos_;
};

// A footnote spanner broken in two, a piece on each of S1 and S2, each
// piece with its TEXT and numbering.
std::pair<Grob *, Grob *>
add_broken_footnote (System *s1, System *s2, std::string const &text0,
                     bool numbered0, std::string const &text1,
                     bool numbered1)
{
  Spanner *whole = new Spanner (scm ("(assq-ref all-grob-descriptions 'PaperColumn)"));
  s1->typeset_grob (whole);
  Spanner *pieces[2];
  for (int i = 0; i < 2; i++)
    {
      pieces[i] = static_cast<Spanner *> (whole->clone ());
      pieces[i]->*(&Piece_access::break_index_) = i;
      (whole->*(&Piece_access::broken_intos_)).push_back (pieces[i]);
      System *sys = i ? s2 : s1;
      sys->typeset_grob (pieces[i]);
      set_property (pieces[i], "footnote-text", eval_string (i ? text1 : text0));
      set_property (pieces[i], "automatically-numbered",
                    scm_from_bool (i ? numbered1 : numbered0));
      set_property (pieces[i], "footnote", SCM_BOOL_T);
      Pointer_group_interface::add_grob (
        sys, scm_from_utf8_symbol ("footnotes-after-line-breaking"), pieces[i]);
    }
  return {pieces[0], pieces[1]};
}

std::pair<double, double>
ends (Interval const &i)
{
  return {i[DOWN], i[UP]};
}

Interval
extent_of (SCM st, Axis a)
{
  Stencil *s = unsmob<Stencil> (st);
  return s ? s->extent (a) : Interval ();
}
} // namespace

// Boxes stand for texts: (fn-box X0 X1 Y0 Y1); mark n is n + 1 wide and
// one high.
TEST_F (Layout_problem, footnote_numbering_and_stacking)
{
  eval_string ("(define-markup-command (fn-box layout props x0 x1 y0 y1)"
               " (number? number? number? number?)"
               " (vo:make-stencil \"\" (cons x0 x1) (cons y0 y1)))");
  Paper_book *pb = book ("(footnote-padding . 0.5)"
                         " (footnote-number-raise . 0.5)"
                         " (footnote-footer-padding . 3)");
  Output_def *paper = pb->paper_;
  paper->set_variable (scm_from_utf8_symbol ("footnote-numbering-function"),
                       eval_string ("(lambda (n) (list fn-box-markup 0 (+ n 1) 0 1))"));
  std::string const text = "(list fn-box-markup 0 10 0 2)";

  {
    // The second is unnumbered: marks 1 and 2 go to the first and third.
    System *s = system ({{-1, 1}});
    Grob *a = add_footnote (s, text, true);
    Grob *b = add_footnote (s, text, false);
    Grob *c = add_footnote (s, text, true);
    Page_layout_problem::add_footnotes_to_lines (scm_list_1 (s->self_cell ()),
                                                 1, pb);
    EXPECT_EQ (written (get_property (a, "text")), written (eval_string (
                 "(list fn-box-markup 0 2 0 1)")));
    EXPECT_EQ (written (get_property (b, "text")), "()");
    EXPECT_EQ (written (get_property (c, "text")), written (eval_string (
                 "(list fn-box-markup 0 3 0 1)")));
    // Raised 0.5 over the texts' top 2, stacked 0.5 apart; the widest
    // mark used (3 wide) hangs furthest left of the texts.
    Interval const y = extent_of (get_property (s, "footnote-stencil"), Y);
    EXPECT_DOUBLE_EQ (y[UP], 2.5);
    EXPECT_DOUBLE_EQ (y[DOWN], 2.5 - (2.5 + 0.5 + 2 + 0.5 + 2.5));
    EXPECT_DOUBLE_EQ (extent_of (get_property (s, "footnote-stencil"), X)[LEFT],
                      -3);
    EXPECT_TRUE (extent_of (get_property (s, "in-note-stencil"), Y).is_empty ());
  }
  {
    // A spanner broken over two systems: the text of its first piece on
    // both, numbered as one piece is, both pieces with the same mark (the
    // last taken: each piece takes one).
    System *s1 = system ({{-1, 1}});
    System *s2 = system ({{-1, 1}});
    auto const [p0, p1]
      = add_broken_footnote (s1, s2, "(list fn-box-markup 0 10 0 2)", false,
                             "(list fn-box-markup 0 20 0 4)", true);
    Page_layout_problem::add_footnotes_to_lines (
      scm_list_2 (s1->self_cell (), s2->self_cell ()), 0, pb);
    EXPECT_EQ (written (get_property (p0, "text")), written (eval_string (
                 "(list fn-box-markup 0 2 0 1)")));
    EXPECT_EQ (written (get_property (p1, "text")),
               written (get_property (p0, "text")));
    for (System *s : {s1, s2})
      {
        // The first piece's text, 10 wide and 2 high, under its mark.
        Stencil const *st = unsmob<Stencil> (get_property (s, "footnote-stencil"));
        ASSERT_TRUE (st);
        EXPECT_DOUBLE_EQ (st->extent (X)[RIGHT], 10);
        EXPECT_DOUBLE_EQ (st->extent (Y)[UP], 2.5);
        EXPECT_DOUBLE_EQ (st->extent (Y)[DOWN], 0);
      }
  }
  {
    // An in-note stays out of the footer.
    System *s = system ({{-1, 1}});
    add_footnote (s, text, false, false);
    Page_layout_problem::add_footnotes_to_lines (scm_list_1 (s->self_cell ()),
                                                 0, pb);
    EXPECT_TRUE (unsmob<Stencil> (get_property (s, "footnote-stencil"))->is_empty ());
    EXPECT_EQ (ends (extent_of (get_property (s, "in-note-stencil"), Y)), ends (Interval (0, 2)));
  }
  {
    // Two systems' blocks above a footer 0 to 1: the second lowest, 3
    // above it, the first 0.5 over that, the separator 0.5 higher.
    System *s1 = system ({{-1, 1}});
    System *s2 = system ({{-1, 1}});
    add_footnote (s1, "(list fn-box-markup 0 10 0 2)", false);
    add_footnote (s2, "(list fn-box-markup 0 10 0 1)", false);
    SCM lines = scm_list_2 (s1->self_cell (), s2->self_cell ());
    Page_layout_problem::add_footnotes_to_lines (lines, 0, pb);
    Stencil foot (Box (Interval (0, 1), Interval (0, 1)), scm ("'(x)"));
    SCM notes = Page_layout_problem::get_footnotes_from_lines (lines);
    EXPECT_EQ (ends (Page_layout_problem::add_footnotes_to_footer (notes, foot, pb)
                 .extent (Y)), ends (Interval (0, 7.5)));
    paper->set_variable (scm_from_utf8_symbol ("footnote-separator-markup"),
                         eval_string ("(list fn-box-markup 0 2 0 0.1)"));
    EXPECT_EQ (ends (Page_layout_problem::add_footnotes_to_footer (notes, foot, pb)
                 .extent (Y)), ends (Interval (0, 8.1)));
    paper->set_variable (scm_from_utf8_symbol ("footnote-separator-markup"),
                         SCM_EOL);
  }
  {
    // Title entries: the numbered one takes the mark and enters the table
    // with its stencil, the other with an empty one.
    SCM t = title (0, 1);
    SCM k1 = scm_make_symbol (scm_from_utf8_string ("k"));
    SCM k2 = scm_make_symbol (scm_from_utf8_string ("k"));
    Stencil body (Box (Interval (0, 10), Interval (0, 2)), scm ("'(t)"));
    set_property (unsmob<Prob> (t), "footnotes",
                  scm_list_2 (scm_list_3 (k1, SCM_BOOL_T, body.smobbed_copy ()),
                              scm_list_3 (k2, SCM_BOOL_F, body.smobbed_copy ())));
    Page_layout_problem::add_footnotes_to_lines (scm_list_1 (t), 4, pb);
    SCM table = paper->c_variable ("number-footnote-table");
    ASSERT_EQ (scm_to_int (scm_length (table)), 2);
    EXPECT_TRUE (scm_is_eq (scm_caar (table), k2));
    EXPECT_TRUE (unsmob<Stencil> (scm_cdar (table))->is_empty ());
    EXPECT_TRUE (scm_is_eq (scm_caadr (table), k1));
    EXPECT_EQ (ends (extent_of (scm_cdadr (table), X)), ends (Interval (0, 5)));
    Interval const y
      = extent_of (get_property (unsmob<Prob> (t), "footnote-stencil"), Y);
    EXPECT_DOUBLE_EQ (y[UP], 2.5);
    EXPECT_DOUBLE_EQ (y[DOWN], -2.5);
  }
  {
    // A numbering function whose markup is no stencil.
    paper->set_variable (scm_from_utf8_symbol ("footnote-numbering-function"),
                         eval_string ("(lambda (n) 5)"));
    System *s = system ({{-1, 1}});
    Grob *a = add_footnote (s, text, true);
    set_property (a, "text", scm_from_int (1));
    Log_capture capture;
    Page_layout_problem::add_footnotes_to_lines (scm_list_1 (s->self_cell ()),
                                                 0, pb);
    EXPECT_EQ (capture.text (), "programming error: Your numbering function"
                                " needs to return a stencil.\n"
                                "continuing, cross fingers\n");
    EXPECT_EQ (written (get_property (a, "text")), "()");
    EXPECT_EQ (ends (extent_of (get_property (s, "footnote-stencil"), Y)), ends (Interval (0, 2.5)));
  }
}
