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
        (cond ((string? x) (if (string-null? x) '() (list x)))
              ((pair? x) (append (walk (car x)) (walk (cdr x))))
              (else '()))))
    (define (drawn . props)
      (vo:vaticana-ligature::brew-ligature-primitive (item 'NoteHead props)))
    (define (round3 x) (/ (round (* 1000 x)) 1000))
    (define (ext st axis)
      (let ((e (vo:stencil-extent st axis)))
        (cons (round3 (car e)) (round3 (cdr e)))))
    (define five (staff '()))
    (define (on-five . props)
      (vo:vaticana-ligature::brew-ligature-primitive
       (on five (item 'NoteHead props))))
    ;; The length of a cauda below a punctum on the five-line staff.
    (define (cauda step pos)
      (- (car (vo:stencil-extent
               (on-five '(glyph-name . "vaticana.punctum") '(add-cauda . #t)
                        (cons 'delta-position step) (cons 'staff-position pos))
               1))))))");
}
} // namespace

TEST (Vaticana_ligature, primitives)
{
  define_printer_helpers ();
  check_heads ({
    // A punctum: the font's glyph alone, moved by x-offset.
    {"(glyphs (drawn '(glyph-name . \"vaticana.punctum\")))",
     "(\"noteheads.svaticana.punctum\")"},
    {"(list (ext (drawn '(glyph-name . \"vaticana.punctum\")) 0)"
     " (ext (drawn '(glyph-name . \"vaticana.punctum\") '(x-offset . -0.54)) 0))",
     "((0.0 . 0.64) (-0.54 . 0.1))"},
    // A virga on a line: a stem 1.3 down at the right edge, the line
    // thickness wide.
    {"(let ((st (on-five '(glyph-name . \"vaticana.punctum\") '(add-stem . #t)"
     " '(staff-position . 0))))"
     " (list (ext st 0) (ext st 1)))",
     "((0.0 . 0.64) (-1.3 . 0.408))"},
    // A join of 3 steps: 1.5 staff spaces up at the right edge.
    {"(ext (drawn '(glyph-name . \"vaticana.punctum\") '(add-join . #t)"
     " '(delta-position . 3)) 1)",
     "(-0.404 . 1.5)"},
    {"(ext (drawn '(glyph-name . \"vaticana.punctum\") '(add-join . #t)"
     " '(delta-position . -2) '(thickness . 2)) 0)",
     "(0.0 . 0.64)"},
    // The second head of a flexa draws nothing but takes half its width.
    {"(let ((st (drawn '(glyph-name . \"\"))))"
     " (list (glyphs st) (ext st 0) (ext st 1)))",
     "(() (0.0 . 1.0) (0.0 . 0.0))"},
    {"(ext (drawn '(glyph-name . \"\") '(flexa-width . 3)) 0)", "(0.0 . 1.5)"},
    // The ligature spanner draws nothing.
    {"(vo:vaticana-ligature::print (spanner 'VaticanaLigature '()))", "()"},
  });
}

TEST (Vaticana_ligature, flexa)
{
  define_printer_helpers ();
  check_heads ({
    // A third down: the band's middle from 0 to -1.1, 0.84 thick at its
    // start and 0.6 at its end (0.99 of them), moved up by 0.1; its
    // lower edge bulges 0.015 below its end.
    {"(let ((st (drawn '(glyph-name . \"flexa\") '(flexa-height . -2))))"
     " (list (glyphs st) (ext st 0) (ext st 1)))",
     "(() (0.0 . 2.0) (-1.312 . 0.516))"},
    // With its cauda on a line: 1.35 long at x = 0.
    {"(let ((st (on-five '(glyph-name . \"flexa\") '(flexa-height . -2)"
     " '(add-cauda . #t) '(delta-position . -2) '(staff-position . 0))))"
     " (list (ext st 0) (ext st 1)))",
     "((0.0 . 2.0) (-1.35 . 0.516))"},
    // The start thickness stops growing at band + 0.3.
    {"(cdr (ext (drawn '(glyph-name . \"flexa\") '(flexa-height . -8)) 1))",
     "0.546"},
    {"(ext (drawn '(glyph-name . \"flexa\") '(flexa-height . -1)"
     " '(flexa-width . 3)) 0)",
     "(0.0 . 3.0)"},
  });
}

TEST (Vaticana_ligature, caudae)
{
  define_printer_helpers ();
  check_heads ({
    // Step, then on a line (position 0) and between lines (1).
    {"(map (lambda (step) (map (lambda (pos) (round3 (cauda step pos)))"
     " '(0 1))) '(-1 -2 -3 -4 -7))",
     "((1.3 1.0) (1.35 1.35) (1.85 1.5) (1.85 1.85) (1.85 1.85))"},
    // Above the top line a step down is 1.3 even between lines.
    {"(round3 (cauda -1 5))", "1.3"},
    // A step up or none is taken for -1.
    {"(round3 (cauda 0 1))", "1.0",
     "programming error: flexa cauda: invalid delta_pitch; assuming -1\n"
     "continuing, cross fingers\n"},
    {"(round3 (cauda 2 0))", "1.3",
     "programming error: flexa cauda: invalid delta_pitch; assuming -1\n"
     "continuing, cross fingers\n"},
  });
}

TEST (Vaticana_ligature, faults)
{
  define_printer_helpers ();
  check_heads ({
    {"(let ((st (drawn '(glyph-name)))) (list (ext st 0) (ext st 1)))",
     "((0.0 . 0.0) (0.0 . 0.0))",
     "programming error: Vaticana_ligature: undefined glyph-name -> ignoring"
     " grob\ncontinuing, cross fingers\n"},
    {"(glyphs (drawn '(glyph-name . \"vaticana.punctum\") '(add-join . #t)))",
     "(\"noteheads.svaticana.punctum\")",
     "programming error: Vaticana_ligature: zero join (delta_pitch == 0)\n"
     "continuing, cross fingers\n"},
    {"(ext (drawn '(glyph-name . \"flexa\")) 1)", "(-0.297 . 0.297)",
     "warning: Vaticana_ligature: flexa-height undefined; assuming 0\n"
     "warning: ascending vaticana style flexa\n"},
    {"(ext (drawn '(glyph-name . \"flexa\") '(flexa-height . 2)) 1)",
     "(-0.516 . 1.312)",
     "warning: ascending vaticana style flexa\n"},
    // Steps are exact integers: 2.0 is none.
    {"(ext (drawn '(glyph-name . \"flexa\") '(flexa-height . -2.0)) 1)",
     "(-0.297 . 0.297)",
     "warning: Vaticana_ligature: flexa-height undefined; assuming 0\n"
     "warning: ascending vaticana style flexa\n"},
    {"(glyphs (drawn '(glyph-name . \"vaticana.punctum\") '(add-join . #t)"
     " '(delta-position . 3.0)))",
     "(\"noteheads.svaticana.punctum\")",
     "programming error: Vaticana_ligature: zero join (delta_pitch == 0)\n"
     "continuing, cross fingers\n"},
  });
}

// Every chant head but the plicae has its body centred on its staff
// position and starts at x = 0; so does the mora dot.
TEST (Vaticana_glyphs, centred_on_the_origin)
{
  define_printer_helpers ();
  check_heads ({
    {"(let ((font (vo:grob-default-font (item 'NoteHead '()))))"
     " (filter (lambda (name)"
     "  (let* ((st (vo:font-get-glyph font name))"
     "         (x (vo:stencil-extent st 0)) (y (vo:stencil-extent st 1)))"
     "   (not (and (< (abs (car x)) 0.001) (> (cdr x) 0.2)"
     "             (< (abs (/ (+ (car y) (cdr y)) 2)) 0.05)))))"
     " (cons \"dots.dotvaticana\""
     "  (map (lambda (n) (string-append \"noteheads.s\" n))"
     "   '(\"vaticana.punctum\" \"vaticana.upes\" \"vaticana.vupes\""
     "     \"vaticana.lpes\" \"vaticana.vlpes\" \"vaticana.epiphonus\""
     "     \"vaticana.vepiphonus\" \"vaticana.cephalicus\""
     "     \"vaticana.inner.cephalicus\" \"vaticana.quilisma\""
     "     \"vaticana.inclinatum\" \"vaticana.punctum.cavum\""
     "     \"vaticana.linea.punctum\" \"vaticana.linea.punctum.cavum\""
     "     \"solesmes.oriscus\" \"solesmes.stropha\" \"solesmes.stropha.aucta\""
     "     \"solesmes.incl.auctum\" \"solesmes.incl.parvum\""
     "     \"solesmes.auct.asc\" \"solesmes.auct.desc\")))))",
     "()"},
    // The pes squares are the punctum itself.
    {"(let ((font (vo:grob-default-font (item 'NoteHead '()))))"
     " (map (lambda (n) (ext (vo:font-get-glyph font"
     " (string-append \"noteheads.svaticana.\" n)) 1)) '(\"punctum\" \"vupes\" \"lpes\")))",
     "((-0.404 . 0.408) (-0.404 . 0.408) (-0.404 . 0.408))"},
    // The chant clefs, and the dot: 0.2 to 0.46 above the origin in its
    // source.
    {"(let ((font (vo:grob-default-font (item 'NoteHead '()))))"
     " (map (lambda (n) (ext (vo:font-get-glyph font n) 1))"
     " '(\"clefs.chant.c\" \"clefs.chant.f\" \"dots.dotvaticana\")))",
     "((-0.884 . 0.884) (-0.924 . 0.884) (-0.128 . 0.128))"},
  });
}
