// The names of a request as the user wrote them.  The library names the
// text it engraves "data:" + hash + ".vo"; the host shows the path the
// user gave instead, in location prefixes and in the "Processing" line,
// and the files it writes in the "MIDI output" line.
#ifndef LOG_NAMES_HH
#define LOG_NAMES_HH

#include <string>

// The name the library gives to the source TEXT.
std::string request_source_name (const std::string &text);

// LOG with REQUEST_NAME replaced by USER_NAME where a line begins with it
// as a location ("NAME:LINE:COLUMN: ") and in the line "Processing
// `NAME'"; when OUTPUT_BASE is given, it replaces the request's base name
// ("data:" + hash) in the line "MIDI output to `BASE...'...".  Every other
// occurrence stays as it is.
std::string with_user_names (const std::string &log,
                             const std::string &request_name,
                             const std::string &user_name,
                             const std::string &output_base = "");

#endif
