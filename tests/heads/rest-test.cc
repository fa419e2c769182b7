/*
 * Checks where rests sit on the staff, which glyph name they get and what they draw. Most cases
 * are pairs of a Scheme expression and its expected printed value, handed to check_heads; the rest
 * unwrap a grob and call the C++ functions of Rest directly. Both ways use the same Scheme
 * helpers, so each test defines those first. Staff positions count half spaces, while Y offsets
 * count whole ones.
 */
#include "heads-fixture.hh"

#include "grob.hh"
#include "rest.hh"
#include "staff-symbol-referencer.hh"
#include "vora-guile.hh"

namespace
{
// Defines the staffs and the two Scheme helpers used by the expressions below. rest-on takes any
// number of property pairs and gathers them into one list for the item. rest-pos doubles the
// callback's offset, so an offset of 1.0 reads as position 2.0.
void
define_rest_helpers ()
{
  // Has to come first: the text evaluated next calls staff at once and relies on item and on, none
  // of which it defines.
  start_heads ();
  eval_text (R"((begin
    (define five (staff '()))
    (define four (staff '((line-count . 4))))
    (define one (staff '((line-count . 1))))
    (define none (staff '((line-count . 0))))
    (define (rest-on st . props) (on st (item 'Rest props)))
    ;; The staff position the Y offset gives (staff space 1).
    (define (rest-pos st . props)
      (* 2 (vo:rest::y-offset-callback (apply rest-on st props))))))");
}

// Unwraps the grob that a Scheme expression gives, so that Rest's functions can be called without
// their Scheme wrappers. The callers use the pointer unchecked, so EXPR must give a grob.
Grob *
grob (std::string const &expr)
{
  return unsmob<Grob> (scm_c_eval_string (expr.c_str ()));
}
} // namespace

TEST (Rest, positions)
{
  define_rest_helpers ();
  // In the nested results each inner list is one duration-log and its entries follow the
  // directions in the order listed: a neutral whole rest gives 2.0, neutral half and quarter rests
  // 0.0. With voiced-position 6, logs 0 and 1 give 4.0 but logs 2 and 3 give 6.0. That difference
  // makes truncation visible further down: 1.5 acts as 1 and gives 4.0, 2.5 acts as 2 and gives
  // 6.0.
  check_heads ({
    // Whole, half and quarter rests, neutral, up and down (voiced 4).
    {"(map (lambda (log)"
     "       (map (lambda (dir) (rest-pos five (cons 'duration-log log)"
     "                                   (cons 'direction dir)))"
     "            '(0 1 -1)))"
     "     '(0 1 2))",
     "((2.0 4.0 -4.0) (0.0 4.0 -4.0) (0.0 4.0 -4.0))"},
    // voiced-position 6: long rests stay on the staff's lines.
    {"(map (lambda (log)"
     "       (map (lambda (dir) (rest-pos five (cons 'duration-log log)"
     "                                   (cons 'direction dir)"
     "                                   '(voiced-position . 6)))"
     "            '(1 -1)))"
     "     '(0 1 2 3))",
     "((4.0 -4.0) (4.0 -4.0) (6.0 -6.0) (6.0 -6.0))"},
    {"(list (rest-pos four '(duration-log . 0)) (rest-pos four '(duration-log . 1)))",
     "(1.0 -1.0)"},
    // One line: voiced long rests at plus or minus voiced-position; a
    // neutral breve two below the line.
    {"(list (rest-pos one '(duration-log . 0) '(direction . 1))"
     "      (rest-pos one '(duration-log . 1) '(direction . -1))"
     "      (rest-pos one '(duration-log . -1)))",
     "(4.0 -4.0 -2.0)"},
    {"(list (rest-pos none '(duration-log . 0) '(direction . -1))"
     "      (rest-pos none '(duration-log . -1) '(direction . 1)))",
     "(-4.0 4.0)"},
    // An explicit position: a whole rest hangs from the line above it.
    {"(map (lambda (log) (rest-pos five (cons 'duration-log log)"
     "                             '(staff-position . 0) '(direction . 1)))"
     "     '(0 1 2))",
     "(2.0 0.0 0.0)"},
    // A log that is no integer is truncated; one that is no number counts
    // as a quarter.
    {"(map (lambda (log) (rest-pos five (cons 'duration-log log)"
     "                             '(voiced-position . 6) '(direction . 1)))"
     "     '(1.5 2.5 x))",
     "(4.0 6.0 6.0)"},
    {"(vo:rest::y-offset-callback 5)",
     "error wrong-type-arg vo:rest::y-offset-callback: Wrong type argument in"
     " position 1 (expecting Grob): 5"},
    {"(vo:rest::calc-cross-staff (item 'Rest '()))", "#f"},
    {"(let ((r (item 'Rest '())))"
     " (vo:grob-set-object! r 'stem (item 'Stem '((cross-staff . #t))))"
     " (vo:rest::calc-cross-staff r))",
     "#t"},
  });
  // Called from C++ because the Scheme callback refuses an argument that is no grob, as the case
  // with 5 shows, so a null grob cannot be tried that way.
  EXPECT_EQ (Rest::staff_position_internal (nullptr, 0, 1), 0.0);

  // The rest collision moves rests by half spaces, but not a rest with
  // an explicit position.
  Grob *moved = grob ("(rest-on five '(duration-log . 2))");
  // Gets the same move of 3 as the free rest. The free one goes from 0.0 to 3.0, this one stays at
  // 1.0.
  Grob *fixed = grob ("(rest-on five '(duration-log . 2) '(staff-position . 1))");
  Rest::translate (moved, 3);
  Rest::translate (fixed, 3);
  EXPECT_EQ (Staff_symbol_referencer::get_position (moved), 3.0);
  EXPECT_EQ (Staff_symbol_referencer::get_position (fixed), 1.0);
}

TEST (Rest, glyph_names)
{
  define_rest_helpers ();
  // The expected name is "rests.", the log, an "o" for the ledgered form, and the style where it
  // applies.
  struct Row
  {
    char const *rest;
    // Passed to glyph_name as an argument; the rests in the table set no duration-log of their
    // own.
    int log;
    char const *style;
    char const *name;
  };
  // Rows come in contrasting groups. A whole rest is plain at position 2 and ledgered at 6. The
  // styles classical and z show at log 2 but not at 3, mensural at 4 but not at 5. An unknown
  // style is still appended, although no such glyph exists.
  std::vector<Row> const rows = {
    {"(rest-on five '(staff-position . 2))", 0, "default", "rests.0"},
    {"(rest-on five '(staff-position . 6))", 0, "default", "rests.0o"},
    {"(rest-on five '(staff-position . 6))", 1, "default", "rests.1o"},
    {"(rest-on five '(staff-position . 4))", 1, "default", "rests.1"},
    {"(rest-on five '(staff-position . 2))", 2, "classical", "rests.2classical"},
    {"(rest-on five '(staff-position . 2))", 3, "classical", "rests.3"},
    {"(rest-on five '(staff-position . 2))", 2, "z", "rests.2z"},
    {"(rest-on five '(staff-position . 2))", 3, "z", "rests.3"},
    {"(rest-on five '(staff-position . 7))", -1, "mensural", "rests.-1mensural"},
    {"(rest-on five '(staff-position . 7))", 0, "neomensural", "rests.0neomensural"},
    {"(rest-on five '(staff-position . 2))", 5, "mensural", "rests.5"},
    {"(rest-on five '(staff-position . 2))", 4, "mensural", "rests.4mensural"},
    // Off the lines, but two higher on one: no ledgered breve.
    {"(rest-on five '(staff-position . -6))", -1, "default", "rests.-1"},
    {"(rest-on five '(staff-position . 1))", -1, "default", "rests.-1o"},
    {"(rest-on five '(staff-position . 5))", -1, "default", "rests.-1o"},
    {"(rest-on five '(staff-position . 2))", 2, "bogus", "rests.2bogus"},
  };
  for (Row const &r : rows)
    EXPECT_EQ (Rest::glyph_name (grob (r.rest), r.log, r.style, true, 0.0),
               r.name)
      << r.rest << " " << r.log << " " << r.style;
  // The offset moves the place that decides; without try-ledgers never o.
  EXPECT_EQ (Rest::glyph_name (grob ("(rest-on five '(staff-position . 2))"), 0,
                               "default", true, 4.0),
             "rests.0o");
  // Position 6 gave the ledgered name in the table, as did position 2 plus offset 4 just above, so
  // only the flag makes the difference here.
  EXPECT_EQ (Rest::glyph_name (grob ("(rest-on five '(staff-position . 6))"), 0,
                               "default", false, 0.0),
             "rests.0");
}

TEST (Rest, stencils)
{
  define_rest_helpers ();
  // The third element of a stencil expression is the glyph name. For the ledgered rest only the
  // height differs from the plain one, hence the single #f. The bogus style warns twice because
  // print and width each look the glyph up, while a log that is no number gives an empty stencil
  // without a warning.
  check_heads ({
    {"(let ((s (vo:rest::print (rest-on five '(duration-log . 2)))))"
     " (caddr (vo:stencil-expr s)))",
     "\"rests.2\""},
    // Drawn ledgered above the staff; the width is that of the plain glyph.
    {"(let ((r (rest-on five '(duration-log . 0) '(staff-position . 6))))"
     " (list (caddr (vo:stencil-expr (vo:rest::print r)))"
     "       (equal? (vo:rest::width r)"
     "               (vo:rest::width (rest-on five '(duration-log . 0))))"
     "       (equal? (vo:rest::pure-height r 0 0)"
     "               (vo:rest::pure-height (rest-on five '(duration-log . 0)) 0 0))"
     "       (equal? (vo:rest::height r) (vo:rest::pure-height r 0 0))))",
     "(\"rests.0o\" #t #t #f)"},
    // Six steps larger, a breve rest moves down by 1 - 2.
    {"(let ((e0 (vo:rest::height (rest-on five '(duration-log . -1))))"
     "      (e6 (vo:rest::height (rest-on five '(duration-log . -1)"
     "                                   '(font-size . 6)))))"
     " (round3 (- (car e6) (* 2 (car e0)))))",
     "-1.0"},
    {"(let ((r (rest-on five '(duration-log . 2) '(style . bogus))))"
     " (list (vo:stencil-expr (vo:rest::print r)) (vo:rest::width r)))",
     "(() (0.0 . 0.0))",
     "warning: rest `rests.2bogus' not found\n"
     "warning: rest `rests.2bogus' not found\n"},
    {"(let ((r (rest-on five '(duration-log . foo))))"
     " (list (vo:stencil-expr (vo:rest::print r)) (vo:rest::height r)))",
     "(() (0.0 . 0.0))"},
    {"(caddr (vo:stencil-expr (vo:rest::print (rest-on five '(duration-log . 10)))))",
     "\"rests.10\""},
    {"(vo:stencil-expr (vo:rest::print (rest-on five '(duration-log . 11))))",
     "()", "warning: rest `rests.11' not found\n"},
  });
}
