;;;; Pages: property objects of type page that hold the paper systems
;;;; page breaking put on them, and draw themselves.

(define-module (scm page)
  #:use-module (srfi srfi-1)
  #:duplicates (replace last))

;; (vora) exists by the time this module loads, not when it compiles.
(module-use! (current-module) (resolve-interface '(vora)))

(define (page-paper page)
  (vo:paper-book-paper (vo:prob-property page 'paper-book)))

(define (paper-number paper name default)
  (let ((v (vo:output-def-lookup paper name)))
    (if (real? v) v default)))

(define (make-page paper-book . properties)
  "A new page of @var{paper-book}.  @var{properties} are keys (symbols or
keywords) and values: @code{page-number}, @code{is-last-bookpart},
@code{is-bookpart-last-page} and any other."
  (let* ((paper (vo:paper-book-paper paper-book))
         (page (vo:make-prob 'page '()
                             'paper-book paper-book
                             'paper-height (if paper
                                               (paper-number paper
                                                             'paper-height 0)
                                               0)
                             'lines '()
                             'configuration '()
                             'foot-stencil empty-stencil)))
    (let loop ((rest properties))
      (when (and (pair? rest) (pair? (cdr rest)))
        (vo:prob-set-property! page
                               (if (keyword? (car rest))
                                   (keyword->symbol (car rest))
                                   (car rest))
                               (cadr rest))
        (loop (cddr rest))))
    page))

(define empty-stencil (vo:make-stencil '()))

(define (stencil-height stencil)
  (let ((y (vo:stencil-extent stencil 1)))
    (if (< (cdr y) (car y)) 0 (- (cdr y) (car y)))))

(define (calc-printable-height page)
  "The height that systems may fill on @var{page}: the paper height
without the top and bottom margins, the head and the foot."
  (let ((paper (page-paper page))
        (head (vo:prob-property page 'head-stencil))
        (foot (vo:prob-property page 'foot-stencil)))
    (- (paper-number paper 'paper-height 0)
       (paper-number paper 'top-margin 0)
       (paper-number paper 'bottom-margin 0)
       (if (vo:stencil? head) (stencil-height head) 0)
       (if (vo:stencil? foot) (stencil-height foot) 0))))

(define (line-stencil line)
  (let ((s (and (vo:prob? line) (vo:prob-property line 'stencil))))
    (if (vo:stencil? s) s empty-stencil)))

(define (page-stencil page)
  "Draws @var{page}: its lines at the offsets of its @code{configuration}
from the top margin when page layout has set them, else stacked from
there; stores the drawing as the page's @code{stencil} and returns it."
  (let* ((paper (page-paper page))
         (left (paper-number paper 'left-margin 0))
         (top (paper-number paper 'top-margin 0))
         (width (paper-number paper 'paper-width 0))
         (height (paper-number paper 'paper-height 0))
         (lines (vo:prob-property page 'lines))
         (configuration (vo:prob-property page 'configuration))
         (offsets (and (list? configuration) (list? lines)
                       (= (length configuration) (length lines))
                       (every real? configuration)
                       configuration)))
    (let loop ((lines (if (list? lines) lines '()))
               (offsets offsets)
               (y (- top))
               (parts '()))
      (if (null? lines)
          (let* ((foot (vo:prob-property page 'foot-stencil))
                 (foot (if (vo:stencil? foot)
                           (vo:stencil-translate
                            foot (cons left (- (paper-number
                                                paper 'bottom-margin 0)
                                               height)))
                           empty-stencil))
                 (sheet (vo:make-stencil '() (cons 0 width)
                                         (cons (- height) 0)))
                 (stencil (apply vo:stencil-add sheet foot (reverse parts))))
            (vo:prob-set-property! page 'stencil stencil)
            stencil)
          (let* ((s (line-stencil (car lines)))
                 (extent (vo:stencil-extent s 1))
                 (empty? (< (cdr extent) (car extent)))
                 (at (if offsets
                         (- (+ top (car offsets)))
                         (if empty? y (- y (cdr extent))))))
            (loop (cdr lines)
                  (and offsets (cdr offsets))
                  (if (or offsets empty?) y (+ at (car extent)))
                  (cons (vo:stencil-translate s (cons left at)) parts)))))))

(export make-page calc-printable-height page-stencil)
