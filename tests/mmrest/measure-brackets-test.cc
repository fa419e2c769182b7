// Measure grouping signs and measure spanners over fixture grobs: spanners
// between items in two columns 10 apart.
#include "heads-fixture.hh"

#include "paper-column.hh"
#include "vora-guile.hh"

namespace
{
SCM
make_bar_column (SCM rank)
{
  SCM const props = scm_append (scm_list_2 (
    scm_list_1 (scm_cons (vo_symbol2scm ("non-musical"), SCM_BOOL_T)),
    scm_assq_ref (scm_c_eval_string ("all-grob-descriptions"),
                  vo_symbol2scm ("NonMusicalPaperColumn"))));
  Paper_column *c = new Paper_column (props);
  c->set_rank (scm_to_int (rank));
  SCM s = c->unprotect_self ();
  scm_permanent_object (s);
  return s;
}

void
define_bracket_helpers ()
{
  start_heads ();
  static bool defined = false;
  if (!defined)
    scm_c_define_gsubr ("bar-column", 1, 0, 0,
                        reinterpret_cast<scm_t_subr> (make_bar_column));
  defined = true;
  eval_text (R"((begin
    (define col-a (column 1))
    (define col-b (column 2))
    (vo:grob-set-property! col-b 'X-offset 10)
    (define (bound col x w)
      (in col (item 'NoteColumn `((X-offset . ,x) (X-extent . (0 . ,w))))))
    (define (grouping props)
      (let ((g (spanner 'MeasureGrouping props)))
        (vo:spanner-set-bound! g -1 (bound col-a 1 1))
        (vo:spanner-set-bound! g 1 (bound col-b 2 1))
        g))
    ;; A measure spanner between command columns at 0 and 20, each with
    ;; an item 0.5 wide that its spacing-pair names.
    (define (measure-spanner props)
      (let ((l (bar-column 1)) (r (bar-column 2))
            (g (spanner 'MeasureSpanner
                        `(,@props (spacing-pair . (test-bar . test-bar))))))
        (vo:grob-set-property! r 'X-offset 20)
        (for-each (lambda (c)
                    (link c 'elements
                          (list (in c (item 'BarLine
                                            '((X-extent . (0 . 0.5))
                                              (break-align-symbol . test-bar)))))))
                  (list l r))
        (vo:spanner-set-bound! g -1 l)
        (vo:spanner-set-bound! g 1 r)
        g))
    (define (count-of head expr)
      (cond ((and (pair? expr) (eq? (car expr) head)) 1)
            ((pair? expr) (+ (count-of head (car expr)) (count-of head (cdr expr))))
            (else 0)))
    ;; The lines drawn and the stencil's horizontal extent.
    (define (measure-drawn props)
      (let ((s (vo:measure-spanner::print (measure-spanner props))))
        (list (count-of 'draw-line (vo:stencil-expr s))
              (round3 (vo:stencil-extent s 0)))))
    ;; The horizontal strokes of a stencil expression: (FROM TO) each,
    ;; left to right.
    (define (strokes expr dx)
      (cond ((not (pair? expr)) '())
            ((and (eq? (car expr) 'draw-line)
                  (= (list-ref expr 3) (list-ref expr 5)))
             (list (list (+ dx (min (list-ref expr 2) (list-ref expr 4)))
                         (+ dx (max (list-ref expr 2) (list-ref expr 4))))))
            ((eq? (car expr) 'translate-stencil)
             (strokes (caddr expr) (+ dx (car (cadr expr)))))
            ((eq? (car expr) 'combine-stencil)
             (apply append (map (lambda (e) (strokes e dx)) (cdr expr))))
            (else '())))
    (define (raw-strokes props)
      (sort (strokes (vo:stencil-expr (vo:measure-spanner::print
                                       (measure-spanner props)))
                     0)
            (lambda (a b) (< (car a) (car b)))))
    (define (measure-strokes props) (round3 (raw-strokes props)))
    (define (extents s)
      (if (and (vo:stencil? s) (not (vo:stencil-empty? s)))
          (list (round3 (vo:stencil-extent s 0)) (round3 (vo:stencil-extent s 1)))
          'empty))))");
}
} // namespace

TEST (Measure_grouping, print)
{
  define_bracket_helpers ();
  check_heads ({
    // Unknown or no style: an empty stencil, silently.
    {"(extents (vo:measure-grouping::print (grouping '((style . wavy)))))",
     "empty"},
    {"(extents (vo:measure-grouping::print (grouping '())))", "empty"},
    // From the left bound's reference point to the middle of the right
    // bound, resting on the reference line: hooks down from the bar, a
    // triangle with its apex the height above the base.
    {"(extents (vo:measure-grouping::print (grouping '((style . bracket)"
     " (height . 1.5)))))",
     "((0.0 . 11.5) (0.0 . 1.6))"},
    {"(extents (vo:measure-grouping::print (grouping '((style . triangle)"
     " (height . 1.5)))))",
     "((-0.05 . 11.55) (0.0 . 1.6))"},
    // Without a height 1.0; the thickness a multiple of the staff's lines.
    {"(extents (vo:measure-grouping::print (grouping '((style . bracket)"
     " (height . ())))))",
     "((0.0 . 11.5) (0.0 . 1.1))"},
    {"(extents (vo:measure-grouping::print (on (staff '((thickness . 2)))"
     " (grouping '((style . bracket) (thickness . 2))))))",
     "((0.0 . 11.5) (0.0 . 1.9))"},
  });
}

TEST (Measure_spanner, print)
{
  define_bracket_helpers ();
  check_heads ({
    // From the right edge of the left item to the left edge of the right
    // one: a line with a hook at each end.
    {"(measure-drawn '())", "(3 (0.45 . 20.05))"},
    // A text: a gap of its width and 0.6 on each side, the line in two.
    {"(measure-drawn '((text . \"A\")))", "(4 (0.45 . 20.05))"},
    // The horizontal strokes: one from 0.5 to 20; with a text, two, the
    // gap between them about the middle (10.25) 1.2 wider than the text.
    {"(measure-strokes '())", "((0.5 20.0))"},
    {"(measure-strokes '((text . \"A\")))", "((0.5 9.018) (11.482 20.0))"},
    {"(let* ((s (raw-strokes '((text . \"A\"))))"
     "       (e (vo:stencil-extent (vo:text-interface::print"
     "           (spanner 'MeasureSpanner '((text . \"A\")))) 0)))"
     " (round3 (- (- (car (cadr s)) (cadr (car s))) (- (cdr e) (car e)))))",
     "1.2"},
    // A spacing-pair that is no pair reads the bar lines; one naming
    // items the columns lack runs from column to column.
    {"(measure-drawn '((spacing-pair . ())))", "(3 (0.45 . 20.05))"},
    {"(measure-drawn '((spacing-pair . (clef . clef))))",
     "(3 (-0.05 . 20.05))"},
    // Without the bracket only the text, centred between the items.
    {"(let ((s (vo:measure-spanner::print (measure-spanner"
     " '((text . \"A\") (bracket-visibility . #f))))))"
     " (list (count-of 'draw-line (vo:stencil-expr s))"
     " (round3 (let ((e (vo:stencil-extent s 0))) (/ (+ (car e) (cdr e)) 2)))))",
     "(0 10.25)"},
  });
}

TEST (Measure_spanner, connect_to_neighbors)
{
  define_bracket_helpers ();
  check_heads ({
    // An unbroken spanner connects nowhere.
    {"(vo:measure-spanner::calc-connect-to-neighbors"
     " (spanner 'MeasureSpanner '()))",
     "()"},
  });
}
