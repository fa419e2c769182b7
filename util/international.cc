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
  // The result keeps at most FORMAT_LIMIT bytes, so a longer argument
  // (a message quoting a long input line) is cut first: the same bytes
  // come out, without formatting all of it.
  auto bounded = [] (std::string const &x) {
    return x.size () > FORMAT_LIMIT + 4 ? x.substr (0, FORMAT_LIMIT + 4) : x;
  };
  return String_convert::form_string (_ (format).c_str (),
                                      bounded (s).c_str (),
                                      bounded (s2).c_str (),
                                      bounded (s3).c_str ());
}
