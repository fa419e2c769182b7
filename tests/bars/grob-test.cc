// Clefs, clef modifiers, bar lines and time signatures drawn from the
// data files' definitions, on test grobs with the project's music font.

#include "bars-test.hh"

#include "bar-line.hh"

#include "item.hh"
#include "system.hh"
#include "vora-guile-macros.hh"
#include "warn.hh"

#include <gtest/gtest.h>

namespace
{
// (test-pieces ITEM SYSTEM): ITEM broken at a line break, its pieces
// (end-of-line beginning-of-line).
SCM
test_pieces (SCM item, SCM system)
{
  // Either conversion gives a null pointer when the value is of another class, and dynamic_cast
  // passes a null through, so the one check below covers both arguments; the answer is then #f.
  Item *it = unsmob<Item> (item);
  System *s = dynamic_cast<System *> (unsmob<Grob> (system));
  if (!it || !s)
    return SCM_BOOL_F;
  // The pieces are looked up only after this call, which makes them. ITEM has to be one that
  // breaks, since both results are dereferenced directly.
  it->break_breakable_item (s);
  // LEFT is the piece that ends a line and RIGHT the one that starts the next; in-three takes them
  // as car and cadr and puts the unbroken item between them.
  return scm_list_2 (it->find_prebroken_piece (LEFT)->self_cell (),
                     it->find_prebroken_piece (RIGHT)->self_cell ());
}
} // namespace

