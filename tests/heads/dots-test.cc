#include "heads-fixture.hh"

#include "dot-configuration.hh"
#include "dot-formatting-problem.hh"
#include "grob-array.hh"
#include "grob.hh"
#include "pointer-group-interface.hh"
#include "vora-guile.hh"
#include "warn.hh"

namespace
{
void
define_dot_helpers ()
{
  start_heads ();
  eval_text (R"((begin
    (define five (staff '()))
    (define (glyph-count st)
      (let walk ((x (vo:stencil-expr st)))
        (cond ((equal? x "dots.dot") 1)
              ((pair? x) (+ (walk (car x)) (walk (cdr x))))
              (else 0))))
    (define (dots-of . props)
      (vo:dots::print (on five (item 'Dots props))))
    ;; A dotted head of KIND at POS in column COL, its dots with PROPS.
    (define (dotted col kind pos . props)
      (let ((h (in col (on five (item kind `((staff-position . ,pos)
                                             (duration-log . 2)))))))
        (let ((d (on five (item 'Dots props))))
          (vo:grob-set-parent! d 1 h)
          (vo:grob-set-object! h 'dot d)
          h)))
    (define (live? g) (pair? (vo:grob-basic-properties g)))
    ;; The staff positions of the dots of HEADS after placement, dead ones
    ;; as #f.
    (define (placed col heads . dc-props)
      (let ((dc (in col (item 'DotColumn dc-props))))
        (for-each (lambda (h) (dot-column-add-head! dc h)) heads)
        (vo:grob-property dc 'positioning-done)
        (map (lambda (h)
               (let ((d (vo:grob-object h 'dot)))
                 (and (live? d)
                      (inexact->exact (round (* 2 (vo:grob-relative-coordinate d five 1)))))))
             heads)))
    (define (notes col pos-list . props)
      (map (lambda (p) (apply dotted col 'NoteHead p props)) pos-list))
    (define (placed-notes pos-list . props)
      (let ((col (column 0)))
        (placed col (apply notes col pos-list props))))))");
}
} // namespace

TEST (Dots, print)
{
  define_dot_helpers ();
  check_heads ({
    {"(let ((s (dots-of '(dot-count . 0))))"
     " (list (vo:stencil-expr s) (vo:stencil-extent s 0) (vo:stencil-extent s 1)))",
     "(\"\" (0.0 . 0.0) (0.0 . 0.0))"},
    {"(vo:stencil-empty? (dots-of '(dot-count . x)))", "#t"},
    // One dot width of space before each dot.
    {"(let ((s (dots-of '(dot-count . 2))))"
     " (list (glyph-count s) (round3 (vo:stencil-extent s 0))))",
     "(2 (0.0 . 1.6))"},
    {"(glyph-count (dots-of '(dot-count . -1)))", "0"},
    {"(glyph-count (dots-of '(dot-count . 1000)))", "100",
     "warning: dot count 1000 reduced to 100\n"},
    {"(dots-of '(dot-count . 1) '(style . bogus))", "()",
     "warning: dot `dots.dotbogus' not found\n"},
    {"(glyph-count (dots-of '(dot-count . 1) '(style . kievan)))", "0"},
    {"(vo:dots::print \"d\")",
     "error wrong-type-arg vo:dots::print: Wrong type argument in position 1"
     " (expecting Grob): \"d\""},
  });
}

TEST (Dots, badness_and_shifts)
{
  define_dot_helpers ();
  Grob *dot = unsmob<Grob> (scm_c_eval_string ("(on five (item 'Dots '()))"));
  Dot_formatting_problem problem ({}, Interval ());
  // The cost of one dot asking for 0 and ending at SHIFT with DIR.
  auto one = [&] (int shift, Direction dir) {
    Dot_configuration c (problem);
    c[shift] = Dot_position{0, dir, dot};
    return c.badness ();
  };
  int const table[3][3] = {{3, 3, 4}, {2, 1, 2}, {4, 2, 2}};
  for (int shift : {-1, 0, 1})
    for (Direction dir : {DOWN, CENTER, UP})
      EXPECT_EQ (one (shift, dir), table[shift + 1][dir + 1])
        << shift << " " << dir;

  // A chain: the dot moved up from 1 lands on 3 and pushes that one on
  // to 5; the dot at -1 stays.
  Dot_configuration c (problem);
  for (int p : {-1, 1, 3})
    c[p] = Dot_position{p, UP, dot};
  Dot_configuration const up = c.shifted (1, UP);
  std::string s;
  for (auto const &[k, dp] : up)
    s += std::to_string (k) + " ";
  EXPECT_EQ (s, "-1 3 5 ");
  c.remove_collision (1);
  EXPECT_EQ (c.badness (), up.badness ());
  EXPECT_EQ (Dot_configuration (problem).x_offset (), 0.0);
  // On a line a dot moves by one.
  Dot_configuration on_line (problem);
  on_line[0] = Dot_position{0, CENTER, dot};
  EXPECT_EQ (on_line.shifted (0, DOWN).begin ()->first, -1);
  // The debug listing goes to the debug log only.
  {
    Log_capture capture;
    c.print ();
    EXPECT_EQ (capture.text (), "");
  }
}

TEST (Dots, placement)
{
  define_dot_helpers ();
  check_heads ({
    // A dot in a space stays; on a line it goes up, or down when it
    // prefers down.
    {"(placed-notes '(1))", "(1)"},
    {"(placed-notes '(0))", "(1)"},
    {"(placed-notes '(0) '(direction . -1))", "(-1)"},
    {"(placed-notes '(0) '(direction . 1))", "(1)"},
    // Two dots asking for one space: the first goes a space up.
    {"(placed-notes '(1 1))", "(3 1)"},
    {"(placed-notes '(2 1))", "(3 1)"},
    // A kievan dot stays on its line.
    {"(placed-notes '(0) '(style . kievan))", "(0)"},
    // The column stands at the right edge of the head.
    {"(let* ((col (column 0)) (hs (notes col '(1))))"
     "  (placed col hs)"
     "  (round3 (vo:grob-relative-coordinate"
     "           (vo:grob-parent (vo:grob-object (car hs) 'dot) 0) col 0)))",
     "1.18"},
    // A dot on a rest has no preference.
    {"(let ((col (column 0)))"
     " (placed col (list (dotted col 'Rest 0 '(direction . -1)))))",
     "(1)"},
  });
}

TEST (Dots, chord_limit)
{
  define_dot_helpers ();
  eval_text (R"((define (chord-with-stem limit)
    (let* ((col (column 0))
           (heads (map (lambda (p) (dotted col 'NoteHead p)) '(0 1 2 3 4)))
           (stem (in col (on five (item 'Stem '((direction . 1)))))))
      (link stem 'note-heads heads)
      (for-each (lambda (h) (vo:grob-set-object! h 'stem stem)) heads)
      (map (lambda (h) (live? (vo:grob-object h 'dot)))
           (begin (placed col heads (cons 'chord-dots-limit limit)) heads)))))");
  check_heads ({
    // Room for (4 + 0 + 2) / 2 = 3: first the lowest, then the highest
    // dot goes.
    {"(chord-with-stem 0)", "(#f #t #t #t #f)"},
    {"(chord-with-stem 1)", "(#f #t #t #t #f)"},
    {"(chord-with-stem 4)", "(#t #t #t #t #t)"},
    // Not a non-negative integer: no limit.
    {"(chord-with-stem -1)", "(#t #t #t #t #t)"},
    {"(chord-with-stem 1.5)", "(#t #t #t #t #t)"},
  });
}

TEST (Dots, null_support)
{
  define_dot_helpers ();
  SCM dc = scm_c_eval_string ("(define c0 (column 0))"
                               "(define dc (in c0 (item 'DotColumn '()))) dc");
  eval_text ("(dot-column-add-head! dc (car (notes c0 '(1))))");
  Grob *col = unsmob<Grob> (dc);
  Pointer_group_interface::get_grob_array (col, vo_symbol2scm ("side-support-elements"))
    ->array_reference ()
    .push_back (nullptr);
  std::string log;
  EXPECT_EQ (eval_text ("(vo:grob-property dc 'positioning-done)", &log), "#t");
  EXPECT_EQ (log, "programming error: unknown grob in dot col support\n"
                  "continuing, cross fingers\n");
}
