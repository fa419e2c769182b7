#ifndef STRING_CONVERT_HH
#define STRING_CONVERT_HH

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>

// Marks a printf-style function: FMT is the position of the format,
// ARGS that of the first variadic argument (0 for a va_list).
#define VO_PRINTF(fmt, args) __attribute__ ((format (printf, fmt, args)))

// Formatted results are cut to this many bytes.
constexpr size_t FORMAT_LIMIT = 1023;

// Number formatting and byte-string conversions.  printf-style formatting
// runs under the C locale, whatever the process's locale is.
class String_convert
{
public:
  static std::string form_string (char const *format, ...) VO_PRINTF (1, 2);
  static std::string vform_string (char const *format, va_list args)
    VO_PRINTF (1, 0);
  static std::string int_string (int i, char const *fmt = nullptr);
  static int dec2int (std::string const &s);
  static int hex2nibble (unsigned char c);
  static char nibble2hex_byte (unsigned char byte);
  static std::string bin2hex (unsigned char bin_char);
  static std::string bin2hex (std::string const &bin);
  static int hex2bin (std::string hex, std::string &bin);
  static std::string hex2bin (std::string const &hex);
  static std::string pad_to (std::string const &s, int n);
  static std::string to_upper (std::string s);
  static std::string to_lower (std::string s);
  static std::string be_u16 (uint16_t u);
  static std::string be_u24 (uint32_t u);
  static std::string be_u32 (uint32_t u);
  static std::string unsigned2hex (uint32_t u, size_t length, char fill_char);
  static std::string int2hex (int i, size_t length, char fill_char);
};

#endif // STRING_CONVERT_HH
