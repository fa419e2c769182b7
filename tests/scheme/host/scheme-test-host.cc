// Runs tables of Scheme expressions against the booted library and data
// directory; see README.md.

#include "file-path.hh"
#include "guile-init.hh"
#include "scm-init.hh"
#include "vora-config.hh"
#include "vora-guile.hh"
#include "warn.hh"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// The entry's data directory and the font set-up, when linked.
extern std::string vorantel_datadir [[gnu::weak]];
// Weak declarations have a null address when nothing linked in defines them, so each must be
// tested before it is called.
[[gnu::weak]] void init_fontconfig ();
[[gnu::weak]] void init_freetype ();
[[gnu::weak]] void vo_reset_all_fonts ();

namespace
{
// Holds either the value of an evaluation or, when threw is set, the key and arguments of the
// error.
struct Outcome
{
  bool threw = false;
  SCM value = SCM_UNSPECIFIED;
  SCM key = SCM_BOOL_F;
  SCM args = SCM_EOL;
};

SCM
eval_body (void *expr)
{
  // Rows are evaluated in the current module, so what one row defines is there for the rows after
  // it.
  return scm_eval (*static_cast<SCM *> (expr), scm_current_module ());
}

// The handler for every catch here. It only stores the error, so that the caller can go on and
// report it after the catch has returned.
SCM
record_throw (void *outcome, SCM key, SCM args)
{
  Outcome *o = static_cast<Outcome *> (outcome);
  o->threw = true;
  o->key = key;
  o->args = args;
  return SCM_UNSPECIFIED;
}

std::string
written (SCM x)
{
  return vo_scm_write_string (x);
}

std::string
quoted (std::string const &s)
{
  return written (vo_string2scm (s));
}

// One object runs one table: run reads the rows in turn and hands each to run_row, which counts it
// as passed or reports through fail.
class Table_run
{
public:
  explicit Table_run (std::string file) : file_ (std::move (file)) {}

  // False when the table cannot be read.
  bool run ();
  int passed () const { return passed_; }
  int failed () const { return failed_; }

private:
  void run_row (SCM row);
  void fail (SCM row, std::string const &what, std::string const &expected,
             std::string const &actual);

