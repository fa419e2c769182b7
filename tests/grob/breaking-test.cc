/*
 * Tests line breaking from the paper score down to single grobs: break points, copies of items at
 * breaks, pieces of spanners, redirecting links to the right line, drawing the lines, and the
 * spacing records between columns. Most tests build a Breaking_fixture, add grobs, call process()
 * and then break_at() with chosen break positions, after which they inspect the pieces and the
 * log. Columns in a line stand 2 apart, which explains most coordinates in the expectations.
 * Logged messages are part of what is checked, so the calls that should report something run
 * inside logged_at_debug(). Two globals, the log level and debug_skylines, are changed for single
 * calls and put back.
 */
#include "breaking-fixture.hh"
#include "music-test.hh"

#include "axis-group-interface.hh"
#include "break-substitution.hh"
#include "column-x-positions.hh"
#include "grob-array.hh"
#include "moment.hh"
#include "pointer-group-interface.hh"
#include "prob.hh"
#include "rod.hh"
#include "spaceable-grob.hh"
#include "spacing-options.hh"
#include "program-option.hh"
#include "skyline-pair.hh"
#include "stencil.hh"
#include "svg-parse.hh"
#include "warn.hh"

#include <cstdlib>
#include <regex>
#include <tuple>
#include <sstream>

namespace
{
// Joins the names with single spaces and passes over entries that are not grobs. The loop stops at
// the first non-pair, so '() and values that are not lists give "".
std::string
grob_names (SCM list)
{
  std::string s;
  for (; scm_is_pair (list); list = scm_cdr (list))
    if (Grob *g = unsmob<Grob> (scm_car (list)))
      s += (s.empty () ? "" : " ") + g->name ();
  return s;
}


SCM
test_item_def (std::string const &extra = "")
{
  return Breaking_fixture::definition ("TestItem", "Item", extra);
}
} // namespace

TEST (Paper_score_breaks, break_indices)
{
  // Five used columns, 0, 2, 4 breakable: both pieces after processing.
  Breaking_fixture f ({true, false, true, false, true});
  f.process ();
  // Indices are places in the list of columns and ranks are the columns' own numbers. They
  // coincide here because every column is in use.
  std::vector<long> const want {0, 2, 4};
  EXPECT_EQ (f.score->get_break_indices (), want);
  EXPECT_EQ (f.score->get_break_ranks (), want);
  EXPECT_EQ (f.score->get_columns ().size (), 5u);
}

TEST (Paper_score_breaks, missing_pieces_count_only_at_the_ends)
{
  // Musical columns made breakable have no pieces: inside the score they
  // are no break points; a single column needs neither piece.
  Breaking_fixture f ({true, false, false, false, true});
  // The permission alone makes no copies, since the fixture created column 2 from the musical
  // definition. The list of break points therefore goes from 0 straight to 4.
  set_property (f.columns[2], "line-break-permission", vo_symbol2scm ("allow"));
  f.process ();
  std::vector<long> const ends {0, 4};
  EXPECT_EQ (f.score->get_break_indices (), ends);
  Breaking_fixture one ({false});
  set_property (one.columns[0], "line-break-permission", vo_symbol2scm ("force"));
  one.process ();
  EXPECT_EQ (one.score->get_break_indices (), std::vector<long> {0});
}

// The grob counts can be followed by hand: three columns and one item make 4 elements. Processing
// gives each of the two breakable columns an end copy and a start copy, 4 more, hence 8. The item
// sits in the unbreakable column and is not copied.
TEST (Paper_score_breaks, paper_systems_once)
{
  Breaking_fixture f ({true, false, true});
  set_property (f.item (test_item_def (), f.columns[1]), "stencil",
                Breaking_fixture::box ());
  std::string const first = logged_at_debug ([&] { f.process (); });
  EXPECT_NE (first.find ("Element count 4 (spanners 0) "), std::string::npos)
    << first;
  EXPECT_NE (first.find ("Preprocessing graphical objects..."),
             std::string::npos);
  EXPECT_NE (first.find ("Grob count 8"), std::string::npos) << first;
  SCM a = SCM_BOOL_F;
  std::string const second
    = logged_at_debug ([&] { a = f.score->get_paper_systems (); });
  EXPECT_NE (second.find ("Drawing systems... "), std::string::npos) << second;
  EXPECT_NE (second.find ("[0]"), std::string::npos) << second;
  ASSERT_TRUE (scm_is_vector (a));
  EXPECT_EQ (scm_c_vector_length (a), 1u);
  SCM b = SCM_BOOL_F;
  // The second request gives back the very same vector and logs nothing, so the lines are drawn
  // once however often they are asked for.
  EXPECT_EQ (logged_at_debug ([&] { b = f.score->get_paper_systems (); }), "");
  EXPECT_TRUE (scm_is_eq (a, b));
  // One line over the columns, at natural width: without springs the
  // columns stand the default spring's length apart.
  System *line = f.line (0);
  ASSERT_TRUE (line);
  EXPECT_EQ (line->get_bound (LEFT)->get_column ()->get_rank (), 0);
  EXPECT_EQ (line->get_bound (RIGHT)->get_column ()->get_rank (), 2);
  EXPECT_EQ (f.columns[1]->relative_coordinate (line, X), 1.0);
}

// A score whose last column cannot end a line makes no line, and says
// nothing about empty systems.
TEST (Paper_score_breaks, no_lines_without_an_end_break_point)
{
  // The last column is unbreakable in both rounds. The first column is tried both ways, since a
  // possible line start does not help when no line can end.
  for (bool breakable : {false, true})
    {
      Breaking_fixture f ({breakable, false});
      f.item (test_item_def (), f.columns[1]);
      f.process ();
      SCM v = SCM_BOOL_F;
      std::string log = logged_at_debug ([&] { v = f.score->get_paper_systems (); });
      ASSERT_EQ (scm_c_vector_length (v), 0u);
      EXPECT_EQ (log.find ("system with empty extent"), std::string::npos);
      EXPECT_TRUE (f.root->broken_intos ().empty ());
    }
}

TEST (Items, break_errors_and_copies)
{
  Breaking_fixture f ({true, false});
  Item *clef = f.item (test_item_def (), f.columns[0]);
  // With no column given the item belongs to the root alone. Its rank range is [0, 0] even so, and
  // processing leaves it unbroken.
  Item *loose = f.item (test_item_def (), nullptr);
  EXPECT_EQ (loose->spanned_rank_interval ()[LEFT], 0);
  EXPECT_EQ (loose->spanned_rank_interval ()[RIGHT], 0);
  std::string log = logged_at_debug ([&] { f.process (); });
  EXPECT_TRUE (clef->is_broken ());
  Item *l = clef->find_prebroken_piece (LEFT);
  Item *r = clef->find_prebroken_piece (RIGHT);
  EXPECT_EQ (l->break_status_dir (), LEFT);
  EXPECT_EQ (r->break_status_dir (), RIGHT);
  EXPECT_EQ (clef->break_status_dir (), CENTER);
  // The copies hang from the matching copies of the column.
  EXPECT_EQ (l->get_parent (X), f.columns[0]->find_prebroken_piece (LEFT));
  EXPECT_FALSE (loose->is_broken ());
  log = logged_at_debug ([&] {
    // Breaking is refused for two different reasons, and each is reported once: the original
    // already has its copies, and a copy may not be broken in turn. Nothing is raised, so the
    // second call still runs.
    clef->break_breakable_item (f.root);
    l->break_breakable_item (f.root);
  });
  EXPECT_EQ (count_in (log, "item is already broken"), 1) << log;
  EXPECT_EQ (count_in (log, "item is a clone; refusing to break"), 1) << log;
}

TEST (Items, break_visibility_kills_versions)
{
  Breaking_fixture f ({true, false});
  // The three entries belong to the end-of-line copy, the unbroken item and the start-of-line
  // copy, in that order. The #f in front kills the LEFT copy and leaves the other two alive.
  Item *it = f.item (test_item_def ("(break-visibility . #(#f #t #t))"),
                     f.columns[0]);
  f.process ();
  EXPECT_FALSE (it->find_prebroken_piece (LEFT)->is_live ());
  EXPECT_TRUE (it->find_prebroken_piece (RIGHT)->is_live ());
  EXPECT_TRUE (it->is_live ());
}

// A system accepts columns as bounds. Given a note head or a null pointer, set_bound() logs the
// problem and keeps the bound it had, so the left bound is still column 0 after both attempts.
TEST (Spanners, bound_errors)
{
  Breaking_fixture f ({true, false, true});
  Item *head = f.item (Breaking_fixture::definition ("NoteHead", "Item"),
                       f.columns[1]);
  std::string log = logged_at_debug ([&] { f.root->set_bound (LEFT, head); });
  EXPECT_NE (log.find ("cannot set NoteHead as bound of System"),
             std::string::npos)
    << log;
  EXPECT_EQ (f.root->get_bound (LEFT), f.columns[0]);
  log = logged_at_debug ([&] { f.root->set_bound (LEFT, nullptr); });
  EXPECT_NE (log.find ("programming error"), std::string::npos);
  EXPECT_EQ (f.root->get_bound (LEFT), f.columns[0]);
}

