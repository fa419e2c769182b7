/*
 * Reads SFNT tables out of FreeType faces, builds the font object from the Scheme data in three of
 * them, and finds the name a CFF font is embedded under. Construction goes from file to face to
 * raw bytes to parsed lists, and only then to the object, which takes over the face and closes it
 * in its destructor. Box queries look in the per-glyph table by glyph name first and fall back to
 * FreeType's measure of the glyph. Name lookups, boxes from the table and reports of malformed
 * entries are remembered, so asking again is cheap and does not repeat a report.
 */
#include "open-type-font.hh"

#include "freetype-outline.hh"
#include "international.hh"
#include "warn.hh"

#include FT_FONT_FORMATS_H
#include FT_TRUETYPE_TABLES_H

#include <cstdint>
#include <map>
#include <new>

namespace
{
// The outcome of reading one SFNT table.
enum class Table_read
{
  found,
  absent,
  // FATAL holds the message.
  failed,
};

// Failures are told apart by step: an error while asking for the length counts as absent, one
// while allocating or loading as failed. The message of a failure is handed back in FATAL instead
// of being raised here, so a caller can first release what it holds. TAG needs at least four
// characters.
Table_read
read_sfnt_table (char const *tag, FT_Face face, std::string *bytes,
                 std::string *fatal)
{
  bytes->clear ();
  FT_ULong const t = FT_MAKE_TAG (tag[0], tag[1], tag[2], tag[3]);
  FT_ULong length = 0;
  // With a null buffer and a length of 0 FreeType loads nothing and only stores the table's size
  // in LENGTH.
  if (FT_Error e = FT_Load_Sfnt_Table (face, t, 0, nullptr, &length))
    {
      programming_error (
        _f ("FreeType error: %s", freetype_error_string (e).c_str ()));
      return Table_read::absent;
    }
  try
    {
      bytes->resize (length);
    }
  catch (std::bad_alloc const &)
    {
      *fatal = _f ("cannot allocate %lu bytes", length);
      return Table_read::failed;
    }
  // A table of no bytes is found, not failed; a second call with length 0 would only ask for the
  // size again.
  if (length
      && FT_Load_Sfnt_Table (face, t, 0,
                             reinterpret_cast<FT_Byte *> (bytes->data ()),
                             &length))
    {
      *fatal = _f ("cannot load font table: %s", tag);
      return Table_read::failed;
    }
  return Table_read::found;
}

// The variable holds a fluid, whose value is rebound while the fluid itself stays the same, so one
// lookup at the first call is enough.
SCM
read_hash_procedures ()
{
  static SCM fluid = scm_variable_ref (
    scm_c_module_lookup (scm_the_root_module (), "%read-hash-procedures"));
  return fluid;
}

// Body for scm_c_with_fluid, where PORT points to the caller's SCM variable. Each datum is consed
// on in front, and the reversal in place at the end restores the order of the text.
SCM
read_all_body (void *port)
{
  SCM p = *static_cast<SCM *> (port);
  SCM data = SCM_EOL;
  for (SCM x; !SCM_EOF_OBJECT_P (x = scm_read (p));)
    data = scm_cons (x, data);
  return scm_reverse_x (data, SCM_EOL);
}

// Reads the plain data that the tables hold: lists, dotted pairs,
// numbers, symbols and strings without escapes, as the interpreter's
// reader reads them, at a small part of its cost (the 15 KB VORC table of
// the 20-point font took a fiftieth of a second).  Anything else
// (comments, hash syntax, quotes, escapes, bytes outside printable ASCII,
// deep nesting) makes it give up, and the interpreter's reader reads the
// text instead.
class Plain_data_reader
{
  std::string const &text_;
  size_t pos_ = 0;
  // Bounds the recursion between read_datum and read_list, so nested input cannot exhaust the C
  // stack: 64 lists may be open at once, and the 65th opening parenthesis makes the reader give
  // up.
  static constexpr int max_depth = 64;

  static bool is_space (char c)
  {
    return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\f';
  }
  static bool is_delimiter (char c)
  {
    return is_space (c) || c == '(' || c == ')' || c == '"' || c == ';';
  }
  bool at_end () const { return pos_ >= text_.size (); }
  void skip_space ()
  {
    while (!at_end () && is_space (text_[pos_]))
      pos_++;
  }
  // The dot of a dotted pair: a token of its own.
  bool at_dot () const
  {
    // Needs pos_ to lie within the text. The first character of .5 or of ... does not count,
    // because no delimiter follows it.
    return text_[pos_] == '.'
           && (pos_ + 1 == text_.size () || is_delimiter (text_[pos_ + 1]));
  }

