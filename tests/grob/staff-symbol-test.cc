/*
 * Checks where staff lines and ledger lines fall, and how grobs convert between staff positions
 * and vertical coordinates. Grobs are built from Scheme source: define_staves sets up top-level
 * Scheme names, which later code strings use, so each test calls it before anything else. grob_of
 * evaluates such a string to a C++ pointer, which is passed to the static functions under test.
 * Results are turned into short strings by the text overloads and compared with literals, while
 * Log_capture collects the diagnostics that bad input should produce.
 */
#include "music-test.hh"
#include "test-grob.hh"

#include "staff-symbol-referencer.hh"
#include "staff-symbol.hh"
#include "warn.hh"

#include <cmath>
#include <vector>

namespace
{
// The definitions are evaluated in order, since later ones use earlier ones: five needs staff, and
// staff needs layout. Arguments to staff are single property pairs, gathered by the rest parameter
// into the property list. head-on both records st as the staff-symbol object and makes it the
// parent on axis 1 (Y), so that coordinates relative to the staff can be worked out. Its list is
// quasiquoted because Y-offset must hold the callback itself, not its name.
void
define_staves ()
{
  // Adjacent literals without a comma join into one string, so a list entry is one whole Scheme
  // form even when it spans several lines.
  for (char const *code : {
         "(define layout (vo:make-output-def))",
         "(vo:output-def-set-variable! layout 'staff-space 1)",
         "(vo:output-def-set-variable! layout 'line-thickness 0.1)",
         "(define (staff . props) (vo:make-test-grob (append props"
         "  '((meta . ((interfaces . (grob-interface staff-symbol-interface))))))"
         "  layout))",
         "(define five (staff '(line-count . 5)))",
         "(define (head-on st . props)"
         "  (let ((h (vo:make-test-grob (append props"
         "           `((Y-offset . ,vo:staff-symbol-referencer::callback)"
         "             (meta . ((interfaces . (grob-interface"
         "                       staff-symbol-referencer-interface))))))"
         "           layout)))"
         "    (vo:grob-set-object! h 'staff-symbol st)"
         "    (vo:grob-set-parent! h 1 st)"
         "    h))",
       })
    eval_text (code);
}

Grob *
grob_of (std::string const &code)
{
  SCM g = scm_c_eval_string (code.c_str ());
  // Callers keep just the raw Grob pointer, so the Scheme object is protected from garbage
  // collection for the rest of the process.
  scm_permanent_object (g);
  return unsmob<Grob> (g);
}

// The cast drops fractions, so 6.2 would print as 6. The separator test relies on s starting as
// "[": its size is above 1 only after a first number, which makes {4, 2} come out as "[4 2]".
std::string
text (std::vector<double> const &v)
{
  std::string s = "[";
  for (double d : v)
    s += (s.size () > 1 ? " " : "") + std::to_string (static_cast<int> (d));
  return s + "]";
}

// Goes through the Scheme writer so that infinities have a fixed spelling: an empty interval reads
// "(+inf.0 . -inf.0)".
std::string
text (Interval const &i)
{
  return vo_scm_write_string (
    scm_cons (scm_from_double (i[LEFT]), scm_from_double (i[RIGHT])));
}
} // namespace

