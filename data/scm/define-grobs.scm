;;;; The grob definitions: each grob name with its default properties and
;;;; its meta entry (name, class, interfaces).  Loaded into (vora) by
;;;; vora.scm.

(define all-grob-descriptions
  (map
   (lambda (entry)
     (let ((name (car entry)))
       `(,name
         ,@(if (eq? name 'System) '((axes . (0 1))) '())
         (meta . ((name . ,name)
                  (class . ,(cadr entry))
                  (interfaces . ,(cddr entry)))))))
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
     (Stem Item stem-interface)
     (TextScript Item text-script-interface)
     (Tie Spanner tie-interface)
     (TimeSignature Item time-signature-interface)
     (System System system-interface))))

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
