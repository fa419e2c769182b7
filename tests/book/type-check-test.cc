/*
 * Makes one faulty Scheme call per table row and compares the answer with an error text assembled
 * from that row. The definitions evaluated first give the rows genuine objects to pass, so a call
 * can get past the check of an earlier argument and fail at a later one. eval_text hands a raised
 * error back as text, which lets the loop go on to the next row.
 */
#include "book-test.hh"

namespace
{
using Type_check_test = Book_test;

TEST_F (Type_check_test, wrong_argument_types)
{
  // These names must outlive the eval_text call that makes them, because the rows use them in
  // calls of their own. They also serve as wrong values: b, a book part, is reported as #<Book>
  // where a score or an output definition is wanted.
  eval_text ("(define d (vo:make-output-def))");
  eval_text ("(define b (vo:make-book-part '()))");
  eval_text ("(define s (vo:make-score (vo:make-music '())))");
  // The class is right but the kind is not the one vo:make-score wants, so its row expects "Wrong
  // kind of Prob" where the plain 5 expects "Prob".
  eval_text ("(define prob (vo:make-prob 'paper-system '()))");

  struct
  {
    char const *call, *subr;
    // Counted from 1 over the arguments: in (vo:book-process b d 5 #f) the 5 is at 3.
    int pos;
    // value is the printed form of the rejected argument; null marks a row where that form is not
    // compared.
    char const *type, *value;
  } const cases[] = {
    {"(vo:output-def-clone 5)", "vo:output-def-clone", 1, "Output_def", "5"},
    {"(vo:output-def-parent b)", "vo:output-def-parent", 1, "Output_def", "#<Book>"},
    {"(vo:output-def-scope 5)", "vo:output-def-scope", 1, "Output_def", "5"},
    {"(vo:output-def-lookup 5 'x)", "vo:output-def-lookup", 1, "Output_def", "5"},
    {"(vo:output-def-lookup d 5)", "vo:output-def-lookup", 2, "symbol", "5"},
    {"(vo:output-def-set-variable! 5 'x 1)", "vo:output-def-set-variable!", 1,
     "Output_def", "5"},
    {"(vo:output-def-set-variable! d \"x\" 1)", "vo:output-def-set-variable!", 2,
     "symbol", "\"x\""},
    {"(vo:paper-outputscale 5)", "vo:paper-outputscale", 1, "Output_def", "5"},
    {"(vo:paper-get-number 5 'x)", "vo:paper-get-number", 1, "Output_def", "5"},
    {"(vo:paper-get-number d 5)", "vo:paper-get-number", 2, "symbol", "5"},
    {"(vo:make-book 5 #f)", "vo:make-book", 1, "Output_def", "5"},
    {"(vo:book-process 5 d d #f)", "vo:book-process", 1, "Book", "5"},
    {"(vo:book-process b 5 d #f)", "vo:book-process", 2, "Output_def", "5"},
    {"(vo:book-process b d 5 #f)", "vo:book-process", 3, "Output_def", "5"},
    {"(vo:book-process-to-systems 5 d d #f)", "vo:book-process-to-systems", 1,
     "Book", "5"},
    {"(vo:book-process-to-systems b d s #f)", "vo:book-process-to-systems", 3,
     "Output_def", "#<Score>"},
    {"(vo:book-add-score! s s)", "vo:book-add-score!", 1, "Book", "#<Score>"},
    {"(vo:book-add-bookpart! 5 b)", "vo:book-add-bookpart!", 1, "Book", "5"},
    {"(vo:book-add-bookpart! b s)", "vo:book-add-bookpart!", 2, "Book", "#<Score>"},
    {"(vo:book-book-parts 5)", "vo:book-book-parts", 1, "Book", "5"},
    {"(vo:book-paper 5)", "vo:book-paper", 1, "Book", "5"},
    {"(vo:book-header 5)", "vo:book-header", 1, "Book", "5"},
    {"(vo:book-set-header! 5 (make-module))", "vo:book-set-header!", 1, "Book", "5"},
    {"(vo:book-set-header! b 5)", "vo:book-set-header!", 2, "module", "5"},
    {"(vo:book-scores 5)", "vo:book-scores", 1, "Book", "5"},
    {"(vo:make-score 5)", "vo:make-score", 1, "Prob", "5"},
    {"(vo:make-score prob)", "vo:make-score", 1, "Wrong kind of Prob", nullptr},
    {"(vo:score-output-defs b)", "vo:score-output-defs", 1, "Score", "#<Book>"},
    {"(vo:score-add-output-def! 5 d)", "vo:score-add-output-def!", 1, "Score", "5"},
    {"(vo:score-add-output-def! s 5)", "vo:score-add-output-def!", 2, "Output_def",
     "5"},
    {"(vo:score-header 5)", "vo:score-header", 1, "Score", "5"},
    {"(vo:score-set-header! 5 (make-module))", "vo:score-set-header!", 1, "Score",
     "5"},
    {"(vo:score-set-header! s '())", "vo:score-set-header!", 2, "module", "()"},
    {"(vo:score-music 5)", "vo:score-music", 1, "Score", "5"},
    {"(vo:score-error? 5)", "vo:score-error?", 1, "Score", "5"},
    {"(vo:score-embedded-format 5 d)", "vo:score-embedded-format", 1, "Score", "5"},
    {"(vo:score-embedded-format s 5)", "vo:score-embedded-format", 2, "Output_def",
     "5"},
    {"(vo:make-page-label-marker \"intro\")", "vo:make-page-label-marker", 1,
     "symbol", "\"intro\""},
    {"(vo:make-page-permission-marker 5 'force)", "vo:make-page-permission-marker",
     1, "symbol", "5"},
    {"(vo:paper-book-performances b)", "vo:paper-book-performances", 1, "Paper_book",
     "#<Book>"},
    {"(vo:paper-book-paper 5)", "vo:paper-book-paper", 1, "Paper_book", "5"},
    {"(vo:paper-book-header 5)", "vo:paper-book-header", 1, "Paper_book", "5"},
    {"(vo:paper-book-scopes 5)", "vo:paper-book-scopes", 1, "Paper_book", "5"},
  };
  for (auto const &c : cases)
    {
      // For (vo:output-def-lookup d 5) this gives "error wrong-type-arg vo:output-def-lookup:
      // Wrong type argument in position 2 (expecting symbol)", and the comparison below adds ":
      // 5".
      std::string expected = std::string ("error wrong-type-arg ") + c.subr
                             + ": Wrong type argument in position "
                             + std::to_string (c.pos) + " (expecting " + c.type
                             + ")";
      std::string const got = eval_text (c.call);
      // A null value must not reach the string concatenation, so such a row compares the leading
      // part alone. An answer shorter than that part is taken whole by substr and fails the
      // comparison without an exception.
      if (c.value)
        EXPECT_EQ (got, expected + ": " + c.value) << c.call;
      else
        EXPECT_EQ (got.substr (0, expected.size ()), expected) << c.call;
    }
}
} // namespace
