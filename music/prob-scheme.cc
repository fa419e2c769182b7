/*
 * Lets Scheme code make Prob objects, read and set their properties, test their type and take out
 * their two alists. Reads and settings check the object and then the symbol before they reach the
 * internal accessors. A setting lands in the mutable alist and leaves the immutable one alone.
 */
#include "prob.hh"

#include "smobs.hh"
#include "vora-guile-macros.hh"

VO_DEFINE (vo_prob_set_property_x, "vo:prob-set-property!", 2, 1, 0,
           (SCM obj, SCM sym, SCM value),
           "Set property @var{sym} of @var{obj} to @var{value}.")
{
  Prob *p = vo_smob_arg<Prob> (obj, 1, __func__);
  if (!scm_is_symbol (sym))
    vo_wrong_type_arg (__func__, 2, sym, "symbol");
  // A call without VALUE still makes an entry, holding the unspecified value.
  p->internal_set_property (sym, SCM_UNBNDP (value) ? SCM_UNSPECIFIED : value);
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_prob_property, "vo:prob-property", 2, 1, 0,
           (SCM prob, SCM sym, SCM val),
           "Return the value of property @var{sym} of @var{prob}, or"
           " @var{val}, or @code{'()} when @var{val} is not given.")
{
  Prob const *p = vo_smob_arg<Prob> (prob, 1, __func__);
  if (!scm_is_symbol (sym))
    vo_wrong_type_arg (__func__, 2, sym, "symbol");
  SCM v = p->internal_get_property (sym);
  // A missing property reads as '(), so VAL also replaces a stored '().
  return scm_is_null (v) && !SCM_UNBNDP (val) ? val : v;
}

VO_DEFINE (vo_prob_property_p, "vo:prob-property?", 2, 1, 0,
           (SCM obj, SCM sym, SCM val),
           "Test whether the boolean property @var{sym} of @var{obj} is set.")
{
  (void) val;
  // Just #t counts as set: a property holding 1 gives #f, as does a missing one.
  return scm_from_bool (
    scm_is_true (scm_equal_p (SCM_BOOL_T, vo_prob_property (obj, sym, SCM_BOOL_F))));
}

VO_DEFINE (vo_prob_type_p, "vo:prob-type?", 2, 0, 0, (SCM obj, SCM type),
           "Is @var{obj} a property object of type @var{type}?")
{
  Prob const *p = unsmob<Prob> (obj);
  return scm_from_bool (p && scm_is_eq (p->type (), type));
}

VO_DEFINE (vo_make_prob, "vo:make-prob", 2, 0, 1, (SCM type, SCM init, SCM rest),
           "Create a property object of type @var{type} with the immutable"
           " properties @var{init} and then the key-value pairs of"
           " @var{rest}.")
{
  Prob *p = new Prob (type, init);
  // A last key without a value is dropped: (a 1 b) sets a alone.
  for (; scm_is_pair (rest) && scm_is_pair (SCM_CDR (rest));
       rest = SCM_CDDR (rest))
    p->internal_set_property (SCM_CAR (rest), SCM_CADR (rest));
  return p->unprotect_self ();
}

VO_DEFINE (vo_prob_mutable_properties, "vo:prob-mutable-properties", 1, 0, 0,
           (SCM prob), "Retrieve an alist of the mutable properties.")
{
  // This is the object's own list, not a copy, so changing its cells changes the object.
  return vo_smob_arg<Prob> (prob, 1, __func__)->get_property_alist (true);
}

VO_DEFINE (vo_prob_immutable_properties, "vo:prob-immutable-properties", 1, 0,
           0, (SCM prob), "Retrieve an alist of the immutable properties.")
{
  return vo_smob_arg<Prob> (prob, 1, __func__)->get_property_alist (false);
}
