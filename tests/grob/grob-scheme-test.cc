/*
 * Checks the grob primitives as Scheme code calls them, and the C++ helpers for chaining
 * callbacks, adding offsets and reading directions. A test first evaluates definitions, then
 * passes rows to check_cases, which compares printed results, error texts and, where given, the
 * log. Rows of one test work on the same interpreter state, so a value stored by one row is still
 * there for the next. Where a C++ helper is tested, the grob is built in Scheme, unwrapped with
 * unsmob and handed over as a pointer.
 */
#include "music-test.hh"
#include "test-grob.hh"

#include "directional-element-interface.hh"
#include "warn.hh"

namespace
{
// Makes g anew on each call, so what one test stores in it does not reach the next. test-n is
// declared but left unset, which lets the rows see defaults and refused values; test-alist starts
// as ((b . 1)) for the nested writes.
void
define_grob ()
{
  eval_text ("(declare-property-types! 'backend-type?"
             "  `((test-n . ,number?) (test-alist . ,list?)))");
  eval_text ("(define g (vo:make-test-grob '((test-alist . ((b . 1)))"
             "  (meta . ((name . Probe))))))");
}
} // namespace

// The documentation table is keyed by symbol and holds a pair: the argument list as a string, then
// the description. The expected strings follow the order of the symbols, so a new name needs its
// string at the same place. Arities read as required, optional, rest: (2 1 #f) for
// vo:grob-property means that grob and sym are required and val may be left out. The class
// callbacks can be called but have no entry, hence #f.
TEST (Grob_primitives, registration)
{
  Scheme_case const cases[] = {
    {"(map (lambda (p) (car (hashq-ref (vo:get-all-function-documentation) p)))"
     "  '(vo:grob-property vo:grob-property-data vo:grob-set-nested-property!"
     "    vo:grob-pure-property vo:grob-pure-height vo:grob-alist-chain"
     "    vo:grob-set-parent! vo:grob-extent vo:grob-translate-axis!"
     "    vo:grob-common-refpoint-of-array vo:grob-chain-callback vo:grob-vertical<?"
     "    vo:add-interface vo:all-grob-interfaces vo:set-property-cache-callback"
     "    vo:grob-suicide! vo:pointer-group-interface::add-grob vo:grob-array-ref"
     "    vo:grob-staff-position vo:position-on-line?))",
     "(\"(SCM grob, SCM sym, SCM val)\" \"(SCM grob, SCM sym)\""
     " \"(SCM grob, SCM symlist, SCM val)\" \"(SCM grob, SCM sym, SCM beg, SCM end, SCM val)\""
     " \"(SCM grob, SCM refp, SCM beg, SCM end, SCM val)\" \"(SCM grob, SCM global)\""
     " \"(SCM grob, SCM axis, SCM parent_grob)\" \"(SCM grob, SCM refp, SCM axis)\""
     " \"(SCM grob, SCM d, SCM a)\" \"(SCM grob, SCM others, SCM axis)\""
     " \"(SCM grob, SCM proc, SCM sym)\" \"(SCM a, SCM b)\""
     " \"(SCM iface, SCM desc, SCM props)\" \"()\" \"(SCM cb)\" \"(SCM grob)\""
     " \"(SCM grob, SCM sym, SCM grob_element)\" \"(SCM grob_arr, SCM index)\""
     " \"(SCM sg)\" \"(SCM sg, SCM spos)\")"},
    {"(map (lambda (p) (procedure-minimum-arity p))"
     "  (list vo:grob-property vo:grob-pure-height vo:grob-alist-chain"
     "        vo:grob::pure-stencil-height vo:grob::stencil-width))",
     "((2 1 #f) (4 1 #f) (1 1 #f) (3 0 #f) (1 0 #f))"},
    {"(cdr (hashq-ref (vo:get-all-function-documentation) 'vo:grob-array-ref))",
     "\"Retrieve the @var{index}th element of @var{grob-arr}.\""},
    {"(cdr (hashq-ref (vo:get-all-function-documentation) 'vo:grob?))",
     "\"Is @var{x} a @code{Grob} object?\""},
    {"(map (lambda (p) (hashq-ref (vo:get-all-function-documentation) p))"
     "  '(vo:grob::stencil-width vo:staff-symbol-referencer::callback))",
     "(#f #f)"},
  };
  check_cases (cases);
}

