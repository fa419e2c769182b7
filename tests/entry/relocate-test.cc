/*
 * Checks how the program finds its directories and fills its environment: expansion of variables
 * in text, choice of a directory among candidates, set-up of paths from argv0, and reading of
 * relocation files. The functions under test change the environment, so most run in a child
 * process that prints the result with env_or. Expected values are built from a fresh temporary
 * directory, whose subdirectories and files decide which branch is taken.
 */
#include "child.hh"
#include "file-path.hh"
#include "global-vars.hh"
#include "relocate.hh"
#include "warn.hh"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The default fallback keeps an unset variable apart from one set to an empty string.
std::string
env_or (const char *name, const char *fallback = "<unset>")
{
  const char *value = getenv (name);
  return value ? value : fallback;
}

void
make_dirs (const std::string &path)
{
  // The single quotes protect spaces in the path, but the path must not contain a single quote
  // itself.
  std::string cmd = "mkdir -p '" + path + "'";
  // A failed assertion returns from this helper alone; the calling test goes on, though it is
  // marked as failed.
  ASSERT_EQ (system (cmd.c_str ()), 0);
}
} // namespace

// Without braces a name runs on through letters, digits and underscores: "a$VO_T_UNSETb" looks up
// VO_T_UNSETb, so the b vanishes too, while "$VO_T_SET-x" stops at the hyphen. An unset variable
// expands to nothing.
TEST (ExpandEnvironment, Table)
{
  // This test changes the environment of the test process itself, so it has to remove its
  // variables at the end.
  setenv ("VO_T_SET", "val", 1);
  unsetenv ("VO_T_UNSET");
  unsetenv ("UNCLOSED");
  struct
  {
    const char *text;
    std::string expected;
  } const cases[] = {
      {"${HOME}/x", env_or ("HOME", "") + "/x"},
      {"$HOME/x", env_or ("HOME", "") + "/x"},
      {"a$VO_T_UNSETb", "a"},
      {"a${VO_T_SET}b", "avalb"},
      {"$VO_T_SET-x", "val-x"},
      {"${UNCLOSED", ""},
      {"$/x", ""},
      {"tail$", "tail"},
      {"a${}b", "ab"},
      {"no dollar", "no dollar"},
      {"", ""},
  };
  for (const auto &c : cases)
    EXPECT_EQ (expand_environment_variables (c.text), c.expected) << c.text;

  // With the variable set, an unclosed brace still expands, its name reaching to the end of the
  // text. The empty result in the table came from the variable being unset.
  setenv ("UNCLOSED", "u", 1);
  EXPECT_EQ (expand_environment_variables ("x${UNCLOSED"), "xu");
  unsetenv ("UNCLOSED");
  unsetenv ("VO_T_SET");
}

// The order of choice is the environment variable, the first candidate, the second, then the
// compiled-in /c path. The result is normalized whichever wins: /d/./x/../y becomes /d/y and
// /c/./z becomes /c/z.
TEST (SetUpDirectory, Choices)
{
  std::string tmp = make_temp_dir ();
  make_dirs (tmp + "/one");
  make_dirs (tmp + "/two");
  Child_result r = run_child ({{"VO_T_DIR", std::nullopt}}, [&] {
    setenv ("VO_T_DIR", "/d/./x/../y", 1);
    printf ("env=%s\n", set_up_directory ("VO_T_DIR", "d", "/c", tmp + "/one",
                                          tmp + "/two")
                            .c_str ());
    unsetenv ("VO_T_DIR");
    printf ("one=%s\n", set_up_directory ("VO_T_DIR", "d", "/c", tmp + "/one",
                                          tmp + "/two")
                            .c_str ());
    printf ("two=%s\n", set_up_directory ("VO_T_DIR", "d", "/c", tmp + "/none",
                                          tmp + "/./two")
                            .c_str ());
    // An empty candidate and one that does not exist are both passed over.
    printf ("compiled=%s\n",
            set_up_directory ("VO_T_DIR", "d", "/c/./z", "", tmp + "/none")
                .c_str ());
  });
  EXPECT_EQ (r.out, "env=/d/y\none=" + tmp + "/one\ntwo=" + tmp
                        + "/two\ncompiled=/c/z\n");
}

// The prefix is the parent of the directory that holds the program, and that directory is put in
// front of PATH.
TEST (SetupPaths, ProgramPath)
{
  std::string tmp = make_temp_dir ();
  make_dirs (tmp + "/opt/v/bin");
  make_dirs (tmp + "/opt/v/share/vorantel/current");
  make_dirs (tmp + "/a");
  make_dirs (tmp + "/b");
  write_file (tmp + "/b/prog", "");
  make_dirs (tmp + "/w/bin");

  // The returned closure copies argv0, because the parameter is gone by the time the child runs
  // it.
  auto paths = [] (const std::string &argv0) {
    return [argv0] {
      setup_paths (argv0.c_str ());
      printf ("prefix=%s\ndatadir=%s\nPATH=%s\n",
              env_or ("INSTALLER_PREFIX").c_str (), vorantel_datadir.c_str (),
              env_or ("PATH").c_str ());
    };
  };

  Child_result abs
      = run_child ({{"PATH", "/usr/bin"}}, paths (tmp + "/opt/v/bin/prog"));
  EXPECT_EQ (abs.out, "prefix=" + tmp + "/opt/v\ndatadir=" + tmp
                          + "/opt/v/share/vorantel/current\nPATH=" + tmp
                          + "/opt/v/bin:/usr/bin\n");

  // A bare name is searched along PATH: /a has no prog and /b has, so /b moves to the front and
  // the prefix is its parent, tmp.
  Child_result along
      = run_child ({{"PATH", tmp + "/a:" + tmp + "/b"}}, paths ("prog"));
  EXPECT_TRUE (contains (along.out, "prefix=" + tmp + "\n")) << along.out;
  EXPECT_TRUE (contains (along.out, "PATH=" + tmp + "/b:" + tmp + "/a:"))
      << along.out;

  // A relative name with a slash is resolved against the working directory. If chdir fails nothing
  // is printed, and the check below fails.
  Child_result rel = run_child ({}, [&] {
    if (chdir ((tmp + "/w").c_str ()) == 0)
      paths ("bin/prog") ();
  });
  EXPECT_TRUE (contains (rel.out, "prefix=" + tmp + "/w\n")) << rel.out;

  // A program found nowhere is reported, but the process still ends normally.
  Child_result lost = run_child ({{"PATH", tmp + "/a"}}, paths ("prog"));
  EXPECT_TRUE (
      contains (lost.err, "programming error: cannot find absolute argv0"))
      << lost.err;
  EXPECT_EQ (lost.status, 0);
}

