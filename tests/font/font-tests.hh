// Helpers of the font tests: the library started once per test program
// with the staged data directory, the fixtures on the font cache's path.
#ifndef FONT_TESTS_HH
#define FONT_TESTS_HH

#include "child.hh"
#include "open-type-font.hh"

#include <libguile.h>

#include <string>

void start_fonts ();
// The path of the fixture font NAME.otf.
std::string fixture (std::string const &name);

struct Evaluated
{
  // The written value, or "error: " and the message of a throw.
  std::string value;
  std::string log;
};
// EXPR evaluated in the current module, its log captured.
Evaluated eval (std::string const &expr);

// A fixture loaded apart from the cache; the font stays protected.
Open_type_font *load_font (std::string const &path, std::string *log = nullptr);

std::string written (SCM x);

struct Request
{
  int level;
  std::string log;
};
// SOURCE engraved as one request, its log and error level.
Request engrave (std::string const &source);

#endif
