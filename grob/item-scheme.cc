// The Scheme primitives of items.

#include "item.hh"

#include "paper-column.hh"
#include "vora-guile-macros.hh"

VO_DEFINE (vo_item_p, "vo:item?", 1, 0, 0, (SCM g),
           "Is @var{g} an @code{Item} object?")
{
  // Any other value gives #f instead of an error, a grob that is no item included.
  return scm_from_bool (unsmob<Item> (g));
}

VO_DEFINE (vo_item_break_dir, "vo:item-break-dir", 1, 0, 0, (SCM it),
           "The break status direction of item @var{it}.  @w{@code{-1}}"
           " means end of line, @code{0}@tie{}unbroken, and"
           " @code{1}@tie{}beginning of line.")
{
  Item *me = unsmob<Item> (it);
  // ME is null for a non-grob and for a grob of another class alike; both take the argument error.
  if (!me)
    vo_wrong_smob_arg (Grob::is_smob, it, 1, __func__);
  return scm_from_int (me->break_status_dir ());
}

VO_DEFINE (vo_item_get_column, "vo:item-get-column", 1, 0, 0, (SCM it),
           "Return the @code{PaperColumn} or @code{NonMusicalPaperColumn}"
           " associated with this @code{Item}.")
{
  Item *me = unsmob<Item> (it);
  if (!me)
    vo_wrong_smob_arg (Grob::is_smob, it, 1, __func__);
  Paper_column *c = me->get_column ();
  // An item without a column gives (), which counts as true in Scheme, so callers must test with
  // null?.
  return c ? c->self_cell () : SCM_EOL;
}