  std::string file_;
  int passed_ = 0;
  // Counts mismatches rather than rows: a row whose value and log are both wrong adds two.
  int failed_ = 0;
};

// Carries the port into the protected read and the datum out of it.
struct Read_state
{
  SCM port;
  SCM datum = SCM_EOF_VAL;
};

SCM
read_body (void *state)
{
  Read_state *s = static_cast<Read_state *> (state);
  s->datum = scm_read (s->port);
  return SCM_UNSPECIFIED;
}

bool
Table_run::run ()
{
  Outcome opened;
  std::string const file = file_;
  SCM port = SCM_BOOL_F;
  struct Open
  {
    std::string const *file;
    SCM *port;
  } open {&file, &port};
  scm_internal_catch (
    SCM_BOOL_T,
    [] (void *o) {
      Open *op = static_cast<Open *> (o);
      *op->port = scm_open_file (vo_string2scm (*op->file),
                                 scm_from_utf8_string ("r"));
      // Tables are read as UTF-8 whatever the locale is.
      scm_set_port_encoding_x (*op->port, scm_from_utf8_string ("UTF-8"));
      return SCM_UNSPECIFIED;
    },
    &open, record_throw, &opened);
  if (opened.threw)
    {
      fprintf (stderr, "%s: cannot open: %s\n", file_.c_str (),
               vo_error_message (opened.key, opened.args).c_str ());
      return false;
    }
  // Protects the port from collection for the whole loop. Both ways out of the loop lead to the
  // matching call at the end.
  scm_gc_protect_object (port);

  bool ok = true;
  for (;;)
    {
      // Each row is run before the next one is read, so the rows ahead of a syntax error still
      // count. After such an error the position in the file is no longer the start of a row, and
      // reading stops.
      Read_state state {port};
      Outcome read;
      scm_internal_catch (SCM_BOOL_T, read_body, &state, record_throw, &read);
      if (read.threw)
        {
          fprintf (stderr, "%s: unreadable table: %s\n", file_.c_str (),
                   vo_error_message (read.key, read.args).c_str ());
          ok = false;
          break;
        }
      if (SCM_EOF_OBJECT_P (state.datum))
        break;
      run_row (state.datum);
    }
  scm_close_port (port);
  scm_gc_unprotect_object (port);
  return ok;
}

void
Table_run::fail (SCM row, std::string const &what, std::string const &expected,
                 std::string const &actual)
{
  failed_++;
  // The reader counts lines from 0, hence the 1 added below; 0 is printed when the row carries no
  // line.
  SCM line = scm_source_property (row, scm_from_utf8_symbol ("line"));
  int const n = scm_is_integer (line) ? scm_to_int (line) + 1 : 0;
  printf ("%s:%d: FAIL %s\n  %s expected: %s\n  %s actual:   %s\n",
          file_.c_str (), n, written (scm_car (row)).c_str (), what.c_str (),
          expected.c_str (), what.c_str (), actual.c_str ());
}

// The length of a row decides what is checked. One element must merely not raise an error, a
// second gives the expected result, and a third the exact log.
void
Table_run::run_row (SCM row)
{
  long const len = scm_ilength (row);
  if (len < 1 || len > 3)
    return fail (row, "row", "(expression [expected [log]])", written (row));

  SCM expr = scm_car (row);
  Outcome out;
  std::string log;
  {
    Log_capture capture;
    out.value = scm_internal_catch (SCM_BOOL_T, eval_body, &expr,
                                    record_throw, &out);
    // Called while the capture is still active, so whatever it logs counts as this row's output.
    vo_safe_point ();
    log = capture.text ();
  }

  bool ok = true;
  if (len >= 2)
    {
      SCM expected = scm_cadr (row);
      // Spelled the way a table spells its expectations, so it can be compared with the row by
      // eye.
      std::string const actual
        = out.threw ? "(error " + written (out.key) + " "
                        + quoted (vo_error_message (out.key, out.args)) + ")"
                    : quoted (written (out.value));
      // The expected string is the written form of the value: (+ 1 2) needs "3", and a result that
      // is itself a string needs its quotes escaped inside the table's string.
      if (scm_is_string (expected))
        {
          if (out.threw || vo_scm2string (expected) != written (out.value))
            {
              fail (row, "value", quoted (vo_scm2string (expected)), actual);
              ok = false;
            }
        }
      else if (scm_is_pair (expected)
               && scm_is_eq (scm_car (expected), scm_from_utf8_symbol ("error"))
               && scm_ilength (expected) >= 2 && scm_ilength (expected) <= 3)
        {
          SCM key = scm_cadr (expected);
          // The key must be the same symbol. The message is compared only when the row gives one.
          bool const match
            = out.threw && scm_is_eq (key, out.key)
              && (scm_ilength (expected) == 2
                  || (scm_is_string (scm_caddr (expected))
                      && vo_scm2string (scm_caddr (expected))
                           == vo_error_message (out.key, out.args)));
          if (!match)
            {
              fail (row, "value", written (expected), actual);
              ok = false;
            }
        }
      else
        {
          fail (row, "row", "a string or (error KEY [MESSAGE])",
                written (expected));
          ok = false;
        }
    }
  else if (out.threw)
    {
      fail (row, "value", "no error",
            "(error " + written (out.key) + " "
              + quoted (vo_error_message (out.key, out.args)) + ")");
      ok = false;
    }

  // The log must match in full, so "" demands silence. A row without a third element has its log
  // passed on to stderr and is not judged by it.
  if (len == 3)
    {
      SCM expected = scm_caddr (row);
      if (!scm_is_string (expected) || vo_scm2string (expected) != log)
        {
          fail (row, "log",
                scm_is_string (expected) ? quoted (vo_scm2string (expected))
                                         : written (expected),
                quoted (log));
          ok = false;
        }
    }
  else
    fputs (log.c_str (), stderr);

  if (ok)
    passed_++;
}

// A given data directory is set up as start-up does: the search path,
// then the fonts.
SCM
boot_with_datadir (void *datadir)
{
  std::string const &d = *static_cast<std::string const *> (datadir);
  // Tests the address, not the content: the variable is weak and may not be linked in.
  if (&vorantel_datadir)
    vorantel_datadir = d;
  global_path.append ("");
  // Each entry goes to the front, so the last one listed, "/vo", is searched first and the empty
  // entry appended above comes last.
  for (char const *sub :
       {"/fonts/svg/", "/fonts/type1/", "/fonts/otf/", "/scm", "/ps", "/vo"})
    global_path.prepend (d + sub);
  vo_c_init_guile ();
  call_constructors ();
  // The fonts are set up only when all three functions are linked in.
  if (init_fontconfig && init_freetype && vo_reset_all_fonts)
    {
      init_fontconfig ();
      init_freetype ();
      vo_reset_all_fonts ();
    }
  return SCM_UNSPECIFIED;
}

void
usage ()
{
  fputs ("usage: scheme-test-host [--gc-torture] [--loglevel LEVEL]\n"
         "         [--datadir DIR] [--compiled DIR] TABLE...\n",
         stderr);
}
} // namespace

int
main (int argc, char **argv)
{
  std::string datadir = VORA_SOURCE_DATADIR;
  std::string compiled;
  bool compiled_given = false;
  bool datadir_given = false;
  std::vector<std::string> tables;
  for (int i = 1; i < argc; i++)
    {
      std::string const arg = argv[i];
      // An option that ends the command line without its value matches none of the branches that
      // need one, and falls through to the usage message because it starts with "-".
      bool const has_value = i + 1 < argc;
      if (arg == "--gc-torture")
        gc_torture_global = true;
      else if (arg == "--loglevel" && has_value)
        set_loglevel (std::string (argv[++i]));
      else if (arg == "--datadir" && has_value)
        datadir = argv[++i], datadir_given = true;
      else if (arg == "--compiled" && has_value)
        compiled = argv[++i], compiled_given = true;
      else if (arg.starts_with ("-"))
        return usage (), 2;
      else
        tables.push_back (arg);
    }
  // Another data directory does not match the build's compiled files.
  if (!compiled_given && !datadir_given)
    compiled = VORA_BUILD_DATADIR;

  // The callback gets a pointer to datadir, a local of main that outlives the call. Without
  // --datadir no callback is passed.
  if (!vo_boot_guile (datadir, compiled,
                     datadir_given ? boot_with_datadir : nullptr, &datadir))
    {
      fputs ("scheme-test-host: start-up failed\n", stderr);
      return 1;
    }

  int passed = 0, failed = 0;
  bool readable = true;
  for (std::string const &t : tables)
    {
      Table_run run (t);
      // The table runs before the old result is looked at, so one unreadable table does not keep
      // the later ones from running.
      readable = run.run () && readable;
      passed += run.passed ();
      failed += run.failed ();
    }
  printf ("%d passed, %d failed\n", passed, failed);
  // An unreadable table outranks failed rows: 2 for it or for wrong usage, 1 for failures or a
  // failed start-up, and 0 otherwise.
  return !readable ? 2 : failed ? 1 : 0;
}
