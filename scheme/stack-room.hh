#ifndef STACK_ROOM_HH
#define STACK_ROOM_HH

#include <libguile.h>

#include <cstddef>

// Bytes of C stack left below the caller's frame on this thread.
size_t vo_stack_room ();

// Whether the interpreter can take FORM: its C code (the memoizer, which
// recurses through both halves of every pair of code) must prepare it in
// the stack left here, and its expander, whose time grows with the square
// of the nesting of combinations in operator position (((f)) and deeper),
// must take it in reasonable time.  Quoted data is not walked.
enum class Form_check
{
  fits,
  too_deep_for_stack,
  operators_too_deep,
};
Form_check vo_check_form (SCM form);

// Operators nested deeper than this are refused.
constexpr size_t vo_max_operator_nesting = 1000;

#endif // STACK_ROOM_HH
