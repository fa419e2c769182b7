/*
 * Runs Scheme snippets against the script callbacks and compares the printed value of each, plus
 * the warnings or errors where a case lists them. The tests first load a shared set of Scheme
 * helpers, which build bare grobs with just the properties a case needs. The callbacks are then
 * mostly called directly on those grobs, so that a result depends on few inputs: the stem, the
 * parent, the slur or the script's own properties.
 */
#include "heads-fixture.hh"

#include "vora-guile.hh"

namespace
{
// The string search in glyph-in goes depth first, car before cdr, and returns the first string of
// the stencil expression; a #f from drawn therefore means that the expression holds no string at
// all. A chord comes back as (column stem heads) with the heads in the order of the positions
// given, so (caddr c) is the head list and its index 1 is the second position.
void
define_script_helpers ()
{
  // The text calls staff as soon as it is evaluated, to make five, so the set-up has to come
  // before it. The bodies of the other helpers run only when a case calls them.
  start_heads ();
  eval_text (R"((begin
    (define five (staff '()))
    (define (script props) (item 'Script props))
    ;; The glyph name that a stencil draws, #f for none.
    (define (glyph-in expr)
      (cond ((string? expr) expr)
            ((pair? expr) (or (glyph-in (car expr)) (glyph-in (cdr expr))))
            (else #f)))
    (define (drawn g)
      (glyph-in (vo:stencil-expr (vo:script-interface::print g))))
    (define (with-source g stem) (vo:grob-set-object! g 'direction-source stem) g)
    (define (head-at pos)
      (on five (item 'NoteHead `((staff-position . ,pos)))))
    (define (chord dir . positions)
      (let* ((heads (map head-at positions))
             (stem (item 'Stem `((direction . ,dir))))
             (col (item 'NoteColumn '())))
        (link stem 'note-heads heads)
        (vo:grob-set-object! col 'stem stem)
        (list col stem heads)))))");
}
} // namespace

// The pair is (DOWN . UP), and only direction -1 takes the first glyph: direction 0 expects
// "scripts.fermata.up", just as 1 does. A single string serves both sides. In the malformed pair
// ("a" . 7), direction 1 selects the 7, which is no glyph name.
TEST (Script_interface, glyphs_by_direction)
{
  define_script_helpers ();
  check_heads ({
    {"(map (lambda (d) (drawn (script `((script-stencil . (zint . (\"fermata.down\" . \"fermata.up\"))) (direction . ,d)))))"
     " '(1 -1 0))",
     "(\"scripts.fermata.up\" \"scripts.fermata.down\" \"scripts.fermata.up\")"},
    {"(map (lambda (d) (drawn (script `((script-stencil . (zint . \"staccato\")) (direction . ,d)))))"
     " '(1 -1 0))",
     "(\"scripts.staccato\" \"scripts.staccato\" \"scripts.staccato\")"},
    // Another source, a missing glyph, no description: nothing drawn,
    // silently.
    {"(list (drawn (script '((script-stencil . (feta . \"staccato\")) (direction . 1))))"
     " (drawn (script '((script-stencil . (zint . \"nonesuch\")) (direction . 1))))"
     " (drawn (script '((direction . 1)))))",
     "(#f #f #f)"},
    // A glyph entry that names nothing.
    {"(list (drawn (script '((script-stencil . (zint . 5)) (direction . 1))))"
     " (drawn (script '((script-stencil . (zint . (\"a\" . 7))) (direction . 1)))))",
     "(#f #f)",
     "warning: script-stencil must be (zint . NAME) or (zint . (DOWN . UP))\n"
     "warning: script-stencil must be (zint . NAME) or (zint . (DOWN . UP))\n"},
  });
}

// With a source the result is the stem's direction times the relative one: 1 and -1 give -1, while
// -1 and -1 give 1. A relative direction of 3 is ignored, which leaves the stem's own 1.
TEST (Script_interface, direction)
{
  define_script_helpers ();
  // A case may hold several expressions; the value compared is that of the last, so a leading
  // define such as up only prepares it. Setting stencil to #f is what makes a script count as
  // having nothing to draw, and so keeps the cases without a usable source free of messages.
  check_heads ({
    // Opposite an up stem; with it when no relative direction is given,
    // or one that is not a direction.
    {"(define up (item 'Stem '((direction . 1))))"
     "(map (lambda (props) (vo:script-interface::calc-direction"
     "                      (with-source (script props) up)))"
     " '(((side-relative-direction . -1)) () ((side-relative-direction . 3))))",
     "(-1 1 1)"},
    {"(vo:script-interface::calc-direction"
     " (with-source (script '((side-relative-direction . -1)))"
     "              (item 'Stem '((direction . -1)))))",
     "1"},
    // No source: nothing to draw leaves the direction open; something
    // to draw goes below with a programming error.
    {"(vo:script-interface::calc-direction (script '((stencil . #f))))", "0"},
    {"(vo:script-interface::calc-direction"
     " (script '((script-stencil . (zint . (\"fermata.down\" . \"fermata.up\"))))))",
     "-1",
     "programming error: script direction not yet known\n"
     "continuing, cross fingers\n"},
    // A stem without direction is no source either.
    {"(vo:script-interface::calc-direction"
     " (with-source (script '((stencil . #f))) (item 'Stem '((direction . 0)))))",
     "0"},
    // Through the grob definition: the print reads the direction once.
    {"(drawn (with-source (script '((side-relative-direction . -1)"
     " (script-stencil . (zint . (\"fermata.down\" . \"fermata.up\")))))"
     " (item 'Stem '((direction . 1)))))",
     "\"scripts.fermata.down\""},
  });
}

// The callback is called for its side effect of replacing the X parent (axis 0), and returns #t
// whether or not it moved the script.
TEST (Script_interface, attachment_to_the_first_head)
{
  define_script_helpers ();
  // The positions are deliberately out of order: for the up stem the head at -2 is second in the
  // list, so taking the first list entry would give 2 instead. The eq? test shows that the parent
  // is that very head, not merely one at the same position.
  check_heads ({
    // An up stem starts at the lowest head, a down stem at the highest.
    {"(let* ((c (chord 1 2 -2 0)) (s (in (car c) (script '((stencil . #f))))))"
     " (vo:script-interface::calc-positioning-done s)"
     " (list (eq? (vo:grob-parent s 0) (list-ref (caddr c) 1))"
     "       (prop (vo:grob-parent s 0) 'staff-position)))",
     "(#t -2)"},
    {"(let* ((c (chord -1 2 -2 0)) (s (in (car c) (script '((stencil . #f))))))"
     " (vo:script-interface::calc-positioning-done s)"
     " (prop (vo:grob-parent s 0) 'staff-position))",
     "2"},
    // Without a stem direction, or a stem, or a parent, it stays.
    {"(let* ((c (chord 0 2 -2)) (s (in (car c) (script '((stencil . #f))))))"
     " (list (vo:script-interface::calc-positioning-done s)"
     "       (eq? (vo:grob-parent s 0) (car c))))",
     "(#t #t)"},
    {"(let* ((col (item 'NoteColumn '())) (s (in col (script '()))))"
     " (list (vo:script-interface::calc-positioning-done s)"
     "       (eq? (vo:grob-parent s 0) col)"
     "       (vo:script-interface::calc-positioning-done (script '()))))",
     "(#t #t #t)"},
  });
}

// Two separate routes lead to #t: the stem of the parent column, or a slur. Each helper sets up
// only one of them, so neither can hide the other's result. The stem's cross-staff value must be
// #t itself, as 1 gives #f.
TEST (Script_interface, cross_staff)
{
  define_script_helpers ();
  check_heads ({
    {"(define (on-stem cross)"
     "  (let ((col (item 'NoteColumn '())))"
     "    (vo:grob-set-object! col 'stem (item 'Stem `((cross-staff . ,cross))))"
     "    (in col (script '()))))"
     "(map (lambda (c) (vo:script-interface::calc-cross-staff (on-stem c)))"
     " '(#t #f 1))",
     "(#t #f #f)"},
    // Near a cross-staff slur only what goes around or outside it.
    {"(define (near-slur avoid cross)"
     "  (let ((s (script `((avoid-slur . ,avoid)))))"
     "    (vo:grob-set-object! s 'slur (spanner 'Slur `((cross-staff . ,cross))))"
     "    (vo:script-interface::calc-cross-staff s)))"
     "(list (near-slur 'around #t) (near-slur 'outside #t) (near-slur 'inside #t)"
     "      (near-slur 'ignore #t) (near-slur 'around #f)"
     "      (vo:script-interface::calc-cross-staff (script '())))",
     "(#t #t #f #f #f #f)"},
  });
}

// An arity of (1 0 #f) means one required argument, no optional ones and no rest list. The
// property lists are compared as printed text, so adding, removing or reordering a property of
// either interface changes the expected string.
TEST (Script_interface, published_callbacks)
{
  define_script_helpers ();
  check_heads ({
    {"(map (lambda (s) (procedure-minimum-arity (module-ref (resolve-module '(vora)) s)))"
     " '(vo:script-interface::print vo:script-interface::calc-direction"
     "   vo:script-interface::calc-cross-staff"
     "   vo:script-interface::calc-positioning-done))",
     "((1 0 #f) (1 0 #f) (1 0 #f) (1 0 #f))"},
    {"(vo:script-interface::print 3)",
     "error wrong-type-arg vo:script-interface::print: Wrong type argument in"
     " position 1 (expecting Grob): 3"},
    {"(map (lambda (i) (list (car i) (caddr i)))"
     " (map (lambda (s) (hashq-ref (vo:all-grob-interfaces) s))"
     "      '(script-interface text-script-interface)))",
     "((script-interface (avoid-slur direction-source positioning-done"
     " script-column script-priority script-stencil side-relative-direction"
     " slur slur-padding toward-stem-shift toward-stem-shift-in-column))"
     " (text-script-interface (avoid-slur script-priority slur)))"},
  });
}
