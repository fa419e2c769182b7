/*
 * Maps input paths and received names to paths on disk and writes bytes there. Saving first
 * settles the name, then trims the data if asked, and last creates the folder and writes the file
 * in one go. A rejected name ends the save before the disk is touched. Nothing is printed here and
 * no state is kept between calls: each failure travels back to the caller as text.
 */
#include "output-files.hh"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace
{
std::string
last_component (const std::string &path)
{
  size_t slash = path.rfind ('/');
  return slash == std::string::npos ? path : path.substr (slash + 1);
}

bool
is_hex_digit (char c)
{
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')
         || (c >= 'A' && c <= 'F');
}

// Creates DIR and its missing parents; false with errno set on failure.
bool
make_directories (const std::string &dir)
{
  // Starts at index 1 so that a leading slash yields no empty name. For "a/b/c" this tries "a" and
  // "a/b", and the last mkdir takes the whole path. Results are ignored because a parent that
  // already exists also makes mkdir fail.
  for (size_t slash = dir.find ('/', 1); slash != std::string::npos;
       slash = dir.find ('/', slash + 1))
    mkdir (dir.substr (0, slash).c_str (), 0777);
  if (mkdir (dir.c_str (), 0777) == 0)
    return true;
  struct stat st;
  if (stat (dir.c_str (), &st) != 0)
    return false;
  if (S_ISDIR (st.st_mode))
    return true;
  errno = ENOTDIR;
  return false;
}
} // namespace

std::string
input_stem (const std::string &input)
{
  if (input == "-")
    return "stdin";
  std::string base = last_component (input);
  // Only the last extension goes: "a.b.vo" gives "a.b", and ".vo" gives an empty stem.
  size_t dot = base.rfind ('.');
  return dot == std::string::npos ? base : base.substr (0, dot);
}

std::string
input_folder (const std::string &input)
{
  if (input == "-")
    return "";
  size_t slash = input.rfind ('/');
  if (slash == std::string::npos)
    return ".";
  return slash == 0 ? "/" : input.substr (0, slash);
}

std::string
output_file_name (const std::string &received, const std::string &stem)
{
  std::string name = last_component (received);
  const std::string prefix = "data:";
  if (name.compare (0, prefix.size (), prefix) == 0)
    {
      // With stem "song", "data:1f3a.pdf" moves end from 5 to 9 and becomes "song.pdf". A "data:"
      // with no digit after it stays as it is.
      size_t end = prefix.size ();
      while (end < name.size () && is_hex_digit (name[end]))
        end++;
      if (end > prefix.size ())
        name = stem + name.substr (end);
    }
  // Tested after the replacement, since STEM is part of the result too.
  if (name.empty () || name == "." || name == ".."
      || name.find ('/') != std::string::npos)
    return "";
  return name;
}

std::string
write_output_file (const std::string &dir, const std::string &name,
                   const unsigned char *data, size_t size)
{
  std::string path = dir + "/" + name;
  if (!make_directories (dir))
    return "cannot create directory " + dir + ": " + strerror (errno);
  FILE *out = fopen (path.c_str (), "wb");
  if (!out)
    return "cannot write " + path + ": " + strerror (errno);
  bool ok = fwrite (data, 1, size, out) == size;
  int saved = errno;
  // fclose stands first so that it runs even after a short write. Its result counts because
  // buffered bytes may reach the disk only then.
  ok = (fclose (out) == 0) && ok;
  if (!ok)
    return "cannot write " + path + ": " + strerror (saved ? saved : errno);
  return "";
}

std::string
save_received_file (const std::string &dir, const std::string &stem,
                    const std::string &received,
                    const std::vector<unsigned char> *bytes, bool drop_nul)
{
  std::string name = output_file_name (received, stem);
  if (name.empty ())
    return "refusing to write a file named `" + received + "'";
  // A null BYTES is written as an empty file.
  const unsigned char *data = bytes ? bytes->data () : nullptr;
  size_t size = bytes ? bytes->size () : 0;
  if (drop_nul && size > 0 && data[size - 1] == 0)
    size--;
  return write_output_file (dir, name, data, size);
}
