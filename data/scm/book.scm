;;;; What book processing calls in (vora): the scaling of layouts (the
;;;; markup tests are markup.scm's).  Loaded into (vora) by vora.scm.

(define (scale-layout definition scale)
  "A new output definition holding the bindings of @var{definition}, to be
used at @var{scale}.  The result has no parent."
  (vo:output-def-clone definition))
