/*
 * Gives Scheme code access to OpenType fonts, either through a loaded font metric or by file name.
 * For metrics, otf_of and otf_arg find the Open_type_font, looking through a magnified view if
 * needed. For files, the primitives let with_font_face open a face or read bytes through
 * File_reader. Subfont_extraction uses that reader to copy one member of a collection: it checks
 * the headers, writes the table directory with new offsets, then the table data, and renames the
 * finished file into place. cff_offset and Subfont_extraction report unreadable input with a
 * warning, which Scheme sees as #f.
 */
#include "font-file.hh"
#include "international.hh"
#include "modified-font-metric.hh"
#include "open-type-font.hh"
#include "vora-guile-macros.hh"
#include "warn.hh"

#include FT_FONT_FORMATS_H

#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
// The music font of FONT: itself or the original of a magnified view.
Open_type_font *
otf_of (SCM font)
{
  Font_metric *fm = unsmob<Font_metric> (font);
  if (!fm)
    return nullptr;
  if (Open_type_font *otf = dynamic_cast<Open_type_font *> (fm))
    return otf;
  if (Modified_font_metric *m = dynamic_cast<Modified_font_metric *> (fm))
    return dynamic_cast<Open_type_font *> (m->original_font ());
  return nullptr;
}

// The primitives use the result without a null check, which relies on vo_wrong_type_arg not
// returning.
Open_type_font *
otf_arg (SCM font, char const *fname)
{
  if (Open_type_font *otf = otf_of (font))
    return otf;
  vo_wrong_type_arg (fname, 1, font, "OpenType font");
}

SCM
byte_string (std::string const &bytes)
{
  // Latin-1 maps each byte to the character of the same value, and the length is explicit, so
  // binary table data keeps its zero bytes and high bytes.
  return scm_from_latin1_stringn (bytes.data (), bytes.size ());
}
} // namespace

VO_DEFINE (vo_font_sub_fonts, "vo:font-sub-fonts", 1, 0, 0, (SCM font),
           "Given the font metric @var{font} of an OpenType font, return the "
           "names of the subfonts within @var{font}.")
{
  return vo_smob_arg<Font_metric> (font, 1, __func__)->sub_fonts ();
}

VO_DEFINE (vo_otf_font_glyph_info, "vo:otf-font-glyph-info", 2, 0, 0,
           (SCM font, SCM glyph),
           "Given the font metric @var{font} of an OpenType font, return the "
           "information about named glyph @var{glyph} (a string).")
{
  Open_type_font *otf = otf_arg (font, __func__);
  VO_ASSERT_TYPE (scm_is_string, glyph, 2);
  // The character table is keyed by symbol identity, hence the conversion from string to symbol.
  // An unknown glyph name gives the empty list.
  return scm_hashq_ref (otf->get_char_table (), scm_string_to_symbol (glyph),
                        SCM_EOL);
}

VO_DEFINE (vo_otf_font_table_data, "vo:otf-font-table-data", 2, 0, 0,
           (SCM font, SCM tag),
           "Extract a table @var{tag} from @var{font}.  Return empty string "
           "for non-existent @var{tag}.")
{
  Open_type_font *otf = otf_arg (font, __func__);
  VO_ASSERT_TYPE (scm_is_string, tag, 2);
  SCM result;
  // A Guile error leaves by a non-local exit that does not run C++ destructors. The strings that
  // live across Guile calls are therefore made with dynwind_new inside this context instead of
  // being plain locals.
  scm_dynwind_begin (scm_t_dynwind_flags (0));
  {
    std::string *t = dynwind_new<std::string> (vo_scm2string (tag));
    if (t->size () > 4)
      {
        // No table has a longer tag.
        programming_error (_f (
          "FreeType error: %s",
          freetype_error_string (FT_Err_Table_Missing).c_str ()));
        result = scm_from_latin1_string ("");
      }
    else
      {
        // Table tags are exactly four characters, padded with spaces, so a caller may pass "CFF"
        // for the table "CFF ".
        t->resize (4, ' ');
        result = byte_string (*dynwind_new<std::string> (
          otf->get_otf_table (*t)));
      }
  }
  scm_dynwind_end ();
  return result;
}

VO_DEFINE (vo_otf_font_p, "vo:otf-font?", 1, 0, 0, (SCM font),
           "Is @var{font} an OpenType font?")
{
  // Asks otf_of rather than otf_arg, so an object of another kind answers #f instead of raising a
  // type error. A magnified view of an OpenType font counts as one.
  return scm_from_bool (otf_of (font));
}

