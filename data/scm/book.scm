;;;; What book processing calls in (vora): the scaling of layouts (the
;;;; markup tests are markup.scm's).  Loaded into (vora) by vora.scm.

(define scaled-paper-lengths
  ;; Written in millimetres; layouts measure in output-scale units.
  '(paper-width paper-height top-margin bottom-margin left-margin
    right-margin inner-margin outer-margin binding-offset line-width indent
    short-indent left-margin-default-scaled right-margin-default-scaled
    inner-margin-default-scaled outer-margin-default-scaled))

(define (scale-layout definition scale)
  "A new output definition holding the bindings of @var{definition}, to be
used at @var{scale}: its paper lengths, given in millimetres, are divided
by @var{scale} (millimetres per layout unit).  The result has no parent."
  (let ((scaled (vo:output-def-clone definition))
        (scope (vo:output-def-scope definition)))
    (when (and (real? scale) (> scale 0))
      (for-each
       (lambda (name)
         (let ((var (module-local-variable scope name)))
           (when (and var (variable-bound? var) (real? (variable-ref var)))
             (vo:output-def-set-variable! scaled name
                                          (/ (variable-ref var) scale)))))
       scaled-paper-lengths))
    scaled))
