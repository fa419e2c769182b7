;;;; Articulation scripts: the types of their properties and the table
;;;; of articulation types that Score holds as scriptDefinitions.
;;;; Loaded into (vora) by vora.scm.

(declare-property-types!
 'backend-type?
 `((direction-source . ,vo:grob?)
   (script-column . ,vo:grob?)
   (script-priority . ,real?)
   (script-stencil . ,pair?)
   (scripts . ,vo:grob-array?)
   (side-relative-direction . ,direction?)
   (slur . ,vo:grob?)
   (toward-stem-shift . ,number?)
   (toward-stem-shift-in-column . ,number?)))

(declare-property-types!
 'translation-type?
 `((scriptDefinitions . ,list?)))

;; Fingerings, string numbers, stroke fingers and arpeggios.
(declare-property-types!
 'backend-type?
 `((arpeggio-direction . ,direction?)
   (fingerings . ,vo:grob-array?)
   (protrusion . ,number?)
   (snap-radius . ,number?)))

(declare-property-types!
 'translation-type?
 `((connectArpeggios . ,boolean?)
   (fingeringOrientations . ,list?)
   (harmonicDots . ,boolean?)
   (strokeFingerOrientations . ,list?)
   (stringNumberOrientations . ,list?)))

(define (script-entry glyph side priority . more)
  "The settings of one articulation type: the glyph (a name, or a pair of
names below and above), the side (@code{opposite} the stem or
@code{above}), the stacking priority, then @var{more} settings; signs
outside the staff are placed after everything in it."
  `((script-stencil . (zint . ,glyph))
    ,(if (eq? side 'above)
         '(direction . 1)
         '(side-relative-direction . -1))
    (script-priority . ,priority)
    ,@more))

(define (up-down name)
  (cons (string-append name ".down") (string-append name ".up")))

(define outside '(outside-staff-priority . 500))

(define default-script-alist
  `(("staccato" . ,(script-entry "staccato" 'opposite 0
                                 '(quantize-position . #t)))
    ("tenuto" . ,(script-entry "tenuto" 'opposite 0
                               '(quantize-position . #t)))
    ("staccatissimo" . ,(script-entry (up-down "staccatissimo") 'opposite 0
                                      '(quantize-position . #t)))
    ("portato" . ,(script-entry (up-down "portato") 'opposite 0
                                '(quantize-position . #t)))
    ("accent" . ,(script-entry "accent" 'opposite 100))
    ("marcato" . ,(script-entry (up-down "marcato") 'above 100))
    ("upbow" . ,(script-entry "upbow" 'above 300 outside))
    ("downbow" . ,(script-entry "downbow" 'above 300 outside))
    ("open" . ,(script-entry "open" 'above 300 outside))
    ("stopped" . ,(script-entry "stopped" 'above 300 outside))
    ("flageolet" . ,(script-entry "harmonic" 'above 300 outside))
    ("trill" . ,(script-entry "trill" 'above 300 outside))
    ("prall" . ,(script-entry "shorttrill" 'above 300 outside))
    ("mordent" . ,(script-entry "mordent" 'above 300 outside))
    ("turn" . ,(script-entry "turn" 'above 300 outside))
    ("reverseturn" . ,(script-entry "reverseturn" 'above 300 outside))
    ("fermata" . ,(script-entry (up-down "fermata") 'above 400 outside))
    ("shortfermata" . ,(script-entry (up-down "shortfermata") 'above 400
                                     outside))
    ("longfermata" . ,(script-entry (up-down "longfermata") 'above 400
                                    outside))
    ("segno" . ,(script-entry "segno" 'above 400 outside))
    ("coda" . ,(script-entry "coda" 'above 400 outside))))