// Wrong arguments must raise an error naming the primitive, the position and the expected type.
// Some limits are narrower than the type alone: an axis is 0 or 1, so 2 is refused; -1 is refused
// where an integer is wanted; and an empty list is no property path.
TEST (Grob_primitives, arguments)
{
  define_grob ();
  // The row reading test-n with default #f must stay above the one that stores 3 in it. A path of
  // two symbols adds to the alist, so ((b . 1)) becomes ((a . v) (b . 1)); a path of one symbol
  // sets the property itself.
  Scheme_case const cases[] = {
    {"(vo:grob-property 'g 'x)",
     "error wrong-type-arg vo:grob-property: Wrong type argument in position 1"
     " (expecting Grob): g"},
    {"(vo:grob-property g \"x\")",
     "error wrong-type-arg vo:grob-property: Wrong type argument in position 2"
     " (expecting symbol): \"x\""},
    {"(list (vo:grob-property g 'id 'fallback) (vo:grob-property g 'test-n #f))",
     "(fallback #f)"},
    {"(vo:grob-set-nested-property! g '() 1)",
     "error wrong-type-arg vo:grob-set-nested-property!: Wrong type argument"
     " in position 2 (expecting list of symbols): ()"},
    {"(vo:grob-set-nested-property! g '(a \"b\") 1)",
     "error wrong-type-arg vo:grob-set-nested-property!: Wrong type argument"
     " in position 2 (expecting list of symbols): (a \"b\")"},
    {"(begin (vo:grob-set-nested-property! g '(test-alist a) 'v)"
     "  (vo:grob-property g 'test-alist))",
     "((a . v) (b . 1))"},
    {"(begin (vo:grob-set-nested-property! g '(test-n) 3)"
     "  (vo:grob-property g 'test-n))",
     "3"},
    {"(vo:grob-chain-callback g 5 'test-n)",
     "error wrong-type-arg vo:grob-chain-callback: Wrong type argument in"
     " position 2 (expecting procedure or unpure pure container): 5"},
    {"(vo:grob-translate-axis! g 1 2)",
     "error wrong-type-arg vo:grob-translate-axis!: Wrong type argument in"
     " position 3 (expecting axis): 2"},
    {"(vo:grob-pure-height g g 0 -1)",
     "error wrong-type-arg vo:grob-pure-height: Wrong type argument in"
     " position 4 (expecting integer): -1"},
    {"(vo:add-interface 'x 3 '())",
     "error wrong-type-arg vo:add-interface: Wrong type argument in position 2"
     " (expecting string): 3"},
    {"(vo:add-interface 'x \"d\" 'p)",
     "error wrong-type-arg vo:add-interface: Wrong type argument in position 3"
     " (expecting list): p"},
    {"(vo:grob-common-refpoint-of-array g '() 0)",
     "error wrong-type-arg vo:grob-common-refpoint-of-array: Wrong type"
     " argument in position 2 (expecting Grob_array): ()"},
    {"(list (vo:grob-system g) (eq? g (vo:grob-original g))"
     "  (vo:grob-spanned-rank-interval g))",
     "(() #t (0 . 0))"},
  };
  check_cases (cases);
}

// Reading back with the default 'unset tells a refused write from a stored one: had seven been
// stored, the row would print seven. The rows that store a procedure or a container come after the
// refusals on the same property names, which works because the refused writes left nothing behind.
TEST (Grob_primitives, refused_values_are_not_stored)
{
  define_grob ();
  Scheme_case const cases[] = {
    {"(begin (vo:grob-set-property! g 'test-n 'seven)"
     "  (vo:grob-property g 'test-n 'unset))",
     "unset",
     "warning: type check for `test-n' failed; value `seven' must be of type"
     " `number'\nerror: typecheck failed\n"},
    {"(begin (vo:grob-set-property! g 'no-such-property 1)"
     "  (vo:grob-property g 'no-such-property 'unset))",
     "unset",
     "warning: cannot find property type-check for `no-such-property'"
     " (backend-type?).  perhaps a typing error?\n"
     "warning: skipping assignment\nerror: typecheck failed\n"},
    // A procedure is stored without a check, and called on reading.
    {"(begin (vo:grob-set-property! g 'no-such-property (lambda (g) 'late))"
     "  (vo:grob-property g 'no-such-property))",
     "late", ""},
    // So is a container.
    {"(begin (vo:grob-set-property! g 'test-n"
     "         (vo:make-unpure-pure-container (lambda (g) 8) (lambda (g s e) 9)))"
     "  (list (vo:grob-pure-property g 'test-n 0 1) (vo:grob-property g 'test-n)))",
     "(9 8)", ""},
    // Unset callbacks hold #f, whatever they are given.
    {"(begin (vo:set-grob-modification-callback 5)"
     "  (vo:set-property-cache-callback car))",
     "#<unspecified>"},
  };
  check_cases (cases);
  // The row gave 5 to one setter and car to the other: 5 is not a procedure, so that hook holds
  // #f, while car is kept as it is.
  EXPECT_TRUE (scm_is_false (modification_callback));
  EXPECT_TRUE (scm_is_eq (cache_callback, scm_c_eval_string ("car")));
  // The hooks are global, so they are put back to #f here; otherwise car would stay installed for
  // the tests that run afterwards.
  modification_callback = SCM_BOOL_F;
  cache_callback = SCM_BOOL_F;
}

