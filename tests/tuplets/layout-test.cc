// Tuplet brackets and numbers laid out in real scores: the stencil hooks
// of layout-hooks.vo write what each bracket and number ends up with,
// measured against the notes, stems, staff and line breaks around it.
#include "font-tests.hh"
#include "heads-fixture.hh"

#include <sstream>

namespace
{
struct Layout_case
{
  char const *bracket_keys;
  char const *number_keys;
  char const *music;
  char const *expected;
};

// The hook lines and the messages of MUSIC, in the order written.
std::string
laid_out (Layout_case const &c)
{
  start_heads ();
  std::string text = std::string ("\\include \"") + VO_TUPLET_HOOKS + "\"\n"
                     + "\\layout { \\context { \\Voice\n";
  if (*c.bracket_keys)
    text += std::string ("\\override TupletBracket.stencil = #(show-bracket '(")
            + c.bracket_keys + "))\n";
  if (*c.number_keys)
    text += std::string ("\\override TupletNumber.stencil = #(show-number '(")
            + c.number_keys + "))\n";
  text += "} }\n" + std::string (c.music) + "\n";
  Request const r = engrave (text);
  std::istringstream in (r.log);
  std::string line, out;
  while (std::getline (in, line))
    if (line.rfind ("tup: ", 0) == 0 || line.rfind ("num: ", 0) == 0
        || line.find ("warning") != std::string::npos
        || line.find ("error") != std::string::npos)
      out += line + "\n";
  return out;
}

void
check_layout (std::vector<Layout_case> const &cases)
{
  for (Layout_case const &c : cases)
    EXPECT_EQ (laid_out (c), c.expected) << c.music;
}

// A hook over the middle piece of three that removes it once its
// positions are asked for.
char const *const middle_dies
  = "\\override TupletBracket.positions = #(lambda (g)"
    " (let ((p (vo:spanner-broken-into (vo:grob-original g))))"
    "   (if (and (= (length p) 3) (eq? g (cadr p))) (vo:grob-suicide! g))"
    "   (vo:tuplet-bracket::calc-positions g)))";
} // namespace

TEST (Tuplet_bracket, line_breaks)
{
  std::string const dying = std::string ("{ ") + middle_dies
                            + " \\tuplet 3/2 { c'2 d' e' \\break f' g' a'"
                              " \\break b' c'' d'' } }";
  check_layout ({
    // Unbroken: no neighbours.
    {"connect", "", "{ \\tuplet 3/2 { c'4 d' e' } }", "tup: connect=()\n"},
    // Two pieces (the second drawn first): the continued start 0.5 after
    // the line-start column, the continued end at the right edge of the
    // line-end column; each shows the edge text of its continued end.
    // The other ends are not continued.
    {"connect start-overshoot end-overshoot texts", "",
     "{ \\override TupletBracket.edge-text = #'(\"L\" . \"R\")"
     "  c'2 \\tuplet 3/2 { c'4 d' e' \\break f' g' a' } c'2 }",
     "tup: connect=(#t . #f) start-overshoot=0.5 end-overshoot=0.0 texts=(L)\n"
     "tup: connect=(#f . #t) start-overshoot=-0.12 end-overshoot=0.0"
     " texts=(R)\n"},
    // The overshoot moves both continued ends.
    {"connect start-overshoot end-overshoot", "",
     "{ \\override TupletBracket.break-overshoot = #'(1 . 2)"
     "  c'2 \\tuplet 3/2 { c'4 d' e' \\break f' g' a' } c'2 }",
     "tup: connect=(#t . #f) start-overshoot=-1.0 end-overshoot=0.0\n"
     "tup: connect=(#f . #t) start-overshoot=-0.12 end-overshoot=2.0\n"},
    // Three pieces; then the same with the middle one removed: the
    // others do not connect to it.
    {"connect", "",
     "{ \\tuplet 3/2 { c'2 d' e' \\break f' g' a' \\break b' c'' d'' } }",
     "tup: connect=(#t . #t)\ntup: connect=(#t . #f)\n"
     "tup: connect=(#f . #t)\n"},
    {"connect", "", dying.c_str (),
     "tup: piece 1 removed\ntup: connect=()\ntup: connect=()\n"},
    // Edge texts only where a piece continues.
    {"texts", "",
     "{ \\override TupletBracket.edge-text = #'(\"L\" . \"R\")"
     "  \\tuplet 3/2 { c'4 d' e' } }",
     "tup: texts=()\n"},
  });
}

