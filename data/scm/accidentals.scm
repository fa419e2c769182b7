;;;; Accidentals: the alteration an accidental draws, the accidental rule
;;;; of the default style, and the types of the accidentals' grob and
;;;; context properties.  Loaded into (vora) by vora.scm before the grob
;;;; definitions.

(define (accidental-interface::calc-alteration grob)
  "The alteration of the pitch of the note that made accidental
@var{grob}, #f without one."
  (let* ((head (vo:grob-property grob 'cause))
         (cause (and (vo:grob? head) (vo:grob-property head 'cause)))
         (pitch (and (vo:stream-event? cause)
                     (vo:event-property cause 'pitch))))
    (and (vo:pitch? pitch) (vo:pitch-alteration pitch))))

(define standard-alteration-glyph-name-alist
  '((0 . "accidentals.natural")
    (-1/2 . "accidentals.flat")
    (1/2 . "accidentals.sharp")
    (-1 . "accidentals.flatflat")
    (1 . "accidentals.doublesharp")))

;; Mensural staves: only naturals, flats and sharps.
(define alteration-medieval-glyph-name-alist
  '((0 . "accidentals.medieval.natural")
    (-1/2 . "accidentals.medieval.flat")
    (1/2 . "accidentals.medieval.sharp")))

;; Kievan staves: their own sharp and flat, the ordinary natural.
(define alteration-kievan-glyph-name-alist
  '((0 . "accidentals.natural")
    (-1/2 . "accidentals.kievan.flat")
    (1/2 . "accidentals.kievan.sharp")))

(define (alteration-entry key alist)
  "The first entry of @var{alist} under a key equal to @var{key}, #f
without one; other elements are passed over."
  (let loop ((l alist))
    (cond ((not (pair? l)) #f)
          ((and (pair? (car l)) (equal? (caar l) key)) (car l))
          (else (loop (cdr l))))))

(define (default-accidental-rule context pitch barnum measurepos)
  "Whether @var{pitch} needs a sign in bar @var{barnum}, as the pair
(restore-natural . need-accidental): a sign wherever the alteration differs
from the one last shown in this bar on that step and octave, or from the
key without one."
  (let* ((notename (vo:pitch-notename pitch))
         (handle (cons (vo:pitch-octave pitch) notename))
         (alteration (vo:pitch-alteration pitch))
         (key (vo:context-property context 'keyAlterations))
         (key-entry (or (alteration-entry handle key)
                        (alteration-entry notename key)))
         (from-key (if (and key-entry (number? (cdr key-entry)))
                       (cdr key-entry)
                       0))
         (record (alteration-entry
                  handle (vo:context-property context 'localAlterations)))
         (value (and record (cdr record)))
         (this-bar? (and (pair? value) (pair? (cdr value))
                         (equal? (cadr value) barnum)))
         (tied? (and this-bar? (eq? (car value) 'tied)))
         (previous (if (and this-bar? (number? (car value)))
                       (car value)
                       from-key))
         (need (or tied? (not (= alteration previous))))
         (restore (and need (not tied?)
                       (not (zero? alteration))
                       (= (signum alteration) (signum previous))
                       (> (abs previous) (abs alteration)))))
    (cons restore need)))

(define (signum x)
  (cond ((positive? x) 1) ((negative? x) -1) (else 0)))

(declare-property-types!
 'translation-type?
 `((accidentalGrouping . ,symbol?)
   (autoAccidentals . ,list?)
   (autoCautionaries . ,list?)
   (extraNatural . ,boolean?)
   (harmonicAccidentals . ,boolean?)
   (keyAlterations . ,list?)
   (nullAccidentals . ,boolean?)
   (suggestAccidentals . ,(lambda (x) (or (boolean? x) (symbol? x))))))

(declare-property-types!
 'backend-type?
 `((accidental-grobs . ,list?)
   (alteration . ,number?)
   (forced . ,boolean?)
   (glyph-name-alist . ,list?)
   (hide-tied-accidental-after-break . ,boolean?)
   (parenthesized . ,boolean?)
   (restore-first . ,boolean?)
   (right-padding . ,number?)
   (script-priority . ,number?)
   (tie . ,vo:grob?)))
