/*
 * Exercises arrays of grobs both through Scheme expressions, whose printed results and log are
 * compared as text, and through direct C++ calls on the same objects. The first two tests create
 * their grobs as Scheme variables, and C++ fetches them by evaluating those names, so the
 * definitions must run before a lookup. Later tests compare duplicate removal with a simple model,
 * check that a collection spares grobs reachable just through an array, and read the interface
 * registry. The collection test relies on its helpers to keep grob pointers out of its own stack
 * frame.
 */
#include "music-test.hh"
#include "test-grob.hh"

#include "grob-array.hh"
#include "grob-interface.hh"
#include "guile-init.hh"
#include "pointer-group-interface.hh"
#include "warn.hh"

#include <algorithm>
#include <random>
#include <vector>

namespace
{
// The helper named comes first because the lines after it call it. Running this again makes new
// grobs under the same names, so a holder filled by an earlier test is not seen by the next one.
void
define_grobs ()
{
  for (char const *code : {
         "(define (named n) (vo:make-test-grob `((meta . ((name . ,n))))))",
         "(define a (named 'A))",
         "(define b (named 'B))",
         "(define c (named 'C))",
         "(define holder (named 'Holder))",
       })
    eval_text (code);
}

// Takes the Scheme variable, such as a, and not the name that the grob prints, which is A.
Grob *
grob (char const *name)
{
  return unsmob<Grob> (scm_c_eval_string (name));
}

// Null tells filter_map to drop the element. The variable is looked up on each call, so this
// follows whichever b was defined last.
Grob *
keep_b (Grob *g)
{
  return g == grob ("b") ? g : nullptr;
}

// Sends every element to one grob, which shows that mapping does not merge equal results: two
// elements in give {c, c} out. The SCM parameter receives the extra argument of
// filter_map_assign2.
Grob *
to_c (SCM, Grob *)
{
  return grob ("c");
}
} // namespace

TEST (Grob_array, primitives)
{
  define_grobs ();
  // The cases build on one another: the first two add the same grob twice and the length is then
  // 2, so adding keeps duplicates. With two entries, index 1 is the last valid one and 2 is
  // already out of range, while -1 fails earlier, in the conversion to an unsigned number.
  Scheme_case const cases[] = {
    {"(vo:pointer-group-interface::add-grob holder 'elements a)", "#<unspecified>"},
    {"(vo:pointer-group-interface::add-grob holder 'elements a)", "#<unspecified>"},
    {"(vo:pointer-group-interface::add-grob holder \"elements\" b)",
     "error wrong-type-arg vo:pointer-group-interface::add-grob: Wrong type"
     " argument in position 2 (expecting symbol): \"elements\""},
    {"(vo:pointer-group-interface::add-grob holder 'elements 'b)",
     "error wrong-type-arg vo:pointer-group-interface::add-grob: Wrong type"
     " argument in position 3 (expecting Grob): b"},
    {"(define arr (vo:grob-object holder 'elements))", "#<unspecified>"},
    {"(vo:grob-array-length arr)", "2"},
    {"(list arr (vo:grob-array-length arr) (vo:grob-array->list arr)"
     "      (vo:grob-array? arr) (vo:grob-array? holder))",
     "(#<Grob_array#<Grob A > #<Grob A > > 2 (#<Grob A > #<Grob A >) #t #f)"},
    {"(vo:grob-array-ref arr 1)", "#<Grob A >"},
    {"(vo:grob-array-ref arr 2)",
     "error out-of-range vo:grob-array-ref: Value out of range: 2"},
    {"(vo:grob-array-ref arr -1)",
     // The conversion's own error, as the interpreter words it.
     "error out-of-range Value out of range 0 to< 4294967295: -1"},
    {"(vo:grob-array-ref arr 1.5)",
     "error wrong-type-arg vo:grob-array-ref: Wrong type argument in position 2"
     " (expecting integer): 1.5"},
    {"(vo:grob-array-length holder)",
     "error wrong-type-arg vo:grob-array-length: Wrong type argument in"
     " position 1 (expecting Grob_array): #<Grob Holder >"},
    // The written form of a type check names it.
    {"(declare-property-types! 'backend-type? `((test-arr . ,vo:grob-array?)))",
     "#<unspecified>"},
    {"(vo:grob-set-property! holder 'test-arr 5)", "#<unspecified>",
     "warning: type check for `test-arr' failed; value `5' must be of type"
     " `grob array'\nerror: typecheck failed\n"},
  };
  check_cases (cases);
}

