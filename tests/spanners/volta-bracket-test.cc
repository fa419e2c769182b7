// Volta brackets drawn from the data files' definition, on test spanners:
// hooks by piece and end bar, the number's place, the start after a line
// break.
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
    (define vcol (column 1))
    (define (bar glyph)
      (in vcol (item 'BarLine `((glyph-name . ,glyph)))))
    ;; A bracket 10 long ending at a bar of GLYPH (none for #f), without a
    ;; number.
    (define (volta glyph . props)
      (let ((b (spanner 'VoltaBracket
                        (append props '((X-positions . (0 . 10))
                                        (text . ""))))))
        (vo:grob-set-parent! b 0 vcol)
        (if glyph (link b 'bars (list (bar glyph))))
        b))
    ;; The edge heights after drawing, and the drawn extents; () for a
    ;; removed piece.
    (define (drawn b)
      (let ((s (vo:volta-bracket-interface::print b)))
        (if (vo:stencil? s)
            (list (round3 (prop b 'edge-height))
                  (round3 (vo:stencil-extent s 0))
                  (round3 (vo:stencil-extent s 1)))
            (list s (pair? (vo:grob-interfaces b))))))
    ;; Piece K (from 1) of a bracket broken in N, ending at GLYPH, which
    ;; each piece has as line breaking leaves it.
    (define (piece glyph k n . props)
      (let ((p (list-ref (pieces (apply volta glyph props) n) (- k 1))))
        (link p 'bars (list (bar glyph)))
        p))
    ;; How far the number stands from its place: 1.0 right of the
    ;; bracket's left edge, its top 0.5 below the line (0 0 when there).
    (define (number-offsets text)
      (let* ((b (volta ":|." `(text . ,text) '(edge-height . (0 . 0))
                       '(X-positions . (0 . 0.2))))
             (n (interpret-markup (vo:grob-layout b)
                                  (vo:grob-alist-chain b '()) text))
             (s (vo:volta-bracket-interface::print b))
             (w (interval-length (vo:stencil-extent n 0)))
             (h (interval-length (vo:stencil-extent n 1)))
             (x (vo:stencil-extent s 0))
             (y (vo:stencil-extent s 1)))
        (list (round3 (- (cdr x) (car x) 1.0 w))
              (round3 (- (car y) (- -0.5 h))))))
    (define (interval-length i) (- (cdr i) (car i)))))");
  ASSERT_EQ (defined, "#<unspecified>");
}
} // namespace

TEST (Volta_bracket, hooks_and_pieces)
{
  define_helpers ();
  check_heads ({
    // Within a line: both hooks, 2 long and down from the line, unless
    // the end bar carries on.
    {"(drawn (volta \":|.\"))",
     "((2.0 . 2.0) (-0.08 . 10.08) (-2.08 . 0.08))"},
    {"(drawn (volta \"|\"))", "((2.0 . 0.0) (-0.08 . 10.08) (-2.08 . 0.08))"},
    // No bars: taken as "|".
    {"(drawn (volta #f))", "((2.0 . 0.0) (-0.08 . 10.08) (-2.08 . 0.08))"},
    // Below the staff the hooks point up.
    {"(drawn (volta \":|.\" '(direction . -1)))",
     "((2.0 . 2.0) (-0.08 . 10.08) (-0.08 . 2.08))"},
    // Broken: the first piece keeps its left hook, a middle one neither,
    // the last its right hook where the bar allows it.
    {"(drawn (piece \":|.\" 1 3))",
     "((2.0 . 0.0) (-0.08 . 10.08) (-2.08 . 0.08))"},
    {"(drawn (piece \":|.\" 2 3))",
     "((0.0 . 0.0) (-0.08 . 10.08) (-0.08 . 0.08))"},
    {"(drawn (piece \":|.\" 3 3))",
     "((0.0 . 2.0) (-0.08 . 10.08) (-2.08 . 0.08))"},
    // A last piece left without any hook is removed.
    {"(drawn (piece \"|\" 2 2))", "(() #f)"},
    // The number only on the first piece.
    {"(drawn (piece \":|.\" 2 2 '(text . \"1.\")))",
     "((0.0 . 2.0) (-0.08 . 10.08) (-2.08 . 0.08))"},
  });
}

TEST (Volta_bracket, number_and_line_start)
{
  define_helpers ();
  check_heads ({
    // The number's left edge 1.0 right of the bracket's, its top 0.5
    // below the line.
    {"(number-offsets \"1.\")", "(0.0 0.0)"},
    {"(number-offsets \"1.-2.\")", "(0.0 0.0)"},
    // A continuation starts after the break alignment of its column
    // (3 wide) and one line thickness more, and draws no number.
    {"(let* ((col (column 2))"
     "       (align (in col (item 'BreakAlignment '((X-extent . (0 . 3)) (X-offset . 0)))))"
     "       (start (cdr (prebroken col)))"
     "       (b (piece \":|.\" 2 2 '(text . \"1.\"))))"
     "  (link start 'elements (list align))"
     "  (vo:grob-set-parent! align 0 start)"
     "  (vo:spanner-set-bound! b -1 start)"
     "  (drawn b))",
     "((0.0 . 2.0) (3.08 . 10.08) (-2.08 . 0.08))"},
  });
}
