#include "apis.hh"
#include "phase-timer.hh"

#include "entry-internal.hh"
#include "file-name-map.hh"
#include "general-scheme.hh"
#include "global-vars.hh"
#include "guile-init.hh"
#include "international.hh"
#include "music.hh"
#include "paper-outputter.hh"
#include "parse-scm.hh"
#include "profile.hh"
#include "prob.hh"
#include "program-option.hh"
#include "relocate.hh"
#include "request-limits.hh"
#include "safe-limits.hh"
#include "scm-init.hh"
#include "std-string.hh"
#include "string-convert.hh"
#include "vo-module.hh"
#include "vora-config.hh"
#include "vora-guile-macros.hh"
#include "vora-version.hh"
#include "warn.hh"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <libintl.h>
#include <sstream>
#include <unistd.h>

extern char **environ;

namespace VoraEx
{
EngraveOptions options_;
Sources sources_;

EngraveOptions::~EngraveOptions () = default;
} // namespace VoraEx

namespace
{
enum class Start_state
{
  not_started,
  running,
  failed,
};
Start_state start_state = Start_state::not_started;
// The interpreter's message when start-up failed.
std::string start_failure;

void
env_var_info (FILE *stream, const char *name)
{
  if (const char *value = getenv (name))
    fprintf (stream, "%s=\"%s\"\n", name, value);
}

void
gather_environment ()
{
  for (char **entry = environ; *entry; entry++)
    {
      std::string text = *entry;
      start_environment_global.push_back (text);
      size_t eq = text.find ('=');
      if (eq == std::string::npos)
        continue;
      std::string name = text.substr (0, eq);
      const std::string prefix = "VORANTEL_INIT_";
      if (name.compare (0, prefix.size (), prefix) != 0)
        continue;
      std::string option = name.substr (prefix.size ());
      replace_all (&option, '_', '-');
      option = String_convert::to_lower (option);
      const char *value = getenv (name.c_str ());
      init_scheme_variables_global
          += "(" + option + " . " + (value ? value : "") + ")\n";
    }
}

void
set_gc_variables ()
{
  // Guile 3 ignores these; they are set for the older collectors' sake.
  const char *yield = getenv ("VORANTEL_GC_YIELD");
  bool overwrite = yield;
  std::string y = yield ? yield : "65";
  sane_putenv ("GUILE_MIN_YIELD_1", y, overwrite, false);
  sane_putenv ("GUILE_MIN_YIELD_2", y, overwrite, false);
  sane_putenv ("GUILE_MIN_YIELD_MALLOC", y, overwrite, false);
  sane_putenv ("GUILE_INIT_SEGMENT_SIZE_1", "10485760", overwrite, false);
  sane_putenv ("GUILE_MAX_SEGMENT_SIZE", "104857600", overwrite, false);
}

void
debug_dump ()
{
  fputc ('\n', stderr);
  for (const char *name :
       {"VORANTEL_DATADIR", "VORANTEL_LOCALEDIR", "VORANTEL_RELOCDIR"})
    env_var_info (stderr, name);
  fputs (_f ("\nEffective prefix: '%s'\n", vorantel_datadir.c_str ()).c_str (),
         stderr);
  for (const char *name :
       {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "GS_FONTPATH", "GS_LIB",
        "GUILE_LOAD_PATH", "PANGO_RC_FILE", "PANGO_PREFIX", "PATH"})
    env_var_info (stderr, name);
  fputc ('\n', stderr);
}

// Records the message of a throw that ends start-up; the boot's catch
// reports it.
SCM
note_start_failure (void *, SCM key, SCM args)
{
  start_failure = vo_error_message (key, args);
  return SCM_UNSPECIFIED;
}

SCM
vo_init_body (void *)
{
  vo_c_init_guile ();
  call_constructors ();
  init_fontconfig ();
  init_freetype ();
  vo_reset_all_fonts ();
  // What the output road loads on first use is loaded now: loading it
  // inside a request could meet that request's limits.
  vo_eval_string (
    "(for-each (lambda (name) (false-if-exception (resolve-interface name)))"
    " '((scm page) (scm output-svg) (scm framework-svg)))");
  return SCM_UNSPECIFIED;
}

SCM
vo_init (void *)
{
  return scm_c_with_throw_handler (SCM_BOOL_T, vo_init_body, nullptr,
                                   note_start_failure, nullptr, 0);
}

// Makes std::cerr write into a string for the life of the object.
class Cerr_capture
{
  std::ostringstream text_;
  std::streambuf *saved_;

public:
  Cerr_capture () : saved_ (std::cerr.rdbuf (text_.rdbuf ())) {}
  ~Cerr_capture () { std::cerr.rdbuf (saved_); }
  std::string text () const { return text_.str (); }
};
} // namespace

