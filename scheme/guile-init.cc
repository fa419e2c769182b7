// The marker count is declared for threaded collectors only.
#define GC_THREADS 1
#include <gc/gc.h>

#include "guile-init.hh"

#include "cpu-timer.hh"
#include "international.hh"
#include "request-limits.hh"
#include "scm-init.hh"
#include "smobs.hh"
#include "vora-guile.hh"
#include "vora-imports.hh"
#include "warn.hh"

#include <cstdlib>
#include <utility>
#include <vector>

bool gc_torture_global = false;

namespace
{
// One of the interpreter's ports that write through the log, a line per
// message; a partial line waits for its end or the next safe point.
struct Log_port
{
  bool error_level;
  std::string pending;
  SCM port = SCM_BOOL_F;

  void emit (std::string const &line) const
  {
    if (error_level)
      non_fatal_error (line);
    else
      warning (line);
  }

  void flush ()
  {
    if (scm_is_true (port))
      scm_force_output (port);
    if (!pending.empty ())
      emit (std::exchange (pending, std::string ()));
  }
};

Log_port error_log_port {true, {}};
Log_port warning_log_port {false, {}};

size_t
log_port_write (SCM port, SCM src, size_t start, size_t count)
{
  Log_port *p = reinterpret_cast<Log_port *> (SCM_STREAM (port));
  p->pending.append (
    reinterpret_cast<char const *> (SCM_BYTEVECTOR_CONTENTS (src)) + start,
    count);
  for (size_t nl; (nl = p->pending.find ('\n')) != std::string::npos;)
    {
      std::string line = p->pending.substr (0, nl);
      p->pending.erase (0, nl + 1);
      // A blank line (a printed value's own newline) is no message.
      if (!line.empty ())
        p->emit (line);
    }
  return count;
}

SCM
make_log_port (Log_port *p)
{
  static scm_t_port_type *const type
    = scm_make_port_type (const_cast<char *> ("vorantel-log"), nullptr,
                          log_port_write);
  SCM port = scm_c_make_port (type, SCM_WRTNG,
                              reinterpret_cast<scm_t_bits> (p));
  scm_set_port_encoding_x (port, scm_from_utf8_string ("UTF-8"));
  scm_setvbuf (port, scm_from_utf8_symbol ("line"), SCM_UNDEFINED);
  p->port = scm_gc_protect_object (port);
  return port;
}

void
prepend_path (char const *variable, std::string const &dir)
{
  SCM var = scm_c_lookup (variable);
  scm_variable_set_x (var, scm_cons (vo_string2scm (dir),
                                     scm_variable_ref (var)));
}

SCM
default_boot_body (void *)
{
  vo_c_init_guile ();
  call_constructors ();
  return SCM_UNSPECIFIED;
}

SCM
boot_handler (void *ok, SCM key, SCM args)
{
  // vo:error has said why; at start-up it ends the process.
  if (scm_is_eq (key, vo_symbol2scm ("vo-fatal")))
    exit (1);
  vo_report_scm_error (key, args);
  *static_cast<bool *> (ok) = false;
  return SCM_UNSPECIFIED;
}
} // namespace

namespace
{
void
unused_finalizer (void *, void *)
{
}

// Grows the collector's table of finalizers to hold COUNT entries by
// registering as many and withdrawing them; the collector must be off.
void
size_finalizer_table (size_t count)
{
  std::vector<void *> objects (count);
  for (void *&p : objects)
    {
      p = GC_MALLOC_ATOMIC (sizeof (void *));
      GC_REGISTER_FINALIZER_NO_ORDER (p, unused_finalizer, nullptr, nullptr,
                                      nullptr);
    }
  for (void *p : objects)
    GC_REGISTER_FINALIZER_NO_ORDER (p, nullptr, nullptr, nullptr, nullptr);
}

// The collector runs a full collection each time its table of
// disappearing links (Guile's weak tables: symbols, the source
// properties of every form read) or of finalizers must grow past 4096
// entries, and again at each doubling.  The init file's forms alone
// register some 8,000 links on every request, and a 100-bar score holds
// over 16,000 objects with free hooks: tables sized at start-up, while
// the collector is off, spare those collections (the 100-bar melody: one
// collection where it ran three, 6 % of its instructions; the 1,000-bar
// melody four where five; `{ c1*1000 }' three where five).  Larger
// tables cost more to make here than they save a small score.
void
size_collector_tables ()
{
  std::vector<void *> links ((size_t (1) << 14) + 1);
  void *const target = GC_MALLOC_ATOMIC (sizeof (void *));
  for (void *&link : links)
    {
      link = target;
      GC_general_register_disappearing_link (&link, target);
    }
  for (void *&link : links)
    GC_unregister_disappearing_link (&link);
  size_finalizer_table ((size_t (1) << 15) + 1);
}
} // namespace

