#include "string-convert.hh"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace
{
// Switches the calling thread to the C locale for the scope, so that
// numbers never come out with a host's decimal comma.
class C_locale_scope
{
  locale_t old_;

  static locale_t c_locale ()
  {
    static locale_t loc = newlocale (LC_ALL_MASK, "C", locale_t (0));
    return loc;
  }

public:
  C_locale_scope () : old_ (c_locale () ? uselocale (c_locale ()) : 0) {}
  ~C_locale_scope ()
  {
    if (old_)
      uselocale (old_);
  }
  C_locale_scope (C_locale_scope const &) = delete;
  C_locale_scope &operator= (C_locale_scope const &) = delete;
};

bool
is_continuation (char c)
{
  return (static_cast<unsigned char> (c) & 0xc0) == 0x80;
}

bool
is_ascii_upper (unsigned char c)
{
  return c >= 'A' && c <= 'Z';
}

bool
is_ascii_lower (unsigned char c)
{
  return c >= 'a' && c <= 'z';
}

char const hex_digits[] = "0123456789abcdef";

// The longest prefix of TEXT, which runs past LIMIT, that fits in LIMIT
// bytes without splitting a UTF-8 character.
size_t
utf8_cut (char const *text, size_t limit)
{
  // text[limit] is the first byte dropped; when it continues a character,
  // drop that character's leading bytes too (at most three of them).
  size_t k = limit;
  while (k > 0 && limit - k < 3 && is_continuation (text[k]))
    k--;
  if (k < limit && static_cast<unsigned char> (text[k]) >= 0xc0)
    return k;
  return limit;
}
} // namespace

std::string
String_convert::vform_string (char const *format, va_list args)
{
  // A few bytes past the limit show whether the cut splits a character.
  char buf[FORMAT_LIMIT + 4];
  int n;
  {
    C_locale_scope c_locale;
    n = vsnprintf (buf, sizeof buf, format, args);
  }
  if (n < 0)
    return "";
  size_t len = static_cast<size_t> (n);
  if (len > FORMAT_LIMIT)
    len = utf8_cut (buf, FORMAT_LIMIT);
  return std::string (buf, len);
}

std::string
String_convert::form_string (char const *format, ...)
{
  va_list args;
  va_start (args, format);
  std::string s = vform_string (format, args);
  va_end (args);
  return s;
}

std::string
String_convert::int_string (int i, char const *fmt)
{
  return form_string (fmt ? fmt : "%d", i);
}

int
String_convert::dec2int (std::string const &s)
{
  if (s.empty ())
    return 0;
  // strtol, unlike sscanf, has defined results on overflow.
  return static_cast<int> (strtol (s.c_str (), nullptr, 10));
}

int
String_convert::hex2nibble (unsigned char c)
{
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  return -1;
}

char
String_convert::nibble2hex_byte (unsigned char byte)
{
  return hex_digits[byte & 0x0f];
}

std::string
String_convert::bin2hex (unsigned char bin_char)
{
  return {nibble2hex_byte (bin_char >> 4), nibble2hex_byte (bin_char)};
}

std::string
String_convert::bin2hex (std::string const &bin)
{
  std::string s;
  s.reserve (2 * bin.length ());
  for (unsigned char c : bin)
    s += bin2hex (c);
  return s;
}

int
String_convert::hex2bin (std::string hex, std::string &bin)
{
  if (hex.length () % 2)
    hex = "0" + hex;
  bin.clear ();
  for (size_t i = 0; i < hex.length (); i += 2)
    {
      int high = hex2nibble (hex[i]);
      int low = hex2nibble (hex[i + 1]);
      if (high < 0 || low < 0)
        return 1;
      bin += static_cast<char> (high * 16 + low);
    }
  return 0;
}

std::string
String_convert::hex2bin (std::string const &hex)
{
  std::string bin;
  hex2bin (hex, bin);
  return bin;
}

std::string
String_convert::pad_to (std::string const &s, int n)
{
  int len = static_cast<int> (s.length ());
  return len < n ? s + std::string (n - len, ' ') : s;
}

std::string
String_convert::to_upper (std::string s)
{
  for (char &c : s)
    if (is_ascii_lower (c))
      c = static_cast<char> (c - 'a' + 'A');
  return s;
}

std::string
String_convert::to_lower (std::string s)
{
  for (char &c : s)
    if (is_ascii_upper (c))
      c = static_cast<char> (c - 'A' + 'a');
  return s;
}

std::string
String_convert::be_u16 (uint16_t u)
{
  return {static_cast<char> (u >> 8), static_cast<char> (u)};
}

std::string
String_convert::be_u24 (uint32_t u)
{
  return {static_cast<char> (u >> 16), static_cast<char> (u >> 8),
          static_cast<char> (u)};
}

std::string
String_convert::be_u32 (uint32_t u)
{
  return {static_cast<char> (u >> 24), static_cast<char> (u >> 16),
          static_cast<char> (u >> 8), static_cast<char> (u)};
}

std::string
String_convert::unsigned2hex (uint32_t u, size_t length, char fill_char)
{
  std::string s;
  if (!u)
    s = "0";
  for (; u; u >>= 4)
    s.insert (s.begin (), hex_digits[u & 0x0f]);
  if (s.length () < length)
    s.insert (0, length - s.length (), fill_char);
  // Trim the sign extension of negative values given through int2hex.
  while (s.length () > length && s.length () >= 2 && s[0] == 'f')
    s.erase (0, 2);
  return s;
}

std::string
String_convert::int2hex (int i, size_t length, char fill_char)
{
  return unsigned2hex (static_cast<uint32_t> (i), length, fill_char);
}