TEST (Grob_array, native)
{
  define_grobs ();
  Grob *a = grob ("a"), *b = grob ("b"), *c = grob ("c");
  Grob *holder = grob ("holder");
  SCM sym = vo_symbol2scm ("stems");

  // Counting and reading make nothing; finding makes an empty group.
  EXPECT_EQ (Pointer_group_interface::count (holder, sym), 0);
  // This check has to come before find_grob, which leaves an empty array behind under the symbol.
  EXPECT_TRUE (scm_is_null (holder->internal_get_object (sym)));
  EXPECT_TRUE (internal_extract_grob_array (holder, sym).empty ());
  // A null holder reads as an empty group.
  EXPECT_TRUE (internal_extract_grob_array (nullptr, sym).empty ());
  EXPECT_EQ (Pointer_group_interface::find_grob (holder, sym,
                                                 [] (Grob *) { return true; }),
             nullptr);
  EXPECT_TRUE (unsmob<Grob_array> (holder->internal_get_object (sym)));

  // One unordered add marks the array as unordered, and the plain add after it does not undo that.
  // Only set_ordered turns it back, and it does so on the array that arr already points to.
  Pointer_group_interface::add_unordered_grob (holder, sym, a);
  Pointer_group_interface::add_grob (holder, sym, b);
  Grob_array *arr = Pointer_group_interface::get_grob_array (holder, sym);
  EXPECT_FALSE (arr->ordered ());
  Pointer_group_interface::set_ordered (holder, sym, true);
  EXPECT_TRUE (arr->ordered ());
  EXPECT_EQ (internal_extract_item_array (holder, sym).size (), 2u);

  // Values that are no grobs are not added.
  std::string log;
  {
    // The text is copied into log inside this block, because the capture object ends with it.
    Log_capture capture;
    Pointer_group_interface::add_grob (holder, sym, scm_from_int (3));
    Pointer_group_interface::add_grob (holder, sym, static_cast<Grob *> (nullptr));
    SCM list = scm_list_3 (a->self_cell (), vo_string2scm ("x"), b->self_cell ());
    SCM made = grob_list_to_grob_array (list);
    EXPECT_EQ (vo_scm_write_string (made), "#<Grob_array#<Grob A > #<Grob B > >");
    EXPECT_EQ (vo_scm_write_string (Grob_array::make_array ()), "#<Grob_array>");
    log = capture.text ();
  }
  EXPECT_EQ (log, "programming error: not a grob, not added to `stems': 3\n"
                  "continuing, cross fingers\n"
                  "programming error: not adding a null grob to a grob array\n"
                  "continuing, cross fingers\n"
                  "programming error: not a grob, left out of a grob array: \"x\"\n"
                  "continuing, cross fingers\n");
  // The refused number and null left the group at its two earlier entries; the list conversion
  // built an array of its own.
  EXPECT_EQ (arr->size (), 2u);

  // Filters keep the order and leave no spare room.
  arr->add (a);
  arr->add (c);
  arr->add (b);
  // The entries are now a, b, a, c, b, and the first copy of each stays: a, b, c.
  arr->remove_duplicates ();
  EXPECT_EQ (arr->array (), (std::vector<Grob *> {a, b, c}));
  arr->filter_map (keep_b);
  EXPECT_EQ (arr->array (), (std::vector<Grob *> {b}));
  EXPECT_EQ (arr->array ().capacity (), 1u);
  // The return type is spelled out because a bare nullptr would make the lambda return
  // std::nullptr_t instead of a grob pointer.
  arr->filter_map ([] (Grob *) -> Grob * { return nullptr; });
  EXPECT_TRUE (arr->empty ());
  EXPECT_EQ (arr->array ().capacity (), 0u);

  SCM src_scm = Grob_array::make_array ();
  Grob_array *src = unsmob<Grob_array> (src_scm);
  src->add (a);
  src->add (b);
  src->set_ordered (false);
  // The source is marked unordered, yet arr stays ordered: the elements are taken over, the flag
  // is not. The source keeps its own elements.
  arr->filter_map_assign2 (*src, to_c, SCM_EOL);
  EXPECT_EQ (arr->array (), (std::vector<Grob *> {c, c}));
  EXPECT_EQ (src->array (), (std::vector<Grob *> {a, b}));
  EXPECT_TRUE (arr->ordered ());
  // Source and target are the same array here, so filtering has to work when reading and writing
  // overlap.
  src->filter_map_assign (*src, keep_b);
  EXPECT_EQ (src->array (), (std::vector<Grob *> {b}));
  src->filter ([] (Grob const *) { return false; });
  EXPECT_TRUE (src->empty ());
  // Keeps the array reachable up to this point; the plain pointer src need not be enough for the
  // collector.
  scm_remember_upto_here_1 (src_scm);
}

