;;;; The Scheme side of the system's module (vora).  Loaded into (vora)
;;;; at start-up, so it has no module of its own.
;;;;
;;;; Start-up defines every name that native code imports from (vora)
;;;; as an unbound variable first, which hides Guile's own binding of the
;;;; same name: each of them is defined here explicitly, Guile's own taken
;;;; with (@ (guile) name).

(define (hash-table->alist table)
  "The entries of @var{table} as an association list, sorted by key when
every key is a symbol or a string."
  (define (name key)
    (cond ((symbol? key) (symbol->string key))
          ((string? key) key)
          (else #f)))
  (let ((entries (hash-map->list cons table)))
    (if (and-map (lambda (entry) (name (car entry))) entries)
        (sort entries (lambda (a b) (string<? (name (car a)) (name (car b)))))
        entries)))

(define module-export-all! (@ (guile) module-export-all!))

(define (car< a b)
  "Is the car of @var{a} less than the car of @var{b}?"
  (< (car a) (car b)))

;; The input location of the code that runs on behalf of the input, or #f.
(define %location (make-fluid #f))

(define type-name
  (let ((names `((,boolean? . "boolean")
                 (,char? . "character")
                 (,exact-integer? . "integer")
                 (,integer? . "integer")
                 (,list? . "list")
                 (,number? . "number")
                 (,pair? . "pair")
                 (,procedure? . "procedure")
                 (,real? . "real number")
                 (,string? . "string")
                 (,symbol? . "symbol")
                 (,vector? . "vector"))))
    ;; Predicates of native types, for the subsystems this binary has.
    (for-each (lambda (entry)
                (let ((var (module-variable (current-module) (car entry))))
                  (if var
                      (set! names (acons (variable-ref var) (cdr entry) names)))))
              '((vo:moment? . "moment")
                (vo:duration? . "duration")
                (vo:pitch? . "pitch")
                (vo:input-location? . "input location")
                (vo:source-file? . "source file")
                (vo:stencil? . "stencil")
                (vo:skyline? . "skyline")
                (vo:skyline-pair? . "skyline pair")
                (vo:music? . "music")
                (vo:music-list? . "list of music")
                (vo:prob? . "property object")
                (vo:stream-event? . "stream event")
                (vo:music-function? . "music function")
                (vo:context-mod? . "context modification")
                (vo:context? . "context")
                (vo:context-def? . "context definition")
                (vo:dispatcher? . "dispatcher")
                (vo:listener? . "listener")
                (vo:grob-properties? . "grob properties")
                (vo:iterator? . "iterator")
                (vo:music-output? . "music output")
                (vo:grob? . "grob")
                (vo:grob-array? . "grob array")))
    (lambda (predicate)
      "The name of the type that @var{predicate} tests for."
      (or (assq-ref names predicate)
          ;; A predicate of the data files may name its type.
          (and (procedure? predicate) (procedure-property predicate 'type-name))
          (let ((name (procedure-name predicate)))
            (if name (symbol->string name) "unknown type"))))))

;; The translation of a message text.  In (vora) and the modules that use
;; it, this hides the `_' of syntax-rules patterns, where it is then a
;; plain pattern variable.
(define (_ text) (vo:gettext text))

(define vorantel-safe-bindings
  ;; The primitives that score code may use in safe mode: none that
  ;; touches a file, a process, the environment, an option, a module or a
  ;; process-wide table.  Later primitives add themselves here.
  '(_ vo:error vo:programming-error vo:warning vo:progress vo:basic-progress
    vo:message vo:debug vo:warning-located vo:expect-warning
    vo:check-expected-warnings vo:translate-cpp-warning-scheme
    vo:format vo:assoc-get vo:chain-assoc-get vo:gettext
    vo:string-substitute vo:string-percent-encode vo:number->string
    vo:wide-char->utf-8 vo:truncate-list! vo:camel-case->lisp-identifier
    vo:hash-table-keys vo:dimension? vo:dir? vo:unit vo:version
    vo:add-file-name-alist
    vo:performance-headers
    vo:make-undead vo:get-undead vo:undead? vo:parsed-undead-list!
    vo:make-unpure-pure-container vo:unpure-pure-container?
    vo:unpure-pure-container-unpure-part vo:unpure-pure-container-pure-part
    vo:pure-call vo:unpure-call
    make-music scale? scale->factor vo:make-event-class rational-or-procedure?
    ;; Music iterators.
    vo:event-iterator::constructor vo:event-chord-iterator::constructor
    vo:rhythmic-music-iterator::constructor
    vo:apply-context-iterator::constructor vo:sequential-iterator::constructor
    vo:simultaneous-music-iterator::constructor
    vo:music-wrapper-iterator::constructor
    vo:context-specced-music-iterator::constructor vo:grace-iterator::constructor
    vo:tuplet-iterator::constructor vo:property-iterator::constructor
    vo:property-unset-iterator::constructor
    vo:push-property-iterator::constructor vo:pop-property-iterator::constructor
    vo:bar-check-iterator::constructor vo:partial-iterator::constructor
    vo:partial-iterator::finalization vo:change-iterator::constructor
    vo:auto-change-iterator::constructor vo:part-combine-iterator::constructor
    vo:part-combine-part-iterator::constructor
    vo:volta-repeat-iterator::constructor vo:percent-repeat-iterator::constructor
    vo:chord-tremolo-iterator::constructor vo:quote-iterator::constructor
    vo:lyric-combine-music-iterator::constructor
    vo:repeat-count-within-limit fraction? make-span-event
    define-music-function define-event-function define-scheme-function
    vo:make-prob vo:prob? vo:prob-type? vo:prob-property vo:prob-property?
    vo:prob-set-property! vo:prob-mutable-properties
    vo:prob-immutable-properties
    vo:make-music vo:music? vo:event? vo:music-list? vo:music-property
    vo:music-set-property! vo:music-mutable-properties vo:music-length
    vo:music-transpose vo:music-compress vo:make-music-relative!
    vo:set-origin! vo:music-deep-copy vo:music-duration-length
    vo:music-duration-compress vo:transpose-key-alist
    vo:stream-event? vo:make-stream-event vo:event-property
    vo:event-set-property! vo:event-deep-copy
    vo:make-music-function vo:music-function? vo:music-function-signature
    vo:music-function-extract
    vo:make-context-mod vo:context-mod? vo:add-context-mod
    vo:get-context-mods
    key? key-list? symbol-list? markup? markup-list?
    markup-function? markup-list-function? markup-command-signature
    ;; #{ #} inside Scheme parses with a copy of the running parser.
    vo:parser-clone vo:parse-string-expression
    ;; Moments, durations, pitches, scales, input locations.
    vo:make-moment vo:moment? vo:moment-add vo:moment-sub vo:moment-mul
    vo:moment-div vo:moment-mod vo:moment<? vo:moment-main
    vo:moment-main-numerator vo:moment-main-denominator vo:moment-grace
    vo:moment-grace-numerator vo:moment-grace-denominator
    vo:make-duration vo:duration? vo:duration-log vo:duration-dot-count
    vo:duration-scale vo:duration-factor vo:duration-length
    vo:duration->string vo:duration<? vo:duration::less? vo:intlog2
    vo:make-pitch vo:pitch? vo:pitch-transpose vo:pitch-negate
    vo:pitch-steps vo:pitch-octave vo:pitch-alteration vo:pitch-notename
    vo:pitch-tones vo:pitch-quartertones vo:pitch-semitones vo:pitch<?
    vo:pitch::less? vo:pitch-diff
    vo:make-scale vo:default-scale
    vo:input-location? vo:input-file-line-char-column
    vo:input-both-locations vo:input-message vo:input-warning
    vo:source-file?
    ;; Stencils, boxes, transforms.
    vo:stencil? vo:make-stencil vo:stencil-expr vo:stencil-extent
    vo:stencil-empty? vo:stencil-translate vo:stencil-translate-axis
    vo:stencil-scale vo:stencil-rotate vo:stencil-rotate-absolute
    vo:stencil-aligned-to vo:stencil-outline vo:stencil-in-color
    vo:stencil-combine-at-edge vo:stencil-stack vo:stencil-add
    vo:round-filled-box vo:round-filled-polygon vo:bracket vo:directed
    vo:length vo:angle vo:box?
    vo:make-transform vo:make-rotation vo:make-scaling vo:make-translation
    vo:transform->list vo:transform?
    ;; Skylines and paper-system distances.
    vo:skyline? vo:skyline-pair? vo:skyline-empty? vo:skyline::get-height
    vo:skyline::get-max-height vo:skyline::get-max-height-position
    vo:skyline::get-distance vo:skyline::get-touching-point
    vo:skyline-pair::skyline vo:paper-system-minimum-distance
    vo:grob::vertical-skylines-from-stencil
    vo:grob::horizontal-skylines-from-stencil
    vo:grob::vertical-skylines-from-element-stencils
    vo:grob::horizontal-skylines-from-element-stencils
    vo:grob::pure-vertical-skylines-from-element-stencils
    vo:grob::pure-horizontal-skylines-from-element-stencils
    vo:line-interface::line
    ;; Springs and the simple spacer.
    vo:make-spring vo:spring-set-inverse-stretch-strength!
    vo:spring-set-inverse-compress-strength! vo:solve-spring-rod-problem
    ;; Axis groups and spacing specs.
    vo:axis-group-interface::add-element vo:generic-bound-extent
    vo:relative-group-extent vo:get-spacing-spec
    ;; Page breaking: it calls the page procedures only.
    vo:minimal-breaking vo:optimal-breaking vo:page-turn-breaking
    vo:one-page-breaking vo:one-line-breaking
    vo:one-line-auto-height-breaking
    vo:separation-item::calc-skylines vo:separation-item::print
    vo:spacing-spanner::set-springs
    vo:spacing-spanner::calc-common-shortest-duration
    ;; Output definitions, books, scores, page markers (processing a
    ;; book writes files).
    vo:make-output-def vo:output-def? vo:output-def-clone
    vo:output-def-parent vo:output-def-scope vo:output-def-lookup
    vo:output-def-set-variable! vo:paper-outputscale vo:paper-get-number
    vo:make-book vo:make-book-part vo:book? vo:book-add-score!
    vo:book-add-bookpart! vo:book-book-parts vo:book-paper vo:book-header
    vo:book-set-header! vo:book-scores
    vo:make-score vo:score? vo:score-output-defs vo:score-add-output-def!
    vo:score-header vo:score-set-header! vo:score-music vo:score-error?
    vo:score-embedded-format
    vo:make-page-label-marker vo:make-page-permission-marker
    vo:page-marker?
    ;; Fonts already loaded (loading one opens a file).
    vo:font-metric? vo:font-get-glyph vo:font-glyph-name-to-index
    vo:font-index-to-charcode vo:font-glyph-name-to-charcode
    vo:font-file-name vo:font-name vo:font-magnification
    vo:font-design-size
    ;; Text fonts.
    vo:pango-font? vo:pango-font-physical-fonts
    vo:make-pango-description-string
    vo:font-sub-fonts vo:otf-font-glyph-info vo:otf-font-table-data
    vo:otf-font? vo:otf-glyph-count vo:otf-glyph-list
    ;; Contexts, their definitions, dispatchers and the time-step loop.
    vo:make-dispatcher vo:dispatcher? vo:listener? vo:connect-dispatchers
    vo:disconnect-dispatchers vo:add-listener vo:listened-event-types
    vo:listened-event-class? vo:broadcast
    vo:context? vo:context-name vo:context-id vo:context-parent
    vo:context-find vo:context-now vo:context-current-moment
    vo:context-event-source vo:context-events-below vo:context-property
    vo:context-property-where-defined vo:context-set-property!
    vo:context-unset-property vo:context-grob-definition
    vo:context-pushpop-property vo:context-matched-pop-property
    vo:set-middle-C! vo:context-mod-apply!
    vo:context-def? vo:context-def-lookup vo:context-def-modify
    vo:output-description vo:output-find-context-def
    vo:make-grob-properties vo:grob-properties?
    vo:make-global-context vo:interpret-music-expression vo:run-translator
    vo:format-output vo:iterator? vo:music-iterator::constructor
    vo:simple-music-iterator::constructor
    ;; Translators.
    vo:make-global-translator vo:translator? vo:translator-group?
    vo:register-translator vo:translator-name vo:translator-description
    vo:get-all-translators vo:translator-context vo:engraver-make-grob
    vo:engraver-announce-end-grob vo:grob-pq<?
    ;; Grobs, grob arrays, pointer groups, staff positions.
    vo:grob? vo:grob-property vo:grob-property-data vo:grob-set-property!
    vo:grob-set-nested-property! vo:grob-pure-property vo:grob-pure-height
    vo:grob-object vo:grob-set-object! vo:grob-interfaces
    vo:grob-basic-properties vo:grob-alist-chain vo:grob-layout
    vo:grob-original vo:grob-system vo:grob-spanned-rank-interval
    vo:grob-suicide! vo:grob-parent vo:grob-set-parent! vo:grob-extent
    vo:grob-robust-relative-extent vo:grob-relative-coordinate
    vo:grob-translate-axis! vo:grob-common-refpoint
    vo:grob-common-refpoint-of-array vo:grob-chain-callback
    vo:grob-vertical<? vo:grob-get-vertical-axis-group-index
    vo:add-interface vo:all-grob-interfaces
    vo:set-grob-modification-callback vo:set-property-cache-callback
    vo:grob::stencil-width vo:grob::stencil-height
    vo:grob::pure-stencil-height vo:grob::x-parent-positioning
    vo:grob::y-parent-positioning
    vo:grob::simple-vertical-skylines-from-extents
    vo:grob::pure-simple-vertical-skylines-from-extents
    vo:grob::simple-horizontal-skylines-from-extents
    vo:grob::pure-simple-horizontal-skylines-from-extents
    vo:grob-array? vo:grob-array->list vo:grob-array-length
    vo:grob-array-ref vo:pointer-group-interface::add-grob
    vo:staff-symbol-staff-space vo:staff-symbol-line-thickness
    vo:staff-symbol-staff-radius vo:grob-staff-position
    vo:position-on-line? vo:staff-symbol-referencer::callback
    vo:staff-symbol::print vo:staff-symbol::height
    grob::compose-function grob::offset-function stencil-whiteout
    ;; Items, spanners, systems, paper columns.
    vo:item? vo:item-break-dir vo:item-get-column
    vo:spanner? vo:spanner-broken-into vo:spanner-set-bound! vo:spanner-bound
    vo:spanner::set-spacing-rods vo:spanner::kill-zero-spanned-time
    vo:spanner::calc-normalized-endpoints vo:spanner::bounds-width
    vo:paper-column::break-align-width vo:paper-column::before-line-breaking
    vo:system::footnotes-before-line-breaking
    vo:system::footnotes-after-line-breaking vo:system::height
    vo:system::calc-pure-height vo:system::get-vertical-alignment
    vo:system::vertical-skyline-elements vo:system::calc-pure-relevant-grobs
    vo:system::get-staves vo:system::get-spaceable-staves
    vo:system::get-nonspaceable-staves
    vo:clef::calc-glyph-name vo:clef::print
    vo:key-signature-interface::print
    vo:clef-modifier::calc-parent-alignment
    vo:break-alignment-interface::calc-positioning-done
    vo:break-alignable-interface::find-parent
    vo:break-alignable-interface::self-align-callback
    vo:break-aligned-interface::calc-average-anchor
    vo:break-aligned-interface::calc-joint-anchor-alignment
    vo:break-aligned-interface::calc-extent-aligned-anchor
    vo:break-aligned-interface::calc-break-visibility
    vo:axis-group-interface::width vo:axis-group-interface::height
    ;; Rhythmic heads, dots and ledger lines.
    vo:note-head::stem-attachment vo:note-column-accidentals
    vo:note-column-dot-column vo:note-head::print
    vo:note-head::include-ledger-line-height vo:note-head::stem-x-shift
    vo:note-head::calc-stem-attachment vo:rest::y-offset-callback
    vo:rest::calc-cross-staff vo:rest::print vo:rest::width vo:rest::height
    vo:rest::pure-height vo:dots::print vo:dot-column::calc-positioning-done
    vo:ledger-line-spanner::print vo:ledger-line-spanner::set-spacing-rods
    ;; Stems and flags.
    vo:stem::calc-direction vo:stem::calc-default-direction
    vo:stem::calc-cross-staff vo:stem::calc-stem-begin-position
    vo:stem::pure-calc-stem-begin-position vo:stem::calc-stem-end-position
    vo:stem::pure-calc-stem-end-position vo:stem::calc-length
    vo:stem::pure-calc-length vo:stem::calc-stem-info vo:stem::height
    vo:stem::pure-height vo:stem::width vo:stem::print
    vo:stem::offset-callback vo:stem::calc-positioning-done
    vo:flag::print vo:flag::width vo:flag::calc-x-offset vo:flag::glyph-name
    vo:flag::pure-calc-y-offset vo:flag::calc-y-offset
    vo:stem-tremolo::calc-slope vo:stem-tremolo::calc-width
    vo:stem-tremolo::calc-shape vo:stem-tremolo::pure-height
    vo:stem-tremolo::width vo:stem-tremolo::calc-y-offset
    vo:stem-tremolo::pure-calc-y-offset vo:stem-tremolo::calc-direction
    vo:stem-tremolo::print
    ;; Accidentals.
    vo:accidental-interface::print vo:accidental-interface::height
    vo:accidental-interface::horizontal-skylines
    vo:accidental-interface::remove-tied
    vo:accidental-placement::calc-positioning-done
    ;; Side positioning, self alignment, pure heights from neighbours.
    vo:side-position-interface::x-aligned-side
    vo:side-position-interface::y-aligned-side
    vo:side-position-interface::pure-y-aligned-side
    vo:side-position-interface::calc-cross-staff
    vo:side-position-interface::move-to-extremal-staff
    vo:self-alignment-interface::x-aligned-on-self
    vo:self-alignment-interface::y-aligned-on-self
    vo:self-alignment-interface::pure-y-aligned-on-self
    vo:self-alignment-interface::centered-on-x-parent
    vo:self-alignment-interface::centered-on-y-parent
    vo:self-alignment-interface::aligned-on-x-parent
    vo:self-alignment-interface::aligned-on-y-parent
    vo:pure-from-neighbor-interface::calc-pure-relevant-grobs
    ;; Beams.
    vo:beam::calc-normal-stems vo:beam::calc-direction vo:beam::calc-beaming
    vo:beam::calc-beam-segments vo:beam::calc-x-positions vo:beam::print
    vo:beam::calc-stem-shorten vo:beam::quanting vo:beam::set-stem-lengths
    vo:beam::rest-collision-callback vo:beam::pure-rest-collision-callback
    vo:beam::calc-cross-staff vo:beam-score-count
    ;; Scripts and script columns.
    vo:script-interface::print vo:script-interface::calc-direction
    vo:script-interface::calc-positioning-done
    vo:script-interface::calc-cross-staff
    vo:script-column::before-line-breaking
    vo:script-column::row-before-line-breaking
    vo:grob-script-priority-less
    ;; Collisions of voices.
    vo:note-collision-interface::calc-positioning-done
    vo:rest-collision::force-shift-callback-rest
    vo:rest-collision::calc-positioning-done pure-chain-offset-callback
    ;; Lyrics and melodies.
    vo:figured-bass-continuation::print
    vo:figured-bass-continuation::center-on-figures
    vo:lyric-extender::print vo:lyric-hyphen::print
    vo:lyric-hyphen::set-spacing-rods vo:vowel-transition::set-spacing-rods
    vo:melody-spanner::calc-neutral-stem-direction
    ;; Ties and semi-ties.
    vo:tie::print vo:tie::calc-direction vo:tie::calc-control-points
    vo:tie::pure-height vo:tie-column::calc-positioning-done
    vo:tie-column::before-line-breaking vo:semi-tie::calc-control-points
    vo:semi-tie-column::calc-positioning-done
    vo:semi-tie-column::calc-head-direction
    ;; Slurs.
    vo:slur::calc-control-points vo:slur::calc-direction vo:slur::height
    vo:slur::pure-height vo:slur::print vo:slur::outside-slur-callback
    vo:slur::pure-outside-slur-callback vo:slur::outside-slur-cross-staff
    vo:slur::calc-cross-staff vo:slur::vertical-skylines vo:slur-score-count
    ;; Tuplet brackets and numbers.
    vo:tuplet-bracket::calc-connect-to-neighbors
    vo:tuplet-bracket::calc-x-positions vo:tuplet-bracket::print
    vo:tuplet-bracket::calc-direction vo:tuplet-bracket::calc-positions
    vo:tuplet-bracket::calc-cross-staff vo:tuplet-number::print
    vo:tuplet-number::calc-x-offset vo:tuplet-number::calc-y-offset
    vo:tuplet-number::calc-cross-staff
    ;; Mensural and square-notation ligatures.
    vo:mensural-ligature::brew-ligature-primitive vo:mensural-ligature::print
    ;; Kievan ligatures and custodes.
    vo:kievan-ligature::print vo:custos::print
    vo:vaticana-ligature::brew-ligature-primitive vo:vaticana-ligature::print
    ;; Hairpins.
    vo:hairpin::print vo:hairpin::pure-height
    vo:hairpin::broken-bound-padding
    ;; Line spanners.
    vo:line-spanner::calc-left-bound-info vo:line-spanner::calc-right-bound-info
    vo:line-spanner::calc-left-bound-info-and-text
    vo:line-spanner::calc-cross-staff vo:line-spanner::print
    ;; Breathing signs, analysis and enclosing brackets.
    vo:breathing-sign::offset-callback vo:breathing-sign::divisio-minima
    vo:breathing-sign::divisio-maior vo:breathing-sign::divisio-maxima
    vo:breathing-sign::finalis vo:horizontal-bracket::print
    vo:enclosing-bracket::print vo:enclosing-bracket::width
    ;; Ottava brackets and piano pedals.
    vo:ottava-bracket::print vo:piano-pedal-bracket::print
    vo:sustain-pedal::print
    ;; Chord names.
    vo:chord-name::after-line-breaking
    ;; Repeats.
    vo:volta-bracket-interface::print
    vo:percent-repeat-item-interface::beat-slash
    vo:percent-repeat-item-interface::double-percent
    ;; The default mark and tempo formatters, to set back by name.
    format-mark-letters format-metronome-mark
    ;; Multi-measure rests and measure brackets.
    vo:multi-measure-rest::print vo:multi-measure-rest::percent
    vo:multi-measure-rest::height vo:multi-measure-rest::set-spacing-rods
    vo:multi-measure-rest::set-text-rods vo:measure-grouping::print
    vo:measure-spanner::print vo:measure-spanner::calc-connect-to-neighbors
    ;; Arpeggios, fingerings and their columns.
    vo:arpeggio::calc-cross-staff vo:arpeggio::calc-positions
    vo:arpeggio::print vo:arpeggio::brew-chord-bracket
    vo:arpeggio::brew-chord-slur vo:arpeggio::width vo:arpeggio::pure-height
    vo:fingering-column::calc-positioning-done fingering::calc-text
    string-number::calc-text string-number::print stroke-finger::calc-text
    note-head::calc-glyph-name
    ;; Clusters, parentheses, ambitus lines and drum tables.
    vo:cluster::print vo:cluster::calc-cross-staff vo:cluster-beacon::height
    parentheses-item::print ambitus-line::print alist->hashq-table
    ;; Grid lines and balloons.
    vo:grid-line-interface::print vo:grid-line-interface::width
    vo:balloon-interface::print vo:balloon-interface::print-spanner
    vo:balloon-interface::pure-height
    ;; Part combining.
    part-combine-analysis make-part-combine-music
    ;; Span bars and system-start delimiters.
    vo:system-start-delimiter::print span-bar::calc-glyph-name span-bar::print
    span-bar::width span-bar-stub::width system-start-delimiter::calc-x-offset
    system-start-delimiter::pure-height))

(define (make-safe-vorantel-module)
  "A fresh module for evaluating untrusted code: Guile's pure bindings and
the safe primitives of (vora)."
  (let ((vora (resolve-interface '(vora))))
    ((@ (ice-9 sandbox) make-sandbox-module)
     (cons (cons '(vora)
                 (filter (lambda (name) (module-variable vora name))
                         vorantel-safe-bindings))
           (@ (ice-9 sandbox) all-pure-bindings)))))

;; The scale of every new pitch, unless the input sets another.
(define default-scale
  (and (module-variable (current-module) 'vo:make-scale)
       (let ((scale (vo:make-scale #(0 1 2 5/2 7/2 9/2 11/2))))
         (vo:set-default-scale scale)
         scale)))

;; Expression heads that Scheme code builds with vo:make-stencil.
(if (module-variable (current-module) 'vo:register-stencil-expression)
    (for-each vo:register-stencil-expression
              '(draw-line dashed-line circle ellipse partial-ellipse path
                polygon round-filled-box named-glyph glyph-string
                delay-stencil-evaluation footnote)))

;;; The data files of the other subsystems, loaded into (vora) in turn.
;;; Each waits for a primitive that it calls while it loads: test programs
;;; of the lower layers lack some subsystems.

(define (load-data-file name . needs)
  (if (and-map (lambda (primitive) (module-variable (current-module) primitive))
               needs)
      ;; Without the extension, so that the compiled file is found.
      (primitive-load-path name)))

;; Loading (ice-9 format) replaces the core's simple-format by the full
;; format in every module: the data files and scores write with
;; directives such as ~x.  Nothing else that start-up loads brings it in.
(resolve-interface '(ice-9 format))

(load-data-file "program-options" 'vo:add-option)
;; The scanner's names: note names, markup lookups.
(load-data-file "lexer-support" 'vo:make-pitch)
(load-data-file "parser-handlers" 'vo:make-pitch)
(load-data-file "music-types" 'vo:make-music 'vo:music-list?)
(load-data-file "bar-lines")
(load-data-file "accidentals" 'vo:grob? 'declare-property-types!)
(load-data-file "keys")
(load-data-file "lyrics" 'vo:make-pitch)
(load-data-file "tablature" 'vo:make-pitch 'declare-property-types!)
(load-data-file "define-grobs" 'vo:make-pitch)
(load-data-file "timing" 'vo:make-global-translator 'vo:grob?)
(load-data-file "auto-beam" 'vo:context-property)
(load-data-file "music-functions" 'vo:make-music-function)
(load-data-file "book")
(load-data-file "markup")
(load-data-file "chord-names" 'vo:make-pitch 'declare-property-types!)
(load-data-file "figured-bass" 'declare-property-types!)
(load-data-file "font" 'vo:system-font-load)
(load-data-file "parser-support" 'vo:make-music)
(load-data-file "chord-entry" 'vo:make-pitch)
(load-data-file "vo-from-scheme" 'vo:parser-clone)
(load-data-file "output-road" 'vo:register-stencil-expression 'vo:performance-write)
(load-data-file "midi" 'vo:performance-write)
(load-data-file "toplevel" 'vo:make-score)
(load-data-file "define-grob-properties" 'vo:grob? 'declare-property-types!)
(load-data-file "grob-support" 'vo:grob?)
(load-data-file "grob-breaking" 'vo:item? 'declare-property-types!)
(load-data-file "spacing-properties" 'vo:grob? 'declare-property-types!)
(load-data-file "placement-properties" 'vo:grob? 'declare-property-types!)
(load-data-file "scripts" 'vo:grob? 'declare-property-types!)
(load-data-file "drums")
(load-data-file "voices" 'vo:make-music)
(load-data-file "part-combiner" 'vo:make-music)
(load-data-file "dynamics" 'vo:grob? 'vo:add-interface)
(load-data-file "marks" 'vo:make-music 'declare-property-types!)

;; Code that uses (vora) sees every definition above.
(module-export-all! (current-module))

;; The core names that (vora) binds anew (module-export-all!, _) replace
;; Guile's in every module that uses both, instead of the override
;; warning that Guile prints at their first use there.
(module-replace!
 (current-module)
 (filter (lambda (name)
           (let ((core (module-variable the-root-module name)))
             (and core (not (eq? core (module-local-variable (current-module)
                                                             name))))))
         (module-map (lambda (name var) name) (current-module))))
