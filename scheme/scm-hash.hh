#ifndef SCM_HASH_HH
#define SCM_HASH_HH

#include <libguile.h>

// A native view of a Scheme hash table keyed by identity: the pointer is
// the table itself, owned by the collector.
class Scheme_hash_table
{
public:
  Scheme_hash_table () = delete;

  // A new empty table.
  static SCM make_smob ();
  // The table S, or null when S is no hash table.
  static Scheme_hash_table *unsmob (SCM s)
  {
    return SCM_HASHTABLE_P (s)
             ? reinterpret_cast<Scheme_hash_table *> (SCM2PTR (s))
             : nullptr;
  }
  SCM self_scm () const
  {
    return SCM_PACK_POINTER (const_cast<Scheme_hash_table *> (this));
  }

  // The value of KEY, or SCM_UNDEFINED.
  SCM get (SCM key) const;
  bool try_retrieve (SCM key, SCM *value) const
  {
    SCM const h = handle (key);
    if (scm_is_false (h))
      return false;
    *value = SCM_CDR (h);
    return true;
  }
  bool contains (SCM key) const;
  // The entry (KEY . value), or #f: what scm_hashq_get_handle finds,
  // without its calls through the hash and association procedures
  // (context properties are read hundreds of times a time step).
  SCM handle (SCM key) const
  {
    SCM const buckets = SCM_HASHTABLE_VECTOR (self_scm ());
    unsigned long const n = SCM_SIMPLE_VECTOR_LENGTH (buckets);
    if (n == 0)
      return SCM_BOOL_F;
    for (SCM b = SCM_SIMPLE_VECTOR_REF (buckets, scm_ihashq (key, n));
         scm_is_pair (b); b = SCM_CDR (b))
      {
        SCM const entry = SCM_CAR (b);
        if (scm_is_pair (entry) && scm_is_eq (SCM_CAR (entry), key))
          return entry;
      }
    return SCM_BOOL_F;
  }
  void set (SCM key, SCM value);
  void remove (SCM key);
  // The entries, sorted by name when every key is a symbol or a string.
  SCM to_alist () const;
};

#endif // SCM_HASH_HH
