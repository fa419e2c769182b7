#ifndef MUSIC_FUNCTION_HH
#define MUSIC_FUNCTION_HH

#include "smobs.hh"

// A procedure with a type signature that the parser applies to arguments
// written in music syntax.  The signature's first element describes the
// result, the others the arguments; an element is a predicate or a pair
// of a predicate and a default, which makes an argument optional.
class Music_function : public Cell_smob<Music_function, 2>
{
public:
  static char const *const type_p_name_;
  int print_smob (SCM port, scm_print_state *) const;

  static SCM make (SCM signature, SCM function)
  {
    return make_cell (signature, function);
  }
  SCM get_signature () const { return scm1 (); }
  SCM get_function () const { return scm2 (); }

  // Applies the function to ARGS (the unspecified value standing for an
  // omitted optional argument), checking arguments and result.
  SCM call (SCM args);
  static constexpr auto smob_apply_ = &Music_function::call;
  static constexpr int smob_apply_rest_ = 1;
};

#endif // MUSIC_FUNCTION_HH
