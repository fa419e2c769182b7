// Internal declarations of the entry, shared with the rest of the library.
#ifndef ENTRY_INTERNAL_HH
#define ENTRY_INTERNAL_HH

#include "apis.hh"
#include "sources.hh"

#include <string>

namespace VoraEx
{
// Every source text read since start-up, with the search path.
VORA_EXPORT extern Sources sources_;
} // namespace VoraEx

// Hands a finished MIDI file to the host; called by the memory MIDI stream.
VORA_EXPORT void on_midi_output (const std::string &file_name,
                                 const Buffer<unsigned char> &bytes);

// Parses the init file INIT, whose main input is the source SOURCE_NAME,
// with the output base name BASE; returns the parser's error level.
using Init_parse = int (*) (const std::string &init,
                            const std::string &source_name,
                            const std::string &base);
// The parse of every request: a new parser over the init file.
int parse_init_file (const std::string &init, const std::string &source_name,
                     const std::string &base);
// Installs the parse that requests run (null: parse_init_file); returns
// the previous one.
Init_parse set_init_parse (Init_parse parse);

// Queues RESET to run at the start of every request, after the entry's
// own state is back to its start-up form (channel numbering and the like).
void add_request_reset (void (*reset) ());
// Queues RESET from a static initialiser.
struct Request_reset_adder
{
  explicit Request_reset_adder (void (*reset) ()) { add_request_reset (reset); }
};

// "data:" and the hexadecimal hash of a request's text.
std::string output_base_name (const std::string &source);

// Font set-up at start-up.  The entry holds empty weak stand-ins until the
// fonts arrive.
void init_fontconfig ();
void init_freetype ();
void vo_reset_all_fonts ();

#endif
