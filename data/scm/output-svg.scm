;;;; The SVG back end: one procedure per command of the output walk and
;;;; per drawing expression, each returning the SVG text of it.
;;;;
;;;; Coordinates come in the layout's units with y pointing up; SVG's y
;;;; points down, so every y (and every angle) is negated here.  Each leaf
;;;; is drawn at the origin inside the translation group that the walk
;;;; puts around it.

(define-module (scm output-svg)
  #:export (settranslation
            resettranslation
            setcolor
            resetcolor
            setrotation
            resetrotation
            setscale
            resetscale
            start-group-node
            end-group-node
            grob-cause
            no-origin
            draw-line
            dashed-line
            circle
            ellipse
            partial-ellipse
            path
            polygon
            round-filled-box
            named-glyph
            glyph-string))

;; (vora) exists by the time this module loads, not when it compiles.
(module-use! (current-module) (resolve-interface '(vora)))

;;; Text

(define (ten-thousandths x)
  "@var{x} times 10000, rounded to an integer as exact arithmetic rounds
it.  A double far from a tie rounds the same in floating point, which
saves the exact product."
  (let* ((p (* x 10000.0))
         (r (round p)))
    (if (and (inexact? x) (< (abs p) 1e12)
             (> (abs (- (abs (- p r)) 0.5)) 1e-3))
        (inexact->exact r)
        (round (* (inexact->exact x) 10000)))))

;; The element text is built natively where the library has the
;; primitives (binaries without fonts lack them); the Scheme definitions
;; below give the same text.
(define (native name)
  (let ((v (module-variable (current-module) name)))
    (and v (variable-ref v))))

(define (scheme-svg-number x)
  "@var{x} as SVG number text: at most four decimals, no exponent, no
locale; a value that is not a finite real writes as 0."
  (if (not (and (real? x) (finite? x) (not (zero? x))))
      "0"
      (let* ((n (ten-thousandths x))
             (whole (quotient (abs n) 10000))
             (part (remainder (abs n) 10000)))
        (string-append (if (negative? n) "-" "")
                       (number->string whole)
                       (if (zero? part)
                           ""
                           (let ((digits (number->string (+ part 10000))))
                             (string-append
                              "." (string-trim-right (substring digits 1)
                                                     #\0))))))))

(define svg-number (or (native 'vo:svg-number) scheme-svg-number))

(define svg-escaped-chars
  (char-set-union (char-set #\& #\< #\> #\" #\')
                  (ucs-range->char-set 0 32)))

(define (svg-escape text)
  "@var{text} with the characters that XML reserves written as entities;
control characters, which XML does not allow at all, are left out."
  (if (string-index text svg-escaped-chars)
      (svg-escape-chars text)
      text))

(define (svg-escape-chars text)
  (call-with-output-string
    (lambda (port)
      (string-for-each
       (lambda (c)
         (case c
           ((#\&) (display "&amp;" port))
           ((#\<) (display "&lt;" port))
           ((#\>) (display "&gt;" port))
           ((#\") (display "&quot;" port))
           ((#\') (display "&apos;" port))
           ((#\tab #\newline #\return) (display c port))
           (else (if (char>=? c #\space) (display c port)))))
       text))))

(define (attribute-name? name)
  "Whether @var{name} (a symbol or string) is a plain XML attribute name."
  (let ((s (if (symbol? name) (symbol->string name) name)))
    (and (string? s)
         (not (string-null? s))
         (char-set-contains? char-set:letter (string-ref s 0))
         (string-every (lambda (c)
                         (or (char-alphabetic? c) (char-numeric? c)
                             (memv c '(#\- #\_ #\: #\.))))
                       s))))

(define (attribute-value v)
  (cond ((string? v) (svg-escape v))
        ((symbol? v) (svg-escape (symbol->string v)))
        ((real? v) (svg-number v))
        (else (svg-escape (object->string v display)))))

(define (attributes alist)
  "The alist of attribute names and values as attribute text, each with a
blank in front."
  (apply string-append
         (map (lambda (a)
                (string-append " " (attribute-value (car a)) "=\""
                               (attribute-value (cdr a)) "\""))
              alist)))

(define svg-tag
  (or (native 'vo:svg-tag)
      (lambda* (name alist #:optional open?)
        (string-append "<" name (attributes alist) (if open? ">\n" "/>\n")))))

(define (element name . alist)
  (svg-tag name alist))

(define (open-group alist)
  (svg-tag "g" alist #t))

(define (close-group . _)
  "</g>\n")

(define (fill-colour fill?)
  (if fill? "currentColor" "none"))

;;; Commands of the output walk

(define native-translate-group (native 'vo:svg-translate-group))

(define (settranslation x y)
  (or (and native-translate-group (native-translate-group x y))
      (open-group `((transform . ,(string-append "translate(" (svg-number x)
                                                 ", " (svg-number (- y))
                                                 ")"))))))

(define resettranslation close-group)

(define (setcolor r . rest)
  "Either a CSS colour text, or the components red, green, blue and an
optional alpha, each from 0 to 1."
  (define (percent x) (string-append (svg-number (* 100 x)) "%"))
  (if (string? r)
      (open-group `((color . ,r)))
      (let ((g (car rest))
            (b (cadr rest))
            (alpha (cddr rest)))
        (open-group
         `((color . ,(string-append "rgb(" (percent r) ", " (percent g) ", "
                                    (percent b) ")"))
           ,@(if (pair? alpha) `((opacity . ,(car alpha))) '()))))))

(define resetcolor close-group)

(define (setrotation angle x y)
  (open-group `((transform . ,(string-append "rotate(" (svg-number (- angle))
                                             ", " (svg-number x) ", "
                                             (svg-number (- y)) ")")))))

(define resetrotation close-group)

(define (setscale x y)
  (open-group `((transform . ,(string-append "scale(" (svg-number x) ", "
                                             (svg-number y) ")")))))

(define resetscale close-group)

(define (start-group-node attribute-alist)
  "A group with the attributes of the alist; entries whose key is not a
plain attribute name are left out."
  (open-group (filter (lambda (a) (and (pair? a) (attribute-name? (car a))))
                      attribute-alist)))

(define end-group-node close-group)

;; The origin of graphical objects is not linked in SVG output.
(define (grob-cause offset grob) "")
(define (no-origin) "")

;;; Drawing expressions

(define (draw-line thick x1 y1 x2 y2)
  (element "line"
           '(stroke-linecap . "round")
           '(stroke-linejoin . "round")
           `(stroke-width . ,thick)
           '(stroke . "currentColor")
           `(x1 . ,x1) `(y1 . ,(- y1))
           `(x2 . ,x2) `(y2 . ,(- y2))))

(define (dashed-line thick on off dx dy phase)
  (element "line"
           '(stroke-linecap . "round")
           '(stroke-linejoin . "round")
           `(stroke-width . ,thick)
           `(stroke-dasharray . ,(string-append (svg-number on) ","
                                                (svg-number off)))
           `(stroke-dashoffset . ,phase)
           '(stroke . "currentColor")
           '(x1 . 0) '(y1 . 0)
           `(x2 . ,dx) `(y2 . ,(- dy))))

(define (circle radius thick fill?)
  (element "circle"
           '(cx . 0) '(cy . 0)
           `(r . ,radius)
           `(stroke-width . ,thick)
           '(stroke . "currentColor")
           `(fill . ,(fill-colour fill?))))

(define* (ellipse x-radius y-radius thick #:optional fill? #:rest _)
  (element "ellipse"
           '(cx . 0) '(cy . 0)
           `(rx . ,x-radius) `(ry . ,y-radius)
           `(stroke-width . ,thick)
           '(stroke . "currentColor")
           `(fill . ,(fill-colour fill?))))

(define (partial-ellipse x-radius y-radius start-angle end-angle thick
                         connect? fill?)
  "The arc of the ellipse from @var{start-angle} to @var{end-angle}
(degrees, counter-clockwise), closed by its chord when @var{connect?}."
  (define (point angle)
    (let ((a (* angle (/ (acos -1) 180))))
      (cons (* x-radius (cos a)) (* y-radius (sin a)))))
  (let* ((span (let ((s (- end-angle start-angle)))
                 (if (real? s) (- s (* 360 (floor (/ s 360)))) 0)))
         (from (point start-angle))
         (to (point end-angle)))
    (if (zero? span)
        (ellipse x-radius y-radius thick fill?)
        (element "path"
                 `(d . ,(string-append
                         "M" (svg-number (car from))
                         " " (svg-number (- (cdr from)))
                         "A" (svg-number x-radius) " " (svg-number y-radius)
                         " 0 " (if (> span 180) "1" "0") " 0 "
                         (svg-number (car to)) " " (svg-number (- (cdr to)))
                         (if connect? "Z" "")))
                 '(stroke-linecap . "round")
                 '(stroke-linejoin . "round")
                 `(stroke-width . ,thick)
                 '(stroke . "currentColor")
                 `(fill . ,(fill-colour fill?))))))

(define path-commands
  ;; Command symbol, SVG letter, number of coordinates.
  '((moveto "M" 2) (rmoveto "m" 2) (lineto "L" 2) (rlineto "l" 2)
    (curveto "C" 6) (rcurveto "c" 6) (closepath "Z" 0)))

(define (path-data commands)
  "The SVG path data of a flat list of path commands and their numbers."
  (let loop ((rest commands) (out '()))
    (if (null? rest)
        (string-join (reverse out) " ")
        (let ((command (and (pair? rest) (assq (car rest) path-commands))))
          (if (not command)
              (scm-error 'wrong-type-arg "path" "Unknown path command: ~S"
                         (list (if (pair? rest) (car rest) rest)) #f))
          (let take ((args (cdr rest)) (n (caddr command)) (i 0)
                     (text (list (cadr command))))
            (if (< i n)
                (if (and (pair? args) (real? (car args)))
                    (take (cdr args) n (1+ i)
                          (cons (svg-number (if (odd? i)
                                                (- (car args))
                                                (car args)))
                                text))
                    (scm-error 'wrong-type-arg "path"
                               "Path command ~S needs ~A numbers"
                               (list (car command) n) #f))
                (loop args (cons (string-join (reverse text) " ") out))))))))

(define* (path thick commands #:optional (cap 'round) (join 'round) (fill? #f))
  (element "path"
           `(d . ,(path-data commands))
           `(stroke-linecap . ,cap)
           `(stroke-linejoin . ,join)
           `(stroke-width . ,thick)
           '(stroke . "currentColor")
           `(fill . ,(fill-colour fill?))))

(define (polygon coords blot fill?)
  (define (points rest)
    (if (and (pair? rest) (pair? (cdr rest)))
        (cons (string-append (svg-number (car rest)) ","
                             (svg-number (- (cadr rest))))
              (points (cddr rest)))
        '()))
  (element "polygon"
           `(points . ,(string-join (points coords) " "))
           '(stroke-linecap . "round")
           '(stroke-linejoin . "round")
           `(stroke-width . ,blot)
           '(stroke . "currentColor")
           `(fill . ,(fill-colour fill?))))

(define native-round-filled-box (native 'vo:svg-round-filled-box))

(define (round-filled-box left right bottom top blot)
  (or (and native-round-filled-box
           (native-round-filled-box left right bottom top blot))
      (scheme-round-filled-box left right bottom top blot)))

(define (scheme-round-filled-box left right bottom top blot)
  "A filled box reaching @var{left} to the left of the origin, @var{right}
to its right, @var{bottom} below and @var{top} above it, its corners
rounded with circles of diameter @var{blot}: a rectangle inset by half the
blot, stroked with the blot's width.  A box no larger than the blot
across (a ledger line rounded by its own thickness) would leave a
rectangle of no height or width, which viewers do not draw: it is the
whole box with rounded corners, filled (also when rounding leaves it a
hair wider than the blot)."
  (let ((inset (/ blot 2))
        (width (+ left right))
        (height (+ bottom top)))
    (if (and (> blot 0) (> width 0) (> height 0)
             (or (<= width (+ blot 1e-9)) (<= height (+ blot 1e-9))))
        (element "rect"
                 `(x . ,(- left))
                 `(y . ,(- top))
                 `(width . ,width)
                 `(height . ,height)
                 `(rx . ,(min inset (/ width 2)))
                 `(ry . ,(min inset (/ height 2)))
                 '(fill . "currentColor"))
        (element "rect"
                 `(x . ,(+ (- left) inset))
                 `(y . ,(+ (- top) inset))
                 `(width . ,(max 0 (- width blot)))
                 `(height . ,(max 0 (- height blot)))
                 '(stroke-linejoin . "round")
                 `(stroke-width . ,blot)
                 '(stroke . "currentColor")
                 '(fill . "currentColor")))))

;;; Glyphs of the music fonts, drawn from their outline tables

;; Font file name -> (units per em . name -> path data), or #f when the
;; table is missing or unreadable; each table is read once per process.
(define glyph-tables (make-hash-table))

(define (read-glyph-table-data path)
  (with-fluids ((%read-hash-procedures '()))
    (let ((port (open-input-file path)))
      (set-port-encoding! port "ISO-8859-1")
      (let loop ((upem #f) (table (make-hash-table)))
        (let ((x (read port)))
          (cond ((eof-object? x)
                 (close-port port)
                 (cons upem table))
                ((and (pair? x) (eq? (car x) 'units-per-em))
                 (loop (cdr x) table))
                ((and (pair? x) (string? (car x)) (string? (cdr x)))
                 (hash-set! table (car x) (cdr x))
                 (loop upem table))
                (else (loop upem table))))))))

;; The tables as the build writes them are read natively, ten times faster
;; than by the reader (30 ms for a text face); binaries without fonts lack
;; the primitive.
(define read-plain-outline-table
  (let ((v (module-variable (current-module) 'vo:read-outline-table)))
    (and v (variable-ref v))))

(define (read-glyph-table file)
  (let ((path (vo:find-file (string-append file ".paths"))))
    (and path
         (catch #t
           (lambda ()
             (let ((t (or (and read-plain-outline-table
                               (read-plain-outline-table path))
                          (read-glyph-table-data path))))
               (and (real? (car t)) (positive? (car t)) t)))
           (lambda _ #f)))))

(define (glyph-table file)
  (let ((t (hash-ref glyph-tables file 'unread)))
    (if (eq? t 'unread)
        (let ((t (read-glyph-table file)))
          (hash-set! glyph-tables file t)
          t)
        t)))

;; What the current file has drawn and reported; the framework starts
;; each file with start-page.
(define page-glyphs (make-hash-table))
(define page-warnings (make-hash-table))
;; The paper's output scale, which glyph strings measure by.
(define page-output-scale 1)
;; Font -> glyph name -> the text of the glyph's later uses in this file.
(define page-glyph-uses (make-hash-table))

(define* (start-page #:optional (output-scale 1))
  (hash-clear! page-glyphs)
  (hash-clear! page-warnings)
  (hash-clear! page-glyph-uses)
  (set! page-output-scale
        (if (and (real? output-scale) (positive? output-scale)) output-scale 1)))

(define (scheme-id-escape text)
  "@var{text} with every character but letters, digits and full stops
written as _HEX_, so that it fits in an XML id."
  (call-with-output-string
    (lambda (port)
      (string-for-each
       (lambda (c)
         (if (or (char<=? #\a c #\z) (char<=? #\A c #\Z) (char<=? #\0 c #\9)
                 (char=? c #\.))
             (display c port)
             (format port "_~x_" (char->integer c))))
       text))))

(define id-escape (or (native 'vo:svg-id-escape) scheme-id-escape))

(define (warn-glyph-once file name message)
  (let ((key (cons file name)))
    (unless (hash-ref page-warnings key)
      (hash-set! page-warnings key #t)
      (vo:warning message name file))))

(define (glyph-path table file name)
  "The path data of glyph @var{name} in the outline @var{table} of
@var{file}, or #f with a warning once per file; #f too, silently, for a
glyph without outline."
  (let ((d (and table (string? name) (hash-ref (cdr table) name))))
    (cond
     ((not table)
      (warn-glyph-once file name "no outline of glyph `~a': no table ~a.paths")
      #f)
     ((not d)
      (warn-glyph-once file (if (string? name) name (object->string name))
                       "no outline of glyph `~a' in ~a.paths")
      #f)
     ((string-null? d) #f)
     (else d))))

(define (glyph-id file name)
  (string-append "glyph-" (id-escape file) "-" (id-escape name)))

(define (glyph-use-element id k-text)
  (element "use" `(href . ,(string-append "#" id))
           `(transform . ,(string-append "scale(" k-text ", -" k-text ")"))))

(define (glyph-use file name d k)
  "The definition of glyph @var{name} of table @var{file} at its first use
in the file, then its use scaled by @var{k}."
  (let* ((id (glyph-id file name))
         (defined? (hash-ref page-glyphs id)))
    (hash-set! page-glyphs id #t)
    (string-append
     (if defined?
         ""
         (string-append
          "<defs>\n"
          (element "path" `(id . ,id) `(data-glyph . ,name)
                   `(d . ,d) '(fill . "currentColor"))
          "</defs>\n"))
     (glyph-use-element id (number->string k)))))

(define (glyph-string font ps-name size cid-keyed glyphs)
  "The glyphs of a run of text, drawn from the outline table of the face
@var{ps-name}: each at the pen plus its offsets, the pen moving by each
width."
  (let* ((file (string-downcase (if (string? ps-name) ps-name "")))
         (table (glyph-table file))
         (k (and table (real? size)
                 (exact->inexact (/ size page-output-scale (car table)))))
         ;; Name -> the text of its later uses in this run, or #f when it
         ;; has no outline; a run repeats few names over many glyphs.
         (uses (make-hash-table)))
    ;; The text after a glyph's pen position, from its first use on.
    (define (tail use)
      (string-append ")\">\n" use (close-group)))
    (define (first-use name)
      (let ((d (glyph-path table file name)))
        (hash-set! uses name
                   (and d (tail (glyph-use-element (glyph-id file name)
                                                   (number->string k)))))
        (and d (tail (glyph-use file name d k)))))
    ;; Pieces are joined in chunks: writing each to a port, or keeping
    ;; them all until the end, costs far more on long runs.
    (let loop ((glyphs (if (list? glyphs) glyphs '())) (pen 0)
               (pieces '()) (count 0)
               (chunks (list (open-group
                              `((data-font . ,(if (string? ps-name)
                                                  ps-name
                                                  "")))))))
      (cond
       ((or (= count 4096) (and (null? glyphs) (pair? pieces)))
        (loop glyphs pen '() 0
              (cons (string-concatenate-reverse pieces) chunks)))
       ((null? glyphs)
        (string-concatenate-reverse (cons (close-group) chunks)))
       (else
        (let* ((g (car glyphs))
               (ok (and (list? g) (= (length g) 5) (real? (car g))
                        (real? (caddr g)) (real? (cadddr g))))
               (name (and ok (list-ref g 4)))
               (rest (and ok
                          (let ((h (hash-get-handle uses name)))
                            (if h (cdr h) (first-use name)))))
               (pen* (+ pen (if ok (car g) 0))))
          (if rest
              (loop (cdr glyphs) pen*
                    (cons* rest (svg-number (- (cadddr g))) ", "
                           (svg-number (+ pen (caddr g)))
                           "<g transform=\"translate(" pieces)
                    (1+ count) chunks)
              (loop (cdr glyphs) pen* pieces count chunks))))))))

(define (named-glyph font name)
  "The glyph @var{name} of @var{font} as its outline: a path in font units
defined once per file, used at the current point scaled to millimetres."
  (let* ((uses (hashq-ref page-glyph-uses font))
         (use (and uses (string? name) (hash-ref uses name))))
    (or use (draw-named-glyph font name))))

(define (remember-glyph-use! font name text)
  (let ((uses (or (hashq-ref page-glyph-uses font)
                  (let ((t (make-hash-table)))
                    (hashq-set! page-glyph-uses font t)
                    t))))
    (hash-set! uses name text)))

(define (draw-named-glyph font name)
  (let* ((file (and (vo:font-metric? font) (vo:font-file-name font)))
         (file (if (string? file) file "")))
    (if (not (string? name))
        ""
        (let* ((table (glyph-table file))
               (d (glyph-path table file name)))
          (if d
              (let ((k (exact->inexact
                        (/ (* (vo:font-design-size font)
                              (vo:font-magnification font))
                           (car table)))))
                (remember-glyph-use! font name
                                     (glyph-use-element (glyph-id file name)
                                                        (number->string k)))
                (glyph-use file name d k))
              "")))))
