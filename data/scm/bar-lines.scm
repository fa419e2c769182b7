;;;; Bar lines, clefs and time signatures: their drawing, the clef table
;;;; of \clef, the procedures the engravers call and the types of their
;;;; properties.  Loaded into (vora) by vora.scm, before the grob
;;;; definitions that name these procedures.

;;; Bar lines.

;; Glyph -> what is drawn at the end of a line, unbroken and at the start
;; of a line.
(define bar-glyph-break-table
  '(("|" "|" "|" "")
    ("" "" "" "")
    (".|:" "|" ".|:" ".|:")
    (":|." ":|." ":|." "")
    (":..:" ":|." ":..:" ".|:")
    ("S" "|" "S" "S")
    ("S.|:" "|" "S.|:" "S.|:")
    (":|.S" ":|." ":|.S" "S")
    (":|.S.|:" ":|." ":|.S.|:" "S.|:")))

(define (bar-line::calc-glyph-name grob)
  "The glyph that bar line @var{grob} draws where line breaking put it."
  (let ((glyph (vo:grob-property grob 'glyph))
        (dir (vo:item-break-dir grob)))
    (if (not (string? glyph))
        '()
        (let ((entry (assoc glyph bar-glyph-break-table)))
          (cond (entry (list-ref (cdr entry) (+ dir 1)))
                ((= dir 1) "")
                (else glyph))))))

(define (number-property grob name fallback)
  (let ((value (vo:grob-property grob name)))
    (if (and (real? value) (finite? value)) value fallback)))

(define (staff-line-span grob)
  "The staff positions (lowest . highest) of the lines of the staff of
@var{grob}: a five-line staff without one."
  (let* ((staff (vo:grob-object grob 'staff-symbol))
         (lines (and (vo:grob? staff) (vo:grob-property staff 'line-positions)))
         (count (and (vo:grob? staff) (vo:grob-property staff 'line-count))))
    (cond ((and (list? lines) (pair? lines) (and-map real? lines))
           (cons (apply min lines) (apply max lines)))
          ((and (exact-integer? count) (<= 1 count 10000))
           (cons (- 1 count) (- count 1)))
          (else '(-4 . 4)))))

(define (bar-line::print grob)
  "The stencil of bar line @var{grob}: an element per character of its
glyph name, left to right, @code{kern} apart."
  (let ((name (vo:grob-property grob 'glyph-name)))
    (if (not (string? name))
        '()
        (let ((chars (string->list name)))
          (if (not (and-map (lambda (c) (memv c '(#\| #\. #\: #\S))) chars))
              (begin
                (vo:warning (vo:gettext "unknown bar type `~a'") name)
                (vo:stencil-add))
              (bar-line-stencil grob chars))))))

(define (bar-line-stencil grob chars)
  (let* ((line (vo:staff-symbol-line-thickness grob))
         (space (vo:staff-symbol-staff-space grob))
         (span (staff-line-span grob))
         (y (cons (* (car span) space 1/2) (* (cdr span) space 1/2)))
         (hair (* line (number-property grob 'hair-thickness 1.6)))
         (thick (* line (number-property grob 'thick-thickness 5.0)))
         (kern (* line (number-property grob 'kern 3.0)))
         (dot (vo:font-get-glyph (vo:grob-default-font grob) "dots.dot")))
    (define (bar width) (vo:round-filled-box (cons 0 width) y 0))
    (define (segno)
      (let* ((glyph (vo:font-get-glyph (vo:grob-default-font grob)
                                       "scripts.segno"))
             (ex (vo:stencil-extent glyph 0))
             (ey (vo:stencil-extent glyph 1)))
        (if (< (car ey) (cdr ey))
            (vo:stencil-translate glyph
                                  (cons (- (car ex))
                                        (- (/ (+ (car y) (cdr y)) 2)
                                           (/ (+ (car ey) (cdr ey)) 2))))
            glyph)))
    (define (dots)
      (let ((left (car (vo:stencil-extent dot 0))))
        (vo:stencil-add
         (vo:stencil-translate dot (cons (- left) (* space 1/2)))
         (vo:stencil-translate dot (cons (- left) (* space -1/2))))))
    (let loop ((chars chars) (x 0) (parts '()))
      (if (null? chars)
          (apply vo:stencil-add (reverse parts))
          (let* ((element (case (car chars)
                            ((#\|) (bar hair))
                            ((#\.) (bar thick))
                            ((#\S) (segno))
                            (else (dots))))
                 (width (let ((e (vo:stencil-extent element 0)))
                          (if (< (car e) (cdr e)) (- (cdr e) (car e)) 0))))
            (loop (cdr chars) (+ x width kern)
                  (cons (vo:stencil-translate-axis element x 0) parts)))))))

;;; Span bars and system-start delimiters.

(define (span-bar::calc-glyph-name grob)
  "The glyph of span bar @var{grob}: that of its first bar line, its X
parent, where line breaking put it."
  (let ((bar (vo:grob-parent grob 0)))
    (if (vo:grob? bar)
        (vo:grob-property bar 'glyph-name)
        '())))

(define (span-bar-elements grob)
  (let ((array (vo:grob-object grob 'elements)))
    (if (vo:grob-array? array) (vo:grob-array->list array) '())))

(define (span-bar-stencil grob name gaps)
  "The elements of glyph @var{name} drawn over each of @var{gaps}, at the
thicknesses and kerns of the first bar line of span bar @var{grob}."
  (let* ((bar (vo:grob-parent grob 0))
         (source (if (vo:grob? bar) bar grob))
         (line (vo:staff-symbol-line-thickness source))
         (hair (* line (number-property source 'hair-thickness 1.6)))
         (thick (* line (number-property source 'thick-thickness 5.0)))
         (kern (* line (number-property source 'kern 3.0)))
         (dot (vo:font-get-glyph (vo:grob-default-font grob) "dots.dot"))
         (dot-width (let ((e (vo:stencil-extent dot 0)))
                      (if (< (car e) (cdr e)) (- (cdr e) (car e)) 0))))
    (let loop ((chars (string->list name)) (x 0) (parts '()))
      (if (null? chars)
          (apply vo:stencil-add (reverse parts))
          (let ((width (case (car chars)
                         ((#\|) hair)
                         ((#\.) thick)
                         (else dot-width))))
            (loop (cdr chars) (+ x width kern)
                  (if (memv (car chars) '(#\| #\.))
                      (append (map (lambda (gap)
                                     (vo:round-filled-box
                                      (cons x (+ x width)) gap 0))
                                   gaps)
                              parts)
                      parts)))))))

(define (span-bar::print grob)
  "The stencil of span bar @var{grob}: its glyph's lines in the gaps
between its bar lines; the dots are left out, their width kept."
  (let ((name (vo:grob-property grob 'glyph-name))
        (bars (span-bar-elements grob)))
    (if (or (not (string? name)) (not (bar-type-known? name)) (null? bars))
        '()
        (let* ((refp (let loop ((l bars) (common grob))
                       (if (or (null? l) (not (vo:grob? common)))
                           common
                           (loop (cdr l)
                                 (vo:grob-common-refpoint (car l) common 1)))))
               (extents
                (sort (filter (lambda (e) (and (pair? e) (< (car e) (cdr e))))
                              (map (lambda (b) (vo:grob-extent b refp 1)) bars))
                      (lambda (a b) (< (car a) (car b)))))
               (gaps (let loop ((l extents) (acc '()))
                       (if (or (null? l) (null? (cdr l)))
                           (reverse acc)
                           (let ((gap (cons (cdr (car l)) (car (cadr l)))))
                             (loop (cdr l)
                                   (if (< (car gap) (cdr gap))
                                       (cons gap acc)
                                       acc)))))))
          (if (or (not (vo:grob? refp)) (< (length extents) 2))
              '()
              (vo:stencil-translate-axis
               (span-bar-stencil grob name gaps)
               (- (vo:grob-relative-coordinate grob refp 1))
               1))))))

(define (span-bar::width grob)
  "The width of span bar @var{grob}, known without the places of its
staves."
  (let ((name (vo:grob-property grob 'glyph-name)))
    (if (and (string? name) (bar-type-known? name) (not (string-null? name)))
        (let ((e (vo:stencil-extent
                  (span-bar-stencil grob name '((0 . 1))) 0)))
          (if (< (car e) (cdr e)) e '(0 . 0)))
        '(0 . 0))))

(define (span-bar-stub::width grob)
  "The width of the span bar that stub @var{grob} stands for."
  (let ((bar (vo:grob-parent grob 0)))
    (if (vo:grob? bar)
        (let ((e (vo:grob-extent bar bar 0)))
          (if (and (pair? e) (<= (car e) (cdr e))) e '(0 . 0)))
        '(0 . 0))))

(define (system-start-delimiter::calc-x-offset grob)
  "No offset for delimiter @var{grob} without side supports, so its
drawing offsets hold, nor for one that draws nothing; beside them, left
of them, with them."
  (let ((supports (vo:grob-object grob 'side-support-elements))
        (stencil (vo:grob-property grob 'stencil)))
    (if (and (vo:grob-array? supports) (> (vo:grob-array-length supports) 0)
             (vo:stencil? stencil) (not (vo:stencil-empty? stencil)))
        (vo:side-position-interface::x-aligned-side grob)
        0)))

(define (system-start-delimiter::pure-height grob start end)
  "No height before line breaking: a delimiter lies within its staves."
  '())

;;; Time signatures.

(define (glyph-row font names)
  "The glyphs @var{names} of @var{font} side by side, the first with its
left edge at 0; its width."
  (let loop ((names names) (x 0) (parts '()))
    (if (null? names)
        (values (apply vo:stencil-add (reverse parts)) x)
        (let* ((glyph (vo:font-get-glyph font (car names)))
               (e (vo:stencil-extent glyph 0))
               (width (if (< (car e) (cdr e)) (- (cdr e) (car e)) 0)))
          (loop (cdr names) (+ x width)
                (if (zero? width)
                    parts
                    (cons (vo:stencil-translate-axis glyph (- x (car e)) 0)
                          parts)))))))

(define (digit-glyphs n)
  (map (lambda (c) (string-append "timesig." (string c)))
       (filter char-numeric? (string->list (if (number? n)
                                                (number->string n)
                                                "")))))

;; The mensuration signs of the fractions they stand for.
(define mensural-time-signature-glyphs
  '(((4 . 4) . "timesig.mensural.c")
    ((2 . 2) . "timesig.mensural.ccut")
    ((3 . 2) . "timesig.mensural.o")
    ((6 . 4) . "timesig.mensural.cdot")
    ((9 . 4) . "timesig.mensural.odot")))

(define (time-signature::print grob)
  "The stencil of time signature @var{grob}: its @code{fraction} as two
rows of digits, or for @code{style} @code{C} the common and cut signs,
for @code{mensural} the mensuration signs."
  (let ((fraction (vo:grob-property grob 'fraction))
        (style (vo:grob-property grob 'style)))
    (if (not (pair? fraction))
        '()
        (let ((font (vo:grob-default-font grob))
              (space (vo:staff-symbol-staff-space grob)))
          (cond ((and (eq? style 'mensural)
                      (assoc-ref mensural-time-signature-glyphs fraction))
                 => (lambda (name) (vo:font-get-glyph font name)))
                ((and (eq? style 'C) (equal? fraction '(4 . 4)))
                 (vo:font-get-glyph font "timesig.common"))
                ((and (eq? style 'C) (equal? fraction '(2 . 2)))
                 (vo:font-get-glyph font "timesig.cut"))
                (else
                 (call-with-values
                     (lambda () (glyph-row font (digit-glyphs (car fraction))))
                   (lambda (upper upper-width)
                     (call-with-values
                         (lambda () (glyph-row font (digit-glyphs (cdr fraction))))
                       (lambda (lower lower-width)
                         (let ((wide (max upper-width lower-width)))
                           (vo:stencil-add
                            (vo:stencil-translate
                             upper (cons (/ (- wide upper-width) 2) space))
                            (vo:stencil-translate
                             lower (cons (/ (- wide lower-width) 2)
                                         (- space)))))))))))))))

;;; Clefs.

(define (invalidate-alterations context)
  "Forgets the alterations of @var{context} where its own table keeps
them."
  (if (eq? (vo:context-property-where-defined context 'localAlterations)
           context)
      (vo:context-set-property! context 'localAlterations '())))

(define (clef-transposition-markup numeral style)
  "The markup of a clef's transposition @var{numeral}."
  numeral)

(define (clef-modifier::calc-break-visibility grob)
  "The break visibility of the clef that @var{grob} belongs to."
  (let ((clef (vo:grob-parent grob 0)))
    (if (vo:grob? clef)
        (vo:grob-property clef 'break-visibility)
        all-visible)))

;; Name -> (glyph position offset of middle C from the clef's position).
(define supported-clefs
  '(("treble" "clefs.G" -2 -4)
    ("french" "clefs.G" -4 -4)
    ("bass" "clefs.F" 2 4)
    ("alto" "clefs.C" 0 0)
    ("tenor" "clefs.C" 2 0)
    ("soprano" "clefs.C" -4 0)
    ("mezzosoprano" "clefs.C" -2 0)
    ("baritone" "clefs.C" 4 0)
    ("percussion" "clefs.percussion" 0 0)
    ("kievan" "clefs.kievan" 0 0)
    ("mensural-treble" "clefs.mensural.g" -2 -4)
    ("mensural-soprano" "clefs.mensural.c" -4 0)
    ("mensural-mezzosoprano" "clefs.mensural.c" -2 0)
    ("mensural-alto" "clefs.mensural.c" 0 0)
    ("mensural-tenor" "clefs.mensural.c" 2 0)
    ("mensural-baritone" "clefs.mensural.c" 4 0)
    ("mensural-bass" "clefs.mensural.f" 2 4)
    ;; On the lines of a four-line chant staff.
    ("chant-c1" "clefs.chant.c" -3 0)
    ("chant-c2" "clefs.chant.c" -1 0)
    ("chant-c3" "clefs.chant.c" 1 0)
    ("chant-c4" "clefs.chant.c" 3 0)
    ("chant-f1" "clefs.chant.f" -3 4)
    ("chant-f2" "clefs.chant.f" -1 4)
    ("chant-f3" "clefs.chant.f" 1 4)
    ("chant-f4" "clefs.chant.f" 3 4)))

(define (clef-settings name)
  "The Staff settings of clef @var{name} as (property . value) pairs, or
#f for an unknown clef.  A suffix _N or ^N transposes by N - 1 steps down
or up."
  (let* ((cut (string-rindex name (char-set #\_ #\^)))
         (base (if cut (substring name 0 cut) name))
         (suffix (and cut (substring name (1+ cut))))
         (n (and suffix (not (string-null? suffix))
                 (string-every char-numeric? suffix)
                 (string->number suffix)))
         (entry (assoc base supported-clefs)))
    (and entry
         (or (not cut) (and n (>= n 1)))
         (let* ((transposition
                 (cond ((not cut) 0)
                       ((char=? (string-ref name cut) #\_) (- 1 n))
                       (else (- n 1))))
                (position (list-ref entry 2))
                (middle-c (- (+ position (list-ref entry 3)) transposition)))
           `((clefGlyph . ,(list-ref entry 1))
             (clefPosition . ,position)
             (clefTransposition . ,transposition)
             (middleCClefPosition . ,middle-c)
             (middleCPosition . ,middle-c))))))

(define (clef-setting-music name pairs-of)
  "Music setting the Staff properties that @var{pairs-of} gives for the
settings of clef @var{name}, then middle C by them; void music with a
warning for an unknown name."
  (let ((settings (clef-settings name)))
    (if (not settings)
        (let ((location (fluid-ref %location)))
          (if (vo:input-location? location)
              (vo:input-warning location (vo:gettext "unknown clef type `~a'") name)
              (vo:warning (vo:gettext "unknown clef type `~a'") name))
          (make-music 'SequentialMusic 'void #t))
        (make-music
         'ContextSpeccedMusic
         'context-type 'Staff
         'element
         (make-music 'SequentialMusic
                     'elements
                     (append
                      (map (lambda (entry)
                             (make-music 'PropertySet
                                         'symbol (car entry)
                                         'value (cdr entry)))
                           (pairs-of settings))
                      ;; An ottava stays over a clef change.
                      (list (make-music 'ApplyContext
                                        'procedure vo:set-middle-C!))))))))

(define (clef-music name)
  "Music setting the Staff's clef properties for clef @var{name}."
  (clef-setting-music name (lambda (settings) settings)))

;; The cue clef properties and the clef ones they stand for.
(define cue-clef-properties
  '((cueClefGlyph . clefGlyph)
    (cueClefPosition . clefPosition)
    (cueClefTransposition . clefTransposition)
    (middleCCuePosition . middleCClefPosition)))

(define (cue-clef-music name)
  "Music setting the Staff's cue clef properties for clef @var{name}."
  (clef-setting-music
   name
   (lambda (settings)
     (map (lambda (entry) (cons (car entry) (assq-ref settings (cdr entry))))
          cue-clef-properties))))

(define (cue-clef-end-music)
  "Music unsetting the Staff's cue clef properties: middle C is the
clef's again."
  (make-music
   'ContextSpeccedMusic
   'context-type 'Staff
   'element
   (make-music 'SequentialMusic
               'elements
               (append
                (map (lambda (entry)
                       (make-music 'PropertyUnset 'symbol (car entry)))
                     cue-clef-properties)
                (list (make-music 'ApplyContext
                                  'procedure vo:set-middle-C!))))))

(define (ottava-number? x)
  "An exact number of octaves from -4 to 4."
  (and (exact-integer? x) (<= -4 x 4)))

(define (ottava-text octave)
  "The text of an ottava of @var{octave} octaves, such as \"8va\"."
  (string-append (number->string (+ 1 (* 7 (abs octave))))
                 (cond ((= octave 1) "va")
                       ((> octave 1) "ma")
                       ((= octave -1) "vb")
                       (else "mb"))))

(define (ottava-music octave)
  "Music setting the Staff's middle C and bracket text for an ottava of
@var{octave} octaves; 0 ends the ottava."
  (make-music
   'ContextSpeccedMusic
   'context-type 'Staff
   'element
   (make-music 'SequentialMusic
               'elements
               (list (make-music 'PropertySet
                                 'symbol 'middleCOffset
                                 'value (* -7 octave))
                     (if (zero? octave)
                         (make-music 'PropertyUnset 'symbol 'ottavation)
                         (make-music 'PropertySet
                                     'symbol 'ottavation
                                     'value (ottava-text octave)))
                     (make-music 'ApplyContext
                                 'procedure vo:set-middle-C!)))))

(define (bar-type-known? type)
  "Whether bar lines can draw @var{type}."
  (and-map (lambda (c) (memv c '(#\| #\. #\: #\S))) (string->list type)))

(define (bar-music type)
  "Music setting the bar type of this time step; void music with a
warning for a type that no bar line draws."
  (if (not (bar-type-known? type))
      (let ((location (fluid-ref %location)))
        (if (vo:input-location? location)
            (vo:input-warning location (vo:gettext "unknown bar type `~a'") type)
            (vo:warning (vo:gettext "unknown bar type `~a'") type))
        (make-music 'SequentialMusic 'void #t))
      (make-music 'ContextSpeccedMusic
                  'context-type 'Timing
                  'element (make-music 'PropertySet 'symbol 'whichBar
                                       'value type))))

;;; Types.

(if (module-variable (current-module) 'vo:add-interface)
    (vo:add-interface 'time-signature-interface
                      "A time signature."
                      '(fraction style)))

(define (vector-of-3? x) (and (vector? x) (= (vector-length x) 3)))

(if (module-variable (current-module) 'declare-property-types!)
    (begin
      (declare-property-types!
       'translation-type?
       `((automaticBars . ,boolean?)
         (barAlways . ,boolean?)
         (clefGlyph . ,string?)
         (clefPosition . ,number?)
         (clefTransposition . ,integer?)
         (clefTranspositionFormatter . ,procedure?)
         (clefTranspositionStyle . ,symbol?)
         (cueClefGlyph . ,string?)
         (cueClefPosition . ,number?)
         (cueClefTransposition . ,integer?)
         (cueClefTranspositionFormatter . ,procedure?)
         (cueClefTranspositionStyle . ,symbol?)
         (explicitCueClefVisibility . ,vector?)
         (defaultBarType . ,string?)
         (explicitClefVisibility . ,vector?)
         (firstClef . ,boolean?)
         (forceClef . ,boolean?)
         (initialTimeSignatureVisibility . ,vector?)
         (localAlterations . ,list?)
         (whichBar . ,string?)))
      (declare-property-types!
       'backend-type?
       `((clef-alignments . ,list?)
         (fraction . ,pair?)
         (full-size-change . ,boolean?)
         (glyph . ,string?)
         (hair-thickness . ,number?)
         (kern . ,number?)
         (non-default . ,boolean?)
         (parent-alignment-X . ,number?)
         (self-alignment-X . ,number?)
         (side-axis . ,number?)
         (thick-thickness . ,number?)))))

;; Repeats.
(define (all-repeat-counts-visible count context)
  "Shows the counter of every repeat."
  #t)

(if (module-variable (current-module) 'declare-property-types!)
    (declare-property-types!
     'translation-type?
     `((countPercentRepeats . ,boolean?)
       (doubleRepeatSegnoType . ,string?)
       (doubleRepeatType . ,string?)
       (endRepeatSegnoType . ,string?)
       (endRepeatType . ,string?)
       (segnoType . ,string?)
       (startRepeatSegnoType . ,string?)
       (startRepeatType . ,string?)
       (voltaSpannerDuration . ,vo:moment?))))

;;; Types of span bars and staff groups.

(if (module-variable (current-module) 'vo:add-interface)
    (vo:add-interface 'span-bar-interface
                      "A bar line drawn through the staves of a group."
                      '(elements glyph-name)))

(if (module-variable (current-module) 'declare-property-types!)
    (begin
      (declare-property-types!
       'translation-type?
       `((systemStartDelimiter . ,symbol?)
         (systemStartDelimiterHierarchy
          . ,(lambda (x) (or (pair? x) (null? x))))))
      (declare-property-types!
       'backend-type?
       `((allow-span-bar . ,boolean?)
         (collapse-height . ,number?)
         (has-span-bar . ,pair?)))))

;;; Grob definitions.

(define (present-properties alist)
  "ALIST without the entries whose value is #f: the native procedures that
a binary lacks."
  (filter cdr alist))

;; The space from a bar line, clef or time signature to what may follow
;; it in a breakable column.
(define prefatory-space-alist
  '((ambitus . (extra-space . 1.0))
    (breathing-sign . (extra-space . 1.0))
    (clef . (extra-space . 1.0))
    (cue-clef . (extra-space . 1.0))
    (cue-end-clef . (extra-space . 1.0))
    (custos . (extra-space . 1.0))
    (key-cancellation . (extra-space . 1.0))
    (key-signature . (extra-space . 1.0))
    (signum-congruentiae . (extra-space . 1.0))
    (staff-bar . (extra-space . 1.0))
    (time-signature . (extra-space . 1.0))
    (right-edge . (extra-space . 0.0))
    (first-note . (fixed-space . 1.5))
    (next-note . (fixed-space . 1.5))))
