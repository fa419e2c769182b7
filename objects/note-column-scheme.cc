// The Scheme primitives of note columns.

#include "note-column.hh"

#include "grob.hh"
#include "vora-guile-macros.hh"

// The search belongs to Note_column::accidentals, so the result can also be a single accidental
// whose parent is no placement grob.
VO_DEFINE (vo_note_column_accidentals, "vo:note-column-accidentals", 1, 0, 0,
           (SCM note_column),
           "Return the @code{AccidentalPlacement} grob from"
           " @var{note-column} if any, or @code{SCM_EOL} otherwise.")
{
  VO_ASSERT_SMOB (Grob, note_column, 1);
  Grob *acc = Note_column::accidentals (unsmob<Grob> (note_column));
  // A null pointer has no cell to hand to Scheme, hence the empty list.
  return acc ? acc->self_cell () : SCM_EOL;
}

// Dots are looked for on the heads only, and the first dotted one settles the result.
VO_DEFINE (vo_note_column_dot_column, "vo:note-column-dot-column", 1, 0, 0,
           (SCM note_column),
           "Return the @code{DotColumn} grob from @var{note-column} if any,"
           " or @code{SCM_EOL} otherwise.")
{
  VO_ASSERT_SMOB (Grob, note_column, 1);
  Grob *d = Note_column::dot_column (unsmob<Grob> (note_column));
  return d ? d->self_cell () : SCM_EOL;
}
