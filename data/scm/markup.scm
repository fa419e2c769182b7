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

(define (bind-markup-command symbol command property-bindings)
  (if (running-parser)
      (vo:parser-define! symbol command)
      (module-define! (current-module) symbol command))
  (if property-bindings
      (set-object-property! command 'markup-properties property-bindings))
  *unspecified*)

(define (define-markup-command-internal name command property-bindings)
  "Bind the markup command @var{command} as @code{\\@var{name}}: in the
scope of the running parse, or in the current module when no parse runs.
@var{property-bindings} are the properties it reads, or #f."
  (let ((symbol (markup-command-symbol name (markup-list-function? command))))
    (if (not (procedure-name command))
        (set-procedure-property! command 'name symbol))
    (bind-markup-command symbol command property-bindings)))

;; The command that the form below makes is a fresh anonymous procedure:
;; it is named without asking for a name first, which would load the
;; interpreter's debugging modules at start-up (a tenth of it).
(define (define-new-markup-command name command)
  (let ((symbol (markup-command-symbol name (markup-list-function? command))))
    (set-procedure-property! command 'name symbol)
    (bind-markup-command symbol command #f)))

;; (define-markup-command (NAME layout props ARG ...) (PRED ...) BODY ...)
;; defines \NAME, a command of one markup; define-markup-list-command one
;; of a markup list.  A string as the first form of BODY documents it.
(define-syntax-rule (markup-command-form list-command
                                         (name layout props arg ...)
                                         (pred ...) body ...)
  (define-new-markup-command
   'name
   (make-markup-command (lambda (layout props arg ...) body ...)
                        (list pred ...) list-command)))

(define-syntax-rule (define-markup-command spec preds body ...)
  (markup-command-form #f spec preds body ...))

(define-syntax-rule (define-markup-list-command spec preds body ...)
  (markup-command-form #t spec preds body ...))

;;; Interpretation

(define interpret-markup
  (if (defined? 'vo:text-interface::interpret-markup)
      vo:text-interface::interpret-markup
      (lambda (layout props markup)
        "Binaries without text fonts draw no markup."
        '())))

(define (interpret-markup-list layout props markup-list)
  "The stencils of @var{markup-list}: one per markup, and those of each
markup-list command application, in order."
  (cond
   ((markup-list-application? markup-list)
    (apply (car markup-list) layout props (cdr markup-list)))
   ((list? markup-list)
    (apply append
           (map (lambda (m)
                  (if (markup-list-application? m)
                      (apply (car m) layout props (cdr m))
                      (list (interpret-markup layout props m))))
                markup-list)))
   (else '())))

(define (stencils-in-line stencils space)
  "@var{stencils} from left to right, @var{space} apart; empty ones are
left out."
  (let loop ((rest (filter (lambda (s) (not (vo:stencil-empty? s 0))) stencils)) (line #f))
    (cond ((null? rest) (or line (vo:make-stencil '())))
          ((not line) (loop (cdr rest) (car rest)))
          (else (loop (cdr rest)
                      (vo:stencil-combine-at-edge line 0 1 (car rest) space))))))

(define (map-markups compose markups)
  "@var{compose} applied to every markup of the list @var{markups}, in the
arguments of its list-command applications too."
  (define (map-argument x)
    (cond ((markup? x) (compose x))
          ((markup-list? x) (map-markups compose x))
          (else x)))
  (cond ((markup-list-application? markups)
         (cons (car markups) (map map-argument (cdr markups))))
        ((list? markups)
         (map (lambda (m)
                (if (markup-list-application? m)
                    (cons (car m) (map map-argument (cdr m)))
                    (compose m)))
              markups))
        (else markups)))

;;; The commands

(define-markup-command (line layout props args) (markup-list?)
  "The markups of @var{args} set on one line, @code{word-space} apart."
  (stencils-in-line (interpret-markup-list layout props args)
                    (vo:chain-assoc-get 'word-space props 0.6)))

(define-markup-command (concat layout props args) (markup-list?)
  "The markups of @var{args} one after the other, without space."
  (stencils-in-line (interpret-markup-list layout props args) 0))

(define-markup-command (bold layout props arg) (markup?)
  "@var{arg} in bold."
  (interpret-markup layout (cons '((font-series . bold)) props) arg))

(define-markup-command (italic layout props arg) (markup?)
  "@var{arg} in italics."
  (interpret-markup layout (cons '((font-shape . italic)) props) arg))

(define-markup-command (fontsize layout props increment arg) (number? markup?)
  "@var{arg} with its font size changed by @var{increment}."
  (let ((size (vo:chain-assoc-get 'font-size props 0)))
    (interpret-markup layout
                      (cons `((font-size . ,(+ (if (real? size) size 0)
                                               increment)))
                            props)
                      arg)))

(define-markup-command (hspace layout props amount) (number?)
  "An empty space @var{amount} staff spaces wide."
  (let* ((space (and (vo:output-def? layout)
                     (vo:output-def-lookup layout 'staff-space 1)))
         (width (* amount (if (real? space) space 1))))
    (vo:make-stencil "" (cons 0 width) '(+inf.0 . -inf.0))))

(define-markup-command (with-property layout props pair arg) (pair? markup?)
  "@var{arg} with the property @var{pair}, a key and its value, in front
of the others."
  (interpret-markup layout (cons (list pair) props) arg))

(define-markup-command (glyph layout props name) (string?)
  "The glyph @var{name} of the music font."
  (vo:font-get-glyph (vo:paper-get-font layout
                                        (cons '((font-encoding . zintMusic))
                                              props))
                     name))

;; The letters of dynamic marks that the music font draws.
(define dynamic-letters '(#\p #\m #\f #\r #\s #\z #\n))

(define (dynamic-markup-parts text)
  "The markups of @var{text}: runs of dynamic letters as music glyphs,
anything else in italics."
  (let loop ((chars (string->list text)) (run '()) (glyph? #f) (acc '()))
    (define (flush)
      (if (null? run)
          acc
          (let ((s (list->string (reverse run))))
            (cons (if glyph?
                      (make-concat-markup
                       (map (lambda (c)
                              (list glyph-markup
                                    (string-append "dynamics." (string c))))
                            (string->list s)))
                      (list italic-markup s))
                  acc))))
    (cond ((null? chars) (reverse (flush)))
          ((eq? (and (memv (car chars) dynamic-letters) #t) glyph?)
           (loop (cdr chars) (cons (car chars) run) glyph? acc))
          (else
           (loop (cdr chars) (list (car chars))
                 (and (memv (car chars) dynamic-letters) #t) (flush))))))

(define-markup-command (dynamic layout props text) (string?)
  "@var{text} as a dynamic mark: the letters p, m, f, r, s, z and n as the
glyphs of the music font, abutting, other characters in italics."
  (interpret-markup layout props
                    (make-concat-markup (dynamic-markup-parts text))))

(define-markup-list-command (column-lines layout props args) (markup-list?)
  "The markups of @var{args}, one line each."
  (interpret-markup-list layout props args))

(define-markup-list-command (map-markup-commands layout props compose args)
  (procedure? markup-list?)
  "The markup list @var{args} with @var{compose} applied to each of its
markups once the list is made."
  (interpret-markup-list layout props (map-markups compose args)))

(define (markup-stand-in-stencil)
  (vo:make-stencil '() '(0 . 0) '(0 . 0)))

;; Scores in markup: binaries without scores have none.
(define (score-system-stencils layout score)
  "The stencils of the systems of @var{score}, laid out as a score of
the book is with its own @code{\\layout}; '() with a warning when it
makes none."
  (let ((output (vo:score-embedded-format score layout)))
    (if (vo:music-output? output)
        (filter vo:stencil?
                (map (lambda (system) (vo:prob-property system 'stencil))
                     (vector->list (vo:paper-score-paper-systems output))))
        (let ((message (vo:gettext "no systems found in \\score markup, does it have a \\layout block?"))
              (music (vo:score-music score)))
          ;; Located at the score's music; a score in error has had its
          ;; message where it stands.
          (cond ((vo:score-error? score))
                ((and (vo:music? music)
                      (vo:input-location? (vo:music-property music 'origin)))
                 (vo:input-warning (vo:music-property music 'origin) message))
                (else (vo:warning message)))
          '()))))

(when (defined? 'vo:score?)
  (define-markup-command (score layout props score) (vo:score?)
    "@var{score} set as one markup: its systems stacked downwards, a staff
space apart."
    (let ((systems (score-system-stencils layout score)))
      (if (null? systems)
          (markup-stand-in-stencil)
          (let loop ((stack (car systems)) (rest (cdr systems)))
            (if (null? rest)
                stack
                (loop (vo:stencil-stack stack 1 -1 (car rest) 1)
                      (cdr rest)))))))
  (define-markup-list-command (score-lines layout props score) (vo:score?)
    "The systems of @var{score}, one line each."
    (score-system-stencils layout score)))

(define (make-concat-markup markups)
  "The markup of @code{\\concat} over @var{markups}."
  (list concat-markup markups))

;;; Titles

(define (header-field scopes name)
  "The value of the field @var{name} in the first of the header modules
@var{scopes} where it is a markup, or #f."
  (let loop ((scopes scopes))
    (and (pair? scopes)
         (let* ((scope (car scopes))
                (var (and (module? scope) (module-variable scope name)))
                (value (and var (variable-bound? var) (variable-ref var))))
           (if (markup? value) value (loop (cdr scopes)))))))

;; The text of an error thrown with KEY and ARGS.
(define (error-text key args)
  (if (and (list? args) (= (length args) 4) (string? (cadr args))
           (list? (caddr args)))
      (apply format #f (cadr args) (caddr args))
      (format #f "~a ~s" key args)))

;; Why the stencil of a page's text can't be placed, or #f: an edge
;; further than a million staff spaces from its origin (a user's markup
;; command), which no page holds and no offset can move.
(define (oversized-text stencil)
  (define (far? v) (not (and (finite? v) (<= (abs v) 1e6))))
  (let loop ((axis 0))
    (and (< axis 2)
         (let* ((x (vo:stencil-extent stencil axis))
                (edge (cond ((vo:stencil-empty? stencil axis) #f)
                            ((far? (car x)) (car x))
                            ((far? (cdr x)) (cdr x))
                            (else #f))))
           (if edge
               (format #f "markup too large: it reaches ~a staff spaces" edge)
               (loop (1+ axis)))))))

;; A field whose markup fails is left out of the title, said where the
;; field is written; the request's limits end the request as elsewhere.
(define (title-field-failed markup name key args)
  (if (eq? key 'limit-exceeded)
      (apply throw key args))
  (title-field-left-out markup name (error-text key args)))

(define (title-field-left-out markup name text)
  (markup-warning markup "header field `~a' left out: ~a" name text))

;; A warning where MARKUP is written, if that is known.
(define (markup-warning markup format-string . args)
  (let ((place (vo:markup-origin markup)))
    (if place
        (apply vo:input-warning place format-string args)
        (apply vo:warning format-string args))))

(define (title-text paper props scopes name size bold)
  "The field @var{name} of @var{scopes} set at font size @var{size}, in
bold when @var{bold}; #f when the field is missing, fails or draws
nothing."
  (let ((markup (header-field scopes name)))
    (and markup
         (let* ((s (catch #t
                     (lambda ()
                       (interpret-markup
                        paper
                        (cons `((font-size . ,size)
                                ,@(if bold '((font-series . bold)) '()))
                              props)
                        markup))
                     (lambda (key . args)
                       (title-field-failed markup name key args)
                       #f)))
                (fault (and (vo:stencil? s) (oversized-text s))))
           (if fault (title-field-left-out markup name fault))
           (and (vo:stencil? s)
                (not fault)
                (not (vo:stencil-empty? s 0))
                (not (vo:stencil-empty? s 1))
                (cons s size))))))

(define (title-line-width paper)
  (let ((width (vo:output-def-lookup paper 'line-width 0)))
    (if (real? width) width 0)))

(define (title-place text where width)
  "The stencil of @var{text}, a (stencil . size) pair, moved so that its
ink starts at 0 (@var{where} -1), is centred on the line (0) or ends at
@var{width} (1)."
  (let* ((s (car text))
         (x (vo:stencil-extent s 0))
         (at (case where
               ((-1) 0)
               ((1) (- width (- (cdr x) (car x))))
               (else (/ (- width (- (cdr x) (car x))) 2)))))
    (cons (vo:stencil-translate-axis s (- at (car x)) 0) (cdr text))))

(define (title-row left centre right width space)
  "The lines that set @var{left}, @var{centre} and @var{right} (each a
text or #f) at the left end, the middle and the right end of a line
@var{width} wide: one line when they stand @var{space} apart, else more,
the centred text first, so that no two touch."
  (define (x-of text) (vo:stencil-extent (car text) 0))
  (define (apart? a b)
    (or (not a) (not b) (<= (+ (cdr (x-of a)) space) (car (x-of b)))))
  (define (line . texts)
    (let ((texts (filter identity texts)))
      (if (null? texts)
          '()
          (list (cons (apply vo:stencil-add (map car texts))
                      (apply max (map cdr texts)))))))
  (let ((l (and left (title-place left -1 width)))
        (c (and centre (title-place centre 0 width)))
        (r (and right (title-place right 1 width))))
    (cond ((and (apart? l c) (apart? c r) (apart? l r)) (line l c r))
          ((apart? l r) (append (line c) (line l r)))
          (else (append (line c) (line l) (line r))))))

(define (stack-title-lines lines props)
  "@var{lines}, (stencil . size) pairs with their baselines at 0, stacked
downwards from the first baseline at 0: @code{baseline-skip} (scaled by
the size of the lower line) apart, or further where the ink of two lines
would come closer than a third of it."
  (let ((skip (let ((v (vo:chain-assoc-get 'baseline-skip props 3)))
                (if (real? v) v 3))))
    (if (null? lines)
        (vo:make-stencil '())
        (let loop ((rest (cdr lines))
                   (parts (list (car (car lines))))
                   (bottom (car (vo:stencil-extent (car (car lines)) 1)))
                   (baseline 0))
          (if (null? rest)
              (apply vo:stencil-add (reverse parts))
              (let* ((s (car (car rest)))
                     (y (vo:stencil-extent s 1))
                     (step (* skip (expt 2 (/ (cdr (car rest)) 6))))
                     (at (min (- baseline step)
                              (- bottom (/ step 3) (cdr y)))))
                (loop (cdr rest)
                      (cons (vo:stencil-translate-axis s at 1) parts)
                      (+ at (car y))
                      at)))))))

(define (title-block paper scopes rows)
  "The lines of @var{rows} stacked, as the fields of @var{scopes} fill
them; each row is a list of (where field size bold), where is -1 (left),
0 (centre) or 1 (right)."
  (let* ((props (layout-extract-page-properties paper))
         (width (title-line-width paper))
         (space (let ((v (vo:chain-assoc-get 'word-space props 0.6)))
                  (* 2 (if (real? v) v 0.6))))
         (lines
          (apply
           append
           (map
            (lambda (row)
              (let ((at (lambda (where)
                          (let ((entry (assv where row)))
                            (and entry
                                 (apply title-text paper props scopes
                                        (cdr entry)))))))
                (title-row (at -1) (at 0) (at 1) width space)))
            rows))))
    (stack-title-lines lines props)))

;; The rows of a book's title block: font sizes are steps, bold titles.
(define book-title-rows
  '(((0 dedication 0 #f))
    ((0 title 3 #t))
    ((0 subtitle 1 #t))
    ((0 subsubtitle 0 #t))
    ((-1 poet 0 #f) (0 instrument 1 #t) (1 composer 0 #f))
    ((-1 meter 0 #f) (1 arranger 0 #f))))

;; Above each score: its piece and opus.
(define score-title-rows
  '(((-1 piece 0 #f) (1 opus 0 #f))))

(define footnote-separator-rule
  (make-markup-command
   (lambda (layout props)
     "A rule a quarter of the line width long above the footnotes."
     (let ((width (and (vo:output-def? layout)
                       (vo:output-def-lookup layout 'line-width 0))))
       (vo:round-filled-box (cons 0 (/ (if (real? width) width 0) 4))
                            '(0 . 0.1) 0)))
   '() #f))

;;; Footnotes of titles: the mark where the markup stands, and an entry
;;; (footnote KEY NUMBERED TEXT) that page layout numbers and stacks at
;;; the foot of the page.

(define (outermost-output-def def)
  (let ((parent (and (vo:output-def? def) (vo:output-def-parent def))))
    (if (vo:output-def? parent) (outermost-output-def parent) def)))

(define (footnote-carrier mark key numbered text)
  "@var{mark} carrying the footnote entry of @var{key}."
  (vo:stencil-add mark
                  (vo:make-stencil (list 'footnote key numbered
                                         (if (vo:stencil? text)
                                             text
                                             (vo:make-stencil '()))))))

(define (stencil-or-empty s)
  (if (vo:stencil? s) s (vo:make-stencil '())))

(define (footnote-number-box layout)
  "The box of the first footnote number, which the numbers drawn later
stand in; empty when the numbering function fails (page layout reports
that)."
  (let ((numbering (and (vo:output-def? layout)
                        (vo:output-def-lookup layout
                                              'footnote-numbering-function))))
    (if (procedure? numbering)
        (catch #t
          (lambda ()
            (stencil-or-empty
             (interpret-markup layout
                               (layout-extract-page-properties layout)
                               (numbering 0))))
          (lambda _ (vo:make-stencil '())))
        (vo:make-stencil '()))))

(define-markup-command (footnote layout props text) (markup?)
  "The next footnote number, with @var{text} at the foot of the page."
  (let* ((key (make-symbol "footnote"))
         (box (footnote-number-box layout))
         (mark
          (delay
            (let* ((top (outermost-output-def layout))
                   (table (if (vo:output-def? top)
                              (vo:output-def-lookup top 'number-footnote-table
                                                    '())
                              '()))
                   (entry (and (list? table) (assq key table))))
              (if (and entry (vo:stencil? (cdr entry)))
                  (vo:stencil-expr (cdr entry))
                  '())))))
    (footnote-carrier (vo:make-stencil (list 'delay-stencil-evaluation mark)
                                       (vo:stencil-extent box 0)
                                       (vo:stencil-extent box 1))
                      key #t
                      (interpret-markup layout props text))))

(define-markup-command (marked-footnote layout props mark text)
  (markup? markup?)
  "@var{mark}, with @var{mark} and @var{text} at the foot of the page."
  (footnote-carrier (stencil-or-empty (interpret-markup layout props mark))
                    (make-symbol "footnote") #f
                    (interpret-markup layout props
                                      (list line-markup (list mark text)))))

(define (book-title-stencil paper scopes)
  "The book's title block from the header modules @var{scopes}: the
dedication, the title, the subtitles centred, the poet and composer, the
meter and arranger at the ends of their lines, the instrument in the
middle; the empty stencil when none is given."
  (title-block paper scopes book-title-rows))

(define (score-title-stencil paper scopes)
  "The title above a score: its piece at the left and opus at the right,
found in the header modules @var{scopes} (the score's first)."
  (title-block paper scopes score-title-rows))
