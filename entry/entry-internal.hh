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

// "data:" and the hexadecimal hash of a request's text.
std::string output_base_name (const std::string &source);

// Font set-up at start-up.  The entry holds empty weak stand-ins until the
// fonts arrive.
void init_fontconfig ();
void init_freetype ();
void vo_reset_all_fonts ();

#endif
