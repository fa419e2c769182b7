;;;; What the grammar's music helpers call in (vora): lyric syllables and
;;;; the notes of a chord.  Loaded into (vora) by vora.scm after the music
;;;; types, so it has no module of its own.

(define (lyric-event text duration)
  "A lyric syllable @var{text} of length @var{duration}."
  (make-music 'LyricEvent 'text text 'duration duration))

(define (construct-chord-elements root duration modifications)
  "The notes of the chord on @var{root}, each of length @var{duration}.
Only the plain major triad is known yet: @var{modifications} are ignored."
  (map (lambda (step)
         (make-music 'NoteEvent
                     'pitch (vo:pitch-transpose root step)
                     'duration duration))
       (list (vo:make-pitch 0 0 0) (vo:make-pitch 0 2 0) (vo:make-pitch 0 4 0))))
