// The key signature callback on test grobs of the data files'
// definitions, with a stub positions procedure: the position of an entry
// is its car, (P . alteration); a list car gives several positions.

#include "keys-test.hh"

#include <gtest/gtest.h>

namespace
{
// (sig PROPS...): the glyphs of a KeySignature drawn with the stub.
char const *const sig = R"((define (stub entry c0 grob)
  (if (list? (car entry)) (car entry) (list (car entry))))
(define (sig name . props)
  (with-positions stub
    (lambda () (leaves (vo:key-signature-interface::print
                        (apply grob name props))))))
)";

TEST (Key_signature, print)
{
  define_keys_helpers ();
  ASSERT_EQ (eval (std::string ("(begin ") + sig + " 'ok)").value, "ok");
  check_exprs ({
    // One sharp at p x inter, its left edge at 0.
    {"(sig 'KeySignature '(alteration-alist . ((3 . 1/2))))", "((\"accidentals.sharp\" 0.0 1.5))"},
    // Two sharps: the second entry left of the first, padding 0.1 apart.
    {"(sig 'KeySignature '(alteration-alist . ((4 . 1/2) (1 . 1/2))))", "((\"accidentals.sharp\" 0.0 0.5) (\"accidentals.sharp\" 1.096 2.0))"},
    // A padding-pairs entry smaller than padding replaces it.
    {"(sig 'KeySignature '(alteration-alist . ((4 . 1/2) (1 . 1/2)))"
     " '(padding-pairs . (((\"accidentals.sharp\" . \"accidentals.sharp\") . 0))))",
     "((\"accidentals.sharp\" 0.0 0.5) (\"accidentals.sharp\" 0.996 2.0))"},
    // Cancellations: p and p-3 meet in a point (+0.15), p and p-1 overlap
    // (+0.3), p and p-5 are apart.
    {"(sig 'KeyCancellation '(alteration-alist . ((4 . -1/2) (1 . -1/2))))",
     "((\"accidentals.natural\" 0.0 0.5) (\"accidentals.natural\" 0.922 2.0))"},
    {"(sig 'KeyCancellation '(alteration-alist . ((4 . -1/2) (3 . -1/2))))",
     "((\"accidentals.natural\" 0.0 1.5) (\"accidentals.natural\" 1.072 2.0))"},
    {"(sig 'KeyCancellation '(alteration-alist . ((4 . -1/2) (-1 . -1/2))))",
     "((\"accidentals.natural\" 0.0 -0.5) (\"accidentals.natural\" 0.772 2.0))"},
    // A natural left of a sharp gets the extra padding too.
    {"(sig 'KeySignature '(alteration-alist . ((4 . 1/2) (3 . 0))))", "((\"accidentals.natural\" 0.0 1.5) (\"accidentals.sharp\" 1.072 2.0))"},
    // A skipped entry: the natural is compared with the sharp drawn last.
    {"(sig 'KeySignature '(alteration-alist . ((4 . 1/2) (0 . 1/4) (3 . 0))))",
     "((\"accidentals.natural\" 0.0 1.5) (\"accidentals.sharp\" 1.072 2.0))", "warning: No glyph found for alteration: 1/4\n"},
    {"(sig 'KeySignature '(alteration-alist . ((4 . 1/2) (3 . 0)))"
     " '(glyph-name-alist . ((1/2 . \"accidentals.nothing\")"
     " (0 . \"accidentals.natural\"))))",
     "((\"accidentals.natural\" 0.0 1.5))", "warning: alteration not found\n"},
    // Several positions make one column; none makes an empty one.
    {"(sig 'KeySignature '(alteration-alist . (((4 -3) . 1/2))))", "((\"accidentals.sharp\" 0.0 -1.5) (\"accidentals.sharp\" 0.0 2.0))"},
    {"(sig 'KeySignature '(alteration-alist . ()))", "()"},
    {"(sig 'KeySignature '(alteration-alist . 5))", "()"},
  });
}

TEST (Key_signature, faults)
{
  define_keys_helpers ();
  ASSERT_EQ (eval (std::string ("(begin ") + sig + " 'ok)").value, "ok");
  check_exprs ({
    // Decision 5: a glyph table that is no list.
    {"(sig 'KeySignature '(alteration-alist . ((4 . 1/2))) '(glyph-name-alist . 5))",
     "error: Wrong type (expecting list): 5"},
    // Through the property: the error reported once, nothing drawn.
    {"(with-positions stub (lambda () (vo:grob-property (grob 'KeySignature"
     " '(alteration-alist . ((4 . 1/2))) '(glyph-name-alist . 5)) 'stencil)))",
     "()", "error: Wrong type (expecting list): 5\n"},
    // Decision 4: a positions procedure that raises, one that answers no
    // list.
    {"(with-positions (lambda (e c g) (error \"no\")) (lambda () (leaves"
     " (vo:key-signature-interface::print (grob 'KeySignature"
     " '(alteration-alist . ((4 . 1/2))))))))",
     "()", "error: no\n"},
    {"(with-positions (lambda (e c g) (cons 1 2)) (lambda () (leaves"
     " (vo:key-signature-interface::print (grob 'KeySignature"
     " '(alteration-alist . ((4 . 1/2))))))))",
     "()"},
  });
}
} // namespace
