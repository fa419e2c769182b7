#include "scheme-test.hh"

#include "callback-wrapper.hh"
#include "request-limits.hh"
#include "smobs.hh"
#include "vora-guile.hh"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

// Where and how often the free hooks of the test types ran.
static std::vector<std::thread::id> free_threads;

// Test types live outside any namespace: their names show in Scheme.

class Test_ref : public Smob<Test_ref>
{
public:
  static char const *const type_p_name_;

  Test_ref () { smobify_self (); }
  Test_ref (Test_ref const &other) : Smob<Test_ref> (other)
  {
    smobify_self ();
    member_ = other.member_;
  }
  virtual ~Test_ref () { free_threads.push_back (std::this_thread::get_id ()); }

  SCM mark_smob () const { return member_; }
  void set_member (SCM x) { member_ = x; }

private:
  SCM member_ = SCM_EOL;
};
char const *const Test_ref::type_p_name_ = "vo:test-ref?";

class Test_sub : public Test_ref
{
};

// A reference type whose Scheme value is a plain member, without a mark
// hook: the object's memory is scanned.
class Test_plain : public Smob<Test_plain>
{
public:
  Test_plain () { smobify_self (); }
  SCM member_ = SCM_EOL;
};

// Counts the marks that found its storage no longer holding it.
class Test_stamped : public Smob<Test_stamped>
{
public:
  Test_stamped () { smobify_self (); }
  SCM mark_smob () const
  {
    if (stamp_ != 7)
      stale_marks++;
    return SCM_UNDEFINED;
  }
  static int stale_marks;

private:
  int stamp_ = 7;
};
int Test_stamped::stale_marks = 0;

// An object whose smob base is not at its start.
struct Test_padding
{
  long pad[4] = {11, 12, 13, 14};
  virtual ~Test_padding () = default;
};
class Test_offset : public Test_padding, public Test_ref
{
};

class Test_value : public Simple_smob<Test_value>
{
public:
  static char const *const type_p_name_;
  explicit Test_value (int n) : n_ (n) {}
  ~Test_value () { free_threads.push_back (std::this_thread::get_id ()); }

  static SCM equal_p (SCM a, SCM b)
  {
    return scm_from_bool (unsmob (a)->n_ == unsmob (b)->n_);
  }
  int print_smob (SCM port, scm_print_state *) const
  {
    scm_puts (("#<Test_value " + std::to_string (n_) + ">").c_str (), port);
    return 1;
  }

private:
  int n_;
};
char const *const Test_value::type_p_name_ = "vo:test-value?";

// Two fields in the cell; applying it conses its fields onto the argument.
class Test_cell : public Cell_smob<Test_cell, 2>
{
public:
  static char const *const type_p_name_;
  static SCM make (SCM a, SCM b) { return make_cell (a, b); }
  SCM call (SCM x) { return scm_cons2 (scm1 (), scm2 (), x); }
  static constexpr auto smob_apply_ = &Test_cell::call;
};
char const *const Test_cell::type_p_name_ = "vo:test-cell?";

// A type without a predicate.
class Test_hidden : public Simple_smob<Test_hidden>
{
};

namespace
{
int trampoline_calls = 0;

SCM
test_trampoline (SCM target, SCM arg)
{
  trampoline_calls++;
  return scm_list_2 (target, arg);
}

// What a safe point throws when the request's limits end it.
SCM
ending_trampoline (SCM, SCM)
{
  throw Request_ended ();
}

SCM
catch_key (void *, SCM key, SCM)
{
  return key;
}

SCM
apply_wrapper (void *w)
{
  return scm_call_2 (*static_cast<SCM *> (w), SCM_BOOL_T, SCM_BOOL_T);
}

// A new reference object released to the collector at once: its only
// trace is the count of live objects.
[[gnu::noinline]] void
make_released (int n)
{
  for (int i = 0; i < n; i++)
    (new Test_ref)->unprotect_self ();
}

[[gnu::noinline]] void
make_values (int n)
{
  for (int i = 0; i < n; i++)
    Test_value (i).smobbed_copy ();
}
} // namespace

