/*
 * Checks library start-up through what it leaves behind: global variables, environment settings,
 * interpreter options and messages. Start-up changes state for the whole process, so each Startup
 * case runs its body through run_child with a staged environment, prints what it wants to know,
 * and lets the parent compare status, output and error text. The BeforeInitialize cases run in the
 * test process itself and need it never to have started the library; start-up must therefore stay
 * inside the child bodies.
 */
#include "apis.hh"
#include "child.hh"
#include "entry-internal.hh"
#include "global-vars.hh"
#include "program-option.hh"
#include "vora-config.hh"
#include "vora-guile.hh"
#include "vora-version.hh"
#include "warn.hh"

#include <gc/gc.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <dirent.h>
#include <type_traits>

namespace
{
std::string
getenv_or_unset (const char *name)
{
  // A std::string cannot be built from a null pointer, so a missing variable gets a visible
  // marker, which also tells it apart from one set to the empty string.
  const char *value = getenv (name);
  return value ? value : "<unset>";
}

// Every entry of DIR, recursively.
size_t
count_entries (const std::string &dir)
{
  // A subdirectory counts as one plus its contents. A path that opendir refuses, such as a plain
  // file or a missing directory, adds 0, which is what ends the recursion.
  size_t n = 0;
  if (DIR *d = opendir (dir.c_str ()))
    {
      while (dirent *e = readdir (d))
        {
          std::string name = e->d_name;
          if (name == "." || name == "..")
            continue;
          n += 1 + count_entries (dir + "/" + name);
        }
      closedir (d);
    }
  return n;
}
} // namespace

// Keeps the options open to brace initialization by callers: a private data member or a virtual
// function added to the struct stops the build here.
static_assert (std::is_aggregate_v<VoraEx::EngraveOptions>);

// Runs first, in this process, which never starts the interpreter.
TEST (BeforeInitialize, GlobalsAreEmpty)
{
  EXPECT_TRUE (start_environment_global.empty ());
  EXPECT_TRUE (vorantel_datadir.empty ());
  EXPECT_TRUE (global_path.directories ().empty ());
  EXPECT_TRUE (init_scheme_variables_global.empty ());
  EXPECT_TRUE (init_scheme_code_global.empty ());
  EXPECT_FALSE (be_safe_global);
  EXPECT_TRUE (output_name_global.empty ());
  EXPECT_TRUE (output_format_global.empty ());
  EXPECT_TRUE (init_name_global.empty ());
  EXPECT_TRUE (dump_header_fieldnames_global.empty ());
  EXPECT_TRUE (VoraEx::options_.include_dirs.empty ());
  EXPECT_FALSE (VoraEx::options_.log_callback);
  EXPECT_EQ (VoraEx::sources_.path (), nullptr);
}

TEST (Version, Banner)
{
  EXPECT_EQ (zem_vorantel_version_string (), "Zem Vorantel " VORA_VERSION);
  std::string const version = version_string ();
  EXPECT_EQ (std::count (version.begin (), version.end (), '.'), 2);
}

// A request made before initialization must return 1 and report through the caller's callback: one
// call, one line. The counter is needed because the log string keeps only the last text.
TEST (BeforeInitialize, EngraveFailsWithOneError)
{
  VoraEx::EngraveOptions options;
  std::string log;
  int calls = 0;
  options.log_callback = [&] (const std::string &text) {
    log = text;
    calls++;
  };
  EXPECT_EQ (VoraEx::engrave ("abc", options), 1);
  EXPECT_EQ (calls, 1);
  // With a start position of 0, rfind can match at the beginning only, so this is a prefix test.
  EXPECT_EQ (log.rfind ("error: ", 0), 0u) << log;
  EXPECT_EQ (std::count (log.begin (), log.end (), '\n'), 1) << log;
}

