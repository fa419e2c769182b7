#ifndef CALLBACK_WRAPPER_HH
#define CALLBACK_WRAPPER_HH

#include "smobs.hh"

// An applicable Scheme value around a native trampoline that takes a
// target and the extra Scheme values A (none, one or two), such as the
// method trampolines of translators.  One permanent wrapper per
// trampoline.
template <class... A>
class Callback_wrapper : public Simple_smob<Callback_wrapper<A...>>
{
  static_assert (sizeof...(A) <= 2);

public:
  using Trampoline = SCM (*) (SCM target, A...);

  SCM call (SCM target, A... args) { return trampoline_ (target, args...); }
  static constexpr auto smob_apply_ = &Callback_wrapper::call;

  // The same value on every call.
  template <Trampoline F>
  static SCM make_smob ()
  {
    static SCM const wrapper
      = scm_permanent_object (Callback_wrapper (F).smobbed_copy ());
    return wrapper;
  }

private:
  explicit Callback_wrapper (Trampoline f) : trampoline_ (f) {}

  Trampoline trampoline_;
};

using Callback0_wrapper = Callback_wrapper<>;
using Callback1_wrapper = Callback_wrapper<SCM>;
using Callback2_wrapper = Callback_wrapper<SCM, SCM>;

#endif // CALLBACK_WRAPPER_HH
