// The continuation line of figured bass over test grobs: its length
// between the bounds and its height on the figures.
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
    (define fcol (column 1))
    (define fstaff (staff '()))
    ;; A figure of width W whose left edge is at X, of height Y-EXT.
    (define (fig x w . y-ext)
      (on fstaff (in fcol (item 'BassFigure
                                `((X-offset . ,x) (X-extent . (0 . ,w))
                                  (Y-extent . ,(if (pair? y-ext) (car y-ext)
                                                   '(0 . 1))))))))
    (define (line left right . figures)
      (let ((c (on fstaff (in fcol (spanner 'BassFigureContinuation '())))))
        (vo:spanner-set-bound! c -1 left)
        (vo:spanner-set-bound! c 1 right)
        (link c 'figures figures)
        c))
    (define (drawn c)
      (let ((st (vo:figured-bass-continuation::print c)))
        (if (vo:stencil-empty? st)
            'empty
            (round3 (vo:stencil-extent st 0)))))
    (define (centre c)
      (round3 (vo:figured-bass-continuation::center-on-figures c)))))");
  ASSERT_EQ (defined, "#<unspecified>");
}
} // namespace

TEST (Figured_bass_continuation, print_and_center_on_figures)
{
  define_helpers ();
  check_heads ({
    // Ends 0.4 apart (twice the padding): a line of length 0, drawn as
    // a dot of the line's thickness.
    {"(drawn (line (fig 0 1) (fig 1.4 0)))", "(1.15 . 1.25)"},
    // Closer: nothing.
    {"(drawn (line (fig 0 1) (fig 1.3 0)))", "empty"},
    // Further: from the left figure's right edge to the right one's
    // right edge, the padding off both ends.
    {"(drawn (line (fig 0 1) (fig 3 1)))", "(1.15 . 3.85)"},
    // An implicit left bound: from its left edge, longer by its width.
    {"(let ((l (fig 0 1))) (vo:grob-set-property! l 'implicit #t)"
     " (drawn (line l (fig 3 1))))",
     "(0.15 . 3.85)"},
    // Centred on the figures' joint height.
    {"(centre (line (fig 0 1) (fig 3 1) (fig 0 1 '(0 . 2)) (fig 0 1 '(-1 . 1))))",
     "0.5"},
    // No figures, or figures without height: 0.
    {"(centre (line (fig 0 1) (fig 3 1)))", "0.0"},
    {"(centre (line (fig 0 1) (fig 3 1) (fig 0 1 '(+inf.0 . -inf.0))))",
     "0.0"},
  });
}
