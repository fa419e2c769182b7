/*
 * Checks how path strings are split into root, directory, base and extension, rebuilt and tidied,
 * and how a list of directories is searched for a file. The first tests work mostly on plain
 * strings; the later ones share a fixture that builds a small tree in a temporary directory and
 * makes it the working directory, so relative results such as `lib/only' can be compared
 * literally.
 */
#include "file-name.hh"
#include "file-path.hh"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using std::string;

TEST (File_name, parse_and_rebuild)
{
  // A last component of `.' or `..' belongs to the directory: `a/..' has no base and no extension.
  struct Row
  {
    char const *path;
    char const *root, *dir, *base, *ext;
    bool absolute;
    // Not always the input: `song.' has an empty extension, so its dot is lost.
    char const *rebuilt;
  } const rows[] = {
    {"data:0123abcd.vo", "data", "", "0123abcd", "vo", false,
     "data:0123abcd.vo"},
    {"/", "", "", "", "", true, "/"},
    {"/x", "", "", "x", "", true, "/x"},
    {"/usr/lib/x.tar.gz", "", "/usr/lib", "x.tar", "gz", true,
     "/usr/lib/x.tar.gz"},
    {"a/b", "", "a", "b", "", false, "a/b"},
    {".vo", "", "", "", "vo", false, ".vo"},
    {"song.", "", "", "song", "", false, "song"},
    {"a/..", "", "a/..", "", "", false, "a/.."},
    {".", "", ".", "", "", false, "."},
    {"/.", "", "/.", "", "", true, "/."},
    {"c:", "c", "", "", "", false, "c:"},
    {"c:/x", "c", "", "x", "", true, "c:/x"},
    {"a\\b", "", "", "a\\b", "", false, "a\\b"},
    {"", "", "", "", "", false, ""},
  };
  for (auto const &row : rows)
    {
      File_name f (row.path);
      EXPECT_EQ (f.root, row.root) << row.path;
      EXPECT_EQ (f.dir, row.dir) << row.path;
      EXPECT_EQ (f.base, row.base) << row.path;
      EXPECT_EQ (f.ext, row.ext) << row.path;
      EXPECT_EQ (f.is_absolute (), row.absolute) << row.path;
      EXPECT_EQ (f.to_string (), row.rebuilt) << row.path;
    }
  EXPECT_EQ (File_name ("/usr/x.vo").dir_part (), "/usr");
  // Unlike the dir field, which is empty for `/x', dir_part keeps the leading slash.
  EXPECT_EQ (File_name ("/x.vo").dir_part (), "/");
  EXPECT_EQ (File_name ("c:x.vo").file_part (), "x.vo");
}

TEST (File_name, canonicalized)
{
  struct Row
  {
    // `..' cancels the component before it. With none left it stays in a relative path
    // (`a/../../x' gives `../x') but vanishes at the root.
    char const *in, *out;
  } const rows[] = {
    {"/usr/bin/../share/x", "/usr/share/x"},
    {"a/../x", "./x"},
    {"./a/../x", "./x"},
    {"./../x", "../x"},
    {"../../x", "../../x"},
    {"a/../../x", "../x"},
    {"a/./b/x", "a/b/x"},
    {"a//b/x", "a/b/x"},
    {"/a/../x", "/x"},
    {"/../x", "/x"},
    {"/a/../../x", "/x"},
    {"/.", "/"},
  };
  for (auto const &row : rows)
    EXPECT_EQ (File_name (row.in).canonicalized ().to_string (), row.out)
      << row.in;
}

TEST (File_name, free_functions)
{
  EXPECT_EQ (slashify ("a\\b\\\\c//d"), "a/b/c/d");
  EXPECT_EQ (dir_name ("a\\b\\"), "a");
  EXPECT_EQ (dir_name ("/usr/lib/x"), "/usr/lib");
  EXPECT_EQ (dir_name ("/x"), "");
  EXPECT_EQ (dir_name ("x"), "");

  char cwd[4096];
  ASSERT_TRUE (getcwd (cwd, sizeof cwd));
  EXPECT_EQ (get_working_directory (), cwd);
  EXPECT_TRUE (is_dir ("/tmp/"));
  EXPECT_FALSE (is_file ("/tmp"));
  EXPECT_FALSE (is_dir (""));
}

