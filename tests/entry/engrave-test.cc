/*
 * Tests VoraEx::engrave from the host's side: the level it returns, the log and files it delivers,
 * and what one request leaves behind for the next. The test bodies run in a child through
 * run_child and print what they see; the parent then compares the captured text, since a failed
 * expectation inside the child would not reach the parent's test result. Bodies that call start()
 * replace the parser with scheme_parse, which evaluates parse_code, while those that call only
 * start_road() or start_library() go through the regular parser. The library has to be started
 * before either kind of request.
 */
#include "apis.hh"
#include "child.hh"
#include "entry-internal.hh"
#include "global-vars.hh"
#include "lookup.hh"
#include "output-def.hh"
#include "paper-score.hh"
#include "paper-system.hh"
#include "performance.hh"
#include "prob.hh"
#include "stencil.hh"
#include "program-option.hh"
#include "score.hh"
#include "vora-guile.hh"
#include "warn.hh"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

namespace
{
// What the installed parse does with the request: evaluates the Scheme
// text of `parse_code' in the current module.
std::string parse_code;
// The names given to the latest parse, in the order init file, input file, base name.
std::vector<std::string> parse_args;

int
scheme_parse (const std::string &init, const std::string &name,
              const std::string &base)
{
  // The base name also becomes a Scheme variable, because the code in melody passes request-base
  // to vo:book-process.
  parse_args = {init, name, base};
  scm_c_define ("request-base", vo_string2scm (base));
  // The request's own catch sees what this throws.
  scm_c_eval_string (parse_code.c_str ());
  return 0;
}

// One request with CODE as its parse; prints the level and the log.
void
request (const std::string &code, VoraEx::EngraveOptions options = {})
{
  // The engraved text is the constant "abc" whatever CODE is, which is why the expected logs of
  // these requests share one data: name. OPTIONS is a copy, so the callback installed here, which
  // refers to a local, does not outlive the call in the caller's object. With a log callback of
  // the caller's own, "(no log)" is printed.
  parse_code = code;
  std::string log = "(no log)";
  if (!options.log_callback)
    options.log_callback = [&log] (const std::string &text) { log = text; };
  int level = VoraEx::engrave ("abc", options);
  printf ("%d [%s]\n", level, log.c_str ());
}

// Starts the library with the output layer of the data files loaded
// into (vora).
void
start_road ()
{
  start_library ();
  eval_checked (
      "(save-module-excursion (lambda ()"
      "  (set-current-module (resolve-module '(vora)))"
      "  (for-each primitive-load-path '(\"book\" \"markup\" \"output-road\" \"toplevel\"))))");
}

void
start ()
{
  // The data files are loaded before the parse is replaced; from then on a request runs only the
  // Scheme text in parse_code.
  start_road ();
  set_init_parse (scheme_parse);
}

TEST (Engrave, NamesAndLevels)
{
  Child_result r = run_child (staged_env (), [] {
    start ();
    request ("#t");
    printf ("%s %s %s\n", parse_args[0].c_str (), parse_args[1].c_str (),
            parse_args[2].c_str ());
    // Any error-level message counts, printed or not; a fatal error ends
    // the request, not the host.
    request ("(vo:programming-error \"p\")");
    request ("(vo:error \"bad\") (vo:message \"not reached\")");
    request ("(vo:set-option 'warning-as-error #t) (vo:warning \"w\")");
    request ("(vo:warning \"w\")");
  });
  EXPECT_EQ (r.status, 0) << r.err;
  // The last two requests differ in one option: the fourth turns the warning into a fatal error
  // and gives level 1, and the fifth, with the same warning, gives level 0. So warning-as-error
  // does not carry over to the next request.
  EXPECT_EQ (r.out,
             "0 [Processing `data:32d82bf8ed3dba39.vo'\n]\n"
             "init.vo data:32d82bf8ed3dba39.vo data:32d82bf8ed3dba39\n"
             "1 [Processing `data:32d82bf8ed3dba39.vo'\nprogramming error: p\n"
             "continuing, cross fingers\n]\n"
             "1 [Processing `data:32d82bf8ed3dba39.vo'\nfatal error: bad\n]\n"
             "1 [Processing `data:32d82bf8ed3dba39.vo'\nfatal error: w\n]\n"
             "0 [Processing `data:32d82bf8ed3dba39.vo'\nwarning: w\n]\n");
}

TEST (Engrave, EscapingErrorsAndFatalErrors)
{
  Child_result r = run_child (staged_env (), [] {
    start ();
    // An error that escapes the parse: logged once, the module restored.
    std::string const before = eval_to_string ("(module-name (current-module))");
    // The module is switched before the error is raised, so the comparison below prints 1 only if
    // engrave put the old module back on the error path.
    request ("(set-current-module (make-fresh-user-module)) (car '())");
    printf ("%d\n", before == eval_to_string ("(module-name (current-module))"));
    // A fatal error ends the request, not the host.
    request ("(vo:warning \"before\")");
    parse_code = "";
    // This parse fails from C++ through error(), not from Scheme, and has to be taken out again
    // before the next request that relies on parse_code.
    set_init_parse ([] (const std::string &, const std::string &,
                        const std::string &) -> int {
      error ("gone");
    });
    request ("");
    set_init_parse (scheme_parse);
    request ("(vo:message \"next\")");
    // The error below ends the process inside the body, so the flush in run_child is not reached
    // and the printed text must go out now.
    fflush (stdout);
    // Outside requests a fatal error stays fatal.
    error ("outside");
  });
  EXPECT_EQ (r.status, 1) << r.err;
  std::string const wrong = "1 [Processing `data:32d82bf8ed3dba39.vo'\nerror: ";
  ASSERT_TRUE (r.out.starts_with (wrong)) << r.out;
  std::string const rest = r.out.substr (wrong.size ());
  EXPECT_TRUE (contains (rest, "expecting pair")) << rest;
  // One bracket opens for each of the four requests; the fatal error outside them prints none.
  EXPECT_EQ (std::count (r.out.begin (), r.out.end (), '['), 4) << r.out;
  // The end of the first log, the 1 of the module comparison, and the level 0 of the second
  // request, which only warns.
  EXPECT_TRUE (contains (r.out, "]\n1\n0 [Processing")) << r.out;
  EXPECT_TRUE (contains (r.out, "1 [Processing `data:32d82bf8ed3dba39.vo'\nfatal error: gone\n]\n"))
      << r.out;
  EXPECT_TRUE (r.out.ends_with ("0 [Processing `data:32d82bf8ed3dba39.vo'\nnext\n]\n")) << r.out;
  EXPECT_TRUE (contains (r.err, "fatal error: outside")) << r.err;
}

TEST (Engrave, RequestStateIsReset)
{
  Child_result r = run_child (staged_env (), [] {
    start ();
    // The hook prints "reset" while engrave runs, so the word comes before the level and log that
    // request() prints afterwards.
    add_request_reset ([] { printf ("reset\n"); });
    request ("(vo:set-option 'debug-skylines #t)"
             "(vo:add-file-name-alist '((\"x.vo\" . \"shown.vo\")))"
             "(vo:expect-warning \"zzz\")"
             "(vo:set-option 'protected-scheme-parsing #f)");
    // The first request's settings are still in force here, printed as "1 0". They are undone by
    // the next request, which reads debug-skylines as #f and shows the "zzz 1" warning, although
    // the first request had announced "zzz" as expected.
    printf ("%d %d\n", debug_skylines, parse_protect_global);
    request ("(vo:message \"~a\" (vo:get-option 'debug-skylines)) (vo:warning \"zzz 1\")");
    printf ("%d %d\n", debug_skylines, parse_protect_global);
  });
  EXPECT_EQ (r.status, 0) << r.err;
  EXPECT_EQ (r.out,
             "reset\n0 [Processing `data:32d82bf8ed3dba39.vo'\n"
             "warning: 1 expected warning(s) not encountered: \n        zzz\n]\n"
             "1 0\n"
             "reset\n0 [Processing `data:32d82bf8ed3dba39.vo'\n#f\nwarning: zzz 1\n]\n"
             "0 1\n");
}

TEST (Engrave, Callbacks)
{
  Child_result r = run_child (staged_env (), [] {
    start ();
    // Empty callbacks: nothing delivered, no exception.
    parse_code = "(vox:output-port \"a.svg\" (open-output-string))";
    // engrave is called directly, because request() would fill in a log callback and the options
    // would no longer be empty.
    VoraEx::EngraveOptions empty;
    printf ("%d\n", VoraEx::engrave ("abc", empty));

    VoraEx::EngraveOptions options;
    // The exception does not reach the host: it becomes an error in the log that names the file,
    // and the level is 1.
    options.output_callback = [] (const std::string &, const Buffer<unsigned char> &) {
      throw std::runtime_error ("disk full");
    };
    request ("(vox:output-port \"a.svg\" (open-output-string))", options);

    // Called from its own callback, engrave refuses.
    VoraEx::EngraveOptions nested;
    nested.output_callback = [] (const std::string &, const Buffer<unsigned char> &) {
      // The inner call returns 1 at once, while the outer request still ends with level 0. "nested
      // 1" is printed first, because the callback runs before the outer engrave returns.
      printf ("nested %d\n", VoraEx::engrave ("x", VoraEx::EngraveOptions ()));
    };
    request ("(vox:output-port \"a.svg\" (open-output-string))", nested);

    // A throwing log callback reaches the host, with std::cerr restored.
    VoraEx::EngraveOptions throwing;
    throwing.log_callback = [] (const std::string &) { throw std::runtime_error ("log"); };
    try
      {
        VoraEx::engrave ("abc", throwing);
      }
    catch (const std::runtime_error &e)
      {
        printf ("caught %s\n", e.what ());
      }
    // This text arrives on standard error only if std::cerr is no longer redirected after the
    // exception.
    std::cerr << "after";
  });
  EXPECT_EQ (r.status, 0) << r.err;
  EXPECT_EQ (r.out,
             "0\n"
             "1 [Processing `data:32d82bf8ed3dba39.vo'\n"
             "error: output callback failed for `a.svg': disk full\n]\n"
             "nested 1\n"
             "0 [Processing `data:32d82bf8ed3dba39.vo'\n]\n"
             "caught log\n");
  // Equality, not containment: none of the requests above may leak log text to standard error, not
  // even the one without a log callback.
  EXPECT_EQ (r.err, "after");
}

// What init.vo and the grammar will do for \score { { c'4 d'4 } \layout { }
// \midi { } }, with the output layer of the data files loaded.
char const melody[]
    = "(let* ((def (lambda vars"
      "         (let ((d (vo:make-output-def)))"
      "           (let loop ((v vars))"
      "             (when (pair? v)"
      "               (vo:output-def-set-variable! d (car v) (cadr v))"
      "               (loop (cddr v))))"
      "           d)))"
      "       (paper (def 'is-paper #t 'paper-width 210 'paper-height 297"
      "                   'output-scale 1 'left-margin-default-scaled 15"
      "                   'right-margin-default-scaled 15 'top-margin 10"
      "                   'bottom-margin 10 'page-breaking vo:optimal-breaking))"
      "       (layout (def 'is-layout #t))"
      "       (score (vo:make-score (vo:make-music '((name . SequentialMusic))))))"
      "  (vo:score-add-output-def! score (def 'is-layout #t))"
      "  (vo:score-add-output-def! score (def 'is-midi #t))"
      "  (vo:book-process (vo:make-book paper #f score) paper layout"
      "                   request-base))";

// The road alone: the score's definitions are bare, so a layout gives a
// paper score of one box and a MIDI block a performance
// that starts at 0, as the interpretation of empty music would.
SCM
road_run (SCM, SCM def)
{
  // The definition decides the result: with is-layout true it is a paper score, otherwise a
  // performance. The music argument is ignored.
  Output_def *od = unsmob<Output_def> (def);
  if (is_true (od->c_variable ("is-layout")))
    {
      Paper_score *score = new Paper_score (od);
      // One system of one box, as wide as the line.
      SCM w = od->c_variable ("line-width");
      // A line-width that is missing or not a real number counts as 0, and a negative one is
      // clamped below, so the box never has a reversed interval.
      double const width = scm_is_real (w) ? scm_to_double (w) : 0.0;
      Prob *system = make_paper_system (SCM_EOL);
      paper_system_set_stencil (
        system, Lookup::round_filled_box (
                  Box (Interval (0, std::max (width, 0.0)), Interval (-1, 1)),
                  0.1));
      // The vector takes hold of the system before its own protection is dropped; in the opposite
      // order a collection in between could free it.
      SCM const v = scm_c_make_vector (1, system->self_cell ());
      system->unprotect_self ();
      score->set_paper_systems (v);
      return score->unprotect_self ();
    }
  Performance *performance = new Performance;
  performance->midi_ = od;
  performance->start_moment_ = Moment (0);
  return performance->unprotect_self ();
}

TEST (Engrave, MelodyRoad)
{
  Child_result r = run_child (staged_env (), [] {
    start ();
    set_score_run (road_run);
    std::string files;
    VoraEx::EngraveOptions options;
    options.output_callback = [&files] (const std::string &name,
                                        const Buffer<unsigned char> &b) {
      // The bytes are copied by range because MIDI data contains zeros. The added newline is the
      // fifteenth byte in the expectation below, after the 14 bytes of the MIDI header chunk.
      files += name + "\n" + std::string (b.bytes->begin (), b.bytes->end ()) + "\n";
    };
    options.midi_callback = options.output_callback;
    for (int i = 0; i < 2; i++)
      {
        files.clear ();
        request (melody, options);
        // fwrite, since printf with %s would stop at the first zero byte of the MIDI file.
        fwrite (files.data (), 1, files.size (), stdout);
        printf ("===\n");
      }
  });
  EXPECT_EQ (r.status, 0) << r.err;
  size_t const half = r.out.find ("===\n");
  ASSERT_NE (half, std::string::npos) << r.out;
  // The 4 is the length of "===\n", so both halves keep their separator and can be compared whole.
  // Equal halves mean that the first round left nothing that alters the second.
  std::string const first = r.out.substr (0, half + 4);
  EXPECT_EQ (r.out.substr (half + 4), first);
  // No performer makes tracks yet: the file is the header alone.
  EXPECT_TRUE (first.starts_with (
    "0 [Processing `data:32d82bf8ed3dba39.vo'\n"
    "MIDI output to `data:32d82bf8ed3dba39.midi'...\n"
    "Finding the ideal number of pages...\nFitting music on 1 page...\n"
    "Drawing systems...\n]\n"
    "data:32d82bf8ed3dba39.midi\n"
    + std::string ("MThd\0\0\0\6\0\1\0\0\1\x80\n", 15)
    + "data:32d82bf8ed3dba39.svg\n<?xml"))
      << first;
  size_t const svg = first.find ("data:32d82bf8ed3dba39.svg\n<?xml");
  ASSERT_NE (svg, std::string::npos) << first;
  std::string const page = first.substr (svg);
  EXPECT_EQ (std::count (page.begin (), page.end (), '\0'), 1);
  // The one rectangle is the box that road_run puts into its single system.
  size_t rects = 0;
  for (size_t at = page.find ("<rect"); at != std::string::npos; at = page.find ("<rect", at + 1))
    rects++;
  EXPECT_EQ (rects, 1u) << page;
  EXPECT_TRUE (contains (page, "<svg ")) << page;
  EXPECT_TRUE (contains (page, "</svg>\n")) << page;
}

TEST (Engrave, NamesIncludeDirsAndSources)
{
  Child_result r = run_child (staged_env (), [] {
    start_road ();
    std::string log;
    VoraEx::EngraveOptions options;
    options.log_callback = [&] (const std::string &text) { log = text; };
    // The repeated /inc/b is deliberate. The list printed below holds /inc/b twice, as given, but
    // /inc/a once, although the second request names it again.
    options.include_dirs = {"/inc/a", "/inc/b", "/inc/b"};
    VoraEx::engrave ("abc", options);
    // Only the first line is compared, as "abc" is no valid input for the regular parser and
    // errors follow it in the log.
    printf ("[%s]\n", log.substr (0, log.find ('\n')).c_str ());
    options.include_dirs = {"/inc/a"};
    int second = VoraEx::engrave ("", options);
    printf ("%d [%s]\n", second, log.substr (0, log.find ('\n')).c_str ());
    for (const std::string &dir : global_path.directories ())
      if (dir.rfind ("/inc/", 0) == 0)
        printf ("%s\n", dir.c_str ());
    printf ("untouched %d\n", output_name_global.empty ()
                                  && output_format_global.empty ()
                                  && init_name_global.empty ()
                                  && dump_header_fieldnames_global.empty ());
    // The request's text left the list with the request.
    printf ("%d\n", VoraEx::sources_.find_file ("data:32d82bf8ed3dba39.vo")
                          != nullptr);
    std::cerr << "after";
  });
  EXPECT_EQ (r.out, "[Processing `data:32d82bf8ed3dba39.vo']\n"
                    "0 [Processing `data:553e93901e462a6e.vo']\n"
                    "/inc/a\n/inc/b\n/inc/b\n"
                    "untouched 1\n0\n")
      << r.err;
  EXPECT_EQ (r.err, "after");
}

// The same text twice through the parser: the same files and log, a source
// list that does not grow, and a location kept from the first request that
// still reads its text.
TEST (Engrave, RequestSourcesLeaveTheList)
{
  Child_result r = run_child (staged_env (), [] {
    start_road ();
    // The second line stores its own location in a module variable that outlives the request; that
    // is where the line number 2 expected at the end comes from.
    char const text[] = "\\score { { c'4 } \\layout { } }\n"
                        "#(module-define! (resolve-module '(guile-user)) 'kept"
                        " (fluid-ref %location))";
    size_t sizes[2];
    for (size_t &size : sizes)
      {
        std::string files, log;
        VoraEx::EngraveOptions options;
        options.log_callback = [&log] (const std::string &t) { log = t; };
        options.output_callback = [&files] (const std::string &name,
                                            const Buffer<unsigned char> &b) {
          files += name + "\n" + std::string (b.bytes->begin (), b.bytes->end ());
        };
        int level = VoraEx::engrave (text, options);
        size = VoraEx::sources_.size ();
        // The byte count is printed as well, because %s shows a file only up to its first zero
        // byte.
        printf ("%d %zu|%s|%s\n", level, files.size (), log.c_str (), files.c_str ());
        scm_gc ();
      }
    printf ("===\n%zu %d\n", sizes[1] - sizes[0],
            VoraEx::sources_.find_file (output_base_name (text) + ".vo") != nullptr);
    // After this collection the kept location must still find its text, although the source list
    // no longer holds that source.
    eval_checked ("(gc)");
    printf ("%s\n", eval_to_string ("(vo:input-file-line-char-column"
                                     " (@ (guile-user) kept))").c_str ());
  });
  EXPECT_EQ (r.status, 0) << r.err;
  // Each round's output starts with its level, here "0 " at the start of a line. The search begins
  // at 1 to pass over the first round and find the second.
  size_t const half = r.out.find ("\n0 ", 1);
  size_t const end = r.out.find ("===\n");
  ASSERT_NE (half, std::string::npos) << r.out;
  ASSERT_NE (end, std::string::npos) << r.out;
  EXPECT_EQ (r.out.substr (0, half + 1), r.out.substr (half + 1, end - half - 1));
  EXPECT_TRUE (r.out.starts_with ("0 ")) << r.out;
  EXPECT_TRUE (contains (r.out, ".svg\n<?xml")) << r.out;
  EXPECT_TRUE (r.out.substr (end).starts_with ("===\n0 0\n")) << r.out;
  EXPECT_TRUE (contains (r.out.substr (end), ".vo\" 2 ")) << r.out;
}

// Requests through the parser and init.vo: level, delivered files, and a
// text the log must hold.
TEST (Engrave, ThroughTheInitFile)
{
  struct Case
  {
    const char *text;
    int level;
    // Names in order of delivery, each followed by a space, with the request's base name shortened
    // to B.
    const char *files;
    // Has to occur exactly once in the log; an empty string means that the log is not checked.
    const char *log;
  };
  // The order matters in places: the request with an unprotected #(car '()) delivers nothing,
  // while the next one, back under the default, logs the error and still delivers B.svg. In the
  // same way the last case follows warning-as-error and must get a plain warning. In the case with
  // two books the first fails, and the second still delivers B-1.svg.
  static const Case cases[] = {
      {"\\score { { c'4 d'4 } \\layout { } \\midi { } }", 0, "B.midi B.svg ",
       "Parsing..."},
      {"abc", 1, "", "error: "},
      {"", 0, "", "Processing `data:553e93901e462a6e.vo'"},
      {"{ c'4 }", 0, "B.svg ", ""},
      {"\\score { { c'4 } \\midi { } }", 0, "B.midi ", ""},
      {"\\score { { c'4 } = }", 1, "", "syntax error"},
      {"\\score { { c'4 } { d'4 } }", 1, "B.svg ", "Spurious expression in \\score"},
      {"\\book { \\paper { page-breaking = #(lambda (pb) (car '())) }"
       " \\score { { c'4 } } } \\book { \\score { { d'4 } } }",
       1, "B-1.svg ", "expecting pair"},
      {"#(car '())", 1, "", "expecting pair"},
      {"#(vo:set-option 'protected-scheme-parsing #f) #(car '()) { c'4 }", 1, "",
       "expecting pair"},
      {"#(car '()) { c'4 }", 1, "B.svg ", "GUILE signaled an error"},
      {"#(vo:set-option 'warning-as-error #t) #(vo:warning \"w\")", 1, "",
       "fatal error: w"},
      {"#(vo:warning \"w\")", 0, "", "warning: w"},
  };
  Child_result r = run_child (staged_env (), [] {
    start_road ();
    for (const Case &c : cases)
      {
        std::string files, log;
        VoraEx::EngraveOptions options;
        options.log_callback = [&log] (const std::string &text) { log = text; };
        options.output_callback = [&files] (const std::string &name,
                                            const Buffer<unsigned char> &) {
          files += name + " ";
        };
        options.midi_callback = options.output_callback;
        int level = VoraEx::engrave (c.text, options);
        std::string const base = output_base_name (c.text);
        // The loop ends because the replacement "B" does not contain the base name.
        for (size_t at; (at = files.find (base)) != std::string::npos;)
          files.replace (at, base.size (), "B");
        size_t n = 0;
        // An empty c.log is skipped by the test on its first character; find would otherwise match
        // it at every position.
        for (size_t at = log.find (c.log); *c.log && at != std::string::npos;
             at = log.find (c.log, at + 1))
          n++;
        printf ("%s|%d|%s|%zu\n", c.text, level, files.c_str (), n);
      }
  });
  EXPECT_EQ (r.status, 0) << r.err;
  std::string expected;
  // Built in the format that the child prints, so a mismatch shows the text of the failing case.
  for (const Case &c : cases)
    expected += std::string (c.text) + "|" + std::to_string (c.level) + "|" + c.files + "|"
                + (*c.log ? "1" : "0") + "\n";
  EXPECT_EQ (r.out, expected);
}

TEST (Engrave, MissingInitFile)
{
  Child_result r = run_child (staged_env (), [] {
    start_library ();
    // The search path is rebuilt without the directories ending in "/vo", which leaves init.vo
    // unfindable after a normal start-up.
    File_path path;
    for (const std::string &dir : global_path.directories ())
      if (!dir.ends_with ("/vo"))
        path.append (dir);
    global_path = path;
    // No replacement parse is installed here, so the empty code plays no part and the regular
    // parser gets "abc". The failed search ends the request with level 1, and the child still
    // exits with 0.
    request ("");
  });
  EXPECT_TRUE (r.out.starts_with ("1 [Processing `data:32d82bf8ed3dba39.vo'\n")) << r.out;
  EXPECT_TRUE (contains (r.out, "error: cannot find file: `init.vo'\n")) << r.out;
  EXPECT_EQ (r.status, 0) << r.err;
}
} // namespace


// An error that nothing catches ends the child with a failure and its
// text, not with a success or a hang.
TEST (ChildRunner, UncaughtErrorFailsWithItsText)
{
  Child_result r = run_child (staged_env (), [] {
    start_library ();
    // The catch in eval_checked leaves the process here, so the line below must not show up in the
    // captured output.
    eval_to_string ("(car '())");
    printf ("not reached\n");
  });
  EXPECT_EQ (r.status, 1);
  EXPECT_EQ (r.out, "");
  EXPECT_TRUE (contains (r.err, "uncaught Scheme error in the child,"
                                " evaluating (car '()): "))
      << r.err;
  EXPECT_TRUE (contains (r.err, "Wrong type")) << r.err;
}
