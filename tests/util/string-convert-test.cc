/*
 * Checks printf-style formatting, string helpers and conversions between numbers, hexadecimal text
 * and bytes. The formatting functions share two rules: the output holds at most 1023 bytes without
 * splitting a UTF-8 character, and numbers use a decimal point whatever the locale of the thread.
 * The remaining tests are tables that fix the results for empty, malformed and overlong input.
 */
#include "international.hh"
#include "std-string.hh"
#include "string-convert.hh"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <locale.h>
#include <string>
#include <vector>

using std::string;
using std::vector;

TEST (Translation, templates_come_back_unchanged)
{
  EXPECT_EQ (_ ("warning: %s"), "warning: %s");
  EXPECT_EQ (_ (""), "");
  EXPECT_EQ (_f ("%d staff(s) in %s", 3, "x"), "3 staff(s) in x");
  EXPECT_EQ (_f ("%s and %s", string ("a"), string ("b")), "a and b");
  EXPECT_EQ (_f ("only %s", string ("one")), "only one");
  EXPECT_EQ (_f ("%s-%s-%s", "a", "b", "c"), "a-b-c");
  // Formatting also takes place without arguments, so the doubled percent sign becomes a single
  // one.
  EXPECT_EQ (_f ("100%%"), "100%");
}

TEST (Formatting, output_is_cut_before_byte_1024)
{
  string const e_acute = "\xc3\xa9", euro = "\xe2\x82\xac";
  // A character that would cross byte 1023 is dropped whole. After 1022 letters a two-byte
  // character would end at 1024, so 1022 bytes are kept; after 1021 letters the three-byte one is
  // dropped for the same reason.
  struct Row
  {
    string text;
    size_t kept;
  } const rows[] = {
    {string (1500, 'a'), 1023},
    {string (1023, 'a'), 1023},
    {string (1023, 'a') + e_acute, 1023},
    {string (1022, 'a') + e_acute + "bbb", 1022},
    {string (1021, 'a') + euro + "bbb", 1021},
    {string (1022, 'a') + euro, 1022},
    {string (1020, 'a') + "\xf0\x9f\x8e\xb5" + "b", 1020},
    {string (1021, 'a') + "\xf0\x9f\x8e\xb5" + "b", 1021},
  };
  for (auto const &row : rows)
    {
      string const expected = row.text.substr (0, row.kept);
      EXPECT_EQ (_f ("%s", row.text.c_str ()), expected) << row.text.size ();
      EXPECT_EQ (_f ("%s", row.text), expected) << row.text.size ();
      EXPECT_EQ (to_string ("%s", row.text.c_str ()), expected);
      EXPECT_EQ (String_convert::form_string ("%s", row.text.c_str ()),
                 expected);
    }
}

TEST (Formatting, long_string_arguments_cut_as_a_whole)
{
  // Text after a prefix, around the length where the overload taking
  // std::string cuts its arguments before formatting.
  string const prefix = "warning: ";
  // The prefix takes 9 bytes, which leaves 1014 for the text. The positions around 1014 put
  // characters of up to four bytes before, across and behind the cut.
  for (size_t n : {1000, 1020, 1026, 1027, 1028, 1100, 60000})
    for (string const tail : {"", "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x8e\xb5"})
      for (size_t at : {1010, 1013, 1014, 1015, 1016, 1017})
        {
          string text (n, 'a');
          // replace throws when the position lies beyond the end, as it would for the shortest
          // text.
          if (at < n)
            text.replace (at, tail.size (), tail);
          string const whole
            = String_convert::form_string ("warning: %s.%s", text.c_str (),
                                           text.c_str ());
          // Cutting the arguments early must not change the result, so the expected text comes
          // from formatting them uncut.
          EXPECT_EQ (_f ("warning: %s.%s", text, text), whole)
            << n << " " << at << " " << tail.size ();
          EXPECT_EQ (_f ("%s", prefix + text),
                     String_convert::form_string ("%s", (prefix + text).c_str ()));
        }
}

