// The font-file primitives, the PFB and CFF converters and the Type 42
// converter, on the fixtures of make-fixtures.py and the staged fonts.
#include "all-font-metrics.hh"
#include "apis.hh"
#include "font-file.hh"
#include "font-tests.hh"
#include "pango-font.hh"
#include "modified-font-metric.hh"
#include "output-def.hh"
#include "pfb.hh"
#include "ttf.hh"
#include "vora-guile.hh"
#include "warn.hh"

#include FT_FONT_FORMATS_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <gtest/gtest.h>

#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::string
fx (std::string const &name)
{
  return std::string (VO_FONT_FIXTURES) + "/" + name;
}

// Gives S in Scheme's written form, quoted and escaped, so that it can be pasted into an
// expression for eval or compared with a value eval returned. The fonts are started here because
// many tests call this while filling their case tables, before their first eval.
std::string
lit (std::string const &s)
{
  start_fonts ();
  return written (vo_string2scm (s));
}

// A Scheme literal of the bytes S.
std::string
lit_bytes (std::string const &s)
{
  start_fonts ();
  // Latin-1 maps each byte to the character of the same number, and the explicit length keeps NUL
  // bytes, so binary data survives the trip into a Scheme string.
  return written (scm_from_latin1_stringn (s.data (), s.size ()));
}

std::string
read_file (std::string const &name)
{
  std::ifstream in (name, std::ios::binary);
  std::ostringstream s;
  // A file that cannot be opened gives an empty string, just as an empty file does, so callers
  // check sizes or contents rather than relying on an error.
  s << in.rdbuf ();
  return s.str ();
}

bool
exists (std::string const &name)
{
  struct stat st;
  // lstat does not follow links, so a dangling symbolic link counts as existing too.
  return lstat (name.c_str (), &st) == 0;
}

std::string
temp_name (std::string const &what)
{
  // The process id keeps test programs that run at the same time apart. ExtractionFailures spells
  // out the same prefix by hand when it searches /tmp for leftovers, so the two have to change
  // together.
  return "/tmp/vo-font-file-" + std::to_string (getpid ()) + "-" + what;
}

std::string
be32 (uint32_t v)
{
  std::string s (4, '\0');
  // put_be32 writes in place, so the string must already have its four bytes. The highest byte
  // comes first: 28 becomes 00 00 00 1C.
  put_be32 (reinterpret_cast<unsigned char *> (s.data ()), v);
  return s;
}

std::string
be16 (uint16_t v)
{
  std::string s (2, '\0');
  put_be16 (reinterpret_cast<unsigned char *> (s.data ()), v);
  return s;
}

// What fontTools reports as the offset of the CFF table of face INDEX.
long
fonttools_cff_offset (std::string const &file, int index)
{
  // The script travels to the shell in single quotes, so it uses double quotes for its own
  // strings, and FILE must not contain a single quote.
  std::string const command
    = std::string (VO_PYTHON)
      + " -c 'import sys; from fontTools.ttLib import TTFont; "
        "f = TTFont(sys.argv[1], fontNumber=int(sys.argv[2])); "
        "print(f.reader.tables[\"CFF \"].offset)' '"
      + file + "' " + std::to_string (index);
  FILE *p = popen (command.c_str (), "r");
  long offset = -1;
  if (p)
    {
      // Without a CFF table Python stops before printing, fscanf converts nothing and the result
      // stays -1. Callers must rule out -1 before they trust the offset, or a broken Python setup
      // would look like a font without the table.
      if (fscanf (p, "%ld", &offset) != 1)
        offset = -1;
      pclose (p);
    }
  return offset;
}

std::string
music_font_file ()
{
  return std::string (VO_TEST_DATADIR) + "/fonts/otf/quenfeld-20.otf";
}

// Opens face INDEX of FILE for independent checks against FreeType. The caller owns the face and
// releases it with FT_Done_Face. A failure is recorded as a test failure but does not stop the
// test, and the result is then null.
FT_Face
face_of (std::string const &file, long index = 0)
{
  start_fonts ();
  FT_Face face = nullptr;
  EXPECT_EQ (FT_New_Face (freetype2_library, file.c_str (), index, &face), 0)
    << file;
  return face;
}

std::string
table_of (FT_Face face, FT_ULong tag)
{
  FT_ULong length = 0;
  // A length of zero and no buffer make FreeType report the size of the table instead of copying
  // it; the second call then fills a string of that size. A missing table gives "<absent>", which
  // keeps it distinct from a table of no bytes.
  if (FT_Load_Sfnt_Table (face, tag, 0, nullptr, &length))
    return "<absent>";
  std::string bytes (length, '\0');
  if (length)
    FT_Load_Sfnt_Table (face, tag, 0,
                        reinterpret_cast<FT_Byte *> (bytes.data ()), &length);
  return bytes;
}

// Every table of FACE by tag.
std::map<FT_ULong, std::string>
tables_of (FT_Face face)
{
  // A map makes comparisons of two fonts independent of the order of their table records.
  std::map<FT_ULong, std::string> tables;
  for (FT_UInt i = 0;; i++)
    {
      FT_ULong tag = 0, length = 0;
      // FreeType returns an error for an index past the last table, which is what ends this
      // otherwise endless loop.
      if (FT_Sfnt_Table_Info (face, i, &tag, &length))
        break;
      tables[tag] = table_of (face, tag);
    }
  return tables;
}

int
open_descriptors ()
{
  // The count includes the entries "." and ".." and the descriptor opendir itself holds, so the
  // number means nothing alone. Two calls can be compared because the surplus is the same in both.
  int n = 0;
  if (DIR *d = opendir ("/proc/self/fd"))
    {
      while (readdir (d))
        n++;
      closedir (d);
    }
  return n;
}
} // namespace

// Fonts already loaded.

namespace
{
// Any font that is not the music font, as a text font is.
class Other_font : public Font_metric
{
public:
  // The tests need a Font_metric that is not an Open_type_font and never look up a glyph in it, so
  // each name is simply reported as not found.
  size_t name_to_index (std::string) const override { return glyph_not_found; }
};
} // namespace

