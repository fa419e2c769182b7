;;;; Chord entry: the chord-mode modifier words and the notes of a chord
;;;; name.  Loaded into (vora) by vora.scm, so it has no module of its own.
;;;;
;;;; A chord is built as a list of intervals above its root (pitches of
;;;; octave 0, a ninth in octave 1).  The grammar hands over the written
;;;; items in order: the separators chord-colon and chord-caret, lists of
;;;; step pitches, modifier procedures from chordmodifiers, and the lists
;;;; (chord-slash pitch) and (chord-bass pitch).

(define (chord-step-number interval)
  "The step number of @var{interval}: 1 for the root, 3 for a third,
9 for a ninth."
  (1+ (vo:pitch-steps interval)))

;; The step N as it stands in a plain chord: major or perfect, the seventh
;; minor.
(define (plain-chord-step n)
  (vo:make-pitch (quotient (1- n) 7) (remainder (1- n) 7)
                 (if (= (remainder n 7) 0) -1/2 0)))

(define (chord-has-step? steps n)
  (or-map (lambda (s) (= (chord-step-number s) n)) steps))

(define (chord-without-step steps n)
  (filter (lambda (s) (not (= (chord-step-number s) n))) steps))

(define (chord-with-step steps interval)
  "@var{steps} with @var{interval} in place of the interval of the same
step number, or added after the others."
  (let ((n (chord-step-number interval)))
    (if (chord-has-step? steps n)
        (map (lambda (s) (if (= (chord-step-number s) n) interval s)) steps)
        (append steps (list interval)))))

;; STEPS with the step N, when present, altered to ALTERATION.
(define (chord-altered-step steps n alteration)
  (map (lambda (s)
         (if (= (chord-step-number s) n)
             (vo:make-pitch (vo:pitch-octave s) (vo:pitch-notename s)
                            alteration)
             s))
       steps))

