/*
 * Opens the generated fonts and turns their tables, names and outlines into plain values for the
 * tests to compare. Faces come from a cache over one FreeType library, and nothing here releases
 * them, so callers share each face and must not free it. sfnt_table supplies raw bytes:
 * cff_font_name decodes them by hand, while vorc sends them through read_all to Guile and converts
 * the data it gets back. The outline functions load into the face's single glyph slot, so each
 * load replaces the one before.
 */
#include "font-files.hh"

#include FT_BBOX_H
#include FT_OUTLINE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

#include <gtest/gtest.h>

#include "vora-config.hh"

std::string
font_datadir ()
{
  return VORA_BUILD_DATADIR;
}

static FT_Library
library ()
{
  // The initialiser runs on the first call only; if it throws, the static stays uninitialised and
  // the next call tries again.
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType (&l))
      throw std::runtime_error ("FreeType does not start");
    return l;
  }();
  return lib;
}

FT_Face
open_font (const std::string &name)
{
  static std::map<std::string, FT_Face> faces;
  auto it = faces.find (name);
  if (it != faces.end ())
    return it->second;
  std::string file = font_datadir () + "/fonts/otf/" + name + ".otf";
  FT_Face face = nullptr;
  // FreeType returns zero for success. A failure is not cached, so a later call tries the file
  // again; callers must check for null.
  if (FT_New_Face (library (), file.c_str (), 0, &face))
    return nullptr;
  return faces[name] = face;
}

std::string
sfnt_table (FT_Face face, const char *tag)
{
  FT_ULong t = FT_MAKE_TAG (tag[0], tag[1], tag[2], tag[3]);
  // With a null buffer and length 0, FreeType only reports the table's size; the second call then
  // fills a buffer of that size.
  FT_ULong length = 0;
  if (FT_Load_Sfnt_Table (face, t, 0, nullptr, &length))
    return "";
  std::string bytes (length, '\0');
  if (FT_Load_Sfnt_Table (face, t, 0, reinterpret_cast<FT_Byte *> (bytes.data ()),
                          &length))
    return "";
  return bytes;
}

std::string
cff_font_name (FT_Face face)
{
  std::string cff = sfnt_table (face, "CFF ");
  // Reading past the end gives 0, so an absent or truncated table ends in the empty returns below
  // instead of an access out of range.
  auto byte = [&] (size_t i) -> size_t {
    return i < cff.size () ? static_cast<unsigned char> (cff[i]) : 0;
  };
  auto number = [&] (size_t at, size_t size) {
    size_t v = 0;
    for (size_t i = 0; i < size; i++)
      v = v << 8 | byte (at + i);
    return v;
  };
  // Byte 2 of the CFF header is the header's size, which is where the Name INDEX begins.
  size_t index = byte (2);
  size_t count = number (index, 2), off_size = byte (index + 2);
  if (count == 0 || off_size < 1 || off_size > 4)
    return "";
  size_t first = number (index + 3, off_size);
  size_t second = number (index + 3 + off_size, off_size);
  // INDEX offsets count from the byte before the data, so the first is 1. With index 4, one name
  // and off_size 1, base is 4 + 2 + 2 = 8 and the name starts at byte 9.
  size_t base = index + 2 + off_size * (count + 1);
  if (first == 0 || second <= first || base + second > cff.size ())
    return "";
  return cff.substr (base + first, second - first);
}

std::string
sfnt_name (FT_Face face, FT_UShort id)
{
  FT_UInt n = FT_Get_Sfnt_Name_Count (face);
  for (FT_UInt i = 0; i < n; i++)
    {
      FT_SfntName rec;
      if (FT_Get_Sfnt_Name (face, i, &rec) || rec.name_id != id
          || rec.platform_id != TT_PLATFORM_MICROSOFT || rec.language_id != 0x409)
        continue;
      std::string s;   // UTF-16BE; the names checked are ASCII
      // Takes the low byte of each pair: 00 51 becomes "Q".
      for (FT_UInt k = 1; k < rec.string_len; k += 2)
        s += static_cast<char> (rec.string[k]);
      return s;
    }
  return "";
}

std::string
glyph_name (FT_Face face, FT_UInt index)
{
  char buf[256] = "";
  FT_Get_Glyph_Name (face, index, buf, sizeof buf);
  return buf;
}

static SCM
read_body (void *data)
{
  SCM port = scm_open_input_string (scm_from_utf8_string (
    static_cast<const std::string *> (data)->c_str ()));
  SCM out = SCM_EOL;
  // Consing builds the list backwards, so it is reversed in place at the end. Empty text gives the
  // empty list.
  for (SCM x = scm_read (port); !SCM_EOF_OBJECT_P (x); x = scm_read (port))
    out = scm_cons (x, out);
  return scm_reverse_x (out, SCM_EOL);
}

// The false result is not a pair, so read_one returns false and the loop in vorc ends at once with
// an empty map.
static SCM
read_failed (void *, SCM key, SCM args)
{
  ADD_FAILURE () << "read error: " << to_string (key) << " " << to_string (args);
  return SCM_BOOL_F;
}

