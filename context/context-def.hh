#ifndef CONTEXT_DEF_HH
#define CONTEXT_DEF_HH

#include "acceptance-set.hh"
#include "smobs.hh"

#include <cstdint>
#include <vector>

class Context;
class Input;
class Output_def;

// The template of a kind of context: its name and aliases, the child
// contexts it accepts, the edits of its translator list, the property
// operations of every new context and the type of its translator group.
class Context_def : public Smob<Context_def>
{
public:
  static char const *const type_p_name_;
  SCM mark_smob () const;
  int print_smob (SCM port, scm_print_state *) const;

  // A new empty definition, already released to the collector.
  static SCM make_scm ();
  Context_def ();
  // Shares every list but the accepted one, which is copied.
  Context_def (Context_def const &src);
  Context_def &operator= (Context_def const &) = delete;
  virtual ~Context_def () = default;
  virtual char const *class_name () const { return "Context_def"; }
  virtual Context_def *clone () const { return new Context_def (*this); }

  // Applies one modification (tag argument...).
  void add_context_mod (SCM mod);
  // The translator names, most recently added first, after FURTHER's
  // edits.
  SCM get_translator_names (SCM further) const;
  // A new protected context made from this definition.
  Context *instantiate (SCM ops);
  void apply_default_property_operations (Context *c) const;

  // The default-child chain below a context whose default child is NAME,
  // its first LIMIT links at most; FROM, the context's definition when
  // known, locates a missing child.
  static std::vector<Context_def *>
  path_to_bottom_context (Output_def const *odef, SCM name,
                          Context_def const *from = nullptr,
                          std::size_t limit = SIZE_MAX);
  // The shortest chain, nearest first, from a context of this kind with
  // the accepted names ACCEPTED to one of kind TYPE.
  std::vector<Context_def *> path_to_acceptable_context (SCM type,
                                                        Output_def const *odef,
                                                        SCM accepted) const
  {
    return path_to_acceptable_context (this, type, odef, accepted);
  }
  // The same for START, which may be null (a context without definition).
  static std::vector<Context_def *>
  path_to_acceptable_context (Context_def const *start, SCM type,
                              Output_def const *odef, SCM accepted);

  bool is_alias (SCM sym) const;
  // A field by its key, SCM_UNDEFINED for an unknown key.
  SCM lookup (SCM key) const;
  SCM to_alist () const;
  Input *origin () const;
  void set_origin (Input const &where);

  SCM get_context_name () const { return context_name_; }
  SCM get_accepted () const { return acceptance_.accepted (); }
  SCM get_default_child () const { return acceptance_.default_child (); }
  SCM get_translator_group_type () const { return translator_group_type_; }

private:
  SCM translator_mods_ = SCM_EOL;
  Acceptance_set acceptance_;
  SCM property_ops_ = SCM_EOL;
  SCM description_ = SCM_EOL;
  SCM context_name_ = SCM_EOL;
  SCM aliases_ = SCM_EOL;
  SCM translator_group_type_ = SCM_EOL;
  SCM input_location_ = SCM_EOL;
};

// The context definition bound to NAME in ODEF or its parents, else '().
SCM find_context_def (Output_def const *odef, SCM name);
// Binds DEF, when it is a context definition, under its name.
void assign_context_def (Output_def *odef, SCM def);

// MOD's tag and argument when it is a tagged list with an argument; '()
// is skipped silently, anything else with a programming error.
bool context_mod_parts (SCM mod, SCM *tag, SCM *arg);

#endif // CONTEXT_DEF_HH
