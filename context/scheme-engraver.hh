#ifndef SCHEME_ENGRAVER_HH
#define SCHEME_ENGRAVER_HH

#include "engraver.hh"

// Set before the engraver part is built, so that the collector always
// finds valid values.
class Preinit_Scheme_engraver
{
protected:
  SCM initialize_function_ = SCM_EOL;
  SCM finalize_function_ = SCM_EOL;
  SCM precomputable_methods_[TRANSLATOR_METHOD_PRECOMPUTE_COUNT]
    = {SCM_UNDEFINED, SCM_UNDEFINED, SCM_UNDEFINED, SCM_UNDEFINED};
  SCM interface_acknowledger_hash_[2] = {SCM_EOL, SCM_EOL};
  SCM per_instance_listeners_ = SCM_EOL;
  // ((engraver . procedure) ...), the listeners' targets.
  SCM listener_targets_ = SCM_EOL;
  bool must_be_last_ = false;
  // Where the context that runs it was asked for: an Input, or #f.
  SCM origin_ = SCM_BOOL_F;
};

// An engraver whose behaviour is given by the procedures of an alist.
class Scheme_engraver : private Preinit_Scheme_engraver, public Engraver
{
public:
  Scheme_engraver (SCM definition, Context *c, Input const *origin);
  bool must_be_last () const override { return must_be_last_; }
  void initialize () override;
  void finalize () override;
  char const *class_name () const override { return "Scheme_engraver"; }
  void fetch_precomputable_methods (SCM out[]) override;
  SCM get_listener_list () const override { return per_instance_listeners_; }
  SCM get_acknowledger (SCM iface, Direction d) override;
  void derived_mark () const override;
  void connect_to_context (Context *c) override { subscribe (c, true); }
  void disconnect_from_context (Context *c) override { subscribe (c, false); }

  // Where the messages of its procedures are located, or null.
  Input const *origin () const;

private:
  void subscribe (Context *c, bool add);
  SCM init_acknowledgers (SCM alist);
};

// The origin of TRANSLATOR when it is a Scheme engraver, else null.
Input const *scheme_engraver_origin (SCM translator);

#endif // SCHEME_ENGRAVER_HH
