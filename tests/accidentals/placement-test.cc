// The stacking of the accidentals of one moment left of the heads.
#include "accidentals-fixture.hh"

namespace
{
// Every case starts with a column COL, a staff ST and a placement P in
// the column; (right g) is the right end of G from the column, (left g)
// its left end.
std::string
with_placement (std::string const &body)
{
  return "(let* ((col (column 1)) (st (staff '()))"
         "       (p (in col (item 'AccidentalPlacement '())))"
         "       (right (lambda (g) (round3 (cdr (vo:grob-extent g col 0)))))"
         "       (left (lambda (g) (round3 (car (vo:grob-extent g col 0))))))"
         + body + ")";
}
} // namespace

TEST (Accidental_placement, stacking)
{
  check_accidentals ({
    // One sharp: padding 0.2 and right-padding 0.15 clear of the head.
    {with_placement ("(let* ((h (note col st 0 0 1/2)) (a (acc h)))"
                     "  (add! p a #f 0)"
                     "  (list (prop p 'positioning-done)"
                     "        (round3 (- (left h) (right a)))))"),
     "(#t 0.35)"},
    // Three sharps a third apart: placed highest, lowest, middle, so
    // left to right middle, lowest, highest.
    {with_placement (
       "(let* ((hs (map (lambda (n) (note col st 1 n 1/2)) '(0 2 4)))"
       "       (as (map acc hs)))"
       "  (for-each (lambda (a) (add! p a #f 0)) as)"
       "  (prop p 'positioning-done)"
       "  (let ((xs (map right as)))"
       "    (list (< (cadr xs) (car xs) (caddr xs))"
       "          (round3 (- (left (car hs)) (caddr xs))))))"),
     "(#t 0.35)"},
    // One step in two octaves: one entry, one offset.
    {with_placement ("(let* ((a1 (acc (note col st 0 0 1/2)))"
                     "       (a2 (acc (note col st 1 0 1/2))))"
                     "  (add! p a1 #f 0) (add! p a2 #f 0)"
                     "  (prop p 'positioning-done)"
                     "  (list (length (vo:grob-object p 'accidental-grobs))"
                     "        (= (right a1) (right a2))))"),
     "(1 #t)"},
    // A sharp and a natural on one step and octave: the natural nearest
    // the head, the sharp padding left of it; equal signs coincide.
    {with_placement ("(let* ((h (note col st 0 0 0)) (n (acc h))"
                     "       (s (acc (note col st 0 0 1/2))))"
                     "  (add! p n #f 0) (add! p s #f 0)"
                     "  (prop p 'positioning-done)"
                     "  (list (round3 (- (left h) (right n)))"
                     "        (round3 (- (left n) (right s)))))"),
     "(0.35 0.2)"},
    {with_placement ("(let* ((a1 (acc (note col st 0 0 1/2)))"
                     "       (a2 (acc (note col st 0 0 1/2))))"
                     "  (add! p a1 #f 0) (add! p a2 #f 0)"
                     "  (prop p 'positioning-done)"
                     "  (= (right a1) (right a2)))"),
     "#t"},
    // Staggered by voice: two entries under the voices' keys.
    {with_placement ("(let* ((a1 (acc (note col st 0 0 1/2)))"
                     "       (a2 (acc (note col st 0 0 1/2))))"
                     "  (add! p a1 #t 1) (add! p a2 #t 2)"
                     "  (map car (vo:grob-object p 'accidental-grobs)))"),
     "((0 . 2) (0 . 1))"},
    {with_placement ("(let* ((a1 (acc (note col st 0 0 1/2)))"
                     "       (a2 (acc (note col st 0 0 1/2))))"
                     "  (add! p a1 #f 1) (add! p a2 #f 2)"
                     "  (map car (vo:grob-object p 'accidental-grobs)))"),
     "((0 . 1))"},
    // Nothing to place: no extent written.
    {with_placement ("(list (prop p 'positioning-done)"
                     "      (procedure? (vo:grob-property-data p 'X-extent)))"),
     "(#t #t)"},
    {with_placement ("(let ((a (acc (note col st 0 0 1/2) '((horizontal-skylines . #f)))))"
                     "  (add! p a #f 0)"
                     "  (prop p 'X-extent))"),
     "(+inf.0 . -inf.0)"},
  });
}

TEST (Accidental_placement, faults)
{
  check_accidentals ({
    // A head without cause: not registered.
    {with_placement ("(let ((a (acc (in col (on st (item 'NoteHead '()))))))"
                     "  (add! p a #f 0)"
                     "  (list (vo:grob-parent a 0) (vo:grob-object p 'accidental-grobs)))"),
     "(() ())",
     "programming error: note head has no event cause\n"
     "continuing, cross fingers\n"},
    // Twenty signs of one step, one of which has lost its pitch: sorted
    // without it, the others in one column.
    {with_placement (
       "(let* ((hs (map (lambda (o) (note col st (- o 10) 0 1/2)) (iota 20)))"
       "       (as (map acc hs)))"
       "  (for-each (lambda (a) (add! p a #f 0)) as)"
       "  (vo:event-set-property! (prop (list-ref hs 7) 'cause) 'pitch #f)"
       "  (prop p 'positioning-done)"
       "  (let ((xs (map right (append (list-head as 7) (list-tail as 8)))))"
       "    (list (length xs) (and-map (lambda (x) (= x (car xs))) xs))))"),
     "(19 #t)",
     "programming error: these accidentals do not have a pitch\n"
     "continuing, cross fingers\n"},
  });
}

TEST (Accidental_placement, relevant_accidentals)
{
  // A tied, unforced sign counts only against the piece after a break.
  check_accidentals ({
    {with_placement (
       "(let* ((tied (acc (note col st 0 0 1/2)))"
       "       (plain (acc (note col st 0 2 1/2)))"
       "       (forced (acc (note col st 0 4 1/2) '((forced . #t)))))"
       "  (for-each (lambda (a) (vo:grob-set-object! a 'tie p)"
       "                        (add! p a #f 0))"
       "            (list tied forced))"
       "  (add! p plain #f 0)"
       "  (let* ((other (column 0)) (start (line-start other))"
       "         (name (lambda (l) (map (lambda (a) (cond ((eq? a tied) 'tied)"
       "                                                 ((eq? a plain) 'plain)"
       "                                                 (else 'forced))) l))))"
       "    (list (name (relevant (list p) other))"
       "          (name (relevant (list p) start))"
       "          (name (car (split p))) (name (cdr (split p))))))"),
     "((plain forced) (plain forced tied) (tied) (plain forced))"},
  });
}