// Variables with the upper-case prefix become option pairs, one to a line, with the rest of the
// name in lower case and underscores turned into hyphens: DEBUG_SKYLINES set to #t gives
// (debug-skylines . #t). The prefix is case-sensitive, so vorantel_init_x gives no pair.
TEST (Startup, OptionPairsFromEnvironment)
{
  Child_result r = run_child (
      staged_env ({{"VORANTEL_INIT_DEBUG_SKYLINES", "#t"},
                   {"VORANTEL_INIT_RESOLUTION", "300"},
                   {"VORANTEL_INIT_", "1"},
                   {"vorantel_init_x", "2"}}),
      [] {
        start_library ();
        printf ("%s\n---\n%s\n", init_scheme_variables_global.c_str (),
                init_scheme_code_global.c_str ());
        // Shows the option in both places it must reach, the interpreter's table and the C++
        // variable.
        printf ("skylines=%s flag=%d\n",
                eval_to_string ("(vo:get-option 'debug-skylines)").c_str (),
                debug_skylines);
        // An option name the program does not know draws a warning, yet its value is stored and
        // can be read back.
        printf ("resolution=%s\n",
                eval_to_string ("(vo:get-option 'resolution)").c_str ());
        printf ("code=%s\n",
                eval_to_string ("(vo:command-line-code)").c_str ());
      });
  EXPECT_EQ (r.status, 0) << r.err;
  // Only the text before the separator is the pair list; the initial code follows it.
  std::string vars = r.out.substr (0, r.out.find ("\n---\n"));
  EXPECT_EQ (vars.front (), '(');
  EXPECT_TRUE (contains (vars, "(debug-skylines . #t)\n"));
  EXPECT_TRUE (contains (vars, "(resolution . 300)\n"));
  // The place of the nameless pair among the others is left open: it may follow another pair's
  // newline or come first, right after the opening parenthesis.
  EXPECT_TRUE (contains (vars, "\n( . 1)\n")
               || vars.rfind ("(( . 1)\n", 0) == 0)
      << vars;
  EXPECT_FALSE (contains (vars, "(x . 2)"));
  // These three pairs come from start-up, not from the staged variables, and must close the list
  // in this order.
  EXPECT_TRUE (vars.ends_with (
      "(backend . svg)\n(memory-output . #t)\n(gs-api . #f)\n)"))
      << vars;
  EXPECT_TRUE (contains (r.out, "\n---\n(begin )\n"));
  EXPECT_TRUE (contains (r.out, "skylines=#t flag=1\n"));
  EXPECT_TRUE (contains (r.out, "resolution=300\n"));
  EXPECT_TRUE (contains (r.out, "code=\"(begin )\"\n"));
  EXPECT_TRUE (
      contains (r.err, "warning: no such internal option: resolution"))
      << r.err;
  // The pair with no name cannot be read: it is skipped with a warning.
  EXPECT_TRUE (contains (r.err, "( . 1)")) << r.err;
}

// VORANTEL_LOGLEVEL wins over VORANTEL_VERBOSE: together they give 3, not 287. Verbose alone adds
// 256 to the default 31, and an unknown level name falls back to 31 with a message.
TEST (Startup, LogLevel)
{
  struct
  {
    Env env;
    int level;
    // Null means that the error text is not checked for this case.
    const char *message;
  } const cases[] = {
      {{}, 31, nullptr},
      {{{"VORANTEL_VERBOSE", "1"}}, 287, nullptr},
      {{{"VORANTEL_VERBOSE", "1"}, {"VORANTEL_LOGLEVEL", "warn"}}, 3, nullptr},
      {{{"VORANTEL_LOGLEVEL", "bogus"}},
       31,
       "unknown log level `bogus', using default (INFO)"},
  };
  for (const auto &c : cases)
    {
      Child_result r = run_child (staged_env (c.env), [] {
        start_library ();
        printf ("%d\n", loglevel);
      });
      EXPECT_EQ (r.out, std::to_string (c.level) + "\n") << r.err;
      if (c.message)
        {
          EXPECT_TRUE (contains (r.err, c.message)) << r.err;
        }
    }
}

// Without VORANTEL_GC_YIELD the user's values stay and only unset variables are filled in: 12 and
// 7 survive. With it, the library's values replace the user's: the three yields become 40 and the
// maximum segment size goes from 7 to 104857600.
TEST (Startup, CollectorVariables)
{
  const char *const names[]
      = {"GUILE_MIN_YIELD_1", "GUILE_MIN_YIELD_2", "GUILE_MIN_YIELD_MALLOC",
         "GUILE_INIT_SEGMENT_SIZE_1", "GUILE_MAX_SEGMENT_SIZE"};
  auto body = [&] {
    start_library ();
    for (const char *name : names)
      printf ("%s ", getenv_or_unset (name).c_str ());
  };
  Child_result plain
      = run_child (staged_env ({{"GUILE_MIN_YIELD_1", "12"},
                                {"GUILE_MAX_SEGMENT_SIZE", "7"}}),
                   body);
  EXPECT_EQ (plain.out, "12 65 65 10485760 7 ");
  Child_result yield = run_child (staged_env ({{"GUILE_MIN_YIELD_1", "12"},
                                               {"GUILE_MAX_SEGMENT_SIZE", "7"},
                                               {"VORANTEL_GC_YIELD", "40"}}),
                                  body);
  EXPECT_EQ (yield.out, "40 40 40 10485760 104857600 ");
}

TEST (Startup, CollectorFreeSpaceDivisor)
{
  // The library's divisor, unless the user's environment names one.
  auto body = [] {
    start_library ();
    // A larger divisor makes the collector run more often and keeps the heap smaller.
    printf ("%lu", (unsigned long) GC_get_free_space_divisor ());
  };
  EXPECT_EQ (run_child (staged_env (), body).out, "1");
  EXPECT_EQ (run_child (staged_env ({{"GC_FREE_SPACE_DIVISOR", "4"}}), body)
               .out,
             "4");
}

