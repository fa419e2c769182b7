/*
 * Gives Scheme the bytes of font programs as strings: a Type 1 file as PFA text, and the CFF table
 * taken out of an OpenType file.
 */
#include "font-file.hh"
#include "open-type-font.hh"
#include "pfb.hh"
#include "source-file.hh"
#include "vora-guile-macros.hh"
#include "warn.hh"

VO_DEFINE (vo_type1_2_pfa, "vo:type1->pfa", 1, 0, 0, (SCM type1_file_name),
           "Convert the contents of a Type@tie{}1 font in PFB format to PFA "
           "format.  If the file is already in PFA format, pass through it.")
{
  VO_ASSERT_TYPE (scm_is_string, type1_file_name, 1);
  SCM result;
  // A Guile error may jump past C++ destructors, so the file's strings are made with dynwind_new
  // inside this context, not as locals.
  scm_dynwind_begin (scm_t_dynwind_flags (0));
  {
    std::string const *name
      = dynwind_new<std::string> (vo_scm2string (type1_file_name));
    debug_output ("[" + *name, true);
    std::string const *file = dynwind_new<std::string> (gulp_file (*name, 0));
    // Byte 0x80 opens a PFB segment; a file starting otherwise, or an empty one, is returned as
    // read.
    if (!file->empty () && static_cast<unsigned char> ((*file)[0]) == 0x80)
      file = dynwind_new<std::string> (pfb2pfa (*file));
    // Latin-1 turns each byte into one character, so the string is as long as the data.
    result = scm_from_latin1_stringn (file->data (), file->size ());
    debug_output ("]", false);
  }
  scm_dynwind_end ();
  return result;
}

VO_DEFINE (vo_otf_2_cff, "vo:otf->cff", 1, 1, 0, (SCM otf_file_name, SCM idx),
           "Convert the contents of an OTF file to a CFF file, returning it "
           "as a string.  The optional @var{idx} argument is useful for "
           "OpenType/CFF collections (OTC) only; it specifies the font index "
           "within the OTC.  The default value of @var{idx} is@tie{}0.")
{
  return with_font_face (
    otf_file_name, idx, __func__, Debug_bracket::fresh_line,
    [] (std::string const &, FT_Face face) {
      // Table tags have four characters, hence the space.
      std::string const *cff
        = dynwind_new<std::string> (get_otf_table (face, "CFF "));
      return scm_from_latin1_stringn (cff->data (), cff->size ());
    });
}
