;;;; The automatic beaming rule: where an automatic beam may end.  Loaded
;;;; into (vora) by vora.scm.

(define (beam-rule-moment context name fallback)
  "The main part of the moment in context property @var{name}, or
@var{fallback} when it holds none or not a positive one."
  (let ((m (vo:context-property context name)))
    (if (vo:moment? m)
        (let ((main (vo:moment-main m)))
          (if (positive? main) main fallback))
        fallback)))

(define (running-sums groups unit)
  "The ends of the groups of @var{groups} (positive integers, up to the
first element that is none), each counted in @var{unit}."
  (let loop ((l groups) (sum 0) (acc '()))
    (if (and (pair? l) (exact-integer? (car l)) (positive? (car l)))
        (let ((s (+ sum (* (car l) unit))))
          (loop (cdr l) s (cons s acc)))
        (reverse acc))))

(define (beam-exception-groups exceptions len)
  "The end groups that @var{exceptions} gives notes of length @var{len},
or #f."
  (let ((ends (and (list? exceptions) (assq 'end exceptions))))
    (and (pair? ends) (list? (cdr ends))
         (let ((entry (assoc (cons (numerator len) (denominator len))
                             (cdr ends))))
           (and (pair? entry) (list? (cdr entry)) (cdr entry))))))

(define (beam-end-allowed? exceptions base measure beats m len)
  "Whether an automatic beam whose shortest note is @var{len} long may end
at measure position @var{m}: at the bar line, at the ends of the groups
that @var{exceptions} gives that length, else at the ends of the groups
of @var{beats} beats of @var{base} and at every later beat up to
@var{measure}."
  (or (zero? m)
      (let ((groups (and (positive? len) (beam-exception-groups exceptions len))))
        (if groups
            (and (member m (running-sums groups len)) #t)
            (let* ((sums (running-sums beats base))
                   (last (if (pair? sums) (car (last-pair sums)) 0)))
              (or (and (member m sums) #t)
                  ;; Single beats after the groups, up to the bar.
                  (and (> m last) (<= m measure)
                       (integer? (/ (- m last) base)))))))))

(define (default-auto-beam-check context dir measure-pos test-beam)
  "Whether an automatic beam may start (@var{dir} -1) or end (1) at
measure position @var{measure-pos}, the shortest note of the beam being
@var{test-beam} long: a start always may, an end where the context's
metre allows it."
  (or (negative? dir)
      (beam-end-allowed? (vo:context-property context 'beamExceptions)
                         (beam-rule-moment context 'baseMoment 1/4)
                         (beam-rule-moment context 'measureLength 1)
                         (vo:context-property context 'beatStructure)
                         (vo:moment-main measure-pos)
                         (vo:moment-main test-beam))))
