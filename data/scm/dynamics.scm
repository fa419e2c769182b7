;;;; Dynamics, glissandi and bends: the types of their properties, their
;;;; interfaces, the context properties that choose the spanners of
;;;; crescendi and the heads of glissandi, and the drawing of dynamic
;;;; marks and falls.  Loaded into (vora) by vora.scm.

(declare-property-types!
 'backend-type?
 `((adjacent-spanners . ,vo:grob-array?)
   (bound-padding . ,real?)
   (broken-bound-padding . ,real?)
   (bound-details . ,list?)
   (circled-tip . ,boolean?)
   (concurrent-hairpins . ,vo:grob-array?)
   (delta-position . ,real?)
   (extra-dy . ,number?)
   (glissando-index . ,integer?)
   (note-columns . ,vo:grob-array?)
   (height . ,real?)
   (shorten-pair . ,number-pair?)
   (simple-Y . ,boolean?)))

(declare-property-types!
 'translation-type?
 `((crescendoSpanner . ,symbol?)
   (crescendoText . ,markup?)
   (decrescendoSpanner . ,symbol?)
   (decrescendoText . ,markup?)
   (glissandoMap . ,list?)))

(vo:add-interface 'dynamic-interface
                  "Any kind of loudness sign."
                  '())
(vo:add-interface 'dynamic-text-interface
                  "An absolute dynamic mark such as p or sfz."
                  '(right-padding))
(vo:add-interface 'dynamic-text-spanner-interface
                  "The text of a crescendo or decrescendo written out, with
a dashed line to its end."
                  '(text))
(vo:add-interface 'glissando-interface
                  "A glissando."
                  '(glissando-index glissando-skip))
(vo:add-interface 'bend-after-interface
                  "A doit or drop."
                  '(delta-position thickness))
(vo:add-interface 'dynamic-line-spanner-interface
                  "The line on which the dynamics of a phrase are set."
                  '(avoid-slur))

(define (hairpin::calc-grow-direction grob)
  "1 for a crescendo, -1 for a decrescendo, from the event that made
@var{grob}; '() for anything else."
  (let ((cause (vo:grob-property grob 'cause)))
    (if (vo:stream-event? cause)
        (let ((classes (vo:event-property cause 'class)))
          (cond ((memq 'crescendo-event classes) 1)
                ((memq 'decrescendo-event classes) -1)
                (else '())))
        '())))

(define (dynamic-text::print grob)
  "The stencil of the dynamic mark @var{grob}: its @code{text} through
@code{\\dynamic}, or as plain markup when it is not a string."
  (let ((text (vo:grob-property grob 'text)))
    (cond ((string? text)
           (vo:text-interface::interpret-markup
            (vo:grob-layout grob)
            (vo:grob-alist-chain grob (vo:output-def-lookup
                                       (vo:grob-layout grob)
                                       'text-font-defaults '()))
            (list dynamic-markup text)))
          ((markup? text) (vo:text-interface::print grob))
          (else '()))))

(define (dynamic-text-spanner::pure-height grob)
  "The height of the text of @var{grob}, a line at 0 without one."
  (let* ((text (vo:grob-property grob 'text))
         (layout (vo:grob-layout grob))
         (stil (and (markup? text) layout
                    (interpret-markup
                     layout
                     (vo:grob-alist-chain grob (vo:output-def-lookup
                                                layout 'text-font-defaults '()))
                     text))))
    (if (vo:stencil? stil)
        (let ((y (vo:stencil-extent stil 1)))
          (if (<= (car y) (cdr y)) y '(-0.1 . 0.1)))
        '(-0.1 . 0.1))))

(define (dynamic-line-spanner::kill-empty grob)
  "Remove the dynamic line @var{grob} when none of its marks is left (an
unterminated crescendo)."
  (let ((elements (vo:grob-object grob 'elements)))
    (let loop ((marks (if (vo:grob-array? elements)
                          (vo:grob-array->list elements)
                          '())))
      (cond ((null? marks) (vo:grob-suicide! grob))
            ((pair? (vo:grob-basic-properties (car marks))) #t)
            (else (loop (cdr marks)))))
    #t))

(define (bend::print grob)
  "The stencil of the fall or doit @var{grob}: a curve that leaves its
head level and rises or falls @code{delta-position} half staff spaces
before the right bound."
  (let* ((left (vo:spanner-bound grob -1))
         (right (vo:spanner-bound grob 1))
         (delta (vo:grob-property grob 'delta-position))
         (thick-factor (vo:grob-property grob 'thickness))
         (layout (vo:grob-layout grob)))
    (if (not (and left right (real? delta)))
        '()
        (let* ((common (vo:grob-common-refpoint left right 0))
               (me-x (vo:grob-relative-coordinate grob common 0))
               (head (vo:grob-extent left common 0))
               ;; Where the right bound begins: clear of a bar line there.
               (bound (vo:grob-extent right common 0))
               (end (if (<= (car bound) (cdr bound))
                        (car bound)
                        (vo:grob-relative-coordinate right common 0)))
               (line (if layout
                         (vo:output-def-lookup layout 'line-thickness 0.1)
                         0.1))
               (thick (* (if (real? thick-factor) thick-factor 2.0) line))
               ;; Just right of the head, at its middle.
               (x0 (+ (if (<= (car head) (cdr head))
                          (cdr head)
                          (vo:grob-relative-coordinate left common 0))
                      0.2))
               (x1 (max (- end 0.2) (+ x0 1.0)))
               (dy (/ delta 2))
               (dx (- x1 x0))
               (sx (- x0 me-x)))
          (vo:make-stencil
           `(path ,thick
                  (moveto ,sx 0
                   curveto ,(+ sx (* 0.6 dx)) 0 ,(+ sx dx) ,(* 0.4 dy)
                           ,(+ sx dx) ,dy)
                  round round #f)
           (cons (- sx (/ thick 2)) (+ sx dx (/ thick 2)))
           (cons (- (min 0 dy) (/ thick 2)) (+ (max 0 dy) (/ thick 2))))))))
