// Text fonts, font selection and markup on the staged data directory.

#include "all-font-metrics.hh"
#include "font-interface.hh"
#include "font-select.hh"
#include "font-tests.hh"
#include "modified-font-metric.hh"
#include "output-def.hh"
#include "pango-font.hh"
#include "test-grob.hh"
#include "text-interface.hh"
#include "vora-guile.hh"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
// Counts matches that don't overlap, since each search resumes just past the previous match: "aa"
// is found twice in "aaaa". `part` must not be empty, because the position advances by its size
// and the loop would never end.
size_t
count (std::string const &s, std::string const &part)
{
  size_t n = 0;
  for (size_t p = s.find (part); p != std::string::npos;
       p = s.find (part, p + part.size ()))
    n++;
  return n;
}

// A paper at output scale 1 with the default paper's font variables, as
// `tp', its text chain as `props', and the back end `vtest', which binds
// utf-8-string.
void
define_paper ()
{
  // The Scheme definitions live for the whole process, so every test in this program shares one
  // `tp`. A test that needs other paper variables must clone `tp` or build its own output
  // definition.
  static bool done = false;
  if (done)
    return;
  // Set before the evaluation, so a setup that fails is reported once and is not run again by each
  // later `run` or `paper` call.
  done = true;
  // `with-backend` puts the back end back to svg, not to the one before, so it does not nest with
  // another back end. `text-of` relies on the vtest expression being (utf-8-string description
  // text inner): its third element is the text after replacements. Extra alists given to `text-of`
  // go in front of `props` and so are looked up first. `width` is the right edge minus the left
  // edge of the X extent.
  Evaluated e = eval (R"((begin
  (define tp (vo:make-output-def))
  (for-each (lambda (kv) (vo:output-def-set-variable! tp (car kv) (cdr kv)))
            `((output-scale . 1) (text-font-size . 11)
              (fonts . ,default-font-tree) (staff-space . 1)
              (font-defaults . ((font-encoding . zintMusic)))
              (text-font-defaults . ((font-family . roman) (word-space . 0.6)
                                     (baseline-skip . 3)))))
  (define props (list (vo:output-def-lookup tp 'text-font-defaults)))
  (define (vtest-utf-8-string . args) "")
  (module-define! (resolve-module '(scm output-vtest)) 'utf-8-string
                  vtest-utf-8-string)
  (define (with-backend name thunk)
    (dynamic-wind (lambda () (vo:set-option 'backend name))
                  thunk
                  (lambda () (vo:set-option 'backend 'svg))))
  (define (text-of markup . chain)
    (with-backend 'vtest
      (lambda ()
        (caddr (vo:stencil-expr
                (interpret-markup tp (append chain props) markup))))))
  (define (width s)
    (let ((x (vo:stencil-extent s 0))) (- (cdr x) (car x))))))");
  // The last form is a define, which yields the unspecified value, so any other text means that an
  // earlier form raised. ASSERT leaves only this function: the caller goes on and evaluates its
  // expression without the missing definitions.
  ASSERT_EQ (e.value, "#<unspecified>") << e.log;
}

Evaluated
run (std::string const &expr)
{
  // Tests can use `tp`, `props` and the helpers in any order, or when run alone, because each
  // evaluation first makes sure that they exist.
  define_paper ();
  return eval (expr);
}

Output_def *
paper ()
{
  define_paper ();
  // The Scheme variable `tp` keeps the definition alive, so callers use the pointer without
  // protecting or releasing it.
  return unsmob<Output_def> (scm_c_eval_string ("tp"));
}

// Each expression's written value.
struct Expr_case
{
  char const *expr;
  // Compared with the written form, so an expected Scheme string carries its own quotes inside the
  // C++ literal.
  char const *value;
};

void
check_values (std::vector<Expr_case> const &cases)
{
  for (auto const &c : cases)
    {
      Evaluated e = run (c.expr);
      // A non-fatal check, so one wrong case does not hide the ones after it. The expression and
      // its log are printed to tell the cases apart.
      EXPECT_EQ (e.value, c.value) << c.expr << "\n" << e.log;
    }
}

// The Pango description string of a text font.
std::string
description (Font_metric *f)
{
  // The cast gives null for a null font as well as for another kind of metric, so a failed lookup
  // shows up as a readable mismatch and not as a crash.
  Pango_font *p = dynamic_cast<Pango_font *> (f);
  return p ? p->description_string () : "(not a text font)";
}
} // namespace

TEST (Text_font, GlyphStringsUnderSvgWrapperUnderATextBackEnd)
{
  // A glyph-string expression holds, in order, the head, the font, the PostScript name, the size,
  // a flag that is #t for a CID font, and the glyph list. Element 4 of each glyph is its name or
  // number. The sizes expected below are one Pango unit apart: the run has 3958 / 1024 =
  // 3.865234375 and the description string has 3959 / 1024 = 3.8662109375.
  check_values ({
    // Under svg: one run of named glyphs from the real face.
    {"(let ((e (vo:stencil-expr (interpret-markup tp props \"Hello\"))))"
     " (list (car e) (eq? (cadr e) (vo:paper-get-font tp props)) (caddr e)"
     "  (list-ref e 4) (map (lambda (g) (list-ref g 4)) (list-ref e 5))))",
     "(glyph-string #t \"TeXGyreSchola-Regular\" #f (\"H\" \"e\" \"l\" \"l\" \"o\"))"},
    // The run's size is the description's, in points.
    {"(cadddr (vo:stencil-expr (interpret-markup tp props \"H\")))",
     "3.865234375"},
    // Under a back end with utf-8-string: the wrapper, the origin in the box.
    {"(with-backend 'vtest (lambda () (let* ((s (interpret-markup tp props"
     " \"Hello\")) (e (vo:stencil-expr s))) (list (car e) (cadr e) (caddr e)"
     " (car (cadddr e)) (<= (car (vo:stencil-extent s 0)) 0)"
     " (<= (car (vo:stencil-extent s 1)) 0 (cdr (vo:stencil-extent s 1)))))))",
     "(utf-8-string \"roman, 3.8662109375\" \"Hello\" glyph-string #t #t)"},
    // No runs: the wrapper of nothing, the zero box.
    {"(with-backend 'vtest (lambda () (let ((s (vo:text-interface::interpret-string"
     " tp props \"\"))) (list (vo:stencil-expr s) (vo:stencil-extent s 0)"
     " (vo:stencil-extent s 1)))))",
     "((utf-8-string \"roman, 3.8662109375\" \"\" ()) (0.0 . 0.0) (0.0 . 0.0))"},
    {"(vo:stencil-expr (vo:text-interface::interpret-string tp props \"\"))",
     "()"},
    // A newline keeps one baseline: the box of "ab" in height.
    {"(equal? (vo:stencil-extent (interpret-markup tp props \"a\nb\") 1)"
     " (vo:stencil-extent (interpret-markup tp props \"ab\") 1))",
     "#t"},
  });
}

TEST (Text_font, AFallbackRunFollowsTheFirst)
{
  // Cyrillic is not in TeX Gyre Schola: DejaVu Serif sets it.
  Evaluated e = run (R"((let* ((s (interpret-markup tp props "a\u0416"))
         (e (vo:stencil-expr s))
         (a (vo:stencil-extent (interpret-markup tp props "a") 0)))
    (list (car e)
          (map (lambda (part)
                 (if (eq? (car part) 'translate-stencil)
                     (list (car part) (< (abs (- (caadr part) (cdr a))) 1e-9)
                           (caddr (caddr part)))
                     (list (car part) (caddr part))))
               (cdr e)))))");
  // The later run stands first in the combined expression, so the parts are in the reverse of
  // reading order. It is moved right by the right edge of "a" measured alone, within 1e-9 because
  // the edges are floating-point sums. Only the moved part is wrapped in translate-stencil, which
  // is why the Scheme above unpacks the two kinds differently.
  EXPECT_EQ (e.value, "(combine-stencil ((translate-stencil #t \"DejaVuSerif\")"
                      " (glyph-string \"TeXGyreSchola-Regular\")))")
    << e.log;
}

TEST (Text_font, MusicStringsToPathsDropsTheWrapperOnlyForMusic)
{
  struct Case
  {
    char const *option;
    char const *chain;
    char const *head;
  };
  // The glyphs stay bare only when the option is on and the chain asks for the music encoding. The
  // other two cases each take away one of these conditions and get the wrapper back.
  Case const cases[] = {
    {"#t", "'(((font-name . \"roman\") (font-encoding . zintMusic)))",
     "glyph-string"},
    {"#t", "'(((font-name . \"roman\")))", "utf-8-string"},
    {"#f", "'(((font-name . \"roman\") (font-encoding . zintMusic)))",
     "utf-8-string"},
  };
  for (auto const &c : cases)
    {
      // The option is global, so it is set inside dynamic-wind and returns to #f even when the
      // interpretation raises. Otherwise later tests would lose the wrapper too.
      Evaluated e = run (std::string ("(dynamic-wind (lambda () (vo:set-option"
                                      " 'music-strings-to-paths ")
                         + c.option
                         + ")) (lambda () (with-backend 'vtest (lambda () (car"
                           " (vo:stencil-expr (vo:text-interface::interpret-string"
                           " tp (append "
                         + c.chain
                         + " props) \"a\")))))) (lambda () (vo:set-option"
                           " 'music-strings-to-paths #f)))");
      EXPECT_EQ (e.value, c.head) << c.option << " " << c.chain << e.log;
    }
}

TEST (Text_font, AnEmMeasuresTheSizeOverTheOutputScale)
{
  start_fonts ();
  // The expected width is 10 / scale, so scale 2 gives 5. The third scale is not a round number,
  // so the division has to hold for more than powers of two.
  for (double scale : {1.0, 2.0, 1.7572990175729902})
    {
      // The description belongs to the test, which frees it as soon as the lookup returns.
      PangoFontDescription *d
        = pango_font_description_from_string ("TeX Gyre Schola 10");
      Pango_font *f = all_fonts_global->find_pango_font (d, scale);
      pango_font_description_free (d);
      // The em dash of TeX Gyre Schola is one em wide.
      Stencil s = f->text_stencil (nullptr, "\u2014", false, "");
      // Pango rounds advances to device pixels of 72 / 1200 points.
      EXPECT_NEAR (s.extent (X).length (), 10 / scale, 0.061 / scale) << scale;
      // Compared exactly, without a tolerance: the font must hand back the very double it was
      // looked up with.
      EXPECT_EQ (f->output_scale (), scale);
    }
}

TEST (Text_font, CachesKeyDescriptionAndScale)
{
  start_fonts ();
  // Builds a new description on each call, so equal pointers below show that the cache compares
  // the content of the key and not the address of the description.
  auto find = [] (char const *text, double scale) {
    PangoFontDescription *d = pango_font_description_from_string (text);
    Pango_font *f = all_fonts_global->find_pango_font (d, scale);
    pango_font_description_free (d);
    return f;
  };
  Pango_font *a = find ("roman, 10", 1.0);
  EXPECT_EQ (a, find ("roman, 10", 1.0));
  EXPECT_NE (a, find ("roman, 11", 1.0));
  EXPECT_NE (a, find ("roman, 10", 2.0));
  EXPECT_EQ (find ("roman, 10", 2.0)->output_scale (), 2.0);
  EXPECT_EQ (written (a->description_), "(#f . 1.0)");
  EXPECT_EQ (written (a->font_file_name ()), "#f");
  // The old font has to outlive the reset. If it were collected, the new font could be placed at
  // the same address, and the check that the pointers differ would fail by chance. The unprotect
  // call after the check ends this hold.
  scm_gc_protect_object (a->self_cell ());
  vo_reset_all_fonts ();
  EXPECT_NE (a, find ("roman, 10", 1.0));
  scm_gc_unprotect_object (a->self_cell ());

  // The paper's table rounds size x magnification half up.
  Output_def *p = paper ();
  struct Case
  {
    char const *description;
    double magnification;
    char const *result;
  };
  // Sizes are counted in units of 1 / 1024. 1 + 1/2048 makes 1024.5 units, which goes up to 1025
  // and is written 1.0009765625, while 1 + 1/4096 makes 1024.25 and drops to 1024. Both factors
  // are exact in binary, so the first one is a true tie.
  Case const cases[] = {
    {"roman, 1", 1.00048828125, "roman, 1.0009765625"}, // 1024.5 units
    {"roman, 1", 1.000244140625, "roman, 1"},           // 1024.25
    {"roman, 10", 2, "roman, 20"},
  };
  for (auto const &c : cases)
    {
      Font_metric *f
        = find_pango_font (p, scm_from_utf8_string (c.description),
                           c.magnification);
      EXPECT_EQ (description (f), c.result) << c.description;
      // Asking again with a newly made Scheme string must give the same object, so the paper's
      // table matches strings by content.
      EXPECT_EQ (f, find_pango_font (p, scm_from_utf8_string (c.description),
                                     c.magnification));
    }
}

TEST (Text_font, AViewScalesTheBoxAndKeepsTheExpression)
{
  Evaluated e = run (R"((let* ((f (vo:paper-get-font tp props))
         (s (interpret-markup tp props "Hello")))
    (list (vo:pango-font? f) (vo:pango-font? (vo:paper-get-font tp '(((font-encoding . zintMusic)))))
          (vo:pango-font? 3) (vo:font-index-to-charcode f -5))))");
  // A music font and a plain number both answer #f to `vo:pango-font?` without raising. The
  // charcode for the invalid index -5 is 2^64 - 1, the largest unsigned 64-bit value.
  EXPECT_EQ (e.value, "(#t #f #f 18446744073709551615)") << e.log;
  Evaluated index = run ("(let ((f (vo:paper-get-font tp props)))"
                         " (list (> (vo:font-glyph-name-to-index f \"H\") 0)"
                         " (vo:font-glyph-name-to-index f \"no-such\")))");
  // An unknown glyph name gives -1 and logs nothing that the test depends on, so callers must test
  // for -1 before they use the index.
  EXPECT_EQ (index.value, "(#t -1)") << index.log;

  // The lookup goes through the paper as the markup code does, but keeps the C++ object, because
  // the boxes below are not reached from Scheme here.
  Font_metric *text = select_font (paper (), scm_c_eval_string ("props"));
  Pango_font *pango = dynamic_cast<Pango_font *> (text);
  size_t const h = text->name_to_index ("H");
  // The outline of H in font units within its metrics box; Pango's ink
  // box scaled to the layout's units.
  Box unscaled = pango->get_unscaled_indexed_char_dimensions (h);
  Box outline = pango->get_glyph_outline_bbox (h);
  Box ink = pango->get_scaled_indexed_char_dimensions (h);
  // More than 500 can only be font units: at this size the scaled box is under 4 units high. It
  // shows that the outline box has not been scaled already.
  EXPECT_GT (outline[Y].length (), 500);
  EXPECT_LE (outline[Y][UP], unscaled[Y][UP] + 1);
  // Dividing the heights cancels the shape of the letter and leaves the size over 1000 font units.
  // An outline 700 units high would give an ink box of about 2.706.
  EXPECT_NEAR (ink[Y].length () / outline[Y].length (),
               3.8662109375 / 1000, 0.0001);
  // The new view comes protected from collection, and the test gives up that protection at its
  // end.
  SCM view = Modified_font_metric::make_scaled_font_metric (text, 2.0);
  Font_metric *v = unsmob<Font_metric> (view);
  Stencil plain = text->text_stencil (nullptr, "Hello", false, "");
  Stencil scaled = v->text_stencil (nullptr, "Hello", false, "");
  EXPECT_DOUBLE_EQ (scaled.extent (X)[RIGHT], 2 * plain.extent (X)[RIGHT]);
  EXPECT_DOUBLE_EQ (scaled.extent (Y)[UP], 2 * plain.extent (Y)[UP]);
  // Only the box is doubled. The drawing expression keeps the size of the original font, so code
  // that needs larger glyphs cannot get them from the expression alone.
  EXPECT_EQ (written (scaled.expr ()), written (plain.expr ()));
  // The view must answer for an invalid index just as the font under it does.
  EXPECT_EQ (written (scm_call_2 (scm_c_eval_string ("vo:font-index-to-charcode"),
                                  view, scm_from_int (-5))),
             "18446744073709551615");
  unprotect_smob (view);
}

TEST (Text_font, PhysicalFontsListEachFaceOnce)
{
  Evaluated e = run (R"((let ((f (vo:paper-get-font tp '(((font-family . "TeX Gyre Heros"))))))
    (vo:text-interface::interpret-string tp '(((font-family . "TeX Gyre Heros"))) "x")
    (vo:text-interface::interpret-string tp '(((font-family . "TeX Gyre Heros"))) "y")
    (map (lambda (e) (list (car e) (string-suffix? "texgyreheros-regular.otf" (cadr e))
                           (caddr e)))
         (vo:pango-font-physical-fonts f))))");
  // Two strings set in the same face still leave one entry. Each entry holds the PostScript name,
  // the file path and the face index, and only the end of the path is compared because the
  // directory varies.
  EXPECT_EQ (e.value, "((\"TeXGyreHeros-Regular\" #t 0))") << e.log;
  // An argument that is no font gives an empty list, not an error.
  EXPECT_EQ (run ("(vo:pango-font-physical-fonts 'x)").value, "()");
}

TEST (Font_selection, DescriptionStrings)
{
  struct Case
  {
    char const *chain;
    char const *size;
    char const *result;
  };
  // Six font-size steps double the size: 11 becomes 22 at 6 and 5.5 at -6. A font-size or
  // font-family of the wrong type is ignored, but a size argument that is not a number raises. A
  // font-name replaces the family and style, while its own size gives way to the computed one, so
  // "Serif Bold 20" becomes "Serif Bold 11". Pango puts the comma after "roman" because that word
  // could otherwise be read as a style.
  Case const cases[] = {
    {"'()", "11", "\"roman, 11\""},
    {"'(((font-size . 6)))", "11", "\"roman, 22\""},
    {"'(((font-size . -6)))", "11", "\"roman, 5.5\""},
    {"'(((font-size . \"big\")))", "11", "\"roman, 11\""},
    {"'(((font-family . sans) (font-series . bold) (font-shape . italic)))",
     "11", "\"sans Bold Italic 11\""},
    {"'(((font-shape . caps)))", "11", "\"roman, Small-Caps 11\""},
    {"'(((font-shape . slanted) (font-series . light)))", "11",
     "\"roman, Light Oblique 11\""},
    {"'(((font-family . 12)))", "11", "\"roman, 11\""},
    {"'(((font-family . \"Foo\")))", "11", "\"Foo 11\""},
    {"'(((font-name . \"Serif Bold 20\") (font-size . 0)))", "11",
     "\"Serif Bold 11\""},
    {"'()", "\"11\"",
     "error: Wrong type argument in position 2 (expecting number): \"11\""},
  };
  for (auto const &c : cases)
    {
      Evaluated e = run (std::string ("(vo:make-pango-description-string ")
                         + c.chain + " " + c.size + ")");
      EXPECT_EQ (e.value, c.result) << c.chain;
    }
  Evaluated huge
    = run ("(vo:make-pango-description-string '(((font-size . +inf.0))) 11)");
  // An infinite step would give an infinite size, so the result is held at 10000 and a warning is
  // logged.
  EXPECT_EQ (huge.value, "\"roman, 10000\"");
  EXPECT_TRUE (contains (huge.log, "warning: font size")) << huge.log;
}

TEST (Font_selection, NearestDesignSize)
{
  Output_def *p = paper ();
  auto vector_of = [] (std::string const &entries) {
    return scm_c_eval_string (("(vector " + entries + ")").c_str ());
  };
  // Each entry pairs a design size with a font description. The number in the description is
  // replaced by the requested size, so the letter in the result tells which entry was picked.
  SCM sizes = vector_of ("'(11 . \"A 11\") '(13 . \"B 13\") '(14 . \"C 14\")"
                         " '(16 . \"D 16\") '(18 . \"E 18\") '(20 . \"F 20\")"
                         " '(23 . \"G 23\") '(26 . \"H 26\")");
  struct Case
  {
    double requested;
    char const *result;
  };
  // 30 and 5 lie outside the table and take the last and the first entry. 12 goes to 13, since 13
  // / 12 is a smaller ratio than 12 / 11.
  Case const cases[] = {
    {12, "B 12"}, {30, "H 30"}, {5, "A 5"}, {13, "B 13"}, {11, "A 11"},
  };
  for (auto const &c : cases)
    EXPECT_EQ (description (get_font_by_design_size (p, c.requested, sizes)),
               c.result)
      << c.requested;
  // Nearness goes by ratio, not by difference: 8 is twice 4 and half of 16, a tie that the larger
  // design size wins. By difference, 4 would be nearer and the result would be "A 8".
  EXPECT_EQ (description (get_font_by_design_size (
               p, 8, vector_of ("'(4 . \"A 4\") '(16 . \"B 16\")"))),
             "B 8");
  // An empty table, or a promise that yields a bare number, gives null, so callers must check the
  // result.
  EXPECT_EQ (get_font_by_design_size (p, 8, vector_of ("")), nullptr);
  EXPECT_EQ (get_font_by_design_size (p, 8, vector_of ("(delay 5)")), nullptr);

  // Music families: a magnified view at requested / design size.
  struct Step
  {
    char const *chain;
    char const *result;
  };
  // The font stays Quenfeld-20 in the first four cases and only the magnification follows
  // font-size: 6 gives 2.0 and -6 gives 0.5. A font-size that is not a number counts as 0.
  Step const steps[] = {
    {"'(((font-encoding . zintMusic)))", "(\"Quenfeld-20\" 1.0)"},
    {"'(((font-encoding . zintMusic) (font-size . 6)))", "(\"Quenfeld-20\" 2.0)"},
    {"'(((font-encoding . zintMusic) (font-size . -6)))", "(\"Quenfeld-20\" 0.5)"},
    {"'(((font-encoding . zintMusic) (font-size . x)))", "(\"Quenfeld-20\" 1.0)"},
    {"'(((font-encoding . zintBraces)))", "(\"Quenfeld-Brace\" 1.0)"},
  };
  for (auto const &c : steps)
    {
      Evaluated e = run (std::string ("(let ((f (vo:paper-get-font tp ")
                         + c.chain
                         + "))) (list (vo:font-name f) (vo:font-magnification f)))");
      EXPECT_EQ (e.value, c.result) << c.chain << e.log;
    }
}

TEST (Font_selection, DefaultFontOfAGrobIsKept)
{
  Output_def *p = paper ();
  SCM g = make_test_grob (scm_c_eval_string ("'((font-size . 0))"), p);
  Grob *grob = unsmob<Grob> (g);
  // Protected while the test holds the grob from C++, up to the matching unprotect at the end.
  scm_gc_protect_object (g);
  Font_metric *first = Font_interface::get_default_font (grob);
  ASSERT_TRUE (first);
  EXPECT_EQ (first->font_name (), "Quenfeld-20");
  EXPECT_DOUBLE_EQ (dynamic_cast<Modified_font_metric *> (first)
                      ->get_magnification (),
                    1.0);
  set_property (grob, "font-size", scm_from_int (6));
  // The first lookup is stored on the grob, so a font-size set afterwards has no effect on its
  // default font. Properties that choose the font must be set before anything asks for it.
  EXPECT_EQ (Font_interface::get_default_font (grob), first);
  EXPECT_EQ (scm_call_1 (scm_c_eval_string ("vo:grob-default-font"), g),
             first->self_cell ());

  // A tree that names no font: one warning, quenfeld-20 at 1.
  run ("(define kept-grob #f)");
  // Works on a clone because replacing the font tree in `tp` would change the fonts of the tests
  // that share it. The music family here has an empty vector of sizes, so there is nothing to
  // select from.
  Evaluated e = run (R"((let* ((p (vo:output-def-clone tp))
         (_ (vo:output-def-set-variable! p 'fonts
              (list (cons 'zintMusic (make-font-family 1 (vector))))))
         (g (vo:make-test-grob '((font-size . 0)) p))
         (f (vo:grob-default-font g)))
    (set! kept-grob g)
    (list (vo:font-name f) (vo:font-magnification f))))");
  EXPECT_EQ (e.value, "(\"Quenfeld-20\" 1.0)") << e.log;
  EXPECT_EQ (count (e.log, "using quenfeld-20"), 1u) << e.log;
  // The fallback font is kept in the grob's `font` property like a font that was found, so the
  // second call returns it and the warning is not repeated.
  Evaluated again = run ("(eq? (vo:grob-default-font kept-grob) (vo:grob-property kept-grob 'font))");
  EXPECT_EQ (again.value, "#t");
  EXPECT_EQ (again.log, "");
  scm_gc_unprotect_object (g);
}

TEST (Markup, StringsReplacementsAndWhiteSpace)
{
  // "--" is taken whole before "-" can match its halves. Replaced text is matched again, which
  // takes "ab" through "a" to "c". When a key occurs twice, the later value wins. Tabs and
  // newlines turn into single spaces, and an alist value of the wrong type is ignored.
  check_values ({
    {"(text-of \"a--b\" '((replacement-alist . ((\"--\" . \"x\") (\"-\" . \"y\")))))",
     "\"axb\""},
    {"(text-of \"ab\" '((replacement-alist . ((\"ab\" . \"a\") (\"a\" . \"c\")))))",
     "\"c\""},
    {"(text-of \"a\" '((replacement-alist . ((\"a\" . \"b\") (\"a\" . \"c\")))))",
     "\"c\""},
    // The key's byte inside a character is never matched there.
    {"(text-of \"\xc3\xa9\" '((replacement-alist . ((\"\xa9\" . \"x\")))))",
     "\"\xc3\xa9\""},
    {"(text-of \"a\tb\nc\")", "\"a b c\""},
    {"(text-of \"a\" '((replacement-alist . 7)))", "\"a\""},
    // Through \with-property.
    {"(text-of (list with-property-markup '(replacement-alist . ((\"a\" . \"z\"))) \"a\"))",
     "\"z\""},
  });
  Evaluated empty = run ("(let ((s (interpret-markup tp props \"\")))"
                         " (list (vo:stencil-expr s) (vo:stencil-empty? s)))");
  EXPECT_EQ (empty.value, "(() #t)");

  // A value holding its own key stops growing, with one warning.
  Evaluated grow = run ("(string-length (text-of \"a\" '((replacement-alist . ((\"a\" . \"aa\"))))))");
  // Since the result is matched again, "a" giving "aa" would never settle. The replacing must stop
  // by itself and say so once, not once per round.
  EXPECT_EQ (count (grow.log, "replacing stops"), 1u) << grow.log;
  // The bound only shows that growth ended early. Should the expression raise, its value is an
  // error text, on which `std::stol` throws and so fails the test as well.
  EXPECT_LT (std::stol (grow.value), 2000) << grow.value;
}

TEST (Markup, Features)
{
  struct Case
  {
    char const *features;
    char const *value;
  };
  // An empty list and #f both mean no features. A wrong element and a value that is no list raise
  // different messages.
  Case const cases[] = {
    {"(\"kern\" \"liga\")", "ok"},
    {"()", "ok"},
    {"#f", "ok"},
    {"(\"kern\" 1)", "error: Found non-string in font-features list"},
    {"liga", "error: Expecting a list for font-features value"},
  };
  for (auto const &c : cases)
    {
      // The features are spliced into a quoted alist at the head of the chain. The expression ends
      // in 'ok, so the value shows only whether the layout raised.
      Evaluated e = run (std::string ("(begin (interpret-markup tp (cons '((font-features . ")
                         + c.features + ")) props) \"fi\") 'ok)");
      EXPECT_EQ (e.value, c.value) << c.features;
    }
  // Features through \with-property reach the layout.
  Evaluated e = run ("(map (lambda (g) (list-ref g 4)) (list-ref (vo:stencil-expr"
                     " (interpret-markup tp props (list with-property-markup"
                     " '(font-features . (\"-liga\")) \"fi\"))) 5))");
  // Turning the ligature off leaves two glyphs where the font could set "fi" as one.
  EXPECT_EQ (e.value, "(\"f\" \"i\")") << e.log;
}

TEST (Markup, NestingLimit)
{
  // Wraps "x" in `depth` bold commands and tells whether the stencil is empty: #f means it was
  // drawn, #t that it was dropped. The limit is passed as source text so that values such as 2.0
  // can be tried, and it goes back to 1024 afterwards even on an error.
  auto nested = [] (int depth, char const *limit) {
    return std::string ("(dynamic-wind (lambda () (vo:set-option 'max-markup-depth ")
           + limit
           + ")) (lambda () (let loop ((m \"x\") (n "
           + std::to_string (depth)
           + ")) (if (> n 0) (loop (list bold-markup m) (1- n))"
             " (vo:stencil-empty? (interpret-markup tp props m)))))"
             " (lambda () (vo:set-option 'max-markup-depth 1024)))";
  };
  struct Case
  {
    int depth;
    char const *limit;
    char const *value;
    char const *log;
  };
  // The limit itself is still allowed: 1024 commands pass at 1024 and 1025 do not. At 0 the first
  // command is refused already. -1 and 2.0 both let 1024 levels through, so 2.0 is not read as a
  // limit of 2.
  Case const cases[] = {
    {1024, "1024", "#f", ""},
    {1025, "1024", "#t",
     "error: Markup depth exceeds maximal value of 1024; Markup: bold-markup\n"},
    {1, "0", "#t",
     "error: Markup depth exceeds maximal value of 0; Markup: bold-markup\n"},
    {1024, "-1", "#f", ""},
    {1024, "2.0", "#f", ""},
  };
  for (auto const &c : cases)
    {
      Evaluated e = run (nested (c.depth, c.limit));
      EXPECT_EQ (e.value, c.value) << c.depth << " " << c.limit;
      // Compared whole, so the error must appear once for the nest and not once for each level
      // being left.
      EXPECT_EQ (e.log, c.log) << c.depth << " " << c.limit;
    }
  // A negative limit is the cap, not no limit.
  Evaluated capped = run (nested (static_cast<int> (max_markup_depth_cap) + 1, "-1"));
#ifdef __SANITIZE_ADDRESS__
  // Instrumented frames are larger: the stack may run out before the cap.
  EXPECT_TRUE (capped.value == "#t" || capped.value == "error: Stack overflow")
    << capped.value;
#else
  EXPECT_EQ (capped.value, "#t");
#endif

  // A command that raises leaves the count where it was.
  Evaluated raised = run (R"((begin
    (define-markup-command (raising layout props) () (error "raised"))
    (catch #t (lambda () (interpret-markup tp props (list raising-markup)))
               (lambda _ #f))
    (catch #t (lambda () (interpret-markup tp props (list raising-markup)))
               (lambda _ #f))))");
  // Both errors left the interpreter by a non-local exit. Had the count not been undone, each one
  // would leave less depth for all later markups.
  EXPECT_EQ (Text_interface::markup_depth (), 0u);
  Evaluated unnamed = run (R"((dynamic-wind
    (lambda () (vo:set-option 'max-markup-depth 0))
    (lambda () (interpret-markup tp props
                 (list (make-markup-command (lambda (l p) '()) '() #f))))
    (lambda () (vo:set-option 'max-markup-depth 1024))))");
  // The message prints the name of the refused command. This one is built from a bare lambda and
  // has none, so a fixed text stands in its place. The limit of 0 is there to trigger the message.
  EXPECT_TRUE (contains (unnamed.log, "Markup: #<procedure>")) << unnamed.log;
}

TEST (Markup, NotAMarkup)
{
  Evaluated e = run ("(vo:stencil-expr (interpret-markup tp props 42))");
  EXPECT_EQ (e.value, "()");
  // The bad object yields an empty stencil, not an exception, and each of the two messages appears
  // once.
  EXPECT_EQ (count (e.log, "Object is not a markup."), 1u) << e.log;
  EXPECT_EQ (count (e.log, "This object should be a markup: 42"), 1u) << e.log;
  Evaluated l = run ("(list (markup? 42) (markup? (list column-lines-markup-list '(\"a\"))))");
  // A call to a markup list command is not a markup, because it yields a list of stencils and not
  // one.
  EXPECT_EQ (l.value, "(#f #f)");
}

TEST (Markup, InterfaceAndCallbacksDocumented)
{
  Evaluated e = run (R"((list
    (number? (string-contains (procedure-documentation vo:text-interface::interpret-markup)
                              "\nConvert a text markup into a stencil."))
    (procedure-minimum-arity vo:text-interface::interpret-markup)
    (procedure-minimum-arity vo:text-interface::interpret-string)
    (procedure-minimum-arity vo:text-interface::print)
    (caddr (hashq-ref (vo:all-grob-interfaces) 'text-interface))
    (caddr (hashq-ref (vo:all-grob-interfaces) 'font-interface))))");
  // Each arity is (required optional rest), so (3 0 #f) takes exactly three arguments. The
  // property lists are compared as written, so reordering the properties of an interface changes
  // this value too.
  EXPECT_EQ (e.value,
             "(#t (3 0 #f) (3 0 #f) (1 0 #f) (baseline-skip replacement-alist text"
             " word-space text-direction flag-style) (font font-encoding"
             " font-family font-name font-series font-shape font-size"
             " font-features))")
    << e.log;
  Evaluated p = run (R"((let ((g (vo:make-test-grob '((text . "x")) tp)))
    (car (vo:stencil-expr (vo:text-interface::print g)))))");
  EXPECT_EQ (p.value, "glyph-string") << p.log;
  Evaluated bad = run ("(vo:text-interface::interpret-string 1 props \"x\")");
  // Argument positions in the errors count from 1: the output definition is 1 and the text is 3.
  EXPECT_TRUE (contains (bad.value, "position 1")) << bad.value;
  bad = run ("(vo:text-interface::interpret-string tp props 'x)");
  EXPECT_TRUE (contains (bad.value, "position 3")) << bad.value;
}

TEST (Markup, Commands)
{
  // The 0.6 between the words of a line is the word-space in the paper's text defaults, and concat
  // adds no space. Sums of widths are compared within 1e-9 because of rounding. Six font-size
  // steps double 3.8662109375 to 7.732421875. In the last case the mapped command also reaches the
  // line that comes from the nested list command.
  check_values ({
    {"(let ((w (lambda (m) (width (interpret-markup tp props m)))))"
     " (< (abs (- (w (list line-markup '(\"foo\" \"bar\"))) (+ (w \"foo\") (w \"bar\") 0.6))) 1e-9))",
     "#t"},
    {"(let ((w (lambda (m) (width (interpret-markup tp props m)))))"
     " (< (abs (- (w (make-concat-markup '(\"foo\" \"bar\"))) (+ (w \"foo\") (w \"bar\")))) 1e-9))",
     "#t"},
    {"(caddr (vo:stencil-expr (interpret-markup tp props (list bold-markup \"x\"))))",
     "\"TeXGyreSchola-Bold\""},
    {"(caddr (vo:stencil-expr (interpret-markup tp props (list italic-markup \"x\"))))",
     "\"TeXGyreSchola-Italic\""},
    {"(cadddr (vo:stencil-expr (interpret-markup tp props (list fontsize-markup 6 \"x\"))))",
     "7.732421875"},
    {"(vo:stencil-extent (interpret-markup tp props (list hspace-markup 2)) 0)",
     "(0.0 . 2.0)"},
    {"(let ((a (interpret-markup tp props (list glyph-markup \"clefs.G\")))"
     " (b (vo:font-get-glyph (vo:paper-get-font tp '(((font-encoding . zintMusic))))"
     " \"clefs.G\"))) (list (equal? (vo:stencil-expr a) (vo:stencil-expr b))"
     " (equal? (vo:stencil-extent a 0) (vo:stencil-extent b 0))))",
     "(#t #t)"},
    {"(length (interpret-markup-list tp props (list column-lines-markup-list"
     " '(\"a\" \"b\" \"c\"))))",
     "3"},
    {"(map (lambda (s) (caddr (vo:stencil-expr s))) (interpret-markup-list tp props"
     " (list map-markup-commands-markup-list (lambda (m) (list bold-markup m))"
     " (list \"a\" (list column-lines-markup-list '(\"b\"))))))",
     "(\"TeXGyreSchola-Bold\" \"TeXGyreSchola-Bold\")"},
  });
}

TEST (Text_font, GlyphNaming)
{
  // Added font files stay in the process-wide configuration, so a repeated run of this test must
  // not add them again.
  static bool added = false;
  if (!added)
    {
      added = true;
      for (char const *file :
           {"text-names.ttf", "text-nonames.ttf", "my-font.otf", "text-cid.otf"})
        {
          Evaluated e = run (std::string ("(vo:font-config-add-font \"")
                             + VO_FONT_FIXTURES + "/" + file + "\")");
          ASSERT_EQ (e.log, "") << file;
        }
      // Drops the fonts cached before the files were added, so the lookups below begin with the
      // new faces known.
      run ("(vo:reset-all-fonts)");
    }
  struct Case
  {
    char const *family;
    char const *text;
    char const *value;
    char const *log;
  };
  // A glyph's own name is used where the font has one. Otherwise the name comes from the
  // character, as uni00E9 with four hex digits or u1D11E beyond them, or else from the glyph index
  // in hex. A CID font gives numbers. Without a PostScript name, the file name my-font.otf becomes
  // "My-font". In the literals, \U takes exactly eight digits, so the "a" after it is a character
  // of its own.
  Case const cases[] = {
    {"Vorantel Names", "az", "(\"VorantelNames\" #f (\"g1\" \"glyphIndex0\"))", ""},
    {"Vorantel No Names", "\u00e9\U0001D11Ea",
     "(\"VorantelNoNames\" #f (\"uni00E9\" \"u1D11E\" \"glyphIndex1A2B\"))", ""},
    {"Vorantel No PS Name", "a", "(\"My-font\" #f (\"g1\"))",
     "no PostScript font name for font `"},
    {"Vorantel CID", "ab", "(\"VorantelCID\" #t (1 2))", ""},
    // No face has this character: reported, not drawn.
    {"Vorantel Names", "a\U0010FFFD", "(\"VorantelNames\" #f (\"g1\"))",
     "warning: no glyph for character U+10FFFD in font `"},
  };
  for (auto const &c : cases)
    {
      Evaluated e = run (std::string ("(let ((e (vo:stencil-expr (interpret-markup tp"
                                      " '(((font-name . \"")
                         + c.family + "\"))) \"" + c.text
                         + "\")))) (list (caddr e) (list-ref e 4)"
                           " (map (lambda (g) (list-ref g 4)) (list-ref e 5))))");
      // The missing character leaves no entry in the glyph list, so "a" keeps its single glyph and
      // only the log tells of the loss.
      EXPECT_EQ (e.value, c.value) << c.family << "\n" << e.log;
      EXPECT_TRUE (contains (e.log, c.log)) << e.log;
    }
}

TEST (Text_font, PaperFontsAndSafeBindings)
{
  Evaluated e = run (R"((let ((p (vo:make-output-def)))
    (for-each (lambda (kv) (vo:output-def-set-variable! p (car kv) (cdr kv)))
              `((output-scale . 2) (text-font-size . 11)
                (fonts . ,default-font-tree)))
    (let* ((music (vo:paper-get-font p '(((font-encoding . zintMusic)))))
           (text (vo:paper-get-font p '(((font-family . roman)))))
           (bigger (vo:paper-get-font p '(((font-family . roman) (font-size . 1)))))
           (fonts (vo:paper-fonts p)))
      (list (length fonts) (eq? (car fonts) bigger) (eq? (cadr fonts) text)
            (eq? (caddr fonts) music) (vo:font-magnification music)))))");
  // Fonts are listed newest first, which is why the Scheme uses let* to fix the order of the
  // lookups. The music font has magnification 1 / 2 because the output scale of this paper is 2.
  EXPECT_EQ (e.value, "(3 #t #t #t 0.5)") << e.log;
  Evaluated safe = run ("(map (lambda (n) (and (memq n vorantel-safe-bindings) #t))"
                        " '(vo:pango-font? vo:pango-font-physical-fonts"
                        " vo:make-pango-description-string vo:paper-get-font"
                        " vo:text-interface::interpret-markup))");
  // `memq` returns the rest of the list, so the Scheme above turns it into #t. The last two names
  // must stay out of the list: adding either one fails here.
  EXPECT_EQ (safe.value, "(#t #t #t #f #f)");
}

TEST (Text_font, SvgGlyphStrings)
{
  struct Case
  {
    char const *ps;
    char const *glyphs;
    char const *value;
    char const *log;
  };
  // Each glyph is (advance extent x y name). The second H stands at 2 + 0.5 = 2.5, after the first
  // one's advance. Y is negated because SVG counts downwards, and the outline is flipped for the
  // same reason. The scale 0.005 equals 10 / 2 / 1000. In the id, the hyphen becomes its hex code
  // 2d. A missing table warns once for both glyphs, but unknown glyphs in a known table warn one
  // by one.
  Case const cases[] = {
    {"TeXGyreSchola-Regular", "((2 (0 . 1) 0.5 0.25 \"H\") (2 (0 . 1) 0.5 0 \"H\"))",
     "(\"TeXGyreSchola-Regular\" (\"translate(0.5, -0.25)\" \"translate(2.5, 0)\")"
     " (\"#glyph-texgyreschola_2d_regular-H\" \"#glyph-texgyreschola_2d_regular-H\")"
     " \"scale(0.005, -0.005)\" 1)",
     ""},
    {"NoSuchFace", "((2 (0 . 1) 0 0 \"a\") (2 (0 . 1) 0 0 \"a\"))",
     "(\"NoSuchFace\" () () #f 0)",
     "warning: no outline of glyph `a': no table nosuchface.paths\n"},
    {"TeXGyreSchola-Regular", "((2 (0 . 1) 0 0 5) (2 (0 . 1) 0 0 \"nosuch\"))",
     "(\"TeXGyreSchola-Regular\" () () #f 0)",
     "warning: no outline of glyph `5' in texgyreschola-regular.paths\n"
     "warning: no outline of glyph `nosuch' in texgyreschola-regular.paths\n"},
  };
  for (auto const &c : cases)
    {
      // The raw strings need the delimiter x because the Scheme code contains a closing
      // parenthesis followed by a quote, which would end a plain raw string. `all` collects the
      // first group of every match, so the order of glyphs in the document is checked as well.
      Evaluated e = run (std::string (R"x((let* ((svg (begin ((@@ (scm output-svg) start-page) 2)
                    ((@ (scm output-svg) glyph-string) #f ")x")
                         + c.ps + "\" 10 #f '" + c.glyphs + R"x()))
       (doc svg)
       (all (lambda (re) (map (lambda (m) ((@ (ice-9 regex) match:substring) m 1))
                              ((@ (ice-9 regex) list-matches) re doc)))))
  (list (car (all "data-font=\"([^\"]*)\""))
        (all "transform=\"(translate[^\"]*)\"")
        (all "href=\"([^\"]*)\"")
        (let ((s (all "transform=\"(scale[^\"]*)\""))) (and (pair? s) (car s)))
        (length (all "(<defs>)")))))x");
      EXPECT_EQ (e.value, c.value) << c.ps << " " << c.glyphs;
      // The whole log is compared, so an extra or repeated warning fails the case.
      EXPECT_EQ (e.log, c.log) << c.ps << " " << c.glyphs;
    }
}

// Near a tie, the double's exact value decides: 0.00005 lies just above
// half a ten-thousandth, though its product with 10000.0 is 0.5.
TEST (Text_font, SvgNumbersRoundTheExactValue)
{
  Evaluated e = run (
    "(map (@@ (scm output-svg) svg-number)"
    " (list 0.00005 -0.00005 0.00015 2.00025 1/4000 3/20000 1/3 -2/3 -0.0"
    " 1.195 -12.5 1e20 123456789.98765 +inf.0 +nan.0 'x))");
  // Exact fractions can be true ties, and these go to the even digit: 1/4000 is 2.5
  // ten-thousandths and gives 2, 3/20000 is 1.5 and also gives 2. The double 0.00015 lies just
  // below its tie and gives 1. Trailing zeros and the sign of zero are dropped, large values are
  // written without an exponent, and infinities, NaN and non-numbers become "0".
  EXPECT_EQ (e.value,
             "(\"0.0001\" \"-0.0001\" \"0.0001\" \"2.0002\" \"0.0002\" \"0.0002\""
             " \"0.3333\" \"-0.6667\" \"0\" \"1.195\" \"-12.5\""
             " \"100000000000000000000\" \"123456789.9877\" \"0\" \"0\" \"0\")")
    << e.log;
}