TEST (Startup, InterpreterAndLocale)
{
  Env env = staged_env ({{"LC_ALL", "C.UTF-8"}});
  // Relies on the order in which staged_env builds its entries: the second one must hold the HOME
  // directory.
  std::string home = env[1].second.value ();
  Child_result r = run_child (env, [] {
    start_library ();
    printf ("%s\n", eval_to_string ("(list-head %load-path 2)").c_str ());
    // A null locale only queries. The numeric category must remain "C" although LC_ALL names
    // another locale, so that the form of printed numbers does not depend on the user.
    printf ("%s\n", setlocale (LC_NUMERIC, nullptr));
    printf ("%s\n", eval_to_string ("(vo:get-option 'datadir)").c_str ());
    printf ("%d\n", VoraEx::sources_.path () == &global_path);
  });
  std::string d = VO_TEST_DATADIR;
  EXPECT_EQ (r.out,
             "(\"" + d + "/scm\" \"" + d + "\")\nC\n\"" + d + "\"\n1\n");
  // No banner (standard input is not a terminal), no message, no note of
  // the compiler, nothing under HOME.
  EXPECT_EQ (r.err, "");
  EXPECT_EQ (count_entries (home), 0u);
}

// When vora.scm raises an error, initialize still returns and the source path is still set. The
// failure shows in the requests: the first and the second both return 1, and the log carries the
// start-up error.
TEST (Startup, FailingVoraScm)
{
  Child_result r = run_child (
      staged_env ({{"VORANTEL_DATADIR", VO_TEST_FIXTURES "/raising-datadir"}}),
      [] {
        VoraEx::initialize ("/no/such/bin/vorantel");
        printf ("returned %d\n", VoraEx::sources_.path () == &global_path);
        VoraEx::EngraveOptions options;
        std::string log;
        // Each call overwrites the log, so the text printed below is the latest message only.
        options.log_callback = [&] (const std::string &text) { log = text; };
        int first = VoraEx::engrave ("abc", options);
        int second = VoraEx::engrave ("abc", options);
        printf ("%d %d\n%s", first, second, log.c_str ());
      });
  EXPECT_EQ (r.status, 0);
  EXPECT_TRUE (contains (r.err, "SCM ERROR: ")) << r.err;
  EXPECT_TRUE (contains (r.err, "vora.scm refuses to load")) << r.err;
  EXPECT_TRUE (contains (r.out, "returned 1\n1 1\n")) << r.out;
  EXPECT_TRUE (contains (r.out, "error: start-up failed: ")) << r.out;
  EXPECT_TRUE (contains (r.out, "vora.scm refuses to load")) << r.out;
}

// The second call names another program path, so a rerun of start-up that rebuilt or extended the
// option pairs would show as a changed string.
TEST (Startup, SecondInitializeDoesNothing)
{
  Child_result r = run_child (staged_env (), [] {
    start_library ();
    std::string vars = init_scheme_variables_global;
    VoraEx::initialize ("/elsewhere/bin/vorantel");
    printf ("%d\n", vars == init_scheme_variables_global);
  });
  EXPECT_EQ (r.out, "1\n") << r.err;
}

// Start-up runs no collection, and the collector runs again after it.
// Start-up and a first request leave the interpreter lean: neither its
// compiler nor its debugging modules are loaded (together a fifth of
// start-up), yet the full format replaces the core's simple one as
// before.
TEST (Startup, LeanInterpreter)
{
  Child_result r = run_child (staged_env (), [] {
    start_library ();
    // Read before the request below, whose own allocation could trigger a collection and hide what
    // start-up did.
    SCM const collections
      = scm_assq_ref (scm_gc_stats (), scm_from_utf8_symbol ("gc-times"));
    printf ("%s ", vo_scm_write_string (collections).c_str ());
    fflush (stdout);
    printf ("%d", engrave_request ("{ c'4 }").level);
    char const *const names[][3] = {{"system", "base", "compile"},
                                    {"language", "scheme", "spec"},
                                    {"system", "vm", "program"},
                                    {"system", "vm", "debug"}};
    // Loaded modules only: neither autoloaded nor made.
    SCM const resolve = scm_variable_ref (scm_c_lookup ("resolve-module"));
    for (auto const &n : names)
      printf (" %d", scm_is_true (scm_call_4 (
                       resolve,
                       scm_list_3 (scm_from_utf8_symbol (n[0]),
                                   scm_from_utf8_symbol (n[1]),
                                   scm_from_utf8_symbol (n[2])),
                       SCM_BOOL_F, scm_from_utf8_keyword ("ensure"),
                       SCM_BOOL_F)));
    // The last two zeros of the first output line: the collector is enabled, and format is no
    // longer the same procedure as simple-format.
    printf (" %d %d\n", GC_is_disabled (),
            scm_is_eq (scm_variable_ref (scm_c_lookup ("format")),
                       scm_variable_ref (scm_c_lookup ("simple-format"))));
    // Neither directive is known to simple-format, so this works only with the full format: 255 in
    // hexadecimal is ff, and 1.5 with two decimals is 1.50.
    printf ("%s\n", eval_to_string ("(format #f \"~x ~,2f\" 255 1.5)").c_str ());
  });
  EXPECT_EQ (r.status, 0) << r.err;
  EXPECT_EQ (r.out, "0 0 0 0 0 0 0 0\n\"ff 1.50\"\n") << r.err;
}
