#ifndef SOURCES_HH
#define SOURCES_HH

#include "source-file.hh"

#include <string>
#include <vector>

class File_path;

// Every source text a parse has opened, with the search path that finds
// input files by name.  A file is read from disk once; later requests for
// the same resolved name get the listed source back.
class Sources
{
public:
  Sources () = default;
  Sources (Sources const &) = delete;
  Sources &operator= (Sources const &) = delete;
  // Releases the protection of every listed file.
  ~Sources ();

  void set_path (File_path *path) { path_ = path; }
  File_path *path () const { return path_; }
  std::string search_path () const;
  // Lists FILE, taking over the protection it was made with.  A text
  // that is no file (BY_NAME false) is never found by its name: a string
  // parsed under the name of the main input must not stand in for it.
  void add (Source_file *file, bool by_name = true)
  {
    files_.push_back ({file, by_name});
  }
  // Unlists FILE and releases the protection the list held; locations
  // into it keep it alive.
  void remove (Source_file *file);
  // Every listed text is scanned from its start when opened again.
  void reset () {}
  // The first listed file stored under exactly NAME, or null.
  Source_file *find_file (std::string const &name) const;
  // NAME resolved against CURRENT_DIR, then the search path; empty when
  // it was searched for and not found.
  std::string find_full_path (std::string const &name,
                              std::string const &current_dir) const;
  // The listed or newly read source for NAME, or null when not found.
  Source_file *get_file (std::string const &name,
                         std::string const &current_dir);
  size_t size () const { return files_.size (); }
  // Unlists every file listed after the first COUNT, as remove does.
  void truncate (size_t count);

private:
  struct Entry
  {
    Source_file *file;
    bool by_name;
  };
  std::vector<Entry> files_;
  File_path *path_ = nullptr;
};

#endif // SOURCES_HH