TEST (Tuplet_bracket, horizontal_ends)
{
  check_layout ({
    // Lasting to the next note: 1.0 before its command column, from its
    // place or, asked for, from its extent's left edge, which is its place
    // here even with a bar line (end_before_later_column has one apart).
    {"before-ref before-edge", "",
     "{ \\set tupletFullLength = ##t \\tuplet 3/2 { c'4 d' e' } f'4 }",
     "tup: before-ref=1.0 before-edge=1.0\n"},
    {"before-ref before-edge", "",
     "{ c'2 \\set tupletFullLength = ##t \\tuplet 3/2 { c'4 d' e' } | f'1 }",
     "tup: before-ref=1.0 before-edge=1.0\n"},
    {"before-ref before-edge", "",
     "{ c'2 \\set tupletFullLength = ##t"
     "  \\override TupletBracket.full-length-to-extent = ##t"
     "  \\tuplet 3/2 { c'4 d' e' } | f'1 }",
     "tup: before-ref=1.0 before-edge=1.0\n"},
    {"before-ref", "",
     "{ \\set tupletFullLength = ##t"
     "  \\override TupletBracket.full-length-padding = #2.5"
     "  \\tuplet 3/2 { c'4 d' e' } f'4 }",
     "tup: before-ref=2.5\n"},
    // At a line end no padding.
    {"before-ref", "",
     "{ \\set tupletFullLength = ##t c'2 \\tuplet 3/2 { c'4 d' e' } \\break"
     "  f'1 }",
     "tup: before-ref=0.0\n"},
    // Above stems up the ends are the stems' (not the heads'); above stems
    // down the columns'; below stems down the stems' again, the right one
    // left of its head.
    {"at-stems at-columns", "", "{ \\tuplet 3/2 { c'4 d' e' } }",
     "tup: at-stems=(0.0 0.0) at-columns=(1.06 0.0)\n"},
    {"at-columns", "", "{ \\tupletUp \\tuplet 3/2 { c''4 d'' e'' } }",
     "tup: at-columns=(0.0 0.0)\n"},
    {"at-columns", "", "{ \\tuplet 3/2 { c''4 d'' e'' } }",
     "tup: at-columns=(0.0 -1.06)\n"},
  });
}

TEST (Tuplet_bracket, direction)
{
  check_layout ({
    // The majority of the stems.
    {"dir", "", "{ \\tuplet 3/2 { c'4 d' e' } }", "tup: dir=1\n"},
    {"dir", "", "{ \\tuplet 3/2 { c''4 d'' e'' } }", "tup: dir=-1\n"},
    {"dir", "", "{ \\tuplet 3/2 { c''4 d' e' } }", "tup: dir=1\n"},
    // A tie: away from the side where the notes stick out further.
    {"dir", "", "{ \\tuplet 2/2 { g4 d'' } }", "tup: dir=1\n"},
    {"dir", "", "{ \\tuplet 2/2 { a'4 b''' } }", "tup: dir=-1\n"},
    // Rests do not count; rests only: up.
    {"dir", "", "{ \\tuplet 3/2 { r4 d'' r } }", "tup: dir=-1\n"},
    {"dir", "", "{ \\tuplet 3/2 { r4 r r } }", "tup: dir=1\n"},
  });
}

