/*
 * Checks how Scheme code sees source locations: how they print, compare, give coordinates and log
 * messages, and how with_location binds the %location fluid around a call. The helpers build a
 * Source_file, mark a byte range of it with an Input and define a copy of that under a Scheme
 * name, so definitions must come before the expressions that use them. The fluid is shared state
 * that the last test sets and reads in a fixed order.
 */
#include "input.hh"
#include "music-test.hh"
#include "scheme-test.hh"
#include "source-file.hh"

#include "vora-imports.hh"

#include <gtest/gtest.h>

namespace
{
// A source file released by the test once its locations are defined.
Source_file *
source (char const *name, std::string const &text)
{
  Source_file *f = new Source_file (name, text);
  // Gives up the protection a new file starts with; from here on it lives only while a location, a
  // Scheme variable or the stack still refers to it.
  f->unprotect_self ();
  return f;
}

void
define_location (char const *name, Source_file *f, size_t start, size_t end)
{
  Input in;
  // START and END are byte offsets and END is exclusive: 7 and 8 in "ab\n\tc4 d\n" mark the d
  // alone.
  in.set (f, f->c_str () + start, f->c_str () + end);
  scm_c_define (name, in.smobbed_copy ());
}
} // namespace

TEST (Scheme_input, locations)
{
  Source_file *song = source ("song.vo", "ab\n\tc4 d\n");
  define_location ("loc", song, 7, 8);
  define_location ("loc-copy", song, 7, 8);
  define_location ("loc-wider", song, 7, 9);
  define_location ("loc-line-start", song, 3, 4);
  scm_c_define ("song-file", song->self_cell ());
  scm_c_define ("null-loc", Input ().smobbed_copy ());
  scm_c_define ("dummy-loc", dummy_input_global.smobbed_copy ());

  Scheme_case const cases[] = {
    { "loc", "#<location song.vo:2:12>" },
    { "null-loc", "#<location  (position unknown)>" },
    { "(list (equal? loc loc-copy) (eq? loc loc-copy) (equal? loc loc-wider)"
      "      (equal? null-loc dummy-loc))",
      "(#t #f #f #t)" },
    { "(map vo:input-location? (list loc 1 song-file))", "(#t #f #f)" },
    { "(vo:input-file-line-char-column loc)", "(\"song.vo\" 2 4 11)" },
    { "(vo:input-file-line-char-column loc-line-start)", "(\"song.vo\" 2 0 0)" },
    { "(vo:input-both-locations loc)", "(\"song.vo\" 2 11 2 12)" },
    { "(vo:input-file-line-char-column null-loc)", "(\"\" 0 0 0)" },
    { "(vo:input-message loc \"x ~a\" 3)", "#<unspecified>",
      "song.vo:2:12: x 3\n\tc4 \n           d" },
    { "(begin (vo:input-message loc \"m\") (vo:input-warning loc \"w ~s\" \"q\"))",
      "#<unspecified>",
      "song.vo:2:12: m\n\tc4 \n           d"
      "\nsong.vo:2:12: warning: w \"q\"\n\tc4 \n           d\n" },
    { "(vo:input-warning loc-line-start \"w\")", "#<unspecified>",
      "song.vo:2:1: warning: w\n\n\tc4 d\n" },
    { "(vo:input-warning null-loc \"w\")", "#<unspecified>", "warning: w\n" },
    { "(vo:input-message loc 5)",
      "error wrong-type-arg vo:input-message: Wrong type argument in position 2"
      " (expecting string): 5",
      "" },
    { "(vo:input-warning 5 \"w\")",
      "error wrong-type-arg vo:input-warning: Wrong type argument in position 1"
      " (expecting Input): 5",
      "" },
    { "(vo:input-both-locations song-file)",
      "error wrong-type-arg vo:input-both-locations: Wrong type argument in"
      " position 1 (expecting Input): #<Source_file song.vo >" },
    { "(map vo:source-file? (list song-file loc))", "(#t #f)" },
  };
  check_cases (cases);
}

