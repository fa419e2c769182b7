// The tuning values, the scoring state and the extra objects of slurs
// over fixture columns: heads on the five-line staff, stems, beams.
#include "slurs-fixture.hh"

TEST (Slur_score_parameters, details)
{
  check_slurs ({
    // Nothing given: every value 0.
    {"(slur-params (aslur '() '(details . ())))",
     "(0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0"
     " 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0)"},
    // The region is truncated toward zero; the first of two entries
    // counts; a fraction is a number, a symbol or string is not.
    {"(list-head (slur-params (aslur '() '(details . ((region-size . 2.9)"
     " (head-encompass-penalty . 3/2) (head-encompass-penalty . 7)"
     " (stem-encompass-penalty . foo) (edge-attraction-factor . \"2\"))))) 4)",
     "(2.0 1.5 0.0 0.0)"},
    {"(car (slur-params (aslur '() '(details . ((region-size . -2.9))))))",
     "-2.0"},
    // A huge region is reduced, once.
    {"(car (slur-params (aslur '() '(details . ((region-size . 1e6))))))",
     "32.0", "warning: slur region size reduced to 32\n"},
    {"(car (slur-params (aslur '() '(details . ((region-size . -1e6))))))",
     "-32.0", "warning: slur region size reduced to 32\n"},
    // The grob definition's list: every key present.
    {"(length (filter (lambda (x) (not (zero? x)))"
     " (slur-params (item 'Slur '()))))",
     "25"},
  });
}

TEST (Slur_score_state, ends_and_attachments)
{
  check_slurs ({
    // Three notes with stems up: the slur lies below, from head to head;
    // the heads differ by one staff position.
    {"(let ((s (aslur (list (ncol 1 0 -4 1) (ncol 2 3 -3 1) (ncol 3 6 -2 1)))))"
     " (map (lambda (k) (st s k)) '(dir broken heads-dy share-beam end-beamed)))",
     "(-1 #f 1.0 #t #f)"},
    // Equal heads: no height difference.
    {"(st (aslur (list (ncol 4 0 -4 1) (ncol 5 4 -4 1))) 'heads-dy)", "0.0"},
    // Below the heads at -4 (y -2) and -2 (y -1): half a staff space under
    // each head's lower edge, at the heads' centres; the right one lies
    // on the bottom line and moves 0.15 further down.
    {"(st (aslur (list (ncol 6 0 -4 1) (ncol 7 6 -2 1))) 'base)",
     "((0.59 . -3.0) (6.59 . -2.15))"},
    // The search range reaches at least one unit past the column's
    // edge and as far as the other end's base attachment.
    {"(slur-end-ys (aslur (list (ncol 8 0 -4 1) (ncol 9 6 -2 1))"
     " '(details . ((region-size . 0)))))",
     "(-3.5 . -3.0)"},
    // Off the lines it stays: under heads at 1, half a staff space below
    // their edge, between the middle lines; under heads at 2, on the
    // middle line, it moves.
    {"(st (aslur (list (ncol 10 0 1 1) (ncol 11 6 1 1))) 'base)",
     "((0.59 . -0.5) (6.59 . -0.5))"},
    {"(st (aslur (list (ncol 17 0 2 1) (ncol 18 6 2 1))) 'base)",
     "((0.59 . -0.15) (6.59 . -0.15))"},
    // A stem down among up stems turns the slur up.
    {"(st (aslur (list (ncol 12 0 -4 1) (ncol 13 3 4 -1) (ncol 14 6 -2 1)))"
     " 'dir)",
     "1"},
    // The right end cut: only one column, bounded by a column item.
    {"(let ((s (aslur (list (ncol 15 0 -4 1)))))"
     " (vo:spanner-set-bound! s 1 (in root (column 16)))"
     " (map (lambda (k) (st s k)) '(broken heads-dy)))",
     "(#t 0.0)"},
    // Without columns the slur is killed and nothing is filled.
    {"(let ((s (aslur '()))) (list (slur-state s) (pair? (vo:grob-basic-properties s))))",
     "(((valid . #f)) #f)"},
  });
}