VO_DEFINE (vo_otf_glyph_count, "vo:otf-glyph-count", 1, 0, 0, (SCM font),
           "Return the number of glyphs in @var{font}.")
{
  return scm_from_size_t (otf_arg (font, __func__)->count ());
}

VO_DEFINE (vo_otf_glyph_list, "vo:otf-glyph-list", 1, 0, 0, (SCM font),
           "Return a list of glyph names for @var{font}.")
{
  return otf_arg (font, __func__)->glyph_list ();
}

VO_DEFINE (vo_get_font_format, "vo:get-font-format", 1, 1, 0,
           (SCM font_file_name, SCM idx),
           "Get the font format for @var{font_file_name}, returning it as a "
           "symbol.  The optional @var{idx} argument is useful for TrueType "
           "Collections (TTC) and OpenType/CFF collections (OTC) only; it "
           "specifies the font index within the TTC/OTC. The default value "
           "of @var{idx} is@tie{}0.")
{
  return with_font_face (
    font_file_name, idx, __func__, Debug_bracket::none,
    [] (std::string const &, FT_Face face) {
      char const *format = FT_Get_Font_Format (face);
      // FreeType returns null for a format it does not know, which becomes #f.
      return format ? scm_from_utf8_symbol (format) : SCM_BOOL_F;
    });
}

VO_DEFINE (vo_has_glyph_names_p, "vo:has-glyph-names?", 1, 1, 0,
           (SCM font_file_name, SCM idx),
           "Does the font for @var{font_file_name} have glyph names?  The "
           "optional @var{idx} argument is useful for TrueType Collections "
           "(TTC) and OpenType/CFF collections (OTC) only; it specifies the "
           "font index within the TTC/OTC.  The default value of @var{idx} "
           "is@tie{}0.")
{
  return with_font_face (font_file_name, idx, __func__, Debug_bracket::none,
                         [] (std::string const &, FT_Face face) {
                           return scm_from_bool (face->face_flags
                                                 & FT_FACE_FLAG_GLYPH_NAMES);
                         });
}

namespace
{
// A file read front to back; closed when the reader goes.
struct File_reader
{
  explicit File_reader (std::string const &name) : name_ (name)
  {
    // The pointer stays null if the file cannot be opened. Users must test file_ before calling
    // the other methods, which pass it straight to the C library.
    file_ = open_regular_file (name);
  }
  ~File_reader ()
  {
    if (file_)
      fclose (file_);
  }
  // A copy would close the same stream a second time.
  File_reader (File_reader const &) = delete;
  File_reader &operator= (File_reader const &) = delete;

  bool read (unsigned char *buf, size_t n)
  {
    // A short read counts as failure, so callers need not handle partly filled buffers. Reading
    // zero bytes succeeds, which lets empty tables through.
    return fread (buf, 1, n, file_) == n;
  }
  // Seeking beyond the end of a file succeeds; it is the following read that fails. That is why
  // callers follow a skip with a read before relying on the position.
  bool skip (long n) { return fseek (file_, n, SEEK_CUR) == 0; }
  bool seek (uint64_t pos)
  {
    // fseek takes a long, so a position that does not fit, possible where long has 32 bits, is
    // refused before the cast could change it.
    return pos <= uint64_t (LONG_MAX)
           && fseek (file_, static_cast<long> (pos), SEEK_SET) == 0;
  }
  // The file's size, from its descriptor.
  uint64_t size () const
  {
    struct stat st;
    // A failed fstat gives 0, which makes run reject every table that is not empty.
    return fstat (fileno (file_), &st) == 0 ? uint64_t (st.st_size) : 0;
  }

