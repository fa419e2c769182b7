/*
 * Looks files up in an ordered list of directories, where the first hit wins. The overload with
 * extensions builds one candidate name per extension and gives each to the plain find, so a
 * candidate is tried in all directories before the next extension gets its turn. Failure is an
 * empty string, not an error.
 */
#include "file-path.hh"

#include "file-name.hh"
#include "std-string.hh"

File_path global_path;

void
File_path::append (std::string const &dir)
{
  dirs.push_back (dir);
}

void
File_path::prepend (std::string const &dir)
{
  dirs.insert (dirs.begin (), dir);
}

bool
File_path::try_append (std::string dir)
{
  if (dir.empty ())
    dir.push_back ('.');
  if (!is_dir (dir))
    return false;
  append (dir);
  return true;
}

void
File_path::parse_path (std::string const &text)
{
  for (std::string const &dir : string_split (text, ':'))
    append (dir);
}

std::string
File_path::to_string () const
{
  return string_join (dirs, ":");
}

std::string
File_path::find (std::string const &name) const
{
  // These two names come back unsearched, so a non-empty result does not prove that a file exists.
  if (name.empty () || name == "-")
    return name;
  File_name file_name (name);
  if (file_name.is_absolute ())
    {
      std::string s = file_name.to_string ();
      return is_file (s) ? s : "";
    }
  // The root is left out of relative lookups: "x:a.vo" is searched as "a.vo".
  file_name.root.clear ();
  std::string relative = file_name.to_string ();
  for (std::string const &dir : dirs)
    {
      // An empty entry gets no slash, which makes the lookup relative to the working directory.
      std::string path = File_name (dir).to_string ();
      if (!path.empty () && path.back () != '/')
        path += '/';
      path += relative;
      if (is_file (path))
        return path;
    }
  return "";
}

std::string
File_path::find (std::string const &name, char const *const *extensions) const
{
  if (name.empty () || name == "-")
    return name;
  for (; extensions && *extensions; extensions++)
    {
      // Starts afresh from NAME each time, so extensions do not pile up. With "vo", "a" becomes
      // "a.vo" and "a.x" becomes "a.x.vo".
      File_name file_name (name);
      std::string e = *extensions;
      if (e.empty ())
        ;
      else if (file_name.ext.empty ())
        file_name.ext = e;
      else
        file_name.ext += "." + e;
      std::string found = find (file_name.to_string ());
      if (!found.empty ())
        return found;
    }
  return "";
}