SCM
read_all (const std::string &text)
{
  // Guile must be initialised before its other functions are called; vorc relies on calling
  // read_all first for this.
  static bool started = [] {
    scm_init_guile ();
    return true;
  }();
  (void) started;
  std::string copy = text;
  return scm_internal_catch (SCM_BOOL_T, read_body, &copy, read_failed, nullptr);
}

SCM
read_one (const std::string &text)
{
  SCM all = read_all (text);
  // Exactly one datum counts: "a b" and empty text both give false.
  return scm_is_pair (all) && scm_is_null (scm_cdr (all)) ? scm_car (all)
                                                           : SCM_BOOL_F;
}

std::string
to_string (SCM x)
{
  // Guile allocates the C string with malloc, so it is copied and freed. Strings are printed with
  // their quotes.
  char *s = scm_to_utf8_string (scm_object_to_string (x, SCM_UNDEFINED));
  std::string out = s;
  free (s);
  return out;
}

std::string
symbol_name (SCM sym)
{
  char *s = scm_to_utf8_string (scm_symbol_to_string (sym));
  std::string out = s;
  free (s);
  return out;
}

static bool
real_p (SCM x)
{
  // Exact numbers also count as real in Guile, so exactness is tested too: 5 is refused, 5.0
  // accepted.
  return scm_is_real (x) && scm_is_false (scm_exact_p (x));
}

std::map<std::string, Glyph_entry>
vorc (FT_Face face)
{
  std::map<std::string, Glyph_entry> out;
  SCM data = read_all (sfnt_table (face, "VORC"));
  for (SCM s = data; scm_is_pair (s); s = scm_cdr (s))
    {
      SCM entry = scm_car (s);
      if (!scm_is_pair (entry) || !scm_is_symbol (scm_car (entry)))
        {
          ADD_FAILURE () << "not a glyph entry: " << to_string (entry);
          continue;
        }
      std::string name = symbol_name (scm_car (entry));
      // An entry has the shape (name (bbox x0 y0 x1 y1) (attachment ax . ay)). A missing key gives
      // false, which fails the shape checks below.
      SCM bbox = scm_assq_ref (scm_cdr (entry), scm_from_utf8_symbol ("bbox"));
      SCM att = scm_assq_ref (scm_cdr (entry), scm_from_utf8_symbol ("attachment"));
      // Zeroed first, so an entry with a malformed part still enters the map, with zeros for that
      // part.
      Glyph_entry g {};
      if (scm_is_true (scm_list_p (bbox)) && scm_ilength (bbox) == 4)
        {
          double v[4];
          for (int i = 0; i < 4; i++, bbox = scm_cdr (bbox))
            {
              EXPECT_TRUE (real_p (scm_car (bbox))) << name;
              v[i] = scm_to_double (scm_car (bbox));
            }
          g.bbox = {v[0], v[1], v[2], v[3]};
        }
      else
        ADD_FAILURE () << name << ": bbox is not four reals: " << to_string (bbox);
      if (scm_is_pair (att) && real_p (scm_car (att)) && real_p (scm_cdr (att)))
        {
          g.ax = scm_to_double (scm_car (att));
          g.ay = scm_to_double (scm_cdr (att));
        }
      else
        ADD_FAILURE () << name << ": attachment is not a pair of reals: "
                       << to_string (att);
      // On a duplicate name emplace keeps the first entry and the test fails.
      EXPECT_TRUE (out.emplace (name, g).second) << "duplicate entry " << name;
    }
  return out;
}

static FT_Outline *
load_outline (FT_Face face, FT_UInt index)
{
  // Without scaling, coordinates stay in font units. The returned pointer is into the glyph slot
  // and holds only until the next load on this face.
  if (FT_Load_Glyph (face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING)
      || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
    return nullptr;
  return &face->glyph->outline;
}

Box
outline_box (FT_Face face, FT_UInt index)
{
  // Stays all zero when the glyph has no outline.
  FT_BBox b {};
  if (FT_Outline *o = load_outline (face, index))
    FT_Outline_Get_BBox (o, &b);
  return {double (b.xMin), double (b.yMin), double (b.xMax), double (b.yMax)};
}

double
outline_area (FT_Face face, FT_UInt index)
{
  // Shoelace over the control polygon: its sign is the outline's.
  FT_Outline *o = load_outline (face, index);
  if (!o)
    return 0;
  double area = 0;
  // contours[c] is the index of the contour's last point, so the next contour starts one after it.
  for (int c = 0, start = 0; c < o->n_contours; start = o->contours[c++] + 1)
    for (int i = start, end = o->contours[c]; i <= end; i++)
      {
        // The last point joins back to the first. A counter-clockwise unit square sums to 2, which
        // the final halving makes 1.
        FT_Vector p = o->points[i], q = o->points[i == end ? start : i + 1];
        area += double (p.x) * q.y - double (q.x) * p.y;
      }
  return area / 2;
}
