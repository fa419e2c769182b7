;;;; The types of the properties that side positioning, self alignment
;;;; and pure heights from neighbours read.  Loaded into (vora) by
;;;; vora.scm.

(declare-property-types!
 'backend-type?
 `(;; Side positioning.
   (add-stem-support . ,boolean?)
   (horizon-padding . ,number?)
   (minimum-space . ,number?)
   (quantize-position . ,boolean?)
   (slur-padding . ,number?)
   (staff-padding . ,number?)
   (use-skylines . ,boolean?)
   ;; Self alignment.
   (parent-alignment-Y . ,number?)
   (self-alignment-Y . ,number?)
   (X-align-on-main-noteheads . ,boolean?)
   ;; Pure heights from neighbours.
   (neighbors . ,vo:grob-array?)))
