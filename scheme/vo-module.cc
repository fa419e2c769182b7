/*
 * Creates modules, links them, lists and exports their symbols, and removes anonymous modules from
 * the root module's table. Listing and exporting share the name sort, which makes the result
 * independent of hash table order. The two functions that deal with root module names keep their
 * Scheme code in a procedure evaluated once, and are meant as a pair: names taken earlier are
 * handed back to tell old modules from new ones.
 */
#include "vo-module.hh"

#include "protected-scm.hh"
#include "vora-guile.hh"
#include "vora-imports.hh"

#include <algorithm>
#include <utility>
#include <vector>

SCM
vo_make_module (bool safe)
{
  if (safe)
    return Vora::make_safe_vorantel_module ();
  SCM mod = Guile_user::make_module ();
  Vora::module_export_all_x (mod);
  vo_use_module (mod, Guile_user::the_root_module);
  vo_use_module (mod, Vora::module);
  return mod;
}

SCM
vo_use_module (SCM mod, SCM used)
{
  return Guile_user::module_use_x (mod,
                                   Guile_user::module_public_interface (used));
}

namespace
{
// Fold step that keeps only the key. The list comes out in hash order, hence the sort in the
// caller.
SCM
cons_key (void *, SCM key, SCM, SCM result)
{
  return scm_cons (key, result);
}
} // namespace

SCM
vo_module_symbols (SCM mod)
{
  if (!SCM_MODULEP (mod))
    vo_wrong_type_arg (__func__, 1, mod, "module");
  return vo_sort_by_name (
    scm_internal_hash_fold (cons_key, nullptr, SCM_EOL, SCM_MODULE_OBARRAY (mod)),
    false);
}

SCM
vo_export (SCM mod, SCM symbols)
{
  return Guile_user::module_export_x (mod, symbols);
}

SCM
vo_reexport_module (SCM mod)
{
  return vo_export (mod, vo_module_symbols (mod));
}

SCM
vo_module_lookup (SCM module, SCM sym)
{
  if (!SCM_MODULEP (module))
    vo_wrong_type_arg (__func__, 1, module, "module");
  return scm_module_variable (module, sym);
}

SCM
vo_sort_by_name (SCM list, bool pairs)
{
  // The entries stay in LIST, which the collector sees; the native
  // vector holds their names and places only.
  std::vector<std::pair<std::string, size_t>> items;
  // Each entry is noted with its place, since items.size () is read before the element is added:
  // (b a) gives ("b", 0) and ("a", 1). The first entry without a usable key returns LIST unsorted.
  for (SCM l = list; scm_is_pair (l); l = scm_cdr (l))
    {
      SCM key = scm_car (l);
      if (pairs)
        {
          if (!scm_is_pair (key))
            return list;
          key = scm_car (key);
        }
      if (scm_is_symbol (key))
        items.emplace_back (vo_symbol2string (key), items.size ());
      else if (scm_is_string (key))
        items.emplace_back (vo_scm2string (key), items.size ());
      else
        return list;
    }
  // A vector gives direct access by place. Taking just the entries walked above leaves out a tail
  // that is not a pair.
  SCM const entries = scm_vector (scm_list_head (list, scm_from_size_t (items.size ())));
  // Entries with equal names keep their order in LIST, so the result is reproducible.
  std::stable_sort (items.begin (), items.end (),
                    [] (auto const &a, auto const &b) { return a.first < b.first; });
  SCM sorted = SCM_EOL;
  // Consing from the last item backwards yields ascending order without a reversal.
  for (auto i = items.rbegin (); i != items.rend (); ++i)
    sorted = scm_cons (scm_c_vector_ref (entries, i->second), sorted);
  scm_remember_upto_here_2 (list, entries);
  return sorted;
}

namespace
{
// CODE is evaluated on the first call only; later calls reuse the procedure held in CACHE, so each
// cache must belong to one piece of code.
SCM
root_module_procedure (Protected_scm *cache, char const *code)
{
  if (!cache->is_bound ())
    *cache = vo_eval_string (code, scm_the_root_module ());
  return *cache;
}
} // namespace

SCM
vo_root_module_names ()
{
  static Protected_scm proc;
  return scm_call_0 (root_module_procedure (&proc, R"((lambda ()
  (hash-fold (lambda (name module names) (cons name names)) '()
             (module-submodules (resolve-module '() #f)))))"));
}

// A name goes only if it is not in NAMES_BEFORE, starts with a blank, and is bound to a module
// that itself bears just that name. The names to drop are collected first and removed afterwards,
// so the table does not change while it is being folded.
void
vo_forget_anonymous_modules (SCM names_before)
{
  static Protected_scm proc;
  scm_call_1 (root_module_procedure (&proc, R"((lambda (before)
  (let ((table (module-submodules (resolve-module '() #f)))
        (old (make-hash-table)))
    (for-each (lambda (name) (hashq-set! old name #t)) before)
    (for-each (lambda (name) (hashq-remove! table name))
              (hash-fold (lambda (name module names)
                           (if (and (not (hashq-ref old name))
                                    (module? module)
                                    (equal? (module-name module) (list name))
                                    (string-prefix? " " (symbol->string name)))
                               (cons name names)
                               names))
                         '() table)))))"), names_before);
}

size_t
vo_root_module_count ()
{
  return scm_to_size_t (scm_length (vo_root_module_names ()));
}
