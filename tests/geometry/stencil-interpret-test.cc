/*
 * Feeds stencil expressions, mostly written as Scheme text, to the interpreter and compares the
 * drawing commands that reach a sink. Table rows go through walk(), which parses the text,
 * interprets it from a given offset and returns what a fresh Recording_sink collected. Promises,
 * cyclic lists and very deep nestings are built by hand and passed to the interpreter directly.
 * The last tests but one cover the list of registered heads, which outlives a test, and the search
 * for a number list.
 */
#include "stencil.hh"

#include <gtest/gtest.h>

#include "test-scm.hh"

namespace
{
class Recording_sink : public Stencil_sink
{
public:
  std::string text;
  void
  output (SCM expr) override
  {
    // Separates commands without a leading blank, so expected strings can be plain joined
    // commands.
    if (!text.empty ())
      text += " ";
    text += scm_text (expr);
  }
};

std::string
walk (char const *expr, Offset o = Offset (0, 0))
{
  Recording_sink sink;
  interpret_stencil_expression (scm_of (expr), &sink, o);
  return sink.text;
}

// A leaf is drawn inside a settranslation pair at the accumulated offset. Scaling divides that
// offset first: from (6, 8), scale (2 4) gives (3, 2), and the inner (1 . 1) makes it (4, 3). A
// rotation centre is added to the offset, 10 + 1 = 11, and counts as (0, 0) when it is not a
// number pair. The reader turns "(a) . (b)" into the elements (a) and b, and the bare symbol b
// draws nothing. Alpha is kept for exactly four colour numbers; a list of five falls back to the
// first three.
TEST (Stencil_interpret, Commands)
{
  struct Case
  {
    char const *expr;
    Offset from;
    char const *output;
  } const cases[] = {
    { "()", Offset (), "" },
    { "\"\"", Offset (), "" },
    { "3", Offset (), "" },
    { "\"text\"", Offset (), "" },
    { "(translate-stencil (1 . 2) (draw-line 0.1 0 0 1 1))", Offset (),
      "(settranslation 1.0 2.0) (draw-line 0.1 0 0 1 1) (resettranslation)" },
    { "(combine-stencil (a) (translate-stencil (1 . 0) (b)))", Offset (),
      "(settranslation 0.0 0.0) (a) (resettranslation) "
      "(settranslation 1.0 0.0) (b) (resettranslation)" },
    { "(combine-stencil (a) . (b))", Offset (),
      "(settranslation 0.0 0.0) (a) (resettranslation)" },
    { "(scale-stencil (2 4) (translate-stencil (1 . 1) (l)))", Offset (6, 8),
      "(setscale 2 4) (settranslation 4.0 3.0) (l) (resettranslation) "
      "(resetscale)" },
    { "(rotate-stencil (90 (1 . 0)) (l))", Offset (10, 0),
      "(setrotation 90 11.0 0.0) (settranslation 10.0 0.0) (l) "
      "(resettranslation) (resetrotation 90 11.0 0.0)" },
    { "(rotate-stencil (90 (1 . a)) (l))", Offset (10, 0),
      "(setrotation 90 10.0 0.0) (settranslation 10.0 0.0) (l) "
      "(resettranslation) (resetrotation 90 10.0 0.0)" },
    { "(color (1 0 0 0.5) (l))", Offset (),
      "(setcolor 1 0 0 0.5) (settranslation 0.0 0.0) (l) (resettranslation) "
      "(resetcolor)" },
    { "(color \"red\" ())", Offset (), "(setcolor \"red\") (resetcolor)" },
    { "(color (1 0 0 0.5 9) ())", Offset (), "(setcolor 1 0 0) (resetcolor)" },
    { "(color (1 0 0) ())", Offset (), "(setcolor 1 0 0) (resetcolor)" },
    { "(with-outline (o) (l))", Offset (),
      "(settranslation 0.0 0.0) (l) (resettranslation)" },
    { "(footnote (draw-line 1 2 3 4 5) (l))", Offset (), "" },
    { "(my-head 1 2)", Offset (1, 1),
      "(settranslation 1.0 1.0) (my-head 1 2) (resettranslation)" },
    { "(grob-cause G (l))", Offset (3, 4),
      "(grob-cause (3.0 . 4.0) G) (settranslation 3.0 4.0) (l) "
      "(resettranslation) (no-origin)" },
    { "(output-attributes ((id . 1)) ())", Offset (),
      "(start-group-node ((id . 1))) (end-group-node)" },
    { "(utf-8-string \"Serif\" \"a\" (x))", Offset (),
      "(settranslation 0.0 0.0) (utf-8-string \"Serif\" \"a\" (x)) "
      "(resettranslation)" },
  };
  for (auto const &c : cases)
    EXPECT_EQ (walk (c.expr, c.from), c.output) << c.expr;
}

TEST (Stencil_interpret, ForcesDelayedExpressions)
{
  Recording_sink sink;
  // A promise has no readable text form, so it is made by evaluation instead of through walk().
  SCM const promise = scm_c_eval_string ("(delay '(l))");
  interpret_stencil_expression (
      scm_list_2 (scm_from_utf8_symbol ("delay-stencil-evaluation"), promise),
      &sink, Offset (1, 0));
  EXPECT_EQ (sink.text, "(settranslation 1.0 0.0) (l) (resettranslation)");
}

// Two colour numbers are an error here, while the five in the Commands table are accepted.
TEST (Stencil_interpret, MalformedExpressionsRaise)
{
  struct Case
  {
    char const *expr;
    char const *error_key;
  } const cases[] = {
    { "(translate-stencil (1 . 2))", "wrong-type-arg" },
    { "(translate-stencil (1 . a) (l))", "wrong-type-arg" },
    { "(color 3 (l))", "wrong-type-arg" },
    { "(color (1 0) (l))", "wrong-type-arg" },
    { "(scale-stencil 2 (l))", "wrong-type-arg" },
    { "(rotate-stencil 90 (l))", "wrong-type-arg" },
    { "(delay-stencil-evaluation 3)", "wrong-type-arg" },
  };
  for (auto const &c : cases)
    {
      // Compares just the key before the first blank, so the wording of the message may change.
      std::string const err = scm_error_of ([&] { walk (c.expr); });
      EXPECT_EQ (err.substr (0, err.find (' ')), c.error_key) << c.expr;
    }
}

TEST (Stencil_interpret, DeepAndCyclicExpressionsAreRefused)
{
  SCM deep = scm_of ("(l)");
  // Nests 20000 levels, well past the limit of 5000 named in the message.
  for (int i = 0; i < 20000; i++)
    deep = scm_list_3 (scm_from_utf8_symbol ("color"),
                       scm_from_utf8_string ("red"), deep);
  Recording_sink sink;
  std::string err = scm_error_of (
      [&] { interpret_stencil_expression (deep, &sink, Offset ()); });
  EXPECT_EQ (err,
             "misc-error interpret-stencil-expression: Stencil expression "
             "nested too deeply or cyclic (more than 5000 levels).");

  // The third element is the expression itself, so descending into it would go on without end.
  SCM const loop = scm_c_eval_string ("(let ((e (list 'translate-stencil '(1 "
                                      ". 0) #f))) (set-car! (cddr e) e) e)");
  err = scm_error_of (
      [&] { interpret_stencil_expression (loop, &sink, Offset ()); });
  EXPECT_NE (err, "");

  // Here the argument list is circular but its elements are empty, so nesting does not grow; the
  // refusal has to come from walking along the list.
  SCM const ring = scm_c_eval_string ("(let ((e (list 'combine-stencil '() "
                                      "'()))) (set-cdr! (cddr e) (cdr e)) e)");
  err = scm_error_of (
      [&] { interpret_stencil_expression (ring, &sink, Offset ()); });
  EXPECT_NE (err, "");
}

// Registering prepends without removing duplicates: after two calls the old list is the tail
// behind two equal entries. The name must be unregistered when the test starts.
TEST (Stencil_expression, Registry)
{
  SCM const head = scm_from_utf8_symbol ("test-registered-head");
  SCM const before = all_stencil_heads ();
  EXPECT_FALSE (is_stencil_head (head));
  register_stencil_head (head);
  register_stencil_head (head);
  EXPECT_TRUE (is_stencil_head (head));
  EXPECT_TRUE (scm_is_eq (scm_cddr (all_stencil_heads ()), before));
  EXPECT_TRUE (scm_is_eq (scm_car (all_stencil_heads ()), head));
  EXPECT_TRUE (scm_is_eq (scm_cadr (all_stencil_heads ()), head));
  EXPECT_FALSE (is_stencil_head (scm_from_utf8_symbol ("never-registered")));
  EXPECT_FALSE (is_stencil_head (scm_from_int (3)));
}

// The search is depth first and returns the first list made up of numbers. In the last case (a
// (b)) yields nothing, so the search moves on to its sibling (0.5 1).
TEST (Stencil_expression, NumberList)
{
  EXPECT_EQ (scm_text (get_number_list (scm_of ("(foo (bar (1 2) 3))"))),
             "(1 2)");
  EXPECT_EQ (scm_text (get_number_list (scm_of ("(1 2)"))), "(1 2)");
  EXPECT_EQ (scm_text (get_number_list (scm_of ("(a b)"))), "#f");
  EXPECT_EQ (
      scm_text (get_number_list (scm_of ("(polygon (a (b)) (0.5 1) 2)"))),
      "(0.5 1)");
}
// The deepest walk allowed runs on the stack of a small host thread.
TEST (Stencil_interpret, DeepestWalkFitsASmallStack)
{
  // One depth lies just under the limit and one above it. At 4998 levels, 256 KiB leaves about 52
  // bytes of stack per level.
  for (int depth : {4998, 5200})
    {
      SCM expr = scm_of ("(draw-line 1 0 0 1 1)");
      for (int i = 0; i < depth; i++)
        expr = scm_list_2 (scm_from_utf8_symbol ("combine-stencil"), expr);
      // Keeps the expression as a collector root for the whole walk; the unprotect below must stay
      // paired with it.
      scm_gc_protect_object (expr);
      class Counting_sink : public Stencil_sink
      {
      public:
        size_t n = 0;
        void output (SCM) override { ++n; }
      } sink;
      std::string const error = scm_error_on_small_stack (256 * 1024, [&] {
        interpret_stencil_expression (expr, &sink, Offset ());
      });
      scm_gc_unprotect_object (expr);
      if (depth < 5000)
        {
          EXPECT_EQ (error, "");
          EXPECT_GT (sink.n, 0u);
        }
      else
        EXPECT_NE (error.find ("more than 5000 levels"), std::string::npos)
          << error;
    }
}
} // namespace
