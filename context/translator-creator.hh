#ifndef TRANSLATOR_CREATOR_HH
#define TRANSLATOR_CREATOR_HH

#include "smobs.hh"

class Context;
class Translator;

// Makes translators of one class: applied to a context, a new one.
class Translator_creator : public Smob<Translator_creator>
{
public:
  explicit Translator_creator (Translator *(*alloc) (Context *))
    : alloc_ (alloc)
  {
    smobify_self ();
  }
  SCM call (SCM context);
  static constexpr auto smob_apply_ = &Translator_creator::call;

private:
  Translator *(*alloc_) (Context *);
};

#endif // TRANSLATOR_CREATOR_HH
