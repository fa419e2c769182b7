/*
 * Gives Scheme code the recorded place of a markup by handing the lookup to
 * Text_interface::markup_origin.
 */
#include "text-interface.hh"

#include "vora-guile-macros.hh"

VO_DEFINE (vo_markup_origin, "vo:markup-origin", 1, 0, 0, (SCM markup),
           "The place where the input gives @var{markup}, a markup list of"
           " a book or a header field, as an input location; @code{#f} when"
           " none is known.")
{
  return Text_interface::markup_origin (markup);
}
