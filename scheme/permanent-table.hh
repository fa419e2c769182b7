#ifndef PERMANENT_TABLE_HH
#define PERMANENT_TABLE_HH

#include <libguile.h>

#include <gc/gc.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

// Native data by Scheme object, for objects made at start-up: filled once,
// read often.  Open addressing by the object's address; the slots lie in
// scanned memory that is never freed, so each key stays alive at its
// address even where a score rebinds its name.
template <class V>
class Permanent_table
{
  static_assert (std::is_trivially_copyable_v<V>);

  struct Slot
  {
    SCM key; // SCM_PACK (0) when empty: never a heap object
    V value;
  };

  Slot *slots_ = nullptr;
  std::size_t size_ = 0;
  std::size_t count_ = 0;

  static bool empty (Slot const &s) { return !SCM_UNPACK (s.key); }

  std::size_t slot_of (SCM key) const
  {
    std::uintptr_t const a = SCM_UNPACK (key) * 0x9E3779B97F4A7C15u;
    return (a >> 32) & (size_ - 1);
  }

  void place (SCM key, V const &value)
  {
    std::size_t i = slot_of (key);
    while (!empty (slots_[i]) && !scm_is_eq (slots_[i].key, key))
      i = (i + 1) & (size_ - 1);
    if (empty (slots_[i]))
      count_++;
    slots_[i] = {key, value};
  }

  bool grow ()
  {
    std::size_t const size = size_ ? size_ * 2 : 1024;
    auto *fresh
      = static_cast<Slot *> (GC_MALLOC_UNCOLLECTABLE (size * sizeof (Slot)));
    if (!fresh)
      return false;
    std::memset (static_cast<void *> (fresh), 0, size * sizeof (Slot));
    Slot *const old = slots_;
    std::size_t const old_size = size_;
    slots_ = fresh;
    size_ = size;
    count_ = 0;
    for (std::size_t i = 0; i < old_size; i++)
      if (!empty (old[i]))
        place (old[i].key, old[i].value);
    GC_FREE (old);
    return true;
  }

public:
  // Records VALUE for KEY, a heap object; false when out of memory (the
  // key then stays unknown).
  bool insert (SCM key, V const &value)
  {
    if (!SCM_HEAP_OBJECT_P (key))
      return false;
    if ((count_ + 1) * 2 > size_ && !grow ())
      return false;
    place (key, value);
    return true;
  }

  // The value of KEY, or null.
  V const *find (SCM key) const
  {
    if (!slots_ || !SCM_HEAP_OBJECT_P (key))
      return nullptr;
    for (std::size_t i = slot_of (key); !empty (slots_[i]);
         i = (i + 1) & (size_ - 1))
      if (scm_is_eq (slots_[i].key, key))
        return &slots_[i].value;
    return nullptr;
  }
};

#endif // PERMANENT_TABLE_HH
