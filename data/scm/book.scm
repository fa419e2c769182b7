;;;; What book processing calls in (vora): the scaling of layouts and the
;;;; markup tests that tell top-level markup lists from other entries.
;;;; Loaded into (vora) by vora.scm.

(define (scale-layout definition scale)
  "A new output definition holding the bindings of @var{definition}, to be
used at @var{scale}.  The result has no parent."
  (vo:output-def-clone definition))

(define (markup? x)
  "Is @var{x} a markup?"
  (string? x))

(define (markup-list? x)
  "Is @var{x} a list of markups?"
  (and (list? x)
       (let loop ((x x))
         (or (null? x)
             (and (markup? (car x)) (loop (cdr x)))))))
