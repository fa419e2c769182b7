;;;; Constructors that the parser calls to build music and markup.

(define-module (scm vo-syntax-constructors)
  ;; (vora) replaces a few core names on purpose.
  #:duplicates (replace last))

;; (vora) exists by the time this module loads, not when it compiles.
(module-use! (current-module) (resolve-interface '(vora)))

(include-from-path "scm/music-syntax.scm")
(include-from-path "scm/markup-syntax.scm")

(module-export-all! (current-module))