// A traced procedure answers a list of its name and the previous value, so the printed result
// shows the nesting: (b (a ())) means that b ran on the result of a, and a on an unset property.
TEST (Grob_chains, compose_and_offset)
{
  for (char const *code : {
         "(declare-property-types! 'backend-type? `((test-n . ,number?)))",
         "(define (traced name) (lambda (g prev) (list name prev)))",
         "(define (chain-grob . props)"
         "  (vo:make-test-grob (append props '((id . \"c\")))))",
       })
    eval_text (code);
  Scheme_case const cases[] = {
    // Onto nothing, onto a value, twice: the later procedure applies last.
    {"(let ((g (chain-grob)))"
     "  (vo:grob-chain-callback g (traced 'a) 'test-n)"
     "  (vo:grob-chain-callback g (traced 'b) 'test-n)"
     "  (vo:grob-property g 'test-n))",
     "(b (a ()))"},
    {"(let ((g (chain-grob '(test-n . 4))))"
     "  (vo:grob-chain-callback g (traced 'a) 'test-n)"
     "  (vo:grob-property g 'test-n))",
     "(a 4)"},
    // After the callback ran, chaining takes its cached result.
    {"(let ((g (chain-grob (cons 'test-n (lambda (g) 'first)))))"
     "  (vo:grob-property g 'test-n)"
     "  (vo:grob-chain-callback g (traced 'a) 'test-n)"
     "  (vo:grob-property g 'test-n))",
     "(a first)"},
    // Containers chain their pure parts; a plain procedure's is #f.
    {"(let ((g (chain-grob (cons 'test-n (vo:make-unpure-pure-container"
     "          (lambda (g) 'u) (lambda (g s e) (list 'p s e)))))))"
     "  (vo:grob-chain-callback g"
     "    (vo:make-unpure-pure-container (traced 'new)"
     "      (lambda (g s e prev) (list 'pure-new s e prev))) 'test-n)"
     "  (list (vo:grob-pure-property g 'test-n 1 2) (vo:grob-property g 'test-n)))",
     "((pure-new 1 2 (p 1 2)) (new u))"},
    {"(let ((g (chain-grob (cons 'test-n (lambda (g) 'u)))))"
     "  (vo:grob-chain-callback g"
     "    (vo:make-unpure-pure-container (traced 'new)"
     "      (lambda (g s e prev) (list 'pure-new prev))) 'test-n)"
     "  (vo:grob-pure-property g 'test-n 0 1))",
     "(pure-new #f)"},
    {"(let ((g (chain-grob)))"
     "  (vo:grob-chain-callback g (vo:make-unpure-pure-container (traced 'n))"
     "    'test-n)"
     "  (vo:grob-pure-property g 'test-n 0 1))",
     "(n ())"},
  };
  check_cases (cases);

  // Offsets add up; values that are not real count as 0.
  Grob *g = unsmob<Grob> (scm_c_eval_string ("(chain-grob '(X-offset . 2))"));
  // From here on g is used through a bare C++ pointer, so its Scheme object is protected from
  // collection.
  scm_permanent_object (g->self_cell ());
  add_offset_callback (g, scm_c_eval_string ("(lambda (g) 3)"), X);
  add_offset_callback (g, scm_c_eval_string ("(lambda (g) 'x)"), X);
  // The definition gives 2, the first callback adds 3 and the symbol x counts as 0, which makes 5.
  EXPECT_EQ (g->get_offset (X), 5.0);
  Grob *p = unsmob<Grob> (scm_c_eval_string (
    "(chain-grob `(Y-offset . ,(vo:make-unpure-pure-container"
    "  (lambda (g) 1) (lambda (g s e) 10))))"));
  scm_permanent_object (p->self_cell ());
  // Unpure and pure values now differ: evaluated, the offset is 1 + 3 = 4, as checked further
  // down, while the pure read gives 10 + 0.
  add_offset_callback (p, scm_c_eval_string ("(lambda (g) 3)"), Y);
  // A plain procedure has no pure value: only the container's counts.
  EXPECT_EQ (vo_scm_write_string (get_pure_property (p, "Y-offset", 0, 1)), "10");
  EXPECT_EQ (p->get_offset (Y), 4.0);
  // Unlike the adding helper, this one hands the previous value over as it is: p has no X-offset,
  // so prev is () and the result is (()).
  chain_offset_callback (p, scm_c_eval_string ("(lambda (g prev) (list prev))"), X);
  EXPECT_EQ (vo_scm_write_string (get_property (p, "X-offset")), "(())");
}