TEST (Font_file_primitives, LoadedFonts)
{
  start_fonts ();
  Output_def *paper = new Output_def;
  paper->set_variable (scm_from_utf8_symbol ("output-scale"),
                       scm_from_double (1.0));
  Font_metric *q = all_fonts_global->find_otf ("quenfeld-20");
  ASSERT_NE (q, nullptr);
  // The expressions below are text, so the C++ objects have to be bound to top-level Scheme names
  // first. test-view is a scaled view made from Q, test-other has no OpenType data, and q is the
  // same music font loaded through the primitive.
  scm_c_define ("test-view", find_scaled_font (paper, q, 2.0)->self_cell ());
  scm_c_define ("test-other", (new Other_font)->self_cell ());
  scm_c_eval_string ("(define q (vo:system-font-load \"quenfeld-20\"))");

  // The last case asks for three tags that must all be missing. "CFF  x" is there because cutting
  // it to four characters would turn it into the tag of a table the font has. The shorter "CFF",
  // used after this loop, does reach that table, so short tags are filled up with blanks.
  struct
  {
    std::string expr, value, log;
  } const cases[] = {
    {"(map vo:otf-font? (list 5 \"quenfeld-20\" test-other q test-view))",
     "(#f #f #f #t #t)", ""},
    {"(vo:font-sub-fonts q)", "(\"quenfeld-20\")", ""},
    {"(vo:font-sub-fonts test-other)", "()", ""},
    {"(vo:otf-glyph-count test-other)",
     "error: Wrong type argument in position 1 (expecting OpenType font): "
     "#<Font_metric ()>",
     ""},
    {"(vo:otf-glyph-list test-other)",
     "error: Wrong type argument in position 1 (expecting OpenType font): "
     "#<Font_metric ()>",
     ""},
    {"(vo:otf-font-glyph-info test-other \"a\")",
     "error: Wrong type argument in position 1 (expecting OpenType font): "
     "#<Font_metric ()>",
     ""},
    {"(vo:otf-font-table-data test-other \"VORA\")",
     "error: Wrong type argument in position 1 (expecting OpenType font): "
     "#<Font_metric ()>",
     ""},
    // The view answers for its original.
    {"(equal? (vo:otf-glyph-list test-view) (vo:otf-glyph-list q))", "#t", ""},
    {"(vo:otf-glyph-count test-view)", std::to_string (q->count ()), ""},
    {"(vo:otf-glyph-count q)", std::to_string (q->count ()), ""},
    {"(list (vo:otf-font-glyph-info q \"no.such.glyph\") "
     "(vo:otf-font-glyph-info test-view \"\"))",
     "(() ())", ""},
    // As read from VORC.
    {"(equal? (vo:otf-font-glyph-info q \"noteheads.s2\") (cdr (assq "
     "'noteheads.s2 (with-input-from-string (vo:otf-font-table-data q "
     "\"VORC\") (lambda () (let loop ((x (read)) (l '())) (if (eof-object? "
     "x) l (loop (read) (cons x l)))))))))",
     "#t", ""},
    {"(vo:otf-font-glyph-info q \"noteheads.s2\")",
     "((bbox 0.0 -2.5 5.9 2.5) (attachment 5.9 . 0.84))", ""},
    {"(substring (vo:otf-font-table-data q \"VORA\") 0 12)",
     "\"(design_size\"", ""},
    {"(map (lambda (t) (vo:otf-font-table-data q t)) '(\"VORX\" \"\" "
     "\"CFF  x\"))",
     "(\"\" \"\" \"\")",
     "programming error: FreeType error: SFNT font table missing\n"
     "continuing, cross fingers\n"
     "programming error: FreeType error: SFNT font table missing\n"
     "continuing, cross fingers\n"
     "programming error: FreeType error: SFNT font table missing\n"
     "continuing, cross fingers\n"},
  };
  for (auto const &c : cases)
    {
      Evaluated e = eval (c.expr);
      EXPECT_EQ (e.value, c.value) << c.expr;
      EXPECT_EQ (e.log, c.log) << c.expr;
    }

  // The CFF table byte for byte, NUL bytes included, where fontTools
  // finds it.
  std::string const file = read_file (music_font_file ());
  long const offset = fonttools_cff_offset (music_font_file (), 0);
  ASSERT_GT (offset, 0);
  // The table is fetched into a Scheme string and then back into bytes with an explicit length.
  // The buffer from scm_to_latin1_stringn is allocated with malloc, so it is copied and then given
  // to free.
  SCM cff = scm_c_eval_string ("(vo:otf-font-table-data q \"CFF\")");
  size_t length = 0;
  char *bytes = scm_to_latin1_stringn (cff, &length);
  std::string const table (bytes, length);
  free (bytes);
  // Proves that the table has a NUL byte at all; without one the comparisons below would say
  // nothing about strings being cut at NUL.
  EXPECT_NE (table.find ('\0'), std::string::npos);
  // The length compared here is that of the result itself, so this proves position and contents.
  // The next check, against get_otf_table, covers the length as well.
  EXPECT_EQ (table, file.substr (offset, table.size ()));
  EXPECT_EQ (table, static_cast<Open_type_font *> (q)->get_otf_table ("CFF "));

  // The glyph list in index order.
  SCM list = scm_c_eval_string ("(vo:otf-glyph-list q)");
  FT_Face face = static_cast<Open_type_font *> (q)->get_face ();
  // This has to stop the test on a mismatch, because the loop below takes one list element per
  // glyph and would otherwise call scm_car past the end of the list.
  ASSERT_EQ (scm_ilength (list), face->num_glyphs);
  EXPECT_EQ (vo_scm2string (scm_car (list)), ".notdef");
  for (FT_Long i = 0; i < face->num_glyphs; i++, list = scm_cdr (list))
    {
      char name[256];
      FT_Get_Glyph_Name (face, FT_UInt (i), name, sizeof name);
      EXPECT_EQ (vo_scm2string (scm_car (list)), name) << i;
    }
  // PAPER stays protected from the garbage collector until here, since the scaled font was made
  // from it and the checks above still use that font.
  unprotect_smob (paper->self_cell ());
}

// Files named by path.

// Without a font cache, loading is an error, not a crash.
TEST (Font_file_primitives, LoadWithoutFonts)
{
  start_fonts ();
  // The global is shared by all tests in the process, so it is put back right after the evaluation
  // and before the check.
  All_font_metrics *const saved = all_fonts_global;
  all_fonts_global = nullptr;
  // The Scheme catch turns the error into an ordinary list of key, primitive name and formatted
  // message. If the error left scm_c_eval_string instead, the line that restores all_fonts_global
  // would be skipped.
  SCM const r = scm_c_eval_string (
    "(catch #t (lambda () (vo:system-font-load \"quenfeld-20\"))"
    " (lambda (key subr message args . rest)"
    "  (list key subr (apply format #f message args))))");
  all_fonts_global = saved;
  EXPECT_EQ (vo_scm_write_string (r),
             "(misc-error \"vo:system-font-load\""
             " \"no fonts are set up to load \\\"quenfeld-20\\\"\")");
}

TEST (Font_file_primitives, FormatsAndGlyphNames)
{
  // The formats are expected without quotes, which shows that the primitive returns a symbol and
  // not a string. The collection case passes index 1 to check that a later face is accepted
  // without a warning.
  struct
  {
    std::string expr, value;
  } const cases[] = {
    {"(vo:get-font-format " + lit (fx ("fixture-t42-names.ttf")) + ")",
     "TrueType"},
    {"(vo:get-font-format " + lit (fx ("fixture-full.otf")) + ")", "CFF"},
    {"(vo:get-font-format " + lit (fx ("fixture-otc.otc")) + " 1)", "CFF"},
    {"(vo:has-glyph-names? " + lit (fx ("fixture-t42-names.ttf")) + ")", "#t"},
    {"(vo:has-glyph-names? " + lit (fx ("fixture-t42-nonames.ttf")) + ")",
     "#f"},
  };
  for (auto const &c : cases)
    {
      Evaluated e = eval (c.expr);
      EXPECT_EQ (e.value, c.value) << c.expr;
      EXPECT_EQ (e.log, "") << c.expr;
    }
}

TEST (Font_file_primitives, IndexResolution)
{
  // The collection has two faces, CollTTA and CollTTB, so 2 is the first index that is too large.
  // Both kinds of bad index are expected to give the first face and one warning; only the warning
  // for the large index names the file.
  std::string const ttc = fx ("fixture-ttc.ttc");
  std::string const negative
    = "warning: font index must be non-negative, using index 0\n";
  std::string const large
    = "warning: font index 2 too large for font `" + ttc
      + "', using index 0\n";
  struct
  {
    std::string args, value, log;
  } const cases[] = {
    {"", "\"CollTTA\"", ""},
    {" 0", "\"CollTTA\"", ""},
    {" 1", "\"CollTTB\"", ""},
    {" -1", "\"CollTTA\"", negative},
    {" 2", "\"CollTTA\"", large},
  };
  for (char const *primitive : {"vo:ttf-ps-name", "vo:get-font-format"})
    for (auto const &c : cases)
      {
        Evaluated e
          = eval (std::string ("(") + primitive + " " + lit (ttc) + c.args + ")");
        // The name tells the two faces apart, whereas the format is TrueType for both. For
        // vo:get-font-format the log is therefore what shows how the index was handled.
        if (std::string (primitive) == "vo:ttf-ps-name")
          EXPECT_EQ (e.value, c.value) << c.args;
        else
          EXPECT_EQ (e.value, "TrueType") << c.args;
        EXPECT_EQ (e.log, c.log) << primitive << c.args;
      }
  // The second face is the one asked for.
  Evaluated e = eval ("(list (vo:has-glyph-names? " + lit (ttc)
                      + " 1) (vo:otf->cff " + lit (fx ("fixture-otc.otc"))
                      + " 1))");
  EXPECT_EQ (e.log, "");
  FT_Face b = face_of (fx ("fixture-otc.otc"), 1);
  // The expected list is built from the table FreeType reads from face 1, so a converter that
  // ignored its index would be noticed.
  EXPECT_EQ (e.value, "(#t " + lit_bytes (table_of (b, TTAG_CFF)) + ")");
  FT_Done_Face (b);
}

