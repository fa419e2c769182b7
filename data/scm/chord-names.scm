;;;; Chord names and note names: the naming procedures that the chord-name
;;;; and note-name engravers call, and the properties they read.  Loaded
;;;; into (vora) by vora.scm, after the markup commands.

(declare-property-types!
 'translation-type?
 `((chordChanges . ,boolean?)
   (chordNameExceptions . ,list?)
   (chordNameFunction . ,procedure?)
   (chordNoteNamer . ,procedure?)
   (chordRootNamer . ,procedure?)
   (lastChord . ,markup?)
   (majorSevenSymbol . ,markup?)
   (noChordSymbol . ,markup?)
   (noteNameFunction . ,procedure?)
   (noteNameSeparator . ,markup?)
   (printAccidentalNames . ,boolean?)
   (printNotesLanguage . ,string?)
   (printOctaveNames . ,boolean?)))

(if (module-variable (current-module) 'vo:grob?)
    (declare-property-types!
     'backend-type?
     `((begin-of-line-visible . ,boolean?))))

(if (module-variable (current-module) 'vo:add-interface)
    (vo:add-interface 'note-name-interface
                      "A note name."
                      '()))

(define (naming-property context name default)
  "The property @var{name} of @var{context}, or @var{default} when it is
unset or there is no context."
  (let ((value (if (vo:context? context)
                   (vo:context-property context name)
                   '())))
    (if (null? value) default value)))

;;; Note names

(define note-letters #("c" "d" "e" "f" "g" "a" "b"))

(define (note-name-markup pitch context)
  "The name of @var{pitch} in the input language: the letter, with
@samp{is} or @samp{es} for each half step unless
@code{printAccidentalNames} is #f, and with @code{printOctaveNames} #t
a @samp{'} or @samp{,} for each octave away from that of @samp{c}."
  (let* ((alteration (vo:pitch-alteration pitch))
         (steps (inexact->exact (round (* 2 alteration))))
         (octave (vo:pitch-octave pitch))
         (octave-marks (if (eq? (naming-property context 'printOctaveNames #f)
                                #t)
                           (make-string (abs (1+ octave))
                                        (if (< octave -1) #\, #\'))
                           "")))
    (string-append
     (vector-ref note-letters (vo:pitch-notename pitch))
     (if (eq? (naming-property context 'printAccidentalNames #t) #t)
         (apply string-append
                (make-list (abs steps) (if (negative? steps) "es" "is")))
         "")
     octave-marks)))

;;; Chord names

(define (accidental-markup alteration)
  "The accidental of @var{alteration}, one size smaller and raised, as
it stands beside a chord letter; #f for a natural."
  (let ((name (assv-ref '((-1 . "accidentals.flatflat")
                          (-1/2 . "accidentals.flat")
                          (1/2 . "accidentals.sharp")
                          (1 . "accidentals.doublesharp"))
                        alteration)))
    (and name (list chord-accidental-markup name))))

(define-new-markup-command
 'chord-accidental
 (make-markup-command
  (lambda (layout props name)
    "The glyph @var{name}, a size smaller, raised beside a chord letter."
    (vo:stencil-translate-axis
     (interpret-markup layout props
                       (list fontsize-markup -2 (list glyph-markup name)))
     0.8 1))
  (list string?) #f))

(define (chord-letter-markup pitch)
  "The capital letter of @var{pitch} with its accidental."
  (let ((letter (string-upcase (vector-ref note-letters
                                           (vo:pitch-notename pitch))))
        (accidental (accidental-markup (vo:pitch-alteration pitch))))
    (if accidental
        (make-concat-markup (list letter accidental))
        letter)))

;; The semitones of the steps of the major scale above a root.
(define major-scale-semitones #(0 2 4 5 7 9 11))

(define (chord-steps root pitches)
  "The steps of @var{pitches} above @var{root}: an alist from the step
number (2 to 13, octaves of the root left out, tenths and twelfths taken
as thirds and fifths) to the alteration against the major or perfect
step, the first of each number kept."
  (let loop ((ps pitches) (steps '()))
    (if (null? ps)
        (reverse steps)
        (let* ((interval (vo:pitch-diff (car ps) root))
               (k (vo:pitch-steps interval))
               (plain (+ (* 12 (floor (/ k 7)))
                         (vector-ref major-scale-semitones (modulo k 7))))
               (alteration (- (vo:pitch-semitones interval) plain))
               (n (let ((n (1+ (modulo k 14))))
                    (cond ((memv n '(8 1)) #f)
                          ((memv n '(10 12)) (- n 7))
                          (else n)))))
          (loop (cdr ps)
                (if (and n (not (assv n steps)))
                    (cons (cons n alteration) steps)
                    steps))))))

(define (chord-quality-pieces steps seventh-symbol)
  "The pieces (strings and accidental markups) that name the chord of
@var{steps} after its root."
  (define (step n) (assv-ref steps n))
  (let* ((third (step 3)) (fifth (step 5)) (seventh (step 7))
         (extension (or-map (lambda (n) (and (eqv? (step n) 0) n))
                            '(13 11 9)))
         (diminished (and (eqv? third -1) (eqv? fifth -1)))
         (dim7 (and diminished (eqv? seventh -2)))
         (augmented (and (eqv? third 0) (eqv? fifth 1) (not seventh)))
         (base (cond (dim7 '("dim7"))
                     (diminished (if seventh '("m") '("dim")))
                     (augmented '("aug"))
                     ((eqv? third -1) '("m"))
                     (third '())
                     ((step 4) '("sus4"))
                     ((step 2) '("sus2"))
                     (else '())))
         (sixth (if (step 6) '("6") '()))
         (number (cond (dim7 '())
                       ((and seventh (eqv? seventh 0))
                        (list seventh-symbol
                              (if extension (number->string extension) "7")))
                       (seventh
                        (list (if extension (number->string extension) "7")))
                       (extension
                        (list (string-append "add"
                                             (number->string extension))))
                       (else '())))
         ;; Alterations not told by the quality: of the fifth and of the
         ;; upper extensions.
         (altered
          (append-pieces
           (lambda (n)
             (let ((a (step n)))
               (if (and a (not (zero? a))
                        (not (and (= n 5)
                                  (or dim7 augmented
                                      (and diminished (not seventh))))))
                   (list (or (accidental-markup (/ a 2)) "")
                         (number->string n))
                   '())))
           '(5 9 11 13))))
    (append base sixth number altered)))

(define (append-pieces proc items)
  "The lists that @var{proc} gives for @var{items}, appended."
  (apply append (map proc items)))

(define (flat-pieces markup)
  "The pieces of @var{markup}: the elements of a concatenation, in turn,
else the markup itself."
  (if (and (pair? markup) (eq? (car markup) concat-markup)
           (pair? (cdr markup)) (list? (cadr markup)))
      (append-pieces flat-pieces (cadr markup))
      (list markup)))

(define (joined-pieces pieces)
  "@var{pieces} as one markup, each run of strings joined into one; what
is not a markup (from a namer of the score's) is left out."
  (let loop ((ps (filter markup? (append-pieces flat-pieces pieces)))
             (out '()))
    (cond ((null? ps)
           (let ((out (reverse out)))
             (if (and (= (length out) 1) (string? (car out)))
                 (car out)
                 (make-concat-markup out))))
          ((and (string? (car ps)) (pair? out) (string? (car out)))
           (loop (cdr ps) (cons (string-append (car out) (car ps)) (cdr out))))
          ((equal? (car ps) "") (loop (cdr ps) out))
          (else (loop (cdr ps) (cons (car ps) out))))))

(define (chord-exception steps exceptions)
  "The markup of the first entry of @var{exceptions} whose intervals (a
list of pitches above c) give @var{steps}, or #f."
  (or-map
   (lambda (entry)
     (and (pair? entry) (list? (car entry)) (and-map vo:pitch? (car entry))
          (markup? (cdr entry))
          (let ((theirs (chord-steps (vo:make-pitch 0 0 0) (car entry))))
            (and (= (length theirs) (length steps))
                 (and-map (lambda (s) (equal? (assv (car s) steps) s))
                          theirs)))
          (cdr entry)))
   (if (list? exceptions) exceptions '())))

(define (chord-name-markup pitches bass inversion context)
  "The name of the chord of @var{pitches} (lowest first, the root first):
the root from @code{chordRootNamer}, the quality from its intervals or a
matching @code{chordNameExceptions} entry, then @samp{/} and the
@code{chordNoteNamer} name of an @var{inversion} or @var{bass} note."
  (let* ((root-namer (naming-property context 'chordRootNamer
                                      chord-letter-markup))
         (note-namer (naming-property context 'chordNoteNamer
                                      chord-letter-markup))
         (slash (cond ((vo:pitch? inversion) inversion)
                      ((vo:pitch? bass) bass)
                      (else #f)))
         (tail (if slash (list "/" (note-namer slash)) '())))
    (if (not (and (pair? pitches) (vo:pitch? (car pitches))))
        (joined-pieces tail)
        (let* ((root (car pitches))
               (steps (chord-steps root (filter vo:pitch? (cdr pitches))))
               (exception (chord-exception
                           steps (naming-property context 'chordNameExceptions
                                                  '())))
               (quality (if exception
                            (list exception)
                            (chord-quality-pieces
                             steps (naming-property context 'majorSevenSymbol
                                                    "maj")))))
          (joined-pieces (append (list (root-namer root)) quality tail))))))
