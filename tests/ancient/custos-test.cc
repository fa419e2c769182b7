#include "heads-fixture.hh"

namespace
{
void
define_custos_helpers ()
{
  start_heads ();
  eval_text (R"((begin
    (define (glyphs st)
      (let walk ((x (if (vo:stencil? st) (vo:stencil-expr st) st)))
        (cond ((string? x) (list x))
              ((pair? x) (append (walk (car x)) (walk (cdr x))))
              (else '()))))
    (define five (staff '()))
    (define (custos . props)
      (glyphs (vo:custos::print (on five (item 'Custos props)))))))");
}
} // namespace

TEST (Custos, glyph_names)
{
  define_custos_helpers ();
  check_heads ({
    // Below the neutral position up, above it down; on a line 1.
    {"(custos '(staff-position . -3))", "(\"custodes.mensural.u0\")"},
    {"(custos '(staff-position . -2))", "(\"custodes.mensural.u1\")"},
    {"(custos '(staff-position . 3))", "(\"custodes.mensural.d0\")"},
    {"(custos '(style . vaticana) '(staff-position . 4))",
     "(\"custodes.vaticana.d1\")"},
    {"(custos '(style . medicaea) '(staff-position . -1))",
     "(\"custodes.medicaea.u0\")"},
    {"(custos '(style . hufnagel) '(staff-position . 1))",
     "(\"custodes.hufnagel.d0\")"},
    // Ledger lines count as lines.
    {"(custos '(staff-position . 6))", "(\"custodes.mensural.d1\")"},
    {"(custos '(staff-position . -7))", "(\"custodes.mensural.u0\")"},
    {"(custos '(staff-position . -8))", "(\"custodes.mensural.u1\")"},
    // At the neutral position the neutral direction decides; anything
    // but an integer from -1 to 1 counts as 0, which points down.
    {"(map (lambda (d) (car (custos '(staff-position . 2)"
     " '(neutral-position . 2) (cons 'neutral-direction d))))"
     " '(1 0 -1 \"x\" 2 1.0))",
     "(\"custodes.mensural.u1\" \"custodes.mensural.d1\""
     " \"custodes.mensural.d1\" \"custodes.mensural.d1\""
     " \"custodes.mensural.d1\" \"custodes.mensural.d1\")"},
    // The definition's direction is -1: down on the middle line.
    {"(custos '(staff-position . 0))", "(\"custodes.mensural.d1\")"},
    {"(custos '(staff-position . 0) '(neutral-direction . 1))",
     "(\"custodes.mensural.u1\")"},
    // A neutral position that is no integer is 0.
    {"(custos '(staff-position . -1) '(neutral-position . \"x\"))",
     "(\"custodes.mensural.u0\")"},
    {"(custos '(staff-position . -1) '(neutral-position . 0.5))",
     "(\"custodes.mensural.u0\")"},
    // A style that is no symbol is mensural.
    {"(custos '(staff-position . 4) '(style . \"vaticana\"))",
     "(\"custodes.mensural.d1\")"},
  });
}

TEST (Custos, missing_glyph)
{
  define_custos_helpers ();
  check_heads ({
    {"(vo:custos::print (on five (item 'Custos '((style . foo)"
     " (staff-position . 4)))))",
     "()", "warning: custos `custodes.foo.d1' not found\n"},
  });
}
