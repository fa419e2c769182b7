;;;; The grob definitions: each grob name with its default properties and
;;;; its meta entry (name, class, interfaces).  Loaded into (vora) by
;;;; vora.scm.

(define (native-procedure name)
  "The native procedure @var{name}, or #f in a binary without it."
  (let ((var (module-variable (current-module) name)))
    (and var (variable-ref var))))

;; The order of the break-aligned groups of a column, by break direction
;; + 1: end of line, unbroken, beginning of line.  A range stands after
;; the clef and key it is read in.
(define break-align-orders
  #((left-edge breathing-sign clef cue-end-clef staff-bar
     key-cancellation key-signature ambitus time-signature cue-clef custos)
    (left-edge breathing-sign clef cue-end-clef staff-bar
     key-cancellation key-signature ambitus time-signature cue-clef custos)
    (left-edge breathing-sign clef key-cancellation key-signature ambitus
     time-signature staff-bar cue-clef custos)))

;; Rhythmic heads and dots take their duration from the event that made
;; them.
(define (grob-event-duration grob)
  (let ((cause (vo:grob-property grob 'cause)))
    (and (vo:stream-event? cause)
         (let ((d (vo:event-property cause 'duration)))
           (and (vo:duration? d) d)))))

(define (rhythmic-head::calc-duration-log grob)
  "The duration log of the event that made @var{grob}, 2 without one."
  (let ((d (grob-event-duration grob)))
    (if d (vo:duration-log d) 2)))

(define (dots::calc-dot-count grob)
  "The dot count of the duration of the event that made the head of
@var{grob}, its Y parent."
  (let* ((head (vo:grob-parent grob 1))
         (d (and head (grob-event-duration head))))
    (if d (vo:duration-dot-count d) 0)))

;; A text's drawing does not depend on line breaking: its height before
;; line breaking is that of its stencil, drawn now.
(define (stencil-height-before-breaking grob start end)
  "The height of the stencil of @var{grob}, for any columns @var{start}
to @var{end}."
  (vo:grob::stencil-height grob))

;; A stem takes its duration from the event of the head that made it.
(define (stem::calc-duration-log grob)
  "The duration log of the event of the head that made stem @var{grob},
2 without one."
  (let* ((head (vo:grob-property grob 'cause))
         (d (and (vo:grob? head) (grob-event-duration head))))
    (if d (vo:duration-log d) 2)))

;; A tuplet's number: the denominator of the event that made it.
(define (tuplet-number::calc-denominator-text grob)
  "The denominator of the cause of @var{grob} as a string, \"\" without
one."
  (let* ((cause (vo:grob-property grob 'cause))
         (d (and (vo:stream-event? cause)
                 (vo:event-property cause 'denominator))))
    (if (number? d) (number->string d) "")))

(define (multi-measure-rest::calc-y-offset grob)
  "The place of a multi-measure rest: the staff position its drawing
chose, in half staff spaces."
  (vo:grob-property grob 'Y-extent)
  (let ((pos (vo:grob-property grob 'staff-position)))
    (if (real? pos)
        (* pos 1/2 (vo:staff-symbol-staff-space grob))
        0)))

(define (multi-measure-rest-attachment-properties p more)
  "A text, number or script over a multi-measure rest, centred on it."
  (present-properties
   `(,@more
     (direction . 1)
     (padding . 0.4)
     (self-alignment-X . 0)
     (side-axis . 1)
     (springs-and-rods . ,(p 'vo:multi-measure-rest::set-text-rods))
     (staff-padding . 0.4)
     (vertical-skylines . ,(ink-outline p))
     (X-extent . ,(p 'vo:grob::stencil-width))
     (X-offset . ,(p 'vo:self-alignment-interface::aligned-on-x-parent))
     (Y-extent . ,(drawn-height p))
     (Y-offset . ,(side-container p)))))

(define (accidental-properties p more)
  "The properties of an accidental beside its note, with @var{more} first;
@var{p} finds the native procedures."
  (append
   more
   (present-properties
    `((after-line-breaking . ,(p 'vo:accidental-interface::remove-tied))
      (alteration . ,accidental-interface::calc-alteration)
      (glyph-name-alist . ,standard-alteration-glyph-name-alist)
      ;; Also before line breaking, for what is placed beside the chord.
      (horizontal-skylines
       . ,((p 'vo:make-unpure-pure-container)
           (p 'vo:accidental-interface::horizontal-skylines)))
      (stencil . ,(p 'vo:accidental-interface::print))
      (X-offset . ,(p 'vo:grob::x-parent-positioning))
      (Y-extent . ,(and (p 'vo:accidental-interface::height)
                        ((p 'vo:make-unpure-pure-container)
                         (p 'vo:accidental-interface::height))))))))

(define (footnote-cause-property key)
  "A callback reading @var{key} of the footnote event that made the grob."
  (lambda (grob)
    (let ((cause (vo:grob-property grob 'cause)))
      (if (vo:stream-event? cause)
          (vo:event-property cause key)
          '()))))

(define (balloon-cause-offset key)
  "A callback reading the offset @var{key} of the annotation event that
made the grob: 0 for one that is not a number."
  (lambda (grob)
    (let* ((cause (vo:grob-property grob 'cause))
           (value (if (vo:stream-event? cause)
                      (vo:event-property cause key)
                      '())))
      (if (real? value) value 0))))

(define (drawn-height p)
  "The height of an object's stencil, also before line breaking: its
drawing does not depend on the breaking; @var{p} finds the native
procedures."
  ((p 'vo:make-unpure-pure-container) (p 'vo:grob::stencil-height)))

(define (side-container p)
  "The offset of an object placed beside its supports, after line breaking
and before it; @var{p} finds the native procedures."
  ((p 'vo:make-unpure-pure-container)
   (p 'vo:side-position-interface::y-aligned-side)
   (p 'vo:side-position-interface::pure-y-aligned-side)))

(define (element-outline p)
  "The vertical outline of a group's elements' drawings, with an estimate
before line breaking; @var{p} finds the native procedures."
  ((p 'vo:make-unpure-pure-container)
   (p 'vo:grob::vertical-skylines-from-element-stencils)
   (p 'vo:grob::pure-vertical-skylines-from-element-stencils)))

(define (axis-group-height p)
  "The height of an axis group, after line breaking and before it."
  ((p 'vo:make-unpure-pure-container)
   (p 'vo:axis-group-interface::height)
   (p 'vo:axis-group-interface::pure-height)))

(define (axis-group-callbacks p)
  "The object callbacks of an axis group placed beside the staff."
  `(object-callbacks
    . ((pure-relevant-grobs
        . ,(p 'vo:axis-group-interface::calc-pure-relevant-grobs))
       (pure-Y-common . ,(p 'vo:axis-group-interface::calc-pure-y-common))
       (X-common . ,(p 'vo:axis-group-interface::calc-x-common))
       (Y-common . ,(p 'vo:axis-group-interface::calc-y-common)))))

(define (ink-outline p)
  "The vertical outline of an object's ink, with an estimate from its
extents before line breaking."
  ((p 'vo:make-unpure-pure-container)
   (p 'vo:grob::vertical-skylines-from-stencil)
   (p 'vo:grob::pure-simple-vertical-skylines-from-extents)))

;; The glyphs of breath marks and trills, as markups: the markup commands
;; load after this file.
(define (breathing-sign::calc-text grob)
  "The comma of a breath mark."
  (list glyph-markup "scripts.comma"))

;; The lines and texts of piano pedals, and episemas.
(if (module-variable (current-module) 'vo:add-interface)
    (begin
      (vo:add-interface 'piano-pedal-interface
                        "A line holding the marks of one piano pedal."
                        '())
      (vo:add-interface 'piano-pedal-script-interface
                        "A piano pedal mark: a press, change or release."
                        '())
      (vo:add-interface 'ligature-head-interface
                        "A note head that can become part of a ligature."
                        '())
      (vo:add-interface 'bar-interface
                        "A bar line, as the engravers that react to bars see it."
                        '())
      (vo:add-interface 'episema-interface
                        "A line beside a group of chant notes."
                        '())
      (vo:add-interface 'parentheses-interface
                        "Parentheses around the grobs of a parenthesized event."
                        '(padding elements))
      (vo:add-interface 'ambitus-interface
                        "The range of the notes of a staff: two heads and a line."
                        '(note-heads thickness gap))))

;; Marks trill lines for the engravers of pitched trills.
(if (module-variable (current-module) 'vo:add-interface)
    (vo:add-interface 'trill-spanner-interface
                      "A trill spanner."
                      '()))

;; Spanners that forbid line breaks while they run (beams), unless their
;; breakable is set.
(if (module-variable (current-module) 'vo:add-interface)
    (vo:add-interface 'unbreakable-spanner-interface
                      "A spanner that is not broken across lines, unless its
@code{breakable} property is set."
                      '(breakable)))

(define (trill-spanner::calc-text grob)
  "The trill sign at the start of a trill line."
  (list glyph-markup "scripts.trill"))

(define (spanner-text-height p)
  "The height of a spanner's drawing, before line breaking that of its
text: the bounds wait for the lines; @var{p} finds the native procedures."
  ((p 'vo:make-unpure-pure-container)
   (p 'vo:grob::stencil-height)
   (lambda (grob start end) (dynamic-text-spanner::pure-height grob))))

;; Before line breaking an analysis bracket is as high as its hooks, on
;; the side of the notes.
(define (horizontal-bracket::pure-height grob start end)
  "The height of the bracket @var{grob} from its edges and direction."
  (let* ((e (vo:grob-property grob 'edge-height))
         (h (if (and (pair? e) (real? (car e)) (real? (cdr e)))
                (max (car e) (cdr e) 0)
                0.7)))
    (if (eqv? (vo:grob-property grob 'direction) 1)
        (cons (- h) 0)
        (cons 0 h))))

;; Before line breaking a pedal bracket is as high as its hooks, which
;; rise from the line.
(define (piano-pedal-bracket::pure-height grob start end)
  "The height of the pedal bracket @var{grob} from its edges."
  (let ((e (vo:grob-property grob 'edge-height)))
    (cons 0 (if (and (pair? e) (real? (car e)) (real? (cdr e)))
                (max (car e) (cdr e) 0)
                0))))

;; A bracket without a label has no text to place; a broken bracket's
;; label stands under its first piece only.
(define (horizontal-bracket-text::kill-empty grob)
  "Remove the label @var{grob} when its text is empty."
  (let ((text (vo:grob-property grob 'text)))
    (if (or (not (markup? text)) (equal? text ""))
        (vo:grob-suicide! grob))
    #t))

(define (horizontal-bracket-text::kill-continued grob)
  "Remove the label piece @var{grob} unless it is its label's first."
  (let* ((orig (vo:grob-original grob))
         (pieces (if (and orig (not (eq? orig grob)))
                     (vo:spanner-broken-into orig)
                     '())))
    (if (and (pair? pieces) (not (eq? (car pieces) grob)))
        (vo:grob-suicide! grob))
    #t))

;; A broken piece of an analysis bracket continues on the sides where a
;; live neighbouring piece is, and draws no hook there.
(define (horizontal-bracket::calc-connect-to-neighbors grob)
  "(left . right): whether piece @var{grob} continues on each side, or
'() for neither."
  (let* ((orig (vo:grob-original grob))
         (pieces (if (and orig (not (eq? orig grob)))
                     (vo:spanner-broken-into orig)
                     '()))
         (index (let loop ((l pieces) (i 0))
                  (cond ((null? l) #f)
                        ((eq? (car l) grob) i)
                        (else (loop (cdr l) (1+ i)))))))
    (define (connects? side)
      (let* ((bound (vo:spanner-bound grob side))
             (b (if bound (vo:item-break-dir bound) 0))
             (n (and index (- index b))))
        (and (not (zero? b)) n (< -1 n (length pieces))
             (pair? (vo:grob-basic-properties (list-ref pieces n))))))
    (let ((left (connects? -1)) (right (connects? 1)))
      (cond (left (cons #t right))
            (right (cons #f #t))
            (else '())))))

;; The line under the staff that holds one piano pedal's marks.
(define (pedal-line-spanner p)
  "The properties of a pedal line; @var{p} finds the native procedures."
  (present-properties
   `((axes . (1))
     (direction . -1)
     (outside-staff-priority . 1000)
     (padding . 1.2)
     (side-axis . 1)
     (staff-padding . 1.0)
     (vertical-skylines
      . ,(element-outline p))
     (X-extent . ,(p 'vo:axis-group-interface::width))
     (Y-extent . ,(axis-group-height p))
     (Y-offset . ,(side-container p)))))

(define (semi-tie-properties p head-direction)
  "The properties of a tie on one side of its head, the head on side
@var{head-direction}; @var{p} finds the native procedures."
  `((control-points . ,(p 'vo:semi-tie::calc-control-points))
    (direction . ,(p 'vo:tie::calc-direction))
    (head-direction . ,head-direction)
    (line-thickness . 0.8)
    (stencil . ,(p 'vo:tie::print))
    (thickness . 1.2)
    ;; Without extents before line breaking, spacing never asks for
    ;; their shape early.
    (X-extent . ())
    (Y-extent . ,(p 'vo:grob::stencil-height))))

(define (semi-tie-column-properties p)
  "The properties of a column of semi-ties; @var{p} finds the native
procedures."
  `((head-direction . ,(p 'vo:semi-tie-column::calc-head-direction))
    (positioning-done . ,(p 'vo:semi-tie-column::calc-positioning-done))
    (X-extent . ())
    (Y-extent . ())))

;; The tuning of the slurs' shape search.
(define default-slur-details
  '((region-size . 3)
    (head-encompass-penalty . 800.0)
    (stem-encompass-penalty . 40.0)
    (edge-attraction-factor . 3.5)
    (same-slope-penalty . 15.0)
    (steeper-slope-factor . 40.0)
    (non-horizontal-penalty . 12.0)
    (max-slope . 1.0)
    (max-slope-factor . 8.0)
    (extra-object-collision-penalty . 60.0)
    (accidental-collision . 4.0)
    (free-slur-distance . 0.7)
    (free-head-distance . 0.35)
    (extra-encompass-collision-distance . 0.7)
    (extra-encompass-free-distance . 0.35)
    (gap-to-staffline-inside . 0.25)
    (gap-to-staffline-outside . 0.15)
    (absolute-closeness-measure . 0.35)
    (edge-slope-exponent . 1.5)
    (close-to-edge-length . 2.0)
    (head-slur-distance-max-ratio . 2.5)
    (head-slur-distance-factor . 8.0)
    (encompass-object-range-overshoot . 0.6)
    (slur-tie-extrema-min-distance . 0.25)
    (slur-tie-extrema-min-distance-penalty . 3.0)))

(define (slur-properties p more)
  "The properties of a slur or phrasing slur, with @var{more} first;
@var{p} finds the native procedures."
  (append
   more
   (present-properties
    `((avoid-slur . inside)
      (control-points . ,(p 'vo:slur::calc-control-points))
      (cross-staff . ,(p 'vo:slur::calc-cross-staff))
      (details . ,default-slur-details)
      (direction . ,(p 'vo:slur::calc-direction))
      (line-thickness . 0.8)
      (minimum-length . 1.5)
      (ratio . 0.25)
      (stencil . ,(p 'vo:slur::print))
      (thickness . 1.2)
      (vertical-skylines
       . ,(and (p 'vo:slur::vertical-skylines)
               ((p 'vo:make-unpure-pure-container)
                (p 'vo:slur::vertical-skylines)
                (p 'vo:grob::pure-simple-vertical-skylines-from-extents))))
      (Y-extent
       . ,(and (p 'vo:slur::height)
               ((p 'vo:make-unpure-pure-container)
                (p 'vo:slur::height)
                (p 'vo:slur::pure-height))))))))

;; Volta brackets.

(define (volta-bracket::calc-hook-visibility glyph)
  "Whether a volta bracket ending at a bar line of type @var{glyph} has
no hook at its end: a bar that carries on (single, empty, start repeat,
segno) does not close the bracket."
  (and (member glyph '("|" "" ".|:" "S" "S.|:")) #t))

(define (volta-bracket::dash-text grob)
  "Turns @samp{--} in the string text of volta bracket @var{grob} into an
en dash."
  (let ((text (vo:grob-property grob 'text)))
    (if (and (string? text) (string-contains text "--"))
        (vo:grob-set-property!
         grob 'text
         (let loop ((s text) (acc '()))
           (let ((i (string-contains s "--")))
             (if i
                 (loop (substring s (+ i 2))
                       (cons (string #\x2013) (cons (substring s 0 i) acc)))
                 (apply string-append (reverse (cons s acc)))))))))
  #t)

(define (volta-bracket-spanner::remove-empty grob)
  "Removes the piece @var{grob} of a volta bracket spanner when none of its
brackets draws anything on this line (a last piece without a hook)."
  (let ((elements (vo:grob-object grob 'elements)))
    (if (vo:grob-array? elements)
        (let ((brackets (vo:grob-array->list elements)))
          (for-each (lambda (b) (vo:grob-property b 'stencil)) brackets)
          (if (and (pair? brackets)
                   (not (or-map (lambda (b) (pair? (vo:grob-interfaces b)))
                             brackets)))
              (vo:grob-suicide! grob))))))

(define (volta-bracket-spanner::after-line-breaking move)
  "Removes an empty piece, else hands it to @var{move}, which puts it among
the outside-staff objects of the staff that it stands above."
  (lambda (grob)
    (volta-bracket-spanner::remove-empty grob)
    (if (and move (pair? (vo:grob-interfaces grob)))
        (move grob))))

(define (system-start-delimiter-properties p style thickness)
  "The properties of a system-start delimiter drawn in @var{style};
@var{p} finds the native procedures."
  (present-properties
   `((collapse-height . 5)
     (direction . -1)
     (horizontal-skylines . ,(p 'vo:grob::horizontal-skylines-from-stencil))
     (padding . 0.3)
     (side-axis . 0)
     (stencil . ,(p 'vo:system-start-delimiter::print))
     (style . ,style)
     (thickness . ,thickness)
     ;; In the system's outline once drawn; nothing before line breaking.
     (vertical-skylines . ,(ink-outline p))
     (X-extent . ,(p 'vo:grob::stencil-width))
     (X-offset . ,system-start-delimiter::calc-x-offset)
     (Y-extent . ,((p 'vo:make-unpure-pure-container)
                   (p 'vo:grob::stencil-height)
                   system-start-delimiter::pure-height)))))

(define (percent-repeat-counter-properties p)
  "The number over a percent sign; @var{p} finds the native procedures."
  (present-properties
   `((stencil . ,(p 'vo:text-interface::print))
     (direction . 1)
     (side-axis . 1)
     (padding . 0.2)
     (staff-padding . 0.25)
     (self-alignment-X . 0)
     (font-size . -2)
     (vertical-skylines . ,(ink-outline p))
     (X-extent . ,(p 'vo:grob::stencil-width))
     (X-offset . ,(p 'vo:self-alignment-interface::aligned-on-x-parent))
     (Y-extent . ,(drawn-height p))
     (Y-offset . ,(side-container p)))))

(define (repeat-slash-properties p)
  "A beat repeat's slashes; @var{p} finds the native procedures."
  (present-properties
   `((stencil . ,(p 'vo:percent-repeat-item-interface::beat-slash))
     (slope . 1.7)
     (thickness . 0.48)
     ;; A steep slash is narrow: 1.6 would draw two slashes as one.
     (slash-negative-kern . 0.85)
     (dot-negative-kern . 0.75)
     (vertical-skylines . ,(ink-outline p))
     (X-extent . ,(p 'vo:grob::stencil-width))
     (Y-extent . ,(drawn-height p)))))

;; Fingerings, string numbers and stroke fingers draw the number of the
;; event that made them.
(define (finger-event-number grob key)
  (let* ((cause (vo:grob-property grob 'cause))
         (n (and (vo:stream-event? cause) (vo:event-property cause key))))
    (and (number? n) n)))

(define (fingering::calc-text grob)
  "The digit of the fingering @var{grob} as a string."
  (let ((n (finger-event-number grob 'digit)))
    (if n (number->string n) "")))

(define (string-number::calc-text grob)
  "The string number of @var{grob} as a string."
  (let ((n (finger-event-number grob 'string-number)))
    (if n (number->string n) "")))

(define (stroke-finger::calc-text grob)
  "The right-hand finger of @var{grob}: p, i, m, a, x for 1 to 5, another
number as digits."
  (let ((n (finger-event-number grob 'digit)))
    (cond ((and (exact-integer? n) (<= 1 n 5))
           (list-ref '("p" "i" "m" "a" "x") (1- n)))
          (n (number->string n))
          (else ""))))

(define (string-number::print grob)
  "The string number of @var{grob} inside a circle."
  (let ((digit (vo:text-interface::print grob)))
    (if (not (vo:stencil? digit))
        digit
        (let* ((x (vo:stencil-extent digit 0))
               (y (vo:stencil-extent digit 1))
               (empty (> (car x) (cdr x)))
               (cx (if empty 0 (/ (+ (car x) (cdr x)) 2)))
               (cy (if empty 0 (/ (+ (car y) (cdr y)) 2)))
               (size (if empty 0 (max (- (cdr x) (car x))
                                      (- (cdr y) (car y)))))
               (thick 0.1)
               (r (+ (/ size 2) 0.2 (/ thick 2)))
               (ring (vo:stencil-translate
                      (vo:make-stencil (list 'circle r thick #f)
                                       (cons (- r) r) (cons (- r) r))
                      (cons cx cy))))
          (vo:stencil-add digit ring)))))

(define (note-head::calc-glyph-name grob)
  "The glyph suffix of note head @var{grob} of a style other than
default: its duration log, at most 2, and the style's name.  The white
mensural styles share one set of glyphs, the longer values those drawn
for ligatures; a chant head is a punctum whatever its value."
  (let* ((style (vo:grob-property grob 'style))
         (log (vo:grob-property grob 'duration-log))
         (log (if (exact-integer? log) (min log 2) 2)))
    (cond ((eq? style 'vaticana) "vaticana.punctum")
          ((memq style '(mensural blackpetrucci semipetrucci))
           (case log
             ((-3) "M3ligmensural")
             ((-2) "M2ligmensural")
             ((-1) "M1mensural")
             (else (string-append (number->string (max log 0)) "mensural"))))
          ((eq? style 'kievan)
           (let ((log (vo:grob-property grob 'duration-log)))
             (cond ((not (exact-integer? log)) "2kievan")
                   ((<= log -1) "M1kievan")
                   ((>= log 3) "3kievan")
                   (else (string-append (number->string log) "kievan")))))
          ((and (symbol? style) (not (eq? style 'default)))
           (string-append (number->string log) (symbol->string style)))
          (else (number->string log)))))

;; Parentheses around the grobs of a parenthesized event.
(define (parentheses-item::print grob)
  "Parentheses @code{padding} left and right of the @code{elements} of
@var{grob} and their accidentals, centred on them vertically; drawn
relative to @var{grob}."
  (let* ((elements (vo:grob-object grob 'elements))
         (elements (if (vo:grob-array? elements)
                       (vo:grob-array->list elements)
                       '()))
         (all (append elements
                      (filter vo:grob?
                              (map (lambda (e) (vo:grob-object e 'accidental-grob))
                                   elements)))))
    (define (common axis)
      (let loop ((l all) (ref grob))
        (cond ((not ref) #f)
              ((null? l) ref)
              (else (loop (cdr l) (vo:grob-common-refpoint ref (car l) axis))))))
    (define (union axis ref)
      (let loop ((l all) (acc (cons +inf.0 -inf.0)))
        (if (null? l)
            acc
            (let ((e (vo:grob-extent (car l) ref axis)))
              (loop (cdr l)
                    (if (and (pair? e) (<= (car e) (cdr e)))
                        (cons (min (car acc) (car e)) (max (cdr acc) (cdr e)))
                        acc))))))
    (let ((cx (common 0)) (cy (common 1)))
      (if (or (null? elements) (not cx) (not cy))
          '()
          (let ((x (union 0 cx)) (y (union 1 cy)))
            (if (> (car x) (cdr x))
                '()
                (let* ((font (vo:grob-default-font grob))
                       (padding (let ((p (vo:grob-property grob 'padding)))
                                  (if (real? p) p 0)))
                       (mid (/ (+ (car y) (cdr y)) 2))
                       (x0 (vo:grob-relative-coordinate grob cx 0))
                       (y0 (vo:grob-relative-coordinate grob cy 1)))
                  (define (place name edge at)
                    (let* ((g (vo:font-get-glyph font name))
                           (ex (vo:stencil-extent g 0))
                           (ey (vo:stencil-extent g 1)))
                      (vo:stencil-translate
                       g
                       (cons (- at (if (< edge 0) (cdr ex) (car ex)) x0)
                             (- mid (/ (+ (car ey) (cdr ey)) 2) y0)))))
                  (vo:stencil-add
                   (place "accidentals.leftparen" -1 (- (car x) padding))
                   (place "accidentals.rightparen" 1
                          (+ (cdr x) padding))))))))))

;; The line of an ambitus between its two heads.
(define (ambitus-line::print grob)
  "A line of twice the staff line thickness from 0.35 above the lower
head of @var{grob} to 0.35 below the upper one; empty when that leaves
nothing."
  (let* ((heads (vo:grob-object grob 'note-heads))
         (heads (if (vo:grob-array? heads) (vo:grob-array->list heads) '())))
    (if (not (= (length heads) 2))
        '()
        (let* ((lower (car heads))
               (upper (cadr heads))
               (common (vo:grob-common-refpoint
                        (vo:grob-common-refpoint grob lower 1) upper 1))
               (low (vo:grob-extent lower common 1))
               (high (vo:grob-extent upper common 1))
               (x (vo:grob-extent lower lower 0))
               (gap 0.35)
               (bottom (+ (cdr low) gap))
               (top (- (car high) gap))
               (thickness (* 2 (vo:staff-symbol-line-thickness grob))))
          (if (or (>= bottom top) (> (car x) (cdr x)))
              (vo:make-stencil '())
              (let ((mid (/ (+ (car x) (cdr x)) 2))
                    (y0 (vo:grob-relative-coordinate grob common 1)))
                (vo:round-filled-box
                 (cons (- mid (/ thickness 2)) (+ mid (/ thickness 2)))
                 (cons (- bottom y0) (- top y0))
                 (/ thickness 2))))))))

(define (finger-properties p more)
  "The properties of a fingering, string number or stroke finger, with
@var{more} first; the engravers set its axis, direction and priority."
  (append
   more
   (present-properties
    `((avoid-slur . around)
      (font-size . -5)
      ;; Beside a chord, it keeps clear of the outline of what stands
      ;; there, before line breaking too.
      (horizontal-skylines
       . ,((p 'vo:make-unpure-pure-container)
           (p 'vo:grob::horizontal-skylines-from-stencil)))
      (padding . 0.5)
      (self-alignment-X . 0)
      (self-alignment-Y . 0)
      (vertical-skylines . ,(ink-outline p))
      (X-extent . ,(p 'vo:grob::stencil-width))
      (Y-extent . ,(drawn-height p))))))

(define grob-description-properties
  ;; name -> (properties . more meta entries), for the rows that need them.
  (let ((p native-procedure))
    (if (not (p 'vo:system::height))
        '()
        `((Accidental
           ,(accidental-properties p '((avoid-slur . inside))))
          (AccidentalCautionary
           ,(accidental-properties p '((avoid-slur . inside)
                                       (parenthesized . #t))))
          (AccidentalPlacement
           ((direction . -1)
            (padding . 0.2)
            (positioning-done
             . ,(p 'vo:accidental-placement::calc-positioning-done))
            (right-padding . 0.15)
            (script-priority . -100)
            (X-extent . ())))
          (AccidentalSuggestion
           ,(present-properties
             `((alteration . ,accidental-interface::calc-alteration)
               (direction . 1)
               (font-size . -2)
               (glyph-name-alist . ,standard-alteration-glyph-name-alist)
               (padding . 0.2)
               (self-alignment-X . 0)
               (side-axis . 1)
               (staff-padding . 0.25)
               (stencil . ,(p 'vo:accidental-interface::print))
               (X-offset . ,(p 'vo:self-alignment-interface::aligned-on-x-parent))
               (Y-extent . ,(and (p 'vo:accidental-interface::height)
                                 ((p 'vo:make-unpure-pure-container)
                                  (p 'vo:accidental-interface::height))))
               (Y-offset . ,(side-container p)))))
          (Ambitus
           ((axes . (0 1))
            (break-align-anchor
             . ,(p 'vo:break-aligned-interface::calc-extent-aligned-anchor))
            (break-align-symbol . ambitus)
            (break-visibility . #(#f #f #t))
            (non-musical . #t)
            (space-alist . ,prefatory-space-alist)
            (X-extent . ,(p 'vo:axis-group-interface::width))
            (Y-extent . ,(axis-group-height p)))
           ,(axis-group-callbacks p))
          (AmbitusAccidental
           ,(accidental-properties p '()))
          (AmbitusLine
           ((stencil . ,ambitus-line::print)
            (X-extent . ,(p 'vo:grob::stencil-width))
            (Y-extent . ,(p 'vo:grob::stencil-height))))
          (AmbitusNoteHead
           ((duration-log . 2)
            (glyph-name . ,note-head::calc-glyph-name)
            (stencil . ,(p 'vo:note-head::print))
            (style . default)
            (X-extent . ,(p 'vo:grob::stencil-width))
            (Y-extent . ,(drawn-height p))
            (Y-offset . ,((p 'vo:make-unpure-pure-container)
                          (p 'vo:staff-symbol-referencer::callback)))))
          (ClusterSpanner
           ,(present-properties
             `((cross-staff . ,(p 'vo:cluster::calc-cross-staff))
               (padding . 0.25)
               (stencil . ,(p 'vo:cluster::print))
               (style . ramp)
               ;; Before line breaking the beacons stand for it.
               (Y-extent . ,((p 'vo:make-unpure-pure-container)
                             (p 'vo:grob::stencil-height)
                             (lambda (grob start end) (cons +inf.0 -inf.0)))))))
          (ClusterSpannerBeacon
           ,(present-properties
             `((X-extent . (0 . 0))
               (Y-extent . ,(and (p 'vo:cluster-beacon::height)
                                 ((p 'vo:make-unpure-pure-container)
                                  (p 'vo:cluster-beacon::height)
                                  (lambda (grob start end)
                                    ((p 'vo:cluster-beacon::height) grob))))))))
          (Arpeggio
           ,(present-properties
             `((cross-staff . ,(p 'vo:arpeggio::calc-cross-staff))
               (direction . -1)
               (line-thickness . 1)
               (padding . 0.5)
               (positions . ,(p 'vo:arpeggio::calc-positions))
               (protrusion . 0.4)
               (script-priority . 0)
               (side-axis . 0)
               (stencil . ,(p 'vo:arpeggio::print))
               (thickness . 1)
               (X-extent . ,(p 'vo:arpeggio::width))
               (X-offset
                . ,(p 'vo:side-position-interface::x-aligned-side))
               (Y-extent . ,(and (p 'vo:arpeggio::pure-height)
                                 ((p 'vo:make-unpure-pure-container)
                                  (p 'vo:grob::stencil-height)
                                  (p 'vo:arpeggio::pure-height)))))))
          (BassFigure
           ,(present-properties
             `((font-size . -2)
               (self-alignment-X . 0)
               (stencil . ,(p 'vo:text-interface::print))
               ;; The text's box, not its ink: rows keep their height
               ;; whatever the digits.
               (vertical-skylines
                . ,((p 'vo:make-unpure-pure-container)
                    (p 'vo:grob::simple-vertical-skylines-from-extents)
                    (p 'vo:grob::pure-simple-vertical-skylines-from-extents)))
               (X-extent . ,(p 'vo:grob::stencil-width))
               (X-offset . ,(p 'vo:self-alignment-interface::aligned-on-x-parent))
               (Y-extent . ,(drawn-height p)))))
          (BassFigureAlignment
           ,(present-properties
             `((axes . (1))
               ;; Digit boxes are ink-tight: a little air between rows.
               (padding . 0.1)
               (positioning-done
                . ,(p 'vo:align-interface::align-to-minimum-distances))
               (stacking-dir . -1)
               (vertical-skylines
                . ,(element-outline p))
               (X-extent . ,(p 'vo:axis-group-interface::width))
               (Y-extent . ,(axis-group-height p))))
           ,(axis-group-callbacks p))
          (BassFigureAlignmentPositioning
           ,(present-properties
             `((axes . (1))
               (direction . -1)
               (padding . 0.5)
               (side-axis . 1)
               (staff-padding . 1)
               (vertical-skylines
                . ,(element-outline p))
               (X-extent . ,(p 'vo:axis-group-interface::width))
               (Y-extent . ,(axis-group-height p))
               (Y-offset . ,(side-container p))))
           ,(axis-group-callbacks p))
          (BassFigureBracket
           ,(present-properties
             `((edge-height . (0.2 . 0.2))
               (padding . 0.25)
               (stencil . ,(p 'vo:enclosing-bracket::print))
               (X-extent . ,(p 'vo:enclosing-bracket::width)))))
          (BassFigureContinuation
           ,(present-properties
             `((padding . 0.2)
               (stencil . ,(p 'vo:figured-bass-continuation::print))
               (thickness . 1)
               (Y-offset . ,(p 'vo:figured-bass-continuation::center-on-figures)))))
          (BassFigureLine
           ,(present-properties
             `((axes . (1))
               (vertical-skylines
                . ,(element-outline p))
               (X-extent . ,(p 'vo:axis-group-interface::width))
               (Y-extent . ,(axis-group-height p))))
           ,(axis-group-callbacks p))
          (BarLine
           ,(present-properties
             `((allow-span-bar . #t)
               (break-align-anchor
                . ,(p 'vo:break-aligned-interface::calc-extent-aligned-anchor))
               (break-align-symbol . staff-bar)
               (break-visibility . #(#t #t #t))
               (glyph . "|")
               (glyph-name . ,bar-line::calc-glyph-name)
               (hair-thickness . 1.6)
               (kern . 3.0)
               (non-musical . #t)
               (space-alist . ,prefatory-space-alist)
               (stencil . ,bar-line::print)
               (thick-thickness . 5.0)
               (X-extent . ,(p 'vo:grob::stencil-width))
               (Y-extent . ,(drawn-height p)))))
          (BarNumber
           ,(present-properties
             `((after-line-breaking
                . ,(p 'vo:side-position-interface::move-to-extremal-staff))
               (break-align-symbols . (left-edge staff-bar))
               (break-visibility . #(#f #f #t))
               (direction . 1)
               (font-size . -2)
               (non-musical . #t)
               (outside-staff-priority . 100)
               (padding . 1.0)
               (self-alignment-X . -1)
               (side-axis . 1)
               (stencil . ,(p 'vo:text-interface::print))
               (vertical-skylines . ,(ink-outline p))
               (X-extent . ,(p 'vo:grob::stencil-width))
               (X-offset . ,(p 'vo:break-alignable-interface::self-align-callback))
               (Y-extent . ,(drawn-height p))
               (Y-offset . ,(side-container p)))))
          (Beam
           ,(present-properties
             `((auto-knee-gap . 5)
               (beam-segments . ,(p 'vo:beam::calc-beam-segments))
               (beam-thickness . 0.48)
               (beamed-stem-shorten . (1.0 0.5 0.25))
               (beaming . ,(p 'vo:beam::calc-beaming))
               (clip-edges . #t)
               (collision-interfaces . (beam-interface
                                        clef-interface
                                        clef-modifier-interface
                                        flag-interface
                                        inline-accidental-interface
                                        key-signature-interface
                                        note-head-interface
                                        stem-interface
                                        time-signature-interface))
               (collision-voice-only . #f)
               (cross-staff . ,(p 'vo:beam::calc-cross-staff))
               (damping . 1)
               (direction . ,(p 'vo:beam::calc-direction))
               (gap . 0.8)
               (gap-count . 0)
               (neutral-direction . -1)
               (normalized-endpoints
                . ,(p 'vo:spanner::calc-normalized-endpoints))
               ;; A user's pair replaces the search for the end positions.
               (positions
                . ,(let ((quanting (p 'vo:beam::quanting)))
                     (and quanting
                          (lambda (beam)
                            (quanting beam '(+inf.0 . -inf.0) #t)))))
               (quantized-positions . ,(p 'vo:beam::set-stem-lengths))
               (shorten . ,(p 'vo:beam::calc-stem-shorten))
               (stencil . ,(p 'vo:beam::print))
               (X-positions . ,(p 'vo:beam::calc-x-positions))))
           (object-callbacks
            . ((normal-stems . ,(p 'vo:beam::calc-normal-stems)))))
          (BreathingSign
           ,(present-properties
             `((break-align-anchor
                . ,(p 'vo:break-aligned-interface::calc-extent-aligned-anchor))
               (break-align-symbol . breathing-sign)
               (break-visibility . #(#t #t #f))
               (direction . 1)
               (non-musical . #t)
               (space-alist . ((ambitus extra-space . 1.0)
                               (clef extra-space . 1.0)
                               (cue-end-clef extra-space . 1.0)
                               (staff-bar extra-space . 1.0)
                               (key-cancellation extra-space . 1.0)
                               (key-signature extra-space . 1.0)
                               (time-signature extra-space . 1.0)
                               (cue-clef extra-space . 1.0)
                               (custos extra-space . 1.0)
                               (right-edge extra-space . 0.5)
                               (first-note fixed-space . 1.0)
                               (next-note semi-fixed-space . 1.0)))
               (stencil . ,(p 'vo:text-interface::print))
               (text . ,breathing-sign::calc-text)
               (vertical-skylines . ,(ink-outline p))
               (X-extent . ,(p 'vo:grob::stencil-width))
               (Y-extent . ,(drawn-height p))
               (Y-offset
                . ,(and (p 'vo:breathing-sign::offset-callback)
                        ((p 'vo:make-unpure-pure-container)
                         (p 'vo:breathing-sign::offset-callback)))))))
          (ChordName
           ,(present-properties
             `((after-line-breaking . ,(p 'vo:chord-name::after-line-breaking))
               (font-size . 1.5)
               (stencil . ,(p 'vo:text-interface::print))
               (vertical-skylines . ,(ink-outline p))
               (X-extent . ,(p 'vo:grob::stencil-width))
               (Y-extent . ,(drawn-height p)))))
          ;; A fret diagram, centred over the notes of its column.
          (FretBoard
           ,(present-properties
             `((after-line-breaking . ,(p 'vo:chord-name::after-line-breaking))
               (dot-placement-list . ())
               (self-alignment-X . 0)
               (stencil . ,fret-board::print)
               (vertical-skylines . ,(ink-outline p))
               (X-extent . ,(p 'vo:grob::stencil-width))
               (X-offset . ,(p 'vo:self-alignment-interface::aligned-on-x-parent))
               (Y-extent . ,(drawn-height p)))))
          (Clef
           ,(present-properties
             `((avoid-slur . inside)
               (break-align-anchor
                . ,(p 'vo:break-aligned-interface::calc-extent-aligned-anchor))
               (break-align-symbol . clef)
               (break-visibility . #(#f #f #t))
               (glyph-name . ,(p 'vo:clef::calc-glyph-name))
               (non-musical . #t)
               (space-alist . ,prefatory-space-alist)
               (stencil . ,(p 'vo:clef::print))
               (X-extent . ,(p 'vo:grob::stencil-width))
               (Y-extent . ,(drawn-height p))
               (Y-offset . ,((p 'vo:make-unpure-pure-container)
                             (p 'vo:staff-symbol-referencer::callback))))))
          (CueClef
           ,(present-properties
             `((avoid-slur . inside)
               (break-align-anchor
                . ,(p 'vo:break-aligned-interface::calc-extent-aligned-anchor))
               (break-align-symbol . cue-clef)
               (break-visibility . #(#f #f #t))
               (font-size . -4)
               (full-size-change . #t)
               (glyph-name . ,(p 'vo:clef::calc-glyph-name))
               (non-musical . #t)
               (space-alist . ,prefatory-space-alist)
               (stencil . ,(p 'vo:clef::print))
               (X-extent . ,(p 'vo:grob::stencil-width))
               (Y-extent . ,(drawn-height p))
               (Y-offset . ,((p 'vo:make-unpure-pure-container)
                             (p 'vo:staff-symbol-referencer::callback))))))
          (CueEndClef
           ,(present-properties
             `((avoid-slur . inside)
               (break-align-anchor
                . ,(p 'vo:break-aligned-interface::calc-extent-aligned-anchor))
               (break-align-symbol . cue-end-clef)
               (break-visibility . #(#t #t #f))
               (glyph-name . ,(p 'vo:clef::calc-glyph-name))
               (non-default . #t)
               (non-musical . #t)
               (space-alist . ,prefatory-space-alist)
               (stencil . ,(p 'vo:clef::print))
               (X-extent . ,(p 'vo:grob::stencil-width))
               (Y-extent . ,(drawn-height p))
               (Y-offset . ,((p 'vo:make-unpure-pure-container)
                             (p 'vo:staff-symbol-referencer::callback))))))
          (ClefModifier
           ,(present-properties
             `((break-visibility . ,clef-modifier::calc-break-visibility)
               (clef-alignments . ((G . (-0.2 . 0.1))
                                   (F . (-0.3 . -0.2))
                                   (C . (0 . 0))
                                   (percussion . (0 . 0))))
               (font-size . -4)
               (non-musical . #t)
               (padding . 0.2)
               (parent-alignment-X . ,(p 'vo:clef-modifier::calc-parent-alignment))
               (self-alignment-X . 0)
               (side-axis . 1)
               (stencil . ,(p 'vo:text-interface::print))
               (vertical-skylines . ,(ink-outline p))
               (X-extent . ,(p 'vo:grob::stencil-width))
               (X-offset . ,(p 'vo:self-alignment-interface::aligned-on-x-parent))
               (Y-extent . ,((p 'vo:make-unpure-pure-container)
                             (p 'vo:grob::stencil-height)
                             stencil-height-before-breaking))
               (Y-offset . ,(side-container p)))))
          (BreakAlignGroup
           ((axes . (0))
            (break-align-anchor
             . ,(p 'vo:break-aligned-interface::calc-average-anchor))
            (break-align-anchor-alignment
             . ,(p 'vo:break-aligned-interface::calc-joint-anchor-alignment))
            (break-visibility
             . ,(p 'vo:break-aligned-interface::calc-break-visibility))
            (X-extent . ,(p 'vo:axis-group-interface::width))))
          (BreakAlignment
           ((axes . (0))
            (break-align-orders . ,break-align-orders)
            (non-musical . #t)
            (positioning-done
             . ,(p 'vo:break-alignment-interface::calc-positioning-done))
            (stacking-dir . 1)
            (X-extent . ,(p 'vo:axis-group-interface::width))))
          (LeftEdge
           ((break-align-anchor
             . ,(p 'vo:break-aligned-interface::calc-extent-aligned-anchor))
            (break-align-symbol . left-edge)
            (break-visibility . #(#t #f #t))
            (non-musical . #t)
            (space-alist . ((ambitus extra-space . 2.0)
                            (breathing-sign minimum-space . 0.0)
                            (clef extra-space . 0.8)
                            (cue-clef extra-space . 0.8)
                            (cue-end-clef extra-space . 0.8)
                            (custos extra-space . 0.0)
                            (key-cancellation extra-space . 0.0)
                            (key-signature extra-space . 0.8)
                            (staff-bar extra-space . 0.0)
                            (time-signature extra-space . 1.0)
                            (right-edge extra-space . 0.0)
                            ;; A line that starts with nothing before its
                            ;; first note (a breath mark ends the last).
                            (first-note fixed-space . 2.0)))
            (X-extent . (0 . 0))))
          ;; Made at every bar line; only one that ends a line stays.
          (Custos
           ,(present-properties
             `((break-align-symbol . custos)
               (break-visibility . #(#t #f #f))
               (neutral-direction . -1)
               (neutral-position . 0)
               (non-musical . #t)
               (space-alist . ((right-edge extra-space . 0.1)))
               (stencil . ,(p 'vo:custos::print))
               (style . mensural)
               (X-extent . ,(p 'vo:grob::stencil-width))
               (Y-offset . ,(p 'vo:staff-symbol-referencer::callback)))))
          (DotColumn
           ((axes . (0))
            (X-extent . ,(p 'vo:axis-group-interface::width))
            (positioning-done . ,(p 'vo:dot-column::calc-positioning-done))
            (direction . 1)
            (side-axis . 0)))
          (Dots
           ((avoid-slur . inside)
            (stencil . ,(p 'vo:dots::print))
            (X-extent . ,(p 'vo:grob::stencil-width))
            (Y-extent . ,(drawn-height p))
            (dot-count . ,dots::calc-dot-count)))
          (Fingering
           ,(finger-properties
             p `((stencil . ,(p 'vo:text-interface::print))
                 (text . ,fingering::calc-text))))
          (FingeringColumn
           ,(present-properties
             `((padding . 0.2)
               (positioning-done
                . ,(p 'vo:fingering-column::calc-positioning-done))
               (snap-radius . 0.3))))
          (StringNumber
           ,(finger-properties
             p `((stencil . ,(and (p 'vo:text-interface::print)
                                  string-number::print))
                 (text . ,string-number::calc-text))))
          (StrokeFinger
           ,(finger-properties
             p `((font-shape . italic)
                 (stencil . ,(p 'vo:text-interface::print))
                 (text . ,stroke-finger::calc-text))))
          (Flag
           ((glyph-name . ,(p 'vo:flag::glyph-name))
            (stencil . ,(p 'vo:flag::print))
            (X-extent . ,(p 'vo:flag::width))
            (X-offset . ,(p 'vo:flag::calc-x-offset))
            (Y-extent . ,(drawn-height p))
            (Y-offset . ,((p 'vo:make-unpure-pure-container)
                          (p 'vo:flag::calc-y-offset)
                          (p 'vo:flag::pure-calc-y-offset)))))
          (InstrumentName
           ((padding . 0.5)
            (stencil . ,instrument-name::print)
            (X-offset . ,instrument-name::calc-x-offset)
            (Y-offset . ,instrument-name::calc-y-offset)))
          (InstrumentSwitch
           ,(present-properties
             `((direction . 1)
               (outside-staff-priority . 500)
               (padding . 0.5)
               (self-alignment-X . -1)
               (side-axis . 1)
               (stencil . ,(p 'vo:text-interface::print))
               (vertical-skylines . ,(ink-outline p))
               (X-extent . ,(p 'vo:grob::stencil-width))
               (X-offset . ,(p 'vo:self-alignment-interface::aligned-on-x-parent))
               (Y-extent . ,(drawn-height p))
               (Y-offset . ,(side-container p)))))
          (CombineTextScript
           ,(present-properties
             `((direction . 1)
               (font-shape . italic)
               (outside-staff-priority . 450)
               (padding . 0.5)
               (self-alignment-X . -1)
               (side-axis . 1)
               (stencil . ,(p 'vo:text-interface::print))
               (vertical-skylines . ,(ink-outline p))
               (X-extent . ,(p 'vo:grob::stencil-width))
               (X-offset . ,(p 'vo:self-alignment-interface::aligned-on-x-parent))
               (Y-extent . ,(drawn-height p))
               (Y-offset . ,(side-container p)))))
          (KeyCancellation
           ,(key-signature-properties 'key-cancellation #(#t #t #f)))
          (KeySignature
           ,(key-signature-properties 'key-signature #(#f #f #t)))
          (LedgerLineSpanner
           ((stencil . ,(p 'vo:ledger-line-spanner::print))
            (springs-and-rods . ,(p 'vo:ledger-line-spanner::set-spacing-rods))
            (length-fraction . 0.25)
            (minimum-length-fraction . 0.15)
            (gap . 0.1)
            (layer . 0)))
          (LyricExtender
           ((stencil . ,(p 'vo:lyric-extender::print))
            (thickness . 0.8)
            (minimum-length . 0)
            (left-padding . 0.2)
            (right-padding . 0.5)))
          (LyricHyphen
           ((stencil . ,(p 'vo:lyric-hyphen::print))
            (springs-and-rods . ,(p 'vo:lyric-hyphen::set-spacing-rods))
            (thickness . 1.2)
            (height . 0.45)
            (length . 0.6)
            (dash-period . 8)
            (padding . 0.15)
            (minimum-length . 0.3)
            (minimum-distance . 0.9)))
          (LyricSpace
           ((springs-and-rods . ,(p 'vo:lyric-hyphen::set-spacing-rods))
            (minimum-distance . 0.6)))
          (LyricText
           ,(present-properties
             `((text . ,lyric-text::calc-text)
               (stencil . ,(p 'vo:text-interface::print))
               (vertical-skylines . ,(ink-outline p))
               (X-extent . ,(p 'vo:grob::stencil-width))
               (Y-extent . ,(drawn-height p))
               (X-offset . ,(p 'vo:self-alignment-interface::aligned-on-x-parent))
               (self-alignment-X . 0)
               (X-align-on-main-noteheads . #t))))
          (MetronomeMark
           ,(present-properties
             `((after-line-breaking
                . ,(p 'vo:side-position-interface::move-to-extremal-staff))
               (break-align-symbols . (time-signature))
               (break-visibility . #(#f #t #t))
               (direction . 1)
               ;; Above the staves: it takes no room in the line.
               (extra-spacing-width . (+inf.0 . -inf.0))
               (non-break-align-symbols . (multi-measure-rest-interface))
               (outside-staff-priority . 1000)
               (padding . 0.8)
               (self-alignment-X . -1)
               (side-axis . 1)
               (stencil . ,(p 'vo:text-interface::print))
               (vertical-skylines . ,(ink-outline p))
               (X-extent . ,(p 'vo:grob::stencil-width))
               (X-offset . ,(p 'vo:break-alignable-interface::self-align-callback))
               (Y-extent . ,(drawn-height p))
               (Y-offset . ,(side-container p)))))
          (MelodyItem
           ((neutral-direction . -1)))
          (MeasureGrouping
           ,(present-properties
             `((direction . 1)
               (height . 1.5)
               (padding . 0.5)
               (side-axis . 1)
               (staff-padding . 1.5)
               (stencil . ,(p 'vo:measure-grouping::print))
               (thickness . 1)
               ;; From the drawing, and placed, after the line breaking
               ;; that places its ends.
               (vertical-skylines
                . ,(p 'vo:grob::vertical-skylines-from-stencil))
               (Y-extent . ,(p 'vo:grob::stencil-height))
               (Y-offset . ,(p 'vo:side-position-interface::y-aligned-side)))))
          (MeasureSpanner
           ,(present-properties
             `((connect-to-neighbor
                . ,(p 'vo:measure-spanner::calc-connect-to-neighbors))
               (direction . 1)
               (edge-height . (0.7 . 0.7))
               (font-size . -2)
               (side-axis . 1)
               (spacing-pair . (staff-bar . staff-bar))
               (staff-padding . 0.5)
               (stencil . ,(p 'vo:measure-spanner::print))
               (vertical-skylines
                . ,(p 'vo:grob::vertical-skylines-from-stencil))
               (Y-extent . ,(p 'vo:grob::stencil-height))
               (Y-offset . ,(p 'vo:side-position-interface::y-aligned-side)))))
          (MultiMeasureRest
           ,(present-properties
             `((bound-padding . 0.5)
               (expand-limit . 10)
               (hair-thickness . 2.0)
               (max-symbol-separation . 8.0)
               (minimum-length . 5.0)
               (round-up-exceptions . ())
               (round-up-to-longer-rest . #f)
               (space-increment . 2.0)
               ;; After the clef, key and time of a line's first bar.
               (spacing-pair . (break-alignment . break-alignment))
               (springs-and-rods . ,(p 'vo:multi-measure-rest::set-spacing-rods))
               (stencil . ,(p 'vo:multi-measure-rest::print))
               (thick-thickness . 6.6)
               (usable-duration-logs . (-3 -2 -1 0))
               (X-extent . ,(p 'vo:grob::stencil-width))
               ;; The symbol's height does not depend on the breaking.
               (Y-extent . ,((p 'vo:make-unpure-pure-container)
                             (p 'vo:multi-measure-rest::height)))
               (Y-offset . ,((p 'vo:make-unpure-pure-container)
                             multi-measure-rest::calc-y-offset)))))
          (MultiMeasureRestNumber
           ,(multi-measure-rest-attachment-properties
             p `((font-series . bold)
                 (stencil . ,(p 'vo:text-interface::print)))))
          (MultiMeasureRestText
           ,(multi-measure-rest-attachment-properties
             p `((stencil . ,(p 'vo:text-interface::print)))))
          (MultiMeasureRestScript
           ,(multi-measure-rest-attachment-properties
             p `((stencil . ,(p 'vo:script-interface::print)))))
          (StanzaNumber
           ,(present-properties
             `((stencil . ,(p 'vo:text-interface::print))
               (vertical-skylines . ,(ink-outline p))
               (X-extent . ,(p 'vo:grob::stencil-width))
               (Y-extent . ,(drawn-height p))
               (X-offset . ,(p 'vo:side-position-interface::x-aligned-side))
               (side-axis . 0)
               (direction . -1)
               (padding . 1))))
          (VowelTransition
           ((springs-and-rods . ,(p 'vo:vowel-transition::set-spacing-rods))
            (minimum-length . 1.5)
            (bound-details . ((left (padding . 0.3))
                              (right (padding . 0.3))))
            (stencil . ,vowel-transition::print)))
          (NonMusicalPaperColumn
           ((allow-loose-spacing . #t)
            (axes . (0))
            (X-extent . ,(p 'vo:axis-group-interface::width))
            (before-line-breaking . ,(p 'vo:paper-column::before-line-breaking))
            (full-measure-extra-space . 1.0)
            (horizontal-skylines . ,(p 'vo:separation-item::calc-skylines))
            (keep-inside-line . #t)
            ;; The column engraver sets them only on the first and last
            ;; columns; without them no inner column could break.
            (line-break-permission . allow)
            (non-musical . #t)
            (page-break-permission . allow)
            (skyline-vertical-padding . 0.15)))
          (NoteName
           ,(present-properties
             `((stencil . ,(p 'vo:text-interface::print))
               (vertical-skylines . ,(ink-outline p))
               (X-extent . ,(p 'vo:grob::stencil-width))
               (Y-extent . ,(drawn-height p))
               (X-offset . ,(p 'vo:self-alignment-interface::aligned-on-x-parent))
               (self-alignment-X . 0))))
          (NoteColumn
           ((axes . (0 1))
            (X-extent . ,(p 'vo:axis-group-interface::width))
            (Y-extent . ,(axis-group-height p))
            (ignore-collision . #f))
           (object-callbacks
            . ((pure-relevant-grobs
                . ,(p 'vo:axis-group-interface::calc-pure-relevant-grobs))
               (pure-Y-common
                . ,(p 'vo:axis-group-interface::calc-pure-y-common)))))
          (NoteCollision
           ((axes . (0))
            (X-extent . ,(p 'vo:axis-group-interface::width))
            (positioning-done
             . ,(p 'vo:note-collision-interface::calc-positioning-done))
            (note-collision-threshold . 1)
            (merge-differently-dotted . #f)
            (merge-differently-headed . #f)
            (prefer-dotted-right . #t)))
          (NoteHead
           ((stencil . ,(p 'vo:note-head::print))
            (stem-attachment . ,(p 'vo:note-head::calc-stem-attachment))
            (X-offset . ,(p 'vo:note-head::stem-x-shift))
            (Y-offset . ,((p 'vo:make-unpure-pure-container)
                          (p 'vo:staff-symbol-referencer::callback)))
            (X-extent . ,(p 'vo:grob::stencil-width))
            (Y-extent . ,(drawn-height p))
            (extra-spacing-height
             . ,(p 'vo:note-head::include-ledger-line-height))
            (style . default)
            (glyph-name . ,note-head::calc-glyph-name)
            (duration-log . ,rhythmic-head::calc-duration-log)))
          ;; Footnotes: the mark is set when the page is made, so nothing
          ;; reads the stencil before then.
          (FootnoteItem
           ((annotation-balloon . #f)
            (annotation-line . #t)
            (automatically-numbered . ,(footnote-cause-property
                                        'automatically-numbered))
            (break-visibility . #(#t #t #f))
            (extra-spacing-width . (+inf.0 . -inf.0))
            (footnote . #t)
            (footnote-text . ,(footnote-cause-property 'footnote-text))
            (stencil . ,(p 'vo:balloon-interface::print))
            (text . ,(footnote-cause-property 'text))
            (vertical-skylines . ,(ink-outline p))
            (X-extent . (0 . 0))
            (X-offset . ,(footnote-cause-property 'X-offset))
            (Y-extent . ,((p 'vo:make-unpure-pure-container)
                          (p 'vo:grob::stencil-height) '(0 . 0)))
            (Y-offset . ,(footnote-cause-property 'Y-offset))))
          (FootnoteSpanner
           ((annotation-balloon . #f)
            (annotation-line . #t)
            (automatically-numbered . ,(footnote-cause-property
                                        'automatically-numbered))
            (footnote . #t)
            (footnote-text . ,(footnote-cause-property 'footnote-text))
            (spanner-placement . -1)
            (stencil . ,(p 'vo:balloon-interface::print-spanner))
            (text . ,(footnote-cause-property 'text))
            (vertical-skylines . ,(ink-outline p))
            (X-extent . (0 . 0))
            (X-offset . ,(footnote-cause-property 'X-offset))
            (Y-extent . ,((p 'vo:make-unpure-pure-container)
                          (p 'vo:grob::stencil-height)
                          (p 'vo:balloon-interface::pure-height)))
            (Y-offset . ,(footnote-cause-property 'Y-offset))))
          ;; Balloons: the text, offsets and frame from the annotation
          ;; event that made them.
          (BalloonTextItem
           ((annotation-balloon . #t)
            (annotation-line . #t)
            (padding . 0.1)
            (stencil . ,(p 'vo:balloon-interface::print))
            (text . ,(footnote-cause-property 'text))
            (X-offset . ,(balloon-cause-offset 'X-offset))
            (Y-offset . ,(balloon-cause-offset 'Y-offset))))
          (BalloonTextSpanner
           ((annotation-balloon . #t)
            (annotation-line . #t)
            (padding . 0.1)
            (stencil . ,(p 'vo:balloon-interface::print-spanner))
            (text . ,(footnote-cause-property 'text))
            (X-offset . ,(balloon-cause-offset 'X-offset))
            (Y-extent . ,((p 'vo:make-unpure-pure-container)
                          (p 'vo:grob::stencil-height)
                          (p 'vo:balloon-interface::pure-height)))
            (Y-offset . ,(balloon-cause-offset 'Y-offset))))
          (ParenthesesItem
           ((padding . 0.2)
            (stencil . ,parentheses-item::print)
            (X-extent . ,(p 'vo:grob::stencil-width))
            (Y-extent . ,(p 'vo:grob::stencil-height))))
          (NoteSpacing
           ((knee-spacing-correction . 1.0)
            (same-direction-correction . 0.25)
            (space-to-barline . #t)
            (stem-spacing-correction . 0.5)))
          (PaperColumn
           ((allow-loose-spacing . #t)
            (axes . (0))
            (X-extent . ,(p 'vo:axis-group-interface::width))
            (before-line-breaking . ,(p 'vo:paper-column::before-line-breaking))
            (horizontal-skylines . ,(p 'vo:separation-item::calc-skylines))
            (keep-inside-line . #t)
            (skyline-vertical-padding . 0.15)))
          ;; Percent and slash repeats.
          (PercentRepeat
           ,(present-properties
             `((stencil . ,(p 'vo:multi-measure-rest::percent))
               (springs-and-rods
                . ,(p 'vo:multi-measure-rest::set-spacing-rods))
               (spacing-pair . (break-alignment . break-alignment))
               (minimum-length . 4.0)
               (bound-padding . 0.5)
               (slope . 1.0)
               (thickness . 0.48)
               (slash-negative-kern . 1.6)
               (dot-negative-kern . 0.75)
               (vertical-skylines . ,(p 'vo:grob::vertical-skylines-from-stencil))
               (X-extent . ,(p 'vo:grob::stencil-width))
               ;; Drawn between its bounds, known after the line breaking.
               (Y-extent . ,(p 'vo:grob::stencil-height)))))
          (PercentRepeatCounter
           ,(percent-repeat-counter-properties p))
          (DoublePercentRepeat
           ,(present-properties
             `((stencil
                . ,(p 'vo:percent-repeat-item-interface::double-percent))
               (non-musical . #t)
               (break-visibility . #(#f #t #f))
               (slope . 1.0)
               (thickness . 0.48)
               (slash-negative-kern . 1.6)
               (dot-negative-kern . 0.75)
               (vertical-skylines . ,(ink-outline p))
               (X-extent . ,(p 'vo:grob::stencil-width))
               (Y-extent . ,(drawn-height p)))))
          (DoublePercentRepeatCounter
           ,(append '((non-musical . #t))
                    (percent-repeat-counter-properties p)))
          (RepeatSlash
           ,(repeat-slash-properties p))
          (DoubleRepeatSlash
           ,(repeat-slash-properties p))
          (RehearsalMark
           ,(present-properties
             `((after-line-breaking
                . ,(p 'vo:side-position-interface::move-to-extremal-staff))
               (break-align-symbols . (staff-bar key-signature clef))
               (break-visibility . #(#f #t #t))
               (direction . 1)
               (font-size . 2)
               (non-musical . #t)
               (outside-staff-priority . 1500)
               (padding . 0.8)
               (self-alignment-X . 0)
               (side-axis . 1)
               (stencil . ,(p 'vo:text-interface::print))
               (vertical-skylines . ,(ink-outline p))
               (X-extent . ,(p 'vo:grob::stencil-width))
               ;; Centred on itself, at the anchor of what it hangs on.
               (X-offset
                . ,(let ((self (p 'vo:self-alignment-interface::x-aligned-on-self))
                         (anchor
                          (p 'vo:break-alignable-interface::self-align-callback)))
                     (and self anchor
                          (lambda (grob)
                            (let ((x (self grob)) (y (anchor grob)))
                              (+ (if (real? x) x 0) (if (real? y) y 0)))))))
               (Y-extent . ,(drawn-height p))
               (Y-offset . ,(side-container p)))))
          (Rest
           ((stencil . ,(p 'vo:rest::print))
            (X-extent . ,(p 'vo:rest::width))
            (Y-extent . ,((p 'vo:make-unpure-pure-container)
                          (p 'vo:rest::height)
                          (p 'vo:rest::pure-height)))
            (Y-offset . ,((p 'vo:make-unpure-pure-container)
                          (p 'vo:rest::y-offset-callback)))
            (cross-staff . ,(p 'vo:rest::calc-cross-staff))
            (duration-log . ,rhythmic-head::calc-duration-log)
            (voiced-position . 4)
            (minimum-distance . 0.25)
            (style . default)))
          (BendAfter
           ,(present-properties
             `((minimum-length . 1.5)
               (springs-and-rods . ,(p 'vo:spanner::set-spacing-rods))
               (stencil . ,(lambda (grob) (bend::print grob)))
               (thickness . 2.0))))
          (DynamicLineSpanner
           ,(present-properties
             `((axes . (1))
               (before-line-breaking
                . ,(lambda (grob) (dynamic-line-spanner::kill-empty grob)))
               (direction . -1)
               (outside-staff-priority . 250)
               (padding . 0.6)
               (side-axis . 1)
               (staff-padding . 0.1)
               (vertical-skylines
                . ,(element-outline p))
               (X-extent . ,(p 'vo:axis-group-interface::width))
               (Y-extent . ,(axis-group-height p))
               (Y-offset . ,(side-container p))))
           ,(axis-group-callbacks p))
          (DynamicText
           ,(present-properties
             `((font-shape . italic)
               (right-padding . 0.5)
               (self-alignment-X . 0)
               (self-alignment-Y . 0)
               (stencil . ,(lambda (grob) (dynamic-text::print grob)))
               (vertical-skylines . ,(ink-outline p))
               (X-extent . ,(p 'vo:grob::stencil-width))
               (X-offset . ,(p 'vo:self-alignment-interface::aligned-on-x-parent))
               (Y-extent . ,(drawn-height p))
               (Y-offset
                . ,((p 'vo:make-unpure-pure-container)
                    (p 'vo:self-alignment-interface::y-aligned-on-self)
                    (p 'vo:self-alignment-interface::pure-y-aligned-on-self))))))
          (DynamicTextSpanner
           ,(present-properties
             `((bound-details
                . ((left . ((attach-dir . -1) (Y . 0)
                            (stencil-align-dir-y . 0)))
                   (right . ((attach-dir . -1) (Y . 0) (padding . 0.75)))))
               (font-shape . italic)
               (left-bound-info
                . ,(p 'vo:line-spanner::calc-left-bound-info-and-text))
               (minimum-length . 2.0)
               (right-bound-info . ,(p 'vo:line-spanner::calc-right-bound-info))
               (springs-and-rods . ,(p 'vo:spanner::set-spacing-rods))
               (stencil . ,(p 'vo:line-spanner::print))
               (style . dashed-line)
               (vertical-skylines . ,(ink-outline p))
               ;; Before line breaking, the height of the text alone: the
               ;; bound infos wait for the lines.
               (Y-extent
                . ,((p 'vo:make-unpure-pure-container)
                    (p 'vo:grob::stencil-height)
                    (lambda (grob start end)
                      (dynamic-text-spanner::pure-height grob)))))))
          (GridLine
           ,(present-properties
             `((layer . 0)
               (stencil . ,(p 'vo:grid-line-interface::print))
               (thickness . 1.0)
               (X-extent . ,(p 'vo:grid-line-interface::width))
               (Y-extent . ()))))
          (GridPoint
           ((X-extent . (0 . 0))
            (Y-extent . (-2 . 2))))
          (GraceSpacing
           ;; Two thirds of the spacing spanner's: grace heads are smaller.
           ((common-shortest-duration . ,(vo:make-moment 1/16))
            (shortest-duration-space . 1.33)
            (spacing-increment . 0.8)))
          (Glissando
           ,(present-properties
             `((bound-details
                . ((right . ((attach-dir . -1) (end-on-accidental . #t)
                             (padding . 0.5)))
                   (left . ((attach-dir . 1) (padding . 0.5)
                            (start-at-dot . #t)))))
               (cross-staff . ,(p 'vo:line-spanner::calc-cross-staff))
               (left-bound-info . ,(p 'vo:line-spanner::calc-left-bound-info))
               (minimum-length . 2.5)
               (normalized-endpoints . ,(p 'vo:spanner::calc-normalized-endpoints))
               (right-bound-info . ,(p 'vo:line-spanner::calc-right-bound-info))
               (springs-and-rods . ,(p 'vo:spanner::set-spacing-rods))
               (stencil . ,(p 'vo:line-spanner::print))
               (style . line)
               (vertical-skylines . ,(ink-outline p))
               ;; The line takes no room of its own in the spacing.
               (X-extent . (+inf.0 . -inf.0))
               (Y-extent . (+inf.0 . -inf.0)))))
          (Hairpin
           ,(present-properties
             `((after-line-breaking . ,(p 'vo:spanner::kill-zero-spanned-time))
               (bound-padding . 0.6)
               (broken-bound-padding . ,(p 'vo:hairpin::broken-bound-padding))
               (circled-tip . #f)
               (grow-direction
                . ,(lambda (grob) (hairpin::calc-grow-direction grob)))
               (height . 0.6666)
               (minimum-length . 2.0)
               (springs-and-rods . ,(p 'vo:spanner::set-spacing-rods))
               (stencil . ,(p 'vo:hairpin::print))
               (thickness . 1.0)
               (to-barline . #t)
               (vertical-skylines . ,(ink-outline p))
               (Y-extent . ,((p 'vo:make-unpure-pure-container)
                             (p 'vo:grob::stencil-height)
                             (p 'vo:hairpin::pure-height))))))
          (HorizontalBracket
           ,(present-properties
             `((bracket-flare . (0 . 0))
               (connect-to-neighbor
                . ,(or (p 'vo:measure-spanner::calc-connect-to-neighbors)
                       horizontal-bracket::calc-connect-to-neighbors))
               (direction . -1)
               (edge-height . (0.7 . 0.7))
               (padding . 0.2)
               (side-axis . 1)
               (staff-padding . 0.2)
               (stencil . ,(p 'vo:horizontal-bracket::print))
               (vertical-skylines . ,(ink-outline p))
               (Y-extent . ,((p 'vo:make-unpure-pure-container)
                             (p 'vo:grob::stencil-height)
                             horizontal-bracket::pure-height))
               (Y-offset . ,(side-container p)))))
          (HorizontalBracketText
           ,(present-properties
             `((after-line-breaking
                . ,horizontal-bracket-text::kill-continued)
               (before-line-breaking
                . ,horizontal-bracket-text::kill-empty)
               (direction . -1)
               (font-size . -1)
               (padding . 0.25)
               (self-alignment-X . 0)
               (side-axis . 1)
               (stencil . ,(p 'vo:text-interface::print))
               ;; No label unless one is given.
               (text . "")
               (vertical-skylines . ,(ink-outline p))
               (X-extent . ,(p 'vo:grob::stencil-width))
               (X-offset . ,(p 'vo:self-alignment-interface::aligned-on-x-parent))
               (Y-extent . ,(spanner-text-height p))
               (Y-offset . ,(side-container p)))))
          ;; Ottava brackets, piano pedals and episemas.
          (OttavaBracket
           ,(present-properties
             `((dash-fraction . 0.3)
               (dash-period . 1.0)
               (direction . 1)
               (edge-height . (0 . 1.2))
               (font-series . bold)
               (font-shape . italic)
               (font-size . -2)
               (minimum-length . 1.0)
               (outside-staff-priority . 400)
               (padding . 0.5)
               (shorten-pair . (0 . -0.6))
               (side-axis . 1)
               (staff-padding . 1.0)
               (stencil . ,(p 'vo:ottava-bracket::print))
               (style . dashed-line)
               (vertical-skylines . ,(ink-outline p))
               (Y-extent . ,(spanner-text-height p))
               (Y-offset . ,(side-container p)))))
          (SustainPedal
           ,(present-properties
             `((self-alignment-X . 0)
               (stencil . ,(p 'vo:sustain-pedal::print))
               (vertical-skylines . ,(ink-outline p))
               (X-extent . ,(p 'vo:grob::stencil-width))
               (X-offset . ,(p 'vo:self-alignment-interface::aligned-on-x-parent))
               (Y-extent . ,(drawn-height p)))))
          (SostenutoPedal
           ,(present-properties
             `((font-shape . italic)
               (self-alignment-X . -1)
               (stencil . ,(p 'vo:text-interface::print))
               (vertical-skylines . ,(ink-outline p))
               (X-extent . ,(p 'vo:grob::stencil-width))
               (X-offset . ,(p 'vo:self-alignment-interface::aligned-on-x-parent))
               (Y-extent . ,(drawn-height p)))))
          (UnaCordaPedal
           ,(present-properties
             `((font-shape . italic)
               (self-alignment-X . -1)
               (stencil . ,(p 'vo:text-interface::print))
               (vertical-skylines . ,(ink-outline p))
               (X-extent . ,(p 'vo:grob::stencil-width))
               (X-offset . ,(p 'vo:self-alignment-interface::aligned-on-x-parent))
               (Y-extent . ,(drawn-height p)))))
          (PianoPedalBracket
           ,(present-properties
             `((bound-padding . 1.0)
               (bracket-flare . (0.5 . 0.5))
               (edge-height . (1.0 . 1.0))
               (stencil . ,(p 'vo:piano-pedal-bracket::print))
               (vertical-skylines . ,(ink-outline p))
               (Y-extent . ,((p 'vo:make-unpure-pure-container)
                             (p 'vo:grob::stencil-height)
                             piano-pedal-bracket::pure-height)))))
          (SustainPedalLineSpanner
           ,(pedal-line-spanner p)
           ,(axis-group-callbacks p))
          (SostenutoPedalLineSpanner
           ,(pedal-line-spanner p)
           ,(axis-group-callbacks p))
          (UnaCordaPedalLineSpanner
           ,(pedal-line-spanner p)
           ,(axis-group-callbacks p))
          (Episema
           ,(present-properties
             `((bound-details
                . ((left . ((attach-dir . -1) (Y . 0) (padding . 0)))
                   (right . ((attach-dir . 1) (Y . 0) (padding . 0)))))
               (direction . 1)
               (left-bound-info . ,(p 'vo:line-spanner::calc-left-bound-info))
               (padding . 0.25)
               (right-bound-info . ,(p 'vo:line-spanner::calc-right-bound-info))
               (side-axis . 1)
               (stencil . ,(p 'vo:line-spanner::print))
               (thickness . 2.0)
               (vertical-skylines . ,(ink-outline p))
               (Y-extent . ,(spanner-text-height p))
               (Y-offset . ,(side-container p)))))
          (RestCollision
           ((positioning-done . ,(p 'vo:rest-collision::calc-positioning-done))
            (minimum-distance . 0.75)))
          (Script
           ,(present-properties
             `((add-stem-support . #t)
               (avoid-slur . around)
               (cross-staff . ,(p 'vo:script-interface::calc-cross-staff))
               (direction . ,(p 'vo:script-interface::calc-direction))
               (padding . 0.2)
               (positioning-done
                . ,(p 'vo:script-interface::calc-positioning-done))
               (self-alignment-X . 0)
               (side-axis . 1)
               (staff-padding . 0.25)
               (stencil . ,(p 'vo:script-interface::print))
               (vertical-skylines . ,(ink-outline p))
               (X-extent . ,(p 'vo:grob::stencil-width))
               ;; Attached to its head first, then centred on it.
               (X-offset
                . ,(let ((aligned
                          (p 'vo:self-alignment-interface::aligned-on-x-parent)))
                     (and aligned
                          (lambda (grob)
                            (vo:grob-property grob 'positioning-done)
                            (aligned grob)))))
               (Y-extent . ,(drawn-height p))
               (Y-offset . ,(side-container p)))))
          (ScriptColumn
           ,(present-properties
             `((before-line-breaking
                . ,(p 'vo:script-column::before-line-breaking)))))
          (ScriptRow
           ,(present-properties
             `((before-line-breaking
                . ,(p 'vo:script-column::row-before-line-breaking)))))
          (PhrasingSlur
           ,(slur-properties p '((height-limit . 3.0))))
          (Slur
           ,(slur-properties p '((height-limit . 2.0))))
          (SpacingSpanner
           ((average-spacing-wishes . #t)
            (base-shortest-duration . ,(vo:make-moment 3/16))
            (common-shortest-duration
             . ,(p 'vo:spacing-spanner::calc-common-shortest-duration))
            (shortest-duration-space . 2.0)
            (spacing-increment . 1.2)
            (springs-and-rods . ,(p 'vo:spacing-spanner::set-springs))))
          (StaffGrouper
           ((staff-staff-spacing
             . ((basic-distance . 9) (minimum-distance . 7) (padding . 1)
                (stretchability . 5)))
            (staffgroup-staff-spacing
             . ((basic-distance . 10.5) (minimum-distance . 8) (padding . 1)
                (stretchability . 9)))))
          (StaffSpacing
           ((non-musical . #t)
            (stem-spacing-correction . 0.4)))
          (SpanBar
           ((allow-span-bar . #t)
            (break-visibility . #(#t #t #t))
            (glyph-name . ,span-bar::calc-glyph-name)
            (non-musical . #t)
            (stencil . ,span-bar::print)
            (X-extent . ,span-bar::width)
            ;; No height, so no outline: span bars never move staves
            ;; apart (an unset extent would be the stencil's).
            (Y-extent . (+inf.0 . -inf.0))))
          (SpanBarStub
           ((X-extent . ,span-bar-stub::width)
            (Y-extent . (-1 . 1))))
          (SystemStartBar
           ,(system-start-delimiter-properties p 'bar-line 1.6))
          (SystemStartBrace
           ,(system-start-delimiter-properties p 'brace #f))
          (SystemStartBracket
           ,(system-start-delimiter-properties p 'bracket 0.45))
          (SystemStartSquare
           ,(system-start-delimiter-properties p 'line-bracket 1.0))
          (StaffSymbol
           ((break-align-symbols . (staff-bar break-alignment))
            (layer . 0)
            (ledger-line-thickness . (1.0 . 0.1))
            (line-count . 5)
            (stencil . ,(p 'vo:staff-symbol::print))
            ;; The height is known before line breaking: pure reads use it.
            (Y-extent . ,((p 'vo:make-unpure-pure-container)
                          (p 'vo:staff-symbol::height)))))
          (Stem
           ((beamlet-default-length . (1.1 . 1.1))
            (beamlet-max-length-proportion . (0.75 . 0.75))
            (cross-staff . ,(p 'vo:stem::calc-cross-staff))
            (default-direction . ,(p 'vo:stem::calc-default-direction))
            (details
             . ((lengths . (3.5 3.5 4 4.5 5 5.5))
                (beamed-lengths . (3.25 3.5 3.75))
                (beamed-minimum-free-lengths . (1.75 1.5 1.25))
                (beamed-extreme-minimum-free-lengths . (1.5 1.25))
                (stem-shorten . (1.0 0.5))))
            (direction . ,(p 'vo:stem::calc-direction))
            (duration-log . ,stem::calc-duration-log)
            (length . ,((p 'vo:make-unpure-pure-container)
                        (p 'vo:stem::calc-length)
                        (p 'vo:stem::pure-calc-length)))
            (neutral-direction . -1)
            (note-collision-threshold . 1)
            (positioning-done . ,(p 'vo:stem::calc-positioning-done))
            (stem-begin-position
             . ,((p 'vo:make-unpure-pure-container)
                 (p 'vo:stem::calc-stem-begin-position)
                 (p 'vo:stem::pure-calc-stem-begin-position)))
            (stem-info . ,(p 'vo:stem::calc-stem-info))
            (stencil . ,(p 'vo:stem::print))
            (thickness . 1.2)
            (X-extent . ,(p 'vo:stem::width))
            (X-offset . ,(p 'vo:stem::offset-callback))
            (Y-extent . ,((p 'vo:make-unpure-pure-container)
                          (p 'vo:stem::height)
                          (p 'vo:stem::pure-height)))))
          (StemStub
           ((X-extent . (+inf.0 . -inf.0))
            (Y-extent . (+inf.0 . -inf.0))))
          (StemTremolo
           ((beam-thickness . 0.48)
            (beam-width . ,(p 'vo:stem-tremolo::calc-width))
            (direction . ,(p 'vo:stem-tremolo::calc-direction))
            (length-fraction . 1)
            (shape . ,(p 'vo:stem-tremolo::calc-shape))
            (slope . ,(p 'vo:stem-tremolo::calc-slope))
            (stencil . ,(p 'vo:stem-tremolo::print))
            (X-extent . ,(p 'vo:stem-tremolo::width))
            (Y-extent . ,((p 'vo:make-unpure-pure-container)
                          (p 'vo:grob::stencil-height)
                          (p 'vo:stem-tremolo::pure-height)))
            (Y-offset . ,((p 'vo:make-unpure-pure-container)
                          (p 'vo:stem-tremolo::calc-y-offset)
                          (p 'vo:stem-tremolo::pure-calc-y-offset)))))
          (System
           ((axes . (0 1))
            (skyline-horizontal-padding . 0.1)
            (vertical-skylines . ,(p 'vo:axis-group-interface::combine-skylines))
            (X-extent . ,(p 'vo:axis-group-interface::width))
            (Y-extent . ,((p 'vo:make-unpure-pure-container)
                          (p 'vo:system::height)
                          (p 'vo:system::calc-pure-height))))
           (object-callbacks
            . ((vertical-skyline-elements
                . ,(p 'vo:system::vertical-skyline-elements))
               (pure-relevant-grobs . ,(p 'vo:system::calc-pure-relevant-grobs))
               (vertical-alignment . ,(p 'vo:system::get-vertical-alignment))
               (footnotes-before-line-breaking
                . ,(p 'vo:system::footnotes-before-line-breaking))
               (footnotes-after-line-breaking
                . ,(p 'vo:system::footnotes-after-line-breaking)))))
          ;; A fret number on its string's line, on a white ground that
          ;; breaks the line behind it.
          (TabNoteHead
           ,(present-properties
             `((duration-log . ,rhythmic-head::calc-duration-log)
               (font-size . -2)
               (self-alignment-X . 0)
               (self-alignment-Y . 0)
               (stencil . ,(p 'vo:text-interface::print))
               (whiteout . #t)
               (X-extent . ,(p 'vo:grob::stencil-width))
               (X-offset . ,(p 'vo:self-alignment-interface::x-aligned-on-self))
               (Y-extent . ,(drawn-height p))
               ;; On its line, centred on itself.
               (Y-offset
                . ,(let ((line (p 'vo:staff-symbol-referencer::callback))
                         (self (p 'vo:self-alignment-interface::y-aligned-on-self))
                         (pure-self
                          (p 'vo:self-alignment-interface::pure-y-aligned-on-self))
                         (container (p 'vo:make-unpure-pure-container)))
                     (and line self pure-self container
                          (container
                           (lambda (grob) (+ (line grob) (self grob)))
                           (lambda (grob start end)
                             (+ (line grob) (pure-self grob start end))))))))))
          (TextScript
           ,(present-properties
             `((direction . 1)
               ;; Texts take no room between the notes.
               (extra-spacing-width . (+inf.0 . -inf.0))
               (outside-staff-priority . 450)
               (padding . 0.5)
               (script-priority . 200)
               (self-alignment-X . -1)
               (side-axis . 1)
               (staff-padding . 0.5)
               (stencil . ,(p 'vo:text-interface::print))
               (vertical-skylines . ,(ink-outline p))
               (X-extent . ,(p 'vo:grob::stencil-width))
               (X-offset . ,(p 'vo:self-alignment-interface::aligned-on-x-parent))
               (Y-extent . ,(drawn-height p))
               (Y-offset . ,(side-container p)))))
          (TextSpanner
           ,(present-properties
             `((bound-details
                . ((left . ((attach-dir . -1) (Y . 0) (padding . 0.25)
                            (stencil-align-dir-y . 0)))
                   (left-broken . ((attach-dir . 1)))
                   (right . ((attach-dir . 1) (Y . 0) (padding . 0.25)))))
               (dash-fraction . 0.2)
               (dash-period . 3.0)
               (direction . 1)
               (font-shape . italic)
               (left-bound-info
                . ,(p 'vo:line-spanner::calc-left-bound-info-and-text))
               (outside-staff-priority . 350)
               (padding . 0.5)
               (right-bound-info . ,(p 'vo:line-spanner::calc-right-bound-info))
               (side-axis . 1)
               (staff-padding . 0.8)
               (stencil . ,(p 'vo:line-spanner::print))
               (style . dashed-line)
               (vertical-skylines . ,(ink-outline p))
               (Y-extent . ,(spanner-text-height p))
               (Y-offset . ,(side-container p)))))
          ;; The auxiliary pitch of a trill: a small head with its
          ;; accidental, bracketed beside the trilled note.
          (TrillPitchHead
           ,(present-properties
             `((duration-log . 2)
               (font-size . -4)
               (stencil . ,(p 'vo:note-head::print))
               (X-extent . ,(p 'vo:grob::stencil-width))
               (Y-extent . ,(drawn-height p))
               (Y-offset . ,((p 'vo:make-unpure-pure-container)
                             (p 'vo:staff-symbol-referencer::callback))))))
          (TrillPitchAccidental
           ,(accidental-properties
             p `((direction . -1)
                 (font-size . -4)
                 (padding . 0.1)
                 (side-axis . 0)
                 (X-offset
                  . ,(p 'vo:side-position-interface::x-aligned-side)))))
          (TrillPitchGroup
           ,(present-properties
             `((axes . (0))
               (direction . 1)
               (font-size . -4)
               (horizontal-skylines
                . ,((p 'vo:make-unpure-pure-container)
                    (p 'vo:grob::horizontal-skylines-from-stencil)))
               (padding . 0.3)
               (side-axis . 0)
               (stencil . ,parentheses-item::print)
               (X-extent . ,(p 'vo:grob::stencil-width))
               (X-offset
                . ,(p 'vo:side-position-interface::x-aligned-side)))))
          ;; A line from a note on one staff to the next on another.
          (VoiceFollower
           ,(present-properties
             `((bound-details
                . ((right . ((attach-dir . -1) (padding . 1.5)))
                   (left . ((attach-dir . 1) (padding . 1.5)))))
               (cross-staff . ,(p 'vo:line-spanner::calc-cross-staff))
               (left-bound-info . ,(p 'vo:line-spanner::calc-left-bound-info))
               (right-bound-info . ,(p 'vo:line-spanner::calc-right-bound-info))
               (stencil . ,(p 'vo:line-spanner::print))
               (style . line)
               (thickness . 1.0)
               ;; No height before line breaking: the line is cross-staff.
               (X-extent . (+inf.0 . -inf.0))
               (Y-extent . (+inf.0 . -inf.0)))))
          ;; A trill ends where the note after it begins.
          (TrillSpanner
           ,(present-properties
             `((bound-details
                . ((left . ((attach-dir . -1) (Y . 0) (padding . 0.25)
                            (stencil-align-dir-y . 0)))
                   (left-broken . ((attach-dir . 1)))
                   (right . ((attach-dir . -1) (Y . 0) (padding . 0.25)))))
               (direction . 1)
               (left-bound-info
                . ,(p 'vo:line-spanner::calc-left-bound-info-and-text))
               (outside-staff-priority . 50)
               (padding . 0.5)
               (right-bound-info . ,(p 'vo:line-spanner::calc-right-bound-info))
               (side-axis . 1)
               (staff-padding . 0.8)
               (stencil . ,(p 'vo:line-spanner::print))
               (style . trill)
               (text . ,trill-spanner::calc-text)
               (vertical-skylines . ,(ink-outline p))
               (Y-extent . ,(spanner-text-height p))
               (Y-offset . ,(side-container p)))))
          ;; Ties and semi-ties.
          (Tie
           ((avoid-slur . inside)
            (control-points . ,(p 'vo:tie::calc-control-points))
            (direction . ,(p 'vo:tie::calc-direction))
            (line-thickness . 0.8)
            (stencil . ,(p 'vo:tie::print))
            (thickness . 1.2)
            (vertical-skylines . ,(ink-outline p))
            (Y-extent . ,((p 'vo:make-unpure-pure-container)
                          (p 'vo:grob::stencil-height)
                          (p 'vo:tie::pure-height)))))
          (TieColumn
           ((before-line-breaking . ,(p 'vo:tie-column::before-line-breaking))
            (positioning-done . ,(p 'vo:tie-column::calc-positioning-done))))
          (LaissezVibrerTie
           ,(semi-tie-properties p -1))
          (LaissezVibrerTieColumn
           ,(semi-tie-column-properties p))
          (RepeatTie
           ,(semi-tie-properties p 1))
          (RepeatTieColumn
           ,(semi-tie-column-properties p))
          (TupletBracket
           ((avoid-scripts . #t)
            (connect-to-neighbor
             . ,(p 'vo:tuplet-bracket::calc-connect-to-neighbors))
            (cross-staff . ,(p 'vo:tuplet-bracket::calc-cross-staff))
            (direction . ,(p 'vo:tuplet-bracket::calc-direction))
            (edge-height . (0.7 . 0.7))
            (full-length-padding . 1.0)
            (padding . 1.1)
            (positions . ,(p 'vo:tuplet-bracket::calc-positions))
            (shorten-pair . (-0.2 . -0.2))
            (staff-padding . 0.25)
            (stencil . ,(p 'vo:tuplet-bracket::print))
            (thickness . 1.6)
            (tuplet-slur . #f)
            (vertical-skylines . ,(p 'vo:grob::vertical-skylines-from-stencil))
            (X-positions . ,(p 'vo:tuplet-bracket::calc-x-positions))
            ;; Placed only after line breaking: no estimate before it.
            (Y-extent . ,(p 'vo:grob::stencil-height))))
          ;; A ligature over ordinary notes: a tuplet bracket without
          ;; a number.
          (LigatureBracket
           ((bracket-visibility . #t)
            (connect-to-neighbor
             . ,(p 'vo:tuplet-bracket::calc-connect-to-neighbors))
            (cross-staff . ,(p 'vo:tuplet-bracket::calc-cross-staff))
            (direction . 1)
            (edge-height . (0.7 . 0.7))
            (padding . 2.0)
            (positions . ,(p 'vo:tuplet-bracket::calc-positions))
            (staff-padding . 0.25)
            (stencil . ,(p 'vo:tuplet-bracket::print))
            (thickness . 1.6)
            (tuplet-slur . #f)
            (vertical-skylines . ,(p 'vo:grob::vertical-skylines-from-stencil))
            (X-positions . ,(p 'vo:tuplet-bracket::calc-x-positions))
            (Y-extent . ,(p 'vo:grob::stencil-height))))
          ;; Its heads draw themselves; the minimum length keeps the
          ;; next note off the row.
          (KievanLigature
           ,(present-properties
             `((padding . 0.3)
               (springs-and-rods . ,(p 'vo:spanner::set-spacing-rods))
               (stencil . ,(p 'vo:kievan-ligature::print)))))
          ;; Its heads draw the figure; the minimum length keeps it off
          ;; the next note.
          (MensuralLigature
           ((springs-and-rods . ,(p 'vo:spanner::set-spacing-rods))
            (stencil . ,(p 'vo:mensural-ligature::print))
            (thickness . 1.3)))
          ;; Its heads draw the neume.
          (VaticanaLigature
           ((flexa-width . 2.0)
            (stencil . ,(p 'vo:vaticana-ligature::print))
            (thickness . 1.0)))
          (TupletNumber
           ((cross-staff . ,(p 'vo:tuplet-number::calc-cross-staff))
            (font-shape . italic)
            (font-size . -1)
            (knee-to-beam . #t)
            (padding . 0.3)
            (stencil . ,(p 'vo:tuplet-number::print))
            (text . ,tuplet-number::calc-denominator-text)
            (vertical-skylines . ,(p 'vo:grob::vertical-skylines-from-stencil))
            (X-offset . ,(p 'vo:tuplet-number::calc-x-offset))
            (Y-extent . ,(p 'vo:grob::stencil-height))
            (Y-offset . ,(p 'vo:tuplet-number::calc-y-offset))))
          (TimeSignature
           ,(present-properties
             `((avoid-slur . inside)
               (break-align-anchor
                . ,(p 'vo:break-aligned-interface::calc-extent-aligned-anchor))
               (break-align-anchor-alignment . -1)
               (break-align-symbol . time-signature)
               (break-visibility . #(#t #t #t))
               (non-musical . #t)
               (space-alist . ,prefatory-space-alist)
               (stencil . ,time-signature::print)
               (style . numbered)
               (X-extent . ,(p 'vo:grob::stencil-width))
               (Y-extent . ,(drawn-height p)))))
          (VerticalAlignment
           ((axes . (1))
            (positioning-done
             . ,(p 'vo:align-interface::align-to-ideal-distances))
            (stacking-dir . -1)
            (vertical-skylines . ,(p 'vo:axis-group-interface::combine-skylines))
            (X-extent . ,(p 'vo:axis-group-interface::width))
            (Y-extent . ,(p 'vo:axis-group-interface::height))))
          (VerticalAxisGroup
           ((adjacent-pure-heights
             . ,(p 'vo:axis-group-interface::adjacent-pure-heights))
            (axes . (1))
            (default-staff-staff-spacing
             . ((basic-distance . 9) (minimum-distance . 7) (padding . 1)
                (stretchability . 5)))
            (nonstaff-nonstaff-spacing . ((padding . 0.5)))
            (nonstaff-relatedstaff-spacing . ((padding . 0.5)))
            (nonstaff-unrelatedstaff-spacing . ((padding . 0.5)))
            (outside-staff-placement-directive . left-to-right-polite)
            (staff-staff-spacing
             . ,((p 'vo:make-unpure-pure-container)
                 (p 'vo:axis-group-interface::calc-staff-staff-spacing)
                 (p 'vo:axis-group-interface::calc-pure-staff-staff-spacing)))
            (stencil . ,(p 'vo:axis-group-interface::print))
            (vertical-skylines . ,(p 'vo:hara-kiri-group-spanner::calc-skylines))
            (X-extent . ,(p 'vo:axis-group-interface::width))
            (Y-extent . ,((p 'vo:make-unpure-pure-container)
                          (p 'vo:hara-kiri-group-spanner::y-extent)
                          (p 'vo:hara-kiri-group-spanner::pure-height))))
           ,(axis-group-callbacks p))
          (VoltaBracket
           ,(present-properties
             `((stencil . ,(p 'vo:volta-bracket-interface::print))
               (before-line-breaking . ,volta-bracket::dash-text)
               (direction . 1)
               (edge-height . (2.0 . 2.0))
               (thickness . 1.6)
               (font-size . -2)
               (font-series . bold)
               ;; From the drawing of each piece: no stencil before the
               ;; line breaking, which decides the hooks.
               (vertical-skylines
                . ,(p 'vo:grob::vertical-skylines-from-stencil))
               (Y-extent . ,(p 'vo:grob::stencil-height)))))
          (VoltaBracketSpanner
           ,(present-properties
             ;; Not stacked among the staves: after line breaking it
             ;; joins the outside-staff objects of the top staff.
             `((after-line-breaking
                . ,(volta-bracket-spanner::after-line-breaking
                    (p 'vo:side-position-interface::move-to-extremal-staff)))
               (axes . (1))
               (direction . 1)
               (no-alignment . #t)
               (side-axis . 1)
               (padding . 1.0)
               (outside-staff-priority . 600)
               (vertical-skylines
                . ,(p 'vo:axis-group-interface::combine-skylines))
               (X-extent . ,(p 'vo:axis-group-interface::width))
               (Y-extent . ,(p 'vo:axis-group-interface::height))
               (Y-offset . ,(side-container p))))
           (object-callbacks
            . ((X-common . ,(p 'vo:axis-group-interface::calc-x-common))
               (Y-common . ,(p 'vo:axis-group-interface::calc-y-common)))))))))

(define (with-class-interfaces class interfaces)
  "@var{interfaces} after those that every grob of @var{class} has, each
once."
  (let loop ((l (append (cons 'grob-interface
                              (case class
                                ((Item) '(item-interface))
                                ((Spanner) '(spanner-interface))
                                ((Paper_column)
                                 '(item-interface paper-column-interface))
                                ((System) '(spanner-interface system-interface))
                                (else '())))
                        interfaces))
             (acc '()))
    (cond ((null? l) (reverse acc))
          ((memq (car l) acc) (loop (cdr l) acc))
          (else (loop (cdr l) (cons (car l) acc))))))

(define all-grob-descriptions
  (map
   (lambda (entry)
     (let* ((name (car entry))
            (extra (assq-ref grob-description-properties name))
            (props (if extra (car extra) '()))
            (more-meta (if extra (cdr extra) '())))
       `(,name
         ,@props
         (meta . ((name . ,name)
                  (class . ,(cadr entry))
                  (interfaces . ,(with-class-interfaces (cadr entry)
                                                        (cddr entry)))
                  ,@more-meta)))))
   '((Accidental Item accidental-interface inline-accidental-interface
                 font-interface)
     (AccidentalCautionary Item accidental-interface
                           inline-accidental-interface font-interface)
     (AccidentalPlacement Item accidental-placement-interface)
     (AccidentalSuggestion Item accidental-interface side-position-interface
                           self-alignment-interface font-interface)
     (Ambitus Item axis-group-interface break-aligned-interface
              ambitus-interface)
     (AmbitusAccidental Item accidental-interface inline-accidental-interface
                        font-interface)
     (AmbitusLine Item ambitus-interface font-interface)
     (AmbitusNoteHead Item ambitus-interface ledgered-interface
                      staff-symbol-referencer-interface font-interface)
     (ClusterSpanner Spanner cluster-interface)
     (ClusterSpannerBeacon Item cluster-beacon-interface)
     (Arpeggio Item arpeggio-interface side-position-interface
               font-interface)
     (BassFigure Item grob-interface item-interface bass-figure-interface
                 text-interface font-interface self-alignment-interface)
     (BassFigureAlignment Spanner grob-interface spanner-interface
                          align-interface axis-group-interface
                          bass-figure-alignment-interface)
     (BassFigureAlignmentPositioning Spanner grob-interface spanner-interface
                                     side-position-interface
                                     axis-group-interface)
     (BassFigureBracket Item grob-interface item-interface
                        enclosing-bracket-interface)
     (BassFigureContinuation Spanner grob-interface spanner-interface
                             figured-bass-continuation-interface)
     (BassFigureLine Spanner grob-interface spanner-interface
                     axis-group-interface)
     (Beam Spanner beam-interface staff-symbol-referencer-interface
           unbreakable-spanner-interface)
     (BendAfter Spanner bend-after-interface)
     (BarLine Item grob-interface item-interface bar-line-interface
              bar-interface break-aligned-interface)
     (BarNumber Item grob-interface item-interface break-alignable-interface
                side-position-interface self-alignment-interface
                font-interface text-interface)
     (BreathingSign Item grob-interface item-interface breathing-sign-interface
                    break-aligned-interface font-interface text-interface)
     (ChordName Item chord-name-interface text-interface font-interface)
     (Clef Item grob-interface item-interface clef-interface
           staff-symbol-referencer-interface break-aligned-interface
           font-interface)
     (Custos Item grob-interface item-interface custos-interface
             break-aligned-interface staff-symbol-referencer-interface
             font-interface)
     (CueClef Item grob-interface item-interface clef-interface
           staff-symbol-referencer-interface break-aligned-interface
           font-interface)
     (CueEndClef Item grob-interface item-interface clef-interface
           staff-symbol-referencer-interface break-aligned-interface
           font-interface)
     (ClefModifier Item grob-interface item-interface clef-modifier-interface
                   side-position-interface self-alignment-interface
                   font-interface text-interface)
     (BreakAlignGroup Item grob-interface item-interface axis-group-interface
                      break-aligned-interface)
     (BreakAlignment Item grob-interface item-interface axis-group-interface
                     break-alignment-interface)
     (DotColumn Item grob-interface item-interface axis-group-interface
                dot-column-interface side-position-interface)
     (Dots Item grob-interface item-interface dots-interface
           staff-symbol-referencer-interface font-interface)
     (DynamicLineSpanner Spanner axis-group-interface
                         dynamic-line-spanner-interface
                         side-position-interface)
     (DynamicText Item dynamic-interface dynamic-text-interface
                  font-interface text-interface self-alignment-interface)
     (DynamicTextSpanner Spanner dynamic-interface
                         dynamic-text-spanner-interface line-spanner-interface
                         line-interface font-interface text-interface)
     (Fingering Item finger-interface side-position-interface
                self-alignment-interface font-interface text-interface)
     (FingeringColumn Item fingering-column-interface)
     (TabNoteHead Item tab-note-head-interface rhythmic-head-interface
                  note-head-interface staff-symbol-referencer-interface
                  text-interface font-interface)
     (StringNumber Item string-number-interface side-position-interface
                   self-alignment-interface font-interface text-interface)
     (StrokeFinger Item stroke-finger-interface side-position-interface
                   self-alignment-interface font-interface text-interface)
     (FretBoard Item fret-diagram-interface chord-name-interface
                font-interface)
     (Glissando Spanner glissando-interface line-spanner-interface
                line-interface)
     (GraceSpacing Spanner grob-interface spanner-interface
                   grace-spacing-interface)
     (Hairpin Spanner hairpin-interface line-interface dynamic-interface)
     (HorizontalBracket Spanner grob-interface spanner-interface
                        horizontal-bracket-interface line-interface
                        side-position-interface)
     (HorizontalBracketText Spanner grob-interface spanner-interface
                            side-position-interface self-alignment-interface
                            font-interface text-interface)
     (Flag Item grob-interface item-interface flag-interface font-interface)
     (OttavaBracket Spanner grob-interface spanner-interface
                    ottava-bracket-interface line-interface
                    side-position-interface font-interface text-interface)
     (SustainPedal Item grob-interface item-interface
                   piano-pedal-script-interface font-interface text-interface
                   self-alignment-interface)
     (SostenutoPedal Item grob-interface item-interface
                     piano-pedal-script-interface font-interface
                     text-interface self-alignment-interface)
     (UnaCordaPedal Item grob-interface item-interface
                    piano-pedal-script-interface font-interface
                    text-interface self-alignment-interface)
     (PianoPedalBracket Spanner grob-interface spanner-interface
                        piano-pedal-bracket-interface line-interface)
     (SustainPedalLineSpanner Spanner grob-interface spanner-interface
                              piano-pedal-interface axis-group-interface
                              side-position-interface)
     (SostenutoPedalLineSpanner Spanner grob-interface spanner-interface
                                piano-pedal-interface axis-group-interface
                                side-position-interface)
     (UnaCordaPedalLineSpanner Spanner grob-interface spanner-interface
                               piano-pedal-interface axis-group-interface
                               side-position-interface)
     (Episema Spanner grob-interface spanner-interface episema-interface
              line-spanner-interface line-interface side-position-interface)
     (InstrumentName Spanner grob-interface spanner-interface font-interface
                     text-interface instrument-name-interface)
     (CombineTextScript Item grob-interface item-interface
                        side-position-interface self-alignment-interface
                        font-interface text-interface)
     (InstrumentSwitch Item grob-interface item-interface
                       side-position-interface self-alignment-interface
                       font-interface text-interface)
     (GridLine Item grob-interface item-interface grid-line-interface)
     (GridPoint Item grob-interface item-interface grid-point-interface)
     (KeyCancellation Item grob-interface item-interface
                      key-cancellation-interface key-signature-interface
                      break-aligned-interface font-interface)
     (KeySignature Item grob-interface item-interface key-signature-interface
                   break-aligned-interface font-interface)
     (LeftEdge Item grob-interface item-interface break-aligned-interface)
     (LedgerLineSpanner Spanner grob-interface spanner-interface
                        ledger-line-spanner-interface)
     (LyricExtender Spanner lyric-extender-interface)
     (LyricHyphen Spanner lyric-hyphen-interface font-interface)
     (LyricSpace Spanner lyric-hyphen-interface)
     (LyricText Item lyric-syllable-interface text-interface font-interface
                self-alignment-interface)
     (MetronomeMark Item grob-interface item-interface
                    break-alignable-interface side-position-interface
                    self-alignment-interface font-interface text-interface)
     (MelodyItem Item melody-spanner-interface)
     (MeasureGrouping Spanner measure-grouping-interface
                      side-position-interface)
     (MeasureSpanner Spanner measure-spanner-interface line-interface
                     side-position-interface font-interface text-interface)
     (MultiMeasureRest Spanner multi-measure-rest-interface
                       multi-measure-interface rest-interface
                       staff-symbol-referencer-interface font-interface)
     (MultiMeasureRestNumber Spanner multi-measure-interface
                             side-position-interface self-alignment-interface
                             font-interface text-interface)
     (MultiMeasureRestText Spanner multi-measure-interface
                           side-position-interface self-alignment-interface
                           font-interface text-interface)
     (MultiMeasureRestScript Spanner multi-measure-interface script-interface
                             side-position-interface self-alignment-interface
                             font-interface)
     (StanzaNumber Item stanza-number-interface side-position-interface
                   text-interface font-interface)
     (VowelTransition Spanner)
     (NoteName Item note-name-interface text-interface font-interface
               self-alignment-interface)
     (NoteColumn Item grob-interface item-interface axis-group-interface
                 note-column-interface)
     (NoteCollision Item grob-interface item-interface
                    note-collision-interface axis-group-interface)
     (NoteHead Item grob-interface item-interface rhythmic-head-interface
               note-head-interface ledgered-interface ligature-head-interface
               staff-symbol-referencer-interface font-interface)
     (FootnoteItem Item grob-interface item-interface footnote-interface
                   balloon-interface text-interface font-interface)
     (FootnoteSpanner Spanner grob-interface spanner-interface
                      footnote-interface balloon-interface text-interface
                      font-interface)
     (BalloonTextItem Item grob-interface item-interface balloon-interface
                      text-interface font-interface)
     (BalloonTextSpanner Spanner grob-interface spanner-interface
                         balloon-interface text-interface font-interface)
     (ParenthesesItem Item parentheses-interface font-interface)
     (NoteSpacing Item grob-interface item-interface spacing-interface
                  note-spacing-interface)
     (PercentRepeat Spanner grob-interface spanner-interface
                    multi-measure-interface multi-measure-rest-interface
                    percent-repeat-item-interface font-interface)
     (PercentRepeatCounter Spanner grob-interface spanner-interface
                           side-position-interface self-alignment-interface
                           font-interface text-interface)
     (DoublePercentRepeat Item grob-interface item-interface
                          percent-repeat-item-interface font-interface)
     (DoublePercentRepeatCounter Item grob-interface item-interface
                                 side-position-interface
                                 self-alignment-interface font-interface
                                 text-interface)
     (RepeatSlash Item grob-interface item-interface
                  percent-repeat-item-interface font-interface)
     (DoubleRepeatSlash Item grob-interface item-interface
                        percent-repeat-item-interface font-interface)
     (RehearsalMark Item grob-interface item-interface
                    break-alignable-interface side-position-interface
                    self-alignment-interface font-interface text-interface)
     (Rest Item grob-interface item-interface rhythmic-head-interface
           rest-interface staff-symbol-referencer-interface font-interface)
     (RestCollision Item grob-interface item-interface
                    rest-collision-interface)
     (Script Item script-interface side-position-interface
             self-alignment-interface font-interface)
     (ScriptColumn Item script-column-interface)
     (ScriptRow Item script-column-interface)
     (PhrasingSlur Spanner slur-interface font-interface)
     (Slur Spanner slur-interface font-interface)
     (SpacingSpanner Spanner grob-interface spanner-interface
                     spacing-spanner-interface)
     (StaffSpacing Item grob-interface item-interface spacing-interface
                   staff-spacing-interface)
     (SpanBar Item grob-interface item-interface bar-line-interface
              span-bar-interface font-interface)
     (SpanBarStub Item grob-interface item-interface)
     (SystemStartBar Spanner grob-interface spanner-interface
                     system-start-delimiter-interface side-position-interface
                     font-interface)
     (SystemStartBrace Spanner grob-interface spanner-interface
                       system-start-delimiter-interface
                       side-position-interface font-interface)
     (SystemStartBracket Spanner grob-interface spanner-interface
                         system-start-delimiter-interface
                         side-position-interface font-interface)
     (SystemStartSquare Spanner grob-interface spanner-interface
                        system-start-delimiter-interface
                        side-position-interface font-interface)
     (StaffSymbol Spanner grob-interface spanner-interface
                  staff-symbol-interface)
     (Stem Item grob-interface item-interface stem-interface)
     (StemStub Item grob-interface item-interface)
     (StemTremolo Item grob-interface item-interface stem-tremolo-interface)
     (TextScript Item text-script-interface side-position-interface
                 self-alignment-interface font-interface text-interface)
     (TextSpanner Spanner grob-interface spanner-interface
                  line-spanner-interface line-interface
                  side-position-interface font-interface text-interface)
     (TrillPitchHead Item grob-interface item-interface ledgered-interface
                     staff-symbol-referencer-interface font-interface)
     (TrillPitchAccidental Item grob-interface item-interface
                           accidental-interface inline-accidental-interface
                           side-position-interface font-interface)
     (TrillPitchGroup Item grob-interface item-interface axis-group-interface
                      side-position-interface font-interface)
     (VoiceFollower Spanner grob-interface spanner-interface
                    line-spanner-interface line-interface)
     (TrillSpanner Spanner grob-interface spanner-interface
                   line-spanner-interface line-interface
                   side-position-interface font-interface text-interface
                   trill-spanner-interface)
     (Tie Spanner grob-interface spanner-interface tie-interface
          font-interface)
     (TieColumn Spanner grob-interface spanner-interface tie-column-interface)
     (LaissezVibrerTie Item grob-interface item-interface semi-tie-interface
                       font-interface)
     (LaissezVibrerTieColumn Item grob-interface item-interface
                             semi-tie-column-interface)
     (RepeatTie Item grob-interface item-interface semi-tie-interface
                font-interface)
     (RepeatTieColumn Item grob-interface item-interface
                      semi-tie-column-interface)
     (TupletBracket Spanner line-interface tuplet-bracket-interface)
     (LigatureBracket Spanner line-interface tuplet-bracket-interface)
     (KievanLigature Spanner kievan-ligature-interface font-interface)
     (MensuralLigature Spanner mensural-ligature-interface font-interface)
     (VaticanaLigature Spanner vaticana-ligature-interface font-interface)
     (TupletNumber Spanner tuplet-number-interface font-interface
                   text-interface)
     (TimeSignature Item grob-interface item-interface
                    time-signature-interface break-aligned-interface
                    font-interface)
     (NonMusicalPaperColumn Paper_column grob-interface item-interface
                            paper-column-interface axis-group-interface
                            separation-item-interface spaceable-grob-interface)
     (PaperColumn Paper_column grob-interface item-interface
                  paper-column-interface axis-group-interface
                  separation-item-interface spaceable-grob-interface)
     (StaffGrouper Spanner grob-interface spanner-interface
                   staff-grouper-interface)
     (System System grob-interface spanner-interface system-interface
             axis-group-interface)
     (VerticalAlignment Spanner grob-interface spanner-interface
                        align-interface axis-group-interface)
     (VerticalAxisGroup Spanner grob-interface spanner-interface
                        axis-group-interface
                        hara-kiri-group-spanner-interface)
     (VoltaBracket Spanner grob-interface spanner-interface
                   volta-bracket-interface line-interface font-interface
                   text-interface)
     (VoltaBracketSpanner Spanner grob-interface spanner-interface
                          axis-group-interface side-position-interface))))

;; A path starting with a grob name has no context; the table holds the
;; names, whose object properties are weak-keyed.
(for-each (lambda (entry) (set-object-property! (car entry) 'is-grob? #t))
          all-grob-descriptions)

;; The global context holds a property container per grob name.
(if (module-variable (current-module) 'vo:grob-properties?)
    (declare-property-types!
     'translation-type?
     (map (lambda (entry) (cons (car entry) vo:grob-properties?))
          all-grob-descriptions)))

(define (grob-properties-context-mod)
  "The operations that give each grob name its property container, for the
@code{Global} context definition."
  (vo:make-context-mod
   (map (lambda (entry)
          (list 'assign (car entry) (vo:make-grob-properties (cdr entry))))
        all-grob-descriptions)))
