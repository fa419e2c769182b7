;;;; What the scanner needs of (vora): the parser fluid, note and drum
;;;; names, chord modifiers and markup lookups.  Loaded into (vora) by
;;;; vora.scm, so it has no module of its own.  The markup predicates come
;;;; from book.scm, music types from music-types.scm.

;; The parser whose grammar runs now, or #f.
(define %parser (make-fluid #f))

(define pitchnames
  (apply
   append
   (map
   (lambda (name step)
     (let ((text (symbol->string name)))
       (list (cons name (vo:make-pitch -1 step 0))
             (cons (string->symbol (string-append text "is"))
                   (vo:make-pitch -1 step 1/2))
             (cons (string->symbol (string-append text "es"))
                   (vo:make-pitch -1 step -1/2)))))
   '(c d e f g a b)
   '(0 1 2 3 4 5 6))))

(define drumPitchNames
  '((bassdrum . bassdrum) (bd . bassdrum)
    (snare . snare) (sn . snare)
    (hihat . hihat) (hh . hihat)))

(define chordmodifiers '())

(define lookup-markup-command
  (lambda (name)
    "The pair (command . signature) of the markup command @var{name}, or #f."
    #f))

(define lookup-markup-list-command
  (lambda (name)
    "The pair (command . signature) of the markup-list command @var{name},
or #f."
    #f))

(define markup-command-signature
  (lambda (proc)
    "The argument predicates of the markup command @var{proc}, or #f."
    (object-property proc 'markup-signature)))

(define markup-list-function?
  (lambda (proc)
    "Does @var{proc} make a list of markups?"
    (and (procedure? proc) (object-property proc 'markup-list-command) #t)))

(define key?
  (lambda (x)
    "Can @var{x} be a key of a lookup list?"
    (or (symbol? x) (and (exact-integer? x) (>= x 0)))))
