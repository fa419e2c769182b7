/*
 * Checks flags hung on literal stems: the glyph name chosen, the glyphs drawn, and the offsets and
 * width. Scheme helpers build a flag whose X parent is a stem, and the cases read its properties
 * or call the flag callbacks on it. Direction, duration log and stem end all come from that stem,
 * so a flag without its parent set would have nothing to measure.
 */
#include "stems-fixture.hh"

namespace
{
// Defines the procedures anew on each call, with the same result. glyphs walks a stencil
// expression depth first and keeps its strings, so its list shows nesting order as well as
// content; an empty stencil gives ().
void
define_flags ()
{
  // Comes first because flag calls stem, note and item, which the text below does not define.
  start_stems ();
  eval_text (R"((begin
    (define (glyphs st)
      (let walk ((x (vo:stencil-expr st)))
        (cond ((string? x) (list x))
              ((pair? x) (append (walk (car x)) (walk (cdr x))))
              (else '()))))
    ;; A flag on a stem of the given direction and duration log.
    (define (flag dir log . props)
      (let ((s (stem (list (note 0)) (cons 'direction dir)
                     (cons 'duration-log log)
                     '(stem-begin-position . 0) '(length . 7))))
        (let ((f (item 'Flag props)))
          (vo:grob-set-parent! f 0 s)
          f)))))");
}
} // namespace

// Only direction 1 gives the letter u; the stem with direction 0 gets d, as in flags.d5. A style
// stands before that letter, as in flags.no-flagu3. A missing stroke still leaves the flag drawn,
// while a missing flag glyph leaves nothing.
TEST (Flag, glyph_names_and_stencils)
{
  define_flags ();
  check_heads ({
    {"(map (lambda (dl) (prop (apply flag dl) 'glyph-name))"
     " '((1 3) (-1 4) (1 10) (0 5) (-1 8)))",
     "(\"flags.u3\" \"flags.d4\" \"flags.u10\" \"flags.d5\" \"flags.d8\")"},
    {"(map (lambda (dl) (glyphs (vo:flag::print (apply flag dl))))"
     " '((1 3) (-1 4) (1 10) (-1 10)))",
     "((\"flags.u3\") (\"flags.d4\") (\"flags.u10\") (\"flags.d10\"))"},
    // no-flag draws nothing; its name is still built.
    {"(let ((f (flag 1 3 '(style . no-flag))))"
     " (list (prop f 'glyph-name) (vo:stencil-expr (vo:flag::print f))))",
     "(\"flags.no-flagu3\" ())"},
    {"(glyphs (vo:flag::print (flag 1 11)))", "()",
     "warning: flag `flags.u11' not found\n"},
    {"(glyphs (vo:flag::print (flag 1 3 '(glyph-name . 7))))", "()",
     "warning: flag `' not found\n"},
    // Strokes: a missing one warns; the grace slash is laid over.
    {"(glyphs (vo:flag::print (flag 1 3 '(stroke-style . \"zzz\"))))",
     "(\"flags.u3\")", "warning: flag stroke `uzzz' not found\n"},
    {"(glyphs (vo:flag::print (flag -1 3 '(stroke-style . \"grace\"))))",
     "(\"flags.dgrace\" \"flags.d3\")"},
    {"(map (lambda (ss) (glyphs (vo:flag::print (flag 1 3 (cons 'stroke-style ss)))))"
     " '(\"\" x))",
     "((\"flags.u3\") (\"flags.u3\"))"},
    {"(vo:flag::glyph-name 'x)",
     "error wrong-type-arg vo:flag::glyph-name: Wrong type argument in"
     " position 1 (expecting Grob): x"},
  });
}

// The digit after the direction letter is 0 for a stem ending on a line and 1 for a space; the
// duration log 3 follows it. These cases build their own stems because flag fixes the length at 7.
TEST (Flag, mensural_digit)
{
  define_flags ();
  check_heads ({
    // The stem's end in half spaces, rounded half to even: 2.5 gives 2
    // (a line), 3.5 gives 4 (a line), 3 a space.
    {"(map (lambda (len)"
     "  (let* ((s (stem (list (note 0)) '(direction . 1) '(duration-log . 3)"
     "                  '(stem-begin-position . 0) (cons 'length len)))"
     "         (f (item 'Flag '((style . mensural)))))"
     "    (vo:grob-set-parent! f 0 s)"
     "    (prop f 'glyph-name)))"
     " '(2.5 3.5 3))",
     "(\"flags.mensuralu03\" \"flags.mensuralu03\" \"flags.mensuralu13\")"},
  });
}

// The expected heights depend on the helper's stem: 7 half spaces from 0 end at 3.5 staff spaces,
// and 0.04 less gives 3.46. Changing that length changes them.
TEST (Flag, placement)
{
  define_flags ();
  check_heads ({
    // The Y offset lies half a blot inside the stem's end.
    {"(map (lambda (d) (round3 (vo:flag::calc-y-offset (flag d 3)))) '(1 -1))",
     "(3.46 -3.46)"},
    {"(map (lambda (d) (round3 (vo:flag::pure-calc-y-offset (flag d 3) 0 0)))"
     " '(1 -1))",
     "(3.46 -3.46)"},
    // A centre stem: its lower end, no blot.
    {"(round3 (vo:flag::calc-y-offset (flag 0 3)))", "0.0"},
    // An empty stem extent: 0.
    {"(let* ((s (stem '())) (f (item 'Flag '())))"
     " (vo:grob-set-parent! f 0 s) (vo:flag::calc-y-offset f))",
     "0.0"},
    {"(let ((f (flag 1 3)))"
     " (list (round3 (vo:flag::calc-x-offset f))"
     "       (near? (car (vo:flag::width f))"
     "              (- (car (vo:stencil-extent (vo:flag::print f) 0)) 0.06))))",
     "(0.06 #t)"},
    {"(vo:flag::width (flag 1 3 '(stencil . #f)))", "(0.0 . 0.0)"},
  });
}
