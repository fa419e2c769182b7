;;;; Font families and the choice of one from font properties.  Loaded
;;;; into (vora) by vora.scm.
;;;;
;;;; A music family is an instance of <font-family>: the size that font
;;;; size step 0 means and a vector of its design sizes, each a promise of
;;;; a music font; anything that names no music family is text, set in the
;;;; Pango font that the properties describe.

(define <font-family>
  ((@ (oop goops) make-class)
   '()
   '((default-size #:init-keyword #:default-size)
     (size-vector #:init-keyword #:size-vector))
   #:name '<font-family>))

(define (make-font-family default-size size-vector)
  "A music font family: step 0 is @var{default-size}; @var{size-vector}
holds its design sizes in ascending order, as promises of fonts."
  ((@ (oop goops) make) <font-family>
   #:default-size default-size #:size-vector size-vector))

;; The staff space of the 20-point staff in millimetres, the design size
;; of quenfeld-20.
(define default-music-font-size 7.029196070291961)

(define all-music-font-encodings '(zintMusic zintBraces))

(define default-font-tree
  (list (cons 'zintMusic
              (make-font-family
               default-music-font-size
               (vector (delay (vo:system-font-load "quenfeld-20")))))
        (cons 'zintBraces
              (make-font-family
               default-music-font-size
               (vector (delay (vo:system-font-load "quenfeld-brace")))))))

(define (lookup-font tree chain)
  "The family that the properties of @var{chain} name in the font
@var{tree} (an alist from font encodings to families): a music family for
a music encoding, else the string @code{\"text\"}, for a text font."
  (let* ((encoding (vo:chain-assoc-get 'font-encoding chain #f))
         (entry (and (symbol? encoding)
                     (assq encoding (if (list? tree) tree default-font-tree)))))
    (if entry (cdr entry) "text")))
