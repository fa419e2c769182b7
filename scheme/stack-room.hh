#ifndef STACK_ROOM_HH
#define STACK_ROOM_HH

#include <libguile.h>

#include <cstddef>

// Bytes of C stack left below the caller's frame on this thread.
size_t vo_stack_room ();

// Whether the interpreter's C code (the memoizer, which recurses through
// both halves of every pair of code) can prepare FORM in the stack left
// here.  Quoted data and literal vectors are not walked.
bool vo_form_fits_stack (SCM form);

#endif // STACK_ROOM_HH