TEST (Font_file_primitives, CffOffset)
{
  // Opening a FIFO for reading normally blocks until a writer turns up, and none does here. The
  // case expects a plain "cannot open" warning, so the primitive has to turn the FIFO away without
  // waiting on it.
  std::string const fifo = temp_name ("fifo");
  ASSERT_EQ (mkfifo (fifo.c_str (), 0600), 0);
  std::string const cut = temp_name ("cut.otf");
  std::string const full = read_file (fx ("fixture-full.otf"));
  // Cut in the first record, CFF's: in its tag, in its offset.
  write_file (cut, full.substr (0, 14));
  // A 12-byte header comes before the first record, whose tag takes bytes 12 to 15, checksum 16 to
  // 19 and offset 20 to 23. Cutting at 14 therefore stops halfway through the tag, and cutting at
  // 22 halfway through the offset.
  std::string const cut_offset = temp_name ("cut-offset.otf");
  write_file (cut_offset, full.substr (0, 22));
  std::string const short_ttc = temp_name ("short.ttc");
  // The header announces two fonts but holds the offset of the first only, 16 bytes in all. Index
  // 1 is thus in range and gives no index warning, yet its offset would start at byte 16, exactly
  // where the file ends.
  write_file (short_ttc, "ttcf" + be32 (0x10000) + be32 (2) + be32 (28));

  struct
  {
    std::string file;
    std::string index;
    // A negative number stands for the result #f.
    long expected;
    std::string log;
  } const cases[] = {
    {music_font_file (), "", fonttools_cff_offset (music_font_file (), 0), ""},
    {fx ("fixture-full.otf"), "", fonttools_cff_offset (fx ("fixture-full.otf"), 0), ""},
    // A single font: no probe, no warning.
    {fx ("fixture-full.otf"), " 5", fonttools_cff_offset (fx ("fixture-full.otf"), 0), ""},
    {fx ("fixture-otc.otc"), " 1", fonttools_cff_offset (fx ("fixture-otc.otc"), 1), ""},
    {fx ("fixture-otc.otc"), " 2", fonttools_cff_offset (fx ("fixture-otc.otc"), 0),
     "warning: font index 2 too large for font `" + fx ("fixture-otc.otc")
       + "', using index 0\n"},
    {fx ("fixture-otc.otc"), " -1", fonttools_cff_offset (fx ("fixture-otc.otc"), 0),
     "warning: font index must be non-negative, using index 0\n"},
    {fx ("fixture-t42-names.ttf"), "", -1,
     "warning: font `" + fx ("fixture-t42-names.ttf")
       + "' index 0 does not have `CFF' table\n"},
    {fx ("fixture-ttcf-only.ttc"), "", -1,
     "warning: cannot read numFonts of `" + fx ("fixture-ttcf-only.ttc") + "'\n"},
    {short_ttc, " 1", -1, "warning: cannot read OffsetTable of `" + short_ttc + "'\n"},
    {cut, "", -1, "warning: cannot read tag of `" + cut + "'\n"},
    {cut_offset, "", -1,
     "warning: cannot read CFF offset of `" + cut_offset + "'\n"},
    {"/no/such/font.otf", "", -1,
     "warning: cannot open font filename `/no/such/font.otf'\n"},
    {fifo, "", -1, "warning: cannot open font filename `" + fifo + "'\n"},
  };
  for (auto const &c : cases)
    {
      Evaluated e = eval ("(vo:get-cff-offset " + lit (c.file) + c.index + ")");
      EXPECT_EQ (e.value, c.expected < 0 ? "#f" : std::to_string (c.expected))
        << c.file << c.index;
      EXPECT_EQ (e.log, c.log) << c.file << c.index;
    }
  // If fontTools failed to run, the helper would give -1 and the cases would quietly expect #f, so
  // the first offset must be positive. The second check shows that the two faces of the collection
  // have different offsets; otherwise the index cases could not tell them apart.
  EXPECT_GT (cases[0].expected, 0);
  EXPECT_GT (cases[3].expected, cases[4].expected);
  unlink (fifo.c_str ());
  unlink (cut.c_str ());
  unlink (cut_offset.c_str ());
  unlink (short_ttc.c_str ());
}

// Extraction.

namespace
{
// A collection of one font of TABLES (tag, bytes) at directory offset 16.
std::string
raw_collection (std::vector<std::pair<std::string, std::string>> const &tables,
                std::string const &version = std::string ("\0\1\0\0", 4))
{
  // The three search fields are left at zero although real fonts fill them in, and each record
  // gets the same checksum whatever its bytes. ExtractionLayout finds both unchanged in the
  // output, which shows that they are copied and not computed.
  std::string dir = std::string ("\0\1\0\0", 4) + be16 (uint16_t (tables.size ()))
                    + be16 (0) + be16 (0) + be16 (0);
  // Table data starts after the 16-byte collection header, the 12-byte font header and the
  // records: with three tables at 16 + 12 + 48 = 76. The tables follow each other without padding,
  // so "12345" is at 76 and the next one at 81, not on a multiple of 4.
  uint32_t offset = uint32_t (16 + 12 + 16 * tables.size ());
  std::string data;
  for (auto const &[tag, bytes] : tables)
    {
      dir += tag + be32 (0x1234) + be32 (offset + uint32_t (data.size ()))
             + be32 (uint32_t (bytes.size ()));
      data += bytes;
    }
  return "ttcf" + version + be32 (1) + be32 (16) + dir + data;
}

std::string
extract (std::string const &collection, int index, std::string const &out,
         std::string *log)
{
  // Runs the extraction and returns its written result, "#t" or "#f". LOG must not be null; it is
  // overwritten on each call, so one string can serve several calls.
  Evaluated e = eval ("(vo:extract-subfont-from-collection " + lit (collection)
                      + " " + std::to_string (index) + " " + lit (out) + ")");
  *log = e.log;
  return e.value;
}
} // namespace

TEST (Font_file_primitives, ExtractionLayout)
{
  std::string const in = temp_name ("three.ttc");
  std::string const out = temp_name ("three.ttf");
  write_file (in, raw_collection ({{"aaaa", "12345"},
                                   {"bbbb", "abcdefgh"},
                                   {"cccc", "xyz"}}));
  std::string log;
  EXPECT_EQ (extract (in, 0, out, &log), "#t");
  EXPECT_EQ (log, "");
  std::string const font = read_file (out);
  // The header and three records take 12 + 48 = 60 bytes. The first table has 5 bytes at 60 and is
  // padded to 68, the second has 8 and ends at 76, and the third has 3 and ends at 79. The padding
  // only separates tables; none follows the last.
  ASSERT_EQ (font.size (), 79u);
  EXPECT_EQ (font.substr (0, 12), std::string ("\0\1\0\0\0\3\0\0\0\0\0\0", 12));
  std::string const records[] = {"aaaa" + be32 (0x1234) + be32 (60) + be32 (5),
                                 "bbbb" + be32 (0x1234) + be32 (68) + be32 (8),
                                 "cccc" + be32 (0x1234) + be32 (76) + be32 (3)};
  for (int i = 0; i < 3; i++)
    EXPECT_EQ (font.substr (12 + 16 * i, 16), records[i]) << i;
  EXPECT_EQ (font.substr (60), std::string ("12345\0\0\0abcdefghxyz", 19));

  // A table of no bytes is copied as empty.
  write_file (in, raw_collection ({{"aaaa", ""}, {"bbbb", "ab"}}));
  EXPECT_EQ (extract (in, 0, out, &log), "#t");
  EXPECT_EQ (log, "");
  // Two records end at 12 + 32 = 44. The empty table takes no room, so both records carry the
  // offset 44.
  EXPECT_EQ (read_file (out).substr (12), "aaaa" + be32 (0x1234) + be32 (44)
                                            + be32 (0) + "bbbb" + be32 (0x1234)
                                            + be32 (44) + be32 (2) + "ab");
  unlink (in.c_str ());
  unlink (out.c_str ());
}

