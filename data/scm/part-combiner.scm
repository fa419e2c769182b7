;;;; Part combining: the analysis of two parts into the voices each part
;;;; plays in, moment by moment, and the events of the solo and unison
;;;; texts.  Loaded into (vora) by vora.scm.

;;; The walk.  Each part becomes a list of vectors
;;; #(start kind length pitch), kind one of note rest skip other, start
;;; and length main moments as rationals.

(define (part-combine-music-length m)
  (vo:moment-main (vo:music-length m)))

(define (part-combine-has-type? m type)
  (memq type (vo:music-property m 'types)))

(define (part-combine-walk music)
  "The notes, rests and skips of @var{music} by their start: sequences in
order, simultaneous music and chords at one moment, wrappers through,
grace music left out, other music by its length."
  (define items '())
  (define (add! start kind len pitch)
    (set! items (cons (vector start kind len pitch) items)))
  (define (sequence elements start)
    (if (null? elements)
        start
        (sequence (cdr elements) (walk (car elements) start))))
  ;; The end of M, played from START.
  (define (walk m start)
    (cond
     ((not (vo:music? m)) start)
     ((part-combine-has-type? m 'grace-music) start)
     ((part-combine-has-type? m 'note-event)
      (let ((len (part-combine-music-length m))
            (pitch (vo:music-property m 'pitch)))
        (add! start (if (vo:pitch? pitch) 'note 'other) len pitch)
        (+ start len)))
     ((or (part-combine-has-type? m 'rest-event)
          (part-combine-has-type? m 'multi-measure-rest-event))
      (let ((len (part-combine-music-length m)))
        (add! start 'rest len #f)
        (+ start len)))
     ((part-combine-has-type? m 'skip-event)
      (let ((len (part-combine-music-length m)))
        (add! start 'skip len #f)
        (+ start len)))
     ((part-combine-has-type? m 'simultaneous-music)
      (for-each (lambda (e) (walk e start))
                (let ((es (vo:music-property m 'elements)))
                  (if (list? es) es '())))
      (+ start (part-combine-music-length m)))
     ((and (or (part-combine-has-type? m 'sequential-music)
               (part-combine-has-type? m 'unfolded-repeated-music)
               (part-combine-has-type? m 'multi-measure-rest))
           (procedure? (vo:music-property m 'elements-callback)))
      (let ((es ((vo:music-property m 'elements-callback) m)))
        (sequence (if (list? es) es '()) start)))
     ((part-combine-has-type? m 'music-wrapper-music)
      (walk (vo:music-property m 'element) start)
      (+ start (part-combine-music-length m)))
     (else
      (let ((len (part-combine-music-length m)))
        (if (> len 0) (add! start 'other len #f))
        (+ start len)))))
  (walk music 0)
  (let ((in-order (reverse! items))
        (earlier? (lambda (a b) (< (vector-ref a 0) (vector-ref b 0)))))
    ;; Simultaneous music alone puts items out of order.
    (if (sorted? in-order earlier?)
        in-order
        (stable-sort! in-order earlier?))))

;;; What a part starts at a moment: a vector
;;; #(start pitch-keys note-length rest-length other-length), the lengths
;;; #f for none.

(define (part-combine-pitch-key p)
  (list (vo:pitch-steps p) (vo:pitch-alteration p)))

(define (part-combine-key<? a b)
  (or (< (car a) (car b))
      (and (= (car a) (car b)) (< (cadr a) (cadr b)))))

(define (part-combine-moments items)
  "@var{items} grouped by their start, in order: for each start the sorted
pitch keys of its notes, their longest length, the longest rest starting
there and the longest other music starting there (#f for none)."
  (let loop ((items items) (out '()))
    (if (null? items)
        (reverse! out)
        (let* ((start (vector-ref (car items) 0))
               (group (let take ((l items) (acc '()))
                        (if (and (pair? l) (= (vector-ref (car l) 0) start))
                            (take (cdr l) (cons (car l) acc))
                            (cons (reverse! acc) l))))
               (these (car group))
               (of-kind (lambda (kind)
                          (filter (lambda (i) (eq? (vector-ref i 1) kind))
                                  these)))
               (longest (lambda (l)
                          (and (pair? l)
                               (apply max (map (lambda (i) (vector-ref i 2))
                                               l)))))
               (notes (of-kind 'note))
               (keys (let uniq ((l (sort (map (lambda (i)
                                                (part-combine-pitch-key
                                                 (vector-ref i 3)))
                                              notes)
                                         part-combine-key<?))
                                (acc '()))
                       (cond ((null? l) (reverse! acc))
                             ((and (pair? acc) (equal? (car l) (car acc)))
                              (uniq (cdr l) acc))
                             (else (uniq (cdr l) (cons (car l) acc)))))))
          (loop (cdr group)
                (cons (vector start keys (longest notes)
                              (longest (of-kind 'rest))
                              (longest (of-kind 'other)))
                      out))))))

(define (part-combine-classes one two)
  ;; A part is starting (notes start), holding (a note or other music
  ;; sounds on) or silent (a rest or skip covers it, or it has ended).
  "The class of each moment at which @var{one} or @var{two} (grouped
items) starts something, as a list of (start . class): @code{unison},
@code{rest}, @code{solo1}, @code{solo2} or @code{apart}."
  (let loop ((one one) (two two) (end1 0) (end2 0) (out '()))
    (if (and (null? one) (null? two))
        (reverse! out)
        (let* ((t (cond ((null? one) (vector-ref (car two) 0))
                        ((null? two) (vector-ref (car one) 0))
                        (else (min (vector-ref (car one) 0)
                                   (vector-ref (car two) 0)))))
               (g1 (and (pair? one) (= (vector-ref (car one) 0) t) (car one)))
               (g2 (and (pair? two) (= (vector-ref (car two) 0) t) (car two)))
               (state (lambda (g end)
                        (cond ((and g (pair? (vector-ref g 1))) 'starting)
                              ((or (> end t) (and g (vector-ref g 4))) 'holding)
                              (else 'silent))))
               (s1 (state g1 end1))
               (s2 (state g2 end2))
               (class
                (cond ((and (eq? s1 'starting) (eq? s2 'starting)
                            (equal? (vector-ref g1 1) (vector-ref g2 1))
                            (= (vector-ref g1 2) (vector-ref g2 2)))
                       'unison)
                      ((and (eq? s1 'silent) (eq? s2 'silent))
                       (if (and g1 g2 (vector-ref g1 3) (vector-ref g2 3)
                                (= (vector-ref g1 3) (vector-ref g2 3)))
                           'rest
                           'apart))
                      ((eq? s2 'silent) 'solo1)
                      ((eq? s1 'silent) 'solo2)
                      (else 'apart))))
          (loop (if g1 (cdr one) one)
                (if g2 (cdr two) two)
                (if g1 (part-combine-group-end g1 end1) end1)
                (if g2 (part-combine-group-end g2 end2) end2)
                (cons (cons t class) out))))))

(define (part-combine-group-end group end)
  "The end of what sounds after @var{group} starts, given @var{end} before."
  (let ((start (vector-ref group 0))
        (notes (vector-ref group 2))
        (other (vector-ref group 4)))
    (max end (if notes (+ start notes) 0) (if other (+ start other) 0))))

(define (part-combine-runs classes)
  "The first moment of each run of one class in @var{classes}."
  (let loop ((l classes) (last #f) (out '()))
    (cond ((null? l) (reverse! out))
          ((eq? (cdar l) last) (loop (cdr l) last out))
          (else (loop (cdr l) (cdar l) (cons (car l) out))))))

(define part-combine-voices
  ;; Each class to the voices of part one and part two.
  '((apart one two) (unison shared silent) (rest shared silent)
    (solo1 shared silent) (solo2 silent shared)))

(define part-combine-event-types
  ;; Each class to the event at its first moment and the part that gets it.
  '((apart PartCombineEvent 1) (unison UnisonoEvent 1)
    (rest PartCombineEvent 1) (solo1 SoloOneEvent 1)
    (solo2 SoloTwoEvent 2)))

(define (part-combine-analysis one two)
  "The analysis of the parts @var{one} and @var{two}: a list of the change
list of each part, (moment . voice id) pairs, and the events of each part,
(moment . event type) pairs."
  (let* ((items1 (part-combine-walk one))
         (items2 (part-combine-walk two))
         (runs (part-combine-runs
                (part-combine-classes (part-combine-moments items1)
                                      (part-combine-moments items2))))
         (changes (lambda (k)
                    (map (lambda (run)
                           (cons (vo:make-moment (car run))
                                 (list-ref (assq-ref part-combine-voices
                                                     (cdr run))
                                           k)))
                         runs)))
         (events (lambda (k)
                   (map (lambda (run)
                          (cons (car run)
                                (car (assq-ref part-combine-event-types
                                               (cdr run)))))
                        (filter (lambda (run)
                                  (= (cadr (assq-ref part-combine-event-types
                                                     (cdr run)))
                                     (+ k 1)))
                                runs)))))
    (list (changes 0) (changes 1) (events 0) (events 1))))

(define (part-combine-skip len)
  (make-music 'SkipEvent
              'duration (vo:make-duration 0 0 (numerator len)
                                          (denominator len))))

(define (part-combine-event-music events)
  "A sequence of skips and the events of @var{events}, (start . type)
pairs in order."
  (let loop ((l events) (at 0) (out '()))
    (if (null? l)
        (make-music 'SequentialMusic 'elements (reverse! out))
        (let* ((start (caar l))
               (ev (vo:set-origin! (make-music (cdar l))))
               (out (if (> start at)
                        (cons (part-combine-skip (- start at)) out)
                        out)))
          (loop (cdr l) start (cons ev out))))))

(define (make-part-combine-parts one two)
  "The part-combine music of the parts @var{one} and @var{two}, each in
its own voice at the start, and the length of the longer part."
  (let* ((analysis (part-combine-analysis one two))
         (part (lambda (music changes events voice)
                 (make-music
                  'PartCombinePartMusic
                  'element (make-music
                            'ContextSpeccedMusic
                            'context-type 'Voice
                            'context-id voice
                            'element (make-music
                                      'SimultaneousMusic
                                      'elements
                                      ;; Analysed as written: a
                                      ;; \relative round it leaves
                                      ;; the parts alone.
                                      (list (make-music
                                             'UnrelativableMusic
                                             'element music)
                                            (part-combine-event-music
                                             events))))
                  'context-change-list changes))))
    (cons
     (make-music 'PartCombineMusic
                 'elements
                 (list (part one (list-ref analysis 0) (list-ref analysis 2)
                             "one")
                       (part two (list-ref analysis 1) (list-ref analysis 3)
                             "two")))
     (max (part-combine-music-length one) (part-combine-music-length two)))))

(define part-combine-silent-removals
  ;; The silent voice plays the hidden part for MIDI: nothing of it is
  ;; drawn, neither its heads and rests nor its marks and spanners.
  '("Note_heads_engraver" "Rest_engraver" "Multi_measure_rest_engraver"
    "Script_engraver" "Dynamic_engraver" "Text_engraver"
    "Text_spanner_engraver" "Slur_engraver" "Phrasing_slur_engraver"
    "Tie_engraver" "Beam_engraver" "Tuplet_engraver" "Fingering_engraver"
    "Breathing_sign_engraver"))

(define (make-part-combine-music one two)
  "Two parts on one staff: the voices @code{one}, @code{two},
@code{shared} and @code{silent}, kept alive for the longer part, beside
the part-combine music that moves each part between them."
  (let* ((parts (make-part-combine-parts one two))
         (len (cdr parts))
         (voice (lambda (id operations settings)
                  (make-music
                   'ContextSpeccedMusic
                   'context-type 'Voice
                   'context-id id
                   'property-operations
                   (cons '(consists "Part_combine_engraver") operations)
                   'element (make-music
                             'SequentialMusic
                             'elements
                             (append settings
                                     (if (> len 0)
                                         (list (part-combine-skip len))
                                         '())))))))
    (make-music
     'ContextSpeccedMusic
     'context-type 'Staff
     'element (make-music
               'SimultaneousMusic
               'elements
               (list (voice "one" '() (list (voice-number-settings 1)))
                     (voice "two" '() (list (voice-number-settings 2)))
                     (voice "shared" '() '())
                     (voice "silent"
                            (map (lambda (name) (list 'remove name))
                                 part-combine-silent-removals)
                            '())
                     (car parts))))))
