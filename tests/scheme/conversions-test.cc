/*
 * Checks the conversions between C++ and Scheme values, the list and cell helpers, and the errors
 * and warnings that report wrong values. Most tests build a value by evaluating Scheme text with
 * scm, pass it through one conversion and compare the result, often in its written form. Edge
 * cases get their own rows: malformed UTF-8, infinities, circular and improper lists, values just
 * outside a type's range. The later tests define small smob classes and native functions that fail
 * on purpose, and catch the Scheme error to compare its message.
 */
#include "scheme-test.hh"

#include "smobs.hh"
#include "vora-guile-macros.hh"
#include "vora-guile.hh"
#include "warn.hh"

#include <gtest/gtest.h>

#include <cmath>

TEST (Conversions, text)
{
  EXPECT_EQ (vo_scm2string (scm ("\"é€\"")), "é€");
  // The explicit length of 3 carries the NUL through; without it the string would end after "a".
  EXPECT_EQ (vo_scm2string (vo_string2scm (std::string ("a\0b", 3))),
             std::string ("a\0b", 3));
  // Invalid UTF-8 is replaced, not thrown nor passed through: each
  // longest start of a character that is cut short becomes one '?'.
  EXPECT_TRUE (scm_is_string (vo_string2scm ("a\xff")));
  // The number of question marks follows from which bytes can belong together. In e2 82 the second
  // byte may follow the first, so both make one cut character and one '?'. In e0 80 af the 80 may
  // not follow e0, so each of the three bytes is replaced alone.
  struct
  {
    std::string in, out;
  } const invalid[] = {
    {"a\xff", "a?"},
    {"\xf4\x90\x80\x80", "????"},        // past U+10FFFF
    {"\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"}, // U+10FFFF itself
    {"\xed\xa0\x80", "???"},             // a surrogate
    {"\xc0\xaf", "??"},                   // overlong
    {"\xe0\x80\xaf", "???"},             // overlong
    {"\xe2\x82", "?"},                    // cut off at the end
    {"\xe2\x82x\xe2\x82\xac", "?x\xe2\x82\xac"},
    {"\x80\xf0\x9f\x8e\xb5", "?\xf0\x9f\x8e\xb5"},
  };
  for (auto const &c : invalid)
    EXPECT_EQ (vo_scm2string (vo_string2scm (c.in)), c.out) << c.in;
  EXPECT_EQ (robust_symbol2string (scm ("'s"), "x"), "s");
  // The second argument is returned when the value has the wrong type. The two functions do not
  // accept each other's: a symbol gives the fallback in robust_scm2string.
  EXPECT_EQ (robust_symbol2string (scm ("1"), "x"), "x");
  EXPECT_EQ (robust_scm2string (scm ("'s"), "x"), "x");
  char *s = vo_scm2str0 (scm ("\"abc\""));
  EXPECT_STREQ (s, "abc");
  // The caller owns the buffer from vo_scm2str0 and releases it with free.
  free (s);
}

TEST (Conversions, ascii_text_read_in_place)
{
  // ASCII only, narrow or not: the characters themselves; anything else
  // (wider text, Latin-1 past ASCII, a non-string) null.
  struct
  {
    char const *expr;
    // Null means that no pointer may be returned for this expression.
    char const *ascii;
  } const cases[] = {
    {"\"\"", ""},
    {"\"svg <g> 0.25\"", "svg <g> 0.25"},
    {"(substring \"xxabcdefghijkly\" 2 14)", "abcdefghijkl"},
    {"(string-append \"abcdefghij\" (string #\\x80))", nullptr},
    {"\"abcdefghij\u00e9\"", nullptr},
    {"\"\u20ac\"", nullptr},
    {"'abc", nullptr},
  };
  for (auto const &c : cases)
    {
      SCM const s = scm (c.expr);
      // A length none of the rows has, so that a call which leaves it unset is noticed.
      size_t length = 99;
      char const *chars = vo_ascii_chars (s, &length);
      if (!c.ascii)
        EXPECT_EQ (chars, nullptr) << c.expr;
      else
        {
          ASSERT_NE (chars, nullptr) << c.expr;
          // The characters are not taken as NUL-terminated. The substring row runs from index 2 up
          // to 14, so the pointer must skip "xx" and the length must be 12, leaving out the final
          // "y".
          EXPECT_EQ (std::string (chars, length), c.ascii) << c.expr;
        }
      // The full conversion must agree with Guile's own for every string, ASCII or not. The symbol
      // row is left out because scm_to_utf8_stringn raises an error on it.
      if (scm_is_string (s))
        {
          size_t n = 0;
          char *utf8 = scm_to_utf8_stringn (s, &n);
          EXPECT_EQ (vo_scm2string (s), std::string (utf8, n)) << c.expr;
          free (utf8);
        }
    }
}

