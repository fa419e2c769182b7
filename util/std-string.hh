#ifndef STD_STRING_HH
#define STD_STRING_HH

#include "string-convert.hh"

#include <string>
#include <vector>

// printf-style formatting, at most FORMAT_LIMIT bytes; nothing is translated.
std::string to_string (char const *format, ...) VO_PRINTF (1, 2);

std::string *replace_all (std::string *str, char from, char to);
std::string *replace_all (std::string *str, std::string const &from,
                          std::string const &to);
std::vector<std::string> string_split (std::string str, char c);
std::string string_join (std::vector<std::string> const &strs,
                         std::string const &infix);

// NoteHead and Note_head give note-head.
std::string camel_case_to_lisp_identifier (std::string const &in);

#endif // STD_STRING_HH
