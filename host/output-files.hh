// Where the host puts the files that the library hands back.
#ifndef OUTPUT_FILES_HH
#define OUTPUT_FILES_HH

#include <string>
#include <vector>

// The input's name without its folder and last extension; "stdin" for "-".
std::string input_stem (const std::string &input);

// The input's folder, "." for a bare name; empty for "-".
std::string input_folder (const std::string &input);

// The name to write a received file under: its last path component with
// a leading "data:" and hexadecimal digits replaced by STEM.  Empty when
// the result may not name a file in the output folder.
std::string output_file_name (const std::string &received,
                              const std::string &stem);

// Writes SIZE bytes to DIR/NAME, creating DIR when missing.  Returns an
// error message, empty on success.
std::string write_output_file (const std::string &dir, const std::string &name,
                               const unsigned char *data, size_t size);

// Saves a file received from the library for input STEM into DIR, without
// its final NUL byte when DROP_NUL (output files carry one, MIDI files
// not).  Returns an error message, empty on success.
std::string save_received_file (const std::string &dir,
                                const std::string &stem,
                                const std::string &received,
                                const std::vector<unsigned char> *bytes,
                                bool drop_nul);

#endif
