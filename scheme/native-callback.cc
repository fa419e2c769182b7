#include "native-callback.hh"

#include <gc/gc.h>

#include <cstdint>
#include <cstring>

namespace
{
// Open addressing by the procedure's address; filled at start-up, read on
// every call of a callback.  The slots lie in scanned memory that is never
// freed, so each procedure stays alive at its address even where a score
// rebinds its name.
Native_callback *table = nullptr;
std::size_t table_size = 0;
std::size_t count = 0;

std::size_t
slot_of (SCM proc, std::size_t size)
{
  std::uintptr_t const a = SCM_UNPACK (proc) * 0x9E3779B97F4A7C15u;
  return (a >> 32) & (size - 1);
}

void
insert (Native_callback const &n)
{
  std::size_t i = slot_of (n.proc, table_size);
  while (table[i].body && !scm_is_eq (table[i].proc, n.proc))
    i = (i + 1) & (table_size - 1);
  if (!table[i].body)
    count++;
  table[i] = n;
}

bool
grow ()
{
  std::size_t const size = table_size ? table_size * 2 : 1024;
  auto *fresh = static_cast<Native_callback *> (
    GC_MALLOC_UNCOLLECTABLE (size * sizeof (Native_callback)));
  if (!fresh)
    return false;
  std::memset (static_cast<void *> (fresh), 0, size * sizeof (Native_callback));
  Native_callback *const old = table;
  std::size_t const old_size = table_size;
  table = fresh;
  table_size = size;
  count = 0;
  for (std::size_t i = 0; i < old_size; i++)
    if (old[i].body)
      insert (old[i]);
  GC_FREE (old);
  return true;
}
} // namespace

void
vo_note_native_callback (SCM proc, scm_t_subr body, int req, int opt)
{
  // One to three arguments: what callbacks are given.
  if (req < 0 || opt < 0 || req + opt < 1 || req + opt > 3)
    return;
  if ((count + 1) * 2 > table_size && !grow ())
    return;
  insert ({proc, body, static_cast<unsigned char> (req),
           static_cast<unsigned char> (opt)});
}

Native_callback const *
vo_find_native_callback (SCM proc)
{
  if (!table || !SCM_HEAP_OBJECT_P (proc))
    return nullptr;
  std::size_t i = slot_of (proc, table_size);
  while (table[i].body)
    {
      if (scm_is_eq (table[i].proc, proc))
        return &table[i];
      i = (i + 1) & (table_size - 1);
    }
  return nullptr;
}