// Three lines run over columns 0 to 2, 2 to 4 and 4 to 6. The spanner starts in column 1 and ends
// in column 5, so it gets one piece for each line, while the item c in column 3 lies on the middle
// line only.
TEST (Spanners, pieces_over_three_lines)
{
  Breaking_fixture f ({true, false, true, false, true, false, true});
  Item *a = f.item (test_item_def (), f.columns[1]);
  Item *b = f.item (test_item_def (), f.columns[5]);
  Spanner *s = f.spanner (
    Breaking_fixture::definition ("TestSpanner", "Spanner",
                                  "(minimum-length . 3)"
                                  " (springs-and-rods"
                                  "  . ,vo:spanner::set-spacing-rods)"),
    a, b);
  // Links of the spanner go to each piece's line.
  Item *c = f.item (test_item_def (), f.columns[3]);
  // The list names one item from each line. After breaking, each piece keeps the entry of its own
  // line: a for the first, c for the second and b for the third.
  set_object (s, "note", scm_list_3 (a->self_cell (), c->self_cell (),
                                     b->self_cell ()));
  f.process ();
  // Rods from minimum-length reach the columns.
  SCM md = get_object (f.columns[1], "minimum-distances");
  EXPECT_TRUE (scm_is_pair (md)) << vo_scm_write_string (md);
  f.break_at ({0, 1, 2, 3});
  Spanner_pieces const &p = s->broken_intos ();
  ASSERT_EQ (p.size (), 3u);
  for (vsize i = 0; i < 3; i++)
    {
      EXPECT_EQ (p[i]->get_break_index (), i);
      EXPECT_EQ (p[i]->get_system (), f.line (i));
    }
  EXPECT_EQ (p[0]->broken_neighbor (RIGHT), p[1]);
  EXPECT_EQ (p[0]->broken_neighbor (LEFT), nullptr);
  // Once the pieces have taken over, the unbroken spanner itself is dead.
  EXPECT_FALSE (s->is_live ());
  EXPECT_EQ (grob_names (get_object (p[0], "note")), "TestItem");
  EXPECT_TRUE (scm_is_eq (scm_car (get_object (p[1], "note")), c->self_cell ()));
  EXPECT_TRUE (scm_is_eq (scm_car (get_object (p[2], "note")), b->self_cell ()));
  // Lengths 2, 4, 2.
  SCM ne = Spanner::calc_normalized_endpoints (p[1]->self_cell ());
  // The first piece runs from x 2 to the line's end at 4, the second covers a full line, and the
  // last ends at x 2. Of the total 8 the middle piece covers 2 to 6, which is 0.25 to 0.75.
  EXPECT_EQ (vo_scm_write_string (ne), "(0.25 . 0.75)");
  // Three pieces without length share the line equally.
  for (Spanner *piece : p)
    set_property (piece, "X-positions", scm_cons (scm_from_int (0), scm_from_int (0)));
  // Lengths that add up to zero cannot be divided by. Each of the three pieces counts as one share
  // instead, so the middle one runs from 1/3 to 2/3.
  ne = Spanner::calc_normalized_endpoints (p[1]->self_cell ());
  EXPECT_EQ (vo_scm_write_string (ne),
             "(0.3333333333333333 . 0.6666666666666666)");
}

TEST (Spanners, piece_failures)
{
  // The same musical item on both sides: no broken bound.
  Breaking_fixture f ({true, false, true, false, true});
  Item *m = f.item (test_item_def (), f.columns[1]);
  Spanner *same = f.spanner (Breaking_fixture::definition ("TestSpanner", "Spanner"), m, m);
  (void) same;
  // A break column without pieces between the bounds.
  Item *a = f.item (test_item_def (), f.columns[1]);
  Item *b = f.item (test_item_def (), f.columns[3]);
  Spanner *s = f.spanner (Breaking_fixture::definition ("TestSpanner", "Spanner"), a, b);
  // A child spanner reaching outside its parent spanner.
  Item *c = f.item (test_item_def (), f.columns[0]);
  // The child starts in column 0 and its parent in column 1, so on the first line the child
  // reaches out to the left of the parent's piece. On the second line both begin at the line's
  // start and end in column 3. One orphan message is therefore expected, not two.
  Spanner *child
    = f.spanner (Breaking_fixture::definition ("TestSpanner", "Spanner"), c, b);
  child->set_parent (s, Y);
  f.process ();
  std::string log = logged_at_debug ([&] { f.break_at ({0, 1, 2}); });
  // The musical item lies on a line: the spanner stays whole.
  EXPECT_EQ (count_in (log, "no broken bound"), 0) << log;
  EXPECT_EQ (count_in (log, "Spanner `TestSpanner' is not fully contained in"
                         " parent spanner.  Ignoring orphaned part"),
             1)
    << log;
  EXPECT_EQ (s->broken_intos ().size (), 2u);

  Breaking_fixture g ({true, false, true, false, true});
  // A breakable item may be both bounds at once because its two copies land on different lines. A
  // musical item has a single place, so a spanner from such an item to itself has nothing to be
  // divided at.
  Item *clef = g.item (test_item_def (), g.columns[2]);
  Spanner *t = g.spanner (Breaking_fixture::definition ("TestSpanner", "Spanner"), clef, clef);
  g.process ();
  // Lines 0-2 and 2-4: the end copy ends the first line, the start copy
  // begins the second.
  g.break_at ({0, 1, 2});
  EXPECT_EQ (t->broken_intos ().size (), 2u);
}

TEST (Spanners, bounds_off_the_lines)
{
  // Lines over columns 0 to 2 only: 3 and 4 lie on no line.
  Breaking_fixture f ({true, false, true, false, true});
  Item *off = f.item (test_item_def (), f.columns[3]);
  Item *on = f.item (test_item_def (), f.columns[1]);
  Spanner *same = f.spanner (Breaking_fixture::definition ("TestSpanner", "Spanner"),
                             off, off);
  // This one runs backwards, from column 3, which is on no line, to column 1, which is. Like the
  // spanner with both bounds in column 3 it ends up without pieces.
  Spanner *back = f.spanner (Breaking_fixture::definition ("TestSpanner", "Spanner"),
                             off, on);
  f.process ();
  std::string log = logged_at_debug ([&] { f.break_at ({0, 1}); });
  EXPECT_EQ (count_in (log, "no broken bound"), 2) << log;
  EXPECT_EQ (count_in (log, "bounds of this piece aren't breakable."), 1) << log;
  EXPECT_TRUE (same->broken_intos ().empty ());
  EXPECT_TRUE (back->broken_intos ().empty ());
}

TEST (Spanners, rods_after_a_break)
{
  Breaking_fixture f ({true, false, true, false, true});
  Item *a = f.item (test_item_def (), f.columns[1]);
  Item *b = f.item (test_item_def (), f.columns[3]);
  Spanner *s = f.spanner (
    Breaking_fixture::definition ("TestSpanner", "Spanner",
                                  "(minimum-length . 3)"
                                  " (minimum-length-after-break . 5)"),
    a, b);
  f.process ();
  // Called directly because this definition, unlike the one in pieces_over_three_lines, names no
  // springs-and-rods callback that would do it during processing.
  Spanner::set_spacing_rods (s->self_cell ());
  // To the end-of-line copy of the break column, from the beginning-of-line
  // copy to the right bound, and over the whole.
  auto rod = [] (Grob *from, Grob *to) {
    // The rods of a column are an association list keyed by the other column's cell. "none" makes
    // a missing rod show up as a plain mismatch in the comparison.
    SCM h = scm_assq (to->self_cell (), get_object (from, "minimum-distances"));
    return scm_is_pair (h) ? vo_scm_write_string (scm_cdr (h)) : "none";
  };
  EXPECT_EQ (rod (f.columns[1], f.columns[2]->find_prebroken_piece (LEFT)), "3.0");
  EXPECT_EQ (rod (f.columns[2]->find_prebroken_piece (RIGHT), f.columns[3]), "5.0");
  EXPECT_EQ (rod (f.columns[1], f.columns[3]), "3.0");
}

TEST (Spanners, length_errors)
{
  Breaking_fixture f ({true, false, true});
  Item *a = f.item (test_item_def (), f.columns[0]);
  Item *b = f.item (test_item_def (), f.columns[2]);
  // Columns that have not been placed stand at 0, so moving the left one to 5 makes the distance
  // to the right bound -5. The length is then reported and taken as 0.
  f.columns[0]->translate_axis (5, X);
  Spanner *s = f.spanner (Breaking_fixture::definition ("TestSpanner", "Spanner"), a, b);
  // Starts at a value the call should not return, so that a result of 0 has to come from
  // spanner_length().
  double len = -1;
  std::string log = logged_at_debug ([&] { len = s->spanner_length (); });
  EXPECT_EQ (len, 0.0);
  EXPECT_NE (log.find ("spanner with negative length"), std::string::npos);
}

