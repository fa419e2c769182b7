;;;; #{ ... #} inside Scheme: input text that is parsed each time the form
;;;; is evaluated, by a copy of the running parser.  The $ and # forms
;;;; inside are read here, so that they are evaluated in the lexical scope
;;;; around the #{ (a music function's arguments, say).  Loaded into (vora).

(define (utf8-length char)
  (let ((code (char->integer char)))
    (cond ((< code #x80) 1) ((< code #x800) 2) ((< code #x10000) 3) (else 4))))

(define (read-vo-expression start port)
  "Reads the text up to @code{#@}}; returns the code that parses it."
  (let* ((file (or (port-filename port) "<string>"))
         (line (port-line port))
         (column (port-column port))
         (text (open-output-string))
         (bytes 0)
         ;; Every character taken from PORT is also written to TEXT, so
         ;; that the Scheme forms read through COPY stay in the text.
         (copy (make-soft-port
                (vector #f #f #f
                        (lambda ()
                          (let ((char (read-char port)))
                            (if (char? char)
                                (begin
                                  (write-char char text)
                                  (set! bytes (+ bytes (utf8-length char)))))
                            char))
                        #f)
                "r")))
    (setvbuf copy 'none)
    (let loop ((closures '()))
      (let ((char (read-char copy)))
        (cond
         ((eof-object? char)
          (error "end of input inside #{ #}"))
         ((and (char=? char #\#) (eqv? (peek-char copy) #\}))
          (read-char copy)
          (let ((body (get-output-string text)))
            `(vo:parse-string-expression
              (vo:parser-clone (list ,@(reverse! closures)))
              ,(substring body 0 (- (string-length body) 2))
              ,file ,line ,column)))
         ((memv char '(#\$ #\#))
          ;; The form starts after the sign, at a spreading @ if any: the
          ;; peeked character was already taken from PORT and counted.
          (let* ((next (peek-char copy))
                 (offset (if (char? next) (- bytes (utf8-length next)) bytes)))
            (if (or (eof-object? next) (char-whitespace? next))
                (loop closures)
                (begin
                  (if (eqv? next #\@) (read-char copy))
                  (let ((form (read copy)))
                    (loop (cons `(cons ,offset (lambda () ,form))
                                closures)))))))
         (else (loop closures)))))))

(read-hash-extend #\{ read-vo-expression)
