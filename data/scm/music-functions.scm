;;;; Forms that define music functions.  Loaded into (vora) by vora.scm.
;;;;
;;;; (define-music-function (arg ...) (pred ...) body ...) makes a music
;;;; function whose result must be music; define-event-function wants an
;;;; event and define-scheme-function takes any result.  An argument
;;;; predicate written (pred default) makes the argument optional, (pred)
;;;; optional with the default #f.
;;;;
;;;; Plain macros: the expansion is read in the module of its use, which
;;;; syntax objects of a file compiled apart from (vora) would not be.

(define (signature-spec spec)
  (cond ((and (pair? spec) (pair? (cdr spec))) `(cons ,(car spec) ,(cadr spec)))
        ((pair? spec) `(cons ,(car spec) #f))
        (else spec)))

(define (syntax-function-form result args preds body)
  `(vo:make-music-function (list ,result ,@(map signature-spec preds))
                           (lambda ,args ,@body)))

(define-macro (define-music-function args preds . body)
  (syntax-function-form 'vo:music? args preds body))

(define-macro (define-event-function args preds . body)
  (syntax-function-form 'vo:event? args preds body))

(define-macro (define-scheme-function args preds . body)
  (syntax-function-form '(lambda (x) #t) args preds body))
