;;;; What the grammar asks of (vora) besides the handlers (toplevel.scm):
;;;; the key lists of property paths and the grob names.
;;;; Loaded into (vora) by vora.scm after lexer-support.scm.

(define (key-list? x)
  "Is @var{x} a list of keys?"
  (and (list? x) (and-map key? x)))

(define (symbol-list? x)
  "Is @var{x} a list of symbols?"
  (and (list? x) (and-map symbol? x)))

;; Grob names carry the object property is-grob?: a path starting with
;; one has no context.  The list holds the names, whose properties are
;; weak-keyed.
(define grob-names
  '(Accidental Beam Clef DynamicText Fingering Flag KeySignature LyricText
    NoteHead Rest Script Slur Stem TextScript Tie TimeSignature))
(for-each (lambda (name) (set-object-property! name 'is-grob? #t))
          grob-names)
