// The staff-structure engravers over scripted time steps: a test layout
// with Score, StaffGroup, Staff and Voice, recorders beside the real
// engravers, and a fresh command column set by the test at every step
// (the column engraver of the real layout is not part of these runs).
// The multi-measure rest, measure grouping, mark, tempo mark and text
// engravers run here too, over crafted events: these steps have no
// musical column unless a test sets one, and test grobs stand in for
// what their objects hang on.

#include "context-test.hh"

#include "all-font-metrics.hh"
#include "file-path.hh"
#include "freetype.hh"
#include "grob-array.hh"
#include "recording-translator.hh"
#include "scheme-test.hh"
#include "vora-config.hh"
#include "warn.hh"

namespace
{
SCM
array_ordered (SCM a)
{
  Grob_array *ga = unsmob<Grob_array> (a);
  return ga ? scm_from_bool (ga->ordered ()) : SCM_BOOL_F;
}

[[noreturn]] void
throw_fatal ()
{
  scm_throw (scm_from_utf8_symbol ("vo-fatal"), SCM_EOL);
  abort ();
}

class Staff_engravers : public Context_test
{
protected:
  void SetUp () override
  {
    Context_test::SetUp ();
    set_fatal_handler (throw_fatal);
    static bool const done = [] {
      if (!freetype2_library)
        init_freetype ();
      global_path.append (VORA_BUILD_DATADIR "/fonts/otf");
      vo_reset_all_fonts ();
      define_recording_primitives ();
      scm_c_define_gsubr ("test-ordered?", 1, 0, 0,
                          reinterpret_cast<scm_t_subr> (array_ordered));
      std::string log;
      EXPECT_EQ (eval_text (R"(
        (begin
          (define scripts '())
          (define (recorder-hook label hook self . args)
            (let ((s (assoc (cons label hook) scripts)))
              (if s (apply (cdr s) self args))))
          (define (script! label hook proc)
            (set! scripts (acons (cons label hook) proc scripts)))
          (define (register-recorders!)
            (for-each (lambda (l)
                        (vo:register-translator
                         (lambda (c) (test-recorder c l #f 'engraver)) l))
                      '(S G T V)))
          (register-recorders!)
          (for-each (lambda (n)
                      (set-object-property! n 'translation-type?
                                            vo:grob-properties?))
                    '(Other TestTime TestClef TestBar TestAlignment TestRest))
          (define (spanner name . ifaces)
            `(,name (meta . ((name . ,name) (class . Spanner)
                             (interfaces . (grob-interface spanner-interface
                                            ,@ifaces))))))
          (define grob-defs
            `((System (axes . (0 1))
                      (meta . ((name . System) (class . System)
                               (interfaces . (grob-interface system-interface)))))
              ,(spanner 'StaffSymbol 'staff-symbol-interface)
              ,(append (spanner 'VerticalAxisGroup 'axis-group-interface
                                'hara-kiri-group-spanner-interface)
                       '((axes . (1))))
              ,(append (spanner 'VerticalAlignment 'align-interface
                                'axis-group-interface)
                       '((axes . (1))))
              ,(spanner 'StaffGrouper 'staff-grouper-interface)
              (NoteHead (meta . ((name . NoteHead) (class . Item)
                                 (interfaces . (grob-interface
                                                rhythmic-head-interface
                                                note-head-interface)))))
              (Script (meta . ((name . Script) (class . Item)
                               (interfaces . (grob-interface
                                              outside-staff-interface)))))
              (Other (meta . ((name . Other) (class . Item)
                              (interfaces . (grob-interface)))))
              ,@(map (lambda (n) (spanner n 'system-start-delimiter-interface
                                          'side-position-interface))
                     '(SystemStartBar SystemStartBrace SystemStartBracket
                       SystemStartSquare))
              (BarLine (allow-span-bar . #t)
                       (meta . ((name . BarLine) (class . Item)
                                (interfaces . (grob-interface item-interface
                                               bar-line-interface)))))
              (SpanBar (meta . ((name . SpanBar) (class . Item)
                                (interfaces . (grob-interface item-interface
                                               bar-line-interface
                                               span-bar-interface)))))
              (SpanBarStub (meta . ((name . SpanBarStub) (class . Item)
                                    (interfaces . (grob-interface
                                                   item-interface)))))
              ,(spanner 'MeasureGrouping 'measure-grouping-interface
                        'side-position-interface)
              ;; The rests that fill whole measures and what hangs on them.
              ,(spanner 'MultiMeasureRest 'multi-measure-interface)
              ,(append (spanner 'MultiMeasureRestNumber 'multi-measure-interface
                                'side-position-interface)
                       '((direction . 1)))
              ,(spanner 'MultiMeasureRestText 'multi-measure-interface
                        'side-position-interface)
              ,(spanner 'MultiMeasureRestScript 'multi-measure-interface
                        'script-interface 'side-position-interface)
              (NoteColumn (meta . ((name . NoteColumn) (class . Item)
                                   (interfaces . (grob-interface item-interface
                                                  note-column-interface)))))
              (Rest (meta . ((name . Rest) (class . Item)
                             (interfaces . (grob-interface item-interface
                                            rest-interface)))))
              (TextScript (script-priority . 200)
                          (meta . ((name . TextScript) (class . Item)
                                   (interfaces . (grob-interface item-interface
                                                  side-position-interface)))))
              (RehearsalMark (break-visibility . #(#f #t #t))
                             (meta . ((name . RehearsalMark) (class . Item)
                                      (interfaces . (grob-interface
                                                     item-interface
                                                     side-position-interface)))))
              (MetronomeMark
               (break-align-symbols . (time-signature))
               (non-break-align-symbols . (multi-measure-rest-interface))
               (meta . ((name . MetronomeMark) (class . Item)
                        (interfaces . (grob-interface item-interface
                                       side-position-interface)))))
              ;; What a tempo mark can hang on.
              ,@(map (lambda (e)
                       `(,(car e) ,@(cddr e)
                         (meta . ((name . ,(car e)) (class . Item)
                                  (interfaces . (grob-interface item-interface
                                                 ,(cadr e)))))))
                     '((TestTime break-aligned-interface
                                 (break-align-symbol . time-signature))
                       (TestClef break-aligned-interface
                                 (break-align-symbol . clef))
                       (TestBar break-aligned-interface
                                (break-align-symbol . staff-bar))
                       (TestAlignment break-alignment-interface)
                       (TestRest multi-measure-rest-interface)))))
          (define (consists names)
            (map (lambda (n) `(consists ,n)) (reverse names)))
          (define* (make-layout #:key (score '()) (group '()) (staff '())
                                (voice '()) (staff-ops '()))
            (test-layout
             (apply test-def 'Global
                    (map (lambda (g) `(assign ,(car g)
                                              ,(vo:make-grob-properties (cdr g))))
                         grob-defs))
             (apply test-def 'Score '(default-child Staff) '(accepts StaffGroup)
                    '(translator-type Score_engraver) '(alias Timing)
                    '(assign topLevelAlignment #t)
                    (consists score))
             (apply test-def 'StaffGroup '(default-child Staff)
                    '(accepts StaffGroup) '(translator-type Engraver_group)
                    '(assign topLevelAlignment #f)
                    (consists group))
             (apply test-def 'Staff '(default-child Voice)
                    '(translator-type Engraver_group)
                    (append (consists staff) staff-ops))
             (apply test-def 'Voice '(translator-type Engraver_group)
                    (consists voice))))
          (define columns '())
          (define (new-column!)
            (let ((c (vo:make-test-grob
                      '((meta . ((class . Paper_column)
                                 (interfaces . (grob-interface item-interface
                                                paper-column-interface))))))))
              (set! columns (cons c columns))
              c))
          ;; The index of X in LIST, or #f.
          (define (index-of x list)
            (let loop ((l list) (i 0))
              (cond ((null? l) #f)
                    ((eq? (car l) x) i)
                    (else (loop (cdr l) (1+ i))))))
          ;; The index of column C, or #f.
          (define (col c) (index-of c (reverse columns)))
          (define voice #f)
          (define score-context #f)
          (define iterator-step (lambda (m c) #f))
          ;; Interprets scripted music over the main moments MOMENTS;
          ;; STEP is called with the moment and the bottom context after
          ;; the step's command column is set (none with #:columns? #f).
          (define* (run layout moments #:key (step (lambda (m c) #f))
                        (columns? #t))
            (set! columns '())
            (set! iterator-step
                  (lambda (m c)
                    (set! voice c)
                    (set! score-context (vo:context-parent (vo:context-parent c)))
                    (if columns?
                        (vo:context-set-property! score-context
                                                  'currentCommandColumn
                                                  (new-column!)))
                    (step (vo:moment-main m) c)))
            ;; A moment (MAIN . GRACE) is a grace step.
            (vo:run-translator
             (make-music 'SequentialMusic
                         'length (mom (apply max (map (lambda (m)
                                                        (if (pair? m) (car m) m))
                                                      moments)))
                         'iterator-ctor
                         (lambda ()
                           (test-scripted-iterator
                            (map (lambda (m)
                                   (if (pair? m) (mom (car m) (cdr m)) (mom m)))
                                 moments))))
             layout)
            (set! scripts '())
            (register-recorders!)
            'done)
          (define (staff) (vo:context-parent voice))
          (define (grob-name g)
            (let ((m (vo:grob-property g 'meta)))
              (if (pair? m) (assq-ref m 'name) 'anonymous)))
          ;; The typeset grobs named NAME, in order of announcement.
          (define (grobs name)
            (filter (lambda (g) (eq? (grob-name g) name))
                    (vo:grob-array->list
                     (vo:grob-object
                      (vo:context-property score-context 'rootSystem)
                      'all-elements))))
          (define (bounds g)
            (list (col (vo:spanner-bound g -1)) (col (vo:spanner-bound g 1))))
          (define (names array)
            (if (vo:grob-array? array)
                (map grob-name (vo:grob-array->list array))
                array))
          ;; The groups that context C makes get the id ID and a numeric
          ;; staff-affinity.
          (define (tag-group! c id)
            (send! c 'Override 'symbol 'VerticalAxisGroup 'property-path '(id)
                   'value id)
            (send! c 'Override 'symbol 'VerticalAxisGroup
                   'property-path '(staff-affinity) 'value 0))
          (define (make! e name . cause)
            (vo:engraver-make-grob e name (if (pair? cause) (car cause) '())))
          'ok))",
                            &log),
                 "ok")
        << log;
      return true;
    }();
    (void) done;
    eval_text ("(begin (set! scripts '()) (register-recorders!))");
  }
  void TearDown () override { set_fatal_handler (nullptr); }
};
} // namespace

TEST_F (Staff_engravers, staff_symbol_steps)
{
  EXPECT_EQ (eval_text (R"(
    (begin
      (define (span d) (event 'staff-span-event 'span-direction d))
      ;; Runs over moments 0..N-1; EVENTS maps a moment to the span
      ;; directions sent to the staff then; every step makes a note head.
      ;; Each staff symbol as (bounds cause-is-event), and per step the
      ;; staff symbol index of its note head.
      (define (staff-run n events)
        (define heads '())
        (script! 'V 'process-music
                 (lambda (e) (set! heads (cons (make! e 'NoteHead) heads))))
        (run (make-layout #:staff '(Staff_symbol_engraver) #:voice '(V))
             (iota n)
             #:step (lambda (m c)
                      (for-each (lambda (d)
                                  (vo:broadcast
                                   (vo:context-event-source (vo:context-parent c))
                                   (span d)))
                                (or (assv-ref events m) '()))))
        (let ((staves (grobs 'StaffSymbol)))
          (list (map (lambda (s)
                       (append (bounds s)
                               (list (vo:stream-event?
                                      (vo:grob-property s 'cause)))))
                     staves)
                (map (lambda (h)
                       (let ((s (vo:grob-object h 'staff-symbol)))
                         (if (vo:grob? s)
                             (index-of s staves)
                             '-)))
                     (reverse heads)))))
      'ok))"),
             "ok");
  Scheme_case const cases[] = {
    // One staff symbol from the first column to the last.
    {"(staff-run 3 '())", "(((0 2 #f)) (0 0 0))"},
    // Stopped in the first step: none until a start.
    {"(staff-run 3 '((0 1) (2 -1)))", "(((2 2 #f)) (- - 0))"},
    // A start while running makes nothing.
    {"(staff-run 3 '((1 -1)))", "(((0 2 #f)) (0 0 0))"},
    // A stop while silent announces nothing more.
    {"(staff-run 4 '((1 1) (2 1)))", "(((0 1 #t)) (0 0 - -))"},
    // Stop and start in one step: two spanners meeting at that column;
    // the step's grobs go to the new one.
    {"(staff-run 3 '((1 1 -1)))", "(((0 1 #t) (1 2 #f)) (0 1 1))"},
    // Two equal starts are silent; the first is kept.
    {"(staff-run 2 '((0 -1 -1)))", "(((0 1 #f)) (0 0))"},
  };
  check_gc_cases (cases);

  // Bad directions and conflicting events.
  Scheme_case const bad[] = {
    {"(staff-run 2 '((0 0 2 2.0 \"x\")))", "(((0 1 #f)) (0 0))",
     "Interpreting music...\n"
     "programming error: staff-span event has no direction\n"
     "continuing, cross fingers\n"
     "programming error: staff-span event has no direction\n"
     "continuing, cross fingers\n"
     "programming error: staff-span event has no direction\n"
     "continuing, cross fingers\n"
     "programming error: staff-span event has no direction\n"
     "continuing, cross fingers\n"},
    {"(begin (script! 'T 'process-music (lambda (e) #f))"
     " (run (make-layout #:staff '(Staff_symbol_engraver)) '(0 1)"
     "  #:step (lambda (m c) (if (zero? m) (let ((s (vo:context-event-source"
     "   (vo:context-parent c)))) (vo:broadcast s (span -1))"
     "   (vo:broadcast s (event 'staff-span-event 'span-direction -1"
     "                          'extra 1))))))"
     " (length (grobs 'StaffSymbol)))",
     "1",
     "Interpreting music...\n"
     "warning: conflict with event: `staff-span-event'\n"
     "warning: discarding event: `staff-span-event'\n"},
  };
  check_gc_cases (bad);
}

TEST_F (Staff_engravers, staff_symbol_without_columns)
{
  Scheme_case const cases[] = {
    // No column: the bounds stay unset, one message per engraver.
    {"(begin (run (make-layout #:staff '(Staff_symbol_engraver)) '(0 1 2)"
     "  #:columns? #f)"
     " (map bounds (grobs 'StaffSymbol)))",
     "((#f #f))",
     "Interpreting music...\n"
     "programming error: no command column for the bound of StaffSymbol\n"
     "continuing, cross fingers\n"},
  };
  check_gc_cases (cases);
}

TEST_F (Staff_engravers, tablature_lines)
{
  Scheme_case const cases[] = {
    {"(begin (run (make-layout #:staff '(Staff_symbol_engraver"
     "                                    Tab_staff_symbol_engraver)) '(0)"
     "  #:step (lambda (m c) (vo:context-set-property! (vo:context-parent c)"
     "   'stringTunings '(1 2 3 4 5 6))))"
     " (vo:grob-property (car (grobs 'StaffSymbol)) 'line-count))",
     "6"},
    {"(begin (run (make-layout #:staff '(Staff_symbol_engraver"
     "                                    Tab_staff_symbol_engraver)) '(0))"
     " (vo:grob-property (car (grobs 'StaffSymbol)) 'line-count))",
     "0"},
  };
  check_gc_cases (cases);
}

TEST_F (Staff_engravers, axis_group)
{
  EXPECT_EQ (eval_text (R"(
    (begin
      ;; Grobs made in the voice per moment: ((moment name ...) ...).
      (define (made-at plan)
        (script! 'V 'process-music
                 (lambda (e)
                   (let ((here (assv (vo:moment-main
                                      (vo:context-now (vo:translator-context e)))
                                     plan)))
                     (if here (for-each (lambda (n) (make! e n)) (cdr here)))))))
      (define (group-run plan . keys)
        (made-at plan)
        (apply run (make-layout #:staff '(Axis_group_engraver) #:voice '(V))
               '(0 1 2) keys)
        (let ((gs (grobs 'VerticalAxisGroup)))
          (map (lambda (g)
                 (list (bounds g) (names (vo:grob-object g 'elements))
                       (names (vo:grob-object g 'items-worth-living))))
               gs)))
      'ok))"),
             "ok");
  Scheme_case const cases[] = {
    // Elements in announcement order; the right bound at the end.
    {"(group-run '((0 NoteHead Other) (1 Other)))",
     "(((0 2) (NoteHead Other Other) ()))"},
    // Without remove-empty nothing is worth living.
    {"(group-run '((0 NoteHead)) #:step (lambda (m c)"
     " (vo:context-set-property! (staff) 'keepAliveInterfaces"
     "  '(note-head-interface))))",
     "(((0 2) (NoteHead) ()))"},
  };
  check_gc_cases (cases);
  Scheme_case const keep[] = {
    // With remove-empty, a grob with two listed interfaces is listed
    // once; a change of keepAliveInterfaces counts from its step on.
    {"(group-run '((0 NoteHead Other) (1 NoteHead) (2 NoteHead))"
     " #:step (lambda (m c)"
     "  (send! (staff) 'Override 'symbol 'VerticalAxisGroup"
     "         'property-path '(remove-empty) 'value #t)"
     "  (vo:context-set-property! (staff) 'keepAliveInterfaces"
     "   (case m ((0) '(note-head-interface rhythmic-head-interface))"
     "           ((1) '(stem-interface)) (else '(grob-interface))))))",
     "(((0 2) (NoteHead Other NoteHead NoteHead) (NoteHead NoteHead)))"},
    // A circular value keeps nothing alive.
    {"(group-run '((0 NoteHead))"
     " #:step (lambda (m c)"
     "  (send! (staff) 'Override 'symbol 'VerticalAxisGroup"
     "         'property-path '(remove-empty) 'value #t)"
     "  (let ((l (list 'note-head-interface)))"
     "   (set-cdr! l l)"
     "   (vo:context-set-property! (staff) 'keepAliveInterfaces l))))",
     "(((0 2) (NoteHead) ()))"},
    // Two engravers in one context, or one in a context below: only the
    // first acts; the voice's grobs join the staff's group.
    {"(begin (run (make-layout #:staff '(Axis_group_engraver"
     "                                   Axis_group_engraver)"
     "                          #:voice '(Axis_group_engraver V)) '(0))"
     " (length (grobs 'VerticalAxisGroup)))",
     "1"},
    // A grob already in another vertical group is left out.
    {"(begin (script! 'V 'process-music (lambda (e)"
     "  (let ((a (make! e 'Other)) (b (make! e 'Other)))"
     "   (vo:grob-set-object! b 'axis-group-parent-Y a))))"
     " (run (make-layout #:staff '(Axis_group_engraver) #:voice '(V)) '(0))"
     " (names (vo:grob-object (car (grobs 'VerticalAxisGroup)) 'elements)))",
     "(Other)"},
  };
  check_gc_cases (keep);
}

TEST_F (Staff_engravers, axis_group_holding_its_parent)
{
  // An element that is the group's own parent: the group goes, and a new
  // one comes in the next step.
  Scheme_case const cases[] = {
    {"(begin (script! 'T 'acknowledge (lambda (e g s)"
     "  (if (and (eq? (grob-name g) 'VerticalAxisGroup)"
     "           (zero? (vo:moment-main (vo:context-now"
     "                                   (vo:translator-context e)))))"
     "   (vo:grob-set-parent! g 1 (make! e 'Other)))))"
     " (run (make-layout #:staff '(T Axis_group_engraver)) '(0 1))"
     " (map (lambda (g) (list (bounds g) (pair? (vo:grob-property g 'meta))))"
     "      (grobs 'VerticalAxisGroup)))",
     "(((1 1) #t))",
     "Interpreting music...\n"
     "warning: Axis_group_engraver: vertical group already has a parent\n"
     "warning: are there two Axis_group_engravers?\n"
     "warning: removing this vertical group\n"},
  };
  check_gc_cases (cases);
}

TEST_F (Staff_engravers, vertical_alignment)
{
  EXPECT_EQ (eval_text (R"(
    (begin
      ;; Staves named by IDS, each with its property settings, made at the
      ;; first step; the alignment's elements by staff id, and the numeric
      ;; staff-affinity of each group.
      ;; Staves (ID (PROPERTY . VALUE) ...) made at the first step beside
      ;; the scripted staff "V"; a property no-alignment overrides the
      ;; group's.  The alignment's elements by id, with their
      ;; staff-affinity (0 unless changed).
      (define (align-run staves)
        (run (make-layout #:score '(Vertical_align_engraver)
                          #:staff '(Axis_group_engraver))
             '(0 1)
             #:step (lambda (m c)
                      (if (zero? m)
                          (begin
                            (tag-group! (staff) "V")
                            (for-each
                             (lambda (s)
                               (let ((st (test-create score-context 'Staff (car s))))
                                 (tag-group! st (car s))
                                 (for-each
                                  (lambda (p)
                                    (if (eq? (car p) 'no-alignment)
                                        (send! st 'Override 'symbol 'VerticalAxisGroup
                                               'property-path '(no-alignment)
                                               'value (cdr p))
                                        (vo:context-set-property! st (car p) (cdr p))))
                                  (cdr s))))
                             staves)))))
        (map (lambda (g)
               (list (vo:grob-property g 'id) (vo:grob-property g 'staff-affinity)))
             (vo:grob-array->list
              (vo:grob-object (car (grobs 'VerticalAlignment)) 'elements))))
      'ok))"),
             "ok");
  Scheme_case const cases[] = {
    {"(align-run '((\"A\") (\"B\") (\"C\" (alignAboveContext . \"B\"))))",
     "((\"V\" 0) (\"A\" 0) (\"C\" -1) (\"B\" 0))"},
    // The scripted staff's id is "\\new".
    {"(align-run '((\"A\") (\"B\") (\"C\" (alignBelowContext . \"\\\\new\"))))",
     "((\"V\" 0) (\"C\" 1) (\"A\" 0) (\"B\" 0))"},
    // Both: the first target in the array decides.
    {"(align-run '((\"A\") (\"B\")"
     "  (\"C\" (alignAboveContext . \"B\") (alignBelowContext . \"A\"))))",
     "((\"V\" 0) (\"A\" 0) (\"C\" 1) (\"B\" 0))"},
    {"(align-run '((\"A\") (\"B\")"
     "  (\"C\" (alignAboveContext . \"A\") (alignBelowContext . \"B\"))))",
     "((\"V\" 0) (\"C\" -1) (\"A\" 0) (\"B\" 0))"},
    // Unknown targets, and a staff naming itself, stay last.
    {"(align-run '((\"A\" (alignAboveContext . \"nobody\")) (\"B\")))",
     "((\"V\" 0) (\"A\" 0) (\"B\" 0))"},
    {"(align-run '((\"A\") (\"B\" (alignAboveContext . \"B\")) (\"C\")))",
     "((\"V\" 0) (\"A\" 0) (\"B\" 0) (\"C\" 0))"},
    // A later context of one id replaces the earlier as a target.
    {"(align-run '((\"A\") (\"X\") (\"A\") (\"C\" (alignAboveContext . \"A\"))))",
     "((\"V\" 0) (\"A\" 0) (\"X\" 0) (\"C\" -1) (\"A\" 0))"},
    // A group with no-alignment is left out.
    {"(align-run '((\"A\" (no-alignment . #t)) (\"B\")))",
     "((\"V\" 0) (\"B\" 0))"},
  };
  check_gc_cases (cases);
  EXPECT_EQ (eval_text ("(begin (align-run '())"
                        " (list (test-ordered? (vo:grob-object"
                        "         (car (grobs 'VerticalAlignment)) 'elements))"
                        "       (test-ordered? (vo:grob-object"
                        "         (car (grobs 'VerticalAxisGroup)) 'elements))"
                        "       (bounds (car (grobs 'VerticalAlignment)))"
                        "       (eq? (vo:grob-parent (car (grobs 'VerticalAxisGroup)) 1)"
                        "            (car (grobs 'VerticalAlignment)))))"),
             "(#t #f (0 1) #t)");
}

TEST_F (Staff_engravers, staff_groupers)
{
  EXPECT_EQ (eval_text (R"(
    (begin
      ;; Score > outer group > (staff "o", inner group > staff "i"); the
      ;; scripted staff "V" sits in the score.  Each grouper's staves, and
      ;; each staff's grouper as the staves it lists.
      (define (ids array)
        (map (lambda (g) (vo:grob-property g 'id)) (vo:grob-array->list array)))
      (define (grouper-run)
        (run (make-layout #:score '(Vertical_align_engraver)
                          #:group '(Vertical_align_engraver)
                          #:staff '(Axis_group_engraver))
             '(0 1)
             #:step (lambda (m c)
                      (if (zero? m)
                          (let* ((outer (test-create score-context 'StaffGroup "outer"))
                                 (inner (test-create outer 'StaffGroup "inner")))
                            (tag-group! (staff) "V")
                            (tag-group! (test-create outer 'Staff "o") "o")
                            (tag-group! (test-create inner 'Staff "i") "i")))))
        (list (sort (map (lambda (sg) (ids (vo:grob-object sg 'elements)))
                         (grobs 'StaffGrouper))
                    (lambda (a b) (< (length a) (length b))))
              (map (lambda (g)
                     (list (vo:grob-property g 'id)
                           (let ((sg (vo:grob-object g 'staff-grouper)))
                             (if (vo:grob? sg) (ids (vo:grob-object sg 'elements)) '-))))
                   (grobs 'VerticalAxisGroup))))
      'ok))"),
             "ok");
  Scheme_case const groups[] = {
    // Each grouper lists all staves below it; each staff points at its
    // innermost grouper.
    {"(grouper-run)",
     "(((\"i\") (\"i\" \"o\")) ((\"V\" -) (\"i\" (\"i\")) (\"o\" (\"i\" \"o\"))))"},
  };
  check_gc_cases (groups);

  // A grouper claims the outside-staff grobs of its own context, not
  // those of its staves.
  Scheme_case const claims[] = {
    {"(let ((own #f) (voice-script #f))"
     " (script! 'G 'process-music (lambda (e) (if (not own)"
     "  (set! own (make! e 'Script)))))"
     " (script! 'V 'process-music (lambda (e) (if (not voice-script)"
     "  (set! voice-script (make! e 'Script)))))"
     " (run (make-layout #:group '(G Vertical_align_engraver)"
     "                   #:staff '(Axis_group_engraver) #:voice '(V))"
     "      '(0 1) #:step (lambda (m c) (if (zero? m)"
     "       (test-create (test-create score-context 'StaffGroup \"g\")"
     "                    'Staff \"s\"))))"
     " (list (eq? (vo:grob-parent own 1) (car (grobs 'StaffGrouper)))"
     "       (eq? (vo:grob-parent voice-script 1) (car (grobs 'StaffGrouper)))))",
     "(#t #f)"},
  };
  check_gc_cases (claims);
}

TEST_F (Staff_engravers, vertical_align_in_a_staff)
{
  Scheme_case const cases[] = {
    // A staff with its own group: one warning, nothing made; an
    // outside-staff grob there finds no grouper.
    {"(begin (script! 'V 'process-music (lambda (e) (make! e 'Script)))"
     " (run (make-layout #:staff '(Axis_group_engraver Vertical_align_engraver)"
     "                   #:voice '(V))"
     "      '(0 1))"
     " (list (length (grobs 'VerticalAlignment)) (length (grobs 'StaffGrouper))))",
     "(0 0)",
     "Interpreting music...\n"
     "warning: Ignoring Vertical_align_engraver in VerticalAxisGroup\n"
     "programming error: cannot claim outside-staff grob before creating"
     " staff grouper\n"
     "continuing, cross fingers\n"
     "programming error: cannot claim outside-staff grob before creating"
     " staff grouper\n"
     "continuing, cross fingers\n"},
  };
  check_gc_cases (cases);
}

TEST_F (Staff_engravers, staves_found)
{
  EXPECT_EQ (eval_text (R"(
    (begin
      (define (span d) (event 'staff-span-event 'span-direction d))
      ;; stavesFound at the end of every step, as indices into the staff
      ;; symbols made.
      (define (found-run n extra-staves events)
        (define seen '())
        (script! 'S 'stop
                 (lambda (e)
                   (let ((f (vo:context-property (vo:translator-context e)
                                                 'stavesFound))
                         (all (grobs 'StaffSymbol)))
                     (set! seen (cons (map (lambda (s)
                                             (index-of s all))
                                           f)
                                      seen)))))
        (run (make-layout #:score '(Staff_collecting_engraver S)
                          #:staff '(Staff_symbol_engraver))
             (iota n)
             #:step (lambda (m c)
                      (if (zero? m)
                          (for-each (lambda (id) (test-create score-context 'Staff id))
                                    extra-staves))
                      (for-each (lambda (d)
                                  (vo:broadcast
                                   (vo:context-event-source (staff)) (span d)))
                                (or (assv-ref events m) '()))))
        (reverse seen))
      'ok))"),
             "ok");
  Scheme_case const cases[] = {
    // Newest first; the staves made by the script end with their first
    // step, and an end is heard in the next step's rounds.
    {"(found-run 2 '(\"a\" \"b\") '())", "((2 1 0) (0))"},
    // Stopped and started in one step: the old one out and the new one
    // in, in that step; a stopped staff is out in the step that stops it.
    {"(found-run 3 '() '((1 1 -1)))", "((0) (1) (1))"},
    {"(found-run 3 '() '((1 1)))", "((0) () ())"},
  };
  check_gc_cases (cases);
  // Before any staff, and written in the engraver's own context.
  EXPECT_EQ (eval_text (
               "(let ((before #f))"
               " (run (make-layout #:score '(Staff_collecting_engraver)) '(0)"
               "  #:step (lambda (m c) (set! before"
               "   (vo:context-property score-context 'stavesFound))))"
               " before)"),
             "()");
  // In a staff group: the score's list read, the group's own written.
  EXPECT_EQ (eval_text (
               "(let ((g #f))"
               " (run (make-layout #:group '(Staff_collecting_engraver)"
               "                   #:staff '(Staff_symbol_engraver)) '(0 1)"
               "  #:step (lambda (m c) (if (zero? m) (begin"
               "   (vo:context-set-property! score-context 'stavesFound '())"
               "   (set! g (test-create score-context 'StaffGroup \"g\"))"
               "   (test-create g 'Staff \"s\")))))"
               " (list (length (vo:context-property g 'stavesFound))"
               "       (vo:context-property score-context 'stavesFound)))"),
             "(1 ())");
}

namespace
{
// The staff-group engravers: staves and staff groups made at the first
// step below the score, each staff's grobs tagged with its id.
char const *const group_helpers = R"(
  (begin
    (define held '())
    (define made '())
    (define (ctx id) (assoc-ref made id))
    ;; ENTRIES: (staff ID (GROB PROPERTY VALUE) ...) makes a Staff whose
    ;; grobs of type GROB get the overrides; (group ID ((PROP . VALUE) ...)
    ;; ENTRY ...) a StaffGroup with those context properties.  Contexts
    ;; live to the end unless their id starts with "~".
    (define (build! parent entries)
      (for-each
       (lambda (e)
         (let* ((id (cadr e))
                (c (test-create parent (if (eq? (car e) 'staff) 'Staff 'StaffGroup)
                                id)))
           (set! made (acons id c made))
           (if (not (string-prefix? "~" id))
               (begin (test-hold! c) (set! held (cons c held))))
           (if (eq? (car e) 'group)
               (begin
                 (for-each (lambda (p) (vo:context-set-property! c (car p) (cdr p)))
                           (caddr e))
                 (build! c (cdddr e)))
               (begin
                 (for-each (lambda (g)
                             (send! c 'Override 'symbol g 'property-path '(id)
                                    'value id))
                           '(StaffSymbol VerticalAxisGroup BarLine SpanBarStub))
                 (for-each (lambda (o)
                             (send! c 'Override 'symbol (car o)
                                    'property-path (list (cadr o))
                                    'value (caddr o)))
                           (cddr e))))))
       entries))
    ;; Runs LAYOUT over MOMENTS with the contexts of TREE made at the first.
    (define* (group-run layout tree #:key (moments '(0)) (step (lambda (m) #f))
                        (columns? #t))
      (set! held '())
      (set! made '())
      (run layout moments
           #:columns? columns?
           #:step (lambda (m c) (if (zero? m) (build! score-context tree)) (step m)))
      (for-each test-release! held)
      (set! held '()))
    (define (grobs-of names)
      (filter (lambda (g) (memq (grob-name g) names))
              (vo:grob-array->list
               (vo:grob-object (vo:context-property score-context 'rootSystem)
                               'all-elements))))
    (define (ids array)
      (if (vo:grob-array? array)
          (map id-of (vo:grob-array->list array))
          '()))
    (define (id-of g)
      (let ((i (vo:grob-property g 'id))) (if (string? i) i (grob-name g))))
    (define (dead? g) (null? (vo:grob-basic-properties g)))
    (define delimiter-names
      '(SystemStartBar SystemStartBrace SystemStartBracket SystemStartSquare))
    ;; Each delimiter: its type, its staves, its supports, its bounds.
    (define (delimiters)
      (map (lambda (d)
             (list (grob-name d) (ids (vo:grob-object d 'elements))
                   (names (vo:grob-object d 'side-support-elements))
                   (bounds d)))
           (grobs-of delimiter-names)))
    'ok))";

class Group_engravers : public Staff_engravers
{
protected:
  void SetUp () override
  {
    Staff_engravers::SetUp ();
    static bool const done = [] {
      EXPECT_EQ (eval_text (group_helpers), "ok");
      return true;
    }();
    (void) done;
  }
};
} // namespace

TEST_F (Group_engravers, delimiter_tree)
{
  EXPECT_EQ (eval_text (R"(
    (begin
      (define (tree-run tree . keys)
        (apply group-run
               (make-layout #:group '(System_start_delimiter_engraver)
                            #:staff '(Staff_symbol_engraver))
               tree keys)
        (delimiters))
      (define (staves . ids) (map (lambda (id) `(staff ,id)) ids))
      (define (hier h . more)
        `((systemStartDelimiterHierarchy . ,h)
          (systemStartDelimiter . SystemStartBar) ,@more))
      'ok))"),
             "ok");
  Scheme_case const cases[] = {
    // Unset: one delimiter of the default type, every staff in order.
    {"(tree-run `((group \"g\" ((systemStartDelimiter . SystemStartBrace))"
     " ,@(staves \"a\" \"b\" \"c\"))))",
     "((SystemStartBrace (\"a\" \"b\" \"c\") () (0 0)))"},
    // Nested: the bracket lists all four, the brace the middle two and
    // avoids the bracket.
    {"(tree-run `((group \"g\" ,(hier '(SystemStartBracket a (SystemStartBrace b c) d))"
     " ,@(staves \"a\" \"b\" \"c\" \"d\"))))",
     "((SystemStartBracket (\"a\" \"b\" \"c\" \"d\") () (0 0))"
     " (SystemStartBrace (\"b\" \"c\") (SystemStartBracket) (0 0)))"},
    // A sublist naming none takes the default, not its parent's type;
    // the later of two symbols decides; the empty list is a slot; an
    // improper tail ends the list.
    {"(tree-run `((group \"g\" ,(hier '(SystemStartBrace SystemStartSquare"
     " (() b) . c)) ,@(staves \"a\" \"b\" \"c\"))))",
     "((SystemStartSquare (\"a\" \"b\" \"c\") () (0 0))"
     " (SystemStartBar (\"a\" \"b\") (SystemStartSquare) (0 0)))"},
    // More staves than slots: the extra ones go to the root only.
    {"(tree-run `((group \"g\" ,(hier '((SystemStartBrace a)))"
     " ,@(staves \"a\" \"b\" \"c\"))))",
     "((SystemStartBar (\"a\" \"b\" \"c\") () (0 0))"
     " (SystemStartBrace (\"a\") (SystemStartBar) (0 0)))"},
    // Fewer: shorter lists, empty slots stay empty.
    {"(tree-run `((group \"g\" ,(hier '(a (SystemStartBrace b c) d))"
     " ,@(staves \"a\" \"b\"))))",
     "((SystemStartBar (\"a\" \"b\") () (0 0))"
     " (SystemStartBrace (\"b\") (SystemStartBar) (0 0)))"},
    // A nested group's delimiter avoids every delimiter of the outer one.
    {"(tree-run `((group \"o\" ,(hier '(SystemStartBracket a (SystemStartBrace b c) d))"
     " ,@(staves \"a\" \"b\") (group \"i\" ((systemStartDelimiterHierarchy . ())"
     " (systemStartDelimiter . SystemStartSquare))"
     " ,@(staves \"c\" \"d\")))))",
     "((SystemStartSquare (\"c\" \"d\") (SystemStartBracket SystemStartBrace) (0 0))"
     " (SystemStartBracket (\"a\" \"b\" \"c\" \"d\") () (0 0))"
     " (SystemStartBrace (\"b\" \"c\") (SystemStartBracket) (0 0)))"},
    // Read once: a later hierarchy changes nothing.
    {"(tree-run `((group \"g\" ,(hier '(a (SystemStartBrace b c)))"
     " ,@(staves \"a\" \"b\" \"c\"))) #:moments '(0 1)"
     " #:step (lambda (m) (if (= m 1) (vo:context-set-property!"
     "  (ctx \"g\")"
     "  'systemStartDelimiterHierarchy '(SystemStartSquare a b c)))))",
     "((SystemStartBar (\"a\" \"b\" \"c\") () (0 1))"
     " (SystemStartBrace (\"b\" \"c\") (SystemStartBar) (0 1)))"},
  };
  check_gc_cases (cases);

  // Bad types: no delimiter for the groups that need the default, one
  // warning per engraver, a symbol that names no delimiter too.  The
  // slots still take staves and the subgroups get their own delimiters.
  Scheme_case const bad[] = {
    {"(tree-run `((group \"g\" ((systemStartDelimiterHierarchy"
     " . (a (SystemStartBrace b (c)) (d))) (systemStartDelimiter . 5))"
     " ,@(staves \"a\" \"b\" \"c\" \"d\"))))",
     "((SystemStartBrace (\"b\" \"c\") () (0 0)))",
     "Interpreting music...\n"
     "warning: type check for `systemStartDelimiter' failed; value `5' must be"
     " of type `symbol'\n"
     "warning: invalid system start delimiter: ()\n"},
    {"(tree-run `((group \"g\" ((systemStartDelimiterHierarchy"
     " . (SystemStartBracket a (b))) (systemStartDelimiter . Nonesuch))"
     " ,@(staves \"a\" \"b\"))))",
     "((SystemStartBracket (\"a\" \"b\") () (0 0)))",
     "Interpreting music...\n"
     "warning: invalid system start delimiter: Nonesuch\n"},
    // No command column: the bounds stay unset.
    {"(tree-run `((group \"g\" ,(hier '()) ,@(staves \"a\"))) #:columns? #f)",
     "((SystemStartBar (\"a\") () (#f #f)))",
     "Interpreting music...\n"
     "programming error: no command column for the bound of StaffSymbol\n"
     "continuing, cross fingers\n"
     "programming error: no command column for the bound of StaffSymbol\n"
     "continuing, cross fingers\n"
     "programming error: no command column for the bound of SystemStartBar\n"
     "continuing, cross fingers\n"},
  };
  check_gc_cases (bad);
}

TEST_F (Group_engravers, delimiter_early_acknowledgements)
{
  // Contexts made in the score's process-music, after their own: each
  // staff makes its staff symbol while the grobs are announced, so both
  // groups hear a staff symbol, and the outer one the inner delimiter,
  // before their first process_music; the trees are built then.
  Scheme_case const cases[] = {
    {"(let ((done '()))"
     " (script! 'S 'process-music (lambda (e)"
     "  (if (null? made) (build! score-context"
     "   `((group \"o\" ((systemStartDelimiterHierarchy"
     "                    . (SystemStartBracket a (SystemStartBrace b)))"
     "                   (systemStartDelimiter . SystemStartBar))"
     "      (staff \"a\") (staff \"b\")"
     "      (group \"i\" ((systemStartDelimiterHierarchy . ())"
     "                    (systemStartDelimiter . SystemStartSquare))"
     "       (staff \"c\"))))))))"
     " (script! 'T 'process-acknowledged (lambda (e)"
     "  (let ((c (vo:translator-context e)))"
     "   (if (not (memq c done))"
     "    (begin (set! done (cons c done)) (make! e 'StaffSymbol))))))"
     " (group-run (make-layout #:score '(S)"
     "                         #:group '(System_start_delimiter_engraver)"
     "                         #:staff '(T))"
     "  '() #:moments '(0 1))"
     " (delimiters))",
     "((SystemStartSquare (\"c\") (SystemStartBracket SystemStartBrace) (0 1))"
     " (SystemStartBracket (\"a\" \"b\" \"c\") () (0 1))"
     " (SystemStartBrace (\"b\") (SystemStartBracket) (0 1)))"},
  };
  check_gc_cases (cases);
}

TEST_F (Group_engravers, delimiter_restarted_staff)
{
  // A staff stopped and restarted brings a new staff symbol: it takes
  // the first empty slot, or a slot appended to the root.
  Scheme_case const cases[] = {
    {"(begin (group-run (make-layout #:group '(System_start_delimiter_engraver)"
     "                               #:staff '(Staff_symbol_engraver))"
     "  `((group \"g\" ((systemStartDelimiterHierarchy . (a (SystemStartBrace b) c))"
     "                 (systemStartDelimiter . SystemStartBar))"
     "     (staff \"a\")))"
     "  #:moments '(0 1 2 3)"
     "  #:step (lambda (m) (if (>= m 1) (let ((a (ctx \"a\")))"
     "   (send! a 'staff-span-event 'span-direction 1)"
     "   (send! a 'staff-span-event 'span-direction -1)))))"
     " (delimiters))",
     "((SystemStartBar (\"a\" \"a\" \"a\" \"a\") () (0 3))"
     " (SystemStartBrace (\"a\") (SystemStartBar) (0 3)))"},
  };
  check_gc_cases (cases);
}

TEST_F (Group_engravers, keep_alive_together)
{
  EXPECT_EQ (eval_text (R"(
    (begin
      ;; Staves of the remove-layer values LAYERS (unset for ~) in one
      ;; group: each group's keep-alive-with and make-dead-when.
      (define (layers-run layers)
        (group-run (make-layout #:group '(Keep_alive_together_engraver)
                                #:staff '(Axis_group_engraver))
                   `((group "g" ()
                       ,@(map (lambda (l i)
                                `(staff ,(string (integer->char (+ 97 i)))
                                        ,@(if (eq? l '~) '()
                                              `((VerticalAxisGroup remove-layer ,l)))))
                              layers (iota (length layers))))))
        (map (lambda (g)
               (list (id-of g) (ids (vo:grob-object g 'keep-alive-with))
                     (ids (vo:grob-object g 'make-dead-when))))
             (filter (lambda (g) (string? (vo:grob-property g 'id)))
                     (grobs 'VerticalAxisGroup))))
      'ok))"),
             "ok");
  Scheme_case const cases[] = {
    // Unset: each kept alive by the others.
    {"(layers-run '(~ ~ ~))",
     "((\"a\" (\"b\" \"c\") ()) (\"b\" (\"a\" \"c\") ()) (\"c\" (\"a\" \"b\") ()))"},
    // Layers 1, 1, 2: the two of layer 1 keep each other alive; the
    // layer-2 staff dies where they live.
    {"(layers-run '(1 1 2))",
     "((\"a\" (\"b\") ()) (\"b\" (\"a\") ()) (\"c\" () (\"a\" \"b\")))"},
    // above at the first place and below at the last get nothing; the
    // unset middle one is kept by both, whatever they are.
    {"(layers-run '(above ~ below))",
     "((\"a\" () ()) (\"b\" (\"a\" \"c\") ()) (\"c\" () ()))"},
    {"(layers-run '(~ above below ~))",
     "((\"a\" (\"b\" \"c\" \"d\") ()) (\"b\" (\"a\") ()) (\"c\" (\"d\") ())"
     " (\"d\" (\"a\" \"b\" \"c\") ()))"},
    // False: skipped, and no partner for integers or other values; still
    // a neighbour for above and a member for any.
    {"(layers-run '(#f above 1 1 any))",
     "((\"a\" () ()) (\"b\" (\"a\") ()) (\"c\" (\"d\") ()) (\"d\" (\"c\") ())"
     " (\"e\" (\"a\" \"b\" \"c\" \"d\") ()))"},
    // Integers link exact integers only, numerically; another value
    // (2.0 too) acts as unset.
    {"(layers-run '(2 any 1 \"x\" 2.0))",
     "((\"a\" () (\"c\")) (\"b\" (\"a\" \"c\" \"d\" \"e\") ())"
     " (\"c\" () ()) (\"d\" (\"a\" \"b\" \"c\" \"e\") ())"
     " (\"e\" (\"a\" \"b\" \"c\" \"d\") ()))"},
    // One group: nothing to link, no warning.
    {"(layers-run '(bogus))", "((\"a\" () ()))"},
  };
  check_gc_cases (cases);
  // An unknown symbol among four is refused where it is set, once: that
  // group acts as unset.
  Scheme_case const bogus[] = {
    {"(layers-run '(~ bogus ~ ~))",
     "((\"a\" (\"b\" \"c\" \"d\") ()) (\"b\" (\"a\" \"c\" \"d\") ())"
     " (\"c\" (\"a\" \"b\" \"d\") ()) (\"d\" (\"a\" \"b\" \"c\") ()))",
     "Interpreting music...\n"
     "warning: type check for `remove-layer' failed; value `bogus' must be of type"
     " `layer number, any, above or below'\n"},
  };
  check_gc_cases (bogus);
}

TEST_F (Group_engravers, span_bars)
{
  EXPECT_EQ (eval_text (R"(
    (begin
      (define (side g) (if (vo:grob? g) (grob-name g) g))
      (define (staff-id e) (vo:context-id (vo:translator-context e)))
      ;; Every staff makes a bar line in each step; with LATE, the group
      ;; makes one more, "late", once it has seen the span bar.  The bar
      ;; lines with their has-span-bar, and each span bar with its
      ;; elements and X parent.
      (define* (bars-run tree #:optional late)
        (let ((seen #f) (done #f))
          (script! 'T 'process-music (lambda (e) (make! e 'BarLine)))
          (script! 'G 'acknowledge
                   (lambda (e g s) (if (eq? (grob-name g) 'SpanBar) (set! seen #t))))
          (script! 'G 'process-acknowledged
                   (lambda (e)
                     (if (and late seen (not done))
                         (let ((b (make! e 'BarLine)))
                           (set! done #t)
                           (vo:grob-set-property! b 'id "late")))))
          (group-run (make-layout #:group '(G Span_bar_engraver) #:staff '(T))
                     tree))
        (map (lambda (g)
               (if (eq? (grob-name g) 'BarLine)
                   (let ((h (vo:grob-object g 'has-span-bar)))
                     (list (id-of g) (if (pair? h) (cons (side (car h)) (side (cdr h))) h)))
                   (list 'SpanBar (ids (vo:grob-object g 'elements))
                         (id-of (vo:grob-parent g 0)))))
             (filter (lambda (g) (or (eq? (grob-name g) 'SpanBar)
                                     (string? (id-of g))))
                     (grobs-of '(BarLine SpanBar)))))
      'ok))"),
             "ok");
  Scheme_case const cases[] = {
    // A single bar line: no span bar, nothing set.
    {"(bars-run '((group \"g\" () (staff \"a\"))))", "((\"a\" ()))"},
    // Three: down from the first, both ways from the middle, up from
    // the last.
    {"(bars-run '((group \"g\" () (staff \"a\") (staff \"b\") (staff \"c\"))))",
     "((\"a\" (SpanBar . #f)) (\"b\" (SpanBar . SpanBar)) (\"c\" (#f . SpanBar))"
     " (SpanBar (\"a\" \"b\" \"c\") \"a\"))"},
    // A bar line of a later round gets has-span-bar but is no element.
    {"(bars-run '((group \"g\" () (staff \"a\") (staff \"b\"))) #t)",
     "((\"a\" (SpanBar . #f)) (\"b\" (SpanBar . SpanBar))"
     " (SpanBar (\"a\" \"b\") \"a\") (\"late\" (#f . SpanBar)))"},
    // A nested group's span bar is not collected by the outer one.
    {"(bars-run '((group \"o\" () (staff \"a\")"
     "  (group \"i\" () (staff \"b\") (staff \"c\")))))",
     "((\"a\" (SpanBar . #f)) (\"b\" (SpanBar . SpanBar)) (\"c\" (#f . SpanBar))"
     " (SpanBar (\"b\" \"c\") \"b\") (SpanBar (\"a\" \"b\" \"c\") \"a\"))"},
  };
  check_gc_cases (cases);
}

TEST_F (Group_engravers, span_bar_stubs)
{
  EXPECT_EQ (eval_text (R"(
    (begin
      (define (staff-id e) (vo:context-id (vo:translator-context e)))
      ;; Staves whose id starts with "-" make no bar lines; the others one
      ;; in each step after the first (the staves are aligned at the end
      ;; of the first: a span bar there would wait for the next step).
      ;; Each stub taken up: the context it was announced in, and the
      ;; elements of its span bar.
      (define (stub-run tree . keys)
        (define seen '())
        (script! 'T 'process-music
                 (lambda (e) (if (and (not (string-prefix? "-" (staff-id e)))
                                      (> (vo:moment-main (vo:context-now
                                                          (vo:translator-context e)))
                                         0))
                                 (make! e 'BarLine))))
        (script! 'T 'acknowledge
                 (lambda (e g s)
                   (if (eq? (grob-name g) 'SpanBarStub)
                       (set! seen (cons (list (staff-id e) g) seen)))))
        (apply group-run
               (make-layout #:score '(Vertical_align_engraver S)
                            #:group '(Span_bar_engraver Span_bar_stub_engraver)
                            #:staff '(Axis_group_engraver T))
               tree #:moments '(0 1) keys)
        (map (lambda (s)
               (let ((g (cadr s)))
                 (list (car s)
                       (ids (vo:grob-object (vo:grob-parent g 0) 'elements)))))
             (reverse seen)))
      'ok))"),
             "ok");
  Scheme_case const cases[] = {
    // A staff without bar lines in the gap gets one; one before the
    // first joined staff or after the last gets none.
    {"(stub-run '((group \"g\" () (staff \"-top\") (staff \"a\") (staff \"-gap\")"
     "  (staff \"b\") (staff \"-bottom\"))))",
     "((\"-gap\" (\"a\" \"b\")))"},
    // One stub for each span bar.
    {"(stub-run '((group \"g\" () (staff \"a\") (staff \"-gap\") (staff \"b\")))"
     " #:moments '(0 1 2))",
     "((\"-gap\" (\"a\" \"b\")) (\"-gap\" (\"a\" \"b\")))"},
    // A staff in the gap with a bar line of its own gets none.
    {"(stub-run '((group \"g\" () (staff \"a\") (staff \"b\") (staff \"c\"))))",
     "()"},
    // The bar line before the gap does not allow a span bar: the stub is
    // announced and removed at once, so no engraver takes it up.
    {"(stub-run '((group \"g\" () (staff \"a\" (BarLine allow-span-bar #f))"
     "  (staff \"-gap\") (staff \"b\"))))",
     "()"},
    {"(stub-run '((group \"g\" () (staff \"a\") (staff \"-gap\")"
     "  (staff \"b\" (BarLine allow-span-bar #f)))))",
     "((\"-gap\" (\"a\" \"b\")))"},
    // A removable context gets none.
    {"(stub-run '((group \"g\" () (staff \"a\") (staff \"~-gap\") (staff \"b\"))))",
     "()"},
    // A context removable at the end of a step is dropped then: held
    // again by the score's recorder before the removal, it stays, but
    // gets no stub in the steps after.
    {"(begin"
     " (script! 'S 'stop (lambda (e)"
     "  (if (= 2 (vo:moment-main (vo:context-now (vo:translator-context e))))"
     "   (test-hold! (ctx \"-gap\")))))"
     " (stub-run '((group \"g\" () (staff \"a\") (staff \"-gap\") (staff \"b\")))"
     "  #:moments '(0 1 2 3)"
     "  #:step (lambda (m) (if (= m 2) (test-release! (ctx \"-gap\"))))))",
     "((\"-gap\" (\"a\" \"b\")))"},
  };
  check_gc_cases (cases);
}

TEST_F (Group_engravers, span_bar_stubs_without_axis_groups)
{
  // Span bars made while no axis group is known (staves without one)
  // wait, without a message, for the first step that knows an aligned one (the staves made at the
  // third step are aligned at its end); then each gets its stub: those
  // of the first two steps, the third and the fourth.
  Scheme_case const cases[] = {
    {"(let ((early '()) (seen '()))"
     " (script! 'G 'process-music (lambda (e)"
     "  (if (< (vo:moment-main (vo:context-now (vo:translator-context e))) 2)"
     "   (set! early (cons (make! e 'SpanBar) early)))))"
     " (script! 'G 'acknowledge (lambda (e g s)"
     "  (if (and (eq? (grob-name g) 'BarLine)"
     "           (= 2 (vo:moment-main (vo:context-now (vo:translator-context e)))))"
     "   (for-each (lambda (sb)"
     "   (vo:pointer-group-interface::add-grob sb 'elements g)) early))))"
     " (script! 'T 'process-music (lambda (e)"
     "  (if (not (string-prefix? \"-\" (vo:context-id (vo:translator-context e))))"
     "   (make! e 'BarLine))))"
     " (script! 'T 'acknowledge (lambda (e g s)"
     "  (if (eq? (grob-name g) 'SpanBarStub) (set! seen (cons g seen)))))"
     " (group-run (make-layout #:score '(Vertical_align_engraver)"
     "   #:group '(G Span_bar_engraver Span_bar_stub_engraver)"
     "   #:staff '(Axis_group_engraver T)) '((group \"g\" ()))"
     "  #:moments '(0 1 2 3)"
     "  #:step (lambda (m) (if (= m 2) (build! (ctx \"g\")"
     "   '((staff \"a\") (staff \"-gap\") (staff \"b\"))))))"
     " (length seen))",
     "4", "Interpreting music..."},
  };
  check_gc_cases (cases);
}

TEST_F (Staff_engravers, measure_grouping_without_musical_columns)
{
  // Beat groups 2 2 in quarters, over five steps of a 4/4 measure; no
  // step has a musical column: the bounds stay unset, with one message
  // for the engraver; the group still running at the end takes the
  // last command column and is removed.
  Scheme_case const cases[] = {
    {"(begin"
     " (run (make-layout #:staff '(Measure_grouping_engraver))"
     "  '(0 1/4 1/2 3/4 1)"
     "  #:step (lambda (m c)"
     "   (vo:context-set-property! score-context 'beatStructure '(2 2))"
     "   (vo:context-set-property! score-context 'baseMoment"
     "    (vo:make-moment 1/4))"
     "   (vo:context-set-property! score-context 'measurePosition"
     "    (vo:make-moment (- m (floor m))))))"
     " (map (lambda (g) (list (vo:grob-property g 'style) (bounds g)))"
     "  (grobs 'MeasureGrouping)))",
     "((bracket (#f #f)) (bracket (#f #f)))",
     "Interpreting music...\n"
     "programming error: no musical column for the bound of MeasureGrouping\n"
     "continuing, cross fingers\n"},
  };
  check_gc_cases (cases);
}

TEST_F (Staff_engravers, metronome_mark_parents)
{
  EXPECT_EQ (eval_text (R"(
    (begin
      ;; One step with a tempo event sent to the score: the staff makes
      ;; the grobs NAMES, in order, while the mark exists.  The mark's X
      ;; parent (column for the step's command column) and non-musical.
      (define* (tempo-run names #:key (columns? #t) (events 1)
                          (non-break '(multi-measure-rest-interface)))
        (script! 'T 'process-music
                 (lambda (e) (for-each (lambda (n) (make! e n)) names)))
        (run (make-layout #:score '(Metronome_mark_engraver) #:staff '(T))
             '(0)
             #:columns? columns?
             #:step (lambda (m c)
                      (vo:context-set-property! score-context
                                                'metronomeMarkFormatter
                                                (lambda (ev c) "T"))
                      (send! score-context 'Override 'symbol 'MetronomeMark
                             'property-path '(non-break-align-symbols)
                             'value non-break)
                      (for-each (lambda (i)
                                  (send! score-context 'tempo-change-event
                                         'text (number->string i)))
                                (iota events))))
        (map (lambda (g)
               (let ((x (vo:grob-parent g 0)))
                 (list (cond ((not x) '-)
                             ((col x) 'column)
                             (else (grob-name x)))
                       (vo:grob-property g 'non-musical))))
             (grobs 'MetronomeMark)))
      'ok))"),
             "ok");
  Scheme_case const cases[] = {
    // Nothing break-aligned: the command column when the step has no
    // musical column; without either the engraver sets none, and the
    // score hangs the mark on the system.
    {"(tempo-run '())", "((column ()))"},
    {"(tempo-run '() #:columns? #f)", "((System ()))"},
    // A time signature, then the column's alignment group.
    {"(tempo-run '(TestTime))", "((TestTime #t))"},
    {"(tempo-run '(TestTime TestAlignment))", "((TestAlignment #t))"},
    // A symbol not listed is no support, and no alignment group follows.
    {"(tempo-run '(TestClef TestAlignment))", "((column ()))"},
    // A bar line alone: non-musical, on the column.
    {"(tempo-run '(TestBar))", "((column #t))"},
    // On a multi-measure rest with a bar line: the bar line, whichever
    // comes first; without the bar line, the column.
    {"(tempo-run '(TestRest TestBar))", "((TestBar #t))"},
    {"(tempo-run '(TestBar TestRest))", "((TestBar #t))"},
    {"(tempo-run '(TestRest))", "((column ()))"},
    // Another interface named: it is no parent in the end, bar line or
    // not.
    {"(tempo-run '(TestClef TestBar) #:non-break '(break-aligned-interface))",
     "((column #t))"},
  };
  check_gc_cases (cases);
  // Two events in one step: one mark, and the reassignment warnings.
  Scheme_case const twice[] = {
    {"(tempo-run '() #:events 2)", "((column ()))",
     "Interpreting music...\n"
     "warning: conflict with event: `tempo-change-event'\n"
     "warning: discarding event: `tempo-change-event'\n"},
  };
  check_gc_cases (twice);
  // A formatter that is no procedure, answers no markup or fails: its
  // warning, and the mark, left without text, is removed before anyone
  // hears of it.
  EXPECT_EQ (eval_text (R"(
    (define (tempo-text formatter)
      (run (make-layout #:score '(Metronome_mark_engraver)) '(0 1)
           #:step (lambda (m c)
                    (if (zero? m)
                        (begin
                          (if (eq? formatter 'unset)
                              (vo:context-unset-property
                               score-context 'metronomeMarkFormatter)
                              (vo:context-set-property!
                               score-context 'metronomeMarkFormatter
                               formatter))
                          (send! score-context 'tempo-change-event
                                 'text "Lento")))))
      (map (lambda (g) (vo:grob-property g 'text)) (grobs 'MetronomeMark))))"),
             "#<unspecified>");
  Scheme_case const formatters[] = {
    {"(tempo-text (lambda (ev c) (vo:event-property ev 'text)))", "(\"Lento\")"},
    {"(tempo-text 'unset)", "()",
     "Interpreting music...\n"
     "warning: metronomeMarkFormatter must be a procedure\n"},
    // A value the type check refuses is still no formatter.
    {"(tempo-text \"Lento\")", "()",
     "Interpreting music...\n"
     "warning: type check for `metronomeMarkFormatter' failed; value"
     " `\"Lento\"' must be of type `procedure'\n"
     "warning: metronomeMarkFormatter must be a procedure\n"},
    {"(tempo-text (lambda (ev c) 5))", "()",
     "Interpreting music...\n"
     "warning: metronome mark text must be a markup object\n"},
    {"(tempo-text (lambda (ev c) (error \"no tempo\")))", "()",
     "Interpreting music...\n"
     "warning: no tempo\n"},
  };
  check_gc_cases (formatters);
}

TEST_F (Staff_engravers, multi_measure_rest_steps)
{
  EXPECT_EQ (eval_text (R"(
    (begin
      (define (dead? g) (not (pair? (vo:grob-property g 'meta))))
      (define (rest len) `(multi-measure-rest-event length ,(mom len)))
      (define* (text t #:optional (d 1))
        `(multi-measure-text-event text ,t direction ,d))
      (define* (art t #:optional (d 1))
        `(multi-measure-articulation-event articulation-type ,t direction ,d))
      ;; Steps at the whole-note MOMENTS; a bar line at the steps BARS
      ;; (all with #t); measurePosition 0 unless POSITIONS maps the
      ;; moment to another (or unset); internalBarNumber 1 + the moment
      ;; unless NUMBERS maps the moment to another value; EVENTS maps a
      ;; moment to the events sent to the staff then; SET are score
      ;; properties set at every step.  Every grob the staff hears
      ;; of, in order: a rest with its count and bounds, an attached
      ;; object with its text, direction, supports and bounds (#t for the
      ;; rest's), and whether the rest is both its parents; - when removed.
      (define* (rest-run moments events #:key (bars #t) (numbers '())
                         (positions '()) (set '()))
        (define seen '())
        (script! 'T 'acknowledge (lambda (e g s) (set! seen (cons g seen))))
        (run (make-layout #:staff '(Multi_measure_rest_engraver T)) moments
             #:step (lambda (m c)
                      (if (or (eq? bars #t) (memv m bars))
                          (vo:context-set-property! score-context 'whichBar "|")
                          (vo:context-unset-property score-context 'whichBar))
                      (let ((p (assv m positions)))
                        (if (and p (eq? (cdr p) 'unset))
                            (vo:context-unset-property score-context
                                                       'measurePosition)
                            (vo:context-set-property! score-context
                                                      'measurePosition
                                                      (mom (if p (cdr p) 0)))))
                      (vo:context-set-property! score-context 'internalBarNumber
                                                (let ((n (assv m numbers)))
                                                  (if n (cdr n) (1+ m))))
                      (for-each (lambda (p)
                                  (vo:context-set-property! score-context
                                                            (car p) (cdr p)))
                                set)
                      (for-each (lambda (ev) (apply send! (staff) ev))
                                (or (assv-ref events m) '()))))
        (let loop ((gs (reverse seen)) (rest #f) (out '()))
          (if (null? gs)
              (reverse out)
              (let ((g (car gs)))
                (cond
                 ((dead? g) (loop (cdr gs) rest (cons '- out)))
                 ((eq? (grob-name g) 'MultiMeasureRest)
                  (loop (cdr gs) g
                        (cons (list (vo:grob-property g 'measure-count)
                                    (bounds g))
                              out)))
                 (else
                  (loop (cdr gs) rest
                        (cons (list (grob-name g) (vo:grob-property g 'text)
                                    (vo:grob-property g 'direction)
                                    (map (lambda (s)
                                           (if (dead? s) '- (grob-name s)))
                                         (vo:grob-array->list
                                          (vo:grob-object
                                           g 'side-support-elements)))
                                    (if (equal? (bounds g) (bounds rest))
                                        #t
                                        (bounds g))
                                    (and (eq? (vo:grob-parent g 0) rest)
                                         (eq? (vo:grob-parent g 1) rest)))
                              out))))))))
      'ok))"),
             "ok");
  Scheme_case const cases[] = {
    // A bar line at every measure: three rests of one measure, the
    // numbers removed at threshold 1.
    {"(rest-run '(0 1 2 3) `((0 ,(rest 3))))",
     "((1 (0 1)) - (1 (1 2)) - (1 (2 3)) -)"},
    // No steps between the two bar lines: one rest of three, numbered.
    {"(rest-run '(0 3) `((0 ,(rest 3))) #:numbers '((3 . 4)))",
     "((3 (0 1)) (MultiMeasureRestNumber \"3\" 1 (MultiMeasureRest) #t #t))"},
    // Steps without a bar line, or in mid-measure, end nothing; a
    // position that is no moment counts as 0.
    {"(rest-run '(0 1 2 3) `((0 ,(rest 3))) #:bars '(0 3))",
     "((3 (0 3)) (MultiMeasureRestNumber \"3\" 1 (MultiMeasureRest) #t #t))"},
    {"(rest-run '(0 1 2 3) `((0 ,(rest 3)))"
     " #:positions '((1 . 1/2) (2 . unset)))",
     "((2 (0 2)) (MultiMeasureRestNumber \"2\" 1 (MultiMeasureRest) #t #t)"
     " (1 (2 3)) -)"},
    // A rest begun between bar lines starts at the last one.
    {"(rest-run '(0 1 2) `((1 ,(rest 1))) #:bars '(0 2))", "((1 (0 2)) -)"},
    // Thresholds: 0 numbers a single measure; one that is no 32-bit
    // integer counts as 1.
    {"(rest-run '(0 1) `((0 ,(rest 1))) #:set '((restNumberThreshold . 0)))",
     "((1 (0 1)) (MultiMeasureRestNumber \"1\" 1 (MultiMeasureRest) #t #t))"},
    {"(rest-run '(0 1 3) `((0 ,(rest 3))) #:bars '(0 1 3)"
     " #:set `((restNumberThreshold . ,(expt 2 40))))",
     "((1 (0 1)) - (2 (1 2)) (MultiMeasureRestNumber \"2\" 1 (MultiMeasureRest)"
     " #t #t))"},
    // A number text set before keeps it, below the threshold too.
    {"(begin (script! 'T 'process-music (lambda (e) (send! (staff) 'Override"
     "  'symbol 'MultiMeasureRestNumber 'property-path '(text) 'value \"x\")))"
     " (rest-run '(0 1) `((0 ,(rest 1)))))",
     "((1 (0 1)) (MultiMeasureRestNumber \"x\" 1 (MultiMeasureRest) #t #t))"},
    // Number, script, then texts in event order; up each on the one
    // before (here a removed number), down on the rest alone; a
    // direction out of range is no side.
    {"(rest-run '(0 1) `((0 ,(rest 1) ,(text \"a\") ,(text \"b\")"
     "  ,(text \"c\" -1) ,(text \"d\" 2) ,(art 'fermata))))",
     "((1 (0 1)) - (MultiMeasureRestScript () 1 (- MultiMeasureRest) #t #t)"
     " (MultiMeasureRestText \"a\" 1 (MultiMeasureRestScript MultiMeasureRest)"
     " #t #t)"
     " (MultiMeasureRestText \"b\" 1 (MultiMeasureRestText MultiMeasureRest)"
     " #t #t)"
     " (MultiMeasureRestText \"c\" -1 (MultiMeasureRest) #t #t)"
     " (MultiMeasureRestText \"d\" () (MultiMeasureRest) #t #t))"},
    // Texts go to the first rest made after them; a text heard without
    // a rest lapses at the next step.  A number removed at the end of
    // its rest is still the text's support.
    {"(rest-run '(0 1 2 3)"
     " `((0 ,(text \"lost\")) (1 ,(rest 2) ,(text \"t\"))))",
     "((1 (1 2)) - (MultiMeasureRestText \"t\" 1 (- MultiMeasureRest) #t #t)"
     " (1 (2 3)) -)"},
    // The first step is a bar whatever whichBar holds.
    {"(rest-run '(0 1) `((0 ,(rest 1))) #:bars '(1))", "((1 (0 1)) -)"},
    // A rest of no length makes nothing; a later rest event of the same
    // step replaces the earlier.
    {"(rest-run '(0 1 2) `((0 ,(rest 0))))", "()"},
    {"(rest-run '(0 1 2) `((0 ,(rest 2) ,(rest 1))))", "((1 (0 1)) -)"},
    // A rest that no bar line ends is removed with its number.
    {"(rest-run '(0 1) `((1 ,(rest 1))))", "(- -)"},
    // Bar numbers: one that is no 32-bit integer counts as 0; the count
    // is clamped to 32 bits.
    {"(rest-run '(0 1) `((0 ,(rest 1))) #:numbers `((1 . ,(expt 2 40))))",
     "((-1 (0 1)) -)"},
    {"(rest-run '(0 1) `((0 ,(rest 1)))"
     " #:numbers `((0 . ,(- (expt 2 31))) (1 . ,(1- (expt 2 31)))))",
     "((2147483647 (0 1))"
     " (MultiMeasureRestNumber \"2147483647\" 1 (MultiMeasureRest) #t #t))"},
  };
  check_gc_cases (cases);
}

TEST_F (Staff_engravers, measure_grouping_steps)
{
  EXPECT_EQ (eval_text (R"(
    (begin
      (define labels '())
      ;; Steps at MOMENTS, each a main moment or (MAIN . GRACE), in a
      ;; measure of length MEASURE with beat groups BEATS of BASE; each
      ;; step has a fresh column, as both its musical and command column,
      ;; and a note column made in the voice.  SET gives per moment the
      ;; properties set after those (unset for the value unset).  Each
      ;; grouping left: its style, its bounds as the moments of their
      ;; steps, and its note-column count.
      (define* (grouping-run moments beats #:key (base 1/8) (measure 7/8)
                             (set (lambda (m) '())))
        (set! labels '())
        (script! 'V 'process-music (lambda (e) (make! e 'NoteColumn)))
        (run (make-layout #:staff '(Measure_grouping_engraver) #:voice '(V))
             moments
             #:columns? #f
             #:step (lambda (m c)
                      (let ((now (vo:context-now c))
                            (col (new-column!)))
                        (set! labels
                              (acons col
                                     (if (zero? (vo:moment-grace now))
                                         m
                                         (cons m (vo:moment-grace now)))
                                     labels))
                        (for-each
                         (lambda (p)
                           (if (eq? (cdr p) 'unset)
                               (vo:context-unset-property score-context (car p))
                               (vo:context-set-property! score-context
                                                         (car p) (cdr p))))
                         `((currentMusicalColumn . ,col)
                           (currentCommandColumn . ,col)
                           (beatStructure . ,beats)
                           (baseMoment . ,(mom base))
                           (measurePosition
                            . ,(mom (- m (* measure (floor (/ m measure))))))
                           ,@(set m))))))
        (map (lambda (g)
               (list (vo:grob-property g 'style)
                     (map (lambda (d) (assq-ref labels (vo:spanner-bound g d)))
                          '(-1 1))
                     (length (vo:grob-array->list
                              (vo:grob-object g 'side-support-elements)))))
             (grobs 'MeasureGrouping)))
      (define eighths (map (lambda (i) (/ i 8)) (iota 8)))
      'ok))"),
             "ok");
  Scheme_case const cases[] = {
    // 2 2 3 in 7/8: brackets to 1/8 and 3/8, a triangle to 3/4; the
    // note columns before each last beat are supports; the group begun
    // at the next measure runs past the end and is removed.
    {"(grouping-run eighths '(2 2 3))",
     "((bracket (0 1/8) 1) (bracket (1/4 3/8) 1) (triangle (1/2 3/4) 2))"},
    // Groups of one beat make nothing.
    {"(grouping-run '(0 1/4 1/2) '(1 1 1) #:base 1/4 #:measure 3/4)", "()"},
    // One group of four quarters: a bracket per measure, beat 1 to 4.
    {"(grouping-run (map (lambda (i) (/ i 4)) (iota 8)) '(4)"
     " #:base 1/4 #:measure 1)",
     "((bracket (0 3/4) 3) (bracket (1 7/4) 3))"},
    // Grace steps at the boundaries neither end nor start a group; the
    // grace note before a group's last beat is one more support.
    {"(grouping-run '(0 (1/8 . -1/16) 1/8 (1/4 . -1/16) 1/4 3/8 (1/2 . -1/16)"
     "  1/2 5/8 3/4) '(2 2 3))",
     "((bracket (0 1/8) 2) (bracket (1/4 3/8) 1) (triangle (1/2 3/4) 2))"},
    // A measure position that no leading groups sum to starts nothing.
    {"(grouping-run '(0 1/8 1/4) '(2 2 3)"
     " #:set (lambda (m) `((measurePosition . ,(mom (+ m 1/8))))))",
     "((bracket (1/8 1/4) 1))"},
    // Nothing in a step whose structure is no list of exact integers or
    // whose positions are no moments.
    {"(grouping-run '(0 1/8) '(2 x))", "()", "Interpreting music..."},
    {"(grouping-run '(0 1/8) '(2.0 2))", "()", "Interpreting music..."},
    {"(grouping-run '(0 1/8) '())", "()", "Interpreting music..."},
    {"(grouping-run '(0 1/8) '(2 2 3)"
     " #:set (lambda (m) (if (zero? m) '((baseMoment . unset)) '())))",
     "()"},
    {"(grouping-run '(0 1/8) '(2 2 3)"
     " #:set (lambda (m) (if (zero? m) '((measurePosition . unset)) '())))",
     "()"},
  };
  check_gc_cases (cases);
  // A boundary reached while a group runs (the structure changed within
  // it): the group runs on, no group starts there.
  Scheme_case const unfinished[] = {
    {"(grouping-run '(0 1/16 1/8) '(2 2 3)"
     " #:set (lambda (m) (if (zero? m) '()"
     "  `((baseMoment . ,(mom 1/16)) (beatStructure . (1 2 2))))))",
     "((bracket (0 1/8) 2))", "Interpreting music..."},
    // A group longer than the measure ends with the measure's last beat;
    // the next measure's runs past the end and is removed.
    {"(grouping-run eighths '(32)"
     " #:set (lambda (m) `((measureLength . ,(mom 7/8)))))",
     "((bracket (0 3/4) 6))", "Interpreting music..."},
    // A group that would start on the measure's last beat makes nothing.
    {"(grouping-run '(0 1/8) '(6 2)"
     " #:set (lambda (m) `((measureLength . ,(mom 7/8))"
     "  (measurePosition . ,(mom (+ m 3/4))))))",
     "()", "Interpreting music..."},
    // Steps without a musical column: the bounds stay unset, with one
    // programming error for the engraver.
    {"(grouping-run '(0 1/8 1/4) '(2 2 3)"
     " #:set (lambda (m) (if (< m 1/4) '((currentMusicalColumn . unset)) '())))",
     "((bracket (#f #f) 1))",
     "Interpreting music...\n"
     "programming error: no musical column for the bound of MeasureGrouping\n"
     "continuing, cross fingers\n"},
  };
  check_gc_cases (unfinished);
}

TEST_F (Staff_engravers, mark_steps)
{
  EXPECT_EQ (eval_text (R"(
    (begin
      ;; Steps 0..N-1; EVENTS maps a step to the labels of the mark events
      ;; sent to the score then (none: no label).  The formatter writes
      ;; <N>; SET are score properties set at the first step (unset for
      ;; the value unset); ALIGN the steps where the staff makes a break
      ;; alignment; WHERE the engraver's context.  Each mark, in order:
      ;; its text, X parent, supports and break-visibility; then
      ;; rehearsalMark of that context.
      (define* (mark-run n events #:key (set '()) (align '())
                         (where 'score))
        (define seen '())
        (script! (if (eq? where 'score) 'S 'T) 'acknowledge
                 (lambda (e g s)
                   (if (eq? (grob-name g) 'RehearsalMark)
                       (set! seen (cons g seen)))))
        (script! 'T 'process-music
                 (lambda (e)
                   (if (memv (vo:moment-main
                              (vo:context-now (vo:translator-context e)))
                             align)
                       (make! e 'TestAlignment))))
        (run (if (eq? where 'score)
                 (make-layout #:score '(Staff_collecting_engraver
                                        Mark_engraver S)
                              #:staff '(Staff_symbol_engraver T))
                 (make-layout #:staff '(Mark_engraver T)))
             (iota n)
             #:step (lambda (m c)
                      (if (zero? m)
                          (begin
                            (vo:context-set-property!
                             score-context 'markFormatter
                             (lambda (n c) (format #f "<~a>" n)))
                            (vo:context-set-property! score-context
                                                      'rehearsalMark 1)
                            (for-each
                             (lambda (p)
                               (if (eq? (cdr p) 'unset)
                                   (vo:context-unset-property score-context
                                                              (car p))
                                   (vo:context-set-property! score-context
                                                             (car p) (cdr p))))
                             set)))
                      (for-each (lambda (l)
                                  (let ((to (if (eq? where 'score)
                                                score-context
                                                (staff))))
                                    (if (eq? l 'none)
                                        (send! to 'mark-event)
                                        (send! to 'mark-event 'label l))))
                                (or (assv-ref events m) '()))))
        (list (map (lambda (g)
                     (let ((x (vo:grob-parent g 0)))
                           (list (vo:grob-property g 'text)
                                 (cond ((not x) #f)
                                       ((col x) 'column)
                                       (else (grob-name x)))
                                 (names (vo:grob-object
                                         g 'side-support-elements))
                                 (vo:grob-property g 'break-visibility))))
                   (reverse seen))
              (vo:context-property (if (eq? where 'score) score-context (staff))
                                   'rehearsalMark)))
      'ok))"),
             "ok");
  Scheme_case const cases[] = {
    // Marks without labels take the numbers 1 and 2 in turn; the last
    // step's mark is visible at every break, the earlier keeps its
    // definition's visibility; all staves found are supports.
    {"(mark-run 3 '((1 none) (2 none)))",
     "(((\"<1>\" System (StaffSymbol) #(#f #t #t))"
     " (\"<2>\" System (StaffSymbol) #(#t #t #t))) 3)"},
    // A number label restarts the numbering; a markup label leaves it.
    {"(mark-run 4 '((0 5) (1 none) (2 \"Q\")))",
     "(((\"<5>\" System (StaffSymbol) #(#f #t #t))"
     " (\"<6>\" System (StaffSymbol) #(#f #t #t))"
     " (\"Q\" System (StaffSymbol) #(#f #t #t))) 7)"},
    // A label of another type takes the number; any number counts up
    // by one.
    {"(mark-run 3 '((0 sym) (1 2.5)))",
     "(((\"<1>\" System (StaffSymbol) #(#f #t #t))"
     " (\"<2.5>\" System (StaffSymbol) #(#f #t #t))) 3.5)"},
    // A break alignment of the mark's step is its X parent; without one
    // the system takes it.
    {"(mark-run 3 '((0 none) (1 none)) #:align '(1 2))",
     "(((\"<1>\" System (StaffSymbol) #(#f #t #t))"
     " (\"<2>\" TestAlignment (StaffSymbol) #(#f #t #t))) 3)"},
    // In a staff: the score's number read, the staff's own written.
    {"(mark-run 2 '((0 none)) #:where 'staff #:set '((rehearsalMark . 4)))",
     "(((\"<4>\" System () #(#f #t #t))) 5)"},
  };
  check_gc_cases (cases);
  // The score's number after the last case, in a staff.
  EXPECT_EQ (eval_text ("(vo:context-property score-context 'rehearsalMark)"),
             "4");
  // The warnings: a mark left without text is removed before anyone
  // hears of it.
  Scheme_case const warnings[] = {
    // No formatter: a label that is no markup stays one (a break
    // alignment of the step changes nothing).
    {"(mark-run 3 '((0 none) (1 7)) #:set '((markFormatter . unset))"
     " #:align '(0 1))",
     "(() 1)",
     "Interpreting music...\n"
     "warning: mark label must be a markup object\n"
     "warning: mark label must be a markup object\n"},
    // No number to format.
    {"(mark-run 2 '((0 none)) #:set '((rehearsalMark . unset)))", "(() ())",
     "Interpreting music...\n"
     "warning: rehearsalMark must have integer value\n"
     "warning: mark label must be a markup object\n"},
    // A formatter that fails or answers no markup: its warning, and the
    // label is no markup; the number has counted up.
    {"(mark-run 2 '((0 none))"
     " #:set `((markFormatter . ,(lambda (n c) (error \"no\")))))",
     "(() 2)",
     "Interpreting music...\n"
     "warning: no\n"
     "warning: mark label must be a markup object\n"},
    {"(mark-run 2 '((0 none)) #:set `((markFormatter . ,(lambda (n c) n))))",
     "(() 2)",
     "Interpreting music...\n"
     "warning: mark label must be a markup object\n"},
    // Two in one step: the first is used.
    {"(mark-run 2 '((0 \"A\" \"B\")))",
     "(((\"A\" System (StaffSymbol) #(#f #t #t))) 1)",
     "Interpreting music...\n"
     "warning: conflict with event: `mark-event'\n"
     "warning: discarding event: `mark-event'\n"},
  };
  check_gc_cases (warnings);
}

TEST_F (Staff_engravers, text_script_steps)
{
  EXPECT_EQ (eval_text (R"(
    (begin
      ;; Steps 0..N-1; PLAN maps a step to its texts, each (TEXT) or
      ;; (TEXT DIRECTION), sent to the voice, and COLUMNS to the note
      ;; columns the voice makes then, in order, each with heads, a rest
      ;; or empty, numbered from 0 in the step.  Each text script: its
      ;; text, priority, direction and X parent (the column's number, or
      ;; the parent's name).
      (define* (text-run n plan columns #:key (override '()))
        (define made '())
        (script! 'V 'process-music
                 (lambda (e)
                   (let ((m (vo:moment-main
                             (vo:context-now (vo:translator-context e)))))
                     (for-each
                      (lambda (kind i)
                        (let ((col (make! e 'NoteColumn)))
                          (set! made (acons col i made))
                          (case kind
                            ((heads) (vo:pointer-group-interface::add-grob
                                      col 'note-heads (make! e 'NoteHead)))
                            ((rest) (vo:grob-set-object! col 'rest
                                                         (make! e 'Rest))))))
                      (or (assv-ref columns m) '())
                      (iota (length (or (assv-ref columns m) '())))))))
        (run (make-layout #:voice '(V Text_engraver)) (iota n)
             #:step (lambda (m c)
                      (for-each (lambda (o)
                                  (send! c 'Override 'symbol 'TextScript
                                         'property-path (list (car o))
                                         'value (cdr o)))
                                override)
                      (for-each (lambda (t)
                                  (if (pair? (cdr t))
                                      (send! c 'text-script-event 'text (car t)
                                             'direction (cadr t))
                                      (send! c 'text-script-event
                                             'text (car t))))
                                (or (assv-ref plan m) '()))))
        (map (lambda (g)
               (let ((x (vo:grob-parent g 0)))
                 (list (vo:grob-property g 'text)
                       (vo:grob-property g 'script-priority)
                       (vo:grob-property g 'direction)
                       (cond ((assq x made) => cdr)
                             ((not x) #f)
                             ((col x) 'column)
                             (else (grob-name x))))))
             (grobs 'TextScript)))
      'ok))"),
             "ok");
  Scheme_case const cases[] = {
    // Priorities from the definition plus the index, in event order;
    // directions 1 and -1 set, none left to the definition.
    {"(text-run 1 '((0 (\"a\" 1) (\"b\" -1) (\"c\"))) '((0 heads)))",
     "((\"a\" 200 1 0) (\"b\" 201 -1 0) (\"c\" 202 () 0))"},
    // 0, out of range or inexact: not set here.
    {"(text-run 1 '((0 (\"a\" 0) (\"b\" 2) (\"c\" 1.0) (\"d\" -1)))"
     " '((0 heads)))",
     "((\"a\" 200 () 0) (\"b\" 201 () 0) (\"c\" 202 () 0) (\"d\" 203 -1 0))"},
    // A column without heads gives its rest; one with neither gives
    // nothing, and the next column of the step takes the texts.
    {"(text-run 1 '((0 (\"a\"))) '((0 rest)))", "((\"a\" 200 () Rest))"},
    {"(text-run 1 '((0 (\"a\") (\"b\"))) '((0 empty heads rest)))",
     "((\"a\" 200 () 1) (\"b\" 201 () 1))"},
    // Two columns with heads: the first takes them all.
    {"(text-run 1 '((0 (\"a\") (\"b\"))) '((0 heads heads)))",
     "((\"a\" 200 () 0) (\"b\" 201 () 0))"},
    // Texts of a step without a note column keep no parent from here;
    // the next step's column does not take them, and the index starts
    // again at 0.
    {"(text-run 2 '((0 (\"a\")) (1 (\"b\"))) '((1 heads)))",
     "((\"a\" 200 () System) (\"b\" 200 () 0))"},
  };
  check_gc_cases (cases);
  // A priority that is no number counts as 200 (the read warns and
  // gives the value).
  Scheme_case const priority[] = {
    {"(text-run 1 '((0 (\"a\") (\"b\"))) '((0 heads))"
     " #:override '((script-priority . x)))",
     "((\"a\" 200 () 0) (\"b\" 201 () 0))",
     "Interpreting music...\n"
     "warning: type check for `script-priority' failed; value `x' must be of"
     " type `real number'\n"},
  };
  check_gc_cases (priority);
}
