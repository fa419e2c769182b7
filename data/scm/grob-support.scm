;;;; What the grobs call back in (vora): chained callbacks, offsets that
;;;; add up, the white background of a stencil, and the load check of
;;;; grob definitions.  Loaded into (vora) by vora.scm.

(define (grob-unpure-value grob raw)
  "The value of the property value @var{raw} for @var{grob}: a procedure
is called, a container gives its unpure part's value, '() is '()."
  (let ((raw (if (vo:unpure-pure-container? raw)
                 (vo:unpure-pure-container-unpure-part raw)
                 raw)))
    (if (procedure? raw) (raw grob) raw)))

(define (grob-pure-value grob start end raw)
  "The pure value of @var{raw} for @var{grob} over the columns
@var{start} to @var{end}: a plain procedure has none (#f)."
  (cond ((vo:unpure-pure-container? raw)
         (let ((pure (vo:unpure-pure-container-pure-part raw)))
           (if (procedure? pure) (pure grob start end) pure)))
        ((procedure? raw) #f)
        (else raw)))

(define (container-or-plain unpure pure new previous)
  (if (or (vo:unpure-pure-container? new)
          (vo:unpure-pure-container? previous))
      (vo:make-unpure-pure-container unpure pure)
      unpure))

(define (grob::compose-function new previous)
  "A property value that calls @var{new} with the grob and the value of
@var{previous}, the property's raw value before."
  (define (unpure grob)
    (let ((proc (if (vo:unpure-pure-container? new)
                    (vo:unpure-pure-container-unpure-part new)
                    new)))
      (if (procedure? proc)
          (proc grob (grob-unpure-value grob previous))
          proc)))
  (define (pure grob start end)
    (if (vo:unpure-pure-container? new)
        (let ((proc (vo:unpure-pure-container-pure-part new)))
          (if (procedure? proc)
              (proc grob start end (grob-pure-value grob start end previous))
              proc))
        #f))
  (container-or-plain unpure pure new previous))

(define (pure-chain-offset-callback grob start end previous)
  "The pure offset of a chained offset callback: the offset before it."
  previous)

(define (grob::offset-function new previous)
  "An offset that adds the value of @var{new} to that of @var{previous};
values that are not real count as 0."
  (define (real-or-zero x) (if (real? x) x 0))
  (define (unpure grob)
    (+ (real-or-zero (grob-unpure-value grob new))
       (real-or-zero (grob-unpure-value grob previous))))
  (define (pure grob start end)
    (+ (real-or-zero (grob-pure-value grob start end new))
       (real-or-zero (grob-pure-value grob start end previous))))
  (container-or-plain unpure pure new previous))

(define (stencil-whiteout stencil style whiteout thickness)
  "@var{stencil} drawn on a white box of its extent, grown on every side
by @var{whiteout} (1 for #t) times @var{thickness}.  @var{style} is not
used yet."
  (let* ((amount (max 0 (* (if (real? whiteout) whiteout 1)
                           (if (real? thickness) thickness 0))))
         (x (vo:stencil-extent stencil 0))
         (y (vo:stencil-extent stencil 1)))
    (if (or (> (car x) (cdr x)) (> (car y) (cdr y)))
        stencil
        (let ((white (vo:stencil-in-color
                      (vo:round-filled-box (cons (- (car x) amount)
                                                 (+ (cdr x) amount))
                                           (cons (- (car y) amount)
                                                 (+ (cdr y) amount))
                                           0)
                      1 1 1)))
          (vo:stencil-add white stencil)))))

(define grob-classes '(Item Spanner Paper_column System))

(define (check-grob-descriptions table)
  "Report every fault of the grob definition table @var{table} (an alist
from grob name to properties) as a programming error; return their
number."
  (let ((faults 0)
        (interfaces (vo:all-grob-interfaces)))
    (define (fault message . args)
      (set! faults (1+ faults))
      (apply vo:programming-error message args))
    (define (check-entry entry)
      (if (not (and (pair? entry) (symbol? (car entry)) (list? (cdr entry))))
          (fault "grob definitions: not (name . properties): ~s" entry)
          (let* ((name (car entry))
                 (meta (assq-ref (cdr entry) 'meta))
                 (meta (if (list? meta) meta '()))
                 (class (assq-ref meta 'class))
                 (ifaces (assq-ref meta 'interfaces)))
            (unless (eq? (assq-ref meta 'name) name)
              (fault "grob definition `~a': meta name is ~s" name
                     (assq-ref meta 'name)))
            (unless (memq class grob-classes)
              (fault "grob definition `~a': unknown class ~s" name class))
            (if (not (and (list? ifaces) (and-map symbol? ifaces)))
                (fault "grob definition `~a': interfaces are not a list of symbols"
                       name)
                (begin
                  (unless (and (pair? ifaces) (eq? (car ifaces) 'grob-interface))
                    (fault "grob definition `~a': interfaces do not start with grob-interface"
                           name))
                  (when (memq class grob-classes)
                    (let ((own (symbol-append
                                (vo:camel-case->lisp-identifier class)
                                '-interface)))
                      (unless (memq own ifaces)
                        (fault "grob definition `~a': interfaces lack ~a"
                               name own))))
                  (for-each
                   (lambda (iface)
                     (unless (hashq-ref interfaces iface)
                       (fault "grob definition `~a': interface `~a' is not registered"
                              name iface)))
                   ifaces)))
            (unless (eq? (object-property name 'is-grob?) #t)
              (fault "grob definition `~a': the name does not carry is-grob?"
                     name)))))
    (if (list? table)
        (for-each check-entry table)
        (fault "grob definitions: not a list: ~s" table))
    faults))
