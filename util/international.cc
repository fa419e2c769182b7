#include "international.hh"

#include <libintl.h>

std::string
_ (char const *ch)
{
  // The empty message id would look up the catalogue's header.
  if (!ch || !*ch)
    return "";
  // Our own domain, so that a host's default domain never changes our
  // messages.
  static bool const codeset_bound
    = bind_textdomain_codeset (VORA_TEXT_DOMAIN, "UTF-8") != nullptr;
  (void) codeset_bound;
  return dgettext (VORA_TEXT_DOMAIN, ch);
}

std::string
v_f (char const *format, va_list args)
{
  return String_convert::vform_string (_ (format).c_str (), args);
}

std::string
_f (char const *format, ...)
{
  va_list args;
  va_start (args, format);
  std::string s = v_f (format, args);
  va_end (args);
  return s;
}

std::string
_f (char const *format, std::string const &s, std::string const &s2,
    std::string const &s3)
{
  return String_convert::form_string (_ (format).c_str (), s.c_str (),
                                      s2.c_str (), s3.c_str ());
}