TEST (Smob, predicates_are_published)
{
  struct
  {
    char const *name, *pred;
  } const types[] = {{"Test_ref", "vo:test-ref?"},
                     {"Test_value", "vo:test-value?"},
                     {"Test_cell", "vo:test-cell?"}};
  for (auto const &[name, p] : types)
    {
      std::string const pred = p;
      SCM proc = eval_string (pred);
      EXPECT_EQ (written (eval_string ("(procedure-minimum-arity " + pred + ")")),
                 "(1 0 #f)")
        << pred;
      EXPECT_TRUE (scm_is_true (eval_string (
        "(module-variable (module-public-interface (resolve-module '(vora))) '"
        + pred + ")")));
      EXPECT_EQ (vo_scm2string (scm_procedure_property (
                   proc, scm_from_utf8_symbol ("documentation"))),
                 " - Vorantel procedure: " + pred
                   + " (SCM x)\nIs @var{x} a @code{" + name + "} object?");
    }
  EXPECT_TRUE (scm_is_false (eval_string (
    "(module-variable (resolve-module '(vora)) 'vo:test-hidden?)")));
  EXPECT_EQ (Test_hidden::smob_name (), "Test_hidden");
  EXPECT_EQ (predicate_to_typename (Test_hidden::is_smob), "Test_hidden");
  EXPECT_EQ (predicate_to_typename (Test_ref::is_smob), "Test_ref");
}

TEST (Smob, type_tests)
{
  Test_ref *ref = new Test_ref;
  SCM ref_scm = ref->self_cell ();
  SCM value = Test_value (3).smobbed_copy ();
  for (SCM other : {scm_from_int (1), SCM_BOOL_F, SCM_EOL, value})
    {
      EXPECT_FALSE (Test_ref::is_smob (other));
      EXPECT_TRUE (scm_is_false (Test_ref::smob_p (other)));
      EXPECT_EQ (unsmob<Test_ref> (other), nullptr);
    }
  EXPECT_TRUE (Test_ref::is_smob (ref_scm));
  EXPECT_EQ (unsmob<Test_ref> (ref_scm), ref);
  EXPECT_EQ (unsmob<Test_sub> (ref_scm), nullptr);
  EXPECT_EQ (unsmob<Test_value> (ref_scm), nullptr);

  Test_sub *sub = new Test_sub;
  EXPECT_EQ (unsmob<Test_ref> (sub->self_cell ()), sub);
  EXPECT_EQ (unsmob<Test_sub> (sub->self_cell ()), sub);
  EXPECT_EQ (Test_ref::unsmob<Test_sub> (sub->self_cell ()), sub);

  SCM cell = Test_cell::make (scm_from_int (1), scm_from_int (2));
  EXPECT_TRUE (Test_cell::is_smob (cell));
  EXPECT_EQ (unsmob<Test_cell> (cell)->self_cell (), cell);
  EXPECT_EQ (unsmob<Test_cell> (value), nullptr);
  EXPECT_EQ (written (scm_call_1 (cell, scm_from_int (3))), "(1 2 . 3)");
  scm_c_define ("test-cell", cell);
  EXPECT_EQ (eval_throw_key ("(test-cell)"),
             scm_from_utf8_symbol ("wrong-number-of-args"));

  ref->unprotect_self ();
  sub->unprotect_self ();
}

TEST (Smob, printing_and_equality)
{
  Test_ref *ref = new Test_ref;
  Test_sub *sub = new Test_sub;
  EXPECT_EQ (written (ref->self_cell ()), "#<Test_ref>");
  EXPECT_EQ (vo_scm_display_string (sub->self_cell ()), "#<Test_ref>");
  EXPECT_EQ (written (Test_cell::make (SCM_EOL, SCM_EOL)), "#<Test_cell>");
  EXPECT_EQ (written (Test_value (7).smobbed_copy ()), "#<Test_value 7>");
  SCM a = Test_value (7).smobbed_copy ();
  SCM b = Test_value (7).smobbed_copy ();
  EXPECT_FALSE (scm_is_eq (a, b));
  EXPECT_TRUE (scm_is_true (scm_equal_p (a, b)));
  EXPECT_TRUE (scm_is_false (scm_equal_p (a, Test_value (8).smobbed_copy ())));
  // Reference types without an equality hook compare by identity.
  EXPECT_TRUE (scm_is_false (scm_equal_p (ref->self_cell (), sub->self_cell ())));
  ref->unprotect_self ();
  sub->unprotect_self ();
}