TEST (Scheme_input, location_keeps_its_source_file)
{
  // Garbage of earlier tests must go first, or its later collection would lower the count and
  // spoil the comparison with BEFORE.
  collect_garbage ();
  long const before = Smob_core::live_objects ();
  define_location ("kept-loc", source ("kept.vo", "\nx y"), 3, 4);
  collect_garbage ();
  // Two cells are alive, the location and its file, but only one of them enters this count.
  EXPECT_EQ (Smob_core::live_objects (), before + 1);
  EXPECT_EQ (eval_text ("(list kept-loc (vo:input-file-line-char-column kept-loc))"),
             "(#<location kept.vo:2:3> (\"kept.vo\" 2 2 2))");
  // The variable held the last reference to the location, and through it to the file, so both can
  // go.
  eval_string ("(set! kept-loc #f)");
  collect_garbage ();
  EXPECT_EQ (Smob_core::live_objects (), before);
}

namespace
{
SCM
fluid_value ()
{
  return scm_fluid_ref (Vora::f_location);
}

SCM
throwing_body (void *data)
{
  Input const *in = static_cast<Input const *> (data);
  // The lambda is made before with_location is entered and throws only when called, that is, while
  // the fluid is bound.
  return with_location (in->smobbed_copy (),
                        eval_string ("(lambda () (throw 'out))"));
}

SCM
ignore_throw (void *, SCM, SCM)
{
  // Returning normally ends the catch with this value, so the test goes on after the throw.
  return SCM_BOOL_F;
}
} // namespace

TEST (Scheme_input, with_location)
{
  Source_file *f = source ("w.vo", "abc");
  Input in;
  in.set (f, f->c_str () + 1, f->c_str () + 2);
  SCM const loc = in.smobbed_copy ();
  SCM const outer = scm_from_utf8_symbol ("outer");
  // A value that is neither false nor a location shows that the old binding comes back, not merely
  // a cleared one.
  scm_fluid_set_x (Vora::f_location, outer);

  // Returns the fluid's value during the call in the car and the arguments received in the cdr.
  SCM const see = eval_string ("(lambda args (cons (fluid-ref %location) args))");
  SCM seen = with_location (loc, see);
  EXPECT_TRUE (scm_is_eq (scm_car (seen), loc));
  EXPECT_TRUE (scm_is_eq (fluid_value (), outer));

  // Anything that is no location binds the fluid to false, not to the value passed nor to the
  // outer one.
  seen = with_location (scm_from_int (5), see);
  EXPECT_TRUE (scm_is_false (scm_car (seen)));
  EXPECT_TRUE (scm_is_eq (fluid_value (), outer));

  auto n = [] (int i) { return scm_from_int (i); };
  EXPECT_EQ (vo_scm_write_string (scm_cdr (with_location (loc, see, n (1)))), "(1)");
  EXPECT_EQ (vo_scm_write_string (scm_cdr (with_location (loc, see, n (1), n (2)))),
             "(1 2)");
  EXPECT_EQ (vo_scm_write_string (
               scm_cdr (with_location (loc, see, n (1), n (2), n (3)))),
             "(1 2 3)");
  EXPECT_EQ (vo_scm_write_string (
               scm_cdr (with_location (loc, see, n (1), n (2), n (3), n (4)))),
             "(1 2 3 4)");
  SCM const five = with_location (loc, see, n (1), n (2), n (3), n (4), n (5));
  EXPECT_TRUE (scm_is_eq (scm_car (five), loc));
  EXPECT_EQ (vo_scm_write_string (scm_cdr (five)), "(1 2 3 4 5)");

  // Leaving by a throw must restore the fluid just as a normal return does.
  scm_internal_catch (SCM_BOOL_T, throwing_body, &in, ignore_throw, nullptr);
  EXPECT_TRUE (scm_is_eq (fluid_value (), outer));

  // A Fluid reads once.
  Fluid cached;
  EXPECT_TRUE (scm_is_eq (cached, outer));
  // CACHED keeps the symbol it has already read, while a Fluid made after this change sees false.
  scm_fluid_set_x (Vora::f_location, SCM_BOOL_F);
  EXPECT_TRUE (scm_is_eq (cached, outer));
  EXPECT_TRUE (scm_is_false (Fluid ()));
}
