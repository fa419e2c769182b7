#ifndef VO_MODULE_HH
#define VO_MODULE_HH

#include <libguile.h>

// Modules as scopes: identifier scopes of the parser, output definitions,
// book headers.

// A fresh safe module, or a module exporting all its definitions that uses
// the root module and (vora).
SCM vo_make_module (bool safe);
// Makes MOD use the public interface of USED.
SCM vo_use_module (SCM mod, SCM used);
// The symbols defined in MOD itself, sorted by name.
SCM vo_module_symbols (SCM mod);
SCM vo_export (SCM mod, SCM symbols);
// Makes every definition of MOD public.
SCM vo_reexport_module (SCM mod);
// The variable SYM denotes in MODULE (through its uses too), or #f.
SCM vo_module_lookup (SCM module, SCM sym);

// The entries of a list of pairs, or the elements of a list, sorted by the
// name of their keys when every key is a symbol or a string; otherwise the
// list itself.
SCM vo_sort_by_name (SCM list, bool pairs);

// Guile names an anonymous module when asked for its name (to export from
// it, to expand macros in it) and lists it under the root module, where it
// stays for good.  A request takes the root module's names first and
// forgets the anonymous modules named since at its end.
SCM vo_root_module_names ();
void vo_forget_anonymous_modules (SCM names_before);
// How many modules the root module lists.
size_t vo_root_module_count ();

#endif // VO_MODULE_HH
