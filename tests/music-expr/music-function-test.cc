#include "music-expr-test.hh"

namespace
{
using Music_function_test = Music_expr;

TEST_F (Music_function_test, arguments_defaults_and_results)
{
  Scheme_case const cases[] = {
    {"(define f (vo:make-music-function (list list? integer? (cons integer? 7))"
     " list))",
     "#<unspecified>"},
    {"(list (f 1 2) (f 1 *unspecified*))", "((1 2) (1 7))"},
    // The optionals right after an unspecified one default as well; a
    // rejected optional passes its argument on.
    {"((vo:make-music-function (list list? (cons integer? 7) (cons string? \"s\")"
     " symbol?) list) *unspecified* 'x)",
     "(7 \"s\" x)"},
    {"((vo:make-music-function (list list? (cons integer? 7) symbol?) list) 'x)",
     "(7 x)"},
    {"(f 1 2 3)",
     "error wrong-number-of-args Wrong number of arguments to #<Music function"
     " #<procedure list _>>"},
    {"(f)",
     "error wrong-number-of-args Wrong number of arguments to #<Music function"
     " #<procedure list _>>"},
    // The position counts the defaulted optional.  A failed argument is an
    // error at the location of the call; the call gives its failure value.
    {"(with-fluids ((%location test-location))"
     " ((vo:make-music-function (list list? (cons integer? 7) string?) list)"
     " *unspecified* 5))",
     "#f", "error: wrong type for argument 2.  Expecting string, found 5\n"},
    {"(with-fluids ((%location test-location))"
     " ((vo:make-music-function (list (cons list? '(d)) integer?) list) 'x))",
     "(d)", "error: wrong type for argument 1.  Expecting integer, found x\n"},
    // Outside a parse and without a location there is no one to report to.
    {"((vo:make-music-function (list list? integer?) list) 'x)",
     "error misc-error vo:parser-error: wrong type for argument 1.  Expecting"
     " integer, found x",
     ""},
    {"((vo:make-music-function (list integer? symbol?) identity) 'x)", "#f",
     "warning: music function returned x, expected integer\n"},
    {"(vo:make-music-function (list 1 integer?) list)",
     "error wrong-type-arg music-function: Wrong type argument in position 0"
     " (expecting music function predicate): (1 #<procedure integer? (_)>)"},
    {"(vo:make-music-function (list integer? (cons 3 4)) list)",
     "error wrong-type-arg music-function: Wrong type argument in position 1"
     " (expecting music function predicate): ((3 . 4))"},
    {"(vo:make-music-function (cons integer? integer?) list)",
     "error wrong-type-arg vo:make-music-function: Wrong type argument in"
     " position 1 (expecting list): (#<procedure integer? (_)> ."
     " #<procedure integer? (_)>)"},
    {"(vo:music-function-signature 1)",
     "error wrong-type-arg vo:music-function-signature: Wrong type argument in"
     " position 1 (expecting Music_function): 1"},
    {"(eq? list (vo:music-function-extract f))", "#t"},
  };
  check_gc_cases (cases);
}

TEST_F (Music_function_test, music_is_located_and_defaults_copied)
{
  Scheme_case const cases[] = {
    {"(define default-music (make-music 'Music))", "#<unspecified>"},
    {"(define g (vo:make-music-function"
     " (list vo:music? (cons vo:music? default-music)) identity))",
     "#<unspecified>"},
    {"(with-fluids ((%location test-location))"
     " (let ((a (g *unspecified*)) (b (g *unspecified*)))"
     "   (list (eq? a default-music) (eq? a b)"
     "         (vo:input-location? (vo:music-property a 'origin))"
     "         (vo:music-property default-music 'origin))))",
     "(#f #f #t ())"},
    // Results are located, not copied; without a location, nothing is set.
    {"(let ((m (make-music 'Music)))"
     " (with-fluids ((%location test-location))"
     "   (list (eq? m (g m)) (vo:input-location? (vo:music-property m 'origin)))))",
     "(#t #t)"},
    {"(vo:music-property (g *unspecified*) 'origin)", "()"},
    {"(let ((h (define-music-function (m n) (vo:music? (integer? 3))"
     "           (vo:music-set-property! m 'n n) m)))"
     " (vo:music-property (h (make-music 'Music) *unspecified*) 'n))",
     "3"},
    // The forms are hygienic, even where the names of their expansion
    // are rebound or not visible at all.
    {"(let ((m (make-safe-vorantel-module)))"
     " (eval '(define list vector) m)"
     " (eval '(let ((f (define-scheme-function (x y) (integer? (symbol? 'd))"
     "                   (cons x y))))"
     "          (f 1 *unspecified*))"
     "       m))",
     "(1 . d)"},
    // The syntax constructor, arguments last first; #f ends a failed list.
    {"(vo:music-property (music-function g (list (make-music 'Music 'x 1))) 'x)",
     "1"},
    {"(vo:music-property (music-function g (cons 1 #f)) 'void)", "#t"},
    {"(music-function (vo:make-music-function (list list? integer?) list)"
     " (cons 1 #f))",
     "#f"},
  };
  check_gc_cases (cases);
}
} // namespace
