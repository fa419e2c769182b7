/*
 * Engraves small drum scores and compares the text that a Scheme recorder writes about them with
 * expected lines. The first test sets, unsets or keeps drumStyleTable to see how a table entry
 * becomes a head and perhaps a script; the second reads the table DrumVoice starts with, then head
 * glyph names. Grobs are noted when announced, but their properties are read at the end, so a line
 * shows links made after its grob appeared.
 */
#include "engraver-recorder.hh"
#include "heads-fixture.hh"

namespace
{
// The recorder drops a grob whose name is missing from this list. Adding a name adds lines to the
// expected texts even where no properties are asked for. A line reads moment, grob name, cause,
// context, properties: `0 Stem NoteHead DrumVoice' is a stem caused by a head.
char const *const names = "NoteHead Script Stem NoteColumn";
// One alist entry: the grob name, then the properties in printing order. It has no outer
// parentheses because recorded () wraps the whole string in them. What is set neither as a
// property nor as an object prints as a dash, as in staff-position=-.
char const *const heads = "(NoteHead staff-position style)";
// The Script names are looked up in different ways: X-parent is the parent on axis 0,
// side-support-elements a grob array printed as a list of names, direction-source a single grob.
// Script lines stand before the Stem and NoteColumn lines yet name both, since the values are read
// at finalize.
char const *const scripts
  = "(NoteHead staff-position style)"
    " (Script X-parent side-support-elements direction-source)";
} // namespace

