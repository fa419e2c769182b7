/*
 * Works out at start-up where the installed data lives and sets the environment to match.
 * setup_paths derives the installation prefix from the program path, chooses the data, locale and
 * relocation directories, runs the relocation files, and at the end extends PATH and global_path.
 * The steps depend on each other through the process environment: INSTALLER_PREFIX has to be set
 * before the relocation files are read, because their values may refer to it.
 */
#include "relocate.hh"

#include "file-name.hh"
#include "file-path.hh"
#include "global-vars.hh"
#include "international.hh"
#include "vora-config.hh"
#include "vora-version.hh"
#include "warn.hh"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <dlfcn.h>
#include <fstream>
#include <libintl.h>
#include <link.h>
#include <vector>

namespace
{
std::string
canonical (const std::string &path)
{
  return File_name (path).canonicalized ().to_string ();
}

bool
is_name_char (char c)
{
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')
         || (c >= '0' && c <= '9') || c == '_';
}

// The parent of the folder of the shared object holding this code, so
// that an installed library finds its data whatever program loads it.
// Empty when this code is linked into the program itself, whose place
// the program path gives.
std::string
library_prefix ()
{
  // Its address lies inside whichever object this code was linked into, which is what dladdr1
  // looks up.
  static const char anchor = 0;
  Dl_info info;
  link_map *map = nullptr;
  // The main program has an empty l_name in its link map, which tells it from a shared library.
  if (!dladdr1 (&anchor, &info, reinterpret_cast<void **> (&map),
                RTLD_DL_LINKMAP)
      || !map || !map->l_name || !*map->l_name)
    return "";
  std::string file = map->l_name;
  if (file[0] != '/')
    file = get_working_directory () + "/" + file;
  debug_output (_f ("  Vorantel library:\n    %s\n", file.c_str ()));
  // For example, /opt/v/lib/libv.so gives /opt/v/lib/../, which is /opt/v.
  return canonical (dir_name (file) + "/../");
}

// The environment variable wins even when its directory does not exist. Next comes the first
// run-time value that is a directory, and last the compiled value, again untested, so a caller
// that needs an existing directory must check the result.
std::string
choose_directory (const char *env_name, const char *name,
                  std::string const &compile_value,
                  std::vector<std::string> const &runtime_values)
{
  if (const char *env = getenv (env_name))
    {
      std::string dir = canonical (env);
      debug_output (
          _f ("  Found %s environment variable,\n    setting %s to '%s'\n",
              env_name, name, dir.c_str ()));
      return dir;
    }
  for (std::string const &value : runtime_values)
    if (is_dir (value))
      {
        std::string dir = canonical (value);
        debug_output (
            _f ("  Using run-time value for %s,\n    setting it to '%s'\n",
                name, dir.c_str ()));
        return dir;
      }
  std::string dir = canonical (compile_value);
  debug_output (
      _f ("  Using compile-time value for %s,\n    setting it to '%s'\n", name,
          dir.c_str ()));
  return dir;
}
} // namespace

// Returns -1 when the variable is left alone, otherwise the result of setenv, which is 0 on
// success.
int
sane_putenv (const char *key, const std::string &value, bool overwrite,
             bool indent)
{
  const char *pad = indent ? "  " : "";
  if (!overwrite && getenv (key))
    {
      debug_output (_f ("%s%s not overwritten\n", pad, key));
      return -1;
    }
  debug_output (_f ("%sSetting %s to '%s'\n", pad, key, value.c_str ()));
  // setenv copies both strings, so callers may pass temporaries.
  return setenv (key, value.c_str (), 1);
}

int
prepend_env_path (const char *key, std::string directory)
{
  if (!is_dir (directory))
    {
      if (is_loglevel (LEVEL_DEBUG))
        warning (
            _f ("No such directory '%s' for %s", directory.c_str (), key));
      return -1;
    }
  debug_output (_f ("  Prepending '%s' to %s\n", directory.c_str (), key));
  // With PATH=/usr/bin, adding /opt/v/bin gives /opt/v/bin:/usr/bin; an unset variable gets the
  // directory alone, without a colon.
  if (const char *old = getenv (key))
    directory += std::string (":") + old;
  return sane_putenv (key, directory, true, true);
}

