/*
 * Names the two coordinate axes by the fixed numbers 0 and 1.
 */
#ifndef AXIS_HH
#define AXIS_HH

enum Axis
{
  X = 0,
  Y = 1,
};

#endif // AXIS_HH
