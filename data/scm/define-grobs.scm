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
           ((allow-loose-spacing . #t)
            (axes . (0))
            (X-extent . ,(p 'vo:axis-group-interface::width))
            (before-line-breaking . ,(p 'vo:paper-column::before-line-breaking))
            (full-measure-extra-space . 1.0)
            (horizontal-skylines . ,(p 'vo:separation-item::calc-skylines))
            (keep-inside-line . #t)
            ;; The column engraver sets them only on the first and last
            ;; columns; without them no inner column could break.
            (line-break-permission . allow)
            (non-musical . #t)
            (page-break-permission . allow)
            (skyline-vertical-padding . 0.15)))
          (PaperColumn
           ((axes . (0))
            (X-extent . ,(p 'vo:axis-group-interface::width))
            (before-line-breaking . ,(p 'vo:paper-column::before-line-breaking))
            (horizontal-skylines . ,(p 'vo:separation-item::calc-skylines))
            (keep-inside-line . #t)
            (skyline-vertical-padding . 0.15)))
          (SpacingSpanner
           ((average-spacing-wishes . #t)
            (base-shortest-duration . ,(vo:make-moment 3/16))
            (common-shortest-duration
             . ,(p 'vo:spacing-spanner::calc-common-shortest-duration))
            (shortest-duration-space . 2.0)
            (spacing-increment . 1.2)
            (springs-and-rods . ,(p 'vo:spacing-spanner::set-springs))))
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
     (DynamicText Item dynamic-text-interface)
     (Fingering Item finger-interface)
     (Flag Item flag-interface)
     (KeySignature Item key-signature-interface)
     (LyricText Item lyric-syllable-interface)
     (NoteHead Item note-head-interface rhythmic-head-interface)
     (Rest Item rest-interface rhythmic-head-interface)
     (Script Item script-interface)
     (Slur Spanner slur-interface)
     (SpacingSpanner Spanner grob-interface spanner-interface
                     spacing-spanner-interface)
     (Stem Item stem-interface)
     (TextScript Item text-script-interface)
     (Tie Spanner tie-interface)
     (TimeSignature Item time-signature-interface)
     (NonMusicalPaperColumn Paper_column grob-interface item-interface
                            paper-column-interface axis-group-interface
                            separation-item-interface spaceable-grob-interface)
     (PaperColumn Paper_column grob-interface item-interface
                  paper-column-interface axis-group-interface
                  separation-item-interface spaceable-grob-interface)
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
