// The Scheme primitives of note heads.

#include "note-head.hh"

#include "font-metric.hh"

VO_DEFINE (vo_note_head__stem_attachment, "vo:note-head::stem-attachment", 2,
           0, 0, (SCM font_metric, SCM glyph_name),
           "Get attachment in @var{font-metric} for attaching a stem to"
           " notehead @var{glyph-name}.")
{
  VO_ASSERT_SMOB (Font_metric, font_metric, 1);
  VO_ASSERT_TYPE (scm_is_string, glyph_name, 2);
  // The offset is relative to the glyph's size, not in staff units. An unknown glyph name yields
  // the default offset and raises no error here.
  return to_scm (Note_head::get_stem_attachment (
    unsmob<Font_metric> (font_metric), vo_scm2string (glyph_name)));
}
