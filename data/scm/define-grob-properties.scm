;;;; The types of grob properties, checked when a value is stored with
;;;; vo:grob-set-property! and, under check-internal-types, on every
;;;; property access.  Loaded into (vora) by vora.scm.

(define (number-pair? x)
  (and (pair? x) (number? (car x)) (number? (cdr x))))

(define (direction? x)
  (and (exact-integer? x) (<= -1 x 1)))

(define (color? x)
  "A colour: a name (symbol or string), or three or four reals."
  (or (string? x) (symbol? x)
      (and (list? x) (<= 3 (length x) 4) (and-map real? x))))

(define (grob-cause? x)
  (or (vo:stream-event? x) (vo:grob? x)))

(define (symbol-or-symbol-list? x)
  (or (symbol? x) (and (list? x) (and-map symbol? x))))

(define (unbounded-number? x)
  "A number that may be infinite: +inf.0 makes a beam horizontal."
  (number? x))
(set-procedure-property! unbounded-number? 'type-name "number")
(set-procedure-property! unbounded-number? 'unbounded #t)

;; A layer number or one of the three symbols that the keep-alive engraver
;; knows: any other symbol is refused where it is set.
(define (remove-layer? x)
  (or (exact-integer? x) (and (memq x '(any above below)) #t)))
(set-procedure-property! remove-layer? 'type-name "layer number, any, above or below")

(define (spacing-alist? x)
  "Spacing settings: an association list of keys and values."
  (and (list? x) (and-map pair? x)))
(set-procedure-property! spacing-alist? 'type-name "association list")

(define (boolean-or-number? x)
  (or (boolean? x) (number? x)))

(declare-property-types!
 'backend-type?
 `(;; Every grob.
   (X-extent . ,number-pair?)
   (X-offset . ,number?)
   (Y-extent . ,number-pair?)
   (Y-offset . ,number?)
   (after-line-breaking . ,boolean?)
   (avoid-slur . ,symbol?)
   (axis-group-parent-X . ,vo:grob?)
   (axis-group-parent-Y . ,vo:grob?)
   (before-line-breaking . ,boolean?)
   (cause . ,grob-cause?)
   (color . ,color?)
   (cross-staff . ,boolean?)
   (extra-offset . ,number-pair?)
   (footnote-music . ,vo:music?)
   (forced-spacing . ,number?)
   (horizontal-skylines . ,vo:skyline-pair?)
   (id . ,string?)
   (interfaces . ,list?)
   (layer . ,exact-integer?)
   (meta . ,list?)
   (minimum-X-extent . ,number-pair?)
   (minimum-Y-extent . ,number-pair?)
   (output-attributes . ,list?)
   (parenthesis-friends . ,list?)
   (pure-Y-offset-in-progress . ,boolean?)
   (rotation . ,list?)
   (skyline-horizontal-padding . ,number?)
   (skyline-vertical-padding . ,number?)
   (springs-and-rods . ,boolean?)
   (staff-symbol . ,vo:grob?)
   (stencil . ,vo:stencil?)
   (transparent . ,boolean?)
   (vertical-skylines . ,vo:skyline-pair?)
   (whiteout . ,boolean-or-number?)
   (whiteout-style . ,symbol?)
   ;; Directions and positioning.
   (direction . ,direction?)
   (positioning-done . ,boolean?)
   ;; Staff symbols and what stands on them.
   (break-align-symbols . ,symbol-or-symbol-list?)
   (ledger-extra . ,number?)
   (ledger-line-thickness . ,number-pair?)
   (ledger-positions . ,list?)
   (ledger-positions-function . ,list?)
   (line-count . ,exact-integer?)
   (line-positions . ,list?)
   (staff-space . ,number?)
   (thickness . ,number?)
   (width . ,number?)
   (staff-position . ,number?)
   ;; Alignments and axis groups.
   (align-dir . ,number?)
   (axes . ,list?)
   (elements . ,vo:grob-array?)
   (columns . ,vo:grob-array?)
   (minimum-translations-alist . ,list?)
   (padding . ,number?)
   (stacking-dir . ,direction?)
   (adjacent-pure-heights . ,pair?)
   (bound-alignment-interfaces . ,list?)
   (default-staff-staff-spacing . ,spacing-alist?)
   (no-alignment . ,boolean?)
   (nonstaff-nonstaff-spacing . ,spacing-alist?)
   (nonstaff-relatedstaff-spacing . ,spacing-alist?)
   (nonstaff-unrelatedstaff-spacing . ,spacing-alist?)
   (pure-relevant-grobs . ,vo:grob-array?)
   (pure-relevant-items . ,vo:grob-array?)
   (pure-relevant-spanners . ,vo:grob-array?)
   (pure-Y-common . ,vo:grob?)
   (staff-affinity . ,(lambda (x) (or (not x) (number? x))))
   (staff-grouper . ,vo:grob?)
   (staff-staff-spacing . ,spacing-alist?)
   (system-Y-offset . ,number?)
   (X-common . ,vo:grob?)
   (Y-common . ,vo:grob?)
   ;; Outlines, outside-staff placement and removal of empty staves.
   (important-column-ranks . ,vector?)
   (items-worth-living . ,vo:grob-array?)
   (keep-alive-with . ,vo:grob-array?)
   (make-dead-when . ,vo:grob-array?)
   (outside-staff-horizontal-padding . ,number?)
   (outside-staff-padding . ,number?)
   (outside-staff-placement-directive . ,symbol?)
   (outside-staff-priority . ,(lambda (x) (or (not x) (number? x))))
   (remove-empty . ,boolean?)
   (remove-first . ,boolean?)
   (remove-layer . ,remove-layer?)
   (staffgroup-staff-spacing . ,spacing-alist?)
   (vertical-skyline-elements . ,vo:grob-array?)
   ;; Break alignment.
   (break-align-anchor . ,number?)
   (break-align-anchor-alignment . ,number?)
   (break-align-orders . ,vector?)
   (non-break-align-symbols . ,list?)
   (space-alist . ,list?)
   ;; Note heads, rests, dots and ledger lines.
   (accidental-grob . ,vo:grob?)
   (chord-dots-limit . ,integer?)
   (dot . ,vo:grob?)
   (dot-count . ,integer?)
   (dots . ,vo:grob-array?)
   (duration-log . ,integer?)
   (force-hshift . ,number?)
   (gap . ,number?)
   (glissando-skip . ,boolean?)
   (glyph-name . ,string?)
   (horizontal-shift . ,integer?)
   (ignore-ambitus . ,boolean?)
   (ignore-collision . ,boolean?)
   (length-fraction . ,number?)
   (minimum-distance . ,number?)
   (minimum-length-fraction . ,number?)
   (no-ledgers . ,boolean?)
   (note-collision . ,vo:grob?)
   (note-heads . ,vo:grob-array?)
   (note-names . ,vector?)
   (rest . ,vo:grob?)
   (rest-collision . ,vo:grob?)
   (side-support-elements . ,vo:grob-array?)
   (stem . ,vo:grob?)
   (stem-attachment . ,number-pair?)
   (voiced-position . ,number?)
   ;; Stems, flags and what stems read of their beam.
   (avoid-note-head . ,boolean?)
   (beam . ,vo:grob?)
   (beam-thickness . ,number?)
   (beaming . ,pair?)
   (beamlet-default-length . ,pair?)
   (beamlet-max-length-proportion . ,pair?)
   (default-direction . ,direction?)
   (details . ,list?)
   (double-stem-separation . ,number?)
   (flag . ,vo:grob?)
   (french-beaming . ,boolean?)
   (french-beaming-stem-adjustment . ,number?)
   (knee . ,boolean?)
   (length . ,number?)
   (max-beam-connect . ,integer?)
   (melody-spanner . ,vo:grob?)
   (neutral-direction . ,direction?)
   (neutral-position . ,exact-integer?)
   (no-stem-extend . ,boolean?)
   (normal-stems . ,vo:grob-array?)
   (note-collision-threshold . ,integer?)
   (rests . ,vo:grob-array?)
   (stem-begin-position . ,number?)
   (stem-info . ,pair?)
   (stemlet-length . ,number?)
   (stems . ,vo:grob-array?)
   (stroke-style . ,(lambda (x) (or (string? x) (symbol? x))))
   (tremolo-flag . ,vo:grob?)
   (tuplet-start . ,boolean?)
   ;; Stem tremolos.
   (beam-width . ,number?)
   (flag-count . ,integer?)
   (shape . ,symbol?)
   ;; Balloons.
   (annotation-balloon . ,boolean?)
   (annotation-line . ,boolean?)
   ;; Beams.
   (annotation . ,string?)
   (auto-knee-gap . ,number?)
   (beam-segments . ,list?)
   (beamed-stem-shorten . ,list?)
   (break-overshoot . ,number-pair?)
   (breakable . ,boolean?)
   (clip-edges . ,boolean?)
   (collision-interfaces . ,list?)
   (collision-voice-only . ,boolean?)
   (concaveness . ,unbounded-number?)
   (covered-grobs . ,vo:grob-array?)
   (damping . ,unbounded-number?)
   (gap-count . ,integer?)
   (grow-direction . ,direction?)
   (inspect-quants . ,number-pair?)
   (least-squares-dy . ,number?)
   (normalized-endpoints . ,pair?)
   (positions . ,number-pair?)
   (quantized-positions . ,number-pair?)
   (shorten . ,number?)
   (skip-quanting . ,boolean?)
   (X-positions . ,number-pair?)
   ;; Collisions of voices.
   (merge-differently-dotted . ,boolean?)
   (merge-differently-headed . ,boolean?)
   (prefer-dotted-right . ,boolean?)
   ;; Ties.
   (control-points . ,list?)
   (head-direction . ,direction?)
   (note-head . ,vo:grob?)
   (tie-configuration . ,list?)
   (ties . ,vo:grob-array?)
   ;; Lines.
   (arrow-length . ,number?)
   (arrow-width . ,number?)
   (dash-definition . ,list?)
   (dash-fraction . ,number?)
   (dash-period . ,number?)
   (style . ,symbol?)
   (zigzag-length . ,number?)
   (zigzag-width . ,number?)
   ;; Fonts and text.
   (font . ,vo:font-metric?)
   (font-encoding . ,symbol?)
   (font-family . ,symbol?)
   (font-features . ,list?)
   (font-name . ,string?)
   (font-series . ,symbol?)
   (font-shape . ,symbol?)
   (font-size . ,number?)
   (baseline-skip . ,number?)
   (flag-style . ,symbol?)
   (replacement-alist . ,list?)
   (text . ,markup?)
   (text-direction . ,direction?)
   (word-space . ,number?)
   ;; Slurs.
   (control-points . ,list?)
   (eccentricity . ,number?)
   (encompass-objects . ,vo:grob-array?)
   (height-limit . ,number?)
   (line-thickness . ,number?)
   (note-columns . ,vo:grob-array?)
   (ratio . ,number?)
   (skyline-quantizing . ,exact-integer?)
   (slur . ,vo:grob?)
   ;; Tuplet brackets and numbers.
   (avoid-scripts . ,boolean?)
   (bracket . ,vo:grob?)
   (bracket-flare . ,number-pair?)
   (bracket-visibility . ,(lambda (x) (or (boolean? x) (symbol? x))))
   (connect-to-neighbor . ,(lambda (x) (or (pair? x) (null? x))))
   (dashed-edge . ,boolean?)
   (edge-height . ,number-pair?)
   (edge-text . ,pair?)
   (full-length-padding . ,number?)
   (full-length-to-extent . ,boolean?)
   (knee-to-beam . ,boolean?)
   (note-columns . ,vo:grob-array?)
   (shorten-pair . ,number-pair?)
   (tuplet-number . ,vo:grob?)
   (tuplet-slur . ,boolean?)
   (tuplets . ,vo:grob-array?)
   ;; Analysis brackets and their texts.
   (bracket-text . ,vo:grob?)
   ;; Ottava and piano pedal brackets.
   (bound-padding . ,number?)
   (minimum-length . ,number?)
   ;; Ligature heads.
   (add-join . ,boolean?)
   (flexa-interval . ,exact-integer?)
   (flexa-width . ,number?)
   (head-width . ,number?)
   (ligature-flexa . ,boolean?)
   (primitive . ,exact-integer?)
   ;; Chant heads: their prefixes, how they meet their neighbours, the
   ;; strokes the square-notation printer adds.
   (virga . ,boolean?)
   (stropha . ,boolean?)
   (inclinatum . ,boolean?)
   (auctum . ,boolean?)
   (descendens . ,boolean?)
   (ascendens . ,boolean?)
   (oriscus . ,boolean?)
   (quilisma . ,boolean?)
   (deminutum . ,boolean?)
   (cavum . ,boolean?)
   (linea . ,boolean?)
   (pes-or-flexa . ,boolean?)
   (add-cauda . ,boolean?)
   (add-stem . ,boolean?)
   (prefix-set . ,exact-integer?)
   (context-info . ,exact-integer?)
   (flexa-height . ,exact-integer?)
   (x-offset . ,number?)
   (pedal-text . ,vo:grob?)
   ;; Volta brackets (the bracket shape properties are the tuplet bracket's).
   (bars . ,vo:grob-array?)
   ;; Multi-measure rests and repeat signs.
   (dot-negative-kern . ,number?)
   (expand-limit . ,integer?)
   (max-symbol-separation . ,number?)
   (measure-count . ,integer?)
   (round-up-exceptions . ,list?)
   (round-up-to-longer-rest . ,boolean?)
   (slash-negative-kern . ,number?)
   (slope . ,number?)
   (space-increment . ,number?)
   (spacing-pair . ,pair?)
   (usable-duration-logs . ,list?)))

;; Numbers with a largest size (or a range) that their meaning gives,
;; refused beyond it where they are written.  Distances in staff spaces: no
;; page holds ten thousand of them; a thickness, or the space that
;; doubling a duration adds, is not negative.  A font size is a step of
;; 2^(1/6): the fonts scale a million times up or down at most, some 120
;; steps (fontSize adds to it).
(for-each
 (lambda (name) (set-object-property! name 'value-bound 1e4))
 '(X-offset Y-offset arrow-length arrow-width auto-knee-gap basic-distance
   baseline-skip beam-width bound-padding dash-period
   dot-negative-kern double-stem-separation flexa-width force-hshift
   forced-spacing full-length-padding gap head-width height-limit
   height kern ledger-extra length max-symbol-separation minimum-distance
   minimum-length outside-staff-horizontal-padding outside-staff-padding padding
   positions
   shortest-duration-space shorten skyline-horizontal-padding
   skyline-vertical-padding slash-negative-kern space-increment
   staff-position stem-begin-position stem-spacing-correction
   stemlet-length system-Y-offset voiced-position width
   word-space zigzag-length zigzag-width))
(for-each
 (lambda (name) (set-object-property! name 'value-bound '(0 . 1e4)))
 '(beam-thickness hair-thickness line-thickness spacing-increment thick-thickness
   thickness))
(for-each
 (lambda (name) (set-object-property! name 'value-bound (* 6 (/ (log 1e6) (log 2)))))
 '(font-size fontSize))
;; The keys of spacing settings, held here (object properties are
;; weak-keyed): springs take no negative distance nor stretchability.
(define spacing-alist-keys
  '((basic-distance . (0 . 1e4)) (minimum-distance . (0 . 1e4))
    (padding . 1e4) (stretchability . (0 . +inf.0))))
(for-each
 (lambda (entry) (set-object-property! (car entry) 'entry-bound (cdr entry)))
 spacing-alist-keys)
;; Scales: a staff space (of the layout, or a staff's own factor) and the
;; output scale are above zero; a negative one turns a staff upside down.
(set-object-property! 'staff-space 'value-bound '(positive . 1e4))
(set-object-property! 'output-scale 'value-bound '(positive . +inf.0))
;; Paper variables: a count of pages, at least one; more pages than the
;; music fills are the page breaker's to refuse.
(set-object-property! 'page-count 'value-bound '(1 . +inf.0))
;; The sizes of the page, in millimetres: no page is ten metres wide; a
;; larger one places the music millions of staff spaces away.
(for-each
 (lambda (name) (set-object-property! name 'value-bound 1e4))
 '(paper-width paper-height top-margin bottom-margin left-margin right-margin
   inner-margin outer-margin binding-offset line-width indent short-indent))
;; Staff positions of a context (half staff spaces from the middle line)
;; and clef transpositions (steps): a thousand lie past any staff.
(for-each
 (lambda (name) (set-object-property! name 'value-bound 1000))
 '(clefPosition clefTransposition cueClefPosition cueClefTransposition
   middleCClefPosition middleCCuePosition middleCOffset middleCPosition
   squashedPosition))
