#include "engraver-recorder.hh"
#include "heads-fixture.hh"

namespace
{
char const *const script_names = "Script ScriptColumn ScriptRow";

// A table of two made-up types: "plain" gives no priority, "ranked" one.
char const *const table
  = "\\layout { \\context { \\Score scriptDefinitions = #'("
    "(\"plain\" . ((script-stencil . (zint . \"staccato\"))"
    "              (side-relative-direction . -1)))"
    "(\"ranked\" . ((script-stencil . (zint . \"accent\")) (direction . 1)"
    "               (padding . 1.5) (X-extent . (0 . 1)) (script-priority . 50)"
    "               (output-attributes . ((class . \"x\")))))"
    "(\"cleared\" . ((script-stencil . (zint . \"tenuto\")) (direction . 1)"
    "                (padding . ())))"
    ") } }\n"
    "#(define (art type) (make-music 'ArticulationEvent 'articulation-type type))\n";

std::string
with_table (std::string const &music)
{
  return std::string (table) + music;
}

struct Case
{
  std::string shown;
  std::string source;
  std::string expected;
};

void
check (std::vector<Case> const &cases, std::string const &names)
{
  for (Case const &c : cases)
    EXPECT_EQ (recorded (c.shown, c.source, names, true), c.expected)
      << c.source;
}
} // namespace

TEST (Script_engraver, scripts_from_the_table)
{
  check (
    {
      // Offsets 0, 1, 2 in order of arrival, added to the table's
      // priorities; one type twice makes one script.
      {"(Script script-priority side-relative-direction)",
       "{ c'4-.->-- c'4-.-. }",
       "0 Script articulation-event Voice script-priority=0 side-relative-direction=-1\n"
       "0 Script articulation-event Voice script-priority=101 side-relative-direction=-1\n"
       "0 Script articulation-event Voice script-priority=2 side-relative-direction=-1\n"
       "0 ScriptColumn - Voice\n"
       "0 ScriptRow - Staff\n"
       "1/4 Script articulation-event Voice script-priority=0 side-relative-direction=-1\n"},
      // Without a table priority the index alone.
      {"(Script script-priority)",
       with_table ("{ c'4 -#(art \"plain\") -#(art \"cleared\") -#(art \"plain\") }"),
       "0 Script articulation-event Voice script-priority=0\n"
       "0 Script articulation-event Voice script-priority=1\n"
       "0 ScriptColumn - Voice\n"
       "0 ScriptRow - Staff\n"},
      // The command and the abbreviation make one type.
      {"(Script script-priority)", "{ c'4-.\\staccato c'4\\fermata\\fermata }",
       "0 Script articulation-event Voice script-priority=0\n"
       "1/4 Script articulation-event Voice script-priority=400\n"},
      // The event's direction wins over the table's.
      {"(Script direction)", "{ c'4_^ c'4^^ c'4-^ }",
       "0 Script articulation-event Voice direction=-1\n"
       "1/4 Script articulation-event Voice direction=1\n"
       "1/2 Script articulation-event Voice direction=1\n"},
    },
    script_names);
}

TEST (Script_engraver, present_values)
{
  check (
    {
      // A present value of the right type stays (padding: the grob's
      // default, or an override); () is always stored; a list-valued
      // property that the grob lacks reads as () and keeps it.
      {"(Script padding output-attributes)",
       with_table ("{ c'4 -#(art \"ranked\") -#(art \"cleared\")"
                   "  \\once \\override Script.padding = #0.7 c'4 -#(art \"ranked\") }"),
       "0 Script articulation-event Voice padding=0.2 output-attributes=-\n"
       "0 Script articulation-event Voice padding=- output-attributes=-\n"
       "0 ScriptColumn - Voice\n"
       "0 ScriptRow - Staff\n"
       "1/4 Script articulation-event Voice padding=0.7 output-attributes=-\n"},
      // A present priority of the right type stays when the table gives
      // one; without a table priority the index replaces it.
      {"(Script script-priority)",
       with_table ("{ \\override Script.script-priority = #7"
                   "  c'4 -#(art \"ranked\") c'4 -#(art \"plain\") }"),
       "0 Script articulation-event Voice script-priority=7\n"
       "1/4 Script articulation-event Voice script-priority=0\n"},
      // A present value of the wrong type (here an override's procedure
      // for a pair) gives way to the table's value.
      {"(Script X-extent)",
       with_table ("{ \\override Script.X-extent = #vo:grob::stencil-width"
                   "  c'4 -#(art \"ranked\") }"),
       "0 Script articulation-event Voice X-extent=(0 . 1)\n"},
    },
    script_names);
}

