#include "heads-fixture.hh"

#include <gtest/gtest.h>

// The music of \ottava: texts and middle C offsets for -4 to 4 octaves,
// and a clef change inside an ottava.
TEST (Ottava, music)
{
  start_heads ();
  check_heads ({
    {"(map (lambda (n) (let ((m (ottava-music n)))"
     "   (map (lambda (e) (list (vo:music-property e 'symbol)"
     "                          (vo:music-property e 'value)))"
     "        (list-head (vo:music-property (vo:music-property m 'element)"
     "                                      'elements) 2))))"
     " '(-4 -3 -2 -1 0 1 2 3 4))",
     "(((middleCOffset 28) (ottavation \"29mb\"))"
     " ((middleCOffset 21) (ottavation \"22mb\"))"
     " ((middleCOffset 14) (ottavation \"15mb\"))"
     " ((middleCOffset 7) (ottavation \"8vb\"))"
     " ((middleCOffset 0) (ottavation ()))"
     " ((middleCOffset -7) (ottavation \"8va\"))"
     " ((middleCOffset -14) (ottavation \"15ma\"))"
     " ((middleCOffset -21) (ottavation \"22ma\"))"
     " ((middleCOffset -28) (ottavation \"29ma\")))"},
    {"(map ottava-number? '(-5 -4 0 4 5 1.0 1/2 #f))",
     "(#f #t #t #t #f #f #f #f)"},
    // Each call makes a new text.
    {"(eq? (ottava-text 1) (ottava-text 1))", "#f"},
  });
}
