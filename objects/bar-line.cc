/*
 * Accepts only non-null bar lines whose horizontal extent is not empty.
 */
#include "bar-line.hh"

#include "grob.hh"

bool
Bar_line::non_empty_barline (Grob *me)
{
  return me && me->internal_has_interface (vo_symbol2scm ("bar-line-interface"))
         && !me->extent (me, X).is_empty ();
}