TEST (Conversions, procedures_as_procedure_p_tells_them)
{
  char const *const exprs[] = {
    "car", "(lambda (x) x)", "(make-parameter 1)", "(current-module)",
    "1.5", "1/3", "(expt 10 30)", "\"text\"", "'sym", "'(1 2)", "#(1 2)",
    "#t", "(make-hash-table)", "(vo:make-moment 1/4)",
    "(vo:make-transform 1 0 0 1 0 0)", "(define-music-function () () #f)",
  };
  for (char const *e : exprs)
    {
      SCM const x = scm (e);
      // scm_procedure_p is the reference. The list mixes plain procedures with applicable objects
      // such as parameters, and with numbers, strings and structures, where a shortcut could go
      // wrong.
      EXPECT_EQ (vo_is_procedure (x), scm_is_true (scm_procedure_p (x))) << e;
    }
}

TEST (Conversions, print_scm_val_cuts_long_values)
{
  std::string const s198 (198, 'x');
  SCM v200 = vo_string2scm (s198);
  // 198 characters and the two quotes make 200, the longest text printed whole.
  EXPECT_EQ (print_scm_val (v200), "\"" + s198 + "\"");
  std::string const s199 (199, 'x');
  std::string const cut = print_scm_val (vo_string2scm (s199));
  // With the quotes this text has 201 characters. The first 100 and the last 100 remain, joined by
  // a mark of 7, which makes 207.
  EXPECT_EQ (cut.size (), 207u);
  EXPECT_EQ (cut, "\"" + std::string (99, 'x') + "\n :\n :\n" + std::string (99, 'x') + "\"");
  // Never inside a character.
  std::string const wide = std::string (98, 'x') + "é" + std::string (50, 'm')
                           + "é" + std::string (98, 'y');
  // The opening quote and 98 x's fill 99 bytes, so a cut after 100 would split the two-byte é. It
  // is dropped whole, and so is the é before the y's, which leaves 99 bytes on each side.
  EXPECT_EQ (print_scm_val (vo_string2scm (wide)),
             "\"" + std::string (98, 'x') + "\n :\n :\n" + std::string (98, 'y')
               + "\"");
}

TEST (Conversions, parse_symbol_list)
{
  EXPECT_EQ (written (parse_symbol_list ("\n  a\nb\t")), "(a b)");
  // Blanks at the ends are trimmed, but a run of them inside is not one separator: three spaces
  // leave an empty symbol between the names.
  EXPECT_EQ (written (parse_symbol_list ("a   b")), "(a #{}# b)");
  EXPECT_EQ (written (parse_symbol_list ("")), "()");
  EXPECT_EQ (written (vo_string_array_to_scm ({"x", "y-z"})), "(x y-z)");
}