TEST (System_passes, typeset_twice_and_prebreak_only)
{
  Breaking_fixture f ({true, false, true});
  Item *i = f.item (test_item_def (), f.columns[1]);
  std::string log = logged_at_debug ([&] { f.root->typeset_grob (i); });
  EXPECT_NE (log.find ("adding element twice"), std::string::npos);
  Grob_vector const &all = f.root->all_elements ()->array ();
  // The second attempt is reported and then ignored. The element has to stand in the array once,
  // not twice.
  EXPECT_EQ (std::count (all.begin (), all.end (), i), 1);

  // A system with no score and no layout tells too.
  System *bare = new System (
    scm_c_eval_string ("(assq-ref all-grob-descriptions 'System)"));
  // The system is no longer protected from collection after this call and nothing else holds it.
  // The local cell keeps it alive, and scm_remember_upto_here_1() below keeps the compiler from
  // dropping that cell early.
  SCM const bare_cell = bare->unprotect_self ();
  Item *loose = new Item (test_item_def ());
  bare->typeset_grob (loose);
  ASSERT_EQ (loose->layout (), nullptr);
  log = logged_at_debug ([&] { bare->typeset_grob (loose); });
  EXPECT_NE (log.find ("adding element twice"), std::string::npos);
  EXPECT_EQ (bare->element_count (), 1u);
  scm_remember_upto_here_1 (bare_cell);

  vo_symbol2scm ("only-prebreak-interface");
  Item *pb = f.item (Breaking_fixture::definition ("TestItem", "Item", "",
                                                   "only-prebreak-interface"),
                     f.columns[0]);
  f.process ();
  // The copies are fetched before the lines are made, because the expectation is about the state
  // afterwards: the original and both copies of an item with this interface are dead once breaking
  // is over.
  Item *l = pb->find_prebroken_piece (LEFT);
  Item *r = pb->find_prebroken_piece (RIGHT);
  log = logged_at_debug ([&] { f.break_at ({0, 1}); });
  EXPECT_FALSE (pb->is_live ());
  EXPECT_FALSE (l->is_live ());
  EXPECT_FALSE (r->is_live ());
  EXPECT_NE (log.find ("Element count "), std::string::npos) << log;
}

TEST (System_passes, line_without_columns_and_empty_extent)
{
  Breaking_fixture f ({true, false, true});
  f.process ();
  // One line that holds no columns at all. It is reported and yields no piece, and the root is
  // still unbroken afterwards, so the same fixture can go on to a regular break.
  std::vector<Column_x_positions> lines (1);
  std::string log
    = logged_at_debug ([&] { f.root->break_into_pieces (lines); });
  EXPECT_NE (log.find ("programming error"), std::string::npos);
  EXPECT_TRUE (f.root->broken_intos ().empty ());
  log = logged_at_debug ([&] { f.break_at ({0, 1}); });
  // Nothing in the line has a height: no fault of the program (a lone
  // \bar makes such a line).
  EXPECT_EQ (log.find ("system with empty extent"), std::string::npos) << log;
}

TEST (Substitution, end_to_end_clefs)
{
  // A clef in every non-musical column over two lines leaves exactly two
  // live copies, one starting each line.
  Breaking_fixture f ({true, false, true, false, true});
  std::vector<Item *> clefs;
  for (vsize i : {0, 2, 4})
    clefs.push_back (f.item (
      Breaking_fixture::definition ("Clef", "Item",
                                    "(break-visibility . #(#f #f #t))"),
      f.columns[i]));
  Item *note = f.item (test_item_def (), f.columns[1]);
  // The note on the first line points to the unbroken clef. Substitution has to redirect that link
  // to the copy that starts the line, which is checked at the end.
  set_object (note, "clef", clefs[0]->self_cell ());
  f.process ();
  f.break_at ({0, 1, 2});
  // Copies are gathered from the root and from both lines, and a grob may be listed in more than
  // one of them. Sorting and removing equal pointers makes the final count one of grobs and not of
  // entries.
  std::vector<Item *> live;
  for (Grob *g : f.root->all_elements ()->array ())
    if (g->is_live () && g->name () == "Clef")
      live.push_back (static_cast<Item *> (g));
  for (vsize l = 0; l < 2; l++)
    for (Grob *g : f.line (l)->all_elements ()->array ())
      if (g->is_live () && g->name () == "Clef")
        live.push_back (static_cast<Item *> (g));
  std::sort (live.begin (), live.end ());
  live.erase (std::unique (live.begin (), live.end ()), live.end ());
  // Columns 0 and 2 each start a line and so contribute their start copy. Column 4 ends the last
  // line, where this visibility shows nothing.
  ASSERT_EQ (live.size (), 2u);
  for (Item *c : live)
    EXPECT_EQ (c->break_status_dir (), RIGHT);
  EXPECT_EQ (unsmob<Grob> (get_object (note, "clef")),
             clefs[0]->find_prebroken_piece (RIGHT));
  EXPECT_EQ (note->get_system (), f.line (0));
}

TEST (Substitution, criteria_and_values)
{
  Breaking_fixture f ({true, false, true, false, true});
  Item *clef = f.item (test_item_def (), f.columns[2]);
  Item *plain = f.item (test_item_def (), f.columns[1]);
  Item *late = f.item (test_item_def (), f.columns[3]);
  f.process ();
  SCM c = clef->self_cell ();
  SCM p = plain->self_cell ();
  // The first argument of a substitution says what to look for: an integer is a break direction,
  // and the cell of a system stands for that line. Here 1 means RIGHT, the start-of-line copy.
  SCM one = scm_from_int (1);
  auto s_dummy = [&] { return plain->find_prebroken_piece (LEFT); };
  // Directions.
  EXPECT_EQ (substitute_grob (one, clef), clef->find_prebroken_piece (RIGHT));
  // An item without copies has no version at a side.
  EXPECT_EQ (substitute_grob (one, plain), nullptr);
  EXPECT_EQ (substitute_grob (one, s_dummy ()), nullptr);
  EXPECT_EQ (substitute_grob (scm_from_int (0), clef->find_prebroken_piece (LEFT)),
             clef->find_prebroken_piece (LEFT));
  // An integer that is no direction changes nothing: the grob comes back as it was.
  EXPECT_EQ (substitute_grob (scm_from_int (7), clef), clef);
  f.break_at ({0, 1, 2});
  // The first line covers columns 0 to 2, which decides the following results: the breakable item
  // in column 2 is there through its end copy, the one in column 1 as itself, and the one in
  // column 3 not at all.
  SCM line0 = f.line (0)->self_cell ();
  // Lines: the copy on the line, items elsewhere dropped.
  SCM v = do_break_substitution (
    line0, scm_list_3 (c, late->self_cell (), p));
  EXPECT_EQ (scm_ilength (v), 2);
  SCM vec = scm_c_make_vector (3, SCM_EOL);
  scm_c_vector_set_x (vec, 0, p);
  scm_c_vector_set_x (vec, 1, late->self_cell ());
  scm_c_vector_set_x (vec, 2, p);
  // A list gets shorter when an entry has no version on the line, but a vector keeps its length
  // and has '() in that place, so the positions of the others do not shift.
  SCM nv = do_break_substitution (line0, vec);
  EXPECT_TRUE (scm_is_eq (scm_c_vector_ref (nv, 0), p));
  EXPECT_TRUE (scm_is_null (scm_c_vector_ref (nv, 1)));
  // Alists lose entries without version.
  SCM dest = SCM_EOL;
  substitute_object_alist (
    line0,
    scm_list_2 (scm_cons (vo_symbol2scm ("a"), p),
                scm_cons (vo_symbol2scm ("b"), late->self_cell ())),
    &dest);
  // The entry for b pointed to the item in column 3 and is gone completely, key included. The
  // entry for a remains.
  EXPECT_EQ (scm_ilength (dest), 1);
  // A circular list ends.
  SCM circ = scm_list_3 (p, p, late->self_cell ());
  // Ties the last pair back to the first. A walk that merely looked for the end of the list would
  // not return.
  scm_set_cdr_x (scm_cddr (circ), circ);
  SCM sc = do_break_substitution (line0, circ);
  EXPECT_TRUE (scm_is_pair (sc));
  // Deep nesting is kept as it is, with a programming error.
  SCM deep = p;
  // Wraps the grob in 1200 one-element lists, so the nesting is in the car and not along the list.
  for (int i = 0; i < 1200; i++)
    deep = scm_list_1 (deep);
  std::string log = logged_at_debug ([&] { do_break_substitution (line0, deep); });
  EXPECT_NE (log.find ("nested too deeply"), std::string::npos);
}

namespace
{
// Substitutes an array of N items over three lines through a spanner
// crossing them; each piece's names.
std::vector<std::string>
array_pieces (vsize n, bool ordered, bool drop_middle)
{
  // Seven columns with breaks at 0, 2, 4 and 6 give three lines, whose musical columns are 1, 3
  // and 5.
  Breaking_fixture f ({true, false, true, false, true, false, true});
  std::vector<Item *> items;
  // Item i goes to column 1 + 2 * (i % 3) and so to line i % 3, under one of seven names. Item 8,
  // for instance, is "I1" in column 5. N has to be at least 3, since the spanner is tied to items
  // 0 and 2.
  for (vsize i = 0; i < n; i++)
    items.push_back (f.item (
      Breaking_fixture::definition ("I" + std::to_string (i % 7), "Item"),
      f.columns[1 + 2 * (i % 3)]));
  Spanner *s = f.spanner (Breaking_fixture::definition ("TestSpanner", "Spanner"),
                          items[0], items[2]);
  SCM arr = Grob_array::make_array ();
  Grob_array *ga = unsmob<Grob_array> (arr);
  // Not in line order.
  for (vsize i = n; i--;)
    ga->add (items[i]);
  ga->set_ordered (ordered);
  set_object (s, "group", arr);
  f.process ();
  std::vector<Column_x_positions> lines = f.lines_at ({0, 1, 2, 3});
  f.root->break_into_pieces (lines);
  // This has to happen between making the pieces and redirecting the links. The middle piece
  // exists by then, and taking the system away from the end copy of column 4 leaves its right
  // bound on no line.
  if (drop_middle)
    {
      // Line 1's piece fails: its right bound lies on no line.
      static_cast<Paper_column *> (f.columns[4]->find_prebroken_piece (LEFT))
        ->set_system (nullptr);
    }
  f.root->do_break_substitution_and_fixup_refpoints ();
  std::vector<std::string> out;
  for (Spanner *p : s->broken_intos ())
    {
      // Each entry is a name with its column's rank, such as "I3@1", and the entries are sorted so
      // that pieces can be compared as sets whatever order the substitution left.
      std::vector<std::string> names;
      for (Grob *g : extract_grob_array (p, "group"))
        names.push_back (g->name () + "@" + std::to_string (
                           static_cast<Item *> (g)->get_column ()->get_rank ()));
      std::sort (names.begin (), names.end ());
      std::string joined;
      for (std::string const &x : names)
        joined += x + " ";
      out.push_back (joined);
    }
  return out;
}
} // namespace

