#ifndef DIRECTION_HH
#define DIRECTION_HH

// A side or sense: down or left, centre, up or right.
enum Direction
{
  DOWN = -1,
  LEFT = -1,
  START = -1,
  CENTER = 0,
  UP = 1,
  RIGHT = 1,
  STOP = 1,
};

inline Direction
operator- (Direction d)
{
  return static_cast<Direction> (-static_cast<int> (d));
}

#endif // DIRECTION_HH
