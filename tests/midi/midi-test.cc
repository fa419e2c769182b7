/*
 * Renders bytes as hex text, reading them unsigned so 0xFF prints two digits.
 */
#include "midi-test.hh"

#include <cstdio>

std::string
hex (std::string const &bytes)
{
  std::string s;
  for (unsigned char c : bytes)
    {
      char b[4];
      snprintf (b, sizeof b, "%02X", c);
      if (!s.empty ())
        s += ' ';
      s += b;
    }
  return s;
}