// Replaces $NAME and ${NAME} in one pass from left to right; with A=/x, $A/y becomes /x/y.
// Inserted values are not scanned again, so a dollar sign inside them stays.
std::string
expand_environment_variables (const std::string &text)
{
  std::string out;
  size_t pos = 0;
  size_t const end = text.size ();
  while (pos < end)
    {
      size_t dollar = text.find ('$', pos);
      if (dollar == std::string::npos)
        {
          out.append (text, pos, std::string::npos);
          break;
        }
      out.append (text, pos, dollar - pos);
      size_t start = dollar + 1;
      std::string name;
      if (start < end && text[start] == '{')
        {
          size_t close = text.find ('}', start + 1);
          // Without a closing brace the rest of the text is the name; the min below then keeps pos
          // from passing the end.
          if (close == std::string::npos)
            close = end;
          name = text.substr (start + 1, close - start - 1);
          pos = std::min (close + 1, end);
        }
      else if (start < end)
        {
          size_t stop = start + 1;
          while (stop < end && is_name_char (text[stop]))
            stop++;
          name = text.substr (start, stop - start);
          pos = stop;
        }
      else
        pos = end;
      // Unset variables, ${} and a lone dollar at the end add nothing to the result.
      if (!name.empty ())
        if (const char *value = getenv (name.c_str ()))
          out += value;
    }
  return out;
}

std::string
set_up_directory (const char *env_name, const char *name,
                  std::string compile_value, std::string runtime_value,
                  std::string runtime_value2)
{
  return choose_directory (env_name, name, compile_value,
                           {runtime_value, runtime_value2});
}

// Runs one command per line, in the form: command, one space, NAME=value. Lines without a space,
// blank ones among them, are skipped, and a file that cannot be opened leaves the environment as
// it was.
void
read_relocation_file (const std::string &file_name)
{
  debug_output (_f ("  Relocation file '%s'\n", file_name.c_str ()));
  std::ifstream in (file_name);
  if (!in)
    {
      non_fatal_error (
          _f ("cannot open file '%s', ignored", file_name.c_str ()));
      return;
    }
  std::string line;
  while (std::getline (in, line))
    {
      size_t space = line.find (' ');
      if (space == std::string::npos)
        continue;
      std::string command = line.substr (0, space);
      std::string assignment = line.substr (space + 1);
      size_t eq = assignment.find ('=');
      std::string variable = assignment.substr (0, eq);
      std::string value
          = eq == std::string::npos ? assignment : assignment.substr (eq + 1);
      // Expanded just before the command runs, so a line can use variables set by the lines above
      // it.
      value = expand_environment_variables (value);
      const char *key = variable.c_str ();

      // The command set replaces a value, whereas set?, setdir and setfile keep one that is
      // already there.
      if (command == "set")
        sane_putenv (key, value, true, true);
      else if (command == "set?")
        sane_putenv (key, value, false, true);
      else if (command == "setdir")
        {
          if (is_dir (value))
            sane_putenv (key, value, false, false);
          else if (is_loglevel (LEVEL_DEBUG))
            warning (
                _f ("No such directory '%s' for %s", value.c_str (), key));
        }
      else if (command == "setfile")
        {
          if (is_file (value))
            sane_putenv (key, value, false, false);
          else if (is_loglevel (LEVEL_DEBUG))
            warning (_f ("No such file '%s' for %s", value.c_str (), key));
        }
      else if (command == "prependdir")
        prepend_env_path (key, value);
      else
        error (_f ("Unknown relocation command '%s'", command.c_str ()));
    }
}

