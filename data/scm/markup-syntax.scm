;;;; Syntax constructors for markup: included by the module
;;;; (scm vo-syntax-constructors), which uses (vora).

;; M given to the commands HEADS, each (command argument ...) without its
;; last, markup, argument, the innermost first.  A failed head (#f) is
;; left out: its error was reported.
(define (compose-markup heads m)
  (cond ((null? heads) m)
        ((pair? (car heads)) (compose-markup (cdr heads)
                                             (append (car heads) (list m))))
        (else (compose-markup (cdr heads) m))))

(define (composed-markup-list heads markups)
  "The markups of the markup list @var{markups}, each given to the commands
@var{heads} (as written before it, the last written first).  A markup-list
application in @var{markups} gets the commands once it is made."
  (define (compose m)
    (compose-markup heads m))
  (define (compose-item m)
    (if (markup? m)
        (compose m)
        (list map-markup-commands-markup-list compose m)))
  (if (markup-list-application? markups)
      (list (compose-item markups))
      (map compose-item markups)))

(define (partial-markup entries)
  "A markup command completing the commands @var{entries}, each (command
argument ...) with the arguments given, the innermost first: it takes the
arguments that the innermost command lacks, and each command's result is
the last argument of the next.  #f when an entry failed."
  (and (pair? entries)
       (and-map pair? entries)
       (let* ((inner (car entries))
              (signature (markup-command-signature (car inner)))
              (given (length (cdr inner))))
         (and signature
              (<= given (length signature))
              (make-markup-command
               (lambda (layout props . args)
                 (interpret-markup layout props
                                   (compose-markup (cdr entries)
                                                   (append inner args))))
               (list-tail signature given)
               #f)))))

(define (partial-text-script markup)
  "An event function making a text script of the markup command
@var{markup}, a partial markup: its arguments are the direction (0 for
none), the command and the arguments that the command lacks.  #f when
@var{markup} is no markup command."
  (and (markup-function? markup)
       (vo:make-music-function
        (cons* vo:event? integer? markup-function?
               (markup-command-signature markup))
        (lambda (direction command . args)
          (let ((m (make-music 'TextScriptEvent 'text (cons command args))))
            (if (not (zero? direction))
                (vo:music-set-property! m 'direction direction))
            m)))))
