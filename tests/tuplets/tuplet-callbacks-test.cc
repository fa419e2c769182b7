// The tuplet bracket's and number's callbacks on grobs without the
// objects they normally have: neutral values, no crash, no message.
#include "heads-fixture.hh"

TEST (Tuplet_bracket, without_columns)
{
  check_heads ({
    // Nothing to count: up; nothing to follow: a level bracket at 0.
    {"(vo:tuplet-bracket::calc-direction (spanner 'TupletBracket '()))", "1"},
    {"(vo:tuplet-bracket::calc-positions (spanner 'TupletBracket '()))",
     "(0.0 . 0.0)"},
    {"(vo:tuplet-bracket::calc-connect-to-neighbors"
     "  (spanner 'TupletBracket '()))", "()"},
    {"(vo:tuplet-bracket::calc-cross-staff (spanner 'TupletBracket '()))",
     "#f"},
    // Without X-positions the bracket removes itself.
    {"(let ((b (spanner 'TupletBracket '((X-positions . #f)))))"
     "  (list (vo:tuplet-bracket::print b) (pair? (vo:grob-basic-properties b))))",
     "(() #f)"},
  });
}

TEST (Tuplet_number, without_bracket)
{
  check_heads ({
    {"(let ((n (spanner 'TupletNumber '())))"
     "  (list (vo:tuplet-number::calc-x-offset n)"
     "        (vo:tuplet-number::calc-y-offset n)"
     "        (vo:tuplet-number::calc-cross-staff n)"
     "        (vo:tuplet-number::print n) (pair? (vo:grob-basic-properties n))))",
     "(0.0 0.0 #f () #f)"},
    // The text is the denominator of the cause, "" without one.
    {"(tuplet-number::calc-denominator-text (spanner 'TupletNumber '()))",
     "\"\""},
  });
}
