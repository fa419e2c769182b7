%% Helpers of the column probes: music interpreted with the default
%% layout (or LAYOUT), then the root system's columns read back.
%%
%% Until the note engravers land, Test_head_engraver makes a TestHead
%% (a rhythmic head) for every note and rest and a TestSyllable (a lyric
%% syllable) for every skip, and Test_spanner_engraver
%% runs a TestSpanner from each "start" probe to its "stop" probe.
#(begin
  (define probe-log '())
  (define (note! x) (set! probe-log (cons x probe-log)))
  (define (P f) (make-music 'ApplyContext 'procedure f))
  (define (score-music m) (make-music 'ContextSpeccedMusic 'context-type 'Score 'element m))
  (define (ev type . props) (score-music (apply make-music type props)))
  (define score-context #f)
  ;; Under VO_PROBE_GC, a full collection before every time step.
  (define (collecting music)
    (make-music
     'SequentialMusic
     'elements
     (list (P (lambda (global)
                (vo:add-listener (lambda (ev) (gc))
                                 (vo:context-event-source global) 'Prepare)))
           music)))
  (define test-grob-names '(TestHead TestSyllable TestSpanner TestBreakableSpanner))
  (for-each (lambda (n) (set-object-property! n 'translation-type? vo:grob-properties?))
            test-grob-names)
  (define (test-grob name class breakable . interfaces)
    (list 'assign name
          (vo:make-grob-properties
           `(,@(if breakable '((breakable . #t)) '())
             (meta . ((name . ,name) (class . ,class)
                      (interfaces . (grob-interface ,@interfaces))))))))
  (define test-grobs
    (vo:make-context-mod
     (list (test-grob 'TestHead 'Item #f 'item-interface 'rhythmic-head-interface
                      'rhythmic-grob-interface)
           (test-grob 'TestSyllable 'Item #f 'item-interface 'lyric-syllable-interface
                      'rhythmic-grob-interface)
           (test-grob 'TestSpanner 'Spanner #f 'spanner-interface
                      'unbreakable-spanner-interface)
           (test-grob 'TestBreakableSpanner 'Spanner #t 'spanner-interface
                      'unbreakable-spanner-interface))))
  (define (head-engraver context)
    (let ((events '()))
      `((listeners
         (rhythmic-event . ,(lambda (e event) (set! events (cons event events)))))
        (process-music
         . ,(lambda (e)
              (for-each (lambda (event)
                          (vo:engraver-make-grob
                           e (if (memq 'skip-event (vo:event-property event 'class))
                                 'TestSyllable 'TestHead)
                           event))
                        (reverse events))
              (set! events '())))
        (stop-translation-timestep . ,(lambda (e) (set! events '()))))))
  (vo:register-translator head-engraver 'Test_head_engraver)
  ;; A spanner starts at a probe (span 'start NAME) in its voice and ends
  ;; at (span 'stop NAME).
  (define running '())
  (define spanner-requests '())
  (define (span what name)
    (P (lambda (c) (set! spanner-requests (cons (list c what name) spanner-requests)))))
  (define (spanner-engraver context)
    `((process-music
       . ,(lambda (e)
            (for-each
             (lambda (r)
               (let ((key (cons context (caddr r))))
                 (if (eq? (cadr r) 'start)
                     (set! running (cons (cons key (vo:engraver-make-grob e (caddr r) '()))
                                         running))
                     (let ((s (assoc-ref running key)))
                       (if s (vo:engraver-announce-end-grob e s '()))
                       (set! running (filter (lambda (x) (not (equal? (car x) key)))
                                             running))))))
             (filter (lambda (r) (eq? (car r) context)) (reverse spanner-requests)))
            (set! spanner-requests
                  (filter (lambda (r) (not (eq? (car r) context))) spanner-requests))))))
  (vo:register-translator spanner-engraver 'Test_spanner_engraver)
  (define (run music layout)
    (set! probe-log '())
    (set! score-context #f)
    (set! running '())
    (set! spanner-requests '())
    (let ((m (make-music 'SequentialMusic 'elements
                         (list (score-music (P (lambda (c) (set! score-context c))))
                               music))))
      (vo:run-translator (if (getenv "VO_PROBE_GC") (collecting m) m) layout))
    (vo:grob-array->list
     (vo:grob-object (vo:context-property score-context 'rootSystem) 'columns)))
  (define (root-system) (vo:context-property score-context 'rootSystem))
  (define (grob-name g) (assq-ref (vo:grob-property g 'meta) 'name))
  (define (elements-named name)
    (filter (lambda (g) (eq? (grob-name g) name))
            (vo:grob-array->list (vo:grob-object (root-system) 'all-elements))))
  (define (grobs-of g sym)
    (let ((a (vo:grob-object g sym)))
      (if (vo:grob-array? a) (vo:grob-array->list a) '())))
  (define (index-of x lst)
    (let loop ((l lst) (i 0))
      (cond ((null? l) #f) ((eq? (car l) x) i) (else (loop (cdr l) (1+ i))))))
  ;; A moment as a number, or (main grace); +inf.0 for the infinite one.
  (define (mom->value m)
    (cond ((not (vo:moment? m)) m)
          ((and (zero? (vo:moment-grace m))) (vo:moment-main m))
          (else (list (vo:moment-main m) (vo:moment-grace m)))))
  (define (show-prop g p)
    (let ((v (if (memq p '(spacing)) (vo:grob-object g p) (vo:grob-property g p))))
      (cond ((vo:moment? v) (mom->value v))
            ((and (pair? v) (vo:moment? (cdr v))) (cons (car v) (mom->value (cdr v))))
            ((vo:grob? v) (grob-name v))
            (else v))))
  ;; Each column with PROPS whose index satisfies KEEP.
  (define* (columns-of cols props #:key (keep (lambda (i c) #t)))
    (let loop ((l cols) (i 0) (acc '()))
      (if (null? l)
          (reverse acc)
          (loop (cdr l) (1+ i)
                (if (keep i (car l))
                    (cons (cons i (map (lambda (p) (show-prop (car l) p)) props)) acc)
                    acc)))))
  (define (command? i c) (even? i))
  (define (musical? i c) (odd? i))
  (define (show name value) (vo:message "~a: ~a" name value)))

%% Bar lines forbid breaks between them: these probes leave them out.
columnsLayout = \layout {
  \context { \Global #test-grobs }
  \context { \Staff \remove "Bar_engraver" }
  \context { \Voice \consists "Test_head_engraver" \consists "Test_spanner_engraver" }
}
