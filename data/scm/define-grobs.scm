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
        `((BarLine
           ,(present-properties
             `((break-align-anchor
                . ,(p 'vo:break-aligned-interface::calc-extent-aligned-anchor))
               (break-align-symbol . staff-bar)
               (break-visibility . #(#t #t #t))
               (glyph . "|")
               (glyph-name . ,bar-line::calc-glyph-name)
               (hair-thickness . 1.6)
               (kern . 3.0)
               (non-musical . #t)
               (space-alist . ,prefatory-space-alist)
               (stencil . ,bar-line::print)
               (thick-thickness . 5.0)
               (X-extent . ,(p 'vo:grob::stencil-width))
               (Y-extent . ,(p 'vo:grob::stencil-height)))))
          (Clef
           ,(present-properties
             `((break-align-anchor
                . ,(p 'vo:break-aligned-interface::calc-extent-aligned-anchor))
               (break-align-symbol . clef)
               (break-visibility . #(#f #f #t))
               (glyph-name . ,(p 'vo:clef::calc-glyph-name))
               (non-musical . #t)
               (space-alist . ,prefatory-space-alist)
               (stencil . ,(p 'vo:clef::print))
               (X-extent . ,(p 'vo:grob::stencil-width))
               (Y-extent . ,(p 'vo:grob::stencil-height))
               (Y-offset . ,(p 'vo:staff-symbol-referencer::callback)))))
          (ClefModifier
           ,(present-properties
             `((break-visibility . ,clef-modifier::calc-break-visibility)
               (clef-alignments . ((G . (-0.2 . 0.1))
                                   (F . (-0.3 . -0.2))
                                   (C . (0 . 0))
                                   (percussion . (0 . 0))))
               (font-size . -4)
               (non-musical . #t)
               (padding . 0.2)
               (parent-alignment-X . ,(p 'vo:clef-modifier::calc-parent-alignment))
               (self-alignment-X . 0)
               (side-axis . 1)
               (stencil . ,(p 'vo:text-interface::print))
               (X-extent . ,(p 'vo:grob::stencil-width))
               (Y-extent . ,(p 'vo:grob::stencil-height)))))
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
                . ,(p 'vo:system::footnotes-after-line-breaking)))))
          (TimeSignature
           ,(present-properties
             `((break-align-anchor
                . ,(p 'vo:break-aligned-interface::calc-extent-aligned-anchor))
               (break-align-symbol . time-signature)
               (break-visibility . #(#t #t #t))
               (non-musical . #t)
               (space-alist . ,prefatory-space-alist)
               (stencil . ,time-signature::print)
               (style . numbered)
               (X-extent . ,(p 'vo:grob::stencil-width))
               (Y-extent . ,(p 'vo:grob::stencil-height)))))))))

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
     (BarLine Item grob-interface item-interface bar-line-interface
              break-aligned-interface)
     (Clef Item grob-interface item-interface clef-interface
           staff-symbol-referencer-interface break-aligned-interface
           font-interface)
     (ClefModifier Item grob-interface item-interface clef-modifier-interface
                   side-position-interface self-alignment-interface
                   font-interface text-interface)
     (DynamicText Item dynamic-text-interface)
     (Fingering Item finger-interface)
     (Flag Item flag-interface)
     (KeySignature Item key-signature-interface)
     (LyricText Item lyric-syllable-interface)
     (NoteHead Item note-head-interface rhythmic-head-interface)
     (Rest Item rest-interface rhythmic-head-interface)
     (Script Item script-interface)
     (Slur Spanner slur-interface)
     (Stem Item stem-interface)
     (TextScript Item text-script-interface)
     (Tie Spanner tie-interface)
     (TimeSignature Item grob-interface item-interface
                    time-signature-interface break-aligned-interface
                    font-interface)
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
