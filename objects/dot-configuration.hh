#ifndef DOT_CONFIGURATION_HH
#define DOT_CONFIGURATION_HH

#include "direction.hh"

#include <map>

class Dot_formatting_problem;
class Grob;

// A dot with the position it asked for and the way it prefers to move.
struct Dot_position
{
  int pos_ = 0;
  Direction dir_ = CENTER;
  Grob *dot_ = nullptr;
};

// A placement of dots: staff position to dot, one dot per position.
class Dot_configuration : public std::map<int, Dot_position>
{
public:
  explicit Dot_configuration (Dot_formatting_problem const &problem)
    : problem_ (&problem)
  {
  }
  int badness () const;
  Dot_configuration shifted (int k, Direction d) const;
  void remove_collision (int k);
  double x_offset () const;
  // The occupied positions, to the debug log.
  void print () const;

private:
  Dot_formatting_problem const *problem_;
};

#endif // DOT_CONFIGURATION_HH