TEST (Font_file_primitives, ExtractedFontsOpenWithTheirTables)
{
  // One target serves all four extractions, so from the second on an existing file is being
  // replaced.
  std::string const out = temp_name ("sub.ttf");
  for (std::string const name : {"fixture-ttc.ttc", "fixture-otc.otc"})
    for (int index : {0, 1})
      {
        std::string log;
        ASSERT_EQ (extract (fx (name), index, out, &log), "#t");
        EXPECT_EQ (log, "");
        FT_Face a = face_of (fx (name), index);
        FT_Face b = face_of (out);
        EXPECT_EQ (b->num_faces, 1);
        EXPECT_EQ (tables_of (a), tables_of (b)) << name << index;
        EXPECT_STREQ (FT_Get_Postscript_Name (a), FT_Get_Postscript_Name (b));
        FT_Done_Face (a);
        FT_Done_Face (b);
        struct stat st;
        ASSERT_EQ (stat (out.c_str (), &st), 0);
        // umask can only be read by setting it, so it is cleared and put back at once. The
        // extracted file must have the mode of an ordinarily created one, 0644 under a mask of 022
        // for example, and not the 0600 usual for temporary files.
        mode_t const mask = umask (0);
        umask (mask);
        EXPECT_EQ (st.st_mode & 0777, 0666 & ~mask);
      }
  unlink (out.c_str ());
}

TEST (Font_file_primitives, ExtractionFailures)
{
  std::string const out = temp_name ("failed.ttf");
  std::string const dir = temp_name ("dir");
  mkdir (dir.c_str (), 0700);
  std::string const past = temp_name ("past.ttc");
  // The second table runs one byte past the end.
  std::string bytes = raw_collection ({{"aaaa", "12345"}, {"bbbb", "abcd"}});
  // The second record starts at 16 + 12 + 16 = 44 and its length field takes bytes 56 to 59.
  // Setting the lowest byte, at 59, changes the length from 4 to 5, while the file still holds
  // four bytes for the table.
  bytes[16 + 12 + 16 + 15] = 5;
  write_file (past, bytes);
  std::string const bad_sfnt = temp_name ("badsfnt.ttc");
  bytes = raw_collection ({{"aaaa", "1"}});
  // Byte 16 is the first of the font's own header, so this spoils its sfntVersion and leaves the
  // collection header intact.
  bytes[16] = 'X';
  write_file (bad_sfnt, bytes);
  std::string const cut_dir = temp_name ("cutdir.ttc");
  // The cut falls at byte 50. The second record starts at 44 and its checksum takes bytes 48 to
  // 51, so the tag `bbbb' can still be read and named in the warning, but the checksum cannot.
  write_file (cut_dir, raw_collection ({{"aaaa", "12345"}, {"bbbb", "ab"}})
                         .substr (0, 16 + 12 + 16 + 6));
  std::string const huge = temp_name ("huge.ttc");
  bytes = raw_collection ({{"aaaa", "12345"}});
  // Byte 40 is the highest of the first record's length, which becomes 0x7F000005, nearly 2 GiB.
  // The request must end with the same warning as any table running past the end of its file.
  bytes[16 + 12 + 12] = '\x7f';
  write_file (huge, bytes);

  std::string const ttc = fx ("fixture-ttc.ttc");
  struct
  {
    std::string in;
    int index;
    std::string target, log;
  } const cases[] = {
    {fx ("fixture-full.otf"), 0, out,
     "font `" + fx ("fixture-full.otf") + "': not a font collection"},
    {fx ("fixture-ttc-v3.ttc"), 0, out,
     "font `" + fx ("fixture-ttc-v3.ttc") + "': invalid TTC header version"},
    {fx ("fixture-ttcf-only.ttc"), 0, out,
     "font `" + fx ("fixture-ttcf-only.ttc")
       + "': cannot read field `majorVersion/minorVersion'"},
    {"/no/such.ttc", 0, out, "font `/no/such.ttc': cannot open for reading"},
    {dir, 0, out, "font `" + dir + "': cannot open for reading"},
    {ttc, 0, dir, "subfont `" + dir + "': cannot open for writing"},
    {ttc, 0, "/no/such/dir/x.ttf",
     "subfont `/no/such/dir/x.ttf': cannot open for writing"},
    {past, 0, out, "font `" + past + "': cannot read table `bbbb' of subfont 0"},
    {huge, 0, out, "font `" + huge + "': cannot read table `aaaa' of subfont 0"},
    {bad_sfnt, 0, out,
     "font `" + bad_sfnt + "': invalid field `sfntVersion' in subfont 0"},
    {cut_dir, 0, out,
     "font `" + cut_dir + "': cannot read field `checkSum' for table `bbbb' "
     "of subfont 0"},
  };
  for (auto const &c : cases)
    {
      std::string log;
      EXPECT_EQ (extract (c.in, c.index, c.target, &log), "#f") << c.log;
      EXPECT_EQ (log, "warning: " + c.log + "\n");
      // The target is first written after this loop, so if it exists here, one of the failed
      // extractions created it.
      EXPECT_FALSE (exists (out)) << c.log;
    }
  // Nothing was left beside the targets.
  for (std::string const &d : {std::string ("/tmp"), dir})
    if (DIR *h = opendir (d.c_str ()))
      {
        // The stem ends in a dot to match names made of the target plus a suffix, such as a
        // temporary file next to it. rfind with position 0 yields 0 just for names that begin with
        // the stem.
        std::string const stem = "vo-font-file-" + std::to_string (getpid ())
                                 + "-failed.ttf.";
        while (dirent *entry = readdir (h))
          EXPECT_NE (std::string (entry->d_name).rfind (stem, 0), 0u)
            << entry->d_name;
        closedir (h);
      }

  // A failure leaves an old target as it was.
  write_file (out, "old");
  std::string log;
  // The target now holds "old", and this failure comes late, when the second table is read.
  // Writing directly into the target would already have destroyed the old contents by then.
  EXPECT_EQ (extract (past, 0, out, &log), "#f");
  EXPECT_EQ (read_file (out), "old");

  // Index problems fall back to the first font.
  EXPECT_EQ (extract (ttc, 2, out, &log), "#t");
  EXPECT_EQ (log, "warning: font `" + ttc + "': index 2 is too large, using "
                  "index 0\n");
  EXPECT_EQ (extract (ttc, -1, out, &log), "#t");
  EXPECT_EQ (log, "warning: font index must be non-negative, using index 0\n");
  FT_Face a = face_of (ttc, 0);
  FT_Face b = face_of (out);
  EXPECT_EQ (tables_of (a), tables_of (b));
  FT_Done_Face (a);
  FT_Done_Face (b);

  for (std::string const &f : {out, past, bad_sfnt, cut_dir, huge})
    unlink (f.c_str ());
  rmdir (dir.c_str ());
}

// PFB.

namespace
{
std::string
segment (int type, std::string const &data)
{
  // A segment starts with the byte 80, its type and a four-byte length, lowest byte first. Type 1
  // with "abc" becomes 80 01 03 00 00 00 61 62 63.
  uint32_t const n = uint32_t (data.size ());
  std::string h = {'\x80', char (type), char (n & 0xFF), char (n >> 8 & 0xFF),
                   char (n >> 16 & 0xFF), char (n >> 24)};
  return h + data;
}

// Builds the expected hex digits of the bytes that counting returns, with LINES giving the number
// of bytes on each line. The last line gets no newline. The check at the end makes sure that the
// line lengths in a test case add up to BYTES.
std::string
hex_lines (size_t bytes, std::vector<size_t> const &lines)
{
  std::string s;
  size_t done = 0;
  for (size_t i = 0; i < lines.size (); i++)
    {
      for (size_t j = 0; j < lines[i]; j++, done++)
        {
          char b[3];
          snprintf (b, sizeof b, "%02x", unsigned (done & 0xFF));
          s += b;
        }
      if (i + 1 < lines.size ())
        s += '\n';
    }
  EXPECT_EQ (done, bytes);
  return s;
}

std::string
counting (size_t n)
{
  std::string s;
  for (size_t i = 0; i < n; i++)
    s += char (i & 0xFF);
  return s;
}
} // namespace