TEST (Staff_symbol, lines)
{
  define_staves ();
  Grob *five = grob_of ("five");
  // Lines lie two positions apart, centred on 0, listed from the top: five lines run from 4 down
  // to -4.
  EXPECT_EQ (text (Staff_symbol::line_positions (five)), "[4 2 0 -2 -4]");
  EXPECT_EQ (text (Staff_symbol::line_span (five)), "(-4.0 . 4.0)");
  Grob *one = grob_of ("(staff '(line-count . 1))");
  EXPECT_EQ (text (Staff_symbol::line_positions (one)), "[0]");
  EXPECT_EQ (text (Staff_symbol::line_span (one)), "(0.0 . 0.0)");
  // An explicit line-positions list wins over line-count and keeps its order; the span is still
  // its minimum and maximum, -3 and 5.
  Grob *listed = grob_of ("(staff '(line-positions . (-3 5 1)) '(line-count . 2))");
  EXPECT_EQ (text (Staff_symbol::line_positions (listed)), "[-3 5 1]");
  EXPECT_EQ (text (Staff_symbol::line_span (listed)), "(-3.0 . 5.0)");
  // The inexact 2.0 is not accepted as a count and gives no lines. The same goes for 4294967296
  // below, which is 2^32 and does not fit a 32-bit int.
  Grob *none = grob_of ("(staff '(line-count . 2.0))");
  EXPECT_EQ (Staff_symbol::internal_line_count (none), 0);
  EXPECT_TRUE (Staff_symbol::line_positions (none).empty ());
  EXPECT_TRUE (Staff_symbol::line_span (none).is_empty ());
  EXPECT_EQ (Staff_symbol::internal_line_count (
               grob_of ("(staff '(line-count . 4294967296))")),
             0);
  {
    // This count is the largest 32-bit int, so it can be read as a count, but building that many
    // positions is refused with a warning.
    Log_capture capture;
    EXPECT_TRUE (Staff_symbol::line_positions (
                   grob_of ("(staff '(line-count . 2147483647))"))
                   .empty ());
    EXPECT_EQ (capture.text (),
               "warning: too many staff lines (2147483647), drawing none\n");
  }

  EXPECT_EQ (Staff_symbol::staff_space (five), 1.0);
  EXPECT_EQ (Staff_symbol::get_line_thickness (five), 0.1);
  // Thickness is a factor on the layout's line-thickness, 2 * 0.1 = 0.2, and does not scale with
  // the grob's own staff-space.
  Grob *own = grob_of ("(staff '(staff-space . 0.75) '(thickness . 2))");
  EXPECT_EQ (Staff_symbol::staff_space (own), 0.75);
  EXPECT_EQ (Staff_symbol::get_line_thickness (own), 0.2);
  // Without a layout, or without the variables: 1.0 and 0.0.
  Grob *bare = grob_of ("(vo:make-test-grob '((line-count . 5)))");
  EXPECT_EQ (Staff_symbol::staff_space (bare), 1.0);
  EXPECT_EQ (Staff_symbol::get_line_thickness (bare), 0.0);
  eval_text ("(define odd-layout (vo:make-output-def))");
  eval_text ("(vo:output-def-set-variable! odd-layout 'staff-space 'big)");
  Grob *odd = grob_of ("(vo:make-test-grob '((line-count . 5)) odd-layout)");
  std::string log;
  {
    // The symbol big is reported and replaced by 1.0. The missing line-thickness gives 0.0
    // silently, which is why the log below holds a single message.
    Log_capture capture;
    EXPECT_EQ (Staff_symbol::staff_space (odd), 1.0);
    EXPECT_EQ (Staff_symbol::get_line_thickness (odd), 0.0);
    log = capture.text ();
  }
  EXPECT_EQ (log, "error: layout variable `staff-space' must be a real number,"
                  " not big\n");
}

