/*
 * Writes a TrueType face, read through FreeType, as a PostScript Type 42 font program, and gives
 * Scheme code the PostScript name of a face. t42_font_program writes the font dictionary's header,
 * then the sfnts array, then the CharStrings that map glyph names to glyph indices. The sfnts
 * array takes two passes over the tables: the first collects checksums for a new directory, the
 * second writes the bytes with a corrected head table. t42_chunks settles where a table is split
 * into strings, and asks glyph_offsets for the glyph limits of a long glyf table.
 */
#include "ttf.hh"

#include "font-file.hh"
#include "pango-font.hh"
#include "international.hh"
#include "open-type-font.hh"
#include "vora-guile-macros.hh"
#include "warn.hh"

#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <cstring>
#include <locale>
#include <sstream>

namespace
{
// The longest string of the sfnts array, less its extra zero byte.
constexpr uint32_t max_string = 65534;

// The first LENGTH bytes of table TAG, zeros after a programming error
// when FreeType cannot give them.
std::string
load_sfnt_table (FT_Face face, uint32_t tag, size_t length)
{
  std::string bytes (length, '\0');
  FT_ULong l = length;
  // FreeType takes a length of 0 as a question about the table's size, so an empty table is not
  // asked for.
  if (length
      && FT_Load_Sfnt_Table (face, tag, 0,
                             reinterpret_cast<FT_Byte *> (bytes.data ()), &l))
    {
      programming_error (_ ("FT_Load_Sfnt_Table (): error."));
      // Drops whatever a failed load may have written, and keeps the full length that the
      // directory states.
      bytes.assign (length, '\0');
    }
  return bytes;
}

// Cuts by size alone: 150000 bytes give 65534, 65534 and 18932. A length of 0 still adds one entry
// of 0, so even an empty table has a chunk.
void
plain_cut (std::vector<uint32_t> *chunks, uint32_t length)
{
  for (; length > max_string; length -= max_string)
    chunks->push_back (max_string);
  chunks->push_back (length);
}

// The glyph offsets of the loca table; empty after a programming error
// when head or loca cannot give them all.
std::vector<uint32_t>
glyph_offsets (FT_Face face, uint32_t glyf_length, uint32_t head_length,
               uint32_t loca_length)
{
  std::vector<uint32_t> offsets;
  TT_MaxProfile const *maxp
    = static_cast<TT_MaxProfile *> (FT_Get_Sfnt_Table (face, FT_SFNT_MAXP));
  // indexToLocFormat's low byte is byte 51 of head.
  if (head_length < 52 || !maxp)
    {
      programming_error (_ ("FT_Load_Sfnt_Table (): error."));
      return offsets;
    }
  std::string const head = load_sfnt_table (face, TTAG_head, head_length);
  bool const long_offsets = head[51] == 1;
  size_t const entry = long_offsets ? 4 : 2;
  // There is one offset more than there are glyphs, since glyph g runs from entry g to entry g +
  // 1. Three glyphs with short offsets need 4 entries, or 8 bytes.
  size_t const entries = size_t (maxp->numGlyphs) + 1;
  if (loca_length < entries * entry)
    {
      programming_error (_ ("FT_Load_Sfnt_Table (): error."));
      return offsets;
    }
  std::string const loca = load_sfnt_table (face, TTAG_loca, loca_length);
  unsigned char const *p = reinterpret_cast<unsigned char const *> (loca.data ());
  for (size_t i = 0; i < entries; i++, p += entry)
    {
      // Short entries hold half the offset, so a stored 50 means byte 100.
      uint32_t const o = long_offsets ? get_be32 (p) : 2 * uint32_t (get_be16 (p));
      // Boundaries must run forward within the table.
      if (o > glyf_length || (!offsets.empty () && o < offsets.back ()))
        {
          programming_error (_ ("FT_Load_Sfnt_Table (): error."));
          // One bad entry drops the whole list, and t42_chunks then cuts the table by size alone.
          offsets.clear ();
          return offsets;
        }
      offsets.push_back (o);
    }
  return offsets;
}

char
hex_digit (int d)
{
  // D has to be within 0 to 15; the callers pass the two halves of a byte.
  return "0123456789ABCDEF"[d];
}
} // namespace