  std::string name_;
  FILE *file_ = nullptr;
};

// The offset of the `CFF ' table of face INDEX, or -1 after a warning.
int64_t
cff_offset (std::string const &name, int32_t index)
{
  // The result is 64 bits wide so that the full range of unsigned 32-bit offsets and the -1 for
  // failure can be told apart.
  File_reader f (name);
  if (!f.file_)
    {
      warning (_f ("cannot open font filename `%s'", name.c_str ()));
      return -1;
    }
  auto fail = [&] (char const *field) {
    warning (_f ("cannot read %s of `%s'", field, name.c_str ()));
    return -1;
  };
  unsigned char b[4];
  if (!f.read (b, 4))
    return fail ("header");
  // A collection starts with the tag "ttcf", a single font directly with its own header. Both
  // paths meet with the file positioned just after the font's four-byte version. For a single font
  // the index plays no part in the search.
  if (!memcmp (b, "ttcf", 4))
    {
      // Skips the collection's version; the font count is at bytes 8 to 11 and the offsets of the
      // fonts start at byte 12.
      if (!f.skip (4) || !f.read (b, 4))
        return fail ("numFonts");
      uint32_t const num_fonts = get_be32 (b);
      // The cast turns a negative index into a huge number, so it also falls back to 0.
      if (uint32_t (index) >= num_fonts)
        {
          warning (_f ("font index %d too large for font `%s', using index 0",
                       int (index), name.c_str ()));
          index = 0;
        }
      // Offsets take four bytes each: index 2 skips 8 bytes and reads bytes 20 to 23.
      if (!f.skip (4L * index) || !f.read (b, 4))
        return fail ("OffsetTable");
      // The sum is made in 64 bits so that an offset near the 32-bit limit cannot wrap. The 4
      // steps over the version, which was already read in the case of a single font.
      if (!f.seek (uint64_t (get_be32 (b)) + 4))
        return fail ("numTables");
    }
  if (!f.read (b, 2))
    return fail ("numTables");
  unsigned const num_tables = get_be16 (b);
  // Three 16-bit search fields follow the table count; after them the table records begin.
  if (!f.skip (6))
    return fail ("tag");
  for (unsigned i = 0; i < num_tables; i++)
    {
      if (!f.read (b, 4))
        return fail ("tag");
      if (!memcmp (b, "CFF ", 4))
        {
          // A record has 16 bytes: tag, checksum, offset and length, four each. This passes the
          // checksum to reach the offset, which counts from the start of the file even within a
          // collection.
          if (!f.skip (4) || !f.read (b, 4))
            return fail ("CFF offset");
          return get_be32 (b);
        }
      // Passes the rest of a record whose tag did not match.
      if (!f.skip (12))
        return fail ("tag");
    }
  warning (_f ("font `%s' index %d does not have `CFF' table", name.c_str (),
               int (index)));
  return -1;
}
} // namespace

VO_DEFINE (vo_get_cff_offset, "vo:get-cff-offset", 1, 1, 0,
           (SCM font_file_name, SCM idx),
           "Get the offset of 'CFF' table for @var{font_file_name}, returning "
           "it as an integer.  The optional @var{idx} argument is useful for "
           "OpenType/CFF collections (OTC) only; it specifies the font index "
           "within the OTC.  The default value of @var{idx} is@tie{}0.")
{
  VO_ASSERT_TYPE (scm_is_string, font_file_name, 1);
  int32_t const index = font_index_arg (idx, __func__);
  int64_t offset;
  scm_dynwind_begin (scm_t_dynwind_flags (0));
  offset = cff_offset (
    *dynwind_new<std::string> (vo_scm2string (font_file_name)), index);
  scm_dynwind_end ();
  return offset < 0 ? SCM_BOOL_F : scm_from_int64 (offset);
}

namespace
{
// One table of the extracted font.
struct Copy_record
{
  // Four characters and a terminating zero, so that messages can print the tag as a string. The
  // zero comes from clearing the record before the tag is copied in.
  char tag[5];
  uint32_t source;
  uint32_t length;
  // Where the table goes in the new file, while source is its place in the collection.
  uint32_t destination;
};

// Writes the new font to a temporary file beside the target, renamed
// over it only when everything is written.
class Subfont_extraction
{
public:
  Subfont_extraction (std::string const &collection, int32_t index,
                      std::string const &subfont)
      : in_ (collection), collection_ (collection), subfont_ (subfont),
        index_ (index)
  {
  }
  // Cleans up after a failure at whatever point it happened. After success out_ is null and temp_
  // is empty, so the renamed file is left alone.
  ~Subfont_extraction ()
  {
    if (out_)
      fclose (out_);
    if (!temp_.empty ())
      unlink (temp_.c_str ());
  }
  Subfont_extraction (Subfont_extraction const &) = delete;
  Subfont_extraction &operator= (Subfont_extraction const &) = delete;

  bool run ();

private:
  bool fail (std::string const &message)
  {
    // The constant result lets run warn and give up in one return statement.
    warning (message);
    return false;
  }
  bool read (unsigned char *b, size_t n) { return in_.read (b, n); }
  bool write (void const *b, size_t n)
  {
    return fwrite (b, 1, n, out_) == n;
  }
  bool open_output ();
  char const *in () const { return collection_.c_str (); }
  char const *out () const { return subfont_.c_str (); }

