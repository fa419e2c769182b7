/*
 * Raises Guile's wrong-type-arg error under the native name; a pos of 0 picks the message without
 * a position, and the argument list must match that message's placeholders.
 */
#include "geometry-args.hh"

#include <cstdlib>

void
vo_wrong_type_arg_own (char const *native, int pos, SCM val, char const *type)
{
  SCM const expected = scm_from_utf8_string (type);
  SCM const msg = scm_from_utf8_string (
    pos ? "Wrong type argument in position ~A (expecting ~A): ~S"
        : "Wrong type argument (expecting ~A): ~S");
  SCM const args = pos ? scm_list_3 (scm_from_int (pos), expected, val)
                       : scm_list_2 (expected, val);
  scm_error_scm (scm_from_utf8_symbol ("wrong-type-arg"),
                 scm_from_utf8_string (native), msg, args, scm_list_1 (val));
  abort (); // not reached
}
