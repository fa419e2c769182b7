%% Logs each page's printable area and the box of each of its lines, and
%% of its head and foot, in millimetres from the page's top left corner,
%% as page layout placed them: "book" before each book's pages, then
%% "page N area LEFT RIGHT TOP BOTTOM", "page N box ...", the foot (with
%% the page's footnotes) as "page N foot ...".
#(define (report-line-boxes paper pages)
   (let* ((num (lambda (name default)
                 (let ((v (vo:output-def-lookup paper name)))
                   (if (real? v) v default))))
          (scale (num 'output-scale 1))
          (left (num 'left-margin (num 'left-margin-default-scaled 0)))
          (right (num 'right-margin (num 'right-margin-default-scaled 0)))
          (top (num 'top-margin 0))
          (bottom (num 'bottom-margin 0))
          (width (num 'paper-width 0))
          (height (num 'paper-height 0))
          (mm (lambda (x) (number->string (exact->inexact (* x scale))))))
     (vo:message "book")
     (for-each
      (lambda (page)
        (let* ((n (vo:prob-property page 'page-number))
               (report-box
                (lambda* (s at #:optional (kind " box "))
                  ;; S with its reference point AT below the page's top.
                  (when (vo:stencil? s)
                    (let ((x (vo:stencil-extent s 0))
                          (y (vo:stencil-extent s 1)))
                      (when (<= (car y) (cdr y))
                        (vo:message
                         (string-append
                          "page " (number->string n) kind
                          (mm (+ left (car x))) " " (mm (+ left (cdr x)))
                          " " (mm (- at (cdr y))) " "
                          (mm (- at (car y)))))))))))
          (vo:message (string-append
                       "page " (number->string n) " area " (mm left) " "
                       (mm (- width right)) " " (mm top) " "
                       (mm (- height bottom))))
          (report-box (vo:prob-property page 'head-stencil) top)
          (report-box (vo:prob-property page 'foot-stencil)
                      (- height bottom) " foot ")
          (for-each
           (lambda (line offset)
             (let* ((s (vo:prob-property line 'stencil))
                    (x (vo:stencil-extent s 0))
                    (y (vo:stencil-extent s 1)))
               (when (<= (car y) (cdr y))
                 (vo:message (string-append
                              "page " (number->string n) " box "
                              (mm (+ left (car x))) " " (mm (+ left (cdr x)))
                              " " (mm (- (+ top offset) (cdr y))) " "
                              (mm (- (+ top offset) (car y))))))))
           (vo:prob-property page 'lines)
           (vo:prob-property page 'configuration))))
      pages)))

\paper { page-post-process = #report-line-boxes }