// The child has a parent on axis 1 only, so positioning on the other axis gives 0.0 without one.
// Asking for the Y coordinate runs the child's Y-offset callback, which asks the parent for
// positioning-done. The parent's callback answers #t, and that is cached, so positioned is 1 even
// after the direct call that follows.
TEST (Grob_chains, parent_positioning_and_direction)
{
  for (char const *code : {
         "(define positioned 0)",
         "(define parent (vo:make-test-grob `((positioning-done . ,(lambda (g)"
         "  (set! positioned (1+ positioned)) #t)))))",
         "(define child (vo:make-test-grob"
         "  `((Y-offset . ,vo:grob::y-parent-positioning))))",
         "(vo:grob-set-parent! child 1 parent)",
       })
    eval_text (code);
  Scheme_case const cases[] = {
    {"(list (vo:grob::x-parent-positioning child)"
     "  (vo:grob-relative-coordinate child parent 1)"
     "  (vo:grob::y-parent-positioning child) positioned)",
     "(0.0 0.0 0.0 1)"},
  };
  check_cases (cases);
  EXPECT_TRUE (scm_is_eq (axis_parent_positioning (Y),
                          scm_c_eval_string ("vo:grob::y-parent-positioning")));
  EXPECT_EQ (vo_scm_write_string (axis_offset_symbol (X)), "X-offset");

  // Only the exact integers 1 and -1 are read as UP and DOWN here; other numbers, the inexact -1.0
  // among them, and values that are not numbers count as CENTER.
  struct Row
  {
    // Scheme source, not a value: it is pasted into the expression below and evaluated there,
    // which is why the empty list is written with its quote.
    char const *value;
    Direction expected;
  } const rows[] = {
    {"2", CENTER}, {"0.5", CENTER}, {"#t", CENTER}, {"'()", CENTER},
    {"-1", DOWN},  {"1", UP},       {"-1.0", CENTER},
  };
  for (Row const &r : rows)
    {
      Grob *g = unsmob<Grob> (scm_c_eval_string (
        ("(vo:make-test-grob (list (cons 'direction " + std::string (r.value)
         + ")))").c_str ()));
      EXPECT_EQ (get_grob_direction (g), r.expected) << r.value;
    }
  Grob *g = unsmob<Grob> (scm_c_eval_string ("(vo:make-test-grob '((id . \"d\")))"));
  set_grob_direction (g, DOWN);
  EXPECT_EQ (vo_scm_write_string (get_property (g, "direction")), "-1");

  // A direction callback asking for its own direction.
  scm_c_define_gsubr ("test-grob-direction", 1, 0, 0,
                      reinterpret_cast<scm_t_subr> (+[] (SCM grob) {
                        // The inner request comes while the outer one is still running this
                        // callback. It logs the message and answers UP, which the minus sign turns
                        // into -1, so the outer request gives DOWN.
                        return scm_from_int (
                          -get_grob_direction (unsmob<Grob> (grob)));
                      }));
  Grob *cyc = unsmob<Grob> (scm_c_eval_string (
    "(vo:make-test-grob `((direction . ,test-grob-direction)))"));
  std::string log;
  {
    // The capture lives in a block of its own, and its text is copied to log before the block
    // ends, so the comparison below runs after capturing has stopped.
    Log_capture capture;
    EXPECT_EQ (get_grob_direction (cyc), DOWN);
    log = capture.text ();
  }
  EXPECT_EQ (log, "programming error: Grob direction requested while"
                  " calculation in progress.\ncontinuing, cross fingers\n");
}
