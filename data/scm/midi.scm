;;;; The General MIDI instruments by name.  Loaded into (vora).

(define general-midi-instruments
  ;; Program 0 first.
  '("acoustic grand piano" "bright acoustic piano" "electric grand piano"
    "honky-tonk piano" "electric piano 1" "electric piano 2" "harpsichord"
    "clavi" "celesta" "glockenspiel" "music box" "vibraphone" "marimba"
    "xylophone" "tubular bells" "dulcimer" "drawbar organ"
    "percussive organ" "rock organ" "church organ" "reed organ" "accordion"
    "harmonica" "tango accordion" "acoustic guitar (nylon)"
    "acoustic guitar (steel)" "electric guitar (jazz)"
    "electric guitar (clean)" "electric guitar (muted)" "overdriven guitar"
    "distortion guitar" "guitar harmonics" "acoustic bass"
    "electric bass (finger)" "electric bass (pick)" "fretless bass"
    "slap bass 1" "slap bass 2" "synth bass 1" "synth bass 2" "violin"
    "viola" "cello" "contrabass" "tremolo strings" "pizzicato strings"
    "orchestral harp" "timpani" "string ensemble 1" "string ensemble 2"
    "synthstrings 1" "synthstrings 2" "choir aahs" "voice oohs"
    "synth voice" "orchestra hit" "trumpet" "trombone" "tuba"
    "muted trumpet" "french horn" "brass section" "synthbrass 1"
    "synthbrass 2" "soprano sax" "alto sax" "tenor sax" "baritone sax"
    "oboe" "english horn" "bassoon" "clarinet" "piccolo" "flute" "recorder"
    "pan flute" "blown bottle" "shakuhachi" "whistle" "ocarina"
    "lead 1 (square)" "lead 2 (sawtooth)" "lead 3 (calliope)"
    "lead 4 (chiff)" "lead 5 (charang)" "lead 6 (voice)" "lead 7 (fifths)"
    "lead 8 (bass + lead)" "pad 1 (new age)" "pad 2 (warm)"
    "pad 3 (polysynth)" "pad 4 (choir)" "pad 5 (bowed)" "pad 6 (metallic)"
    "pad 7 (halo)" "pad 8 (sweep)" "fx 1 (rain)" "fx 2 (soundtrack)"
    "fx 3 (crystal)" "fx 4 (atmosphere)" "fx 5 (brightness)"
    "fx 6 (goblins)" "fx 7 (echoes)" "fx 8 (sci-fi)" "sitar" "banjo"
    "shamisen" "koto" "kalimba" "bag pipe" "fiddle" "shanai" "tinkle bell"
    "agogo" "steel drums" "woodblock" "taiko drum" "melodic tom"
    "synth drum" "reverse cymbal" "guitar fret noise" "breath noise"
    "seashore" "bird tweet" "telephone ring" "helicopter" "applause"
    "gunshot"))

(define general-midi-programs
  (let ((table (make-hash-table 128)))
    (let loop ((names general-midi-instruments) (n 0))
      (when (pair? names)
        (hashq-set! table (string->symbol (car names)) n)
        (loop (cdr names) (1+ n))))
    ;; The one percussion instrument; its track plays on channel 9.
    (hashq-set! table 'percussion 0)
    table))

(define (midi-program instrument)
  "The General MIDI program number of @var{instrument}, a symbol of the
lower-case instrument name; #f for any other value."
  (hashq-ref general-midi-programs instrument #f))

(define (percussion? instrument)
  "Whether @var{instrument}, a symbol of the lower-case instrument name,
plays on the percussion channel."
  (eq? instrument 'percussion))

(define (default-dynamic-absolute-volume text)
  "The volume, from 0 to 1, of the absolute dynamic @var{text}; #f for an
unknown one."
  (assoc-ref '(("ppppp" . 0.1) ("pppp" . 0.2) ("ppp" . 0.3) ("pp" . 0.4)
               ("p" . 0.5) ("mp" . 0.6) ("mf" . 0.7) ("f" . 0.8)
               ("ff" . 0.9) ("fff" . 1.0) ("ffff" . 1.0) ("fffff" . 1.0)
               ("fp" . 0.5) ("sfp" . 0.5) ("sp" . 0.5) ("spp" . 0.4)
               ("sf" . 0.9) ("sfz" . 0.9) ("fz" . 0.9) ("rfz" . 0.9)
               ("sff" . 0.9) ("sffz" . 0.9) ("n" . 0))
             text))

(define general-midi-drum-keys
  ;; Each drum instrument with its General MIDI percussion key; names
  ;; without a key of their own take their nearest kin's.
  '((acousticbassdrum . 35) (bassdrum . 36) (sidestick . 37)
    (acousticsnare . 38) (snare . 38) (handclap . 39) (electricsnare . 40)
    (lowfloortom . 41) (closedhihat . 42) (hihat . 42) (highfloortom . 43)
    (pedalhihat . 44) (lowtom . 45) (openhihat . 46) (halfopenhihat . 46)
    (lowmidtom . 47) (himidtom . 48) (crashcymbal . 49) (crashcymbala . 49)
    (hightom . 50) (ridecymbal . 51) (ridecymbala . 51) (chinesecymbal . 52)
    (ridebell . 53) (tambourine . 54) (splashcymbal . 55) (cowbell . 56)
    (crashcymbalb . 57) (vibraslap . 58) (ridecymbalb . 59)
    (hibongo . 60) (openhibongo . 60) (mutehibongo . 60)
    (lobongo . 61) (openlobongo . 61) (mutelobongo . 61)
    (mutehiconga . 62) (hiconga . 63) (openhiconga . 63)
    (loconga . 64) (openloconga . 64) (muteloconga . 64)
    (hitimbale . 65) (lotimbale . 66) (hiagogo . 67) (loagogo . 68)
    (cabasa . 69) (maracas . 70) (shortwhistle . 71) (longwhistle . 72)
    (guiro . 73) (shortguiro . 73) (longguiro . 74) (claves . 75)
    (hiwoodblock . 76) (lowoodblock . 77) (mutecuica . 78) (opencuica . 79)
    (mutetriangle . 80) (triangle . 81) (opentriangle . 81)))

(define (midi-key->pitch key)
  (let ((octave (- (floor-quotient key 12) 5))
        (steps #((0 . 0) (0 . 1/2) (1 . 0) (1 . 1/2) (2 . 0) (3 . 0)
                 (3 . 1/2) (4 . 0) (4 . 1/2) (5 . 0) (6 . -1/2) (6 . 0))))
    (let ((s (vector-ref steps (floor-remainder key 12))))
      (vo:make-pitch octave (car s) (cdr s)))))

(define midi-drum-pitch-table
  ;; Each instrument of drumPitchNames to the pitch of its key.
  (let ((table (make-hash-table 64)))
    (for-each
     (lambda (entry)
       (let ((key (assq-ref general-midi-drum-keys (cdr entry))))
         (if key
             (hashq-set! table (cdr entry) (midi-key->pitch key)))))
     drumPitchNames)
    table))

(define (alterations-in-key pitch-alist)
  "The sharps minus the flats of the key @var{pitch-alist}: its
alterations summed in half steps, truncated toward zero."
  (inexact->exact
   (truncate (apply + (map (lambda (entry) (* 2 (cdr entry))) pitch-alist)))))

(declare-property-types!
 'translation-type?
 `((dynamicAbsoluteVolumeFunction . ,procedure?)
   (instrumentEqualizer . ,procedure?)
   (midiMinimumVolume . ,real?)
   (midiMaximumVolume . ,real?)
   (drumPitchTable . ,hash-table?)))
