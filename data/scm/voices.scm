;;;; Several voices on one staff: the settings of the voice commands and the
;;;; parts of << ... \\ ... >>.  Loaded into (vora) by vora.scm.

;; The grobs whose direction the voice commands set.  Engravers that add a
;; grob a voice should turn (ties, slurs and the like) add its name here.
(define voice-direction-grobs
  '(Stem Rest Dots Script Fingering Tie Slur PhrasingSlur))

(define (voice-grob-override grob property value)
  (make-music 'ContextSpeccedMusic
              'context-type 'Bottom
              'element (make-music 'OverrideProperty
                                   'symbol grob
                                   'grob-property-path (list property)
                                   'grob-value value
                                   'pop-first #t)))

(define (voice-grob-revert grob property)
  (make-music 'ContextSpeccedMusic
              'context-type 'Bottom
              'element (make-music 'RevertProperty
                                   'symbol grob
                                   'grob-property-path (list property))))

(define (voice-number-direction k)
  "The stem direction of voice @var{k} (from 1): up for odd, down for even."
  (if (odd? k) 1 -1))

(define (voice-number-shift k)
  "The horizontal shift level of voice @var{k} (from 1)."
  (quotient (- k 1) 2))

(define (voice-settings direction shift)
  "Music that turns the grobs of @code{voice-direction-grobs} to
@var{direction} and sets the note columns' shift level to @var{shift}, in
the bottom context."
  (make-music 'SequentialMusic
              'elements
              (append
               (map (lambda (grob) (voice-grob-override grob 'direction direction))
                    voice-direction-grobs)
               (list (voice-grob-override 'NoteColumn 'horizontal-shift shift)))))

(define (voice-number-settings k)
  "The settings of the @var{k}-th voice of a @code{\\\\} block (from 1):
those of @code{\\voiceOne} to @code{\\voiceFour} for 1 to 4."
  (voice-settings (voice-number-direction k) (voice-number-shift k)))

(define (one-voice-settings)
  "Music that reverts what the voice commands set."
  (make-music 'SequentialMusic
              'elements
              (append
               (map (lambda (grob) (voice-grob-revert grob 'direction))
                    voice-direction-grobs)
               (list (voice-grob-revert 'NoteColumn 'horizontal-shift)))))

(define (voice-separator? m)
  (and (vo:music? m) (eq? (vo:music-property m 'name) 'VoiceSeparator)))

(define (split-voice-parts elements)
  "The parts of @var{elements} between voice separators, in order; each
part a list of music."
  (let loop ((rest elements) (part '()) (parts '()))
    (cond ((null? rest) (reverse (cons (reverse part) parts)))
          ((voice-separator? (car rest))
           (loop (cdr rest) '() (cons (reverse part) parts)))
          (else (loop (cdr rest) (cons (car rest) part) parts)))))

(define (voice-parts-music elements)
  "The elements of simultaneous music that holds voice separators: part
@var{k} in the voice named @var{k}, found or made, after the settings of
the @var{k}-th voice.  An empty part makes no voice."
  (let loop ((parts (split-voice-parts elements)) (k 1) (out '()))
    (if (null? parts)
        (reverse out)
        (let ((part (car parts)))
          (loop (cdr parts)
                (1+ k)
                (if (null? part)
                    out
                    (cons (make-music
                           'ContextSpeccedMusic
                           'context-type 'Voice
                           'context-id (number->string k)
                           'element (make-music
                                     'SequentialMusic
                                     'elements
                                     (list (voice-number-settings k)
                                           (if (null? (cdr part))
                                               (car part)
                                               (make-music 'SimultaneousMusic
                                                           'elements part)))))
                          out)))))))