;; The odd steps stacked up to the extension N (the eleventh left out of a
;; thirteenth chord), each unless STEPS has it already.
(define (chord-stacked steps n)
  (let stack ((steps steps) (ks '(7 9 11)))
    (cond ((null? ks) steps)
          ((or (>= (car ks) n) (and (= (car ks) 11) (= n 13))
               (chord-has-step? steps (car ks)))
           (stack steps (cdr ks)))
          (else (stack (append steps (list (plain-chord-step (car ks))))
                       (cdr ks))))))

(define (chord-minor steps)
  "A minor third."
  (chord-altered-step steps 3 -1/2))

(define (chord-major-seventh steps)
  "A major seventh, added when there is no seventh."
  (chord-with-step steps (vo:make-pitch 0 6 0)))

(define (chord-diminished steps)
  "A minor third, a diminished fifth and a diminished seventh."
  (chord-altered-step
   (chord-altered-step (chord-minor steps) 5 -1/2) 7 -1))

(define (chord-augmented steps)
  "An augmented fifth."
  (chord-altered-step steps 5 1/2))

(define (chord-suspended steps)
  "No third; a fourth unless a second or fourth is there."
  (let ((steps (chord-without-step steps 3)))
    (if (or (chord-has-step? steps 2) (chord-has-step? steps 4))
        steps
        (chord-with-step steps (plain-chord-step 4)))))

(define chordmodifiers
  `((m . ,chord-minor)
    (min . ,chord-minor)
    (maj . ,chord-major-seventh)
    (dim . ,chord-diminished)
    (aug . ,chord-augmented)
    (sus . ,chord-suspended)))

;; The pitch of the class of PITCH closest below LOWEST.
(define (pitch-below pitch lowest)
  (let down ((p (vo:make-pitch (vo:pitch-octave lowest) (vo:pitch-notename pitch)
                               (vo:pitch-alteration pitch))))
    (if (vo:pitch<? p lowest)
        p
        (down (vo:make-pitch (1- (vo:pitch-octave p)) (vo:pitch-notename p)
                             (vo:pitch-alteration p))))))

(define (same-pitch-class? a b)
  (and (= (vo:pitch-notename a) (vo:pitch-notename b))
       (= (vo:pitch-alteration a) (vo:pitch-alteration b))))

(define (chord-pitch-item? key item)
  "Is @var{item} the list (@var{key} pitch)?"
  (and (pair? item) (eq? (car item) key) (pair? (cdr item))
       (vo:pitch? (cadr item))))

(define (construct-chord-elements root duration modifications)
  "The notes of the chord named by @var{root} and the items
@var{modifications}, lowest first, each of length @var{duration}.  Without
items the chord is the major triad.  After @code{chord-colon} the first step
of seven or more stacks the thirds up to it and every other step is added or
replaces the step of the same number; after @code{chord-caret} steps are
removed.  Modifiers apply after the steps, in written order.  A
@code{chord-slash} pitch of the chord moves below the others (an
inversion); one outside it, like a @code{chord-bass} pitch, is added below."
  (let loop ((items modifications)
             (steps (list (vo:make-pitch 0 0 0) (vo:make-pitch 0 2 0)
                          (vo:make-pitch 0 4 0)))
             (removing #f) (first #f) (modifiers '()) (slash #f) (bass #f))
    (define (step steps interval)
      (let ((n (chord-step-number interval)))
        (cond ((< n 1) steps)
              (removing (chord-without-step steps n))
              ((and first (>= n 7) (odd? n))
               (chord-with-step (chord-stacked steps n) interval))
              (else (chord-with-step steps interval)))))
    (if (pair? items)
        (let ((item (car items)) (rest (cdr items)))
          (cond ((eq? item 'chord-colon)
                 (loop rest steps #f #t modifiers slash bass))
                ((eq? item 'chord-caret)
                 (loop rest steps #t #f modifiers slash bass))
                ((procedure? item)
                 (loop rest steps removing first (cons item modifiers)
                       slash bass))
                ((chord-pitch-item? 'chord-slash item)
                 (loop rest steps removing first modifiers (cadr item) bass))
                ((chord-pitch-item? 'chord-bass item)
                 (loop rest steps removing first modifiers slash (cadr item)))
                ((vo:pitch? item)
                 (loop rest (step steps item) removing #f modifiers slash
                       bass))
                ((and (list? item) (and-map vo:pitch? item))
                 (loop (append item rest) steps removing first modifiers
                       slash bass))
                (else (loop rest steps removing first modifiers slash bass))))
        (chord-notes root duration
                     (let modify ((steps steps) (ms (reverse modifiers)))
                       (if (null? ms) steps (modify ((car ms) steps) (cdr ms))))
                     slash bass))))

;; The notes of ROOT transposed by STEPS, lowest first, with the inversion
;; SLASH and the bass BASS (#f for none).
(define (chord-notes root duration steps slash bass)
  (let* ((pitches (sort (map (lambda (s) (vo:pitch-transpose root s)) steps)
                        vo:pitch<?))
         (inverted (and slash
                        (let search ((ps pitches))
                          (cond ((null? ps) #f)
                                ((same-pitch-class? (car ps) slash) (car ps))
                                (else (search (cdr ps)))))))
         ;; Each note as (pitch . properties).
         (notes (map list (if inverted (delq inverted pitches) pitches)))
         ;; An inverted note also records the octaves it was moved by,
         ;; so that the chord can be named from its written place.
         (below (lambda (pitch property notes)
                  (let* ((lowest (if (pair? notes) (caar notes) root))
                         (moved (pitch-below pitch lowest)))
                    (cons (if (eq? property 'inversion)
                              (list moved property #t 'octavation
                                    (- (vo:pitch-octave moved)
                                       (vo:pitch-octave pitch)))
                              (list moved property #t))
                          notes))))
         (notes (cond (inverted (below inverted 'inversion notes))
                      (slash (below slash 'bass notes))
                      (else notes)))
         (notes (if bass (below bass 'bass notes) notes)))
    (map (lambda (note)
           (apply make-music 'NoteEvent 'pitch (car note) 'duration duration
                  (cdr note)))
         notes)))