TEST (Formatting, numbers_ignore_the_thread_locale)
{
  // A locale with a decimal comma, made for the test.
  char dir[] = "/tmp/locale-test-XXXXXX";
  // mkdtemp writes the final name into the array, so dir holds the real path from here on.
  ASSERT_TRUE (mkdtemp (dir));
  string const src = string (dir) + "/comma.src";
  FILE *f = fopen (src.c_str (), "w");
  ASSERT_TRUE (f);
  fputs ("LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\n"
         "grouping 3;3\nEND LC_NUMERIC\n",
         f);
  fclose (f);
  // The result of localedef is ignored on purpose: if the tool is missing or fails, newlocale
  // returns null below and the test is skipped.
  string const cmd = "localedef -c -i " + src + " " + dir + "/comma"
                     + " >/dev/null 2>&1";
  (void) system (cmd.c_str ());
  // LOCPATH makes newlocale search the new directory. It is unset right afterwards, so that other
  // locale lookups are not affected.
  setenv ("LOCPATH", dir, 1);
  locale_t comma = newlocale (LC_NUMERIC_MASK, "comma", locale_t (0));
  unsetenv ("LOCPATH");
  std::filesystem::remove_all (dir);
  if (!comma)
    GTEST_SKIP () << "no locale with a decimal comma";

  // uselocale changes only the calling thread. The results are stored first and compared after the
  // old locale is back, so that the checks themselves run under normal settings.
  locale_t old = uselocale (comma);
  char buf[16];
  snprintf (buf, sizeof buf, "%.2f", 1.5);
  string const host = buf;
  string const ours = String_convert::form_string ("%.2f", 1.5);
  string const translated = _f ("%.2f", 1.5);
  string const plain = to_string ("%.1f", 0.25);
  // The locale must be out of use before it is freed.
  uselocale (old);
  freelocale (comma);

  // Proves that the decimal comma was really active; without this the checks below could pass for
  // no reason.
  EXPECT_EQ (host, "1,50");
  EXPECT_EQ (ours, "1.50");
  EXPECT_EQ (translated, "1.50");
  EXPECT_EQ (plain, "0.2");
}

TEST (Std_string, replace_all)
{
  // Inserted text is not searched again: a becomes aa without looping, and removing ab from aabb
  // leaves a new ab behind. An empty search text changes nothing.
  struct Row
  {
    string in, from, to, out;
  } const rows[] = {
    {"aXa", "a", "aa", "aaXaa"},
    {"aabb", "ab", "", "ab"},
    {"abcabc", "bc", "x", "axax"},
    {"abc", "", "x", "abc"},
    {"", "a", "b", ""},
    {"a//b", "//", "/", "a/b"},
  };
  for (auto const &row : rows)
    {
      string s = row.in;
      // The pointer passed in comes back, so a call can be used inside a larger expression.
      EXPECT_EQ (replace_all (&s, row.from, row.to), &s);
      EXPECT_EQ (s, row.out) << row.in << " " << row.from;
    }
  string s = "a_b_c";
  EXPECT_EQ (*replace_all (&s, '_', '-'), "a-b-c");
}

TEST (Std_string, split_and_join)
{
  // Each separator ends a piece, and a rest is added only if it is not empty. So a: gives one
  // piece and :: gives two empty ones, while empty pieces at the start or in the middle are kept.
  struct Row
  {
    string in;
    vector<string> pieces;
  } const rows[] = {
    {"", {}},
    {"abc", {"abc"}},
    {"a:b", {"a", "b"}},
    {"a::b", {"a", "", "b"}},
    {":a", {"", "a"}},
    {"a:", {"a"}},
    {":", {""}},
    {"::", {"", ""}},
  };
  for (auto const &row : rows)
    EXPECT_EQ (string_split (row.in, ':'), row.pieces) << row.in;

  EXPECT_EQ (string_join ({"x", "y", "z"}, ", "), "x, y, z");
  EXPECT_EQ (string_join ({"x"}, ", "), "x");
  EXPECT_EQ (string_join ({}, ", "), "");
  EXPECT_EQ (to_string ("%d-%s", 3, "x"), "3-x");
}

TEST (Std_string, camel_case_to_lisp_identifier)
{
  // Each capital after the first letter starts a new word, even within a run, so PDF turns into
  // p-d-f. An underscore becomes a hyphen without a second one, and bytes outside ASCII stay as
  // they are.
  struct Row
  {
    string in, out;
  } const rows[] = {
    {"NoteHead", "note-head"},
    {"Note_head", "note-head"},
    {"PDFPrinter", "p-d-f-printer"},
    {"noteHead", "note-head"},
    {"", ""},
    {"\xc3\x89tude", "\xc3\x89tude"},
  };
  for (auto const &row : rows)
    EXPECT_EQ (camel_case_to_lisp_identifier (row.in), row.out) << row.in;
}

