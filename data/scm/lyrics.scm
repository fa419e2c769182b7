;;;; Lyrics: the property types of lyric contexts and grobs, and the
;;;; drawing procedures of the data layer.  Loaded into (vora) by vora.scm.

;; markup? comes with the markup files, loaded later.
(define (stanza-markup? x)
  "Whether @var{x} is a markup that a stanza number can show."
  (markup? x))

(declare-property-types!
 'translation-type?
 `((extendersOverRests . ,boolean?)
   (lyricMelismaAlignment . ,number?)
   (searchForVoice . ,boolean?)
   (stanza . ,stanza-markup?)))

(if (module-variable (current-module) 'vo:grob?)
    (declare-property-types!
     'backend-type?
     `((bound-details . ,list?)
       (heads . ,vo:grob-array?)
       (height . ,number?)
       (left-padding . ,number?)
       (next . ,vo:grob?)
       (right-padding . ,number?))))

(define (lyric-text::calc-text grob)
  "The text of the syllable event that made @var{grob}."
  (let ((cause (vo:grob-property grob 'cause)))
    (if (vo:stream-event? cause)
        (vo:event-property cause 'text)
        "")))

(define (vowel-transition-padding grob side)
  "The @code{padding} of the sub-alist @var{side} of @var{grob}'s
@code{bound-details}, 0 without a finite one."
  (let* ((details (vo:grob-property grob 'bound-details))
         (sub (and (list? details) (assq-ref details side)))
         (pad (and (list? sub) (assq-ref sub 'padding))))
    (if (and (real? pad) (finite? pad)) pad 0)))

(define (vowel-transition::print grob)
  "A line with an arrow head at hyphen height from the left syllable of
@var{grob} to its right one, less the paddings of its bound details."
  (let* ((left (vo:spanner-bound grob -1))
         (right (vo:spanner-bound grob 1)))
    (if (not (and (vo:grob? left) (vo:grob? right)
                  (vo:grob? (vo:grob-common-refpoint left right 0))))
        '()
        (let* ((common (vo:grob-common-refpoint left right 0))
               (broken-left (not (= 0 (vo:item-break-dir left))))
               (broken-right (not (= 0 (vo:item-break-dir right))))
               (left-ext (vo:grob-robust-relative-extent left common 0))
               (right-ext (vo:grob-robust-relative-extent right common 0))
               (x0 (+ (cdr left-ext)
                      (vowel-transition-padding
                       grob (if broken-left 'left-broken 'left))))
               (x1 (- (car right-ext)
                      (vowel-transition-padding
                       grob (if broken-right 'right-broken 'right))))
               (layout (vo:grob-layout grob))
               (lt (let ((v (and (vo:output-def? layout)
                                 (vo:output-def-lookup layout 'line-thickness))))
                     (if (real? v) v 0.1)))
               (y 0.5)
               (head (if broken-right 0 (* 6 lt)))
               (w (- x1 x0)))
          (if (or (not (finite? w)) (< w (max head (* 2 lt))))
              '()
              (let* ((line (vo:round-filled-box
                            (cons 0 (- w (* 0.5 head)))
                            (cons (- y (* 0.5 lt)) (+ y (* 0.5 lt)))
                            (* 0.8 lt)))
                     (arrow (if (> head 0)
                                (vo:round-filled-polygon
                                 (list (cons (- w head) (- y (* 0.4 head)))
                                       (cons w y)
                                       (cons (- w head) (+ y (* 0.4 head))))
                                 (* 0.5 lt))
                                (vo:stencil-add)))
                     (both (vo:stencil-add line arrow)))
                (vo:stencil-translate-axis
                 both
                 (- x0 (vo:grob-relative-coordinate grob common 0))
                 0)))))))

(if (module-variable (current-module) 'vo:add-interface)
    (begin
      (vo:add-interface 'lyric-syllable-interface
                        "A single piece of lyrics."
                        '())
      (vo:add-interface 'stanza-number-interface
                        "A stanza number, to be put in front of a lyrics line."
                        '())))