TEST (Conversions, numbers)
{
  EXPECT_EQ (written (to_scm (Rational (-3, 4))), "-3/4");
  Rational minus_inf (-HUGE_VAL);
  // Infinity has no exact form in Scheme, so it crosses over as an inexact infinity and is the one
  // inexact value accepted on the way back.
  EXPECT_EQ (written (to_scm (minus_inf)), "-inf.0");
  Rational inf = from_scm<Rational> (scm ("+inf.0"));
  EXPECT_TRUE (inf.is_infinity ());
  EXPECT_GT (inf, Rational (0));
  EXPECT_EQ (from_scm<Rational> (scm ("6/4")), Rational (3, 2));
  EXPECT_TRUE (is_scm<Rational> (scm ("1/3")));
  EXPECT_TRUE (is_scm<Rational> (scm ("+inf.0")));
  EXPECT_FALSE (is_scm<Rational> (scm ("0.5")));
  // An exact number can still be too large: here the numerator does not fit, and in the next line
  // the denominator.
  EXPECT_FALSE (is_scm<Rational> (scm ("(expt 2 70)")));
  EXPECT_FALSE (is_scm<Rational> (scm ("(/ 1 (expt 2 64))")));

  EXPECT_TRUE (is_scm<int> (scm ("-7")));
  // 2.0 is refused for being inexact although its value is whole, and 2^40 because it does not fit
  // an int; the 64-bit check below accepts it.
  for (char const *bad : {"2.0", "(expt 2 40)", "'x", "1/2"})
    EXPECT_FALSE (is_scm<int> (scm (bad))) << bad;
  EXPECT_TRUE (is_scm<int64_t> (scm ("(expt 2 40)")));
  EXPECT_EQ (from_scm<int64_t> (scm ("(- (expt 2 40))")), -(int64_t (1) << 40));

  EXPECT_TRUE (is_number_pair (scm ("'(1 . 2.5)")));
  EXPECT_TRUE (is_scm<Offset> (scm ("'(1 . 2.5)")));
  // is_number_pair accepts any numbers, complex ones too. The Offset check is stricter and wants
  // real ones, so passing the first does not mean that from_scm may be called.
  EXPECT_TRUE (is_number_pair (scm ("(cons 1 (make-rectangular 1 2))")));
  EXPECT_FALSE (is_scm<Offset> (scm ("(cons 1 (make-rectangular 1 2))")));
  Offset o = from_scm<Offset> (scm ("'(1 . 2.5)"));
  EXPECT_EQ (o[X], 1.0);
  EXPECT_EQ (o[Y], 2.5);
  // The coordinates are stored as reals, so whole numbers come back written with ".0".
  EXPECT_EQ (written (to_scm (Offset (1, -2))), "(1.0 . -2.0)");

  EXPECT_TRUE (is_scm<Direction> (scm ("-1")));
  EXPECT_FALSE (is_scm<Direction> (scm ("2")));
  // Directions must be exact integers; 1.0 is refused even though it equals 1.
  EXPECT_FALSE (is_scm<Direction> (scm ("1.0")));
  EXPECT_TRUE (is_scm<Axis> (scm ("1")));
  EXPECT_FALSE (is_scm<Axis> (scm ("-1")));
}

// vo_from_double may return the same cell for equal values. Equal means equal bits here: NaN
// shares with itself although it does not compare equal, and 0.0 does not share with -0.0 although
// the two compare equal.
TEST (Conversions, reals_share_cells_by_bits)
{
  vo_forget_reals ();
  double const nan = std::nan ("");
  struct
  {
    double a, b;
    bool shared;
  } const cases[] = {
    {0.0, 0.0, true},       {1.18, 1.18, true},
    {HUGE_VAL, HUGE_VAL, true}, {-HUGE_VAL, -HUGE_VAL, true},
    {nan, nan, true},       {0.0, -0.0, false},
    {1.18, 1.18000000001, false}, {HUGE_VAL, -HUGE_VAL, false},
  };
  for (auto const &c : cases)
    {
      SCM const a = vo_from_double (c.a);
      SCM const b = vo_from_double (c.b);
      // Compares the cells themselves, not the numbers in them.
      EXPECT_EQ (scm_is_eq (a, b), c.shared) << c.a << " " << c.b;
      // The value and its sign are kept bit for bit.
      EXPECT_EQ (std::signbit (scm_to_double (b)), std::signbit (c.b));
      // NaN differs from itself, so an equality check would fail on it.
      if (!std::isnan (c.b))
        EXPECT_EQ (scm_to_double (b), c.b);
      else
        EXPECT_TRUE (std::isnan (scm_to_double (b)));
    }
  // A slot taken by another value boxes afresh, the cache holds its cell
  // over collections, and forgetting it starts afresh.
  SCM const kept = vo_from_double (2.5);
  // Boxes 3.0 to 5002.0, which may take over the slot that 2.5 had. For that reason only the value
  // of the new 2.5 is checked below, not whether its cell is the old one.
  for (int i = 0; i < 5000; i++)
    (void) vo_from_double (3.0 + i);
  scm_gc ();
  SCM const again = vo_from_double (2.5);
  EXPECT_EQ (scm_to_double (again), 2.5);
  SCM const held = vo_from_double (7.25);
  scm_gc ();
  EXPECT_TRUE (scm_is_eq (vo_from_double (7.25), held));
  vo_forget_reals ();
  // After forgetting, the same value gets a new cell.
  EXPECT_FALSE (scm_is_eq (vo_from_double (7.25), held));
  // Keeps both cells alive up to here. If held were collected earlier, the new 7.25 could be given
  // its address and the comparison above would wrongly find them identical.
  scm_remember_upto_here_2 (kept, held);
}

