/*
 * Checks the order in which the boot runs its start-up registries and what it leaves bound, loaded
 * and on the load paths. Static objects register hooks before main; when the boot runs a hook, it
 * appends its label and the current stage to a shared list of events. The tests look at that list,
 * at the boot's result and log, and at Scheme values evaluated afterwards. They do not change the
 * list, so their own order does not matter.
 */
#include "scheme-test.hh"

#include "scm-init.hh"
#include "vora-config.hh"
#include "vora-imports.hh"
#include "vora-guile-macros.hh"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Defined above the registering objects, so it is constructed before them.
std::vector<std::string> events;

// Where the boot stands: is (vora) current, has vora.scm loaded, are the
// later modules imported, does the current module use (vora)?
std::string
stage ()
{
  std::string s;
  bool const in_vora = scm_is_eq (scm_current_module (), Vora::module);
  s += in_vora ? "in-vora" : "outside";
  s += Vora::type_name.is_bound () ? " loaded" : " unloaded";
  // One handle from each of two modules stands for the later imports.
  s += Display::module.is_bound () && Srfi_1::append_reverse.is_bound ()
         ? " imported"
         : " unimported";
  // Asked only outside (vora), so an event recorded inside it has no fourth word.
  if (!in_vora)
    s += scm_is_true (eval_string (
           "(memq (module-public-interface (resolve-module '(vora)))"
                           "      (module-uses (current-module)))"))
           ? " uses-vora"
           : " no-vora";
  return s;
}

void
record (std::string const &what)
{
  events.push_back (what + ": " + stage ());
}

// This registry and the Scm_init_func_adder one run backwards, the last registered first;
// Global_ctor_adder runs in order of registration.
Scm_init const smob_first ([] { record ("smob first"); });
Scm_init const smob_second ([] { record ("smob second"); });

void
init_late ()
{
  record ("init late");
}

Scm_init_func_adder const init_first ([] { record ("init first"); });
Scm_init_func_adder const init_second ([] {
  record ("init second");
  // Added while the registry is already running. The expected events have no "init late", so such
  // a function does not run during the boot.
  add_scm_init_func (init_late);
});

void
ctor_late ()
{
  record ("ctor late");
}

Global_ctor_adder const ctor_first ([] {
  record ("ctor first");
  // Here a late addition does run, after the constructors that were already registered.
  add_constructor (ctor_late);
});
Global_ctor_adder const ctor_second ([] { record ("ctor second"); });

// Two registrations of one Scheme name: the first registered runs last.
SCM
twice_first ()
{
  return scm_from_int (1);
}
SCM
twice_second ()
{
  return scm_from_int (2);
}
// Registered before twice_2 and therefore run after it, so this definition replaces the other and
// the name ends up returning 1.
Scm_init_func_adder const twice_1 ([] {
  scm_c_define_gsubr ("vo:test-twice", 0, 0, 0,
                      reinterpret_cast<scm_t_subr> (twice_first));
});
Scm_init_func_adder const twice_2 ([] {
  scm_c_define_gsubr ("vo:test-twice", 0, 0, 0,
                      reinterpret_cast<scm_t_subr> (twice_second));
  // The export happens before twice_1 defines the name again. Redefining sets the value of the
  // same variable, so the export holds for the new procedure too.
  scm_c_export ("vo:test-twice", nullptr);
});
} // namespace

TEST (Scheme_boot, succeeds_silently)
{
  EXPECT_TRUE (boot_ok);
  EXPECT_EQ (boot_log, "");
}

TEST (Scheme_boot, runs_registries_in_order)
{
  std::vector<std::string> const expected = {
    "smob second: in-vora unloaded unimported",
    "smob first: in-vora unloaded unimported",
    "init second: in-vora unloaded unimported",
    "init first: in-vora unloaded unimported",
    "ctor first: outside loaded imported uses-vora",
    "ctor second: outside loaded imported uses-vora",
    "ctor late: outside loaded imported uses-vora",
  };
  // Compares the whole list, so a missing, extra or repeated event fails as well as a misplaced
  // one.
  EXPECT_EQ (events, expected);
}

TEST (Scheme_boot, first_registration_of_a_name_wins)
{
  EXPECT_EQ (scm_to_int (eval_string ("(vo:test-twice)")), 1);
}

TEST (Scheme_boot, binds_handles)
{
  EXPECT_EQ (scm_to_int (Guile_user::plus (scm_from_int (2), scm_from_int (3))),
             5);
  EXPECT_TRUE (scm_is_true (scm_fluid_p (Vora::f_location)));
  // The fluid exists after the boot but holds #f, as nothing has set a location yet.
  EXPECT_TRUE (scm_is_false (scm_fluid_ref (Vora::f_location)));
  // The first list is reversed onto the second: (2 1) and (3) give (1 2 3).
  EXPECT_TRUE (scm_is_true (scm_equal_p (
    Srfi_1::append_reverse (eval_string ("'(2 1)"), eval_string ("'(3)")),
    eval_string ("'(1 2 3)"))));
  SCM table = eval_string ("(let ((h (make-hash-table))) (hashq-set! h 'a 1) h)");
  EXPECT_TRUE (scm_is_true (
    scm_equal_p (Vora::hash_table_to_alist (table), eval_string ("'((a . 1))"))));
  EXPECT_EQ (vo_scm2string (Vora::type_name (eval_string ("string?"))),
             "string");
  EXPECT_TRUE (SCM_MODULEP (static_cast<SCM> (Syntax::module)));
  EXPECT_TRUE (SCM_MODULEP (static_cast<SCM> (Display::module)));
}

TEST (Scheme_boot, safe_modules_are_fresh)
{
  SCM m1 = Vora::make_safe_vorantel_module ();
  SCM m2 = Vora::make_safe_vorantel_module ();
  // Two calls must give two distinct module objects.
  EXPECT_FALSE (scm_is_eq (m1, m2));
  EXPECT_TRUE (scm_is_true (
    scm_module_variable (m1, scm_from_utf8_symbol ("car"))));
  EXPECT_TRUE (scm_is_false (
    scm_module_variable (m1, scm_from_utf8_symbol ("vo:spawn"))));
}

TEST (Scheme_boot, data_files_come_compiled)
{
  // Compiled procedures know their source; interpreted ones do not.
  // Compiled procedures have their own source; interpreted closures show
  // the evaluator's.
  EXPECT_TRUE (scm_is_true (eval_string (
    "(let ((file (cadar ((@ (system vm program) program-sources) type-name))))"
    "  (string-suffix? \"vora.scm\" file))")));
}

TEST (Scheme_boot, load_paths)
{
  std::string const data = VORA_SOURCE_DATADIR, compiled = VORA_BUILD_DATADIR;
  // The scm subdirectory comes before the data directory itself, and the compiled path below
  // mirrors this order.
  EXPECT_EQ (vo_scm_write_string (eval_string ("(list-head %load-path 2)")),
             "(\"" + data + "/scm\" \"" + data + "\")");
  EXPECT_EQ (vo_scm_write_string (
               eval_string ("(list-head %load-compiled-path 2)")),
             "(\"" + compiled + "/scm\" \"" + compiled + "\")");
  EXPECT_TRUE (scm_is_false (eval_string ("%load-should-auto-compile")));
}
