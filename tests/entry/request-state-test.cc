// What one request leaves for the next: nothing but what the library keeps
// on purpose.
#include "apis.hh"
#include "child.hh"
#include "entry-internal.hh"
#include "safe-limits.hh"
#include "vo-module.hh"

#include <gc/gc.h>

#include <chrono>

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
    // Callbacks and layout are bounded too.  The callback comes first: the
    // garbage of a large request is finalized only at the end of the next
    // one, and grows its heap.  The interpreted loop allocates, so on a
    // slow build either limit may end it.
    {"{ \\override NoteHead.X-offset = #(lambda (g) (let loop () (loop)))"
     " c'4 }",
     "limit exceeded", 2.0},
    // Long enough to pass the allocation limit however lean the layout.
    {"{ c1*16000 }", "error: Allocation limit exceeded", 120.0},
    // A limit met while a markup list of the book is drawn.
    {"\\markuplist \\column-lines #(make-list 400000 \"word\")",
     "limit exceeded", 2.0},
    // The parse itself: assignments that call no Scheme code and make no
    // music, which take seconds to read.
    {nullptr, "limit exceeded", 2.0},
  };
  std::string assignments;
  for (int i = 0; i < 3000000; i++)
    assignments += "foo = 1\n";
  Child_result r = run_child (staged_env ({{"VORANTEL_INIT_SAFE", "#t"}}), [&] {
    start_library ();
    size_t const limit = 64 << 20;
    for (Case const &c : cases)
      {
        set_safe_limits ({c.seconds, limit});
        size_t const before = GC_get_heap_size ();
        Engraved const bad = engrave_request (c.text ? c.text : assignments);
        size_t const growth = GC_get_heap_size () - before;
        // The next request gets time enough for a sanitized build on a
        // busy machine: what it shows is that the ended one left nothing.
        set_safe_limits ({120.0, limit});
        Engraved const next = engrave_request ("{ c'4 }");
        printf ("%d %d %d %d|", bad.level,
                !*c.message || bad.log.find (c.message) != std::string::npos,
                growth < 2 * limit, next.level);
        fprintf (stderr, "%s\n%s\n", bad.log.c_str (), next.log.c_str ());
      }
  });
  EXPECT_EQ (r.status, 0) << r.err;
  EXPECT_EQ (r.out,
             "1 1 1 0|1 1 1 0|1 1 1 0|1 1 1 0|0 1 1 0|1 1 1 0|1 1 1 0|"
             "1 1 1 0|1 1 1 0|")
    << r.err;
}
// What a request ended by a limit hands to the host: whole files only.
// The same books run under deadlines spread over the time they take
// unlimited, so that the limit strikes in every phase, writing included.
// Each run delivers a prefix of the unlimited run's files, each file
// byte for byte; the one being written when the limit struck is not
// delivered.
TEST (RequestState, EndedRequestDeliversOnlyWholeFiles)
{
  Child_result r = run_child (staged_env ({{"VORANTEL_INIT_SAFE", "#t"}}), [] {
    start_library ();
    std::string text;
    for (int b = 0; b < 4; b++)
      text += "\\book { \\score { { \\repeat unfold 120 { c'4 d' e' f' } }"
              " \\layout { } \\midi { } } }\n";
    using Files = std::vector<std::pair<std::string, std::string> >;
    struct Run
    {
      int level;
      std::string log;
      Files files;
    };
    auto run = [&text] (double seconds) {
      set_safe_limits ({seconds, size_t (1) << 30});
      Run r {0, "", {}};
      VoraEx::EngraveOptions options;
      options.log_callback = [&r] (const std::string &t) { r.log = t; };
      options.output_callback
        = [&r] (const std::string &name, const Buffer<unsigned char> &b) {
            r.files.emplace_back (name,
                                  std::string (b.bytes->begin (), b.bytes->end ()));
          };
      options.midi_callback = options.output_callback;
      r.level = VoraEx::engrave (text, options);
      return r;
    };
    auto const start = std::chrono::steady_clock::now ();
    Run const whole = run (60);
    double const took
      = std::chrono::duration<double> (std::chrono::steady_clock::now () - start)
          .count ();
    printf ("whole %d %zu\n", whole.level, whole.files.size ());
    int partial = 0;
    for (int k = 1; k < 9; k++)
      {
        Run const part = run (took * k / 9);
        size_t const n = part.files.size ();
        bool prefix = n <= whole.files.size ();
        for (size_t i = 0; prefix && i < n; i++)
          prefix = part.files[i] == whole.files[i];
        size_t errors = 0;
        for (size_t at = part.log.find ("limit exceeded");
             at != std::string::npos;
             at = part.log.find ("limit exceeded", at + 1))
          errors++;
        bool const ended = part.level == 1 && errors == 1;
        bool const finished = part.level == 0 && errors == 0
                              && n == whole.files.size ();
        partial += n > 0 && n < whole.files.size ();
        if (!prefix || !(ended || finished))
          printf ("deadline %d/9: level %d, %zu errors, %zu files, prefix %d\n",
                  k, part.level, errors, n, prefix);
        fprintf (stderr, "%d/9: %zu files\n%s\n", k, n, part.log.c_str ());
      }
    printf ("partial %d\n", partial > 0);
    set_safe_limits ({30, size_t (1) << 30});
    printf ("next %d\n", engrave_request ("{ c'4 }").level);
  });
  EXPECT_EQ (r.status, 0) << r.err;
  EXPECT_EQ (r.out, "whole 0 12\npartial 1\nnext 0\n") << r.err;
}
} // namespace
