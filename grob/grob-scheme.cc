// The Scheme primitives of grobs.

#include "grob.hh"

#include "grob-array.hh"
#include "grob-interface.hh"
#include "international.hh"
#include "nested-property.hh"
#include "output-def.hh"
#include "unpure-pure-container.hh"

namespace
{
// Climbs from G through its parents on axis A until it meets REFP or runs out of parents. G itself
// counts, so a grob is its own reference point, and a null G gives false. The walk ends because a
// parent chain holds no cycle, a rule that vo_grob_set_parent_x guards with this same test. For a
// note in a column in a system, the system is found on the third step from the note, but the note
// is not found from the system.
bool
is_ancestor_or_self (Grob const *refp, Grob const *g, Axis a)
{
  for (; g; g = g->get_parent (a))
    if (g == refp)
      return true;
  return false;
}

// Checks REFP (argument 2 of FNAME) as a reference point of G on AXIS.
Grob *
refpoint_arg (Grob *g, SCM refp, SCM axis, char const *fname)
{
  // The argument positions 2 and 3 in the errors are fixed, so a primitive that uses this helper
  // must take the reference point second and the axis third, and must have checked its grob
  // already. The error calls have to leave the function, as the lines after them rely on a valid
  // REF and AXIS.
  Grob *ref = unsmob<Grob> (refp);
  if (!ref)
    vo_wrong_smob_arg (Grob::is_smob, refp, 2, fname);
  if (!is_scm<Axis> (axis))
    vo_wrong_type_pred (is_scm<Axis>, axis, 3, fname);
  // Being a grob is not enough: REF must lie on the parent chain of G for this very axis. A grob
  // that is an ancestor on X alone is refused for Y.
  if (!is_ancestor_or_self (ref, g, from_scm<Axis> (axis)))
    vo_wrong_type_arg (fname, 2, refp, "common refpoint");
  return ref;
}

// Turns a null pointer into '(), the answer for a missing grob in the parent and system
// primitives. The common refpoint primitives answer #f instead and so do without this helper.
SCM
grob_or_eol (Grob const *g)
{
  return g ? g->self_cell () : SCM_EOL;
}

// Stores VAL under SYM after the type check that score code reaches:
// a refused value is one error at the grob and nothing is stored.
void
checked_set_property (Grob *g, SCM sym, SCM val)
{
  // Containers are callbacks too: the engine stores them unchecked.
  if (!vo_is_procedure (val) && !Unpure_pure_container::is_smob (val)
      && !type_check_assignment (sym, val, vo_symbol2scm ("backend-type?")))
    {
      // The error is reported at the grob and not raised in Scheme: the caller gets the same
      // unspecified value as after a successful store.
      g->non_fatal_error (_ ("typecheck failed"));
      return;
    }
  g->internal_set_property (sym, val);
}
} // namespace

VO_DEFINE (vo_grob_property, "vo:grob-property", 2, 1, 0,
           (SCM grob, SCM sym, SCM val),
           "Return the value of property @var{sym} of @var{grob}, running and"
           " caching its callback.  An unset property gives @var{val} when"
           " it is given, else @code{'()}.")
{
  // The smob test must come before unsmob, whose result is dereferenced without a null test.
  VO_ASSERT_SMOB (Grob, grob, 1);
  VO_ASSERT_TYPE (vo_is_symbol, sym, 2);
  SCM v = unsmob<Grob> (grob)->internal_get_property (sym);
  // An omitted VAL arrives as SCM_UNDEFINED, which must not be returned as a value, hence the
  // SCM_UNBNDP test. A null result stands for unset, so a property that really holds '() also
  // yields VAL: with '() stored and VAL 3 the answer is 3, while a stored #f comes back as #f.
  return scm_is_null (v) && !SCM_UNBNDP (val) ? val : v;
}

VO_DEFINE (vo_grob_property_data, "vo:grob-property-data", 2, 0, 0,
           (SCM grob, SCM sym),
           "Return the stored value of property @var{sym} of @var{grob},"
           " without running a callback.")
{
  VO_ASSERT_SMOB (Grob, grob, 1);
  VO_ASSERT_TYPE (vo_is_symbol, sym, 2);
  return unsmob<Grob> (grob)->internal_get_property_data (sym);
}

