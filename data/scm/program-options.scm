;;;; Program options: every option with its default and documentation,
;;;; then the option pairs that start-up gathered from the environment.
;;;; Loaded into (vora).

(define (scm->string val)
  "The written form of @var{val}."
  (call-with-output-string (lambda (port) (write val port))))

(for-each
 (lambda (entry) (apply vo:add-option entry))
 `((backend svg
            "Select the back end to use.")
   (check-internal-types #f
                         "Check every property assignment for types.")
   (crop #f
         "Match the size of the normal output to the typeset image.")
   (datadir #f
            "Vorantel's data directory (set at start-up).")
   (debug-gc-assert-parsed-dead #f
                                "For memory debugging: ensure that all
references to parsed objects are dead.")
   (debug-lexer #f
                "Debug the lexer.")
   (debug-page-breaking-scoring #f
                                "Dump scores for many different page breaking
configurations.")
   (debug-parser #f
                 "Debug the parser.")
   (debug-property-callbacks #f
                             "Debug cyclic callback chains.")
   (debug-skylines #f
                   "Debug skylines.")
   (gs-api #f
           "Interpret the output through a Ghostscript library.")
   (gui #f
        "Run in a graphical environment.")
   (max-markup-depth 1024
                     "Maximum depth of markup nesting; deeper markup is
not interpreted.")
   (memory-output #f
                  "Hand output files to the host in memory.")
   (music-strings-to-paths #f
                           "Convert the music font's text to paths.")
   (preview #f
            "Create a preview of the first system.")
   (print-pages #t
                "Print pages in the normal way.")
   (profile-property-accesses #f
                              "Keep statistics of property accesses.")
   (protected-scheme-parsing #t
                             "Continue when embedded Scheme has errors;
report them.")
   (relative-includes #f
                      "Look up included files relative to the including
file first.")
   (safe #f
         "Run in safer mode.")
   (strict-infinity-checking #f
                             "Force a crash on meeting infinite or undefined
floating point numbers.")
   (strip-output-dir #t
                     "Do not use the input's directories to build output
file names.")
   (warning-as-error #f
                     "Turn every warning and non-fatal error into a
fatal error.")))

;; Start-up writes one pair a line.  Each is read on its own (never
;; evaluated), so that a malformed value costs only its own pair.
(let* ((text (vo:command-line-options))
       (body (if (< (string-length text) 2)
                 ""
                 (substring text 1 (1- (string-length text))))))
  (define (read-or-false port)
    (catch #t (lambda () (read port)) (lambda args #f)))
  (for-each
   (lambda (line)
     (unless (string-null? (string-trim-both line))
       (let* ((port (open-input-string line))
              (pair (read-or-false port))
              (rest (read-or-false port)))
         (if (and (pair? pair) (symbol? (car pair)) (eof-object? rest))
             (vo:set-option (car pair) (cdr pair))
             (vo:warning "ignoring program option pair: ~a" line)))))
   (string-split body #\newline)))
