/*
 * Checks how a grob's properties and objects are read, cached, deleted and type-checked, and how
 * lookups cope with malformed lists. Most tests hand a table of Scheme rows to check_cases: an
 * expression, its expected printed result or error text, and for some rows the expected log. Rows
 * run in order and share the interpreter's definitions, so a grob made in one row, with whatever
 * has been cached in it, is what the following rows see; moving a row can change the results after
 * it. The remaining tests call the C++ side directly and compare it with a simple reference walk
 * or with the interpreter's own answer.
 */
#include "music-test.hh"
#include "test-grob.hh"

#include "native-callback.hh"
#include "program-option.hh"

#include <random>
#include <set>
#include <vector>

namespace
{
// Definitions shared by the tables: test properties, a counter and a
// grob maker.
void
define_helpers ()
{
  // A procedure made by counted ignores the grob it is given, adds 1 to the global calls and
  // answers v, so calls tells how often a callback really ran. grob appends a fixed meta entry
  // after the given properties, which is where the name NoteHead and the interface list come from.
  // test-n takes numbers only, while test-any accepts whatever a callback answers, such as () or a
  // symbol.
  for (char const *code : {
         "(declare-property-types! 'backend-type?"
         "  `((test-n . ,number?) (test-any . ,(lambda (x) #t))))",
         "(define calls 0)",
         "(define (counted v) (lambda (g) (set! calls (1+ calls)) v))",
         "(define (grob . props)"
         "  (vo:make-test-grob (append props"
         "    '((meta . ((name . NoteHead) (interfaces . (grob-interface))))))))",
       })
    eval_text (code);
}

// SetUp runs before each TEST_F of this fixture, so a test starts with calls at 0 and fresh
// helpers whatever ran before it. A test that counts for more than one grob must still reset calls
// between them.
class Grob_property : public testing::Test
{
protected:
  void SetUp () override { define_helpers (); }
};
} // namespace

// calls stands last in the lists because the rows rely on arguments being evaluated left to right:
// it has to be read after the reads it counts. For h the first read runs the callback and stores
// (), so calls is 1; the second finds (), takes it as no value and gives the default 5 without
// running the callback again. For u the unspecified answer is not stored, so two reads make calls
// 2 and the raw data is still the procedure.
TEST_F (Grob_property, callbacks_are_cached)
{
  // The rows that set calls to 0 are needed because the counter is shared by the grobs: g alone
  // has already left it at 1.
  Scheme_case const cases[] = {
    // Called once; the raw value then shows the result.
    {"(define g (grob (cons 'test-n (counted 7))))", "#<unspecified>"},
    {"(list (vo:grob-property g 'test-n) (vo:grob-property g 'test-n) calls)",
     "(7 7 1)"},
    {"(vo:grob-property-data g 'test-n)", "7"},
    // '() is cached too.
    {"(set! calls 0)", "#<unspecified>"},
    {"(define h (grob (cons 'test-any (counted '()))))", "#<unspecified>"},
    {"(list (vo:grob-property h 'test-any) (vo:grob-property h 'test-any 5)"
     "      calls)",
     "(() 5 1)"},
    // Deleting the cache runs the callback of the definition again.
    {"(begin (vo:grob-set-property! h 'test-any 3)"
     "       (vo:grob-property h 'test-any))",
     "3"},
    // A callback reading its own property sees the marker.
    {"(define s (grob (cons 'test-any (lambda (g) (vo:grob-property g 'test-any)))))",
     "#<unspecified>"},
    {"(vo:grob-property s 'test-any)", "calculation-in-progress"},
    // Unspecified: the marker, uncached, and the next read runs it again.
    {"(set! calls 0)", "#<unspecified>"},
    {"(define u (grob (cons 'test-any (counted (if #f #f)))))",
     "#<unspecified>"},
    {"(list (vo:grob-property u 'test-any) (vo:grob-property u 'test-any)"
     "      calls (procedure? (vo:grob-property-data u 'test-any)))",
     "(calculation-in-progress calculation-in-progress 2 #t)"},
  };
  check_cases (cases);
}