TEST (String_convert, numbers)
{
  EXPECT_EQ (String_convert::int_string (42), "42");
  // The minus sign counts toward the width of 3, which leaves room for one leading zero.
  EXPECT_EQ (String_convert::int_string (-7, "%03d"), "-07");
  // Leading blanks are skipped and reading stops at the first character that is no digit; without
  // digits the result is 0.
  struct
  {
    char const *in;
    int out;
  } const dec[] = {{"", 0}, {"42abc", 42}, {"x", 0}, {"-7", -7}, {" 12", 12}};
  for (auto const &row : dec)
    EXPECT_EQ (String_convert::dec2int (row.in), row.out) << row.in;

  EXPECT_EQ (String_convert::pad_to ("ab", 5), "ab   ");
  // The length is a minimum: longer text is not cut, and a negative length adds nothing.
  EXPECT_EQ (String_convert::pad_to ("abcdef", 3), "abcdef");
  EXPECT_EQ (String_convert::pad_to ("ab", -1), "ab");
}

TEST (String_convert, hexadecimal)
{
  struct
  {
    uint32_t u;
    size_t length;
    char fill;
    char const *out;
  } const rows[] = {
    {0, 3, '0', "000"},
    {255, 4, ' ', "  ff"},
    {0x1f, 1, '0', "1f"},
    {0xff, 0, '0', ""},
    {0xf, 0, '0', "f"},
    {0xfff, 0, '0', "f"},
    {0xabc, 2, '0', "abc"},
  };
  for (auto const &row : rows)
    EXPECT_EQ (String_convert::unsigned2hex (row.u, row.length, row.fill),
               row.out)
      << row.u;
  // Negative numbers are shown in two's complement, cut to the given number of digits: 256 - 123 =
  // 133, which is 85 in hexadecimal.
  EXPECT_EQ (String_convert::int2hex (-123, 2, '0'), "85");
  EXPECT_EQ (String_convert::int2hex (-1, 4, '0'), "ffff");
  EXPECT_EQ (String_convert::int2hex (26, 4, '0'), "001a");

  EXPECT_EQ (String_convert::bin2hex (static_cast<unsigned char> (255)), "ff");
  EXPECT_EQ (String_convert::bin2hex (string ("\x01\xab", 2)), "01ab");
  // Only the low four bits count, so the f is ignored.
  EXPECT_EQ (String_convert::nibble2hex_byte (0xfa), 'a');
  EXPECT_EQ (String_convert::hex2nibble ('F'), 15);
  EXPECT_EQ (String_convert::hex2nibble ('g'), -1);

  // An odd number of digits is read as if a zero stood in front, so abc gives the bytes 0a and bc.
  // At an invalid digit decoding stops with result 1, and the bytes decoded so far remain.
  struct
  {
    char const *hex;
    string bin;
    int result;
  } const decode[] = {
    {"ABcd", string ("\xab\xcd", 2), 0},
    {"abc", string ("\x0a\xbc", 2), 0},
    {"", "", 0},
    {"12zz34", "\x12", 1},
    {"z", "", 1},
  };
  for (auto const &row : decode)
    {
      // The old content must be gone afterwards, even when the input is empty or fails at once.
      string bin = "junk";
      EXPECT_EQ (String_convert::hex2bin (row.hex, bin), row.result) << row.hex;
      EXPECT_EQ (bin, row.bin) << row.hex;
      EXPECT_EQ (String_convert::hex2bin (string (row.hex)), row.bin);
    }
}

TEST (String_convert, bytes_and_case)
{
  EXPECT_EQ (String_convert::be_u16 (0x1234), "\x12\x34");
  // Only the low 24 bits are written; the top byte ff is dropped.
  EXPECT_EQ (String_convert::be_u24 (0xff123456), "\x12\x34\x56");
  // The length is given because the text contains zero bytes, at which a plain literal would end.
  EXPECT_EQ (String_convert::be_u32 (1), string ("\0\0\0\1", 4));
  // Only ASCII letters change; UTF-8 bytes survive.
  EXPECT_EQ (String_convert::to_upper ("ab\xc3\xa9Z1"), "AB\xc3\xa9Z1");
  EXPECT_EQ (String_convert::to_lower ("AB\xc3\x89z1"), "ab\xc3\x89z1");
}
