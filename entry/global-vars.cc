#include "global-vars.hh"

// Defined in this order: they are destroyed in reverse at exit.
std::vector<std::string> dump_header_fieldnames_global;
std::string init_name_global;
std::string output_format_global;
std::string output_name_global;
std::string init_scheme_code_global;
std::string init_scheme_variables_global;
std::string vorantel_datadir;
std::vector<std::string> start_environment_global;
bool be_safe_global = false;
