// The tests' own grob class, and vo:make-test-grob for the Scheme tables.

#include "test-grob.hh"

#include "output-def.hh"
#include "paper-column.hh"
#include "system.hh"
#include "vora-guile-macros.hh"

namespace
{
// The class that the definition's meta entry names; a test grob for the
// others.
Grob *
make_of_class (SCM props)
{
  // Definitions may be cyclic or improper.
  SCM meta = robust_assq (scm_from_utf8_symbol ("meta"), props);
  // Stays #f when meta or its class entry is missing or not a pair; #f equals none of the symbols
  // below, so such a definition ends as a Test_grob.
  SCM klass = SCM_BOOL_F;
  if (scm_is_pair (meta))
    {
      SCM entry = robust_assq (scm_from_utf8_symbol ("class"), scm_cdr (meta));
      if (scm_is_pair (entry))
        klass = scm_cdr (entry);
    }
  // Symbols are interned, so identity is enough; a class given as the string "Item" would not
  // match.
  if (scm_is_eq (klass, scm_from_utf8_symbol ("Item")))
    return new Item (props);
  if (scm_is_eq (klass, scm_from_utf8_symbol ("Spanner")))
    return new Spanner (props);
  if (scm_is_eq (klass, scm_from_utf8_symbol ("Paper_column")))
    return new Paper_column (props);
  if (scm_is_eq (klass, scm_from_utf8_symbol ("System")))
    return new System (props);
  return new Test_grob (props);
}
} // namespace

SCM
make_test_grob (SCM props, Output_def *layout)
{
  Grob *g = make_of_class (props);
  g->set_layout (layout);
  // Must come last: from here on the collector may take the grob unless the returned cell is kept
  // reachable.
  return g->unprotect_self ();
}

VO_DEFINE (vo_make_test_grob, "vo:make-test-grob", 1, 1, 0,
           (SCM props, SCM layout),
           "A new grob of the properties @var{props}, laid out with the"
           " output definition @var{layout} when it is given: an item,"
           " spanner, paper column or system when the meta entry names that"
           " class, else a test grob.")
{
  Output_def *od = nullptr;
  // Only an omitted argument leaves od null; an explicit #f counts as given and goes to the type
  // check.
  if (!SCM_UNBNDP (layout))
    {
      VO_ASSERT_SMOB (Output_def, layout, 2);
      od = unsmob<Output_def> (layout);
    }
  return make_test_grob (props, od);
}

VO_DEFINE (vo_test_column_set_system_x, "vo:test-column-set-system!", 2, 0, 0,
           (SCM col, SCM sys),
           "Place the paper column @var{col} on the line @var{sys}, as line"
           " breaking would.")
{
  // A grob from vo:make-test-grob has the C++ type wanted here only if its meta entry names
  // Paper_column, and likewise System for sys.
  VO_ASSERT_SMOB (Paper_column, col, 1);
  VO_ASSERT_SMOB (System, sys, 2);
  unsmob<Paper_column> (col)->set_system (unsmob<System> (sys));
  return SCM_UNSPECIFIED;
}
