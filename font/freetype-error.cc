#include "freetype.hh"

// The table of FreeType's own error header, as that header offers it.
#undef FTERRORS_H_
#define FT_ERRORDEF(e, v, s) {e, s},
#define FT_ERROR_START_LIST {
#define FT_ERROR_END_LIST {0, nullptr}};

namespace
{
struct Ft_error
{
  int code;
  char const *message;
};

Ft_error const ft_errors[] =
#include FT_ERRORS_H
} // namespace

std::string
freetype_error_string (int code)
{
  if (code == 0)
    return "no error";
  for (Ft_error const *e = ft_errors + 1; e->message; e++)
    if (e->code == code)
      return e->message;
  return "<unknown error>";
}
