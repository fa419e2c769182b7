/*
 * Exercises C++ entry points of music objects: creation by name, conversion to events, property
 * type checks, compression, origins and alist printing. Objects made in C++ are released with
 * unprotect_self, while those from eval_string stay in a local SCM that scm_remember_upto_here_1
 * keeps reachable to the end of the test. Two tests change global state, a module binding and the
 * type-checking flag, and put it back before comparing anything.
 */
#include "music-expr-test.hh"

#include "input.hh"
#include "music.hh"
#include "scheme-test.hh"
#include "stream-event.hh"
#include "warn.hh"

extern bool do_internal_type_checking_global;

namespace
{
using Native_test = Music_expr;

TEST_F (Native_test, make_music_by_name)
{
  Music *m = make_music_by_name (scm_from_utf8_symbol ("NoteEvent"));
  EXPECT_TRUE (is_music_type (m, "note-event"));
  EXPECT_EQ (m->name (), "NoteEvent");
  m->unprotect_self ();

  Log_capture capture;
  // An unknown name is logged and still yields an object, where the Scheme make-music throws for
  // the same name. So this object has to be released as well.
  m = make_music_by_name (scm_from_utf8_symbol ("NoSuchMusic"));
  EXPECT_EQ (capture.text (),
             "error: make-music: unknown music type: NoSuchMusic\n");
  EXPECT_EQ (vo_scm_write_string (m->get_property_alist (false)),
             "((name . NoSuchMusic))");
  m->unprotect_self ();
}

TEST_F (Native_test, failing_event_class_gives_the_class_alone)
{
  eval_string ("(define saved-event-class vo:make-event-class)");
  eval_string ("(module-set! (resolve-module '(vora)) 'vo:make-event-class"
               " (lambda (c) (error \"no classes\")))");
  SCM m = eval_string ("(note (pitch 0 0) (dur 2))");
  std::string text;
  SCM cl;
  {
    // The capture covers only the conversion. Its text is copied out because the object ends with
    // this block.
    Log_capture capture;
    Stream_event *e = unsmob<Music> (m)->to_event ();
    cl = get_property (e, "class");
    e->unprotect_self ();
    text = capture.text ();
  }
  eval_string ("(module-set! (resolve-module '(vora)) 'vo:make-event-class"
               " saved-event-class)");
  EXPECT_EQ (text, "error: no classes\n");
  EXPECT_EQ (vo_scm_write_string (cl), "(note-event)");
  scm_remember_upto_here_1 (m);
}

TEST_F (Native_test, internal_type_checks)
{
  SCM m = eval_string ("(make-music 'Music)");
  Music *mus = unsmob<Music> (m);
  do_internal_type_checking_global = true;
  std::string text;
  {
    Log_capture capture;
    set_property (mus, "pitch", scm_from_int (3));
    set_property (mus, "noSuchMusicProperty", scm_from_int (4));
    text = capture.text ();
  }
  do_internal_type_checking_global = false;
  EXPECT_EQ (text,
             "warning: type check for `pitch' failed; value `3' must be of"
             " type `pitch'\n"
             "error: cannot find property type-check for"
             " `noSuchMusicProperty' (music-type?).  perhaps a typing error?\n");
  // A failed check reports but does not refuse: both values are stored, the newest first.
  EXPECT_EQ (vo_scm_write_string (mus->get_property_alist (true)),
             "((noSuchMusicProperty . 4) (pitch . 3))");
  scm_remember_upto_here_1 (m);
}

TEST_F (Native_test, compress_and_origins)
{
  SCM m = eval_string ("(make-music 'SequentialMusic 'elements"
                       " (list (note (pitch 0 0) (dur 2)) 5))");
  Music *mus = unsmob<Music> (m);
  mus->compress (Rational (1, 2));
  // The note lasts 1/4, so halving gives 1/8. The 5 in the list is not music and adds nothing.
  EXPECT_EQ (mus->get_length ().to_string (), "1/8");
  // Addresses are compared, so music without an origin must return the shared dummy itself, and
  // even a default Input set as the spot must be a different object.
  EXPECT_EQ (mus->origin (), &dummy_input_global);
  mus->set_spot (Input ());
  EXPECT_NE (mus->origin (), &dummy_input_global);
  scm_remember_upto_here_1 (m);
}
} // namespace

namespace
{
TEST_F (Native_test, print_alist)
{
  SCM port = scm_open_output_string ();
  print_alist (eval_string ("'((a . \"x\") 5 (b . 1))"), port);
  // The 5 is no pair and is skipped, and the string keeps its quotes.
  EXPECT_EQ (vo_scm2string (scm_get_output_string (port)), "a = \"x\"\nb = 1\n");
}
} // namespace
