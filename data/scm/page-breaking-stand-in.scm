;;;; Stands in for page breaking until it exists: fills pages with the
;;;; book's systems by height.  Loaded into (vora).

(define (stand-in-page-breaking paper-book)
  "The pages of @var{paper-book}, each filled with its systems in order
while they fit the printable height; a system taller than that stands
alone on its page."
  (let* ((make-page (module-ref (resolve-interface '(scm page)) 'make-page))
         (printable-height (module-ref (resolve-interface '(scm page))
                                       'calc-printable-height))
         (paper (vo:paper-book-paper paper-book))
         (first (vo:output-def-lookup paper 'first-page-number 1))
         (first (if (exact-integer? first) first 1))
         (last-part? (eq? (vo:output-def-lookup paper 'is-last-bookpart #f)
                          #t)))
    (define (height system)
      (let ((s (vo:prob-property system 'stencil)))
        (if (vo:stencil? s)
            (let ((y (vo:stencil-extent s 1)))
              (if (< (cdr y) (car y)) 0 (- (cdr y) (car y))))
            0)))
    (define (page number lines last?)
      (let ((p (make-page paper-book
                          'page-number number
                          'is-last-bookpart last-part?
                          'is-bookpart-last-page last?)))
        (vo:prob-set-property! p 'lines lines)
        p))
    (let* ((systems (vo:paper-book-systems paper-book))
           (room (printable-height (make-page paper-book))))
      (let loop ((systems systems) (lines '()) (used 0) (pages '()))
        (cond
         ((null? systems)
          (reverse (if (null? lines)
                       pages
                       (cons (page (+ first (length pages)) (reverse lines) #t)
                             pages))))
         ((or (null? lines) (<= (+ used (height (car systems))) room))
          (loop (cdr systems) (cons (car systems) lines)
                (+ used (height (car systems))) pages))
         (else
          (loop systems '() 0
                (cons (page (+ first (length pages)) (reverse lines) #f)
                      pages))))))))