// A fault inside a callback must end in a logged message and a usable value, not in an error
// raised to the reader. In the endless chain, reading test-any runs deeper with n at 1, which
// stores itself under deep1 and reads that, and so on. The 400th call stores deep400, and the read
// of it is refused, so n stays at 400 and () is handed back through all the levels.
TEST_F (Grob_property, callback_faults)
{
  // The chain needs a fresh symbol at each level, since a callback reading its own property would
  // only meet the marker and stop. The symbols are not declared as properties; storing them works
  // because the value stored is a procedure or a container.
  Scheme_case const cases[] = {
    // Storing under its own property and answering unspecified.
    {"(define c (grob (cons 'test-n (lambda (g)"
     "  (vo:grob-set-property! g 'test-n 5) (if #f #f)))))",
     "#<unspecified>"},
    {"(vo:grob-property c 'test-n)", "5",
     "programming error: NoteHead.test-n changed from inside callback\n"
     "continuing, cross fingers\n"},
    // A raising callback: one error, '() cached.
    {"(set! calls 0)", "#<unspecified>"},
    {"(define r (grob (cons 'test-any (lambda (g) (set! calls (1+ calls))"
     "  (car 1)))))",
     "#<unspecified>"},
    {"(list (vo:grob-property r 'test-any) (vo:grob-property r 'test-any) calls)",
     "(() () 1)",
     "error: Wrong type argument in position 1 (expecting pair): 1\n"},
    // Fresh properties chained without end stop at the depth limit.
    {"(define n 0)", "#<unspecified>"},
    {"(define (deeper g)"
     "  (set! n (1+ n))"
     "  (let ((s (string->symbol (format #f \"deep~a\" n))))"
     "    (vo:grob-set-property! g s deeper)"
     "    (vo:grob-property g s)))",
     "#<unspecified>"},
    {"(define d (grob (cons 'test-any deeper)))", "#<unspecified>"},
    {"(list (vo:grob-property d 'test-any) n)", "(() 400)",
     "error: grob property callbacks nested too deeply (more than 400 levels)\n"},
    // Pure callbacks alike.
    {"(define m 0)", "#<unspecified>"},
    {"(define (pure-deeper g start end)"
     "  (set! m (1+ m))"
     "  (let ((s (string->symbol (format #f \"pdeep~a\" m))))"
     "    (vo:grob-set-property! g s"
     "      (vo:make-unpure-pure-container (lambda (g) 0) pure-deeper))"
     "    (vo:grob-pure-property g s start end)))",
     "#<unspecified>"},
    {"(list (vo:grob-pure-property (grob (cons 'test-any"
     "  (vo:make-unpure-pure-container (lambda (g) 0) pure-deeper))) 'test-any 0 1) m)",
     "(() 400)",
     "error: grob property callbacks nested too deeply (more than 400 levels)\n"},
    // The next chain starts from the top again.
    {"(list (vo:grob-property (grob (cons 'test-n (counted 2))) 'test-n))",
     "(2)", ""},
  };
  // The last row can pass only if the nesting count went back down while the refused chains
  // returned; a count left at 400 would refuse this single callback too.
  check_cases (cases);
}

// A pure part's answer is not cached: the same question asked twice runs it twice, so calls is 2
// and the container stays in place. The ordinary read further down runs the unpure part and stores
// its answer over the container, after which the pure read gives unpure as well. That row must
// therefore stay below the one expecting (0 10 #t).
TEST_F (Grob_property, pure_reads)
{
  // The pure part reports (exact? start) to show that the number reaches it exact. The last row
  // refuses 2.0 although test-any holds a plain value by then, so the argument check does not
  // depend on a pure part being there to call.
  Scheme_case const cases[] = {
    {"(set! calls 0)", "#<unspecified>"},
    {"(define p (grob"
     "  (cons 'test-any (vo:make-unpure-pure-container (counted 'unpure)"
     "    (lambda (g start end) (set! calls (1+ calls))"
     "      (list start end (exact? start)))))"
     "  (cons 'test-n (counted 4))"
     "  (cons 'id \"plain\")"
     "  (cons 'layer (vo:make-unpure-pure-container (counted 9)))))",
     "#<unspecified>"},
    {"(list (vo:grob-pure-property p 'test-any 0 10)"
     "      (vo:grob-pure-property p 'test-any 0 10) calls)",
     "((0 10 #t) (0 10 #t) 2)"},
    // A plain procedure has no pure value; a plain value is itself.
    {"(list (vo:grob-pure-property p 'test-n 0 1) (vo:grob-pure-property p 'id 0 1)"
     "      (vo:grob-pure-property p 'cause 0 1 'none))",
     "(#f \"plain\" none)"},
    // A container without pure part: the evaluated value, then cached.
    {"(list (vo:grob-pure-property p 'layer 0 1) (vo:grob-property-data p 'layer)"
     "      (vo:grob-pure-property p 'layer 3 4))",
     "(9 9 9)"},
    {"(list (vo:grob-property p 'test-any) (vo:grob-pure-property p 'test-any 0 1))",
     "(unpure unpure)"},
    {"(vo:grob-pure-property p 'test-any 2.0 3)",
     "error wrong-type-arg vo:grob-pure-property: Wrong type argument in "
     "position 3 (expecting integer): 2.0"},
  };
  check_cases (cases);
}

