;;;; The handlers that the grammar calls with what a file holds at its top
;;;; level and inside books and book parts, and the processing of the
;;;; collected books at the end of the init file.  Toplevel material is
;;;; kept in the running parser, so nothing outlives a request.  Loaded
;;;; into (vora).

(define (scorify-music music)
  "A score of @var{music} without output definitions."
  (vo:make-score music))

(define (collect-toplevel key item)
  (vo:parser-define! key (cons item (vo:parser-lookup key))))

(define (toplevel-book-handler book)
  (collect-toplevel 'toplevel-books book))

(define (toplevel-bookpart-handler part)
  (collect-toplevel 'toplevel-bookparts part))

(define (toplevel-score-handler score)
  (collect-toplevel 'toplevel-scores score))

(define (toplevel-music-handler music)
  (toplevel-score-handler (scorify-music music)))

(define (toplevel-text-handler markups)
  (collect-toplevel 'toplevel-scores markups))

(define (book-bookpart-handler book part)
  (vo:book-add-bookpart! book part))

(define (book-score-handler book score)
  (vo:book-add-score! book score))

(define (book-music-handler book music)
  (vo:book-add-score! book (scorify-music music)))

(define (book-text-handler book markups)
  (vo:book-add-score! book markups))

(define bookpart-score-handler book-score-handler)
(define bookpart-music-handler book-music-handler)
(define bookpart-text-handler book-text-handler)

;; Music in output definitions and context modifications means nothing
;; yet.
(define (output-def-music-handler definition music) *unspecified*)
(define (context-mod-music-handler music) music)

(define (process-toplevel-books)
  "Hands each toplevel book, then one book of the default paper and
header holding the loose entries, to book processing: the first under the
parser's output name BASE, later ones as BASE-1, BASE-2 and so on."
  ;; The books are no part of the embedded Scheme that asks for them: what
  ;; fails in their layout is not located at this call.
  (with-fluids ((%location #f))
    (let ((base (vo:parser-output-name))
          (paper (vo:parser-lookup '$defaultpaper))
          (layout (vo:parser-lookup '$defaultlayout))
          (header (vo:parser-lookup '$defaultheader))
          (scores (vo:parser-lookup 'toplevel-scores))
          (parts (vo:parser-lookup 'toplevel-bookparts))
          (count 0))
      (define (process book)
        (vo:book-process book paper layout
                         (if (= count 0) base (format #f "~a-~a" base count)))
        (set! count (1+ count)))
      (for-each process (reverse (vo:parser-lookup 'toplevel-books)))
      (when (or (pair? scores) (pair? parts))
        (let ((book (apply vo:make-book paper (and (module? header) header)
                           scores)))
          (for-each (lambda (part) (vo:book-add-bookpart! book part))
                    (reverse parts))
          (process book))))))
