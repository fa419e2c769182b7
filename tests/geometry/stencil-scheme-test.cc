/*
 * Checks the Scheme-facing vo: functions by evaluating snippets and comparing the printed result
 * with an exact string. A raised error is compared as text starting with "ERROR:", so successes
 * and failures share one table. The fixture defines the stencils A, B and C once, and the rows of
 * its tests use them by name, which works because the functions return new stencils and leave
 * their arguments alone. Rows that expect a log message or need the garbage collector are written
 * out in C++ instead of going through check().
 */
#include <gtest/gtest.h>

#include "test-scm.hh"
#include "warn.hh"

namespace
{
struct Case
{
  char const *code;
  // Compared character by character, so exact 1 and inexact 1.0 differ, as do the spellings
  // vo_stencil_add and vo:stencil-add in error texts.
  char const *result;
};

class Stencil_scheme : public ::testing::Test
{
protected:
  // Runs once before the first test of the suite. The heads have to be registered before the
  // stencils are made, because vo:make-stencil refuses an unregistered head. As X and Y extents, A
  // covers 0..1 by 0..1, B covers 2..3 by 0..2 and C covers 0..1 by -1..0; many expected numbers
  // below derive from these.
  static void
  SetUpTestSuite ()
  {
    scm_c_eval_string ("(for-each vo:register-stencil-expression "
                       "'(a b c draw-line))"
                       "(define A (vo:make-stencil '(a) '(0 . 1) '(0 . 1)))"
                       "(define B (vo:make-stencil '(b) '(2 . 3) '(0 . 2)))"
                       "(define C (vo:make-stencil '(c) '(0 . 1) '(-1 . 0)))");
  }
  static void
  check (std::initializer_list<Case> cases)
  {
    // A failing row does not stop the loop, and its code is printed with the mismatch.
    for (Case const &c : cases)
      EXPECT_EQ (scm_eval_text (c.code), c.result) << c.code;
  }
};

// Adding to a stencil that is already a combination splices its children in, so (A B) plus C has
// three children at one level. Extents are united: X runs from 0 to 3 and Y from C's -1 to B's 2.
// A stencil made without extents does not widen the result, but one with an empty expression and
// explicit extents does, here to 0..5.
TEST_F (Stencil_scheme, AddCombinesFlat)
{
  check ({
      { "(vo:stencil-expr (vo:stencil-add))", "(combine-stencil)" },
      { "(vo:stencil-empty? (vo:stencil-add))", "#t" },
      { "(vo:stencil-expr (vo:stencil-add (vo:stencil-add A B) C))",
        "(combine-stencil (a) (b) (c))" },
      { "(vo:stencil-extent (vo:stencil-add A B C) 0)", "(0.0 . 3.0)" },
      { "(vo:stencil-extent (vo:stencil-add A B C) 1)", "(-1.0 . 2.0)" },
      { "(vo:stencil-expr (vo:stencil-add A (vo:make-stencil '())))",
        "(combine-stencil (a) ())" },
      { "(vo:stencil-extent (vo:stencil-add A (vo:make-stencil '())) 0)",
        "(0.0 . 1.0)" },
      { "(vo:stencil-extent (vo:stencil-add A (vo:make-stencil '() '(0 . 5) "
        "'(0 . 1))) 0)",
        "(0.0 . 5.0)" },
      { "(vo:stencil-add A 3)",
        "ERROR: wrong-type-arg vo_stencil_add: Wrong type argument (expecting "
        "Stencil): 3" },
  });
}

// At an edge, the second stencil is shifted so that its near edge meets the first one's far edge
// plus padding: 1 - 2 + 0.5 = -0.5 for B beside A, and the moved stencil is listed first. Stacking
// lists it last and also takes a minimum shift. C on top of B needs 2 - (-1) = 3, so a minimum of
// 5 wins and C ends at 5, while -inf.0 changes nothing. Either stencil may be #f or (). The row
// with "x" and two 7s shows that stencil arguments are checked before axis and direction.
TEST_F (Stencil_scheme, CombineAtEdgeAndStack)
{
  check ({
      { "(vo:stencil-expr (vo:stencil-combine-at-edge A 0 1 B 0.5))",
        "(combine-stencil (translate-stencil (-0.5 . 0.0) (b)) (a))" },
      { "(vo:stencil-expr (vo:stencil-combine-at-edge A 0 1 #f))", "(a)" },
      { "(vo:stencil-expr (vo:stencil-combine-at-edge A 0 1 '()))", "(a)" },
      { "(vo:stencil-expr (vo:stencil-combine-at-edge #f 0 1 #f))", "()" },
      { "(vo:stencil-extent (vo:stencil-stack '() 0 1 #f 1 2) 0)",
        "(+inf.0 . -inf.0)" },
      { "(vo:stencil-extent (vo:stencil-stack B 1 1 C) 1)", "(0.0 . 3.0)" },
      { "(equal? (vo:stencil-expr (vo:stencil-stack B 1 1 C)) "
        "(vo:stencil-expr (vo:stencil-stack B 1 1 C 0 -inf.0)))",
        "#t" },
      { "(vo:stencil-extent (vo:stencil-stack B 1 1 C 0 5) 1)",
        "(0.0 . 5.0)" },
      { "(vo:stencil-expr (vo:stencil-stack B 1 1 C 0 5))",
        "(combine-stencil (b) (translate-stencil (0.0 . 5.0) (c)))" },
      { "(vo:stencil-combine-at-edge \"x\" 7 7 A)",
        "ERROR: wrong-type-arg vo_stencil_combine_at_edge: Wrong type "
        "argument "
        "in position 1 (expecting Stencil, #f or ()): \"x\"" },
      { "(vo:stencil-stack A 0 1 3)",
        "ERROR: wrong-type-arg vo_stencil_stack: Wrong type argument in "
        "position 4 (expecting Stencil, #f or ()): 3" },
      { "(vo:stencil-combine-at-edge A 0 2 B)",
        "ERROR: wrong-type-arg vo:stencil-combine-at-edge: Wrong type "
        "argument "
        "in position 3 (expecting direction): 2" },
      { "(vo:stencil-stack A 2 1 B)",
        "ERROR: wrong-type-arg vo:stencil-stack: Wrong type argument in "
        "position 2 (expecting axis): 2" },
      { "(vo:stencil-stack A 0 1 B 0 'x)",
        "ERROR: wrong-type-arg vo:stencil-stack: Wrong type argument in "
        "position 6 (expecting number): x" },
  });
}

// Omitted extents become the empty interval (+inf.0 . -inf.0), and a reversed pair such as (3 . 1)
// is stored unchanged. Emptiness without an axis looks at the expression, with an axis at that
// extent, so one stencil can give #t and #f. The list of heads starts with the newest, hence
// "twice twice draw-line"; registering another head earlier in this suite would change that row.
TEST_F (Stencil_scheme, MakeStencil)
{
  check ({
      { "(vo:stencil-expr (vo:make-stencil \"\"))", "\"\"" },
      { "(vo:stencil-extent (vo:make-stencil '()) 0)", "(+inf.0 . -inf.0)" },
      { "(vo:stencil-extent (vo:make-stencil '(a)) 1)", "(+inf.0 . -inf.0)" },
      { "(vo:stencil-extent (vo:make-stencil '(a) '(3 . 1)) 0)",
        "(3.0 . 1.0)" },
      { "(vo:make-stencil '(never-registered-head 1))",
        "ERROR: wrong-type-arg vo_make_stencil: Wrong type argument in "
        "position "
        "1 (expecting registered stencil expression): (never-registered-head "
        "1)" },
      { "(vo:make-stencil '(a) '(1 . x))",
        "ERROR: wrong-type-arg vo:make-stencil: Wrong type argument in "
        "position "
        "2 (expecting number pair): (1 . x)" },
      { "(let ((s (vo:make-stencil '() '(0 . 2) '(0 . 1)))) "
        "(list (vo:stencil-empty? s) (vo:stencil-empty? s 0) "
        "(vo:stencil-empty? s 1)))",
        "(#t #f #f)" },
      { "(vo:stencil-empty? A 2)",
        "ERROR: wrong-type-arg vo:stencil-empty?: Wrong type argument in "
        "position 2 (expecting axis): 2" },
      { "(vo:stencil-expr 3)", "ERROR: wrong-type-arg vo:stencil-expr: Wrong "
                               "type argument in position "
                               "1 (expecting Stencil): 3" },
      { "(list (vo:stencil? A) (vo:stencil? 3) (vo:box? A))", "(#t #f #f)" },
      { "(object->string A)", "\"#<Stencil>\"" },
      { "(begin (vo:register-stencil-expression 'twice) "
        "(vo:register-stencil-expression 'twice) "
        "(list-head (vo:all-stencil-expressions) 3))",
        "(twice twice draw-line)" },
      { "(vo:register-stencil-expression \"s\")",
        "ERROR: wrong-type-arg vo:register-stencil-expression: Wrong type "
        "argument in position 1 (expecting symbol): \"s\"" },
  });
}

// Scaling by -1 mirrors 2..3 and puts the ends back in order as -3..-2. vo:stencil-rotate takes
// its centre relative to the extents, so (0, 0) is the middle of A and a quarter turn maps the
// unit square onto itself. The absolute form turns about the origin and moves X to -1..0. Aligning
// B to 0 subtracts its middle, 2.5. An outline keeps the expression of the first stencil but takes
// the extents of the second. The begin row throws its results away and then checks that B is as it
// was.
TEST_F (Stencil_scheme, MovingLeavesTheArgumentAlone)
{
  check ({
      { "(vo:stencil-expr (vo:stencil-translate A '(1 . 2)))",
        "(translate-stencil (1.0 . 2.0) (a))" },
      { "(vo:stencil-extent (vo:stencil-translate-axis A 2 1) 1)",
        "(2.0 . 3.0)" },
      { "(vo:stencil-extent (vo:stencil-scale B -1 2) 0)", "(-3.0 . -2.0)" },
      { "(vo:stencil-extent (vo:stencil-rotate A 90 0 0) 0)", "(0.0 . 1.0)" },
      { "(vo:stencil-extent (vo:stencil-rotate-absolute A 90 0 0) 0)",
        "(-1.0 . 0.0)" },
      { "(vo:stencil-extent (vo:stencil-aligned-to B 0 0) 0)",
        "(-0.5 . 0.5)" },
      { "(begin (vo:stencil-translate B '(5 . 5)) (vo:stencil-scale B 2 2) "
        "(vo:stencil-rotate B 45 0 0) (vo:stencil-aligned-to B 0 1) "
        "(list (vo:stencil-extent B 0) (vo:stencil-expr B)))",
        "((2.0 . 3.0) (b))" },
      { "(let ((o (vo:stencil-outline A B))) (list (vo:stencil-expr o) "
        "(vo:stencil-extent o 0)))",
        "((with-outline (b) (a)) (2.0 . 3.0))" },
      { "(vo:stencil-translate A 1)",
        "ERROR: wrong-type-arg vo:stencil-translate: Wrong type argument in "
        "position 2 (expecting number pair): 1" },
      { "(vo:stencil-translate-axis A 1 'y)",
        "ERROR: wrong-type-arg vo:stencil-translate-axis: Wrong type argument "
        "in position 3 (expecting axis): y" },
      { "(vo:stencil-rotate A 90 0 \"0\")",
        "ERROR: wrong-type-arg vo:stencil-rotate: Wrong type argument in "
        "position 4 (expecting number): \"0\"" },
      { "(vo:stencil-outline A 1)",
        "ERROR: wrong-type-arg vo:stencil-outline: Wrong type argument in "
        "position 2 (expecting Stencil): 1" },
  });
}

// A colour may be a string, a list, or three or four separate numbers, which are gathered into a
// list as given, without conversion to inexact. One number alone fails at position 2 as no valid
// colour, whereas two numbers fail at position 4, where the third component is absent. Colouring
// keeps the extents and wraps even an empty expression.
TEST_F (Stencil_scheme, InColor)
{
  check ({
      { "(vo:stencil-expr (vo:stencil-in-color A \"red\"))",
        "(color \"red\" (a))" },
      { "(vo:stencil-expr (vo:stencil-in-color A 1 0 0))",
        "(color (1 0 0) (a))" },
      { "(vo:stencil-expr (vo:stencil-in-color A 1 0 0 0.5))",
        "(color (1 0 0 0.5) (a))" },
      { "(vo:stencil-expr (vo:stencil-in-color A '(0 1 0)))",
        "(color (0 1 0) (a))" },
      { "(vo:stencil-expr (vo:stencil-in-color (vo:make-stencil '()) "
        "\"red\"))",
        "(color \"red\" ())" },
      { "(vo:stencil-extent (vo:stencil-in-color B \"red\") 0)",
        "(2.0 . 3.0)" },
      { "(vo:stencil-in-color A 1)",
        "ERROR: wrong-type-arg vo:stencil-in-color: Wrong type argument in "
        "position 2 (expecting string or list of 3 or 4 numbers): 1" },
      { "(vo:stencil-in-color A 1 0)",
        "ERROR: wrong-type-arg vo:stencil-in-color: Wrong type argument in "
        "position 4 (expecting number): #<undefined>" },
  });
}

// The box stores its left and bottom edges negated, which is why 0 prints as -0.0 and a bottom of
// 2.8 as -2.8; its blot of 5 is cut to the shorter side, 1. The polygon is moved inwards by half
// its blot, 0.2 / 2 = 0.1. Points that are not pairs are skipped: two remaining points become a
// line and none an empty stencil, yet an empty or improper list is an error. The vertical bracket
// is two arms, at 0..0.2 and 2.8..3, plus a spine from -0.1 to 0.1.
TEST_F (Stencil_scheme, Shapes)
{
  check ({
      { "(vo:stencil-expr (vo:round-filled-box '(0 . 2) '(0 . 1) 5))",
        "(round-filled-box -0.0 2.0 -0.0 1.0 1.0)" },
      { "(vo:round-filled-box '(0 . 2) '(0 . 1) 'x)",
        "ERROR: wrong-type-arg vo:round-filled-box: Wrong type argument in "
        "position 3 (expecting number): x" },
      { "(vo:stencil-expr (vo:round-filled-polygon '((0 . 0) (1 . 0) (1 . 1) "
        "(0 . 1)) 0.2))",
        "(polygon (0.1 0.9 0.9 0.9 0.9 0.1 0.1 0.1) 0.2 #t)" },
      { "(vo:stencil-expr (vo:round-filled-polygon '((0 . 0) 7 (1 . 1)) 0.2 "
        "0))",
        "(draw-line 0.2 0.0 0.0 1.0 1.0)" },
      { "(vo:stencil-expr (vo:round-filled-polygon '(1 2 3) 0.2))", "()" },
      { "(vo:round-filled-polygon '() 0.2)",
        "ERROR: wrong-type-arg vo_round_filled_polygon: Wrong type argument "
        "in "
        "position 1 (expecting list of coordinate pairs): ()" },
      { "(vo:round-filled-polygon '((0 . 0) . (1 . 1)) 0.2)",
        "ERROR: wrong-type-arg vo_round_filled_polygon: Wrong type argument "
        "in "
        "position 1 (expecting list of coordinate pairs): ((0 . 0) 1 . 1)" },
      { "(vo:stencil-expr (vo:bracket 1 '(0 . 3) 0.2 1))",
        "(combine-stencil (round-filled-box 0.1 1.1 -0.0 0.2 0.19) "
        "(round-filled-box 0.1 1.1 -2.8 3.0 0.19) "
        "(round-filled-box 0.1 0.1 -0.0 3.0 0.19))" },
      { "(vo:bracket 2 '(0 . 3) 0.2 1)",
        "ERROR: wrong-type-arg vo:bracket: Wrong type argument in position 1 "
        "(expecting axis): 2" },
  });

  // An infinite extent does not raise an error: it logs a message and yields an empty stencil.
  for (char const *code : { "(vo:bracket 0 '(0 . +inf.0) 0.2 1)",
                            "(vo:bracket 0 '(-inf.0 . 0) 0.2 1)" })
    {
      // Has to exist before the code is evaluated, since the message is logged during that call.
      Log_capture capture;
      SCM const s = scm_c_eval_string (code);
      EXPECT_EQ (
          scm_text (scm_call_1 (scm_c_eval_string ("vo:stencil-expr"), s)),
          "()");
      // The expected line, newline included, is 54 characters long; whatever is logged after it is
      // ignored.
      EXPECT_EQ (capture.text ().substr (0, 54),
                 "programming error: bracket extent may not be infinite\n");
    }
}

// Quarter turns give exact zeros and ones. A pair as direction is reduced to length 1, and a
// second argument scales the result, per component if it is a pair: direction 0 with (2 . 3) gives
// (2 . 0). The zero vector has angle 0. Lengths are in millimetres, so 1 inch, 72 bp and 72.27 pt
// all give 25.4. Digits such as 0.9999999999999999 pin the floating-point result, so reordering
// the arithmetic may break a row.
TEST_F (Stencil_scheme, VectorsAndUnits)
{
  check ({
      { "(vo:directed 90)", "(0.0 . 1.0)" },
      { "(vo:directed 180)", "(-1.0 . 0.0)" },
      { "(vo:directed '(0 . 2))", "(0.0 . 1.0)" },
      { "(vo:directed '(3 . 4))", "(0.6000000000000001 . 0.8)" },
      { "(vo:directed 0 '(2 . 3))", "(2.0 . 0.0)" },
      { "(vo:directed 90 2)", "(0.0 . 2.0)" },
      { "(vo:directed '(1 . a))",
        "ERROR: wrong-type-arg vo:directed: Wrong type argument in position 1 "
        "(expecting number pair): (1 . a)" },
      { "(vo:directed 'a)",
        "ERROR: wrong-type-arg vo:directed: Wrong type argument in position 1 "
        "(expecting number): a" },
      { "(vo:angle '(-1 . 0))", "180.0" },
      { "(vo:angle 0 0)", "0.0" },
      { "(vo:angle 1 1)", "45.0" },
      { "(vo:length '(3 . 4))", "5.0" },
      { "(vo:length 3 'y)",
        "ERROR: wrong-type-arg vo:length: Wrong type argument in position 2 "
        "(expecting number): y" },
      { "(vo:length 3)",
        "ERROR: wrong-type-arg vo:length: Wrong type argument in position 1 "
        "(expecting number pair): 3" },
      { "(vo:mm 1)", "0.9999999999999999" },
      { "(vo:cm 1)", "9.999999999999998" },
      { "(vo:inch 1)", "25.4" },
      { "(vo:bp 72)", "25.4" },
      { "(vo:pt 72.27)", "25.4" },
      { "(vo:pt 'a)",
        "ERROR: wrong-type-arg vo:pt: Wrong type argument in position 1 "
        "(expecting number): a" },
  });
}

// The six numbers fill the matrix column by column, while printing goes row by row. With 1 to 6,
// the point (1 . 0) maps to (1 + 5, 2 + 6) = (6 . 8). The last two default to 0 but must be given
// together. Calling a transform with another composes them, the argument acting first: rotating (1
// . 0) and then translating gives (1 . 1), the reverse order (0 . 2). Points may be pairs or
// complex numbers, and the result has the same form as the point.
TEST_F (Stencil_scheme, Transforms)
{
  check ({
      { "(object->string (vo:make-transform))",
        "\"#<Transform [[1.000000 0.000000 0.000000] [0.000000 1.000000 "
        "0.000000]]>\"" },
      { "(vo:transform->list (vo:make-transform 1 2 3 4 5 6))",
        "(1.0 2.0 3.0 4.0 5.0 6.0)" },
      { "((vo:make-transform 1 2 3 4 5 6) '(1 . 0))", "(6.0 . 8.0)" },
      { "((vo:make-transform 1 2 3 4 5 6) '(0 . 1))", "(8.0 . 10.0)" },
      { "(object->string (vo:make-transform 1 2 3 4 5 6))",
        "\"#<Transform [[1.000000 3.000000 5.000000] [2.000000 4.000000 "
        "6.000000]]>\"" },
      { "(vo:transform->list (vo:make-transform 1 2 3 4))",
        "(1.0 2.0 3.0 4.0 0.0 0.0)" },
      { "(vo:make-transform 1 2)",
        "ERROR: wrong-type-arg vo:make-transform: Wrong type argument in "
        "position 3 (expecting real number): #<undefined>" },
      { "(vo:make-transform 1 2 3 4 5)",
        "ERROR: wrong-type-arg vo:make-transform: Wrong type argument in "
        "position 6 (expecting real number): #<undefined>" },
      { "((vo:make-rotation 90) '(1 . 0))", "(0.0 . 1.0)" },
      { "((vo:make-rotation 90 '(1 . 1)) '(2 . 1))", "(1.0 . 2.0)" },
      { "(vo:make-rotation 90 1)",
        "ERROR: wrong-type-arg vo:make-rotation: Wrong type argument in "
        "position 2 (expecting pair of reals): 1" },
      { "((vo:make-scaling 0+i) '(1 . 0))", "(0.0 . -1.0)" },
      { "((vo:make-scaling 2) 1+i)", "2.0+2.0i" },
      { "((vo:make-scaling '(2 . 3)) '(1 . 1))", "(2.0 . 3.0)" },
      { "((vo:make-scaling 2 3) '(1 . 1))", "(2.0 . 3.0)" },
      { "(vo:make-scaling '(2 . a))", "ERROR: wrong-type-arg vo:make-scaling: "
                                      "Wrong type argument in position "
                                      "1 (expecting pair of reals): (2 . a)" },
      { "(vo:make-scaling 'a)", "ERROR: wrong-type-arg vo:make-scaling: Wrong "
                                "type argument in position "
                                "1 (expecting number): a" },
      { "((vo:make-translation 1+2i) 0)", "1.0+2.0i" },
      { "((vo:make-translation 1 2) '(0 . 0))", "(1.0 . 2.0)" },
      { "((vo:make-translation '(1 . 2)) '(0 . 0))", "(1.0 . 2.0)" },
      { "(((vo:make-translation 1 0) (vo:make-rotation 90)) '(1 . 0))",
        "(1.0 . 1.0)" },
      { "(((vo:make-rotation 90) (vo:make-translation 1 0)) '(1 . 0))",
        "(0.0 . 2.0)" },
      { "((vo:make-transform) 'a)",
        "ERROR: wrong-type-arg vo:call: Wrong type argument in position 1 "
        "(expecting pair of reals): a" },
      { "((vo:make-transform) '(1 . a))",
        "ERROR: wrong-type-arg vo:call: Wrong type argument in position 1 "
        "(expecting pair of reals): (1 . a)" },
      { "(vo:transform->list 3)",
        "ERROR: wrong-type-arg vo:transform->list: Wrong type argument in "
        "position 1 (expecting Transform): 3" },
      { "(list (vo:transform? (vo:make-transform)) (vo:transform? 1))",
        "(#t #f)" },
  });
}
} // namespace