VO_DEFINE (vo_grob_set_property_x, "vo:grob-set-property!", 3, 0, 0,
           (SCM grob, SCM sym, SCM val),
           "Set property @var{sym} of @var{grob} to @var{val}, after checking"
           " its type unless it is a procedure.")
{
  VO_ASSERT_SMOB (Grob, grob, 1);
  VO_ASSERT_TYPE (vo_is_symbol, sym, 2);
  checked_set_property (unsmob<Grob> (grob), sym, val);
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_grob_set_nested_property_x, "vo:grob-set-nested-property!", 3,
           0, 0, (SCM grob, SCM symlist, SCM val),
           "Set the value at the path @var{symlist} inside the alists of the"
           " properties of @var{grob} to @var{val}; a path of one symbol"
           " sets that property.")
{
  VO_ASSERT_SMOB (Grob, grob, 1);
  // The code below takes the path apart with scm_cdr and scm_car, which need a pair, so this test
  // has to precede it.
  if (!is_symbol_path (symlist))
    vo_wrong_type_arg (__func__, 2, symlist, "list of symbols");
  Grob *g = unsmob<Grob> (grob);
  // A path such as (padding) has a null tail and names the property itself, so it gets the same
  // type check as vo:grob-set-property!. A path such as (details depth) has a tail and changes an
  // entry inside the alist of details, a case that does not pass through checked_set_property.
  if (scm_is_null (scm_cdr (symlist)))
    checked_set_property (g, scm_car (symlist), val);
  else
    set_nested_property (g, symlist, val);
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_grob_pure_property, "vo:grob-pure-property", 4, 1, 0,
           (SCM grob, SCM sym, SCM beg, SCM end, SCM val),
           "Return the pure value of property @var{sym} of @var{grob} for"
           " the columns @var{beg} to @var{end}, never cached.  An unset"
           " property gives @var{val} when it is given, else @code{'()}.")
{
  VO_ASSERT_SMOB (Grob, grob, 1);
  VO_ASSERT_TYPE (vo_is_symbol, sym, 2);
  // Both ends must pass as vsize before from_scm converts them, so a value of another type is an
  // error at its argument position.
  VO_ASSERT_TYPE (is_scm<vsize>, beg, 3);
  VO_ASSERT_TYPE (is_scm<vsize>, end, 4);
  SCM v = unsmob<Grob> (grob)->internal_get_pure_property (
    sym, from_scm<vsize> (beg), from_scm<vsize> (end));
  return scm_is_null (v) && !SCM_UNBNDP (val) ? val : v;
}

VO_DEFINE (vo_grob_pure_height, "vo:grob-pure-height", 4, 1, 0,
           (SCM grob, SCM refp, SCM beg, SCM end, SCM val),
           "Return the estimated height of @var{grob} relative to"
           " @var{refp} for the columns @var{beg} to @var{end}.")
{
  (void) val;
  VO_ASSERT_SMOB (Grob, grob, 1);
  VO_ASSERT_SMOB (Grob, refp, 2);
  VO_ASSERT_TYPE (is_scm<vsize>, beg, 3);
  VO_ASSERT_TYPE (is_scm<vsize>, end, 4);
  return interval_to_scm (unsmob<Grob> (grob)->pure_y_extent (
    unsmob<Grob> (refp), from_scm<vsize> (beg), from_scm<vsize> (end)));
}

VO_DEFINE (vo_grob_object, "vo:grob-object", 2, 0, 0, (SCM grob, SCM sym),
           "Return the object @var{sym} of @var{grob}, @code{'()} when"
           " unset.")
{
  VO_ASSERT_SMOB (Grob, grob, 1);
  VO_ASSERT_TYPE (vo_is_symbol, sym, 2);
  return unsmob<Grob> (grob)->internal_get_object (sym);
}

VO_DEFINE (vo_grob_set_object_x, "vo:grob-set-object!", 3, 0, 0,
           (SCM grob, SCM sym, SCM val),
           "Set the object @var{sym} of @var{grob} to @var{val}.")
{
  VO_ASSERT_SMOB (Grob, grob, 1);
  VO_ASSERT_TYPE (vo_is_symbol, sym, 2);
  unsmob<Grob> (grob)->internal_set_object (sym, val);
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_grob_interfaces, "vo:grob-interfaces", 1, 0, 0, (SCM grob),
           "Return the list of interfaces of @var{grob}.")
{
  VO_ASSERT_SMOB (Grob, grob, 1);
  return unsmob<Grob> (grob)->interfaces ();
}