  // Entered just past the opening parenthesis and left just past the closing one. DEPTH is the
  // number of lists now open, this one included.
  bool read_list (SCM *out, int depth)
  {
    SCM items = SCM_EOL;
    SCM tail = SCM_EOL;
    for (;;)
      {
        skip_space ();
        if (at_end ())
          return false;
        if (text_[pos_] == ')')
          break;
        if (at_dot ())
          {
            pos_++;
            // A dot needs an item before it and exactly one datum after it: (a . b) is read, while
            // ( . b) and (a . b c) make the reader give up.
            if (scm_is_null (items) || !read_datum (&tail, depth))
              return false;
            skip_space ();
            if (at_end () || text_[pos_] != ')')
              return false;
            break;
          }
        SCM item;
        if (!read_datum (&item, depth))
          return false;
        items = scm_cons (item, items);
      }
    // The items stand in reverse here, so reversing them onto the tail gives the list: for (1 2 .
    // 3), items is (2 1) and tail is 3. Without a dot the tail is still the empty list.
    pos_++;
    *out = scm_reverse_x (items, tail);
    return true;
  }

  bool read_string (SCM *out)
  {
    // Entered at the opening quote. One search finds whichever comes first, a quote or a
    // backslash, so an escape is noticed before the string could be ended wrongly. With "ab" at
    // position 0, end is 3 and the length 3 - 0 - 1 = 2.
    size_t const end = text_.find_first_of ("\"\\", pos_ + 1);
    if (end == std::string::npos || text_[end] != '"')
      return false;
    for (size_t i = pos_ + 1; i < end; i++)
      if (static_cast<unsigned char> (text_[i]) < 0x20
          || static_cast<unsigned char> (text_[i]) >= 0x7f)
        return false;
    *out = scm_from_latin1_stringn (text_.data () + pos_ + 1, end - pos_ - 1);
    pos_ = end + 1;
    return true;
  }

  // Takes everything up to the next delimiter and makes it a number if the interpreter can convert
  // it, otherwise a symbol. A lone - or + may begin a number but converts to none, so it ends up
  // as a symbol.
  bool read_token (SCM *out)
  {
    size_t const start = pos_;
    while (!at_end () && !is_delimiter (text_[pos_]))
      {
        unsigned char const c = text_[pos_];
        // These have a meaning of their own to the interpreter's reader, so one anywhere in a
        // token rules out the plain reading.
        if (c <= 0x20 || c >= 0x7f || c == '#' || c == '|' || c == '\\'
            || c == '\'' || c == '`' || c == ',' || c == '[' || c == ']'
            || c == '{' || c == '}')
          return false;
        pos_++;
      }
    // A semicolon is a delimiter that read_datum does not handle, so a comment arrives here as an
    // empty token and ends the plain reading.
    if (pos_ == start)
      return false;
    char const *const t = text_.data () + start;
    size_t const n = pos_ - start;
    // Only these begin a number written in decimal.
    if ((t[0] >= '0' && t[0] <= '9') || t[0] == '+' || t[0] == '-'
        || t[0] == '.')
      {
        SCM const number
          = scm_string_to_number (scm_from_latin1_stringn (t, n),
                                  SCM_UNDEFINED);
        if (scm_is_true (number))
          {
            *out = number;
            return true;
          }
      }
    *out = scm_from_latin1_symboln (t, n);
    return true;
  }

  // Chooses by the first character after the blanks. After a false result pos_ may stand anywhere,
  // so every caller passes the failure on instead of trying something else.
  bool read_datum (SCM *out, int depth)
  {
    skip_space ();
    if (at_end ())
      return false;
    char const c = text_[pos_];
    if (c == '(')
      {
        pos_++;
        return depth < max_depth && read_list (out, depth + 1);
      }
    if (c == '"')
      return read_string (out);
    // read_list deals with both before it asks for an item, so they turn up here only at top level
    // or straight after the dot of a pair.
    if (c == ')' || at_dot ())
      return false;
    return read_token (out);
  }

public:
  explicit Plain_data_reader (std::string const &text) : text_ (text) {}

