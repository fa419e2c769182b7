#ifndef MUSIC_EXPR_TEST_HH
#define MUSIC_EXPR_TEST_HH

#include "music-test.hh"

#include <libguile.h>

// Loads the music data files into the system's modules, once.
void load_music_data ();

// test-context, test-listen!, test-send!, test-broadcast!, test-to-event,
// test-property, test-set-property! and test-location for the tables.
void define_test_procedures ();

// A test that has the music data loaded.
class Music_expr : public testing::Test
{
protected:
  void SetUp () override { load_music_data (); }
};

// A safe point: a full collection under VORANTEL_GC_TORTURE.
void collect_between ();

// Each case after a safe point, so that forced collections run between
// them when asked for.
template <size_t N>
void
check_gc_cases (Scheme_case const (&cases)[N])
{
  for (Scheme_case const &c : cases)
    {
      Scheme_case const one[1] = {c};
      collect_between ();
      check_cases (one);
    }
}

// The log of evaluating EXPR (its value dropped).
std::string eval_log (std::string const &expr);

#endif // MUSIC_EXPR_TEST_HH
