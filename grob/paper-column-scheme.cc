// The Scheme primitives of paper columns.

#include "paper-column.hh"

#include "vora-guile-macros.hh"

VO_DEFINE (vo_paper_column__break_align_width,
           "vo:paper-column::break-align-width", 2, 0, 0,
           (SCM col, SCM align_syms),
           "Determine the extent along the X-axis of a grob used for"
           " break-alignment organized by column @var{col}. The grob is"
           " specified by @var{align-syms}, which contains either a single"
           " @code{break-align-symbol} or a list of such symbols.")
{
  VO_ASSERT_SMOB (Grob, col, 1);
  // scm_ilength gives -1 for what isn't a proper list, circular ones included, so the loop in
  // break_align_width comes to an end. An empty list passes and gives a zero-width interval at the
  // column.
  if (!scm_is_symbol (align_syms) && scm_ilength (align_syms) < 0)
    vo_wrong_type_arg (__func__, 2, align_syms, "symbol or list");
  return interval_to_scm (
    Paper_column::break_align_width (unsmob<Grob> (col), align_syms));
}
