// The multi-measure rest and measure grouping engravers over real scores:
// the recorder writes the grobs made, with the properties asked for, and
// the messages.
#include "engraver-recorder.hh"
#include "heads-fixture.hh"

namespace
{
char const *const rest_names
  = "MultiMeasureRest MultiMeasureRestNumber MultiMeasureRestText"
    " MultiMeasureRestScript";
char const *const rest_shown
  = "(MultiMeasureRest measure-count bounds)"
    " (MultiMeasureRestNumber text side-support-elements)"
    " (MultiMeasureRestText text direction side-support-elements)"
    " (MultiMeasureRestScript direction side-support-elements)";
} // namespace

TEST (Multi_measure_rest_engraver, rests)
{
  check_engravers (
    {
      // A bar line at every bar: a rest per bar, each of one measure,
      // and no number at the threshold 1 (the number is removed: "#f").
      {rest_shown, "{ R1*3 }",
       "0 MultiMeasureRest multi-measure-rest-event Staff measure-count=1"
       " bounds=(0 1)\n"
       "0 #f - Staff\n"
       "1 MultiMeasureRest multi-measure-rest-event Staff measure-count=1"
       " bounds=(1 2)\n"
       "1 #f - Staff\n"
       "2 MultiMeasureRest multi-measure-rest-event Staff measure-count=1"
       " bounds=(2 3)\n"
       "2 #f - Staff\n"},
      // No bar lines between: one rest of three measures, numbered.
      {rest_shown, "{ \\compressRests { R1*3 } c'1 }",
       "0 MultiMeasureRest multi-measure-rest-event Staff measure-count=3"
       " bounds=(0 3)\n"
       "0 MultiMeasureRestNumber MultiMeasureRest Staff text=3"
       " side-support-elements=(MultiMeasureRest)\n"},
      // Threshold 0: a rest of one measure is numbered too.
      {rest_shown, "{ \\set Staff.restNumberThreshold = #0 R1 }",
       "0 MultiMeasureRest multi-measure-rest-event Staff measure-count=1"
       " bounds=(0 1)\n"
       "0 MultiMeasureRestNumber MultiMeasureRest Staff text=1"
       " side-support-elements=(MultiMeasureRest)\n"},
      // A number text set beforehand is kept.
      {rest_shown,
       "{ \\override Staff.MultiMeasureRestNumber.text = \"x\""
       " \\compressRests { R1*2 } }",
       "0 MultiMeasureRest multi-measure-rest-event Staff measure-count=2"
       " bounds=(0 2)\n"
       "0 MultiMeasureRestNumber MultiMeasureRest Staff text=x"
       " side-support-elements=(MultiMeasureRest)\n"},
      // A rest of no length makes nothing.
      {rest_shown, "{ R1*0 c'1 }", ""},
      // A rest that no bar line ends is removed at the end, with its
      // number.
      {rest_shown, "{ R2 }", "0 #f - Staff\n0 #f - Staff\n"},
    },
    rest_names);
}

TEST (Multi_measure_rest_engraver, attached)
{
  check_engravers (
    {
      // Number, script, then texts: each on the rest, and each after the
      // first of its side also on the one before it there.
      {rest_shown,
       "{ \\set Staff.restNumberThreshold = #0"
       " \\compressRests { R1*2^\"a\"^\"b\"^\\fermata } }",
       "0 MultiMeasureRest multi-measure-rest-event Staff measure-count=2"
       " bounds=(0 2)\n"
       "0 MultiMeasureRestNumber MultiMeasureRest Staff text=2"
       " side-support-elements=(MultiMeasureRest)\n"
       "0 MultiMeasureRestScript multi-measure-articulation-event Staff"
       " direction=1 side-support-elements=(MultiMeasureRestNumber"
       " MultiMeasureRest)\n"
       "0 MultiMeasureRestText multi-measure-text-event Staff text=a"
       " direction=1 side-support-elements=(MultiMeasureRestScript"
       " MultiMeasureRest)\n"
       "0 MultiMeasureRestText multi-measure-text-event Staff text=b"
       " direction=1 side-support-elements=(MultiMeasureRestText"
       " MultiMeasureRest)\n"},
      // Texts go to the first rest made after them only.
      {rest_shown, "{ R1*2_\"tacet\" }",
       "0 MultiMeasureRest multi-measure-rest-event Staff measure-count=1"
       " bounds=(0 1)\n"
       "0 #f - Staff\n"
       "0 MultiMeasureRestText multi-measure-text-event Staff text=tacet"
       " direction=-1 side-support-elements=(MultiMeasureRest)\n"
       "1 MultiMeasureRest multi-measure-rest-event Staff measure-count=1"
       " bounds=(1 2)\n"
       "1 #f - Staff\n"},
    },
    rest_names);
}

