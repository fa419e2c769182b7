;;;; What the scanner needs of (vora): the parser fluid, note and drum
;;;; names.  Loaded into (vora) by vora.scm, so it has no module of its
;;;; own.  The markup lookups and predicates come from markup.scm, chord
;;;; modifiers from chord-entry.scm, music types from music-types.scm.

;; The parser whose grammar runs now, or #f.
(define %parser (make-fluid #f))

(define pitchnames
  ;; Each step with its sharps and flats, single and double; e and a also
  ;; in their short flat forms (es, as, eses, ases).
  (let ((suffixes '(("" . 0) ("is" . 1/2) ("es" . -1/2)
                    ("isis" . 1) ("eses" . -1))))
    (append
     (apply
      append
      (map
       (lambda (name step)
         (map (lambda (suffix)
                (cons (symbol-append name (string->symbol (car suffix)))
                      (vo:make-pitch -1 step (cdr suffix))))
              suffixes))
       '(c d e f g a b)
       '(0 1 2 3 4 5 6)))
     (list (cons 'es (vo:make-pitch -1 2 -1/2))
           (cons 'eses (vo:make-pitch -1 2 -1))
           (cons 'as (vo:make-pitch -1 5 -1/2))
           (cons 'ases (vo:make-pitch -1 5 -1))))))

(define drumPitchNames
  ;; Each instrument with its short names: (instrument short ...).
  (apply
   append
   (map
    (lambda (names)
      (map (lambda (name) (cons name (car names))) names))
    '((acousticbassdrum bda) (bassdrum bd) (sidestick ss)
      (acousticsnare sna) (snare sn) (handclap hc) (electricsnare sne)
      (lowfloortom tomfl) (closedhihat hhc) (hihat hh) (highfloortom tomfh)
      (pedalhihat hhp) (lowtom toml) (openhihat hho) (halfopenhihat hhho)
      (lowmidtom tomml) (himidtom tommh) (hightom tomh)
      (crashcymbal cymc) (crashcymbala cymca) (crashcymbalb cymcb)
      (ridecymbal cymr) (ridecymbala cymra) (ridecymbalb cymrb)
      (chinesecymbal cymch) (splashcymbal cyms) (ridebell rb)
      (tambourine tamb) (cowbell cb) (vibraslap vibs)
      (hibongo boh) (lobongo bol) (mutehibongo bohm) (openhibongo boho)
      (mutelobongo bolm) (openlobongo bolo)
      (hiconga cgh) (loconga cgl) (mutehiconga cghm) (openhiconga cgho)
      (muteloconga cglm) (openloconga cglo)
      (hitimbale timh) (lotimbale timl) (hiagogo agh) (loagogo agl)
      (cabasa cab) (maracas mar) (shortwhistle whs) (longwhistle whl)
      (guiro gui) (shortguiro guis) (longguiro guil) (claves cl)
      (hiwoodblock wbh) (lowoodblock wbl) (mutecuica cuim) (opencuica cuio)
      (triangle tri) (mutetriangle trim) (opentriangle trio)))))

(define key?
  (lambda (x)
    "Can @var{x} be a key of a lookup list?"
    (or (symbol? x) (and (exact-integer? x) (>= x 0)))))