uint32_t
sfnt_table_checksum (std::string const &bytes, bool is_head)
{
  uint32_t sum = 0;
  unsigned char const *p = reinterpret_cast<unsigned char const *> (bytes.data ());
  // Adds big-endian words modulo 2^32. The bytes 1 2 3 4 5 give 0x01020304 + 0x05000000 =
  // 0x06020304.
  for (size_t i = 0; i < bytes.size (); i += 4)
    {
      // Starting from zeros pads a short last word, and also leaves bytes 8 to 11 of head out of
      // the sum.
      unsigned char word[4] = {0, 0, 0, 0};
      for (size_t j = 0; j < 4 && i + j < bytes.size (); j++)
        if (!(is_head && i == 8))
          word[j] = p[i + j];
      sum += get_be32 (word);
    }
  return sum;
}

std::string
sfnt_directory (std::vector<Sfnt_table> const &tables,
                std::vector<uint32_t> const &checksums)
{
  uint32_t const n = uint32_t (tables.size ());
  std::string dir (12 + 16 * size_t (n), '\0');
  unsigned char *p = reinterpret_cast<unsigned char *> (dir.data ());
  // power ends as the largest power of two not above n, and selector as its exponent. Ten tables
  // give 8 and 3, so the header fields below become 128, 3 and 160 - 128 = 32.
  uint32_t power = 1, selector = 0;
  while (power * 2 <= n)
    {
      power *= 2;
      selector++;
    }
  put_be32 (p, 0x00010000);
  put_be16 (p + 4, uint16_t (n));
  put_be16 (p + 6, uint16_t (16 * power));
  put_be16 (p + 8, uint16_t (selector));
  put_be16 (p + 10, uint16_t (16 * n - 16 * power));
  // The first table follows the directory directly: with ten tables it starts at 12 + 160 = 172.
  uint32_t offset = 12 + 16 * n;
  for (uint32_t i = 0; i < n; i++)
    {
      unsigned char *r = p + 12 + 16 * i;
      put_be32 (r, tables[i].tag);
      put_be32 (r + 4, checksums[i]);
      put_be32 (r + 8, offset);
      put_be32 (r + 12, tables[i].length);
      // A table of 54 bytes takes up 56, while its record keeps the length 54. t42_write_table has
      // to write the same padding, or the offsets of the later tables are wrong.
      offset += (tables[i].length + 3) & ~uint32_t (3);
    }
  return dir;
}

// Puts as many whole glyphs into each chunk as fit. start is where the open chunk begins, and
// boundary is the last glyph end that it can reach. Offsets 0, 40000 and 70000 in a table of 70000
// bytes give the chunks 40000 and 30000. The chunks always add up to the table's length, and there
// is at least one.
std::vector<uint32_t>
t42_chunks (FT_Face face, uint32_t length, bool glyf_cut, uint32_t head_length,
            uint32_t loca_length)
{
  std::vector<uint32_t> chunks;
  std::vector<uint32_t> offsets;
  if (glyf_cut)
    offsets = glyph_offsets (face, length, head_length, loca_length);
  uint32_t start = 0, boundary = 0;
  for (uint32_t o : offsets)
    {
      // The unsigned differences here rely on offsets that never decrease, which glyph_offsets
      // makes sure of.
      if (o - boundary <= max_string)
        {
          if (o - start > max_string)
            {
              // The glyph that ends at o no longer fits, so the chunk closes before it and the
              // glyph opens the next one.
              chunks.push_back (boundary - start);
              start = boundary;
            }
          boundary = o;
        }
      else
        {
          // A glyph longer than a string is cut where it must be.
          if (boundary > start)
            chunks.push_back (boundary - start);
          plain_cut (&chunks, o - boundary);
          start = boundary = o;
        }
    }
  // Takes the bytes after the last closed chunk, or the whole table when there are no offsets.
  // After a long glyph at the very end this adds a chunk of 0, which t42_write_table never
  // reaches.
  plain_cut (&chunks, length - start);
  return chunks;
}

