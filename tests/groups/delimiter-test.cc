// System-start delimiters and span bars drawn from the data files'
// definitions, on test grobs: staff symbols and bar lines of chosen
// heights on one system, with the project's fonts.

#include "font-tests.hh"

#include "item.hh"
#include "system.hh"

#include <gtest/gtest.h>

namespace
{
// (test-pieces ITEM SYSTEM): ITEM broken at a line break, its pieces
// (end-of-line beginning-of-line).
SCM
test_pieces (SCM item, SCM system)
{
  Item *it = unsmob<Item> (item);
  System *s = dynamic_cast<System *> (unsmob<Grob> (system));
  if (!it || !s)
    return SCM_BOOL_F;
  it->break_breakable_item (s);
  return scm_list_2 (it->find_prebroken_piece (LEFT)->self_cell (),
                     it->find_prebroken_piece (RIGHT)->self_cell ());
}

void
define_helpers ()
{
  static bool done = false;
  if (done)
    return;
  done = true;
  start_fonts ();
  scm_c_define_gsubr ("test-pieces", 2, 0, 0,
                      reinterpret_cast<scm_t_subr> (test_pieces));
  Evaluated e = eval (R"((begin
  (define tp (vo:make-output-def))
  (for-each (lambda (kv) (vo:output-def-set-variable! tp (car kv) (cdr kv)))
            `((output-scale . ,(/ 7.029196070291961 4)) (text-font-size . 11)
              (fonts . ,default-font-tree) (staff-space . 1)
              (line-thickness . 0.1)
              (font-defaults . ((font-encoding . zintMusic)))
              (text-font-defaults . ((font-family . roman)))))
  (define (grob name . props)
    (vo:make-test-grob (append props (assq-ref all-grob-descriptions name)) tp))
  (define sys (grob 'System))
  (define col (grob 'NonMusicalPaperColumn))
  (define later (grob 'NonMusicalPaperColumn))
  (define (r x) (/ (round (* 1000 x)) 1000.0))
  ;; The leaves of a stencil, translations applied, rounded: (box x0 x1
  ;; y0 y1 blot), (glyph NAME x y), (line t x0 y0 x1 y1).
  (define (leaves stencil)
    (let walk ((e (vo:stencil-expr stencil)) (dx 0) (dy 0))
      (cond ((not (pair? e)) '())
            ((eq? (car e) 'combine-stencil)
             (apply append (map (lambda (x) (walk x dx dy)) (cdr e))))
            ((eq? (car e) 'translate-stencil)
             (walk (caddr e) (+ dx (car (cadr e))) (+ dy (cdr (cadr e)))))
            ((eq? (car e) 'round-filled-box)
             (list (list 'box (r (- dx (list-ref e 1))) (r (+ dx (list-ref e 2)))
                         (r (- dy (list-ref e 3))) (r (+ dy (list-ref e 4)))
                         (r (list-ref e 5)))))
            ((eq? (car e) 'named-glyph)
             (list (list 'glyph (caddr e) (r dx) (r dy))))
            ((eq? (car e) 'draw-line)
             (list (list 'line (r (list-ref e 1))
                         (r (+ dx (list-ref e 2))) (r (+ dy (list-ref e 3)))
                         (r (+ dx (list-ref e 4))) (r (+ dy (list-ref e 5))))))
            (else (list e)))))
  (define (extent s axis)
    (let ((e (vo:stencil-extent s axis))) (cons (r (car e)) (r (cdr e)))))
  (define (dead? g) (null? (vo:grob-basic-properties g)))
  ;; Delimiter TYPE (PROPS in front) over staff symbols on the system, one
  ;; per entry (BOTTOM TOP [STAFF-SPACE [LATER]]): the staff symbol's
  ;; height; LATER starts it at a later column than the delimiter's.
  (define (delimiter type staves . props)
    (let ((d (apply grob type props)))
      (vo:grob-set-parent! d 1 sys)
      (vo:spanner-set-bound! d -1 col)
      (for-each
       (lambda (e)
         (let ((s (grob 'StaffSymbol `(Y-extent . (,(car e) . ,(cadr e)))
                        `(staff-space . ,(if (pair? (cddr e)) (caddr e) 1)))))
           (vo:grob-set-parent! s 1 sys)
           (vo:spanner-set-bound! s -1 (if (and (pair? (cddr e)) (pair? (cdddr e)))
                                           later col))
           (vo:pointer-group-interface::add-grob d 'elements s)))
       staves)
      d))
  ;; What the delimiter draws: its leaves and its Y extent, or dead.
  (define (drawn d)
    (let ((s (vo:system-start-delimiter::print d)))
      (cond ((dead? d) 'dead)
            ((vo:stencil? s) (list (leaves s) (extent s 1)))
            (else s))))
  ;; Bar lines of extent (-2 . 2) at the Y offsets OFFSETS on the system,
  ;; each drawing GLYPH; a span bar over them, at Y offset OWN.
  (define* (span-bar glyph offsets #:optional (own 0))
    (let ((sb (grob 'SpanBar `(Y-offset . ,own)))
          (bars (map (lambda (y)
                       (let ((b (grob 'BarLine `(glyph . ,glyph) '(Y-extent . (-2 . 2))
                                      `(Y-offset . ,y))))
                         (vo:grob-set-parent! b 1 sys)
                         b))
                     offsets)))
      (vo:grob-set-parent! sb 1 sys)
      (if (pair? bars) (vo:grob-set-parent! sb 0 (car bars)))
      (for-each (lambda (b) (vo:pointer-group-interface::add-grob sb 'elements b))
                bars)
      sb))
  (define (span-drawn sb)
    (let ((s (vo:grob-property sb 'stencil)))
      (if (vo:stencil? s) (leaves s) s)))
  'ok))");
  ASSERT_EQ (e.value, "ok") << e.log;
}

class Delimiter_grob : public testing::Test
{
protected:
  void SetUp () override { define_helpers (); }
};

struct Case
{
  char const *expr;
  char const *value;
  char const *log = "";
};

template <size_t N>
void
check (Case const (&cases)[N])
{
  for (Case const &c : cases)
    {
      Evaluated e = eval (c.expr);
      EXPECT_EQ (e.value, c.value) << c.expr << "\n" << e.log;
      EXPECT_EQ (e.log, c.log) << c.expr;
    }
}

TEST_F (Delimiter_grob, print)
{
  Case const cases[] = {
    // Two staves: the bracket centred on the span from the bottom of the
    // lower to the top of the upper, its spine (0.45 wide, 0.8 left)
    // longer by 0.2 x 0.45; the tips overlap it by the overshoot.
    {"(drawn (delimiter 'SystemStartBracket '((-2.05 2.05) (-10.05 -5.95))))",
     "(((glyph \"brackettips.up\" -0.8 2.05)"
     " (glyph \"brackettips.down\" -0.8 -10.05)"
     " (box -0.8 -0.35 -10.095 2.095 0.0)) (-10.095 . 2.095))"},
    // thickness unset: a spine 0.25 wide, overshoot 0.025.
    {"(assq 'box (car (drawn (delimiter 'SystemStartBracket"
     " '((-2.05 2.05) (-10.05 -5.95)) '(thickness . ())))))",
     "(box -0.8 -0.55 -10.075 2.075 0.0)"},
    // One five-line staff, 4 plus the line thickness high: within a
    // collapse-height of 5 it goes, with 4 it is drawn.
    {"(drawn (delimiter 'SystemStartBar '((-2.05 2.05))))", "dead"},
    {"(drawn (delimiter 'SystemStartBar '((-2.05 2.05)) '(collapse-height . 4)))",
     "(((box 0.0 0.16 -2.05 2.05 0.1)) (-2.05 . 2.05))"},
    // collapse-height not a real counts as 0.
    {"(drawn (delimiter 'SystemStartBar '((-1 1)) '(collapse-height . high)))",
     "(((box 0.0 0.16 -1.0 1.0 0.1)) (-1.0 . 1.0))"},
    // Measured in the staff space of the first staff listed: 8.2 high
    // at staff space 2 is 4.1 spaces, 9 high 4.5.
    {"(drawn (delimiter 'SystemStartBar '((-4.1 4.1 2))))", "dead"},
    {"(drawn (delimiter 'SystemStartBar '((-1 1 2) (-8 -6 1))))", "dead"},
    {"(drawn (delimiter 'SystemStartBar '((-1 1 1) (-8 -6 2))))",
     "(((box 0.0 0.16 -8.0 1.0 0.1)) (-8.0 . 1.0))"},
    // A staff starting at a later column does not count.
    {"(drawn (delimiter 'SystemStartBar '((-2.05 2.05) (-20 -12 1 later))"
     " '(collapse-height . 1)))",
     "(((box 0.0 0.16 -2.05 2.05 0.1)) (-2.05 . 2.05))"},
    // No measurable staff: none listed, an empty one, only later ones.
    {"(drawn (delimiter 'SystemStartBar '()))", "dead"},
    {"(drawn (delimiter 'SystemStartBar '((1 -1))))", "dead"},
    {"(drawn (delimiter 'SystemStartBar '((-2 2 1 later) (-10 -6 1 later))))",
     "dead"},
    // A square: three lines of 0.1 x thickness, 0.8 left.
    {"(drawn (delimiter 'SystemStartSquare '((-2 2) (-10 -6))))",
     "(((line 0.1 -0.8 2.0 0.0 2.0) (line 0.1 -0.8 -10.0 0.0 -10.0)"
     " (line 0.1 -0.8 -10.0 -0.8 2.0)) (-10.05 . 2.05))"},
    // An unknown style draws nothing, and the delimiter stays.
    {"(let* ((d (delimiter 'SystemStartBar '((-2 2) (-10 -6)) '(style . wavy)))"
     "        (s (vo:system-start-delimiter::print d)))"
     " (list (vo:stencil-empty? s) (dead? d)))",
     "(#t #f)"},
    // A brace of the brace font: a glyph within the height, centred on
    // the span, moved left by half its width and 0.2.
    {"(let* ((d (delimiter 'SystemStartBrace '((-2.05 2.05) (-10.05 -5.95))))"
     "        (s (vo:system-start-delimiter::print d))"
     "        (g (car (leaves s))) (y (extent s 1)) (x (extent s 0)))"
     " (list (string-prefix? \"brace\" (cadr g)) (<= (- (cdr y) (car y)) 12.1)"
     "       (r (/ (+ (car y) (cdr y)) 2)) (< (abs (+ (caddr g) 0.2 (/ (- (cdr x) (car x)) 2))) 0.05)))",
     "(#t #t -4.0 #t)"},
    // Shorter than every brace: brace0.
    {"(cadr (car (leaves (vo:system-start-delimiter::print"
     " (delimiter 'SystemStartBrace '((-0.1 0.1)) '(collapse-height . 0))))))",
     "\"brace0\""},
  };
  check (cases);
}

TEST_F (Delimiter_grob, brace_choice)
{
  // The chosen brace is within the height and the next one is not.
  Evaluated e = eval (R"(
    (let* ((font (vo:paper-get-font tp '(((font-encoding . zintBraces)))))
           (height (lambda (k)
                     (let ((y (vo:stencil-extent
                               (vo:font-get-glyph font (format #f "brace~a" k)) 1)))
                       (- (cdr y) (car y))))))
      (map (lambda (h)
             (let* ((d (delimiter 'SystemStartBrace `((,(- h) 0))
                                  '(collapse-height . 0)))
                    (name (cadr (car (leaves (vo:system-start-delimiter::print d)))))
                    (k (string->number (substring name 5))))
               (and (<= (height k) h) (> (height (1+ k)) h))))
           '(5 12 20 30)))
  )");
  EXPECT_EQ (e.value, "(#t #t #t #t)") << e.log;
}

TEST_F (Delimiter_grob, span_bar)
{
  // Line thickness 0.1: thin 0.16, thick 0.5, kern 0.3, a dot 0.4 wide.
  Case const cases[] = {
    // Two bar lines: the gap between them only.
    {"(span-drawn (span-bar \"|\" '(0 -8)))", "((box 0.0 0.16 -6.0 -2.0 0.0))"},
    // Three, in any order: each gap; moved by minus the span bar's own
    // place.
    {"(span-drawn (span-bar \"|\" '(-16 0 -8) 1))",
     "((box 0.0 0.16 -7.0 -3.0 0.0) (box 0.0 0.16 -15.0 -11.0 0.0))"},
    // The dots are left out, their room kept.
    {"(span-drawn (span-bar \".|:\" '(0 -8)))",
     "((box 0.0 0.5 -6.0 -2.0 0.0) (box 0.8 0.96 -6.0 -2.0 0.0))"},
    {"(span-drawn (span-bar \".|:\" '(0 -8 -16)))",
     "((box 0.0 0.5 -6.0 -2.0 0.0) (box 0.0 0.5 -14.0 -10.0 0.0)"
     " (box 0.8 0.96 -6.0 -2.0 0.0) (box 0.8 0.96 -14.0 -10.0 0.0))"},
    {"(span-drawn (span-bar \":..:\" '(0 -8)))",
     "((box 0.7 1.2 -6.0 -2.0 0.0) (box 1.5 2.0 -6.0 -2.0 0.0))"},
    {"(length (span-drawn (span-bar \":..:\" '(0 -8 -16))))", "4"},
    // Fewer than two bar lines, or touching ones: nothing.
    {"(span-drawn (span-bar \"|\" '(0)))", "()"},
    {"(span-drawn (span-bar \"|\" '()))", "()"},
    {"(span-drawn (span-bar \"|\" '(0 -4)))", "()"},
    // No height: span bars never move staves apart.
    {"(let ((sb (span-bar \"|\" '(0 -8))))"
     " (list (vo:grob-property sb 'Y-extent)"
     "       (vo:skyline-empty? (vo:skyline-pair::skyline"
     "                          (vo:grob-property sb 'vertical-skylines) 1))))",
     "((+inf.0 . -inf.0) #t)"},
    // The width is the glyph's, known before the staves are placed.
    {"(let ((e (vo:grob-property (span-bar \".|:\" '(0 -8)) 'X-extent)))"
     " (list (r (car e)) (r (cdr e))))",
     "(0.0 0.96)"},
  };
  check (cases);
}

TEST_F (Delimiter_grob, span_bar_glyph_by_break_direction)
{
  // Each piece follows the piece of its bar line that it hangs on.
  Evaluated e = eval (R"(
    (map (lambda (glyph)
           (let* ((bar (grob 'BarLine `(glyph . ,glyph)))
                  (bars (test-pieces bar sys)))
             (map (lambda (b)
                    (let ((sb (grob 'SpanBar)))
                      (vo:grob-set-parent! sb 0 b)
                      (vo:grob-property sb 'glyph-name)))
                  (list (car bars) bar (cadr bars)))))
         '("|" ":..:" ".|:"))
  )");
  EXPECT_EQ (e.value,
             "((\"|\" \"|\" \"\") (\":|.\" \":..:\" \".|:\") (\"|\" \".|:\" \".|:\"))")
    << e.log;
}
} // namespace
