;;;; Line breaking of grobs: the break-visibility vectors, the interfaces
;;;; tested by the breaking passes that no native class registers, and
;;;; the types of the properties of items, spanners, systems and paper
;;;; columns.  Loaded into (vora) by vora.scm.

;; Indexed by break direction + 1: end of line, unbroken, beginning of
;; line.
(define all-invisible #(#f #f #f))
(define begin-of-line-visible #(#f #f #t))
(define end-of-line-visible #(#t #f #f))
(define all-visible #(#t #t #t))
(define begin-of-line-invisible #(#t #t #f))
(define end-of-line-invisible #(#f #t #t))
(define center-invisible #(#t #f #t))

(vo:add-interface 'only-prebreak-interface
                  "Objects that exist only until line breaking."
                  '())
(vo:add-interface 'footnote-interface
                  "Make a footnote."
                  '(automatically-numbered footnote footnote-music
                    footnote-stencil footnote-text numbering-assertion-function
                    spanner-placement))
(vo:add-interface 'bar-line-interface
                  "Print a special bar symbol."
                  '(glyph glyph-name hair-thickness kern thick-thickness))

;; A break permission: a symbol, or '() for none.
(define (symbol-or-null? x) (or (symbol? x) (null? x)))
(define (moment-or-false? x) (or (not x) (vo:moment? x)))
(define (number-or-false? x) (or (not x) (number? x)))
(define (pair-of-numbers? x)
  (and (pair? x) (number? (car x)) (number? (cdr x))))

(declare-property-types!
 'backend-type?
 `(;; Items.
   (break-visibility . ,(lambda (x) (or (vector? x) (procedure? x))))
   (extra-spacing-height . ,pair-of-numbers?)
   (extra-spacing-width . ,pair-of-numbers?)
   (non-musical . ,boolean?)
   ;; Spanners.
   (normalized-endpoints . ,pair?)
   (minimum-length . ,number?)
   (minimum-length-after-break . ,number?)
   (spanner-broken . ,boolean?)
   (spanner-id . ,(lambda (x) (or (null? x) (string? x) (symbol? x))))
   (to-barline . ,boolean?)
   (X-positions . ,pair-of-numbers?)
   (left-bound-info . ,list?)
   (right-bound-info . ,list?)
   ;; Systems.
   (all-elements . ,vo:grob-array?)
   (columns . ,vo:grob-array?)
   (footnote-stencil . ,vo:stencil?)
   (footnotes-before-line-breaking . ,vo:grob-array?)
   (footnotes-after-line-breaking . ,vo:grob-array?)
   (in-note-direction . ,direction?)
   (in-note-padding . ,number?)
   (in-note-stencil . ,vo:stencil?)
   (labels . ,list?)
   (page-number . ,number?)
   (pure-Y-extent . ,pair-of-numbers?)
   (rank-on-page . ,number?)
   (vertical-alignment . ,vo:grob?)
   ;; Paper columns.
   (between-cols . ,pair?)
   (bounded-by-me . ,vo:grob-array?)
   (full-measure-extra-space . ,number?)
   (grace-spacing . ,vo:grob?)
   (line-break-system-details . ,list?)
   (line-break-penalty . ,number?)
   (line-break-permission . ,symbol-or-null?)
   (maybe-loose . ,boolean?)
   (page-break-penalty . ,number?)
   (page-break-permission . ,symbol-or-null?)
   (page-turn-penalty . ,number?)
   (page-turn-permission . ,symbol-or-null?)
   (rhythmic-location . ,pair?)
   (shortest-playing-duration . ,vo:moment?)
   (shortest-starter-duration . ,vo:moment?)
   (spacing . ,vo:grob?)
   (used . ,boolean?)
   (when . ,vo:moment?)
   (minimum-distances . ,list?)
   (ideal-distances . ,list?)
   (break-align-symbol . ,symbol?)
   (axis-group-parent-X . ,vo:grob?)
   (axis-group-parent-Y . ,vo:grob?)
   (cross-staff . ,boolean?)
   ;; Footnotes.
   (automatically-numbered . ,boolean?)
   (footnote . ,boolean?)
   (footnote-text . ,(lambda (x) #t))
   (numbering-assertion-function . ,procedure?)
   (spanner-placement . ,direction?)))
