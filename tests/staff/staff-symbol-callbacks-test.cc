// The staff symbol's height, ledger thickness and drawing, on test grobs
// of a layout with staff-space 1 and line-thickness 0.1.

#include "context-test.hh"
#include "scheme-test.hh"

#include "grob.hh"
#include "staff-symbol.hh"

// Runs the staff symbol's Scheme-callable functions and compares their results as printed text. A
// one-time set-up defines helpers in the interpreter, and every test builds its grobs from these
// and from the shared values ss and t. Each test lists its cases as pairs of Scheme expressions,
// which check_values rounds, evaluates and compares. The helper definitions must therefore be in
// place before the first case runs, and later tests rely on them staying defined.
void safe_point_between ();

namespace
{
// Lets Scheme reach the native getter. The argument must be a grob, since the unsmob result is
// passed on without a check.
SCM
ledger_thickness (SCM staff)
{
  return scm_from_double (
    Staff_symbol::get_ledger_line_thickness (unsmob<Grob> (staff)));
}

void
define_fixture ()
{
  // The static initialiser runs its lambda on the first call only, so later tests reuse the same
  // top-level definitions. A test that redefines ss, t or a helper changes it for the tests after
  // it.
  static bool const done = [] {
    // One required argument, no optional ones and no rest list; the count must match the C++
    // signature, which the cast hides from the compiler.
    scm_c_define_gsubr ("test-ledger-thickness", 1, 0, 0,
                        reinterpret_cast<scm_t_subr> (ledger_thickness));
    // Both columns hang from root, which gives a staff's two bounds a common reference point.
    // lines-of adds up only the vertical part of each translation, so the x values it returns are
    // those written in the draw-line itself. rounded divides by 10000.0, which also turns exact
    // numbers into inexact ones: 5/2 and 2.5 both print as 2.5. Lists are rounded pair by pair,
    // and other values pass through unchanged.
    EXPECT_EQ (eval_text (R"(
      (begin
        (define layout (vo:make-output-def))
        (vo:output-def-set-variable! layout 'staff-space 1)
        (vo:output-def-set-variable! layout 'line-thickness 0.1)
        (define ss (vo:output-def-lookup layout 'staff-space))
        (define t (vo:output-def-lookup layout 'line-thickness))
        (define (staff . props)
          (vo:make-test-grob
           (append props
                   '((meta . ((class . Spanner)
                              (interfaces . (grob-interface spanner-interface
                                             staff-symbol-interface))))))
           layout))
        (define root (vo:make-test-grob '((meta . ((interfaces . (grob-interface)))))
                                        layout))
        ;; A command column at X with the extent EXT.
        (define (column x ext)
          (let ((c (vo:make-test-grob
                    `((X-offset . ,x) (X-extent . ,ext)
                      (meta . ((class . Paper_column)
                               (interfaces . (grob-interface item-interface
                                              paper-column-interface)))))
                    layout)))
            (vo:grob-set-parent! c 0 root)
            c))
        (define (bounded st l r)
          (vo:spanner-set-bound! st -1 l)
          (vo:spanner-set-bound! st 1 r)
          st)
        ;; The lines of a stencil in expression order: (y x1 x2 thickness).
        (define (lines-of stil)
          (let walk ((e (vo:stencil-expr stil)) (dy 0))
            (cond ((not (pair? e)) '())
                  ((eq? (car e) 'draw-line)
                   (list (list (+ dy (list-ref e 3)) (list-ref e 2)
                               (list-ref e 4) (list-ref e 1))))
                  ((eq? (car e) 'translate-stencil)
                   (walk (caddr e) (+ dy (cdadr e))))
                  ((eq? (car e) 'combine-stencil)
                   (apply append (map (lambda (x) (walk x dy)) (cdr e))))
                  (else '()))))
        (define (rounded x)
          (cond ((real? x) (/ (round (* x 10000)) 10000.0))
                ((pair? x) (cons (rounded (car x)) (rounded (cdr x))))
                (else x)))
        'ok))"),
               "ok");
    return true;
  }();
  (void) done;
}

// Cases whose expected value is an expression too, both rounded.
struct Value_case
{
  // Must be a single Scheme expression, because it is pasted in as the one argument of rounded.
  char const *expr;
  char const *expected;
  // Null leaves the log unchecked; an empty string would demand that nothing was logged.
  char const *log = nullptr;
};

// N is deduced from the array, so a table can grow without a count to keep up to date.
template <size_t N>
void
check_values (Value_case const (&cases)[N])
{
  for (Value_case const &c : cases)
    {
      safe_point_between ();
      std::string log;
      std::string const got
        = eval_text (std::string ("(rounded ") + c.expr + ")", &log);
      // The expected side is evaluated without the log, so its messages don't mix with those of
      // the tested expression. For five lines both sides come to (-2.05 . 2.05).
      EXPECT_EQ (got, eval_text (std::string ("(rounded ") + c.expected + ")"))
        << c.expr;
      if (c.log)
        {
          EXPECT_EQ (log, c.log) << c.expr;
        }
    }
}

class Staff_symbol_callbacks : public Context_test
{
protected:
  // The base set-up goes first, as define_fixture already evaluates Scheme.
  void SetUp () override
  {
    Context_test::SetUp ();
    define_fixture ();
  }
};
} // namespace

TEST_F (Staff_symbol_callbacks, height)
{
  // The height reaches half a line thickness beyond the outermost lines. Line positions count half
  // staff spaces and needn't be sorted: (-3 5 1) spans -1.5 to 2.5, giving -1.55 to 2.55. A count
  // that is zero, negative or not a number gives (0.0 . 0.0), without the half thickness.
  Value_case const cases[] = {
    {"(vo:staff-symbol::height (staff '(line-count . 5)))",
     "(cons (- (* -2 ss) (/ t 2)) (+ (* 2 ss) (/ t 2)))"},
    {"(vo:staff-symbol::height (staff '(line-count . 1)))",
     "(cons (- (/ t 2)) (/ t 2))"},
    {"(vo:staff-symbol::height (staff '(line-count . 0)))", "'(0.0 . 0.0)"},
    {"(vo:staff-symbol::height (staff '(line-count . -3)))", "'(0.0 . 0.0)"},
    {"(vo:staff-symbol::height (staff '(line-count . \"5\")))", "'(0.0 . 0.0)"},
    {"(vo:staff-symbol::height (staff '(line-positions . (-3 5 1))))",
     "(cons (- (* -3/2 ss) (/ t 2)) (+ (* 5/2 ss) (/ t 2)))"},
    // A negative staff space flips the ends.
    {"(vo:staff-symbol::height (staff '(line-count . 5) '(staff-space . -1)))",
     "(vo:staff-symbol::height (staff '(line-count . 5) '(staff-space . 1)))"},
    {"(vo:staff-symbol::height (staff '(line-count . 5) '(thickness . 2)))",
     "(cons (- (* -2 ss) t) (+ (* 2 ss) t))"},
  };
  check_values (cases);
  // An error comes back as text, so it is compared directly with a literal instead of going
  // through rounded.
  EXPECT_EQ (eval_text ("(vo:staff-symbol::height 3)"),
             "error wrong-type-arg vo:staff-symbol::height: Wrong type argument"
             " in position 1 (expecting Grob): 3");
}

TEST_F (Staff_symbol_callbacks, ledger_line_thickness)
{
  // Read through the grob's property interface: the native value.
  EXPECT_EQ (eval_text ("(begin (define (ledger . p)"
                        " (test-ledger-thickness (apply staff p))) 'ok)"),
             "ok");
  // A pair (a . b) means a times t plus b times ss, so the default is 0.1 + 0.1 = 0.2. One bad
  // half discards the whole pair: (1 . "x") gives 0.2, not 0.1.
  Value_case const cases[] = {
    {"(ledger '(line-count . 5))", "(+ t (* 0.1 ss))"},
    {"(ledger '(ledger-line-thickness . (2 . 0)))", "(* 2 t)"},
    {"(ledger '(ledger-line-thickness . (1 . \"x\")))", "(+ t (* 0.1 ss))"},
    {"(ledger '(ledger-line-thickness . 3))", "(+ t (* 0.1 ss))"},
    {"(ledger '(ledger-line-thickness . (0 . 1)) '(staff-space . 2))",
     "(* 2 ss)"},
  };
  check_values (cases);
}

TEST_F (Staff_symbol_callbacks, print)
{
  // The bounds stand at 5 and 25, and x is measured from the left one, so plain lines run from
  // 0.05 to 19.95. The order of the ys matters, since the lists are compared in drawing order.
  EXPECT_EQ (eval_text (R"(
    (begin
      (define (drawn . props)
        (lines-of (vo:staff-symbol::print
                   (bounded (apply staff '(line-count . 5) props)
                            (column 5 '(+inf.0 . -inf.0))
                            (column 25 '(+inf.0 . -inf.0))))))
      (define (expected x1 x2 . ys)
        (map (lambda (y) (list (* y ss) x1 x2 t)) ys))
      'ok))"),
             "ok");
  // With the left bound at 5, a width of 20 ends at 15 in the staff's own coordinates, less t/2.
  // Doubling the thickness doubles the inset to t. Positions (3 -1) are drawn lowest first. The
  // clef's right end is 25 + 1 + 2 = 28, or 23 from the left bound; no key item exists, so the
  // second symbol in the list decides. A staff without bounds yields an empty stencil and logs an
  // error, the one row that checks the log.
  Value_case const cases[] = {
    // Empty bound extents: the bounds' own places, moved in by t/2.
    {"(drawn)", "(expected (/ t 2) (- 20 (/ t 2)) -2 -1 0 1 2)"},
    // The width fixes the right end whatever the bound; it counts from
    // the bounds' common reference, as the left end does.
    {"(drawn '(width . 20))", "(expected (/ t 2) (- 15 (/ t 2)) -2 -1 0 1 2)"},
    {"(map (lambda (x) (lines-of (vo:staff-symbol::print"
     "  (bounded (staff '(line-count . 1) '(width . 20))"
     "           (column 0 '(-1 . 1)) (column x '(-1 . 1))))))"
     "     '(25 40))",
     "(list (expected (/ t 2) (- 20 (/ t 2)) 0)"
     "      (expected (/ t 2) (- 20 (/ t 2)) 0))"},
    {"(drawn '(thickness . 2))",
     "(map (lambda (l) (list (car l) t (- 20 t) (* 2 t)))"
     "     (expected 0 0 -2 -1 0 1 2))"},
    {"(drawn '(line-positions . (3 -1)))",
     "(expected (/ t 2) (- 20 (/ t 2)) -1/2 3/2)"},
    // Columns with extents and no break alignment: their places.
    {"(lines-of (vo:staff-symbol::print"
     " (bounded (staff '(line-count . 1)) (column 5 '(-1 . 1))"
     "          (column 25 '(-1 . 1)))))",
     "(expected (/ t 2) (- 20 (/ t 2)) 0)"},
    // The right end at the item that break-align-symbols names.
    {"(let* ((r (column 25 '(-1 . 1)))"
     "       (clef (vo:make-test-grob '((break-align-symbol . clef)"
     "              (X-offset . 1) (X-extent . (0 . 2))"
     "              (meta . ((class . Item) (interfaces . (grob-interface)))))"
     "             layout)))"
     "  (vo:grob-set-parent! clef 0 r)"
     "  (vo:pointer-group-interface::add-grob r 'elements clef)"
     "  (lines-of (vo:staff-symbol::print"
     "   (bounded (staff '(line-count . 1) '(break-align-symbols . (key clef)))"
     "            (column 5 '(-1 . 1)) r))))",
     "(expected (/ t 2) (- 23 (/ t 2)) 0)"},
    {"(vo:stencil-expr (vo:staff-symbol::print"
     " (bounded (staff '(line-count . 0)) (column 5 '(-1 . 1))"
     "          (column 25 '(-1 . 1)))))",
     "'()"},
    {"(vo:stencil-empty? (vo:staff-symbol::print (staff '(line-count . 5))))",
     "#t",
     "programming error: staff symbol has no bound\n"
     "continuing, cross fingers\n"},
  };
  check_values (cases);
}
