/*
 * Drives paper books from their scores through systems, specs and pages to written files. Some
 * tests fill a Paper_book directly and read its systems, specs or pages; others build a book in
 * Scheme, process it and compare what was logged. The fixture supplies the paper, layout and MIDI
 * definitions, a back end that logs its calls into `framework-calls', page-breaking procedures
 * that log into `breaks', and callbacks that collect the files written. Options, callbacks and
 * bindings in (vora) outlive a single test, so whatever a test or SetUp changes there has to be
 * put back.
 */
#include "book-test.hh"

#include "apis.hh"
#include "output-def.hh"
#include "page-marker.hh"
#include "paper-book.hh"
#include "paper-score.hh"
#include "paper-system.hh"
#include "performance.hh"
#include "prob.hh"
#include "scheme-test.hh"
#include "stencil.hh"
#include "vora-guile.hh"
#include "vora-imports.hh"

namespace
{
// Declared ahead because the fixture calls it before its definition.
void eval_in_vora (char const *expr);

// Paper books over a recording back end `test' whose framework module
// logs each call into `framework-calls', newest first.
class Paper_book_test : public Book_test
{
protected:
  void SetUp () override
  {
    Book_test::SetUp ();
    paper_ = make_def ("paper");
    set (paper_, "is-paper", SCM_BOOL_T);
    set (paper_, "output-scale", scm_from_double (1.0));
    set (paper_, "paper-width", scm_from_double (100));
    set (paper_, "paper-height", scm_from_double (50));
    set (paper_, "left-margin-default-scaled", scm_from_double (10));
    set (paper_, "right-margin-default-scaled", scm_from_double (10));
    layout_ = make_def ("layout");
    set (layout_, "is-layout", SCM_BOOL_T);
    midi_ = make_def ("midi");
    set (midi_, "is-midi", SCM_BOOL_T);
    // The log lives in (vora), because `note' below reaches it there with @@. Defining it again
    // for each test also empties it.
    eval_in_vora ("(define framework-calls '())");
    // define-module makes the new module current. The old one is saved here and restored
    // afterwards, or the helpers defined next would land in (scm framework-test), out of reach of
    // the tests.
    SCM const module = scm_current_module ();
    eval_text ("(define-module (scm framework-test))"
               "(define (note . x) (set! (@@ (vora) framework-calls)"
               "  (cons x (@@ (vora) framework-calls))))"
               "(define (output-framework out book scopes fields)"
               "  (note 'print out (length ((@ (vora) vo:paper-book-pages) book))"
               "        fields))"
               "(define (output-preview-framework out book scopes fields)"
               "  (note 'preview out))"
               "(define (output-crop-framework out book scopes fields)"
               "  (note 'crop out))"
               "(define (output-classic-framework out book scopes fields)"
               "  (note 'classic out (length scopes)))");
    scm_set_current_module (module);
    eval_text ("(vo:set-option 'backend 'test)");
    // Gives a score whose music has NAME as its `name' property and adds the output definitions in
    // the order given: (score-of 'a midi) is rendered to MIDI only, (score-of 'a layout) to paper
    // only.
    eval_text ("(define (score-of name . defs)"
               "  (let ((s (vo:make-score (vo:make-music (list (cons 'name name))))))"
               "    (for-each (lambda (d) (vo:score-add-output-def! s d)) defs)"
               "    s))");
    // Takes keys and values in turn and binds them in a fresh module, so (header 'title "Named")
    // is a module in which `title' is "Named".
    eval_text ("(define (header . fields)"
               "  (let ((m (make-module)))"
               "    (let loop ((f fields))"
               "      (if (pair? f)"
               "          (begin (module-define! m (car f) (cadr f))"
               "                 (loop (cddr f)))))"
               "    m))");
    // N pages a call, recording the page numbering the paper holds.
    eval_text ("(define breaks '())");
    // Returns a page-breaking procedure rather than pages: (pages-of 3), called with a paper book,
    // pushes one entry onto `breaks' and returns three pages. Their own numbers come from iota and
    // are 0, 1 and 2 whatever the paper says, so the numbering is checked through `breaks'.
    eval_text ("(define (pages-of n)"
               "  (lambda (pb)"
               "    (let ((paper (vo:paper-book-paper pb)))"
               "      (set! breaks (cons (list (vo:output-def-lookup paper 'first-page-number)"
               "                               (vo:output-def-lookup paper 'is-last-bookpart))"
               "                         breaks))"
               "      (map (lambda (i) ((@ (scm page) make-page) pb 'page-number i))"
               "           (iota n)))))");
    // Static members keep their contents from one test to the next, so they are emptied before the
    // callbacks can add to them.
    midis_.clear ();
    outputs_.clear ();
    // The callbacks capture nothing and therefore can only reach static members. They copy the
    // bytes into a string, which stays valid after the buffer is gone.
    VoraEx::options_.midi_callback
      = [] (std::string const &name, Buffer<unsigned char> const &b) {
          midis_.push_back ({name, std::string (b.bytes->begin (), b.bytes->end ())});
        };
    VoraEx::options_.output_callback
      = [] (std::string const &name, Buffer<unsigned char> const &b) {
          outputs_.push_back ({name, std::string (b.bytes->begin (), b.bytes->end ())});
        };
  }
  void TearDown () override
  {
    // Program options are global and survive the fixture, so the back end and the two switches
    // changed by framework_options are set again here. Assigning fresh EngraveOptions drops the
    // callbacks, so later output no longer lands in the lists.
    eval_text ("(vo:set-option 'backend 'svg)");
    eval_text ("(vo:set-option 'print-pages #t)");
    eval_text ("(vo:set-option 'preview #f)");
    VoraEx::options_ = VoraEx::EngraveOptions ();
    Book_test::TearDown ();
  }

