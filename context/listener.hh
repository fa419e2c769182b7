#ifndef LISTENER_HH
#define LISTENER_HH

#include "callback-wrapper.hh"
#include "smobs.hh"

// A callback of two arguments with the first one fixed: applied to an
// event, it calls the callback with its target and the event.
class Listener : public Simple_smob<Listener>
{
public:
  static char const *const type_p_name_;
  static SCM equal_p (SCM a, SCM b);

  Listener (SCM callback, SCM target) : callback_ (callback), target_ (target) {}

  SCM listen (SCM event);
  static constexpr auto smob_apply_ = &Listener::listen;

  SCM callback () const { return callback_; }
  SCM target () const { return target_; }
  bool operator== (Listener const &other) const
  {
    return scm_is_eq (callback_, other.callback_)
           && scm_is_eq (target_, other.target_);
  }

private:
  SCM callback_;
  SCM target_;
};

// Calls METHOD of the T that TARGET holds with the event; a TARGET of
// another kind is the wrong-type error of argument 1 naming "trampoline".
[[noreturn]] void wrong_trampoline_target (bool (*pred) (SCM), SCM target);
// The same for argument POS.
[[noreturn]] void wrong_trampoline_arg (bool (*pred) (SCM), SCM value,
                                        int pos);

template <class T, void (T::*Method) (SCM)>
SCM
listener_trampoline (SCM target, SCM event)
{
  T *t = unsmob<T> (target);
  if (!t)
    wrong_trampoline_target (T::is_smob, target);
  (t->*Method) (event);
  return SCM_UNSPECIFIED;
}

// A listener that calls METHOD on OBJ; one wrapper per method.
template <class T, void (T::*Method) (SCM)>
Listener
method_listener (T const *obj)
{
  return Listener (Callback1_wrapper::make_smob<listener_trampoline<T, Method>> (),
                   obj->self_cell ());
}

#endif // LISTENER_HH
