#ifndef FILE_NAME_MAP_HH
#define FILE_NAME_MAP_HH

#include <map>
#include <string>

// File names as loaded, mapped to the names shown in messages.
extern std::map<std::string, std::string> file_name_map_global;

// The name to show for NAME: its mapping, or NAME itself.
std::string map_file_name (std::string const &name);
// Sets the mapping of KEY, replacing an earlier one.
void add_file_name_mapping (std::string const &key, std::string const &value);

// The map as it stands becomes the state every request starts from.
void save_file_name_map ();
// Drops the mappings made since save_file_name_map.
void restore_file_name_map ();

#endif // FILE_NAME_MAP_HH
