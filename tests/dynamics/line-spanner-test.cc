#include "heads-fixture.hh"

#include "vora-guile.hh"

namespace
{
void
define_line_helpers ()
{
  start_heads ();
  eval_text (R"((begin
    (define lcol-a (column 1))
    (define lcol-b (column 2))
    (vo:grob-set-property! lcol-b 'X-offset 10)
    (define (head col x . more)
      (in col (item 'NoteHead `((X-offset . ,x) (X-extent . (0 . 2))
                                (Y-extent . (-0.5 . 0.5)) ,@more))))
    ;; A line spanner between two heads, with the given properties.
    (define (line props)
      (let ((s (spanner 'Glissando props)))
        (vo:spanner-set-bound! s -1 (head lcol-a 0))
        (vo:spanner-set-bound! s 1 (head lcol-b 0))
        s))
    (define (info s side)
      (let ((i (if (< side 0)
                   (vo:line-spanner::calc-left-bound-info s)
                   (vo:line-spanner::calc-right-bound-info s))))
        (map (lambda (k) (round3 (assq-ref i k))) '(X Y))))
    (define (drawn s)
      (let ((st (vo:line-spanner::print s)))
        (if (vo:stencil? st) (round3 (vo:stencil-extent st 0)) st)))))");
}
} // namespace

TEST (Line_spanner, bound_info)
{
  define_line_helpers ();
  check_heads ({
    // attach-dir: left edge, centre, right edge; 0.5 counts as 0.
    {"(map (lambda (a) (car (info (line `((bound-details . ((left . ((attach-dir . ,a)))))))"
     " -1))) '(-1 0 1 0.5))",
     "(0.0 1.0 2.0 1.0)"},
    // Without a plain sub-alist the default one serves; heads outside a
    // system share no vertical reference, and Y counts from the line.
    {"(info (line '((bound-details . ((default . ((attach-dir . 1))))))) 1)",
     "(12.0 0.0)"},
    // Explicit X and Y are kept; extra-dy raises the right end and
    // lowers the left one.
    {"(list (info (line '((bound-details . ((right . ((X . 3) (Y . 4))))))) 1)"
     " (cadr (info (line '((extra-dy . 2))) 1))"
     " (cadr (info (line '((extra-dy . 2))) -1)))",
     "((3 4) 1.0 -1.0)"},
  });
}

TEST (Line_spanner, print)
{
  define_line_helpers ();
  check_heads ({
    // From the right edge of the first head to the left edge of the
    // second, less the paddings.
    {"(drawn (line '((bound-details . ((left . ((attach-dir . 1) (padding . 0.5)))"
     " (right . ((attach-dir . -1) (padding . 0.5))))))))",
     "(2.45 . 9.55)"},
    // Paddings longer than the line: nothing at all.
    {"(drawn (line '((bound-details . ((left . ((attach-dir . 1) (padding . 5)))"
     " (right . ((attach-dir . -1) (padding . 5))))))))",
     "()"},
    // A vertical line with an end symbol: no division by zero.
    {"(drawn (line `((bound-details . ((left . ((X . 0) (Y . 0)"
     " (stencil . ,(vo:make-stencil \"\" '(0 . 1) '(0 . 1)))))"
     " (right . ((X . 0) (Y . 3))))))))",
     "(0.0 . 1.0)"},
  });
}