namespace
{
TEST (Stencil_smob, MarkKeepsTheExpressionAlive)
{
  // The copies live on the native heap, which the collector does not
  // scan: only the mark hook keeps their expressions.
  SCM const v = scm_c_make_vector (200, SCM_BOOL_F);
  // The collector scans the stack conservatively, so a leftover word could keep a recent
  // expression alive by chance; with 200 entries the others still depend on the mark hook.
  for (size_t i = 0; i < 200; i++)
    {
      SCM const expr
          = scm_list_2 (scm_from_utf8_symbol ("leaf"), scm_from_size_t (i));
      // The temporary Stencil dies at the end of this statement, leaving the vector's copy to hold
      // the expression.
      scm_c_vector_set_x (v, i, Stencil (Box (), expr).smobbed_copy ());
    }
  for (int i = 0; i < 3; i++)
    {
      // Allocates many new cells between collections, so memory of a wrongly freed expression is
      // likely to be overwritten and the text check below to notice.
      scm_c_eval_string ("(make-list 100000 'garbage)");
      scm_gc ();
    }
  for (size_t i = 0; i < 200; i++)
    {
      Stencil const *s = unsmob<Stencil> (scm_c_vector_ref (v, i));
      // Stops the test here, because the next line dereferences the pointer.
      ASSERT_TRUE (s);
      // Each leaf carries its own index, so a cell reused by another entry would show up as well.
      EXPECT_EQ (scm_text (s->expr ()), "(leaf " + std::to_string (i) + ")");
    }
}
} // namespace