// Building a grob fills in the extents and skylines its definition leaves out and applies the
// object callbacks. The first alist of the chain has no X-extent, which shows that the
// definition's own value was left alone and got no entry in front of it. Without a stencil,
// Y-extent comes out as the empty interval (+inf.0 . -inf.0).
TEST_F (Grob_property, construction)
{
  // set-cdr! makes the cyclic cases: one definition runs test-n, id, test-n and so on, and one
  // interface list runs a, b, a, b. Reading layer, a key that is absent, forces a walk through the
  // whole definition; it must end with () rather than loop, and the interfaces must come out once
  // as (a b).
  Scheme_case const cases[] = {
    {"(define own (lambda (g) '(0 . 1)))", "#<unspecified>"},
    {"(define c (vo:make-test-grob `((X-extent . ,own)"
     "  (meta . ((name . Probe) (interfaces . (grob-interface probe-interface))"
     "           (object-callbacks . ((a . 1) (b . ,(lambda (g) 'called)) (a . 3))))))))",
     "#<unspecified>"},
    // Defaults only where the definition leaves a property unset.
    {"(list (eq? own (vo:grob-property-data c 'X-extent))"
     "      (assq 'X-extent (car (vo:grob-alist-chain c))))",
     "(#t #f)"},
    {"(let ((y (vo:grob-property-data c 'Y-extent)))"
     "  (list (vo:unpure-pure-container? y)"
     "        (eq? (vo:unpure-pure-container-unpure-part y) vo:grob::stencil-height)"
     "        (eq? (vo:unpure-pure-container-pure-part y) vo:grob::pure-stencil-height)))",
     "(#t #t #t)"},
    {"(map (lambda (s) (vo:unpure-pure-container? (vo:grob-property-data c s)))"
     "     '(vertical-skylines horizontal-skylines))",
     "(#t #t)"},
    {"(list (vo:grob-property c 'vertical-skylines) (vo:grob-property c 'Y-extent))",
     "(#<Skyline_pair> (+inf.0 . -inf.0))"},
    // Object callbacks in order, the later one of a key winning.
    {"(list (vo:grob-object c 'a) (vo:grob-object c 'b) (vo:grob-object c 'b))",
     "(3 called called)"},
    {"(list (vo:grob-interfaces c) (vo:grob-layout c) (vo:grob-original c))",
     "((grob-interface probe-interface) () #<Grob Probe >)"},
    {"(map caddr (list (vo:grob-alist-chain c 'g) (vo:grob-alist-chain c)))",
     "(g ())"},
    // Cyclic and improper definitions are walked to their ends.
    {"(let* ((l (list (cons 'test-n 1) (cons 'id \"c\"))) (g (begin"
     "  (set-cdr! (cdr l) l) (vo:make-test-grob l))))"
     "  (list (vo:grob-property g 'test-n) (vo:grob-property g 'layer)))",
     "(1 ())"},
    {"(let ((g (vo:make-test-grob '((test-n . 1) . 5))))"
     "  (list (vo:grob-property g 'test-n) (vo:grob-property g 'layer)))",
     "(1 ())"},
    {"(let ((g (vo:make-test-grob (let ((i (list 'interfaces 'a 'b)))"
     "  (set-cdr! (cddr i) (cdr i)) `((meta . (,i)))))))"
     "  (vo:grob-interfaces g))",
     "(a b)"},
    // No meta: no interfaces, the class name.
    {"(let ((b (vo:make-test-grob '((id . \"x\")))))"
     "  (list b (vo:grob-interfaces b)))",
     "(#<Grob Test_grob > ())"},
    // A meta callback runs inside the constructor; bad entries are skipped.
    {"(let ((b (vo:make-test-grob `((meta . ,(lambda (g)"
     "  '((name . Late) (interfaces . (x-interface . y))"
     "    (object-callbacks . ((k . 1) bad))))))))) "
     "  (list b (vo:grob-interfaces b) (vo:grob-object b 'k)))",
     "(#<Grob Late > (x-interface) 1)",
     "programming error: malformed object-callbacks entry: bad\n"
     "continuing, cross fingers\n"},
  };
  check_cases (cases);
}

