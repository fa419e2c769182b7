/*
 * Sets, reads, lists and counts program options from Scheme and from C++ and checks that both
 * sides agree. Most tests evaluate expressions in a child process through eval_after_start, which
 * prints one written value per line. The expressions of one test share a process, so an option set
 * by one is still set for the next and for the C++ code run after them. Options are mirrored in
 * C++ globals such as be_safe_global, which is why some tests print both.
 */
#include "child.hh"
#include "global-vars.hh"
#include "profile.hh"
#include "program-option.hh"
#include "vora-guile.hh"
#include "warn.hh"

#include <gtest/gtest.h>

namespace
{
// Evaluates each expression after start-up and prints its written value.
Child_result
eval_after_start (
    const std::vector<std::string> &exprs,
    const std::function<void ()> &more = [] {})
{
  // The values come first and the output of more follows, so the wanted text has to keep that
  // order.
  return run_child (staged_env (), [&] {
    start_library ();
    for (const std::string &expr : exprs)
      printf ("%s\n", eval_to_string (expr).c_str ());
    more ();
  });
}
} // namespace

// The prefix no- inverts the value: 'no-debug-skylines alone gives #f, and with #f it gives #t. A
// string is no boolean, so "yes" for safe reads back as #f, while backend keeps the same string.
TEST (ProgramOption, SetAndMirror)
{
  Child_result r = eval_after_start (
      {
          "(begin (vo:set-option 'debug-skylines) (vo:get-option "
          "'debug-skylines))",
          "(begin (vo:set-option 'no-debug-skylines) (vo:get-option "
          "'debug-skylines))",
          "(begin (vo:set-option 'no-debug-skylines #f) (vo:get-option "
          "'debug-skylines))",
          "(begin (vo:set-option 'safe \"yes\") (vo:get-option 'safe))",
          "(begin (vo:set-option 'backend \"yes\") (vo:get-option 'backend))",
          "(begin (vo:set-option 'datadir 42) (equal? (vo:get-option "
          "'datadir) (vo:get-option 'datadir)))",
          "(vo:get-option 'protected-scheme-parsing)",
          "(begin (vo:set-option 'max-markup-depth 7) (vo:get-option "
          "'max-markup-depth))",
          "(begin (vo:set-option 'no-) (vo:get-option (string->symbol \"\")))",
      },
      [] {
        // debug_skylines is 1 from the third expression, the last to set it; be_safe_global is 0
        // because "yes" did not count as #t.
        printf ("flags %d %d\n", debug_skylines, be_safe_global);
        eval_checked ("(vo:set-option 'no-safe)");
        printf ("safe %d\n", be_safe_global);
        eval_checked ("(vo:set-option 'max-markup-depth 7)");
        // get_program_option is true for #t alone: the value 7 is true in Scheme but gives 0 here.
        printf ("true-but-not-#t %d\n",
                get_program_option ("max-markup-depth"));
        printf ("print-pages %d\n", get_program_option ("print-pages"));
        // The earlier attempt to set datadir to 42 had no effect, so the start-up directory is
        // still printed.
        printf ("datadir %s\n",
                eval_to_string ("(vo:get-option 'datadir)").c_str ());
        eval_checked ("(vo:set-option 'backend 'svg)");
        printf ("backend %s\n", get_output_backend_name ().c_str ());
      });
  EXPECT_EQ (r.out, "#t\n#f\n#t\n#f\n\"yes\"\n#t\n#t\n7\n#f\n"
                    "flags 1 0\nsafe 0\ntrue-but-not-#t 0\nprint-pages 1\n"
                    "datadir \"" VO_TEST_DATADIR "\"\nbackend svg\n")
      << r.err;
  // A bare no- has no option name after the prefix, and the warning shows it whole.
  EXPECT_TRUE (contains (r.err, "warning: no such internal option: no-\n"))
      << r.err;
}

// The wrong arguments are, in turn, a string as the new option's name, a number as its
// description, a string as the name to set and a number as the name to get.
TEST (ProgramOption, WrongTypes)
{
  Child_result r = eval_after_start ({
      "(catch #t (lambda () (vo:add-option \"x\" 1 \"doc\")) (lambda (k . a) "
      "k))",
      "(catch #t (lambda () (vo:add-option 'x 1 2)) (lambda (k . a) k))",
      "(catch #t (lambda () (vo:set-option \"x\")) (lambda (k . a) k))",
      "(catch #t (lambda () (vo:get-option 1)) (lambda (k . a) k))",
  });
  EXPECT_EQ (r.out, "wrong-type-arg\nwrong-type-arg\nwrong-type-arg\n"
                    "wrong-type-arg\n")
      << r.err;
}