namespace
{
// A test grob that counts its destructions; like every grob class with
// a destructor to run, it asks for it.
class Counted_grob : public Test_grob
{
public:
  explicit Counted_grob (SCM props) : Test_grob (props) { request_free (); }
  ~Counted_grob () override { destroyed++; }
  // Runs on for the whole program, so a test compares it with the value it had at the start.
  static inline long destroyed = 0;
};

// An array of N new grobs that nothing else holds.  Not inlined, so that
// no grob is left in the test's own frame.
[[gnu::noinline]] SCM
array_of_fresh_grobs (int n)
{
  SCM arr = Grob_array::make_array ();
  Grob_array *ga = unsmob<Grob_array> (arr);
  for (int i = 0; i < n; i++)
    {
      Grob *g = new Counted_grob (SCM_EOL);
      // The grob goes into the array before its own protection is dropped, so that there is no
      // moment at which nothing holds it.
      ga->add (g);
      g->unprotect_self ();
    }
  // Grown, shrunk and grown again: every block the grobs moved through.
  ga->filter ([] (Grob const *) { return true; });
  // The bound is n and not the array's size, which grows with each add. For 300 grobs this makes
  // 600 entries, and removing duplicates brings them back to 300.
  for (int i = 0; i < n; i++)
    ga->add (ga->grob (i));
  ga->remove_duplicates ();
  return arr;
}

// Overwrites 16 KiB of stack, so that old grob pointers left by finished calls do not keep grobs
// alive in a conservative scan. Volatile stops the compiler from dropping the writes.
[[gnu::noinline]] void
clobber_stack ()
{
  volatile char junk[16384];
  for (char volatile &c : junk)
    c = 0;
}

// The array of the test below.  Only these helpers touch it, so that no
// copy of it or of its block is left in the test's own frame.
SCM held_array = SCM_BOOL_F;

[[gnu::noinline]] void
hold_fresh_array (int n)
{
  held_array = scm_gc_protect_object (array_of_fresh_grobs (n));
}

// The protection is released while the variable still names the array; clearing the variable then
// removes the last deliberate reference.
[[gnu::noinline]] void
drop_held_array ()
{
  scm_gc_unprotect_object (held_array);
  held_array = SCM_BOOL_F;
}

// The grobs of the held array that are still whole.
[[gnu::noinline]] long
intact_held_grobs ()
{
  // Goes from each pointer to its self cell and back, and counts the grob if it arrives at the
  // same address.
  long intact = 0;
  for (Grob *g : unsmob<Grob_array> (held_array)->array ())
    intact += unsmob<Grob> (g->self_cell ()) == g;
  return intact;
}

// The stack must be cleared before the first collection, or stale pointers could hold grobs.
// Finalizers may run later than the collection that finds an object dead, hence several rounds.
void
collect ()
{
  clobber_stack ();
  for (int i = 0; i < 3; i++)
    {
      scm_gc ();
      vo_safe_point ();
    }
}
} // namespace

