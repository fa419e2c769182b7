/*
 * Exercises output definitions through both their C++ members and the vo: procedures. Most tests
 * bind definitions to Scheme names with make_def and set, then compare the text from eval_text, so
 * a wrong value and an unexpected error show up in the same way. Covered are lookup through a
 * parent, cloning, the margin arithmetic of normalize, the extent of a line, and scaling, which
 * passes through a Scheme procedure that the last test temporarily replaces.
 */
#include "book-test.hh"

#include "output-def.hh"
#include "vora-guile.hh"
#include "warn.hh"

#include <cmath>

namespace
{
using Output_def_test = Book_test;

// Makes an inexact number even from a whole argument, which is why the expected texts read 1.0 and
// not 1.
SCM
num (double x)
{
  return scm_from_double (x);
}

TEST_F (Output_def_test, lookup_through_parent_and_used_modules)
{
  Output_def *parent = make_def ("parent");
  Output_def *child = make_def ("child");
  child->parent_ = parent;
  set (parent, "only-parent", num (1));
  set (parent, "both", num (2));
  set (child, "both", num (3));
  // Bound in a used module of the child's scope: the child's own.
  set (parent, "car", num (4));

  // A name is sought in the child's own scope, including the modules it uses, then in the parent;
  // failing both, the answer is the third argument, or () without one. So `both', 2 in the parent
  // and 3 in the child, gives 3.0, while `only-parent' gives the parent's 1.0.
  struct
  {
    char const *expr, *expected;
  } const cases[] = {
    {"(vo:output-def-lookup child 'only-parent)", "1.0"},
    {"(vo:output-def-lookup child 'both)", "3.0"},
    {"(eq? (vo:output-def-lookup child 'car) car)", "#t"},
    {"(vo:output-def-lookup child 'nowhere)", "()"},
    {"(vo:output-def-lookup child 'nowhere 7)", "7"},
    {"(vo:output-def-lookup child \"both\")",
     "error wrong-type-arg vo:output-def-lookup: Wrong type argument in"
     " position 2 (expecting symbol): \"both\""},
    {"(vo:output-def-set-variable! child 5 1)",
     "error wrong-type-arg vo:output-def-set-variable!: Wrong type argument"
     " in position 2 (expecting symbol): 5"},
    {"(vo:output-def-parent parent)", "()"},
    {"(eq? (vo:output-def-parent child) parent)", "#t"},
    {"(module? (vo:output-def-scope child))", "#t"},
    {"(vo:output-def? child)", "#t"},
    {"(vo:output-def? 'child)", "#f"},
    {"(object->string child)", "\"#< Output_def>\""},
    {"(vo:paper-get-number child 'both)", "3.0"},
    {"(vo:paper-get-number child 'nowhere)",
     "error wrong-type-arg vo:paper-get-number: Wrong type argument in"
     " position 2 (expecting real number): nowhere"},
    {"(vo:paper-outputscale child)",
     "error wrong-type-arg vo:paper-outputscale: Wrong type (expecting real"
     " number): output-scale"},
  };
  for (auto const &c : cases)
    EXPECT_EQ (eval_text (c.expr), c.expected) << c.expr;
  // From C++ a missing name yields the unbound marker, not the () of the Scheme lookup, so callers
  // must test for it before using the value.
  EXPECT_TRUE (SCM_UNBNDP (child->c_variable ("nowhere")));
}

TEST_F (Output_def_test, clone_copies_own_bindings_only)
{
  Output_def *parent = make_def ("parent");
  Output_def *src = make_def ("src");
  src->parent_ = parent;
  set (parent, "inherited", num (1));
  set (src, "own", num (2));
  // The clone is shallow: it holds this very table, so an entry added through one definition would
  // be visible through the other.
  SCM table = scm_c_make_hash_table (11);
  set (src, "scaled-fonts", table);

  Output_def *copy = src->clone ();
  define ("copy", copy->unprotect_self ());
  EXPECT_EQ (copy->parent_, nullptr);
  EXPECT_TRUE (scm_is_eq (copy->c_variable ("scaled-fonts"), table));
  EXPECT_EQ (eval_text ("(vo:output-def-lookup copy 'own)"), "2.0");
  EXPECT_EQ (eval_text ("(vo:output-def-lookup copy 'inherited)"), "()");

  // After cloning, the two scopes are separate. Rebinding `own' in the copy leaves 2.0 in the
  // source, and a name added to the source does not appear in the copy.
  set (copy, "own", num (3));
  set (src, "later", num (4));
  EXPECT_EQ (eval_text ("(vo:output-def-lookup src 'own)"), "2.0");
  EXPECT_EQ (eval_text ("(vo:output-def-lookup copy 'later)"), "()");

  EXPECT_EQ (eval_text ("(let ((c (vo:output-def-clone src)))"
                        " (list (vo:output-def-parent c)"
                        "       (vo:output-def-lookup c 'own)"
                        "       (eq? c src)))"),
             "(() 2.0 #f)");
}

TEST_F (Output_def_test, clone_keeps_origin)
{
  Output_def *src = make_def ("src");
  Output_def *copy = src->clone ();
  define ("copy", copy->unprotect_self ());
  EXPECT_EQ (copy->origin ().get_source_file (), src->origin ().get_source_file ());
  EXPECT_EQ (copy->origin ().start (), src->origin ().start ());
}

struct Normalize_case
{
  char const *name;
  std::vector<std::pair<char const *, SCM>> settings;
  // left-margin, right-margin, line-width; unset when NaN.
  double left, right, width;
  char const *log;
};

TEST_F (Output_def_test, normalize)
{
  // NaN marks a dimension that must stay unbound. It compares unequal even to itself, so the loop
  // below has to ask isnan before it compares values.
  double const none = std::nan ("");
  SCM const t = SCM_BOOL_T;
  // These settings alone give a line width of 210 - 15 - 10 = 185.
  std::vector<std::pair<char const *, SCM>> const base
    = {{"paper-width", num (210)},
       {"left-margin-default-scaled", num (15)},
       {"right-margin-default-scaled", num (10)}};
  // The base goes in front because settings are applied in order and a later one wins; that is how
  // a case can replace the numeric paper width by a string.
  auto with = [&base] (std::vector<std::pair<char const *, SCM>> more) {
    more.insert (more.begin (), base.begin (), base.end ());
    return more;
  };
  char const *const run_off
    = "warning: systems run off the page due to improper paper settings,"
      " setting default values\n";
  char const *const no_fit
    = "warning: margins do not fit with line-width, setting default values\n";
  char const *const missing
    = "programming error: called normalize () on paper with missing"
      " settings\ncontinuing, cross fingers\n";

  // A missing dimension follows from the others. A width of 150 alone splits the remaining 60 into
  // margins of 30; a right margin of 20 with that width leaves 40 on the left. For two-sided paper
  // the binding offset widens the inner margin to 10 + 5 = 15, leaving 180. With
  // check-consistency, 100 + 150 exceeds 210 and so does 20 + 20 + 200, so all three dimensions
  // return to their defaults; without it, the first of these gives a right margin of 210 - 100 -
  // 150 = -40.
  Normalize_case const cases[] = {
    {"defaults", base, 15, 10, 185, ""},
    {"line width only", with ({{"line-width", num (150)}}), 30, 30, 150, ""},
    {"left only", with ({{"left-margin", num (20)}}), 20, 10, 180, ""},
    {"right and width", with ({{"right-margin", num (20)}, {"line-width", num (150)}}),
     40, 20, 150, ""},
    {"two-sided",
     {{"paper-width", num (210)},
      {"two-sided", t},
      {"outer-margin-default-scaled", num (15)},
      {"inner-margin-default-scaled", num (10)},
      {"binding-offset", num (5)}},
     15, 15, 180, ""},
    {"two-sided, not exactly #t",
     with ({{"two-sided", scm_from_int (1)}, {"binding-offset", num (5)}}), 15,
     10, 185, ""},
    {"runs off the page",
     with ({{"check-consistency", t},
            {"left-margin", num (100)},
            {"line-width", num (150)}}),
     15, 10, 185, run_off},
    {"margins do not fit",
     with ({{"check-consistency", t},
            {"left-margin", num (20)},
            {"right-margin", num (20)},
            {"line-width", num (200)}}),
     15, 10, 185, no_fit},
    {"negative margin kept without the check",
     with ({{"left-margin", num (100)}, {"line-width", num (150)}}), 100, -40,
     150, ""},
    {"a non-real counts as unbound",
     with ({{"left-margin", vo_symbol2scm ("wide")}}), 15, 10, 185, ""},
    {"missing paper width",
     {{"left-margin-default-scaled", num (15)},
      {"right-margin-default-scaled", num (10)}},
     none, none, none, missing},
    {"paper width not a number",
     with ({{"paper-width", scm_from_utf8_string ("210")}}), none, none, none,
     missing},
  };
  for (Normalize_case const &c : cases)
    {
      Output_def *def = make_def ("paper");
      for (auto const &[name, value] : c.settings)
        set (def, name, value);
      std::string log;
      {
        // The inner block limits the capture to normalize, so it has ended before the expectations
        // run.
        Log_capture capture;
        def->normalize ();
        log = capture.text ();
      }
      EXPECT_EQ (log, c.log) << c.name;
      double const expected[] = {c.left, c.right, c.width};
      char const *const names[] = {"left-margin", "right-margin", "line-width"};
      for (int i = 0; i < 3; i++)
        {
          SCM value = def->c_variable (names[i]);
          if (std::isnan (expected[i]))
            EXPECT_TRUE (SCM_UNBNDP (value)) << c.name << " " << names[i];
          else
            EXPECT_TRUE (scm_is_real (value)
                         && scm_to_double (value) == expected[i])
              << c.name << " " << names[i];
        }
    }
}

TEST_F (Output_def_test, line_dimension_interval)
{
  Output_def *def = make_def ("layout");
  set (def, "indent", num (10));
  set (def, "short-indent", num (5));
  set (def, "line-width", num (180));
  Interval first = line_dimension_interval (def, 0);
  Interval later = line_dimension_interval (def, 3);
  EXPECT_EQ (first[LEFT], 10);
  EXPECT_EQ (first[RIGHT], 180);
  EXPECT_EQ (later[LEFT], 5);
  EXPECT_EQ (later[RIGHT], 180);

  // Without a line width: the paper's width.
  Output_def *bare = make_def ("bare");
  set (bare, "indent", num (10));
  set (bare, "short-indent", num (5));
  set (bare, "paper-width", num (210));
  EXPECT_EQ (line_dimension_interval (bare, 0)[RIGHT], 210);
  EXPECT_EQ (line_dimension_interval (bare, 1)[LEFT], 5);
}

TEST_F (Output_def_test, scale_output_def)
{
  Output_def *def = make_def ("layout");
  // A plain variable such as this one is not multiplied: it still reads 1.0 after scaling by 2.
  set (def, "own", num (1));
  Output_def *scaled = scale_output_def (def, 2.0);
  define ("scaled", scaled->unprotect_self ());
  EXPECT_NE (scaled, def);
  EXPECT_EQ (scaled->parent_, nullptr);
  EXPECT_EQ (eval_text ("(vo:output-def-lookup scaled 'own)"), "1.0");

  // A result that is no definition.
  eval_text ("(define saved-scale-layout scale-layout)");
  // The replacement has to go into (vora), where the C++ side finds the procedure when it is
  // called. The original stays reachable under saved-scale-layout in the current module.
  eval_text ("(module-set! (resolve-module '(vora)) 'scale-layout"
             " (lambda (d s) 'nothing))");
  // Catching the throw here lets control reach the line that restores the procedure. Should
  // nothing be thrown, the body's #f fails the pair check below instead of being taken apart.
  SCM thrown = scm_internal_catch (
    SCM_BOOL_T,
    [] (void *d) {
      scale_output_def (static_cast<Output_def *> (d), 2.0);
      return SCM_BOOL_F;
    },
    def, [] (void *, SCM key, SCM args) { return scm_cons (key, args); },
    nullptr);
  // Restored ahead of the assertion, which leaves the test on failure and would otherwise leave
  // the replacement in place for later tests.
  eval_text ("(module-set! (resolve-module '(vora)) 'scale-layout"
             " saved-scale-layout)");
  ASSERT_TRUE (scm_is_pair (thrown));
  EXPECT_EQ (vo_scm_write_string (scm_list_2 (scm_car (thrown), scm_cadr (thrown))),
             "(wrong-type-arg \"scale-layout\")");
}
} // namespace