TEST (Conversions, cells_and_slices)
{
  SCM cell = scm ("(cons 'l 'r)");
  EXPECT_EQ (written (index_get_cell (cell, LEFT)), "l");
  EXPECT_EQ (written (index_get_cell (cell, RIGHT)), "r");
  // LEFT is the car and RIGHT the cdr; CENTER names neither, so setting it changes nothing and
  // returns the pair.
  EXPECT_TRUE (scm_is_eq (index_set_cell (cell, CENTER, SCM_BOOL_T), cell));
  EXPECT_EQ (written (cell), "(l . r)");
  index_set_cell (cell, LEFT, scm_from_int (1));
  index_set_cell (cell, RIGHT, scm_from_int (2));
  EXPECT_EQ (written (cell), "(1 . 2)");

  // Finds the smallest and the largest integer, passing over what does not fit: the symbol does
  // not end the walk. 5.0 lies between -2 and 7 and so cannot show in the result, but the 7 after
  // it still counts.
  Interval_t<int> slice = int_list_to_slice (scm ("'(3 x -2 5.0 7)"));
  EXPECT_EQ (slice[LEFT], -2);
  EXPECT_EQ (slice[RIGHT], 7);
  EXPECT_TRUE (int_list_to_slice (scm ("'(a b)")).is_empty ());
  // The symbol is skipped and the tail of the improper list is dropped, which leaves 1 and 2.5.
  EXPECT_EQ (from_scm_list<double> (scm ("'(1 2.5 x . 3)")),
             (std::vector<double> {1, 2.5}));
}

TEST (Conversions, lists)
{
  EXPECT_EQ (written (vo_quote_scm (scm ("'a"))), "(quote a)");
  // The values come out in reverse order of the list.
  EXPECT_EQ (written (vo_alist_vals (scm ("'((a . 1) (b . 2))"))), "(2 1)");
  SCM alist = scm ("(list (cons 'a 1) (cons 'b 2))");
  SCM copy = vo_alist_copy (alist);
  EXPECT_EQ (written (copy), "((a . 1) (b . 2))");
  // The entries are copied as well as the list, so changing a value in the copy does not reach the
  // original.
  EXPECT_FALSE (scm_is_eq (scm_car (copy), scm_car (alist)));
  EXPECT_EQ (written (vo_alist_copy (scm ("5"))), "()");
  // The old entry for b is removed and the new one goes to the front, so the key still occurs
  // once.
  EXPECT_EQ (written (vo_assoc_prepend_x (alist, scm ("'b"), scm ("3"))),
             "((b . 3) (a . 1))");
  SCM table = alist_to_hashq (scm ("'((a . 1) (a . 2))"));
  // With a repeated key the later entry wins, the opposite of a lookup in the list itself.
  EXPECT_EQ (written (scm_hashq_ref (table, scm ("'a"), SCM_BOOL_F)), "2");
  // A circular list has no end to reach; it yields an empty table.
  EXPECT_EQ (written (vo_hash2alist (alist_to_hashq (scm ("(let ((l (list (cons 'a 1)))) (set-cdr! l l) l)")))),
             "()");
  EXPECT_EQ (written (vo_memv (scm ("2"), scm ("'(1 2 3)"))), "(2 3)");
  EXPECT_EQ (written (vo_memv (scm ("4"), scm ("'(1 2 3)"))), "#f");
  EXPECT_EQ (written (robust_list_ref (1, scm ("'(a b c)"))), "b");
  // An index past the end gives the last element, and a negative one the first.
  EXPECT_EQ (written (robust_list_ref (7, scm ("'(a b c)"))), "c");
  EXPECT_EQ (written (robust_list_ref (-1, scm ("'(a b c)"))), "a");

  SCM nested = scm ("(list 1 (vector (list 2)) \"s\")");
  SCM deep = vo_deep_copy (nested);
  EXPECT_TRUE (scm_is_true (scm_equal_p (deep, nested)));
  // Pairs and vectors are copied at every depth, while the string in the next line stays shared
  // with the original.
  EXPECT_FALSE (scm_is_eq (scm_cadr (deep), scm_cadr (nested)));
  EXPECT_TRUE (scm_is_eq (scm_caddr (deep), scm_caddr (nested)));
  SCM cyclic = scm ("(let ((l (list 1 2 3))) (set-cdr! (cddr l) l) l)");
  // The list leads back to its start, so the copy must stop by itself; the test asks only that it
  // returns a pair.
  EXPECT_TRUE (scm_is_pair (vo_deep_copy (cyclic)));
  EXPECT_EQ (written (vo_alist_vals (scm ("(let ((l (list (cons 'a 1)))) (set-cdr! l l) l)"))).substr (0, 2), "(1");
}

