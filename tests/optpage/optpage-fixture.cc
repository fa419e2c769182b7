/*
 * Builds paper books for the page breaking tests, either from ready-made blocks or from scores
 * whose lines are still to be broken. Scores and titles are made first, then added to a book in
 * order.
 */
#include "optpage-fixture.hh"

#include "linebreak-fixture.hh"
#include "paper-score.hh"
#include "scheme-test.hh"

std::vector<SCM>
Optpage_test::blocks (int count, double height)
{
  std::vector<SCM> ret;
  for (int i = 0; i < count; i++)
    ret.push_back (title (-height, 0));
  return ret;
}

Paper_book *
Optpage_test::book_of (std::vector<SCM> const &blocks, std::string const &vars)
{
  Paper_book *pb = book (vars);
  Paper_score *ps = new Paper_score (pb->paper_);
  SCM systems = scm_c_make_vector (blocks.size (), SCM_EOL);
  for (vsize i = 0; i < blocks.size (); i++)
    scm_c_vector_set_x (systems, i, blocks[i]);
  // The blocks are set as finished systems, so each stands as one line.
  ps->set_paper_systems (systems);
  // Hands the score over to the book, ending its creation protection.
  pb->add_score (ps->unprotect_self ());
  return pb;
}

Paper_score *
Optpage_test::score (vsize columns, std::vector<double> const &gaps,
                     std::vector<vsize> const &forced)
{
  Breaking_fixture f (std::vector<bool> (columns, true));
  for (vsize c : forced)
    set_property (f.columns.at (c), "page-break-permission",
                  vo_symbol2scm ("force"));
  f.process ();
  std::vector<Spring> springs;
  // One spring for each pair of neighbouring columns, so GAPS should hold COLUMNS - 1 values.
  for (double g : gaps)
    springs.push_back (Spring (g, 1));
  add_springs (f, springs);
  return f.score;
}

Paper_book *
Optpage_test::book_with (std::vector<SCM> const &entries, std::string const &vars)
{
  Paper_book *pb = book (vars);
  for (SCM e : entries)
    pb->add_score (e);
  return pb;
}

Paper_book *
Optpage_test::random_book (unsigned seed)
{
  // The same seed repeats the same draws; adding or reordering one changes the rest of the book.
  std::mt19937 random (seed);
  std::vector<SCM> entries;
  int const parts = 2 + int (random () % 3);
  for (int p = 0; p < parts; p++)
    {
      if (random () % 3 == 0)
        entries.push_back (title (-2, 0));
      vsize const columns = 6 + random () % 6;
      std::vector<double> gaps;
      for (vsize c = 0; c + 1 < columns; c++)
        gaps.push_back (15 + double (random () % 300) / 10);
      std::vector<vsize> forced;
      // Candidates lie two to four columns apart and leave out the last two: of 6 columns only
      // column 2 can be forced.
      for (vsize c = 2; c + 2 < columns; c += 2 + random () % 3)
        if (random () % 2)
          forced.push_back (c);
      entries.push_back (score (columns, gaps, forced)->self_cell ());
    }
  return book_with (entries);
}
