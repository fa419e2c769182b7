/*
 * Checks Open_type_font against fixture fonts: glyph boxes and attachment points, lookups by name
 * and index, font tables, font names, and the messages logged on the way. The Music_font tests
 * load through one helper that remembers each font, so that TearDown can release it. Fonts taken
 * from all_fonts_global bypass that helper and are not released here. The last two tests hand
 * strings directly to read_scheme_data and cff_name_from_table, the former with Guile's own reader
 * as reference.
 */
#include "all-font-metrics.hh"
#include "font-tests.hh"
#include "guile-init.hh"
#include "warn.hh"

#include <gtest/gtest.h>

namespace
{
class Music_font : public testing::Test
{
protected:
  void SetUp () override { start_fonts (); }
  void TearDown () override
  {
    // One unprotect for each load call, so a test must not unprotect these fonts itself. Without
    // it they would outlive their test and stay in the live object count.
    for (Open_type_font *f : loaded)
      unprotect_smob (f->self_cell ());
  }
  // A non-null log receives the messages of this load alone. Tests pass one string to several
  // loads and expect it empty after a quiet one, so old text must be replaced.
  Open_type_font *load (std::string const &name, std::string *log = nullptr)
  {
    Open_type_font *f = load_font (fixture (name), log);
    loaded.push_back (f);
    return f;
  }
  std::vector<Open_type_font *> loaded;
};

TEST_F (Music_font, VorcBoxesInMillimetresCached)
{
  Open_type_font *f = load ("fixture-full");
  size_t const boxed = f->name_to_index ("boxed");
  Box b = f->get_indexed_char_dimensions (boxed);
  // The expected numbers are points in millimetres, at 0.35145980351459805 mm to the point: 2
  // points give the right edge 0.7029196070291961, -1 the bottom and 3 the top. On the Y axis LEFT
  // is the bottom and RIGHT the top.
  EXPECT_EQ (b[X][LEFT], 0);
  EXPECT_EQ (b[X][RIGHT], 0.7029196070291961);
  EXPECT_EQ (b[Y][LEFT], -0.35145980351459805);
  EXPECT_EQ (b[Y][RIGHT], 1.054379410543794);
  // The key is the glyph index. Lookup by eq works because small integers are immediate values in
  // Guile, so equal indices are the same key.
  SCM cached = scm_hashq_ref (f->get_box_cache (), scm_from_uint64 (boxed),
                              SCM_BOOL_F);
  ASSERT_TRUE (unsmob<Box> (cached));
  vo_safe_point ();
  Box again = f->get_indexed_char_dimensions (boxed);
  EXPECT_EQ (again[Y][RIGHT], b[Y][RIGHT]);
  EXPECT_EQ (scm_hashq_ref (f->get_box_cache (), scm_from_uint64 (boxed),
                            SCM_BOOL_F),
             cached);

  // Without a VORC entry: the FreeType box, 20 points over 1000 units.
  size_t const plain = f->name_to_index ("plain");
  Box p = f->get_indexed_char_dimensions (plain);
  // Font units to millimetres, at 20 points over 1000 units per em: one unit is about 0.00703 mm,
  // so the right edge at 110 units lies at about 0.773 mm.
  double const unit = 20 * 0.35145980351459805 / 1000;
  EXPECT_DOUBLE_EQ (p[X][LEFT], 10 * unit);
  EXPECT_DOUBLE_EQ (p[X][RIGHT], 110 * unit);
  EXPECT_DOUBLE_EQ (p[Y][LEFT], -50 * unit);
  EXPECT_DOUBLE_EQ (p[Y][RIGHT], 200 * unit);
  EXPECT_EQ (scm_hashq_ref (f->get_box_cache (), scm_from_uint64 (plain),
                            SCM_BOOL_F),
             SCM_BOOL_F);
  EXPECT_DOUBLE_EQ (f->design_size (), 20 * 0.35145980351459805);
  EXPECT_EQ (f->attachment_point ("plain")[X], 0);
  EXPECT_DOUBLE_EQ (f->attachment_point ("aMbMc")[Y], 0.25 * point_constant);
}

TEST_F (Music_font, MalformedVorcEntriesCountAsAbsent)
{
  Open_type_font *f = load ("fixture-full");
  size_t const bad = f->name_to_index ("bad");
  Log_capture capture;
  // Box and attachment are each asked for twice, yet the expected log has one error for either:
  // the complaint comes once per glyph and kind, not on every call.
  Box b = f->get_indexed_char_dimensions (bad);
  Box b2 = f->get_indexed_char_dimensions (bad);
  Offset a = f->attachment_point ("bad");
  f->attachment_point ("bad");
  EXPECT_EQ (capture.text (),
             "programming error: glyph `bad': malformed VORC bbox\n"
             "continuing, cross fingers\n"
             "programming error: glyph `bad': malformed VORC attachment\n"
             "continuing, cross fingers\n");
  EXPECT_DOUBLE_EQ (b[X][RIGHT], 10 * 20 * point_constant / 1000);
  EXPECT_EQ (b2[X][RIGHT], b[X][RIGHT]);
  EXPECT_EQ (a[X], 0);
  // An entry without attachment: also malformed.
  Log_capture capture2;
  EXPECT_EQ (f->attachment_point ("five")[Y], 0);
  EXPECT_NE (capture2.text ().find ("malformed VORC attachment"),
             std::string::npos);
}

TEST_F (Music_font, NamesIndicesAndCharacterCodes)
{
  Open_type_font *f = load ("fixture-full");
  EXPECT_EQ (f->name_to_index ("five"), 5u);
  // .notdef is the glyph at index 0, yet looking it up by name gives the same result as a name the
  // font lacks.
  EXPECT_EQ (f->name_to_index (".notdef"), glyph_not_found);
  EXPECT_EQ (f->name_to_index ("nothing"), glyph_not_found);
  EXPECT_EQ (f->name_to_index ("nothing"), glyph_not_found);
  EXPECT_EQ (f->index_to_charcode (5), 0xC1u);
  // Glyphs 1, 2, 3, 5 and 6 have characters.
  EXPECT_EQ (f->count (), 5u);
  Log_capture capture;
  // Index 4 is `unmapped', as the glyph list below shows by its order. The glyph exists but has no
  // character, so it gets the same error and 0 as glyph_not_found.
  EXPECT_EQ (f->index_to_charcode (4), 0u);
  EXPECT_EQ (f->index_to_charcode (glyph_not_found), 0u);
  EXPECT_EQ (capture.text (),
             "programming error: Invalid index for character\n"
             "continuing, cross fingers\n"
             "programming error: Invalid index for character\n"
             "continuing, cross fingers\n");
  EXPECT_EQ (written (f->glyph_list ()),
             "(\".notdef\" \"aMbMc\" \"boxed\" \"plain\" \"unmapped\" \"five\" "
             "\"bad\")");
  EXPECT_EQ (written (f->sub_fonts ()), "(\"fixture-sub\")");
  EXPECT_EQ (f->get_units_per_EM (), 1000u);
}

TEST_F (Music_font, MissingAndEmptyTables)
{
  std::string log;
  Open_type_font *nova = load ("fixture-nova", &log);
  // Without its table the font still loads: the design size falls back to 1 point, about 0.351 mm,
  // after one logged error.
  EXPECT_EQ (nova->design_size (), 0.35145980351459805);
  EXPECT_EQ (log, "programming error: FreeType error: SFNT font table missing\n"
                  "continuing, cross fingers\n");
  Open_type_font *novorf = load ("fixture-novorf", &log);
  EXPECT_EQ (novorf->sub_fonts (), SCM_EOL);
  EXPECT_EQ (log, "programming error: FreeType error: SFNT font table missing\n"
                  "continuing, cross fingers\n");
  Open_type_font *empty = load ("fixture-emptyvorf", &log);
  EXPECT_EQ (empty->sub_fonts (), SCM_EOL);
  EXPECT_EQ (log, "");
  // A table that is present but holds just a newline yields an empty list and, unlike a missing
  // table, no error.
  EXPECT_EQ (empty->get_otf_table ("VORF"), "\n");
  EXPECT_EQ (empty->get_otf_table ("VORA"),
             "(design_size . 20)\n(staff_line_thickness . 0.13)\n");
  // Table data is Latin-1, byte for byte.
  Open_type_font *latin1 = load ("fixture-latin1", &log);
  EXPECT_EQ (written (scm_hashq_ref (latin1->get_global_table (),
                                     scm_from_utf8_symbol ("name"), SCM_BOOL_F)),
             "\"caf\xc3\xa9\"");
}

TEST_F (Music_font, UnreadableTablesLeaveNoFont)
{
  start_fonts ();
  for (char const *name : {"fixture-unreadable", "fixture-readeval"})
    {
      // Collect first, so that garbage from earlier work does not inflate the count taken next and
      // hide objects left behind by the failed load.
      scm_gc ();
      long const before = Smob_core::live_objects ();
      // The Scheme procedure is given the fixture's name without its last four characters, the
      // extension. The handler returns the error's key, which becomes e.value.
      Evaluated e = eval ("(catch #t (lambda () (vo:system-font-load \""
                          + fixture (name).substr (0, fixture (name).size () - 4)
                          + "\")) (lambda (key . args) key))");
      EXPECT_EQ (e.value, "read-error") << name;
      EXPECT_LE (Smob_core::live_objects (), before) << name;
    }
}

TEST_F (Music_font, PostscriptAndCffNames)
{
  int const saved = loglevel;
  // The messages about font names need the debug level. No ASSERT stands between here and the
  // restoring call, so a failed check cannot leave the level raised.
  set_loglevel (MASK_DEBUG);
  std::string log;
  EXPECT_EQ (load ("fixture-tt", &log)->font_name (), "FixtureTT");
  EXPECT_EQ (log, "");
  EXPECT_EQ (load ("fixture-subst", &log)->font_name (), "FixtureCFFName");
  EXPECT_EQ (log, "Subsitute font name: FixtureSubst => FixtureCFFName");
  EXPECT_EQ (load ("fixture-same", &log)->font_name (), "FixtureSame");
  EXPECT_EQ (log, "CFF name for font FixtureSame is the same.");
  // The same PostScript name again: from the process's table.
  EXPECT_EQ (load ("fixture-full")->font_name (), "FixtureFull");
  EXPECT_EQ (load ("fixture-twin", &log)->font_name (), "FixtureFull");
  EXPECT_EQ (log, "");
  set_loglevel (saved);

  Open_type_font *q = unsmob<Open_type_font> (
    all_fonts_global->find_font ("quenfeld-20")->self_cell ());
  ASSERT_TRUE (q);
  EXPECT_EQ (q->font_name (), "Quenfeld-20");
  Open_type_font *brace = all_fonts_global->find_otf ("quenfeld-brace");
  // Neither .notdef nor the unmapped brace0 has a character.
  EXPECT_EQ (brace->count (), size_t (brace->get_face ()->num_glyphs) - 2);
}

// Takes numbers because the tables contain zero bytes, where a string made from a plain literal
// would end. The cast admits values above 127, such as 250.
std::string
name_index (std::initializer_list<int> bytes)
{
  std::string s;
  for (int b : bytes)
    s.push_back (static_cast<char> (b));
  return s;
}

// Table data read by the plain reader or, for anything else, by the
// interpreter's: the same data either way.  Only the interpreter's reader
// records source positions, which tells which one read it.
TEST (Table_data, ReadAsTheInterpreterReadsIt)
{
  start_fonts ();
  struct Case
  {
    char const *text;
    bool plain;
  } const cases[] = {
    {"(noteheads.s0 (bbox 0.0 -2.5 8.44 2.5) (attachment 8.44 . 0.0))\n"
     "(scripts.*x (bbox -1e3 .5 -.25 +inf.0))",
     true},
    {"(design_size . 20)\n(a . 1/3) (b . -0.0) (c . 0.1)\t(d . 7.029196070291961)",
     true},
    {"(- + ... 1+ -x .x a.b 1.2.3)", true},
    {"(a (b (c)) . d)", true},
    {"(1 .5)", true},
    {"(\"quenfeld-20\" \"\")\r\n", true},
    {"\n", true},
    {"; a comment\n(a)", false},
    {"(a #t #(1 2))", false},
    {"('x)", false},
    {"(\"a\\\"b\")", false},
    {"(caf\xe9 1)", false},
    {"(a|b| 1)", false},
  };
  for (auto const &c : cases)
    {
      std::string const text = c.text;
      SCM const data = read_scheme_data (text);
      // Latin-1 accepts any byte as one character, so the row with \xe9 reaches the reference
      // reader intact; as UTF-8 it would be malformed.
      SCM const port = scm_open_input_string (
        scm_from_latin1_stringn (text.data (), text.size ()));
      SCM expected = SCM_EOL;
      for (SCM x; !SCM_EOF_OBJECT_P (x = scm_read (port));)
        expected = scm_cons (x, expected);
      expected = scm_reverse_x (expected, SCM_EOL);
      EXPECT_EQ (written (data), written (expected)) << text;
      EXPECT_TRUE (scm_is_true (scm_equal_p (data, expected))) << text;
      // Source positions are looked up on a pair, so the row that holds just a newline, whose data
      // is empty, skips this check.
      if (scm_is_pair (data) && scm_is_pair (scm_car (data)))
        {
          EXPECT_EQ (scm_is_null (scm_source_properties (scm_car (data))),
                     c.plain)
            << text;
        }
    }
}

TEST (Cff_name, NameIndex)
{
  struct
  {
    std::string table;
    char const *name;
  } const cases[] = {
    // Header of 4 bytes, one name "Ab" (offsets 1 and 3).
    {name_index ({1, 0, 4, 1, 0, 1, 1, 1, 3, 'A', 'b', 0}), "Ab"},
    {name_index ({1, 0, 4, 1, 0, 1, 2, 0, 1, 0, 3, 'A', 'b', 0}), "Ab"},
    {name_index ({1, 0, 4, 1, 0, 1, 0, 1, 3, 'A', 'b', 0}), ""},
    {name_index ({1, 0, 4, 1, 0, 1, 5, 1, 3, 'A', 'b', 0}), ""},
    {name_index ({1, 0, 4, 1, 0, 0, 1, 1, 3, 'A', 'b', 0}), ""},
    {name_index ({1, 0, 4, 1, 0, 1, 1, 0, 3, 'A', 'b', 0}), ""},
    {name_index ({1, 0, 4, 1, 0, 1, 1, 3, 3, 'A', 'b', 0}), ""},
    // Running past the table's end.
    {name_index ({1, 0, 4, 1, 0, 1, 1, 1, 9, 'A', 'b'}), ""},
    {name_index ({1, 0, 250, 1}), ""},
    {name_index ({1, 0, 4, 1, 0, 1, 4, 0, 0}), ""},
    {name_index ({1, 0}), ""},
    {"", ""},
  };
  int row = 0;
  for (auto const &c : cases)
    {
      Log_capture capture;
      EXPECT_EQ (cff_name_from_table (c.table), c.name) << "row " << row;
      // An empty expected name stands for failure and must come with exactly one warning; a row
      // that yields a name must log nothing.
      EXPECT_EQ (capture.text (),
                 *c.name ? "" : "warning: cannot get CFF name\n")
        << "row " << row;
      row++;
    }
}
} // namespace
