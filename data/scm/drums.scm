;;;; Drum notes: the head style, articulation and staff position of each
;;;; drum type.  Loaded into (vora) by vora.scm.

(define default-drum-styles
  '((bassdrum default #f -3)
    (acousticbassdrum default #f -3)
    (snare default #f 1)
    (acousticsnare default #f 1)
    (electricsnare default #f 1)
    (sidestick cross #f 1)
    (hightom default #f 3)
    (himidtom default #f 2)
    (lowmidtom default #f 0)
    (lowtom default #f -1)
    (highfloortom default #f -1)
    (lowfloortom default #f -2)
    (hihat cross #f 5)
    (halfopenhihat cross #f 5)
    (closedhihat cross "stopped" 5)
    (openhihat cross "open" 5)
    (pedalhihat cross #f -5)
    (ridecymbal cross #f 4)
    (ridebell harmonic #f 4)
    (crashcymbal cross #f 6)
    (splashcymbal cross #f 6)
    (chinesecymbal cross #f 6)
    (cowbell harmonic #f 3)))

(define (alist->hashq-table alist)
  "A new hash table, keys compared by identity, holding the entries of
@var{alist}; of two entries with one key the first counts."
  (let ((table (make-hash-table (length alist))))
    (for-each (lambda (entry)
                (if (not (hashq-get-handle table (car entry)))
                    (hashq-set! table (car entry) (cdr entry))))
              alist)
    table))