  // The list of all data in the text; false when it is not plain.
  bool read_all (SCM *out)
  {
    SCM data = SCM_EOL;
    // Blanks are skipped before each test for the end, so trailing ones do not look like a missing
    // datum. Empty or blank text gives the empty list.
    for (skip_space (); !at_end (); skip_space ())
      {
        SCM datum;
        if (!read_datum (&datum, 0))
          return false;
        data = scm_cons (datum, data);
      }
    *out = scm_reverse_x (data, SCM_EOL);
    return true;
  }
};
} // namespace

// The data printed in BYTES (Latin-1), with no reader extension active.
SCM
read_scheme_data (std::string const &bytes)
{
  SCM data;
  // The plain reader sets DATA only on success, and the slower reading below starts again from the
  // first byte, so nothing of a partial result is used.
  if (Plain_data_reader (bytes).read_all (&data))
    return data;
  SCM port = scm_open_input_string (
    scm_from_latin1_stringn (bytes.data (), bytes.size ()));
  // The list of hash extensions is empty only while the body runs; the earlier value returns
  // afterwards, also when the body throws.
  return scm_c_with_fluid (read_hash_procedures (), SCM_EOL, read_all_body,
                           &port);
}

namespace
{

// Carries the work through scm_internal_catch, which hands its body and handler one pointer each:
// bytes go in, and either three lists or the key and arguments of a throw come out. It lives on
// the C stack, where the collector finds the SCM values.
struct Table_parse
{
  std::string const *bytes[3] = {nullptr, nullptr, nullptr};
  SCM data[3] = {SCM_EOL, SCM_EOL, SCM_EOL};
  bool threw = false;
  SCM key = SCM_BOOL_F;
  SCM args = SCM_EOL;
};

// All three byte pointers must be set. A throw from one table leaves the later lists empty, so the
// data counts only while threw is false.
SCM
parse_tables_body (void *p)
{
  Table_parse *t = static_cast<Table_parse *> (p);
  for (int i = 0; i < 3; i++)
    t->data[i] = read_scheme_data (*t->bytes[i]);
  return SCM_UNSPECIFIED;
}

// Only notes the throw. make_otf raises it again once its strings are gone, since a Guile throw
// need not run C++ destructors.
SCM
parse_tables_handler (void *p, SCM key, SCM args)
{
  Table_parse *t = static_cast<Table_parse *> (p);
  t->threw = true;
  t->key = key;
  t->args = args;
  return SCM_UNSPECIFIED;
}

SCM
latin1_symbol (std::string const &name)
{
  return scm_from_latin1_symboln (name.data (), name.size ());
}

// scm_ilength gives -1 for an improper or circular list, so such a value is turned down before the
// loop walks it.
bool
is_real_list (SCM list, long n)
{
  if (scm_ilength (list) != n)
    return false;
  for (SCM s = list; scm_is_pair (s); s = scm_cdr (s))
    if (!scm_is_real (scm_car (s)))
      return false;
  return true;
}
} // namespace

// The caller owns the face and has to end it with FT_Done_Face or hand it to an Open_type_font.
FT_Face
open_ft_face (std::string const &file_name, long face_index)
{
  FT_Face face = nullptr;
  FT_Error e
    = FT_New_Face (freetype2_library, file_name.c_str (), face_index, &face);
  if (e == FT_Err_Unknown_File_Format)
    error (_f ("unsupported font format: %s", file_name.c_str ()));
  else if (e)
    error (_f ("error reading font file %s: %s", file_name.c_str (),
               freetype_error_string (e).c_str ()));
  return face;
}

unsigned char *
load_table (char const *tag, FT_Face face, unsigned long *length)
{
  *length = 0;
  std::string bytes, fatal;
  Table_read r = read_sfnt_table (tag, face, &bytes, &fatal);
  if (r == Table_read::failed)
    error (fatal);
  // Null stands for absent only: an empty table still gives a buffer, with a length of 0.
  if (r == Table_read::absent)
    return nullptr;
  unsigned char *buffer = new (std::nothrow) unsigned char[bytes.size () + 1];
  if (!buffer)
    error (_f ("cannot allocate %lu bytes",
               static_cast<unsigned long> (bytes.size ())));
  std::copy (bytes.begin (), bytes.end (), buffer);
  *length = bytes.size ();
  return buffer;
}

// An absent table, an empty one and a tag that is not four characters long all give an empty
// string; only a failed read is an error.
std::string
get_otf_table (FT_Face face, std::string const &tag)
{
  std::string bytes, fatal;
  if (tag.size () != 4)
    return bytes;
  if (read_sfnt_table (tag.c_str (), face, &bytes, &fatal)
      == Table_read::failed)
    error (fatal);
  return bytes;
}

