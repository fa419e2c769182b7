/*
 * Lets Scheme code build the page markers of a book: one kind holds a label, the other a break or
 * turn permission.
 */
#include "page-marker.hh"

#include "smobs.hh"
#include "vora-guile.hh"
#include "vora-guile-macros.hh"

VO_DEFINE (vo_make_page_label_marker, "vo:make-page-label-marker", 1, 0, 0,
           (SCM label), "Return page marker with label @var{label}.")
{
  if (!scm_is_symbol (label))
    vo_wrong_type_arg (__func__, 1, label, "symbol");
  Page_marker *marker = new Page_marker;
  marker->set_label (label);
  // The new marker is protected until here; from now on the caller's reference has to keep it
  // alive.
  return marker->unprotect_self ();
}

VO_DEFINE (vo_make_page_permission_marker, "vo:make-page-permission-marker",
           2, 0, 0, (SCM symbol, SCM permission),
           "Return page marker with page breaking and turning permissions.")
{
  if (!scm_is_symbol (symbol))
    vo_wrong_type_arg (__func__, 1, symbol, "symbol");
  Page_marker *marker = new Page_marker;
  marker->set_permission (symbol, permission);
  return marker->unprotect_self ();
}
