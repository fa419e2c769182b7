/*
 * Composes the full title from the two functions above it, keeping each text in one place.
 */
#include "vora-version.hh"

#include "vora-config.hh"

std::string
zem_vorantel_string ()
{
  return "Zem Vorantel";
}

std::string
version_string ()
{
  return VORA_VERSION;
}

std::string
zem_vorantel_version_string ()
{
  return zem_vorantel_string () + " " + version_string ();
}
