;;;; The types of the properties that horizontal spacing reads and
;;;; writes: separation items, spaceable columns, spacing wishes and the
;;;; spacing spanner.  Loaded into (vora) by vora.scm.

(define (list-or-grob-array? x)
  (or (list? x) (vo:grob-array? x)))

(declare-property-types!
 'backend-type?
 `(;; Separation items.
   (conditional-elements . ,vo:grob-array?)
   ;; Spaceable columns.
   (allow-loose-spacing . ,boolean?)
   (keep-inside-line . ,boolean?)
   (left-neighbor . ,vo:grob?)
   (measure-length . ,vo:moment?)
   (right-neighbor . ,vo:grob?)
   (spacing-wishes . ,vo:grob-array?)
   ;; Spacing wishes.
   (left-break-aligned . ,vo:grob-array?)
   (left-items . ,vo:grob-array?)
   (right-break-aligned . ,vo:grob-array?)
   (right-items . ,vo:grob-array?)
   (knee-spacing-correction . ,number?)
   (same-direction-correction . ,number?)
   (space-to-barline . ,boolean?)
   (stem-spacing-correction . ,number?)
   ;; The spacing spanner.
   (average-spacing-wishes . ,boolean?)
   (base-shortest-duration . ,vo:moment?)
   (common-shortest-duration . ,vo:moment?)
   (packed-spacing . ,boolean?)
   (shortest-duration-space . ,number?)
   (spacing-increment . ,number?)
   (strict-grace-spacing . ,boolean?)
   (strict-note-spacing . ,boolean?)
   (uniform-stretching . ,boolean?)))