TEST (Smob, copy_gets_its_own_cell)
{
  Test_ref *ref = new Test_ref;
  Test_ref *copy = new Test_ref (*ref);
  EXPECT_FALSE (scm_is_eq (ref->self_cell (), copy->self_cell ()));
  EXPECT_EQ (unsmob<Test_ref> (copy->self_cell ()), copy);
  ref->unprotect_self ();
  copy->unprotect_self ();
}

// Applied from Scheme, a wrapper whose native code meets a request's
// limit ends in the Scheme error, not in a C++ exception through the
// interpreter's frames (which aborts the process).
TEST (Callback_wrapper, ended_request_is_a_scheme_error)
{
  SCM w = Callback1_wrapper::make_smob<ending_trampoline> ();
  SCM const key = scm_internal_catch (SCM_BOOL_T, apply_wrapper, &w,
                                      catch_key, nullptr);
  EXPECT_EQ (written (key), "limit-exceeded");
}

TEST (Callback_wrapper, one_permanent_value_per_trampoline)
{
  SCM w = Callback1_wrapper::make_smob<test_trampoline> ();
  EXPECT_TRUE (scm_is_eq (w, Callback1_wrapper::make_smob<test_trampoline> ()));
  collect_garbage ();
  EXPECT_TRUE (scm_is_eq (w, Callback1_wrapper::make_smob<test_trampoline> ()));
  EXPECT_EQ (written (w), "#<Callback_wrapper<SCM>>");

  trampoline_calls = 0;
  EXPECT_EQ (written (scm_call_2 (w, scm_from_int (1), scm_from_int (2))),
             "(1 2)");
  EXPECT_EQ (trampoline_calls, 1);
  scm_c_define ("test-wrapper", w);
  for (char const *call : {"(test-wrapper 1)", "(test-wrapper 1 2 3)",
                           "(test-wrapper)"})
    EXPECT_EQ (eval_throw_key (call),
               scm_from_utf8_symbol ("wrong-number-of-args"))
      << call;
  EXPECT_EQ (trampoline_calls, 1);
}

// Makes the objects in a frame of its own, so that no stale word on the
// test's stack keeps them.
[[gnu::noinline]] void
make_scanned_objects ()
{
  Test_plain *plain = new Test_plain;
  plain->member_ = scm_list_2 (scm_from_int (7), scm_from_utf8_string ("seven"));
  scm_c_define ("test-plain", plain->self_cell ());
  plain->unprotect_self ();

  Test_offset *offset = new Test_offset;
  offset->set_member (scm_list_1 (scm_from_int (42)));
  scm_c_define ("test-offset", offset->self_cell ());
  offset->unprotect_self ();
}

