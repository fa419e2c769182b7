;;;; Syntax constructors for music: included by the module
;;;; (scm vo-syntax-constructors), which uses (vora).

(define (argument-error position predicate value)
  "Report that @var{value} failed @var{predicate} as argument
@var{position} of a music-function call, as an error of the running parse."
  (let ((location (fluid-ref %location))
        (message (format #f (vo:gettext "wrong type for argument ~a.  Expecting ~a, found ~s")
                         position (type-name predicate) value)))
    (if (vo:input-location? location)
        (vo:parser-error message location)
        (vo:parser-error message))))

(define (void-music)
  (make-music 'SequentialMusic 'void #t))

;; The value of a failed call: void music for a music function, else #f.
(define (music-function-failure function)
  (let ((pred (car (vo:music-function-signature function))))
    (and (eq? (if (pair? pred) (car pred) pred) vo:music?) (void-music))))

(define (music-function-call-error function result)
  "Report that @var{function} returned @var{result}, which fails its
result predicate; the call's value instead."
  (let* ((pred (car (vo:music-function-signature function)))
         (pred (if (pair? pred) (car pred) pred))
         (location (fluid-ref %location))
         (message "music function returned ~s, expected ~a"))
    (if (vo:input-location? location)
        (vo:input-warning location message result (type-name pred))
        (vo:warning message result (type-name pred)))
    (music-function-failure function)))

(define (music-function function args)
  "Apply @var{function} to @var{args}, given last first.  A list that ends
in #f, the mark of a failed argument, gives the value of a failed call."
  (if (list? args)
      (apply function (reverse args))
      (music-function-failure function)))

(define (sequential-music mlist)
  (make-music 'SequentialMusic 'elements mlist))

(define (simultaneous-music mlist)
  (make-music 'SimultaneousMusic 'elements mlist))

(define (event-chord mlist)
  (make-music 'EventChord 'elements mlist))

(define (context-create type id mods music)
  "@var{music} in a new context of @var{type} named @var{id} ('() for
none), changed by the context modifications @var{mods}."
  (context-specification type id mods music #t))

(define (context-find-or-create type id mods music)
  "@var{music} in the context of @var{type} named @var{id}, made when there
is none."
  (context-specification type id mods music #f))

(define (context-specification type id mods music create-new)
  (let ((m (make-music 'ContextSpeccedMusic
                       'context-type type
                       'element music
                       'property-operations mods)))
    (if create-new
        (vo:music-set-property! m 'create-new #t))
    (if (string? id)
        (vo:music-set-property! m 'context-id id))
    m))

(define (unrelativable-music music)
  "@var{music} protected from relative octave entry."
  (make-music 'UnrelativableMusic 'element music))
