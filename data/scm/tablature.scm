;;;; Tablature and fret boards: string tunings, the choice of strings and
;;;; frets, the tab number format and line layout, the open chord shapes
;;;; and the drawing of a fret diagram.  Loaded into (vora) by vora.scm,
;;;; before the grob definitions.

(declare-property-types!
 'translation-type?
 `((defaultStrings . ,list?)
   (fretLabels . ,list?)
   (highStringOne . ,boolean?)
   (maximumFretStretch . ,number?)
   (minimumFret . ,number?)
   (noteToFretFunction . ,procedure?)
   (predefinedDiagramTable . ,hash-table?)
   (stringOneTopmost . ,boolean?)
   (stringTunings . ,list?)
   (tablatureFormat . ,procedure?)
   (tabStaffLineLayoutFunction . ,procedure?)))

(if (module-variable (current-module) 'vo:grob?)
    (declare-property-types!
     'backend-type?
     `((begin-of-line-visible . ,boolean?)
       (dot-placement-list . ,list?)
       (span-start . ,boolean?))))

(if (module-variable (current-module) 'vo:add-interface)
    (begin
      (vo:add-interface 'tab-note-head-interface
                        "A note head in tablature: a fret number on its
string's line."
                        '(span-start))
      (vo:add-interface 'fret-diagram-interface
                        "A fret diagram: strings, frets, finger dots and
the open and muted strings."
                        '(dot-placement-list))))

;; The true results of @var{proc} over @var{items}.
(define (keep-map proc items)
  (filter (lambda (x) x) (map proc items)))

;;; Tunings, string 1 first.

(define guitar-tuning
  (map (lambda (p) (apply vo:make-pitch p))
       '((0 2 0) (-1 6 0) (-1 4 0) (-1 1 0) (-2 5 0) (-2 2 0))))

(define bass-tuning
  (map (lambda (p) (apply vo:make-pitch p))
       '((-2 4 0) (-2 1 0) (-3 5 0) (-3 2 0))))

(define (tab-property context name default)
  "The property @var{name} of @var{context}, @var{default} when it is unset
or there is no context."
  (let ((value (if (vo:context? context)
                   (vo:context-property context name)
                   '())))
    (if (null? value) default value)))

(define (tab-pitch-name pitch)
  "@var{pitch} as it is written in the input: letter, is or es for each
half step, and octave marks."
  (let ((steps (inexact->exact (round (* 2 (vo:pitch-alteration pitch)))))
        (octave (vo:pitch-octave pitch)))
    (string-append
     (vector-ref #("c" "d" "e" "f" "g" "a" "b") (vo:pitch-notename pitch))
     (apply string-append
            (make-list (min 2 (abs steps)) (if (negative? steps) "es" "is")))
     (make-string (min 8 (abs (1+ octave))) (if (< octave -1) #\, #\')))))

(define (event-pitch event)
  (let ((p (and (vo:stream-event? event) (vo:event-property event 'pitch))))
    (and (vo:pitch? p) p)))

(define (tab-warning event message . args)
  "Warn with @var{message} at @var{event}, or without a place."
  (let ((origin (and (vo:stream-event? event)
                     (vo:event-property event 'origin))))
    (if (vo:input-location? origin)
        (apply vo:input-warning origin message args)
        (apply vo:warning message args))))

(define* (determine-frets context notes details #:optional fret-board)
  "The (string fret) entries of @var{notes}, in note order.  The strings of
@code{stringTunings} (string 1 first; numbered from the last under
@code{highStringOne} #f) are given out highest note first: a note takes
its string number (from @var{details}, a list of the string-number and
fingering entries) or its @code{defaultStrings} entry, else the unused
string with the highest tuning not above it whose fret is at least
@code{minimumFret}, an open string failing that, keeping the fretted notes
within @code{maximumFretStretch}.  With @var{fret-board}, the grob's
@code{dot-placement-list} is set from @code{predefinedDiagramTable} or
else from the entries."
  (let* ((tunings (list->vector
                   (map (lambda (p) (and (vo:pitch? p) (vo:pitch-semitones p)))
                        (let ((t (tab-property context 'stringTunings '())))
                          (if (list? t) t '())))))
         (count (vector-length tunings))
         (high-one (eq? (tab-property context 'highStringOne #t) #t))
         (minimum (let ((m (tab-property context 'minimumFret 0)))
                    (if (real? m) m 0)))
         (stretch (let ((s (tab-property context 'maximumFretStretch 4)))
                    (if (real? s) s 4)))
         (defaults (let ((d (tab-property context 'defaultStrings '())))
                     (if (list? d) d '())))
         (notes (if (list? notes) notes '()))
         (numbers (if (and (list? details) (pair? details)
                           (list? (car details)))
                      (car details)
                      '()))
         (note-count (length notes))
         (pitches (list->vector (map event-pitch notes)))
         ;; Per note: (string . fret), #f while none.
         (chosen (make-vector note-count #f))
         (used (make-vector count #f))
         (fretted '()))
    (define (index-of string)
      (and (exact-integer? string) (<= 1 string count)
           (let ((i (if high-one (1- string) (- count string))))
             (and (vector-ref tunings i) i))))
    (define (string-of index) (if high-one (1+ index) (- count index)))
    (define (within-stretch? fret)
      (or (<= fret 0)
          (let ((all (cons fret fretted)))
            (<= (- (apply max all) (apply min all)) stretch))))
    (define (take! k index fret)
      (vector-set! chosen k (cons (string-of index) fret))
      (vector-set! used index #t)
      (if (> fret 0) (set! fretted (cons fret fretted))))
    (define (string-number-of k)
      (let ((entry (and (< k (length numbers)) (list-ref numbers k))))
        (and (vo:stream-event? entry)
             (let ((n (vo:event-property entry 'string-number)))
               (and (not (null? n)) n)))))
    ;; Strings by tuning, highest first; equal tunings in string order.
    (define by-tuning
      (stable-sort (filter (lambda (i) (vector-ref tunings i)) (iota count))
                   (lambda (a b) (> (vector-ref tunings a)
                                    (vector-ref tunings b)))))
    (define (search pitch open?)
      (let loop ((is by-tuning))
        (and (pair? is)
             (let* ((i (car is))
                    (fret (- pitch (vector-ref tunings i))))
               (if (and (not (vector-ref used i)) (>= fret 0)
                        (if open?
                            (= fret 0)
                            (and (>= fret minimum) (within-stretch? fret))))
                   (cons i fret)
                   (loop (cdr is)))))))
    ;; Highest note first, written order among equal ones.
    (define order
      (stable-sort (filter (lambda (k) (vector-ref pitches k))
                           (iota note-count))
                   (lambda (a b)
                     (> (vo:pitch-semitones (vector-ref pitches a))
                        (vo:pitch-semitones (vector-ref pitches b))))))
    ;; String numbers first: they are not the search's to give out.
    (for-each
     (lambda (k)
       (let ((number (string-number-of k)))
         (if number
             (let* ((pitch (vector-ref pitches k))
                    (index (index-of number))
                    (fret (and index (- (vo:pitch-semitones pitch)
                                        (vector-ref tunings index)))))
               (if (and fret (>= fret 0) (not (vector-ref used index)))
                   (take! k index fret)
                   (begin
                     (vector-set! chosen k 'none)
                     (tab-warning (list-ref notes k)
                                  (vo:gettext "pitch ~a cannot be played on string ~a")
                                  (tab-pitch-name pitch) number)))))))
     order)
    ;; The i-th note without a string number, in written order, tries the
    ;; i-th default string.
    (let loop ((k 0) (rest defaults))
      (if (and (< k note-count) (pair? rest))
          (if (or (vector-ref chosen k) (not (vector-ref pitches k)))
              (loop (1+ k) rest)
              (let* ((index (index-of (car rest)))
                     (fret (and index (- (vo:pitch-semitones
                                          (vector-ref pitches k))
                                         (vector-ref tunings index)))))
                (if (and fret (>= fret 0) (not (vector-ref used index)))
                    (take! k index fret))
                (loop (1+ k) (cdr rest))))))
    (for-each
     (lambda (k)
       (if (not (vector-ref chosen k))
           (let* ((pitch (vo:pitch-semitones (vector-ref pitches k)))
                  (found (or (search pitch #f) (search pitch #t))))
             (if found
                 (take! k (car found) (cdr found))
                 (tab-warning (list-ref notes k)
                              (vo:gettext "no string for pitch ~a")
                              (tab-pitch-name (vector-ref pitches k)))))))
     order)
    (let ((entries
           (keep-map (lambda (k)
                       (let ((c (vector-ref chosen k)))
                         (and (pair? c) (list (car c) (cdr c)))))
                     (iota note-count))))
      (if (vo:grob? fret-board)
          (vo:grob-set-property!
           fret-board 'dot-placement-list
           (or (predefined-diagram context
                                   (vector->list tunings)
                                   (keep-map (lambda (k)
                                               (vector-ref pitches k))
                                             (iota note-count)))
               (entries->placements entries count))))
      entries)))

(define (chord-pitch-classes pitches)
  "The pitch classes of @var{pitches} from the lowest up, each once."
  (let loop ((ps (map (lambda (p) (modulo (vo:pitch-semitones p) 12))
                      (stable-sort pitches
                                   (lambda (a b) (< (vo:pitch-semitones a)
                                                    (vo:pitch-semitones b))))))
             (out '()))
    (cond ((null? ps) (reverse out))
          ((member (car ps) out) (loop (cdr ps) out))
          (else (loop (cdr ps) (cons (car ps) out))))))

(define (predefined-diagram context tuning pitches)
  "The placements that @code{predefinedDiagramTable} holds for the chord
of @var{pitches} in @var{tuning} (semitones, string 1 first), or #f."
  (let ((table (tab-property context 'predefinedDiagramTable #f)))
    (and (hash-table? table) (pair? pitches)
         (let ((found (hash-ref table
                                (list tuning (chord-pitch-classes pitches))
                                #f)))
           (and (list? found) found)))))

(define (entries->placements entries count)
  "One placement per string, the lowest (highest numbered) first: the
fret of the entry on it, open for fret 0, muted without an entry."
  (map (lambda (string)
         (let ((entry (or-map (lambda (e) (and (eqv? (car e) string) e)) entries)))
           (cond ((not entry) (list 'mute string))
                 ((and (real? (cadr entry)) (zero? (cadr entry)))
                  (list 'open string))
                 (else (list 'place-fret string (cadr entry))))))
       (reverse (iota count 1))))

(define (shape->placements shape)
  "The placements of a shape written lowest string first, as x32010: x
mutes a string, a digit is its fret."
  (let ((count (string-length shape)))
    (map (lambda (i)
           (let ((c (string-ref shape i))
                 (string (- count i)))
             (cond ((char=? c #\x) (list 'mute string))
                   ((char=? c #\0) (list 'open string))
                   (else (list 'place-fret string
                               (- (char->integer c) (char->integer #\0)))))))
         (iota count))))

;; The open shapes of the standard tuning: root, intervals, shape.
(define default-fret-shapes
  '((0 (0 4 7) "x32010") (2 (0 4 7) "xx0232") (4 (0 4 7) "022100")
    (7 (0 4 7) "320003") (9 (0 4 7) "x02220")
    (9 (0 3 7) "x02210") (2 (0 3 7) "xx0231") (4 (0 3 7) "022000")
    (0 (0 4 7 10) "x32310") (2 (0 4 7 10) "xx0212")
    (4 (0 4 7 10) "020100") (7 (0 4 7 10) "320001")
    (9 (0 4 7 10) "x02020")))

(define (make-default-fret-table)
  "A new table of the open shapes of the standard tuning, keyed by the
tuning (semitones, string 1 first) and the chord's pitch classes from the
lowest note up."
  (let ((table (make-hash-table))
        (tuning (map vo:pitch-semitones guitar-tuning)))
    (for-each (lambda (entry)
                (hash-set! table
                           (list tuning
                                 (map (lambda (i) (modulo (+ (car entry) i) 12))
                                      (cadr entry)))
                           (shape->placements (caddr entry))))
              default-fret-shapes)
    table))

(define default-fret-table (make-default-fret-table))

(define (fret-number-markup context string fret)
  "The text of a tab head: @var{fret} as a number, or its element of
@code{fretLabels} when that is a non-empty list."
  (let ((labels (tab-property context 'fretLabels '())))
    (if (and (pair? labels) (list? labels) (exact-integer? fret)
             (<= 0 fret) (< fret (length labels)))
        (list-ref labels fret)
        (if (number? fret) (number->string fret) (format #f "~a" fret)))))

(define (tab-string-position context string)
  "The staff position of @var{string}: string 1 on the top line of the
staff's lines, the others two positions apart below it; upside down when
@code{stringOneTopmost} is not #t."
  (let* ((tunings (tab-property context 'stringTunings '()))
         (count (if (list? tunings) (length tunings) 0))
         (position (- (1- count) (* 2 (1- string)))))
    (if (eq? (tab-property context 'stringOneTopmost #t) #t)
        position
        (- position))))

;;; The drawing of a fret diagram.

(define (fret-board::print grob)
  "A fret diagram from the @code{dot-placement-list} of @var{grob}:
strings 0.8 apart (the highest numbered left), four frets 1.0 apart
below the nut or, higher up the neck, the number of the lowest fret; dots
for fretted strings, circles above open ones and crosses above muted
ones.  Nothing for an empty list."
  (let* ((placements (filter (lambda (p)
                               (and (list? p) (>= (length p) 2)
                                    (memq (car p) '(place-fret open mute))
                                    (exact-integer? (cadr p))
                                    (> (cadr p) 0)
                                    (or (not (eq? (car p) 'place-fret))
                                        (and (>= (length p) 3)
                                             (exact-integer? (caddr p))
                                             (> (caddr p) 0)))))
                             (let ((l (vo:grob-property grob 'dot-placement-list)))
                               (if (list? l) l '())))))
    (if (null? placements)
        (vo:make-stencil '())
        (let* ((count (apply max (map cadr placements)))
               (frets (keep-map (lambda (p) (and (eq? (car p) 'place-fret)
                                                 (caddr p)))
                                placements))
               (base (if (or (null? frets) (<= (apply max frets) 4))
                         1
                         (apply min frets)))
               (thick 0.1)
               (space 0.8)
               (width (* space (1- count)))
               (rows 4)
               (x-of (lambda (string) (* space (- count string))))
               (line (lambda (th x1 y1 x2 y2)
                       (vo:make-stencil
                        (list 'draw-line th x1 y1 x2 y2)
                        (cons (- (min x1 x2) (/ th 2)) (+ (max x1 x2) (/ th 2)))
                        (cons (- (min y1 y2) (/ th 2)) (+ (max y1 y2) (/ th 2))))))
               (disc (lambda (r th fill? x y)
                       (vo:stencil-translate
                        (vo:make-stencil (list 'circle r th fill?)
                                         (cons (- (+ r (/ th 2))) (+ r (/ th 2)))
                                         (cons (- (+ r (/ th 2))) (+ r (/ th 2))))
                        (cons x y))))
               (strings (map (lambda (s)
                               (line thick (x-of s) 0 (x-of s) (- rows)))
                             (iota count 1)))
               (fret-lines (map (lambda (r)
                                  (line (if (and (= r 0) (= base 1))
                                            (* 3 thick)
                                            thick)
                                        0 (- r) width (- r)))
                                (iota (1+ rows))))
               (marks
                (keep-map
                 (lambda (p)
                   (let ((x (x-of (cadr p))))
                     (case (car p)
                       ((place-fret)
                        (let ((row (- (caddr p) base)))
                          (and (< row rows)
                               (disc 0.3 0.05 #t x (- (+ row 0.5))))))
                       ((open) (disc 0.25 thick #f x 0.55))
                       (else
                        (let ((h 0.22))
                          (vo:stencil-add
                           (line thick (- x h) (- 0.55 h) (+ x h) (+ 0.55 h))
                           (line thick (- x h) (+ 0.55 h) (+ x h) (- 0.55 h))))))))
                 placements))
               (label
                (if (= base 1)
                    '()
                    (let ((text (interpret-markup
                                 (vo:grob-layout grob)
                                 (vo:grob-alist-chain
                                  grob
                                  (vo:output-def-lookup (vo:grob-layout grob)
                                                        'text-font-defaults))
                                 (list fontsize-markup -2
                                       (number->string base)))))
                      (if (vo:stencil? text)
                          (list (vo:stencil-translate
                                 (vo:stencil-aligned-to text 1 0)
                                 (cons (+ width 0.4) -0.5)))
                          '())))))
          (apply vo:stencil-add (append strings fret-lines marks label))))))