void
t42_write_table (std::ostream &stream, FT_Face face,
                 unsigned char const *buffer, size_t length, bool is_glyf,
                 uint32_t head_length, uint32_t loca_length)
{
  std::vector<uint32_t> const chunks
    = t42_chunks (face, uint32_t (length), is_glyf, head_length, loca_length);
  stream << "\n <";
  size_t chunk = 0;
  uint32_t i = 0;
  for (size_t b = 0; b < length; b++, i++)
    {
      // The last chunk is not closed here but after the loop. Each string gets its extra zero byte
      // just before it closes.
      if (i == chunks[chunk] && chunk + 1 < chunks.size ())
        {
          stream << "\n 00>\n <";
          chunk++;
          i = 0;
          stream << "\n  ";
        }
      else if (i % 31 == 0)
        stream << "\n  ";
      stream << hex_digit (buffer[b] >> 4) << hex_digit (buffer[b] & 15);
    }
  // Fills up to the multiple of 4 that sfnt_directory counted with: 54 bytes get two zeros.
  for (size_t pad = length; pad % 4; pad++)
    stream << "00";
  stream << "\n  00\n >";
}

std::string
t42_font_program (FT_Face face, std::string const &file_name)
{
  // FreeType owns these three structures, which last as long as the face; it gives null for a
  // table that it lacks.
  TT_Header const *head
    = static_cast<TT_Header *> (FT_Get_Sfnt_Table (face, FT_SFNT_HEAD));
  TT_Postscript const *post
    = static_cast<TT_Postscript *> (FT_Get_Sfnt_Table (face, FT_SFNT_POST));
  TT_MaxProfile const *maxp
    = static_cast<TT_MaxProfile *> (FT_Get_Sfnt_Table (face, FT_SFNT_MAXP));
  if (!FT_IS_SFNT (face))
    {
      warning (_f ("font `%s' is not a TrueType font, cannot convert it "
                   "to Type 42",
                   file_name.c_str ()));
      return "";
    }
  if (!head || !post || !maxp)
    {
      warning (_f ("font `%s' has no `%s' table, cannot convert it to Type 42",
                   file_name.c_str (),
                   !head ? "head" : !post ? "post" : "maxp"));
      return "";
    }

  std::ostringstream s;
  // Another locale could write a decimal comma or group the digits, which PostScript would not
  // read as the same number.
  s.imbue (std::locale::classic ());
  float const em = float (head->Units_Per_EM);
  // Turns font units into fractions of the em, to go with the identity FontMatrix: with 2048 units
  // per em, 1024 becomes 0.5.
  auto per_em = [em] (FT_Short v) { return double (float (v) / em); };
  s << "%!PS-TrueTypeFont\n";
  if (post->maxMemType42)
    s << "%%VMUsage: 0 0\n";
  s << "11 dict begin\n"
    << "/FontName /" << get_postscript_name (face) << " def\n"
    << "/Encoding StandardEncoding def\n"
    << "/PaintType 0 def\n"
    << "/FontMatrix [1 0 0 1 0 0] def\n"
    << "/FontBBox [" << per_em (head->xMin) << " " << per_em (head->yMin)
    << " " << per_em (head->xMax) << " " << per_em (head->yMax) << "] def\n"
    << "/FontType 42 def\n"
    << "/FontInfo 8 dict dup begin\n"
    << "/version (" << double (int32_t (head->Font_Revision)) / 65536.0
    << ") def\n"
    << "/isFixedPitch " << (post->isFixedPitch ? "true" : "false") << " def\n"
    << "/UnderlinePosition " << per_em (post->underlinePosition) << " def\n"
    << "/UnderlineThickness " << per_em (post->underlineThickness)
    << " def\n"
    << "end readonly def\n";

  // The sfnts strings: a new directory, then the tables in FreeType's
  // order, head with a recomputed checkSumAdjustment.
  std::vector<Sfnt_table> tables;
  // These stay 0 when the face has no such table; glyph_offsets then reports an error before it
  // reads anything.
  uint32_t head_length = 0, loca_length = 0;
  for (FT_UInt i = 0;; i++)
    {
      FT_ULong tag = 0, length = 0;
      // An index past the last table makes FreeType return an error, which ends the loop.
      if (FT_Sfnt_Table_Info (face, i, &tag, &length))
        break;
      tables.push_back ({uint32_t (tag), uint32_t (length)});
      if (tag == TTAG_head)
        head_length = uint32_t (length);
      else if (tag == TTAG_loca)
        loca_length = uint32_t (length);
    }
  std::vector<uint32_t> checksums;
  uint32_t total = 0;
  for (Sfnt_table const &t : tables)
    {
      // The checksum pads with zeros, not with the bytes that follow.
      std::string const bytes = load_sfnt_table (face, t.tag, t.length);
      // The checkSumAdjustment of head is left out, since its value depends on the total being
      // collected here.
      checksums.push_back (sfnt_table_checksum (bytes, t.tag == TTAG_head));
      total += checksums.back ();
    }
  std::string const dir = sfnt_directory (tables, checksums);
  // The directory contains the table checksums, so it can be built and added only after all of
  // them are known.
  total += sfnt_table_checksum (dir, false);
  // The subtraction may wrap: total plus adjustment is 0xB1B0AFBA modulo 2^32.
  uint32_t const adjustment = 0xB1B0AFBA - total;

  s << "/sfnts [";
  // The directory goes out as if it were the first table. Its length, 12 + 16 n, is a multiple of
  // 4, so it gets no padding.
  t42_write_table (s, face, reinterpret_cast<unsigned char const *> (dir.data ()),
                   dir.size (), false, head_length, loca_length);
  for (Sfnt_table const &t : tables)
    {
      // Loads each table a second time, so that only one is held in memory at once. The bytes have
      // to be those of the first pass for the checksums to hold.
      std::string bytes = load_sfnt_table (face, t.tag, t.length);
      unsigned char *b = reinterpret_cast<unsigned char *> (bytes.data ());
      if (t.tag == TTAG_head && bytes.size () >= 12)
        put_be32 (b + 8, adjustment);
      // Only a glyf table too long for one string needs the glyph offsets; other long tables are
      // cut by size.
      t42_write_table (s, face, b, bytes.size (),
                       t.tag == TTAG_glyf && t.length > max_string,
                       head_length, loca_length);
    }
  s << "\n] def\n";

  FT_UShort const num_glyphs = maxp->numGlyphs;
  s << "/CharStrings " << num_glyphs << " dict dup begin\n";
  Index_to_charcode_map const map = make_index_to_charcode_map (face);
  for (FT_UInt g = 0; g < num_glyphs; g++)
    {
      char name[256] = "";
      if (FT_HAS_GLYPH_NAMES (face)
          && FT_Get_Glyph_Name (face, g, name, sizeof name))
        {
          programming_error (_ ("FT_Get_Glyph_Name (): error."));
          name[0] = '\0';
        }
      // Without a name in the font, the glyph is named after its character code, and failing that
      // after its index.
      if (!name[0])
        {
          auto code = map.find (g);
          if (code != map.end ())
            Pango_font::get_unicode_name (name, sizeof name, code->second);
        }
      // Glyph 0 has to be .notdef, and no other glyph may keep that name: a second definition
      // would replace the first in the dictionary. Such a glyph is named by its index instead.
      if (g == 0)
        strcpy (name, ".notdef");
      else if (!strcmp (name, ".notdef"))
        name[0] = '\0';
      if (!name[0])
        Pango_font::get_glyph_index_name (name, sizeof name, g);
      s << "(" << name << ") cvn " << g << " def ";
      if ((g + 1) % 5 == 0)
        s << "\n";
    }
  s << "end readonly def\n"
    << "FontName currentdict end definefont pop\n";
  return s.str ();
}

