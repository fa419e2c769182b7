/*
 * Checks which ledger lines a LedgerLineSpanner draws and which minimum distances it leaves on the
 * columns. The Scheme helpers place heads on columns under one common root, tie them to a spanner,
 * call its print or rod function, and turn the result into short lists of rounded numbers. Each
 * test defines the helpers before its cases, which use them by name, and each case makes its own
 * columns and heads, so no result depends on an earlier case.
 */
#include "heads-fixture.hh"

namespace
{
void
define_ledger_helpers ()
{
  // The helpers below call staff and item at once, to define five and root, so the procedures must
  // exist by now. The later call from check_heads returns immediately.
  start_heads ();
  // In h, props precede the default X-offset of 0, so a case can override it. A round-filled-box
  // gives its left and bottom as distances outward from its origin; boxes-of therefore subtracts
  // the left one and takes (t - b) / 2 as the centre, while nested translations add up in dx and
  // dy. In rods, a column whose minimum-distances is no list reads as ().
  eval_text (R"((begin
    (define five (staff '()))
    (define root (item 'TestRoot '((meta . ((interfaces . (grob-interface)))))))
    (define (col-at rank x)
      (let ((c (column rank)))
        (vo:grob-set-parent! c 0 root)
        (vo:grob-translate-axis! c x 0)
        c))
    (define (h col pos . props)
      (in col (on five (item 'NoteHead `(,@props (staff-position . ,pos)
                                         (X-offset . 0))))))
    (define (lls heads)
      (let ((s (spanner 'LedgerLineSpanner '())))
        (vo:grob-set-object! s 'staff-symbol five)
        (vo:grob-set-parent! s 0 root)
        (link s 'note-heads heads)
        s))
    ;; The boxes a stencil draws: (left right y-centre), sorted.
    (define (boxes-of expr dx dy)
      (cond ((not (pair? expr)) '())
            ((eq? (car expr) 'round-filled-box)
             (let ((l (list-ref expr 1)) (r (list-ref expr 2))
                   (b (list-ref expr 3)) (t (list-ref expr 4)))
               (list (map round3 (list (- dx l) (+ dx r) (+ dy (/ (- t b) 2)))))))
            ((eq? (car expr) 'translate-stencil)
             (boxes-of (caddr expr) (+ dx (car (cadr expr))) (+ dy (cdr (cadr expr)))))
            ((eq? (car expr) 'combine-stencil)
             (apply append (map (lambda (e) (boxes-of e dx dy)) (cdr expr))))
            (else '())))
    (define (ledgers heads)
      (let ((s (vo:ledger-line-spanner::print (lls heads))))
        (if (vo:stencil? s)
            (sort (boxes-of (vo:stencil-expr s) 0 0)
                  (lambda (a b) (or (< (caddr a) (caddr b))
                                    (and (= (caddr a) (caddr b)) (< (car a) (car b))))))
            s)))
    ;; The minimum distances the rods leave on the columns, by rank.
    (define (rods heads . cols)
      (vo:ledger-line-spanner::set-spacing-rods (lls heads))
      (map (lambda (c)
             (map (lambda (e) (round3 (cdr e)))
                  (let ((m (vo:grob-object c 'minimum-distances)))
                    (if (list? m) m '()))))
           cols))))");
}
} // namespace

// A head is 1.18 wide and its line sticks out by a quarter of that, 0.295, on both sides: from
// -0.295 to 1.18 + 0.295 = 1.475. Two staff positions make one staff space, so position 6 has its
// line at 3.0; position 7 lies in the space above and uses the same line, while position 8 needs
// lines at both 3.0 and 4.0.
TEST (Ledger_line_spanner, print)
{
  define_ledger_helpers ();
  // The middle between neighbours is taken from the heads' facing edges: with columns at 0 and 1.5
  // it is (1.18 + 1.5) / 2 = 1.34. For columns at 0, 0.05 and 0.1 the middles are 0.615 and 0.665,
  // so the second head would start after it ends, at 0.665 against 0.615, and falls back to its
  // full -0.245 to 1.525. An accidental ending at -0.2 moves the line's left end to -0.1, halfway
  // to the head; one ending at -2.0 would give -1.0, which is beyond -0.295 and changes nothing.
  check_heads ({
    {"(ledgers '())", "()"},
    {"(let ((c (col-at 0 0))) (ledgers (list (h c 0) (h c 4) (h c -3))))", "()"},
    {"(ledgers (list (h (col-at 0 0) 6)))", "((-0.295 1.475 3.0))"},
    {"(ledgers (list (h (col-at 0 0) -7)))", "((-0.295 1.475 -3.0))"},
    // Farthest first, down to the staff.
    {"(ledgers (list (h (col-at 0 0) 8)))",
     "((-0.295 1.475 3.0) (-0.295 1.475 4.0))"},
    // A second in one column: one merged line; apart: two lines.
    {"(let ((c (col-at 0 0))) (ledgers (list (h c 6) (h c 7 '(X-offset . 1.18)))))",
     "((-0.295 2.655 3.0))"},
    {"(let ((c (col-at 0 0))) (ledgers (list (h c 6) (h c 6 '(X-offset . 3)))))",
     "((-0.295 1.475 3.0) (2.705 4.475 3.0))"},
    // Neighbours both two steps out: g/2 either side of the middle 1.34.
    {"(ledgers (list (h (col-at 0 0) 6) (h (col-at 1 1.5) 6)))",
     "((-0.295 1.29 3.0) (1.39 2.975 3.0))"},
    // One of them only a step out: both cut exactly at the middle; the
    // head in the space draws nothing itself.
    {"(ledgers (list (h (col-at 0 0) 5) (h (col-at 1 1.5) 6)))",
     "((1.34 2.975 3.0))"},
    // Opposite sides: no cut.
    {"(ledgers (list (h (col-at 0 0) -6) (h (col-at 1 1.5) 6)))",
     "((-0.295 1.475 -3.0) (1.205 2.975 3.0))"},
    // The middle request is cut empty: its head keeps its own extent.
    {"(ledgers (list (h (col-at 0 0) 6) (h (col-at 1 0.05) 6) (h (col-at 2 0.1) 6)))",
     "((-0.295 0.565 3.0) (-0.245 1.525 3.0) (0.715 1.575 3.0))"},
    // An accidental shortens the first line only, never lengthens one.
    {"(let* ((c (col-at 0 0)) (n (h c 8))"
     "       (a (in c (item 'Accidental '((X-extent . (-1.0 . -0.2)))))))"
     "  (vo:grob-set-object! n 'accidental-grob a)"
     "  (ledgers (list n)))",
     "((-0.295 1.475 3.0) (-0.1 1.475 4.0))"},
    {"(let* ((c (col-at 0 0)) (n (h c 8))"
     "       (a (in c (item 'Accidental '((X-extent . (-3.0 . -2.0)))))))"
     "  (vo:grob-set-object! n 'accidental-grob a)"
     "  (ledgers (list n)))",
     "((-0.295 1.475 3.0) (-0.295 1.475 4.0))"},
    // A head without column (killed) takes no part.
    {"(let* ((c (col-at 0 0)) (k (h c 10)))"
     "  (vo:grob-suicide! k)"
     "  (ledgers (list k (h c 6))))",
     "((-0.295 1.475 3.0))"},
    {"(let ((k (on five (item 'NoteHead '((staff-position . 8))))))"
     "  (ledgers (list k)))",
     "()"},
    {"(vo:ledger-line-spanner::print (spanner 'LedgerLineSpanner '()))", "()"},
  });
}

// Each result has one list per column, in the order given after the heads. A distance is stored on
// the left column of a pair, so the last column's list stays empty.
TEST (Ledger_line_spanner, rods)
{
  define_ledger_helpers ();
  // The distance comes from the head's width, not from where the columns stand: b is at 3 and the
  // result is still 1.534. With three columns the first holds a single distance, so only
  // neighbours are tied. Heads on opposite sides of the staff, or in the same column, give none.
  // The last case passes a spanner without heads; its #f means that the spanner has no basic
  // properties left after the call.
  check_heads ({
    // 1.18 + 2 * 0.15 * 1.18 from the left head's left edge.
    {"(let ((a (col-at 0 0)) (b (col-at 1 3)))"
     "  (rods (list (h a 6) (h b 7)) a b))",
     "((1.534) ())"},
    {"(let ((a (col-at 0 0)) (b (col-at 1 3)) (c (col-at 2 6)))"
     "  (rods (list (h a -6) (h b -8) (h c -7)) a b c))",
     "((1.534) (1.534) ())"},
    {"(let ((a (col-at 0 0)) (b (col-at 1 3)))"
     "  (rods (list (h a 6) (h b -6)) a b))",
     "(() ())"},
    {"(let ((a (col-at 0 0)))"
     "  (rods (list (h a 6) (h a 8)) a))",
     "(())"},
    // Heads without ledger lines and ambitus heads count for nothing.
    {"(let ((a (col-at 0 0)) (b (col-at 1 3)))"
     "  (rods (list (h a 6) (h b 5)) a b))",
     "(() ())"},
    {"(let ((a (col-at 0 0)) (b (col-at 1 3)))"
     "  (rods (list (h a 6)"
     "              (h b 6 '(meta . ((interfaces . (grob-interface item-interface"
     "                                 ambitus-interface staff-symbol-referencer-interface)))))) a b))",
     "(() ())"},
    {"(let* ((a (col-at 0 0)) (k (h a 6)) (b (col-at 1 3)))"
     "  (vo:grob-suicide! k)"
     "  (rods (list k (h b 6)) a b))",
     "(() ())"},
    {"(let ((s (spanner 'LedgerLineSpanner '())))"
     "  (list (vo:ledger-line-spanner::set-spacing-rods s)"
     "        (pair? (vo:grob-basic-properties s))))",
     "(() #f)"},
  });
}