// In a table entry the drum type is followed by style, script and position: (snare harmonic #f 3)
// gives staff-position=3 style=harmonic and no Script line. Without a usable entry the head is
// still made, with its position unset. A string in place of #f names an articulation and adds a
// Script.
TEST (Drum_notes_engraver, drum_heads)
{
  // The final true leaves the stem engraver in, so stems can appear among a script's supports.
  // Message columns count characters of the source from 1: 1:95 is the first sn4 of its case, so a
  // space added before it changes the expected text. Messages from engraving come before the
  // recorded lines, those from drawing after them. The entry (bassdrum) holds an empty list, and
  // no message is expected for it.
  check_engravers (
    {
      // No table: plain heads.  A drum type without an entry: the same.
      {heads, "\\drums { \\unset DrumVoice.drumStyleTable bd4 sn4 }", "0 NoteHead note-event DrumVoice staff-position=- style=default\n"
       "0 Stem NoteHead DrumVoice\n"
       "0 NoteColumn NoteHead DrumVoice\n"
       "1/4 NoteHead note-event DrumVoice staff-position=- style=default\n"
       "1/4 Stem NoteHead DrumVoice\n"
       "1/4 NoteColumn NoteHead DrumVoice\n"},
      {heads, "\\drums { bd4 tamb4 }", "0 NoteHead note-event DrumVoice staff-position=-3 style=default\n"
       "0 Stem NoteHead DrumVoice\n"
       "0 NoteColumn NoteHead DrumVoice\n"
       "1/4 NoteHead note-event DrumVoice staff-position=- style=default\n"
       "1/4 Stem NoteHead DrumVoice\n"
       "1/4 NoteColumn NoteHead DrumVoice\n"},
      // Style and place; #f makes no script.
      {scripts,
       "\\drums { \\set DrumVoice.drumStyleTable"
       "  = #(alist->hashq-table '((snare harmonic #f 3))) sn4 }",
       "0 NoteHead note-event DrumVoice staff-position=3 style=harmonic\n"
       "0 Stem NoteHead DrumVoice\n"
       "0 NoteColumn NoteHead DrumVoice\n"},
      // A script beside its head, tied to the stem and the column; its
      // direction from the stem only with a side-relative direction.
      {scripts, "\\drums { hho4 }", "0 NoteHead note-event DrumVoice staff-position=5 style=cross\n"
       "0 Script note-event DrumVoice X-parent=NoteColumn side-support-elements=(NoteHead Stem NoteColumn) direction-source=-\n"
       "0 Stem NoteHead DrumVoice\n"
       "0 NoteColumn NoteHead DrumVoice\n"},
      {scripts,
       "\\drums { \\set DrumVoice.drumStyleTable"
       "  = #(alist->hashq-table '((snare default \"staccato\" 1))) sn4 }",
       "0 NoteHead note-event DrumVoice staff-position=1 style=default\n"
       "0 Script note-event DrumVoice X-parent=NoteColumn side-support-elements=(NoteHead Stem NoteColumn) direction-source=Stem\n"
       "0 Stem NoteHead DrumVoice\n"
       "0 NoteColumn NoteHead DrumVoice\n"},
      // Two scripts of one chord share the stem and column.
      {scripts, "\\drums { <hho hhc>4 }", "0 NoteHead note-event DrumVoice staff-position=5 style=cross\n"
       "0 Script note-event DrumVoice X-parent=NoteColumn side-support-elements=(NoteHead Stem NoteColumn) direction-source=-\n"
       "0 NoteHead note-event DrumVoice staff-position=5 style=cross\n"
       "0 Script note-event DrumVoice X-parent=NoteColumn side-support-elements=(NoteHead Stem NoteColumn) direction-source=-\n"
       "0 Stem NoteHead DrumVoice\n"
       "0 NoteColumn NoteHead DrumVoice\n"},
      // An entry of two elements: one warning per drum type; the head is
      // still made, with nothing set.
      {heads,
       "\\drums { \\set DrumVoice.drumStyleTable"
       "  = #(alist->hashq-table '((snare cross 3) (bassdrum))) sn4 sn4 bd4 }",
       "source:1:95: warning: invalid drumStyleTable entry for `snare'\n"
       "0 NoteHead note-event DrumVoice staff-position=- style=default\n"
       "0 Stem NoteHead DrumVoice\n"
       "0 NoteColumn NoteHead DrumVoice\n"
       "1/4 NoteHead note-event DrumVoice staff-position=- style=default\n"
       "1/4 Stem NoteHead DrumVoice\n"
       "1/4 NoteColumn NoteHead DrumVoice\n"
       "1/2 NoteHead note-event DrumVoice staff-position=- style=default\n"
       "1/2 Stem NoteHead DrumVoice\n"
       "1/2 NoteColumn NoteHead DrumVoice\n"},
      // An articulation unknown to scriptDefinitions: reported, and the
      // script is made all the same.
      {scripts,
       "\\drums { \\set DrumVoice.drumStyleTable"
       "  = #(alist->hashq-table '((snare cross \"wobble\" 1))) sn4 }",
       "warning: do not know how to interpret articulation:\n"
       "warning:  scheme encoding: \"wobble\"\n"
       "0 NoteHead note-event DrumVoice staff-position=1 style=cross\n"
       "0 Script note-event DrumVoice X-parent=NoteColumn side-support-elements=(NoteHead Stem NoteColumn) direction-source=-\n"
       "0 Stem NoteHead DrumVoice\n"
       "0 NoteColumn NoteHead DrumVoice\n"
       "source:1:93: programming error: script direction not yet known\n"
       "source:1:93: warning: cannot find skylines - strange alignment will follow\n"
       "source:1:93: warning: cannot find skylines - strange alignment will follow\n"
       "source:1:93: warning: cannot find skylines - strange alignment will follow\n"
       "level 1\n"},
    },
    names, true);
}