void
VoraEx::initialize (const std::string &argv0)
{
  if (start_state != Start_state::not_started)
    return;

  gather_environment ();

  if (getenv ("VORANTEL_VERBOSE"))
    set_loglevel (MASK_DEBUG);
  if (const char *level = getenv ("VORANTEL_LOGLEVEL"))
    set_loglevel (std::string (level));

  setlocale (LC_ALL, "");
  setlocale (LC_NUMERIC, "C");
  bindtextdomain (VORA_TEXT_DOMAIN, VORA_PREFIX "/share/locale");
  textdomain (VORA_TEXT_DOMAIN);

  init_scheme_variables_global += "(backend . svg)\n(memory-output . #t)\n";

  if (isatty (STDIN_FILENO) && is_loglevel (LEVEL_BASIC))
    fprintf (stderr, "%s\n", zem_vorantel_version_string ().c_str ());

  setup_paths (argv0.c_str ());
  set_gc_variables ();
  init_scheme_variables_global += "(gs-api . #f)\n";

  if (is_loglevel (LEVEL_DEBUG))
    debug_dump ();

  init_scheme_variables_global = "(" + init_scheme_variables_global + ")";
  init_scheme_code_global = "(begin " + init_scheme_code_global + ")";

  // The data directory holds the compiled Scheme files beside the sources.
  start_state = vo_boot_guile (vorantel_datadir, vorantel_datadir, vo_init)
                    ? Start_state::running
                    : Start_state::failed;
  sources_.set_path (&global_path);
}

// The request's names: "data:" and the text's hash in hexadecimal.
std::string
output_base_name (const std::string &source)
{
  return to_string ("data:%zx", std::hash<std::string>{}(source));
}