TEST (Substitution, fast_path_gives_the_same_sets)
{
  // 14 and 15 entries lie on either side of the size at which unordered arrays go through the
  // faster method. The ordered array of 15 serves as the reference for the fast one.
  std::vector<std::string> slow = array_pieces (14, false, false);
  std::vector<std::string> fast = array_pieces (15, false, false);
  std::vector<std::string> ordered = array_pieces (15, true, false);
  ASSERT_EQ (slow.size (), 3u);
  ASSERT_EQ (fast.size (), 3u);
  EXPECT_EQ (fast, ordered);
  for (vsize i = 0; i < 3; i++)
    {
      // The piece on line i has to contain its own column 1 + 2 * i. The check on the fast result
      // then looks for the column of the next line, counted in a circle: for i = 2 the own column
      // is 5 and the foreign one is 1 + 2 * 0 = 1.
      EXPECT_NE (slow[i].find ("@" + std::to_string (1 + 2 * i)),
                 std::string::npos)
        << slow[i];
      EXPECT_EQ (fast[i].find ("@" + std::to_string (1 + 2 * ((i + 1) % 3))),
                 std::string::npos)
        << fast[i];
    }
}

namespace
{
// A spanner over three lines holding N items and four spanners (over
// lines 0-1, on line 1, on line 2, over all three), the spanners first in
// the array; each piece's entries in array order, spanners named by
// their line.
std::vector<std::string>
mixed_array_pieces (vsize n, bool ordered)
{
  Breaking_fixture f ({true, false, true, false, true, false, true});
  std::vector<Item *> items;
  for (vsize i = 0; i < n; i++)
    items.push_back (f.item (
      Breaking_fixture::definition ("I" + std::to_string (i % 7), "Item"),
      f.columns[1 + 2 * (i % 3)]));
  Spanner *s = f.spanner (Breaking_fixture::definition ("TestSpanner", "Spanner"),
                          items[0], items[2]);
  SCM arr = Grob_array::make_array ();
  Grob_array *ga = unsmob<Grob_array> (arr);
  for (auto [name, l, r] : {std::tuple {"SD", 0, 2}, {"SC", 2, 5}, {"SB", 1, 4},
                            {"SA", 0, 1}})
    ga->add (f.spanner (Breaking_fixture::definition (name, "Spanner"),
                        items[vsize (l)], items[vsize (r)]));
  // Filled from the last item to the first, so the array is in neither line order nor creation
  // order. The ordered case has to reproduce exactly this sequence.
  for (vsize i = n; i--;)
    ga->add (items[i]);
  ga->set_ordered (ordered);
  set_object (s, "group", arr);
  f.process ();
  f.root->break_into_pieces (f.lines_at ({0, 1, 2, 3}));
  f.root->do_break_substitution_and_fixup_refpoints ();
  std::vector<std::string> out;
  for (Spanner *p : s->broken_intos ())
    {
      std::string joined;
      for (Grob *g : extract_grob_array (p, "group"))
        {
          // An item is labelled with the rank of its column and a spanner with the rank of its
          // system. "I0@1" therefore means column 1, but "SA@1" means the second line.
          Item *it = dynamic_cast<Item *> (g);
          joined += g->name () + "@"
                    + std::to_string (it ? it->get_column ()->get_rank ()
                                         : g->get_system ()->get_rank ())
                    + " ";
        }
      out.push_back (joined);
    }
  return out;
}

// Splits at white space, sorts and joins again with a space after each word, which makes two texts
// equal when they hold the same words equally often, in whatever order.
std::string
sorted_words (std::string const &text)
{
  std::istringstream in (text);
  std::vector<std::string> words;
  for (std::string w; in >> w;)
    words.push_back (w);
  std::sort (words.begin (), words.end ());
  std::string joined;
  for (std::string const &w : words)
    joined += w + " ";
  return joined;
}
} // namespace

// Each line's piece holds the pieces of the linked spanners on its line
// only, by the slow path (14 entries), the fast one and the ordered one
// (15), the ordered one in the array's order.
TEST (Substitution, spanners_in_arrays_keep_their_own_lines)
{
  std::vector<std::string> const spanners[]
    = {{"SA@0 SD@0 "}, {"SA@1 SB@1 SD@1 "}, {"SC@2 SD@2 "}};
  // The array also holds four spanners, so 10 and 11 items make the 14 and 15 entries on either
  // side of the threshold.
  for (auto [n, ordered] : {std::pair {vsize (10), false}, {vsize (11), false},
                            {vsize (11), true}})
    {
      std::vector<std::string> const pieces = mixed_array_pieces (n, ordered);
      ASSERT_EQ (pieces.size (), 3u) << n;
      for (vsize line = 0; line < 3; line++)
        {
          std::string items;
          for (vsize i = n; i--;)
            if (i % 3 == line)
              items += "I" + std::to_string (i % 7) + "@"
                       + std::to_string (1 + 2 * line) + " ";
          EXPECT_EQ (sorted_words (pieces[line]),
                     sorted_words (spanners[line][0] + items))
            << n << " " << ordered << " line " << line;
          if (ordered)
            {
              std::string in_order;
              for (char const *name : {"SD", "SC", "SB", "SA"})
                if (spanners[line][0].find (name) != std::string::npos)
                  in_order += std::string (name) + "@" + std::to_string (line)
                              + " ";
              EXPECT_EQ (pieces[line], in_order + items) << "line " << line;
            }
        }
    }
}

// When the middle piece is lost, the list of pieces has two entries for three lines, and the
// second entry belongs to the third line. Matching pieces to lines by their place in the list
// would give it the items of column 3 and not those of column 5. Both array sizes are tried so
// that the slow and the fast method are covered.
TEST (Substitution, pieces_after_a_missing_one_keep_their_line)
{
  for (vsize n : {14, 15})
    {
      std::vector<std::string> pieces;
      std::string log = logged_at_debug ([&] { pieces = array_pieces (n, false, true); });
      EXPECT_NE (log.find ("bounds of spanner are invalid"), std::string::npos);
      ASSERT_EQ (pieces.size (), 2u) << n;
      EXPECT_NE (pieces[0].find ("@1"), std::string::npos) << pieces[0];
      EXPECT_NE (pieces[1].find ("@5"), std::string::npos) << pieces[1];
      EXPECT_EQ (pieces[1].find ("@3"), std::string::npos) << pieces[1];
    }
}

TEST (Paper_systems, layers_offsets_and_last_line)
{
  Breaking_fixture f ({true, false, true, false, true});
  std::vector<Item *> its;
  // Layers 2, 0, 1 and 1 again (a box at x 5): drawn 0, 1, 1, 2.
  for (int layer : {2, 0, 1, 1})
    {
      Item *i = f.item (test_item_def ("(layer . " + std::to_string (layer) + ")"),
                        f.columns[1]);
      // The first three boxes start at the x given by their layer. The fourth, seen by its.size ()
      // being 3, shares layer 1 and gets x 5, so that it can be told from the earlier box on the
      // same layer.
      set_property (i, "stencil",
                    Breaking_fixture::box (its.size () == 3 ? 5 : layer, 0.5));
      its.push_back (i);
    }
  // extra-offset on a staff of staff space 1.5.
  Grob *staff = f.item (Breaking_fixture::definition ("StaffSymbol", "Item",
                                                      "(staff-space . 1.5)",
                                                      "staff-symbol-interface"),
                        f.columns[3]);
  Item *off = f.item (test_item_def ("(extra-offset . (1 . 2))"), f.columns[3]);
  set_object (off, "staff-symbol", staff->self_cell ());
  set_property (off, "stencil", Breaking_fixture::box ());
  f.process ();
  SCM ps = SCM_BOOL_F;
  std::string log = logged_at_debug ([&] { ps = f.break_at ({0, 1, 2}); });
  EXPECT_NE (log.find ("[0][1]"), std::string::npos) << log;
  ASSERT_EQ (scm_c_vector_length (ps), 2u);
  Prob *first = unsmob<Prob> (scm_c_vector_ref (ps, 0));
  Prob *last = unsmob<Prob> (scm_c_vector_ref (ps, 1));
  // Only the line that ends the score carries the mark, here the second of two.
  EXPECT_FALSE (scm_is_eq (get_property (first, "last-in-score"), SCM_BOOL_T));
  EXPECT_TRUE (scm_is_eq (get_property (last, "last-in-score"), SCM_BOOL_T));
  Stencil *st = unsmob<Stencil> (get_property (first, "stencil"));
  ASSERT_TRUE (st);
  std::string const e = vo_scm_write_string (st->expr ());
  // Drawn by layer: the boxes start at x 0, 1, 2 in their own frames.
  size_t const p0 = e.find ("(round-filled-box -0.0 0.5");
  // A box's left end is written with its sign turned, so the box from 1 to 1.5 appears as -1.0
  // 1.5. Each string therefore identifies one box.
  size_t const p1 = e.find ("(round-filled-box -1.0 1.5");
  size_t const p2 = e.find ("(round-filled-box -2.0 2.5");
  size_t const p1b = e.find ("(round-filled-box -5.0 5.5");
  // Within layer 1 the box at 1 still comes before the one at 5, so grobs on the same layer keep
  // their original order.
  EXPECT_TRUE (p0 != std::string::npos && p1 != std::string::npos
               && p1b != std::string::npos && p2 != std::string::npos
               && p0 < p1 && p1 < p1b && p1b < p2)
    << e;
  // Column 3 at x 2 in the second line, moved by (1.5, 3).
  Stencil *st2 = unsmob<Stencil> (get_property (last, "stencil"));
  std::string const e2 = vo_scm_write_string (st2->expr ());
  // The extra offset (1, 2) is counted in staff spaces of 1.5 and becomes (1.5, 3). Added to the
  // column's x of 2 this gives 3.5 and 3.
  EXPECT_NE (e2.find ("(translate-stencil (3.5 . 3.0)"), std::string::npos)
    << e2;
}

