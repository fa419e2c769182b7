#ifndef DISPATCHER_HH
#define DISPATCHER_HH

#include "listener.hh"
#include "smobs.hh"

class Stream_event;

// Routes stream events to the listeners of their classes, in the order
// of subscription.  A dispatcher can listen to other dispatchers: it then
// takes one priority in each of them and hears, in that place, the
// classes that its own listeners want.
class Dispatcher : public Smob<Dispatcher>
{
public:
  static char const *const type_p_name_;
  SCM mark_smob () const;
  int print_smob (SCM port, scm_print_state *) const;

  Dispatcher ();
  Dispatcher (Dispatcher const &) = delete;
  Dispatcher &operator= (Dispatcher const &) = delete;
  virtual ~Dispatcher () = default;

  void broadcast (Stream_event *ev);
  void dispatch (SCM ev);
  void add_listener (Listener const &l, SCM event_class);
  void add_listener (SCM callback, SCM event_class);
  void internal_add_listener (SCM callback, SCM event_class, int priority);
  void remove_listener (Listener const &l, SCM event_class);
  void register_as_listener (Dispatcher *upstream);
  void unregister_as_listener (Dispatcher *upstream);
  bool is_listened_class (SCM classes) const;
  // Whether dispatching an event of CLASSES now would call no listener
  // and report nothing.
  bool ignores (SCM classes) const;
  // The classes with listeners, sorted by name.
  SCM listened_types () const;

  // Nested dispatches past this depth are refused with one error.
  static constexpr int max_depth_ = 200;

private:
  Listener forwarder () const;

  // class -> ((priority . listener) ...), ascending priority.
  SCM listeners_ = SCM_EOL;
  // ((upstream . priority taken there) ...), newest first.
  SCM dispatchers_ = SCM_EOL;
  // The classes with a non-empty list, newest first.
  SCM listen_classes_ = SCM_EOL;
  int priority_count_ = 0;
};

#endif // DISPATCHER_HH
