;;;; Stands in for markup interpretation until markup exists: a markup is
;;;; a blank line, and so is every markup of a list.  Loaded into (vora).

(define (interpret-markup layout props markup)
  "A blank line stencil for @var{markup}, 4 mm high."
  (let* ((scale (if (vo:output-def? layout)
                    (vo:output-def-lookup layout 'output-scale 1)
                    1))
         (half (/ 2 (if (and (real? scale) (> scale 0)) scale 1))))
    (vo:make-stencil '() '(0 . 0) (cons (- half) half))))

(define (interpret-markup-list layout props markup-list)
  "One blank line stencil for each markup of @var{markup-list}."
  (map (lambda (markup) (interpret-markup layout props markup))
       (if (list? markup-list) markup-list '())))
