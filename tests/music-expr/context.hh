#ifndef CONTEXT_HH
#define CONTEXT_HH

#include "smobs.hh"

class Stream_event;

// Stand-ins for the contexts, with only what music and context
// modifications use: a parent, own properties and an event source.

// Delivers events at once to the listeners of their classes.
class Dispatcher : public Smob<Dispatcher>
{
public:
  Dispatcher () { smobify_self (); }
  SCM mark_smob () const { return listeners_; }

  // PROC, called with the event, listens to EVENT_CLASS; listeners run
  // in increasing PRIORITY, each once per event.
  void add_listener (SCM proc, SCM event_class, int priority);
  void broadcast (Stream_event *ev);

private:
  // Sorted by priority: (priority proc class ...).
  SCM listeners_ = SCM_EOL;
};

class Context : public Smob<Context>
{
public:
  static char const *const type_p_name_;
  SCM mark_smob () const;

  explicit Context (Context *parent = nullptr);

  SCM internal_get_property (SCM sym) const;
  // Stores VALUE when it passes the property's translation-type? check.
  void internal_set_property (SCM sym, SCM value);
  void unset_property (SCM sym);
  Dispatcher *event_source () const { return event_source_; }

private:
  Context *parent_ = nullptr;
  Dispatcher *event_source_ = nullptr;
  SCM parent_scm_ = SCM_BOOL_F;
  SCM event_source_scm_ = SCM_BOOL_F;
  SCM properties_ = SCM_EOL;
};

// Runs the operations (tag argument...) on C: assign, unset and apply;
// other tags are ignored.
void apply_property_operations (Context *c, SCM operations);

#endif // CONTEXT_HH