// Follows a score all the way to SVG elements read by an XML parser. The odd columns are musical
// and hold a plain item. The items in the even ones are visible only as end-of-line copies, so
// each line shows its musical box and one at its right end, and nothing at its start.
TEST (Paper_systems, svg_three_lines_of_two_boxes)
{
  Breaking_fixture f ({true, false, true, false, true, false, true});
  // Two boxes on each line: in the musical column and at the line's end.
  for (vsize c : {1, 2, 3, 4, 5, 6})
    set_property (f.item (test_item_def (c % 2 ? ""
                                               : "(break-visibility . #(#t #f #f))"),
                          f.columns[c]),
                  "stencil", Breaking_fixture::box ());
  f.process ();
  SCM ps = SCM_BOOL_F;
  std::string const log = logged_at_debug ([&] { ps = f.break_at ({0, 1, 2, 3}); });
  EXPECT_NE (log.find ("[0][1][2]"), std::string::npos) << log;
  ASSERT_EQ (scm_c_vector_length (ps), 3u);
  for (vsize l = 0; l < 3; l++)
    {
      Stencil *st = unsmob<Stencil> (
        get_property (unsmob<Prob> (scm_c_vector_ref (ps, l)), "stencil"));
      ASSERT_TRUE (st);
      std::string const parsed = parse_svg (render (*st));
      // An empty result means that the parser could not be run, which says nothing about the
      // drawing, so the test is skipped and does not fail.
      if (parsed.empty ())
        GTEST_SKIP () << "python3 with xml.etree is missing";
      EXPECT_EQ (count_in (parsed, " rect "), 2) << parsed;
      // Each line runs over three columns 2 apart: the musical one at 2,
      // the end-of-line copy at 4.
      EXPECT_NE (parsed.find ("transform=translate(2, 0)"), std::string::npos)
        << parsed;
      EXPECT_NE (parsed.find ("transform=translate(4, 0)"), std::string::npos)
        << parsed;
    }
}

TEST (Footnotes, listing_at_a_break_column)
{
  Breaking_fixture f ({true, false, true, false, true});
  // A markup of no text H high.
  scm_c_eval_string (
    "(define (tall-markup h) (list (make-markup-command (lambda (layout props"
    " h) (vo:make-stencil '() '(0 . 1) (cons -1 (- h 1)))) (list number?) #f)"
    " h))");
  // The markup runs from -1 to h - 1 and so is h high. The grob at the break gets height 2 and the
  // property footnote, which makes it a footnote; the other has height 3 and no such property,
  // which makes it an in-note. The two heights thus tell which grob was counted.
  SCM def = Breaking_fixture::definition ("Footnote", "Item",
                                          "(footnote . #t)"
                                          " (footnote-text . ,(tall-markup 2))",
                                          "footnote-interface");
  Item *at_break = f.item (def, f.columns[2]);
  Item *inside = f.item (Breaking_fixture::definition (
                           "Footnote", "Item",
                           "(footnote-text . ,(tall-markup 3))",
                           "footnote-interface"),
                         f.columns[1]);
  SCM before = System::footnotes_before_line_breaking (f.root->self_cell ());
  set_object (f.root, "footnotes-before-line-breaking", before);
  EXPECT_EQ (unsmob<Grob_array> (before)->size (), 2u);
  f.process ();
  Item *eol = at_break->find_prebroken_piece (LEFT);
  Item *bol = at_break->find_prebroken_piece (RIGHT);
  // Before line breaking: the end copy ends a line at 2, the start copy
  // begins one there, the unbroken one only strictly inside.
  std::vector<Grob *> const first = f.root->get_footnote_grobs_in_range (0, 2);
  std::vector<Grob *> const second = f.root->get_footnote_grobs_in_range (2, 4);
  std::vector<Grob *> const all = f.root->get_footnote_grobs_in_range (0, 4);
  EXPECT_EQ (first, (std::vector<Grob *> {inside}));
  EXPECT_EQ (second, std::vector<Grob *> {});
  EXPECT_EQ (all, (std::vector<Grob *> {at_break, inside}));
  // The copies are listed once they are in the array.
  Grob_array *arr = unsmob<Grob_array> (before);
  // With the copies listed, the end copy counts for the range that ends at column 2 and the start
  // copy for the one that begins there. A footnote at a break is thus no longer lost between two
  // lines.
  arr->add (eol);
  arr->add (bol);
  EXPECT_EQ (f.root->get_footnote_grobs_in_range (0, 2),
             (std::vector<Grob *> {inside, eol}));
  EXPECT_EQ (f.root->get_footnote_grobs_in_range (2, 4),
             (std::vector<Grob *> {bol}));
  // Foot and in-note heights split the grobs by footnote, each the
  // height of its text; a text that is no markup adds nothing.
  set_property (bol, "footnote-text", scm_from_int (42));
  using Heights = std::vector<double>;
  // Over the whole range the unbroken footnote supplies the 2 and the in-note the 3. For 0 to 2
  // the end copy takes the place of the original. For 2 to 4 the start copy is found, but its text
  // is the number 42 and so no height is added.
  EXPECT_EQ (f.root->get_footnote_heights_in_range (0, 4), Heights {2});
  EXPECT_EQ (f.root->get_in_note_heights_in_range (0, 4), Heights {3});
  EXPECT_EQ (f.root->get_footnote_heights_in_range (0, 2), Heights {2});
  EXPECT_EQ (f.root->get_in_note_heights_in_range (0, 2), Heights {3});
  EXPECT_EQ (f.root->get_footnote_heights_in_range (2, 4), Heights {});
  EXPECT_EQ (f.root->get_in_note_heights_in_range (2, 4), Heights {});
  f.break_at ({0, 1, 2});
  SCM after = System::footnotes_after_line_breaking (f.line (0)->self_cell ());
  EXPECT_TRUE (unsmob<Grob_array> (after));
}

TEST (Vertical_queries, alignment)
{
  Breaking_fixture f ({true, false, true});
  SCM align_def = Breaking_fixture::definition ("VerticalAlignment", "Spanner",
                                                "", "align-interface");
  SCM staff_def = Breaking_fixture::definition ("Staff", "Spanner", "",
                                                "axis-group-interface");
  std::string log = logged_at_debug ([&] {
    // A system without any alignment gives '() and a message, not an error.
    EXPECT_TRUE (scm_is_null (System::get_vertical_alignment (f.root->self_cell ())));
  });
  EXPECT_NE (log.find ("didn't find a vertical alignment in this system"),
             std::string::npos);
  Spanner *a1 = f.spanner (align_def, f.columns[0], f.columns[2]);
  Spanner *a2 = f.spanner (align_def, f.columns[0], f.columns[2]);
  Pointer_group_interface::add_grob (f.root, vo_symbol2scm ("elements"), a1);
  Pointer_group_interface::add_grob (f.root, vo_symbol2scm ("elements"), a2);
  SCM found = SCM_EOL;
  log = logged_at_debug (
    [&] { found = System::get_vertical_alignment (f.root->self_cell ()); });
  EXPECT_NE (log.find ("found multiple vertical alignments in this system"),
             std::string::npos);
  // With two candidates the later one wins, and the ambiguity is reported.
  EXPECT_TRUE (scm_is_eq (found, a2->self_cell ()));
  // Staves: spaceable or not, dead ones left out.
  set_object (f.root, "vertical-alignment", a1->self_cell ());
  // From here on the first alignment is the one set by hand on the root, so the staves are added
  // to a1 and not to the one found above.
  std::vector<Spanner *> staves;
  for (int i = 0; i < 3; i++)
    {
      staves.push_back (f.spanner (staff_def, f.columns[0], f.columns[2]));
      Pointer_group_interface::add_grob (a1, vo_symbol2scm ("elements"),
                                         staves.back ());
    }
  // A staff-affinity makes staff 0 non-spaceable, and staff 2 is killed. Of three staves two are
  // listed, one of each kind.
  set_property (staves[0], "staff-affinity", scm_from_int (1));
  staves[2]->suicide ();
  EXPECT_EQ (scm_ilength (System::get_staves (f.root->self_cell ())), 2);
  EXPECT_EQ (scm_ilength (System::get_spaceable_staves (f.root->self_cell ())), 1);
  EXPECT_EQ (scm_ilength (System::get_nonspaceable_staves (f.root->self_cell ())), 1);
  // The order in the alignment is from top to bottom: nothing lies above the first staff, and the
  // first staff lies above the second.
  EXPECT_EQ (f.root->get_neighboring_staff (UP, staves[0], Interval_t<int> (0, 2)),
             nullptr);
  EXPECT_EQ (f.root->get_neighboring_staff (UP, staves[1], Interval_t<int> (0, 2)),
             staves[0]);
  // Staves without outlines all stand at 0, and nothing has a height:
  // the estimates are the point 0.
  EXPECT_EQ (f.root->begin_of_line_pure_height (0, 2).to_string (), "[0.000000,0.000000]");
  EXPECT_EQ (f.root->pure_refpoint_extent (0, 2).to_string (), "[0.000000,0.000000]");
  // Compares the 12 characters that name the type and ignores whatever the written form has after
  // them.
  EXPECT_EQ (vo_scm_write_string (System::calc_pure_relevant_grobs (
               f.root->self_cell ())).substr (0, 12),
             "#<Grob_array");
}