// The default table's entries, and head glyph names by style and log.
TEST (Drum_notes_engraver, default_table_and_glyph_names)
{
  // bd4 sets a quarter and the names after it keep that duration, so the 23 notes run from 0 to
  // 22/4, written 11/2. In the second case the glyph name starts with the duration log: -1 for a
  // breve, 0 for a whole, 1 for a half, and 2 for the quarter, eighth and sixteenth alike. The two
  // breves find no glyph, and their warnings follow the recorded lines because drawing comes
  // later.
  check_engravers (
    {
      {heads,
       "\\drums { bd4 bda sn sna sne ss tomh tommh tomml toml tomfh tomfl"
       "  hh hhho hhc hho hhp cymr rb cymc cyms cymch cb }",
       "0 NoteHead note-event DrumVoice staff-position=-3 style=default\n"
       "1/4 NoteHead note-event DrumVoice staff-position=-3 style=default\n"
       "1/2 NoteHead note-event DrumVoice staff-position=1 style=default\n"
       "3/4 NoteHead note-event DrumVoice staff-position=1 style=default\n"
       "1 NoteHead note-event DrumVoice staff-position=1 style=default\n"
       "5/4 NoteHead note-event DrumVoice staff-position=1 style=cross\n"
       "3/2 NoteHead note-event DrumVoice staff-position=3 style=default\n"
       "7/4 NoteHead note-event DrumVoice staff-position=2 style=default\n"
       "2 NoteHead note-event DrumVoice staff-position=0 style=default\n"
       "9/4 NoteHead note-event DrumVoice staff-position=-1 style=default\n"
       "5/2 NoteHead note-event DrumVoice staff-position=-1 style=default\n"
       "11/4 NoteHead note-event DrumVoice staff-position=-2 style=default\n"
       "3 NoteHead note-event DrumVoice staff-position=5 style=cross\n"
       "13/4 NoteHead note-event DrumVoice staff-position=5 style=cross\n"
       "7/2 NoteHead note-event DrumVoice staff-position=5 style=cross\n"
       "15/4 NoteHead note-event DrumVoice staff-position=5 style=cross\n"
       "4 NoteHead note-event DrumVoice staff-position=-5 style=cross\n"
       "17/4 NoteHead note-event DrumVoice staff-position=4 style=cross\n"
       "9/2 NoteHead note-event DrumVoice staff-position=4 style=harmonic\n"
       "19/4 NoteHead note-event DrumVoice staff-position=6 style=cross\n"
       "5 NoteHead note-event DrumVoice staff-position=6 style=cross\n"
       "21/4 NoteHead note-event DrumVoice staff-position=6 style=cross\n"
       "11/2 NoteHead note-event DrumVoice staff-position=3 style=harmonic\n"},
      {"(NoteHead glyph-name)",
       // A drum type without an entry keeps the overridden style.
       "\\drums { \\override NoteHead.style = #'cross"
       "  tamb\\breve tamb1 tamb2 tamb4 tamb8 tamb16"
       "  \\override NoteHead.style = #'harmonic"
       "  tamb\\breve tamb1 tamb2 tamb4 tamb8 tamb16 \\revert NoteHead.style tamb2 }",
       "0 NoteHead note-event DrumVoice glyph-name=-1cross\n"
       "2 NoteHead note-event DrumVoice glyph-name=0cross\n"
       "3 NoteHead note-event DrumVoice glyph-name=1cross\n"
       "7/2 NoteHead note-event DrumVoice glyph-name=2cross\n"
       "15/4 NoteHead note-event DrumVoice glyph-name=2cross\n"
       "31/8 NoteHead note-event DrumVoice glyph-name=2cross\n"
       "63/16 NoteHead note-event DrumVoice glyph-name=-1harmonic\n"
       "95/16 NoteHead note-event DrumVoice glyph-name=0harmonic\n"
       "111/16 NoteHead note-event DrumVoice glyph-name=1harmonic\n"
       "119/16 NoteHead note-event DrumVoice glyph-name=2harmonic\n"
       "123/16 NoteHead note-event DrumVoice glyph-name=2harmonic\n"
       "125/16 NoteHead note-event DrumVoice glyph-name=2harmonic\n"
       "63/8 NoteHead note-event DrumVoice glyph-name=1\n"
       "source:1:46: warning: none of note heads `noteheads.s' or `noteheads.d' found\n"
       "source:1:128: warning: none of note heads `noteheads.s' or `noteheads.d' found\n"},
    },
    "NoteHead");
}
