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
    ;; A breathing sign on a staff with the given lines, or on none.
    (define (sign lines . props)
      (let ((g (item 'BreathingSign props)))
        (if lines (on (staff `((line-positions . ,lines))) g) g)))
    (define (y-of proc g) (round3 (vo:stencil-extent (proc g) 1)))
    (define (x-of proc g) (round3 (vo:stencil-extent (proc g) 0)))
    (define five '(-4 -2 0 2 4))
    (define live? (lambda (g) (pair? (vo:grob-basic-properties g))))
    (define ecol (column 1))
    (define estaff (staff '()))
    ;; A note column of the given width at X in column ecol.
    (define (note-col x)
      (in ecol (item 'NoteColumn `((X-offset . ,x) (X-extent . (0 . 2))
                                   (Y-extent . (-0.5 . 0.5))))))
    (define (hbracket cols . props)
      (let ((b (spanner 'HorizontalBracket props)))
        (vo:grob-set-parent! b 0 ecol)
        (vo:spanner-set-bound! b -1 ecol)
        (vo:spanner-set-bound! b 1 ecol)
        (link b 'columns cols)
        b))
    (define (drawn st)
      (if (vo:stencil? st)
          (list (round3 (vo:stencil-extent st 0))
                (round3 (vo:stencil-extent st 1)))
          st))
    ;; An enclosing bracket round figures of the given extents.
    (define (figure x-ext y-ext)
      (on estaff
          (in ecol (item 'BassFigure `((X-offset . 0) (X-extent . ,x-ext)
                                         (Y-extent . ,y-ext))))))
    (define (enclosing figures . props)
      (let ((b (on estaff (in ecol (item 'BassFigureBracket
                              (append props
                                      ;; The edges the callbacks default to.
                                      '((edge-height . (1 . 1)))
                                      '((meta . ((interfaces
                                                  . (enclosing-bracket-interface
                                                     line-interface)))))))))))
        (link b 'elements figures)
        b))))");
  ASSERT_EQ (defined, "#<unspecified>");
}
} // namespace

TEST (Breathing_sign, divisiones)
{
  define_helpers ();
  check_heads ({
    // The divisio maior over the middle half, its ends moved out to the
    // middles of spaces: five, four, six and two lines, lines unsorted,
    // one line (flat), no staff (flat at 0).
    {"(map (lambda (lines) (y-of vo:breathing-sign::divisio-maior (sign lines)))"
     " (list five '(-3 -1 1 3) '(-5 -3 -1 1 3 5) '(-2 2) '(3 -1 1 -3) '(2) #f))",
     "((-1.5 . 1.5) (-1.0 . 1.0) (-2.0 . 2.0) (-0.5 . 0.5) (-1.0 . 1.0) (1.0 . "
     "1.0) (0.0 . 0.0))"},
    // The maxima and the finalis over the whole staff, empty without one;
    // the minima one space high with or without.
    {"(map (lambda (lines)"
     "  (map (lambda (proc) (y-of proc (sign lines)))"
     "   (list vo:breathing-sign::divisio-maxima vo:breathing-sign::finalis"
     "    vo:breathing-sign::divisio-minima)))"
     " (list five '(2) #f))",
     "(((-2.0 . 2.0) (-2.0 . 2.0) (-0.5 . 0.5)) ((1.0 . 1.0) (1.0 . 1.0) "
     "(-0.5 . 0.5)) ((+inf.0 . -inf.0) (+inf.0 . -inf.0) (-0.5 . 0.5)))"},
    // Stroke widths: the staff's line thickness, times thickness; the
    // finalis strokes half a space apart, edge to edge.
    {"(list (x-of vo:breathing-sign::divisio-minima (sign five))"
     " (x-of vo:breathing-sign::divisio-minima (sign five '(thickness . 2)))"
     " (x-of vo:breathing-sign::finalis (sign five))"
     " (x-of vo:breathing-sign::finalis (sign five '(thickness . 2))))",
     "((0.0 . 0.1) (0.0 . 0.2) (0.0 . 0.6) (0.0 . 0.7))"},
  });
}

TEST (Breathing_sign, offset)
{
  define_helpers ();
  check_heads ({
    // Unset: the top line, and the direction becomes up; down: the
    // bottom line; no staff: 0.
    {"(let ((g (sign five)))"
     " (list (vo:breathing-sign::offset-callback g) (prop g 'direction)))",
     "(2.0 1)"},
    {"(map vo:breathing-sign::offset-callback"
     " (list (sign five '(direction . -1)) (sign '(-3 -1 1 3 5))"
     "  (sign #f '(direction . -1))))",
     "(-2.0 2.5 0.0)"},
  });
}

TEST (Horizontal_bracket, print)
{
  define_helpers ();
  check_heads ({
    // Over the columns' extent, the hooks up towards the notes; a
    // bracket above points them down.
    {"(drawn (vo:horizontal-bracket::print"
     " (hbracket (list (note-col 0) (note-col 10)) '(direction . -1))))",
     "((-0.05 . 12.05) (-0.05 . 0.75))"},
    {"(drawn (vo:horizontal-bracket::print"
     " (hbracket (list (note-col 0) (note-col 10)) '(direction . 1))))",
     "((-0.05 . 12.05) (-0.75 . 0.05))"},
    // Shape properties reach the builder.
    {"(drawn (vo:horizontal-bracket::print"
     " (hbracket (list (note-col 0) (note-col 10)) '(direction . -1)"
     "  '(edge-height . (0.5 . 2)) '(shorten-pair . (1 . 1)))))",
     "((0.95 . 11.05) (-0.05 . 2.05))"},
    // Nothing to enclose: nothing drawn, the bracket removed.
    {"(let ((b (hbracket '() '(direction . -1))))"
     " (list (vo:horizontal-bracket::print b) (live? b)))",
     "(() #f)"},
  });
}

TEST (Enclosing_bracket, print_and_width)
{
  define_helpers ();
  check_heads ({
    // One figure: the brackets padding away from it on both sides, as
    // high as it is; a padding of 0 puts them against it.
    {"(drawn (vo:enclosing-bracket::print"
     " (enclosing (list (figure '(0 . 2) '(0 . 1))))))",
     "((-0.3 . 2.3) (-0.05 . 1.05))"},
    {"(drawn (vo:enclosing-bracket::print"
     " (enclosing (list (figure '(0 . 2) '(0 . 1))) '(padding . 0))))",
     "((-0.05 . 2.05) (-0.05 . 1.05))"},
    // The width agrees with the drawing on the left; on the right it
    // measures a bracket with its edges pointing away.
    {"(map round3 (let ((b (enclosing (list (figure '(0 . 2) '(0 . 1))))))"
     " (list (vo:enclosing-bracket::width b))))",
     "((-0.3 . 3.3))"},
    // No elements: nothing, the grob removed.
    {"(let ((b (enclosing '())))"
     " (list (vo:enclosing-bracket::print b) (vo:enclosing-bracket::width b)"
     "  (live? b)))",
     "(() () #f)"},
    // Elements without a horizontal extent: drawn padding away from the
    // reference point on both sides, hooks inward, with a programming
    // error; no width.
    {"(let ((b (enclosing (list (figure '(+inf.0 . -inf.0) '(0 . 1))))))"
     " (list (drawn (vo:enclosing-bracket::print b))"
     "  (vo:enclosing-bracket::width b)))",
     "(((-0.8 . 0.8) (-0.05 . 1.05)) ())",
     "programming error: elements have no X extent.\n"
     "continuing, cross fingers\n"},
  });
}
