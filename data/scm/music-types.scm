;;;; Music types, their properties and the event classes.  Loaded into
;;;; the system's module (vora) by vora.scm.

;;; Event classes: each class with its direct subclasses.
(define event-class-tree
  '((StreamEvent music-event
                 ;; The protocol of contexts and time steps.
                 CreateContext AnnounceNewContext RemoveContext ChangeParent
                 SetProperty UnsetProperty Override Revert Prepare OneTimeStep
                 Finish GraceChange)
    (music-event rhythmic-event script-event breathing-event
                 time-signature-event
                 fingering-event string-number-event tremolo-event
                 hyphen-event extender-event tempo-change-event tie-event
                 span-event percent-event double-percent-event
                 repeat-slash-event multi-measure-rest-event
                 multi-measure-text-event multi-measure-articulation-event
                 break-event label-event spacing-section-event
                 staff-span-event key-change-event alternative-event
                 laissez-vibrer-event repeat-tie-event
                 beam-forbid-event
                 completize-extender-event vowel-transition-event
                 absolute-dynamic-event break-span-event
                 glissando-event bend-after-event
                 mark-event note-grouping-event
                 pedal-event episema-event pes-or-flexa-event
                 arpeggio-event stroke-finger-event harmonic-event
                 apply-output-event footnote-event
                 annotate-output-event part-combine-event)
    (part-combine-event solo-one-event solo-two-event unisono-event)
    (break-span-event break-dynamic-span-event)
    (break-event line-break-event page-break-event page-turn-event)
    (rhythmic-event melodic-event rest-event skip-event lyric-event
                    bass-figure-event)
    (melodic-event note-event cluster-note-event)
    (script-event articulation-event text-script-event)
    (span-event slur-event phrasing-slur-event beam-event span-dynamic-event
                tuplet-span-event text-span-event trill-span-event
                tremolo-span-event ligature-event)
    (span-dynamic-event crescendo-event decrescendo-event)
    (pedal-event sustain-event sostenuto-event una-corda-event)))