SCM
load_scheme_table (char const *tag, FT_Face face)
{
  return read_scheme_data (get_otf_table (face, tag));
}

// Steps over the header to the first INDEX and cuts out its first entry, checking each position
// against the size before reading there. With a header of 4 bytes, count 1, offset size 1 and
// offsets 1 and 7, base is 4 + 2 + 1 * 2 = 8, and the name is the 6 bytes from 9, which needs a
// table of at least 15.
std::string
cff_name_index_first (std::string const &cff)
{
  // In 64 bits no sum below can wrap: the count has 16 bits and an offset at most 32.
  uint64_t const size = cff.size ();
  auto byte = [&] (uint64_t i) {
    return static_cast<uint64_t> (static_cast<unsigned char> (cff[i]));
  };
  if (size < 3)
    return "";
  uint64_t const header = byte (2);
  if (header + 3 > size)
    return "";
  uint64_t const count = byte (header) << 8 | byte (header + 1);
  uint64_t const off_size = byte (header + 2);
  if (off_size < 1 || off_size > 4 || count == 0)
    return "";
  // A count of at least 1 means at least two offsets, and only those two are read.
  if (header + 3 + 2 * off_size > size)
    return "";
  auto offset = [&] (uint64_t at) {
    uint64_t v = 0;
    for (uint64_t i = 0; i < off_size; i++)
      v = v << 8 | byte (at + i);
    return v;
  };
  uint64_t const offset0 = offset (header + 3);
  uint64_t const offset1 = offset (header + 3 + off_size);
  // Offsets count from the byte before the data, so 0 is no valid one, and two equal offsets would
  // enclose an empty name.
  if (offset0 == 0 || offset0 >= offset1)
    return "";
  uint64_t const base = header + 2 + off_size * (count + 1);
  if (base + offset1 > size)
    return "";
  return cff.substr (base + offset0, offset1 - offset0);
}

std::string
get_cff_name (FT_Face face)
{
  // FreeType reads a memory face from this very buffer without copying it, so the string has to
  // outlive memory_face.
  std::string const cff = get_otf_table (face, "CFF ");
  FT_Face memory_face = nullptr;
  if (FT_Error e = FT_New_Memory_Face (
        freetype2_library, reinterpret_cast<FT_Byte const *> (cff.data ()),
        static_cast<FT_Long> (cff.size ()), 0, &memory_face))
    {
      warning (_f ("cannot read CFF: %s", freetype_error_string (e).c_str ()));
      return "";
    }
  char const *ps = FT_Get_Postscript_Name (memory_face);
  // Copied before FT_Done_Face, which frees the string that PS points to.
  std::string const name = ps ? ps : "";
  FT_Done_Face (memory_face);
  if (!ps)
    return cff_name_from_table (cff);
  if (name.empty ())
    warning (_ ("cannot get CFF name"));
  return name;
}

std::string
cff_name_from_table (std::string const &cff)
{
  debug_output (_ ("Directly parsing 'CFF' table of font."));
  std::string const name = cff_name_index_first (cff);
  if (name.empty ())
    warning (_ ("cannot get CFF name"));
  return name;
}

// Falls back step by step: no PostScript name gives an empty string, while an unknown format or an
// unreadable CFF name gives the PostScript name after a warning.
std::string
get_postscript_name (FT_Face face)
{
  char const *ps = FT_Get_Postscript_Name (face);
  if (!ps)
    {
      warning (_ ("cannot get postscript name"));
      return "";
    }
  std::string const name = ps;
  char const *format = FT_Get_Font_Format (face);
  if (!format)
    {
      warning (_f ("cannot get font %s format", name.c_str ()));
      return name;
    }
  if (std::string (format) != "CFF")
    return name;

  // Found once per process.
  static std::map<std::string, std::string> cff_names;
  // The key is the PostScript name, so faces that share it share the first CFF name found.
  // Failures are not stored, and the next call tries again.
  auto found = cff_names.find (name);
  if (found != cff_names.end ())
    return found->second;
  std::string const cff_name = get_cff_name (face);
  if (cff_name.empty ())
    {
      warning (_f ("cannot get CFF name from font %s", name.c_str ()));
      return name;
    }
  if (cff_name == name)
    debug_output (_f ("CFF name for font %s is the same.", name.c_str ()));
  else
    debug_output (_f ("Subsitute font name: %s => %s", name.c_str (),
                      cff_name.c_str ()));
  cff_names[name] = cff_name;
  return cff_name;
}