TEST (Staff_symbol, ledger_positions)
{
  define_staves ();
  // Each row asks for the ledger lines at pos. By default they step by two beyond the outer line,
  // outermost first: 7 over a top line at 4 gives just 6. ledger-extra shifts the reach, so 7 + 1
  // gives 8 and 6, while 8 - 3 = 5 gives none. A pattern repeats with period last minus first and
  // is listed upwards; (0 (2 4) 6) has period 6, and its group moves as a unit, so position 8 also
  // brings 10.
  struct Row
  {
    char const *staff;
    int pos;
    char const *expected;
  } const rows[] = {
    {"five", 4, "[]"},
    {"five", 5, "[]"},
    {"five", 6, "[6]"},
    {"five", 7, "[6]"},
    {"five", 8, "[8 6]"},
    {"five", 10, "[10 8 6]"},
    {"five", -7, "[-6]"},
    {"five", -9, "[-8 -6]"},
    {"(staff '(line-count . 5) '(ledger-extra . 1))", 5, "[6]"},
    {"(staff '(line-count . 5) '(ledger-extra . 1))", 7, "[8 6]"},
    {"(staff '(line-count . 5) '(ledger-extra . 1))", 4, "[]"},
    {"(staff '(line-count . 5) '(ledger-extra . -3))", 8, "[]"},
    {"(staff '(line-count . 5) '(ledger-positions . (-2 0 2)))", 7, "[6]"},
    {"(staff '(line-count . 5) '(ledger-positions . (-2 0 2)))", 8, "[6 8]"},
    {"(staff '(line-count . 5) '(ledger-positions . (-2 0 2)))", 10, "[6 8 10]"},
    {"(staff '(line-count . 5) '(ledger-positions . (-2 0 2)))", -8, "[-8 -6]"},
    {"(staff '(line-count . 5) '(ledger-positions . (0 (2 4) 6)))", 8, "[6 8 10]"},
    {"(staff '(line-count . 5) '(ledger-positions . (0 (2 4) 6)))", -8,
     "[-10 -8 -6]"},
    // Bad pattern elements are left out; a pattern of one gives none.
    {"(staff '(line-count . 5) '(ledger-positions . (-2 x () (a) 0 2)))", 8,
     "[6 8]"},
    {"(staff '(line-count . 5) '(ledger-positions . (2)))", 8, "[]"},
    {"(staff '(line-count . 0))", 8, "[]"},
    {"(staff '(line-count . 5) '(ledger-positions-function ."
     " (lambda (g pos) (list pos 1))))",
     9, "[9 1]"},
    {"(staff '(line-count . 5) '(ledger-positions-function . (+ 1 2)))", 8,
     "[8 6]"},
  };
  for (Row const &r : rows)
    {
      std::string log;
      // A fresh capture per row lets the last check prove that this row logged nothing, even for
      // malformed patterns or a function value that is not a procedure.
      Log_capture capture;
      EXPECT_EQ (text (Staff_symbol::ledger_positions (grob_of (r.staff), r.pos)),
                 r.expected)
        << r.staff << " at " << r.pos;
      EXPECT_EQ (capture.text (), "") << r.staff;
    }
  // The head's own ledger-positions override the staff's and are returned unchanged, including 4,
  // which is already a staff line.
  Grob *head = grob_of ("(vo:make-test-grob '((ledger-positions . (4 6))))");
  EXPECT_EQ (text (Staff_symbol::ledger_positions (grob_of ("five"), 8, head)),
             "[4 6]");

  // Far from every line: none at once, reported.
  Grob *pattern = grob_of ("(staff '(line-count . 5) '(ledger-positions . (0 0.2)))");
  std::string log;
  {
    // With a period of 0.2, reaching 2000000000 would take about ten billion repeats. on_line with
    // ledgers included meets the same limit, hence the second report.
    Log_capture capture;
    EXPECT_EQ (text (Staff_symbol::ledger_positions (pattern, 2000000000)), "[]");
    EXPECT_FALSE (Staff_symbol::on_line (pattern, -2000000000, true));
    log = capture.text ();
  }
  EXPECT_EQ (log, "programming error: no ledger lines this far from the staff:"
                  " 2000000000\ncontinuing, cross fingers\n"
                  "programming error: no ledger lines this far from the staff:"
                  " -2000000000\ncontinuing, cross fingers\n");

  // A pattern far too dense for any staff.
  Grob *dense = grob_of ("(staff '(line-count . 5) `(ledger-positions ."
                         " (0 ,@(make-list 1000 0.1))))");
  {
    // Here the distance is acceptable but the density is not: 1000 entries per period of 0.1 up to
    // 9000 would mean roughly 90 million positions.
    Log_capture capture;
    EXPECT_EQ (text (Staff_symbol::ledger_positions (dense, 9000)), "[]");
    log = capture.text ();
  }
  EXPECT_EQ (log, "programming error: ledger-positions pattern too dense\n"
                  "continuing, cross fingers\n");

  // A failing function is reported, and the built-in rule answers.
  {
    // Evaluating (car 1) raises a Scheme error. The message check looks only for the prefix, so it
    // does not depend on Scheme's wording.
    Log_capture capture;
    EXPECT_EQ (text (Staff_symbol::ledger_positions (
                 grob_of ("(staff '(line-count . 5) '(ledger-positions-function"
                          " . (car 1)))"),
                 8)),
               "[8 6]");
    log = capture.text ();
  }
  EXPECT_NE (log.find ("error: "), std::string::npos) << log;
}