TEST (Pfb, Conversion)
{
  start_fonts ();
  // The end segment consists of the marker and type 3 alone, with no length.
  std::string const end = "\x80\x03";
  // The line lengths follow one rule, counted from the end: a newline comes after a byte when the
  // number of bytes left is 31 more than a multiple of 32. Of 64 bytes, 63 are left after the
  // first and 31 after the 33rd, which gives lines of 1, 32 and 31. With 31 bytes in total there
  // is no break at all.
  struct
  {
    std::string pfb, pfa;
  } const cases[] = {
    {segment (1, "abc") + segment (2, std::string ("\0\xff", 2)) + end,
     "abc00ff"},
    {segment (2, counting (64)) + end, hex_lines (64, {1, 32, 31})},
    {segment (2, counting (32)) + end, hex_lines (32, {1, 31})},
    {segment (2, counting (31)) + end, hex_lines (31, {31})},
    {segment (2, counting (33)), hex_lines (33, {2, 31})},
    // No end segment; nothing after one is looked at.
    {segment (1, "%!PS\n") + segment (1, "x"), "%!PS\nx"},
    {segment (1, "a") + end + "garbage", "a"},
    {"", ""},
  };
  for (auto const &c : cases)
    EXPECT_EQ (pfb2pfa (c.pfb), c.pfa);
}

TEST (Pfb, FilesAndFaults)
{
  std::string const file = temp_name ("font.pfb");
  // A PFA file passes byte for byte.
  std::string const pfa = std::string ("%!PS-AdobeFont-1.0\n\0\xe9\n", 22);
  // The contents include a NUL and a byte above 7F, so the comparison shows that the file is
  // neither cut short nor re-encoded on its way through the primitive.
  write_file (file, pfa);
  Evaluated e = eval ("(vo:type1->pfa " + lit (file) + ")");
  EXPECT_EQ (e.value, lit_bytes (pfa));
  write_file (file, segment (1, "abc") + segment (2, std::string ("\0\xff", 2))
                      + "\x80\x03");
  e = eval ("(vo:type1->pfa " + lit (file) + ")");
  EXPECT_EQ (e.value, "\"abc00ff\"");
  EXPECT_EQ (e.log, "");
  e = eval ("(vo:type1->pfa \"/no/such.pfb\")");
  EXPECT_EQ (e.value, "\"\"");
  EXPECT_EQ (e.log, "warning: cannot open file: `/no/such.pfb'\n");

  // Faults end the request; the next one works.
  std::string const broken = "Segment header of the Type 1 (PFB) font is broken.";
  std::string const too_long
    = "Segment length of the Type 1 (PFB) font is too long.";
  std::string const unknown = "Segment type of the Type 1 (PFB) font is unknown.";
  // The cases fix which message applies when a segment is cut short. A missing marker or type is a
  // broken header. An incomplete length field, or fewer bytes than the length promises, counts as
  // too long. An unknown type is reported even when no length follows, so the type is judged
  // before the length is read.
  struct
  {
    std::string pfb, message;
  } const cases[] = {
    {segment (4, "abc"), unknown},
    {segment (1, "abc").substr (0, 8), too_long},
    {segment (1, "abc") + "x", broken},
    {segment (1, "abc") + "\x80", broken},
    {segment (1, "abc") + "\x80\x02\x01", too_long},
    {segment (1, "abc") + "\x80\x01", too_long},
    {segment (1, "abc") + "\x80\x07", unknown},
  };
  for (auto const &c : cases)
    {
      write_file (file, c.pfb);
      // The second expression must not run, since the fatal error ends the whole request. The next
      // engrave shows that the process itself lives on and still handles input.
      Request bad = engrave ("#(vo:type1->pfa " + lit (file)
                             + ")\n#(vo:message \"not reached\")");
      EXPECT_EQ (bad.level, 1);
      EXPECT_TRUE (contains (bad.log, "fatal error: " + c.message + "\n"))
        << bad.log;
      EXPECT_FALSE (contains (bad.log, "not reached"));
      Request good = engrave ("#(vo:message \"fine\")");
      EXPECT_EQ (good.level, 0);
    }
  unlink (file.c_str ());
}

TEST (Otf_to_cff, TheBareTable)
{
  Evaluated e = eval ("(string=? (vo:otf->cff " + lit (music_font_file ())
                      + ") (vo:otf-font-table-data (vo:system-font-load "
                        "\"quenfeld-20\") \"CFF\"))");
  EXPECT_EQ (e.value, "#t");
  SCM cff = scm_c_eval_string (
    ("(vo:otf->cff " + lit (music_font_file ()) + ")").c_str ());
  size_t length = 0;
  char *bytes = scm_to_latin1_stringn (cff, &length);
  std::string const table (bytes, length);
  free (bytes);
  FT_Face face = face_of (music_font_file ());
  EXPECT_EQ (table, table_of (face, TTAG_CFF));
  FT_Done_Face (face);
  FT_Face bare = nullptr;
  // FreeType reads a memory face from the caller's buffer and does not copy it, so TABLE has to
  // outlive BARE.
  ASSERT_EQ (FT_New_Memory_Face (freetype2_library,
                                 reinterpret_cast<FT_Byte const *> (table.data ()),
                                 FT_Long (table.size ()), 0, &bare),
             0);
  EXPECT_STREQ (FT_Get_Font_Format (bare), "CFF");
  // Shows that the result is the table alone, without the sfnt wrapper of an OpenType file.
  // FreeType can open it and name the font from the CFF data.
  EXPECT_FALSE (FT_IS_SFNT (bare));
  EXPECT_STREQ (FT_Get_Postscript_Name (bare), "Quenfeld-20");
  FT_Done_Face (bare);

  // Index -1 falls back to the first font, so both results agree. One warning is expected, from
  // the first call; the second passes no index.
  e = eval ("(string=? (vo:otf->cff " + lit (fx ("fixture-otc.otc"))
            + " -1) (vo:otf->cff " + lit (fx ("fixture-otc.otc")) + "))");
  EXPECT_EQ (e.value, "#t");
  EXPECT_EQ (e.log, "warning: font index must be non-negative, using index 0\n");
  // No CFF table: empty, after the missing-table message.
  e = eval ("(vo:otf->cff " + lit (fx ("fixture-t42-names.ttf")) + ")");
  EXPECT_EQ (e.value, "\"\"");
  EXPECT_EQ (e.log, "programming error: FreeType error: SFNT font table "
                    "missing\ncontinuing, cross fingers\n");
}

// Type 42.