// Reads all three tables before it parses any, and builds the object last, so each failure leaves
// only the face to close.
SCM
Open_type_font::make_otf (std::string const &file_name)
{
  FT_Face face = open_ft_face (file_name, 0);
  Table_parse parse;
  char const *fatal_text = nullptr;
  {
    // Scoped, so that nothing of it is left when a throw leaves.
    char const *const tags[] = {"VORC", "VORA", "VORF"};
    std::string bytes[3];
    // Static because fatal_text points into it and is still used after this scope has ended.
    static std::string fatal;
    for (int i = 0; i < 3 && !fatal_text; i++)
      if (read_sfnt_table (tags[i], face, &bytes[i], &fatal)
          == Table_read::failed)
        fatal_text = fatal.c_str ();
    if (!fatal_text)
      {
        for (int i = 0; i < 3; i++)
          parse.bytes[i] = &bytes[i];
        // SCM_BOOL_T catches every key, so no throw from the parsing passes the strings above or
        // the open face.
        scm_internal_catch (SCM_BOOL_T, parse_tables_body, &parse,
                            parse_tables_handler, &parse);
      }
  }
  if (fatal_text || parse.threw)
    {
      // No half-made font, no open face.
      FT_Done_Face (face);
      if (fatal_text)
        error (fatal_text);
      scm_throw (parse.key, parse.args);
    }
  Open_type_font *font
    = new Open_type_font (face, parse.data[0], parse.data[1], parse.data[2]);
  return font->self_cell ();
}

// Takes over FACE. The SCM fields belong to the first base class and are already the empty list by
// now, so derived_mark finds valid values even if a collection comes before they are filled.
Open_type_font::Open_type_font (FT_Face face, SCM vorc, SCM vora, SCM vorf)
    : face_ (face)
{
  char_table_ = alist_to_hashq (vorc);
  global_table_ = alist_to_hashq (vora);
  subfont_list_ = vorf;
  index_to_charcode_map_ = make_index_to_charcode_map (face_);
  box_cache_ = scm_c_make_hash_table (257);
  postscript_name_ = get_postscript_name (face_);
}

Open_type_font::~Open_type_font ()
{
  FT_Done_Face (face_);
}

// Each SCM field needs a line here, or the collector may free its value while the font still uses
// it. The other members hold no SCM values.
void
Open_type_font::derived_mark () const
{
  scm_gc_mark (char_table_);
  scm_gc_mark (global_table_);
  scm_gc_mark (subfont_list_);
  scm_gc_mark (box_cache_);
}

size_t
Open_type_font::name_to_index (std::string glyph_name) const
{
  auto found = name_to_index_cache_.find (glyph_name);
  if (found != name_to_index_cache_.end ())
    return found->second;
  FT_UInt const index = FT_Get_Name_Index (
    face_, const_cast<FT_String *> (glyph_name.c_str ()));
  // FreeType answers 0 for an unknown name. That becomes glyph_not_found and is stored as well, so
  // a missing name is searched for only once.
  size_t const result = index ? index : glyph_not_found;
  name_to_index_cache_[glyph_name] = result;
  return result;
}

size_t
Open_type_font::index_to_charcode (size_t index) const
{
  auto found
    = index_to_charcode_map_.find (static_cast<std::uint32_t> (index));
  if (found == index_to_charcode_map_.end ())
    {
      programming_error (_ ("Invalid index for character"));
      return 0;
    }
  return found->second;
}

double
Open_type_font::design_size () const
{
  // A missing or non-numeric design_size counts as 1; an entry of 20 gives 20 * point_constant.
  SCM size = scm_hashq_ref (global_table_, vo_symbol2scm ("design_size"),
                            scm_from_int (1));
  return (scm_is_real (size) ? scm_to_double (size) : 1.0) * point_constant;
}

