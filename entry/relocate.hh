// Finding the data, locale and relocation directories from the program
// path, and the environment helpers of start-up.
#ifndef RELOCATE_HH
#define RELOCATE_HH

#include <string>

void setup_paths (const char *argv0);
std::string set_up_directory (const char *env_name, const char *name,
                              std::string compile_value,
                              std::string runtime_value,
                              std::string runtime_value2);
void read_relocation_dir (const std::string &directory);
void read_relocation_file (const std::string &file_name);
int sane_putenv (const char *key, const std::string &value, bool overwrite,
                 bool indent);
int prepend_env_path (const char *key, std::string directory);
std::string expand_environment_variables (const std::string &text);

#endif
