;;;; Figured bass: the properties the figured-bass engravers read and the
;;;; formatter that turns a figure into markup.  Loaded into (vora) by
;;;; vora.scm, after the markup commands.

(declare-property-types!
 'translation-type?
 `((figuredBassAlterationDirection . ,number?)
   (figuredBassCenterContinuations . ,boolean?)
   (figuredBassFormatter . ,procedure?)
   (ignoreFiguredBassRest . ,boolean?)
   (implicitBassFigures . ,list?)
   (useBassFigureExtenders . ,boolean?)))

(if (module-variable (current-module) 'vo:grob?)
    (declare-property-types!
     'backend-type?
     `((figures . ,vo:grob-array?)
       (implicit . ,boolean?))))

(if (module-variable (current-module) 'vo:add-interface)
    (begin
      (vo:add-interface 'bass-figure-interface
                        "A bass figure text."
                        '(implicit))
      (vo:add-interface 'bass-figure-alignment-interface
                        "The rows of a figured bass chord, stacked."
                        '())))

(define figure-alteration-glyphs
  '((-1 . "accidentals.flatflat")
    (-1/2 . "accidentals.flat")
    (0 . "accidentals.natural")
    (1/2 . "accidentals.sharp")
    (1 . "accidentals.doublesharp")))

;; A line across the box of a markup, rising or falling from left to
;; right; the markup alone when it draws nothing.
(define (figure-stroke-markup layout props rising arg)
  "@var{arg} with a stroke across its box, rising when @var{rising}."
  (let* ((stencil (interpret-markup layout props arg))
         (x (vo:stencil-extent stencil 0))
         (y (vo:stencil-extent stencil 1)))
    (if (or (> (car x) (cdr x)) (> (car y) (cdr y)))
        stencil
        (let ((th 0.1))
          (vo:stencil-add
           stencil
           (vo:make-stencil
            (if rising
                `(draw-line ,th ,(car x) ,(car y) ,(cdr x) ,(cdr y))
                `(draw-line ,th ,(car x) ,(cdr y) ,(cdr x) ,(car y)))
            x y))))))
(make-markup-command figure-stroke-markup (list boolean? markup?) #f)

;; An accidental of a figure: its glyph, centred on the digits' middle.
(define (figure-accidental-markup layout props name)
  "The glyph @var{name}, raised to the middle of a digit."
  (vo:stencil-translate-axis
   (interpret-markup layout props (list fontsize-markup -1
                                        (list glyph-markup name)))
   0.6 1))
(make-markup-command figure-accidental-markup (list string?) #f)

(define (format-bass-figure figure event context)
  "The markup of a bass figure: the number @var{figure} with the
alteration, @samp{+} and strokes of @var{event}; the accidental stands
before the number when @code{figuredBassAlterationDirection} of
@var{context} is -1."
  (let* ((alteration (vo:event-property event 'alteration))
         (glyph (and (number? alteration)
                     (assv-ref figure-alteration-glyphs alteration)))
         (direction (if (vo:context? context)
                        (vo:context-property context
                                             'figuredBassAlterationDirection)
                        1))
         (number (and (number? figure) (number->string figure)))
         (digits
          (and number
               (cond ((eq? (vo:event-property event 'diminished) #t)
                      (list figure-stroke-markup #t number))
                     ((eq? (vo:event-property event 'augmented-slash) #t)
                      (list figure-stroke-markup #f number))
                     (else number))))
         (accidental (and glyph (list figure-accidental-markup glyph)))
         (plus (and (eq? (vo:event-property event 'augmented) #t) "+"))
         (parts (filter identity
                        (if (eqv? direction -1)
                            (list accidental digits plus)
                            (list digits accidental plus)))))
    (cond ((null? parts) "")
          ((null? (cdr parts)) (car parts))
          (else (make-concat-markup parts)))))
