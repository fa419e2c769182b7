/*
 * Formats, replaces, splits and joins strings; the two replace_all functions edit the caller's
 * string in place and return the same pointer, while the others build a new result.
 */
#include "std-string.hh"

std::string
to_string (char const *format, ...)
{
  va_list args;
  va_start (args, format);
  std::string s = String_convert::vform_string (format, args);
  va_end (args);
  return s;
}

std::string *
replace_all (std::string *str, char from, char to)
{
  for (char &c : *str)
    if (c == from)
      c = to;
  return str;
}

std::string *
replace_all (std::string *str, std::string const &from, std::string const &to)
{
  // An empty pattern would match forever.
  if (from.empty ())
    return str;
  // The search resumes behind the inserted text, so replacing a with aa ends: aba becomes aabaa.
  for (size_t i = str->find (from); i != std::string::npos;
       i = str->find (from, i + to.length ()))
    str->replace (i, from.length (), to);
  return str;
}

std::vector<std::string>
string_split (std::string str, char c)
{
  std::vector<std::string> pieces;
  size_t start = 0;
  for (size_t i; (i = str.find (c, start)) != std::string::npos; start = i + 1)
    pieces.push_back (str.substr (start, i - start));
  // A final empty piece is dropped while inner ones stay: splitting a,,b, at the comma gives a, an
  // empty string and b.
  if (start < str.length ())
    pieces.push_back (str.substr (start));
  return pieces;
}

std::string
string_join (std::vector<std::string> const &strs, std::string const &infix)
{
  std::string result;
  for (size_t i = 0; i < strs.size (); i++)
    {
      if (i)
        result += infix;
      result += strs[i];
    }
  return result;
}

std::string
camel_case_to_lisp_identifier (std::string const &in)
{
  std::string result;
  for (size_t i = 0; i < in.length (); i++)
    {
      char c = in[i];
      bool upper = c >= 'A' && c <= 'Z';
      // No hyphen goes before a leading capital: AbcDef becomes abc-def.
      if (upper && i)
        result += '-';
      result += upper ? static_cast<char> (c - 'A' + 'a') : c;
    }
  replace_all (&result, '_', '-');
  return result;
}
