;;;; What the scanner needs of (vora): the parser fluid, note and drum
;;;; names.  Loaded into (vora) by vora.scm, so it has no module of its
;;;; own.  The markup lookups and predicates come from markup.scm, chord
;;;; modifiers from chord-entry.scm, music types from music-types.scm.

;; The parser whose grammar runs now, or #f.
(define %parser (make-fluid #f))

(define pitchnames
  (apply
   append
   (map
   (lambda (name step)
     (let ((text (symbol->string name)))
       (list (cons name (vo:make-pitch -1 step 0))
             (cons (string->symbol (string-append text "is"))
                   (vo:make-pitch -1 step 1/2))
             (cons (string->symbol (string-append text "es"))
                   (vo:make-pitch -1 step -1/2)))))
   '(c d e f g a b)
   '(0 1 2 3 4 5 6))))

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