TEST (Conversions, display_list)
{
  SCM port = scm_open_output_string ();
  // display_list writes to the current output port, so a string port takes its place until the old
  // one is put back below.
  SCM old = scm_set_current_output_port (port);
  display_list (scm ("'(1 2)"));
  display_list (SCM_EOL);
  display_list (scm ("'(1 . 2)"));
  scm_set_current_output_port (old);
  // Each element is followed by a space, also the last one. The dotted tail of (1 . 2) is not
  // printed.
  EXPECT_EQ (vo_scm2string (scm_get_output_string (port)), "(1 2 )()(1 )");
}

namespace
{
// The two classes below share this smob type. An object can thus have the right type tag and still
// be the wrong class, which the error message must tell apart from a value that is no smob at all.
class Test_base : public Smob<Test_base>
{
public:
  Test_base () { smobify_self (); }
  virtual ~Test_base () = default;
};
class Test_left : public Test_base
{
};
class Test_right : public Test_base
{
};

SCM
vo_test_takes_right (SCM x)
{
  VO_ASSERT_SMOB (Test_right, x, 1);
  return SCM_BOOL_T;
}

SCM
vo_test_takes_list (SCM x, SCM y)
{
  VO_ASSERT_TYPE (vo_cheap_is_list, x, 1);
  VO_ASSERT_TYPE (vo_is_list, y, 2);
  return SCM_BOOL_T;
}

// The key stays #f when nothing is thrown.
struct Caught
{
  SCM key = SCM_BOOL_F;
  std::string message;
};

// Runs f and turns any Scheme error into a Caught. scm_internal_catch takes plain C functions, so
// the lambdas capture nothing and f and c travel through the void pointers. SCM_BOOL_T catches
// every key.
template <class F>
Caught
catch_error (F f)
{
  Caught c;
  scm_internal_catch (
    SCM_BOOL_T,
    [] (void *f) {
      (*static_cast<F *> (f)) ();
      return SCM_UNSPECIFIED;
    },
    &f,
    [] (void *c, SCM key, SCM args) {
      static_cast<Caught *> (c)->key = key;
      static_cast<Caught *> (c)->message = vo_error_message (key, args);
      return SCM_UNSPECIFIED;
    },
    &c);
  return c;
}
} // namespace

TEST (Argument_errors, wrong_kind_of_smob)
{
  Test_left *left = new Test_left;
  SCM l = left->self_cell ();
  Caught c = catch_error ([&] { vo_test_takes_right (l); });
  EXPECT_EQ (c.key, scm_from_utf8_symbol ("wrong-type-arg"));
  EXPECT_EQ (c.message, "Wrong type argument in position 1 (expecting Wrong "
                        "kind of (anonymous namespace)::Test_base): #<(anonymous "
                        "namespace)::Test_base>");
  c = catch_error ([&] { vo_test_takes_right (scm_from_int (3)); });
  // A number is no smob, so the message names the expected class without "Wrong kind of".
  EXPECT_EQ (c.message, "Wrong type argument in position 1 (expecting "
                        "(anonymous namespace)::Test_base): 3");
  // Drops the protection of the object once the test is done with it; the collector frees it, not
  // delete.
  left->unprotect_self ();
}

