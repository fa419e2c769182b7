;;;; Stands in for the definitions of the vertical groups until they
;;;; exist (the grobs that the staff engravers make, grouping on the
;;;; vertical axis, stacked ten staff spaces apart) and for the command
;;;; column's property.  Loaded into (vora) by vora.scm after
;;;; define-grobs.

;; Ten staff spaces from one element's reference point to the next.
(define (stack-stand-in alignment)
  (let ((elements (vo:grob-object alignment 'elements)))
    (if (vo:grob-array? elements)
        (let loop ((es (vo:grob-array->list elements)) (y 0))
          (if (pair? es)
              (begin (vo:grob-translate-axis! (car es) y 1)
                     (loop (cdr es) (- y 10))))))
    #t))

(define vertical-grobs-stand-in
  (map
   (lambda (entry)
     `(,(car entry)
       ,@(cadr entry)
       (meta . ((name . ,(car entry))
                (class . Spanner)
                (interfaces . ,(cddr entry))))))
   `((StaffGrouper () grob-interface spanner-interface staff-grouper-interface)
     (VerticalAlignment ((axes . (1)) (stacking-dir . -1)
                         (positioning-done . ,stack-stand-in)
                         (X-extent . ,vo:axis-group-interface::width)
                         (Y-extent . ,vo:axis-group-interface::height))
                        grob-interface spanner-interface align-interface
                        axis-group-interface)
     (VerticalAxisGroup ((axes . (1))
                         (X-extent . ,vo:axis-group-interface::width)
                         (Y-extent . ,vo:axis-group-interface::height))
                        grob-interface spanner-interface axis-group-interface
                        hara-kiri-group-spanner-interface))))

(let ((missing (filter (lambda (e) (not (assq (car e) all-grob-descriptions)))
                       vertical-grobs-stand-in)))
  (set! all-grob-descriptions (append all-grob-descriptions missing))
  (for-each (lambda (e) (set-object-property! (car e) 'is-grob? #t)) missing)
  (if (module-variable (current-module) 'vo:grob-properties?)
      (declare-property-types!
       'translation-type?
       (map (lambda (e) (cons (car e) vo:grob-properties?)) missing))))

(declare-property-types!
 'backend-type?
 `((items-worth-living . ,vo:grob-array?)
   (remove-empty . ,boolean?)))

(declare-property-types!
 'translation-type?
 `((currentCommandColumn . ,vo:grob?)))
