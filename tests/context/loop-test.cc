/*
 * Drives the interpretation loop with an iterator that plays a scripted list of moments, and
 * checks the order of the steps. The Scheme helper `run' makes a global context and puts listeners
 * on its Prepare, OneTimeStep and Finish events; these and the iterator add notes to one list,
 * `steps', which is reversed for comparison. While processing, the iterator can queue or withdraw
 * moments in the global context, which is how a case steers the loop. Further tests cover the
 * limit on nested interpretations, the finalizations run after a step, and calls with wrong
 * arguments.
 */
#include "context-test.hh"

#include "global-context.hh"
#include "music-iterator.hh"
#include "warn.hh"

#include <vector>

namespace
{
// Plays a list of moments; when STUCK, never gets past its last one.
// At a moment listed in EXTRAS it asks the global context for the moments
// given there; at one listed in WITHDRAWS it takes those requests back.
class Scripted_iterator : public Music_iterator
{
public:
  // MOMENTS is a list of Moment objects, copied into the vector below. EXTRAS and WITHDRAWS stay
  // Scheme association lists, whose keys are moments and whose values are lists of moments.
  Scripted_iterator (SCM moments, bool stuck, SCM extras, SCM withdraws)
    : stuck_ (stuck), extras_ (extras), withdraws_ (withdraws)
  {
    for (SCM s = moments; scm_is_pair (s); s = SCM_CDR (s))
      moments_.push_back (*unsmob<Moment> (SCM_CAR (s)));
  }
  char const *class_name () const override { return "Scripted_iterator"; }
  // The two lists are held by this C++ object, where the garbage collector finds them only through
  // this hook; a new SCM field has to be marked here too. The moments are plain C++ copies and
  // need no marking.
  void derived_mark () const override
  {
    scm_gc_mark (extras_);
    scm_gc_mark (withdraws_);
  }
  Moment pending_moment () const override
  {
    // Past the end of the script the pending moment is 1/0, later than any finite one, so the
    // iterator asks for no more steps, while moments queued in the global context can still bring
    // some.
    return next_ < moments_.size () ? moments_[next_] : Moment (Rational (1, 0));
  }
  void process (Moment m) override
  {
    // The call is noted before anything else, and also for a moment that is not the iterator's
    // own: with a script of 0 and 1/2 and a request for 1/4, (process 1/4) appears among the
    // steps.
    scm_call_1 (scm_c_eval_string ("note-process"), m.smobbed_copy ());
    // scm_assoc compares with equal?, so a new copy of the moment finds its entry although it is a
    // different object.
    SCM const wanted = scm_assoc (m.smobbed_copy (), extras_);
    // The result may be null when the context has no global context above it; both loops below
    // test for that.
    Global_context *g = find_global_context (get_context ());
    if (scm_is_pair (wanted) && g)
      for (SCM s = SCM_CDR (wanted); scm_is_pair (s); s = SCM_CDR (s))
        g->add_moment_to_process (*unsmob<Moment> (SCM_CAR (s)));
    // Withdrawals come after the requests of the same moment. A case asks for 3/4 at 0 and takes
    // it back at 0; in the reverse order there would be nothing to take back yet, and 3/4 would
    // become a step.
    SCM const taken = scm_assoc (m.smobbed_copy (), withdraws_);
    if (scm_is_pair (taken) && g)
      for (SCM s = SCM_CDR (taken); scm_is_pair (s); s = SCM_CDR (s))
        g->withdraw_moment_to_process (*unsmob<Moment> (SCM_CAR (s)));
    // The script moves on when its own pending moment is processed, not at an extra one. When
    // stuck, the last entry stays pending: for 0 and 1/2, processing 0 moves next_ from 0 to 1,
    // but at 1/2 next_ + 1 is 2, the size, so 1/2 is offered again.
    if (m == pending_moment () && !(stuck_ && next_ + 1 == moments_.size ()))
      next_++;
  }

private:
  std::vector<Moment> moments_;
  // Index of the pending entry; equal to the size of moments_ once the script is played out.
  size_t next_ = 0;
  bool stuck_;
  SCM extras_;
  SCM withdraws_;
};

SCM
make_scripted (SCM moments, SCM stuck, SCM extras, SCM withdraws)
{
  // Drops the protection from construction, so the iterator lives as long as Scheme or the
  // interpretation refers to it.
  return (new Scripted_iterator (moments, scm_is_true (stuck), extras,
                                 withdraws))
    ->unprotect_self ();
}

SCM
with_debug_log (SCM thunk)
{
  // The level is global to the process, so the old value is saved here and put back after the
  // thunk returns; later cases compare their logs at the usual level.
  int const old = loglevel;
  set_loglevel (std::string ("DEBUG"));
  SCM const r = scm_call_0 (thunk);
  loglevel = old;
  return r;
}

class Loop_test : public Context_test
{
protected:
  void SetUp () override
  {
    Context_test::SetUp ();
    // SetUp runs before each test, but the Scheme definitions last for the whole process; the
    // static initializer makes them once.
    static bool const done = [] {
      // The four arguments are all required. The procedure must be defined before a scripted music
      // is played, since its iterator-ctor calls it by name.
      scm_c_define_gsubr ("test-scripted-iterator", 4, 0, 0,
                          reinterpret_cast<scm_t_subr> (make_scripted));
      scm_c_define_gsubr ("test-with-debug-log", 1, 0, 0,
                          reinterpret_cast<scm_t_subr> (with_debug_log));
      // `scripted' turns plain numbers into moments inside the iterator-ctor, so each
      // interpretation gets a new iterator at the start of its script. `run' clears `steps' first
      // and returns two things: whether the interpretation gave back the same global context, and
      // the notes in order. A normal step leaves the moment from Prepare, then (process moment) if
      // the iterator took part, then `step' from OneTimeStep; `finish' closes the list.
      eval_text (R"(
        (begin
          (define steps '())
          (define (note! x) (set! steps (cons x steps)))
          (define (note-process m) (note! (list 'process (vo:moment-main m))))
          ;; Music of length LEN played by the scripted iterator.
          (define* (scripted len moments #:key stuck (extras '())
                             (withdraws '()))
            (make-music 'SequentialMusic 'length (mom len)
                        'iterator-ctor
                        (lambda ()
                          (test-scripted-iterator
                           (map mom moments) stuck
                           (map (lambda (e) (cons (mom (car e)) (map mom (cdr e))))
                                extras)
                           (map (lambda (e) (cons (mom (car e)) (map mom (cdr e))))
                                withdraws)))))
          ;; The steps of interpreting MUSIC in a new global context.
          (define (run music)
            (let ((g (vo:make-global-context layout)))
              (set! steps '())
              (vo:add-listener
               (lambda (ev) (note! (vo:moment-main (vo:event-property ev 'moment))))
               (vo:context-events-below g) 'Prepare)
              (vo:add-listener (lambda (ev) (note! 'step))
                               (vo:context-events-below g) 'OneTimeStep)
              (vo:add-listener (lambda (ev) (note! 'finish))
                               (vo:context-events-below g) 'Finish)
              (let ((result (vo:interpret-music-expression music g)))
                (list (eq? result g) (reverse steps)))))
          'ok))");
      return true;
    }();
    (void) done;
  }
};

// The case with extras shows how the two sources of moments merge. The music has length 1 and the
// script is 0, 1/2. At 0 the iterator asks for 1/2, 1/4 and 1/4: the double 1/4 is one step, and
// 1/2 falls together with its own moment. At 1/2 it asks for 1, 2 and 3/4: the steps 3/4 and 1
// follow without a process note, as the script is played out, and 2 lies beyond the length, so the
// loop ends.
TEST_F (Loop_test, time_steps)
{
  // Withdrawals cancel single requests: 3/4 asked for at 0 and again at 1/2, then taken back once,
  // is still a step. In the stuck case that starts at 1/2, the request for 1/4 lies in the past
  // and is refused as freezing in time; the repeated 1/2 then stops the loop. Music without
  // anything to play gives #f from the interpretation itself, whereas vo:run-translator warns and
  // still returns a context.
  Scheme_case const cases[] = {
    {"(run (scripted 0 '(0)))",
     "(#t (0 (process 0) step finish))", "Interpreting music..."},
    {"(run (scripted 1 '(0 1/2 1)))",
     "(#t (0 (process 0) step 1/2 (process 1/2) step 1 (process 1) step finish))"},
    // Extra moments keep the loop going past the iterator; one past the
    // music's length ends it; asked twice or with the iterator's own
    // moment, a moment is one step.
    {"(run (scripted 1 '(0 1/2) #:extras '((0 1/2 1/4 1/4) (1/2 1 2 3/4))))",
     "(#t (0 (process 0) step 1/4 (process 1/4) step 1/2 (process 1/2) step"
     " 3/4 step 1 step finish))"},
    // A request taken back is no step, unless it was asked twice or is
    // the iterator's own moment; taking back what nobody asked changes
    // nothing.
    {"(run (scripted 1 '(0 1/2) #:extras '((0 3/4 1/2)) #:withdraws '((0 3/4 1/2))))",
     "(#t (0 (process 0) step 1/2 (process 1/2) step finish))"},
    {"(run (scripted 1 '(0 1/2) #:extras '((0 3/4) (1/2 3/4))"
     "              #:withdraws '((1/2 3/4 1/4))))",
     "(#t (0 (process 0) step 1/2 (process 1/2) step 3/4 step finish))"},
    // Stuck: stopped at its first repeated moment; Finish still runs.
    {"(run (scripted 1 '(0) #:stuck #t))",
     "(#t (0 (process 0) step finish))",
     "Interpreting music...\n"
     "programming error: Moment is not increasing.  Aborting"
     " interpretation.\n"
     "continuing, cross fingers\n"},
    // Later in the music too: the repeated moment is not stepped again.
    {"(run (scripted 1 '(0 1/2) #:stuck #t))",
     "(#t (0 (process 0) step 1/2 (process 1/2) step finish))",
     "Interpreting music...\n"
     "programming error: Moment is not increasing.  Aborting"
     " interpretation.\n"
     "continuing, cross fingers\n"},
    {"(run (scripted 1 '(1/2) #:stuck #t #:extras '((1/2 1/4))))",
     "(#t (1/2 (process 1/2) step finish))",
     "Interpreting music...\n"
     "programming error: trying to freeze in time\n"
     "continuing, cross fingers\n"
     "programming error: Moment is not increasing.  Aborting"
     " interpretation.\n"
     "continuing, cross fingers\n"},
    // Nothing to play: no loop, no Finish.
    {"(run (make-music 'SequentialMusic 'iterator-ctor"
     "       vo:music-iterator::constructor))",
     "(#f ())"},
    {"(vo:context? (vo:run-translator (make-music 'SequentialMusic 'iterator-ctor"
     "   vo:music-iterator::constructor) layout))",
     "#t", "Interpreting music...\nwarning: no music found in score\n"},
    // A plain music expression: processed at its start and at its end.
    {"(run (make-music 'Music 'length (mom 1/2)))",
     "(#t (0 step 1/2 step finish))"},
    {"(test-with-debug-log (lambda () (car (run (scripted 0 '(0))))))",
     "#t"},
  };
  check_gc_cases (cases);
  std::string log;
  eval_text ("(test-with-debug-log (lambda () (run (scripted 0 '(0)))))", &log);
  // The elapsed time differs between runs, so the log is searched for the text on both sides of
  // the number instead of being compared whole.
  EXPECT_NE (log.find ("Interpreting music...\nelapsed time: "), std::string::npos)
    << log;
  EXPECT_NE (log.find (" seconds"), std::string::npos) << log;
}

TEST_F (Loop_test, nested_interpretations_are_limited)
{
  std::string log;
  // Each Prepare event starts another interpretation, so without a limit this would recurse until
  // the stack ran out. `levels' is raised before the call that may be refused: 16 interpretations
  // run and the 17th attempt is counted but turned away, which gives 17.
  EXPECT_EQ (eval_text (R"(
    (let ((levels 0))
      (define (nest music)
        (let ((g (vo:make-global-context layout)))
          (vo:add-listener (lambda (ev) (nest music))
                           (vo:context-events-below g) 'Prepare)
          (set! levels (1+ levels))
          (vo:interpret-music-expression music g)))
      (nest (scripted 0 '(0)))
      levels))",
                        &log),
             "17");
  std::string const error
    = "error: interpretations nested too deeply (more than 16 levels)";
  size_t const at = log.find (error);
  EXPECT_NE (at, std::string::npos) << log;
  // Searching again from just after the first hit shows that the error is logged once, and not
  // repeated as the outer levels return.
  EXPECT_EQ (log.find (error, at + 1), std::string::npos) << log;
}

TEST_F (Loop_test, an_iterator_constructor_that_interprets_is_limited)
{
  std::string log;
  // Here the recursion happens while the iterator is being made, before a first Prepare event, so
  // the nesting has to be counted from before the constructor is called. letrec is needed because
  // the constructor refers to the music that contains it. At each level a plain iterator with
  // nothing to play comes back in the end, so the outermost result is #f.
  EXPECT_EQ (eval_text (R"(
    (letrec ((music (make-music 'SequentialMusic 'iterator-ctor
                      (lambda ()
                        (vo:interpret-music-expression
                         music (vo:make-global-context layout))
                        (vo:music-iterator::constructor)))))
      (vo:interpret-music-expression music (vo:make-global-context layout))))",
                        &log),
             "#f");
  std::string const error
    = "error: interpretations nested too deeply (more than 16 levels)";
  size_t const at = log.find (error);
  EXPECT_NE (at, std::string::npos) << log;
  EXPECT_EQ (log.find (error, at + 1), std::string::npos) << log;
}

TEST_F (Loop_test, finalizations_and_output)
{
  // In the first case the Prepare listener sets three finalizations at moment 0. After that step
  // `first' runs and puts `later' on the property, the entry (5) is reported and passed over, and
  // x is still noted. `later' then waits until after 1/2, so a finalization may add to the
  // property while the current batch is running. In the SetProperty case the value 1 is set
  // although its revert cannot be queued.
  Scheme_case const cases[] = {
    // A finalization added by a finalization runs after the next step.
    {"(let ((g (vo:make-global-context layout)))"
     " (set! steps '())"
     " (define (later) (note! 'later))"
     " (define (first)"
     "  (note! 'first)"
     "  (vo:context-set-property! g 'finalizations"
     "   (cons (list later) (vo:context-property g 'finalizations))))"
     " (vo:add-listener"
     "  (lambda (ev)"
     "   (let ((m (vo:moment-main (vo:event-property ev 'moment))))"
     "    (note! m)"
     "    (if (zero? m) (vo:context-set-property! g 'finalizations"
     "                   (list (list first) '(5) (list note! 'x))))))"
     "  (vo:context-events-below g) 'Prepare)"
     " (vo:interpret-music-expression (scripted 1 '(0 1/2)) g)"
     " (reverse steps))",
     "(0 (process 0) first x 1/2 (process 1/2) later)",
     "Interpreting music...\n"
     "programming error: finalization should be a procedure with an"
     " argument list: (5)\n"
     "continuing, cross fingers\n"},
    {"(begin (vo:message \"pending\")"
     " (vo:format-output (vo:make-global-context layout)))",
     "()", "pending\n"},
    // Without a Global definition: no name, no defaults, still a score.
    {"(let ((g (vo:make-global-context (test-layout (test-def 'Score)))))"
     " (list (vo:context-name g) (test-create g 'Score \"\")))",
     "(#{}# #<Context Score () >)",
     "programming error: no `Global' context found\n"
     "continuing, cross fingers\n"},
    // A context out of any global tree has nowhere to queue a revert.
    {"(let ((s (test-create (fresh-tree) 'Staff \"\")))"
     " (test-removal! global)"
     " (send! s 'SetProperty 'symbol 'middleCOffset 'value 1 'once #t)"
     " (vo:context-property s 'middleCOffset))",
     "1",
     "programming error: no global context\ncontinuing, cross fingers\n"},
    // Wrong arguments.
    {"(vo:make-global-context 1)",
     "error wrong-type-arg vo:make-global-context: Wrong type argument in"
     " position 1 (expecting Output_def): 1"},
    {"(vo:interpret-music-expression 1 (vo:make-global-context layout))",
     "error wrong-type-arg vo:interpret-music-expression: Wrong type argument"
     " in position 1 (expecting Prob): 1"},
    {"(vo:interpret-music-expression (make-music 'SequentialMusic) (fresh-tree))",
     "error wrong-type-arg vo:interpret-music-expression: Wrong type argument"
     " in position 2 (expecting Wrong kind of Context): #<Context Score () >"},
    {"(vo:run-translator (make-music 'SequentialMusic) 'layout)",
     "error wrong-type-arg vo:run-translator: Wrong type argument in"
     " position 2 (expecting Output_def): layout"},
    {"(vo:format-output score)",
     "error wrong-type-arg vo:format-output: Wrong type argument in position"
     " 1 (expecting Wrong kind of Context): #<Context Score () >"},
  };
  check_gc_cases (cases);
}
} // namespace
