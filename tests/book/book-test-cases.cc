/*
 * Builds books, parts and scores from Scheme text, runs them through Book::process and checks the
 * resulting tree of Paper_book objects: the order of entries, headers, papers, performances and
 * copies. The fixture supplies a paper, a layout and a midi definition, which the Scheme text uses
 * under those names. Its process helper keeps the result alive under the Scheme name pb, while
 * runs_ holds the music and output of the score runs in the order they happened. Many lists here
 * are newest first, so the expected values often read backwards.
 */
#include "book-test.hh"

#include "book.hh"
#include "music-output.hh"
#include "output-def.hh"
#include "page-marker.hh"
#include "paper-book.hh"
#include "performance.hh"
#include "scheme-test.hh"
#include "score.hh"
#include "vora-guile.hh"
#include "warn.hh"

namespace
{
// Googletest builds a new fixture object for each test, so definitions set on paper_ in one test,
// such as a title procedure, do not reach the paper of the next.
class Books_test : public Book_test
{
protected:
  void SetUp () override
  {
    Book_test::SetUp ();
    paper_ = make_def ("paper");
    set (paper_, "is-paper", SCM_BOOL_T);
    // Processing needs this value: errors_and_missing_paper_give_nothing shows the error that a
    // paper without it leads to.
    set (paper_, "output-scale", scm_from_double (1.0));
    // With the two margins below this gives the line width that a processed book reports: 210 - 15
    // - 10 = 185.
    set (paper_, "paper-width", scm_from_double (210));
    set (paper_, "left-margin-default-scaled", scm_from_double (15));
    set (paper_, "right-margin-default-scaled", scm_from_double (10));
    layout_ = make_def ("layout");
    set (layout_, "is-layout", SCM_BOOL_T);
    midi_ = make_def ("midi");
    set (midi_, "is-midi", SCM_BOOL_T);
    // The name becomes a property of the music, so that tests can tell scores apart later.
    // Definitions are added in argument order and may repeat; each one asks for an output of its
    // own.
    eval_text ("(define (score-of name . defs)"
               "  (let ((s (vo:make-score (vo:make-music (list (cons 'name name))))))"
               "    (for-each (lambda (d) (vo:score-add-output-def! s d)) defs)"
               "    s))");
    // Reads its arguments two at a time as field and value; a field without a value at the end
    // makes cadr fail.
    eval_text ("(define (header . fields)"
               "  (let ((m (make-module)))"
               "    (let loop ((f fields))"
               "      (if (pair? f)"
               "          (begin (module-define! m (car f) (cadr f))"
               "                 (loop (cddr f)))))"
               "    m))");
  }

  // The paper book of BOOK (a Scheme expression), kept in `pb'.
  Paper_book *process (char const *book)
  {
    Book *b = unsmob<Book> (scm_c_eval_string (book));
    // The result can be null, when the book has errors or no paper, so callers check it before
    // use.
    Paper_book *pb = b->process (paper_, layout_);
    if (pb)
      {
        // The Scheme name has to hold the object before its protection ends, or the collection
        // below could free it. A later call binds pb anew, after which a pointer from the earlier
        // call must not be used.
        define ("pb", pb->self_cell ());
        pb->unprotect_self ();
        collect_garbage ();
      }
    return pb;
  }

