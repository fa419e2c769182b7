/*
 * Pins the results of reading and editing alists along a path of keys, of the list helpers that
 * search, remove and join, and of flattening a stack of nested overrides. Inputs are Scheme source
 * text, evaluated for each check, and most results are compared as written text. Identity checks
 * appear where a function has to return or share its input's cells instead of copying them.
 */
#include "scheme-test.hh"

#include "nested-property.hh"
#include "vora-guile.hh"

#include <gtest/gtest.h>

TEST (Nested_property, alist_edits)
{
  // A final key that exists is shadowed, not replaced: setting a to 3 gives ((a . 3) (a . 1)). An
  // outer key on the path has its entry replaced, so (a x) with 5 leaves a single a entry whose
  // value starts with (x . 5). Missing keys are created on the way.
  struct
  {
    char const *alist, *path, *value, *expected;
  } const cases[] = {
    {"'((a . 1))", "'(b)", "2", "((b . 2) (a . 1))"},
    {"'((a . 1))", "'(a)", "3", "((a . 3) (a . 1))"},
    {"'((a . ((x . 1))) (b . 2))", "'(a x)", "5",
     "((a (x . 5) (x . 1)) (b . 2))"},
    {"'()", "'(a b)", "1", "((a (b . 1)))"},
  };
  for (auto const &c : cases)
    EXPECT_EQ (written (nested_property_alist (scm (c.alist), scm (c.path),
                                               scm (c.value))),
               c.expected)
      << c.alist << " " << c.path;

  SCM alist = scm ("(list (cons 'a (list (cons 'x 1))) (cons 'b 2))");
  SCM result = nested_property_alist (alist, scm ("'(a x)"), scm ("5"));
  // The tail behind the changed entry is shared with the input, so callers must not modify the
  // result in place.
  EXPECT_TRUE (scm_is_eq (scm_cdr (result), scm_cdr (alist)));
  EXPECT_EQ (written (alist), "((a (x . 1)) (b . 2))");
}

TEST (Nested_property, lookup)
{
  SCM alist = scm ("'((a . ((x . 1))))");
  EXPECT_EQ (written (nested_property (alist, scm ("'(a x)"), scm ("0"))), "1");
  EXPECT_EQ (written (nested_property (alist, scm ("'(a y)"), scm ("0"))), "0");
  // An empty path names the alist itself, so the default is not used.
  EXPECT_TRUE (scm_is_eq (nested_property (alist, SCM_EOL, scm ("0")), alist));
  EXPECT_EQ (written (nested_create_alist (scm ("'(a b c)"), scm ("'v"))),
             "((a (b (c . v))))");
}

TEST (Nested_property, tails)
{
  SCM alist = scm ("(list (cons \"s\" 1) (cons 2.5 2) (cons 'k 3) 7)");
  // The key is a newly made string, so the match needs equality of content, not identity.
  EXPECT_EQ (written (assoc_tail (scm ("(string #\\s)"), alist, SCM_EOL)),
             "((\"s\" . 1) (2.5 . 2) (k . 3) 7)");
  EXPECT_EQ (written (assoc_tail (scm ("(exact->inexact 5/2)"), alist, SCM_EOL)),
             "((2.5 . 2) (k . 3) 7)");
  EXPECT_EQ (written (assq_tail (scm ("'k"), alist, SCM_EOL)), "((k . 3) 7)");
  // Not within the segment; a non-pair element is skipped.
  EXPECT_EQ (written (assq_tail (scm ("'k"), alist, scm_cddr (alist))), "#f");
  EXPECT_EQ (written (assq_tail (scm ("'z"), alist, SCM_EOL)), "#f");
  // Cyclic lists end.
  SCM cyclic = scm ("(let ((l (list (cons 'a 1) (cons 'b 2)))) (set-cdr! (cdr l) l) l)");
  // SCM_EOL is never reached here, since the last cdr leads back to the first pair. The search has
  // to notice the cycle itself or it would not return.
  EXPECT_EQ (written (assq_tail (scm ("'z"), cyclic, SCM_EOL)), "#f");
  EXPECT_EQ (written (assoc_tail (scm ("\"z\""), cyclic, SCM_EOL)), "#f");

  EXPECT_TRUE (scm_is_eq (evict_from_alist (scm ("'z"), alist, SCM_EOL), alist));
  EXPECT_TRUE (scm_is_eq (evict_from_alist (scm ("\"s\""), alist, SCM_EOL),
                          scm_cdr (alist)));
  SCM evicted = evict_from_alist (scm ("'k"), alist, SCM_EOL);
  EXPECT_EQ (written (evicted), "((\"s\" . 1) (2.5 . 2) 7)");
  // The fourth element of alist must still be in its place, so the elements ahead of k are copied,
  // not relinked, and the rest is shared.
  EXPECT_TRUE (scm_is_eq (scm_cddr (evicted), scm_cdddr (alist)));

  SCM holder = scm ("(list (cons 'a 1) (cons 'b 2) (cons 'a 3))");
  // The list is passed by address because removing its first pair changes where it begins. Each
  // call takes one match, so the second a needs a second call.
  EXPECT_EQ (written (assq_pop_x (scm ("'a"), &holder)), "(a . 1)");
  EXPECT_EQ (written (assq_pop_x (scm ("'a"), &holder)), "(a . 3)");
  EXPECT_EQ (written (assq_pop_x (scm ("'a"), &holder)), "#f");
  EXPECT_EQ (written (holder), "((b . 2))");

  EXPECT_EQ (written (partial_list_copy (scm ("'(1 2 3)"), SCM_EOL, scm ("'(x)"))),
             "(1 2 3 x)");
  EXPECT_EQ (written (fast_reverse_x (scm ("(list 1 2 3)"), scm ("'(0)"))),
             "(3 2 1 0)");
}

TEST (Nested_property, nalist_to_alist)
{
  SCM plain = scm ("'((a . 1))");
  EXPECT_TRUE (scm_is_eq (nalist_to_alist (plain, 0), plain));
  // A path key is folded into its base entry: ((s x) . 1) above (s . ((x . 0) (y . 2))) gives a
  // new s entry with (x . 1) in front, and the old entry stays behind it. A boolean key is a
  // condition: #f drops the entry, #t unwraps it to (s . 5). Of two values for one path, the one
  // nearer the top comes first.
  struct
  {
    char const *stack;
    int count;
    char const *expected;
  } const cases[] = {
    {"'(((s x) . 1) (s . ((x . 0) (y . 2))))", 1,
     "((s (x . 1) (x . 0) (y . 2)) (s (x . 0) (y . 2)))"},
    {"'((#f . (s . 5)) (s . 3))", 1, "((s . 3))"},
    {"'((#t . (s . 5)) (s . 3))", 1, "((s . 5) (s . 3))"},
    {"'(((s x) . new) ((s x) . old) (s . ()))", 2, "((s (x . new) (x . old)) (s))"},
    // Nested entries without their plain entry in the walked part.
    {"'(((s x) . 1) (t . 2) (s . ((y . 0))))", 1,
     "((s (x . 1) (y . 0)) (t . 2) (s (y . 0)))"},
    // A count past the end stops at the end of the stack.
    {"'(((s x) . 1))", 5, "((s (x . 1)))"},
  };
  for (auto const &c : cases)
    EXPECT_EQ (written (nalist_to_alist (scm (c.stack), c.count)), c.expected)
      << c.stack;
}
