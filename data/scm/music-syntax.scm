;;;; Syntax constructors for music: included by the module
;;;; (scm vo-syntax-constructors), which uses (vora).

(define (bounded-write value)
  "@var{value} written out; past 200 characters, its first and last 100
around an elision, as values in messages are shown elsewhere."
  (let* ((s (format #f "~s" value))
         (n (string-length s)))
    (if (<= n 200)
        s
        (string-append (substring s 0 100) "\n :\n :\n" (substring s (- n 100))))))

(define (argument-error position predicate value)
  "Report that @var{value} failed @var{predicate} as argument
@var{position} of a music-function call, as an error of the running parse."
  (let ((location (fluid-ref %location))
        ;; Through apply: a translated format string is not a literal.
        (message (apply format #f
                        (vo:gettext "wrong type for argument ~a.  Expecting ~a, found ~a")
                        (list position (type-name predicate) (bounded-write value)))))
    (if (vo:input-location? location)
        (vo:parser-error message location)
        (vo:parser-error message))))

(define (void-music)
  (located! (make-music 'SequentialMusic 'void #t)))

;; The value of a failed call: void music for a music function, else #f.
(define (music-function-failure function)
  (let ((pred (car (vo:music-function-signature function))))
    (and (eq? (if (pair? pred) (car pred) pred) vo:music?) (void-music))))

(define (music-function-call-error function result)
  "Report that @var{function} returned @var{result}, which fails its
result predicate; the call's value instead."
  (let* ((pred (car (vo:music-function-signature function)))
         (pred (if (pair? pred) (car pred) pred))
         (location (fluid-ref %location))
         (message "music function returned ~a, expected ~a")
         (shown (bounded-write result)))
    (if (vo:input-location? location)
        (vo:input-warning location message shown (type-name pred))
        (vo:warning message shown (type-name pred)))
    (music-function-failure function)))

(define (music-function function args)
  "Apply @var{function} to @var{args}, given last first.  A list that ends
in #f, the mark of a failed argument, gives the value of a failed call."
  (if (list? args)
      (apply function (reverse args))
      (music-function-failure function)))

(define (sequential-music mlist)
  "Music of @var{mlist} in turn; voice separators are dropped with a
warning."
  (located!
   (make-music 'SequentialMusic
               'elements (if (or-map voice-separator? mlist)
                             (filter (lambda (m)
                                       (if (voice-separator? m)
                                           (begin
                                             (voice-separator-warning m)
                                             #f)
                                           #t))
                                     mlist)
                             mlist))))

(define (voice-separator-warning m)
  (let ((origin (vo:music-property m 'origin))
        (location (fluid-ref %location))
        (message (vo:gettext "voice separator outside simultaneous music")))
    (cond ((vo:input-location? origin) (vo:input-warning origin message))
          ((vo:input-location? location) (vo:input-warning location message))
          (else (vo:warning message)))))

(define (simultaneous-music mlist)
  "Music of @var{mlist} at once; with voice separators, each part in a
voice of its own."
  (located!
   (make-music 'SimultaneousMusic
               'elements (if (or-map voice-separator? mlist)
                             (voice-parts-music mlist)
                             mlist))))

(define (event-chord mlist)
  (make-music 'EventChord 'elements mlist))

(define (repetition-chord duration articulations)
  "A repetition of the chord before, of length @var{duration}, with the
post-events @var{articulations}; the notes come from that chord later."
  (vo:set-origin!
   (make-music 'EventChord 'duration duration 'elements articulations)))

(define (multi-measure-rest duration articulations)
  "A rest of @var{duration} filling whole measures, with the post-events
@var{articulations}."
  (located! (make-music 'MultiMeasureRestMusic
                        'duration duration
                        'articulations articulations)))

(define* (tempo text #:optional unit count)
  "A tempo mark with @var{text} ('() for none) and, given @var{unit}, the
metronome mark of @var{count} (a number, or a pair for a range) beats of
@var{unit} per minute.  A mark with a count above 0 also sets the score's
tempo: a range sets its middle, rounded."
  (let ((mark (vo:set-origin! (make-music 'TempoChangeEvent))))
    (if (not (null? text))
        (vo:music-set-property! mark 'text text))
    (if unit
        (begin
          (vo:music-set-property! mark 'tempo-unit unit)
          (vo:music-set-property! mark 'metronome-count count)))
    (let ((beats (cond ((not unit) 0)
                       ((pair? count) (round (/ (+ (car count) (cdr count)) 2)))
                       (else count))))
      (if (positive? beats)
          (make-music 'SequentialMusic
                      'elements
                      (list mark
                            (property-set 'Score 'tempoWholesPerMinute
                                          (vo:moment-mul
                                           (vo:make-moment beats)
                                           (vo:duration-length unit)))))
          mark))))

(define (context-create type id mods music)
  "@var{music} in a new context of @var{type} named @var{id} ('() for
none), changed by the context modifications @var{mods}."
  (context-specification type id mods music #t))

(define (context-find-or-create type id mods music)
  "@var{music} in the context of @var{type} named @var{id}, made when there
is none."
  (context-specification type id mods music #f))

(define (context-specification type id mods music create-new)
  (let ((m (make-music 'ContextSpeccedMusic
                       'context-type type
                       'element music
                       'property-operations mods)))
    (if create-new
        (vo:music-set-property! m 'create-new #t))
    (if (string? id)
        (vo:music-set-property! m 'context-id id))
    (located! m)))

;; M located where the parser stands: its iterator's messages point there.
(define (located! m)
  (let ((location (fluid-ref %location)))
    (if (vo:input-location? location)
        (vo:music-set-property! m 'origin location)))
  m)

(define (unrelativable-music music)
  "@var{music} protected from relative octave entry."
  (located! (make-music 'UnrelativableMusic 'element music)))

(define (partial-music-function entries)
  "The music function that completes the calls @var{entries}, each
(function . arguments-last-first), innermost call first: its arguments
are those the innermost call lacks, and each call's value is the last
argument of the next.  An entry may also be a property constructor, which
lacks the value.  #f when an entry failed."
  (define (complete? entry)
    (and (pair? entry) (procedure? (car entry)) (list? (cdr entry))))
  ;; A property constructor takes one argument more than it was given,
  ;; the value, and makes music.
  (define (signature entry)
    (if (vo:music-function? (car entry))
        (vo:music-function-signature (car entry))
        (cons vo:music? (make-list (1+ (length (cdr entry)))
                                   (lambda (value) #t)))))
  (and (pair? entries)
       (and-map complete? entries)
       (let* ((inner (car entries))
              (signature-inner (signature inner))
              (outer (car (last-pair entries)))
              (given (length (cdr inner))))
         (and (<= given (length (cdr signature-inner)))
              (vo:make-music-function
               (cons (car (signature outer))
                     (list-tail (cdr signature-inner) given))
               (lambda args
                 (let loop ((value (apply (car inner)
                                          (append (reverse (cdr inner)) args)))
                            (rest (cdr entries)))
                   (if (null? rest)
                       value
                       (loop (apply (caar rest)
                                    (reverse (cons value (cdar rest))))
                             (cdr rest))))))))))

(define (create-script x)
  "The post-event of the Scheme value @var{x} written after a direction:
a markup as a text script, post-event music as it is."
  (cond ((markup? x) (make-music 'TextScriptEvent 'text x))
        ((and (vo:music? x) (memq 'post-event (vo:music-property x 'types)))
         x)
        (else
         (let ((location (fluid-ref %location))
               (message (vo:gettext "post-event expected")))
           (if (vo:input-location? location)
               (vo:parser-error message location)
               (vo:parser-error message)))
         *unspecified*)))

(define create-script-function
  ;; Gives a post-event the direction written before a partial
  ;; application; #f for none.  Binaries without music make none.
  (and (defined? 'vo:make-music-function)
       (vo:make-music-function
        (list vo:event? (lambda (x) (or (not x) (integer? x))) vo:music?)
        (lambda (direction event)
          (if (and direction (memq 'post-event (vo:music-property event 'types)))
              (vo:music-set-property! event 'direction direction))
          event))))

(define (context-spec-music music context)
  "@var{music} applied in the nearest context of type @var{context}."
  (located! (make-music 'ContextSpeccedMusic 'context-type context
                        'element music)))

(define (property-override context path value)
  "Set the grob property path @var{path} (grob first) to @var{value},
in place of an override of the same path made before."
  (context-spec-music (located! (make-music 'OverrideProperty
                                            'symbol (car path)
                                            'grob-property-path (cdr path)
                                            'grob-value value
                                            'pop-first #t))
                      context))

(define (property-revert context path)
  "Undo the override of the grob property path @var{path}."
  (context-spec-music (located! (make-music 'RevertProperty
                                            'symbol (car path)
                                            'grob-property-path (cdr path)))
                      context))

(define (property-set context property value)
  (context-spec-music
   (located! (make-music 'PropertySet 'symbol property 'value value))
   context))

(define (property-unset context property)
  (context-spec-music (located! (make-music 'PropertyUnset 'symbol property))
                      context))

(define (context-change type id)
  "Move the current voice to the context of @var{type} named @var{id}."
  (located! (make-music 'ContextChange 'change-to-type type 'change-to-id id)))

(define (report-parse-error message)
  "Report @var{message} as an error of the running parse at the current
location."
  (let ((location (fluid-ref %location)))
    (if (vo:input-location? location)
        (vo:parser-error message location)
        (vo:parser-error message))))

(define repeat-music-types
  '(("volta" . VoltaRepeatedMusic)
    ("unfold" . UnfoldedRepeatedMusic)
    ("percent" . PercentRepeatedMusic)
    ("tremolo" . TremoloRepeatedMusic)))

(define (repeat type count music alternatives)
  "@var{music} repeated @var{count} times in the manner named by the string
@var{type}, with the list of music @var{alternatives} ('() for none).  An
unknown type is reported and leaves @var{music} alone."
  (let ((name (assoc-ref repeat-music-types type)))
    (if name
        (located! (make-music name
                              'element music
                              'repeat-count count
                              'elements alternatives))
        (begin
          (report-parse-error
           (format #f "~a `~a': ~a" (vo:gettext "unknown repeat type") type
                   (vo:gettext "must be volta, unfold, percent or tremolo")))
          music))))

(define (lyric-combine voice type music)
  "The lyrics @var{music} aligned to the voice named @var{voice}, a context
of @var{type} ('() for any)."
  (let ((m (located! (make-music 'LyricCombineMusic
                                 'elements (list music)
                                 'associated-context voice))))
    (if (symbol? type)
        (vo:music-set-property! m 'associated-context-type type))
    m))

;; The name given to a voice that lyrics follow: counted per parse, so
;; that one input always gives the same names.
(define unique-context-counts (make-weak-key-hash-table))

(define (next-unique-context-id)
  (let* ((key (or (fluid-ref %parser) unique-context-counts))
         (n (hashq-ref unique-context-counts key 0)))
    (hashq-set! unique-context-counts key (1+ n))
    (format #f "uniqueContext~a" n)))

(define (lyrics-voice music)
  "@var{music} as a context that lyrics can name: a context music with a
name keeps it, a new context without one gets one, other music goes into
a voice of its own."
  (if (eq? (vo:music-property music 'name) 'ContextSpeccedMusic)
      (let ((id (vo:music-property music 'context-id)))
        (cond ((and (string? id) (not (string-null? id))) music)
              ((eq? (vo:music-property music 'create-new) #t)
               (vo:music-set-property! music 'context-id
                                       (next-unique-context-id))
               music)
              (else (context-find-or-create 'Voice (next-unique-context-id)
                                            '() music))))
      (context-find-or-create 'Voice (next-unique-context-id) '() music)))

(define (add-lyrics music lyrics)
  "@var{music} sung to @var{lyrics}, a list of (lyrics-music . mods) in
written order: each lyrics in a new Lyrics context changed by its mods,
aligned to the voice of @var{music}."
  (let* ((voice (lyrics-voice music))
         (id (vo:music-property voice 'context-id))
         (type (vo:music-property voice 'context-type)))
    (make-music 'SimultaneousMusic
                'elements
                (cons voice
                      (map (lambda (entry)
                             (context-create 'Lyrics '() (cdr entry)
                                             (located!
                                              (lyric-combine id type
                                                             (car entry)))))
                           lyrics)))))
