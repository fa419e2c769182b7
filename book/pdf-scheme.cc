/*
 * Encodes text as ASCII bytes where it can, else as UTF-16BE behind a byte order mark. The Scheme
 * procedure wraps those bytes in a string, or returns its own argument when both conversions fail.
 */
#include "book-scm.hh"

#include "international.hh"
#include "vora-guile-macros.hh"
#include "warn.hh"

#include <glib.h>

#include <cstring>

namespace Book_scm
{
std::string
encode_string_for_pdf (std::string const &utf8, bool *converted)
{
  *converted = true;
  // The text ends at its first NUL.
  char const *text = utf8.c_str ();
  gsize written = 0;
  // One character outside ASCII makes this conversion return null, and the whole text then goes to
  // UTF-16BE.
  if (gchar *ascii = g_convert (text, -1, "ASCII", "UTF-8", nullptr,
                                &written, nullptr))
    {
      std::string result (ascii, written);
      g_free (ascii);
      return result;
    }

  GError *error = nullptr;
  gchar *utf16 = g_convert (text, -1, "UTF-16BE", "UTF-8", nullptr, &written,
                            &error);
  if (error)
    {
      warning (_f ("Conversion of string `%s' to UTF-16be failed: %s", text,
                   error->message));
      g_error_free (error);
    }
  if (!utf16)
    {
      *converted = false;
      return utf8;
    }
  // The length must be passed, since UTF-16BE text holds zero bytes: "aé" becomes FE FF 00 61 00
  // E9.
  std::string result = "\xFE\xFF" + std::string (utf16, written);
  g_free (utf16);
  return result;
}
} // namespace Book_scm

VO_DEFINE (vo_encode_string_for_pdf, "vo:encode-string-for-pdf", 1, 0, 0,
           (SCM str),
           "Encode the given string to either Latin1 (which is a subset of"
           " the PDFDocEncoding) or if that's not possible to full UTF-16BE"
           " with Byte-Order-Mark (BOM).")
{
  VO_ASSERT_TYPE (scm_is_string, str, 1);
  bool converted = false;
  std::string const out
    = Book_scm::encode_string_for_pdf (vo_scm2string (str), &converted);
  // Latin-1 maps each byte to the character of the same number, so the string carries the encoded
  // bytes unchanged.
  return converted ? scm_from_latin1_stringn (out.data (), out.size ()) : str;
}