TEST (Staff_symbol, on_line)
{
  define_staves ();
  Grob *five = grob_of ("five");
  Grob *four = grob_of ("(staff '(line-count . 4))");
  // The last argument says whether ledger lines count as lines: 6 is one for five lines, but not a
  // staff line.
  EXPECT_TRUE (Staff_symbol::on_line (five, 6, true));
  EXPECT_FALSE (Staff_symbol::on_line (five, 7, true));
  EXPECT_TRUE (Staff_symbol::on_line (five, 4, false));
  EXPECT_FALSE (Staff_symbol::on_line (five, 6, false));
  EXPECT_TRUE (Staff_symbol::on_line (four, 3, false));
  // Four lines sit at 3, 1, -1 and -3, so 2 is a space inside the staff, where no ledger line is
  // added.
  EXPECT_FALSE (Staff_symbol::on_line (four, 2, true));
  // Near the lower end of int the answer must still follow parity: the even position is on a
  // ledger line, the odd one is not.
  EXPECT_TRUE (Staff_symbol::on_line (five, -2147483646, true));
  EXPECT_FALSE (Staff_symbol::on_line (five, -2147483647, true));
  Grob *listed = grob_of ("(staff '(line-positions . (-3 5 1)))");
  EXPECT_TRUE (Staff_symbol::on_line (listed, 5, false));
  EXPECT_FALSE (Staff_symbol::on_line (listed, 3, false));
  // Ledgers continue by twos from the highest listed line, 5, so 7 is on one and 6 is not.
  EXPECT_TRUE (Staff_symbol::on_line (listed, 7, true));
  EXPECT_FALSE (Staff_symbol::on_line (listed, 6, true));
}