TEST (Multi_measure_rest_engraver, bar_numbers)
{
  check_engravers (
    {
      // A bar number that is no 32-bit integer counts as 0: the counts
      // are clamped, never raised (the setting makes a step, and so a
      // bar line, at 1).
      {rest_shown,
       "{ \\compressRests { R1 \\set Score.internalBarNumber = #(expt 2 40)"
       " R1 } c'1 }",
       "0 MultiMeasureRest multi-measure-rest-event Staff"
       " measure-count=-1 bounds=(0 1)\n"
       "0 #f - Staff\n"
       "1 MultiMeasureRest multi-measure-rest-event Staff measure-count=1"
       " bounds=(1 2)\n"
       "1 #f - Staff\n"},
    },
    rest_names);
}

namespace
{
char const *const grouping_layout
  = "\\layout { \\context { \\Staff \\consists"
    " \"Measure_grouping_engraver\" } }\n";

std::string
grouped (std::string const &music)
{
  return grouping_layout + music;
}
} // namespace

TEST (Measure_grouping_engraver, groups)
{
  std::string const shown = "(MeasureGrouping style bounds)";
  // The grouping started at the end of the music is removed ("#f").
  std::string const seven
    = "0 MeasureGrouping - Staff style=bracket bounds=(0 1/8)\n"
      "1/4 MeasureGrouping - Staff style=bracket bounds=(1/4 3/8)\n"
      "1/2 MeasureGrouping - Staff style=triangle bounds=(1/2 3/4)\n"
      "7/8 #f - Staff\n";
  check_engravers (
    {
      // 2 2 3 in 7/8: two brackets and a triangle.
      {shown.c_str (),
       grouped ("{ \\time 7/8 \\set Timing.beatStructure = #'(2 2 3)"
                " c'8 c' c' c' c' c' c' }")
         .c_str (),
       seven.c_str ()},
      // Groups of one beat: nothing.
      {shown.c_str (),
       grouped ("{ \\time 3/4 \\set Timing.beatStructure = #'(1 1 1)"
                " c'4 c' c' }")
         .c_str (),
       ""},
      // One group of four quarters: a bracket from beat 1 to beat 4.
      {shown.c_str (),
       grouped ("{ \\set Timing.beatStructure = #'(4) c'4 c' c' c' c'1 }")
         .c_str (),
       "0 MeasureGrouping - Staff style=bracket bounds=(0 3/4)\n"
       "1 MeasureGrouping - Staff style=bracket bounds=(1 7/4)\n"
       "2 #f - Staff\n"},
      // Grace notes at a boundary neither start nor end one.
      {shown.c_str (),
       grouped ("{ \\time 7/8 \\set Timing.beatStructure = #'(2 2 3)"
                " c'8 \\grace d'16 c'8 \\grace d'16 c'8 c' \\grace d'16"
                " c'8 c' c' }")
         .c_str (),
       seven.c_str ()},
      // After an upbeat the measure position is no group boundary.
      {shown.c_str (),
       grouped ("{ \\time 7/8 \\set Timing.beatStructure = #'(2 2 3)"
                " \\partial 8 c'8 c'8 c' c' c' c' c' c' }")
         .c_str (),
       "1/8 MeasureGrouping - Staff style=bracket bounds=(1/8 1/4)\n"
       "3/8 MeasureGrouping - Staff style=bracket bounds=(3/8 1/2)\n"
       "5/8 MeasureGrouping - Staff style=triangle bounds=(5/8 7/8)\n"
       "1 #f - Staff\n"},
      // A structure with an element that is no integer: nothing.
      {shown.c_str (),
       grouped ("{ \\set Timing.beatStructure = #'(2 x) c'4 c' c' c' }")
         .c_str (),
       ""},
    },
    "MeasureGrouping", true);
}

TEST (Measure_grouping_engraver, unfinished)
{
  std::string const shown = "(MeasureGrouping style bounds)";
  check_engravers (
    {
      // A boundary while a group runs: the group runs on, no new one.
      {shown.c_str (),
       grouped ("{ \\time 7/8 \\set Timing.beatStructure = #'(2 2 3)"
                " c'16 \\set Timing.baseMoment = #(vo:make-moment 1/16)"
                " \\set Timing.beatStructure = #'(1 2 2) c'16 c'8 }")
         .c_str (),
       "0 MeasureGrouping - Staff style=bracket bounds=(0 1/8)\n"},
      // A group longer than the measure: a bracket over each measure (the
      // one begun at the end is removed).
      {shown.c_str (),
       grouped ("{ \\set Timing.beatStructure = #'(32) g f e d g f e d }")
         .c_str (),
       "0 MeasureGrouping - Staff style=bracket bounds=(0 3/4)\n"
       "1 MeasureGrouping - Staff style=bracket bounds=(1 7/4)\n"
       "2 #f - Staff\n"},
    },
    "MeasureGrouping", true);
}
