// The program's name and version.
#ifndef VORA_VERSION_HH
#define VORA_VERSION_HH

#include <string>

std::string zem_vorantel_string ();
std::string version_string ();
std::string zem_vorantel_version_string ();

#endif
