// The collision engravers of the staff over real scores, through the note
// engravers' recorder.
#include "engraver-recorder.hh"
#include "heads-fixture.hh"

namespace
{
char const *const collision_grobs = "NoteCollision RestCollision";
char const *const shown_elements
  = "(NoteCollision elements) (RestCollision elements)";
} // namespace

TEST (Collision_engraver, note_columns)
{
  check_engravers (
    {
      // One voice: nothing.
      {shown_elements, "{ c'4 <d' e'> }", ""},
      // Two voices at one moment: one collision of both columns.
      {shown_elements, "\\new Staff << { c''4 } \\\\ { a'4 } >>",
       "0 NoteCollision - Staff elements=(NoteColumn NoteColumn)\n"},
      // Three voices, and only at the moments they share.
      {shown_elements,
       "\\new Staff << { c''4 d'' } \\\\ { a'2 } \\\\ { f'4 } >>",
       "0 NoteCollision - Staff elements=(NoteColumn NoteColumn NoteColumn)\n"},
      // A rest's column is the rest collision's.
      {shown_elements, "\\new Staff << { r4 } \\\\ { a'4 } >>",
       "0 RestCollision - Staff elements=(NoteColumn NoteColumn)\n"},
      // A column that ignores collisions is left out.
      {shown_elements,
       "\\new Staff << { \\override NoteColumn.ignore-collision = ##t c''4 }"
       " \\\\ { a'4 } >>",
       ""},
    },
    collision_grobs, true);
}

TEST (Rest_collision_engraver, sounding_columns)
{
  check_engravers (
    {
      // A note held over and a rest starting now.
      {shown_elements, "\\new Staff << { c''2 } \\\\ { a'4 r } >>",
       "0 NoteCollision - Staff elements=(NoteColumn NoteColumn)\n"
       "1/4 RestCollision - Staff elements=(NoteColumn NoteColumn)\n"},
      // A rest held over and a note starting now: the old rest does not
      // count.
      {shown_elements, "\\new Staff << { r2 } \\\\ { a'4 a' } >>",
       "0 RestCollision - Staff elements=(NoteColumn NoteColumn)\n"},
      // Two rests together.
      {shown_elements, "\\new Staff << { r4 } \\\\ { r4 } >>",
       "0 RestCollision - Staff elements=(NoteColumn NoteColumn)\n"},
      // One voice of rests: nothing.
      {shown_elements, "{ r4 r }", ""},
    },
    collision_grobs, true);
}