  File_reader in_;
  std::string collection_;
  std::string subfont_;
  int32_t index_;
  FILE *out_ = nullptr;
  std::string temp_;
};

bool
Subfont_extraction::open_output ()
{
  struct stat st;
  // lstat does not follow symbolic links, so a link is refused like a directory or device; the
  // final rename would replace the link itself. A target that does not exist yet is accepted.
  if (lstat (subfont_.c_str (), &st) == 0 && !S_ISREG (st.st_mode))
    return false;
  // The temporary name lies in the target's directory, which keeps the rename within one file
  // system.
  std::string pattern = subfont_ + ".XXXXXX";
  int fd = mkstemp (pattern.data ());
  if (fd < 0)
    return false;
  // mkstemp has written the chosen name into the pattern. Recording it only after success keeps
  // the destructor from unlinking a file that was not created here.
  temp_ = pattern;
  // As a newly created file would be.
  mode_t const mask = umask (0);
  // The mask can be read only by setting it, so the old value is put back at once.
  umask (mask);
  // mkstemp creates the file with mode 0600; under a mask of 022 this makes it 0644.
  fchmod (fd, 0666 & ~mask);
  out_ = fdopen (fd, "wb");
  if (!out_)
    {
      // Without a stream nothing else owns the descriptor. The file itself is removed by the
      // destructor, as temp_ is already set.
      close (fd);
      return false;
    }
  return true;
}

bool
Subfont_extraction::run ()
{
  if (!in_.file_)
    return fail (_f ("font `%s': cannot open for reading", in ()));
  uint64_t const size = in_.size ();
  auto field = [&] (char const *f) {
    return fail (_f ("font `%s': cannot read field `%s'", in (), f));
  };
  auto sub_field = [&] (char const *f) {
    return fail (_f ("font `%s': cannot read field `%s' of subfont %d", in (),
                     f, int (index_)));
  };
  auto write_field = [&] (char const *f) {
    return fail (_f ("subfont `%s': cannot write field `%s'", out (), f));
  };
  unsigned char b[4];
  if (!read (b, 4))
    return field ("ttcTag");
  if (memcmp (b, "ttcf", 4))
    return fail (_f ("font `%s': not a font collection", in ()));
  if (!read (b, 4))
    return field ("majorVersion/minorVersion");
  // Accepts header versions 1.0 and 2.0. memcmp is needed because the bytes include zeros.
  if (memcmp (b, "\0\1\0\0", 4) && memcmp (b, "\0\2\0\0", 4))
    return fail (_f ("font `%s': invalid TTC header version", in ()));
  if (!read (b, 4))
    return field ("numFonts");
  if (uint32_t (index_) >= get_be32 (b))
    {
      warning (_f ("font `%s': index %d is too large, using index 0", in (),
                   int (index_)));
      index_ = 0;
    }
  if (!in_.skip (4L * index_) || !read (b, 4))
    return fail (
      _f ("font `%s': cannot read offset of subfont %d", in (), int (index_)));
  // Unlike cff_offset, this lands on the version itself, because it must be checked and copied:
  // either 1.0 or "OTTO".
  if (!in_.seek (get_be32 (b)) || !read (b, 4))
    return sub_field ("sfntVersion");
  if (memcmp (b, "\0\1\0\0", 4) && memcmp (b, "OTTO", 4))
    return fail (_f ("font `%s': invalid field `sfntVersion' in subfont %d",
                     in (), int (index_)));
  // The output is opened only now, so a collection rejected by the checks above leaves no
  // temporary file behind, even briefly.
  if (!open_output ())
    return fail (_f ("subfont `%s': cannot open for writing", out ()));
  if (!write (b, 4))
    return write_field ("sfntVersion");
  if (!read (b, 4))
    return sub_field ("numTables/searchRange");
  // Only the first two of the four bytes are the count. These header fields are copied unchanged,
  // since the new font has the same number of tables.
  unsigned const num_tables = get_be16 (b);
  if (!write (b, 4))
    return write_field ("numTables/searchRange");
  if (!read (b, 4))
    return sub_field ("entrySelector/rangeShift");
  if (!write (b, 4))
    return write_field ("entrySelector/rangeShift");

  std::vector<Copy_record> records;
  // Table data starts after the 12-byte header and 16 bytes per record: with 10 tables, at byte
  // 172.
  uint64_t destination = 12 + 16 * uint64_t (num_tables);
  for (unsigned i = 1; i <= num_tables; i++)
    {
      Copy_record r = {};
      if (!read (b, 4))
        return fail (
          _f ("font `%s': cannot read field `%s' for table %u of subfont %d",
              in (), "tableTag", i, int (index_)));
      memcpy (r.tag, b, 4);
      auto read_field = [&] (char const *f) {
        return fail (
          _f ("font `%s': cannot read field `%s' for table `%s' of subfont %d",
              in (), f, r.tag, int (index_)));
      };
      auto write_table_field = [&] (char const *f) {
        return fail (_f ("subfont `%s': cannot write field `%s' for table `%s'",
                         out (), f, r.tag));
      };
      if (!write (b, 4))
        return write_table_field ("tableTag");
      if (!read (b, 4))
        return read_field ("checkSum");
      // The checksum covers the table's contents, which are copied byte for byte, so the old value
      // still holds.
      if (!write (b, 4))
        return write_table_field ("checkSum");
      if (!read (b, 4))
        return read_field ("offset");
      r.source = get_be32 (b);
      // The directory has 32 bits for an offset. The running position is kept in 64 bits so that
      // exceeding them is noticed here instead of wrapping.
      if (destination > UINT32_MAX)
        return write_table_field ("offset");
      r.destination = uint32_t (destination);
      put_be32 (b, r.destination);
      if (!write (b, 4))
        return write_table_field ("offset");
      if (!read (b, 4))
        return read_field ("length");
      r.length = get_be32 (b);
      if (!write (b, 4))
        return write_table_field ("length");
      records.push_back (r);
      // Each table starts at a multiple of four: a length of 10 advances by 12, and a length of 12
      // also by 12. The directory keeps the unpadded length.
      destination += (uint64_t (r.length) + 3) & ~uint64_t (3);
    }

  // Tracks the end of what has been written, starting where the first table goes, so the first gap
  // is empty.
  uint64_t written = 12 + 16 * uint64_t (num_tables);
  std::string buffer;
  for (Copy_record const &r : records)
    {
      // Nothing is read or allocated beyond the collection's end.
      if (uint64_t (r.source) + r.length > size || !in_.seek (r.source))
        return fail (_f ("font `%s': cannot read table `%s' of subfont %d",
                         in (), r.tag, int (index_)));
      buffer.assign (r.length, '\0');
      if (!read (reinterpret_cast<unsigned char *> (buffer.data ()),
                 r.length))
        return fail (_f ("font `%s': cannot read table `%s' of subfont %d",
                         in (), r.tag, int (index_)));
      // Zero bytes fill the space up to the table's aligned start. If a table of 10 bytes starts
      // at 172, written becomes 182, the next table starts at 184 and the gap is 2. Nothing is
      // added after the last table.
      std::string const gap (r.destination - written, '\0');
      if (!write (gap.data (), gap.size ())
          || !write (buffer.data (), buffer.size ()))
        return fail (
          _f ("subfont `%s': cannot write table `%s'", out (), r.tag));
      written = uint64_t (r.destination) + r.length;
    }
  FILE *out = out_;
  // fclose ends the stream even when it reports an error, so the destructor must not see the
  // pointer again.
  out_ = nullptr;
  // Closing flushes buffered data and can reveal a late write error, so it has to succeed before
  // the rename replaces the target. If either step fails, temp_ is still set and the destructor
  // removes the file.
  if (fclose (out) != 0 || rename (temp_.c_str (), subfont_.c_str ()) != 0)
    return fail (_f ("subfont `%s': cannot open for writing", this->out ()));
  temp_.clear ();
  return true;
}
} // namespace

VO_DEFINE (vo_extract_subfont_from_collection,
           "vo:extract-subfont-from-collection", 3, 0, 0,
           (SCM collection_file_name, SCM idx, SCM subfont_file_name),
           "Extract the subfont of index @var{idx} in TrueType collection "
           "(TTC) or OpenType/CFF collection (OTC) file "
           "@var{collection_file_name} and write it to file "
           "@var{subfont_file_name}.")
{
  VO_ASSERT_TYPE (scm_is_string, collection_file_name, 1);
  VO_ASSERT_TYPE (scm_is_exact_integer, idx, 2);
  VO_ASSERT_TYPE (scm_is_string, subfont_file_name, 3);
  int32_t const index = font_index_arg (idx, __func__);
  bool done;
  scm_dynwind_begin (scm_t_dynwind_flags (0));
  {
    Subfont_extraction *x = dynwind_new<Subfont_extraction> (
      vo_scm2string (collection_file_name), index,
      vo_scm2string (subfont_file_name));
    done = x->run ();
  }
  scm_dynwind_end ();
  return scm_from_bool (done);
}
