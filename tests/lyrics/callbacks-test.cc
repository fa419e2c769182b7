// The drawing callbacks of extenders, hyphens and melody groups over
// crafted grobs: syllables and heads of given extents in columns at given
// places.
#include "heads-fixture.hh"

namespace
{
void
define_lyric_helpers ()
{
  start_heads ();
  eval_text (R"((begin
    (define root (item 'TestRoot '((meta . ((interfaces . (grob-interface)))))))
    (define (col-at rank x)
      (let ((c (column rank)))
        (vo:grob-set-parent! c 0 root)
        (vo:grob-translate-axis! c x 0)
        c))
    ;; A syllable or a head WIDTH wide at the left edge of column RANK at X.
    (define (syl rank x width)
      (in (col-at rank x)
          (item 'TestSyllable
                `((X-extent . (0 . ,width)) (X-offset . 0)
                  (meta . ((interfaces . (grob-interface item-interface
                                          lyric-syllable-interface))))))))
    (define (head rank x width)
      (in (col-at rank x)
          (item 'TestHead
                `((X-extent . (0 . ,width)) (X-offset . 0)
                  (meta . ((interfaces . (grob-interface item-interface
                                          note-head-interface))))))))
    (define (bound! s l r)
      (vo:grob-set-parent! s 0 root)
      (vo:spanner-set-bound! s -1 l)
      (vo:spanner-set-bound! s 1 r)
      s)
    ;; The boxes a stencil draws: (left right bottom top), sorted.
    (define (boxes-of expr dx dy)
      (cond ((not (pair? expr)) '())
            ((eq? (car expr) 'round-filled-box)
             (let ((l (list-ref expr 1)) (r (list-ref expr 2))
                   (b (list-ref expr 3)) (t (list-ref expr 4)))
               (list (map round3 (list (- dx l) (+ dx r) (- dy b) (+ dy t))))))
            ((eq? (car expr) 'translate-stencil)
             (boxes-of (caddr expr) (+ dx (car (cadr expr)))
                       (+ dy (cdr (cadr expr)))))
            ((eq? (car expr) 'combine-stencil)
             (apply append (map (lambda (e) (boxes-of e dx dy)) (cdr expr))))
            ((eq? (car expr) 'color)
             (map (lambda (b) (cons 'white b)) (boxes-of (caddr expr) dx dy)))
            (else '())))
    (define (boxes s)
      (if (vo:stencil? s)
          (sort (boxes-of (vo:stencil-expr s) 0 0)
                (lambda (a b) (< (if (symbol? (car a)) (cadr a) (car a))
                                 (if (symbol? (car b)) (cadr b) (car b)))))
          s))
    ;; A hyphen with PROPS between syllables ending at 1 and starting at
    ;; 1 + SPAN.
    (define (hyphen span . props)
      (boxes (vo:lyric-hyphen::print
              (bound! (spanner 'TestHyphen props)
                      (syl 0 0 1) (syl 1 (+ 1 span) 1)))))
    (define (extender props left heads next)
      (let ((e (bound! (spanner 'TestExtender props) left
                       (car (last-pair heads)))))
        (link e 'heads heads)
        (if next (vo:grob-set-object! e 'next next))
        (boxes (vo:lyric-extender::print e))))))");
}
} // namespace

TEST (Lyric_hyphen, print)
{
  define_lyric_helpers ();
  check_heads ({
    // The default period 1, dash 0.5 and padding 0.1: three dashes, the
    // space left (0.7) split before the first and after the last.
    {"(hyphen 3.2)", "((1.35 1.85 0.5 0.6) (2.35 2.85 0.5 0.6) "
                     "(3.35 3.85 0.5 0.6))"},
    // Under one and a half periods: one dash, centred.
    {"(hyphen 1.4)", "((1.45 1.95 0.5 0.6))"},
    // Close syllables shrink the dash to what the paddings leave, never
    // below the minimum length; closer still, none fits.
    {"(hyphen 0.4)", "((1.05 1.35 0.5 0.6))"},
    {"(hyphen 0.25)", "()"},
    // A dash longer than its period makes the period 1.5 dashes.
    {"(hyphen 7 '(length . 2) '(dash-period . 1))",
     "((2.0 4.0 0.5 0.6) (5.0 7.0 0.5 0.6))"},
    // Font size 6 doubles the height, thickness 2 the thickness.
    {"(hyphen 1.4 '(font-size . 6) '(thickness . 2))", "((1.45 1.95 1.0 1.2))"},
    // A white box beneath each dash, wider by whiteout times the line.
    {"(hyphen 1.4 '(whiteout . 1))",
     "((white 1.35 2.05 0.4 0.7) (1.45 1.95 0.5 0.6))"},
    // Periods of nothing or less count as 0.05; infinities as absent.
    {"(length (hyphen 2 '(dash-period . 0) '(length . 0.01)))", "40"},
    {"(length (hyphen 2 '(dash-period . -3) '(length . 0.01)))", "40"},
    {"(hyphen 1.4 '(dash-period . +inf.0) '(height . +nan.0))",
     "((1.45 1.95 0.5 0.6))"},
    {"(vo:lyric-hyphen::print (spanner 'TestHyphen '()))", "()"},
  });
}

TEST (Lyric_extender, print)
{
  define_lyric_helpers ();
  check_heads ({
    // From the syllable's right edge plus left padding to the last head's
    // right edge; h = 0.8 * 0.1.
    {"(extender '((thickness . 0.8) (left-padding . 0.2))"
     "  (syl 0 0 1) (list (head 0 0 1.2) (head 1 3 1.2)) #f)",
     "((1.2 4.2 0.0 0.08))"},
    // Without a syllable on the left, from the first head's left edge.
    {"(extender '((thickness . 0.8) (left-padding . 0.2))"
     "  (head 0 0 1.2) (list (head 0 0 1.2) (head 1 3 1.2)) #f)",
     "((0.2 4.2 0.0 0.08))"},
    // The minimum length lengthens it; the next syllable less the right
    // padding wins over both.
    {"(extender '((thickness . 0.8) (minimum-length . 10))"
     "  (syl 0 0 1) (list (head 0 0 1.2) (head 1 3 1.2)) #f)",
     "((1.08 11.0 0.0 0.08))"},
    {"(extender '((thickness . 0.8) (minimum-length . 10) (right-padding . 0.5))"
     "  (syl 0 0 1) (list (head 0 0 1.2) (head 1 3 1.2)) (syl 2 5 1))",
     "((1.08 4.5 0.0 0.08))"},
    // Shorter than one and a half times its height: nothing.
    {"(extender '((thickness . 0.8) (right-padding . 0.5))"
     "  (syl 0 0 1) (list (head 0 0 1.2)) (syl 1 1.6 1))", "()"},
    {"(extender '((thickness . 0.8))"
     "  (syl 0 0 1) (list (head 0 0 1.03)) #f)", "()"},
    // No thickness: height and paddings 0, a flat box.
    {"(extender '((minimum-length . 0)) (syl 0 0 1) (list (head 1 3 1.2)) #f)",
     "((1.0 4.2 0.0 0.0))"},
    {"(let ((e (bound! (spanner 'TestExtender '((minimum-length . 5)))"
     "                 (syl 0 0 1) (head 1 3 1))))"
     "  (vo:lyric-extender::print e))", "()"},
  });
}

TEST (Melody_spanner, neutral_directions)
{
  define_lyric_helpers ();
  eval_text (R"((begin
    ;; Stems of the given default directions in one melody; each stem's
    ;; direction after the one at index ASKED is asked for.
    (define (melody dirs asked . props)
      (let* ((m (item 'MelodyItem props))
             (stems (map (lambda (d)
                           (item 'TestStem `((default-direction . ,d))))
                         dirs)))
        (for-each (lambda (s)
                    (link m 'stems (list s))
                    (vo:grob-set-object! s 'melody-spanner m))
                  stems)
        (let ((r (vo:melody-spanner::calc-neutral-stem-direction
                  (list-ref stems asked))))
          (cons r (map (lambda (s) (vo:grob-property-data s 'neutral-direction))
                       stems)))))))");
  check_heads ({
    {"(melody '(1 0 1) 1)", "(1 () () ())"},
    {"(melody '(1 0 -1) 1 '(neutral-direction . 1))", "(1 () () ())"},
    {"(melody '(1 0 -1) 1 '(neutral-direction . -1))", "(-1 () () ())"},
    // Neutral stems before a down stem point down, between opposite ones
    // they take the spanner's direction, after the last non-neutral one
    // its direction; the stems not asked get plain integers.
    {"(melody '(0 0 -1 0 1 0) 0)", "(-1 () -1 () -1 () 1)"},
    {"(melody '(0 0 0) 2 '(neutral-direction . 1))", "(1 1 1 ())"},
    {"(melody '(0 0) 0 '(neutral-direction . 5))", "(0 () 0)"},
    // A stem not in a run of neutral stems gets nothing.
    {"(melody '(1 1) 0)", "(() () ())"},
    // Without a living spanner, or with an empty one: down.
    {"(vo:melody-spanner::calc-neutral-stem-direction (item 'TestStem '()))",
     "-1"},
    {"(let ((m (item 'MelodyItem '())) (s (item 'TestStem '())))"
     "  (vo:grob-set-object! s 'melody-spanner m)"
     "  (vo:melody-spanner::calc-neutral-stem-direction s))", "-1"},
    {"(let ((m (item 'MelodyItem '())) (s (item 'TestStem '())))"
     "  (link m 'stems (list s))"
     "  (vo:grob-set-object! s 'melody-spanner m)"
     "  (vo:grob-suicide! m)"
     "  (vo:melody-spanner::calc-neutral-stem-direction s))", "-1"},
  });
}