namespace
{
// The include directories that requests added.  They stay on the path,
// but those a request does not name go after its own: a file's folder
// wins over the folder of a file engraved before it.
std::vector<std::string> added_include_dirs;

void
add_include_dirs (const std::vector<std::string> &dirs)
{
  if (dirs.empty ())
    return;
  auto has = [] (const std::vector<std::string> &v, const std::string &dir) {
    return std::find (v.begin (), v.end (), dir) != v.end ();
  };
  std::vector<std::string> const old = global_path.directories ();
  std::vector<std::string> later;
  File_path path;
  for (const std::string &dir : old)
    if (has (added_include_dirs, dir) && !has (dirs, dir))
      later.push_back (dir);
    else
      path.append (dir);
  for (const std::string &dir : dirs)
    if (!has (old, dir))
      {
        path.append (dir);
        added_include_dirs.push_back (dir);
      }
  for (const std::string &dir : later)
    path.append (dir);
  global_path = path;
}

Init_parse init_parse = parse_init_file;

std::vector<void (*) ()> &
request_resets ()
{
  static std::vector<void (*) ()> resets;
  return resets;
}

// The options as start-up left them, taken at the first request; every
// request starts from them.
SCM start_options = SCM_UNDEFINED;

void
restore_start_state ()
{
  if (SCM_UNBNDP (start_options))
    {
      start_options = scm_gc_protect_object (all_options ());
      save_file_name_map ();
    }
  for (SCM s = start_options; scm_is_pair (s); s = scm_cdr (s))
    internal_set_option (scm_caar (s), scm_cdar (s));
  restore_file_name_map ();
  reset_safe_module ();
  restore_stderr_redirect ();
  for (Protected_scm *table :
       {&context_property_lookup_table, &prob_property_lookup_table,
        &grob_property_lookup_table})
    *table = SCM_UNDEFINED;
  for (void (*reset) () : request_resets ())
    reset ();
  vo_forget_reals ();
  Depth_guard::abandon_all ();
  Music::reset_scaling_grid ();
}

// A fatal error inside a request ends the request, not the host: the
// catch-all of the request receives vo-fatal.
[[noreturn]] void
throw_fatal ()
{
  scm_throw (vo_symbol2scm ("vo-fatal"), SCM_EOL);
  abort ();
}

struct Parse
{
  const std::string *init;
  const std::string *name;
  const std::string *base;
  int level;
};

SCM
parse_body (void *data)
{
  Parse *p = static_cast<Parse *> (data);
  p->level = init_parse (*p->init, *p->name, *p->base);
  return SCM_UNSPECIFIED;
}

// What escapes the parse: logged once (a fatal error has written its
// line already); the parse is over.
SCM
parse_handler (void *data, SCM key, SCM args)
{
  if (!scm_is_eq (key, vo_symbol2scm ("vo-fatal")))
    non_fatal_error (vo_error_message (key, args));
  // The fatal handler's own throw carries nothing: its line is written.
  // One thrown by Scheme code carries its message.
  else if (scm_is_pair (args))
    fatal_error_message (scm_is_string (scm_car (args))
                           ? vo_scm2string (scm_car (args))
                           : vo_scm_write_string (args));
  static_cast<Parse *> (data)->level = 1;
  return SCM_UNSPECIFIED;
}

// Parses INIT with NAME as main input under one catch of every key, in a
// frame that holds no native object.
int
protected_parse (const std::string &init, const std::string &name,
                 const std::string &base)
{
  Parse parse {&init, &name, &base, 0};
  SCM module = scm_current_module ();
  Fatal_handler previous = set_fatal_handler (throw_fatal);
  scm_internal_catch (SCM_BOOL_T, parse_body, &parse, parse_handler, &parse);
  set_fatal_handler (previous);
  scm_set_current_module (module);
  return parse.level;
}

// The init file: init_name_global when set, fixed at the first request.
const std::string &
init_file_name ()
{
  static const std::string name
      = init_name_global.empty () ? "init.vo" : init_name_global;
  return name;
}

// The request's text, listed for the length of the request only, with
// every source the request opened: the next request reads its include
// files afresh and finds nothing of this one's by name.
struct Request_source
{
  size_t const before;
  explicit Request_source (Source_file *file)
    : before (VoraEx::sources_.size ())
  {
    VoraEx::sources_.add (file);
  }
  ~Request_source () { VoraEx::sources_.truncate (before); }
  Request_source (const Request_source &) = delete;
  Request_source &operator= (const Request_source &) = delete;
};

int
run_request (const std::string &source)
{
  VoraEx::sources_.reset ();
  add_include_dirs (VoraEx::options_.include_dirs);
  const std::string base = output_base_name (source);
  const std::string name = base + ".vo";
  Request_source listed (new Source_file (name, source));
  basic_progress (_f ("Processing `%s'", name.c_str ()));
  if (start_state == Start_state::failed)
    {
      non_fatal_error (_f ("start-up failed: %s", start_failure.c_str ()));
      return 1;
    }
  SCM const modules = scm_gc_protect_object (vo_root_module_names ());
  restore_start_state ();
  parse_protect_global = true;
  if (be_safe_global)
    begin_request_limits (safe_limits ().seconds, safe_limits ().bytes);
  int level = protected_parse (init_file_name (), name, base);
  end_request_limits ();
  check_expected_warnings ();
  vo_forget_anonymous_modules (modules);
  scm_gc_unprotect_object (modules);
  Phase_timer::report ();
  restore_stderr_redirect ();
  vo_safe_point ();
  scm_run_finalizers ();
  return level;
}

// Set while a request runs: engrave called from a callback refuses.
bool in_request = false;
} // namespace

void
add_request_reset (void (*reset) ())
{
  request_resets ().push_back (reset);
}

Init_parse
set_init_parse (Init_parse parse)
{
  Init_parse previous = init_parse;
  init_parse = parse ? parse : parse_init_file;
  return previous;
}

