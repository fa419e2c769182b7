/*
 * Checks the generic property object in Scheme: lookup in its mutable and immutable lists,
 * equality, type tests, argument errors and the printed form. vo:make-prob takes a type symbol,
 * the immutable alist and then alternating keys and values for the mutable list. Most rows build
 * their objects afresh, so a change to one does not reach the next row.
 */
#include "music-expr-test.hh"

namespace
{
using Prob_test = Music_expr;

TEST_F (Prob_test, properties_equality_and_printing)
{
  // Equality ignores the type symbol, since 'x and 'y compare equal, but a music never equals a
  // plain prob with the same alist. In the circular row the alist is one entry whose tail is
  // itself: comparison and the search for the absent key b must both finish, the latter with the
  // default none. vo:prob-property? is true just for the value #t, so 1 reads as false.
  Scheme_case const cases[] = {
    // Set to '(), a property reads like an absent one.
    {"(let ((p (vo:make-prob 'x '())))"
     " (vo:prob-set-property! p 'a '()) (vo:prob-property p 'a 5))",
     "5"},
    // A key of the immutable list only: a new mutable entry wins.
    {"(let ((p (vo:make-prob 'x '((a . 1)))))"
     " (vo:prob-set-property! p 'a 2)"
     " (list (vo:prob-property p 'a) (vo:prob-mutable-properties p)"
     "       (vo:prob-immutable-properties p)))",
     "(2 ((a . 2)) ((a . 1)))"},
    {"(let ((p (vo:make-prob 'x '()))) (vo:prob-set-property! p 'a)"
     " (unspecified? (vo:prob-property p 'a)))",
     "#t"},
    // Equality ignores origins but not order nor the list of an entry.
    {"(equal? (vo:make-prob 'x '((origin . 1) (a . 1)))"
     "        (vo:make-prob 'y '((a . 1) (origin . 2))))",
     "#t"},
    {"(equal? (vo:make-prob 'x '() 'a 1 'b 2) (vo:make-prob 'x '() 'b 2 'a 1))",
     "#f"},
    {"(equal? (vo:make-prob 'x '((a . 1))) (vo:make-prob 'x '() 'a 1))", "#f"},
    {"(equal? (vo:make-music '((name . A))) (vo:make-prob 'Music '((name . A))))",
     "#f"},
    {"(let ((l (list '(a . 1))))"
     " (set-cdr! l l)"
     " (list (equal? (vo:make-prob 'x l) (vo:make-prob 'x l))"
     "       (equal? (vo:make-prob 'x l) (vo:make-prob 'x (list '(a . 1))))"
     "       (vo:prob-property (vo:make-prob 'x l) 'b 'none)))",
     "(#t #f none)"},
    {"(let ((p (vo:make-prob 'x '() 'b #t 'c 1)))"
     " (list (vo:prob-property? p 'b) (vo:prob-property? p 'c)"
     "       (vo:prob-property? p 'd)))",
     "(#t #f #f)"},
    // An odd rest drops its last element.
    {"(vo:prob-mutable-properties (vo:make-prob 'x '() 'a 1 'b))", "((a . 1))"},
    {"(list (vo:prob-type? 1 'x) (vo:prob-type? (vo:make-prob 'x '()) 'x))",
     "(#f #t)"},
    {"(vo:prob-property 1 'a)",
     "error wrong-type-arg vo:prob-property: Wrong type argument in position 1"
     " (expecting Prob): 1"},
    {"(vo:prob-property (vo:make-prob 'x '()) \"a\")",
     "error wrong-type-arg vo:prob-property: Wrong type argument in position 2"
     " (expecting symbol): \"a\""},
    {"(object->string (vo:make-prob 'x '((a . 1)) 'b 2))",
     "\"#<Prob: x class: Prob((b . 2))((a . 1)) >\\n\""},
  };
  check_gc_cases (cases);
}
} // namespace