VO_DEFINE (vo_grob_basic_properties, "vo:grob-basic-properties", 1, 0, 0,
           (SCM grob),
           "Return the immutable properties of @var{grob}.")
{
  VO_ASSERT_SMOB (Grob, grob, 1);
  return unsmob<Grob> (grob)->basic_properties ();
}

VO_DEFINE (vo_grob_alist_chain, "vo:grob-alist-chain", 1, 1, 0,
           (SCM grob, SCM global),
           "Return the property chain of @var{grob}: its mutable and"
           " immutable properties, then @var{global}, which defaults to the"
           " layout's @code{font-defaults}.")
{
  VO_ASSERT_SMOB (Grob, grob, 1);
  Grob *g = unsmob<Grob> (grob);
  // Leaving GLOBAL out is what triggers the layout lookup: a caller that passes '() explicitly
  // gets a chain without the font defaults.
  if (SCM_UNBNDP (global))
    {
      // GLOBAL must not stay SCM_UNDEFINED, since it is handed on as a Scheme value. It ends as
      // '() both when the grob has no layout and when the layout does not define font-defaults.
      global = SCM_EOL;
      if (Output_def *layout = g->layout ())
        {
          SCM defaults = layout->lookup_variable (vo_symbol2scm ("font-defaults"));
          if (!SCM_UNBNDP (defaults))
            global = defaults;
        }
    }
  return g->get_property_alist_chain (global);
}

VO_DEFINE (vo_grob_layout, "vo:grob-layout", 1, 0, 0, (SCM grob),
           "Return the layout definition of @var{grob}, @code{'()} before it"
           " is typeset.")
{
  VO_ASSERT_SMOB (Grob, grob, 1);
  Output_def *layout = unsmob<Grob> (grob)->layout ();
  return layout ? layout->self_cell () : SCM_EOL;
}

VO_DEFINE (vo_grob_original, "vo:grob-original", 1, 0, 0, (SCM grob),
           "Return the unbroken original of @var{grob}, or @var{grob}"
           " itself.")
{
  VO_ASSERT_SMOB (Grob, grob, 1);
  Grob *g = unsmob<Grob> (grob);
  // A grob without an original is answered with the very SCM value that was passed in, so the
  // result is a grob in both cases, and a caller can test with eq? whether a separate original
  // exists.
  return g->original () ? g->original ()->self_cell () : grob;
}

VO_DEFINE (vo_grob_system, "vo:grob-system", 1, 0, 0, (SCM grob),
           "Return the system of @var{grob}, @code{'()} when it has none.")
{
  VO_ASSERT_SMOB (Grob, grob, 1);
  return grob_or_eol (system_as_grob (unsmob<Grob> (grob)->get_system ()));
}

VO_DEFINE (vo_grob_spanned_rank_interval, "vo:grob-spanned-rank-interval", 1,
           0, 0, (SCM grob),
           "Return the first and last column ranks that @var{grob} covers,"
           " as a pair.")
{
  VO_ASSERT_SMOB (Grob, grob, 1);
  Interval_t<int> const r = unsmob<Grob> (grob)->spanned_rank_interval ();
  // The two ranks are plain integers in a pair: a grob that covers columns 3 to 7 gives (3 . 7).
  return scm_cons (scm_from_int (r[LEFT]), scm_from_int (r[RIGHT]));
}

VO_DEFINE (vo_grob_suicide_x, "vo:grob-suicide!", 1, 0, 0, (SCM grob),
           "Kill @var{grob}: it loses its properties and draws nothing.")
{
  VO_ASSERT_SMOB (Grob, grob, 1);
  unsmob<Grob> (grob)->suicide ();
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_grob_parent, "vo:grob-parent", 2, 0, 0, (SCM grob, SCM axis),
           "Return the parent of @var{grob} on @var{axis}, @code{'()} when"
           " there is none.")
{
  VO_ASSERT_SMOB (Grob, grob, 1);
  VO_ASSERT_TYPE (is_scm<Axis>, axis, 2);
  return grob_or_eol (unsmob<Grob> (grob)->get_parent (from_scm<Axis> (axis)));
}