int
VoraEx::engrave (const std::string &source, const EngraveOptions &options)
{
  if (in_request)
    return 1;
  in_request = true;
  int level = 0;
  std::string log;
  {
    Cerr_capture cerr_capture;
    Log_capture capture;
    int errors_before = error_count ();
    if (start_state == Start_state::not_started)
      non_fatal_error (
          _ ("VoraEx::initialize must be called before VoraEx::engrave"));
    else
      try
        {
          options_ = options;
          level = run_request (source);
        }
      catch (const std::exception &e)
        {
          non_fatal_error (_f ("request failed: %s", e.what ()));
        }
      catch (...)
        {
          non_fatal_error (_ ("request failed"));
        }
    level = level || error_count () > errors_before;
    log = capture.text () + cerr_capture.text ();
    // The next request's log starts on a line of its own.
    if (!log.empty () && log.back () != '\n')
      log += '\n';
  }
  in_request = false;
  // Skipped when empty; what it throws reaches the host.
  if (options.log_callback)
    options.log_callback (log);
  return level;
}

namespace
{
// Calls a host callback; what it throws is logged, never passed on
// through the interpreter's frames or a destructor.
void
call_host (const VoraEx::File_callback &callback, const char *what,
           const std::string &name, const Buffer<unsigned char> &bytes)
{
  if (!callback)
    {
      debug_output (_f ("no %s callback, dropping `%s'", what, name.c_str ()));
      return;
    }
  try
    {
      callback (name, bytes);
    }
  catch (const std::exception &e)
    {
      non_fatal_error (_f ("%s callback failed for `%s': %s", what,
                           name.c_str (), e.what ()));
    }
  catch (...)
    {
      non_fatal_error (
          _f ("%s callback failed for `%s'", what, name.c_str ()));
    }
}
} // namespace

void
on_midi_output (const std::string &file_name,
                const Buffer<unsigned char> &bytes)
{
  // A request ended by a limit delivers nothing more.
  check_request_limits ();
  call_host (VoraEx::options_.midi_callback, "MIDI", file_name, bytes);
}

VO_DEFINE (vox_output_port, "vox:output-port", 2, 0, 0,
           (SCM filename, SCM port), "Output result file via memory buffer.")
{
  VO_ASSERT_TYPE (scm_is_string, filename, 1);
  std::vector<unsigned char> *const collected = output_buffer_bytes (port);
  if (!collected && !SCM_OPOUTSTRPORTP (port))
    vo_wrong_type_arg (__func__, 2, port, "output string port");
  check_request_limits ();
  if (collected)
    {
      // Handed over without a copy; the port starts afresh.
      Buffer<unsigned char> buffer;
      buffer.bytes
        = std::make_shared<std::vector<unsigned char>> (std::move (*collected));
      collected->clear ();
      buffer.bytes->push_back (0);
      call_host (VoraEx::options_.output_callback, "output",
                 vo_scm2string (filename), buffer);
      return SCM_UNSPECIFIED;
    }
  SCM text = scm_get_output_string (port);
  size_t length = 0;
  char const *ascii = vo_ascii_chars (text, &length);
  char *utf8 = ascii ? nullptr : scm_to_utf8_stringn (text, &length);
  char const *bytes = ascii ? ascii : utf8;
  Buffer<unsigned char> buffer;
  buffer.bytes = std::make_shared<std::vector<unsigned char> > (length + 1);
  std::copy (bytes, bytes + length, buffer.bytes->begin ());
  free (utf8);
  scm_remember_upto_here_1 (text);
  call_host (VoraEx::options_.output_callback, "output",
             vo_scm2string (filename), buffer);
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_usage, "vo:usage", 0, 0, 0, (), "Print usage message.")
{
  printf ("%s\n\n", _f ("Usage: %s [OPTION]... FILE...", "vorantel").c_str ());
  printf ("%s\n\n",
          _ ("Typeset music and/or produce MIDI from FILE.").c_str ());
  printf ("%s\n", _ ("Vorantel produces beautiful music notation.").c_str ());
  printf ("%s\n\n",
          _f ("For more information, see %s", VORA_WEB_SITE).c_str ());
  printf ("%s\n\n",
          _f ("You found a bug? Please read %s", VORA_BUG_PAGE).c_str ());
  fflush (stdout);
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vox_print, "vox:print", 1, 0, 0, (SCM message),
           "Print message in std::cout")
{
  VO_ASSERT_TYPE (scm_is_string, message, 1);
  std::cout << vo_scm2string (message) << std::endl;
  return SCM_UNSPECIFIED;
}
