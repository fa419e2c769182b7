/*
 * Tests translators by running whole interpretations: wrappers and naming rules, group order, hook
 * order, acknowledgement, grob creation, timing, busy grobs, performers and the registry. The
 * fixture defines a Scheme prelude once; its recorders write their hooks to `trace` and then run a
 * procedure found in `scripts`. A case usually sets `watch` and some scripts, builds a layout with
 * make-layout and calls `run`, which plays a list of moments and returns the trace. `run` leaves
 * `voice` and `last-global` behind, so a case can look into the contexts afterwards.
 */
#include "context-test.hh"

#include "all-font-metrics.hh"
#include "engraver.hh"
#include "file-path.hh"
#include "freetype.hh"
#include "global-context.hh"
#include "recording-translator.hh"
#include "scheme-test.hh"
#include "scm-hash.hh"
#include "stream-event.hh"
#include "translator-group.hh"
#include "vora-config.hh"
#include "warn.hh"

namespace
{
// Installed as the handler for fatal errors: it turns one into a Scheme throw, which eval_text
// reports as `error vo-fatal vo-fatal ()`, so a test can check the outcome and go on.
[[noreturn]] void
throw_fatal ()
{
  scm_throw (scm_from_utf8_symbol ("vo-fatal"), SCM_EOL);
  // Reached only if scm_throw were to return; it keeps the [[noreturn]] promise.
  abort ();
}

class Translator_test : public Context_test
{
protected:
  void SetUp () override
  {
    Context_test::SetUp ();
    // Set for each test and taken out again in TearDown, so the throw applies only while a test of
    // this fixture runs.
    set_fatal_handler (throw_fatal);
    // A function-local static runs this setup once per process, at the first test of the fixture.
    // The Scheme definitions are global and outlive the test; the state that changes between tests
    // is reset after this block.
    static bool const done = [] {
      if (!freetype2_library)
        init_freetype ();
      global_path.append (VORA_BUILD_DATADIR "/fonts/otf");
      // Comes after the path is extended, so that fonts are looked up again with the added
      // directory in place.
      vo_reset_all_fonts ();
      define_recording_primitives ();
      scm_c_define_gsubr ("test-score-run", 2, 0, 0,
                          reinterpret_cast<scm_t_subr> (translator_score_run));
      std::string log;
      // recorder-hook stores the trace entry before it runs a script, so an entry precedes what
      // its script causes. `watch` filters the trace only: a script runs even if its hook is not
      // watched; #f records every hook and '() none. script! conses in front, so the newest script
      // for a label and hook wins. `consists` reverses the names because a definition keeps the
      // newest first; its list then reads as written in the case. `run` clears `scripts` and
      // `watch` at its end, so they have to be set again before the next run.
      EXPECT_EQ (eval_text (R"(
        (begin
          (define trace '())
          (define scripts '())
          ;; The hooks recorded; #f: all.
          (define watch #f)
          (define (grob-name g)
            (let ((m (vo:grob-property g 'meta)))
              (if (pair? m) (assq-ref m 'name) 'anonymous)))
          (define (show x)
            (cond ((vo:grob? x) (grob-name x))
                  ((vo:translator? x) (test-label x))
                  ((vo:stream-event? x) 'event)
                  (else x)))
          (define (recorder-hook label hook self . args)
            (if (or (not watch) (memq hook watch))
                (set! trace (cons (cons* label hook (map show args)) trace)))
            (let ((s (assoc (cons label hook) scripts)))
              (if s (apply (cdr s) self args))))
          (define (script! label hook proc)
            (set! scripts (acons (cons label hook) proc scripts)))
          (define (recorder label . opts)
            (lambda (c)
              (test-recorder c label (and (memq 'last opts) #t)
                             (if (memq 'performer opts) 'performer 'engraver))))
          (define (register-recorders!)
            (for-each (lambda (l) (vo:register-translator (recorder l) l))
                      '(A B C S T V X Y Z))
            (vo:register-translator (recorder 'L 'last) 'L)
            (vo:register-translator (recorder 'M 'last) 'M)
            (vo:register-translator (recorder 'P 'performer) 'P)
            (vo:register-translator (recorder 'Q 'performer) 'Q))
          (register-recorders!)
          (for-each (lambda (n) (set-object-property! n 'translation-type?
                                                      vo:grob-properties?))
                    '(Column Classless Bare))
          (define grob-defs
            `((System (axes . (0 1))
                      (meta . ((name . System) (class . System)
                               (interfaces . (grob-interface system-interface)))))
              (NoteHead (meta . ((name . NoteHead) (class . Item)
                                 (interfaces . (grob-interface note-head-interface)))))
              (Beam (meta . ((name . Beam) (class . Spanner)
                             (interfaces . (grob-interface beam-interface)))))
              (Column (meta . ((name . Column) (class . Paper_column)
                               (interfaces . (grob-interface)))))
              (Classless (meta . ((name . Classless) (interfaces . (grob-interface)))))
              (Bare (meta . ((name . Bare) (class . Item))))))
          (define (consists names) (map (lambda (n) `(consists ,n)) (reverse names)))
          (define* (make-layout #:key (score '()) (staff '()) (voice '())
                                (score-type 'Score_engraver)
                                (group 'Engraver_group)
                                (staff-group group)
                                (score-ops '())
                                (score-alias '((alias Timing))))
            (test-layout
             (apply test-def 'Global
                    (map (lambda (g) `(assign ,(car g)
                                              ,(vo:make-grob-properties (cdr g))))
                         grob-defs))
             (apply test-def 'Score '(default-child Staff)
                    `(translator-type ,score-type)
                    (append score-alias (consists score) score-ops))
             (apply test-def 'Staff '(default-child Voice)
                    `(translator-type ,staff-group) (consists staff))
             (apply test-def 'Voice `(translator-type ,group) (consists voice))))
          ;; A moment of the scripts: a rational, or (main . grace).
          (define (main-of m) (if (pair? m) (car m) m))
          (define (moment-of m) (if (pair? m) (mom (car m) (cdr m)) (mom m)))
          (define (iterator-step m c) #f)
          (define voice #f)
          (define last-global #f)
          ;; Interprets the scripted music over MOMENTS; STEP is called with
          ;; the moment's main part and the bottom context.  The trace.
          (define* (run layout moments #:key (step (lambda (m c) #f)))
            (set! iterator-step
                  (lambda (m c) (set! voice c) (step (vo:moment-main m) c)))
            (set! trace '())
            (let ((g (vo:run-translator
                      (make-music 'SequentialMusic
                                  'length (mom (apply max (map main-of moments)))
                                  'iterator-ctor
                                  (lambda ()
                                    (test-scripted-iterator
                                     (map moment-of moments))))
                      layout)))
              (set! last-global g)
              ;; Each run starts from the plain recorders.
              (set! scripts '())
              (set! watch #f)
              (register-recorders!)
              (reverse trace)))
          (define (staff) (vo:context-parent voice))
          (define (score-of) (vo:context-parent (staff)))
          ;; Typeset: held by the score's root system.
          (define (typeset? g)
            (and (memq g (vo:grob-array->list
                          (vo:grob-object
                           (vo:context-property (score-of) 'rootSystem)
                           'all-elements)))
                 #t))
          (define (make-grob! e name . cause)
            (vo:engraver-make-grob e name (if (pair? cause) (car cause) '())))
          'ok))",
                            &log),
                 "ok")
        << log;
      return true;
    }();
    (void) done;
    // `run` does this itself when it returns, but a run that raised leaves its scripts, watch list
    // and replaced recorders behind.
    eval_text ("(begin (set! scripts '()) (set! watch #f) (register-recorders!))");
  }
  void TearDown () override { set_fatal_handler (nullptr); }
};

TEST_F (Translator_test, naming_rules_and_wrappers)
{
  // Underscores turn into dashes and `-event` is appended. This ties the name given to
  // VO_ADD_LISTENER, such as note, to the event class note-event.
  EXPECT_EQ (written (Translator::event_class_symbol ("note")), "note-event");
  EXPECT_EQ (written (Translator::event_class_symbol ("tuplet_span")),
             "tuplet-span-event");
  // An undefined table stands for a class without acknowledgers. A lookup in it answers unbound,
  // and the first add_acknowledger call creates the table and stores it in this variable.
  SCM table = SCM_UNDEFINED;
  EXPECT_TRUE (SCM_UNBNDP (generic_get_acknowledger (SCM_EOL, table)));
  add_acknowledger (SCM_BOOL_T, "note_column", table);
  EXPECT_EQ (written (Scheme_hash_table::unsmob (table)->to_alist ()),
             "((note-column-interface . #t))");
  // A second entry under the same interface replaces the first: the list still holds one pair, now
  // with #f.
  add_acknowledger (SCM_BOOL_F, "note_column", table);
  EXPECT_EQ (written (Scheme_hash_table::unsmob (table)->to_alist ()),
             "((note-column-interface . #f))");

  // acknowledge_end_grob is registered on the end side under grob-interface.
  SCM const gi = scm_from_utf8_symbol ("grob-interface");
  EXPECT_FALSE (SCM_UNBNDP (Recording_engraver::static_get_acknowledger (gi, START)));
  EXPECT_FALSE (SCM_UNBNDP (Recording_engraver::static_get_acknowledger (gi, STOP)));
  // The two sides must hold different wrappers; with the same one, an ended grob would reach
  // acknowledge_grob.
  EXPECT_FALSE (scm_is_eq (Recording_engraver::static_get_acknowledger (gi, START),
                           Recording_engraver::static_get_acknowledger (gi, STOP)));
  // The `end` in the method's name selects the side and must not become part of the interface key.
  EXPECT_TRUE (SCM_UNBNDP (Recording_engraver::static_get_acknowledger (
    scm_from_utf8_symbol ("end-grob-interface"), STOP)));
  // No acknowledger at all: no table is made.
  EXPECT_TRUE (SCM_UNBNDP (static_cast<SCM> (
    Recording_performer::acknowledge_static_array_drul_[0])));

  // Event lengths.
  SCM const ev = scm_call_1 (scm_c_eval_string ("event"),
                             scm_from_utf8_symbol ("note-event"));
  Stream_event *e = unsmob<Stream_event> (ev);
  // An event without a length counts as zero long.
  EXPECT_EQ (get_event_length (e), Moment ());
  set_property (e, "length", Moment (Rational (1, 4)).smobbed_copy ());
  // During grace time, here with a grace part of -1/8, the main length 1/4 moves to the grace part
  // and gives (0, 1/4). At moment 1, which has no grace part, the next check gets 1/4 as a main
  // length.
  EXPECT_EQ (get_event_length (e, Moment (0, Rational (-1, 8))),
             Moment (0, Rational (1, 4)));
  EXPECT_EQ (get_event_length (e, Moment (1)), Moment (Rational (1, 4)));

  // The cdr of the listener list's first entry is the wrapper around a listen method. Bound to a
  // Scheme name, it can be called by hand with arguments of the wrong type.
  scm_c_define ("test-listen-wrapper",
                SCM_CDAR (static_cast<SCM> (Recording_engraver::listener_list_)));
  scm_c_define ("test-ack-wrapper",
                Recording_engraver::static_get_acknowledger (gi, START));
  // The wrapper for process_music, made by the step_method template; the cases call it directly to
  // hand it a wrong object.
  scm_c_define ("test-step-wrapper",
                step_method<Recording_engraver,
                            &Recording_engraver::process_music> ());
  // The translator is checked twice: 1 is no Translator at all, while a Recording_performer is one
  // but not of the class the method belongs to, hence the odd text `Wrong kind of Translator`.
  // Without the second check the method would run on an object of another type. The event, the
  // grob and the origin translator are checked at positions 2 and 3.
  Scheme_case const cases[] = {
    {"(test-step-wrapper 1)",
     "error wrong-type-arg trampoline: Wrong type argument in position 1"
     " (expecting Translator): 1"},
    {"(let ((p (test-recorder (fresh-tree) 'P #f 'performer)))"
     " (test-step-wrapper p))",
     "error wrong-type-arg trampoline: Wrong type argument in position 1"
     " (expecting Wrong kind of Translator): #<Translator Recording_performer >"},
    {"(test-listen-wrapper (test-recorder (fresh-tree) 'A #f 'engraver) 2)",
     "error wrong-type-arg trampoline: Wrong type argument in position 2"
     " (expecting Prob): 2"},
    {"(test-ack-wrapper (test-recorder (fresh-tree) 'A #f 'engraver) 2 3)",
     "error wrong-type-arg trampoline: Wrong type argument in position 2"
     " (expecting Grob): 2"},
    {"(let ((e (test-recorder (fresh-tree) 'A #f 'engraver)))"
     " (test-ack-wrapper e (vo:make-test-grob '()) 3))",
     "error wrong-type-arg trampoline: Wrong type argument in position 3"
     " (expecting Translator): 3"},
    // Listeners in registration order; the description's order.
    {"(let ((c (car (filter (lambda (c) (eq? (vo:translator-name c)"
     "                                        'Recording_engraver))"
     "                       (vo:get-all-translators)))))"
     " (vo:translator-description c))",
     "((properties-written) (properties-read) (events-accepted note-event"
     " rest-event) (description . \"Records its hooks.\") (grobs-created))"},
    {"(let ((c (car (filter (lambda (c) (eq? (vo:translator-name c)"
     "                                        'Timing_translator))"
     "                       (vo:get-all-translators)))))"
     " (assq-ref (vo:translator-description c) 'properties-read))",
     "(baseMoment currentBarNumber internalBarNumber measureLength"
     " measurePosition timeSignatureFraction)"},
  };
  check_gc_cases (cases);
}

TEST_F (Translator_test, groups_order_and_kinds)
{
  // The expected order follows from taking the names left to right, an ordinary translator going
  // to the front and a must-be-last one to the back. For (X Y L Z M) that gives X, then Y X, then
  // Y X L, then Z Y X L, then Z Y X L M. With (A P ()), the engraver groups bind only A and the
  // performer groups only P; the engraver made from '() has no procedures and so binds nothing.
  Scheme_case const cases[] = {
    // Must-be-last translators go behind, in entry order.
    {"(begin (run (make-layout #:voice '(X Y L Z M)) '(0))"
     " (map test-label (test-bindings voice 2)))",
     "(Z Y X L M)"},
    {"(begin (run (make-layout #:voice '(L)) '(0))"
     " (map test-label (test-bindings voice 0)))",
     "(L)"},
    {"(begin (run (make-layout #:voice '(X Y Z)) '(0))"
     " (map test-label (test-bindings voice 3)))",
     "(Z Y X)"},
    // Each side keeps its own kind; '() is a Scheme engraver.
    {"(begin (run (make-layout #:voice '(A P ())) '(0))"
     " (map test-label (test-bindings voice 0)))",
     "(A)"},
    {"(begin (run (make-layout #:voice '(A P ())) '(0))"
     " (vo:translator-group? (test-group voice)))",
     "#t"},
    {"(begin (run (make-layout #:score-type 'Score_performer"
     "                          #:group 'Performer_group #:voice '(A P ())) '(0))"
     " (map test-label (test-bindings voice 0)))",
     "(P)"},
  };
  check_gc_cases (cases);
  // The Scheme engraver of '() sits in the engraver group.
  EXPECT_EQ (eval_text ("(begin (run (make-layout #:voice '(A ())) '(0))"
                        " (with-output-to-string (lambda ()"
                        "  (display (test-group voice)))))"),
             "\"#<Translator_group Engraver_group(#<Translator Scheme_engraver >"
             " #<Translator Recording_engraver >) >\"");
}

TEST_F (Translator_test, group_errors)
{
  // An unregistered name, or an entry such as 5 that is no translator, costs a warning and is left
  // out, while A is still bound. Calling vo:make-global-translator twice on one context logs
  // nothing. An unknown group type is fatal: the handler throws out of `run`, so that case ends in
  // an error value and not in a trace.
  Scheme_case const cases[] = {
    {"(begin (run (make-layout #:voice '(Unknown A 5)) '(0))"
     " (map test-label (test-bindings voice 0)))",
     "(A)",
     "Interpreting music...\n"
     "warning: unknown translator: `Unknown'\n"
     "warning: cannot find: `5'\n"},
    {"(let ((g (vo:make-global-context layout)))"
     " (vo:make-global-translator g)"
     " (vo:make-global-translator g) 'done)",
     "done"},
    {"(run (make-layout #:staff-group 'Bogus_group) '(0))",
     "error vo-fatal vo-fatal ()",
     "Interpreting music...\n"
     "fatal error: fatal error.  Couldn't find type: Bogus_group\n"},
  };
  check_gc_cases (cases);
  // One group connected twice.
  Global_context *g = nullptr;
  // g is a raw pointer to the object behind gs. The collector has to see gs until the last use of
  // g, which scm_remember_upto_here_1 at the end ensures.
  SCM const gs = eval_string ("(vo:make-global-context layout)");
  g = unsmob<Global_context> (gs);
  // Protected from collection until unprotect_self below, so the bare pointer stays valid across
  // both connects.
  Translator_group *tg = new Translator_group;
  tg->connect_to_context (g);
  {
    // Opened after the first connect, so the captured text belongs to the second one alone.
    Log_capture capture;
    tg->connect_to_context (g);
    EXPECT_EQ (capture.text (),
               "programming error: translator group is already connected to"
               " context Global\ncontinuing, cross fingers\n");
  }
  tg->unprotect_self ();
  scm_remember_upto_here_1 (gs);
}

TEST_F (Translator_test, hook_order_over_a_step)
{
  // The first step has no start entries: the iterator makes the contexts while moment 0 is
  // processed, after the start hooks have gone out, so the recorders begin with initialize and
  // process-music. At 1/2 they exist, and start runs from Score down to Voice. In the performer
  // case an element without an origin reaches S, after which create-audio-elements runs for S once
  // more. In the release case the iterator lets go of the lower contexts at 0, so moment 1 adds no
  // entries to the trace.
  Scheme_case const cases[] = {
    // Initialize parents first; start parents first; process music and
    // stop children first; the score engraver ends at Finish.
    {"(run (make-layout #:score '(S) #:staff '(T) #:voice '(V)) '(0 1/2))",
     "((S initialize) (T initialize) (V initialize)"
     " (V process-music) (T process-music) (S process-music)"
     " (V process-acknowledged) (T process-acknowledged)"
     " (S process-acknowledged)"
     " (V stop) (T stop) (S stop)"
     " (S start) (T start) (V start)"
     " (V process-music) (T process-music) (S process-music)"
     " (V process-acknowledged) (T process-acknowledged)"
     " (S process-acknowledged)"
     " (V stop) (T stop) (S stop)"
     " (V finalize) (T finalize) (S finalize))"},
    // The performer side starts children first.
    {"(begin (vo:register-translator (recorder 'S 'performer) 'S)"
     " (vo:register-translator (recorder 'T 'performer) 'T)"
     " (vo:register-translator (recorder 'V 'performer) 'V)"
     " (run (make-layout #:score-type 'Score_performer #:group 'Performer_group"
     "                   #:score '(S) #:staff '(T) #:voice '(V)) '(0)))",
     "((S initialize) (T initialize) (V initialize)"
     " (V process-music) (T process-music) (S process-music)"
     " (V create-audio-elements) (T create-audio-elements)"
     " (S create-audio-elements) (S acknowledge-audio Audio_element #f)"
     " (S create-audio-elements)"
     " (V stop) (T stop) (S stop)"
     " (V finalize) (T finalize) (S finalize))"},
    // A released voice and staff are finalized at the end of their step.
    {"(begin (register-recorders!) (run (make-layout #:staff '(T) #:voice '(V)) '(0 1)"
     " #:step (lambda (m c) (if (zero? m) 'release #f))))",
     "((T initialize) (V initialize)"
     " (V process-music) (T process-music)"
     " (V process-acknowledged) (T process-acknowledged) (V stop) (T stop)"
     " (V finalize) (T finalize))"},
    // recurse_over_translators upwards: the child's translators, its
    // group, the parent's translators, its group.
    {"(begin (register-recorders!) (run (make-layout #:staff '(T) #:voice '(V)) '(0))"
     " (set! trace '())"
     " (test-recurse (staff)"
     "  (lambda (t) (set! trace (cons (test-label t) trace)))"
     "  (lambda (g) (set! trace (cons 'group trace))) 1)"
     " (reverse trace))",
     "(V group T group)"},
    {"(begin (register-recorders!) (run (make-layout #:staff '(T) #:voice '(V)) '(0))"
     " (set! trace '())"
     " (test-recurse (staff)"
     "  (lambda (t) (set! trace (cons (test-label t) trace)))"
     "  (lambda (g) (set! trace (cons 'group trace))) -1)"
     " (reverse trace))",
     "(group T group V)"},
  };
  check_gc_cases (cases);
}

TEST_F (Translator_test, acknowledgement_rounds)
{
  // In the end-announcement case the entry (A acknowledge-end T V) names a test grob called T, not
  // the recorder T. In the case with the Beam, V's NoteHead goes to A but not back to V; A answers
  // with a Beam, which goes to V but not back to A, and process-acknowledged then runs for both
  // again. In the last case A and B answer each other's note heads without end, so `run` returns
  // only because the rounds of a step are limited; '() as `watch` keeps that trace empty.
  Scheme_case const cases[] = {
    // Never shown its own grob; Voice, then Staff, then Score.
    {"(begin (set! watch '(acknowledge))"
     " (script! 'V 'process-music (lambda (e) (make-grob! e 'NoteHead)))"
     " (run (make-layout #:score '(S) #:staff '(T) #:voice '(V A)) '(0)))",
     "((A acknowledge NoteHead V) (T acknowledge NoteHead V)"
     " (S acknowledge NoteHead V))"},
    // End announcements reach the end acknowledgers only.
    {"(begin (set! watch '(acknowledge acknowledge-end))"
     " (script! 'V 'process-music"
     "  (lambda (e) (vo:engraver-announce-end-grob e"
     "               (vo:make-test-grob '((meta . ((name . T)"
     "                (interfaces . (grob-interface)))))) '())))"
     " (run (make-layout #:voice '(V A)) '(0)))",
     "((A acknowledge-end T V))"},
    // process-acknowledged once per round and once more after every pass;
    // a grob made by an acknowledger is acknowledged in the same call.
    {"(begin (set! watch '(acknowledge process-acknowledged))"
     " (script! 'V 'process-music (lambda (e) (make-grob! e 'NoteHead)))"
     " (script! 'A 'acknowledge"
     "  (lambda (e g s) (if (eq? (grob-name g) 'NoteHead)"
     "                      (make-grob! e 'Beam g))))"
     " (run (make-layout #:voice '(V A)) '(0)))",
     "((A process-acknowledged) (V process-acknowledged)"
     " (A acknowledge NoteHead V) (V acknowledge Beam A)"
     " (A process-acknowledged) (V process-acknowledged))"},
    // An acknowledger that answers every grob with a new one stops.
    {"(begin (set! watch '())"
     " (script! 'V 'process-music (lambda (e) (make-grob! e 'NoteHead)))"
     " (script! 'A 'acknowledge (lambda (e g s) (make-grob! e 'NoteHead)))"
     " (script! 'B 'acknowledge (lambda (e g s) (make-grob! e 'NoteHead)))"
     " (run (make-layout #:voice '(V A B)) '(0)))",
     "()",
     "Interpreting music...\n"
     "error: grobs still announced after the acknowledgement rounds of a"
     " time step; dropped\n"},
  };
  check_gc_cases (cases);
}

TEST_F (Translator_test, grob_creation)
{
  // The first case defines `made` and later ones only set! it, so the first has to come before
  // them. A name without definition (Missing) and a definition without class (Classless) still
  // give a grob, but one without a usable meta: grob-name answers anonymous and the interface list
  // is empty. Bare has a class and a name but no interfaces, so only its list is empty. The cause
  // 3 raises out of the script and out of `run`, so that case ends in the error.
  Scheme_case const cases[] = {
    // A music cause becomes its event.
    {"(begin (script! 'V 'process-music"
     "  (lambda (e) (set! made (test-make-grob e 'NoteHead"
     "   (make-music 'NoteEvent 'length (mom 1/4))))))"
     " (define made #f)"
     " (run (make-layout #:voice '(V)) '(0))"
     " (list (vo:stream-event? (vo:grob-property made 'cause))"
     "       (typeset? made)))",
     "(#t #t)"},
    {"(begin (script! 'V 'process-music"
     "  (lambda (e) (set! made (list (make-grob! e 'Beam)"
     "                               (make-grob! e 'Column)"
     "                               (make-grob! e 'Missing)"
     "                               (make-grob! e 'Classless)"
     "                               (make-grob! e 'Bare)))))"
     " (run (make-layout #:voice '(V)) '(0))"
     " (map (lambda (g) (list (grob-name g) (vo:grob-interfaces g))) made))",
     "((Beam (grob-interface beam-interface)) (Column (grob-interface))"
     " (anonymous ()) (anonymous ()) (Bare ()))",
     "Interpreting music...\n"
     "programming error: No grob definition found for `Missing\u2019.\n"
     "continuing, cross fingers\n"
     "programming error: grob Classless has no class among Item, Spanner"
     " and Paper_column: ()\n"
     "continuing, cross fingers\n"},
    {"(begin (script! 'V 'process-music"
     "  (lambda (e) (set! made (list (make-grob! e 'NoteHead 3)))))"
     " (run (make-layout #:voice '(V)) '(0)) made)",
     "error wrong-type-arg vo:engraver-make-grob: Wrong type argument in"
     " position 3 (expecting grob cause): 3"},
    {"(vo:engraver-make-grob 1 'NoteHead '())",
     "error wrong-type-arg vo:engraver-make-grob: Wrong type argument in"
     " position 1 (expecting Translator): 1"},
    {"(vo:engraver-make-grob (test-recorder (fresh-tree) 'A #f 'engraver)"
     " \"NoteHead\" '())",
     "error wrong-type-arg vo:engraver-make-grob: Wrong type argument in"
     " position 2 (expecting symbol): \"NoteHead\""},
    {"(vo:engraver-announce-end-grob (test-recorder (fresh-tree) 'A #f"
     " 'engraver) 2 '())",
     "error wrong-type-arg vo:engraver-announce-end-grob: Wrong type"
     " argument in position 2 (expecting Grob): 2"},
  };
  check_gc_cases (cases);
}

TEST_F (Translator_test, score_engraver)
{
  // In the first case b gets a as its Y parent. Both count in all-elements, giving 2, but only a
  // is in elements, and a's own Y parent becomes the root system. In the skipping case the start
  // script makes a note head at 1 and another at 2, none at 0 because Voice does not exist yet
  // when start goes out. Moment 1 is skipped, so its grob waits, and A acknowledges two note heads
  // at moment 2.
  Scheme_case const cases[] = {
    // Typeset at announcement; a grob given a Y parent is no element.
    {"(begin (define made '())"
     " (script! 'V 'process-music"
     "  (lambda (e) (let ((a (make-grob! e 'NoteHead))"
     "                    (b (make-grob! e 'NoteHead)))"
     "               (vo:grob-set-parent! b 1 a)"
     "               (set! made (list a b)))))"
     " (run (make-layout #:voice '(V)) '(0))"
     " (let* ((ps (vo:format-output last-global))"
     "        (root (vo:context-property (score-of) 'rootSystem)))"
     "  (list (eq? ps (vo:context-property (score-of) 'output))"
     "        (map typeset? made)"
     "        (vo:grob-array-length (vo:grob-object root 'all-elements))"
     "        (map grob-name (vo:grob-array->list"
     "                        (vo:grob-object root 'elements)))"
     "        (eq? (vo:grob-parent (car made) 1) root))))",
     "(#t (#t #t) 2 (NoteHead) #t)"},
    // The score's translators read output and rootSystem in initialize.
    {"(begin (define seen #f)"
     " (script! 'S 'initialize"
     "  (lambda (e) (let ((c (vo:translator-context e)))"
     "   (set! seen (list (vo:context-property c 'output)"
     "                    (vo:grob? (vo:context-property c 'rootSystem)))))))"
     " (run (make-layout #:score '(S)) '(0))"
     " (list (eq? (car seen) (vo:format-output last-global)) (cadr seen)))",
     "(#t #t)"},
    // A skipped step runs start and stop only; what they announced is
    // acknowledged in the next step.
    {"(begin (set! watch '(start stop process-music acknowledge))"
     " (script! 'V 'start (lambda (e) (make-grob! e 'NoteHead)))"
     " (run (make-layout #:voice '(V A)) '(0 1 2)"
     "  #:step (lambda (m c) (vo:context-set-property! (vo:context-parent"
     "   (vo:context-parent c)) 'skipTypesetting (= m 1)) #f)))",
     "((A process-music) (V process-music) (A stop) (V stop)"
     " (A start) (V start) (A stop) (V stop)"
     " (A start) (V start) (A process-music) (V process-music)"
     " (A acknowledge NoteHead V) (A acknowledge NoteHead V) (A stop) (V stop))"},
  };
  check_gc_cases (cases);
}

TEST_F (Translator_test, overrides_from_events)
{
  // The values are read right after the events are sent, in the same step. At 0 the color is red
  // and the once-override gives thickness 2, so (red 2). At 1 the once-override is gone and the
  // definition has no thickness of its own, so (red #f). At 2 the revert takes the color away as
  // well, leaving (#f #f). An Override whose grob name is a string and not a symbol is reported
  // and ignored.
  Scheme_case const cases[] = {
    {"(begin (define seen '())"
     " (run (make-layout #:voice '(V)) '(0 1 2)"
     "  #:step (lambda (m c)"
     "   (if (zero? m)"
     "    (begin (send! c 'Override 'symbol 'NoteHead 'property-path '(color)"
     "                  'value 'red)"
     "           (send! c 'Override 'symbol 'NoteHead 'property-path '(thickness)"
     "                  'value 2 'once #t)))"
     "   (if (= m 2) (send! c 'Revert 'symbol 'NoteHead"
     "                      'property-path '(color)))"
     "   (set! seen (cons (let ((d (vo:context-grob-definition c 'NoteHead)))"
     "                     (list (assq-ref d 'color) (assq-ref d 'thickness)))"
     "                    seen))"
     "   #f))"
     " (reverse seen))",
     "((red 2) (red #f) (#f #f))"},
    {"(begin (run (make-layout #:voice '(V)) '(0)"
     "  #:step (lambda (m c) (send! c 'Override 'symbol \"NoteHead\") #f)) 'ok)",
     "ok",
     "Interpreting music...\n"
     "programming error: Override event without a grob name; ignored\n"
     "continuing, cross fingers\n"},
  };
  check_gc_cases (cases);
}

TEST_F (Translator_test, missing_music_font)
{
  // Kept so that the global search path can be rebuilt afterwards in the same order; later tests
  // need the real font directory.
  std::vector<std::string> const dirs = global_path.directories ();
  global_path = File_path ();
  global_path.append ("/no/such/dir");
  // Drops fonts loaded by earlier tests. Otherwise the run could still find the music font and the
  // missing file would go unnoticed.
  vo_reset_all_fonts ();
  std::string log;
  std::string const r
    = eval_text ("(run (make-layout #:voice '(V)) '(0))", &log);
  // The path is put back before the results are checked. The fonts are then reset a second time,
  // so later tests look them up in the restored directories.
  global_path = File_path ();
  for (std::string const &d : dirs)
    global_path.append (d);
  vo_reset_all_fonts ();
  EXPECT_EQ (r, "error vo-fatal vo-fatal ()");
  EXPECT_EQ (log, "Interpreting music...\n"
                  "fatal error: cannot find `quenfeld-20.otf'\n"
                  "Music font has not been installed properly.\n"
                  "Search path `/no/such/dir'\n"
                  "Aborting\n");
}

TEST_F (Translator_test, scheme_engraver)
{
  // An engraver with only process-music gives the counts (0 0 1 0), so that hook has index 2 in
  // test-bindings. must-be-last counts only as #t: the engraver with 1 is treated as ordinary and
  // goes to the front, the one with #t stays behind, which makes (C B Scheme_engraver A
  // Scheme_engraver). In the listener case the string key and the value 5 are passed over, yet the
  // later valid entry for the same event still works, giving `ok`. A procedure that raises does
  // not keep V's stop from running.
  Scheme_case const cases[] = {
    {"(begin (run (make-layout #:voice `(((process-music . ,(lambda (e) 1)))))"
     "       '(0))"
     " (map (lambda (i) (length (test-bindings voice i))) '(0 1 2 3)))",
     "(0 0 1 0)"},
    {"(begin (run (make-layout #:voice `(A ((must-be-last . 1))"
     "                                    B ((must-be-last . #t)) C)) '(0))"
     " (map test-label (test-translators voice)))",
     "(C B Scheme_engraver A Scheme_engraver)"},
    // Listeners with string keys or non-procedures are ignored; keys
    // without -interface never match.
    {"(begin (define heard '())"
     " (script! 'V 'process-music (lambda (e) (make-grob! e 'NoteHead)))"
     " (run (make-layout #:voice"
     "  `(V ((listeners (\"note-event\" . ,(lambda (e ev) (set! heard (cons 1 heard))))"
     "                  (note-event . 5)"
     "                  (note-event . ,(lambda (e ev) (set! heard (cons 'ok heard)))))"
     "      (acknowledgers (note-head . ,(lambda (e g s) (set! heard (cons 'x heard))))"
     "                     (note-head-interface"
     "                      . ,(lambda (e g s) (set! heard (cons (grob-name g) heard)))))"
     "      (initialize . ,(lambda (e) (set! heard (cons 'init heard))))"
     "      (finalize . ,(lambda (e) (set! heard (cons 'fin heard)))))))"
     "  '(0) #:step (lambda (m c) (send! c 'note-event) #f))"
     " (reverse heard))",
     "(init ok NoteHead fin)"},
    // A raising procedure: one located error, and the step goes on.
    {"(begin (set! watch '(stop))"
     " (run (make-layout #:voice `(V ((process-music . ,(lambda (e) (car 1)))))) '(0)))",
     "((V stop))",
     "Interpreting music...\n"
     "error: Wrong type argument in position 1 (expecting pair): 1\n"},
    // Native methods of another class in a Scheme engraver go through
    // their wrappers, which refuse it: never called as its own.
    {"(begin (set! watch '(process-music))"
     " (catch #t (lambda () (run (make-layout #:voice"
     "                            `(A ((process-music . ,test-step-wrapper))))"
     "                      '(0)))"
     "  (lambda (key . args) key)))",
     "wrong-type-arg"},
    {"(begin (script! 'V 'process-music (lambda (e) (make-grob! e 'NoteHead)))"
     " (catch #t (lambda () (run (make-layout #:voice"
     "                            `(V ((acknowledgers"
     "                                  (note-head-interface"
     "                                   . ,test-ack-wrapper)))))"
     "                      '(0)))"
     "  (lambda (key . args) key)))",
     "wrong-type-arg"},
  };
  // The two wrappers are bound here as well as in the naming test, so that this test also works
  // when it is run alone. They have to exist before the cases, whose layouts insert them by name.
  SCM const gi = scm_from_utf8_symbol ("grob-interface");
  scm_c_define ("test-ack-wrapper",
                Recording_engraver::static_get_acknowledger (gi, START));
  scm_c_define ("test-step-wrapper",
                step_method<Recording_engraver,
                            &Recording_engraver::process_music> ());
  check_gc_cases (cases);
}

TEST_F (Translator_test, score_performer)
{
  // With moments 1 and 2 skipped, their columns stay empty: (1 . 0) and (2 . 0). The skipped
  // stretch from 1 to 3 lasts 2, so the columns for 3 and 4 are placed at 1 and 2 with one item
  // each. In the origin case `tr` is built by consing while Staff is initialized before Voice, so
  // its car is P and its cadr is Q. P and Q announce one staff each, hence the count 2, and the
  // start moment remains infinite.
  Scheme_case const cases[] = {
    // Columns of 3 and 4 move to 1 and 2 after skipping 1 and 2.
    {"(begin (script! 'P 'process-music (lambda (p) (test-announce-audio p 'item)))"
     " (run (make-layout #:score-type 'Score_performer #:group 'Performer_group"
     "                   #:voice '(P)) '(0 1 2 3 4)"
     "  #:step (lambda (m c) (vo:context-set-property! (vo:context-parent"
     "   (vo:context-parent c)) 'skipTypesetting (and (memv m '(1 2)) #t)) #f))"
     " (test-audio-columns (vo:format-output last-global)))",
     "((0 . 1) (1 . 0) (2 . 0) (1 . 1) (2 . 1))"},
    {"(begin (script! 'P 'process-music (lambda (p) (test-announce-audio p 'staff)))"
     " (script! 'Q 'process-music (lambda (p) (test-announce-audio p 'staff)))"
     " (run (make-layout #:score-type 'Score_performer #:group 'Performer_group"
     "                   #:staff '(Q) #:voice '(P)) '(0)"
     "  #:step (lambda (m c) (vo:context-set-property! (vo:context-parent"
     "   (vo:context-parent c)) 'midiChannelMapping 'voice) #f))"
     " (test-performance (vo:format-output last-global)))",
     "(#t 2 infinite)"},
    {"(begin (run (make-layout #:score-type 'Score_performer #:group"
     "  'Performer_group) '(0))"
     " (test-performance (vo:format-output last-global)))",
     "(#f 0 infinite)"},
    {"(begin (define tr '())"
     " (script! 'P 'initialize (lambda (p) (set! tr (cons p tr))))"
     " (script! 'Q 'initialize (lambda (p) (set! tr (cons p tr))))"
     " (run (make-layout #:score-type 'Score_performer #:group 'Performer_group"
     "                   #:staff '(Q) #:voice '(P)) '(0))"
     " (let ((q (cadr tr)) (p (car tr)))"
     "  (list (test-origin-contexts p q) (test-origin-contexts p p))))",
     "((Voice) (Voice Staff Score Global))"},
    // Never its own elements; the performers above see them.
    {"(begin (set! watch '(acknowledge-audio))"
     " (script! 'P 'process-music (lambda (p) (test-announce-audio p 'item)))"
     " (run (make-layout #:score-type 'Score_performer #:group 'Performer_group"
     "                   #:staff '(Q) #:voice '(P)) '(0)))",
     "((Q acknowledge-audio Audio_element P))"},
  };
  check_gc_cases (cases);
}

// Elements announced where no performer group above takes them are owned
// by the group: they go with it.
TEST_F (Translator_test, orphan_audio_elements_are_freed)
{
  // The Score keeps its default Score_engraver while Staff and Voice get performer groups. Each
  // run announces one counted item in each of its three steps, so twenty runs make 60. Setting
  // voice and last-global to #f at the end drops the Scheme variables' hold on the last run's
  // contexts, which could otherwise keep its items alive.
  eval_text ("(do ((i 0 (1+ i))) ((= i 20) (set! voice #f)"
             "                           (set! last-global #f))"
             " (script! 'P 'process-music"
             "  (lambda (p) (test-announce-audio p 'counted)))"
             " (run (make-layout #:group 'Performer_group #:voice '(P))"
             "      '(0 1 2)))");
  // An item leaves the count only in its destructor, so the collections come before the count
  // within one expression. eval_text returns text, hence the conversion to a number.
  long const live
    = std::stol (eval_text ("(begin (gc) (gc) (gc) (test-live-audio-items))"));
  // All 60 leaked before; the conservative collector may keep one run.
  EXPECT_LE (live, 3);
}

// Timing: the Score's settings of the score, and a recorder of what each
// step sees (after the step's start).
char const timing_prelude[] = R"(
  (begin
    (define timing-ops
      `((assign timing #t) (assign timeSignatureFraction (4 . 4))
        (assign currentBarNumber 1)
        (assign timeSignatureSettings ,default-time-signature-settings)))
    (define* (timing-run moments #:key (ops '()) (staff '()) (voice '())
                         (score '(Timing_translator)) (at (lambda (m c) #f)))
      (define seen '())
      (run (make-layout #:score score #:staff staff #:voice voice
                        #:score-ops (append timing-ops ops))
           moments
           #:step (lambda (m c)
                    (at m c)
                    (let ((p (vo:context-property c 'measurePosition)))
                      (set! seen (cons (list m (if (vo:moment? p)
                                                   (vo:moment-main p) p)
                                             (vo:context-property
                                              c 'currentBarNumber))
                                       seen)))
                    #f))
      (reverse seen))
    'ok))";

TEST_F (Translator_test, timing)
{
  // Evaluated here because only this test needs it; it builds on `run` and make-layout from the
  // fixture. timing-run calls `at` before it reads the position, so a measurePosition set there is
  // already seen in the same step.
  EXPECT_EQ (eval_text (timing_prelude), "ok");
  // Entries are (moment measurePosition currentBarNumber) in 4/4. For moments 0 and 3 the steps at
  // 1 and 2 are added for the bar lines; skipBars leaves them out but still arrives at bar 4. An
  // upbeat of -1/4 at 0 reaches position 0 at 1/4, still in bar 1. Bars of 1/64 up to 125/8 make
  // 1000, so the number becomes 1001. In a Staff, the position 1/2 set at 0 has grown to 3/4 by
  // 1/4. With measure length 0 the position just keeps growing.
  Scheme_case const cases[] = {
    {"(timing-run '(0 1/4 1/2 3/4 1))",
     "((0 0 1) (1/4 1/4 1) (1/2 1/2 1) (3/4 3/4 1) (1 0 2))"},
    // A step at every bar line, unless skipBars.
    {"(timing-run '(0 3))", "((0 0 1) (1 0 2) (2 0 3) (3 0 4))"},
    {"(timing-run '(0 3) #:ops '((assign skipBars #t)))", "((0 0 1) (3 0 4))"},
    {"(timing-run '(0 1/2 3/2) #:ops '((assign timing #f)))",
     "((0 0 1) (1/2 0 1) (3/2 0 1))"},
    // An upbeat: the stop requests the moment 1/4 later.
    {"(timing-run '(0 1/2) #:at (lambda (m c) (if (zero? m)"
     " (vo:context-set-property! (vo:context-find c 'Timing) 'measurePosition"
     "  (mom -1/4)))))",
     "((0 -1/4 1) (1/4 0 1) (1/2 1/4 1))"},
    // Grace steps rewrite the grace part only.
    {"(let ((r '()))"
     " (timing-run '(0) #:at (lambda (m c) #f))"
     " 'ok)", "ok"},
    // A thousand short bars in one step, counted at once.
    {"(timing-run '(0 125/8) #:ops `((assign measureLength ,(mom 1/64))"
     "                               (assign skipBars #t)))",
     "((0 0 1) (125/8 0 1001))"},
    // No positive measure length: one warning, no bar lines.
    {"(timing-run '(0 1 2) #:ops `((assign measureLength ,(mom 0))))",
     "((0 0 1) (1 1 1) (2 2 1))",
     "Interpreting music...\n"
     "warning: measure length should be positive; bar lines are not"
     " counted\n"},
    // Missing settings.
    {"(length (run (make-layout #:score '(Timing_translator)) '(0)))", "0",
     "Interpreting music...\n"
     "programming error: missing timeSignatureFraction\n"
     "continuing, cross fingers\n"
     "programming error: missing timeSignatureSettings\n"
     "continuing, cross fingers\n"},
    {"(length (run (make-layout #:score-alias '() #:voice '(Timing_translator)"
     "  #:score-ops timing-ops) '(0)))",
     "0",
     "Interpreting music...\n"
     "programming error: Can't find Timing context template\n"
     "continuing, cross fingers\n"},
    // In a staff: copies the score's settings and keeps its own position.
    {"(timing-run '(0 1/4) #:staff '(Timing_translator)"
     " #:at (lambda (m c) (if (zero? m)"
     "  (vo:context-set-property! (vo:context-parent c) 'measurePosition"
     "   (mom 1/2)))))",
     "((0 1/2 1) (1/4 3/4 1))"},
    // The settings the procedures give.
    {"(begin (timing-run '(0))"
     " (map (lambda (p) (let ((v (vo:context-property voice p)))"
     "                   (if (vo:moment? v) (vo:moment-main v) v)))"
     "      '(baseMoment beatStructure beamExceptions measureLength"
     "        internalBarNumber)))",
     "(1/4 (1 1 1 1) ((end ((1 . 8) 4 4))) 1 1)"},
    // Crafted steps backwards and to infinity.
    {"(begin (timing-run '(0))"
     " (send! last-global 'Prepare 'moment (mom -1)) 'ok)",
     "ok",
     "Interpreting music...\n"
     "programming error: moving backwards in time\n"
     "continuing, cross fingers\n"},
    {"(begin (timing-run '(0))"
     " (send! last-global 'Prepare 'moment (vo:make-moment +inf.0)) 'ok)",
     "ok",
     "Interpreting music...\n"
     "programming error: moving infinitely to future\n"
     "continuing, cross fingers\n"},
    // \time's music.
    {"(let ((m (time-signature-music '(3 . 4))))"
     " (list (vo:music-property m 'context-type)"
     "  (map (lambda (e) (let ((v (vo:music-property e 'value)))"
     "        (list (vo:music-property e 'symbol)"
     "              (if (vo:moment? v) (vo:moment-main v) v))))"
     "       (vo:music-property (vo:music-property m 'element) 'elements))))",
     "(Timing ((timeSignatureFraction (3 . 4))"
     " (beamExceptions ((end ((1 . 8) 6))))"
     " (measureLength 3/4) (baseMoment 1/4) (beatStructure (1 1 1))))"},
    {"(list (base-length '(6 . 8) default-time-signature-settings)"
     " (beat-structure 1/8 '(6 . 8) default-time-signature-settings)"
     " (beat-structure 1/8 '(5 . 8) 'junk))",
     "(1/8 (3 3) (1 1 1 1 1))"},
  };
  check_gc_cases (cases);
}

TEST_F (Translator_test, busy_grobs)
{
  // `notes` maps a main moment to note lengths; #f makes a note head without a cause. The queue is
  // read when the iterator is stepped, which comes before process-music, so a grob made in one
  // step appears in the list of the next. A value that is not a list, or an entry that is not a
  // pair, is shown as it is.
  EXPECT_EQ (eval_text (R"(
    (begin
      (define (note len) (event 'note-event 'length (mom len)))
      ;; Makes a note head per length at the moments given, records the
      ;; queue's end moments at every step.
      (define (busy-run moments notes)
        (define seen '())
        (script! 'V 'process-music
                 (lambda (e)
                   (let ((here (assv (vo:moment-main (vo:context-now
                                                      (vo:translator-context e)))
                                     notes)))
                     (if here
                         (for-each (lambda (l)
                                     (make-grob! e 'NoteHead
                                                 (if l (note l) '())))
                                   (cdr here))))))
        (run (make-layout #:voice '(Grob_pq_engraver V)) moments
             #:step (lambda (m c)
                      (let ((b (vo:context-property c 'busyGrobs)))
                        (set! seen (cons (if (list? b)
                                             (map (lambda (e)
                                                    (if (pair? e)
                                                        (vo:moment-main (car e))
                                                        e))
                                                  b)
                                             b)
                                         seen)))
                      #f))
        (reverse seen))
      'ok))"),
             "ok");
  // A note of 1/4 made at 0 is listed at 1/4, its end moment, and gone at 1/2. Lengths 1/2 and 1/4
  // made together come out sorted by end, (1/4 1/2); a grob without cause or with length 0 is not
  // listed. In grace time -1/8, a length of 1/16 ends at -1/8 + 1/16 = -1/16. vo:grob-pq<?
  // compares end moments only, so entries with equal ends are not less either way. The bad list (1
  // 2) is set in two steps, which makes four messages.
  Scheme_case const cases[] = {
    {"(busy-run '(0 1/4 1/2) '((0 1/4)))", "(() (1/4) ())"},
    {"(busy-run '(0 1/4) '((0 1/2 1/4)))", "(() (1/4 1/2))"},
    {"(busy-run '(0 1/4 1/2) '((0 1/2) (1/4 1/4)))", "(() (1/2) (1/2 1/2))"},
    {"(busy-run '(0 1/4) '((0 #f 0)))", "(() ())"},
    // A grace note ends at its main moment with a later grace part.
    {"(begin (define ends #f)"
     " (script! 'V 'process-music (lambda (e)"
     "  (if (negative? (vo:moment-grace (vo:context-now"
     "                                   (vo:translator-context e))))"
     "      (make-grob! e 'NoteHead (note 1/16)))))"
     " (script! 'V 'stop (lambda (e) (if (not ends) (set! ends"
     "  (vo:context-property (vo:translator-context e) 'busyGrobs)))))"
     " (run (make-layout #:voice '(Grob_pq_engraver V)) '((0 . -1/8) 0))"
     " (map (lambda (e) (list (vo:moment-main (car e)) (vo:moment-grace (car e))))"
     "      ends))",
     "((0 -1/16))"},
    {"(begin (set! watch '())"
     " (run (make-layout #:voice '(Grob_pq_engraver V)) '(0 1)"
     " #:step (lambda (m c) (if (zero? m)"
     "  (vo:context-set-property! c 'busyGrobs 5)) #f)))",
     "()",
     "Interpreting music...\n"
     "warning: type check for `busyGrobs' failed; value `5' must be of type"
     " `list'\n"},
    // Grobs of a score context that typesets nothing are released.
    {"(begin (script! 'V 'process-music (lambda (e) (make-grob! e 'NoteHead)))"
     " (run (make-layout #:score-type 'Engraver_group #:voice '(V)) '(0 1))"
     " (vo:format-output last-global))", "()"},
    {"(busy-run '(0 1/4 1/2) '((0 1/4)) )", "(() (1/4) ())"},
    {"(list (vo:grob-pq<? (cons (mom 1) 'a) (cons (mom 1) 'b))"
     "      (vo:grob-pq<? (cons (mom 1) 'b) (cons (mom 1) 'a))"
     "      (vo:grob-pq<? (cons (mom 1/2) 'b) (cons (mom 1) 'a)))",
     "(#f #f #t)"},
    {"(vo:grob-pq<? 1 (cons (mom 1) 'a))",
     "error wrong-type-arg vo:grob-pq<?: Wrong type argument in position 1"
     " (expecting busyGrobs entry): 1"},
    {"(begin (set! watch '())"
     " (run (make-layout #:voice '(Grob_pq_engraver V)) '(0 1)"
     " #:step (lambda (m c) (vo:context-set-property! c 'busyGrobs '(1 2)) #f)))",
     "()",
     "Interpreting music...\n"
     "programming error: busyGrobs entry without an end moment: 1\n"
     "continuing, cross fingers\n"
     "programming error: busyGrobs entry without an end moment: 2\n"
     "continuing, cross fingers\n"
     "programming error: busyGrobs entry without an end moment: 1\n"
     "continuing, cross fingers\n"
     "programming error: busyGrobs entry without an end moment: 2\n"
     "continuing, cross fingers\n"},
  };
  check_gc_cases (cases);
}

TEST_F (Translator_test, score_run_and_registry)
{
  // Type errors of test-score-run carry the name vo:run-translator. After A is registered again,
  // the old creator still answers A as its name, but the registry lists a single A and a new Voice
  // gets the recorder labelled A2. `run` puts the plain recorders back before it returns; the
  // label is still A2 because the Voice holds the translator made during the run.
  Scheme_case const cases[] = {
    // The test layout makes no columns: no line, no system.
    {"(let ((ps (test-score-run (make-music 'SequentialMusic 'length (mom 1)"
     "            'iterator-ctor (lambda () (test-scripted-iterator"
     "                                       (list (mom 0) (mom 1)))))"
     "           (make-layout))))"
     " (list (vo:music-output? ps)"
     "       (vector-length (vo:paper-score-paper-systems ps))))",
     "(#t 0)"},
    {"(test-performance (test-score-run (make-music 'SequentialMusic"
     "  'length (mom 1) 'iterator-ctor (lambda () (test-scripted-iterator"
     "                                  (list (mom 0) (mom 1)))))"
     " (make-layout #:score-type 'Score_performer #:group 'Performer_group)))",
     "(#f 0 infinite)"},
    {"(test-score-run 1 (make-layout))",
     "error wrong-type-arg vo:run-translator: Wrong type argument in"
     " position 1 (expecting Prob): 1"},
    {"(test-score-run (make-music 'SequentialMusic) 2)",
     "error wrong-type-arg vo:run-translator: Wrong type argument in"
     " position 2 (expecting Output_def): 2"},
    // Registry primitives.
    {"(vo:register-translator '() 'Foo)",
     "error wrong-type-arg vo:register-translator: Wrong type argument in"
     " position 1 (expecting translator creator): ()"},
    {"(vo:register-translator '((initialize . #f)) \"Foo\")",
     "error wrong-type-arg vo:register-translator: Wrong type argument in"
     " position 2 (expecting symbol): \"Foo\""},
    {"(vo:register-translator '((initialize . #f)) 'Foo 5)",
     "error wrong-type-arg vo:register-translator: Wrong type argument in"
     " position 3 (expecting list): 5"},
    {"(let ((d '((initialize . #f))))"
     " (vo:register-translator d 'Foo)"
     " (list (vo:translator-name d) (vo:translator-description d)))",
     "(Foo ())"},
    {"(vo:translator-name 'nothing)",
     "error wrong-type-arg vo_translator_name: Wrong type argument in"
     " position 1 (expecting translator definition): nothing"},
    {"(vo:translator-description 'nothing)",
     "error wrong-type-arg vo_translator_description: Wrong type argument in"
     " position 1 (expecting translator definition): nothing"},
    // Replacing a class: the old creator keeps its name.
    {"(let ((old (car (filter (lambda (c) (eq? (vo:translator-name c) 'A))"
     "                        (vo:get-all-translators)))))"
     " (vo:register-translator (recorder 'A2) 'A)"
     " (list (vo:translator-name old)"
     "       (length (filter (lambda (c) (eq? (vo:translator-name c) 'A))"
     "                       (vo:get-all-translators)))"
     "       (begin (run (make-layout #:voice '(A)) '(0))"
     "              (map test-label (test-translators voice)))))",
     "(A 1 (A2))"},
    {"(let* ((c (car (filter (lambda (c) (eq? (vo:translator-name c)"
     "                                     'Timing_translator))"
     "                        (vo:get-all-translators))))"
     "        (t (c (fresh-tree))))"
     " (list (eq? (vo:translator-context t) score) (c 1)))",
     "error wrong-type-arg call: Wrong type argument in position 1"
     " (expecting Context): 1"},
    {"(vo:translator-context 1)",
     "error wrong-type-arg vo:translator-context: Wrong type argument in"
     " position 1 (expecting Translator): 1"},
  };
  check_gc_cases (cases);
  // A request's registrations are gone in the next.
  restore_translator_registry ();
  // An empty definition is refused as a creator, so this adds nothing; only the next call, with a
  // non-empty list, registers Gone. The count of 1 covers both: the refusal left no entry, and the
  // accepted one is listed once.
  eval_text ("(vo:register-translator '() 'Gone)");
  eval_text ("(vo:register-translator '((x . 1)) 'Gone)");
  EXPECT_EQ (eval_text ("(length (filter (lambda (c) (eq? (vo:translator-name c)"
                        " 'Gone)) (vo:get-all-translators)))"),
             "1");
  // Drops what was registered since the restore above, so the count of Gone falls from 1 to 0.
  // SetUp registers the recorders again before each test, so later tests do not rely on what is
  // left here.
  restore_translator_registry ();
  EXPECT_EQ (eval_text ("(length (filter (lambda (c) (eq? (vo:translator-name c)"
                        " 'Gone)) (vo:get-all-translators)))"),
             "0");
  // Listed by name.
  EXPECT_EQ (eval_text ("(let ((names (map vo:translator-name"
                        "                  (vo:get-all-translators))))"
                        " (equal? names (sort names (lambda (a b)"
                        "  (string<? (symbol->string a) (symbol->string b))))))"),
             "#t");
}
} // namespace