// Duplicates go by sorting; the result must be the first copy of each
// grob in the order of the input, as a walk that remembers what it saw.
TEST (Grob_array, keep_first_occurrences_as_a_plain_walk)
{
  // Addresses only: nothing is read through them.
  static char pool[64];
  std::mt19937 rng (5);
  for (int round = 0; round < 200; round++)
    {
      // Lengths run from 0 to 39, so the empty input is covered too.
      std::size_t const n = round % 40;
      // Between 1 and 64 different addresses, which stays inside the pool; with 1, all entries are
      // equal.
      std::size_t const kinds = 1 + rng () % 64;
      std::vector<Grob *> in (n);
      for (Grob *&g : in)
        g = reinterpret_cast<Grob *> (pool + rng () % kinds);
      std::vector<Grob *> want;
      for (Grob *g : in)
        if (std::find (want.begin (), want.end (), g) == want.end ())
          want.push_back (g);
      std::vector<Grob *> got = in;
      // The function works in place and returns how many entries it kept, so the tail after them
      // is cut off.
      got.resize (keep_first_occurrences (got.data (), got.size ()));
      ASSERT_EQ (got, want) << "round " << round;
    }
}

TEST (Grob_array, keeps_grobs_that_only_it_holds)
{
  int const n = 300;
  long const destroyed = Counted_grob::destroyed;
  hold_fresh_array (n);
  collect ();
  EXPECT_EQ (Counted_grob::destroyed - destroyed, 0);
  EXPECT_EQ (intact_held_grobs (), n);

  // Once the array goes, so do its grobs.
  drop_held_array ();
  collect ();
  // More than 150 of the 300 are enough, since a conservative collector may keep some grobs
  // because of stray values that look like pointers.
  EXPECT_GT (Counted_grob::destroyed - destroyed, n / 2);
}

TEST (Grob_interfaces, registry)
{
  // The class name is turned to lower case with hyphens, and the suffix is added just where it is
  // missing. Runs of blanks, tabs and newlines separate the variables, giving three here.
  SCM a = add_interface ("Paper_column", "Columns.", "when  rank\n\tused ");
  SCM b = add_interface ("Side_position_interface", "Sides.", "");
  EXPECT_EQ (vo_scm_write_string (a), "paper-column-interface");
  EXPECT_EQ (vo_scm_write_string (b), "side-position-interface");
  // An entry holds the name, the description and the variables. Adding a name again replaces its
  // entry, so the probe ends with the second description.
  Scheme_case const cases[] = {
    {"(hashq-ref (vo:all-grob-interfaces) 'paper-column-interface)",
     "(paper-column-interface \"Columns.\" (when rank used))"},
    {"(caddr (hashq-ref (vo:all-grob-interfaces) 'grob-interface))",
     "(X-extent X-offset Y-extent Y-offset after-line-breaking avoid-slur "
     "axis-group-parent-X axis-group-parent-Y before-line-breaking cause color "
     "cross-staff extra-offset footnote-music forced-spacing horizontal-skylines "
     "id interfaces layer meta minimum-X-extent minimum-Y-extent output-attributes "
     "parenthesis-friends pure-Y-offset-in-progress rotation "
     "skyline-horizontal-padding springs-and-rods staff-symbol stencil "
     "transparent vertical-skylines whiteout whiteout-style)"},
    {"(map (lambda (i) (and (hashq-ref (vo:all-grob-interfaces) i) #t))"
     "  '(align-interface axis-group-interface staff-symbol-interface"
     "    staff-symbol-referencer-interface))",
     "(#t #t #t #t)"},
    {"(begin (vo:add-interface 'probe-interface \"One.\" '(a))"
     "  (vo:add-interface 'probe-interface \"Two.\" '(b c))"
     "  (hashq-ref (vo:all-grob-interfaces) 'probe-interface))",
     "(probe-interface \"Two.\" (b c))"},
  };
  check_cases (cases);
  Grob *g = unsmob<Grob> (scm_c_eval_string (
    "(vo:make-test-grob '((meta . ((interfaces . (grob-interface"
    " staff-symbol-interface))))))"));
  EXPECT_TRUE (has_interface<Grob> (g));
  EXPECT_FALSE (has_interface<Grob> (nullptr));
  EXPECT_TRUE (g->internal_has_interface (vo_symbol2scm ("staff-symbol-interface")));
  // Being in the registry is not enough: a grob has the interfaces its own meta lists.
  EXPECT_FALSE (g->internal_has_interface (vo_symbol2scm ("align-interface")));
}
