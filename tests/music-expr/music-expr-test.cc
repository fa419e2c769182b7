/*
 * Sets up the Scheme environment in which the music tests evaluate their expressions, and gives
 * them a safe point and a way to read the log. The fixture calls load_music_data before each test,
 * but the work is done once and its definitions stay for the tests that follow.
 */
#include "music-expr-test.hh"

#include "guile-init.hh"
#include "scheme-test.hh"

void
collect_between ()
{
  vo_safe_point ();
}

std::string
eval_log (std::string const &expr)
{
  std::string log;
  eval_text (expr, &log);
  return log;
}

void
load_music_data ()
{
  // The initializer of a static local runs on the first call only. A failed expectation in it is
  // thus reported by the first test alone, and later tests still run.
  static bool const loaded = [] {
    EXPECT_TRUE (boot_ok) << boot_log;
    EXPECT_EQ (boot_log.find ("error"), std::string::npos) << boot_log;
    // The final 'ok is the value compared below, so an error in any definition fails the check and
    // shows its log.
    std::string const load = R"(
      (begin
        (use-modules (scm vo-syntax-constructors))
        (define (pitch o n . a) (vo:make-pitch o n (if (null? a) 0 (car a))))
        (define (dur l . d) (vo:make-duration l (if (null? d) 0 (car d))))
        (define (mom m . g)
          (let ((g (if (null? g) 0 (car g))))
            (vo:make-moment (numerator m) (denominator m)
                            (numerator g) (denominator g))))
        (define (note p d . rest)
          (apply make-music 'NoteEvent 'pitch p 'duration d rest))
        ;; Music of a given length and start, and their pairs (main . grace).
        (define* (timed m #:optional (g 0) (s #f))
          (vo:make-music
           (cons (cons 'length (mom m g))
                 (if s (list (cons 'start-callback (lambda (x) s))) '()))))
        (define (parts mom) (cons (vo:moment-main mom) (vo:moment-grace mom)))
        (define (len m) (parts (vo:music-length m)))
        'ok))";
    std::string log;
    EXPECT_EQ (eval_text (load, &log), "ok") << log;
    define_test_procedures ();
    return true;
  }();
  (void) loaded;
}