// Scanned storage: an object reachable from Scheme keeps its members,
// also when its smob base is not where its memory starts.
TEST (Smob_lifetime, storage_is_scanned_and_kept_whole)
{
  // The smob base of a Test_offset lies behind its padding.
  auto *const probe = reinterpret_cast<Test_offset *> (alignof (Test_offset) * 64);
  ASSERT_NE (static_cast<void *> (static_cast<Test_ref *> (probe)),
             static_cast<void *> (probe));
  make_scanned_objects ();

  // Garbage enough to reuse any memory that was wrongly freed.
  for (int round = 0; round < 3; round++)
    {
      // Objects of both sizes, which would take any freed block.
      for (int i = 0; i < 20000; i++)
        {
          Test_plain *junk = new Test_plain;
          junk->member_ = scm_list_3 (SCM_BOOL_F, SCM_BOOL_F, SCM_BOOL_F);
          junk->unprotect_self ();
          Test_offset *other = new Test_offset;
          other->pad[0] = 0;
          other->unprotect_self ();
        }
      collect_garbage ();
    }
  Test_plain const *p = unsmob<Test_plain> (eval_string ("test-plain"));
  ASSERT_TRUE (p);
  EXPECT_EQ (written (p->member_), "(7 \"seven\")");
  auto const *o
    = dynamic_cast<Test_offset const *> (unsmob<Test_ref> (eval_string ("test-offset")));
  ASSERT_TRUE (o);
  EXPECT_EQ (o->pad[0] + o->pad[1] + o->pad[2] + o->pad[3], 50);
  EXPECT_EQ (written (scm_call_1 (eval_string ("(lambda (x) x)"),
                                  eval_string ("test-offset"))),
             "#<Test_ref>");
  scm_c_define ("test-plain", SCM_BOOL_F);
  scm_c_define ("test-offset", SCM_BOOL_F);
}

// What the collector promises: an object stays whole while it is
// protected or reachable from Scheme.  (Whether an unreachable one goes is
// the conservative collector's choice.)
TEST (Smob_lifetime, protected_until_released)
{
  auto churn = [] {
    for (int i = 0; i < 20000; i++)
      (new Test_plain)->unprotect_self ();
    collect_garbage ();
  };
  auto whole = [] (SCM cell) {
    Test_ref const *r = unsmob<Test_ref> (cell);
    return r && written (r->mark_smob ()) == "(42)";
  };
  Test_ref *kept = new Test_ref;
  kept->set_member (scm_list_1 (scm_from_int (42)));
  SCM const cell = kept->self_cell ();
  churn ();
  EXPECT_TRUE (whole (cell));
  EXPECT_EQ (written (scm_car (scm_list_1 (cell))), "#<Test_ref>");

  // Protected twice, released once: still a root.
  protect_smob (cell);
  kept->unprotect_self ();
  churn ();
  EXPECT_TRUE (whole (cell));

  // Reachable from Scheme only.
  scm_c_define ("test-kept", cell);
  kept->unprotect_self ();
  churn ();
  EXPECT_TRUE (whole (eval_string ("test-kept")));
  scm_c_define ("test-kept", SCM_BOOL_F);
}

// A dead cell that a stale pointer marks again may point at storage the
// collector has cleared or given to another object: its hook is not run.
TEST (Smob_lifetime, cell_over_foreign_storage_is_not_marked_through)
{
  Test_stamped *obj = new Test_stamped;
  SCM const cell = obj->self_cell ();
  std::vector<unsigned char> saved (sizeof (Test_stamped));
  memcpy (saved.data (), static_cast<void *> (obj), saved.size ());
  collect_garbage ();
  EXPECT_EQ (Test_stamped::stale_marks, 0);
  memset (static_cast<void *> (obj), 0, saved.size ());
  collect_garbage ();
  EXPECT_EQ (Test_stamped::stale_marks, 0);
  memcpy (static_cast<void *> (obj), saved.data (), saved.size ());
  EXPECT_EQ (unsmob<Test_stamped> (cell), obj);
  obj->unprotect_self ();
}

TEST (Smob_lifetime, free_hooks_run_on_this_thread)
{
  collect_garbage ();
  long const live = Smob_core::live_objects ();
  free_threads.clear ();
  make_released (50);
  make_values (50);
  EXPECT_EQ (Smob_core::live_objects (), live + 50);
  collect_garbage ();
  EXPECT_EQ (Smob_core::live_objects (), live);
  EXPECT_GE (free_threads.size (), 100u);
  for (std::thread::id id : free_threads)
    EXPECT_EQ (id, std::this_thread::get_id ());
}

namespace
{
// Forgets to wrap itself.
class Test_unwrapped : public Smob<Test_unwrapped>
{
};
} // namespace

TEST (Smob_death, object_used_before_wrapping)
{
  EXPECT_DEATH (
    {
      Test_unwrapped t;
      t.self_cell ();
    },
    "smob object used before its cell was made");
}
