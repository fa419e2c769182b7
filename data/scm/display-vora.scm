;;;; Music and values written back as input text.

(define-module (scm display-vora)
  #:export (value->vora-string))

(define (value->vora-string value)
  "@var{value} as the input text that gives it: a string as written in
quotes, anything else as a Scheme value after @code{#}."
  (if (string? value)
      (format #f "~s" value)
      (format #f "#~s" value)))
