#include "input.hh"
#include "pitch.hh"
#include "scale.hh"
#include "scheme-test.hh"
#include "smobs.hh"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <type_traits>

namespace
{
// A cell over storage that holds no value: fresh collector memory is
// cleared, and the storage of a dead value whose cell is not yet swept
// may already hold another object's words.
template <class T>
struct Raw_cell : T
{
  static SCM over (void const *storage)
  {
    return T::new_cell (static_cast<T const *> (storage));
  }
};

template <class T>
SCM
cell_over_words (uintptr_t word)
{
  // Without a free hook nothing ever runs over the words.
  static_assert (std::is_trivially_destructible_v<T>);
  size_t const n = (sizeof (T) + sizeof (word) - 1) / sizeof (word);
  auto *words = static_cast<uintptr_t *> (vo_smob_storage (n * sizeof (word)));
  for (size_t i = 0; i < n; i++)
    words[i] = word;
  return Raw_cell<T>::over (words);
}
} // namespace

// The collector marks the cells of dead values that a stale word still
// points to; a value reads nothing of its storage then.
TEST (Value_marking, cells_over_foreign_words)
{
  // Cleared memory, the false object, a word in the first page, one far
  // off the heap.
  uintptr_t const words[] = { 0, 0x4, 0x10, uintptr_t (0xdead0000beef0) };
  for (uintptr_t w : words)
    {
      SCM const pitch = cell_over_words<Pitch> (w);
      SCM const input = cell_over_words<Input> (w);
      scm_gc ();
      scm_gc ();
      scm_remember_upto_here_2 (pitch, input);
    }
}

namespace
{
// A weak reference to the scale made below.
SCM scale_ref = SCM_BOOL_F;

// Makes a five-step scale in Scheme the default of new pitches; its only
// holders are the pitches made until restore_default_scale.
[[gnu::noinline]] void
install_scheme_scale ()
{
  SCM const scale = eval_string ("(vo:make-scale #(0 1 2 7/2 9/2))");
  scm_set_car_x (scale_ref, scm_make_weak_vector (scm_from_int (1), scale));
  default_global_scale_scm = scale;
  default_global_scale = scale;
}

void
restore_default_scale (SCM saved)
{
  default_global_scale_scm = saved;
  default_global_scale = saved;
}

// Out of the caller's frame, which must not keep the scale.
[[gnu::noinline]] bool
scale_alive ()
{
  return unsmob<Scale> (scm_c_weak_vector_ref (scm_car (scale_ref), 0));
}

// Pitches of the Scheme scale on the stack, in a smob and in collector
// memory that a collection met cleared, its pitch copied in afterwards.
[[gnu::noinline]] void
pitches_of_a_dropped_scale (SCM saved)
{
  install_scheme_scale ();
  Pitch const on_stack (0, 5, Rational (0));
  SCM const smob = Pitch (0, 3, Rational (0)).smobbed_copy ();
  void *const block = vo_smob_storage (sizeof (Pitch));
  scm_gc ();
  Pitch const *const copied = new (block) Pitch (on_stack);
  scm_gc ();
  Pitch const defaulted;
  restore_default_scale (saved);

  collect_garbage ();
  EXPECT_TRUE (scale_alive ());
  // Five steps: the sixth step is the next octave's first, the fourth
  // step is three and a half tones up.
  EXPECT_EQ (on_stack.get_octave (), 1);
  EXPECT_EQ (on_stack.get_notename (), 0);
  EXPECT_EQ (copied->get_octave (), 1);
  EXPECT_EQ (copied->steps (), 5);
  EXPECT_EQ (unsmob<Pitch> (smob)->tone_pitch (), Rational (7, 2));
  EXPECT_EQ (unsmob<Pitch> (smob)->rounded_semitone_pitch (), 7);
  EXPECT_EQ (on_stack.get_scale (), copied->get_scale ());
  EXPECT_EQ (on_stack.get_scale (), defaulted.get_scale ());
  EXPECT_EQ (Pitch ().get_scale (), unsmob<Scale> (saved));
  scm_remember_upto_here_1 (smob);
}
} // namespace

TEST (Value_marking, pitches_keep_their_scale)
{
  if (scm_is_false (scale_ref))
    scale_ref = scm_permanent_object (scm_list_1 (SCM_BOOL_F));
  SCM const saved = default_global_scale;
  pitches_of_a_dropped_scale (saved);
  // With the pitches gone, the scale goes.
  collect_garbage ();
  EXPECT_FALSE (scale_alive ());
  scm_remember_upto_here_1 (saved);
}