// Has three outcomes: #f when the glyph has no entry, the empty list when its entry is no proper
// list or lacks KEY, and otherwise the value. Callers report the empty list as malformed, as it is
// neither an offset nor a list of four numbers.
SCM
Open_type_font::glyph_property (std::string const &name, SCM key) const
{
  SCM entry = scm_hashq_ref (char_table_, latin1_symbol (name), SCM_BOOL_F);
  if (scm_is_false (entry))
    return SCM_BOOL_F;
  SCM prop = scm_is_true (scm_list_p (entry)) ? scm_assq (key, entry)
                                               : SCM_BOOL_F;
  // A present entry without the key is malformed: '() tells apart.
  return scm_is_pair (prop) ? scm_cdr (prop) : SCM_EOL;
}

void
Open_type_font::report_bad_entry (std::string const &name,
                                  char const *key) const
{
  // The zero byte keeps the two parts apart, so ab with c and a with bc are different keys. The
  // insertion succeeds only the first time, which limits the report to one.
  if (reported_entries_.insert (name + '\0' + key).second)
    programming_error (
      _f ("glyph `%s': malformed VORC %s", name.c_str (), key));
}

Offset
Open_type_font::attachment_point (std::string const &glyph_name) const
{
  SCM a = glyph_property (glyph_name, vo_symbol2scm ("attachment"));
  if (scm_is_false (a))
    return Offset (0, 0);
  if (!is_scm<Offset> (a))
    {
      report_bad_entry (glyph_name, "attachment");
      return Offset (0, 0);
    }
  Offset o = from_scm<Offset> (a);
  o *= point_constant;
  return o;
}

// Only boxes from the VORC table go into the cache; the fallback from FreeType is worked out again
// at each call.
Box
Open_type_font::get_indexed_char_dimensions (size_t index) const
{
  SCM key = scm_from_uint64 (index);
  if (Box *cached = unsmob<Box> (scm_hashq_ref (box_cache_, key, SCM_BOOL_F)))
    return *cached;

  char buf[256] = "";
  if (FT_Error e = FT_Get_Glyph_Name (face_, static_cast<FT_UInt> (index), buf,
                                      sizeof buf))
    warning (_f ("FT_Get_Glyph_Name () Freetype error: %s",
                 freetype_error_string (e).c_str ()));
  std::string const name = buf;
  SCM bbox = glyph_property (name, vo_symbol2scm ("bbox"));
  if (scm_is_true (bbox))
    {
      if (is_real_list (bbox, 4))
        {
          double v[4];
          for (int i = 0; i < 4; i++, bbox = scm_cdr (bbox))
            v[i] = scm_to_double (scm_car (bbox));
          // The list runs left, bottom, right, top: (0 -1 2 3) spans 0 to 2 in X and -1 to 3 in Y.
          Box b (Interval (v[0], v[2]), Interval (v[1], v[3]));
          b.scale (point_constant);
          scm_hashq_set_x (box_cache_, key, b.smobbed_copy ());
          return b;
        }
      report_bad_entry (name, "bbox");
    }
  Box b = get_unscaled_indexed_char_dimensions (index);
  // Turns font units into the design size: at 1000 units per em and a design size of 20 points, a
  // width of 500 becomes 10 points.
  b.scale (design_size () / static_cast<double> (face_->units_per_EM));
  return b;
}

Box
Open_type_font::get_unscaled_indexed_char_dimensions (size_t index) const
{
  return vo_FT_get_unscaled_indexed_char_dimensions (face_, index);
}

Box
Open_type_font::get_glyph_outline_bbox (size_t index) const
{
  return vo_FT_get_glyph_outline_bbox (face_, index);
}

void
Open_type_font::add_outline_to_skyline (Lazy_skyline_pair *pair,
                                        Transform const &transform,
                                        size_t index) const
{
  vo_FT_add_outline_to_skyline (pair, transform, face_, index);
}

std::string
Open_type_font::get_otf_table (std::string const &tag) const
{
  // The leading colons reach the free function, which the member of the same name hides.
  return ::get_otf_table (face_, tag);
}

// Goes through the glyph indices in order and adds one string for each, even when the name cannot
// be read, so a position in the list equals a glyph index.
SCM
Open_type_font::glyph_list () const
{
  SCM list = SCM_EOL;
  for (FT_Long i = 0; i < face_->num_glyphs; i++)
    {
      char buf[256] = "";
      if (FT_Error e = FT_Get_Glyph_Name (face_, static_cast<FT_UInt> (i), buf,
                                          sizeof buf))
        warning (_f ("FT_Get_Glyph_Name () error: %s",
                     freetype_error_string (e).c_str ()));
      list = scm_cons (scm_from_latin1_string (buf), list);
    }
  return scm_reverse_x (list, SCM_EOL);
}