TEST (Columns, predicates_and_callbacks)
{
  Breaking_fixture f ({true, false});
  Paper_column *musical = f.columns[1];
  set_property (musical, "shortest-starter-duration", Moment (1).smobbed_copy ());
  std::string log = logged_at_debug (
    [&] { Paper_column::break_align_width (musical, vo_symbol2scm ("clef")); });
  EXPECT_NE (log.find ("tried to get break-align-width of a musical column"),
             std::string::npos);
  Paper_column *c = new Paper_column (
    scm_c_eval_string ("(assq-ref all-grob-descriptions 'PaperColumn)"));
  // The grob gives up its own protection here, so the returned cell is made permanent. Otherwise a
  // collection during the test could take a grob that nothing on the Scheme side refers to.
  scm_permanent_object (c->unprotect_self ());
  // A column gets its rank when it is added to a system. This one never is and reports -1, while
  // the clone made below keeps the rank of its original although it has no system.
  EXPECT_EQ (c->get_rank (), -1);
  EXPECT_FALSE (Paper_column::is_used (c));
  // The new column holds nothing and is unused. A label alone is enough to make it count as used.
  set_property (c, "labels", scm_list_1 (vo_symbol2scm ("here")));
  EXPECT_TRUE (Paper_column::is_used (c));
  Grob *copy = f.columns[0]->clone ();
  scm_permanent_object (copy->unprotect_self ());
  EXPECT_EQ (static_cast<Paper_column *> (copy)->get_rank (), 0);
  EXPECT_EQ (copy->get_system (), nullptr);
  // before-line-breaking drops dead spanners (the root is bounded by the
  // column too).
  Item *i = f.item (test_item_def (), f.columns[1]);
  Spanner *s = f.spanner (Breaking_fixture::definition ("TestSpanner", "Spanner"),
                          i, f.columns[1]);
  Spanner *t = f.spanner (Breaking_fixture::definition ("TestSpanner", "Spanner"),
                          i, f.columns[1]);
  EXPECT_EQ (extract_item_array (f.columns[1], "elements"),
             (std::vector<Item *> {i}));
  // Three spanners have this column as a bound: the root, s and t. The dead s is still in the list
  // until the callback removes it, and the order of the others is kept.
  s->suicide ();
  Paper_column::before_line_breaking (f.columns[1]->self_cell ());
  EXPECT_EQ (extract_grob_array (f.columns[1], "bounded-by-me"),
             (std::vector<Grob *> {f.root, t}));
}

TEST (Breaking_primitives, items_spanners_columns)
{
  // Defines a Scheme helper that builds a minimal grob definition, much like
  // Breaking_fixture::definition(). The name goes through the helper first because it needs the
  // is-grob? mark.
  eval_text ("(define (def name class . ifaces)"
             "  (set-object-property! name 'is-grob? #t)"
             "  `((meta . ((name . ,name) (class . ,class)"
             "     (interfaces . (grob-interface ,@ifaces))))))");
  eval_text ("(define it (vo:make-test-grob (def 'TestItem 'Item 'item-interface)))");
  eval_text ("(define sp (vo:make-test-grob (def 'TestSpanner 'Spanner 'spanner-interface)))");
  eval_text ("(define col (vo:make-test-grob (assq-ref all-grob-descriptions 'PaperColumn)))");
  eval_text ("(define sys (vo:make-test-grob (assq-ref all-grob-descriptions 'System)))");
  // Each case is an expression with its written value, or with "error" and the message when it has
  // to raise one. A third string is the expected log. Giving a system an item as its bound is the
  // case that uses it: the call reports the problem and returns normally, while a wrong type or a
  // direction of 2 raises an error.
  Scheme_case const cases[] = {
    {"(map vo:item? (list it sp col sys 1))", "(#t #f #t #f #f)"},
    {"(map vo:spanner? (list it sp col sys))", "(#f #t #f #t)"},
    {"(vo:item-break-dir it)", "0"},
    {"(vo:item-break-dir sp)",
     "error wrong-type-arg vo:item-break-dir: Wrong type argument in position 1"
     " (expecting Wrong kind of Grob): #<Grob TestSpanner >"},
    {"(vo:item-get-column it)", "()"},
    {"(vo:spanner-broken-into sp)", "()"},
    {"(vo:spanner-broken-into it)",
     "error wrong-type-arg vo:spanner-broken-into: Wrong type argument in"
     " position 1 (expecting spanner): #<Grob TestItem >"},
    {"(begin (vo:spanner-set-bound! sp 0 it) (eq? (vo:spanner-bound sp 0) it))",
     "#t"},
    {"(vo:spanner-bound sp 1)", "()"},
    {"(vo:spanner-set-bound! sp 2 it)",
     "error wrong-type-arg vo:spanner-set-bound!: Wrong type argument in"
     " position 2 (expecting direction): 2"},
    {"(vo:spanner-set-bound! sp 1 sp)",
     "error wrong-type-arg vo:spanner-set-bound!: Wrong type argument in"
     " position 3 (expecting Wrong kind of Grob): #<Grob TestSpanner >"},
    {"(vo:spanner-set-bound! sys -1 it)", "#<unspecified>",
     "programming error: cannot set TestItem as bound of System\n"
     "continuing, cross fingers\n"},
    {"(vo:paper-column::break-align-width col 'clef)", "(0.0 . 0.0)"},
    {"(vo:paper-column::break-align-width col 3)",
     "error wrong-type-arg vo:paper-column::break-align-width: Wrong type"
     " argument in position 2 (expecting symbol or list): 3"},
    {"(vo:paper-column::before-line-breaking it)",
     "error wrong-type-arg vo:paper-column::before-line-breaking: Wrong type"
     " argument in position 1 (expecting Wrong kind of Grob): #<Grob TestItem >"},
    {"(vector-ref begin-of-line-visible 2)", "#t"},
  };
  check_cases (cases);
}

TEST (System_passes, elements_outlive_a_killed_system)
{
  Breaking_fixture f ({true, false});
  f.item (test_item_def (), f.columns[1]);
  f.root->suicide ();
  // Removes the property through which the elements could be reached from Scheme, and then
  // collects twice. The count of 3, two columns and one item, shows that the system keeps its
  // elements by another reference even after it was killed.
  set_object (f.root, "all-elements", SCM_EOL);
  scm_gc ();
  scm_gc ();
  EXPECT_EQ (f.root->element_count (), 3u);
}

TEST (System_passes, column_queries)
{
  // Columns 0 and 2 breakable, 3 and 4 used but not breakable.
  Breaking_fixture f ({true, false, true, false, false});
  for (int i = 0; i < 5; i++)
    EXPECT_EQ (f.root->column (i)->get_rank (), i);
  // Asking for a column past the last one gives a null pointer, not a failure.
  EXPECT_EQ (f.root->column (5), nullptr);
  // Being marked used is not enough to be listed here: the fixture below marks both of its columns
  // as used, has no breakable one, and gives an empty list even for the widest range.
  EXPECT_EQ (f.root->used_columns_in_range (0, 100).size (), 3u);
  EXPECT_EQ (f.root->used_columns_in_range (1, 2).size (), 1u);
  Breaking_fixture none ({false, false});
  EXPECT_TRUE (none.root->used_columns_in_range (0, 100).empty ());
  // Only breakable columns strictly between, and only without a line.
  EXPECT_EQ (f.root->broken_col_range (f.columns[0], f.columns[4]),
             (std::vector<Item *> {f.columns[2]}));
  EXPECT_TRUE (f.root->broken_col_range (f.columns[0], f.columns[2]).empty ());
  // As soon as the column belongs to a line it is no longer a candidate for a break between the
  // two others, and the range becomes empty.
  f.columns[2]->set_system (f.root);
  EXPECT_TRUE (f.root->broken_col_range (f.columns[0], f.columns[4]).empty ());
}

