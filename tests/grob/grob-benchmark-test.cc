// Timings of the property engine, printed with the test's output: cached
// reads, callback evaluations and object reads.

#include "music-test.hh"
#include "test-grob.hh"
#include "breaking-fixture.hh"

#include "cpu-timer.hh"

#include <cstdio>

TEST (Grob_benchmark, property_reads_and_callbacks)
{
  // Gives p0 to p29 and then the callback, so a search that walks the list passes 29 entries
  // before it reaches p29.
  eval_text ("(define bench-props (append (map (lambda (i) (cons (string->symbol"
             "  (format #f \"p~a\" i)) i)) (iota 30))"
             "  `((bench-callback . ,(lambda (g) 42)))))");
  SCM props = scm_c_eval_string ("bench-props");
  Grob *g = unsmob<Grob> (make_test_grob (props));
  scm_remember_upto_here_1 (g->self_cell ());
  SCM deep = vo_symbol2scm ("p29");
  SCM cb = vo_symbol2scm ("bench-callback");

  int const reads = 200000;
  Cpu_timer t;
  long sum = 0;
  for (int i = 0; i < reads; i++)
    sum += scm_to_long (g->internal_get_property (deep));
  double const read_time = t.read ();
  // Each read adds 29, so the total is 5,800,000; checking it also makes the loop's result needed.
  EXPECT_EQ (sum, 29L * reads);

  int const grobs = 20000;
  Cpu_timer t2;
  for (int i = 0; i < grobs; i++)
    {
      // A new grob each turn makes the first read run the callback instead of finding a value from
      // an earlier turn. The time per grob covers its creation and both reads.
      Grob *fresh = unsmob<Grob> (make_test_grob (props));
      sum += scm_to_long (fresh->internal_get_property (cb));
      sum += scm_to_long (fresh->internal_get_property (cb));
    }
  double const callback_time = t2.read ();

  // The grob links to itself, so each object read below finds something.
  g->internal_set_object (vo_symbol2scm ("link"), g->self_cell ());
  Cpu_timer t3;
  for (int i = 0; i < reads; i++)
    sum += !scm_is_null (g->internal_get_object (vo_symbol2scm ("link")));
  double const object_time = t3.read ();

  printf ("immutable reads: %.0f ns each\n"
          "grob made and callback evaluated: %.0f ns each\n"
          "object reads: %.0f ns each\n",
          1e9 * read_time / reads, 1e9 * callback_time / grobs,
          1e9 * object_time / reads);
  // Far above what this machine takes; catches an engine gone quadratic.
  EXPECT_LT (read_time / reads, 20e-6);
  // The two limits allow 4 seconds for all reads and 10 seconds for all grobs. Object reads are
  // printed without a limit.
  EXPECT_LT (callback_time / grobs, 500e-6);
}

TEST (Grob_benchmark, substitution_of_a_large_root)
{
  // Many lines of columns, each with a clef-like item at the break
  // columns and notes between, a beam-like spanner per line pair.
  int const lines = 200;
  int const per_line = 8;
  // The inclusive bound gives 1601 flags, with breaks at 0, 8 and so on up to 1600: 201 break
  // points around 200 lines.
  std::vector<bool> breakable;
  for (int i = 0; i <= lines * per_line; i++)
    breakable.push_back (i % per_line == 0);
  Breaking_fixture f (breakable);
  SCM note = Breaking_fixture::definition ("Note", "Item");
  SCM beam = Breaking_fixture::definition ("Beam", "Spanner");
  std::vector<Item *> notes;
  for (vsize c = 0; c < f.columns.size (); c++)
    for (int k = 0; k < 8; k++)
      notes.push_back (f.item (note, f.columns[c]));
  // With eight notes a column, the beam from note 60 to note 80 runs from column 7 to column 10
  // and so crosses the break at column 8. Adding 20 to i avoids an unsigned subtraction that could
  // wrap.
  for (vsize i = 0; i + 20 < notes.size (); i += 20)
    f.spanner (beam, notes[i], notes[i + 20]);
  // Counted before processing and breaking, so pieces made later are not in the printed number.
  vsize const grobs = f.root->element_count ();
  Cpu_timer t;
  f.process ();
  double const pre = t.read ();
  std::vector<vsize> positions;
  for (int l = 0; l <= lines; l++)
    positions.push_back (l);
  Cpu_timer t2;
  f.root->break_into_pieces (f.lines_at (positions));
  f.root->do_break_substitution_and_fixup_refpoints ();
  double const subst = t2.read ();
  EXPECT_EQ (f.root->broken_intos ().size (), vsize (lines));
  std::printf ("%zu grobs over %d lines: pre-processing %.0f ms,"
               " breaking and substitution %.0f ms\n",
               grobs, lines, pre * 1e3, subst * 1e3);
}
