/*
 * Keeps the list of opened source texts and turns a requested name into one of them. get_file
 * resolves the name first and looks up the result, so a new Source_file is made only for a
 * resolved name that is not listed yet.
 */
#include "sources.hh"

#include "file-name.hh"
#include "file-path.hh"
#include "international.hh"
#include "warn.hh"

#include <algorithm>

Sources::~Sources ()
{
  truncate (0);
}

void
Sources::truncate (size_t count)
{
  while (files_.size () > count)
    {
      // The pointer is saved first, because pop_back destroys the entry that holds it.
      Source_file *const file = files_.back ().file;
      files_.pop_back ();
      file->unprotect_self ();
    }
}

void
Sources::remove (Source_file *file)
{
  auto const at = std::find_if (files_.begin (), files_.end (),
                                [file] (Entry const &e) { return e.file == file; });
  if (at == files_.end ())
    return;
  files_.erase (at);
  file->unprotect_self ();
}

std::string
Sources::search_path () const
{
  return path_ ? path_->to_string () : "";
}

Source_file *
Sources::find_file (std::string const &name) const
{
  for (Entry const &e : files_)
    if (e.by_name && e.file->name () == name)
      return e.file;
  return nullptr;
}

std::string
Sources::find_full_path (std::string const &name,
                         std::string const &current_dir) const
{
  // compare looks at five characters at most, so a shorter name is simply unequal.
  if (name.compare (0, 5, "data:") == 0)
    return name;
  if (!current_dir.empty () && !name.empty ()
      && !File_name (name).is_absolute ())
    {
      // From "a/b" and "c" comes "a/b/c", which wins over the search path if it exists.
      std::string const candidate = current_dir + "/" + name;
      if (is_file (candidate))
        return candidate;
    }
  if (path_)
    return path_->find (name);
  return name;
}

Source_file *
Sources::get_file (std::string const &name, std::string const &current_dir)
{
  std::string const full = name == "-" ? name
                                       : find_full_path (name, current_dir);
  if (full.empty ())
    return nullptr;
  if (Source_file *file = find_file (full))
    return file;

  Source_file *file = new Source_file (full);
  add (file);
  return file;
}
