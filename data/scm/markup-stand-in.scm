;;;; Stands in for markup interpretation until markup exists: every
;;;; markup of a list is one blank line.  Loaded into (vora).

(define (interpret-markup-list layout props markup-list)
  "One blank line stencil for each markup of @var{markup-list}."
  (map (lambda (markup) (vo:make-stencil '() '(0 . 0) '(-2 . 2)))
       (if (list? markup-list) markup-list '())))
