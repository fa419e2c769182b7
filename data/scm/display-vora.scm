;;;; Music and values written back as input text.

(define-module (scm display-vora))