// Here Guile is started without start_library, so no option is declared. Reading then gives #f
// instead of an error, and setting safe still reaches its C++ global.
TEST (ProgramOption, EmptyTableBeforeDeclarations)
{
  Child_result r = run_child ({}, [] {
    scm_init_guile ();
    printf ("%s %s %d\n", eval_to_string ("(quote x)").c_str (),
            vo_scm_write_string (all_options ()).c_str (),
            scm_is_false (get_option (scm_from_utf8_symbol ("safe"))));
    internal_set_option (scm_from_utf8_symbol ("safe"), SCM_BOOL_T);
    printf ("%d\n", be_safe_global);
  });
  EXPECT_EQ (r.out, "x () 1\n1\n") << r.err;
}

TEST (ProgramOption, HelpText)
{
  Child_result r = run_child (staged_env (), [] {
    start_library ();
    // Specs of 25 and 26 characters: "  " + name + " (" + "#f" + ")".
    eval_checked (
        "(begin (vo:add-option 'aaaaaaaaaaaaaaaaaa #f \"twenty-five\")"
        "       (vo:add-option 'bbbbbbbbbbbbbbbbbbb #f \"twenty-six\")"
        "       (vo:add-option 'ccc #t \"line one\nline two\")"
        "       (vo:set-option 'ddd 1))");
    printf ("%s", get_help_string ().c_str ());
  });
  // Descriptions start in column 30. A spec of 25 characters is padded with 5 spaces; one of 26 is
  // too long to share the line, so its description moves to the next line behind 30 spaces.
  const std::string pad30 (30, ' ');
  EXPECT_EQ (r.out.rfind ("Options supported by `vo:set-option':\n\n", 0), 0u)
      << r.out;
  EXPECT_TRUE (
      contains (r.out, "\n  aaaaaaaaaaaaaaaaaa (#f)     twenty-five\n"))
      << r.out;
  EXPECT_TRUE (contains (r.out, "\n  bbbbbbbbbbbbbbbbbbb (#f)\n" + pad30
                                    + "twenty-six\n"));
  // "  ccc (#t)" has 10 characters and takes 20 spaces; "  ddd (1)" has 9 and takes 21. A second
  // description line is indented by the full 30.
  EXPECT_TRUE (contains (r.out, "\n  ccc (#t)" + std::string (20, ' ')
                                    + "line one\n" + pad30 + "line two\n"));
  // Undocumented: an empty description.
  EXPECT_TRUE (contains (r.out, "\n  ddd (1)" + std::string (21, ' ') + "\n"));
  EXPECT_TRUE (contains (r.out, "\n  backend (svg)"));
  // Items in byte order.
  size_t a = r.out.find ("\n  aaa"), b = r.out.find ("\n  backend"),
         c = r.out.find ("\n  ccc"), w = r.out.find ("\n  warning-as-error");
  EXPECT_LT (a, b);
  EXPECT_LT (b, c);
  EXPECT_LT (c, w);
  // npos is the largest size_t, so a missing last item would pass the comparison above; a missing
  // earlier one already fails there.
  EXPECT_NE (w, std::string::npos);
}

TEST (ProgramOption, UsageAndStats)
{
  Child_result r = eval_after_start ({
      "(with-output-to-string (lambda () (vo:option-usage)))",
      "(hash-count (const #t) (vo:property-lookup-stats 'context))",
      "(hash-table? (vo:property-lookup-stats 'other))",
      "(vo:verbose-output?)",
  });
  EXPECT_TRUE (contains (r.out, "Options supported by")) << r.out;
  // The usage text is a Scheme string in written form, so its last two newlines appear as
  // backslash and n before the closing quote. An unknown kind, 'other, still gives a hash table.
  EXPECT_TRUE (r.out.ends_with ("\\n\\n\"\n0\n#t\n#f\n")) << r.out;
}

TEST (ProgramOption, PropertyAccessCounts)
{
  Child_result r = run_child (staged_env (), [] {
    start_library ();
    SCM color = scm_from_utf8_symbol ("color");
    note_property_access (&grob_property_lookup_table, color);
    note_property_access (&grob_property_lookup_table, color);
    note_property_access (&grob_property_lookup_table,
                          scm_from_utf8_symbol ("X-extent"));
    // Hash tables list their entries in no fixed order, so they are sorted by falling count; the
    // two counts must differ for the result to be definite.
    printf ("%s\n", eval_to_string ("(sort (hash-map->list cons"
                                    " (vo:property-lookup-stats 'grob))"
                                    " (lambda (a b) (> (cdr a) (cdr b))))")
                        .c_str ());
    // Accesses noted for grobs must not show up in the table for probs.
    printf ("%s\n", eval_to_string ("(hash-count (const #t)"
                                    " (vo:property-lookup-stats 'prob))")
                        .c_str ());
  });
  EXPECT_EQ (r.out, "((color . 2) (X-extent . 1))\n0\n") << r.err;
}
