/*
 * Checks a new Paper_score and a new Performance, first through their C++ members and then through
 * the Scheme predicate and printer. In between, a forced collection shows that they keep alive the
 * objects they refer to.
 */
#include "book-test.hh"

#include "output-def.hh"
#include "paper-score.hh"
#include "performance.hh"
#include "scheme-test.hh"

namespace
{
using Music_output_test = Book_test;

TEST_F (Music_output_test, records)
{
  Output_def *layout = make_def ("layout");
  Paper_score *ps = new Paper_score (layout);
  define ("ps", ps->unprotect_self ());
  Performance *perf = new Performance;
  define ("perf", perf->unprotect_self ());
  EXPECT_EQ (ps->layout (), layout);
  EXPECT_EQ (ps->root_system (), nullptr);
  EXPECT_TRUE (perf->start_moment_.main_part_.is_infinity ());
  EXPECT_TRUE (scm_is_null (perf->get_headers ()));

  perf->push_header (scm_c_eval_string ("(define h1 (make-module)) h1"));
  perf->push_header (scm_c_eval_string ("(define h2 (make-module)) h2"));
  // With these bindings gone, the modules are meant to survive through the performance's header
  // list and the layout through the paper score, which the checks after the collection confirm.
  eval_text ("(set! h1 #f) (set! h2 #f) (set! layout #f)");
  collect_garbage ();
  EXPECT_EQ (scm_ilength (perf->get_headers ()), 2);
  EXPECT_TRUE (SCM_MODULEP (scm_car (perf->get_headers ())));
  EXPECT_EQ (ps->layout ()->class_name (), std::string ("Output_def"));

  EXPECT_EQ (eval_text ("(map (lambda (x) (list (vo:music-output? x) (object->string x)))"
                        " (list ps perf))"),
             "((#t \"#<Paper_score>\") (#t \"#<Performance>\"))");
  EXPECT_EQ (eval_text ("(vo:music-output? (vo:make-output-def))"), "#f");
}
} // namespace
