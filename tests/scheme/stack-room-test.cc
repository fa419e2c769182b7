#include "stack-room.hh"

#include <gtest/gtest.h>

#include <pthread.h>

namespace
{
[[gnu::noinline]] size_t
room_deeper (int levels)
{
  volatile char frame[4096];
  frame[0] = 0;
  // Not a tail call: the frame stays below the next.
  size_t const room = levels ? room_deeper (levels - 1) : vo_stack_room ();
  return room + frame[0];
}

void *
room_on_thread (void *result)
{
  *static_cast<size_t *> (result) = vo_stack_room ();
  return nullptr;
}

size_t
room_on_small_thread ()
{
  pthread_attr_t attr;
  pthread_attr_init (&attr);
  pthread_attr_setstacksize (&attr, 256 * 1024);
  size_t room = 0;
  pthread_t thread;
  EXPECT_EQ (pthread_create (&thread, &attr, room_on_thread, &room), 0);
  pthread_join (thread, nullptr);
  pthread_attr_destroy (&attr);
  return room;
}
} // namespace

// The stack's bounds are asked once per thread: each thread measures its
// own stack, and the room shrinks with the frames below the caller.
TEST (Stack_room, per_thread)
{
  size_t const here = vo_stack_room ();
  EXPECT_GT (here, 1024u * 1024);
  size_t const deeper = room_deeper (16);
  EXPECT_LT (deeper, here - 16 * 4096);
  EXPECT_GT (deeper, here - 32 * 4096);
  size_t const small = room_on_small_thread ();
  EXPECT_GT (small, 0u);
  EXPECT_LT (small, 256u * 1024);
  EXPECT_EQ (room_on_small_thread (), small);
  EXPECT_EQ (vo_stack_room (), here);
}
