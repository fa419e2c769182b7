// The data layer: where key accidentals stand, the modes and \key, the
// keys of \tweak.

#include "keys-test.hh"

#include <gtest/gtest.h>

namespace
{
TEST (Keys_data, alteration_positions)
{
  std::string const at = "(define (at c0 alteration steps) (map (lambda (s)"
                         " (key-signature-interface::alteration-positions"
                         " (cons s alteration) c0 #f)) steps))";
  define_keys_helpers ();
  ASSERT_EQ (eval ("(begin " + at + " 'ok)").value, "ok");
  check_exprs ({
    // Treble sharps F C G D A E B, then flats B E A D G C F.
    {"(at -6 1/2 '(3 0 4 1 5 2 6))", "((4) (1) (5) (2) (-1) (3) (0))"},
    {"(at -6 -1/2 '(6 2 5 1 4 0 3))", "((0) (3) (-1) (2) (-2) (1) (-3))"},
    // Bass: two lower.
    {"(at 6 1/2 '(3 0 4 1 5 2 6))", "((2) (-1) (3) (0) (-3) (1) (-2))"},
    {"(at 6 -1/2 '(6 2 5 1 4 0 3))", "((-2) (1) (-3) (0) (-4) (-1) (-5))"},
    // Alto, and the tenor's low sharps.
    {"(at 0 1/2 '(3 0 4 1 5 2 6))", "((3) (0) (4) (1) (-2) (2) (-1))"},
    {"(at 2 1/2 '(3 0 4 1 5 2 6))", "((-2) (2) (-1) (3) (0) (4) (1))"},
    // An octave-specific entry stands where it is; others have none.
    {"(key-signature-interface::alteration-positions '((1 . 3) . 1/2) -6 #f)",
     "(4)"},
    {"(key-signature-interface::alteration-positions '(\"x\" . 1/2) -6 #f)",
     "()"},
    {"(key-signature-interface::alteration-positions '(3 . x) -6 #f)", "()"},
    {"(key-signature-interface::alteration-positions 5 -6 #f)", "()"},
    // The callback touches nothing outside: safe code may call it.
    {"(procedure? (eval 'vo:key-signature-interface::print"
     " (make-safe-vorantel-module)))",
     "#t"},
  });
}

// The key after the music, from the voice.
char const *const show_key = " \\applycontext #(lambda (c) (vo:message"
                             " \"NOTE ~s\" (vo:context-property c"
                             " 'keyAlterations))) }";

TEST (Keys_data, key_command)
{
  std::string const k = show_key;
  check_steps ({
    {("{ \\key d \\major s4" + k).c_str (),
     "STEP 0 ()\nNOTE ((3 . 1/2) (0 . 1/2))\nSTEP 1/4 ()\n"},
    {("{ \\key bes \\major s4" + k).c_str (),
     "STEP 0 ()\nNOTE ((6 . -1/2) (2 . -1/2))\nSTEP 1/4 ()\n"},
    {("{ \\key a \\minor s4" + k).c_str (), "STEP 0 ()\nNOTE ()\nSTEP 1/4 ()\n"},
    {("{ \\key e \\dorian s4" + k).c_str (),
     "STEP 0 ()\nNOTE ((3 . 1/2) (0 . 1/2))\nSTEP 1/4 ()\n"},
    {("{ \\key fis \\minor s4" + k).c_str (),
     "STEP 0 ()\nNOTE ((3 . 1/2) (0 . 1/2) (4 . 1/2))\nSTEP 1/4 ()\n"},
    {("{ \\key c \\lydian s4" + k).c_str (), "STEP 0 ()\nNOTE ((3 . 1/2))\nSTEP 1/4 ()\n"},
    {("{ \\key c \\locrian s4" + k).c_str (),
     "STEP 0 ()\nNOTE ((6 . -1/2) (2 . -1/2) (5 . -1/2) (1 . -1/2) (4 . -1/2))\nSTEP 1/4 ()\n"},
    {"{ \\key c #'foo s4 }",
     "source:1:10: error: wrong type for argument 2.  Expecting list, found"
     " foo\nSTEP 0 ()\nSTEP 1/4 ()\nlevel 1\n"},
  });
}

// An unbroken instrument name draws its long text; without elements it
// stays at its parent's height.
TEST (Keys_data, instrument_name_callbacks)
{
  check_exprs ({
    {"(vo:stencil-empty? (instrument-name::print (grob 'InstrumentName"
     " '(long-text . \"Flute\") '(text . \"Fl.\"))))",
     "#f"},
    {"(instrument-name::print (grob 'InstrumentName '(long-text . 5)"
     " '(text . \"Fl.\")))",
     "()"},
    {"(instrument-name::calc-y-offset (grob 'InstrumentName"
     " '(long-text . \"Flute\")))",
     "0"},
  });
}

// The tweaks that \tweak puts on a note.
TEST (Keys_data, tweak_keys)
{
  check_steps ({
    {"m = \\tweak color #'(1 0 0) \\tweak NoteHead.color #'(0 1 0)"
     " \\tweak Stem.details.lengths #'(5) \\tweak details.offset #2 c'4\n"
     "#(vo:message \"NOTE ~s\" (vo:music-property m 'tweaks))\n"
     "{ s4 }",
     "NOTE ((color 1 0 0) ((NoteHead . color) 0 1 0)"
     " ((Stem details lengths) 5) ((#t details offset) . 2))\nSTEP 0 ()\n"
     "STEP 1/4 ()\n"},
  });
}
} // namespace
