/*
 * Checks two things through Scheme expressions: the search for contexts in a live tree, and
 * context definitions with the paths found between them. A table entry holds an expression, its
 * expected printed result and, where messages are due, the expected log. The search table works on
 * one tree that grows from entry to entry, so its order matters. The definition table builds its
 * definitions inside the expressions and carries no state from one entry to the next.
 */
#include "context-test.hh"

namespace
{
// The first case defines staff, voice and lyrics, and later ones add to the same tree: Voice=two
// below Staff=s, a second Voice=one below a Staff with id \new, then Staff=x. The search from the
// global context prints that whole tree, so adding, dropping or moving a case before it changes
// its expected string. The removal of global has to stay near the end, because lyrics loses its
// parent there and the cases after it rely on that.
TEST_F (Context_test, searches)
{
  // Directions: -1 down, 0 both, 1 up.
  Scheme_case const cases[] = {
    {"(begin (fresh-tree) (define staff (test-create score 'Staff \"s\"))"
     " (define voice (test-create staff 'Voice \"one\"))"
     " (define lyrics (test-create score 'Lyrics \"one\"))"
     " (list (eq? (test-find voice 'only 1 'Score \"\") score)"
     "       (test-find voice 'only 1 'Lyrics \"\")"
     "       (eq? (test-find score 'only -1 '() \"one\") voice)"
     "       (eq? (test-find staff 'only -1 '() \"s\") staff)))",
     "(#t #f #t #t)"},
    // Found where it exists, else made below the staff with its operations.
    {"(let ((two (test-find staff 'create -1 'Voice \"two\""
     "                       '((assign middleCOffset 7)))))"
     " (list two (vo:context-property two 'middleCOffset)"
     "       (eq? (test-find staff 'create -1 'Voice \"two\") two)))",
     "(#<Context Voice=two () > 7 #t)"},
    {"(eq? (test-find voice 'create 0 'Staff \"\") staff)", "#t"},
    // Always new; intermediate contexts get the id \"\\new\".
    {"(let ((v (test-find score 'unique -1 'Voice \"one\")))"
     " (list v (vo:context-id (vo:context-parent v))))",
     "(#<Context Voice=one () > \"\\\\new\")"},
    {"(list (test-find voice 'unique 1 'Voice \"\")"
     "      (test-find voice 'unique 1 'Staff \"\"))",
     "(#f #f)"},
    // From the global context: the score is adopted, the global context
    // is never a result.
    {"(let ((s (test-find global 'create -1 'Staff \"x\")))"
     " (list (eq? (vo:context-parent s) score) (length (vo:context-property"
     "   global 'none '())) (test-find voice 'only 1 'Global \"\")"
     "   (test-find score 'only 1 '() \"\")))",
     "(#t 0 #f #<Context Score (#<Context Staff=s (#<Context Voice=one () >"
     " #<Context Voice=two () >) > #<Context Lyrics=one () > #<Context"
     " Staff=\\new (#<Context Voice=one () >) > #<Context Staff=x () >) >)"},
    {"(list (eq? (test-default-interpreter voice \"\") voice)"
     "      (test-default-interpreter staff \"\"))",
     "(#t #<Context Voice () >)"},
    {"(eq? (test-user-accessible global) score)", "#t"},
    // A bottom context for another id: a new chain below the nearest
    // context with a default child.
    {"(let ((v (test-default-interpreter lyrics \"two\")))"
     " (list v (vo:context-id (vo:context-parent v))"
     "       (eq? (vo:context-parent (vo:context-parent v)) score)))",
     "(#<Context Voice=two () > \"\\\\new\" #t)"},
    // Nothing reachable (a context out of its tree has no definitions):
    // the event goes to the context itself.
    {"(begin (test-removal! global) (vo:context-parent lyrics))", "#f"},
    {"(eq? (test-default-interpreter lyrics \"two\") lyrics)", "#t",
     "warning: cannot find or create context: Bottom = two\n"},
    {"(list (test-find staff 'create -1 'Lyrics \"\")"
     "      (test-find staff 'create -1 \"Voice\" \"\"))",
     "(#f #f)"},
  };
  // One call takes the whole table, since names defined by the first entry are used down to the
  // last. Equal ids do not make equal contexts: the Voice=two reached from lyrics hangs below a
  // new \new Staff and is not the one made earlier below Staff=s.
  check_gc_cases (cases);
}

// Accepted names are kept newest first with the default child in front: accepting A, then B, with
// default child C gives (C B A), and adding "D" gives (C D B A), the string having become a
// symbol. vo:context-def-modify returns a changed copy, so the original still answers (C B A).
// Denying the default child removes it from both places, and D then counts as a bottom context
// itself, hence the path (D).
TEST_F (Context_test, definitions)
{
  // A accepts B, C and Nowhere, and B accepts C as well, yet the path from A to C is (C) and not
  // (B C). The case with thirty names that accept one another asks for one that does not exist; a
  // search that followed each possible chain would meet a factorial number of them, so it ends in
  // reasonable time only if names already visited are not expanded again.
  Scheme_case const cases[] = {
    {"(let ((d (test-def 'D '(accepts A) '(accepts B) '(default-child C))))"
     " (let ((first (vo:context-def-lookup d 'accepts)))"
     "  (vo:context-def-modify d (vo:make-context-mod '((accepts \"D\"))))"
     "  (list first (vo:context-def-lookup"
     "               (vo:context-def-modify d (vo:make-context-mod '((accepts \"D\"))))"
     "               'accepts)"
     "        (vo:context-def-lookup d 'accepts))))",
     "((C B A) (C D B A) (C B A))"},
    {"(let ((d (vo:context-def-modify (test-def 'D '(default-child C) '(accepts A))"
     "          (vo:make-context-mod '((denies C))))))"
     " (list (vo:context-def-lookup d 'default-child 'none)"
     "       (vo:context-def-lookup d 'accepts)"
     "       (test-path (test-layout d (test-def 'P '(accepts D) '(accepts A)))"
     "                  'P 'Bottom)))",
     "(none (A) (D))"},
    // A copy of a definition without default child takes the first name.
    {"(vo:context-def-lookup (vo:context-def-modify"
     " (test-def 'D '(accepts A) '(accepts B) '(denies X)) (vo:make-context-mod))"
     " 'default-child)",
     "B"},
    {"(vo:context-def-lookup (test-def 'D '(consists X) '(consists \"Y\")"
     " '(remove X) '(consists X)) 'consists)",
     "(X Y)"},
    {"(let ((d (test-def 'D)))"
     " (list (vo:context-def-lookup d 'accepts 'nothing)"
     "       (vo:context-def-lookup d 'no-such-key)"
     "       (vo:context-def-lookup d 'context-name)))",
     "(nothing () D)"},
    {"(let ((d (test-def 'D '(description \"d\") '(alias E) '(translator-type G)"
     "           '(assign x 1) '(default-child C) '(consists K))))"
     " (vo:context-def-lookup d 'property-ops)"
     " (list d ((@ (vora) vo:context-def-lookup) d 'group-type)))",
     "(#<Context_def D  (position unknown)> G)"},
    {"(test-def 'D '(frobnicate X) '() '(accepts) 'x '(accepts 5))",
     "#<Context_def D  (position unknown)>",
     "programming error: unknown context mod tag\n"
     "continuing, cross fingers\n"
     "programming error: context mod should be a tagged list with arguments:"
     " (accepts)\n"
     "continuing, cross fingers\n"
     "programming error: context mod should be a tagged list with arguments:"
     " x\n"
     "continuing, cross fingers\n"
     "programming error: context mod argument should be a symbol or string:"
     " (accepts 5)\n"
     "continuing, cross fingers\n"},
    // Paths: the direct match wins over a longer one through an earlier
    // name; mutual acceptance ends; unknown names are skipped.
    {"(let ((l (test-layout (test-def 'A '(accepts Nowhere) '(accepts C) '(accepts B))"
     "                      (test-def 'B '(accepts C)) (test-def 'C '(accepts A))"
     "                      (test-def 'E '(alias Bee)))))"
     " (list (test-path l 'A 'C) (test-path l 'B 'A) (test-path l 'A 'E)"
     "       (test-path l 'A 'A) (test-path l 'C 'B)))",
     "((C) (C A) () (C A) (A B))"},
    {"(let ((l (test-layout (test-def 'A '(accepts B)) (test-def 'B '(accepts E))"
     "                      (test-def 'E '(alias Bee)))))"
     " (list (test-path l 'A 'Bee) (test-path l 'A 'E)))",
     "((B E) (B E))"},
    {"(let ((l (test-layout (test-def 'A '(default-child B))"
     "                      (test-def 'B '(default-child Missing))"
     "                      (test-def 'C '(default-child D)) (test-def 'D '(default-child C)))))"
     " (list (test-bottom-path l 'A) (test-bottom-path l 'C) (test-bottom-path l '())))",
     "(() () ())",
     "warning: cannot create default child context: Missing\n"
     "warning: default child context begins a cycle: C\n"},
    // Thirty definitions all accepting each other, none the one sought.
    {"(let* ((names (map (lambda (i) (string->symbol (format #f \"N~a\" i)))"
     "                   (iota 30)))"
     "        (l (apply test-layout"
     "            (map (lambda (n) (apply test-def n (map (lambda (m) (list 'accepts m))"
     "                                                    names)))"
     "                 names))))"
     " (list (test-path l 'N0 'Nobody) (test-path l 'N0 'N29)))",
     "(() (N29))"},
    {"(vo:context-def-lookup 1 'accepts)",
     "error wrong-type-arg vo:context-def-lookup: Wrong type argument in"
     " position 1 (expecting Context_def): 1"},
    {"(vo:context-def-lookup (test-def 'D) \"accepts\")",
     "error wrong-type-arg vo:context-def-lookup: Wrong type argument in"
     " position 2 (expecting symbol): \"accepts\""},
    {"(vo:context-def-modify (test-def 'D) '((accepts A)))",
     "error wrong-type-arg vo:context-def-modify: Wrong type argument in"
     " position 2 (expecting Context_mod): ((accepts A))"},
    // Listings of an output definition leave out alias bindings.
    {"(let ((l (test-layout (test-def 'A '(alias X)) (test-def 'B '(alias X)))))"
     " (vo:output-def-set-variable! l 'Other (vo:output-def-lookup l 'A))"
     " (list (map car (vo:output-find-context-def l))"
     "       (map car (vo:output-find-context-def l 'X))"
     "       (map car (vo:output-find-context-def l 'B))"
     "       (vo:output-description l)))",
     "((B A) (B A) (B) ((B (context-name . B) (property-ops) (accepts)"
     " (aliases X) (description) (consists)) (A (context-name . A)"
     " (property-ops) (accepts) (aliases X) (description) (consists))))"},
    {"(vo:output-find-context-def layout \"X\")",
     "error wrong-type-arg vo:output-find-context-def: Wrong type argument in"
     " position 2 (expecting symbol): \"X\""},
  };
  // The log is compared along with the value, so the number and order of messages count. The
  // definition given five odd operations expects four messages: the empty list is passed over
  // silently, while an unknown tag, a tag without argument, a bare symbol and a number as name are
  // reported.
  check_gc_cases (cases);
}
} // namespace
