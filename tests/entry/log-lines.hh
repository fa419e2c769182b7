#ifndef VO_TEST_LOG_LINES_HH
#define VO_TEST_LOG_LINES_HH

#include <string>

// A log line located in a request's text (named after a hash of it),
// located instead from the case's own source: "source:LINE..." with
// LINE counted after the PREAMBLE_LINES that the test put in front.
// Other lines come back as they are.
inline std::string
source_located (std::string const &line, int preamble_lines)
{
  std::size_t const v = line.find (".vo:");
  if (line.rfind ("data:", 0) != 0 || v == std::string::npos)
    return line;
  std::size_t end = 0;
  int const l = std::stoi (line.substr (v + 4), &end);
  return "source:" + std::to_string (l - preamble_lines)
         + line.substr (v + 4 + end);
}

#endif