// After vo:grob-suicide! a grob ignores writes and answers these reads with (), and a second call
// changes nothing. k then prints as Test_grob instead of NoteHead because its name came from the
// meta entry of the definition, which is gone too. Having no definition cannot serve as the sign
// of death: e has basic properties () from the start, yet keeps test-n at 5 until its own suicide.
TEST_F (Grob_property, life)
{
  Scheme_case const cases[] = {
    {"(define k (grob (cons 'stencil (vo:make-stencil '() '(0 . 1) '(0 . 1)))"
     "  (cons 'test-n 4)))",
     "#<unspecified>"},
    {"(vo:grob-set-object! k 'friend k)", "#<unspecified>"},
    {"(begin (vo:grob-suicide! k) (vo:grob-suicide! k)"
     "  (vo:grob-set-property! k 'test-n 5) (vo:grob-set-object! k 'friend k)"
     "  (list (vo:grob-property k 'test-n) (vo:grob-object k 'friend)"
     "        (vo:grob-property k 'stencil) (vo:grob-interfaces k)"
     "        (vo:grob-basic-properties k) (vo:grob-property k 'X-extent)))",
     "(() () () () () ())"},
    {"k", "#<Grob Test_grob >"},
    // A grob of an empty definition is alive and keeps what is set on it.
    {"(define e (vo:make-test-grob '()))", "#<unspecified>"},
    {"(begin (vo:grob-set-property! e 'test-n 5) (vo:grob-set-object! e 'friend e)"
     "  (list (vo:grob-property e 'test-n) (eq? (vo:grob-object e 'friend) e)"
     "        (vo:grob-basic-properties e)))",
     "(5 #t ())"},
    {"(begin (vo:grob-suicide! e) (vo:grob-set-property! e 'test-n 6)"
     "  (vo:grob-property e 'test-n))",
     "()"},
  };
  check_cases (cases);
}

namespace
{
// Switches a global option for the span of a block; the old value comes back when the block is
// left, early or not. It must be a named local, since a temporary would restore the option at the
// end of the same statement.
struct Option_flag
{
  // Borrowed, not owned: the bool must outlive this object, because the destructor writes through
  // the pointer.
  bool *flag;
  bool old;
  // old is read in the initializer list, before the body overwrites *f.
  Option_flag (bool *f, bool v) : flag (f), old (*f) { *f = v; }
  ~Option_flag () { *flag = old; }
};
} // namespace

