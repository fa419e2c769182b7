#ifndef CONTEXT_TEST_HH
#define CONTEXT_TEST_HH

#include "music-test.hh"

// Test procedures over the native context operations, and a small layout
// (Global, Score accepting Staff and Lyrics, Staff, Voice) bound as
// `layout', with `global' and `score' made from it by (fresh-tree).
void setup_context_tests ();

class Context_test : public testing::Test
{
protected:
  void SetUp () override { setup_context_tests (); }
};

// Each case after a safe point (a full collection under
// VORANTEL_GC_TORTURE).
template <size_t N>
void
check_gc_cases (Scheme_case const (&cases)[N])
{
  for (Scheme_case const &c : cases)
    {
      Scheme_case const one[1] = {c};
      void safe_point_between ();
      safe_point_between ();
      check_cases (one);
    }
}

#endif // CONTEXT_TEST_HH
