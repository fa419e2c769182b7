#ifndef INTERNATIONAL_HH
#define INTERNATIONAL_HH

#include "string-convert.hh"

#include <cstdarg>
#include <string>

// The text domain of the system's message catalogue.
inline constexpr char VORA_TEXT_DOMAIN[] = "vorantel";

// The catalogue translation of CH, or CH itself.
std::string _ (char const *ch);

// FORMAT translated, then filled in; at most FORMAT_LIMIT bytes.
std::string _f (char const *format, ...) VO_PRINTF (1, 2);
std::string _f (char const *format, std::string const &s,
                std::string const &s2 = "", std::string const &s3 = "");
std::string v_f (char const *format, va_list args) VO_PRINTF (1, 0);

#endif // INTERNATIONAL_HH
