;;;; The grob definitions: each grob name with its default properties and
;;;; its meta entry (name, class, interfaces).  Loaded into (vora) by
;;;; vora.scm.

(define (native-procedure name)
  "The native procedure @var{name}, or #f in a binary without it."
  (let ((var (module-variable (current-module) name)))
    (and var (variable-ref var))))

;; The order of the break-aligned groups of a column, by break direction
;; + 1: end of line, unbroken, beginning of line.
(define break-align-orders
  #((left-edge ambitus breathing-sign clef cue-end-clef staff-bar
     key-cancellation key-signature time-signature cue-clef custos)
    (left-edge ambitus breathing-sign clef cue-end-clef staff-bar
     key-cancellation key-signature time-signature cue-clef custos)
    (left-edge ambitus breathing-sign clef key-cancellation key-signature
     time-signature staff-bar cue-clef custos)))

(define grob-description-properties
  ;; name -> (properties . more meta entries), for the rows that need them.
  (let ((p native-procedure))
    (if (not (p 'vo:system::height))
        '()
        `((BreakAlignGroup
           ((axes . (0))
            (break-align-anchor
             . ,(p 'vo:break-aligned-interface::calc-average-anchor))
            (break-align-anchor-alignment
             . ,(p 'vo:break-aligned-interface::calc-joint-anchor-alignment))
            (break-visibility
             . ,(p 'vo:break-aligned-interface::calc-break-visibility))
            (X-extent . ,(p 'vo:axis-group-interface::width))))
          (BreakAlignment
           ((axes . (0))
            (break-align-orders . ,break-align-orders)
            (non-musical . #t)
            (positioning-done
             . ,(p 'vo:break-alignment-interface::calc-positioning-done))
            (stacking-dir . 1)
            (X-extent . ,(p 'vo:axis-group-interface::width))))
          (LeftEdge
           ((break-align-anchor
             . ,(p 'vo:break-aligned-interface::calc-extent-aligned-anchor))
            (break-align-symbol . left-edge)
            (break-visibility . #(#t #f #t))
            (non-musical . #t)
            (space-alist . ((ambitus extra-space . 2.0)
                            (breathing-sign minimum-space . 0.0)
                            (clef extra-space . 0.8)
                            (cue-clef extra-space . 0.8)
                            (cue-end-clef extra-space . 0.8)
                            (custos extra-space . 0.0)
                            (key-cancellation extra-space . 0.0)
                            (key-signature extra-space . 0.8)
                            (staff-bar extra-space . 0.0)
                            (time-signature extra-space . 1.0)
                            (right-edge extra-space . 0.0)))
            (X-extent . (0 . 0))))
          (NonMusicalPaperColumn
           ((axes . (0))
            (X-extent . ,(p 'vo:axis-group-interface::width))
            (before-line-breaking . ,(p 'vo:paper-column::before-line-breaking))
            (non-musical . #t)))
          (PaperColumn
           ((axes . (0))
            (X-extent . ,(p 'vo:axis-group-interface::width))
            (before-line-breaking . ,(p 'vo:paper-column::before-line-breaking))))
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
     (BreakAlignGroup Item grob-interface item-interface axis-group-interface
                      break-aligned-interface)
     (BreakAlignment Item grob-interface item-interface axis-group-interface
                     break-alignment-interface)
     (Clef Item clef-interface)
     (DynamicText Item dynamic-text-interface)
     (Fingering Item finger-interface)
     (Flag Item flag-interface)
     (KeySignature Item key-signature-interface)
     (LeftEdge Item grob-interface item-interface break-aligned-interface)
     (LyricText Item lyric-syllable-interface)
     (NoteHead Item note-head-interface rhythmic-head-interface)
     (Rest Item rest-interface rhythmic-head-interface)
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