TEST (Script_engraver, unknown_type)
{
  check (
    {
      // Two warnings, and a script with no priority that nothing
      // describes.
      {"(Script script-priority)",
       "{ c'4 #(make-music 'ArticulationEvent 'articulation-type \"nonesuch\")"
       "  c'4 #(make-music 'ArticulationEvent 'articulation-type 'sym) }",
       "warning: do not know how to interpret articulation:\n"
       "warning:  scheme encoding: \"nonesuch\"\n"
       "warning: do not know how to interpret articulation:\n"
       "warning:  scheme encoding: sym\n"
       "0 Script articulation-event Voice script-priority=-\n"
       "1/4 Script articulation-event Voice script-priority=-\n"
       "source:1:7: programming error: script direction not yet known\n"
       "source:1:7: warning: cannot find skylines - strange alignment will follow\n"
       "source:1:75: programming error: script direction not yet known\n"
       "source:1:75: warning: cannot find skylines - strange alignment will follow\n"
       "source:1:7: warning: cannot find skylines - strange alignment will follow\n"
       "source:1:75: warning: cannot find skylines - strange alignment will follow\n"
       "source:1:7: warning: cannot find skylines - strange alignment will follow\n"
       "source:1:75: warning: cannot find skylines - strange alignment will follow\n"
       "level 1\n"},
    },
    script_names);
}

TEST (Script_engraver, supports_and_parents)
{
  check (
    {
      // The stem is the source of a script opposite it, a support of
      // every script; heads are supports; the column the X parent.
      {"(Script X-parent direction-source side-support-elements)",
       "{ <c' e'>4-.-^ }",
       "0 NoteHead note-event Voice\n"
       "0 NoteHead note-event Voice\n"
       "0 Script articulation-event Voice X-parent=NoteColumn direction-source=Stem side-support-elements=(NoteHead NoteHead Stem)\n"
       "0 Script articulation-event Voice X-parent=NoteColumn direction-source=- side-support-elements=(NoteHead NoteHead Stem)\n"
       "0 Stem NoteHead Voice\n"
       "0 NoteColumn NoteHead Voice\n"},
      // A head without a cause is neither support nor parent.
      {"(Script X-parent side-support-elements)",
       "\\layout { \\context { \\Voice \\consists #(list (cons 'process-music"
       "  (lambda (e) (if (equal? (vo:moment-main (vo:context-current-moment"
       "                     (vo:translator-context e))) 0)"
       "                  (vo:engraver-make-grob e 'NoteHead '()))))) } }"
       "{ s4-. }",
       "0 Script articulation-event Voice X-parent=NoteColumn side-support-elements=-\n"
       "0 NoteHead - Voice\n"
       "0 NoteColumn NoteHead Voice\n"
       "source:1:254: programming error: script direction not yet known\n"
       "level 1\n"},
      // Without a side axis: no parent, the head still a support.
      {"(Script X-parent side-support-elements)",
       "{ \\override Script.side-axis = #'() c'4-. }",
       "source:1:40: programming error: script direction not yet known\n"
       "source:1:40: programming error: no side-axis setting found for grob Script.\n"
       "source:1:40: programming error: no side-axis setting found for grob Script.\n"
       "0 NoteHead note-event Voice\n"
       "0 Script articulation-event Voice X-parent=PaperColumn side-support-elements=(NoteHead Stem)\n"
       "0 Stem NoteHead Voice\n"
       "0 NoteColumn NoteHead Voice\n"
       "level 1\n"},
    },
    "NoteHead Stem Script NoteColumn");
}

TEST (Script_column_engraver, columns_and_rows)
{
  check (
    {
      // One script alone: no column.
      {"", "{ c'4-. }",
       "0 Script articulation-event Voice\n"},
      // Two: a column with both, an empty row.
      {"(ScriptColumn scripts) (ScriptRow scripts) (Script script-column)",
       "{ c'4-.-> }",
       "0 Script articulation-event Voice script-column=ScriptColumn\n"
       "0 Script articulation-event Voice script-column=ScriptColumn\n"
       "0 ScriptColumn - Voice scripts=(Script Script)\n"
       "0 ScriptRow - Staff scripts=-\n"},
      // One beside the note and one above: each goes to its group.
      {"(ScriptColumn scripts) (ScriptRow scripts)",
       "{ c'4-\\tweak side-axis #0 -. -> }",
       "0 Script articulation-event Voice\n"
       "0 Script articulation-event Voice\n"
       "0 ScriptColumn - Voice scripts=(Script)\n"
       "0 ScriptRow - Staff scripts=(Script)\n"},
      // An accidental placement with one beside the note: a row of both.
      {"(ScriptRow scripts)", "{ cis'4-\\tweak side-axis #0 -. }",
       "0 Script articulation-event Voice\n"
       "0 AccidentalPlacement Accidental Staff\n"
       "0 ScriptRow - Staff scripts=(Script AccidentalPlacement)\n"},
      // A script without priority counts for the making only.
      {"(ScriptColumn scripts)",
       "{ c'4-> #(make-music 'ArticulationEvent 'articulation-type \"nonesuch\") }",
       "warning: do not know how to interpret articulation:\n"
       "warning:  scheme encoding: \"nonesuch\"\n"
       "0 Script articulation-event Voice\n"
       "0 Script articulation-event Voice\n"
       "0 ScriptColumn - Voice scripts=(Script)\n"
       "0 ScriptRow - Staff\n"
       "source:1:9: programming error: script direction not yet known\n"
       "source:1:9: warning: cannot find skylines - strange alignment will follow\n"
       "source:1:9: warning: cannot find skylines - strange alignment will follow\n"
       "source:1:9: warning: cannot find skylines - strange alignment will follow\n"
       "level 1\n"},
    },
    "Script ScriptColumn ScriptRow AccidentalPlacement");
}
