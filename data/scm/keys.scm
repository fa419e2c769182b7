;;;; Key signatures, bar numbers and instrument names: where a key's
;;;; accidentals stand, the procedures the engravers call, the drawing of
;;;; instrument names and the types of their properties.  Loaded into
;;;; (vora) by vora.scm, before the grob definitions that name these
;;;; procedures.

;;; Key signatures.

(define (key-signature-interface::alteration-positions entry c0 grob)
  "The staff positions of the accidental of key entry @var{entry} with
middle C at @var{c0}: a (step . alteration) entry within the octave that
the customary pattern of the clef gives, an ((octave . step) .
alteration) entry where it stands; none for other entries."
  (let ((key (and (pair? entry) (car entry)))
        (alteration (and (pair? entry) (cdr entry)))
        (c0 (if (and (real? c0) (finite? c0)) (inexact->exact (round c0)) 0)))
    (cond
     ((not (real? alteration)) '())
     ((and (pair? key) (exact-integer? (car key)) (exact-integer? (cdr key)))
      (list (+ c0 (* 7 (car key)) (cdr key))))
     ((exact-integer? key)
      (let* ((r (modulo (+ c0 8) 7))
             (low (if (negative? alteration) (- r 5) (- r 3)))
             ;; The tenor pattern: sharps low, not above the staff.
             (low (if (> low -1) (- low 2) low)))
        (list (+ low (modulo (- (+ c0 key) low) 7)))))
     (else '()))))

;; The order of a key's accidentals: the flats, the sharps, then the
;; double flats and double sharps.
(define default-key-alteration-order
  (let ((flats '(6 2 5 1 4 0 3))
        (sharps '(3 0 4 1 5 2 6)))
    (define (with alteration steps)
      (map (lambda (step) (cons step alteration)) steps))
    (append (with -1/2 flats) (with 1/2 sharps)
            (with -1 flats) (with 1 sharps))))

;;; Bar numbers.

(define (first-bar-number-invisible bar-number measure-position)
  "Shows bar numbers above 1 at the start of a measure."
  (and (real? bar-number) (> bar-number 1)
       (vo:moment? measure-position)
       (zero? (vo:moment-main measure-position))))

(define (robust-bar-number-function bar-number measure-position
                                    alternative-number context)
  "The bar number as text; with alternativeNumberingStyle
numbers-with-letters, the letter of alternative numbers 0 to 25 after it."
  (string-append
   (if (number? bar-number) (number->string bar-number) "")
   (if (and (eq? (vo:context-property context 'alternativeNumberingStyle)
                 'numbers-with-letters)
            (exact-integer? alternative-number)
            (<= 0 alternative-number 25))
       (string (integer->char (+ (char->integer #\a) alternative-number)))
       "")))

;;; Instrument names.

(define (instrument-name::first-piece? grob)
  (let* ((original (vo:grob-original grob))
         (pieces (if (vo:spanner? original)
                     (vo:spanner-broken-into original)
                     '())))
    (or (null? pieces) (eq? grob (car pieces)))))

(define (instrument-name::print grob)
  "The long name on the first line of instrument name @var{grob}, the short
one on later lines; nothing for a name that is no markup."
  (let ((text (vo:grob-property grob (if (instrument-name::first-piece? grob)
                                          'long-text
                                          'text))))
    (instrument-name::interpret grob text)))

(define (instrument-name::interpret grob text)
  (let ((layout (vo:grob-layout grob)))
    (if (and (markup? text) (vo:output-def? layout))
        (let ((defaults (vo:output-def-lookup layout 'text-font-defaults)))
          (interpret-markup layout
                            (vo:grob-alist-chain grob (if (list? defaults)
                                                          defaults
                                                          '()))
                            text))
        '())))

(define (instrument-name::stencil-edge grob axis)
  (let ((stencil (vo:grob-property grob 'stencil)))
    (if (and (vo:stencil? stencil) (not (vo:stencil-empty? stencil)))
        (vo:stencil-extent stencil axis)
        '(0 . 0))))

(define (instrument-name::delimiters-left grob parent)
  "The left edge, relative to @var{parent}, of the leftmost system-start
delimiter drawn on the line of @var{grob}; #f without one."
  (let* ((system (vo:grob-system grob))
         (array (and (vo:grob? system) (vo:grob-object system 'elements)))
         (elements (if (vo:grob-array? array) (vo:grob-array->list array) '())))
    (let loop ((l elements) (left #f))
      (if (null? l)
          left
          (let ((g (car l)))
            (loop (cdr l)
                  (if (memq 'system-start-delimiter-interface
                            (vo:grob-interfaces g))
                      (let* ((common (vo:grob-common-refpoint g parent 0))
                             (e (and common (vo:grob-extent g common 0)))
                             (x (and (pair? e) (< (car e) (cdr e))
                                     (- (car e)
                                        (vo:grob-relative-coordinate
                                         parent common 0)))))
                        (if (and x (or (not left) (< x left))) x left))
                      left)))))))

(define (instrument-name::calc-x-offset grob)
  "Puts the right edge of @var{grob} @code{padding} left of the leftmost
delimiter drawn on its line, else of its line's first column."
  (let* ((column (vo:spanner-bound grob -1))
         (parent (vo:grob-parent grob 0))
         (padding (let ((p (vo:grob-property grob 'padding)))
                    (if (and (real? p) (finite? p)) p 0.5)))
         (right (cdr (instrument-name::stencil-edge grob 0)))
         (column-x (if (and (vo:grob? column) (vo:grob? parent))
                       (vo:grob-relative-coordinate column parent 0)
                       0))
         (delimiters (and (vo:grob? parent)
                          (instrument-name::delimiters-left grob parent))))
    (- (if delimiters (min delimiters column-x) column-x)
       padding right)))

(define (instrument-name::calc-y-offset grob)
  "Centres @var{grob} on the union of the vertical extents of its
elements."
  (let* ((parent (vo:grob-parent grob 1))
         (array (vo:grob-object grob 'elements))
         (elements (if (vo:grob-array? array) (vo:grob-array->list array) '()))
         (extents
          (if (vo:grob? parent)
              (filter (lambda (e) (and (pair? e) (< (car e) (cdr e))))
                      (map (lambda (e)
                             (vo:grob-extent e (vo:grob-common-refpoint e parent 1)
                                             1))
                           elements))
              '()))
         (own (instrument-name::stencil-edge grob 1)))
    (if (null? extents)
        0
        (- (/ (+ (apply min (map car extents)) (apply max (map cdr extents))) 2)
           (/ (+ (car own) (cdr own)) 2)))))

;;; Types.

(if (module-variable (current-module) 'vo:add-interface)
    (begin
      (vo:add-interface 'key-cancellation-interface
                        "A key cancellation."
                        '())
      (vo:add-interface 'instrument-name-interface
                        "The name in front of a staff or group: its long text
on the first line, its short text on the later ones."
                        '(long-text))))

(define (key-alterations? x)
  "Whether @var{x} is a key: a list of (step . alteration) and ((octave .
step) . alteration) entries with exact numbers."
  (define (entry? entry)
    (and (pair? entry)
         (rational? (cdr entry)) (exact? (cdr entry))
         (let ((key (car entry)))
           (or (exact-integer? key)
               (and (pair? key) (exact-integer? (car key))
                    (exact-integer? (cdr key)))))))
  (and (list? x) (and-map entry? x)))
(set-procedure-property! key-alterations? 'type-name "key alteration list")

(if (module-variable (current-module) 'declare-property-types!)
    (begin
      (declare-property-types!
       'translation-type?
       `((alternativeNumberingStyle . ,symbol?)
         (barNumberFormatter . ,procedure?)
         (barNumberVisibility . ,procedure?)
         (createKeyOnClefChange . ,boolean?)
         (explicitKeySignatureVisibility . ,vector?)
         (fontSize . ,real?)
         (keyAlterationOrder . ,list?)
         (keyAlterations . ,key-alterations?)
         (lastKeyAlterations . ,list?)
         (printKeyCancellation . ,boolean?)
         (shortInstrumentName . ,(lambda (x) (markup? x)))
         (shortVocalName . ,(lambda (x) (markup? x)))
         (vocalName . ,(lambda (x) (markup? x)))))
      (declare-property-types!
       'backend-type?
       ;; direction, font-size, non-default, padding, self-alignment-X,
       ;; side-axis and text are declared with their other grobs.
       `((alteration-alist . ,list?)
         (c0-position . ,number?)
         (flat-positions . ,list?)
         (glyph-name-alist . ,list?)
         (long-text . ,(lambda (x) (markup? x)))
         (padding-pairs . ,list?)
         (sharp-positions . ,list?)))))

;; The properties of a key signature, or of a cancellation: their
;; break-align SYMBOL and VISIBILITY differ.  Called by the grob
;; definitions, once their native-procedure exists.
(define (key-signature-properties symbol visibility)
  (let ((p native-procedure))
    (present-properties
     `((avoid-slur . inside)
       (break-align-anchor
        . ,(p 'vo:break-aligned-interface::calc-extent-aligned-anchor))
       (break-align-symbol . ,symbol)
       (break-visibility . ,visibility)
       (glyph-name-alist . ,key-signature-glyph-names)
       (non-musical . #t)
       (padding . 0.1)
       (padding-pairs . ())
       (space-alist . ,prefatory-space-alist)
       (stencil . ,(p 'vo:key-signature-interface::print))
       (X-extent . ,(p 'vo:grob::stencil-width))
       (Y-extent . ,(drawn-height p))))))

;; Alteration -> glyph of the key signatures' accidentals.
(define key-signature-glyph-names
  '((0 . "accidentals.natural")
    (-1/2 . "accidentals.flat")
    (1/2 . "accidentals.sharp")
    (-1 . "accidentals.flatflat")
    (1 . "accidentals.doublesharp")))

;;; Commands.

(define (key-mode alteration . steps)
  "The key list on C of the seven steps, @var{steps} altered by
@var{alteration}."
  (map (lambda (step) (cons step (if (memv step steps) alteration 0)))
       (iota 7)))

(define (key-list-or-symbol? x)
  "Is @var{x} a symbol or a list of keys?"
  (or (symbol? x) (key-list? x)))

(define (scheme? x)
  "Any value."
  #t)

(define (tweak-key path)
  "The key of a tweak of @var{path}: prop, (Grob . prop), (Grob prop key
...) or (#t prop key ...)."
  (let ((path (if (symbol? path) (list path) path)))
    (cond ((null? (cdr path)) (car path))
          ((eq? (object-property (car path) 'is-grob?) #t)
           (if (null? (cddr path))
               (cons (car path) (cadr path))
               path))
          (else (cons #t path)))))