TEST (Spanners, callbacks)
{
  Breaking_fixture f ({true, false, true});
  Item *a = f.item (test_item_def (), f.columns[0]);
  Item *b = f.item (test_item_def (), f.columns[1]);
  // Columns start at 0, so this puts the right bound at x 3 and makes the spanner 3 long before
  // any line exists.
  f.columns[1]->translate_axis (3, X);
  Spanner *s = f.spanner (Breaking_fixture::definition ("TestSpanner", "Spanner"), a, b);
  EXPECT_EQ (vo_scm_write_string (Spanner::bounds_width (s->self_cell ())),
             "(0.0 . 3.0)");
  EXPECT_EQ (s->spanner_length (), 3.0);
  // Unbroken: the whole.
  EXPECT_EQ (vo_scm_write_string (
               Spanner::calc_normalized_endpoints (s->self_cell ())),
             "(0.0 . 1.0)");
  // A piece starting a line in the moment it ends dies, grace or not.
  f.process ();
  Spanner *piece = static_cast<Spanner *> (s->clone ());
  scm_permanent_object (piece->unprotect_self ());
  // Builds by hand what breaking could leave behind: a piece from the start-of-line copy of column
  // 2 to column 2 itself, both at the same musical time.
  piece->set_bound (LEFT, f.columns[2]->find_prebroken_piece (RIGHT));
  piece->set_bound (RIGHT, f.columns[2]);
  // Gives the right bound's time a grace part of -1/8. The main moment is still 2, and the piece
  // is killed all the same.
  set_property (f.columns[2], "when", Moment (Rational (2), Rational (-1, 8)).smobbed_copy ());
  Spanner::kill_zero_spanned_time (piece->self_cell ());
  EXPECT_FALSE (piece->is_live ());
  EXPECT_TRUE (s->is_live ());
  // The spanner that starts in column 0 and ends in column 1 takes up time and survives the same
  // callback.
  Spanner::kill_zero_spanned_time (s->self_cell ());
  EXPECT_TRUE (s->is_live ());
}

TEST (Axis_groups, membership_and_extent)
{
  Breaking_fixture f ({false});
  // An item whose definition names no axes, so it cannot act as the parent of anything on an axis.
  Grob *bare = new Item (test_item_def ());
  scm_permanent_object (bare->unprotect_self ());
  Item *e = new Item (test_item_def ());
  scm_permanent_object (e->unprotect_self ());
  std::string log = logged_at_debug ([&] { Axis_group_interface::add_element (bare, e); });
  EXPECT_NE (log.find ("axes should be nonempty"), std::string::npos);
  EXPECT_EQ (e->get_parent (X), nullptr);
  // The report does not stop the call: the element is missing a parent but has been entered in the
  // group's list.
  EXPECT_EQ (extract_grob_array (bare, "elements").size (), 1u);
  // An element keeps its parent but points to the new group.
  Axis_group_interface::add_element (f.columns[0], e);
  EXPECT_EQ (e->get_parent (X), f.columns[0]);
  Grob *other = f.columns[0]->clone ();
  scm_permanent_object (other->unprotect_self ());
  // This group works on X alone. The element already has column 0 as its X parent, so joining a
  // second group leaves that parent and records the new group in axis-group-parent-X.
  set_property (other, "axes", scm_list_1 (scm_from_int (X)));
  Axis_group_interface::add_element (other, e);
  EXPECT_EQ (e->get_parent (X), f.columns[0]);
  EXPECT_EQ (unsmob<Grob> (get_object (e, "axis-group-parent-X")), other);
  // The group's width is its elements' union; cross-staff ones count not.
  set_property (e, "stencil", Breaking_fixture::box (1, 2));
  // A box from 10 to 12 would stretch the width to (1 . 12) if it were counted. The expected (1 .
  // 3) is the box of e alone.
  Item *cross = new Item (test_item_def ("(cross-staff . #t)"));
  scm_permanent_object (cross->unprotect_self ());
  set_property (cross, "stencil", Breaking_fixture::box (10, 2));
  Axis_group_interface::add_element (f.columns[0], cross);
  EXPECT_EQ (vo_scm_write_string (
               Axis_group_interface::width (f.columns[0]->self_cell ())),
             "(1.0 . 3.0)");
  EXPECT_TRUE (Axis_group_interface::has_axis (f.columns[0], X));
  EXPECT_FALSE (Axis_group_interface::has_axis (f.columns[0], Y));
}

// The red and green pixels of SVG rendered by rsvg-convert: per colour
// "COUNT LEFT TOP RIGHT BOTTOM" in pixels.
std::string
rendered_colours (std::string const &svg)
{
  bool ok = false;
  // The exit status is not passed on. A failed run is seen by the caller as a text that does not
  // match, and that text holds the error output.
  return run_on_document (svg, "python3 " VO_GROB_TEST_SOURCE "/check-colours.py",
                          &ok);
}

TEST (Paper_systems, debug_skylines_in_colour)
{
  Breaking_fixture f ({true, false, true});
  set_property (f.item (test_item_def (), f.columns[1]), "stencil",
                Breaking_fixture::box ());
  f.process ();
  f.break_at ({0, 1});
  System *line = f.line (0);
  // Above, a step: up to 1 over [0, 2], up to 3 over [2, 4]; below,
  // down to -1 throughout.
  Skyline_pair const sky ({Box (Interval (0, 2), Interval (-1, 1)),
                           Box (Interval (2, 4), Interval (-1, 3))},
                          X);
  // The outline is set by hand and has nothing to do with the small box in the line, so its
  // coordinates are known exactly when the picture is measured.
  set_property (line, "vertical-skylines", sky.smobbed_copy ());
  std::string colours[2];
  for (bool on : {false, true})
    {
      // The flag is global and is switched off directly after the line has been drawn, ahead of
      // the assertions, since a failing ASSERT_TRUE would leave the function.
      debug_skylines = on;
      SCM ps = line->get_paper_system ();
      debug_skylines = false;
      Stencil *st
        = unsmob<Stencil> (get_property (unsmob<Prob> (ps), "stencil"));
      ASSERT_TRUE (st);
      // 20 pixels a unit, x from -1, y from -5 (downward) in the page.
      std::string svg = render (*st);
      // Replaces the opening tag up to but not including its closing bracket. A view 6 wide and 7
      // high on 120 by 140 pixels gives the 20 pixels a unit: height 3 is y -3, which lies 2 below
      // the top edge at -5 and so on row 40.
      svg.replace (0, svg.find ('>'),
                   "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\""
                   " width=\"120\" height=\"140\" viewBox=\"-1 -5 6 7\"");
      colours[on] = rendered_colours (svg);
    }
  EXPECT_EQ (colours[false], "red 0 - - - -\ngreen 0 - - - -\n");
  // The outlines as polylines 0.1 (2 pixels) thick: the upper red from
  // row 80 (height 1) up to row 40 (height 3) over x 0 to 4 (columns 20
  // to 100), the lower green on row 120 (height -1).
  std::istringstream in (colours[true]);
  struct Ink
  {
    std::string name;
    int count, left, top, right, bottom;
  } red, green;
  in >> red.name >> red.count >> red.left >> red.top >> red.right
    >> red.bottom >> green.name >> green.count >> green.left >> green.top
    >> green.right >> green.bottom;
  // Stops here when the text could not be read as two colour lines, since the numbers below would
  // then mean nothing.
  ASSERT_TRUE (in && red.name == "red" && green.name == "green")
    << colours[true];
  // The tolerance of 2 pixels is the thickness of the drawn line, which has to cover how the line
  // lies on the pixel rows.
  EXPECT_NEAR (red.left, 20, 2) << colours[true];
  EXPECT_NEAR (red.right, 100, 2) << colours[true];
  EXPECT_NEAR (red.top, 40, 2) << colours[true];
  EXPECT_NEAR (red.bottom, 80, 2) << colours[true];
  EXPECT_NEAR (green.left, 20, 2) << colours[true];
  EXPECT_NEAR (green.right, 100, 2) << colours[true];
  EXPECT_NEAR (green.top, 120, 2) << colours[true];
  EXPECT_NEAR (green.bottom, 120, 2) << colours[true];
  // A flat outline has to stay within 3 rows, so a step drawn in the lower skyline by mistake
  // would be noticed.
  EXPECT_LE (green.bottom - green.top, 3) << colours[true];
}