  // A paper score of LAYOUT preset with the paper systems SYSTEMS (a
  // Scheme expression giving a list).
  SCM paper_score (char const *systems)
  {
    // The systems are preset, so the score has its result without any music being run. The
    // returned value is no longer protected; the caller has to store it somewhere reachable, such
    // as in a book or a binding.
    Paper_score *ps = new Paper_score (layout_);
    ps->set_paper_systems (scm_vector (scm_c_eval_string (systems)));
    return ps->unprotect_self ();
  }
  // An empty paper book on the test paper, bound to `pb'.
  Paper_book *paper_book ()
  {
    // The paper is assigned directly, without going through a Scheme book. Binding `pb' keeps the
    // object alive once its protection is given up and lets Scheme code use the same book as the
    // returned pointer.
    Paper_book *pb = new Paper_book;
    pb->paper_ = paper_;
    define ("pb", pb->unprotect_self ());
    return pb;
  }

  struct File
  {
    std::string name, bytes;
  };
  static std::vector<File> midis_, outputs_;
  Output_def *paper_, *layout_, *midi_;
};

std::vector<Paper_book_test::File> Paper_book_test::midis_;
std::vector<Paper_book_test::File> Paper_book_test::outputs_;

SCM
eval_in_vora_body (void *expr)
{
  // Guile hands the body its argument as an untyped pointer; here it is the expression text passed
  // by eval_in_vora.
  return scm_c_eval_string (static_cast<char const *> (expr));
}

// Evaluates EXPR in (vora), where the library looks its names up.
void
eval_in_vora (char const *expr)
{
  // The cast only satisfies the void pointer parameter; the body reads the text and does not
  // change it.
  scm_c_call_with_current_module (Vora::module, eval_in_vora_body,
                                  const_cast<char *> (expr));
}

// PROB has to be a Prob. A property that was not set comes back as the empty list, which the
// expected strings below show as ().
SCM
prop (SCM prob, char const *name)
{
  return unsmob<Prob> (prob)->internal_get_property (scm_from_utf8_symbol (name));
}

// Writes the values in the order of NAMES with one space between them, so a system with number 1
// and no penalty gives "1 ()". Comparing one string checks several properties at once and shows
// them all on failure.
std::string
props (SCM prob, std::vector<char const *> const &names)
{
  std::string s;
  for (char const *n : names)
    s += (s.empty () ? "" : " ") + vo_scm_write_string (prop (prob, n));
  return s;
}

// A system's penalty depends on the system before it. A permission of () gives 10001, as for S1
// after T; force gives -10001, as for S3 after S2; a title that allows a break gives 10000, as for
// A after T2. An ordinary system that allows one leaves the penalty unset, as for S2 after S1. B
// follows the title T3 but keeps the 7 it already had.
TEST_F (Paper_book_test, systems_are_numbered_with_penalties)
{
  eval_text ("(define (sys . props) (apply vo:make-prob 'paper-system '() props))");
  eval_text ("(define T (sys 'is-title #t 'page-break-permission '()))");
  eval_text ("(define S1 (sys 'page-break-permission 'allow))");
  eval_text ("(define S2 (sys 'page-break-permission 'force))");
  eval_text ("(define S3 (sys))");
  eval_text ("(define T2 (sys 'is-title #t 'page-break-permission 'allow))");
  eval_text ("(define A (sys 'page-break-permission 'allow))");
  eval_text ("(define T3 (sys 'is-title #t 'page-break-permission 'allow))");
  eval_text ("(define B (sys 'penalty 7))");
  Paper_book *pb = paper_book ();
  pb->add_score (paper_score ("(list T S1 S2 S3 T2 A T3 B)"));
  SCM systems = pb->systems ();
  ASSERT_EQ (scm_ilength (systems), 8);
  std::vector<std::string> got;
  for (SCM s = systems; scm_is_pair (s); s = scm_cdr (s))
    got.push_back (props (scm_car (s), {"number", "penalty"}));
  // S3 reads no permission, so T2 after it gets 10001; after a title 10000
  // unless already numeric.
  EXPECT_EQ (got, (std::vector<std::string> {"1 ()", "2 10001", "3 ()", "4 -10001",
                                             "5 10001", "6 10000", "7 ()", "8 7"}));
  // The list is built once: a second call returns the very same object, not an equal copy.
  EXPECT_TRUE (scm_is_eq (pb->systems (), systems));
  EXPECT_EQ (eval_text ("(length (vo:paper-book-systems pb))"), "8");
}

TEST_F (Paper_book_test, specifications)
{
  // Titles: a stencil whose height tells which title it is.  A markup
  // line's footnotes are read from the left.
  eval_text ("(define (title-of h) (lambda (paper scopes)"
             "  (vo:make-stencil '(draw-line 0.1 0 0 1 1) '(0 . 1) (cons 0 h))))");
  set (paper_, "book-title", scm_c_eval_string ("(title-of 3)"));
  // The head has to be known before stencils with `footnote' expressions are made below.
  eval_text ("(vo:register-stencil-expression 'footnote)");
  // Replaces the markup interpreter in (vora) by one that turns each markup into a stencil with
  // two footnotes, b lying to the right of a. The expected footnote order ((a) (b)) thus depends
  // on position alone. The end of the test loads the real one again.
  eval_in_vora ("(define (interpret-markup-list paper props markups)"
             "  (map (lambda (m) (vo:stencil-add"
             "         (vo:make-stencil '(footnote a) '(0 . 1) '(-1 . 1))"
             "         (vo:stencil-translate (vo:make-stencil '(footnote b)) '(1 . 0.5))))"
             "       markups))");
  // The order of these additions is what is tested. Labels wait for the next item, a permission
  // marker acts on the item before it, and the last label has nothing after it and disappears.
  // That leaves seven specs: the book title, A, three lines from the first markup list, "one" and
  // B.
  Paper_book *pb = paper_book ();
  SCM A = paper_score ("'()");
  SCM B = paper_score ("'()");
  auto marker = [] (char const *expr) { return scm_c_eval_string (expr); };
  pb->add_score (scm_c_eval_string ("(header 'breakbefore #t)"));
  pb->add_score (A);
  pb->add_score (marker ("(vo:make-page-label-marker 'L1)"));
  pb->add_score (marker ("(vo:make-page-label-marker 'L2)"));
  pb->add_score (scm_c_eval_string ("'(\"M1\" \"M2\" \"M3\")"));
  pb->add_score (marker ("(vo:make-page-permission-marker 'page-break-permission 'force)"));
  pb->add_score (scm_c_eval_string ("'(\"one\")"));
  pb->add_score (scm_c_eval_string ("(header 'breakbefore 'maybe)"));
  pb->add_score (B);
  pb->add_score (marker ("(vo:make-page-label-marker 'dropped)"));

  SCM specs = pb->get_system_specs ();
  ASSERT_EQ (scm_ilength (specs), 7);
  std::vector<SCM> s;
  for (SCM l = specs; scm_is_pair (l); l = scm_cdr (l))
    s.push_back (scm_car (l));
  // Setting breakbefore to #t in the first header forces both a page break and a line break at the
  // book title.
  EXPECT_EQ (props (s[0], {"page-break-permission", "line-break-permission"}),
             "force force");
  EXPECT_TRUE (scm_is_eq (s[1], A));
  std::vector<char const *> const line
    = {"first-markup-line", "last-markup-line", "tight-spacing",
       "page-break-permission", "labels", "is-title", "footnotes"};
  // Both labels land on the first line after them, the later one in front. Only a list of several
  // lines marks its first and last line, and the lines after the first are set tight; the single
  // line "one" gets neither mark. The force marker reaches M3 alone, the line just before it.
  EXPECT_EQ (props (s[2], line), "#t #f () allow (L2 L1) #t ((a) (b))");
  EXPECT_EQ (props (s[3], line), "#f #f #t allow () #t ((a) (b))");
  EXPECT_EQ (props (s[4], line), "#f #t #t force () #t ((a) (b))");
  EXPECT_EQ (props (s[5], line), "#f #f () allow () #t ((a) (b))");
  EXPECT_TRUE (scm_is_eq (s[6], B));
  // The book title is aligned with its top at 0.
  Stencil const *title = unsmob<Stencil> (prop (s[0], "stencil"));
  ASSERT_TRUE (title);
  // The title was made with extent 0 to 3, so moving its top to 0 puts its bottom at -3.
  EXPECT_DOUBLE_EQ (title->extent (Y)[UP], 0);
  EXPECT_DOUBLE_EQ (title->extent (Y)[DOWN], -3);
  EXPECT_TRUE (SCM_MODULEP (pb->header_0_));

  // A score title comes between the marker's target and the score.
  set (paper_, "score-title", scm_c_eval_string ("(title-of 5)"));
  // The specs are worked out anew on each call, so the added score title shows up: one before A
  // and one before B bring seven to nine. The book title still comes first with its forced break,
  // while the score title after it has no permission.
  SCM again = pb->get_system_specs ();
  EXPECT_EQ (scm_ilength (again), 9);
  EXPECT_EQ (props (scm_car (again), {"page-break-permission"}), "force");
  EXPECT_EQ (props (scm_cadr (again), {"page-break-permission"}), "()");
  eval_in_vora ("(primitive-load-path \"markup.scm\")");
}

// The marker has no earlier item to act on and the markup list is empty, so the book ends up with
// no systems at all.
TEST_F (Paper_book_test, permission_marker_first_changes_nothing)
{
  Paper_book *pb = paper_book ();
  pb->add_score (scm_c_eval_string ("(vo:make-page-permission-marker 'page-break-permission 'force)"));
  pb->add_score (scm_c_eval_string ("'()"));
  EXPECT_EQ (eval_text ("(vo:paper-book-systems pb)"), "()");
}

// Processes a book holding part a and a nested book part with x and y. The parts are paged in that
// order, and the numbering runs on through the nesting.
TEST_F (Paper_book_test, parts_number_pages_on_and_mark_the_last)
{
  set (paper_, "first-page-number", scm_from_int (5));
  eval_text ("(define a (vo:make-book-part (list (score-of 'a layout))))");
  eval_text ("(define x (vo:make-book-part (list (score-of 'x layout))))");
  eval_text ("(define y (vo:make-book-part (list (score-of 'y layout))))");
  eval_text ("(define inner (vo:make-book-part '()))");
  eval_text ("(define book (vo:make-book paper #f))");
  eval_text ("(vo:book-add-bookpart! book a)");
  eval_text ("(vo:book-add-bookpart! book inner)");
  eval_text ("(vo:book-add-bookpart! inner x)");
  eval_text ("(vo:book-add-bookpart! inner y)");
  // Each part has a paper of its own, so each can be given its own page count: 3 for a, 1 for x
  // and 1 for y.
  eval_text ("(for-each (lambda (p n) (vo:output-def-set-variable! (vo:book-paper p)"
             " 'page-breaking (pages-of n))) (list a x y) '(3 1 1))");
  std::string log;
  EXPECT_EQ (eval_text ("(vo:book-process book paper layout \"base\")", &log),
             "#<unspecified>");
  EXPECT_EQ (log, "");
  // The first number is 5 from the paper; a takes three pages, so x starts at 8, and x takes one,
  // so y starts at 9. Only y, the last part of the whole book, is flagged as last. The log has the
  // newest entry first and is therefore reversed.
  EXPECT_EQ (eval_text ("(reverse breaks)"), "((5 #f) (8 #f) (9 #t))");
  // The parts are written together: one call for the print framework with all 3 + 1 + 1 pages.
  EXPECT_EQ (eval_text ("(@@ (vora) framework-calls)"), "((print \"base\" 5 ()))");
}

// One count runs through all parts: the first file gets the bare base name and later ones get -1,
// -2 and so on, even across a part boundary. The expected bytes are given with an explicit length
// because the literal contains null bytes, at the first of which a plain C string would end.
TEST_F (Paper_book_test, midi_files_first_and_numbered_across_parts)
{
  set (paper_, "page-breaking", scm_c_eval_string ("(pages-of 1)"));
  eval_text ("(define book (vo:make-book paper #f))");
  eval_text ("(vo:book-add-bookpart! book (vo:make-book-part (list (score-of 'a midi)"
             " (score-of 'b midi))))");
  eval_text ("(define s (score-of 'c midi))");
  // The title in the header must not influence the file name, which stays out-2.midi.
  eval_text ("(vo:score-set-header! s (header 'title \"Named\"))");
  eval_text ("(vo:book-add-bookpart! book (vo:make-book-part (list s)))");
  eval_text ("(vo:book-process book paper layout \"out\")");
  ASSERT_EQ (midis_.size (), 3u);
  EXPECT_EQ (midis_[0].name, "out.midi");
  EXPECT_EQ (midis_[1].name, "out-1.midi");
  EXPECT_EQ (midis_[2].name, "out-2.midi");
  // Performances only: no pages, no framework.
  EXPECT_EQ (eval_text ("(list breaks (@@ (vora) framework-calls))"), "(() ())");
  // The recorded runs make performances without tracks.
  EXPECT_EQ (midis_[0].bytes, std::string ("MThd\0\0\0\6\0\1\0\0\1\x80", 14));
}

// Checks which framework procedure is called under which option. Turning off print-pages
// suppresses the `print' entry while `preview' is still called.
TEST_F (Paper_book_test, framework_options)
{
  set (paper_, "page-breaking", scm_c_eval_string ("(pages-of 2)"));
  eval_text ("(define book (vo:make-book paper #f (score-of 'a layout)))");
  eval_text ("(vo:set-option 'print-pages #f)");
  eval_text ("(vo:set-option 'preview #t)");
  eval_text ("(vo:book-process book paper layout \"p\")");
  EXPECT_EQ (eval_text ("(@@ (vora) framework-calls)"), "((preview \"p\"))");

  // A back end without the procedure warns and goes on.
  eval_text ("(vo:set-option 'backend 'svg)");
  std::string log;
  eval_text ("(vo:book-process book paper layout \"p\")", &log);
  EXPECT_EQ (log, "warning: program option -dpreview not supported by backend `svg'\n");

  eval_text ("(vo:set-option 'backend 'test)");
  // Empties the log in (vora) itself, where `note' writes, so that only the next run is seen.
  eval_in_vora ("(set! framework-calls '())");
  eval_text ("(vo:book-process-to-systems book paper layout \"c\")");
  // The score and book have no headers, so the framework receives no scopes and logs 0.
  EXPECT_EQ (eval_text ("(@@ (vora) framework-calls)"), "((classic \"c\" 0))");
  // Two entries for three runs: output to systems does without page breaking. The paper sets no
  // first-page-number, so 1 is used, and the single part is also the last.
  EXPECT_EQ (eval_text ("breaks"), "((1 #t) (1 #t))");
}

// A book without systems yields no pages without asking the page-breaking procedure, and output
// then stops before any framework call.
TEST_F (Paper_book_test, empty_books_call_nothing)
{
  set (paper_, "page-breaking", scm_c_eval_string ("(pages-of 1)"));
  Paper_book *pb = paper_book ();
  EXPECT_EQ (eval_text ("(list (vo:paper-book-pages pb) breaks)"), "(() ())");
  EXPECT_TRUE (scm_is_null (pb->pages_));
  pb->output (SCM_BOOL_F);
  EXPECT_EQ (eval_text ("(list breaks (@@ (vora) framework-calls))"), "(() ())");
}

TEST_F (Paper_book_test, bad_page_breaking_costs_one_book)
{
  // A number is not a procedure, so breaking pages for this book raises an error.
  set (paper_, "page-breaking", scm_from_int (3));
  eval_text ("(define bad (vo:make-book paper #f (score-of 'a layout)))");
  Output_def *good = make_def ("good-paper");
  set (good, "is-paper", SCM_BOOL_T);
  set (good, "output-scale", scm_from_double (1.0));
  set (good, "page-breaking", scm_c_eval_string ("(pages-of 1)"));
  eval_text ("(define fine (vo:make-book good-paper #f (score-of 'b layout)))");
  std::string log;
  // Both books go through one loop. If the error left vo:book-process, the loop would end at the
  // first book and the second would never be printed.
  eval_text ("(for-each (lambda (b) (vo:book-process b paper layout \"x\")) (list bad fine))",
             &log);
  EXPECT_TRUE (log.starts_with ("error: ")) << log;
  EXPECT_EQ (eval_text ("(@@ (vora) framework-calls)"), "((print \"x\" 1 ()))");

  // Not a list of pages: skipped with a programming error.
  set (good, "page-breaking", scm_c_eval_string ("(lambda (pb) 'pages)"));
  eval_text ("(vo:book-process fine paper layout \"y\")", &log);
  EXPECT_NE (log.find ("programming error: "), std::string::npos) << log;
}

// A single page is written under the base name alone, several pages as name-1, name-2 and so on.
// The file list grows over the three runs to 1, then 3, then 5 entries, which is why later checks
// use fixed indices.
TEST_F (Paper_book_test, svg_back_end_writes_one_file_per_page)
{
  eval_text ("(vo:set-option 'backend 'svg)");
  set (paper_, "page-breaking", scm_c_eval_string ("(pages-of 1)"));
  eval_text ("(define book (vo:make-book paper #f (score-of 'a layout)))");
  std::string log;
  eval_text ("(vo:book-process book paper layout \"one\")", &log);
  EXPECT_EQ (log, "");
  ASSERT_EQ (outputs_.size (), 1u);
  EXPECT_EQ (outputs_[0].name, "one.svg");
  set (paper_, "page-breaking", scm_c_eval_string ("(pages-of 2)"));
  eval_text ("(vo:book-process book paper layout \"two\")");
  ASSERT_EQ (outputs_.size (), 3u);
  EXPECT_EQ (outputs_[1].name, "two-1.svg");
  EXPECT_EQ (outputs_[2].name, "two-2.svg");
  // An unknown head is reported once per file.
  eval_text ("(vo:register-stencil-expression 'zork)");
  eval_text ("(define (zork-page pb)"
             "  (let ((p ((@ (scm page) make-page) pb)))"
             "    (vo:prob-set-property! p 'lines"
             "      (list (vo:make-prob 'paper-system '() 'stencil"
             "              (vo:stencil-add (vo:make-stencil '(zork 1) '(0 . 1) '(0 . 1))"
             "                              (vo:make-stencil '(zork 2) '(0 . 1) '(0 . 1))))))"
             "    p))");
  set (paper_, "page-breaking",
       scm_c_eval_string ("(lambda (pb) (list (zork-page pb) (zork-page pb)))"));
  eval_text ("(vo:book-process book paper layout \"z\")", &log);
  EXPECT_EQ (log, "programming error: SVG back end: no procedure for stencil expression `zork'\n"
                  "continuing, cross fingers\n"
                  "programming error: SVG back end: no procedure for stencil expression `zork'\n"
                  "continuing, cross fingers\n");
  ASSERT_EQ (outputs_.size (), 5u);
  // The unknown expression is left out, so its head does not appear in the file.
  EXPECT_EQ (outputs_[3].bytes.find ("zork"), std::string::npos);
  // The page size in the file comes from the paper's width of 100 and height of 50.
  std::string const &svg = outputs_[1].bytes;
  EXPECT_TRUE (svg.starts_with ("<?xml version=\"1.0\"")) << svg;
  EXPECT_NE (svg.find ("width=\"100mm\" height=\"50mm\""), std::string::npos) << svg;
  EXPECT_NE (svg.find ("</svg>\n"), std::string::npos) << svg;
}

TEST_F (Paper_book_test, pages_place_their_lines)
{
  set (paper_, "top-margin", scm_from_double (5));
  set (paper_, "bottom-margin", scm_from_double (5));
  set (paper_, "left-margin", scm_from_double (10));
  paper_book ();
  eval_text ("(define make-page (@ (scm page) make-page))");
  // The vertical extent is all that matters for stacking; the drawing expression merely makes each
  // line visible in the result.
  eval_text ("(define (line y0 y1) (vo:make-prob 'paper-system '() 'stencil"
             "  (vo:make-stencil '(draw-line 1 0 0 1 0) '(0 . 4) (cons y0 y1))))");
  // The page number is passed as a symbol and value, the last-part flag as a keyword; both end up
  // as ordinary properties of the page. A fresh page has no lines and no configuration.
  eval_text ("(define p (make-page pb 'page-number 3 #:is-last-bookpart #t))");
  EXPECT_EQ (eval_text ("(map (lambda (k) (vo:prob-property p k))"
                        " '(page-number is-last-bookpart lines configuration))"),
             "(3 #t () ())");
  // Paper height less both margins: 50 - 5 - 5 = 40.
  EXPECT_EQ (eval_text ("((@ (scm page) calc-printable-height) p)"), "40.0");
  // Stacked from the top margin, each line's top at the last one's bottom.
  eval_text ("(vo:prob-set-property! p 'lines (list (line -1 2) (line -3 1)))");
  // The first line rises 2 above its reference point, so with its top at -5 it is placed at -7 and
  // ends at -8. The second rises 1 and is placed at -9. Horizontally both move by the left margin
  // of 10. The extents are those of the whole sheet, whatever the lines cover, and the stencil is
  // also stored on the page.
  EXPECT_EQ (eval_text ("(let ((s ((@ (scm page) page-stencil) p)))"
                        "  (list (eq? s (vo:prob-property p 'stencil))"
                        "        (vo:stencil-extent s 0) (vo:stencil-extent s 1)"
                        "        (vo:stencil-expr s)))"),
             "(#t (0.0 . 100.0) (-50.0 . 0.0) (combine-stencil () ()"
             " (translate-stencil (10.0 . -7.0) (draw-line 1 0 0 1 0))"
             " (translate-stencil (10.0 . -9.0) (draw-line 1 0 0 1 0))))");
  // Offsets from page layout place the reference points.
  eval_text ("(vo:prob-set-property! p 'configuration '(1 20))");
  // The offsets count down from the top margin: -5 - 1 = -6 and -5 - 20 = -25. The line extents no
  // longer take part, and the stencil stored earlier is not reused.
  EXPECT_EQ (eval_text ("(vo:stencil-expr ((@ (scm page) page-stencil) p))"),
             "(combine-stencil () () (translate-stencil (10.0 . -6.0) (draw-line 1 0 0 1 0))"
             " (translate-stencil (10.0 . -25.0) (draw-line 1 0 0 1 0)))");
}

// A page offers 50 - 5 - 5 = 40. The systems of height 30 and 5 share the first page, since a
// further 20 would make 55. The 50 is too tall for any page but still gets one to itself, and the
// last 5 goes onto a new page. Numbers start at 4, and only page 7 is marked as the last.
TEST_F (Paper_book_test, minimal_page_breaking_fills_by_height)
{
  set (paper_, "top-margin", scm_from_double (5));
  set (paper_, "bottom-margin", scm_from_double (5));
  set (paper_, "first-page-number", scm_from_int (4));
  set (paper_, "page-breaking", scm_c_eval_string ("vo:minimal-breaking"));
  eval_text ("(define (sys h) (vo:make-prob 'paper-system '() 'stencil"
             "  (vo:make-stencil '(draw-line 1 0 0 1 0) '(0 . 1) (cons 0 h)) 'height h))");
  Paper_book *pb = paper_book ();
  pb->add_score (paper_score ("(map sys '(30 5 20 50 5))"));
  EXPECT_EQ (eval_text ("(map (lambda (p) (list (vo:prob-property p 'page-number)"
                        "  (vo:prob-property p 'is-bookpart-last-page)"
                        "  (map (lambda (l) (vo:prob-property l 'height)) (vo:prob-property p 'lines))))"
                        " (vo:paper-book-pages pb))"),
             "((4 #f (30 5)) (5 #f (20)) (6 #f (50)) (7 #t (5)))");
}

TEST_F (Paper_book_test, accessors_check_their_argument)
{
  for (char const *p : {"vo:paper-book-pages", "vo:paper-book-systems"})
    EXPECT_EQ (eval_text (std::string ("(") + p + " 'x)"),
               std::string ("error wrong-type-arg ") + p
                 + ": Wrong type argument in position 1 (expecting Paper_book): x");
  // A Performance is a Music_output too, but has no paper systems, so the accessor has to refuse
  // it by its kind.
  define ("performance", (new Performance)->unprotect_self ());
  EXPECT_EQ (eval_text ("(vo:paper-score-paper-systems performance)"),
             "error wrong-type-arg vo:paper-score-paper-systems: Wrong type argument"
             " in position 1 (expecting Wrong kind of Music_output): #<Performance>");
  define ("score", paper_score ("(list (vo:make-prob 'paper-system '()))"));
  EXPECT_EQ (eval_text ("(let ((v (vo:paper-score-paper-systems score)))"
                        "  (list (vector-length v) (vo:paper-system? (vector-ref v 0))))"),
             "(1 #t)");
}
} // namespace