namespace
{
// Converts FILE to a Type 42 program and returns its raw bytes. It works when the primitive
// returns a string, the empty string included. LOG may be null if the messages do not matter.
std::string
program_of (std::string const &file, std::string *log = nullptr)
{
  Evaluated e = eval ("(vo:ttf->pfa " + lit (file) + ")");
  if (log)
    *log = e.log;
  // eval gives the program in written form, with quotes and escapes. Evaluating that text once
  // more undoes them and restores the string itself.
  SCM s = scm_c_eval_string (e.value.c_str ());
  size_t length = 0;
  char *bytes = scm_to_latin1_stringn (s, &length);
  std::string const program (bytes, length);
  free (bytes);
  return program;
}

// The font the sfnts strings carry, each string without its extra byte.
std::string
sfnts_font (std::string const &program, std::vector<size_t> *lengths = nullptr)
{
  size_t const start = program.find ("/sfnts [");
  size_t const end = program.find ("\n] def\n", start);
  std::string font, string;
  bool in = false;
  // Accepts the digits 0 to 9 and capital A to F, which is how the writer spells its bytes.
  auto digit = [] (char c) { return c <= '9' ? c - '0' : c - 'A' + 10; };
  for (size_t i = start + 8; i < end; i++)
    {
      char const c = program[i];
      if (c == '<')
        {
          in = true;
          string.clear ();
        }
      else if (c == '>')
        {
          in = false;
          EXPECT_FALSE (string.empty ());
          // Each string must end in a zero byte that is no part of the font. It is removed before
          // the strings are joined, because otherwise table offsets after the first string would
          // no longer fit.
          EXPECT_EQ (string.back (), '\0');
          string.pop_back ();
          if (lengths)
            lengths->push_back (string.size ());
          font += string;
        }
      else if (in && isxdigit (c))
        {
          // The two digits of a byte are taken together, so a line break must not fall between
          // them. The writer's lines hold an even number of digits, 62 at most.
          string += char (digit (c) * 16 + digit (program[i + 1]));
          i++;
        }
    }
  return font;
}

std::string
header_of (std::string const &program)
{
  // If the program has no sfnts array, find returns npos and the whole text comes back, so a
  // comparison of headers then fails with everything in view.
  return program.substr (0, program.find ("/sfnts ["));
}
} // namespace

TEST (Type42, Header)
{
  std::string log;
  // The header is compared as one text, so the order of its lines and the absence of a line count
  // too: this font gets a VMUsage comment, the one without glyph names does not. Numbers have at
  // most six significant digits, as in 0.0488281.
  std::string const names = program_of (fx ("fixture-t42-names.ttf"), &log);
  EXPECT_EQ (log, "");
  EXPECT_EQ (header_of (names), "%!PS-TrueTypeFont\n"
                                "%%VMUsage: 0 0\n"
                                "11 dict begin\n"
                                "/FontName /TypeFortyTwoNames def\n"
                                "/Encoding StandardEncoding def\n"
                                "/PaintType 0 def\n"
                                "/FontMatrix [1 0 0 1 0 0] def\n"
                                "/FontBBox [-0.5 0 0.244141 0.341797] def\n"
                                "/FontType 42 def\n"
                                "/FontInfo 8 dict dup begin\n"
                                "/version (1) def\n"
                                "/isFixedPitch true def\n"
                                "/UnderlinePosition -0.125 def\n"
                                "/UnderlineThickness 0.0488281 def\n"
                                "end readonly def\n");
  std::string const plain = program_of (fx ("fixture-t42-nonames.ttf"));
  EXPECT_EQ (header_of (plain), "%!PS-TrueTypeFont\n"
                                "11 dict begin\n"
                                "/FontName /TypeFortyTwoPlain def\n"
                                "/Encoding StandardEncoding def\n"
                                "/PaintType 0 def\n"
                                "/FontMatrix [1 0 0 1 0 0] def\n"
                                "/FontBBox [0 -0.086 0.4 0.7] def\n"
                                "/FontType 42 def\n"
                                "/FontInfo 8 dict dup begin\n"
                                "/version (1) def\n"
                                "/isFixedPitch false def\n"
                                "/UnderlinePosition -0.086 def\n"
                                "/UnderlineThickness 0.05 def\n"
                                "end readonly def\n");
  Evaluated e = eval ("(vo:ttf-ps-name " + lit (fx ("fixture-t42-nonames.ttf"))
                      + ")");
  EXPECT_EQ (e.value, "\"TypeFortyTwoPlain\"");
}

TEST (Type42, TablesAsStrings)
{
  start_fonts ();
  // A table is filled up with zeros to a multiple of 4 bytes, and the extra byte of the string
  // follows on a line of its own. A line holds 31 bytes, or 62 digits: 40 bytes give 62 and 18
  // digits, 32 give 62 and 2. Filling does not start a new line, so 31 bytes plus one zero stay
  // together as 64 digits.
  struct
  {
    std::string table, text;
  } const cases[] = {
    {std::string ("\0\1\0\0", 4), "\n <\n  00010000\n  00\n >"},
    {"\x01\x02\x03\x04\x05", "\n <\n  0102030405000000\n  00\n >"},
    {"", "\n <\n  00\n >"},
    {std::string (40, '\xaa'),
     "\n <\n  " + std::string (62, 'A') + "\n  " + std::string (18, 'A')
       + "\n  00\n >"},
    {std::string (32, '\x11'),
     "\n <\n  " + std::string (62, '1') + "\n  11\n  00\n >"},
    {std::string (31, '\x22'),
     "\n <\n  " + std::string (62, '2') + "00\n  00\n >"},
  };
  for (auto &c : cases)
    {
      std::ostringstream s;
      std::string const &t = c.table;
      // The null face will do because these tables are not to be cut at glyph boundaries, for
      // which FreeType would have to be asked.
      t42_write_table (s, nullptr,
                       reinterpret_cast<unsigned char const *> (t.data ()),
                       t.size (), false, 0, 0);
      EXPECT_EQ (s.str (), c.text) << c.table.size ();
    }

  // A long table other than glyf: strings of 65534 and 1 bytes.
  std::string const long_table (65535, '\0');
  // A PostScript string holds at most 65535 bytes and one is taken by the extra byte, which leaves
  // 65534 for data. One byte more is therefore the shortest table that needs a second string.
  std::ostringstream s;
  t42_write_table (s, nullptr,
                   reinterpret_cast<unsigned char const *> (long_table.data ()),
                   long_table.size (), false, 0, 0);
  std::string const text = s.str ();
  size_t const cut = text.find ("\n 00>\n <");
  ASSERT_NE (cut, std::string::npos);
  EXPECT_EQ (text.find ("\n 00>\n <", cut + 1), std::string::npos);
  std::string const first = text.substr (0, cut);
  EXPECT_EQ (std::count (first.begin (), first.end (), '0'), 2 * 65534);
  // The second string has the one remaining byte and a single zero to fill up, since 65535 + 1 is
  // a multiple of 4. The filling is worked out for the table as a whole and not for each string.
  EXPECT_EQ (text.substr (cut), "\n 00>\n <\n  0000\n  00\n >");
}

TEST (Type42, GlyfStringsAtGlyphBoundaries)
{
  FT_Face face = face_of (fx ("fixture-bigglyf.ttf"));
  uint32_t const head = uint32_t (table_of (face, TTAG_head).size ());
  uint32_t const loca = uint32_t (table_of (face, TTAG_loca).size ());
  // The chunk sizes expected below rest on this fixture, whose glyph data divides into 40000 and
  // 30000 bytes.
  ASSERT_EQ (table_of (face, TTAG_glyf).size (), 70000u);
  // Both glyphs together exceed 65534 bytes, so cutting at boundaries gives 40000 and 30000, while
  // a plain cut gives 65534 and 4466. The indexToLocFormat field of head ends at byte 52, so a
  // length of 51 cuts through it. When head or loca is too short, an error is logged and the plain
  // cut is used. With a length of 200000 the plain cut takes over at 40000 and divides the
  // remaining 160000.
  struct
  {
    uint32_t length;
    bool cut;
    uint32_t head, loca;
    std::vector<uint32_t> chunks;
    std::string log;
  } const cases[] = {
    {70000, true, head, loca, {40000, 30000}, ""},
    {70000, false, head, loca, {65534, 4466}, ""},
    {60000, false, head, loca, {60000}, ""},
    // head too short for indexToLocFormat, loca too short for its glyphs.
    {70000, true, 51, loca, {65534, 4466},
     "programming error: FT_Load_Sfnt_Table (): error.\ncontinuing, cross "
     "fingers\n"},
    {70000, true, head, 11, {65534, 4466},
     "programming error: FT_Load_Sfnt_Table (): error.\ncontinuing, cross "
     "fingers\n"},
    // A rest beyond the last glyph boundary is cut as any long table,
    // from the start of the last string.
    {200000, true, head, loca, {40000, 65534, 65534, 28932}, ""},
  };
  for (auto const &c : cases)
    {
      // A new capture for each case keeps its log separate from the others.
      Log_capture capture;
      EXPECT_EQ (t42_chunks (face, c.length, c.cut, c.head, c.loca), c.chunks)
        << c.length << " " << c.head << " " << c.loca;
      EXPECT_EQ (capture.text (), c.log);
    }
  FT_Done_Face (face);

  // The program of the font carries the two glyphs as strings of their own.
  std::vector<size_t> lengths;
  std::string const font
    = sfnts_font (program_of (fx ("fixture-bigglyf.ttf")), &lengths);
  // The array holds strings for the other tables as well, so the two lengths are searched for and
  // not compared with a full list.
  EXPECT_NE (std::find (lengths.begin (), lengths.end (), 40000u),
             lengths.end ());
  EXPECT_NE (std::find (lengths.begin (), lengths.end (), 30000u),
             lengths.end ());
}