// unknown-interface comes before probe-interface in t's list, so the search for an interface that
// knows test-n meets it first, logs it, and goes on to find probe-interface. undeclared-p belongs
// to none of the listed interfaces, so its read logs that message and one more after it.
TEST_F (Grob_property, internal_type_checks)
{
  // Registering probe-interface with test-n in its list is what lets test-n pass the interface
  // check.
  eval_text ("(vo:add-interface 'probe-interface \"Probes.\" '(test-n test-any))");
  eval_text ("(define t (vo:make-test-grob '((test-n . x) (undeclared-p . 1)"
             "  (meta . ((name . Probe) (interfaces . (grob-interface"
             "    unknown-interface probe-interface)))))))");
  // Turned on after t is built, so that the messages in the table come from the rows themselves.
  // It stays on until the test ends and so covers check_cases.
  Option_flag checking (&do_internal_type_checking_global, true);
  Scheme_case const cases[] = {
    // The value is used all the same.
    {"(vo:grob-property t 'test-n)", "x",
     "warning: type check for `test-n' failed; value `x' must be of type "
     "`number'\n"
     "programming error: Unknown interface `unknown-interface'\n"
     "continuing, cross fingers\n"},
    {"(vo:grob-property t 'undeclared-p)", "1",
     "error: cannot find property type-check for `undeclared-p' "
     "(backend-type?).  perhaps a typing error?\n"
     "programming error: Unknown interface `unknown-interface'\n"
     "continuing, cross fingers\n"
     "programming error: Grob `Probe' has no interface for property "
     "`undeclared-p'\n"
     "continuing, cross fingers\n"},
    // meta is exempt from the interface check.
    {"(car (vo:grob-property t 'meta))", "(name . Probe)", ""},
    // A callback's result is checked when stored, and stored all the same.
    {"(let ((w (vo:make-test-grob `((test-n . ,(lambda (g) 'z))"
     "  (meta . ((interfaces . (grob-interface probe-interface))))))))"
     "  (list (vo:grob-property w 'test-n) (vo:grob-property-data w 'test-n)))",
     "(z z)",
     "warning: type check for `test-n' failed; value `z' must be of type "
     "`number'\n"},
  };
  check_cases (cases);
}

// The count is kept by symbol: two vo:grob-object reads make 2, and the vo:grob-property read of
// the same symbol adds nothing. counted-link is a name the other tests here do not use, so their
// reads cannot add to it.
TEST_F (Grob_property, object_reads_are_counted)
{
  eval_text ("(define o (grob))");
  eval_text ("(vo:grob-set-object! o 'counted-link o)");
  Option_flag profiling (&profile_property_accesses, true);
  Scheme_case const cases[] = {
    {"(begin (vo:grob-object o 'counted-link) (vo:grob-object o 'counted-link)"
     "  (vo:grob-property o 'counted-link)"
     "  (hashq-ref (vo:property-lookup-stats 'grob) 'counted-link))",
     "2"},
  };
  check_cases (cases);
}

TEST_F (Grob_property, deleting_runs_the_definition_again)
{
  Grob *g = unsmob<Grob> (scm_c_eval_string (
    "(begin (set! calls 0) (grob (cons 'test-n (counted 1))))"));
  scm_remember_upto_here_1 (g->self_cell ());
  SCM sym = vo_symbol2scm ("test-n");
  g->internal_get_property (sym);
  g->internal_get_property (sym);
  // Drops only the cached value; the callback in the definition stays, so the next read has
  // something to run.
  g->internal_del_property (sym);
  g->internal_get_property (sym);
  // The first read runs the callback, the second takes the cached value and the one after the
  // deletion runs it again, so calls ends at 2.
  EXPECT_EQ (eval_text ("calls"), "2");
  // The 1 is the value the callback answers, not a number of runs.
  EXPECT_EQ (vo_scm_write_string (
               g->internal_get_maybe_pure_property (sym, false, 0, 0)),
             "1");
}