void
read_relocation_dir (const std::string &directory)
{
  DIR *dir = opendir (directory.c_str ());
  if (!dir)
    {
      if (is_loglevel (LEVEL_DEBUG))
        warning (
            _f ("No relocation config directory '%s'", directory.c_str ()));
      return;
    }
  debug_output (
      _f ("\n  Using relocation config directory '%s'\n", directory.c_str ()));
  // Sorted, so that start-up does not depend on the file system's order.
  std::vector<std::string> names;
  while (dirent *entry = readdir (dir))
    {
      std::string name = entry->d_name;
      // Looks at the last dot, so a.b.reloc is taken and a.reloc~ is not.
      size_t dot = name.rfind ('.');
      if (dot != std::string::npos && name.substr (dot + 1) == "reloc")
        names.push_back (name);
    }
  closedir (dir);
  // Order decides between files naming the same variable: with set the last one wins, with set?
  // the first, unless the variable existed before.
  std::sort (names.begin (), names.end ());
  for (const std::string &name : names)
    read_relocation_file (directory + "/" + name);
}

void
setup_paths (const char *argv0_ptr)
{
  File_name argv0_name (argv0_ptr);
  debug_output (_ ("\nRelocation\n"));

  std::string argv0_abs;
  if (argv0_name.is_absolute ())
    {
      argv0_abs = argv0_name.to_string ();
      debug_output (_f ("  Vorantel binary has absolute file name:\n    %s\n",
                        argv0_ptr));
    }
  else if (argv0_name.dir_part ().empty ())
    {
      // A bare name is one the shell finds through PATH, so that search is repeated here, before
      // PATH is changed below.
      File_path path;
      if (const char *env = getenv ("PATH"))
        path.parse_path (env);
      argv0_abs = path.find (argv0_ptr);
      debug_output (
          _f ("  Absolute file name of Vorantel binary computed from PATH:\n"
              "    PATH=%s\n    argv0=%s\n",
              path.to_string ().c_str (), argv0_ptr));
      if (argv0_abs.empty ())
        programming_error ("cannot find absolute argv0");
    }
  else
    {
      // Holds only while the working directory is still the one the program was started in.
      argv0_abs = get_working_directory () + "/" + argv0_ptr;
      debug_output (_f ("  Vorantel binary has relative file name:\n    %s\n",
                        argv0_ptr));
    }

  // For example, /opt/v/bin/prog gives bindir /opt/v/bin and prefix /opt/v.
  std::string bindir = canonical (dir_name (argv0_abs));
  // The trailing "/" keeps ".." a directory component.
  std::string prefix = canonical (bindir + "/../");
  sane_putenv ("INSTALLER_PREFIX", prefix, true, true);

  if (getenv ("VORANTELPREFIX"))
    error (_ ("VORANTELPREFIX is obsolete, use VORANTEL_DATADIR"));

  std::string const version = version_string ();
  // The library's own installation first: a host anywhere finds it.
  std::vector<std::string> data_dirs{prefix + "/share/vorantel/" + version,
                                     prefix + "/share/vorantel/current"};
  std::string const lib_prefix = library_prefix ();
  if (!lib_prefix.empty ())
    data_dirs.insert (data_dirs.begin (),
                      lib_prefix + "/share/vorantel/" + version);
  vorantel_datadir
      = choose_directory ("VORANTEL_DATADIR", "datadir",
                          VORA_PREFIX "/share/vorantel/" + version, data_dirs);
  std::string localedir = set_up_directory ("VORANTEL_LOCALEDIR", "localedir",
                                            VORA_PREFIX "/share/locale",
                                            prefix + "/share/locale", "");
  std::string relocdir = set_up_directory ("VORANTEL_RELOCDIR", "relocdir", "",
                                           prefix + "/etc/relocate", "");

  if (is_dir (localedir))
    bindtextdomain ("vorantel", localedir.c_str ());
  if (is_dir (relocdir))
    read_relocation_dir (relocdir);

  // Done after the relocation files, so the program's own folder comes ahead of directories they
  // prepended to PATH.
  prepend_env_path ("PATH", bindir);

  global_path.append ("");
  // Each entry goes in front of the previous one, so /vo ends up first and /fonts/svg/ last of
  // these. vo_reset_all_fonts takes global_path as it stands, so it has to run after this.
  for (const char *sub :
       {"/fonts/svg/", "/fonts/type1/", "/fonts/otf/", "/scm", "/ps", "/vo"})
    global_path.prepend (vorantel_datadir + sub);
}