VO_DEFINE (vo_grob_set_parent_x, "vo:grob-set-parent!", 3, 0, 0,
           (SCM grob, SCM axis, SCM parent_grob),
           "Make @var{parent-grob} the parent of @var{grob} on @var{axis}.")
{
  // All three arguments are tested before anything is changed, so a bad parent leaves the grob
  // attached as it was.
  VO_ASSERT_SMOB (Grob, grob, 1);
  VO_ASSERT_TYPE (is_scm<Axis>, axis, 2);
  VO_ASSERT_SMOB (Grob, parent_grob, 3);
  Grob *g = unsmob<Grob> (grob);
  Grob *p = unsmob<Grob> (parent_grob);
  // Parents are kept per axis, so the cycle test and the store must use the same one. P may hang
  // below G on X and still be a legal parent on Y.
  Axis const a = from_scm<Axis> (axis);
  // A parent inside the grob's own subtree would make a cycle.
  if (is_ancestor_or_self (g, p, a))
    vo_wrong_type_arg (__func__, 3, parent_grob, "grob outside its subtree");
  // The test above climbed from P: if B already has A as its parent, making B the parent of A
  // meets A on the second step and is refused. P equal to G is met on the first step and refused
  // too. With a cycle in place, later climbs through get_parent might not end.
  g->set_parent (p, a);
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_grob_extent, "vo:grob-extent", 3, 0, 0,
           (SCM grob, SCM refp, SCM axis),
           "Return the extent of @var{grob} on @var{axis} relative to"
           " @var{refp}, one of its ancestors on that axis.")
{
  VO_ASSERT_SMOB (Grob, grob, 1);
  Grob *g = unsmob<Grob> (grob);
  // This call tests both the reference point and the axis, so AXIS needs no type test of its own
  // before from_scm below.
  Grob *ref = refpoint_arg (g, refp, axis, __func__);
  return interval_to_scm (g->extent (ref, from_scm<Axis> (axis)));
}

VO_DEFINE (vo_grob_robust_relative_extent, "vo:grob-robust-relative-extent",
           3, 0, 0, (SCM grob, SCM refp, SCM axis),
           "Return the extent of @var{grob} on @var{axis} relative to"
           " @var{refp}, or the point of its coordinate when it has none.")
{
  VO_ASSERT_SMOB (Grob, grob, 1);
  Grob *g = unsmob<Grob> (grob);
  Grob *ref = refpoint_arg (g, refp, axis, __func__);
  // The argument rules are those of vo:grob-extent; the results differ for a grob without an
  // extent. At coordinate 4 such a grob gives the interval from 4 to 4 instead of an empty one.
  return interval_to_scm (robust_relative_extent (g, ref, from_scm<Axis> (axis)));
}

VO_DEFINE (vo_grob_relative_coordinate, "vo:grob-relative-coordinate", 3, 0,
           0, (SCM grob, SCM refp, SCM axis),
           "Return the coordinate of @var{grob} on @var{axis} relative to"
           " @var{refp}.")
{
  VO_ASSERT_SMOB (Grob, grob, 1);
  Grob *g = unsmob<Grob> (grob);
  Grob *ref = refpoint_arg (g, refp, axis, __func__);
  return vo_from_double (g->relative_coordinate (ref, from_scm<Axis> (axis)));
}

VO_DEFINE (vo_grob_translate_axis_x, "vo:grob-translate-axis!", 3, 0, 0,
           (SCM grob, SCM d, SCM a),
           "Move @var{grob} by @var{d} on axis @var{a}.")
{
  VO_ASSERT_SMOB (Grob, grob, 1);
  // The test also accepts exact numbers such as 2 or 1/2, which scm_to_double then turns into a
  // double.
  VO_ASSERT_TYPE (scm_is_real, d, 2);
  VO_ASSERT_TYPE (is_scm<Axis>, a, 3);
  unsmob<Grob> (grob)->translate_axis (scm_to_double (d), from_scm<Axis> (a));
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_grob_common_refpoint, "vo:grob-common-refpoint", 3, 0, 0,
           (SCM grob, SCM other, SCM axis),
           "Return the nearest common ancestor of @var{grob} and @var{other}"
           " on @var{axis}, or @code{#f}.")
{
  VO_ASSERT_SMOB (Grob, grob, 1);
  VO_ASSERT_SMOB (Grob, other, 2);
  VO_ASSERT_TYPE (is_scm<Axis>, axis, 3);
  Grob *c = unsmob<Grob> (grob)->common_refpoint (unsmob<Grob> (other),
                                                   from_scm<Axis> (axis));
  // A missing ancestor is #f and not '(), so the result can serve directly as a condition; '()
  // counts as true in Scheme.
  return c ? c->self_cell () : SCM_BOOL_F;
}

