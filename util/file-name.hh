#ifndef FILE_NAME_HH
#define FILE_NAME_HH

#include <string>

// A path split into root (text before a ':'), directory, base name and
// extension.
class File_name
{
public:
  std::string root;
  std::string dir;
  std::string base;
  std::string ext;
  bool absolute = false;

  File_name () = default;
  explicit File_name (std::string path);

  bool is_absolute () const { return absolute; }
  std::string file_part () const;
  std::string dir_part () const;
  std::string to_string () const;
  // A copy with "." and ".." resolved in the directory where possible.
  File_name canonicalized () const;
};

bool is_file (std::string const &name);
bool is_dir (std::string name);
bool rename_file (std::string const &from, std::string const &to);
std::string get_working_directory ();
// Backslashes become slashes, doubled slashes single.
std::string slashify (std::string path);
// The directory part of PATH, ignoring one trailing '/'.
std::string dir_name (std::string const &path);

#endif // FILE_NAME_HH
