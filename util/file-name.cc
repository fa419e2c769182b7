/*
 * Takes paths apart into a File_name, puts them together again, and wraps a few file system
 * queries. The constructor and to_string are counterparts: the first removes the separators
 * between the parts, the second puts them back. File_name works on text alone, while is_file,
 * is_dir, rename_file and get_working_directory ask the system.
 */
#include "file-name.hh"

#include "std-string.hh"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// "a:/b/c.tar.gz" becomes root "a", dir "/b", base "c.tar" and ext "gz", with absolute set. The
// first colon ends the root, and the last slash and last dot make the other cuts.
File_name::File_name (std::string path)
{
  if (path.empty ())
    return;
  size_t colon = path.find (':');
  if (colon != std::string::npos)
    {
      root = path.substr (0, colon);
      path.erase (0, colon + 1);
      if (path.empty ())
        return;
    }
  // Needed besides dir: for "/c" the directory text is empty, and only this flag lets dir_part
  // restore the slash.
  absolute = path[0] == '/';
  size_t slash = path.rfind ('/');
  if (slash != std::string::npos)
    {
      dir = path.substr (0, slash);
      path.erase (0, slash + 1);
    }
  // These two name directories, so they go to dir whole and are not cut at their dot.
  if (path == "." || path == "..")
    {
      // After the root too, so that /. keeps its slash.
      if (!dir.empty () || absolute)
        dir += '/';
      dir += path;
      return;
    }
  size_t dot = path.rfind ('.');
  if (dot != std::string::npos)
    {
      base = path.substr (0, dot);
      ext = path.substr (dot + 1);
    }
  else
    base = path;
}

std::string
File_name::file_part () const
{
  return ext.empty () ? base : base + "." + ext;
}

std::string
File_name::dir_part () const
{
  std::string s = root.empty () ? "" : root + ":";
  if (!dir.empty ())
    s += dir;
  else if (absolute)
    s += '/';
  return s;
}

std::string
File_name::to_string () const
{
  std::string file = file_part ();
  std::string s = dir_part ();
  if (!file.empty () && !dir.empty ())
    s += '/';
  return s + file;
}

// Walks the directory's components and lets each ".." cancel the one before it: "a/b/../c" becomes
// "a/c". Links are not consulted.
File_name
File_name::canonicalized () const
{
  File_name c = *this;
  std::string d = dir;
  replace_all (&d, "//", "/");
  std::vector<std::string> components = string_split (d, '/');
  std::vector<std::string> result;
  for (size_t i = 0; i < components.size (); i++)
    {
      std::string const &comp = components[i];
      // A "." in first place is kept, so "./a" keeps its prefix.
      if (comp == "." && i)
        continue;
      // A ".." with nothing before it to cancel, or only other ".." components, has to stay.
      if (comp != "..")
        result.push_back (comp);
      else if (result.empty () || result.back () == "..")
        result.push_back (comp);
      else if (result.size () == 1 && result[0].empty ()
               && components[0].empty ())
        ; // nothing lies above the root
      else
        {
          std::string removed = result.back ();
          result.pop_back ();
          // The directory must not become empty here, so "a/.." turns into "." and "./.." into
          // "..".
          if (result.empty ())
            result.push_back (removed == "." ? ".." : ".");
        }
    }
  c.dir = string_join (result, "/");
  return c;
}

bool
is_file (std::string const &name)
{
  struct stat sbuf;
  // Whatever exists and is not a directory counts, devices and pipes included.
  return stat (name.c_str (), &sbuf) == 0 && !S_ISDIR (sbuf.st_mode);
}

bool
is_dir (std::string name)
{
  // The round trip drops a trailing slash: "a/" is checked as "a", while "/" stays "/".
  name = File_name (name).to_string ();
  struct stat sbuf;
  return stat (name.c_str (), &sbuf) == 0 && S_ISDIR (sbuf.st_mode);
}

bool
rename_file (std::string const &from, std::string const &to)
{
  return rename (from.c_str (), to.c_str ()) == 0;
}

std::string
get_working_directory ()
{
  // ERANGE means that the buffer was too small, so it doubles and tries again; other failures give
  // "".
  for (std::vector<char> buf (4096);; buf.resize (2 * buf.size ()))
    {
      if (getcwd (buf.data (), buf.size ()))
        return buf.data ();
      if (errno != ERANGE)
        return "";
    }
}

std::string
slashify (std::string path)
{
  replace_all (&path, '\\', '/');
  replace_all (&path, "//", "/");
  return path;
}

std::string
dir_name (std::string const &path)
{
  std::string s = slashify (path);
  if (!s.empty () && s.back () == '/')
    s.pop_back ();
  size_t slash = s.rfind ('/');
  return slash == std::string::npos ? "" : s.substr (0, slash);
}
