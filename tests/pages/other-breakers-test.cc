// The one-page, one-line and page-turn breakers over books of blocks:
// each block stands for one line of a score without columns.
#include "pages-fixture.hh"

#include "one-line-page-breaking.hh"
#include "one-page-breaking.hh"
#include "page-turn-page-breaking.hh"
#include "paper-score.hh"
#include "program-option.hh"
#include "scheme-test.hh"
#include "warn.hh"

#include <string>
#include <vector>

namespace
{
class Breakers_test : public Pages_test
{
protected:
  Paper_book *book_of (std::vector<SCM> const &blocks,
                       std::string const &vars = "")
  {
    Paper_book *pb = book (vars);
    Paper_score *ps = new Paper_score (pb->paper_);
    SCM v = scm_c_make_vector (blocks.size (), SCM_EOL);
    for (vsize i = 0; i < blocks.size (); i++)
      scm_c_vector_set_x (v, i, blocks[i]);
    ps->set_paper_systems (v);
    pb->add_score (ps->unprotect_self ());
    return pb;
  }
  // Each page's number and line count.
  static std::string pages_of (SCM pages)
  {
    return written (scm_call_1 (
      scm ("(lambda (ps) (map (lambda (p) (list (vo:prob-property p"
           " 'page-number) (length (vo:prob-property p 'lines)))) ps))"),
      pages));
  }
  static std::string var (Paper_book *pb, char const *name)
  {
    return written (pb->paper_->c_variable (name));
  }
};

// Blocks of height 2: two to a page of height 4.5.  A column allowing a
// turn allows a line break too.
char const *const turn_props
  = "'page-turn-permission 'allow 'line-break-permission 'allow";
char const *const force_props
  = "'page-turn-permission 'force 'line-break-permission 'allow";

TEST_F (Breakers_test, one_page_fits_the_paper_to_the_music)
{
  struct Case
  {
    char const *last_bottom;
    char const *height;
  } const cases[] = {
    // Offsets 0 and 2, heights 2: the content ends at 4.
    {"((basic-distance . 5) (padding . x))", "14.0"},   // 2 + 5 wins
    {"((basic-distance . 1) (padding . 1.5))", "12.5"}, // 4 + 1.5 wins
    {"((minimum-distance . 3))", "12.0"},               // 2 + 3 vs 4
    {"()", "11.0"},
    {"((basic-distance . 5) junk . 7)", "14.0"}, // read up to the bad end
  };
  for (Case const &c : cases)
    {
      Paper_book *pb = book_of ({title (-2, 0), title (-2, 0)},
                                std::string ("(paper-height . 4.5) (top-margin . 3)"
                                             " (bottom-margin . 4)"
                                             " (last-bottom-spacing . ")
                                  + c.last_bottom + ")");
      Log_capture capture;
      One_page_breaking b (pb);
      // The whole solve sees the tall paper.
      EXPECT_EQ (var (pb, "paper-height"), "1000000");
      EXPECT_EQ (b.paper_height (), 1e6);
      SCM const pages = b.solve ();
      EXPECT_EQ (pages_of (pages), "((1 2))") << c.last_bottom;
      EXPECT_EQ (var (pb, "paper-height"), c.height) << c.last_bottom;
      Prob *page = unsmob<Prob> (scm_car (pages));
      EXPECT_EQ (scm_to_double (get_property (page, "bottom-edge")),
                 std::stod (c.height) - 4);
      EXPECT_EQ (capture.text (),
                 "Calculating line breaks...\nFitting music on 1 page...");
    }
}

TEST_F (Breakers_test, one_line_breakers_without_scores)
{
  // Blocks are no score: no page, the width only the margins.
  for (bool auto_height : {false, true})
    {
      Paper_book *pb = book_of ({title (-2, 0)},
                                "(left-margin . 3) (right-margin . 4)"
                                " (top-margin . 1) (bottom-margin . x)"
                                " (paper-height . 50)");
      SCM pages;
      if (auto_height)
        pages = One_line_auto_height_breaking (pb).solve ();
      else
        pages = One_line_page_breaking (pb).solve ();
      EXPECT_EQ (written (pages), "()");
      EXPECT_EQ (var (pb, "paper-width"), "7.0");
      EXPECT_EQ (var (pb, "paper-height"), auto_height ? "1.0" : "50");
    }
}

TEST_F (Breakers_test, page_turns)
{
  struct Case
  {
    char const *name;
    std::vector<char const *> blocks; // properties of each block
    std::string vars;
    std::string pages;
    std::string first_page;
    std::string log;
  } const cases[] = {
    // Page 1 alone before the first turn; then two pages.
    {"first-segment-one-page",
     {"", turn_props, "", turn_props, "", ""},
     "",
     "((1 2) (2 2) (3 2))",
     "1",
     ""},
    // Four blocks before the only turn: more than page 1, so three pages
    // rather than two and a blank one.
    {"first-turn-too-late",
     {"", "", "", turn_props, "", ""},
     "",
     "((1 2) (2 1) (3 1) (4 2))",
     "1",
     "warning: cannot fit the first page turn onto a single page.  Consider"
     " setting first-page-number to an even number.\n"},
    // With auto-first-page-number the music starts on page 2.
    {"auto-first",
     {"", "", "", turn_props, "", ""},
     "(auto-first-page-number . #t)",
     "((2 2) (3 2) (4 2))",
     "2",
     ""},
    // A forced turn after the one block of page 2 is kept: a blank page
    // 3 follows.
    {"forced-and-blank",
     {"", turn_props, force_props, "", ""},
     "",
     "((1 2) (2 1) (3 0) (4 2))",
     "1",
     ""},
    // A block allowing a turn needs no line break.
    {"block-turn",
     {"", "'page-turn-permission 'allow", "", turn_props, "", ""},
     "",
     "((1 2) (2 2) (3 2))",
     "1",
     ""},
    // The last segment ending on an even page gets no blank page.
    {"no-blank-at-end",
     {"", turn_props, "", ""},
     "",
     "((1 2) (2 2))",
     "1",
     ""},
    // A turn where no page may break is no turn.
    {"not-breakable",
     {"", "'page-turn-permission 'allow 'page-break-permission #f", "",
      turn_props, "", ""},
     "",
     "((1 1) (2 2) (3 1) (4 2))",
     "1",
     "programming error: found a page-turnable place which was not"
     " breakable\n"
     "continuing, cross fingers\n"
     "warning: cannot fit the first page turn onto a single page.  Consider"
     " setting first-page-number to an even number.\n"},
  };
  for (Case const &c : cases)
    {
      std::vector<SCM> blocks;
      for (char const *props : c.blocks)
        blocks.push_back (title (-2, 0, props));
      Paper_book *pb
        = book_of (blocks, "(paper-height . 4.5) (blank-page-penalty . 100) "
                             + c.vars);
      Log_capture capture;
      Page_turn_page_breaking b (pb);
      SCM const pages = b.solve ();
      EXPECT_EQ (pages_of (pages), c.pages) << c.name;
      EXPECT_EQ (var (pb, "first-page-number"), c.first_page) << c.name;
      // The warnings and errors of the log.
      std::string log = capture.text () + "\n", faults;
      for (std::string::size_type at = 0, end; at < log.size (); at = end + 1)
        {
          end = log.find ('\n', at);
          std::string const line = log.substr (at, end - at);
          if (line.rfind ("warning", 0) == 0 || line.rfind ("programming", 0) == 0
              || line.rfind ("continuing", 0) == 0)
            faults += line + "\n";
        }
      EXPECT_EQ (faults, c.log) << c.name;
    }
}

TEST_F (Breakers_test, page_turn_progress_and_scoring)
{
  Paper_book *pb = book_of ({title (-2, 0), title (-2, 0, turn_props),
                             title (-2, 0)},
                            "(paper-height . 4.5)");
  // The range from 0 to 2 would need a turn inside it: no candidate.
  Log_capture capture;
  debug_page_breaking_scoring = true;
  Page_turn_page_breaking b (pb);
  b.solve ();
  debug_page_breaking_scoring = false;
  EXPECT_EQ (capture.text (),
             "Calculating page and line breaks (2 possible page breaks)...\n"
             "page-turn-page-breaking: breaking from 0 to 1\n"
             "break starting at page 1\n"
             "\tdemerits: 0.625000\n"
             "\tsystem count: 2\n"
             "\tpage count: 1\n"
             "\tprevious break: -1[1]\n"
             "page-turn-page-breaking: breaking from 1 to 2\n"
             "break starting at page 2\n"
             "\tdemerits: 63.125000\n"
             "\tsystem count: 1\n"
             "\tpage count: 1\n"
             "\tprevious break: 0\n"
             "page-turn-page-breaking: breaking from 0 to 2[2]\n"
             "Drawing systems...");
}

TEST_F (Breakers_test, total_page_count_counts_to_the_next_turn)
{
  Page_turn_page_breaking::Break_node n;
  struct Case
  {
    int64_t first;
    vsize count;
    int64_t total;
  } const cases[] = {{1, 1, 0}, {1, 2, 2}, {2, 1, 1}, {2, 2, 1}, {2, 3, 3}};
  for (Case const &c : cases)
    {
      n.first_page_number_ = c.first;
      n.page_count_ = c.count;
      EXPECT_EQ (Page_turn_page_breaking::total_page_count (n), c.total)
        << c.first << " " << c.count;
    }
}
} // namespace
