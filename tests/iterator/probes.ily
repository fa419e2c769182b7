%% Probes of the iterator tests: P(f) runs f on the context where it
%% plays; a trace logs the events of chosen classes below the score.
#(begin
  (define probe-log '())
  (define (note! x) (set! probe-log (cons x probe-log)))
  (define (P f) (make-music 'ApplyContext 'procedure f))
  ;; Logs (CLASS NOW ...) for each event of CLASSES heard below the
  ;; score; EXTRA gives more to log of an event.
  (define* (trace classes #:optional (extra (lambda (ev) '())))
    (make-music
     'ContextSpeccedMusic 'context-type 'Score
     'element
     (P (lambda (score)
          (apply vo:add-listener
                 (lambda (ev)
                   (note! (cons* (car (vo:event-property ev 'class))
                                 (vo:context-now score)
                                 (extra ev))))
                 (vo:context-events-below score) classes)))))
  ;; Under VO_PROBE_GC, a full collection before every time step.
  (define (collecting music)
    (make-music
     'SequentialMusic
     'elements
     (list (P (lambda (global)
                (vo:add-listener (lambda (ev) (gc))
                                 (vo:context-event-source global) 'Prepare)))
           music)))
  (define (run music)
    (set! probe-log '())
    (vo:run-translator (if (getenv "VO_PROBE_GC") (collecting music) music)
                       $defaultlayout)
    (reverse probe-log))
  (define (show name music)
    (vo:message "~a: ~a" name (run music))))
