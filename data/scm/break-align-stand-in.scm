;;;; Until the break alignment's own definitions come: the least
;;;; BreakAlignment, BreakAlignGroup and LeftEdge, so that the break align
;;;; engraver has something to make.  Loaded into (vora) by vora.scm after
;;;; the grob definitions; adds only the names they lack.

(let* ((native (lambda (name)
                 (let ((var (module-variable (current-module) name)))
                   (and var (variable-ref var)))))
       (width (native 'vo:axis-group-interface::width))
       (extra
        (filter
         (lambda (entry) (not (assq (car entry) all-grob-descriptions)))
         `((BreakAlignGroup
            ,@(if width `((X-extent . ,width)) '())
            (axes . (0))
            (non-musical . #t)
            (meta . ((name . BreakAlignGroup) (class . Item)
                     (interfaces . (grob-interface item-interface
                                    break-alignment-group-interface
                                    axis-group-interface)))))
           (BreakAlignment
            ,@(if width `((X-extent . ,width)) '())
            (axes . (0))
            (break-align-orders
             . #((left-edge clef staff-bar key-signature time-signature)
                 (left-edge clef staff-bar key-signature time-signature)
                 (left-edge clef key-signature time-signature staff-bar)))
            (non-musical . #t)
            (meta . ((name . BreakAlignment) (class . Item)
                     (interfaces . (grob-interface item-interface
                                    break-alignment-interface
                                    axis-group-interface)))))
           (LeftEdge
            (X-extent . (0 . 0))
            (Y-extent . (0 . 0))
            (break-align-symbol . left-edge)
            (break-visibility . #(#f #f #t))
            (non-musical . #t)
            (space-alist . ,prefatory-space-alist)
            (meta . ((name . LeftEdge) (class . Item)
                     (interfaces . (grob-interface item-interface
                                    break-aligned-interface)))))))))
  (for-each (lambda (entry) (set-object-property! (car entry) 'is-grob? #t))
            extra)
  (if (module-variable (current-module) 'vo:grob-properties?)
      (declare-property-types!
       'translation-type?
       (map (lambda (entry) (cons (car entry) vo:grob-properties?)) extra)))
  (set! all-grob-descriptions (append all-grob-descriptions extra)))

(if (module-variable (current-module) 'vo:add-interface)
    (for-each
     (lambda (entry)
       (if (not (hashq-ref (vo:all-grob-interfaces) (car entry)))
           (apply vo:add-interface entry)))
     '((break-aligned-interface "Items that are aligned in prefatory matter."
                                (break-align-anchor break-align-symbol
                                 space-alist))
       (break-alignable-interface "Objects aligned on a break-aligned group."
                                  ())
       (break-alignment-interface "The object that orders the prefatory matter."
                                  (break-align-orders))
       (break-alignment-group-interface "A group of break-aligned items."
                                        (break-align-symbol)))))
