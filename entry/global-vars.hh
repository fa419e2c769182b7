// Process-wide settings shared by the entry, the scanner, the parser
// and the program options.
#ifndef GLOBAL_VARS_HH
#define GLOBAL_VARS_HH

#include "file-path.hh"

#include <string>
#include <vector>

extern std::vector<std::string> dump_header_fieldnames_global;
extern std::string init_name_global;
extern std::string output_format_global;
extern std::string output_name_global;
extern std::string init_scheme_code_global;
extern std::string init_scheme_variables_global;
// global_path is declared with File_path.
extern std::string vorantel_datadir;
extern std::vector<std::string> start_environment_global;
extern bool be_safe_global;

#endif
