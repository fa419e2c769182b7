// The quanting search through vo:beam::quanting over beams and stems made
// from literal properties.  The beams read their segments from a literal
// `beam-segments'.

#include "beamq-fixture.hh"

namespace
{
char const *const defs = R"((begin
  (define (quant b . proposal)
    (round3 (vo:beam::quanting b (if (pair? proposal) (car proposal)
                                     '(+inf.0 . -inf.0))
                               #t)))
  (define layout (vo:grob-layout (staff '())))
  (define (debugging on)
    (vo:output-def-set-variable! layout 'debug-beam-scoring on))
  ;; Two pieces of one beam: stems at 0 and 4, then at 10 and 14, with
  ;; the four ideal ends IDEALS.
  (define (broken ideals . props)
    (let ((ps (broken-beam five
                           (append props '((direction . 1) (X-offset . 0)
                                           (beam-thickness . 0.48) (damping . 1)
                                           (beam-segments . ())))
                           2)))
      (for-each
       (lambda (p xl ends)
         (on five p)
         (in col p)
         (vo:grob-set-property! p 'X-positions (cons xl (+ xl 4)))
         (let ((stems (list (qstem 0 xl (car ends) 2.5)
                            (qstem 0 (+ xl 4) (cadr ends) 2.5))))
           (link p 'stems stems)
           (link p 'normal-stems stems)))
       ps '(0 10) (list (list-head ideals 2) (list-tail ideals 2)))
      ps))
  (define (near? a b) (< (abs (- a b)) 1e-9))
  ;; Each end minus its floor is 0, the sit, 0.5 or the hang.
  (define (quant? y)
    (let ((f (- y (floor y))))
      (or-map (lambda (q) (< (abs (- f q)) 1e-9)) '(0 0.19 0.5 0.81))))
  #t))";
} // namespace

TEST (Beam_quanting, search)
{
  check_beamq ({
    {defs, "#t"},
    // Flat ideal ends 3.5: a flat beam there meets both.
    {"(quant (two 3.5 3.5))", "(3.5 . 3.5)"},
    // A rising melody: the beam rises less than the damped line (0.59)
    // and keeps the right stem ideal: Si 0.88 and L 1.25 beat the 6.18 of
    // following the ideal ends.
    {"(let ((r (vo:beam::quanting (two 3.5 4.5) '(+inf.0 . -inf.0) #f)))"
     "  (list (round3 r) (quant? (car r)) (quant? (cdr r))))",
     "((4.0 . 4.5) #t #t)"},
    {"(let ((r (vo:beam::quanting (two 4.5 2.0) '(+inf.0 . -inf.0) #f)))"
     "  (list (round3 r) (quant? (car r)) (quant? (cdr r))))",
     "((4.5 . 3.19) #t #t)"},
    // A finite proposal is the start of the grid (5 to 8.81 at each end)
    // and brings no melody (least-squares-dy unset): the lowest end that
    // slopes down by the least quantum.
    {"(quant (two 3.5 3.5) '(7.9 . 7.2))", "(5.19 . 5.0)"},
    // No candidate above the heads: the proposal is returned.
    {"(quant (two 3.5 3.5) '(-10 . -10))", "(-10.0 . -10.0)",
     "warning: No viable beam quanting found.  Using unquanted y value.\n"},
    {"(quant (two 3.5 3.5 '(skip-quanting . #t)))", "(3.5 . 3.5)"},
    {"(quant (two 3.5 3.5 '(skip-quanting . #t)) '(1.3 . 2.6))",
     "(1.3 . 2.6)"},
    // Aligned pieces are quanted as one beam: x counts on across the
    // first piece's length; without alignment a piece is a beam alone.
    {"(let ((b (cadr (broken '(3.5 4.0 4.5 5.0)))))"
     "  (map (lambda (align)"
     "         (let ((p (quant-problem b '(+inf.0 . -inf.0) align)))"
     "           (round3 (list (assq-ref p 'stem-x) (assq-ref p 'x-span)))))"
     "       '(#t #f)))",
     "(((0.0 4.0 4.0 8.0) 8.0) ((0.0 4.0) 4.0))"},
    // The piece takes its share of the whole line: from half way along,
    // its left end rises by half the rise.
    {"(let* ((b (cadr (broken '(3.5 4.0 4.5 5.0))))"
     "       (whole (begin (vo:grob-set-property! b 'normalized-endpoints '(0 . 1))"
     "                     (vo:beam::quanting b '(+inf.0 . -inf.0) #t)))"
     "       (half (begin (vo:grob-set-property! b 'normalized-endpoints '(0.5 . 1.0))"
     "                    (vo:beam::quanting b '(+inf.0 . -inf.0) #t))))"
     "  (list (round3 whole)"
     "        (near? (car half) (+ (car whole) (* 0.5 (- (cdr whole) (car whole)))))"
     "        (near? (cdr half) (cdr whole))))",
     "((4.0 . 4.81) #t #t)"},
    // An unbroken beam is its only piece: no normalisation.
    {"(quant (two 3.5 3.5 '(normalized-endpoints . (0.5 . 1.0))))",
     "(3.5 . 3.5)"},
  });
}

TEST (Beam_quanting, score_cards)
{
  check_beamq ({
    {defs, "#t"},
    {"(let ((b (two 3.5 4.5))) (quant b) (prop b 'annotation))", "()"},
    {"(debugging #t)", "#<unspecified>"},
    {"(let ((b (two 3.5 4.5))) (quant b) (prop b 'annotation))",
     "\" Si 0.88 L 1.25 c1/256\""},
    {"(let ((b (two 3.5 3.5))) (quant b) (prop b 'annotation))",
     "\" c1/256\""},
    // Over rising, falling and flat melodies, with two levels and with
    // an obstacle: each end on a quant, each card in the scorers' order.
    {"(use-modules (ice-9 regex))", "#<unspecified>"},
    {"(let ((card (make-regexp"
     "              \"^( (Si|Sm|Sd|H|Fl|Fs|L|C) -?[0-9]+\\\\.[0-9]{2})* c[0-9]+/[0-9]+$\"))"
     "      (order '(\"Si\" \"Sm\" \"Sd\" \"H\" \"Fl\" \"Fs\" \"L\" \"C\")))"
     "  (define (in-order? text)"
     "    (let loop ((names (filter (lambda (w) (member w order))"
     "                              (string-split text #\\space)))"
     "               (rest order))"
     "      (cond ((null? names) #t)"
     "            ((member (car names) rest) => (lambda (r) (loop (cdr names) (cdr r))))"
     "            (else #f))))"
     "  (map (lambda (ends)"
     "         (let* ((two-levels '(beaming . ((0 1) . (0 1))))"
     "                (b (qbeam (list (qstem 0 0 (car ends) 2.5 two-levels)"
     "                                (qstem 0 4 (cadr ends) 2.5 two-levels))"
     "                          (if (null? (cddr ends)) '(damping . 1)"
     "                              '(damping . 0.5)))))"
     "           (when (pair? (cddr ends))"
     "             (let ((h (note 5)))"
     "               (vo:grob-set-property! h 'X-extent '(1.5 . 2.5))"
     "               (link b 'covered-grobs (list h))))"
     "           (let ((r (vo:beam::quanting b '(+inf.0 . -inf.0) #f))"
     "                 (a (prop b 'annotation)))"
     "             (list (quant? (car r)) (quant? (cdr r))"
     "                   (and (regexp-exec card a) #t) (in-order? a)))))"
     "       '((3.5 4.5) (5.0 2.0) (3.0 3.0) (2.7 2.2) (4.0 4.5 obstacle)"
     "         (3.0 5.0 obstacle) (-1.0 1.5))))",
     "((#t #t #t #t) (#t #t #t #t) (#t #t #t #t) (#t #t #t #t) (#t #t #t #t)"
     " (#t #t #t #t) (#t #t #t #t))"},
    {"(debugging #f)", "#<unspecified>"},
    // The candidate nearest to inspect-quants is scored in full and shown
    // without debugging.
    {"(let ((b (two 3.5 4.5 '(inspect-quants . (3.4 . 4.6)))))"
     "  (list (quant b) (prop b 'annotation)))",
     "((3.5 . 4.5) \" Si 6.18 c1/256\")"},
    {"(let ((b (two 3.5 4.5 '(inspect-quants . (1e6 . 1e6)))))"
     "  (list (quant b) (prop b 'annotation)))",
     "((4.81 . 5.81) \" Si 6.18 L 6.55 c1/256\")",
     "programming error: cannot find quant\ncontinuing, cross fingers\n"},
  });
}

TEST (Beam_quanting, callback_arguments)
{
  check_beamq ({
    {defs, "#t"},
    {"(vo:beam::quanting 3 '(0 . 0) #f)",
     "error wrong-type-arg vo:beam::quanting: Wrong type argument in position "
     "1 (expecting Grob): 3"},
    {"(vo:beam::quanting (note 0) '(1 . 2) #f)", "(1.0 . 2.0)",
     "programming error: beam quanting needs a spanner\ncontinuing, cross fingers\n"},
    {"(vo:beam::quanting (note 0) '(a . 2) #f)", "(0.0 . 0.0)",
     "programming error: beam quanting needs a spanner\ncontinuing, cross fingers\n"},
    // An infinite proposal only asks for the search: no beam to infinity.
    {"(vo:beam::quanting (note 0) '(+inf.0 . -inf.0) #f)", "(0.0 . 0.0)",
     "programming error: beam quanting needs a spanner\ncontinuing, cross fingers\n"},
    // A proposal that is no pair of reals asks for the first line.
    {"(quant (two 3.5 3.5) 'x)", "(3.5 . 3.5)"},
    {"(list (exact? (vo:beam-score-count)) (= (vo:beam-score-count) (score-count)))",
     "(#t #t)"},
    // Every step counts; two equal beams take equal steps.
    {"(let* ((a (score-count)) (b (begin (quant (two 3.5 4.5)) (score-count)))"
     "        (c (begin (quant (two 3.5 4.5)) (score-count))))"
     "  (list (> b a) (= (- b a) (- c b))))",
     "(#t #t)"},
  });
}
