/*
 * Checks mensural glyphs in two ways: the tails of ligature longae and maximae from the points of
 * their outlines, and the stem attachment of diamond heads from a Scheme call. outline_points
 * reads the staged table as text and turns the path data into absolute points.
 */
#include "heads-fixture.hh"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
// The points of glyph NAME's outline in the staged outline table, in
// font units (250 a staff space, y up).
std::vector<std::pair<double, double>>
outline_points (std::string const &name)
{
  std::ifstream in (std::string (VO_TEST_DATADIR)
                    + "/fonts/svg/quenfeld-20.paths");
  // The key includes the quotes around the name, so a longer name with the same beginning does not
  // match.
  std::string line, key = "(\"" + name + "\" . \"";
  std::vector<std::pair<double, double>> pts;
  while (std::getline (in, line))
    {
      if (line.rfind (key, 0) != 0)
        continue;
      std::string const d = line.substr (key.size ());
      char cmd = 0;
      double x = 0, y = 0;
      std::vector<double> nums;
      auto flush = [&] () {
        // H and V take one number and keep the other coordinate, C takes six and the rest two. A C
        // thus yields three points, two control points and the end, so the points enclose the
        // curve but need not lie on it.
        size_t const per = cmd == 'H' || cmd == 'V' ? 1 : cmd == 'C' ? 6 : 2;
        for (size_t i = 0; i + per <= nums.size (); i += per)
          {
            if (cmd == 'H')
              x = nums[i];
            else if (cmd == 'V')
              y = nums[i];
            else
              {
                for (size_t j = 0; j + 2 < per; j += 2)
                  pts.push_back ({nums[i + j], nums[i + j + 1]});
                x = nums[i + per - 2];
                y = nums[i + per - 1];
              }
            pts.push_back ({x, y});
          }
        nums.clear ();
      };
      for (size_t i = 0; i < d.size ();)
        {
          char const c = d[i];
          if (std::isalpha (static_cast<unsigned char> (c)))
            {
              // The numbers gathered so far belong to the previous command and must be used up
              // before cmd changes.
              flush ();
              cmd = c;
              i++;
            }
          else if (c == '-' || std::isdigit (static_cast<unsigned char> (c)))
            {
              char *end = nullptr;
              nums.push_back (std::strtod (d.c_str () + i, &end));
              i = end - d.c_str ();
            }
          else
            i++;
        }
      // No letter follows the last command, so its numbers are still waiting here.
      flush ();
    }
  return pts;
}
} // namespace

TEST (Mensural_glyphs, ligature_longae_and_maximae_have_tails)
{
  start_heads ();
  for (char const *name :
       {"noteheads.sM2ligmensural", "noteheads.sM2blackligmensural",
        "noteheads.sM2semiligmensural", "noteheads.sM3ligmensural",
        "noteheads.sM3blackligmensural", "noteheads.sM3semiligmensural"})
    {
      auto const pts = outline_points (name);
      ASSERT_FALSE (pts.empty ()) << name;
      double right = pts[0].first;
      for (auto const &p : pts)
        right = std::max (right, p.first);
      // Ink in the right half staff space, 2.5 staff spaces below the
      // head's centre on the origin.
      bool tail = false;
      // In font units: within 125 of the right edge and at -625 or lower.
      for (auto const &p : pts)
        tail = tail || (p.first >= right - 125 && p.second <= -2.5 * 250);
      EXPECT_TRUE (tail) << name;
    }
  // The brevis has none.
  for (auto const &p : outline_points ("noteheads.sM1mensural"))
    EXPECT_GT (p.second, -250) << "noteheads.sM1mensural";
}

TEST (Mensural_glyphs, diamonds_attach_at_the_top_middle)
{
  start_heads ();
  // An x of 0 is the middle of the head and a y of 1 its top edge, the same for whole, half and
  // quarter.
  check_heads ({
    {"(map (lambda (log) (vo:note-head::calc-stem-attachment"
     " (item 'NoteHead `((style . mensural) (duration-log . ,log)"
     " (glyph-name . ,(string-append (number->string log) \"mensural\"))))))"
     " '(0 1 2))",
     "((0.0 . 1.0) (0.0 . 1.0) (0.0 . 1.0))"},
  });
}
