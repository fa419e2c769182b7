;;;; What the grammar's music helpers call in (vora): lyric syllables (the
;;;; notes of a chord come from chord-entry.scm).  Loaded into (vora) by
;;;; vora.scm after the music types, so it has no module of its own.

(define (lyric-event text duration)
  "A lyric syllable @var{text} of length @var{duration}."
  (make-music 'LyricEvent 'text text 'duration duration))