// Compares robust_assq with a slow but obvious search on random lists. The generator has a fixed
// seed, so a run repeats the same lists and the round number printed on failure leads back to the
// same case.
TEST (Robust_assq, agrees_with_a_walk_that_remembers_every_cell)
{
  // Lists of every shape a definition can have: entries and non-entries,
  // keys repeated, improper tails and cycles back to any cell.
  std::mt19937 rand (49);
  SCM const keys[] = {vo_symbol2scm ("a"), vo_symbol2scm ("b"),
                      vo_symbol2scm ("c"), vo_symbol2scm ("d")};
  for (int round = 0; round < 4000; round++)
    {
      // Gives 0 to 11 entries. With 0 the list is () and the lookups must give #f; the tests of n
      // further down keep cells.front () and the remainder by n away from that case.
      int const n = int (rand () % 12);
      std::vector<SCM> cells;
      SCM list = SCM_EOL;
      for (int i = 0; i < n; i++)
        {
          SCM const key = keys[rand () % 4];
          // On average four items in five are (key . i) pairs; the others are bare symbols, which
          // a lookup has to step over instead of taking their car.
          SCM const item = rand () % 5 ? scm_cons (key, scm_from_int (i))
                                       : key;
          // Prepending puts the highest i first: for n = 3 the list holds items 2, 1, 0, and
          // cells.front () is the cell of item 0, at the end of the list.
          list = scm_cons (item, list);
          cells.push_back (list);
        }
      // CELLS holds the cells last to first; the last cell gets a tail.
      if (n && rand () % 3 == 0)
        scm_set_cdr_x (cells.front (), cells[rand () % n]);
      else if (n && rand () % 3 == 0)
        scm_set_cdr_x (cells.front (), scm_from_int (7));

      // Keys that did not make it into the list are asked for too, so the answer #f is tested as
      // well, also on cyclic lists.
      for (SCM key : keys)
        {
          SCM want = SCM_BOOL_F;
          std::set<SCM> seen;
          // A proper or improper list ends at the first tail that is not a pair; a cyclic one ends
          // when insert reports a cell already seen.
          for (SCM p = list; scm_is_pair (p) && seen.insert (p).second;
               p = SCM_CDR (p))
            if (scm_is_pair (SCM_CAR (p)) && scm_is_eq (SCM_CAAR (p), key))
              {
                // The entry itself is kept, because the comparison below is by identity: with (a .
                // 5) ahead of (a . 2), robust_assq must return that very pair (a . 5), not just
                // some entry with key a.
                want = SCM_CAR (p);
                break;
              }
          EXPECT_TRUE (scm_is_eq (robust_assq (key, list), want))
            << "round " << round << ", " << n << " cells";
        }
      // The vector keeps its pointers in C++ heap memory, which the collector does not scan, so
      // the cells have to stay reachable through list until the last comparison.
      scm_remember_upto_here_1 (list);
    }
}

TEST (Native_callbacks, found_with_the_interpreters_arity)
{
  // Every published callback (vo:class::function) of one to three
  // arguments is in the table with the arity the interpreter gives it;
  // other procedures are not.
  SCM const found = vo_eval_string (
    "(let ((out '()))"
    "  (module-for-each"
    "    (lambda (name var)"
    "      (let ((s (symbol->string name)) (v (variable-ref var)))"
    "        (when (and (string-prefix? \"vo:\" s) (string-contains s \"::\")"
    "                   (procedure? v))"
    "          (set! out (cons (cons v (procedure-minimum-arity v)) out)))))"
    "    (resolve-interface (quote (vora))))"
    "  out)");
  int count = 0;
  for (SCM s = found; scm_is_pair (s); s = SCM_CDR (s))
    {
      SCM const proc = SCM_CAAR (s);
      // An entry is the procedure consed onto its arity list, (proc req opt rest), so the cdr of
      // the entry is the whole list (req opt rest).
      SCM const arity = SCM_CDAR (s);
      int const req = scm_to_int (scm_car (arity));
      int const opt = scm_to_int (scm_cadr (arity));
      Native_callback const *n = vo_find_native_callback (proc);
      // Callbacks are given one to three arguments.
      if (req + opt < 1 || req + opt > 3 || scm_is_true (scm_caddr (arity)))
        {
          // An arity of (1 1 #f) adds up to 2 and belongs in the table; (1 3 #f) adds up to 4 and
          // must not be found, nor must a procedure with a rest argument.
          EXPECT_FALSE (n) << vo_scm_write_string (proc);
          continue;
        }
      // ASSERT leaves the test on a null result, which the comparisons below would otherwise read
      // through.
      ASSERT_TRUE (n) << vo_scm_write_string (proc);
      EXPECT_EQ (n->required, req) << vo_scm_write_string (proc);
      EXPECT_EQ (n->optional, opt) << vo_scm_write_string (proc);
      count++;
    }
  // Guards against an empty pass: if the module walk or the name filter matched nothing, the loop
  // would check nothing and still succeed.
  EXPECT_GT (count, 10);
  // The quoted symbol has the name of a callback but is not the procedure, and 5 is no procedure
  // at all; the lookup goes by the object and must give null for both.
  for (char const *other :
       {"car", "(lambda (g) g)", "'vo:grob::stencil-width",
        "5"})
    EXPECT_FALSE (vo_find_native_callback (vo_eval_string (other))) << other;
}