TEST (Rods, onto_columns)
{
  Breaking_fixture f ({true, false, true});
  Item *a = f.item (test_item_def (), f.columns[1]);
  Item *b = f.item (test_item_def (), f.columns[1]);
  Item *c = f.item (test_item_def (), f.columns[2]);
  set_property (a, "stencil", Breaking_fixture::box (0, 1.5));
  set_property (c, "stencil", Breaking_fixture::box (-0.5, 2));

  Rod r;
  r.item_drul_ = Drul_array<Item *> (a, c);
  // Adds how far the left item reaches right of its column and how far the right item reaches left
  // of its own: 1.5 + 0.5 = 2. With the right item missing, its share is left out.
  EXPECT_DOUBLE_EQ (r.bounds_protrusion (), 2);
  r.item_drul_[RIGHT] = nullptr;
  EXPECT_DOUBLE_EQ (r.bounds_protrusion (), 1.5);

  // Within one column, or with an item missing: nothing recorded.
  Rod same;
  same.item_drul_ = Drul_array<Item *> (a, b);
  same.distance_ = 3;
  // Both items are in column 1, and a column cannot be kept at a distance from itself. The rod
  // with a missing item is ignored too, so no list of distances comes into being.
  same.add_to_cols ();
  r.add_to_cols ();
  EXPECT_TRUE (scm_is_null (get_object (f.columns[1], "minimum-distances")));

  Rod over;
  over.item_drul_ = Drul_array<Item *> (b, c);
  over.distance_ = 2.5;
  over.add_to_cols ();
  // Recording the rod replaces its items by their columns, which changes the Rod itself. The
  // distance is stored on the left column under the cell of the right one.
  EXPECT_EQ (over.item_drul_[LEFT], f.columns[1]);
  SCM md = get_object (f.columns[1], "minimum-distances");
  ASSERT_TRUE (scm_is_pair (md));
  EXPECT_TRUE (scm_is_eq (scm_caar (md), f.columns[2]->self_cell ()));
  EXPECT_DOUBLE_EQ (scm_to_double (scm_cdar (md)), 2.5);
}

TEST (Spaceable_grob, rods_and_springs)
{
  Breaking_fixture f ({true, false, true});
  Paper_column *a = f.columns[0];
  Paper_column *b = f.columns[1];
  Paper_column *c = f.columns[2];

  // The largest distance for a pair is the one that counts: the later 1.5 does not lower the 2.0,
  // and the negative distance to c makes no entry at all, so the list stays at length 1.
  Spaceable_grob::add_rod (a, b, 2.0);
  Spaceable_grob::add_rod (a, b, 1.5);
  Spaceable_grob::add_rod (a, c, -1);
  EXPECT_EQ (vo_scm_write_string (scm_cdar (Spaceable_grob::get_minimum_distances (a))),
             "2.0");
  EXPECT_EQ (scm_ilength (Spaceable_grob::get_minimum_distances (a)), 1);
  // A longer rod between the same columns replaces the distance, an
  // equal one keeps it; a distance that is no flonum is compared too.
  Spaceable_grob::add_rod (a, b, 2.5);
  Spaceable_grob::add_rod (a, b, 2.5);
  EXPECT_EQ (vo_scm_write_string (scm_cdar (Spaceable_grob::get_minimum_distances (a))),
             "2.5");
  // Puts an exact 3 in the place of a floating-point number. The following rod of 2.75 is shorter
  // and must lose the comparison, and the distance then reads back as 3.0.
  scm_set_cdr_x (scm_car (Spaceable_grob::get_minimum_distances (a)),
                 scm_from_int (3));
  Spaceable_grob::add_rod (a, b, 2.75);
  EXPECT_EQ (vo_scm_write_string (scm_cdar (Spaceable_grob::get_minimum_distances (a))),
             "3.0");
  EXPECT_EQ (scm_ilength (Spaceable_grob::get_minimum_distances (a)), 1);

  // Springs differ from rods in that the last one added for a pair wins, whatever its length: the
  // spring of 3 is replaced by that of 2. The one to c is kept apart.
  Spaceable_grob::add_spring (a, b, Spring (3, 1));
  Spaceable_grob::add_spring (a, c, Spring (5, 1));
  Spaceable_grob::add_spring (a, b, Spring (2, 1));
  // Entries that are not springs are passed over.
  set_object (a, "ideal-distances",
              scm_cons (scm_cons (scm_from_int (7), b->self_cell ()),
                        get_object (a, "ideal-distances")));
  EXPECT_EQ (Spaceable_grob::get_spring (a, b).distance (), 2);
  EXPECT_EQ (Spaceable_grob::get_spring (a, c).distance (), 5);

  Log_capture capture;
  // No spring was ever added between these two columns. The call reports that with the rank of the
  // left column and falls back to a spring with distance, minimum and both strengths equal to 1.
  Spring const none = Spaceable_grob::get_spring (b, c);
  EXPECT_NE (capture.text ().find ("programming error: No spring between column "
                                   + std::to_string (b->get_rank ())
                                   + " and next one"),
             std::string::npos)
    << capture.text ();
  EXPECT_EQ (none.distance (), 1);
  EXPECT_EQ (none.min_distance (), 1);
  EXPECT_EQ (none.inverse_stretch_strength (), 1);
  EXPECT_EQ (none.inverse_compress_strength (), 1);
}

TEST (Spacing_options, duration_space)
{
  Spacing_options defaults;
  struct Duration
  {
    long long num, den;
    double space;
  } const plain[] = {{1, 8, 2.4}, {1, 4, 3.6}, {1, 2, 4.8}, {1, 16, 1.8}};
  // Starting from the eighth at 2.4, each doubling adds one increment of 1.2: 3.6 for the quarter
  // and 4.8 for the half. Below the eighth the space shrinks more slowly: the sixteenth loses half
  // an increment and gets 1.8.
  for (Duration const &d : plain)
    EXPECT_NEAR (defaults.get_duration_space (Rational (d.num, d.den)),
                 d.space, 1e-12)
      << d.num << "/" << d.den;

  // Each row gives the properties of a grob and the three values that must be read from them.
  // Values of the wrong type, as in the second row, count as if they had not been set.
  struct Case
  {
    char const *props;
    double increment, space;
    Rational shortest;
  } const cases[] = {
    // Without the properties: 1.0 and 1.0, the eighth.
    {"", 1.0, 1.0, Rational (1, 8)},
    {"(spacing-increment . x) (shortest-duration-space . \"2\")", 1.0, 1.0,
     Rational (1, 8)},
    {"(spacing-increment . 1.5) (shortest-duration-space . 3)"
     " (common-shortest-duration . ,(vo:make-moment 1/16))",
     1.5, 3.0, Rational (1, 16)},
    // A zero main part makes the grace part the reference.
    {"(common-shortest-duration . ,(vo:make-moment 0 1 1 32))", 1.0, 1.0,
     Rational (1, 32)},
    // A reference that is not positive counts as the eighth.
    {"(common-shortest-duration . ,(vo:make-moment 0))", 1.0, 1.0,
     Rational (1, 8)},
    {"(common-shortest-duration . ,(vo:make-moment -1/4))", 1.0, 1.0,
     Rational (1, 8)},
  };
  Breaking_fixture f ({true, false, true});
  for (Case const &c : cases)
    {
      SCOPED_TRACE (c.props);
      Spacing_options o;
      // The options are read from a grob's properties and replace the built-in defaults tested
      // above. Without properties both spaces become 1.0 and not the defaults of a fresh object.
      o.init_from_grob (f.item (test_item_def (c.props), f.columns[1]));
      EXPECT_EQ (o.spacing_increment_, c.increment);
      EXPECT_EQ (o.shortest_duration_space_, c.space);
      EXPECT_EQ (o.common_shortest_, c.shortest);
      EXPECT_FALSE (o.packed_spacing_ || o.uniform_stretching_
                    || o.strict_note_spacing_ || o.strict_grace_spacing_);
      // The reference gets the shortest space; half of it half an
      // increment less; four times it two increments more.
      EXPECT_NEAR (o.get_duration_space (c.shortest), c.space * c.increment,
                   1e-12);
      // For the row with increment 1.5 and space 3 the three results are 3 * 1.5 = 4.5 for the
      // reference, 2.5 * 1.5 = 3.75 for half of it and 5 * 1.5 = 7.5 for four times it.
      Rational half = c.shortest;
      half /= Rational (2);
      EXPECT_NEAR (o.get_duration_space (half), (c.space - 0.5) * c.increment,
                   1e-12);
      Rational four = c.shortest;
      four *= Rational (4);
      EXPECT_NEAR (o.get_duration_space (four), (c.space + 2) * c.increment,
                   1e-12);
    }

  // A space that would be negative or endless is none.
  struct Odd
  {
    char const *props;
    Rational d;
  } const odd[] = {
    {"(shortest-duration-space . 0) (common-shortest-duration . ,(vo:make-moment 1/8))",
     Rational (1, 16)},
    {"(spacing-increment . -1) (common-shortest-duration . ,(vo:make-moment 1/8))",
     Rational (1, 4)},
    {"(spacing-increment . +inf.0) (common-shortest-duration . ,(vo:make-moment 1/8))",
     Rational (1, 4)},
  };
  // The first row would give (0 - 0.5) * 1 = -0.5 and the second (1 + 1) * -1 = -2. The third
  // would be infinite. All three come out as 0.
  for (Odd const &c : odd)
    {
      SCOPED_TRACE (c.props);
      Spacing_options o;
      o.init_from_grob (f.item (test_item_def (c.props), f.columns[1]));
      EXPECT_EQ (o.get_duration_space (c.d), 0.0);
    }

  // Only #t sets a flag.
  Spacing_options flags;
  // The number 1 and the symbol yes are true values in Scheme, but neither switches its flag on,
  // as the two false results show.
  flags.init_from_grob (f.item (
    test_item_def ("(packed-spacing . #t) (uniform-stretching . 1)"
                   " (strict-note-spacing . #t) (strict-grace-spacing . yes)"),
    f.columns[1]));
  EXPECT_TRUE (flags.packed_spacing_);
  EXPECT_FALSE (flags.uniform_stretching_);
  EXPECT_TRUE (flags.strict_note_spacing_);
  EXPECT_FALSE (flags.strict_grace_spacing_);
}
