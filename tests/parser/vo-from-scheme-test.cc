#include "grammar-run.hh"

#include <gtest/gtest.h>

namespace
{
// #{ #} inside Scheme: $ and # forms see the lexical scope around them.
TEST (InputInScheme, Table)
{
  Music_case const cases[] = {
    {"fn = #(define-music-function (m n) (vo:music? vo:music?) #{ { $n $m } #})\n\\fn c d", "(SequentialMusic (NoteEvent d 4) (NoteEvent c 4))", ""},
    // Offsets count bytes: text before a form may hold any character.
    {"fn = #(define-music-function (m) (vo:music?) #{ { %{ é ü %} #m } #})\n\\fn e", "(SequentialMusic (NoteEvent e 4))", ""},
    {"fn = #(define-music-function (m) (vo:music?) #{ { $@(list m m) } #})\n\\fn f8", "(SequentialMusic (NoteEvent f 8) (NoteEvent f 8))", ""},
    {"x = #(let ((y #{ g2 #})) #{ { $y $y } #})\n\\x", "(SequentialMusic (NoteEvent g 2) (NoteEvent g 2))", ""},
    // Each evaluation parses anew.
    {"#(define (twice) #{ { a } #})\n#(if (eq? (twice) (twice)) (error \"shared\"))\n$(twice)", "(SequentialMusic (NoteEvent a 4))", ""},
    // Unterminated: a located read error; the music before it stays.
    {"{ c }\n#(define x #{ d", "(SequentialMusic (NoteEvent c 4))", "<string>:2:2: error: GUILE signaled an error for the expression beginning here\n#\n (define x #{ d\nerror: end of input inside #{ #}\n"},
  };
  check_music_cases (cases);
}
} // namespace