TEST (Slur_score_state, faults)
{
  check_slurs ({
    // An inner column without stem is judged at its own place.
    {"(length (st (aslur (list (ncol 20 0 -4 1) (ncol 21 3 -3 #f)"
     " (ncol 22 6 -2 1))) 'encompass))",
     "3", "programming error: no stem for note column\n"
     "continuing, cross fingers\n"},
    // An end column without heads has no height.
    // An end column without heads has no height and no place: its x is
    // not a number and becomes 0, its range ends at its own base.
    {"(let ((c (in (in root (column 23)) (on five (item 'NoteColumn '())))))"
     " (st (aslur (list c (ncol 24 6 -2 1))) 'base))",
     "((0.0 . -0.5) (6.59 . -2.15))",
     "programming error: Note_column without heads and stem\n"
     "continuing, cross fingers\n"
     "programming error: slur attachment is inf/nan\n"
     "continuing, cross fingers\n"
     "warning: slur trying to encompass an empty note column.\n"
     "programming error: no stem for note column\n"
     "continuing, cross fingers\n"},
  });
}

TEST (Slur_score_state, extra_objects)
{
  check_slurs ({
    // Accidentals: the index follows the sign and the slur's side; a
    // parenthesized one is judged at its centre.  Entries: index,
    // penalty, height.
    {"(let ((s (aslur (list (ncol 100 0 -4 -1) (ncol 101 6 -2 -1))"
     " '(direction . 1) '(details . ((accidental-collision . 4)))))"
     "      (acc (lambda (alt . more)"
     "             (on five (in root (item 'Accidental"
     "               (append more `((alteration . ,alt) (X-extent . (2 . 3))"
     "                              (Y-extent . (0 . 1))))))))))"
     " (for-each (lambda (a) (slur-add-extra! s a))"
     "   (list (acc 1/2) (acc -1/2) (acc 0) (acc -1) (acc 1/2 '(parenthesized . #t))))"
     " (st s 'extra))",
     // Walked from the last object to the first.
     "((0.0 4.0 1.12) (-1.0 4.0 1.12) (-1.0 4.0 1.12) (-1.0 4.0 1.12)"
     " (0.5 4.0 1.12))"},
    {"(let ((s (aslur (list (ncol 102 0 -4 1) (ncol 103 6 -2 1))"
     " '(direction . -1)))"
     "      (acc (lambda (alt)"
     "             (on five (in root (item 'Accidental"
     "               `((alteration . ,alt) (X-extent . (2 . 3))"
     "                 (Y-extent . (0 . 1)))))))))"
     " (for-each (lambda (a) (slur-add-extra! s a)) (list (acc 1/2) (acc 0)))"
     " (map car (st s 'extra)))",
     "(1.0 -0.5)"},
    // Dots count 0.4 taller, before the thickness widening.
    {"(let ((s (aslur (list (ncol 104 0 -4 1) (ncol 105 6 -2 1))))"
     "      (d (on five (in root (item 'Dots '((X-extent . (2 . 2.2))"
     " (Y-extent . (0 . 0.2))))))))"
     " (slur-add-extra! s d) (caddar (st s 'extra)))",
     "0.72"},
    // A slur inside: three points when it shares both bounds, one (its
    // middle) when it shares neither.
    {"(let* ((a (ncol 106 0 -4 1)) (b (ncol 107 3 -3 1)) (c (ncol 108 6 -2 1))"
     "       (outer (aslur (list a b c)))"
     "       (same (aslur (list a b c) '(control-points . ((0 . -3) (1 . -4)"
     " (5 . -4) (6 . -3)))))"
     "       (inner (aslur (list b) '(control-points . ((3 . -3) (3.5 . -4)"
     " (4.5 . -4) (5 . -3))))))"
     " (slur-add-extra! outer same) (slur-add-extra! outer inner)"
     " (map car (st outer 'extra)))",
     "(0.0 -1.0 0.0 1.0)"},
  });
}
