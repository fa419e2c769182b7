#include "heads-fixture.hh"

#include <gtest/gtest.h>

#include <string>

namespace
{
void
define_helpers ()
{
  start_heads ();
  std::string const defined = eval_text (R"((begin
    (define (glyphs st)
      (let walk ((x (vo:stencil-expr st)))
        (cond ((and (pair? x) (eq? (car x) 'named-glyph)) (list (caddr x)))
              ((pair? x) (append (walk (car x)) (walk (cdr x))))
              (else '()))))
    (define (reverse-glyphs st) (reverse (glyphs st)))
    ;; Left to right: each glyph joins the drawing before the ones
    ;; already there.
    (define (drawn st)
      (if (vo:stencil? st)
          (list (round3 (vo:stencil-extent st 0))
                (round3 (vo:stencil-extent st 1)))
          st))
    (define ecol (column 1))
    ;; A note column without heads, 2 wide, at X in ecol.
    (define (note-col x)
      (in ecol (item 'NoteColumn `((X-offset . ,x) (X-extent . (0 . 2))))))
    ;; A note column at X with a head 1 wide and its dot 1.5 to its right.
    (define (dotted-col x)
      (let ((col (in ecol (item 'NoteColumn `((X-offset . ,x)))))
            (h (item 'NoteHead '((X-offset . 0) (X-extent . (0 . 1)))))
            (d (item 'Dots '((X-offset . 1.5) (X-extent . (0 . 0.5))))))
        (vo:grob-set-parent! h 0 col)
        (vo:grob-set-parent! d 0 col)
        (vo:grob-set-object! h 'dot d)
        (link col 'note-heads (list h))
        col))
    (define (dotted-ottava l r . props)
      (drawn (vo:ottava-bracket::print
              (bounded 'OttavaBracket (dotted-col l) (dotted-col r) props))))
    (define (bounded name l r props)
      (let ((b (spanner name props)))
        (vo:grob-set-parent! b 0 ecol)
        (vo:spanner-set-bound! b -1 l)
        (vo:spanner-set-bound! b 1 r)
        b))
    (define (ottava l r . props)
      (drawn (vo:ottava-bracket::print
              (bounded 'OttavaBracket (note-col l) (note-col r) props))))
    (define (pedal-bracket l r . props)
      (drawn (vo:piano-pedal-bracket::print
              (bounded 'PianoPedalBracket (note-col l) (note-col r) props))))
    ;; Each drawn line that leaves the bracket's line, (dx . dy) from
    ;; the line to its tip, by slant.
    (define (hooks st)
      (sort (let walk ((x (vo:stencil-expr st)))
              (cond ((and (pair? x) (eq? (car x) 'draw-line))
                     (let ((d (round3 (cons (- (list-ref x 4) (list-ref x 2))
                                            (- (list-ref x 5) (list-ref x 3))))))
                       (if (zero? (cdr d)) '() (list d))))
                    ((pair? x) (append (walk (car x)) (walk (cdr x))))
                    (else '())))
            (lambda (a b) (< (car a) (car b)))))
    ;; A break at X: the ends of the lines on both sides of it, 1 wide.
    (define (break-at x)
      (prebroken (in ecol (item 'BarLine `((X-offset . ,x)
                                          (X-extent . (0 . 1)))))))
    ;; The pieces of a bracket from column L to column R broken at B:
    ;; the first ends at the break, the second starts after it.
    (define (broken-pieces name l r b props)
      (let* ((whole (bounded name (note-col l) (note-col r) props))
             (ps (pieces whole 2))
             (at (break-at b)))
        (vo:spanner-set-bound! (car ps) -1 (note-col l))
        (vo:spanner-set-bound! (car ps) 1 (car at))
        (vo:spanner-set-bound! (cadr ps) -1 (cdr at))
        (vo:spanner-set-bound! (cadr ps) 1 (note-col r))
        ps))
    (define (ottava-piece k . props)
      (let ((p (list-ref (broken-pieces 'OttavaBracket 0 20 10 props) k)))
        (let ((st (vo:ottava-bracket::print p)))
          (list (drawn st) (hooks st)))))
    (define (pedal-piece k . props)
      (let ((p (list-ref (broken-pieces 'PianoPedalBracket 0 20 10 props) k)))
        (let ((st (vo:piano-pedal-bracket::print p)))
          (list (drawn st) (hooks st)))))
    (define (pedal-hooks l r . props)
      (hooks (vo:piano-pedal-bracket::print
              (bounded 'PianoPedalBracket (note-col l) (note-col r) props))))
    (define (pedal text)
      (reverse-glyphs (vo:sustain-pedal::print
               (item 'SustainPedal `((text . ,text))))))))");
  ASSERT_EQ (defined, "#<unspecified>");
}
} // namespace

TEST (Sustain_pedal, print)
{
  define_helpers ();
  check_heads ({
    {"(pedal \"Ped.\")", "(\"pedal.Ped\" \"pedal..\")"},
    {"(pedal \"*\")", "(\"pedal.*\")"},
    {"(pedal \"Ped*\")", "(\"pedal.Ped\" \"pedal.*\")"},
    {"(pedal \"Pe\")", "(\"pedal.P\" \"pedal.e\")"},
    {"(pedal \"\")", "()"},
    {"(pedal 5)", "()"},
    // A character without a glyph is left out.
    {"(pedal \"P\u00e9d\")", "(\"pedal.P\" \"pedal.d\")"},
  });
}

TEST (Ottava_bracket, print)
{
  define_helpers ();
  check_heads ({
    // Without text: from the left edge of the first column to the right
    // edge of the last and 0.6 beyond, the hook down; the box [0.1, 0.1]
    // high whatever the hook.
    {"(ottava 0 10 '(text . #f))", "((-0.05 . 12.65) (0.1 . 0.1))"},
    // Dotted notes: the heads count, and the dots at the right end only.
    {"(dotted-ottava 0 10 '(text . #f))", "((-0.05 . 12.65) (0.1 . 0.1))"},
    // Below the staff the hook points up; the box stays.
    {"(ottava 0 10 '(text . #f) '(direction . -1))",
     "((-0.05 . 12.65) (0.1 . 0.1))"},
    // minimum-length 3 with a 2-wide text: the start moves left until
    // 3 + 2.3 separate it from the right end.
    {"(ottava 0 1 `(text . ,(list hspace-markup 2))"
     " '(minimum-length . 3) '(shorten-pair . (0 . 0)))",
     "((-2.3 . 3.05) (0.1 . 0.1))"},
    // The hook at the right end only: down above the staff, up below.
    {"(hooks (vo:ottava-bracket::print (bounded 'OttavaBracket (note-col 0)"
     " (note-col 10) '((text . #f)))))",
     "((0.0 . -1.2))"},
    {"(hooks (vo:ottava-bracket::print (bounded 'OttavaBracket (note-col 0)"
     " (note-col 10) '((text . #f) (direction . -1)))))",
     "((0.0 . 1.2))"},
    // Broken at a bar 1 wide at 10: the first piece runs to the bar's
    // right end, the second from it (drawn from its bound, the bar);
    // neither has a hook at the break nor is shortened there; the text
    // comes again at the start.
    {"(ottava-piece 0 '(text . #f))", "(((-0.05 . 11.05) (0.1 . 0.1)) ())"},
    {"(ottava-piece 1 '(text . #f))",
     "(((0.95 . 12.65) (0.1 . 0.1)) ((0.0 . -1.2)))"},
    {"(ottava-piece 1 `(text . ,(list hspace-markup 2)))",
     "(((1.0 . 12.65) (0.1 . 0.1)) ((0.0 . -1.2)))"},
    // A span of 0.001 or less after the text: the text alone.
    {"(ottava 0 0 `(text . ,(list hspace-markup 2))"
     " '(minimum-length . -2.3) '(shorten-pair . (0 . -0.0005)))",
     "((0.0 . 2.0) (0.1 . 0.1))"},
  });
}

TEST (Piano_pedal_bracket, print)
{
  define_helpers ();
  check_heads ({
    // From column to column, hooks up at both ends.
    {"(pedal-bracket 0 10 '(bracket-flare . (0 . 0)))",
     "((-0.05 . 10.05) (-0.05 . 1.05))"},
    // Without edge heights no hooks.
    {"(pedal-bracket 0 10 '(edge-height . #f) '(bracket-flare . (0 . 0)))",
     "((-0.05 . 10.05) (-0.05 . 0.05))"},
    // An inverted span gives nothing.
    {"(pedal-bracket 10 0)", "((+inf.0 . -inf.0) (+inf.0 . -inf.0))"},
    // The flares slant the hooks inwards: a hook starts 0.5 inside the
    // line's end and meets it at the top.
    {"(pedal-hooks 0 10)", "((-0.5 . 1.0) (0.5 . 1.0))"},
    {"(pedal-hooks 0 10 '(bracket-flare . (0 . 0)))",
     "((0.0 . 1.0) (0.0 . 1.0))"},
    // Broken at a bar 1 wide at 10: no hook where the pedal carries on,
    // the outer hooks kept with their flares.
    {"(pedal-piece 0)", "(((-0.05 . 11.05) (-0.05 . 1.05)) ((-0.5 . 1.0)))"},
    {"(pedal-piece 1)", "(((0.95 . 10.05) (-0.05 . 1.05)) ((0.5 . 1.0)))"},
    // An unbroken bracket ending at a break column (a pedal still down
    // at the end): its hook there stays, without the flare.
    {"(let ((b (bounded 'PianoPedalBracket (note-col 0) (car (break-at 10))"
     " '())))"
     " (let ((st (vo:piano-pedal-bracket::print b)))"
     "  (list (drawn st) (hooks st))))",
     "(((-0.05 . 11.05) (-0.05 . 1.05)) ((-0.5 . 1.0) (0.0 . 1.0)))"},
    // A pedal text: the line starts bound-padding (1.0) after it, with no
    // left hook; a text reaching past the end leaves nothing.
    {"(let ((b (bounded 'PianoPedalBracket (note-col 0) (note-col 10) '())))"
     " (vo:grob-set-object! b 'pedal-text"
     "  (in ecol (item 'SostenutoPedal '((X-offset . 0) (X-extent . (0 . 3))))))"
     " (let ((st (vo:piano-pedal-bracket::print b)))"
     "  (list (drawn st) (hooks st))))",
     "(((3.95 . 10.05) (-0.05 . 1.05)) ((0.5 . 1.0)))"},
    {"(let ((b (bounded 'PianoPedalBracket (note-col 0) (note-col 10) '())))"
     " (vo:grob-set-object! b 'pedal-text"
     "  (in ecol (item 'SostenutoPedal '((X-offset . 0) (X-extent . (0 . 12))))))"
     " (drawn (vo:piano-pedal-bracket::print b)))",
     "((+inf.0 . -inf.0) (+inf.0 . -inf.0))"},
  });
}
