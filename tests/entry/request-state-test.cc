// What one request leaves for the next: nothing but what the library keeps
// on purpose.
#include "apis.hh"
#include "child.hh"
#include "entry-internal.hh"
#include "safe-limits.hh"
#include "vo-module.hh"

#include <gc/gc.h>

#include <gtest/gtest.h>

namespace
{
char const score[]
  = "\\header { title = \"T\" }\n"
    "fun = #(define-music-function (m) (vo:music?) #{ \\relative { $m } #})\n"
    "\\book { \\score { { \\fun c'4 d } \\layout { } \\midi { } } }\n"
    "\\score { \\new Staff { e'4 } \\header { piece = \"p\" } }\n";

// Scopes, headers and output definitions are modules that Guile names and
// lists under its root module; a request forgets its own.
TEST (RequestState, RepeatedRequestsListNoModules)
{
  Child_result r = run_child (staged_env (), [] {
    start_library ();
    engrave_request (score);
    size_t const modules = vo_root_module_count ();
    size_t const sources = VoraEx::sources_.size ();
    int failed = 0;
    for (int i = 0; i < 100; i++)
      failed += engrave_request (score).level;
    printf ("%d %zu %zu\n", failed, vo_root_module_count () - modules,
            VoraEx::sources_.size () - sources);
  });
  EXPECT_EQ (r.status, 0) << r.err;
  EXPECT_EQ (r.out, "0 0 0\n");
}

// Every text twice in one process: the same level, log and files.  Texts
// parsed inside Scheme are listed under the request's name; the next
// request with that name must read its own text.
TEST (RequestState, SameTextTwiceSameResult)
{
  static char const *const texts[] = {
    "accent = #(define-event-function () () #{ -> #})\n{ c4\\accent }",
    "x = #(define-music-function () () #{ c4 -> #})\n{ \\x }",
    "x = #(define-music-function (p) (vo:pitch?) #{ $p 4 #})\n{ \\x c' }",
    score,
    "{ c4 \\undefined }",
  };
  Child_result r = run_child (staged_env (), [] {
    start_library ();
    for (char const *text : texts)
      {
        Engraved const a = engrave_request (text);
        Engraved const b = engrave_request (text);
        printf ("%d %d %d %d\n", a.level, b.level, a.log == b.log,
                a.files == b.files);
        fprintf (stderr, "%s\n---\n%s\n", a.log.c_str (), b.log.c_str ());
      }
  });
  EXPECT_EQ (r.status, 0) << r.err;
  EXPECT_EQ (r.out, "0 0 1 1\n0 0 1 1\n0 0 1 1\n0 0 1 1\n1 1 1 1\n") << r.err;
}
// Each limit of safe mode, with small limits, then an ordinary request.
TEST (RequestState, SafeLimitsHoldAndTheNextRequestWorks)
{
  struct Case
  {
    char const *text;
    char const *message;
    double seconds;
  } const cases[] = {
    {"#(let loop () (loop))", "error: Time limit exceeded", 2.0},
    // The allocation cases get time enough to reach their limit first on a
    // busy machine.
    {"#(let loop ((l '())) (loop (cons 1 l)))", "error: Allocation limit exceeded", 120.0},
    {"#(make-vector 100000000 0)", "error: Allocation limit exceeded", 120.0},
    {"#(ash 1 (expt 10 9))", "error: Allocation limit exceeded", 120.0},
    {"#(* (expt 3 1000000) (expt 3 1000000) (expt 3 1000000))", "", 60.0},
  };
  Child_result r = run_child (staged_env ({{"VORANTEL_INIT_SAFE", "#t"}}), [&] {
    start_library ();
    size_t const limit = 64 << 20;
    for (Case const &c : cases)
      {
        set_safe_limits ({c.seconds, limit});
        size_t const before = GC_get_heap_size ();
        Engraved const bad = engrave_request (c.text);
        size_t const growth = GC_get_heap_size () - before;
        Engraved const next = engrave_request ("{ c'4 }");
        printf ("%d %d %d %d|", bad.level,
                !*c.message || bad.log.find (c.message) != std::string::npos,
                growth < 2 * limit, next.level);
        fprintf (stderr, "%s\n%s\n", bad.log.c_str (), next.log.c_str ());
      }
  });
  EXPECT_EQ (r.status, 0) << r.err;
  EXPECT_EQ (r.out, "1 1 1 0|1 1 1 0|1 1 1 0|1 1 1 0|0 1 1 0|") << r.err;
}
} // namespace
