;;;; What the grammar asks of (vora) besides the handlers (toplevel.scm):
;;;; the key lists of property paths (the grob names are in
;;;; define-grobs.scm).
;;;; Loaded into (vora) by vora.scm after lexer-support.scm.

(define (key-list? x)
  "Is @var{x} a list of keys?"
  (and (list? x) (and-map key? x)))

(define (symbol-list? x)
  "Is @var{x} a list of symbols?"
  (and (list? x) (and-map symbol? x)))
