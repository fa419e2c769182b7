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
