;;;; The grob definitions: each grob name with its default properties and
;;;; its meta entry (name, class, interfaces).  Loaded into (vora) by
;;;; vora.scm.

(define (native-procedure name)
  "The native procedure @var{name}, or #f in a binary without it."
  (let ((var (module-variable (current-module) name)))
    (and var (variable-ref var))))

;; Rhythmic heads and dots take their duration from the event that made
;; them.
(define (grob-event-duration grob)
  (let ((cause (vo:grob-property grob 'cause)))
    (and (vo:stream-event? cause)
         (let ((d (vo:event-property cause 'duration)))
           (and (vo:duration? d) d)))))

(define (rhythmic-head::calc-duration-log grob)
  "The duration log of the event that made @var{grob}, 2 without one."
  (let ((d (grob-event-duration grob)))
    (if d (vo:duration-log d) 2)))

(define (dots::calc-dot-count grob)
  "The dot count of the duration of the event that made the head of
@var{grob}, its Y parent."
  (let* ((head (vo:grob-parent grob 1))
         (d (and head (grob-event-duration head))))
    (if d (vo:duration-dot-count d) 0)))

(define grob-description-properties
  ;; name -> (properties . more meta entries), for the rows that need them.
  (let ((p native-procedure))
    (if (not (p 'vo:system::height))
        '()
        `((DotColumn
           ((axes . (0))
            (X-extent . ,(p 'vo:axis-group-interface::width))
            (positioning-done . ,(p 'vo:dot-column::calc-positioning-done))
            (direction . 1)))
          (Dots
           ((stencil . ,(p 'vo:dots::print))
            (X-extent . ,(p 'vo:grob::stencil-width))
            (Y-extent . ,(p 'vo:grob::stencil-height))
            (dot-count . ,dots::calc-dot-count)))
          (LedgerLineSpanner
           ((stencil . ,(p 'vo:ledger-line-spanner::print))
            (springs-and-rods . ,(p 'vo:ledger-line-spanner::set-spacing-rods))
            (length-fraction . 0.25)
            (minimum-length-fraction . 0.15)
            (gap . 0.1)
            (layer . 0)))
          (NonMusicalPaperColumn
           ((axes . (0))
            (X-extent . ,(p 'vo:axis-group-interface::width))
            (before-line-breaking . ,(p 'vo:paper-column::before-line-breaking))
            (non-musical . #t)))
          (NoteColumn
           ((axes . (0 1))
            (X-extent . ,(p 'vo:axis-group-interface::width))
            (Y-extent . ,(p 'vo:axis-group-interface::height))
            (ignore-collision . #f)))
          (NoteHead
           ((stencil . ,(p 'vo:note-head::print))
            (stem-attachment . ,(p 'vo:note-head::calc-stem-attachment))
            (X-offset . ,(p 'vo:note-head::stem-x-shift))
            (Y-offset . ,(p 'vo:staff-symbol-referencer::callback))
            (X-extent . ,(p 'vo:grob::stencil-width))
            (Y-extent . ,((p 'vo:make-unpure-pure-container)
                          (p 'vo:grob::stencil-height)
                          (p 'vo:grob::pure-stencil-height)))
            (extra-spacing-height
             . ,(p 'vo:note-head::include-ledger-line-height))
            (style . default)
            (duration-log . ,rhythmic-head::calc-duration-log)))
          (PaperColumn
           ((axes . (0))
            (X-extent . ,(p 'vo:axis-group-interface::width))
            (before-line-breaking . ,(p 'vo:paper-column::before-line-breaking))))
          (Rest
           ((stencil . ,(p 'vo:rest::print))
            (X-extent . ,(p 'vo:rest::width))
            (Y-extent . ,((p 'vo:make-unpure-pure-container)
                          (p 'vo:rest::height)
                          (p 'vo:rest::pure-height)))
            (Y-offset . ,(p 'vo:rest::y-offset-callback))
            (cross-staff . ,(p 'vo:rest::calc-cross-staff))
            (duration-log . ,rhythmic-head::calc-duration-log)
            (voiced-position . 4)
            (minimum-distance . 0.25)
            (style . default)))
          (System
           ((axes . (0 1))
            (X-extent . ,(p 'vo:axis-group-interface::width))
            (Y-extent . ,((p 'vo:make-unpure-pure-container)
                          (p 'vo:system::height)
                          (p 'vo:system::calc-pure-height))))
           (object-callbacks
            . ((vertical-skyline-elements
                . ,(p 'vo:system::vertical-skyline-elements))
               (pure-relevant-grobs . ,(p 'vo:system::calc-pure-relevant-grobs))
               (footnotes-before-line-breaking
                . ,(p 'vo:system::footnotes-before-line-breaking))
               (footnotes-after-line-breaking
                . ,(p 'vo:system::footnotes-after-line-breaking)))))))))

(define all-grob-descriptions
  (map
   (lambda (entry)
     (let* ((name (car entry))
            (extra (assq-ref grob-description-properties name))
            (props (if extra (car extra) '()))
            (more-meta (if extra (cdr extra) '())))
       `(,name
         ,@props
         (meta . ((name . ,name)
                  (class . ,(cadr entry))
                  (interfaces . ,(cddr entry))
                  ,@more-meta)))))
   '((Accidental Item accidental-interface)
     (Beam Spanner beam-interface)
     (Clef Item clef-interface)
     (DotColumn Item grob-interface item-interface axis-group-interface
                dot-column-interface side-position-interface)
     (Dots Item grob-interface item-interface dots-interface
           staff-symbol-referencer-interface font-interface)
     (DynamicText Item dynamic-text-interface)
     (Fingering Item finger-interface)
     (Flag Item flag-interface)
     (KeySignature Item key-signature-interface)
     (LedgerLineSpanner Spanner grob-interface spanner-interface
                        ledger-line-spanner-interface)
     (LyricText Item lyric-syllable-interface)
     (NoteColumn Item grob-interface item-interface axis-group-interface
                 note-column-interface)
     (NoteHead Item grob-interface item-interface rhythmic-head-interface
               note-head-interface ledgered-interface
               staff-symbol-referencer-interface font-interface)
     (Rest Item grob-interface item-interface rhythmic-head-interface
           rest-interface staff-symbol-referencer-interface font-interface)
     (Script Item script-interface)
     (Slur Spanner slur-interface)
     (Stem Item stem-interface)
     (TextScript Item text-script-interface)
     (Tie Spanner tie-interface)
     (TimeSignature Item time-signature-interface)
     (NonMusicalPaperColumn Paper_column grob-interface item-interface
                            paper-column-interface axis-group-interface)
     (PaperColumn Paper_column grob-interface item-interface
                  paper-column-interface axis-group-interface)
     (System System grob-interface spanner-interface system-interface
             axis-group-interface))))

;; A path starting with a grob name has no context; the table holds the
;; names, whose object properties are weak-keyed.
(for-each (lambda (entry) (set-object-property! (car entry) 'is-grob? #t))
          all-grob-descriptions)

;; The global context holds a property container per grob name.
(if (module-variable (current-module) 'vo:grob-properties?)
    (declare-property-types!
     'translation-type?
     (map (lambda (entry) (cons (car entry) vo:grob-properties?))
          all-grob-descriptions)))

(define (grob-properties-context-mod)
  "The operations that give each grob name its property container, for the
@code{Global} context definition."
  (vo:make-context-mod
   (map (lambda (entry)
          (list 'assign (car entry) (vo:make-grob-properties (cdr entry))))
        all-grob-descriptions)))
