#ifndef CONTEXT_MOD_HH
#define CONTEXT_MOD_HH

#include "smobs.hh"

// An ordered list of changes to a context or context definition, each a
// list (tag argument...).  Kept newest first, so that copies share the
// older changes safely.
class Context_mod : public Simple_smob<Context_mod>
{
public:
  static char const *const type_p_name_;
  int print_smob (SCM port, scm_print_state *) const;

  Context_mod () = default;
  Context_mod (Context_mod const &) = default;
  explicit Context_mod (SCM mod_list);

  void add_context_mod (SCM mod) { mods_ = scm_cons (mod, mods_); }
  void add_context_mods (SCM list);
  // A fresh list of the changes in the order of addition.
  SCM get_mods () const { return scm_reverse (mods_); }

  // Whether MOD has the form of a change, a known tag and an argument, or
  // is the empty list, which changes nothing.
  static bool is_well_formed (SCM mod);

private:
  SCM mods_ = SCM_EOL;
};

#endif // CONTEXT_MOD_HH
