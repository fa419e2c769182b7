;;;; What book output calls in (vora): the page properties of markup, the
;;;; writing of a book's MIDI files, and the drawing heads the back ends
;;;; draw.  Loaded into (vora).

(for-each vo:register-stencil-expression '(round-filled-box draw-line))

(define (layout-extract-page-properties layout)
  "The property chain for markup on the pages of @var{layout}: the line
width, then the text-font defaults."
  (let ((defaults (vo:output-def-lookup layout 'text-font-defaults '())))
    (list (list (cons 'line-width (vo:output-def-lookup layout 'line-width 0)))
          (if (list? defaults) defaults '()))))

(define (performance-title performance)
  "The title of the first header of @var{performance} that has one as a
string, else the empty string."
  (let loop ((headers (vo:performance-headers performance)))
    (if (null? headers)
        ""
        (let ((title (and (module? (car headers))
                          (module-variable (car headers) 'title))))
          (if (and title (variable-bound? title)
                   (string? (variable-ref title)))
              (variable-ref title)
              (loop (cdr headers)))))))

(define (write-performances-midis performances basename . rest)
  "Write each of @var{performances} as a MIDI file: number N (counted on
from the optional first number) to @var{basename}.midi for 0, else
@var{basename}-N.midi."
  (let loop ((performances performances)
             (n (if (pair? rest) (car rest) 0)))
    (when (pair? performances)
      (let ((performance (car performances)))
        (vo:performance-write performance
                              (if (= n 0)
                                  (format #f "~a.midi" basename)
                                  (format #f "~a-~a.midi" basename n))
                              (performance-title performance))
        (loop (cdr performances) (1+ n))))))
