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

TEST (Line_spanner, attachments_and_symbols)
{
  define_line_helpers ();
  eval_text (R"((begin
    ;; A head at 10 to 12 in a note column, with an accidental at 8.5 to
    ;; 9.5 and a dot at 13 to 13.5.
    (define (dressed-head)
      (let* ((nc (in lcol-b (item 'NoteColumn '((X-offset . 0) (X-extent . (0 . 2))))))
             (h (in nc (item 'NoteHead '((X-offset . 0) (X-extent . (0 . 2))
                                         (Y-extent . (-0.5 . 0.5))))))
             (acc (in nc (item 'Accidental '((X-offset . -1.5) (X-extent . (0 . 1))))))
             (dot (in nc (item 'Dots '((X-offset . 3) (X-extent . (0 . 0.5)))))))
        (link nc 'note-heads (list h))
        (vo:grob-set-object! h 'accidental-grob acc)
        (vo:grob-set-object! h 'dot dot)
        h))
    (define (to-dressed right)
      (let ((s (spanner 'Glissando `((bound-details . ((right . ,right)))))))
        (vo:spanner-set-bound! s -1 (head lcol-a 0))
        (vo:spanner-set-bound! s 1 (dressed-head))
        (car (info s 1))))
    (define box (vo:make-stencil "" '(0 . 1) '(0 . 1)))))");
  check_heads ({
    // The accidentals when asked for; the dots win over them.
    {"(map to-dressed '(((attach-dir . -1))"
     " ((attach-dir . -1) (end-on-accidental . #t))"
     " ((attach-dir . -1) (end-on-accidental . #t) (start-at-dot . #t))"
     " ((attach-dir . -1) (end-on-note . #t))))",
     "(10.0 8.5 13.0 10.0)"},
    // normalized-endpoints (0.5 . 0.5): level at mid-height.
    {"(map (lambda (ne) (round3 (vo:stencil-extent (vo:line-spanner::print"
     " (line `((normalized-endpoints . ,ne) (bound-details . ((left . ((X . 0) (Y . 0)))"
     " (right . ((X . 6) (Y . 4)))))))) 1))) '((0 . 1) (0.5 . 0.5)))",
     "((-0.05 . 4.05) (1.95 . 2.05))"},
    // Arrows at both ends of a line too short for them: only the end
    // symbol is drawn.
    {"(drawn (line `((bound-details . ((left . ((X . 0) (Y . 0) (arrow . #t) (stencil . ,box)))"
     " (right . ((X . 1.5) (Y . 0) (arrow . #t))))))))",
     "(0.0 . 1.0)"},
    // The spanner's text becomes the left symbol, unless one is given.
    {"(map (lambda (left) (let ((i (vo:line-spanner::calc-left-bound-info-and-text"
     " (line `((text . \"x\") (bound-details . ((left . ,left))))))))"
     " (let ((st (assq-ref i 'stencil))) (if (eq? st box) 'given (vo:stencil? st)))))"
     " `(() ((stencil . ,box))))",
     "(#t given)"},
    // Bounds on two staves: cross-staff, unless one is non-musical.
    {"(let* ((s (line '())) (t (line '())) (st (staff '())))"
     "  (on st (vo:spanner-bound s 1))"
     "  (on st (vo:spanner-bound t 1))"
     "  (vo:grob-set-property! (vo:spanner-bound t 1) 'non-musical #t)"
     "  (map vo:line-spanner::calc-cross-staff (list (line '()) s t)))",
     "(#f #t #f)"},
  });
}
