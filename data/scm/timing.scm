;;;; Measures and time signatures: the settings the timing translator
;;;; starts from, the procedures it calls for a time signature, the types
;;;; of the timing properties and \time's music.  Loaded into (vora) by
;;;; vora.scm.

(define (fraction? x)
  "A time signature: a pair of exact positive integers."
  (and (pair? x)
       (exact-integer? (car x)) (positive? (car x))
       (exact-integer? (cdr x)) (positive? (cdr x))))

(define (signature-fraction? x)
  "A pair of exact integers with a positive denominator, each of 32 bits
(as a MIDI file writes them)."
  (and (pair? x) (exact-integer? (car x))
       (exact-integer? (cdr x)) (positive? (cdr x))
       (<= (- (ash 1 31)) (car x) (1- (ash 1 31)))
       (< (cdr x) (ash 1 31))))

(define default-time-signature-settings
  '(((2 . 2) . ((baseMoment . 1/2) (beatStructure . (1 1))))
    ((3 . 2) . ((baseMoment . 1/2) (beatStructure . (1 1 1))))
    ((2 . 4) . ((baseMoment . 1/4) (beatStructure . (1 1))))
    ((3 . 4) . ((baseMoment . 1/4) (beatStructure . (1 1 1))
                (beamExceptions . ((end . (((1 . 8) . (6))))))))
    ((4 . 4) . ((baseMoment . 1/4) (beatStructure . (1 1 1 1))
                (beamExceptions . ((end . (((1 . 8) . (4 4))))))))
    ((5 . 4) . ((baseMoment . 1/4) (beatStructure . (3 2))))
    ((6 . 4) . ((baseMoment . 1/4) (beatStructure . (3 3))))
    ((3 . 8) . ((baseMoment . 1/8) (beatStructure . (3))))
    ((6 . 8) . ((baseMoment . 1/8) (beatStructure . (3 3))))
    ((9 . 8) . ((baseMoment . 1/8) (beatStructure . (3 3 3))))
    ((12 . 8) . ((baseMoment . 1/8) (beatStructure . (3 3 3 3))))))

(define (time-signature-setting fraction settings key)
  "The value of @var{key} for @var{fraction} in @var{settings}, or #f."
  (let ((entry (and (list? settings) (assoc fraction settings))))
    (and (pair? entry) (list? (cdr entry))
         (let ((value (assq key (cdr entry))))
           (and (pair? value) (cdr value))))))

(define (beam-exceptions fraction settings)
  (let ((e (time-signature-setting fraction settings 'beamExceptions)))
    (if (list? e) e '())))

(define (base-length fraction settings)
  (let ((m (time-signature-setting fraction settings 'baseMoment)))
    (if (and (rational? m) (exact? m) (positive? m))
        m
        (/ 1 (cdr fraction)))))

(define (beat-structure base-moment fraction settings)
  (let ((b (time-signature-setting fraction settings 'beatStructure)))
    (if (list? b)
        b
        (let ((beats (if (and (rational? base-moment) (positive? base-moment))
                         (/ (car fraction) (cdr fraction) base-moment)
                         (car fraction))))
          (cond ((not (and (exact-integer? beats) (<= 1 beats 128)))
                 (list beats))
                ;; Compound metres beat in dotted values.
                ((and (>= (cdr fraction) 8) (> beats 3)
                      (zero? (modulo beats 3))
                      (= base-moment (/ 1 (cdr fraction))))
                 (make-list (quotient beats 3) 3))
                (else (make-list beats 1)))))))

(define (time-signature-music fraction)
  "Music setting the time signature @var{fraction} on the Timing context."
  (let* ((settings default-time-signature-settings)
         (base (base-length fraction settings))
         (set (lambda (sym value) (make-music 'PropertySet 'symbol sym
                                              'value value))))
    (make-music
     'ContextSpeccedMusic
     'context-type 'Timing
     'element
     (make-music 'SequentialMusic
                 'elements
                 (list (set 'timeSignatureFraction fraction)
                       (set 'beamExceptions (beam-exceptions fraction settings))
                       (set 'measureLength
                            (vo:make-moment (/ (car fraction) (cdr fraction))))
                       (set 'baseMoment (vo:make-moment base))
                       (set 'beatStructure
                            (beat-structure base fraction settings)))))))

(declare-property-types!
 'translation-type?
 `((autoBeamCheck . ,procedure?)
   (autoBeaming . ,boolean?)
   (baseMoment . ,positive-moment?)
   (beamExceptions . ,list?)
   (beamHalfMeasure . ,boolean?)
   (beatStructure . ,list?)
   (busyGrobs . ,list?)
   (currentBarNumber . ,integer?)
   (midiChannelMapping . ,symbol?)
   (restNumberThreshold . ,integer?)
   (rootSystem . ,vo:grob?)
   (skipBars . ,boolean?)
   (skipTypesetting . ,boolean?)
   (strictBeatBeaming . ,boolean?)
   (subdivideBeams . ,boolean?)
   (timeSignatureFraction . ,signature-fraction?)
   (timeSignatureSettings . ,list?)
   (timing . ,boolean?)))
