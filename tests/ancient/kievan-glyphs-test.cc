/*
 * Checks the Kievan glyphs of the music font by evaluating Scheme expressions through check_heads
 * and comparing the results. One test looks at the glyphs: that they exist, how wide they are and
 * how they sit around y = 0. The other looks at the name a head gets from its duration log. The
 * first needs define_glyph_helpers to have run, since its expressions call box and centred?.
 */
#include "heads-fixture.hh"

namespace
{
void
define_glyph_helpers ()
{
  start_heads ();
  // box gives left, right, bottom and top, in that order. centred? allows less than 0.06 of
  // difference: with a half height of 0.9 a bottom of -0.95 passes and one of -0.97 fails.
  eval_text (R"((begin
    (define music-font (vo:grob-default-font (item 'NoteHead '())))
    (define (r2 x) (/ (round (* 100 x)) 100))
    ;; The glyph's box, rounded, or #f when the font has none.
    (define (box name)
      (let* ((st (vo:font-get-glyph music-font name))
             (x (vo:stencil-extent st 0))
             (y (vo:stencil-extent st 1)))
        (and (< (car x) (cdr x))
             (list (r2 (car x)) (r2 (cdr x)) (r2 (car y)) (r2 (cdr y))))))
    ;; Whether the note body is centred on y = 0: the side without the
    ;; stem reaches as far from 0 as a head's half height (the stemless
    ;; heads are symmetric).
    (define (centred? name side half)
      (let ((b (box name)))
        (and b (< (abs (- (abs (if (eq? side 'down) (caddr b) (cadddr b)))
                          half))
                  0.06))))))");
}
} // namespace

TEST (Kievan_glyphs, rows_and_boxes)
{
  define_glyph_helpers ();
  check_heads ({
    {"(map (lambda (n) (and (box n) #t)) '(\"noteheads.s0kievan\""
     " \"noteheads.sM1kievan\" \"noteheads.s1kievan\" \"noteheads.sr1kievan\""
     " \"noteheads.u2kievan\" \"noteheads.d2kievan\" \"noteheads.u3kievan\""
     " \"noteheads.d3kievan\" \"clefs.kievan\" \"accidentals.kievan.sharp\""
     " \"accidentals.kievan.flat\" \"dots.dotkievan\"))",
     "(#t #t #t #t #t #t #t #t #t #t #t #t)"},
    // The symmetric quarter would be found before the directed ones.
    {"(box \"noteheads.s2kievan\")", "#f"},
    // The widths the ligatures count with.
    {"(map (lambda (n) (- (cadr (box n)) (car (box n))))"
     " '(\"noteheads.u2kievan\" \"accidentals.kievan.flat\" \"dots.dotkievan\"))",
     "(0.93 0.81 0.8)"},
    // Bodies on y = 0: the whole and the breve symmetric, the quarters
    // and eighths a third of a staff space on the side away from their
    // stems.
    {"(list (centred? \"noteheads.s0kievan\" 'down 0.9)"
     " (centred? \"noteheads.sM1kievan\" 'down 1.38)"
     " (centred? \"noteheads.u2kievan\" 'down 0.33)"
     " (centred? \"noteheads.d2kievan\" 'up 0.33)"
     " (centred? \"noteheads.u3kievan\" 'down 0.36)"
     " (centred? \"noteheads.d3kievan\" 'up 0.36)"
     " (centred? \"noteheads.s1kievan\" 'up 0.85))",
     "(#t #t #t #t #t #t #t)"},
  });
}

TEST (Kievan_glyphs, glyph_names_of_heads)
{
  start_heads ();
  // Logs beyond the ends are clamped: -3 gives M1 and 4 gives 3. The name carries no stem
  // direction, although the font's quarters are u2 and d2.
  check_heads ({
    {"(map (lambda (log) (note-head::calc-glyph-name (item 'NoteHead"
     " `((style . kievan) (duration-log . ,log))))) '(-3 -1 0 1 2 3 4))",
     "(\"M1kievan\" \"M1kievan\" \"0kievan\" \"1kievan\" \"2kievan\""
     " \"3kievan\" \"3kievan\")"},
  });
}
