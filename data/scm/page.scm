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
@code{is-bookpart-last-page} and any other.  The page's head holds its
number, its foot the copyright on the first page."
  (let* ((paper (vo:paper-book-paper paper-book))
         (page (vo:make-prob 'page '()
                             'paper-book paper-book
                             'paper-height (if paper
                                               (paper-number paper
                                                             'paper-height 0)
                                               0)
                             'lines '()
                             'configuration '()
                             'head-stencil empty-stencil
                             'foot-stencil empty-stencil)))
    (let loop ((rest properties))
      (when (and (pair? rest) (pair? (cdr rest)))
        (vo:prob-set-property! page
                               (if (keyword? (car rest))
                                   (keyword->symbol (car rest))
                                   (car rest))
                               (cadr rest))
        (loop (cddr rest))))
    (when (vo:output-def? paper)
      (let ((number (vo:prob-property page 'page-number)))
        (vo:prob-set-property! page 'head-stencil
                               (page-head paper paper-book number))
        (vo:prob-set-property! page 'foot-stencil
                               (page-foot paper paper-book number))))
    page))

(define (first-page? paper number)
  (eqv? number (paper-number paper 'first-page-number 1)))

(define (paper-flag paper name default)
  (let ((v (vo:output-def-lookup paper name default)))
    (not (eq? v #f))))

;; The paper books whose page furniture has already failed, so that the
;; warning comes once, not at each of the pages made for the same page.
(define failed-furniture (make-weak-key-hash-table))

(define (page-text paper-book paper markup size)
  "@var{markup} drawn for the page furniture of @var{paper-book}; a markup
that fails is left out with a warning, and the pages are drawn without
it."
  (define (left-out text)
    (unless (hashq-ref failed-furniture paper-book)
      (hashq-set! failed-furniture paper-book #t)
      (markup-warning markup "page furniture left out: ~a" text))
    empty-stencil)
  (catch #t
    (lambda ()
      (let ((s (interpret-markup paper
                                 (cons `((font-size . ,size))
                                       (layout-extract-page-properties paper))
                                 markup)))
        (cond ((not (vo:stencil? s)) empty-stencil)
              ((oversized-text s) => left-out)
              (else s))))
    (lambda (key . args)
      (left-out (error-text key args)))))

(define (page-line-width paper)
  (paper-number paper 'line-width 0))

(define (page-head paper paper-book number)
  "The head of page @var{number}: the number at the outer corner, right
on odd pages and left on even ones; nothing on the first page unless
@code{print-first-page-number}, nothing at all without
@code{print-page-number}."
  (if (and (exact-integer? number)
           (paper-flag paper 'print-page-number #t)
           (or (not (first-page? paper number))
               (paper-flag paper 'print-first-page-number #f)))
      (let* ((s (page-text paper-book paper (number->string number) 0))
             (x (vo:stencil-extent s 0)))
        (if (vo:stencil-empty? s)
            empty-stencil
            (with-space (vo:stencil-translate-axis
                         (vo:stencil-aligned-to s 1 1)
                         (if (odd? number)
                             (- (page-line-width paper) (cdr x))
                             (- (car x)))
                         0)
                        -1 2)))
      empty-stencil))

(define (with-space s direction amount)
  "@var{s} with @var{amount} staff spaces of room added on its side
@var{direction} (-1 below, 1 above), that keeps the music away from the
page's head and foot."
  (let ((y (vo:stencil-extent s 1)))
    (vo:stencil-add
     s
     (vo:make-stencil '() (vo:stencil-extent s 0)
                      (if (negative? direction)
                          (cons (- (car y) amount) (car y))
                          (cons (cdr y) (+ (cdr y) amount)))))))

(define (page-foot paper paper-book number)
  "The foot of page @var{number}: the header's copyright, centred, on the
first page."
  (let ((copyright (and (first-page? paper number)
                        (header-field (vo:paper-book-scopes paper-book)
                                      'copyright))))
    (if copyright
        (let* ((s (page-text paper-book paper copyright -1))
               (x (vo:stencil-extent s 0)))
          (if (vo:stencil-empty? s)
              empty-stencil
              (with-space (vo:stencil-translate-axis
                           (vo:stencil-aligned-to s 1 -1)
                           (- (/ (page-line-width paper) 2)
                              (/ (+ (car x) (cdr x)) 2))
                           0)
                          1 1)))
        empty-stencil)))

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
  "The drawing of @var{line}, with its in-note texts beside it."
  (let* ((s (and (vo:prob? line) (vo:prob-property line 'stencil)))
         (s (if (vo:stencil? s) s empty-stencil))
         (notes (and (vo:prob? line) (vo:prob-property line 'in-note-stencil))))
    (if (and (vo:stencil? notes) (not (vo:stencil-empty? notes)))
        (let* ((dir (vo:prob-property line 'in-note-direction))
               (pad (vo:prob-property line 'in-note-padding))
               (y (vo:stencil-extent s 1))
               (n (vo:stencil-extent notes 1))
               (pad (if (real? pad) pad 0))
               (at (if (eqv? dir 1)
                       (- (+ (cdr y) pad) (car n))
                       (- (car y) pad (cdr n)))))
          (vo:stencil-add s (vo:stencil-translate
                             notes (cons (- (car (vo:stencil-extent notes 0)))
                                         at))))
        s)))

(define (page-stencil page)
  "Draws @var{page}: its head below the top margin, its foot above the
bottom one, its lines at the offsets of its @code{configuration}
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
          (let* ((head (vo:prob-property page 'head-stencil))
                 (head (if (and (vo:stencil? head)
                                (not (vo:stencil-empty? head)))
                           (list (vo:stencil-translate head
                                                      (cons left (- top))))
                           '()))
                 (foot (vo:prob-property page 'foot-stencil))
                 (foot (if (vo:stencil? foot)
                           (vo:stencil-translate
                            foot (cons left (- (paper-number
                                                paper 'bottom-margin 0)
                                               height)))
                           empty-stencil))
                 (sheet (vo:make-stencil '() (cons 0 width)
                                         (cons (- height) 0)))
                 (stencil (apply vo:stencil-add sheet foot
                                (append head (reverse parts)))))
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
