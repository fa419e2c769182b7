;;;; What the scanner needs of (vora): the parser fluid, note and drum
;;;; names and chord modifiers.  Loaded into (vora) by vora.scm, so it has
;;;; no module of its own.  The markup lookups and predicates come from
;;;; markup.scm, music types from music-types.scm.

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

(define key?
  (lambda (x)
    "Can @var{x} be a key of a lookup list?"
    (or (symbol? x) (and (exact-integer? x) (>= x 0)))))
