/*
 * Drives the page breaking base class step by step on small hand-made books and compares its
 * numbers, logs and Scheme results with values worked out by hand. A book is built from Scheme
 * paper variables and title blocks, a breaker is constructed on it, and its methods are then
 * called directly. Queries about cached lines or packing first need a line configuration, which
 * the tests set for a range of break positions; page heights, whitespace and line counts can be
 * asked at once. Two tests replace functions in the Scheme module for pages, which outlives the
 * test, so they put the old function back before they end.
 */
#include "pages-fixture.hh"

#include "minimal-page-breaking.hh"
#include "page-breaking.hh"
#include "page-layout-problem.hh"
#include "page-spacing.hh"
#include "paper-score.hh"
#include "scheme-test.hh"
#include "stencil.hh"
#include "warn.hh"

#include <cmath>
#include <limits>

namespace
{
// Passes no break predicates and stubs out the solving, so that a test can call the single steps
// itself in the order it wants and no page is made behind its back.
struct Test_breaking : Page_breaking
{
  explicit Test_breaking (Paper_book *pb) : Page_breaking (pb, nullptr, nullptr) {}
  SCM solve () override { return SCM_EOL; }
};

class Page_breaking_test : public Pages_test
{
protected:
  // A book of one score without lines whose blocks are BLOCKS: each
  // stands for one line of the score.
  Paper_book *book_of (std::vector<SCM> const &blocks,
                       std::string const &vars = "")
  {
    // The score must share the book's paper, or the variables in VARS would not reach it. Handing
    // over the result of unprotect_self gives up the score's own protection from garbage
    // collection, so from then on the book keeps it alive.
    Paper_book *pb = book (vars);
    Paper_score *ps = new Paper_score (pb->paper_);
    SCM v = scm_c_make_vector (blocks.size (), SCM_EOL);
    for (vsize i = 0; i < blocks.size (); i++)
      scm_c_vector_set_x (v, i, blocks[i]);
    ps->set_paper_systems (v);
    pb->add_score (ps->unprotect_self ());
    return pb;
  }
};

// Only the outline is set; the tallness, springs and paddings keep their defaults, and a test that
// needs them sets them afterwards.
Line_details
shaped (Interval begin, Interval rest)
{
  Line_details l;
  l.shape_ = Line_shape (begin, rest);
  return l;
}

TEST_F (Page_breaking_test, systems_per_page_settings)
{
  struct Case
  {
    std::string vars;
    // The order is fixed count, maximum, minimum. A fixed count overrides both limits, so the
    // first case expects 3 for all three. Contradictory limits are both dropped to 0, which means
    // no limit. The negative count and the inexact 2.0 of the third case also read as 0, but
    // without a warning.
    int spp, max, min;
    std::string log;
  } const cases[] = {
    {"(systems-per-page . 3) (max-systems-per-page . 4)", 3, 3, 3,
     "warning: ignoring min-systems-per-page and max-systems-per-page because"
     " systems-per-page was set\n"},
    {"(min-systems-per-page . 5) (max-systems-per-page . 2)", 0, 0, 0,
     "warning: min-systems-per-page is larger than max-systems-per-page,"
     " ignoring both values\n"},
    {"(systems-per-page . -2) (max-systems-per-page . 2.0)", 0, 0, 0, ""},
    {"(max-systems-per-page . 4) (min-systems-per-page . 2)", 0, 4, 2, ""},
  };
  for (Case const &c : cases)
    {
      Paper_book *pb = book_of ({title (0, 1)}, c.vars);
      // Capturing starts before the breaker exists, because the settings are read, and complained
      // about, while it is constructed.
      Log_capture capture;
      Test_breaking b (pb);
      EXPECT_EQ (b.systems_per_page (), c.spp) << c.vars;
      EXPECT_EQ (b.max_systems_per_page (), c.max) << c.vars;
      EXPECT_EQ (b.min_systems_per_page (), c.min) << c.vars;
      EXPECT_EQ (capture.text (), c.log);
    }
}

TEST_F (Page_breaking_test, breaks_chunks_and_navigation)
{
  Paper_book *empty = book ();
  {
    // A book without content still has one empty spec and one start position in each list, so code
    // that looks at the first element needs no special case.
    Test_breaking b (empty);
    EXPECT_EQ (b.system_specs ().size (), 1u);
    EXPECT_FALSE (b.system_specs ()[0].pscore_ || b.system_specs ()[0].prob_);
    EXPECT_EQ (b.breaks ().size (), 1u);
    EXPECT_EQ (b.chunks ().size (), 1u);
  }
  Paper_book *pb = book_of ({title (0, 1), title (0, 1), title (0, 1)});
  Test_breaking b (pb);
  // Titles break pages only at the end without a predicate; each starts
  // a chunk.
  ASSERT_EQ (b.breaks ().size (), 2u);
  // Index 2 is the last of the three titles. The chunks are the start position plus one for each
  // title, hence 4, while the breaks are only the start and the end.
  EXPECT_EQ (b.breaks ()[1].system_spec_index_, 2u);
  EXPECT_EQ (b.chunks ().size (), 4u);
  EXPECT_EQ (b.next_system (b.breaks ()[0]), 0u);
  EXPECT_EQ (b.next_system (b.chunks ()[1]), 1u);
  EXPECT_EQ (b.chunk_list (0, 1).size (), 4u);
  vsize s, e;
  // Lies in the middle of spec 1, at its break 2. As an end it limits the range to 0 to 2, since
  // the start position comes before the spec; as a start it gives 2 to VPOS, since the end
  // position lies in a later spec and the line range is left open.
  Break_position inner (1, 2, nullptr, false);
  b.line_breaker_args (1, b.breaks ()[0], inner, &s, &e);
  EXPECT_EQ (s, 0u);
  EXPECT_EQ (e, 2u);
  b.line_breaker_args (1, inner, b.breaks ()[1], &s, &e);
  EXPECT_EQ (s, 2u);
  EXPECT_EQ (e, VPOS);
  // This position ends its score, so the next system is that of the following spec, 1 + 1 = 2.
  Break_position ends (1, 3, nullptr, true);
  EXPECT_EQ (b.next_system (ends), 2u);
  // Inside a title means after it.
  EXPECT_EQ (b.next_system (inner), 2u);
  {
    Log_capture capture;
    // An empty division matches no configuration. That is reported as a programming error and the
    // call returns instead of aborting.
    b.break_into_pieces (0, 1, Page_breaking::Line_division ());
    EXPECT_EQ (capture.text (),
               "programming error: did not find a valid page breaking"
               " configuration\ncontinuing, cross fingers\n");
  }
}

// Lines that no page break may separate become one record.
TEST_F (Page_breaking_test, compressed_lines_and_tallness)
{
  // Forbidding a page break after this block ties it to the second one; being a title, it counts
  // as a line but not as a non-title line of the merged record.
  SCM first = title (-1, 2, "'page-break-permission #f 'is-title #t");
  SCM second = title (-2, 1);
  SCM third = title (-2, 1);
  Paper_book *pb = book_of ({first, second, third},
                            "(markup-system-spacing . ((padding . 0.5)))");
  Test_breaking b (pb);
  // The configuration must be chosen before its lines can be cached; 0 below is the index of the
  // configuration, not of a line.
  b.set_to_ideal_line_configuration (0, b.last_break_position ());
  b.cache_line_details (0);
  std::vector<Line_details> const &lines = b.cached_line_details ();
  ASSERT_EQ (lines.size (), 2u);
  EXPECT_EQ (lines[0].compressed_lines_count_, 2);
  EXPECT_EQ (lines[0].compressed_nontitle_lines_count_, 1);
  EXPECT_TRUE (lines[0].title_);
  EXPECT_EQ (b.uncompressed_line_details ().size (), 3u);
  // The second block piggybacks on the first, 0.5 apart: 3 + 0.5 + 3
  // from the first's bottom.
  EXPECT_EQ (lines[0].shape_.rest_[UP], 5.5);
  // The merged outline keeps the first block's bottom at -1, so its top is -1 + 6.5 = 5.5. The
  // third block then adds its height of 3 and the padding of 0.5.
  EXPECT_EQ (lines[0].tallness_, 6.5);
  EXPECT_EQ (lines[1].tallness_, 3.5);
}

TEST_F (Page_breaking_test, tallness_of_two_lines)
{
  Paper_book *pb = book_of ({title (-1, 2), title (-2, 1)},
                            "(markup-system-spacing . ((padding . 0.5)"
                            " (minimum-distance . 6)))");
  Test_breaking b (pb);
  b.set_to_ideal_line_configuration (0, b.last_break_position ());
  b.cache_line_details (0);
  std::vector<Line_details> const &lines = b.cached_line_details ();
  ASSERT_EQ (lines.size (), 2u);
  // Nothing stands above the first line, so neither padding nor minimum distance counts: only its
  // height, 2 + 1.
  EXPECT_EQ (lines[0].tallness_, 3);
  // The minimum distance 6 between reference points wins over the
  // padded outlines (4.5): the second hangs to 2 + 6 + 2, 7 below the
  // first's bottom.
  EXPECT_EQ (lines[1].tallness_, 7);
}

TEST_F (Page_breaking_test, page_heights_are_cached)
{
  scm ("(define height-calls 0)");
  SCM const page_module = scm_c_resolve_module ("scm page");
  // The present function is fetched as a value and closed over by the wrapper. Looking it up by
  // name inside the wrapper would find the wrapper itself and recurse without end.
  SCM const plain = scm_variable_ref (
    scm_c_module_lookup (page_module, "calc-printable-height"));
  SCM const counting = scm_call_1 (
    scm ("(lambda (plain) (set! height-calls 0)"
         " (lambda (p) (set! height-calls (+ height-calls 1)) (plain p)))"),
    plain);
  scm_c_module_define (page_module, "calc-printable-height", counting);
  Paper_book *pb = book_of ({title (0, 1)}, "(paper-height . 30)"
                                            " (top-margin . 4) (bottom-margin . 6)");
  {
    Test_breaking b (pb);
    // 30 less the margins 4 and 6. The second request is answered from the cache, so the counter
    // stays at 1.
    EXPECT_EQ (b.page_height (3, false), 20);
    EXPECT_EQ (b.page_height (3, false), 20);
    EXPECT_EQ (written (scm ("height-calls")), "1");
    // Being the last page is part of the cache key, so page 3 is computed anew. The huge page
    // number is computed once and then found again, which makes 3 calls in all.
    b.page_height (3, true);
    b.page_height (2000000000, true);
    b.page_height (2000000000, true);
    EXPECT_EQ (written (scm ("height-calls")), "3");
    // Negative page numbers are not cached: both requests reach Scheme, 3 + 2 = 5.
    b.page_height (-1, false);
    b.page_height (-1, false);
    EXPECT_EQ (written (scm ("height-calls")), "5");
  }
  // The checks above are all EXPECTs, which carry on after a failure, so this line is reached and
  // later tests get the plain function.
  scm_c_module_define (page_module, "calc-printable-height", plain);
}

TEST_F (Page_breaking_test, whitespace_and_line_counts)
{
  Paper_book *pb = book_of ({title (0, 1)},
                            "(top-system-spacing . ((minimum-distance . 5)"
                            " (padding . 1)))"
                            " (last-bottom-spacing . ((minimum-distance . 4)"
                            " (padding . 0.5)))"
                            " (max-systems-per-page . 3)");
  Test_breaking b (pb);
  Line_details l = shaped (Interval (-1, 3), Interval (-2, 2));
  // The larger of the padding and what the minimum distance leaves beyond the outline: 5 - 3 = 2
  // against 1 at the top, 4 - 2 = 2 against 0.5 at the bottom. The next line reaches past both
  // distances (5 - 8 and 4 - 6 are negative), so only the paddings remain.
  EXPECT_EQ (b.min_whitespace_at_top_of_page (l), 2);
  EXPECT_EQ (b.min_whitespace_at_bottom_of_page (l), 2);
  Line_details low = shaped (Interval (-6, 8), Interval (-6, 8));
  EXPECT_EQ (b.min_whitespace_at_top_of_page (low), 1);
  EXPECT_EQ (b.min_whitespace_at_bottom_of_page (low), 0.5);
  // Status 1 means too many lines and 2 too few. The penalty is 1e8 for each line outside the
  // limit: 5 lines against a maximum of 3 cost 2e8, 1 line against a minimum of 2 costs 1e8.
  EXPECT_EQ (b.line_count_status (5), 1);
  EXPECT_EQ (b.line_count_penalty (5), 2e8);
  EXPECT_EQ (b.line_count_status (3), 0);

  Paper_book *few = book_of ({title (0, 1)}, "(min-systems-per-page . 2)");
  Test_breaking f (few);
  EXPECT_EQ (f.line_count_status (1), 2);
  EXPECT_EQ (f.line_count_penalty (1), 1e8);
  EXPECT_EQ (f.line_count_penalty (2), 0);
}

TEST_F (Page_breaking_test, page_spacing)
{
  Paper_book *pb = book_of ({title (0, 1)},
                            "(footnote-padding . 1) (footnote-number-raise . 0.5)"
                            " (footnote-footer-padding . 3)");
  Test_breaking b (pb);
  Line_details tall = shaped (Interval (0, 4), Interval (0, 4));
  tall.tallness_ = 4;
  tall.inverse_hooke_ = 0;
  {
    Page_spacing page (10, &b);
    page.append_system (tall);
    // No springs: the stiffness counts as 0.1.
    EXPECT_DOUBLE_EQ (page.force_, 60);
    // Two lines of 4 would fit in 10, but the last line's bottom padding makes it 14. An over-full
    // page has a force of minus infinity, not a finite compression.
    tall.bottom_padding_ = 6;
    page.append_system (tall);
    EXPECT_EQ (page.force_, -std::numeric_limits<double>::infinity ());
    tall.bottom_padding_ = 0;
  }
  {
    // Prepending on a fresh page counts full heights, then tallness.
    Line_details a = shaped (Interval (-1, 1), Interval (-1, 1));
    // The tallness of 5 differs from the full height of 2 to show which of them is counted. The
    // top line of a page counts 2; once another is put above it, it counts 5, giving 2 + 5 = 7.
    // Appending must reach the same sum and force.
    a.tallness_ = 5;
    a.inverse_hooke_ = 1;
    Page_spacing up (20, &b);
    up.prepend_system (a);
    EXPECT_EQ (up.rod_height_, 2);
    up.prepend_system (a);
    EXPECT_EQ (up.rod_height_, 7);
    Page_spacing down (20, &b);
    down.append_system (a);
    down.append_system (a);
    EXPECT_EQ (down.rod_height_, 7);
    EXPECT_EQ (up.force_, down.force_);
  }
  {
    // The separator once, the footer correction again.
    Page_spacing page (100, &b);
    Line_details n;
    n.footnote_heights_ = {2};
    // Padding 1, number raise 0.5, note 2 and footer padding 3 make 6.5. The page remembers that
    // it has footnotes, so the second call leaves out the opening 1 + 0.5 and gives 1 + 3, plus
    // 0.25 for the in-note. The order of the two calls matters.
    EXPECT_EQ (page.account_for_footnotes (n), 6.5);
    n.footnote_heights_ = {1};
    n.in_note_heights_ = {0.25};
    EXPECT_EQ (page.account_for_footnotes (n), 4.25);
  }
}

TEST_F (Page_breaking_test, packing_and_demerits)
{
  std::vector<SCM> blocks;
  for (int i = 0; i < 5; i++)
    blocks.push_back (title (-6, 0));
  {
    Paper_book *pb = book_of (blocks, "(paper-height . 20)");
    Test_breaking b (pb);
    b.set_to_ideal_line_configuration (0, b.last_break_position ());
    Page_spacing_result r = b.pack_systems_on_least_pages (0, 1);
    // Three blocks of 6 take 18 of 20 and a fourth would need 24. The 2 left over is shared by
    // three springs, force 2/3; the second page has 8 left for two springs, force 4. The demerits
    // are the squared forces times the weight of 10.
    EXPECT_EQ (r.systems_per_page_, std::vector<vsize> ({3, 2}));
    ASSERT_EQ (r.force_.size (), 2u);
    EXPECT_DOUBLE_EQ (r.force_[0], 2.0 / 3);
    EXPECT_DOUBLE_EQ (r.force_[1], 4);
    EXPECT_DOUBLE_EQ (r.demerits_, 10 * (4.0 / 9 + 16));
  }
  {
    // A forced break closes the page; the last page of a ragged-last
    // book costs nothing.
    set_property (unsmob<Prob> (blocks[0]), "page-break-permission",
                  scm ("'force"));
    // The blocks are shared with the first book and the forced break was set on them in place, so
    // this case has to come second.
    Paper_book *pb = book_of (blocks, "(paper-height . 20)"
                                      " (ragged-last-bottom . #t)");
    Test_breaking b (pb);
    b.set_to_ideal_line_configuration (0, b.last_break_position ());
    Page_spacing_result r = b.pack_systems_on_least_pages (0, 1);
    EXPECT_EQ (r.systems_per_page_, std::vector<vsize> ({1, 3, 1}));
    // The first page holds one block of 6, force 14, and the second three, force 2/3. The ragged
    // last page adds nothing.
    EXPECT_DOUBLE_EQ (r.demerits_, 10 * (14.0 * 14 + 4.0 / 9));
  }
}

TEST_F (Page_breaking_test, making_pages)
{
  SCM a = title (-2, 0);
  SCM b2 = title (-2, 0);
  SCM c = title (-2, 0, "'labels '(fine)");
  Paper_book *pb = book_of ({a, b2, c}, "(first-page-number . 3) (paper-height . 10)"
                                         " (label-page-table . ((old . 1)))");
  Test_breaking b (pb);
  std::string log;
  SCM pages;
  {
    Log_capture capture;
    // The lines for each page are given outright, so no configuration has to be set first.
    pages = b.make_pages ({2, 1}, b.systems ());
    log = capture.text ();
  }
  EXPECT_EQ (log, "");
  EXPECT_EQ (written (scm_call_1 (
               scm ("(lambda (ps) (map (lambda (p) (list (vo:prob-property p"
                    " 'page-number) (length (vo:prob-property p 'lines))"
                    " (vo:prob-property p 'configuration))) ps))"),
               pages)),
             "((3 2 (0.0 2.0)) (4 1 (0.0)))");
  // The labelled block is the only one on the second page, numbered 4 as counting starts at 3. The
  // entry already in the table is kept and the new one goes after it.
  EXPECT_EQ (written (pb->top_paper ()->c_variable ("label-page-table")),
             "((old . 1) (fine . 4))");

  Paper_book *small = book_of ({title (-20, 0), title (-20, 0)},
                               "(paper-height . 10)");
  Test_breaking s (small);
  Log_capture capture;
  s.make_pages ({1, 1}, s.systems ());
  EXPECT_EQ (capture.text (),
             "warning: compressing over-full page by 10.0 staff-spaces\n"
             "warning: page 1 has been compressed\n"
             "warning: compressing over-full page by 10.0 staff-spaces\n"
             "warning: page 2 has been compressed\n");
}
} // namespace

