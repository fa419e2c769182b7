// Multi-measure rests and the repeat-sign shapes over fixture grobs: a
// rest spanner between two command columns whose bar lines bound the
// space, on a fixture staff.
#include "heads-fixture.hh"

#include "item.hh"
#include "paper-column.hh"
#include "percent-repeat-item.hh"
#include "vora-guile.hh"

namespace
{
SCM
make_command_column (SCM rank)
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

// The slashes and the percent of a grob as (X-extent Y-extent), rounded.
SCM
slash_shape (SCM grob, SCM count, SCM percent)
{
  Grob *g = unsmob<Grob> (grob);
  int const n = scm_to_int (count);
  Stencil const s = scm_is_true (percent)
                      ? Percent_repeat_item_interface::x_percent (g, n)
                      : Percent_repeat_item_interface::brew_slash (g, n);
  return scm_list_2 (scm_cons (scm_from_double (s.extent (X)[LEFT]),
                               scm_from_double (s.extent (X)[RIGHT])),
                     scm_cons (scm_from_double (s.extent (Y)[LEFT]),
                               scm_from_double (s.extent (Y)[RIGHT])));
}

void
define_rest_helpers ()
{
  start_heads ();
  static bool defined = false;
  if (defined)
    return;
  defined = true;
  scm_c_define_gsubr ("command-column", 1, 0, 0,
                      reinterpret_cast<scm_t_subr> (make_command_column));
  scm_c_define_gsubr ("slash-shape", 3, 0, 0,
                      reinterpret_cast<scm_t_subr> (slash_shape));
  eval_text (R"((begin
    ;; Two command columns 20 apart, each with a break alignment 0.5 wide
    ;; at its reference point: the space between them runs from 0.5 to 20.
    (define (bar-column rank x)
      (let ((c (command-column rank)))
        (vo:grob-set-property! c 'X-offset x)
        (link c 'elements
              (list (in c (item 'BreakAlignment '((X-extent . (0 . 0.5)))))))
        c))
    (define five (staff '()))
    (define one (staff '((line-count . 1))))
    ;; A rest of COUNT measures on STAFF between fresh columns, with PROPS
    ;; first; LENGTH, when given, is the measure length of the left column.
    (define* (rest count #:optional (props '()) (length #f) (st five)
                         (right-x 20))
      (let ((l (bar-column 1 0)) (r (bar-column 2 right-x))
            (g (spanner 'MultiMeasureRest
                        `((measure-count . ,count) ,@props))))
        (if length (vo:grob-set-property! l 'measure-length length))
        (on st g)
        (vo:spanner-set-bound! g -1 l)
        (vo:spanner-set-bound! g 1 r)
        g))
    (define (glyphs-of expr)
      (cond ((and (pair? expr) (eq? (car expr) 'named-glyph))
             (list (caddr expr)))
            ((pair? expr) (append (glyphs-of (car expr)) (glyphs-of (cdr expr))))
            (else '())))
    ;; Each glyph of EXPR with its place: (NAME X Y).
    (define (places expr dx dy)
      (cond ((not (pair? expr)) '())
            ((eq? (car expr) 'named-glyph) (list (list (caddr expr) dx dy)))
            ((eq? (car expr) 'translate-stencil)
             (places (caddr expr) (+ dx (car (cadr expr)))
                     (+ dy (cdr (cadr expr)))))
            ((eq? (car expr) 'combine-stencil)
             (apply append (map (lambda (e) (places e dx dy)) (cdr expr))))
            (else '())))
    (define (drawn g)
      (let ((s (vo:multi-measure-rest::print g)))
        (if (vo:stencil? s)
            (list (glyphs-of (vo:stencil-expr s))
                  (round3 (vo:stencil-extent s 0))
                  (round3 (vo:stencil-extent s 1)))
            s)))
    (define (middle g)
      (let ((e (vo:stencil-extent (vo:multi-measure-rest::print g) 0)))
        (round3 (/ (+ (car e) (cdr e)) 2))))))");
}
} // namespace

TEST (Multi_measure_rest, church_rests)
{
  define_rest_helpers ();
  check_heads ({
    // One bar: a whole rest centred in the space from 0.5 to 20, hanging
    // from the fourth line.
    {"(middle (rest 1))", "10.25"},
    {"(car (drawn (rest 1)))", "(\"rests.0\")"},
    // Seven bars: longa, breve and whole rest, longest first.
    {"(car (drawn (rest 7)))", "(\"rests.M2\" \"rests.M1\" \"rests.0\")"},
    {"(middle (rest 7))", "10.25"},
    // Nine and seventeen: maximas, whatever the usable logs hold.
    {"(car (drawn (rest 9 '((expand-limit . 20)))))",
     "(\"rests.M3\" \"rests.0\")"},
    {"(car (drawn (rest 17 '((expand-limit . 20) (usable-duration-logs . (0))))))",
     "(\"rests.M3\" \"rests.M3\" \"rests.0\")"},
    // 3/4 with logs (0 1): a half rest a bar, or rounded up a whole one.
    {"(car (drawn (rest 3 '((usable-duration-logs . (0 1))) (vo:make-moment 3/4))))",
     "(\"rests.0\" \"rests.1\")"},
    {"(car (drawn (rest 3 '((usable-duration-logs . (0 1))"
     " (round-up-to-longer-rest . #t)) (vo:make-moment 3/4))))",
     "(\"rests.M1\" \"rests.0\")"},
    {"(car (drawn (rest 3 '((usable-duration-logs . (0 1))"
     " (round-up-exceptions . ((3 . 4)))) (vo:make-moment 3/4))))",
     "(\"rests.M1\" \"rests.0\")"},
    // A bar shorter than every usable rest: the shortest of them.
    {"(car (drawn (rest 1 '((usable-duration-logs . (0 1))) (vo:make-moment 1/8))))",
     "(\"rests.1\")"},
    // Very little space: the glyphs stand 1.0 apart, overflowing both
    // sides alike.
    {"(let ((g (rest 2 '() #f five 1))) (list (middle g) (car (drawn g))))",
     "(0.75 (\"rests.M1\"))"},
    {"(let* ((g (rest 3 '() #f five 1)) (e (cadr (drawn g))))"
     " (list (round3 (- (cdr e) (car e))) (middle g)))",
     "(2.628 0.75)"},
    // A break alignment reaching left of its column: the symbol starts
    // no further left than the column, centred in what is left.
    {"(let* ((g (rest 1)) (l (vo:spanner-bound g -1)))"
     " (vo:grob-set-property! (car (vo:grob-array->list"
     "  (vo:grob-object l 'elements))) 'X-extent '(-2 . -1))"
     " (middle g))",
     "10.5"},
    // Nothing to draw without a count of at least one.
    {"(list (vo:multi-measure-rest::print (rest 0))"
     " (vo:multi-measure-rest::print (rest 'x))"
     " (vo:multi-measure-rest::print (rest 0.5)))",
     "(() () ())"},
  });
}

TEST (Multi_measure_rest, places_and_heights)
{
  define_rest_helpers ();
  check_heads ({
    // The stored staff position: 0 on five lines, a user's kept.
    {"(let ((g (rest 1))) (drawn g) (prop g 'staff-position))", "0.0"},
    {"(let ((g (rest 1 '((staff-position . 4))))) (drawn g)"
     " (prop g 'staff-position))",
     "4"},
    // The whole rest hangs from the fourth line on five lines, from the
    // line itself on one; a longa drops a staff space on one line.
    {"(list (caddr (drawn (rest 1))) (caddr (drawn (rest 1 '() #f one))))",
     "((0.46 . 1.036) (-0.54 . 0.036))"},
    {"(list (caddr (drawn (rest 4))) (caddr (drawn (rest 4 '() #f one))))",
     "((-0.996 . 1.0) (-1.996 . 0.0))"},
    // The height is the symbol's, whatever the space.
    {"(round3 (vo:multi-measure-rest::height (rest 7)))", "(-0.996 . 1.036)"},
    {"(round3 (vo:multi-measure-rest::height (rest 0)))", "(0.0 . 0.0)"},
  });
}

TEST (Multi_measure_rest, bar_rest)
{
  define_rest_helpers ();
  check_heads ({
    // Past the limit: an H-bar of 70 % of the space from 15 % of it; the
    // beam 6.6 line thicknesses thick, the ends two staff spaces high.
    {"(drawn (rest 12 '((thick-thickness . 6.6) (hair-thickness . 2.0))))",
     "(() (3.425 . 17.075) (-1.0 . 1.0))"},
    // Defaults of the wrong type and out of range.
    {"(cadr (drawn (rest 11 '((expand-limit . 10.0)))))", "(3.425 . 17.075)"},
    {"(cadr (drawn (rest 1001 '((expand-limit . 5000)))))", "(3.425 . 17.075)"},
    // A limit above 1000 counts as 1000: 125 maximas at most.
    {"(length (car (drawn (rest 1000 '((expand-limit . 5000))))))", "125"},
    // A real count is truncated; a huge one clamped, not raised.
    {"(cadr (drawn (rest 11.9)))", "(3.425 . 17.075)"},
    {"(car (drawn (rest 7.9)))", "(\"rests.M2\" \"rests.M1\" \"rests.0\")"},
    {"(cadr (drawn (rest 1e30)))", "(3.425 . 17.075)"},
    {"(cadr (drawn (rest (expt 10 30))))", "(3.425 . 17.075)"},
  });
}

TEST (Multi_measure_rest, usable_logs)
{
  define_rest_helpers ();
  // Once for the drawing and once for the height it reads on the way.
  std::string const warning
    = "warning: usable-duration-logs must be a non-empty list.  Falling back"
      " to whole rests.\n"
      "warning: usable-duration-logs must be a non-empty list.  Falling back"
      " to whole rests.\n";
  check_heads ({
    // Empty, not a list, or nothing the font has: whole rests, warned.
    {"(car (drawn (rest 2 '((usable-duration-logs . ())))))",
     "(\"rests.M1\")", warning},
    {"(car (drawn (rest 2 '((usable-duration-logs . 0)))))", "(\"rests.M1\")",
     warning},
    {"(car (drawn (rest 2 '((usable-duration-logs . (1000 -4 0.5 x))))))",
     "(\"rests.M1\")", warning},
    // Elements out of range are skipped, the others used.
    {"(car (drawn (rest 2 '((usable-duration-logs . (1000 1))))))",
     "(\"rests.0\")"},
  });
}

TEST (Multi_measure_rest, percent)
{
  define_rest_helpers ();
  check_heads ({
    // One slash between its dots, centred in the space.
    {"(let ((e (vo:stencil-extent (vo:multi-measure-rest::percent (rest 1)) 0)))"
     " (round3 (/ (+ (car e) (cdr e)) 2)))",
     "10.25"},
    // The same offset rule: never left of the left column.
    {"(let* ((g (rest 1)) (l (vo:spanner-bound g -1)))"
     " (vo:grob-set-property! (car (vo:grob-array->list"
     "  (vo:grob-object l 'elements))) 'X-extent '(-2 . -1))"
     " (let ((e (vo:stencil-extent (vo:multi-measure-rest::percent g) 0)))"
     "  (round3 (/ (+ (car e) (cdr e)) 2))))",
     "10.5"},
  });
}

TEST (Multi_measure_rest, rods)
{
  define_rest_helpers ();
  check_heads ({
    // Without bounds: the programming error, no rods.
    {"(vo:multi-measure-rest::set-spacing-rods (spanner 'MultiMeasureRest '()))",
     "#<unspecified>",
     "programming error: Multi measure rest seems misplaced.\n"
     "continuing, cross fingers\n"},
    // Between unbroken columns: the symbol's width plus twice the bound
    // padding, at least the minimum length.
    {"(let ((g (rest 7 '((bound-padding . 0.5) (minimum-length . 0)))))"
     " (vo:multi-measure-rest::set-spacing-rods g)"
     " (map (lambda (p) (round3 (cdr p)))"
     "      (vo:grob-object (vo:spanner-bound g -1) 'minimum-distances)))",
     "(5.128)"},
    {"(let ((g (rest 1 '((minimum-length . 5.0)))))"
     " (vo:multi-measure-rest::set-spacing-rods g)"
     " (map (lambda (p) (round3 (cdr p)))"
     "      (vo:grob-object (vo:spanner-bound g -1) 'minimum-distances)))",
     "(5.0)"},
  });
}

TEST (Percent_repeat_item, shapes)
{
  define_rest_helpers ();
  check_heads ({
    // One slash: 2 wide plus its thickness across, 2 high, centred on 0.
    {"(round3 (slash-shape (spanner 'MultiMeasureRest '()) 1 #f))",
     "((0.0 . 3.414) (-1.0 . 1.0))"},
    // Three: each starts 1.6 before the right edge of the one before.
    {"(round3 (slash-shape (spanner 'MultiMeasureRest '()) 3 #f))",
     "((0.0 . 7.043) (-1.0 . 1.0))"},
    // A slope of 0.5: each slash 4 wide, still 2 high.
    {"(round3 (slash-shape (spanner 'MultiMeasureRest '((slope . 0.5))) 1 #f))",
     "((0.0 . 6.236) (-1.0 . 1.0))"},
    // The percent: a dot at 0.5 before the slashes and one at -0.5 after
    // them, each reaching 0.75 into them.  Centred by the double percent:
    // the dots' places, the slashes' edges and the dot's width.
    {"(let* ((g (spanner 'MultiMeasureRest '()))"
     "       (slashes (slash-shape g 2 #f))"
     "       (s (vo:percent-repeat-item-interface::double-percent g))"
     "       (dot (vo:stencil-extent (vo:font-get-glyph"
     "             (vo:grob-default-font g) \"dots.dot\") 0))"
     "       (shift (- (/ (+ (car (car slashes)) (cdr (car slashes))) 2))))"
     "  (round3 (list (places (vo:stencil-expr s) 0 0)"
     "                (cons (+ (caar slashes) shift) (+ (cdar slashes) shift))"
     "                (- (cdr dot) (car dot)))))",
     "(((\"dots.dot\" 1.864 -0.5) (\"dots.dot\" -2.264 0.5)) (-2.614 . 2.614)"
     " 0.4)"},
  });
}
