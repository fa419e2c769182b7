#include "heads-fixture.hh"

namespace
{
void
define_printer_helpers ()
{
  start_heads ();
  eval_text (R"((begin
    (define (glyphs st)
      (let walk ((x (vo:stencil-expr st)))
        (cond ((string? x) (list x))
              ((pair? x) (append (walk (car x)) (walk (cdr x))))
              (else '()))))
    (define (lig . props) (item 'NoteHead props))
    (define (drawn . props)
      (vo:mensural-ligature::brew-ligature-primitive (apply lig props)))
    (define (round2 x) (/ (round (* 100 x)) 100))
    (define (ext st axis)
      (let ((e (vo:stencil-extent st axis)))
        (cons (round2 (car e)) (round2 (cdr e)))))
    (define (polygons st)
      (let walk ((x (vo:stencil-expr st)))
        (cond ((eq? x 'polygon) 1)
              ((pair? x) (+ (walk (car x)) (walk (cdr x))))
              (else 0))))
    (define five (staff '()))
    (define (on-five . props) (on five (apply lig props)))))");
}
} // namespace

TEST (Mensural_ligature, primitives)
{
  define_printer_helpers ();
  check_heads ({
    // The shapes by their glyphs; the font has no "r" forms, so a
    // brevis between lines keeps the plain glyph.
    {"(glyphs (drawn '(primitive . 4)))", "(\"noteheads.sM1mensural\")"},
    {"(glyphs (vo:mensural-ligature::brew-ligature-primitive"
     " (on-five '(primitive . 4) '(staff-position . 1))))",
     "(\"noteheads.sM1mensural\")"},
    {"(glyphs (drawn '(primitive . 8)))", "(\"noteheads.sM2ligmensural\")"},
    {"(glyphs (drawn '(primitive . 16)))", "(\"noteheads.sM3ligmensural\")"},
    {"(glyphs (drawn '(primitive . 8) '(style . blackpetrucci)))",
     "(\"noteheads.sM2blackligmensural\")"},
    {"(glyphs (drawn '(primitive . 16) '(style . semipetrucci)))",
     "(\"noteheads.sM3semiligmensural\")"},
    // A stem: 2.5 staff spaces down or up at the left.
    {"(ext (drawn '(primitive . 6) '(thickness . 0.13) '(head-width . 1.3)) 1)",
     "(-2.5 . 0.69)"},
    {"(ext (drawn '(primitive . 5) '(thickness . 0.13) '(head-width . 1.3)) 1)",
     "(-0.68 . 2.5)"},
    // The stem bit alone, without a shape, draws nothing.
    {"(list (ext (drawn '(primitive . 2)) 0) (ext (drawn '(primitive . 2)) 1))",
     "((0.0 . 0.0) (0.0 . 0.0))"},
    // A longa's join down reaches 0.25 t + 2.5 further than a brevis's.
    {"(round2 (- (car (vo:stencil-extent (drawn '(primitive . 4) '(add-join . #t)"
     " '(delta-position . -6) '(thickness . 0.13) '(head-width . 1.3)) 1))"
     " (car (vo:stencil-extent (drawn '(primitive . 8) '(add-join . #t)"
     " '(delta-position . -6) '(thickness . 0.13) '(head-width . 1.3)) 1))))",
     "2.53"},
    {"(ext (drawn '(primitive . 4) '(add-join . #t) '(delta-position . 3)"
     " '(thickness . 0.13) '(head-width . 1.3)) 1)",
     "(-0.68 . 1.5)"},
  });
}

TEST (Mensural_ligature, flexa_halves)
{
  define_printer_helpers ();
  check_heads ({
    // Level: no slope, no correction; the halves meet in the middle.
    {"(list (ext (drawn '(primitive . 32) '(flexa-interval . 0)"
     " '(thickness . 0.13) '(head-width . 1.065)) 0)"
     " (ext (drawn '(primitive . 32) '(flexa-interval . 0)"
     " '(thickness . 0.13) '(head-width . 1.065)) 1))",
     "((0.0 . 1.0) (-0.5 . 0.5))"},
    // Descending by a step: the first half falls, lowered by the
    // correction.
    {"(ext (drawn '(primitive . 34) '(flexa-interval . -2)"
     " '(thickness . 0.13) '(head-width . 1.065)) 1)",
     "(-2.5 . 0.6)"},
    // The second half carries the right edge, half the thickness right.
    {"(ext (drawn '(primitive . 64) '(flexa-interval . -2)"
     " '(thickness . 0.2) '(head-width . 1.1)) 0)",
     "(0.1 . 1.1)"},
    // Filled for blackpetrucci, outlined (three pieces) otherwise.
    {"(map (lambda (style) (polygons (drawn '(primitive . 32) (cons 'style style)"
     " '(flexa-interval . -2) '(thickness . 0.13))))"
     " '(blackpetrucci semipetrucci mensural))", "(1 3 3)"},
    // A flexa width that is no positive number counts as 2.
    {"(ext (drawn '(primitive . 32) '(flexa-width . 0) '(flexa-interval . 0)"
     " '(thickness . 0.13)) 0)", "(0.0 . 1.0)"},
  });
}

TEST (Mensural_ligature, faults)
{
  define_printer_helpers ();
  check_heads ({
    {"(ext (drawn) 0)", "(0.0 . 0.0)",
     "programming error: Mensural_ligature: undefined primitive -> ignoring"
     " grob\ncontinuing, cross fingers\n"},
    {"(ext (drawn '(primitive . 12)) 0)", "(0.0 . 0.0)",
     "programming error: Mensural_ligature: unexpected case fall-through\n"
     "continuing, cross fingers\n"},
    // A join with nowhere to go is left out; the head is still drawn.
    {"(glyphs (drawn '(primitive . 4) '(add-join . #t) '(delta-position . 0)))",
     "(\"noteheads.sM1mensural\")",
     "programming error: Mensural_ligature: (join_right == 0)\n"
     "continuing, cross fingers\n"},
    // The ligature spanner draws nothing.
    {"(vo:mensural-ligature::print (spanner 'MensuralLigature '()))", "()"},
  });
}
