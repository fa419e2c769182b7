#ifndef FILE_PATH_HH
#define FILE_PATH_HH

#include <string>
#include <vector>

// An ordered list of directories in which files are looked up.
class File_path
{
public:
  void append (std::string const &dir);
  void prepend (std::string const &dir);
  // Appends DIR (empty for ".") when it is a directory.
  bool try_append (std::string dir);
  // Appends the ':'-separated directories of TEXT; empty ones stay.
  void parse_path (std::string const &text);
  std::vector<std::string> directories () const { return dirs; }
  std::string to_string () const;

  // The path of NAME found in the directories, or "".
  std::string find (std::string const &name) const;
  // Tries each extension of the null-terminated list EXTENSIONS in order;
  // an empty one keeps the name's own extension.
  std::string find (std::string const &name,
                    char const *const *extensions) const;

private:
  std::vector<std::string> dirs;
};

// The process-wide search path.
extern File_path global_path;

#endif // FILE_PATH_HH