  Output_def *paper_, *layout_, *midi_;
};

// The written form of a paper book's entries in book order, scores and
// paper scores by the music's name, headers by their title.
std::string
entries (Paper_book *pb)
{
  std::string s;
  // scores_ is newest first. scm_reverse builds a new list, so the paper book's own list stays as
  // it is.
  for (SCM e = scm_reverse (pb->scores_); scm_is_pair (e); e = scm_cdr (e))
    {
      SCM x = scm_car (e);
      if (!s.empty ())
        s += " ";
      if (SCM_MODULEP (x))
        {
          // The lookup gives #f for a field that is not there, so it is tested before the variable
          // is read; a header without a title is written as H:-.
          SCM v = scm_module_variable (x, vo_symbol2scm ("title"));
          s += "H:"
               + (scm_is_true (v) ? vo_scm_display_string (scm_variable_ref (v))
                                  : std::string ("-"));
        }
      else if (unsmob<Page_marker> (x))
        s += "marker";
      else
        s += vo_scm_display_string (x);
    }
  return s;
}

TEST_F (Books_test, entries_reach_the_paper_book_in_order)
{
  eval_text ("(define b (vo:make-book-part '()))");
  eval_text ("(vo:book-add-score! b '(\"a\"))");
  eval_text ("(vo:book-add-score! b (vo:make-page-label-marker 'x))");
  eval_text ("(vo:book-add-score! b \"single\")");
  eval_text ("(vo:book-add-score! b 5)");
  eval_text ("(vo:book-add-score! b '(\"c\"))");
  // The book keeps the string and the number in its list, newest first; they are dropped later,
  // when the paper book is filled.
  EXPECT_EQ (eval_text ("(vo:book-scores b)"),
             "((\"c\") 5 \"single\" #<Page_marker> (\"a\"))");
  Paper_book *pb = process ("b");
  ASSERT_TRUE (pb);
  EXPECT_EQ (entries (pb), "(a) marker (c)");
  // For a book part without parts of its own, processing leaves the list of scores untouched;
  // compare loose_entries_become_implicit_parts, where it does not.
  EXPECT_EQ (eval_text ("(vo:book-scores b)"),
             "((\"c\") 5 \"single\" #<Page_marker> (\"a\"))");
}

TEST_F (Books_test, make_book_lists_are_read_last_first)
{
  // The scores given here are stored as they stand, and the stored list counts as newest first. So
  // s2, written last, is taken as the oldest entry.
  eval_text ("(define b (vo:make-book paper #f (score-of 's1 layout)"
             " (score-of 's2 layout)))");
  Paper_book *pb = process ("b");
  ASSERT_TRUE (pb);
  // ASSERT, because runs_[0] is read below.
  ASSERT_EQ (runs_.size (), 2u);
  EXPECT_EQ (eval_text ("(map (lambda (s) (vo:music-property (vo:score-music s) 'name))"
                        " (vo:book-scores b))"),
             "(s1 s2)");
  // s2 runs first and its paper score comes first.
  define ("first-music", runs_[0].music);
  EXPECT_EQ (eval_text ("(vo:music-property first-music 'name)"), "s2");
  // With no headers there are just the two paper scores in the list, newest first, so the second
  // one belongs to the run that came first.
  EXPECT_TRUE (scm_is_eq (scm_cadr (pb->scores_), runs_[0].output));
}

TEST_F (Books_test, loose_entries_become_implicit_parts)
{
  eval_text ("(define book (vo:make-book paper #f))");
  eval_text ("(define part (vo:make-book-part (list '(\"p\"))))");
  eval_text ("(vo:book-add-score! book '(\"x\"))");
  eval_text ("(vo:book-add-bookpart! book part)");
  eval_text ("(vo:book-add-score! book '(\"y\"))");
  // Attaching a part first wraps the loose scores gathered so far in a part of their own. Hence x
  // already sits in a part behind the newer one, while y, added later, is still loose.
  EXPECT_EQ (eval_text ("(let ((parts (vo:book-book-parts book)))"
                        "  (list (length parts) (eq? (car parts) part)"
                        "        (vo:book-scores (cadr parts))"
                        "        (vo:book-scores book)))"),
             "(2 #t ((\"x\")) ((\"y\")))");
  Paper_book *pb = process ("book");
  ASSERT_TRUE (pb);
  // The last loose score, y, gets its part during processing, so the outer paper book holds parts
  // and no scores.
  EXPECT_TRUE (scm_is_null (pb->scores_));
  std::vector<std::string> parts;
  // Unlike scores_, bookparts_ is already in book order and needs no reversal.
  for (SCM p = pb->bookparts_; scm_is_pair (p); p = scm_cdr (p))
    {
      Paper_book *child = unsmob<Paper_book> (scm_car (p));
      EXPECT_EQ (child->parent_, pb);
      // The child's paper hangs below the copy that the outer paper book uses, not below the paper
      // the book was made with.
      EXPECT_EQ (child->paper_->parent_, pb->paper_);
      parts.push_back (entries (child));
    }
  EXPECT_EQ (parts, (std::vector<std::string> {"(x)", "(p)", "(y)"}));
  // Processing changes the book itself here: the two parts have become three and the list of loose
  // scores is empty.
  EXPECT_EQ (eval_text ("(length (vo:book-book-parts book))"), "3");
  EXPECT_EQ (eval_text ("(vo:book-scores book)"), "()");

  // Parts nest: a part with parts of its own, attached first so that
  // its parts inherit the paper.
  eval_text ("(define outer (vo:make-book paper #f))");
  eval_text ("(define middle (vo:make-book-part '()))");
  eval_text ("(vo:book-add-bookpart! outer middle)");
  eval_text ("(vo:book-add-score! middle '(\"m1\"))");
  eval_text ("(vo:book-add-bookpart! middle (vo:make-book-part (list '(\"inner\"))))");
  eval_text ("(vo:book-add-score! middle '(\"m2\"))");
  pb = process ("outer");
  ASSERT_TRUE (pb);
  // The outer book has a single part and no loose scores, so no implicit part is made at this
  // level; m1 and m2 are wrapped one level down.
  ASSERT_EQ (scm_ilength (pb->bookparts_), 1);
  Paper_book *mid = unsmob<Paper_book> (scm_car (pb->bookparts_));
  parts.clear ();
  for (SCM p = mid->bookparts_; scm_is_pair (p); p = scm_cdr (p))
    {
      EXPECT_EQ (unsmob<Paper_book> (scm_car (p))->parent_, mid);
      parts.push_back (entries (unsmob<Paper_book> (scm_car (p))));
    }
  EXPECT_EQ (parts, (std::vector<std::string> {"(m1)", "(inner)", "(m2)"}));
}

TEST_F (Books_test, part_headers_merge_as_a_snapshot)
{
  eval_text ("(define book (vo:make-book paper (header 'title \"Book\" 'composer \"C\")))");
  eval_text ("(define part (vo:make-book-part '()))");
  eval_text ("(vo:book-set-header! part (header 'title \"Part\"))");
  eval_text ("(vo:book-add-bookpart! book part)");
  // Comes after the part was attached. The part took its copy of the fields at that moment, so it
  // has the composer but not this poet.
  eval_text ("(module-define! (vo:book-header book) 'poet \"P\")");
  EXPECT_EQ (eval_text ("(let ((h (vo:book-header part)))"
                        "  (map (lambda (f) (module-ref h f #f)) '(title composer poet)))"),
             "(\"Part\" \"C\" #f)");
  // The merge writes into the part's header alone; the title of the book is not replaced by that
  // of the part.
  EXPECT_EQ (eval_text ("(module-ref (vo:book-header book) 'title)"), "\"Book\"");
  // The part's paper inherits from the book's.
  EXPECT_EQ (eval_text ("(eq? (vo:output-def-parent (vo:book-paper part)) paper)"), "#t");

  // Enclosing header not a module: the part's stays.
  eval_text ("(define plain (vo:make-book paper #f))");
  eval_text ("(define part2 (vo:make-book-part '()))");
  eval_text ("(vo:book-add-bookpart! plain part2)");
  EXPECT_EQ (eval_text ("(vo:book-header part2)"), "#f");
}

TEST_F (Books_test, paper_book_scopes)
{
  Paper_book *outer = new Paper_book;
  // unprotect_self returns the cell, and from here on the Scheme name keeps the object alive. The
  // raw pointer is good for as long as that binding stands.
  define ("outer", outer->unprotect_self ());
  Paper_book *inner = new Paper_book;
  define ("inner", inner->unprotect_self ());
  inner->parent_ = outer;
  outer->header_ = scm_c_eval_string ("(define H (header 'title \"H\")) H");
  // The inner book has no header yet and adds no entry of its own; H is found through parent_.
  EXPECT_EQ (eval_text ("(equal? (vo:paper-book-scopes inner) (list H))"), "#t");
  inner->header_ = scm_c_eval_string ("(define P (header 'title \"P\")) P");
  collect_garbage ();
  // Scopes run from the inside out: the book's own header first, then those of its parents.
  EXPECT_EQ (eval_text ("(equal? (vo:paper-book-scopes inner) (list P H))"), "#t");
  EXPECT_EQ (eval_text ("(equal? (vo:paper-book-header inner) P)"), "#t");
  EXPECT_EQ (eval_text ("(list (vo:paper-book-paper inner) (vo:paper-book-performances inner)"
                        " (vo:paper-book? inner) (vo:paper-book? 'inner))"),
             "(#f () #t #f)");
  EXPECT_EQ (eval_text ("(object->string inner)"), "\"#<Paper_book>\"");
  outer->paper_ = paper_;
  Output_def *child = make_def ("child");
  child->parent_ = paper_;
  inner->paper_ = child;
  EXPECT_EQ (inner->top_paper (), paper_);
  // Plain numbers will do as entries, because the list holds any Scheme value.
  inner->add_performance (scm_from_int (1));
  inner->add_performance (scm_from_int (2));
  // Performances come out in the order they were added, unlike scores_.
  EXPECT_EQ (eval_text ("(vo:paper-book-performances inner)"), "(1 2)");
}

// Through processing: a part without a header reads the enclosing one
// (its scopes are the book's alone); a part with a header holds a snapshot
// of the enclosing fields under its own.
TEST_F (Books_test, part_headers_through_processing)
{
  eval_text ("(define H (header 'title \"B\" 'composer \"C\"))");
  eval_text ("(define book (vo:make-book paper H))");
  eval_text ("(define bare (vo:make-book-part (list (score-of 'x layout midi))))");
  eval_text ("(define own (vo:make-book-part (list (score-of 'y layout))))");
  eval_text ("(vo:book-set-header! own (header 'title \"P\"))");
  eval_text ("(vo:book-add-bookpart! book bare)");
  eval_text ("(vo:book-add-bookpart! book own)");
  // Both parts are attached by now. The new field reaches the bare part, which reads H itself, but
  // not the snapshot inside the other part's header.
  eval_text ("(module-define! H 'poet \"Q\")");
  EXPECT_EQ (eval_text ("(vo:book-header bare)"), "#f");

  // The titles record the title and poet of each scope they are given.
  eval_text ("(define seen '())");
  // Must be set before processing, because the paper books work on a copy of this paper. Each call
  // puts one entry at the front of seen, with a row per scope it was given, and returns a stencil
  // with content so that the title is not empty.
  set (paper_, "book-title",
       scm_c_eval_string ("(lambda (paper scopes)"
                          "  (set! seen (cons (map (lambda (m) (list (module-ref m 'title #f)"
                          "    (module-ref m 'composer #f) (module-ref m 'poet #f))) scopes) seen))"
                          "  (vo:make-stencil '(draw-line 0.1 0 0 1 1) '(0 . 1) '(0 . 1)))"));
  // The same procedure serves for score titles, so both kinds of title write to the one record.
  set (paper_, "score-title", scm_c_eval_string ("(vo:output-def-lookup paper 'book-title)"));
  Paper_book *pb = process ("book");
  ASSERT_TRUE (pb);
  ASSERT_EQ (scm_ilength (pb->bookparts_), 2);
  define ("bare-pb", scm_car (pb->bookparts_));
  define ("own-pb", scm_cadr (pb->bookparts_));
  EXPECT_EQ (eval_text ("(equal? (vo:paper-book-scopes bare-pb) (list H))"), "#t");
  EXPECT_EQ (eval_text ("(equal? (vo:paper-book-scopes own-pb)"
                        " (list (vo:book-header own) H))"),
             "#t");
  // A paper book without a header answers with the empty list, whereas the book part it came from
  // answers #f.
  EXPECT_EQ (eval_text ("(vo:paper-book-header bare-pb)"), "()");

  Paper_book *bare = unsmob<Paper_book> (scm_car (pb->bookparts_));
  Paper_book *own = unsmob<Paper_book> (scm_cadr (pb->bookparts_));
  EXPECT_FALSE (bare->book_title ().is_empty ());
  own->book_title ();
  bare->score_title (SCM_EOL);
  // Newest first: the bare part's score title, the other part's book title, the bare part's book
  // title. The middle entry has one row although that part has two scopes, so the title procedure
  // got the part's own header without the one around it.
  EXPECT_EQ (eval_text ("seen"),
             "(((\"B\" \"C\" \"Q\")) ((\"P\" \"C\" #f)) ((\"B\" \"C\" \"Q\")))");

  // The bare part's performance carries the book header.
  ASSERT_EQ (scm_ilength (bare->performances_), 1);
  Performance *perf = unsmob<Performance> (scm_car (bare->performances_));
  ASSERT_TRUE (perf);
  EXPECT_EQ (scm_ilength (perf->get_headers ()), 1);
  EXPECT_TRUE (scm_is_eq (scm_car (perf->get_headers ()), scm_c_eval_string ("H")));

  // A copy keeps the bare part without a header.
  Book *copy = unsmob<Book> (scm_c_eval_string ("book"))->clone ();
  define ("copy", copy->unprotect_self ());
  // The parts are listed newest first, so the first answer belongs to the part with a header and
  // the second to the bare one.
  EXPECT_EQ (eval_text ("(map (lambda (p) (module? (vo:book-header p)))"
                        " (vo:book-book-parts copy))"),
             "(#t #f)");
}

TEST_F (Books_test, score_outputs_with_headers_and_performances)
{
  Output_def *silent = make_def ("silent-midi");
  set (silent, "is-midi", SCM_BOOL_T);
  set (silent, "silent", SCM_BOOL_T);
  // Bound by hand, since the definition's own name differs from the one the Scheme text uses.
  define ("silent", silent->self_cell ());
  eval_text ("(define s (score-of 's layout midi layout silent))");
  eval_text ("(vo:score-set-header! s (header 'title \"S\"))");
  eval_text ("(define book (vo:make-book paper (header 'title \"B\") s))");
  Paper_book *pb = process ("book");
  ASSERT_TRUE (pb);
  // The score's header is entered again before each of its two paper scores.
  EXPECT_EQ (entries (pb), "H:S #<Paper_score> H:S #<Paper_score>");
  // All four definitions are run, the silent one included; it is its performance that does not
  // reach the paper book, which ends up with one.
  EXPECT_EQ (runs_.size (), 4u);
  EXPECT_EQ (eval_text ("(length (vo:paper-book-performances pb))"), "1");
  Performance *perf = unsmob<Performance> (scm_car (pb->performances_));
  ASSERT_TRUE (perf);
  EXPECT_EQ (perf->midi_, midi_);
  std::vector<std::string> titles;
  for (SCM h = perf->get_headers (); scm_is_pair (h); h = scm_cdr (h))
    titles.push_back (vo_scm_display_string (
      scm_variable_ref (scm_module_variable (scm_car (h), vo_symbol2scm ("title")))));
  // A performance lists its headers from the inside out, the score's before the book's.
  EXPECT_EQ (titles, (std::vector<std::string> {"S", "B"}));
  // The paper book's paper is a normalised scaled copy.
  EXPECT_NE (pb->paper_, paper_);
  EXPECT_EQ (eval_text ("(vo:output-def-lookup (vo:paper-book-paper pb) 'line-width)"),
             "185.0");
  // The computed width is stored in the copy; the paper given by the user still has no line-width.
  EXPECT_EQ (eval_text ("(vo:output-def-lookup paper 'line-width)"), "()");
  // The header is the same object as the book's, not a copy, so later changes to it show in both.
  EXPECT_TRUE (scm_is_eq (pb->header_, scm_c_eval_string ("(vo:book-header book)")));
}

TEST_F (Books_test, errors_and_missing_paper_give_nothing)
{
  eval_text ("(define bad (vo:make-music '()))");
  // Marks the music as faulty by hand, which is enough for its score to count as having errors.
  eval_text ("(vo:prob-set-property! bad 'error-found #t)");
  eval_text ("(define book (vo:make-book paper #f))");
  for (int i = 0; i < 3; i++)
    eval_text ("(vo:book-add-bookpart! book (vo:make-book-part (list (score-of 'ok layout))))");
  std::string log;
  // The first part in the list is the newest and so the last in book order. The message appears
  // here, while the score is made and added, before any processing.
  eval_text ("(vo:book-add-score! (car (vo:book-book-parts book)) (vo:make-score bad))", &log);
  EXPECT_EQ (log, "error: errors found, ignoring music expression\n");
  EXPECT_EQ (process ("book"), nullptr);
  // Two sound parts come before the faulty one, yet nothing has run: errors are looked for in the
  // whole book before the first score is translated.
  EXPECT_TRUE (runs_.empty ());
  EXPECT_EQ (eval_text ("(vo:book-process book paper layout #f)", &log),
             "#<unspecified>");
  // Processing the faulty book does not repeat the message.
  EXPECT_EQ (log, "");

  // No paper, no default paper.
  Book *part = new Book;
  define ("loose", part->unprotect_self ());
  part->add_score (scm_c_eval_string ("'(\"m\")"));
  // Neither the book nor the caller supplies a paper, so there is nothing to set the music on and
  // the result is null.
  EXPECT_EQ (part->process (nullptr, layout_), nullptr);

  // A part attached to a book without paper has no output-scale.
  eval_text ("(define paperless (vo:make-book-part '()))");
  eval_text ("(vo:book-add-bookpart! paperless (vo:make-book-part (list '(\"m\"))))");
  // Reported, not thrown: the next book goes on.
  EXPECT_EQ (eval_text ("(vo:book-process paperless paper layout #f)", &log),
             "#<unspecified>");
  EXPECT_TRUE (log.starts_with ("error: ")) << log;
  EXPECT_NE (log.find ("output-scale"), std::string::npos) << log;
}

TEST_F (Books_test, accessors_and_copy)
{
  eval_text ("(define part (vo:make-book-part (list '(\"m\") (vo:make-page-permission-marker"
             " 'page-break-permission 'force) (score-of 's layout))))");
  EXPECT_EQ (eval_text ("(list (vo:book-header part) (vo:book-paper part)"
                        " (vo:book? part) (object->string part))"),
             "(#f #f #t \"#<Book>\")");
  // A header argument that is not a module is not kept; the book then reports #f.
  eval_text ("(define book (vo:make-book paper 'no-header))");
  EXPECT_EQ (eval_text ("(list (vo:book-header book) (eq? (vo:book-paper book) paper))"),
             "(#f #t)");
  eval_text ("(vo:book-add-bookpart! book part)");
  EXPECT_EQ (eval_text ("(vo:output-def? (vo:book-paper part))"), "#t");

  Book *src = unsmob<Book> (scm_c_eval_string ("part"));
  Book *copy = src->clone ();
  define ("copy", copy->unprotect_self ());
  collect_garbage ();
  // The part had no header, yet its copy has an empty module. Parts inside a copied book differ:
  // there a missing header stays #f, as part_headers_through_processing shows.
  EXPECT_EQ (eval_text ("(let ((h (vo:book-header copy)))"
                        "  (and (module? h) (module-map (lambda (k v) k) h)))"),
             "()");
  // The plain list is shared between the part and its copy, while the page marker and the score
  // are copied into new objects that are not even equal.
  EXPECT_EQ (eval_text ("(map (lambda (a b) (list (eq? a b) (equal? a b)))"
                        " (vo:book-scores part) (vo:book-scores copy))"),
             "((#t #t) (#f #f) (#f #f))");
  EXPECT_EQ (eval_text ("(map (lambda (x) (if (vo:page-marker? x) 'marker"
                        " (if (vo:score? x) 'score x))) (vo:book-scores copy))"),
             "((\"m\") marker score)");
  EXPECT_NE (copy->paper_, src->paper_);
  // The part's paper hangs below the book's, but the copied paper is cut loose from it, so the
  // copy no longer inherits settings from the book.
  EXPECT_EQ (copy->paper_->parent_, nullptr);

  // A copy with parts copies them deeply.
  Book *book_copy = unsmob<Book> (scm_c_eval_string ("book"))->clone ();
  define ("book-copy", book_copy->unprotect_self ());
  EXPECT_EQ (eval_text ("(map eq? (vo:book-book-parts book) (vo:book-book-parts book-copy))"),
             "(#f)");
  EXPECT_EQ (eval_text ("(vo:book? (car (vo:book-book-parts book-copy)))"), "#t");
}

TEST_F (Books_test, cycles_and_shared_papers)
{
  eval_text ("(define book (vo:make-book paper #f))");
  eval_text ("(define part (vo:make-book-part '()))");
  eval_text ("(vo:book-add-bookpart! book part)");
  // Adding a book to itself or, next, to one of its own parts would make the tree endless, so both
  // are refused. The first 40 characters cover the error key and the procedure name, not the
  // wording of the message.
  EXPECT_EQ (eval_text ("(vo:book-add-bookpart! book book)").substr (0, 40),
             "error misc-error vo:book-add-bookpart!: ");
  EXPECT_EQ (eval_text ("(vo:book-add-bookpart! part book)").substr (0, 40),
             "error misc-error vo:book-add-bookpart!: ");
  // A refused call leaves both lists of parts as they were.
  EXPECT_EQ (eval_text ("(list (length (vo:book-book-parts book))"
                        " (vo:book-book-parts part))"),
             "(1 ())");

  // One definition for two books: the part gets a copy.
  eval_text ("(define shared (vo:make-book paper #f))");
  // Both books hold the same paper, and linking it to its enclosing paper would make it its own
  // parent. Lookups that climb the parents would then never end.
  eval_text ("(vo:book-add-bookpart! book shared)");
  EXPECT_EQ (eval_text ("(let ((p (vo:book-paper shared)))"
                        "  (list (eq? p paper) (eq? (vo:output-def-parent p) paper)"
                        "        (vo:output-def-parent paper)))"),
             "(#f #t ())");
  // Processing with the copied paper comes to an end and gives a result.
  EXPECT_NE (process ("book"), nullptr);
}
} // namespace
