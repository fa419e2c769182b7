/*
 * Keeps a lookup table and one saved copy of it; restoring replaces the whole table, so changed
 * and erased entries return too.
 */
#include "file-name-map.hh"

std::map<std::string, std::string> file_name_map_global;

namespace
{
std::map<std::string, std::string> saved_map;
}

std::string
map_file_name (std::string const &name)
{
  auto it = file_name_map_global.find (name);
  return it == file_name_map_global.end () ? name : it->second;
}

void
add_file_name_mapping (std::string const &key, std::string const &value)
{
  file_name_map_global[key] = value;
}

void
save_file_name_map ()
{
  saved_map = file_name_map_global;
}

void
restore_file_name_map ()
{
  // Before the first save the copy is empty, so this empties the map.
  file_name_map_global = saved_map;
}
