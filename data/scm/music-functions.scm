;;;; Forms that define music functions.  Loaded into (vora) by vora.scm.
;;;;
;;;; (define-music-function (arg ...) (pred ...) body ...) makes a music
;;;; function whose result must be music; define-event-function wants an
;;;; event and define-scheme-function takes any result.  An argument
;;;; predicate written (pred default) makes the argument optional, (pred)
;;;; optional with the default #f.
;;;;
;;;; Hygienic: the expansion refers to the bindings of (vora), whatever
;;;; the module of the use sees.

(define-syntax signature-spec
  (syntax-rules ()
    ((signature-spec (pred default . rest)) (cons pred default))
    ((signature-spec (pred)) (cons pred #f))
    ((signature-spec pred) pred)))

(define-syntax-rule (music-function-form result args (pred ...) body ...)
  (vo:make-music-function (list result (signature-spec pred) ...)
                          (lambda args body ...)))

(define-syntax-rule (define-music-function args preds body ...)
  (music-function-form vo:music? args preds body ...))

(define-syntax-rule (define-event-function args preds body ...)
  (music-function-form vo:event? args preds body ...))

(define-syntax-rule (define-scheme-function args preds body ...)
  (music-function-form (lambda (x) #t) args preds body ...))

;;; Balloons: the events of \balloonGrobText and \balloonText.

(define (real-pair? x)
  (and (pair? x) (real? (car x)) (real? (cdr x))))

(define (make-balloon-event grob offset text)
  "An annotation of the grobs of type @var{grob} (or, for #f, of the grobs
caused by the event that carries it): @var{text} at @var{offset} from
them."
  (let ((ev (make-music 'AnnotateOutputEvent
                        'X-offset (car offset)
                        'Y-offset (cdr offset)
                        'text text)))
    (if grob (vo:music-set-property! ev 'symbol grob))
    (vo:set-origin! ev)))

;;; Chant: the neume prefixes.

(define (add-head-prefix! music prefix)
  "Marks every note of @var{music} with the grob property @var{prefix},
as the tweak @code{NoteHead.@var{prefix}} #t; returns @var{music}."
  (let mark ((m music))
    (if (memq 'note-event (vo:music-property m 'types))
        (let ((t (vo:music-property m 'tweaks)))
          (vo:music-set-property! m 'tweaks
                                  (cons (cons (cons 'NoteHead prefix) #t)
                                        (if (list? t) t '()))))
        (let ((e (vo:music-property m 'element))
              (es (vo:music-property m 'elements)))
          (if (vo:music? e) (mark e))
          (if (list? es)
              (for-each (lambda (x) (if (vo:music? x) (mark x))) es)))))
  music)