TEST (Type42, Directories)
{
  // The range is 16 times the largest power of two not above the number of tables, the selector is
  // that power's exponent, and the shift is what remains of 16 times the number. For 3 tables this
  // gives 32, 1 and 48 - 32 = 16, and the first table follows the directory at 12 + 48 = 60.
  struct
  {
    size_t n;
    uint16_t range, selector, shift;
    uint32_t first;
  } const cases[] = {
    {3, 32, 1, 16, 60}, {8, 128, 3, 0, 140}, {1, 16, 0, 0, 28}};
  for (auto const &c : cases)
    {
      std::vector<Sfnt_table> tables;
      std::vector<uint32_t> sums;
      for (size_t i = 0; i < c.n; i++)
        {
          tables.push_back ({FT_MAKE_TAG ('t', 'a', 'b', '0' + i),
                             uint32_t (i + 1)});
          sums.push_back (uint32_t (i * 7));
        }
      std::string const d = sfnt_directory (tables, sums);
      unsigned char const *p = reinterpret_cast<unsigned char const *> (d.data ());
      ASSERT_EQ (d.size (), 12 + 16 * c.n);
      EXPECT_EQ (get_be32 (p), 0x00010000u);
      EXPECT_EQ (get_be16 (p + 4), c.n);
      EXPECT_EQ (get_be16 (p + 6), c.range) << c.n;
      EXPECT_EQ (get_be16 (p + 8), c.selector) << c.n;
      EXPECT_EQ (get_be16 (p + 10), c.shift) << c.n;
      EXPECT_EQ (get_be32 (p + 12 + 8), c.first) << c.n;
      // Lengths as they are, offsets on multiples of 4.
      uint32_t offset = c.first;
      for (size_t i = 0; i < c.n; i++)
        {
          EXPECT_EQ (get_be32 (p + 12 + 16 * i + 4), i * 7);
          EXPECT_EQ (get_be32 (p + 12 + 16 * i + 8), offset);
          EXPECT_EQ (get_be32 (p + 12 + 16 * i + 12), i + 1);
          offset += (uint32_t (i) + 4) & ~3u;
        }
    }
  // head's checkSumAdjustment does not count.
  std::string head (20, '\0');
  // The checksum adds up big-endian words of four bytes. These settings make word 0 equal to 1,
  // word 2 equal to 5 and word 4 equal to 2; word 2, bytes 8 to 11, is checkSumAdjustment and is
  // left out when the flag is true.
  head[3] = 1;
  head[11] = 5;
  head[19] = 2;
  EXPECT_EQ (sfnt_table_checksum (head, true), 1u + 2);
  EXPECT_EQ (sfnt_table_checksum (head, false), 1u + 5 + 2);
  // A last word that is incomplete is filled up with zeros on the right.
  EXPECT_EQ (sfnt_table_checksum ("\x01\x02\x03", false), 0x01020300u);
}

TEST (Type42, CharStrings)
{
  std::string const plain = program_of (fx ("fixture-t42-nonames.ttf"));
  size_t const start = plain.find ("/CharStrings 33 dict dup begin\n");
  ASSERT_NE (start, std::string::npos);
  // In a font without glyph names, a glyph that has a character is named after its code and the
  // others after their index, as glyph 4 shows.
  std::string expected
    = "(.notdef) cvn 0 def (uni0061) cvn 1 def (u1D11E) cvn 2 def "
      "(uni0042) cvn 3 def (glyphIndex4) cvn 4 def \n";
  // A line holds five entries, so a newline follows glyphs 4, 9, 14 and so on. The last glyph, 32,
  // does not complete its line, and "end" follows on the same one.
  for (int g = 5; g < 33; g++)
    {
      char name[32];
      Pango_font::get_glyph_index_name (name, sizeof name, g);
      expected += std::string ("(") + name + ") cvn " + std::to_string (g)
                  + " def " + (g % 5 == 4 ? "\n" : "");
    }
  expected += "end readonly def\nFontName currentdict end definefont pop\n";
  EXPECT_EQ (plain.substr (start + 31), expected);
  // The expected names come from the same function the converter may use, so this pins one of them
  // down independently: index 31 is written as 1F, in capital hex digits without leading zeros.
  EXPECT_TRUE (contains (expected, "(glyphIndex1F) cvn 31 def "));

  std::string const names = program_of (fx ("fixture-t42-names.ttf"));
  EXPECT_EQ (names.substr (names.find ("/CharStrings")),
             "/CharStrings 7 dict dup begin\n"
             "(.notdef) cvn 0 def (a) cvn 1 def (b) cvn 2 def (c) cvn 3 def "
             "(d) cvn 4 def \n"
             "(glyphIndex5) cvn 5 def (g) cvn 6 def end readonly def\n"
             "FontName currentdict end definefont pop\n");

  char name[32];
  // Codes up to FFFF get "uni" and four digits, filled with zeros, and larger ones get "u" and as
  // many digits as they need. Index names are never filled up, so 0 gives "glyphIndex0".
  struct
  {
    unsigned long code;
    std::string unicode, index;
  } const cases[] = {{0x41, "uni0041", "glyphIndex41"},
                     {0xFFFF, "uniFFFF", "glyphIndexFFFF"},
                     {0x10000, "u10000", "glyphIndex10000"},
                     {0x1D11E, "u1D11E", "glyphIndex1D11E"},
                     {0, "uni0000", "glyphIndex0"}};
  for (auto const &c : cases)
    {
      Pango_font::get_unicode_name (name, sizeof name, c.code);
      EXPECT_EQ (name, c.unicode);
      Pango_font::get_glyph_index_name (name, sizeof name, c.code);
      EXPECT_EQ (name, c.index);
    }
}

// The sfnts strings, less their extra bytes, are the font again, with
// checksums that verify.
TEST (Type42, SfntsMakeTheFont)
{
  for (std::string const name :
       {"fixture-t42-names.ttf", "fixture-t42-nonames.ttf",
        "fixture-bigglyf.ttf", "fixture-ttc.ttc", "fixture-t42-unpadded.ttf"})
    {
      std::string const font = sfnts_font (program_of (fx (name)));
      ASSERT_GE (font.size (), 12u) << name;
      unsigned char const *p
        = reinterpret_cast<unsigned char const *> (font.data ());
      uint32_t total = sfnt_table_checksum (font, false);
      // checkSumAdjustment is defined as this constant minus the sum of the font with that field
      // at zero. With the field in place the whole font must therefore add up to the constant.
      EXPECT_EQ (total, 0xB1B0AFBAu) << name;
      uint16_t const n = get_be16 (p + 4);
      FT_Face original = face_of (fx (name));
      for (uint16_t i = 0; i < n; i++)
        {
          unsigned char const *r = p + 12 + 16 * i;
          uint32_t const tag = get_be32 (r);
          std::string const table = font.substr (get_be32 (r + 8), get_be32 (r + 12));
          EXPECT_EQ (sfnt_table_checksum (table, tag == TTAG_head),
                     get_be32 (r + 4))
            << name << " " << i;
          std::string expected = table_of (original, tag);
          // The adjustment depends on the whole file and the font has been put together anew, so
          // these four bytes may differ from the original. They are taken over before the
          // comparison, and the total above has already checked them.
          if (tag == TTAG_head)
            expected.replace (8, 4, table.substr (8, 4));
          EXPECT_EQ (table, expected) << name << " " << i;
        }
      FT_Done_Face (original);
      FT_Face face = nullptr;
      ASSERT_EQ (FT_New_Memory_Face (freetype2_library,
                                     reinterpret_cast<FT_Byte const *> (font.data ()),
                                     FT_Long (font.size ()), 0, &face),
                 0)
        << name;
      EXPECT_STREQ (FT_Get_Font_Format (face), "TrueType");
      // Loading a glyph makes FreeType go through loca and glyf, which shows that the two fit
      // together. No size has been set for the face, so the glyph has to be loaded unscaled.
      EXPECT_EQ (FT_Load_Glyph (face, 1, FT_LOAD_NO_SCALE), 0) << name;
      FT_Done_Face (face);
    }
}