;; Each class to itself and its ancestors up to StreamEvent.
(define event-class-ancestry
  (let ((table (make-hash-table 61)))
    (define (walk class ancestors)
      (let ((line (cons class ancestors)))
        (hashq-set! table class line)
        (for-each (lambda (sub) (walk sub line))
                  (or (assq-ref event-class-tree class) '()))))
    (walk 'StreamEvent '())
    table))

(define (vo:make-event-class class)
  "The list of @var{class} and its ancestors, the class itself first.  An
unknown class gives the class alone."
  (or (hashq-ref event-class-ancestry class) (list class)))

;;; Scaling factors.
(define (fraction? x)
  "Is @var{x} a pair of positive exact integers (numerator . denominator)?"
  (and (pair? x) (exact-integer? (car x)) (exact-integer? (cdr x))
       (positive? (car x)) (positive? (cdr x))))

(define (rational-or-procedure? x)
  "Is @var{x} an exact rational number or a procedure?"
  (or (procedure? x) (and (rational? x) (exact? x))))

(define (scale? x)
  "Is @var{x} a non-negative rational, fraction, or moment?"
  (cond ((and (rational? x) (exact? x)) (not (negative? x)))
        ((pair? x) (and (exact-integer? (car x)) (exact-integer? (cdr x))
                        (>= (car x) 0) (> (cdr x) 0)))
        ((vo:moment? x) (scale? (vo:moment-main x)))
        (else #f)))

(define (grace-settings? x)
  "Is @var{x} a list of (context grob property-path value) entries, the
path a symbol or a list of symbols?"
  (define (setting? e)
    (and (list? e) (= (length e) 4)
         (symbol? (car e)) (symbol? (cadr e))
         (let ((path (caddr e)))
           (or (symbol? path)
               (and (pair? path) (list? path) (and-map symbol? path))))))
  (and (list? x) (and-map setting? x)))
(set-procedure-property! grace-settings? 'type-name "grace settings list")

(define (scale->factor x)
  "The exact rational of the scaling factor @var{x}."
  (cond ((rational? x) x)
        ((pair? x) (/ (car x) (cdr x)))
        (else (vo:moment-main x))))

;;; Property type predicates.  The symbols are held here: object
;;; properties are weak-keyed, and a symbol nobody holds may vanish.
(define declared-property-symbols '())

(define (positive-moment? x)
  "A moment whose main part is positive and finite."
  (and (vo:moment? x)
       (let ((m (vo:moment-main x)))
         (and (exact? m) (positive? m)))))

(define (declare-property-types! kind table)
  (for-each (lambda (entry)
              (set-object-property! (car entry) kind (cdr entry))
              (set! declared-property-symbols
                    (cons (car entry) declared-property-symbols)))
            table))

(declare-property-types!
 'music-type?
 `((absolute-octave . ,integer?)
   (automatically-numbered . ,boolean?)
   (footnote-text . ,(lambda (x) (or (string? x) (markup? x))))
   (X-offset . ,real?)
   (Y-offset . ,real?)
   (alteration . ,number?)
   (alternative-dir . ,integer?)
   (alternative-increment . ,integer?)
   (articulation-type . ,(lambda (x) (or (string? x) (symbol? x))))
   (articulations . ,vo:music-list?)
   (augmented . ,boolean?)
   (augmented-slash . ,boolean?)
   (bass . ,boolean?)
   (bracket-start . ,boolean?)
   (bracket-stop . ,boolean?)
   (associated-context . ,string?)
   (break-penalty . ,number?)
   (break-permission . ,(lambda (x) (or (symbol? x) (null? x))))
   (associated-context-type . ,symbol?)
   (change-to-id . ,string?)
   (change-to-type . ,symbol?)
   (context-id . ,string?)
   (context-type . ,symbol?)
   (context-change-list . ,list?)
   (create-new . ,boolean?)
   (elements-callback . ,procedure?)
   (grob-property . ,symbol?)
   (inversion . ,boolean?)
   (iterator-ctor . ,procedure?)
   (octavation . ,integer?)
   (once . ,boolean?)
   (parenthesize . ,boolean?)
   (pop-first . ,boolean?)
   (procedure . ,procedure?)
   (quoted-context-id . ,string?)
   (quoted-context-type . ,symbol?)
   (quoted-events . ,vector?)
   (quoted-transposition . ,vo:pitch?)
   (search-direction . ,integer?)
   (slash-count . ,integer?)
   (tweaks . ,list?)
   (denominator . ,integer?)
   (diminished . ,boolean?)
   (digit . ,integer?)
   (direction . ,integer?)
   (duration . ,vo:duration?)
   (drum-type . ,symbol?)
   (element . ,vo:music?)
   (elements . ,vo:music-list?)
   (error-found . ,boolean?)
   (figure . ,integer?)
   (grob-property-path . ,list?)
   (grob-value . ,(lambda (x) #t))
   (label . ,(lambda (x) (or (number? x) (markup? x))))
   (length . ,vo:moment?)
   (length-callback . ,procedure?)
   (metronome-count . ,(lambda (x) (or (number? x) (pair? x))))
   (midi-extra-velocity . ,integer?)
   (midi-length . ,procedure?)
   (music-cause . ,vo:music?)
   (name . ,symbol?)
   (no-continuation . ,boolean?)
   (numerator . ,integer?)
   (origin . ,vo:input-location?)
   (page-label . ,symbol?)
   (pitch . ,vo:pitch?)
   (pitch-alist . ,list?)
   (property-operations . ,list?)
   (repeat-count . ,integer?)
   (span-direction . ,integer?)
   (span-text . ,(lambda (x) (markup? x)))
   (delta-step . ,real?)
   (span-type . ,symbol?)
   (scaling-out-of-range . ,boolean?)
   (start-callback . ,procedure?)
   (string-number . ,integer?)
   (symbol . ,symbol?)
   (tempo-unit . ,vo:duration?)
   (text . ,(lambda (x) (or (string? x) (markup? x))))
   (to-relative-callback . ,procedure?)
   (tonic . ,vo:pitch?)
   (tremolo-type . ,integer?)
   (types . ,list?)
   (untransposable . ,boolean?)
   (value . ,(lambda (x) #t))
   (void . ,boolean?)))

(declare-property-types!
 'translation-type?
 `((alignAboveContext . ,string?)
   (alignBelowContext . ,string?)
   (alternativeRestores . ,symbol-list?)
   (associatedVoice . ,string?)
   (associatedVoiceType . ,symbol?)
   (barCheckLastFail . ,vo:moment?)
   (beamMelismaBusy . ,boolean?)
   (completionBusy . ,boolean?)
   (completionFactor . ,rational-or-procedure?)
   (completionUnit . ,vo:moment?)
   (createSpacing . ,boolean?)
   (doubleSlurs . ,boolean?)
   (barCheckSynchronize . ,boolean?)
   (finalizations . ,list?)
   (followVoice . ,boolean?)
   (forbidBreak . ,boolean?)
   (hasAxisGroup . ,boolean?)
   (hasStaffSpacing . ,boolean?)
   (ignoreBarChecks . ,boolean?)
   (ignoreMelismata . ,boolean?)
   (includeGraceNotes . ,boolean?)
   (instrumentTransposition . ,vo:pitch?)
   (keepAliveInterfaces . ,symbol-list?)
   (midiBalance . ,real?)
   (midiChorusLevel . ,real?)
   (midiExpression . ,real?)
   (midiInstrument . ,string?)
   (midiMergeUnisons . ,boolean?)
   (midiPanPosition . ,real?)
   (midiReverbLevel . ,real?)
   (internalBarNumber . ,integer?)
   (partialBusy . ,boolean?)
   (proportionalNotationDuration . ,vo:moment?)
   (quotedCueEventTypes . ,symbol-list?)
   (quotedEventTypes . ,symbol-list?)
   (repeatCommands . ,list?)
   (restCompletionBusy . ,boolean?)
   (slurMelismaBusy . ,boolean?)
   (stavesFound . ,list?)
   (stemLeftBeamCount . ,integer?)
   (stemRightBeamCount . ,integer?)
   (stringTunings . ,list?)
   (tieMelismaBusy . ,boolean?)
   (tieWaitForNote . ,boolean?)
   (timing . ,boolean?)
   (topLevelAlignment . ,boolean?)
   (tupletFullLength . ,boolean?)
   (tupletFullLengthNote . ,boolean?)
   (tupletSpannerDuration . ,vo:moment?)
   (measureLength . ,vo:moment?)
   (measurePosition . ,vo:moment?)
   (melismaBusy . ,boolean?)
   (melismaBusyProperties . ,symbol-list?)
   (middleCClefPosition . ,number?)
   (middleCCuePosition . ,number?)
   (middleCOffset . ,number?)
   (middleCPosition . ,number?)
   (minimumPageTurnLength . ,vo:moment?)
   (minimumRepeatLengthForPageTurn . ,vo:moment?)
   ;; Piano pedals.
   (pedalSustainStyle . ,symbol?)
   (pedalSostenutoStyle . ,symbol?)
   (pedalUnaCordaStyle . ,symbol?)
   (pedalSustainStrings . ,list?)
   (pedalSostenutoStrings . ,list?)
   (pedalUnaCordaStrings . ,list?)
   (repeatCountVisibility . ,procedure?)
   (drumStyleTable . ,hash-table?)
   (graceSettings . ,grace-settings?)
   (gridInterval . ,positive-moment?)
   (partCombineTextsOnNote . ,boolean?)
   (printPartCombineTexts . ,boolean?)
   (shapeNoteStyles . ,vector?)
   (squashedPosition . ,number?)
   (staffLineLayoutFunction . ,procedure?)
   (tonic . ,vo:pitch?)
   (tempoWholesPerMinute . ,vo:moment?)))

;; What the score-level translators leave for the book.
(if (module-variable (current-module) 'vo:music-output?)
    (declare-property-types! 'translation-type?
                             `((output . ,vo:music-output?))))
(if (module-variable (current-module) 'vo:context?)
    (declare-property-types! 'translation-type?
                             `((associatedVoiceContext . ,vo:context?))))
;; The columns of the current time step.
(if (module-variable (current-module) 'vo:grob?)
    (declare-property-types! 'translation-type?
                             `((currentCommandColumn . ,vo:grob?)
                               (currentMusicalColumn . ,vo:grob?))))
;; markup? comes with the markup files, loaded later.
(declare-property-types! 'translation-type?
                         `((instrumentName . ,(lambda (x) (markup? x)))
                           (instrumentCueName . ,(lambda (x) (markup? x)))
                           (ottavation . ,(lambda (x) (markup? x)))
                           (aDueText . ,(lambda (x) (markup? x)))
                           (soloText . ,(lambda (x) (markup? x)))
                           (soloIIText . ,(lambda (x) (markup? x)))))

;;; Repeats.
(define (unfold-repeat-elements music)
  "The elements of the unfolded repeat @var{music}: the body once per
repetition, each followed by its alternative; the first alternative
serves the repetitions that the others leave."
  (let* ((body (vo:music-property music 'element))
         (alts (filter vo:music? (let ((a (vo:music-property music 'elements)))
                                   (if (list? a) a '()))))
         (count (vo:repeat-count-within-limit music))
         (n (length alts)))
    (if (not (vo:music? body))
        '()
        (let loop ((i 0) (acc '()))
          (if (>= i count)
              (reverse acc)
              (let* ((k (max 0 (- i (max 0 (- count n)))))
                     (acc (cons body acc)))
                (loop (1+ i) (if (< k n) (cons (list-ref alts k) acc) acc))))))))

(define (multi-measure-rest-elements music)
  "One chord holding the rest of @var{music} and its post-events: texts and
articulations become those of a multi-measure rest."
  (define (copy-props from to props)
    (for-each (lambda (p)
                (let ((v (vo:music-property from p)))
                  (if (not (null? v)) (vo:music-set-property! to p v))))
              props)
    to)
  (define (convert e)
    (let ((types (vo:music-property e 'types)))
      (cond ((not (list? types)) e)
            ((memq 'text-script-event types)
             (copy-props e (make-music 'MultiMeasureTextEvent)
                         '(text direction tweaks origin)))
            ((memq 'articulation-event types)
             (copy-props e (make-music 'MultiMeasureArticulationEvent)
                         '(articulation-type direction tweaks origin)))
            (else e))))
  (let ((rest (copy-props music (make-music 'MultiMeasureRestEvent)
                          '(duration origin)))
        (posts (vo:music-property music 'articulations)))
    (list (make-music 'EventChord
                      'elements
                      (cons rest (map convert (filter vo:music?
                                                      (if (list? posts)
                                                          posts
                                                          '()))))))))

(define (music-duration-logs music)
  "The duration logs of the rhythmic events in @var{music}, in order."
  (let ((d (vo:music-property music 'duration))
        (e (vo:music-property music 'element))
        (es (vo:music-property music 'elements)))
    (append (if (vo:duration? d) (list (vo:duration-log d)) '())
            (if (vo:music? e) (music-duration-logs e) '())
            (if (list? es)
                (apply append (map music-duration-logs (filter vo:music? es)))
                '()))))

(define (calc-repeat-slash-count music)
  "The number of slashes of a beat repeat of @var{music}: from its
durations when they are all the same, else 0."
  (let ((logs (music-duration-logs music)))
    (if (and (pair? logs) (null? (filter (lambda (l) (not (= l (car logs)))) logs)))
        (max 1 (- (car logs) 2))
        0)))

(define (tremolo::get-music-list music)
  "The music that the tremolo @var{music} plays: its body written once,
each rhythmic event lasting the repeat count times its length.  One note
or chord carries a stem tremolo; more are bracketed by a tremolo span."
  (let ((body (vo:music-property music 'element))
        (n (vo:repeat-count-within-limit music))
        (origin (vo:music-property music 'origin))
        (warned #f))
    (define (warn-once)
      (if (not warned)
          (let ((msg (vo:gettext "tremolo repeat count ~a cannot be written as note values")))
            (set! warned #t)
            (if (vo:input-location? origin)
                (vo:input-warning origin msg n)
                (vo:warning msg n)))))
    ;; The log drop k with n = 2^k, or #f.
    (define (power-of-two k m)
      (cond ((= m 1) k)
            ((even? m) (power-of-two (1+ k) (quotient m 2)))
            (else #f)))
    (define (scale d)
      (let* ((log (vo:duration-log d))
             (dots (vo:duration-dot-count d))
             (f (vo:duration-factor d))
             (k (power-of-two 0 n))
             (k3 (and (= (modulo n 3) 0) (power-of-two 1 (quotient n 3)))))
        (cond (k (vo:make-duration (- log k) dots (car f) (cdr f)))
              ((and k3 (= dots 0)) (vo:make-duration (- log k3) 1 (car f) (cdr f)))
              (else (warn-once)
                    (vo:make-duration log dots (* n (car f)) (cdr f))))))
    (define (of-type? m type)
      (let ((types (vo:music-property m 'types)))
        (and (list? types) (memq type types) #t)))
    (define (rhythmic? m) (of-type? m 'rhythmic-event))
    (define (scale! m)
      (let ((d (vo:music-property m 'duration))
            (e (vo:music-property m 'element))
            (es (vo:music-property m 'elements)))
        (if (and (vo:duration? d) (rhythmic? m))
            (vo:music-set-property! m 'duration (scale d)))
        (if (vo:music? e) (scale! e))
        (if (list? es) (for-each scale! (filter vo:music? es)))))
    (define (written-log m)
      (let ((logs (music-duration-logs m)))
        (if (pair? logs) (car logs) 2)))
    (define (tremolo-type m)
      (expt 2 (max 0 (written-log m))))
    (define (with-origin m)
      (if (vo:input-location? origin) (vo:music-set-property! m 'origin origin))
      m)
    (define (add-post-event! m ev)
      (let* ((chord? (of-type? m 'event-chord))
             (key (if chord? 'elements 'articulations))
             (old (vo:music-property m key)))
        (vo:music-set-property! m key (append (if (list? old) old '()) (list ev)))))
    (if (or (not (vo:music? body)) (< n 1))
        '()
        (let* ((copy (vo:music-deep-copy body))
               (seq? (of-type? copy 'sequential-music))
               (elts (if seq?
                         (filter vo:music? (let ((es (vo:music-property copy 'elements)))
                                             (if (list? es) es '())))
                         (list copy))))
          (if (= (length elts) 1)
              (let* ((e (car elts))
                     (type (tremolo-type e)))
                (scale! e)
                (add-post-event! e (with-origin (make-music 'TremoloEvent
                                                            'tremolo-type type)))
                (list e))
              (let ((type (if (pair? elts) (tremolo-type (car elts)) 4)))
                (for-each scale! elts)
                (append
                 (list (with-origin (make-music 'TremoloSpanEvent
                                                'span-direction -1
                                                'tremolo-type type
                                                'repeat-count n)))
                 elts
                 (list (with-origin (make-music 'TremoloSpanEvent
                                                'span-direction 1))))))))))

;; An iterator constructor, or #f in a program built without iterators.
(define (iterator name)
  (let ((v (module-variable (current-module) name)))
    (and v (variable-ref v))))

;;; Music types: name, then the immutable properties of its music.
(define music-descriptions
  `((AbsoluteDynamicEvent
     (types . (post-event event absolute-dynamic-event)))
    (ArpeggioEvent
     (types . (post-event event arpeggio-event)))
    (ArticulationEvent
     (types . (post-event event articulation-event)))
    (BarCheck
     (iterator-ctor . ,(iterator 'vo:bar-check-iterator::constructor))
     (types . (bar-check)))
    (BassFigureEvent
     (iterator-ctor . ,(iterator 'vo:rhythmic-music-iterator::constructor))
     (types . (event rhythmic-event bass-figure-event)))
    (AnnotateOutputEvent
     (types . (post-event event annotate-output-event)))
    (ApplyOutputEvent
     (types . (event apply-output-event)))
    (BreathingEvent
     (types . (event breathing-event)))
    (ContextChange
     (iterator-ctor . ,(iterator 'vo:change-iterator::constructor))
     (types . (translator-change-instruction)))
    (BeamEvent
     (types . (post-event event beam-event span-event)))
    (BeamForbidEvent
     (types . (post-event event beam-forbid-event)))
    (ContextSpeccedMusic
     (iterator-ctor . ,(iterator 'vo:context-specced-music-iterator::constructor))
     (length-callback . ,vo:music-wrapper::length-callback)
     (start-callback . ,vo:music-wrapper::start-callback)
     (types . (context-specification music-wrapper-music)))
    (BendAfterEvent
     (types . (post-event event bend-after-event)))
    (BreakDynamicSpanEvent
     (types . (post-event event break-span-event break-dynamic-span-event)))
    (GlissandoEvent
     (types . (post-event event glissando-event)))
    (CrescendoEvent
     (types . (post-event event crescendo-event span-dynamic-event span-event)))
    (DecrescendoEvent
     (types . (post-event event decrescendo-event span-dynamic-event span-event)))
    (NoteGroupingEvent
     (types . (post-event event note-grouping-event)))
    ;; Not a post-event: a start before the first note happens at its
    ;; moment, a stop after the last note at the next one.
    (LigatureEvent
     (types . (event span-event ligature-event)))
    (TextSpanEvent
     (types . (post-event event span-event text-span-event)))
    (TrillSpanEvent
     (types . (post-event event span-event trill-span-event)))
    (SustainEvent
     (types . (post-event event pedal-event sustain-event)))
    (SostenutoEvent
     (types . (post-event event pedal-event sostenuto-event)))
    (UnaCordaEvent
     (types . (post-event event pedal-event una-corda-event)))
    (EpisemaEvent
     (types . (post-event event episema-event)))
    ;; Heard by chant ligatures; the prefix commands mark the heads instead.
    (PesOrFlexaEvent
     (types . (event pes-or-flexa-event)))
    (EventChord
     (iterator-ctor . ,(iterator 'vo:event-chord-iterator::constructor))
     (length-callback . ,vo:music-sequence::event-chord-length-callback)
     (start-callback . ,vo:music-sequence::minimum-start-callback)
     (to-relative-callback . ,vo:music-sequence::event-chord-relative-callback)
     (types . (event-chord simultaneous-music)))
    (ExtenderEvent
     (types . (post-event event extender-event)))
    (CompletizeExtenderEvent
     (types . (event completize-extender-event)))
    (FingeringEvent
     (types . (post-event event fingering-event)))
    (HarmonicEvent
     (types . (post-event event harmonic-event)))
    (GraceMusic
     (iterator-ctor . ,(iterator 'vo:grace-iterator::constructor))
     (length . ,(vo:make-moment 0))
     (start-callback . ,vo:grace-music::start-callback)
     (types . (grace-music music-wrapper-music)))
    (HyphenEvent
     (types . (post-event event hyphen-event)))
    (KeyChangeEvent
     (types . (event key-change-event)))
    (LabelEvent
     (types . (event label-event)))
    (LaissezVibrerEvent
     (types . (post-event event laissez-vibrer-event)))
    (LineBreakEvent
     (types . (event line-break-event break-event)))
    (LyricCombineMusic
     (iterator-ctor . ,(iterator 'vo:lyric-combine-music-iterator::constructor))
     (length-callback . ,vo:lyric-combine-music::length-callback)
     (types . (lyric-combine-music)))
    (LyricEvent
     (iterator-ctor . ,(iterator 'vo:rhythmic-music-iterator::constructor))
     (types . (event rhythmic-event lyric-event)))
    (VowelTransitionEvent
     (types . (post-event event vowel-transition-event)))
    (MultiMeasureRestMusic
     (iterator-ctor . ,(iterator 'vo:sequential-iterator::constructor))
     (elements-callback . ,multi-measure-rest-elements)
     (types . (multi-measure-rest)))
    (MultiMeasureRestEvent
     (types . (event multi-measure-rest-event)))
    (MultiMeasureTextEvent
     (types . (post-event event multi-measure-text-event)))
    (MultiMeasureArticulationEvent
     (types . (post-event event multi-measure-articulation-event)))
    (ApplyContext
     (iterator-ctor . ,(iterator 'vo:apply-context-iterator::constructor))
     (types . (apply-context)))
    (AlternativeEvent
     (types . (event alternative-event)))
    (AutoChangeMusic
     (iterator-ctor . ,(iterator 'vo:auto-change-iterator::constructor))
     (length-callback . ,vo:music-wrapper::length-callback)
     (start-callback . ,vo:music-wrapper::start-callback)
     (types . (music-wrapper-music auto-change-instruction)))
    (DoublePercentEvent
     (types . (event double-percent-event)))
    (PageBreakEvent
     (types . (event page-break-event break-event)))
    (PageTurnEvent
     (types . (event page-turn-event break-event)))
    (PartCombineMusic
     (iterator-ctor . ,(iterator 'vo:part-combine-iterator::constructor))
     (length-callback . ,vo:music-sequence::maximum-length-callback)
     (start-callback . ,vo:music-sequence::minimum-start-callback)
     (types . (part-combine-music)))
    (PartCombinePartMusic
     (iterator-ctor . ,(iterator 'vo:part-combine-part-iterator::constructor))
     (length-callback . ,vo:music-wrapper::length-callback)
     (start-callback . ,vo:music-wrapper::start-callback)
     (types . (music-wrapper-music part-combine-part-music)))
    (PartCombineEvent
     (types . (event part-combine-event)))
    (PartialSet
     (iterator-ctor . ,(iterator 'vo:partial-iterator::constructor))
     (length . ,(vo:make-moment 0))
     (types . (partial-set)))
    (PercentEvent
     (types . (event percent-event)))
    (QuoteMusic
     (iterator-ctor . ,(iterator 'vo:quote-iterator::constructor))
     (length-callback . ,vo:music-wrapper::length-callback)
     (start-callback . ,vo:music-wrapper::start-callback)
     (types . (music-wrapper-music quote-music)))
    (RepeatTieEvent
     (types . (post-event event repeat-tie-event)))
    (RepeatSlashEvent
     (types . (event repeat-slash-event)))
    (TupletSpanEvent
     (types . (post-event event tuplet-span-event span-event)))
    (Music
     (types . ()))
    (ClusterNoteEvent
     (iterator-ctor . ,(iterator 'vo:rhythmic-music-iterator::constructor))
     (types . (event cluster-note-event melodic-event rhythmic-event)))
    (NoteEvent
     (iterator-ctor . ,(iterator 'vo:rhythmic-music-iterator::constructor))
     (types . (event note-event rhythmic-event melodic-event)))
    (OverrideProperty
     (iterator-ctor . ,(iterator 'vo:push-property-iterator::constructor))
     (types . (layout-instruction-event override-property-event)))
    (PercentRepeatedMusic
     (iterator-ctor . ,(iterator 'vo:percent-repeat-iterator::constructor))
     (length-callback . ,vo:repeated-music::unfolded-music-length)
     (start-callback . ,vo:repeated-music::first-start)
     (types . (repeated-music percent-repeated-music)))
    (PhrasingSlurEvent
     (types . (post-event event phrasing-slur-event span-event)))
    (PostEvents
     (types . (post-event post-event-wrapper)))
    (PropertySet
     (iterator-ctor . ,(iterator 'vo:property-iterator::constructor))
     (types . (layout-instruction-event property-set-event)))
    (PropertyUnset
     (iterator-ctor . ,(iterator 'vo:property-unset-iterator::constructor))
     (types . (layout-instruction-event property-unset-event)))
    (RelativeOctaveCheck
     (to-relative-callback . ,vo:relative-octave-check::relative-callback)
     (types . (relative-octave-check)))
    (RelativeOctaveMusic
     (iterator-ctor . ,(iterator 'vo:music-wrapper-iterator::constructor))
     (length-callback . ,vo:music-wrapper::length-callback)
     (start-callback . ,vo:music-wrapper::start-callback)
     (to-relative-callback . ,vo:relative-octave-music::relative-callback)
     (types . (music-wrapper-music relative-octave-music)))
    (RestEvent
     (iterator-ctor . ,(iterator 'vo:rhythmic-music-iterator::constructor))
     (types . (event rest-event rhythmic-event)))
    (RevertProperty
     (iterator-ctor . ,(iterator 'vo:pop-property-iterator::constructor))
     (types . (layout-instruction-event revert-property-event)))
    (SequentialMusic
     (iterator-ctor . ,(iterator 'vo:sequential-iterator::constructor))
     (elements-callback . ,(lambda (m) (vo:music-property m 'elements)))
     (length-callback . ,vo:music-sequence::cumulative-length-callback)
     (start-callback . ,vo:music-sequence::first-start-callback)
     (types . (sequential-music)))
    (SimultaneousMusic
     (iterator-ctor . ,(iterator 'vo:simultaneous-music-iterator::constructor))
     (length-callback . ,vo:music-sequence::maximum-length-callback)
     (start-callback . ,vo:music-sequence::minimum-start-callback)
     (to-relative-callback . ,vo:music-sequence::simultaneous-relative-callback)
     (types . (simultaneous-music)))
    (SoloOneEvent
     (types . (event part-combine-event solo-one-event)))
    (SoloTwoEvent
     (types . (event part-combine-event solo-two-event)))
    (SkipEvent
     (iterator-ctor . ,(iterator 'vo:rhythmic-music-iterator::constructor))
     (types . (event skip-event rhythmic-event)))
    (SlurEvent
     (types . (post-event event slur-event span-event)))
    (SpacingSectionEvent
     (types . (event spacing-section-event)))
    (StaffSpanEvent
     (types . (event staff-span-event)))
    (StringNumberEvent
     (types . (post-event event string-number-event)))
    (FootnoteEvent
     (types . (event footnote-event)))
    (MarkEvent
     (types . (event mark-event)))
    (TempoChangeEvent
     (types . (event tempo-change-event)))
    (StrokeFingerEvent
     (types . (post-event event stroke-finger-event)))
    (TextScriptEvent
     (types . (post-event event text-script-event)))
    (TimeScaledMusic
     (iterator-ctor . ,(iterator 'vo:tuplet-iterator::constructor))
     (length-callback . ,vo:music-wrapper::length-callback)
     (start-callback . ,vo:music-wrapper::start-callback)
     (types . (time-scaled-music music-wrapper-music)))
    (TimeSignatureEvent
     (types . (event time-signature-event)))
    (TieEvent
     (types . (post-event event tie-event)))
    (TremoloEvent
     (types . (post-event event tremolo-event)))
    (TremoloSpanEvent
     (types . (event span-event tremolo-span-event)))
    (TremoloRepeatedMusic
     (iterator-ctor . ,(iterator 'vo:chord-tremolo-iterator::constructor))
     (length-callback . ,vo:repeated-music::unfolded-music-length)
     (start-callback . ,vo:repeated-music::first-start)
     (types . (repeated-music tremolo-repeated-music)))
    (UnisonoEvent
     (types . (event part-combine-event unisono-event)))
    (UnfoldedRepeatedMusic
     (iterator-ctor . ,(iterator 'vo:sequential-iterator::constructor))
     (elements-callback . ,unfold-repeat-elements)
     (length-callback . ,vo:repeated-music::unfolded-music-length)
     (start-callback . ,vo:repeated-music::minimum-start)
     (types . (repeated-music unfolded-repeated-music)))
    (UnrelativableMusic
     (iterator-ctor . ,(iterator 'vo:music-wrapper-iterator::constructor))
     (length-callback . ,vo:music-wrapper::length-callback)
     (start-callback . ,vo:music-wrapper::start-callback)
     (to-relative-callback . ,vo:relative-octave-music::no-relative-callback)
     (types . (music-wrapper-music unrelativable-music)))
    (VoiceSeparator
     (types . (voice-separator)))
    (VoltaRepeatedMusic
     (iterator-ctor . ,(iterator 'vo:volta-repeat-iterator::constructor))
     (elements-callback . ,(lambda (m) (vo:music-property m 'elements)))
     (length-callback . ,vo:repeated-music::volta-music-length)
     (start-callback . ,vo:repeated-music::minimum-start)
     (types . (repeated-music volta-repeated-music)))))

;; Each music type to its immutable alist, the name first.
(define music-name-to-property-table
  (let ((table (make-hash-table 61)))
    (for-each (lambda (desc)
                (hashq-set! table (car desc)
                            (cons (cons 'name (car desc)) (cdr desc))))
              music-descriptions)
    table))

(define (make-music name . music-properties)
  "A music expression of type @var{name} with the properties given as
alternating symbols and values in @var{music-properties}."
  (let ((props (hashq-ref music-name-to-property-table name)))
    (if (not props)
        (error "make-music: unknown music type:" name))
    (let ((m (vo:make-music props)))
      (let set-props ((rest music-properties))
        (if (and (pair? rest) (pair? (cdr rest)))
            (begin
              (vo:music-set-property! m (car rest) (cadr rest))
              (set-props (cddr rest)))))
      m)))

(define (make-span-event type span-dir)
  "An event of the music type @var{type} that starts (@var{span-dir} -1)
or stops (1) a span."
  (make-music type 'span-direction span-dir))