TEST (Tuplet_bracket, visibility)
{
  check_layout ({
    // A beam over exactly the tuplet hides the bracket unless forced.
    {"drawn", "", "{ \\tuplet 3/2 { c'8[ d' e'] } }", "tup: drawn=#f\n"},
    {"drawn", "",
     "{ \\override TupletBracket.bracket-visibility = ##t"
     "  \\tuplet 3/2 { c'8[ d' e'] } }",
     "tup: drawn=#t\n"},
    {"drawn", "",
     "{ \\override TupletBracket.bracket-visibility = #'if-no-beam"
     "  \\tuplet 3/2 { c'8[ d' e'] } }",
     "tup: drawn=#f\n"},
    // A longer beam: drawn, unless no beam at all is asked for.
    {"drawn", "", "{ c'8[ \\tuplet 3/2 { d'16 e' f' } g'8] }",
     "tup: drawn=#t\n"},
    {"drawn", "",
     "{ \\override TupletBracket.bracket-visibility = #'if-no-beam"
     "  c'8[ \\tuplet 3/2 { d'16 e' f' } g'8] }",
     "tup: drawn=#f\n"},
    {"drawn", "",
     "{ \\override TupletBracket.bracket-visibility = #'if-no-beam"
     "  \\tuplet 3/2 { c'4 d' e' } }",
     "tup: drawn=#t\n"},
    // A beam over the tuplet, but the bracket lasts to the next note.
    {"drawn", "",
     "{ \\set tupletFullLength = ##t \\tuplet 3/2 { c'8[ d' e'] } f'4 }",
     "tup: drawn=#t\n"},
    // One column spans no time.
    {"drawn", "", "{ \\tuplet 1/1 { c'4 } }", "tup: drawn=#f\n"},
    {"drawn", "",
     "{ \\override TupletBracket.bracket-visibility = ##t"
     "  \\tuplet 1/1 { c'4 } }",
     "tup: drawn=#t\n"},
  });
}

TEST (Tuplet_bracket, placement)
{
  check_layout ({
    // Along a beam on its side: rising as the outer stem ends do, over
    // the outer edges of the stems, 1.1 above the last one.
    {"dy columns", "",
     "{ \\override TupletBracket.bracket-visibility = ##t"
     "  \\tuplet 3/2 { c'8[ e' g'] } }",
     "tup: dy=1.16 columns=(1.13 1.11 1.1)\n"},
    // A kneed beam, and a beam on the other side, are not followed: the
    // columns place the bracket, sloped by the outer notes.
    {"dy columns", "",
     "{ \\override TupletBracket.bracket-visibility = ##t"
     "  \\tuplet 3/2 { c'8[ \\stemDown c''' \\stemUp c'] } }",
     "tup: dy=0.0 columns=(5.17 1.1 5.17)\n"},
    {"dy columns", "",
     "{ \\override TupletBracket.bracket-visibility = ##t"
     "  \\tupletUp \\tuplet 3/2 { c''8[ e'' g''] } }",
     "tup: dy=0.7 columns=(2.53 1.82 1.11)\n"},
    // Without the staff: heads and outer edge rising slope the bracket
    // (fitted at the columns' places, left of the stems); an outer edge
    // falling, or heads that spread, keep it level.
    {"dy columns", "",
     "{ \\override TupletBracket.staff-padding = #'()"
     "  \\tuplet 3/2 { c'4 e' g' } }",
     "tup: dy=2.0 columns=(1.56 1.54 1.52)\n"},
    {"dy columns", "",
     "{ \\override TupletBracket.staff-padding = #'()"
     "  \\tuplet 3/2 { c'4 d' \\once \\override Stem.length = #1.5 e'4 } }",
     "tup: dy=0.0 columns=(1.6 1.1 3.18)\n"},
    {"dy columns", "",
     "{ \\override TupletBracket.staff-padding = #'()"
     "  \\tuplet 3/2 { <e' g'>4 f' <d' a'> } }",
     "tup: dy=0.0 columns=(1.6 2.1 1.1)\n"},
    // staff-padding keeps the line that far plus the padding off the
    // staff; a negative one does not count.
    {"dy staff", "",
     "{ \\override TupletBracket.staff-padding = #1.0"
     "  \\tuplet 3/2 { c'4 d' e' } }",
     "tup: dy=0.0 staff=2.1\n"},
    {"dy staff", "", "{ \\tuplet 3/2 { c'4 d' e' } }",
     "tup: dy=0.0 staff=1.35\n"},
    {"dy staff", "",
     "{ \\override TupletBracket.staff-padding = #-1"
     "  \\tuplet 3/2 { c'4 d' e' } }",
     "tup: dy=1.0 staff=-0.48\n"},
    // A script on the bracket's side is cleared, unless it is placed
    // outside the staff.
    {"scripts", "", "{ \\tuplet 3/2 { c'4 d'^> e' } }",
     "tup: scripts=(1.1)\n"},
    {"scripts", "",
     "{ \\tuplet 3/2 { c'4 \\once \\override Script.outside-staff-priority"
     "  = #100 d'^> e' } }",
     "tup: scripts=(0.12)\n"},
    // Nor when the bracket does not avoid scripts, or is placed outside
    // the staff itself.
    {"scripts", "",
     "{ \\override TupletBracket.avoid-scripts = ##f"
     "  \\tuplet 3/2 { c'4 d'^> e' } }",
     "tup: scripts=(0.12)\n"},
    {"scripts", "",
     "{ \\override TupletBracket.outside-staff-priority = #1"
     "  \\tuplet 3/2 { c'4 d'^> e' } }",
     "tup: scripts=(0.12)\n"},
    // Rests: level; skipped at the ends for the slope; one column.
    {"dy columns", "", "{ \\tuplet 3/2 { r4 r r } }",
     "tup: dy=0.0 columns=(1.91 1.91 1.91)\n"},
    {"dy columns", "",
     "{ \\override TupletBracket.staff-padding = #'()"
     "  \\tuplet 3/2 { r4 c' g' } }",
     "tup: dy=2.0 columns=(1.28 3.21 2.07)\n"},
    {"dy columns", "",
     "{ \\override TupletBracket.bracket-visibility = ##t"
     "  \\tuplet 1/1 { c''4 } }",
     "tup: dy=0.0 columns=(1.1)\n"},
    // The outer bracket clears the inner one and, by its padding, the
    // inner number.
    {"inner", "",
     "{ \\override TupletBracket.bracket-visibility = ##t"
     "  \\tuplet 3/2 { \\tuplet 3/2 { c'8 d' e' } f'4 g' } }",
     "tup: inner=()\ntup: inner=((1.4 1.1))\n"},
  });
}