TEST (Type42, FacesItCannotConvert)
{
  std::string const bare = temp_name ("bare.cff");
  // A bare CFF table is a font FreeType can open but has no TrueType outlines. The converter
  // therefore gets past opening the file, and must answer with a warning and an empty string, not
  // a fatal error.
  SCM cff = scm_c_eval_string (
    ("(vo:otf->cff " + lit (fx ("fixture-full.otf")) + ")").c_str ());
  size_t length = 0;
  char *bytes = scm_to_latin1_stringn (cff, &length);
  write_file (bare, std::string (bytes, length));
  free (bytes);
  std::string log;
  EXPECT_EQ (program_of (bare, &log), "");
  EXPECT_EQ (log, "warning: font `" + bare
                    + "' is not a TrueType font, cannot convert it to Type 42\n");
  unlink (bare.c_str ());
}

// Files that cannot be opened end the request, and leave nothing open.
TEST (Font_file_primitives, FatalErrorsEndOnlyTheRequest)
{
  start_fonts ();
  std::string const fifo = temp_name ("fifo2");
  ASSERT_EQ (mkfifo (fifo.c_str (), 0600), 0);
  std::string const text = fx ("not-a-font.otf");
  // Counted after the fonts are started, so that descriptors opened by the start-up are not taken
  // for leaks.
  int const before = open_descriptors ();
  struct
  {
    std::string source, message;
  } const cases[] = {
    {"#(vo:has-glyph-names? " + lit (fifo) + ")",
     "fatal error: error reading font file " + fifo + ": cannot open resource"},
    {"#(vo:get-font-format \"/no/such.ttf\")",
     "fatal error: error reading font file /no/such.ttf: cannot open resource"},
    {"#(vo:ttf->pfa " + lit (text) + ")",
     "fatal error: unsupported font format: " + text},
    {"#(vo:ttf-ps-name " + lit (text) + " 1)",
     "fatal error: unsupported font format: " + text},
    {"#(vo:otf->cff " + lit (fifo) + " 0)",
     "fatal error: error reading font file " + fifo + ": cannot open resource"},
  };
  for (auto const &c : cases)
    {
      Request bad
        = engrave (c.source + "\n#(vo:message \"not reached\")");
      EXPECT_EQ (bad.level, 1) << c.source;
      EXPECT_TRUE (contains (bad.log, c.message + "\n")) << bad.log;
      EXPECT_FALSE (contains (bad.log, "not reached"));
    }
  // Nor do argument errors and failed reads.
  for (int i = 0; i < 3; i++)
    {
      // The results do not matter here, just the descriptors. The first two calls pass an argument
      // of the wrong type after a valid font file, and the third fails while reading. Each is
      // repeated so that a descriptor left open would add to the count on each round.
      eval ("(vo:ttf->pfa " + lit (fx ("fixture-ttc.ttc")) + " 'x)");
      eval ("(vo:extract-subfont-from-collection " + lit (fx ("fixture-ttc.ttc"))
            + " 0 5)");
      eval ("(vo:get-cff-offset " + lit (fx ("fixture-ttcf-only.ttc")) + ")");
    }
  EXPECT_EQ (open_descriptors (), before);
  unlink (fifo.c_str ());
}

// Debug lines bracket each file a converter reads.
TEST (Font_file_primitives, DebugLines)
{
  start_fonts ();
  std::string const tt = fx ("fixture-t42-nonames.ttf");
  std::string const pfa = temp_name ("debug.pfa");
  write_file (pfa, "%!\n");
  int const saved = loglevel;
  set_loglevel (MASK_DEBUG);
  // The name lookup starts its line with a newline and the converters do not, so the logs are
  // compared exactly, brackets included.
  struct
  {
    std::string expr, log;
  } const cases[] = {
    {"(vo:ttf-ps-name " + lit (tt) + ")", "\n[" + tt + "]"},
    {"(vo:ttf->pfa " + lit (tt) + ")", "[" + tt + "]"},
    {"(vo:type1->pfa " + lit (pfa) + ")", "[" + pfa + "]"},
    {"(vo:otf->cff " + lit (fx ("fixture-full.otf")) + ")",
     "[" + fx ("fixture-full.otf") + "]"},
  };
  for (auto const &c : cases)
    {
      Evaluated e = eval (c.expr);
      EXPECT_EQ (e.log, c.log) << c.expr;
    }
  set_loglevel (saved);
  unlink (pfa.c_str ());
}

// A table record running past the end of the file: FreeType leaves the
// table out, and the program carries the others.
TEST (Type42, TableRecordPastTheEnd)
{
  std::string font = read_file (fx ("fixture-t42-nonames.ttf"));
  unsigned char *p = reinterpret_cast<unsigned char *> (font.data ());
  uint16_t const n = get_be16 (p + 4);
  bool patched = false;
  for (uint16_t i = 0; i < n; i++)
    if (!memcmp (p + 12 + 16 * i, "OS/2", 4))
      {
        // The length field is at byte 12 of the record. The new value reaches far beyond the end
        // of this file, while the tag, checksum and offset stay as they were.
        put_be32 (p + 12 + 16 * i + 12, 0x7FFFFFF0);
        patched = true;
      }
  // Without an OS/2 record nothing would have been changed, and the checks below would be testing
  // an ordinary font.
  ASSERT_TRUE (patched);
  std::string const file = temp_name ("past.ttf");
  write_file (file, font);
  std::string log;
  std::string const carried = sfnts_font (program_of (file, &log));
  EXPECT_EQ (log, "");
  unsigned char const *q
    = reinterpret_cast<unsigned char const *> (carried.data ());
  ASSERT_GE (carried.size (), 12u);
  // The directory must count the tables that are really carried, one fewer than in the file, and
  // the total must still come out right. Both hold only if the directory and checksums are made
  // anew for the reduced set.
  EXPECT_EQ (get_be16 (q + 4), n - 1);
  EXPECT_EQ (sfnt_table_checksum (carried, false), 0xB1B0AFBAu);
  for (uint16_t i = 0; i < n - 1; i++)
    EXPECT_NE (memcmp (q + 12 + 16 * i, "OS/2", 4), 0);
  unlink (file.c_str ());
}

// From a score: the offset fontTools reports and the music font's VORA.
TEST (Font_file_primitives, InAScore)
{
  long const offset = fonttools_cff_offset (music_font_file (), 0);
  ASSERT_GT (offset, 0);
  // Both messages need strings, hence number->string for the offset. The 12 characters taken from
  // VORA are "(design_size", an opening parenthesis and the first word of the table.
  Request r = engrave (
    "#(vo:message (number->string (vo:get-cff-offset " + lit (music_font_file ())
    + ")))\n#(vo:message (substring (vo:otf-font-table-data "
      "(vo:system-font-load \"quenfeld-20\") \"VORA\") 0 12))");
  EXPECT_EQ (r.level, 0) << r.log;
  EXPECT_TRUE (contains (r.log, std::to_string (offset) + "\n")) << r.log;
  EXPECT_TRUE (contains (r.log, "(design_size\n")) << r.log;
}
