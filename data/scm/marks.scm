;;;; Rehearsal marks and metronome marks: their formatters and the note of
;;;; a metronome mark.  Loaded into (vora) by vora.scm.

;;; Rehearsal marks.

;; Letters without I: 25 of them.
(define mark-letters "ABCDEFGHJKLMNOPQRSTUVWXYZ")

(define (mark-number->letters n)
  "The letters of @var{n}, an integer of 1 or more: A to Z, then AA, AB
and so on (bijective base 25)."
  (let loop ((n n) (letters '()))
    (if (zero? n)
        (list->string letters)
        (let ((n (- n 1)))
          (loop (quotient n 25)
                (cons (string-ref mark-letters (remainder n 25)) letters))))))

(define (mark-label? x)
  "Whether @var{x} can label a rehearsal mark: a number or a markup."
  (or (number? x) (markup? x)))
(set-procedure-property! mark-label? 'type-name "number or markup")

;; Larger numbers are written in decimal: the letters grow with the
;; number, and no score has a million marks.
(define mark-letters-bound 1000000)

(define (format-mark-letters number context)
  "Rehearsal mark @var{number} as bold letters; a number that is no exact
integer from 1 to a million in decimal."
  (list bold-markup
        (if (and (exact-integer? number) (<= 1 number mark-letters-bound))
            (mark-number->letters number)
            (number->string number))))

;;; Metronome marks.

;; Bound as a procedure: the forms of markup.scm are macros that this
;; file's compilation does not see.
(define (tempo-note-stencil layout props duration)
  "A note of @var{duration} as metronome marks draw it: its head, a stem
and flags, and its dots, at font size -2."
  (let* ((size (vo:chain-assoc-get 'font-size props 0))
         (size (- (if (real? size) size 0) 2))
         (props (cons `((font-size . ,size)) props))
         (space (and (vo:output-def? layout)
                     (vo:output-def-lookup layout 'staff-space 1)))
         (scale (* (expt 2 (/ size 6)) (if (real? space) space 1)))
         (log (vo:duration-log duration))
         (dots (vo:duration-dot-count duration))
         (glyph (lambda (name)
                  (interpret-markup layout props (list glyph-markup name))))
         (head (glyph (cond ((<= log 0) "noteheads.s0")
                            ((= log 1) "noteheads.s1")
                            (else "noteheads.s2"))))
         (head-x (vo:stencil-extent head 0))
         (thickness (* 0.13 scale))
         (top (* 3.5 scale))
         (with-stem
          (if (< log 1)
              head
              (let* ((right (cdr head-x))
                     (stem (vo:round-filled-box
                            (cons (- right thickness) right)
                            (cons (* 0.3 scale) top)
                            (/ thickness 2)))
                     (note (vo:stencil-add head stem)))
                (if (< log 3)
                    note
                    (vo:stencil-add
                     note
                     (vo:stencil-translate
                      (glyph (string-append "flags.u"
                                            (number->string (min log 10))))
                      (cons (- right thickness) top)))))))
         (dot (glyph "dots.dot")))
    (let loop ((note with-stem) (n dots))
      (if (<= n 0)
          note
          (loop (vo:stencil-combine-at-edge note 0 1 dot (* 0.3 scale))
                (- n 1))))))

(define-new-markup-command
 'tempo-note
 (make-markup-command tempo-note-stencil (list vo:duration?) #f))

(define (metronome-count-text count)
  (cond ((and (pair? count) (number? (car count)) (number? (cdr count)))
         (string-append (number->string (car count)) "\u2013"
                        (number->string (cdr count))))
        ((number? count) (number->string count))
        (else "")))

(define (format-metronome-mark event context)
  "The text of the tempo change @var{event}: its text in bold, then the
note of its unit and its count, in parentheses after a text; no note when
@code{tempoHideNote} is #t."
  (let* ((text (vo:event-property event 'text #f))
         (text (and (markup? text) text))
         (unit (vo:event-property event 'tempo-unit #f))
         (count (vo:event-property event 'metronome-count #f))
         (note (and (vo:duration? unit)
                    (not (eq? (vo:context-property context 'tempoHideNote)
                              #t))
                    (list line-markup
                          (list (list tempo-note-markup unit)
                                "="
                                (metronome-count-text count))))))
    (cond ((and text note)
           (list line-markup
                 (list (list bold-markup text)
                       (list concat-markup (list "(" note ")")))))
          (text (list bold-markup text))
          (note note)
          (else ""))))

(declare-property-types!
 'translation-type?
 `((markFormatter . ,procedure?)
   (metronomeMarkFormatter . ,procedure?)
   (rehearsalMark . ,number?)
   (tempoHideNote . ,boolean?)))
