// Glyph outlines in skylines: the contour reader, the fixtures' squares,
// named glyphs of the music font, text glyphs, and trill lines drawn for
// grobs.

#include "all-font-metrics.hh"
#include "font-tests.hh"
#include "freetype-outline.hh"
#include "grob.hh"
#include "guile-init.hh"
#include "line-interface.hh"
#include "modified-font-metric.hh"
#include "pango-font.hh"
#include "stencil-integral.hh"
#include "warn.hh"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace
{
using Segment = Lazy_skyline_pair::Segment;

// A contour of POINTS, closed, read with ORIENTATION along HORIZON.
Skyline_pair
contour (std::vector<Offset> const &points, int orientation, Axis horizon)
{
  Lazy_skyline_pair acc (horizon);
  Path_interpreter p (&acc, Transform::identity, orientation);
  p.moveto (points[0]);
  for (size_t i = 1; i <= points.size (); i++)
    p.lineto (points[i % points.size ()]);
  acc.merge ();
  return acc.skylines_;
}

TEST (Path_interpreter, SidesOfASquareByOrientation)
{
  std::vector<Offset> const clockwise
    = {Offset (0, 0), Offset (0, 1), Offset (1, 1), Offset (1, 0)};
  std::vector<Offset> const counter
    = {Offset (0, 0), Offset (1, 0), Offset (1, 1), Offset (0, 1)};
  struct Case
  {
    char const *name;
    std::vector<Offset> const &points;
    int orientation;
    // Where the UP and DOWN (RIGHT and LEFT) sides end up.
    double up, down;
  } const cases[] = {
    {"TrueType, clockwise", clockwise, 1, 1, 0},
    {"CFF, counter-clockwise", counter, -1, 1, 0},
    {"CFF, clockwise", clockwise, -1, 0, 1},
    {"TrueType, counter-clockwise", counter, 1, 0, 1},
  };
  for (Case const &c : cases)
    for (Axis a : {X, Y})
      {
        Skyline_pair const s = contour (c.points, c.orientation, a);
        EXPECT_EQ (s[UP].height (0.5), c.up) << c.name << " axis " << a;
        EXPECT_EQ (s[DOWN].height (0.5), c.down) << c.name << " axis " << a;
        EXPECT_EQ (s.left (), 0) << c.name;
        EXPECT_EQ (s.right (), 1) << c.name;
      }
}

TEST (Path_interpreter, PiecesOfCurves)
{
  struct Case
  {
    char const *name;
    double scale;
    Offset c1, c2, to;
    // Pieces for one side, pieces for both.
    size_t directed, shared;
  } const cases[] = {
    // Counted along the transformed chord, not the control polygon.
    {"chord 0.3", 1, Offset (0.1, 5), Offset (0.2, 5), Offset (0.3, 0), 1, 1},
    {"chord 1.0", 1, Offset (0.3, 1), Offset (0.6, 1), Offset (1, 0), 4, 1},
    {"chord 1.0 after scaling", 10, Offset (0.03, 0.1), Offset (0.06, 0.1),
     Offset (0.1, 0), 4, 1},
    {"chord 0", 1, Offset (1, 1), Offset (-1, 1), Offset (0, 0), 1, 1},
    {"chord 10.1", 1, Offset (3, 1), Offset (6, 1), Offset (10.1, 0), 49, 1},
    // Finite ends too far apart to count: the chord alone.
    {"chord beyond doubles", 1e308, Offset (0, 1), Offset (1, 1),
     Offset (1.5, 0), 0, 1},
  };
  for (Case const &c : cases)
    {
      Lazy_skyline_pair acc (X);
      Transform tr;
      tr.scale (c.scale, c.scale);
      Offset const start = c.name == std::string ("chord beyond doubles")
                             ? Offset (-1.5, 0)
                             : Offset (0, 0);
      Path_interpreter p (&acc, tr, 1);
      p.moveto (start);
      p.curve3to (c.c1, c.c2, c.to);
      EXPECT_EQ (acc.directed_segments_[UP].size ()
                   + acc.directed_segments_[DOWN].size (),
                 c.directed)
        << c.name;
      ASSERT_EQ (acc.shared_segments_.size (), c.shared) << c.name;
      // The last piece ends at the curve's end, mapped.
      EXPECT_EQ (acc.shared_segments_[0][RIGHT][X], tr (c.to)[X]) << c.name;
      EXPECT_EQ (p.current_[X], c.to[X]) << c.name;
    }

  // Two pieces: to the curve's middle, then the end for both sides.
  Lazy_skyline_pair acc (X);
  Path_interpreter p (&acc, Transform::identity, 1);
  p.curve3to (Offset (0.1, 0.4), Offset (0.2, 0.4), Offset (0.3, 0));
  ASSERT_EQ (acc.directed_segments_[UP].size (), 1u);
  EXPECT_DOUBLE_EQ (acc.directed_segments_[UP][0][RIGHT][X], 0.15);
  EXPECT_DOUBLE_EQ (acc.directed_segments_[UP][0][RIGHT][Y], 0.3);
  EXPECT_DOUBLE_EQ (acc.shared_segments_[0][LEFT][X], 0.15);

  // Ends that are not numbers add nothing.
  Lazy_skyline_pair bad (X);
  double const nan = std::numeric_limits<double>::quiet_NaN ();
  Path_interpreter q (&bad, Transform (nan, 0, 0, 1, 0, 0), 1);
  q.curve3to (Offset (1, 1), Offset (2, 1), Offset (3, 0));
  EXPECT_TRUE (bad.shared_segments_.empty ());
  EXPECT_TRUE (bad.directed_segments_[UP].empty ());
  EXPECT_TRUE (bad.directed_segments_[DOWN].empty ());
  EXPECT_EQ (q.current_[X], 3);

  // A conic gives its chord however far its control point lies, and a
  // piece whose ends are not numbers counts as forward.
  Lazy_skyline_pair conic (X);
  Path_interpreter r (&conic, Transform::identity, 1);
  r.curve2to (Offset (0.5, 1000), Offset (1, 0));
  ASSERT_EQ (conic.directed_segments_[UP].size (), 1u);
  EXPECT_EQ (conic.directed_segments_[UP][0][LEFT][X], 0);
  EXPECT_EQ (conic.directed_segments_[UP][0][RIGHT][X], 1);
  EXPECT_EQ (conic.directed_segments_[UP][0][RIGHT][Y], 0);
  r.lineto (Offset (nan, 0));
  EXPECT_EQ (conic.directed_segments_[UP].size (), 2u);
}

class Glyph_outline : public testing::Test
{
protected:
  void SetUp () override { start_fonts (); }
  void TearDown () override
  {
    for (SCM f : held)
      unprotect_smob (f);
  }
  Open_type_font *load (std::string const &name)
  {
    Open_type_font *f = load_font (fixture (name));
    held.push_back (f->self_cell ());
    return f;
  }
  Font_metric *view (Font_metric *f, double mag)
  {
    SCM v = Modified_font_metric::make_scaled_font_metric (f, mag);
    held.push_back (v);
    return unsmob<Font_metric> (v);
  }
  std::vector<SCM> held;
};

TEST_F (Glyph_outline, FixtureSquaresBothWays)
{
  // aMbMc is the square [0, 100] x [0, 100]: clockwise in the TrueType
  // font, counter-clockwise in the CFF one, clockwise again in cffcw.
  struct Case
  {
    char const *font;
    double up, down;
  } const cases[] = {
    {"fixture-tt", 100, 0},
    {"fixture-full", 100, 0},
    {"fixture-cffcw", 0, 100},
  };
  for (Case const &c : cases)
    for (Axis a : {X, Y})
      {
        Open_type_font *f = load (c.font);
        Lazy_skyline_pair acc (a);
        f->add_outline_to_skyline (&acc, Transform::identity,
                                   f->name_to_index ("aMbMc"));
        acc.merge ();
        Skyline_pair const &s = acc.skylines_;
        EXPECT_EQ (s[UP].height (50), c.up) << c.font << " axis " << a;
        EXPECT_EQ (s[DOWN].height (50), c.down) << c.font << " axis " << a;
        EXPECT_EQ (s.left (), 0) << c.font;
        EXPECT_EQ (s.right (), 100) << c.font;
      }

  // The transform maps font units: halved and moved.
  Open_type_font *f = load ("fixture-full");
  Lazy_skyline_pair acc (X);
  vo_FT_add_outline_to_skyline (&acc, Transform (0.5, 0, 0, 0.5, 3, 0),
                                f->get_face (), f->name_to_index ("boxed"));
  acc.merge ();
  EXPECT_EQ (acc.skylines_.left (), 3);
  EXPECT_EQ (acc.skylines_.right (), 53);
  EXPECT_EQ (acc.skylines_[UP].max_height (), 75);
  EXPECT_EQ (acc.skylines_[DOWN].max_height (), -25);

  // A glyph without contours adds nothing.
  Lazy_skyline_pair none (X);
  f->add_outline_to_skyline (&none, Transform::identity,
                             f->name_to_index (".notdef"));
  none.merge ();
  EXPECT_TRUE (none.skylines_.is_empty ());
}

// The skylines of STENCIL along X, or the error that stopped them.
std::string
skyline_error (SCM stencil, Skyline_pair *out)
{
  struct Call
  {
    SCM stencil;
    Skyline_pair *out;
  } call {stencil, out};
  std::string message;
  scm_internal_catch (
    SCM_BOOL_T,
    [] (void *d) -> SCM {
      Call *c = static_cast<Call *> (d);
      *c->out = skylines_from_stencil (c->stencil, SCM_EOL, X);
      return SCM_UNSPECIFIED;
    },
    &call,
    [] (void *m, SCM key, SCM args) -> SCM {
      // The procedure the error names, then its message.
      SCM const subr = scm_is_pair (args) ? scm_car (args) : SCM_BOOL_F;
      *static_cast<std::string *> (m)
        = (scm_is_string (subr) ? vo_scm2string (subr) : std::string ())
          + ": " + vo_error_message (key, args);
      return SCM_UNSPECIFIED;
    },
    &message);
  return message;
}

SCM
named_glyph (Font_metric *f, char const *name)
{
  return Stencil (Box (),
                  scm_list_3 (scm_from_utf8_symbol ("named-glyph"),
                              f->self_cell (), scm_from_utf8_string (name)))
    .smobbed_copy ();
}

TEST_F (Glyph_outline, MusicGlyphWithinItsBox)
{
  Font_metric *q = all_fonts_global->find_font ("quenfeld-20");
  ASSERT_NE (q, nullptr);
  Open_type_font *base = dynamic_cast<Open_type_font *> (q);
  ASSERT_NE (base, nullptr);
  for (double mag : {1.0, 2.0})
    for (char const *glyph : {"noteheads.s2", "clefs.G", "accidentals.sharp"})
      {
        Font_metric *v = view (q, mag);
        Stencil const s = v->find_by_name (glyph);
        ASSERT_FALSE (s.is_empty ()) << glyph;
        Box const b = s.extent_box ();
        double const unit
          = mag * base->design_size () / base->get_units_per_EM ();
        for (Axis a : {X, Y})
          {
            Skyline_pair const p
              = skylines_from_stencil (s.smobbed_copy (), SCM_EOL, a);
            Axis const other = other_axis (a);
            std::string const what = std::string (glyph) + " magnified "
                                     + std::to_string (mag) + " axis "
                                     + std::to_string (a);
            // Inside the box, reaching its sides to a font unit.
            EXPECT_LE (p[UP].max_height (), b[other][UP] + 1e-9) << what;
            EXPECT_GE (p[UP].max_height (), b[other][UP] - unit) << what;
            EXPECT_GE (p[DOWN].max_height (), b[other][DOWN] - 1e-9) << what;
            EXPECT_LE (p[DOWN].max_height (), b[other][DOWN] + unit) << what;
            EXPECT_GE (p.left (), b[a][LEFT] - 1e-9) << what;
            EXPECT_LE (p.left (), b[a][LEFT] + unit) << what;
            EXPECT_LE (p.right (), b[a][RIGHT] + 1e-9) << what;
            EXPECT_GE (p.right (), b[a][RIGHT] - unit) << what;
          }
      }

  // A note head is an outline, not its box: near a corner the skyline
  // lies well inside.
  Font_metric *v = view (q, 2);
  Stencil const head = v->find_by_name ("noteheads.s2");
  Box const b = head.extent_box ();
  Skyline_pair const p
    = skylines_from_stencil (head.smobbed_copy (), SCM_EOL, X);
  double const near_left = b[X][LEFT] + 0.05 * b[X].length ();
  EXPECT_LT (p[UP].height (near_left), b[Y][UP] - 0.1 * b[Y].length ());

  // Moved with its stencil.
  Stencil moved = head;
  moved.translate (Offset (10, -3));
  Skyline_pair const pm
    = skylines_from_stencil (moved.smobbed_copy (), SCM_EOL, X);
  EXPECT_NEAR (pm.left (), p.left () + 10, 1e-9);
  EXPECT_NEAR (pm[UP].max_height (), p[UP].max_height () - 3, 1e-9);
}

TEST_F (Glyph_outline, NamedGlyphCases)
{
  Open_type_font *full = load ("fixture-full");
  Font_metric *v = view (full, 2);
  Skyline_pair p;
  Log_capture capture;
  // The square in millimetres: 100 units of 20 points over 1000, twice.
  EXPECT_EQ (skyline_error (named_glyph (v, "aMbMc"), &p), "");
  double const side = 2 * 100 * 20 * point_constant / 1000;
  EXPECT_DOUBLE_EQ (p[UP].max_height (), side);
  EXPECT_DOUBLE_EQ (p.right (), side);
  EXPECT_DOUBLE_EQ (p[DOWN].max_height (), 0);

  // A name the font lacks adds nothing.
  EXPECT_EQ (skyline_error (named_glyph (v, "no.such"), &p), "");
  EXPECT_TRUE (p.is_empty ());

  // An outline without width: the glyph's box, not an infinite scale.
  Open_type_font *thin = load ("fixture-thin");
  Font_metric *tv = view (thin, 1);
  EXPECT_EQ (skyline_error (named_glyph (tv, "thin"), &p), "");
  Box const box = tv->get_indexed_char_dimensions (thin->name_to_index ("thin"));
  EXPECT_EQ (box[X].length (), point_constant);
  EXPECT_DOUBLE_EQ (p.left (), box[X][LEFT]);
  EXPECT_DOUBLE_EQ (p.right (), box[X][RIGHT]);
  EXPECT_DOUBLE_EQ (p[UP].max_height (), box[Y][UP]);

  // Only a magnified music font: the font itself, or a non-font, is the
  // wrong type.
  for (SCM font : {full->self_cell (), scm_from_int (3)})
    {
      SCM const bad = Stencil (Box (), scm_list_3 (scm_from_utf8_symbol (
                                                     "named-glyph"),
                                                   font,
                                                   scm_from_utf8_string ("a")))
                        .smobbed_copy ();
      std::string const e = skyline_error (bad, &p);
      EXPECT_NE (e.find ("add_named_glyph_segments"), std::string::npos) << e;
      EXPECT_NE (e.find ("position 1 (expecting OpenType font)"),
                 std::string::npos)
        << e;
    }
  EXPECT_EQ (capture.text (), "");
}

// A grob and nothing more.
class Plain_grob : public Grob
{
public:
  explicit Plain_grob (SCM props) : Grob (props) {}
  Plain_grob (Plain_grob const &src) : Grob (src) {}
  Grob *clone () const override { return new Plain_grob (*this); }
};

TEST_F (Glyph_outline, TrillLinesOfTheGrobsFont)
{
  Font_metric *q = all_fonts_global->find_font ("quenfeld-20");
  Stencil const element = q->find_by_name ("scripts.trill_element");
  double const w = element.extent (X).length ();
  ASSERT_GT (w, 0);
  Open_type_font *full = load ("fixture-full");
  struct Case
  {
    Font_metric *font;
    double length;
    size_t elements;
    char const *log;
  } const cases[] = {
    {q, 2.5 * w, 2, ""},
    {q, 0.5 * w, 1, ""},
    {q, 10.5 * w, 10, ""},
    {full, 3, 0,
     "programming error: can't find scripts.trill_element\n"
     "continuing, cross fingers\n"},
  };
  for (Case const &c : cases)
    {
      SCM props = scm_list_2 (
        scm_cons (scm_from_utf8_symbol ("style"),
                  scm_from_utf8_symbol ("trill")),
        scm_cons (scm_from_utf8_symbol ("font"), c.font->self_cell ()));
      Grob *g = new Plain_grob (props);
      SCM const cell = g->unprotect_self ();
      Log_capture capture;
      Stencil const s = Line_interface::line (g, Offset (1, 1),
                                              Offset (1 + c.length, 1));
      EXPECT_EQ (capture.text (), c.log) << c.length;
      // One named glyph per element.
      std::string const expr = vo_scm_write_string (s.expr ());
      size_t n = 0;
      for (size_t at = expr.find ("scripts.trill_element");
           at != std::string::npos;
           at = expr.find ("scripts.trill_element", at + 1))
        n++;
      EXPECT_EQ (n, c.elements) << c.length << " " << expr;
      if (c.elements)
        {
          EXPECT_NEAR (s.extent (X)[LEFT], 1, 1e-9);
        }
      scm_remember_upto_here_1 (cell);
    }
}
// TEXT set in the roman text font of a paper at output scale 1.
SCM
text_stencil (std::string const &text)
{
  Evaluated e = eval (R"((define outline-paper
  (let ((p (vo:make-output-def)))
    (for-each (lambda (kv) (vo:output-def-set-variable! p (car kv) (cdr kv)))
              '((output-scale . 1) (text-font-size . 11)))
    p)))");
  EXPECT_EQ (e.log, "");
  std::string const call = "(interpret-markup outline-paper"
                           " '(((font-family . roman))) \""
                           + text + "\")";
  return scm_c_eval_string (call.c_str ());
}

TEST_F (Glyph_outline, TextGlyphsWithinPangosBox)
{
  Log_capture capture;
  // Pango's box: X logical, Y ink, both to a device pixel of 1/1200 in,
  // which the outline's scale may overshoot.
  double const pixel = 72.0 / 1200;
  for (char const *text : {"Hello", "gy", "x y"})
    {
      SCM const s = text_stencil (text);
      Box const b = unsmob<Stencil> (s)->extent_box ();
      Skyline_pair p;
      ASSERT_EQ (skyline_error (s, &p), "") << text;
      std::string const what = std::string ("\"") + text + "\"";
      EXPECT_LE (p[UP].max_height (), b[Y][UP] + pixel) << what;
      EXPECT_GE (p[UP].max_height (), b[Y][UP] - pixel) << what;
      EXPECT_GE (p[DOWN].max_height (), b[Y][DOWN] - pixel) << what;
      EXPECT_LE (p[DOWN].max_height (), b[Y][DOWN] + pixel) << what;
      EXPECT_GE (p.left (), b[X][LEFT] - pixel) << what;
      EXPECT_LE (p.right (), b[X][RIGHT] + pixel) << what;
      Skyline_pair const side = skylines_from_stencil (s, SCM_EOL, Y);
      EXPECT_LE (side[UP].max_height (), b[X][RIGHT] + pixel) << what;
      EXPECT_GE (side[DOWN].max_height (), b[X][LEFT] - pixel) << what;
    }

  // An A reaches left of its origin as far as Pango's ink of it, and is
  // an outline, not a box: its apex stands above its feet.
  SCM const a = text_stencil ("A");
  Box const ab = unsmob<Stencil> (a)->extent_box ();
  SCM const font = scm_cadr (unsmob<Stencil> (a)->expr ());
  Pango_font const *pf = dynamic_cast<Pango_font *> (unsmob<Font_metric> (font));
  ASSERT_NE (pf, nullptr);
  Box const ink
    = pf->get_scaled_indexed_char_dimensions (pf->name_to_index ("A"));
  Skyline_pair p;
  ASSERT_EQ (skyline_error (a, &p), "");
  EXPECT_NEAR (p.left (), ink[X][LEFT], pixel);
  EXPECT_NEAR (p.right (), ink[X][RIGHT], pixel);
  EXPECT_NEAR (p[UP].max_height (), ab[Y][UP], pixel);
  double const near_left = p.left () + 0.1 * (p.right () - p.left ());
  EXPECT_LT (p[UP].height (near_left), ab[Y][UP] - 0.3 * ab[Y].length ());

  // A space has no ink: it adds its box, as wide as its advance.
  SCM const space = text_stencil (" ");
  ASSERT_EQ (skyline_error (space, &p), "");
  EXPECT_FALSE (p.is_empty ());
  EXPECT_NEAR (p.right () - p.left (),
               unsmob<Stencil> (space)->extent (X).length (), 1e-9);

  // A glyph given by its index, or named but missing from the font,
  // adds the box the string gives it.
  SCM const boxes
    = Stencil (Box (),
               scm_list_n (scm_from_utf8_symbol ("glyph-string"), font,
                           scm_from_utf8_string ("X"), scm_from_double (3.8),
                           SCM_BOOL_T,
                           scm_c_eval_string ("'((1 (0 . 1) 0 0 7)"
                                              " (1 (0 . 2) 0 0 \"no.such\"))"),
                           SCM_UNDEFINED))
        .smobbed_copy ();
  ASSERT_EQ (skyline_error (boxes, &p), "");
  EXPECT_DOUBLE_EQ (p[UP].height (0.5), 1);
  EXPECT_DOUBLE_EQ (p[UP].height (1.5), 2);
  EXPECT_DOUBLE_EQ (p.right (), 2);

  // Only a text font draws glyph strings, only a music font named glyphs.
  Font_metric *music = view (all_fonts_global->find_font ("quenfeld-20"), 1);
  struct Wrong
  {
    char const *head;
    SCM font;
    char const *procedure;
    char const *type;
  } const wrong[] = {
    {"glyph-string", music->self_cell (), "add_glyph_string_segments",
     "Pango font"},
    {"glyph-string", scm_from_int (3), "add_glyph_string_segments",
     "Pango font"},
    {"named-glyph", font, "add_named_glyph_segments", "OpenType font"},
  };
  for (Wrong const &w : wrong)
    {
      SCM const args
        = std::string (w.head) == "named-glyph"
            ? scm_list_1 (scm_from_utf8_string ("a"))
            : scm_list_4 (scm_from_utf8_string ("X"), scm_from_int (1),
                          SCM_BOOL_F, SCM_EOL);
      SCM const bad = Stencil (Box (), scm_cons2 (scm_from_utf8_symbol (w.head),
                                                  w.font, args))
                        .smobbed_copy ();
      std::string const e = skyline_error (bad, &p);
      EXPECT_NE (e.find (w.procedure), std::string::npos) << e;
      EXPECT_NE (e.find (std::string ("position 1 (expecting ") + w.type + ")"),
                 std::string::npos)
        << e;
    }
  EXPECT_EQ (capture.text (), "");
}

} // namespace