VO_DEFINE (vo_ttf_ps_name, "vo:ttf-ps-name", 1, 1, 0,
           (SCM ttf_file_name, SCM idx),
           "Extract the PostScript name from a TrueType font.  The optional "
           "@var{idx} argument is useful for TrueType collections (TTC) only; "
           "it specifies the font index within the TTC.  The default value "
           "of @var{idx} is@tie{}0.")
{
  return with_font_face (
    ttf_file_name, idx, __func__, Debug_bracket::newline_first,
    [] (std::string const &, FT_Face face) {
      return vo_string2scm (
        *dynwind_new<std::string> (get_postscript_name (face)));
    });
}

VO_DEFINE (vo_ttf_2_pfa, "vo:ttf->pfa", 1, 1, 0, (SCM ttf_file_name, SCM idx),
           "Convert the contents of a TrueType font file to PostScript "
           "Type@tie{}42 font, returning it as a string.  The optional "
           "@var{idx} argument is useful for TrueType collections (TTC) only; "
           "it specifies the font index within the TTC.  The default value "
           "of @var{idx} is@tie{}0.")
{
  return with_font_face (
    ttf_file_name, idx, __func__, Debug_bracket::fresh_line,
    [] (std::string const &name, FT_Face face) {
      std::string const *program
        = dynwind_new<std::string> (t42_font_program (face, name));
      // Every byte becomes one character and the length is given, so nothing is decoded as UTF-8.
      return scm_from_latin1_stringn (program->data (), program->size ());
    });
}
