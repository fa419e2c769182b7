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
  static Scheme_hash_table *unsmob (SCM s);
  SCM self_scm () const
  {
    return SCM_PACK_POINTER (const_cast<Scheme_hash_table *> (this));
  }

  // The value of KEY, or SCM_UNDEFINED.
  SCM get (SCM key) const;
  bool try_retrieve (SCM key, SCM *value) const;
  bool contains (SCM key) const;
  void set (SCM key, SCM value);
  void remove (SCM key);
  // The entries, sorted by name when every key is a symbol or a string.
  SCM to_alist () const;
};

#endif // SCM_HASH_HH