namespace
{
// A page maker that fails costs the book its pages, with one error.
TEST_F (Page_breaking_test, failing_page_maker)
{
  SCM const page_module = scm_c_resolve_module ("scm page");
  SCM const plain
    = scm_variable_ref (scm_c_module_lookup (page_module, "make-page"));
  // Takes any number of arguments, so the failure is the raised error and not a wrong argument
  // count.
  scm_c_module_define (page_module, "make-page",
                       scm ("(lambda args (error \"no pages today\"))"));
  Paper_book *pb = book_of ({title (0, 1), title (0, 1)});
  SCM pages;
  std::string log;
  {
    Log_capture capture;
    // A real breaker is used because its solve goes all the way to making pages, while the stub
    // above returns at once.
    Minimal_page_breaking b (pb);
    pages = b.solve ();
    log = capture.text ();
  }
  scm_c_module_define (page_module, "make-page", plain);
  EXPECT_EQ (written (pages), "()");
  EXPECT_EQ (log, "Calculating line breaks...\nCalculating page breaks...\n"
                  "error: no pages today\n");
}
} // namespace

namespace
{
// Ranks count systems only; the last page of a ragged-last book is spaced
// with the force of the page before it.
TEST_F (Page_breaking_test, ranks_and_the_ragged_last_page)
{
  // Both spacings get the same distance and stretchability on purpose: the gap compared on page 1
  // is from a title to a system, the one on page 2 between two systems, and only with equal
  // springs does an equal force give equal gaps.
  Paper_book *pb = book_of ({title (0, 1)},
                            "(paper-height . 40) (ragged-last-bottom . #t)"
                            " (markup-system-spacing . ((basic-distance . 4)"
                            " (stretchability . 4)))"
                            " (system-system-spacing . ((basic-distance . 4)"
                            " (stretchability . 4)))");
  Test_breaking b (pb);
  System *s1 = system ({{-5, 1}}, 0);
  System *s2 = system ({{-1, 1}}, 1);
  System *s3 = system ({{-1, 1}}, 2);
  System *s4 = system ({{-1, 1}}, 3);
  SCM t = title (-1, 0);
  SCM lines = scm_list_n (s1->self_cell (), t, s2->self_cell (),
                          s3->self_cell (), s4->self_cell (), SCM_UNDEFINED);
  SCM pages;
  {
    Log_capture capture;
    pages = b.make_pages ({3, 2}, lines);
  }
  // The title between the first two systems takes no rank, so the second system has rank 1 and not
  // 2. Counting starts again at 0 on the next page.
  EXPECT_EQ (written (get_property (s1, "rank-on-page")), "0");
  EXPECT_EQ (written (get_property (s2, "rank-on-page")), "1");
  EXPECT_EQ (written (get_property (s3, "rank-on-page")), "0");
  EXPECT_EQ (written (get_property (s4, "page-number")), "2");
  std::vector<double> first, last;
  SCM c1 = get_property (unsmob<Prob> (scm_car (pages)), "configuration");
  SCM c2 = get_property (unsmob<Prob> (scm_cadr (pages)), "configuration");
  // Page 1 is stretched to the bottom; page 2 takes its force, so its
  // two systems stand as far apart as the last two of page 1.
  double const gap1 = scm_to_double (scm_caddr (c1)) - scm_to_double (scm_cadr (c1));
  double const gap2 = scm_to_double (scm_cadr (c2)) - scm_to_double (scm_car (c2));
  // More than the basic distance of 4 shows that page 1 really was stretched; otherwise the
  // equality below would hold without any force being carried over.
  EXPECT_GT (gap1, 4);
  EXPECT_DOUBLE_EQ (gap2, gap1);
  // Filled, page 2 would reach the bottom: 40 less its margins of 1.
  EXPECT_LT (scm_to_double (scm_cadr (c2)), 38);
}

// Each book writes its labels into its own copy of the paper.
TEST_F (Page_breaking_test, labels_stay_with_their_book)
{
  Paper_book *shared = book ("(paper-height . 10)");
  std::vector<std::string> tables;
  for (int request = 0; request < 2; request++)
    {
      Paper_book *pb = book_of ({title (-1, 0, request ? "" : "'labels '(x)")});
      // Scaling by 1.0 changes no size but yields a separate paper. It must be put in place before
      // the pages are made, since that is when the labels are written.
      pb->paper_ = scale_output_def (shared->paper_, 1.0);
      Test_breaking b (pb);
      b.make_pages ({1}, b.systems ());
      tables.push_back (written (pb->top_paper ()->c_variable ("label-page-table")));
    }
  // The second book has no labels and must show an empty table, not the x of the first. The shared
  // paper must not have gained the variable at all.
  EXPECT_EQ (tables, std::vector<std::string> ({"((x . 1))", "()"}));
  EXPECT_EQ (shared->paper_->c_variable ("label-page-table"), SCM_UNDEFINED);
}
} // namespace

namespace
{
TEST_F (Page_breaking_test, blank_page_penalty_of_the_range)
{
  Paper_book *pb = book_of ({title (0, 1), title (0, 1)},
                            "(blank-last-page-penalty . 7)"
                            " (blank-page-penalty . 3)");
  Test_breaking b (pb);
  b.set_to_ideal_line_configuration (0, b.last_break_position ());
  EXPECT_TRUE (b.is_last ());
  EXPECT_EQ (b.blank_page_penalty (), 7);
  // This range ends at the first break position, short of the book's end, so the ordinary blank
  // page penalty of 3 replaces the last page's 7.
  b.set_to_ideal_line_configuration (0, 0);
  EXPECT_FALSE (b.is_last ());
  EXPECT_EQ (b.blank_page_penalty (), 3);
}
} // namespace
