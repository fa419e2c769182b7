;;;; Markup values and markup commands.  Loaded into (vora) by vora.scm.
;;;;
;;;; A markup is a string or a list (command argument ...) whose command
;;;; makes one markup; a markup list is a list of markups and markup-list
;;;; command applications, or one such application.  A command is a
;;;; procedure (layout props argument ...) carrying the predicates of its
;;;; arguments as the object property markup-signature; a markup-list
;;;; command also carries markup-list-command.  The command \NAME is bound
;;;; as NAME-markup (NAME-markup-list for a list command): by the data
;;;; files in (vora), by the input in the scope of the running parse.

(define (markup-command-signature proc)
  "The argument predicates of the markup command @var{proc}, or #f."
  (and (procedure? proc) (object-property proc 'markup-signature)))

(define (markup-function? x)
  "Is @var{x} a markup command that makes one markup?"
  (and (markup-command-signature x)
       (not (object-property x 'markup-list-command))))

(define (markup-list-function? x)
  "Is @var{x} a markup command that makes a list of markups?"
  (and (markup-command-signature x)
       (object-property x 'markup-list-command)
       #t))

(define (markup? x)
  "Is @var{x} a markup?"
  (or (string? x)
      (and (pair? x) (markup-function? (car x)))))

(define (markup-list-application? x)
  (and (pair? x) (markup-list-function? (car x))))

(define (markup-list? x)
  "Is @var{x} a list of markups?"
  (or (markup-list-application? x)
      (and (list? x)
           (and-map (lambda (m) (or (markup? m) (markup-list-application? m)))
                    x))))

(define (make-markup-command proc signature list-command)
  "@var{proc} made a markup command whose arguments take @var{signature};
a markup-list command when @var{list-command} is true."
  (set-object-property! proc 'markup-signature signature)
  (if list-command
      (set-object-property! proc 'markup-list-command #t))
  proc)

(define (markup-command-symbol name list-command)
  (symbol-append (if (string? name) (string->symbol name) name)
                 (if list-command '-markup-list '-markup)))

;; The module of the data files' commands.
(define markup-home (current-module))

;; The parser whose grammar runs now, when it still reads input; binaries
;; without a parser have no %parser.
(define (running-parser)
  (let ((parser (and (module-defined? markup-home '%parser)
                     (fluid-ref %parser))))
    (and parser (vo:parser-lexer parser) parser)))

(define (find-markup-command name list-command)
  (let* ((symbol (markup-command-symbol name list-command))
         (fits? (if list-command markup-list-function? markup-function?))
         (parsed (and (running-parser) (vo:parser-lookup symbol)))
         (home (module-variable markup-home symbol))
         (proc (cond ((fits? parsed) parsed)
                     ((and home (variable-bound? home)
                           (fits? (variable-ref home)))
                      (variable-ref home))
                     (else #f))))
    (and proc (cons proc (markup-command-signature proc)))))

(define (lookup-markup-command name)
  "The pair (command . signature) of the markup command @var{name}, or #f.
The commands of the running parse come first."
  (find-markup-command name #f))

(define (lookup-markup-list-command name)
  "The pair (command . signature) of the markup-list command @var{name},
or #f.  The commands of the running parse come first."
  (find-markup-command name #t))

(define (define-markup-command-internal name command property-bindings)
  "Bind the markup command @var{command} as @code{\\@var{name}}: in the
scope of the running parse, or in the current module when no parse runs.
@var{property-bindings} are the properties it reads, or #f."
  (let ((symbol (markup-command-symbol name (markup-list-function? command))))
    (if (not (procedure-name command))
        (set-procedure-property! command 'name symbol))
    (if (running-parser)
        (vo:parser-define! symbol command)
        (module-define! (current-module) symbol command))
    (if property-bindings
        (set-object-property! command 'markup-properties property-bindings))
    *unspecified*))

;; (define-markup-command (NAME layout props ARG ...) (PRED ...) BODY ...)
;; defines \NAME, a command of one markup; define-markup-list-command one
;; of a markup list.  A string as the first form of BODY documents it.
(define-syntax-rule (markup-command-form list-command
                                         (name layout props arg ...)
                                         (pred ...) body ...)
  (define-markup-command-internal
   'name
   (make-markup-command (lambda (layout props arg ...) body ...)
                        (list pred ...) list-command)
   #f))

(define-syntax-rule (define-markup-command spec preds body ...)
  (markup-command-form #f spec preds body ...))

(define-syntax-rule (define-markup-list-command spec preds body ...)
  (markup-command-form #t spec preds body ...))

;;; The commands.  What they draw comes with markup interpretation; until
;;; then each draws nothing.

(define (markup-stand-in-stencil)
  (vo:make-stencil '() '(0 . 0) '(0 . 0)))

(define-markup-command (line layout props args) (markup-list?)
  "The markups of @var{args} set on one line."
  (markup-stand-in-stencil))

(define-markup-command (bold layout props arg) (markup?)
  "@var{arg} in bold."
  (markup-stand-in-stencil))

(define-markup-command (italic layout props arg) (markup?)
  "@var{arg} in italics."
  (markup-stand-in-stencil))

(define-markup-command (fontsize layout props increment arg) (number? markup?)
  "@var{arg} with its font size changed by @var{increment}."
  (markup-stand-in-stencil))

(define-markup-command (hspace layout props amount) (number?)
  "An empty space @var{amount} staff spaces wide."
  (markup-stand-in-stencil))

(define-markup-list-command (column-lines layout props args) (markup-list?)
  "The markups of @var{args}, one line each."
  (map (lambda (m) (markup-stand-in-stencil)) args))

(define-markup-list-command (map-markup-commands layout props compose args)
  (procedure? markup-list?)
  "The markup list @var{args} with @var{compose} applied to each of its
markups once the list is made."
  (map (lambda (m) (markup-stand-in-stencil)) args))

;; Scores in markup: binaries without scores have none.
(when (defined? 'vo:score?)
  (define-markup-command (score layout props score) (vo:score?)
    "@var{score} set as one markup."
    (markup-stand-in-stencil))
  (define-markup-list-command (score-lines layout props score) (vo:score?)
    "The systems of @var{score}, one line each."
    '()))