TEST (Staff_symbol_referencer, positions)
{
  define_staves ();
  // Pairs of a Scheme expression and its printed result or error. One position is half a staff
  // space: 3 gives 1.5 at space 1 and 3 * 0.375 = 1.125 at space 0.75. A position a hair off a
  // whole number is snapped to it, as 4.0000001 to 4, while 4.25 is kept.
  Scheme_case const cases[] = {
    {"(vo:grob-relative-coordinate (head-on five '(staff-position . 3)) five 1)",
     "1.5"},
    {"(let ((st (staff '(line-count . 5) '(staff-space . 0.75))))"
     "  (vo:grob-relative-coordinate (head-on st '(staff-position . 3)) st 1))",
     "1.125"},
    {"(map vo:grob-staff-position (list five"
     "  (head-on five '(staff-position . 4.0000001))"
     "  (head-on five '(staff-position . 4.25))"
     "  (head-on five '(staff-position . -3))))",
     "(0 4 4.25 -3)"},
    {"(map vo:staff-symbol-staff-radius (list five (staff '(line-count . 1))"
     "  (vo:make-test-grob '((id . \"x\")))))",
     "(2.0 0.0 0.0)"},
    {"(map vo:staff-symbol-staff-space (list (head-on five)"
     "  (vo:make-test-grob '((id . \"x\")))))",
     "(1.0 1.0)"},
    {"(list (vo:staff-symbol-line-thickness (head-on five))"
     "  (vo:staff-symbol-line-thickness (vo:make-test-grob '((id . \"x\")) layout)))",
     "(0.1 0.1)"},
    {"(list (vo:position-on-line? (head-on five) 6)"
     "  (vo:position-on-line? (head-on five) 5)"
     "  (vo:position-on-line? (vo:make-test-grob '((id . \"x\"))) 0))",
     "(#t #f #f)"},
    {"(vo:position-on-line? five 2.0)",
     "error wrong-type-arg vo:position-on-line?: Wrong type argument in"
     " position 2 (expecting integer): 2.0"},
    {"(vo:position-on-line? five \"2\")",
     "error wrong-type-arg vo:position-on-line?: Wrong type argument in"
     " position 2 (expecting number): \"2\""},
    {"(vo:grob-staff-position 3)",
     "error wrong-type-arg vo:grob-staff-position: Wrong type argument in"
     " position 1 (expecting Grob): 3"},
  };
  check_cases (cases);

  Grob *five = grob_of ("five");
  Grob *h25 = grob_of ("(head-on five '(staff-position . 2.5))");
  Grob *hm05 = grob_of ("(head-on five '(staff-position . -0.5))");
  // Halves must not round away from zero here: std::round would give 3 and -1 instead of 2 and 0.
  EXPECT_EQ (Staff_symbol_referencer::get_rounded_position (h25), 2);
  EXPECT_EQ (Staff_symbol_referencer::get_rounded_position (hm05), 0);
  EXPECT_EQ (Staff_symbol_referencer::pure_get_position (h25), 2.5);
  EXPECT_EQ (Staff_symbol_referencer::get_position (five), 0.0);
  // The result is the sign of the difference, not its size: 2.5 - (-0.5) is 3, yet 1 is returned.
  EXPECT_EQ (Staff_symbol_referencer::compare_position (h25, hm05), 1);
  EXPECT_TRUE (Staff_symbol_referencer::position_less (hm05, h25));
  EXPECT_TRUE (Staff_symbol_referencer::pure_position_less (hm05, h25));
  // on_staff_line ignores ledger lines and on_line counts them, so position 6 tells the two apart.
  EXPECT_FALSE (Staff_symbol_referencer::on_staff_line (h25, 6));
  EXPECT_TRUE (Staff_symbol_referencer::on_line (h25, 6));
  EXPECT_EQ (text (Staff_symbol_referencer::staff_span (nullptr)),
             "(+inf.0 . -inf.0)");
  // Position 2 lifts the grob by 1.0, which moves its own extent (0 . 1) to (1 . 2).
  EXPECT_EQ (text (Staff_symbol_referencer::extent_in_staff (
               grob_of ("(head-on five '(Y-extent . (0 . 1)) '(staff-position . 2))"))),
             "(1.0 . 2.0)");

  // Moving to a position.
  Grob *h = grob_of ("(head-on five '(staff-position . 1))");
  Staff_symbol_referencer::set_position (h, 4);
  EXPECT_EQ (Staff_symbol_referencer::get_position (h), 4.0);
  Grob *lone = grob_of ("(vo:make-test-grob '((id . \"lone\")))");
  // With no staff symbol a space of 1.0 is assumed, so position 3 becomes an offset of 1.5.
  Staff_symbol_referencer::set_position (lone, 3);
  EXPECT_EQ (lone->get_offset (Y), 1.5);
  // Without a common reference: the staff-position property.
  Grob *apart = grob_of ("(let ((h (vo:make-test-grob '((staff-position . 7)))))"
                         "  (vo:grob-set-object! h 'staff-symbol five) h)");
  // apart has a staff symbol but no parent linking it to that staff, so there is no coordinate to
  // measure.
  EXPECT_EQ (Staff_symbol_referencer::get_position (apart), 7.0);

  // NaN and huge positions round to 0, reported; the primitive gives the real.
  Grob *nan = grob_of ("(let ((h (vo:make-test-grob '((staff-position . +nan.0)))))"
                       "  (vo:grob-set-object! h 'staff-symbol five) h)");
  Grob *huge = grob_of ("(head-on five '(staff-position . 1e12))");
  std::string log;
  {
    Log_capture capture;
    // 1e12 does not fit an int, so only the rounded getter has to give up; get_position and the
    // Scheme primitive work in reals.
    EXPECT_EQ (Staff_symbol_referencer::get_rounded_position (huge), 0);
    log = capture.text ();
  }
  EXPECT_NE (log.find ("programming error: staff position out of range"),
             std::string::npos) << log;
  EXPECT_EQ (eval_text ("(vo:grob-staff-position (head-on five '(staff-position . 1e12)))"),
             "1.0e12");
  EXPECT_TRUE (std::isnan (Staff_symbol_referencer::get_position (nan)));
  {
    Log_capture capture;
    EXPECT_EQ (Staff_symbol_referencer::get_rounded_position (nan), 0);
    log = capture.text ();
  }
  EXPECT_EQ (log, "programming error: staff position out of range: nan\n"
                  "continuing, cross fingers\n");
  EXPECT_EQ (eval_text ("(vo:grob-staff-position (let ((h (vo:make-test-grob"
                        " '((staff-position . +nan.0)))))"
                        " (vo:grob-set-object! h 'staff-symbol five) h))"),
             "+nan.0");
}
