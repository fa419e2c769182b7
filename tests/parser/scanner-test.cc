/*
 * Scans short inputs and compares the full list of tokens and messages with an expected text. Each
 * test hands a table of cases to one helper, which has a second one build a new request for each
 * input and return the dump as a single string. Messages stand in the dump between the tokens
 * where they arose, so their order is tested too.
 */
#include "token-dump.hh"

#include "global-vars.hh"

#include <gtest/gtest.h>

namespace
{
struct Dump_case
{
  char const *condition;
  char const *input;
  // One line for each token: number, name, value if it has one, then start and end as line:column.
  // Columns count from 1 and the end is the column after the last character, so 4.5 starting in
  // column 12 is 1:12-1:15. A change in the numbering of the named tokens changes these texts.
  char const *dump;
};

std::string
dump (char const *condition, std::string const &input,
      std::vector<std::pair<std::string, std::string>> more = {},
      std::string const &init = "")
{
  Token_dump_request r;
  r.condition = condition;
  r.pitches = "pitchnames";
  r.init = init;
  // The input is the first source; its name is the one the expected messages show until
  // \sourcefilename changes it. Those in more follow in the order given.
  r.sources = {{"data:main.vo", input}};
  r.sources.insert (r.sources.end (), more.begin (), more.end ());
  return token_dump (r);
}

void
check (std::initializer_list<Dump_case> cases)
{
  for (Dump_case const &c : cases)
    EXPECT_EQ (dump (c.condition, c.input), c.dump)
      << c.condition << ": " << c.input;
}

// What belongs to a number depends on the condition and on what follows. In note, 4/8 is one
// FRACTION, but 4/ before a space is UNSIGNED 4 and '/'. In initial the minus sign is part of the
// number, so -5 is one REAL; in chord, c-5 splits into pitch, minus and UNSIGNED 5.
TEST (Scanner, Numbers)
{
  check ({
    {"note", "c4. 4/ 4/8 4.5",
     "355 NOTENAME_PITCH #<Pitch c > 1:1-1:2\n"
     "263 UNSIGNED 4 1:2-1:3\n"
     "46 '.' 1:3-1:4\n"
     "263 UNSIGNED 4 1:5-1:6\n"
     "47 '/' 1:6-1:7\n"
     "346 FRACTION (4 . 8) 1:8-1:11\n"
     "264 REAL 4.5 1:12-1:15\n"
     "0 end of input 1:15-1:15\n"},
    {"initial", "-. -.5 -5 3. .5",
     "45 '-' 1:1-1:2\n"
     "46 '.' 1:2-1:3\n"
     "264 REAL -0.5 1:4-1:7\n"
     "264 REAL -5 1:8-1:10\n"
     "264 REAL 3.0 1:11-1:13\n"
     "264 REAL 0.5 1:14-1:16\n"
     "0 end of input 1:16-1:16\n"},
    {"chord", "c:7 c/+e c/e c^3 c-5 4/",
     "364 TONICNAME_PITCH #<Pitch c > 1:1-1:2\n"
     "319 : 1:2-1:3\n"
     "263 UNSIGNED 7 1:3-1:4\n"
     "364 TONICNAME_PITCH #<Pitch c > 1:5-1:6\n"
     "317 /+ 1:6-1:8\n"
     "364 TONICNAME_PITCH #<Pitch e > 1:8-1:9\n"
     "364 TONICNAME_PITCH #<Pitch c > 1:10-1:11\n"
     "321 / 1:11-1:12\n"
     "364 TONICNAME_PITCH #<Pitch e > 1:12-1:13\n"
     "364 TONICNAME_PITCH #<Pitch c > 1:14-1:15\n"
     "318 ^ 1:15-1:16\n"
     "263 UNSIGNED 3 1:16-1:17\n"
     "364 TONICNAME_PITCH #<Pitch c > 1:18-1:19\n"
     "320 - 1:19-1:20\n"
     "263 UNSIGNED 5 1:20-1:21\n"
     "263 UNSIGNED 4 1:22-1:23\n"
     "321 / 1:23-1:24\n"
     "0 end of input 1:24-1:24\n"},
  });
  // The exact value of -5.
  EXPECT_NE (dump ("initial", "-5").find ("REAL -5 "), std::string::npos);
}

// A digit ends a word, so r4 is RESTNAME and UNSIGNED. A hyphen stays in a word when a letter
// follows: foo-bar is one SYMBOL, foo- is a SYMBOL and '-'. An unknown escaped string gives an
// error but still yields a STRING.
TEST (Scanner, NoteModeWords)
{
  check ({
    {"note", "r4 r-. s q R1 d'",
     "357 RESTNAME \"r\" 1:1-1:2\n"
     "263 UNSIGNED 4 1:2-1:3\n"
     "357 RESTNAME \"r\" 1:4-1:5\n"
     "45 '-' 1:5-1:6\n"
     "46 '.' 1:6-1:7\n"
     "357 RESTNAME \"s\" 1:8-1:9\n"
     "343 CHORD_REPETITION 1:10-1:11\n"
     "332 MULTI_MEASURE_REST 1:12-1:13\n"
     "263 UNSIGNED 1 1:13-1:14\n"
     "355 NOTENAME_PITCH #<Pitch d > 1:15-1:16\n"
     "39 '\\'' 1:16-1:17\n"
     "0 end of input 1:17-1:17\n"},
    {"note", "\\\"hello world\" \\12",
     "data:main.vo:1:1: error: unknown escaped string: `\\hello world'\n"
     "\n"
     "\\\"hello world\" \\12\n"
     "362 STRING \"hello world\" 1:1-1:15\n"
     "265 E_UNSIGNED 12 1:16-1:19\n"
     "0 end of input 1:19-1:19\n"},
    {"figure", "<6 _ \\+ \\! \\\\ [ ] >",
     "330 FIGURE_OPEN 1:1-1:2\n"
     "263 UNSIGNED 6 1:2-1:3\n"
     "331 _ 1:4-1:5\n"
     "328 \\+ 1:6-1:8\n"
     "327 \\! 1:9-1:11\n"
     "326 \\\\ 1:12-1:14\n"
     "91 '[' 1:15-1:16\n"
     "93 ']' 1:17-1:18\n"
     "329 FIGURE_CLOSE 1:19-1:20\n"
     "0 end of input 1:20-1:20\n"},
    {"initial", "foo-bar foo- << >>",
     "365 SYMBOL \"foo-bar\" 1:1-1:8\n"
     "365 SYMBOL \"foo\" 1:9-1:12\n"
     "45 '-' 1:12-1:13\n"
     "324 << 1:14-1:16\n"
     "325 >> 1:17-1:19\n"
     "0 end of input 1:19-1:19\n"},
  });
}

// An underscore inside a word becomes a space, so a_b is one SYMBOL, while __ and -- standing
// alone are tokens of their own.
TEST (Scanner, LyricMode)
{
  check ({
    {"lyric", "a1 __ -- a_b \"q\" 4.",
     "365 SYMBOL \"a\" 1:1-1:2\n"
     "263 UNSIGNED 1 1:2-1:3\n"
     "269 __ 1:4-1:6\n"
     "268 -- 1:7-1:9\n"
     "365 SYMBOL \"a b\" 1:10-1:13\n"
     "362 STRING \"q\" 1:14-1:17\n"
     "263 UNSIGNED 4 1:18-1:19\n"
     "46 '.' 1:19-1:20\n"
     "0 end of input 1:20-1:20\n"},
  });
}

// Backslashes pass through the C++ literal, then the scanner's escapes, then the dump, which
// escapes the value again. The input \x keeps both its characters and therefore appears as \\x in
// the dump.
TEST (Scanner, StringsAndComments)
{
  check ({
    // Escapes; a backslash before another letter stays.
    {"initial", "\"a\\nb\\t\\\\\\\"\\'\\x\"",
     "362 STRING \"a\\nb\\t\\\\\\\"'\\\\x\" 1:1-1:17\n"
     "0 end of input 1:17-1:17\n"},
    // A carriage return alone between quote and quote is dropped, inside
    // text it stays.
    {"initial", "\"\r\" \"a\rb\"",
     "362 STRING \"\" 1:1-1:4\n"
     "362 STRING \"a\\rb\" 1:5-1:10\n"
     "0 end of input 1:10-1:10\n"},
    // Block comments do not nest; %%} ends one too.
    {"initial", "%{ a %{ b %} c %{ %%} d",
     "365 SYMBOL \"c\" 1:14-1:15\n"
     "365 SYMBOL \"d\" 1:23-1:24\n"
     "0 end of input 1:24-1:24\n"},
    {"initial", "a %\nb %",
     "365 SYMBOL \"a\" 1:1-1:2\n"
     "365 SYMBOL \"b\" 2:1-2:2\n"
     "0 end of input 2:4-2:4\n"},
  });
}

// The mark's three bytes count as one column, so a after a leading mark starts at 1:2. The
// literals are split after \xBF because a hexadecimal escape takes in every hexadecimal digit that
// follows, and a and b are such digits.
TEST (Scanner, ByteOrderMark)
{
  check ({
    {"initial", "\xEF\xBB\xBF" "a \xEF\xBB\xBF" "b",
     "365 SYMBOL \"a\" 1:2-1:3\n"
     "data:main.vo:1:4: warning: stray UTF-8 BOM encountered\n"
     "\xEF\xBB\xBF" "a \n"
     "   \xEF\xBB\xBF" "b\n"
     "365 SYMBOL \"b\" 1:5-1:6\n"
     "0 end of input 1:6-1:6\n"},
    {"markup", "\xEF\xBB\xBF" "a",
     "365 SYMBOL \"\\ufeffa\" 1:1-1:3\n"
     "0 end of input 1:3-1:3\n"},
  });
}

// The longer command wins: \score-lines is one token. After a lone backslash the scanner reports
// an error, yields an undefined token and goes on with the next word.
TEST (Scanner, MarkupMode)
{
  check ({
    {"markup", "foo \\score \\score-lines {x} \\ b",
     "365 SYMBOL \"foo\" 1:1-1:4\n"
     "307 \\score 1:5-1:11\n"
     "308 \\score-lines 1:12-1:24\n"
     "123 '{' 1:25-1:26\n"
     "365 SYMBOL \"x\" 1:26-1:27\n"
     "125 '}' 1:27-1:28\n"
     "data:main.vo:1:29: error: invalid character: `\\'\n"
     "foo \\score \\score-lines {x} \n"
     "                            \\ b\n"
     "37 $undefined 1:29-1:30\n"
     "365 SYMBOL \"b\" 1:31-1:32\n"
     "0 end of input 1:32-1:32\n"},
  });
}

TEST (Scanner, Statements)
{
  check ({
    {"initial", "\\sourcefilename \"foo.vo\" \\foo",
     "Renaming input to: `foo.vo'\n"
     "foo.vo:1:26: error: unknown escaped string: `\\foo'\n"
     "\\sourcefilename \"foo.vo\" \n"
     "                         \\foo\n"
     "362 STRING \"foo\" 1:26-1:30\n"
     "0 end of input 1:30-1:30\n"},
    {"initial", "\\sourcefileline 10 x\ny \\sourcefileline -3 z",
     "365 SYMBOL \"x\" 10:20-10:21\n"
     "365 SYMBOL \"y\" 11:1-11:2\n"
     "365 SYMBOL \"z\" -3:22--3:23\n"
     "0 end of input -3:23--3:23\n"},
    {"initial", "\\sourcefileline 99999999999 x",
     "data:main.vo:1:17: error: integer expected after \\sourcefileline\n"
     "\\sourcefileline \n"
     "                99999999999 x\n"
     "365 SYMBOL \"x\" 1:29-1:30\n"
     "0 end of input 1:30-1:30\n"},
    {"initial",
     "\\version \"2.18\" \\version \"2.18.a\" \\version \"2.7.37\" "
     "\\version \"2.7.38.rc\"",
     "error: Invalid version string \"2.18.a\"\n"
     "292 \\version-error 1:26-1:34\n"
     "error: file too old: 2.7.37 (oldest supported: 2.7.38)\n"
     "error: consider updating the input with the convert-vo script\n"
     "292 \\version-error 1:44-1:52\n"
     "0 end of input 1:73-1:73\n"},
    {"initial", "\\version 1",
     "data:main.vo:1:10: error: quoted string expected after \\version\n"
     "\\version \n"
     "         1\n"
     "0 end of input 1:11-1:11\n"},
    {"initial", "\"abc",
     "data:main.vo:1:5: error: EOF found inside string\n"
     "\"abc\n"
     "    \n"
     "0 end of input 1:5-1:5\n"},
    {"initial", "%{ abc",
     "data:main.vo:1:7: error: EOF found inside a comment\n"
     "%{ abc\n"
     "      \n"
     "0 end of input 1:7-1:7\n"},
    {"initial", "\\include \"abc",
     "data:main.vo:1:10: error: end quote missing\n"
     "\\include \n"
     "         \"abc\n"
     "0 end of input 1:14-1:14\n"},
    // The input ends where a statement's argument is due.
    {"initial", "\\include",
     "data:main.vo:1:9: error: file name expected after \\include\n"
     "\\include\n"
     "        \n"
     "0 end of input 1:9-1:9\n"},
    {"initial", "\\version ",
     "data:main.vo:1:10: error: quoted string expected after \\version\n"
     "\\version \n"
     "         \n"
     "0 end of input 1:10-1:10\n"},
    {"initial", "\\sourcefileline",
     "data:main.vo:1:16: error: integer expected after \\sourcefileline\n"
     "\\sourcefileline\n"
     "               \n"
     "0 end of input 1:16-1:16\n"},
  });
}
} // namespace