// Called from SetUp before every test of the fixture, but it does its work in the first call only.
// The tables and the system it defines are therefore shared by all later tests. It must return
// void, because ASSERT_EQ leaves the function with a plain return.
void
define_bars_helpers ()
{
  static bool done = false;
  if (done)
    return;
  // Set before the work, so that a failing setup is reported by the first test that calls it and
  // not tried again by the next ones.
  done = true;
  start_fonts ();
  // Two required arguments, no optional ones and no rest list. The C++ function is in the unnamed
  // namespace, so this binding is how the Scheme helpers reach it.
  scm_c_define_gsubr ("test-pieces", 2, 0, 0,
                      reinterpret_cast<scm_t_subr> (test_pieces));
  // One `begin' form, whose value `ok' shows that every definition in it went through. A filled
  // box holds its reach from the origin as four distances, so leaves subtracts the left and lower
  // ones: 0, 0.16, 2, 2 at the origin become (box 0.0 0.16 -2.0 2.0). An expression of an unknown
  // kind is listed as it stands, and so shows up in a comparison. Dividing by 1000.0 makes each
  // number inexact, hence 0.0 and not 0 in the expected texts.
  Evaluated e = eval (R"((begin
  (define tp (vo:make-output-def))
  (for-each (lambda (kv) (vo:output-def-set-variable! tp (car kv) (cdr kv)))
            `((output-scale . ,(/ 7.029196070291961 4)) (text-font-size . 11)
              (fonts . ,default-font-tree) (staff-space . 1)
              (line-thickness . 0.1)
              (font-defaults . ((font-encoding . zintMusic)))
              (text-font-defaults . ((font-family . roman)))))
  ;; A grob of definition NAME with the entries PROPS in front.
  (define (grob name . props)
    (vo:make-test-grob (append props (assq-ref all-grob-descriptions name)) tp))
  (define sys (grob 'System))
  ;; PROPERTY of G at the end of a line, unbroken and at the start of one.
  (define (in-three g property)
    (let ((p (test-pieces g sys)))
      (map (lambda (x) (vo:grob-property x property))
           (list (car p) g (cadr p)))))
  (define (round3 x) (/ (round (* 1000 x)) 1000.0))
  ;; The leaves of a stencil: (box x0 x1 y0 y1) and (glyph NAME x y),
  ;; translations applied, rounded.
  (define (leaves stencil)
    (let walk ((e (vo:stencil-expr stencil)) (dx 0) (dy 0))
      (cond ((not (pair? e)) '())
            ((eq? (car e) 'combine-stencil)
             (apply append (map (lambda (x) (walk x dx dy)) (cdr e))))
            ((eq? (car e) 'translate-stencil)
             (walk (caddr e) (+ dx (car (cadr e))) (+ dy (cdr (cadr e)))))
            ((eq? (car e) 'round-filled-box)
             (list (list 'box (round3 (- dx (list-ref e 1)))
                         (round3 (+ dx (list-ref e 2)))
                         (round3 (- dy (list-ref e 3)))
                         (round3 (+ dy (list-ref e 4))))))
            ((eq? (car e) 'named-glyph)
             (list (list 'glyph (caddr e) (round3 dx) (round3 dy))))
            (else (list e)))))
  'ok))");
  ASSERT_EQ (e.value, "ok") << e.log;
}

namespace
{
class Bars_grob : public testing::Test
{
protected:
  void SetUp () override { define_bars_helpers (); }
};

// An expression and the written form of its result: strings keep their quotes, and an exact 0
// differs from 0.0.
struct Case
{
  char const *expr;
  char const *value;
  // Left out, it demands silence: a row that logs anything unexpected fails even when its value is
  // right.
  char const *log = "";
};

// Taking the array by reference lets N be deduced from the table. The EXPECT macros do not stop
// the test, so one bad row does not hide the others, and each failure prints its expression.
template <size_t N>
void
check (Case const (&cases)[N])
{
  for (Case const &c : cases)
    {
      Evaluated e = eval (c.expr);
      EXPECT_EQ (e.value, c.value) << c.expr << "\n" << e.log;
      EXPECT_EQ (e.log, c.log) << c.expr;
    }
}

TEST_F (Bars_grob, clef_glyph_names_and_stencils)
{
  // The change form of the glyph goes to the first two places only: a clef at the start of a line
  // is full size even after a change. In the row of the dying clef, glyph-name is read first
  // because computing it is what kills the grob. A staff position is half a staff space, so -2
  // gives the offset -1.0.
  Case const cases[] = {
    // By break direction: end of line, unbroken, start of line.
    {"(in-three (grob 'Clef '(glyph . \"clefs.G\")) 'glyph-name)",
     "(\"clefs.G\" \"clefs.G\" \"clefs.G\")"},
    {"(in-three (grob 'Clef '(glyph . \"clefs.F\") '(non-default . #t))"
     " 'glyph-name)",
     "(\"clefs.F_change\" \"clefs.F_change\" \"clefs.F\")"},
    {"(in-three (grob 'Clef '(glyph . \"clefs.F\") '(non-default . #t)"
     " '(full-size-change . #t)) 'glyph-name)",
     "(\"clefs.F\" \"clefs.F\" \"clefs.F\")"},
    // Only #t counts.
    {"(in-three (grob 'Clef '(glyph . \"clefs.C\") '(non-default . 1))"
     " 'glyph-name)",
     "(\"clefs.C\" \"clefs.C\" \"clefs.C\")"},
    // No string glyph: the clef dies.
    {"(let ((c (grob 'Clef '(glyph . clefs.G))))"
     " (vo:grob-property c 'glyph-name) (vo:grob-basic-properties c))",
     "()"},
    // No string glyph-name: no stencil.
    {"(vo:clef::print (grob 'Clef '(glyph-name . 5)))", "()"},
    {"(vo:stencil-empty? (vo:clef::print (grob 'Clef '(glyph-name . \"clefs.X\"))))",
     "#t", "warning: clef `clefs.X' not found\n"},
    {"(leaves (vo:clef::print (grob 'Clef '(glyph . \"clefs.G\"))))",
     "((glyph \"clefs.G\" 0.0 0.0))"},
    // Placed at its staff position.
    {"(vo:grob-property (grob 'Clef '(staff-position . -2)) 'Y-offset)",
     "-1.0"},
  };
  check (cases);
}

TEST_F (Bars_grob, clef_modifier_alignment)
{
  // The clef has to be the X parent (axis 0) before the alignment is read, since the modifier
  // finds the glyph through it. The glyph without "clefs." is the key into clef-alignments, whose
  // entries are pairs; with (0.5 . 0.7), direction 1 yields 0.7.
  eval (R"((define (modifier glyph direction)
    (let ((clef (grob 'Clef `(glyph . ,glyph)))
          (m (grob 'ClefModifier `(direction . ,direction))))
      (vo:grob-set-parent! m 0 clef)
      (vo:grob-property m 'parent-alignment-X))))");
  Case const cases[] = {
    {"(modifier \"clefs.G\" -1)", "-0.2"},
    {"(modifier \"clefs.G\" 1)", "0.1"},
    {"(modifier \"clefs.F\" -1)", "-0.3"},
    {"(modifier \"clefs.F\" 0)", "-0.2"},
    // Every "clefs." goes.
    {"(modifier \"clefs.clefs.Gclefs.\" 1)", "0.1"},
    // A name not in the table, no glyph: 0.
    {"(modifier \"clefs.tab\" -1)", "0"},
    {"(modifier 7 -1)", "0"},
    // Names are UTF-8 text.
    {"(let ((clef (grob 'Clef '(glyph . \"clefs.\u00e9\")))"
     "      (m (grob 'ClefModifier '(direction . 1)"
     "               '(clef-alignments . ((\u00e9 . (0.5 . 0.7)))))))"
     "  (vo:grob-set-parent! m 0 clef)"
     "  (vo:grob-property m 'parent-alignment-X))",
     "0.7"},
    // A direction that is no -1, 0 or 1: the first member.
    {"(modifier \"clefs.G\" 2)", "-0.2"},
    {"(modifier \"clefs.G\" 1.0)", "-0.2"},
    // Its visibility is its clef's.
    {"(let ((clef (grob 'Clef '(break-visibility . #(#t #f #f))))"
     "      (m (grob 'ClefModifier)))"
     "  (vo:grob-set-parent! m 0 clef)"
     "  (vo:grob-property m 'break-visibility))",
     "#(#t #f #f)"},
  };
  check (cases);
}

TEST_F (Bars_grob, bar_line_glyph_names)
{
  // Each result lists the end of a line, the unbroken bar and the start of a line. A double repeat
  // is shared out: ":..:" leaves ":|." before the break and ".|:" after it. A start repeat moves
  // wholly to the new line and leaves a plain "|" behind.
  Case const cases[] = {
    {"(in-three (grob 'BarLine) 'glyph-name)", "(\"|\" \"|\" \"\")"},
    {"(in-three (grob 'BarLine '(glyph . \"\")) 'glyph-name)",
     "(\"\" \"\" \"\")"},
    {"(in-three (grob 'BarLine '(glyph . \".|:\")) 'glyph-name)",
     "(\"|\" \".|:\" \".|:\")"},
    {"(in-three (grob 'BarLine '(glyph . \":|.\")) 'glyph-name)",
     "(\":|.\" \":|.\" \"\")"},
    {"(in-three (grob 'BarLine '(glyph . \":..:\")) 'glyph-name)",
     "(\":|.\" \":..:\" \".|:\")"},
    {"(in-three (grob 'BarLine '(glyph . \"||\")) 'glyph-name)",
     "(\"||\" \"||\" \"\")"},
    {"(vo:grob-property (grob 'BarLine '(glyph . 3)) 'glyph-name)", "()"},
  };
  check (cases);
}

// Parts are set from left to right with a kern between them. For ".|:" the thick line ends at 0.5,
// the thin one runs from 0.8 to 0.96, and the dots start at 0.96 + 0.3 = 1.26. For ":..:" the dots
// end at 0.4, the thick lines start at 0.7 and 1.5, and the last dots at 2.0 + 0.3 = 2.3.
TEST_F (Bars_grob, bar_line_stencils)
{
  // Line thickness 0.1: thin 0.16, thick 0.5, kern 0.3; a five-line staff
  // reaches from -2 to 2; dots (0.4 wide) at half a staff space from the
  // middle.
  Case const cases[] = {
    {"(leaves (vo:grob-property (grob 'BarLine) 'stencil))",
     "((box 0.0 0.16 -2.0 2.0))"},
    {"(leaves (vo:grob-property (grob 'BarLine '(glyph . \".|:\")) 'stencil))",
     "((box 0.0 0.5 -2.0 2.0) (box 0.8 0.96 -2.0 2.0)"
     " (glyph \"dots.dot\" 1.26 0.5) (glyph \"dots.dot\" 1.26 -0.5))"},
    {"(leaves (vo:grob-property (grob 'BarLine '(glyph . \":..:\")) 'stencil))",
     "((glyph \"dots.dot\" 0.0 0.5) (glyph \"dots.dot\" 0.0 -0.5)"
     " (box 0.7 1.2 -2.0 2.0) (box 1.5 2.0 -2.0 2.0)"
     " (glyph \"dots.dot\" 2.3 0.5) (glyph \"dots.dot\" 2.3 -0.5))"},
    // Nothing to draw: empty, so no bar line for spacing.
    {"(vo:stencil-empty? (vo:grob-property (grob 'BarLine '(glyph . \"\")) 'stencil))",
     "#t"},
    {"(vo:stencil-empty? (vo:grob-property (grob 'BarLine '(glyph . \"x\")) 'stencil))",
     "#t", "warning: unknown bar type `x'\n"},
    {"(let ((e (vo:grob-property (grob 'BarLine '(glyph . \"|\")) 'X-extent)))"
     " (map round3 (list (car e) (cdr e))))",
     "(0.0 0.16)"},
  };
  check (cases);
}

// Style C has signs for 4/4 and 2/2 alone; 3/4 falls back to digits. The 12/8 row measures ink,
// each glyph's extent moved by its place: the 1 starts at 0, the 2 touches it, and the middle of
// the 8 lies under the middle of the pair.
TEST_F (Bars_grob, time_signature_stencils)
{
  // The style is a rest argument: given, it adds one entry in front of the definition; left out,
  // it adds none.
  eval (R"((define (signature fraction . style)
    (leaves (vo:grob-property
             (apply grob 'TimeSignature `(fraction . ,fraction)
                    (map (lambda (s) `(style . ,s)) style))
             'stencil))))");
  // The width of a digit's glyph.
  eval (R"((define (width name)
    (let ((e (vo:stencil-extent (vo:font-get-glyph
                                 (vo:grob-default-font (grob 'TimeSignature))
                                 name) 0)))
      (- (cdr e) (car e)))))");
  // Digits at staff positions 2 and -2, the narrower 3 centred over the 4.
  Case const cases[] = {
    {"(signature '(3 . 4))",
     "((glyph \"timesig.3\" 0.018 1.0) (glyph \"timesig.4\" -0.08 -1.0))"},
    {"(signature '(4 . 4) 'C)", "((glyph \"timesig.common\" 0.0 0.0))"},
    {"(signature '(2 . 2) 'C)", "((glyph \"timesig.cut\" 0.0 0.0))"},
    {"(signature '(3 . 4) 'C)",
     "((glyph \"timesig.3\" 0.018 1.0) (glyph \"timesig.4\" -0.08 -1.0))"},
    {"(vo:grob-property (grob 'TimeSignature) 'stencil)", "()"},
    {"(vo:grob-property (grob 'TimeSignature '(fraction . 5)) 'stencil)", "()"},
    // The 8 centred under the 12.
    {"(let* ((l (signature '(12 . 8)))"
     "       (ink (lambda (leaf)"
     "              (let ((e (vo:stencil-extent"
     "                        (vo:font-get-glyph"
     "                         (vo:grob-default-font (grob 'TimeSignature))"
     "                         (cadr leaf)) 0)))"
     "                (cons (+ (caddr leaf) (car e)) (+ (caddr leaf) (cdr e))))))"
     "       (middle (lambda (i) (/ (+ (car i) (cdr i)) 2)))"
     "       (one (ink (list-ref l 0))) (two (ink (list-ref l 1)))"
     "       (eight (ink (list-ref l 2))))"
     "  (list (map cadr l) (map cadddr l) (round3 (car one))"
     "        (round3 (- (car two) (cdr one)))"
     "        (round3 (- (middle eight) (/ (+ (car one) (cdr two)) 2)))))",
     "((\"timesig.1\" \"timesig.2\" \"timesig.8\") (1.0 1.0 -1.0) 0.0 0.0 0.0)"},
  };
  check (cases);
}

// The test that spacing and break alignment use, on real bar lines.
TEST_F (Bars_grob, non_empty_barline)
{
  struct
  {
    char const *grob;
    // The expected answer, not whether something is visible: the clef row has a stencil and still
    // expects false.
    bool drawn;
  } const cases[] = {
    {"(grob 'BarLine)", true},
    {"(grob 'BarLine '(glyph . \":..:\"))", true},
    {"(grob 'BarLine '(glyph . \"\"))", false},
    {"(grob 'BarLine '(glyph . \"x\"))", false},
    {"(grob 'BarLine '(glyph . 7))", false},
    // Drawn, but no bar line.
    {"(grob 'Clef '(glyph . \"clefs.G\"))", false},
  };
  for (auto const &c : cases)
    {
      // Captured for each row and not compared, as drawing the glyph "x" logs a warning.
      Log_capture capture;
      // Evaluated directly, because the test needs the grob itself and eval hands back text.
      SCM g = scm_c_eval_string (c.grob);
      EXPECT_EQ (Bar_line::non_empty_barline (unsmob<Grob> (g)), c.drawn)
        << c.grob;
      // Keeps the grob reachable until the check is over. Only the raw pointer is in use during
      // the call, and the collector could otherwise free the object under it.
      scm_remember_upto_here_1 (g);
    }
  // A null grob is a valid argument and counts as no bar line.
  EXPECT_FALSE (Bar_line::non_empty_barline (nullptr));
}

// What \clef sets: glyph, position, transposition and middle C.
TEST_F (Bars_grob, clef_settings)
{
  // Drops the names and keeps the values, in the order that the row with `map car' fixes. Middle C
  // lies 4 positions below a G clef, 4 above an F clef and on a C clef: treble gives -2 - 4 = -6.
  // A suffix N moves by N - 1 steps, down for _ and up for ^, and middle C goes the other way:
  // treble_8 has -7 and -6 + 7 = 1, bass^15 has 14 and 6 - 14 = -8. Unknown names are asked of
  // clef-settings itself, since its #f is no list to map over.
  eval ("(define (settings name) (map cdr (clef-settings name)))");
  Case const cases[] = {
    {"(settings \"treble\")", "(\"clefs.G\" -2 0 -6 -6)"},
    {"(settings \"french\")", "(\"clefs.G\" -4 0 -8 -8)"},
    {"(settings \"bass\")", "(\"clefs.F\" 2 0 6 6)"},
    {"(settings \"alto\")", "(\"clefs.C\" 0 0 0 0)"},
    {"(settings \"tenor\")", "(\"clefs.C\" 2 0 2 2)"},
    {"(settings \"percussion\")", "(\"clefs.percussion\" 0 0 0 0)"},
    {"(settings \"treble_8\")", "(\"clefs.G\" -2 -7 1 1)"},
    {"(settings \"bass^15\")", "(\"clefs.F\" 2 14 -8 -8)"},
    {"(settings \"alto_1\")", "(\"clefs.C\" 0 0 0 0)"},
    {"(map car (clef-settings \"bass\"))",
     "(clefGlyph clefPosition clefTransposition middleCClefPosition"
     " middleCPosition)"},
    // Unknown names and suffixes.
    {"(map clef-settings '(\"tuba\" \"treble_0\" \"treble_\" \"treble_x\""
     " \"bass^-8\" \"_8\"))",
     "(#f #f #f #f #f #f)"},
  };
  check (cases);
}
} // namespace