TEST (Tuplet_number, against_kneed_beam)
{
  check_layout ({
    // Without a drawn bracket over a kneed beam: between the outer stems,
    // padding 0.3 beyond the middle stem's end at the beam.
    {"", "at-bracket between-stems beyond-stem",
     "{ \\tuplet 3/2 { c'8[ \\stemDown c''' \\stemUp c'] } }",
     "num: at-bracket=(0.0 -6.65) between-stems=0.0 beyond-stem=0.3\n"},
    {"", "between-stems beyond-stem",
     "{ \\tuplet 3/2 { c'8[ \\stemDown c''' \\stemUp e'] } }",
     "num: between-stems=0.0 beyond-stem=0.3\n"},
    // Not without knee-to-beam, nor with the bracket drawn.
    {"", "at-bracket",
     "{ \\override TupletNumber.knee-to-beam = ##f"
     "  \\tuplet 3/2 { c'8[ \\stemDown c''' \\stemUp c'] } }",
     "num: at-bracket=(0.0 0.0)\n"},
    {"", "at-bracket",
     "{ \\override TupletBracket.bracket-visibility = ##t"
     "  \\tuplet 3/2 { c'8[ \\stemDown c''' \\stemUp c'] } }",
     "num: at-bracket=(0.0 0.0)\n"},
    // A text wider than the room between the neighbours stays with the
    // bracket (each offset makes the check).
    {"", "at-bracket",
     "{ \\override TupletNumber.text = \"a rather long text\""
     "  \\tuplet 3/2 { c'8[ \\stemDown c''' \\stemUp c'] } }",
     "programming error: not enough space for tuplet number against beam\n"
     "programming error: not enough space for tuplet number against beam\n"
     "num: at-bracket=(0.0 0.0)\n"},
    // An accidental of the next column in its way: the number moves on
    // past it, keeping the padding.
    {"", "past-accidental",
     "{ \\tuplet 3/2 { g'8[ \\stemDown e''' \\stemUp dis''] } }",
     "num: past-accidental=0.3\n"},
  });
}
