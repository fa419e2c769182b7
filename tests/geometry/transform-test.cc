/*
 * Checks the affine Transform by sending points through it and comparing the images. The recurring
 * subject is order: in a composition the argument acts first, and a translate(), scale() or
 * rotate() added to a transform acts before what is already there.
 */
#include "transform.hh"

#include <gtest/gtest.h>

#include "box.hh"

namespace
{
void
expect_maps (Transform const &t, Offset from, Offset to)
{
  Offset const r = t (from);
  EXPECT_DOUBLE_EQ (r[X], to[X]) << t.to_string () << from.to_string ();
  EXPECT_DOUBLE_EQ (r[Y], to[Y]) << t.to_string () << from.to_string ();
}

TEST (Transform, LayoutAndPrintedForm)
{
  EXPECT_EQ (Transform::identity.to_string (),
             "[[1.000000 0.000000 0.000000] [0.000000 1.000000 0.000000]]");
  Transform const t (1, 3, 2, 4, 5, 6);
  EXPECT_EQ (t.to_string (),
             "[[1.000000 3.000000 5.000000] [2.000000 4.000000 6.000000]]");
  // The constructor takes the matrix row by row and then the offset: (1, 0) goes to (1 + 5, 2 + 6)
  // = (6, 8).
  expect_maps (t, Offset (1, 0), Offset (6, 8));
  expect_maps (t, Offset (0, 1), Offset (8, 10));
}

TEST (Transform, Rotation)
{
  Offset const r = Transform (90, Offset (0, 0)) (Offset (1, 0));
  // Compared exactly, so a quarter turn may not leave a rounding residue in place of 0.
  EXPECT_EQ (r[X], 0.0);
  EXPECT_EQ (r[Y], 1.0);
  expect_maps (Transform (90, Offset (1, 1)), Offset (2, 1), Offset (1, 2));
  expect_maps (Transform (90, Offset (1, 1)), Offset (1, 1), Offset (1, 1));
}

TEST (Transform, CompositionAppliesTheArgumentFirst)
{
  Transform move;
  move.translate (Offset (1, 0));
  Transform const turn (90, Offset (0, 0));
  // Turning first takes (1, 0) to (0, 1) and then to (1, 1); in the next line moving first gives
  // (2, 0) and then (0, 2).
  expect_maps (move (turn), Offset (1, 0), Offset (1, 1));
  expect_maps (turn (move), Offset (1, 0), Offset (0, 2));

  Transform t = move;
  t.rotate (90, Offset (0, 0));
  expect_maps (t, Offset (1, 0), Offset (1, 1));

  Transform s;
  // The scale reaches the point first: (1, 1) becomes (2, 3) and then (3, 5).
  s.translate (Offset (1, 2)).scale (2, 3);
  expect_maps (s, Offset (1, 1), Offset (3, 5));
}

TEST (Transform, InverseRestoresPoints)
{
  // A rotation about a centre, undone by the opposite rotation, and a
  // translation with scaling undone in reverse order.
  Offset const centre (3, -2);
  Transform t (37, centre);
  t.concat (Transform (-37, centre));
  Offset const p (5, 7);
  Offset const q = t (p);
  EXPECT_NEAR (q[X], p[X], 1e-12);
  EXPECT_NEAR (q[Y], p[Y], 1e-12);

  Transform forward;
  forward.translate (Offset (1, 2)).scale (2, 4);
  Transform back;
  // Undoing needs the reverse order: forward takes (5, 7) to (10, 28) and then (11, 30), and back
  // first subtracts (1, 2) and then scales to (5, 7).
  back.scale (0.5, 0.25).translate (Offset (-1, -2));
  expect_maps (forward (back), p, p);
  expect_maps (back (forward), p, p);
}

TEST (Transform, BoxCornersMapToTheRotatedBox)
{
  Box b (Interval (0, 2), Interval (0, 1));
  Transform const turn (90, Offset (0, 0));
  Box image;
  for (Direction dx : { LEFT, RIGHT })
    for (Direction dy : { DOWN, UP })
      image.add_point (turn (Offset (b[X][dx], b[Y][dy])));
  EXPECT_EQ (image[X][LEFT], -1.0);
  EXPECT_EQ (image[X][RIGHT], 0.0);
  EXPECT_EQ (image[Y][LEFT], 0.0);
  EXPECT_EQ (image[Y][RIGHT], 2.0);
}
} // namespace
