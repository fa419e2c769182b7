#ifndef GUILE_INIT_HH
#define GUILE_INIT_HH

#include <libguile.h>

#include <string>

// Starts the interpreter in the calling thread and boots the Scheme side:
// finalizers run only at safe points, no auto-compilation, the
// interpreter's error and warning ports write through the log, %load-path
// begins with DATADIR/scm, then DATADIR, and %load-compiled-path with
// COMPILED_DIR/scm, then COMPILED_DIR (both skipped when COMPILED_DIR is
// empty).  Then BODY runs under a catch of every key; without a BODY,
// vo_c_init_guile and call_constructors.  A throw is logged once as
// "SCM ERROR: " and its message, and gives false.  Call once per process.
bool vo_boot_guile (std::string const &datadir, std::string const &compiled_dir,
                    scm_t_catch_body body = nullptr, void *data = nullptr);

// The system's Scheme side: imports guile-user, boots (vora), imports
// srfi-1, the syntax constructors and the display module, and makes the
// current module use (vora).
void vo_c_init_guile ();
// Runs in (vora) while it boots: smob types, start-up functions, vora.scm.
void vo_init_vo_module ();

// Debug switch: every safe point forces a full collection first.
extern bool gc_torture_global;
// A safe point: the free hooks of collected objects run here, on the
// calling thread (the entry calls it at the end of every request, the
// time-step loop between steps).  Also flushes pending partial lines of
// the log ports.
void vo_safe_point ();

// Called when a request turns out large: sizes the collector's table of
// finalizers once, so that it grows without full collections.
void vo_expect_many_finalizers ();

// The logged text of a throw caught by the boot: "SCM ERROR: " and the
// message, once.
void vo_report_scm_error (SCM key, SCM args);

#endif // GUILE_INIT_HH
