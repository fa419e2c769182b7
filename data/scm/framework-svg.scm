;;;; The SVG framework: one SVG file per page, handed to the host.

(define-module (scm framework-svg)
  #:use-module (scm output-svg)
  #:duplicates (replace last))

;; (vora) exists by the time this module loads, not when it compiles.
(module-use! (current-module) (resolve-interface '(vora)))

(define svg-number (@@ (scm output-svg) svg-number))

(define (output-table)
  "The drawing procedures of (scm output-svg), by expression head."
  (module-map (lambda (name var) (cons name (variable-ref var)))
              (resolve-interface '(scm output-svg))))

(define (unknown-expression-reporter)
  "A default callback for one file: each unknown head is reported once."
  (let ((seen '()))
    (lambda (expr)
      (let ((head (car expr)))
        (unless (memq head seen)
          (set! seen (cons head seen))
          (vo:programming-error
           "SVG back end: no procedure for stencil expression `~a'" head))
        ""))))

(define (paper-dimension paper name)
  (let ((v (vo:output-def-lookup paper name)))
    (if (real? v) v 0)))

(define (svg-begin paper)
  "The XML declaration and the root element, sized in millimetres; the
view box is in layout units."
  (let* ((scale (paper-dimension paper 'output-scale))
         (scale (if (> scale 0) scale 1))
         (width (paper-dimension paper 'paper-width))
         (height (paper-dimension paper 'paper-height)))
    (string-append
     "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
     "<svg xmlns=\"http://www.w3.org/2000/svg\""
     " xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.2\""
     " width=\"" (svg-number (* width scale)) "mm\""
     " height=\"" (svg-number (* height scale)) "mm\""
     " viewBox=\"0 0 " (svg-number width) " " (svg-number height) "\">\n")))

(define (svg-end)
  "</svg>\n")

(define (page-drawing page)
  (let ((s (vo:prob-property page 'stencil)))
    (if (vo:stencil? s)
        s
        ((module-ref (resolve-interface '(scm page)) 'page-stencil) page))))

(define (output-framework basename book scopes fields)
  "Write each page of @var{book} to its own SVG file: @var{basename}.svg
for a book of one page, else @var{basename}-N.svg from 1."
  (let* ((paper (vo:paper-book-paper book))
         (pages (vo:paper-book-pages book))
         (single? (and (pair? pages) (null? (cdr pages))))
         (table (output-table)))
    (let loop ((pages pages) (n 1))
      (when (pair? pages)
        (let* ((port (vo:open-output-buffer))
               (outputter (vo:make-paper-outputter
                           port table (unknown-expression-reporter)))
               (name (if single?
                         (format #f "~a.svg" basename)
                         (format #f "~a-~a.svg" basename n))))
          ((@@ (scm output-svg) start-page)
           (paper-dimension paper 'output-scale))
          (vo:outputter-dump-string outputter (svg-begin paper))
          (vo:outputter-dump-stencil outputter (page-drawing (car pages)))
          (vo:outputter-dump-string outputter (svg-end))
          ;; A closed port's bytes are gone: hand them over first.
          (vox:output-port name port)
          (vo:outputter-close outputter))
        (loop (cdr pages) (1+ n))))))

(export output-framework)