// The wanted text fixes the search order as well as the entries, including the empty entry at the
// end.
TEST (SetupPaths, GlobalPath)
{
  Child_result r = run_child ({{"VORANTEL_DATADIR", "/d"}}, [] {
    setup_paths ("/no/such/bin/prog");
    for (const std::string &dir : global_path.directories ())
      printf ("[%s]\n", dir.c_str ());
  });
  EXPECT_EQ (r.out, "[/d/vo]\n[/d/ps]\n[/d/scm]\n[/d/fonts/otf/]\n"
                    "[/d/fonts/type1/]\n[/d/fonts/svg/]\n[]\n");
}

// The old variable ends the process with status 1 even though its replacement is not set.
TEST (SetupPaths, ObsoletePrefixIsFatal)
{
  Child_result r = run_child ({{"VORANTELPREFIX", "/x"}},
                              [] { setup_paths ("/no/such/bin/prog"); });
  EXPECT_EQ (r.status, 1);
  EXPECT_TRUE (contains (
      r.err, "fatal error: VORANTELPREFIX is obsolete, use VORANTEL_DATADIR"))
      << r.err;
}

TEST (Relocation, FileLines)
{
  std::string tmp = make_temp_dir ();
  make_dirs (tmp + "/tools");
  std::string file = tmp + "/a.reloc";
  // A value starts after the first equals sign, so A becomes x=y. The form set? keeps an existing
  // value, a name without a sign gets itself as value (C=C), and D expands A as set by the earlier
  // line. B stays unset because its directory is missing, F because its path is a directory and
  // not a file.
  write_file (file, "set A=x=y\n"
                    "set? A=z\n"
                    "setdir B=/no/such/dir\n"
                    "prependdir PATH="
                        + tmp
                        + "/tools\n"
                          "set C\n"
                          "set\n"
                          "\n"
                          "set D=$A-${A}\n"
                          "setfile E="
                        + file
                        + "\n"
                          "setfile F="
                        + tmp + "\n");
  // The variables start out unset so that a value from the caller's environment cannot pass for
  // one set by the file.
  Child_result r = run_child (
      {{"A", std::nullopt},
       {"B", std::nullopt},
       {"C", std::nullopt},
       {"E", std::nullopt},
       {"F", std::nullopt},
       {"PATH", "/old"}},
      [&] {
        set_loglevel (MASK_DEBUG);
        read_relocation_file (file);
        for (const char *name : {"A", "B", "C", "D", "E", "F", "PATH"})
          printf ("%s=%s\n", name, env_or (name).c_str ());
      });
  EXPECT_EQ (r.out, "A=x=y\nB=<unset>\nC=C\nD=x=y-x=y\nE=" + file
                        + "\nF=<unset>\nPATH=" + tmp + "/tools:/old\n");
  EXPECT_TRUE (contains (r.err, "  A not overwritten\n")) << r.err;
  EXPECT_TRUE (contains (r.err, "No such directory '/no/such/dir' for B"));
}

// Both .reloc files set V, and b.reloc wins by being read last, although it was created first. W
// stays a because c.txt lacks the extension and is skipped.
TEST (Relocation, DirectoryIsReadInNameOrder)
{
  std::string tmp = make_temp_dir ();
  write_file (tmp + "/b.reloc", "set V=b\n");
  write_file (tmp + "/a.reloc", "set V=a\nset W=a\n");
  write_file (tmp + "/c.txt", "set W=c\n");
  Child_result r = run_child ({}, [&] {
    read_relocation_dir (tmp);
    printf ("V=%s W=%s\n", env_or ("V").c_str (), env_or ("W").c_str ());
  });
  EXPECT_EQ (r.out, "V=b W=a\n");
}

// An unknown command is fatal and stops before the next line of the body, whereas a missing file
// is logged and ignored. The hash sign starts no comment here: it is read as part of the command.
TEST (Relocation, Failures)
{
  std::string tmp = make_temp_dir ();
  write_file (tmp + "/bad.reloc", "#set A=b\nset G=after\n");
  Child_result bad = run_child ({}, [&] {
    read_relocation_file (tmp + "/bad.reloc");
    printf ("not reached\n");
  });
  EXPECT_EQ (bad.status, 1);
  EXPECT_TRUE (
      contains (bad.err, "fatal error: Unknown relocation command '#set'"))
      << bad.err;
  EXPECT_EQ (bad.out, "");

  Child_result missing = run_child ({}, [&] {
    read_relocation_file (tmp + "/none.reloc");
    printf ("went on\n");
  });
  EXPECT_EQ (missing.out, "went on\n");
  EXPECT_TRUE (contains (missing.err, "error: cannot open file '" + tmp
                                          + "/none.reloc', ignored"))
      << missing.err;
}