class File_path_test : public ::testing::Test
{
protected:
  fs::path root_;
  string saved_cwd_;

  void SetUp () override
  {
    // mkdtemp fills in the X's in place, so this must be a writable array.
    char tmpl[] = "/tmp/file-path-test-XXXXXX";
    ASSERT_TRUE (mkdtemp (tmpl));
    root_ = tmpl;
    fs::create_directories (root_ / "lib");
    for (char const *f : {"lib/song", "lib/song.vo", "lib/only", "top.vo",
                          "lib/twice.vo", "lib/twice.vo.vo"})
      std::ofstream (root_ / f) << "x";
    saved_cwd_ = get_working_directory ();
    ASSERT_EQ (chdir (root_.c_str ()), 0);
  }

  void TearDown () override
  {
    // Leave the tree before deleting it; later tests need a working directory that exists.
    EXPECT_EQ (chdir (saved_cwd_.c_str ()), 0);
    fs::remove_all (root_);
  }
};

TEST_F (File_path_test, find_through_the_directories)
{
  string const abs = root_.string ();
  File_path path;
  // With an empty list even a file in the working directory is not found.
  EXPECT_EQ (path.find ("top.vo"), "");
  EXPECT_EQ (path.find ("-"), "-");
  EXPECT_EQ (path.find (""), "");

  // The empty entry between the two colons is kept and stands for the working directory.
  path.parse_path ("/:" + abs + "/::lib");
  EXPECT_EQ (path.directories (),
             (std::vector<string>{"/", abs + "/", "", "lib"}));
  EXPECT_EQ (path.to_string (), "/:" + abs + "/::lib");

  struct Row
  {
    // Directories are tried in order: `lib/only' is found below the absolute entry before the
    // empty one is reached. The root of `data:only' is ignored.
    string name, found;
  } const rows[] = {
    {abs.substr (1) + "/top.vo", abs + "/top.vo"},
    {"top.vo", abs + "/top.vo"},
    {"lib/only", abs + "/lib/only"},
    {"only", "lib/only"},
    {"data:only", "lib/only"},
    {abs + "/top.vo", abs + "/top.vo"},
    {abs + "/missing", ""},
    {"missing", ""},
  };
  for (auto const &row : rows)
    EXPECT_EQ (path.find (row.name), row.found) << row.name;

  File_path relative;
  relative.append ("");
  EXPECT_EQ (relative.find ("top.vo"), "top.vo");
}

TEST_F (File_path_test, find_with_extensions)
{
  File_path path;
  path.append ("lib");
  // Extensions are appended, not substituted, and tried in order: `twice.vo' finds `twice.vo.vo'
  // first, while `only' falls through to "", the bare name.
  char const *vo_first[] = {"vo", "", nullptr};
  char const *none[] = {nullptr};
  EXPECT_EQ (path.find ("song", vo_first), "lib/song.vo");
  EXPECT_EQ (path.find ("only", vo_first), "lib/only");
  EXPECT_EQ (path.find ("twice.vo", vo_first), "lib/twice.vo.vo");
  EXPECT_EQ (path.find ("song.vo", vo_first), "lib/song.vo");
  EXPECT_EQ (path.find ("nothing", vo_first), "");
  // Without any extension to try, not even the existing `lib/song' is found.
  EXPECT_EQ (path.find ("song", none), "");
  EXPECT_EQ (path.find ("-", none), "-");
}

TEST_F (File_path_test, edit_the_list)
{
  File_path path;
  EXPECT_EQ (path.to_string (), "");
  // Stored as `.', whereas append keeps an empty entry empty.
  EXPECT_TRUE (path.try_append (""));
  EXPECT_TRUE (path.try_append ("lib/"));
  EXPECT_FALSE (path.try_append ("top.vo"));
  EXPECT_FALSE (path.try_append ("missing"));
  // prepend and append, unlike try_append, take directories that do not exist.
  path.prepend ("first");
  path.append ("last");
  EXPECT_EQ (path.to_string (), "first:.:lib/:last");

  EXPECT_TRUE (rename_file ("top.vo", "moved.vo"));
  EXPECT_TRUE (is_file ("moved.vo"));
  EXPECT_FALSE (rename_file ("top.vo", "again.vo"));
}