VO_DEFINE (vo_grob_common_refpoint_of_array,
           "vo:grob-common-refpoint-of-array", 3, 0, 0,
           (SCM grob, SCM others, SCM axis),
           "Return the nearest common ancestor of @var{grob} and the grobs"
           " of the grob array @var{others} on @var{axis}, or @code{#f}.")
{
  VO_ASSERT_SMOB (Grob, grob, 1);
  VO_ASSERT_SMOB (Grob_array, others, 2);
  VO_ASSERT_TYPE (is_scm<Axis>, axis, 3);
  Grob *c = common_refpoint_of_array (unsmob<Grob_array> (others)->array (),
                                      unsmob<Grob> (grob),
                                      from_scm<Axis> (axis));
  return c ? c->self_cell () : SCM_BOOL_F;
}

VO_DEFINE (vo_grob_chain_callback, "vo:grob-chain-callback", 3, 0, 0,
           (SCM grob, SCM proc, SCM sym),
           "Chain @var{proc} onto property @var{sym} of @var{grob}: the new"
           " value calls @var{proc} with the grob and the result of the"
           " previous value.")
{
  VO_ASSERT_SMOB (Grob, grob, 1);
  // These are the two kinds of callback that checked_set_property stores without a type check.
  // Another value is refused before the property is touched.
  if (!vo_is_procedure (proc) && !Unpure_pure_container::is_smob (proc))
    vo_wrong_type_arg (__func__, 2, proc, "procedure or unpure pure container");
  VO_ASSERT_TYPE (vo_is_symbol, sym, 3);
  chain_callback (unsmob<Grob> (grob), proc, sym);
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_grob_vertical_less_p, "vo:grob-vertical<?", 2, 0, 0,
           (SCM a, SCM b),
           "Does @var{a} lie above @var{b} in its vertical alignment?")
{
  VO_ASSERT_SMOB (Grob, a, 1);
  VO_ASSERT_SMOB (Grob, b, 2);
  return scm_from_bool (Grob::vertical_less (unsmob<Grob> (a),
                                             unsmob<Grob> (b)));
}

VO_DEFINE (vo_grob_get_vertical_axis_group_index,
           "vo:grob-get-vertical-axis-group-index", 1, 0, 0, (SCM grob),
           "Return the index of the staff of @var{grob} in its vertical"
           " alignment, -1 when there is none.")
{
  VO_ASSERT_SMOB (Grob, grob, 1);
  return scm_from_int (Grob::get_vertical_axis_group_index (unsmob<Grob> (grob)));
}

VO_DEFINE (vo_set_grob_modification_callback,
           "vo:set-grob-modification-callback", 1, 0, 0, (SCM cb),
           "Store @var{cb} as the modification callback, which is to receive"
           " the grob, the source file, line and function of the"
           " modification, the property and its new value.")
{
  // Storing replaces the former callback, and a value that is not a procedure, such as '(),
  // switches it off by storing #f. After this call the variable holds either a procedure or #f.
  modification_callback = vo_is_procedure (cb) ? cb : SCM_BOOL_F;
  return SCM_UNSPECIFIED;
}

VO_DEFINE (vo_set_property_cache_callback, "vo:set-property-cache-callback",
           1, 0, 0, (SCM cb),
           "Store @var{cb} as the property cache callback, which is to"
           " receive the grob, the property, the callback that computed it"
           " and the cached value.")
{
  // The rule is that of the modification callback, but the variable is separate: switching one off
  // leaves the other in place.
  cache_callback = vo_is_procedure (cb) ? cb : SCM_BOOL_F;
  return SCM_UNSPECIFIED;
}
