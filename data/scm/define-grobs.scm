;;;; The grob definitions: each grob name with its default properties and
;;;; its meta entry (name, class, interfaces).  Loaded into (vora) by
;;;; vora.scm.

(define (native-procedure name)
  "The native procedure @var{name}, or #f in a binary without it."
  (let ((var (module-variable (current-module) name)))
    (and var (variable-ref var))))

(define grob-description-properties
  ;; name -> (properties . more meta entries), for the rows that need them.
  (let ((p native-procedure))
    (if (not (p 'vo:system::height))
        '()
        `((NonMusicalPaperColumn
           ((axes . (0))
            (X-extent . ,(p 'vo:axis-group-interface::width))
            (before-line-breaking . ,(p 'vo:paper-column::before-line-breaking))
            (line-break-permission . allow)
            (non-musical . #t)
            (page-break-permission . allow)))
          (PaperColumn
           ((axes . (0))
            (X-extent . ,(p 'vo:axis-group-interface::width))
            (before-line-breaking . ,(p 'vo:paper-column::before-line-breaking))))
          (StaffGrouper
           ((staff-staff-spacing
             . ((basic-distance . 9) (minimum-distance . 7) (padding . 1)
                (stretchability . 5)))
            (staffgroup-staff-spacing
             . ((basic-distance . 10.5) (minimum-distance . 8) (padding . 1)
                (stretchability . 9)))))
          (StaffSymbol
           ((break-align-symbols . (staff-bar break-alignment))
            (layer . 0)
            (ledger-line-thickness . (1.0 . 0.1))
            (line-count . 5)
            (stencil . ,(p 'vo:staff-symbol::print))
            (Y-extent . ,(p 'vo:staff-symbol::height))))
          (System
           ((axes . (0 1))
            (skyline-horizontal-padding . 0.1)
            (vertical-skylines . ,(p 'vo:axis-group-interface::combine-skylines))
            (X-extent . ,(p 'vo:axis-group-interface::width))
            (Y-extent . ,((p 'vo:make-unpure-pure-container)
                          (p 'vo:system::height)
                          (p 'vo:system::calc-pure-height))))
           (object-callbacks
            . ((vertical-skyline-elements
                . ,(p 'vo:system::vertical-skyline-elements))
               (pure-relevant-grobs . ,(p 'vo:system::calc-pure-relevant-grobs))
               (vertical-alignment . ,(p 'vo:system::get-vertical-alignment))
               (footnotes-before-line-breaking
                . ,(p 'vo:system::footnotes-before-line-breaking))
               (footnotes-after-line-breaking
                . ,(p 'vo:system::footnotes-after-line-breaking)))))
          (VerticalAlignment
           ((axes . (1))
            (positioning-done
             . ,(p 'vo:align-interface::align-to-minimum-distances))
            (stacking-dir . -1)
            (vertical-skylines . ,(p 'vo:axis-group-interface::combine-skylines))
            (X-extent . ,(p 'vo:axis-group-interface::width))
            (Y-extent . ,(p 'vo:axis-group-interface::height))))
          (VerticalAxisGroup
           ((adjacent-pure-heights
             . ,(p 'vo:axis-group-interface::adjacent-pure-heights))
            (axes . (1))
            (default-staff-staff-spacing
             . ((basic-distance . 9) (minimum-distance . 7) (padding . 1)
                (stretchability . 5)))
            (nonstaff-nonstaff-spacing . ((padding . 0.5)))
            (nonstaff-relatedstaff-spacing . ((padding . 0.5)))
            (nonstaff-unrelatedstaff-spacing . ((padding . 0.5)))
            (outside-staff-placement-directive . left-to-right-polite)
            (staff-staff-spacing
             . ,((p 'vo:make-unpure-pure-container)
                 (p 'vo:axis-group-interface::calc-staff-staff-spacing)
                 (p 'vo:axis-group-interface::calc-pure-staff-staff-spacing)))
            (stencil . ,(p 'vo:axis-group-interface::print))
            (vertical-skylines . ,(p 'vo:hara-kiri-group-spanner::calc-skylines))
            (X-extent . ,(p 'vo:axis-group-interface::width))
            (Y-extent . ,((p 'vo:make-unpure-pure-container)
                          (p 'vo:hara-kiri-group-spanner::y-extent)
                          (p 'vo:hara-kiri-group-spanner::pure-height))))
           (object-callbacks
            . ((pure-relevant-grobs
                . ,(p 'vo:axis-group-interface::calc-pure-relevant-grobs))
               (pure-Y-common . ,(p 'vo:axis-group-interface::calc-pure-y-common))
               (X-common . ,(p 'vo:axis-group-interface::calc-x-common))
               (Y-common . ,(p 'vo:axis-group-interface::calc-y-common)))))))))

(define (with-class-interfaces class interfaces)
  "@var{interfaces} after those that every grob of @var{class} has, each
once."
  (let loop ((l (append (cons 'grob-interface
                              (case class
                                ((Item) '(item-interface))
                                ((Spanner) '(spanner-interface))
                                ((Paper_column)
                                 '(item-interface paper-column-interface))
                                ((System) '(spanner-interface system-interface))
                                (else '())))
                        interfaces))
             (acc '()))
    (cond ((null? l) (reverse acc))
          ((memq (car l) acc) (loop (cdr l) acc))
          (else (loop (cdr l) (cons (car l) acc))))))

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
                  (interfaces . ,(with-class-interfaces (cadr entry)
                                                        (cddr entry)))
                  ,@more-meta)))))
   '((Accidental Item accidental-interface)
     (Beam Spanner beam-interface)
     (Clef Item clef-interface)
     (DynamicText Item dynamic-text-interface)
     (Fingering Item finger-interface)
     (Flag Item flag-interface)
     (KeySignature Item key-signature-interface)
     (LyricText Item lyric-syllable-interface)
     (NoteHead Item note-head-interface rhythmic-head-interface)
     (Rest Item rest-interface rhythmic-head-interface)
     (Script Item script-interface)
     (Slur Spanner slur-interface)
     (SpacingSpanner Spanner spacing-spanner-interface)
     (StaffSymbol Spanner grob-interface spanner-interface
                  staff-symbol-interface)
     (Stem Item stem-interface)
     (TextScript Item text-script-interface)
     (Tie Spanner tie-interface)
     (TimeSignature Item time-signature-interface)
     (NonMusicalPaperColumn Paper_column grob-interface item-interface
                            paper-column-interface axis-group-interface)
     (PaperColumn Paper_column grob-interface item-interface
                  paper-column-interface axis-group-interface)
     (StaffGrouper Spanner grob-interface spanner-interface
                   staff-grouper-interface)
     (System System grob-interface spanner-interface system-interface
             axis-group-interface)
     (VerticalAlignment Spanner grob-interface spanner-interface
                        align-interface axis-group-interface)
     (VerticalAxisGroup Spanner grob-interface spanner-interface
                        axis-group-interface
                        hara-kiri-group-spanner-interface))))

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
