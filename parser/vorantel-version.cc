/*
 * Parses dotted version texts into numbers, orders them part by part, and accepts an input's
 * version when it lies between a fixed oldest one and the program's own, both ends included. A
 * malformed text leaves the object invalid instead of raising an error, so its validity has to be
 * tested before it is compared.
 */
#include "vorantel-version.hh"

#include "international.hh"
#include "std-string.hh"
#include "string-convert.hh"
#include "vora-config.hh"
#include "warn.hh"

#include <vector>

Vorantel_version const oldest_version ("2.7.38");

namespace
{
// True for the empty string too, which is why the constructor tests for emptiness separately.
bool
is_numeric (std::string const &s)
{
  return s.find_first_not_of ("0123456789") == std::string::npos;
}
} // namespace

Vorantel_version::Vorantel_version (std::string const &text)
{
  std::vector<std::string> const p = string_split (text, '.');
  size_t const n = p.size ();
  if (n < 2 || n > 4)
    return;
  if (n == 4)
    {
      if (p[2].empty () || !is_numeric (p[2]))
        return;
      extra_ = p[3];
    }
  if (n >= 3 && (!is_numeric (p[2]) || p[1].empty ()))
    return;
  if (p[1].empty () || !is_numeric (p[1]) || p[0].empty ()
      || !is_numeric (p[0]))
    return;
  // major_ is still -1 up to here, so each return above leaves the object invalid. A two-part
  // "2.8" gets patch 0.
  patch_ = n >= 3 ? String_convert::dec2int (p[2]) : 0;
  minor_ = String_convert::dec2int (p[1]);
  major_ = String_convert::dec2int (p[0]);
}

int
Vorantel_version::compare (Vorantel_version const &a,
                           Vorantel_version const &b)
{
  if (!a || !b)
    return 0;
  // Numbers are compared, not text: 2.10.0 against 2.9.5 ties on 2, then 10 against 9 gives 1.
  for (auto [x, y] : {std::pair (a.major_, b.major_),
                      std::pair (a.minor_, b.minor_),
                      std::pair (a.patch_, b.patch_)})
    if (x != y)
      return x < y ? -1 : 1;
  return 0;
}

std::string
Vorantel_version::to_string () const
{
  if (!*this)
    return "invalid";
  return std::to_string (major_) + "." + std::to_string (minor_) + "."
         + std::to_string (patch_);
}

bool
is_valid_version (std::string const &text)
{
  Vorantel_version const program (VORA_MAJOR_VERSION, VORA_MINOR_VERSION,
                                  VORA_PATCH_LEVEL);
  Vorantel_version const version (text);
  // Has to come first: compare gives 0 for an invalid version, which would pass both range tests
  // below.
  if (!version)
    {
      non_fatal_error (_f ("Invalid version string \"%s\"", text.c_str ()));
      return false;
    }
  if (Vorantel_version::compare (version, oldest_version) < 0)
    {
      non_fatal_error (_f ("file too old: %s (oldest supported: %s)",
                           version.to_string (),
                           oldest_version.to_string ()));
      non_fatal_error (_ ("consider updating the input with the convert-vo script"));
      return false;
    }
  if (Vorantel_version::compare (version, program) > 0)
    {
      non_fatal_error (_f ("program too old: %s (file requires: %s)",
                           program.to_string (), version.to_string ()));
      return false;
    }
  return true;
}