void
vo_expect_many_finalizers ()
{
  // The collector runs a full collection each time its table of
  // finalizers (an entry per object with a free hook) must grow past
  // 4096 entries, and grows it only when that collection leaves the table
  // over four fifths full: a score whose live objects with free hooks
  // number near a power of two collects again and again (the 1,000-bar
  // melody: five full collections of its whole heap, a quarter of its
  // run).  While the collector is off the table grows without collecting:
  // entries registered and withdrawn leave it sized for 2^18 of them.
  // Once per process, as the table never shrinks; never under safe mode's
  // limits, as the heap grows meanwhile and would count against the
  // request.
  static bool done = false;
  if (done || request_limits_armed ())
    return;
  done = true;
  GC_disable ();
  size_finalizer_table ((size_t (1) << 17) + 2);
  GC_enable ();
}

void
vo_report_scm_error (SCM key, SCM args)
{
  non_fatal_error ("SCM ERROR: " + vo_error_message (key, args));
}

bool
vo_boot_guile (std::string const &datadir, std::string const &compiled_dir,
               scm_t_catch_body body, void *data)
{
  // The collector starts with a small heap and grows it a collection at a
  // time: booting and loading the data files alone would take a dozen.
  // 8 MB holds them; a larger start only fills with garbage before the
  // first collection (a host's resident size would grow over its first
  // hundred requests).  A value set by the user stays.
  setenv ("GC_INITIAL_HEAP_SIZE", "8388608", 0);
  // One marking thread: the helpers of parallel marking spend more on
  // handing work to each other than they save over a heap of many small
  // objects (the 1,000-bar melody takes 30 % longer with 2 to 15 of
  // them), and mark hooks then run on the engraving thread only.
  // GC_MARKERS in the environment wins.
  GC_set_markers_count (1);
  // No collection during start-up: nearly all it makes stays (the data
  // files' definitions), and the three collections that the growing heap
  // would run cost a tenth of start-up.  The collector's schedule starts
  // with the first request.
  GC_disable ();
  scm_init_guile ();
  // A collection when the bytes allocated since the last one reach twice
  // the live heap (divisor 1; the collector's own is 3, two thirds): a
  // score keeps nearly all it makes until its layout ends, so a
  // collection frees little, and each marks the whole live heap.  The
  // 1,000-bar melody: 7 collections against 11, half the collection
  // time, 5 MB more heap, the same peak resident size.  A value set by
  // the user stays.
  if (!getenv ("GC_FREE_SPACE_DIVISOR"))
    GC_set_free_space_divisor (1);
  // Every grob, grob array, event and most other native objects have a
  // free hook, which is a finalizer of the collector's.  By default the
  // collector collects instead of growing the heap whenever the
  // finalizers registered since the last collection number more than one
  // per 10,000 bytes of heap: a score registers one per few hundred
  // bytes, so the heap grew by a dozen collections that freed next to
  // nothing (the 1,000-bar melody: 38 collections while interpreting,
  // 1.6 s, against 5 and 0.3 s).  Zero leaves the decision to the bytes
  // allocated.
  GC_set_allocd_bytes_per_finalizer (0);
  scm_set_automatic_finalization_enabled (0);
  scm_variable_set_x (scm_c_lookup ("%load-should-auto-compile"), SCM_BOOL_F);
  scm_set_current_error_port (make_log_port (&error_log_port));
  scm_set_current_warning_port (make_log_port (&warning_log_port));
  // The process belongs to the host: ending it is a throw like `exit'.
  vo_eval_string (
    "(for-each (lambda (name)"
    "            (module-set! the-root-module name"
    "                         (lambda* (#:optional (status 0))"
    "                           (throw 'quit status))))"
    "          '(primitive-exit primitive-_exit))",
    scm_the_root_module ());

  prepend_path ("%load-path", datadir);
  prepend_path ("%load-path", datadir + "/scm");
  if (!compiled_dir.empty ())
    {
      prepend_path ("%load-compiled-path", compiled_dir);
      prepend_path ("%load-compiled-path", compiled_dir + "/scm");
    }

  bool ok = true;
  scm_internal_catch (SCM_BOOL_T, body ? body : default_boot_body, data,
                      boot_handler, &ok);
  size_collector_tables ();
  GC_enable ();
  error_log_port.flush ();
  warning_log_port.flush ();
  return ok;
}

void
vo_init_vo_module ()
{
  Scm_init::init ();
  run_scm_init_funcs ();

  Cpu_timer timer;
  if (is_loglevel (LEVEL_DEBUG))
    {
      debug_output ("[", true);
      debug_output (vo_scm_display_string (
                      scm_sys_search_load_path (vo_string2scm ("vora.scm"))),
                    false);
      debug_output ("]\n", false);
    }
  // Without its extension, so that the compiled vora.go is found too.
  scm_primitive_load_path (vo_string2scm ("vora"));
  debug_output (_f ("Load vora.scm: %.2f seconds", timer.read ()), true);
}

void
vo_c_init_guile ()
{
  Guile_user::module.import ();
  Vora::module.boot (vo_init_vo_module);
  Srfi_1::module.import ();
  Syntax::module.import ();
  Display::module.import ();
  scm_c_use_module ("vora");
}

void
vo_safe_point ()
{
  if (gc_torture_global)
    scm_gc ();
  scm_run_finalizers ();
  // Thousands of native objects alive between steps: a large score.
  if (Smob_core::live_objects () >= 4096)
    vo_expect_many_finalizers ();
  error_log_port.flush ();
  warning_log_port.flush ();
}
