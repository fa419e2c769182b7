// The data of repeats: segno bar types, the volta bracket's end-hook rule
// and its text, the bracket's drawing on test grobs, and the percent and
// slash signs.

#include "bars-test.hh"

#include <gtest/gtest.h>

namespace
{
class Repeat_data : public testing::Test
{
protected:
  void SetUp () override { define_bars_helpers (); }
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

TEST_F (Repeat_data, segno_bar_types_break_and_draw)
{
  Case const cases[] = {
    // End of line, unbroken, start of line.
    {"(in-three (grob 'BarLine '(glyph . \"S\")) 'glyph-name)",
     "(\"|\" \"S\" \"S\")"},
    {"(in-three (grob 'BarLine '(glyph . \"S.|:\")) 'glyph-name)",
     "(\"|\" \"S.|:\" \"S.|:\")"},
    {"(in-three (grob 'BarLine '(glyph . \":|.S\")) 'glyph-name)",
     "(\":|.\" \":|.S\" \"S\")"},
    {"(in-three (grob 'BarLine '(glyph . \":|.S.|:\")) 'glyph-name)",
     "(\":|.\" \":|.S.|:\" \"S.|:\")"},
    // The segno glyph, centred on the staff.
    {"(let* ((l (leaves (vo:grob-property (grob 'BarLine '(glyph . \"S\"))"
     "                                     'stencil))))"
     "  (map cadr l))",
     "(\"scripts.segno\")"},
    {"(let* ((s (vo:grob-property (grob 'BarLine '(glyph . \"S\")) 'stencil))"
     "       (y (vo:stencil-extent s 1)))"
     "  (round3 (+ (car y) (cdr y))))",
     "0.0"},
    // Kern apart from what follows: thick bar at the segno's width + 0.3.
    {"(let* ((s (vo:grob-property (grob 'BarLine '(glyph . \"S.|:\"))"
     "                             'stencil))"
     "       (l (leaves s))"
     "       (w (let ((e (vo:stencil-extent (vo:font-get-glyph"
     "                     (vo:grob-default-font (grob 'BarLine))"
     "                     \"scripts.segno\") 0)))"
     "            (- (cdr e) (car e)))))"
     "  (list (car (list-ref l 0)) (car (list-ref l 1))"
     "        (round3 (- (cadr (list-ref l 1)) w))))",
     "(glyph box 0.3)"},
    // Every bar type that repeat commands make is known to \bar.
    {"(map (lambda (t) (and (bar-type-known? t) #t))"
     " '(\":..:\" \".|:\" \":|.\" \":|.S.|:\" \"S.|:\" \":|.S\" \"S\" \"\"))",
     "(#t #t #t #t #t #t #t #t)"},
  };
  check (cases);
}

TEST_F (Repeat_data, hook_visibility_and_text)
{
  Case const cases[] = {
    // #t: no end hook.
    {"(map volta-bracket::calc-hook-visibility"
     " '(\"|\" \"\" \".|:\" \"S\" \"S.|:\" \":|.\" \":..:\" \":|.S.|:\""
     " \":|.S\" \"|.\"))",
     "(#t #t #t #t #t #f #f #f #f #f)"},
    // "--" becomes an en dash; other texts stay.
    {"(let ((g (grob 'VoltaBracket '(text . \"1.--2.\"))))"
     " (vo:grob-property g 'before-line-breaking)"
     " (map char->integer (string->list (vo:grob-property g 'text))))",
     "(49 46 8211 50 46)"},
    {"(let ((g (grob 'VoltaBracket '(text . \"1.--2.--3.\"))))"
     " (vo:grob-property g 'before-line-breaking)"
     " (string-length (vo:grob-property g 'text)))",
     "8"},
    {"(let ((g (grob 'VoltaBracket '(text . \"1.-2.\"))))"
     " (vo:grob-property g 'before-line-breaking)"
     " (vo:grob-property g 'text))",
     "\"1.-2.\""},
    {"(let ((g (grob 'VoltaBracket '(text . 5))))"
     " (vo:grob-property g 'before-line-breaking)"
     " (vo:grob-property g 'text))",
     "5"},
  };
  check (cases);
}

// Signs drawn from a grob of definition NAME whose cause carries
// slash-count COUNT (none when #f), PROPS in front.
char const *const sign_helpers = R"((begin
  (define (sign name count . props)
    (apply grob name
           `(cause . ,(if count
                          (vo:make-stream-event
                           (vo:make-event-class 'repeat-slash-event)
                           `((slash-count . ,count)))
                          (vo:make-stream-event
                           (vo:make-event-class 'repeat-slash-event))))
           props))
  (define (ext s a)
    (let ((e (vo:stencil-extent s a))) (list (round3 (car e)) (round3 (cdr e)))))
  (define (shape g) (let ((s (vo:grob-property g 'stencil)))
                      (list (ext s 0) (ext s 1))))
  ;; The glyphs' places, left to right.
  (define (dots g)
    (sort (map cddr (filter (lambda (l) (eq? (car l) 'glyph))
                            (leaves (vo:grob-property g 'stencil))))
          (lambda (a b) (< (car a) (car b)))))
  'ok))";

TEST_F (Repeat_data, percent_and_slash_signs)
{
  ASSERT_EQ (eval (sign_helpers).value, "ok");
  // Slope 1 and thickness 1 (the values taken when they are no reals):
  // one slash is 2 wide plus its horizontal thickness sqrt 2, 2 high.
  Case const cases[] = {
    {"(shape (sign 'RepeatSlash 1 '(slope . #f) '(thickness . #f)))",
     "((0.0 3.414) (-1.0 1.0))"},
    // Three slashes, each starting 1.6 before the end of the previous one.
    {"(shape (sign 'RepeatSlash 3 '(slope . 1) '(thickness . 1)"
     "             '(slash-negative-kern . #f)))",
     "((0.0 7.043) (-1.0 1.0))"},
    // Slope 0.5: 4 wide and still 2 high; thickness sqrt 5 across.
    {"(shape (sign 'RepeatSlash 1 '(slope . 0.5) '(thickness . 1)))",
     "((0.0 6.236) (-1.0 1.0))"},
    // No slash-count, or one that is no 32-bit integer: one slash.
    {"(equal? (shape (sign 'RepeatSlash #f))"
     "        (shape (sign 'RepeatSlash 1)))",
     "#t"},
    {"(equal? (shape (sign 'RepeatSlash 1.0))"
     "        (shape (sign 'RepeatSlash 1)))",
     "#t"},
    {"(equal? (shape (sign 'RepeatSlash (expt 2 40)))"
     "        (shape (sign 'RepeatSlash 1)))",
     "#t"},
    // Below 1 one slash, above 64 sixty-four.
    {"(equal? (shape (sign 'RepeatSlash -3))"
     "        (shape (sign 'RepeatSlash 1)))",
     "#t"},
    {"(equal? (shape (sign 'RepeatSlash 100000))"
     "        (shape (sign 'RepeatSlash 64)))",
     "#t"},
    {"(cadr (car (shape (sign 'RepeatSlash 64 '(slope . 1) '(thickness . 1)"
     "                              '(slash-negative-kern . 1.6)))))",
     "117.71"},
    // A flat slash would be endlessly wide: slope 1 instead.
    {"(equal? (shape (sign 'RepeatSlash 1 '(slope . 0) '(thickness . 1)))"
     "        (shape (sign 'RepeatSlash 1 '(slope . 1) '(thickness . 1))))",
     "#t"},
    // Zero: two slashes between two dots, the upper one left and 0.5 up,
    // the lower one right and 0.5 down, each overlapping by 0.75.
    {"(map cadr (dots (sign 'DoubleRepeatSlash 0)))", "(0.5 -0.5)"},
    {"(let* ((g (sign 'DoubleRepeatSlash 0 '(slope . 1) '(thickness . 1)"
     "                 '(slash-negative-kern . 1.6)))"
     "       (d (vo:stencil-extent (vo:font-get-glyph (vo:grob-default-font g)"
     "                                                \"dots.dot\") 0))"
     "       (xs (map car (dots g))))"
     "  (list (round3 (- (+ (car xs) (cdr d)) 0.75))"
     "        (round3 (- (+ (cadr xs) (car d)) (- (* 2 (+ 2 (sqrt 2))) 1.6 0.75)))))",
     "(0.0 0.0)"},
    // Double percent: the same shape, centred.
    {"(let* ((a (shape (sign 'DoubleRepeatSlash 0 '(slope . 1)"
     "                        '(slash-negative-kern . 1.6))))"
     "       (b (shape (grob 'DoublePercentRepeat)))"
     "       (w (lambda (s) (round3 (- (cadr (car s)) (car (car s)))))))"
     "  (list (= (w a) (w b)) (round3 (+ (car (car b)) (cadr (car b))))"
     "        (equal? (cadr a) (cadr b))))",
     "(#t 0.0 #t)"},
  };
  check (cases);
}
} // namespace
