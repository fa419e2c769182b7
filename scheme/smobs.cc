#include "smobs.hh"

#include "international.hh"
#include "std-string.hh"
#include "vora-guile-macros.hh"
#include "warn.hh"

#include <cstdlib>
#include <cxxabi.h>
#include <gc/gc.h>
#include <memory>

long Smob_core::live_ = 0;

void *
vo_smob_storage (size_t size)
{
  // Scanned, cleared memory, counted in the collector's heap: collections
  // come as the heap grows, not per amount of native allocation.
  return scm_gc_malloc (size, "smob object");
}

void *
vo_smob_storage_base (void const *p)
{
  return GC_base (const_cast<void *> (p));
}

namespace
{
void
free_cell (void *cell, void *free)
{
  reinterpret_cast<size_t (*) (SCM)> (free) (SCM_PACK_POINTER (cell));
}
} // namespace

void
vo_register_cell_free (SCM cell, size_t (*free) (SCM))
{
  // As Guile registers the free hook of a smob type: a finalizer without
  // order, run with the others by scm_run_finalizers.
  GC_REGISTER_FINALIZER_NO_ORDER (SCM2PTR (cell), free_cell,
                                  reinterpret_cast<void *> (free), nullptr,
                                  nullptr);
}

void
Smob_core::unwrapped_error ()
{
  // A constructor that forgot smobify_self: nothing sane can follow.
  programming_error (_ ("smob object used before its cell was made"));
  abort ();
}

SCM
protect_smob (SCM s)
{
  return scm_gc_protect_object (s);
}

SCM
unprotect_smob (SCM s)
{
  return scm_gc_unprotect_object (s);
}

std::string
demangled_type_name (std::type_info const &type)
{
  int status = 0;
  std::unique_ptr<char, void (*) (void *)> name (
    abi::__cxa_demangle (type.name (), nullptr, nullptr, &status), free);
  std::string s = status == 0 && name ? name.get () : type.name ();
  replace_all (&s, "scm_unused_struct*", "SCM");
  return s;
}

int
print_smob_default (SCM port, std::string const &name)
{
  scm_puts ("#<", port);
  scm_puts (name.c_str (), port);
  scm_puts (">", port);
  return 1;
}

namespace
{
// Kept for the primitive below; nothing is ever added to it.
SCM smob_protection_list = SCM_EOL;

void
init_smob_protection ()
{
  smob_protection_list = scm_gc_protect_object (scm_list_1 (SCM_BOOL_F));
}

Scm_init_func_adder const init_smob_protection_adder (init_smob_protection);
} // namespace

VO_DEFINE (vo_smob_protects, "vo:smob-protects", 0, 0, 0, (),
           "Return Vorantel's internal smob protection list.")
{
  return scm_is_pair (smob_protection_list) ? scm_cdr (smob_protection_list)
                                            : SCM_EOL;
}