TEST (Argument_errors, list_predicates_name_list)
{
  Caught c = catch_error ([] { vo_test_takes_list (scm_from_int (1), SCM_EOL); });
  EXPECT_EQ (c.message, "Wrong type argument in position 1 (expecting list): 1");
  // The first argument passes this time, so the error comes from the second check and names
  // position 2.
  c = catch_error ([] { vo_test_takes_list (SCM_EOL, eval_string ("'(1 . 2)")); });
  EXPECT_EQ (c.message,
             "Wrong type argument in position 2 (expecting list): (1 . 2)");
  // Named after the Scheme form of the native function.
  SCM args = SCM_EOL;
  // catch_error keeps only the finished message, which leaves out the function's name. This catch
  // keeps the raw arguments, whose first element is that name.
  scm_internal_catch (
    SCM_BOOL_T,
    [] (void *) { return vo_test_takes_list (SCM_BOOL_T, SCM_EOL); }, nullptr,
    [] (void *a, SCM, SCM args) {
      *static_cast<SCM *> (a) = args;
      return SCM_UNSPECIFIED;
    },
    &args);
  EXPECT_EQ (written (scm_car (args)), "\"vo:test-takes-list\"");
}

TEST (Type_check, assignment)
{
  eval_string ("(set-object-property! 'test-prop 'translation-type? number?)");
  // An empty list in place of a predicate allows every value, so 'x passes below.
  eval_string ("(set-object-property! 'test-any 'translation-type? '())");
  {
    Log_capture log;
    EXPECT_FALSE (type_check_assignment (scm ("'foo"), scm ("1"),
                                         scm ("'translation-type?")));
    EXPECT_EQ (log.text (),
               "warning: cannot find property type-check for `foo' "
               "(translation-type?).  perhaps a typing error?\n"
               "warning: skipping assignment\n");
  }
  {
    Log_capture log;
    EXPECT_TRUE (type_check_assignment (scm ("'test-prop"), scm ("1"),
                                        scm ("'translation-type?")));
    // #f and the empty list are accepted whatever the predicate says, though neither is a number.
    EXPECT_TRUE (type_check_assignment (scm ("'test-prop"), SCM_BOOL_F,
                                        scm ("'translation-type?")));
    EXPECT_TRUE (type_check_assignment (scm ("'test-prop"), SCM_EOL,
                                        scm ("'translation-type?")));
    EXPECT_TRUE (type_check_assignment (scm ("'test-any"), scm ("'x"),
                                        scm ("'translation-type?")));
    // A name that is not a symbol is refused without a warning, as the empty log below confirms.
    EXPECT_FALSE (type_check_assignment (scm ("1"), scm ("1"),
                                         scm ("'translation-type?")));
    EXPECT_EQ (log.text (), "");
  }
  {
    Log_capture log;
    EXPECT_FALSE (type_check_assignment (scm ("'test-prop"), scm ("\"x\""),
                                         scm ("'translation-type?")));
    EXPECT_EQ (log.text (), "warning: type check for `test-prop' failed; "
                            "value `\"x\"' must be of type `number'\n");
  }
}

TEST (Protected_call, errors_become_located_messages)
{
  {
    Log_capture log;
    // The error does not escape: it is logged with the location in front, and the last argument is
    // returned in place of a result.
    SCM r = vo_protected_call (scm ("(lambda (x) (string-upcase x))"),
                               scm ("'(5)"), "file.vo:1:2", scm ("'fallback"));
    EXPECT_EQ (written (r), "fallback");
    EXPECT_EQ (log.text (), "file.vo:1:2: error: Wrong type argument in "
                            "position 1 (expecting string): 5\n");
  }
  {
    Log_capture log;
    // This exception carries only a message, without the key and arguments of an ordinary throw.
    // With an empty location the line starts at "error:".
    SCM r = vo_protected_call (
      scm ("(lambda () (raise-exception ((@ (ice-9 exceptions) "
           "make-exception-with-message) \"boom\")))"),
      SCM_EOL, "", SCM_BOOL_F);
    EXPECT_EQ (written (r), "#f");
    EXPECT_EQ (log.text (), "error: boom\n");
  }
  EXPECT_EQ (written (vo_protected_call (scm ("+"), scm ("'(1 2)"), "", SCM_BOOL_F)),
             "3");
  // vo-fatal is the exception to the rule above: it passes through vo_protected_call to the outer
  // catch.
  Caught c = catch_error ([] {
    vo_protected_call (eval_string ("(lambda () (throw 'vo-fatal \"x\"))"),
                       SCM_EOL, "", SCM_BOOL_F);
  });
  EXPECT_EQ (c.key, scm_from_utf8_symbol ("vo-fatal"));
}
