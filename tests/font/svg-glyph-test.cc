/*
 * Draws glyphs and text into stencils, has the Scheme framework turn them into an SVG page, and
 * lets Python scripts compare the page with the boxes the stencils claim. svg_page produces the
 * page text and its log; the Svg_glyphs fixture supplies a paper with the needed variables and a
 * temporary directory for the files. Each test writes its inputs there, runs a command through the
 * shell and compares the captured report with the exact text expected.
 */
#include "all-font-metrics.hh"
#include "font-tests.hh"
#include "modified-font-metric.hh"
#include "output-def.hh"
#include "text-interface.hh"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
// The SVG page of DRAWING written by the framework's procedures on
// PAPER, as the framework writes each page.
std::string
svg_page (Output_def *paper, SCM drawing, std::string *log)
{
  // Defined under global names so that the Scheme text below can refer to them; each call replaces
  // the previous values.
  scm_c_define ("svg-test-paper", paper->self_cell ());
  scm_c_define ("svg-test-drawing", drawing);
  Evaluated e = eval (R"((let* ((port (open-output-string))
       (framework (resolve-module '(scm framework-svg)))
       (outputter (vo:make-paper-outputter
                   port ((module-ref framework 'output-table))
                   ((module-ref framework 'unknown-expression-reporter)))))
  ((@@ (scm output-svg) start-page))
  (vo:outputter-dump-string outputter
                            ((module-ref framework 'svg-begin) svg-test-paper))
  (vo:outputter-dump-stencil outputter svg-test-drawing)
  (vo:outputter-dump-string outputter ((module-ref framework 'svg-end)))
  (let ((text (get-output-string port)))
    (vo:outputter-close outputter)
    text)))");
  *log = e.log;
  // e.value is the result in written form, with quotes and escapes. Reading it back as a quoted
  // datum restores the plain SVG text.
  SCM text = scm_c_eval_string (("(quote " + e.value + ")").c_str ());
  return vo_scm2string (text);
}

class Svg_glyphs : public testing::Test
{
protected:
  void SetUp () override
  {
    start_fonts ();
    paper = new Output_def;
    for (auto [name, v] : {std::pair {"output-scale", 1.0},
                           {"paper-width", 210.0}, {"paper-height", 297.0}})
      paper->set_variable (scm_from_utf8_symbol (name), scm_from_double (v));
    dir = std::filesystem::temp_directory_path ()
          / ("vo-svg-glyphs-" + std::to_string (getpid ()));
    std::filesystem::create_directories (dir);
  }
  void TearDown () override
  {
    // Gives up the protection the paper has held since SetUp, which kept it from being collected
    // while a test used it.
    unprotect_smob (paper->self_cell ());
    std::filesystem::remove_all (dir);
  }
  std::string write (std::string const &name, std::string const &text)
  {
    std::string const path = dir + "/" + name;
    std::ofstream (path, std::ios::binary) << text;
    return path;
  }
  Output_def *paper;
  std::string dir;
};

TEST_F (Svg_glyphs, InkFillsTheStencilBoxes)
{
  Font_metric *q = all_fonts_global->find_font ("quenfeld-20");
  Stencil page;
  std::ostringstream expected;
  int n = 0;
  for (double mag : {1.0, 2.0})
    for (char const *glyph : {"noteheads.s2", "clefs.G"})
      {
        Font_metric *view = find_scaled_font (paper, q, mag);
        Stencil s = view->find_by_name (glyph);
        ASSERT_FALSE (s.is_empty ());
        // Apart, on the page: the page's y runs downward from its top.
        Offset at (30 + 50 * n++, -60 * mag);
        s.translate (at);
        Box b = s.extent_box ();
        // Stencil y grows upward and page y downward, so the edges are negated and swapped: a box
        // from -70 to -50 has its top at 50 and its bottom at 70 on the page.
        expected << glyph << " " << mag << " " << b[X][LEFT] << " "
                 << b[X][RIGHT] << " " << -b[Y][RIGHT] << " " << -b[Y][LEFT]
                 << "\n";
        page.add_stencil (s);
      }
  std::string log;
  std::string const svg
    = write ("page.svg", svg_page (paper, page.smobbed_copy (), &log));
  EXPECT_EQ (log, "");
  std::string const boxes = write ("boxes.txt", expected.str ());
  std::string const conf = write ("fonts.conf", "<?xml version=\"1.0\"?>\n"
                                                "<fontconfig></fontconfig>\n");
  std::string const table
    = std::string (VO_TEST_DATADIR) + "/fonts/svg/quenfeld-20.paths";
  std::string const out = dir + "/check.txt";
  std::string const command = std::string (VO_PYTHON) + " " VO_TEST_SOURCE
                              "/check-svg-ink.py " + svg + " " + boxes + " "
                              + table + " " + conf + " > " + out + " 2>&1";
  int const status = system (command.c_str ());
  std::ifstream in (out);
  std::string report ((std::istreambuf_iterator<char> (in)), {});
  EXPECT_EQ (status, 0) << report;
  // Two outlines serve four drawn glyphs: each path is written once and used again at the other
  // magnification.
  EXPECT_EQ (report, "noteheads.s2 1 ok\nclefs.G 1 ok\nnoteheads.s2 2 ok\n"
                     "clefs.G 2 ok\npaths 2 uses 4\n");
}

TEST_F (Svg_glyphs, MissingOutlinesWarnOncePerFile)
{
  Font_metric *f = all_fonts_global->find_font ("fixture-full");
  Stencil page;
  for (char const *glyph : {"bad", "boxed", "bad"})
    {
      Stencil s = f->find_by_name (glyph);
      s.translate (Offset (20, -20));
      page.add_stencil (s);
    }
  SCM drawing = page.smobbed_copy ();
  // `bad' is drawn twice but warned about once, and the second page warns again, so what has been
  // reported must be forgotten between files.
  for (int file = 0; file < 2; file++)
    {
      std::string log;
      std::string const svg = write ("missing.svg", svg_page (paper, drawing, &log));
      EXPECT_EQ (log, "warning: no outline of glyph `bad' in fixture-full.paths\n");
      std::string const command = std::string (VO_PYTHON)
                                  + " -c 'import sys, xml.dom.minidom as m; "
                                    "d = m.parse(sys.argv[1]); "
                                    "print(len(d.getElementsByTagName(\"path\")), "
                                    "len(d.getElementsByTagName(\"use\")))' "
                                  + svg + " > " + dir + "/out.txt";
      ASSERT_EQ (system (command.c_str ()), 0);
      std::ifstream in (dir + "/out.txt");
      std::string out ((std::istreambuf_iterator<char> (in)), {});
      // Only `boxed' leaves elements behind, one path and one use; neither drawing of `bad' adds
      // an element.
      EXPECT_EQ (out, "1 1\n");
    }
}
TEST_F (Svg_glyphs, TextInkLiesInTheStencilBoxes)
{
  for (auto [name, v] : {std::pair {"text-font-size", 11.0}})
    paper->set_variable (scm_from_utf8_symbol (name), scm_from_double (v));
  paper->set_variable (scm_from_utf8_symbol ("fonts"),
                       scm_c_eval_string ("default-font-tree"));
  SCM chain = scm_c_eval_string ("'(((font-family . roman) (font-size . 6)"
                                 " (font-series . bold)))");
  Stencil page;
  std::ostringstream boxes;
  int n = 0;
  for (char const *text : {"Title", "\xc3\xa9", "y"})
    {
      Stencil s = *unsmob<Stencil> (Text_interface::interpret_markup (
        paper->self_cell (), chain, scm_from_utf8_string (text)));
      ASSERT_FALSE (s.is_empty ()) << text;
      // Baselines at y -40, -80 and -120 keep the three texts well apart for the search margin
      // used in the script.
      s.translate (Offset (30, -40 - 40 * n++));
      Box b = s.extent_box ();
      boxes << b[X][LEFT] << " " << b[X][RIGHT] << " " << -b[Y][UP] << " "
            << -b[Y][DOWN] << "\n";
      page.add_stencil (s);
    }
  std::string log;
  std::string const svg
    = write ("text.svg", svg_page (paper, page.smobbed_copy (), &log));
  EXPECT_EQ (log, "");
  std::string const box_file = write ("boxes.txt", boxes.str ());
  std::string const conf = write ("fonts.conf", "<?xml version=\"1.0\"?>\n"
                                                "<fontconfig></fontconfig>\n");
  // At 254 dots per inch a millimetre is 10 pixels, hence the factor 10: a left edge of 30 becomes
  // 300, and ink is searched from 270. Sideways the ink need only stay inside the box, with 2
  // pixels of slack, as a text's box may be wider than its ink; top and bottom must match within 2
  // pixels. The renderer gets the empty font configuration, so it finds no installed fonts through
  // it.
  std::string const script = write ("ink.py", R"(
import importlib.util, os, subprocess, sys
spec = importlib.util.spec_from_file_location("ink", sys.argv[1])
ink = importlib.util.module_from_spec(spec)
spec.loader.exec_module(ink)
png = sys.argv[2] + ".png"
subprocess.run(["rsvg-convert", "--dpi-x", "254", "--dpi-y", "254", "-o", png,
                sys.argv[2]], check=True,
               env=dict(os.environ, FONTCONFIG_FILE=sys.argv[4]))
width, height, rows = ink.read_png(png)
for line in open(sys.argv[3]):
    l, r, t, b = [float(v) * 10 for v in line.split()]
    got = ink.ink_box(rows, int(l - 30), int(r + 30), int(t - 30), int(b + 30))
    inside = got[0] >= l - 2 and got[1] <= r + 2
    reach = abs(got[2] - t) <= 2 and abs(got[3] - b) <= 2
    print("ok" if inside and reach else "ink %r box %r" % (got, (l, r, t, b)))
)");
  std::string const out = dir + "/ink.txt";
  std::string const command = std::string (VO_PYTHON) + " " + script + " "
                              VO_TEST_SOURCE "/check-svg-ink.py " + svg + " "
                              + box_file + " " + conf + " > " + out + " 2>&1";
  // Errors of the script go to the same file as its output, so a failure there shows up in the
  // report compared below.
  EXPECT_EQ (system (command.c_str ()), 0);
  std::ifstream in (out);
  std::string report ((std::istreambuf_iterator<char> (in)), {});
  EXPECT_EQ (report, "ok\nok\nok\n");
}
} // namespace
