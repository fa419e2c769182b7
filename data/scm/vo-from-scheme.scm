;;;; #{ ... #} inside Scheme: input text that is parsed each time the form
;;;; is evaluated, by a copy of the running parser.  The $ and # forms
;;;; inside are read here, so that they are evaluated in the lexical scope
;;;; around the #{ (a music function's arguments, say).  Loaded into (vora).

(define (utf8-length char)
  (let ((code (char->integer char)))
    (cond ((< code #x80) 1) ((< code #x800) 2) ((< code #x10000) 3) (else 4))))

;; The recording of the outermost #{ being read, while it is read: a
;; vector of its copying port, the text taken so far, the characters and
;; bytes of that text, the line and column where the innermost #{
;; being read began, as the copy counts them, and how many #{ are open.  A #{ inside reads through
;; the same copy and takes its text as a piece of the recording, so that
;; each character is copied once, however deep the nesting.
(define vo-current-recording (make-fluid #f))

;; No parse gets deeper than this many parsers inside one another, so a
;; deeper nest is refused while it is read: read whole, each level would
;; keep its own text, and the nest would cost the square of its length.
(define vo-max-read-nesting 100)

(define (read-vo-expression start port)
  "Reads the text up to @code{#@}}; returns the code that parses it."
  (let ((outer (fluid-ref vo-current-recording)))
    (if (and outer (eq? port (vector-ref outer 0)))
        ;; Nested: placed within the enclosing text, as its own copy
        ;; would have counted.
        (let* ((from (vector-ref outer 4))
               (line (- (port-line port) (car from)))
               (column (if (zero? line)
                           (- (port-column port) (cdr from))
                           (port-column port))))
          (if (>= (vector-ref outer 5) vo-max-read-nesting)
              (throw 'vo-read-too-deep))
          (vector-set! outer 4 (cons (port-line port) (port-column port)))
          (vector-set! outer 5 (1+ (vector-ref outer 5)))
          (let ((code (read-vo-body outer "<string>" line column)))
            (vector-set! outer 4 from)
            (vector-set! outer 5 (1- (vector-ref outer 5)))
            code))
        (let* ((rec (vector #f (open-output-string) 0 0 '(0 . 0) 1))
               (text (vector-ref rec 1))
               (copy (make-soft-port
                      (vector #f #f #f
                              (lambda ()
                                (let ((char (read-char port)))
                                  (if (char? char)
                                      (begin
                                        (write-char char text)
                                        (vector-set! rec 2
                                                     (1+ (vector-ref rec 2)))
                                        (vector-set! rec 3
                                                     (+ (vector-ref rec 3)
                                                        (utf8-length char)))))
                                  char))
                              #f)
                      "r")))
          (setvbuf copy 'none)
          (vector-set! rec 0 copy)
          (catch 'vo-read-too-deep
            (lambda ()
              (with-fluids ((vo-current-recording rec))
                (read-vo-body rec (or (port-filename port) "<string>")
                              (port-line port) (port-column port))))
            (lambda (key)
              ;; Once, for the whole nest: its text is passed over.
              (skip-vo-bodies copy (vector-ref rec 5))
              (error (format #f "input nested too deeply (more than ~a parsers inside one another)"
                             vo-max-read-nesting))))))))

;; Reads from PORT past the ends of OPEN #{ bodies, counting the #{ and
;; #} in between.
(define (skip-vo-bodies port open)
  (let loop ((open open))
    (if (positive? open)
        (let ((char (read-char port)))
          (cond
           ((eof-object? char) #f)
           ((and (char=? char #\#) (memv (peek-char port) '(#\{ #\})))
            (loop (if (char=? (read-char port) #\{) (1+ open) (1- open))))
           (else (loop open)))))))

;; Reads one #{ body through the copy of REC, from where the copy stands.
;; Offsets count bytes from the body's start; each $ or # form that ends
;; exactly where it closes (a list or a string) also gives its end, so
;; that the parse of the text need not read it again.
(define (read-vo-body rec file line column)
  (let ((copy (vector-ref rec 0))
        (first-char (vector-ref rec 2))
        (first-byte (vector-ref rec 3)))
    (define (here) (- (vector-ref rec 3) first-byte))
    (let loop ((closures '()))
      (let ((char (read-char copy)))
        (cond
         ((eof-object? char)
          (error "end of input inside #{ #}"))
         ((and (char=? char #\#) (eqv? (peek-char copy) #\}))
          (read-char copy)
          (let ((body (substring (get-output-string (vector-ref rec 1))
                                 first-char (- (vector-ref rec 2) 2))))
            `(vo:parse-string-expression
              (vo:parser-clone (list ,@(reverse! closures)))
              ,body ,file ,line ,column)))
         ((memv char '(#\$ #\#))
          ;; The form starts after the sign, at a spreading @ if any: the
          ;; peeked character was already taken from PORT and counted.
          (let* ((next (peek-char copy))
                 (offset (if (char? next) (- (here) (utf8-length next)) (here))))
            (if (or (eof-object? next) (char-whitespace? next))
                (loop closures)
                (begin
                  (if (eqv? next #\@) (read-char copy))
                  (let* ((exact (memv (peek-char copy) '(#\( #\")))
                         (form (read copy))
                         (thunk `(lambda () ,form)))
                    (loop (cons (if exact
                                    `(cons ,offset (cons ,thunk ,(here)))
                                    `(cons ,offset ,thunk))
                                closures)))))))
         (else (loop closures)))))))

(read-hash-extend #\{ read-vo-expression)

;; Guile's reader takes an array's rank as written: a rank of ten digits
;; runs for minutes and one of twenty crashes the process.  The digits
;; after # are read here; a rank above max-array-rank is a read error,
;; and any other array is read again by the built-in reader from its
;; text, its contents (read here, so that arrays inside are checked too)
;; written back.
(define max-array-rank 64)
(define rank-digits (string->list "0123456789"))

(define (read-checked-array first port)
  (define (more pred)
    (let loop ((taken '()))
      (let ((next (peek-char port)))
        (if (and (char? next) (pred next))
            (loop (cons (read-char port) taken))
            (list->string (reverse! taken))))))
  (let* ((rank (string-append (string first) (more char-numeric?)))
         (spec (more (lambda (c) (not (or (char-whitespace? c)
                                          (memv c '(#\( #\) #\" #\;))))))))
    (if (or (> (string-length rank) 3) (> (string->number rank) max-array-rank))
        (scm-error 'read-error "read" "array rank ~a is more than ~a"
                   (list rank max-array-rank) #f))
    (let ((text (string-append "#" rank spec
                               (if (eqv? (peek-char port) #\()
                                   (object->string (read port))
                                   ""))))
      (dynamic-wind
       (lambda () (for-each (lambda (d) (read-hash-extend d #f)) rank-digits))
       (lambda () (call-with-input-string text read))
       (lambda ()
         (for-each (lambda (d) (read-hash-extend d read-checked-array))
                   rank-digits))))))

(for-each (lambda (d) (read-hash-extend d read-checked-array)) rank-digits)
